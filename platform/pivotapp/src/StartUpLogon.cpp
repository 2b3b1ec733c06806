#include "StartUpLogon.h"

#include "BaseWindows.h"
#include "DialogFactory.h"
#include "GlobalEnv.h"
#include "LogonParams.h"
#include "Lumberly/Logger.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/TradeCoperation.h"

namespace pivotapp {

namespace {

// The passport user changed (here: to the guest), for the trade side's receiving window.
constexpr int kShellPassportUserChanged = 16;

void Log(int level, const std::wstring& text) {
  Lumberly::CLogger::GetLogger(L"Pivotapp")->WriteLogLine(text.c_str(), level);
}

// What closing a start-up login does on the quote side: no passport user, no level-2 rights, the links
// connect as the guest.
void GoOnAsGuest() {
  HqModule* hq = HqModule::GetInstance();
  hq->ResetUserPassInfo();
  hq->ResetFutLevel2Permission();
  hq->SetConnByLogonCloseButton(1);
  hq->SetLoginApp(1);
  hq->StartQuoteConnect(false);
  if (CTradeCoperationImpl* trade = CTradeCoperationImpl::Existing())
    trade->SendMsgToShell(kShellPassportUserChanged, 0, false);
}

}  // namespace

StartUpLogon RunStartUpLogon(HWND frame) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> held = env ? env->m_pDialogFactory : nullptr;
  if (auto* factory = dynamic_cast<IDialogFactory*>(held.p)) {
    factory->DestroyModalDialog(kPassportLogonDialogId, 0);
    if (auto* dialog = dynamic_cast<CTVXDialog*>(factory->GetModalDialog(kPassportLogonDialogId, frame, 0))) {
      CComPtr<CPackager<Derurir_Logon_PARAM>> param(new CPackager<Derurir_Logon_PARAM>);
      dialog->SetParam(param);
      Log(Lumberly::LOG_LEVEL_INFO, L"Step Logon: the passport login dialog");
      return dialog->DoModal() == kLogonDialogLoggedOn ? StartUpLogon::kLoggedOn : StartUpLogon::kClosed;
    }
  }
  Log(Lumberly::LOG_LEVEL_WARNING,
      L"Step Logon: no passport login dialog in this build; the quote links start as the guest");
  GoOnAsGuest();
  return StartUpLogon::kGuest;
}

}  // namespace pivotapp
