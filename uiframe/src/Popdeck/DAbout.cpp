#include "DAbout.h"

#include "GlobalContext.h"
#include "MissingPiece.h"
#include "win/crt.h"
#include "win/windowpos.h"

namespace {
void NoteMissing(const wchar_t* what) { NoteMissingPiece(L"Popdeck", std::wstring(L"[DAbout]:") + what); }
}  // namespace

DAboutNeighbours& GetDAboutNeighbours() {
  static DAboutNeighbours hooks;
  return hooks;
}

bool TradeWindowsOnTop() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> value =
      env ? env->AccessContext(CONTEXT_QUICK_TRADE_INFO, CONTEXT_QUICK_TRADE_INFO, nullptr, 0, nullptr) : nullptr;
  auto* info = dynamic_cast<CPackager<QuickTradeDlgInfo>*>(value.p);
  return info && info->m_data.m_nPopType == 1;
}

void DAbout::InitWindow() {
  if (TradeWindowsOnTop()) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  DuiDialogBase::InitWindow();
  const DAboutNeighbours& h = GetDAboutNeighbours();
  if (DuiLib::CControlUI* version = m_pm.FindControl(L"about_version")) {
    if (h.tradeVersion) version->SetText(h.tradeVersion().c_str());
    else NoteMissing(L"trading version (CTradeCoperation::GetTradeVersion)");
  }
  if (DuiLib::CControlUI* inner = m_pm.FindControl(L"about_internal_version")) {
    std::wstring text = L"内部版本：";
    if (h.innerVersion) text += h.innerVersion();
    else NoteMissing(L"internal version (CTradeCoperation::GetInnerVersion)");
    inner->SetText(text.c_str());
  }
}

void DAbout::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const DuiLib::CDuiString name = msg.pSender->GetName();
    auto is = [&](const wchar_t* n) { return _wcsicmp(name, n) == 0; };
    if (is(L"about_close") || is(L"about_confirm")) return Close(0);
    if (is(L"about_logo")) {
      if (const auto& open = GetDAboutNeighbours().openDebugLog) open();
      else NoteMissing(L"debug log switch (DebugDetails::SetDebugLogOpen)");
      return;
    }
    if (is(L"thirdparty_lib")) {
      // Run by name through the trade cooperation's registry, which is not built.
      NoteMissing(L"business function \"Thirdparty.Lib.Dialog\" (TradeCom::ExecuteFuncByNameAndParam)");
      return;
    }
  }
  DuiDialogBase::Notify(msg);
}
