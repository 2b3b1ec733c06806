#include "DYesNoCancel.h"

#include "win/crt.h"

void DYesNoCancel::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    auto is = [&](const wchar_t* n) { return _wcsicmp(name, n) == 0; };
    if (is(L"yes_no_close") || is(L"yes_no_cancel")) return Close(0);
    if (is(L"yes_no_no")) return Close(kNo);
    if (is(L"yes_no_yes")) return Close(kYes);
  }
  WindowImplBase::Notify(msg);
}
