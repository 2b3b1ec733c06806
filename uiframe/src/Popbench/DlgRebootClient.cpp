#include "DlgRebootClient.h"

#include <cwchar>

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "SysDPI.h"
#include "win/input.h"
#include "win/windowpos.h"

namespace {

// 100 unless the service scales above 100 %: then the percentage of its mode.
int PromptPercent() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* dpi = env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
  if (!dpi || dpi->m_nScaleMode == 0 || dpi->m_nScalePercent <= 100) return 100;
  return dpi->m_nScaleMode == 1 ? dpi->m_nFirstScalePercent : dpi->m_nScalePercent;
}

}  // namespace

LRESULT DRebootClient::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  std::wstring folder = CGlobalEnv::GetProgramFolder();
  if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  DuiLib::CPaintManagerUI::SetResourcePath((folder + L"config/resource/").c_str());
  return WindowImplBase::OnCreate(msg, wParam, lParam, handled);
}

void DRebootClient::PreInitWindow() {
  if (const int percent = PromptPercent(); percent > 100) m_pm.SetDPIScale(percent);
}

void DRebootClient::InitWindow() { DuiLib::ResLoadColor::SetControlColor(this, ColorConfig::GetInstance()->GetClientSkinColor()); }

void DRebootClient::Notify(DuiLib::TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const DuiLib::CDuiString held = msg.pSender->GetName();
    const wchar_t* name = held.GetString();
    const HWND dialog = ::GetParent(m_hWnd);
    if (_wcsicmp(name, L"reboot_client_close") == 0 || _wcsicmp(name, L"reboot_client_cancel") == 0) {
      ::PostMessage(dialog, WM_PAGE_RESULT, 0, 0);
    } else if (_wcsicmp(name, L"reboot_client_confirm") == 0) {
      CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
      if (env && ::IsWindow(env->m_hMainFrameWnd)) ::SendMessage(env->m_hMainFrameWnd, WM_RESTART_REQUEST, 0, 0);
      ::PostMessage(dialog, WM_PAGE_RESULT, 0, 1);
    }
  }
  WindowImplBase::Notify(msg);
}

void DRebootClient::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}

IMPLEMENT_DYNAMIC(CDlgRebootClient, CDialogBase)
BEGIN_MESSAGE_MAP(CDlgRebootClient, CDialogBase)
ON_MESSAGE(WM_PAGE_RESULT, OnPageResult)
END_MESSAGE_MAP()

BOOL CDlgRebootClient::OnInitDialog() {
  CDialogBase::OnInitDialog();
  const int p = PromptPercent();
  const int w = MulDiv(282, p, 100), h = MulDiv(162, p, 100);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, w, h, SWP_NOMOVE);
  CenterWindow();
  m_pPage = new DRebootClient;
  if (!m_pPage->Create(m_hWnd, L"rebootClient", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, w, h)) {
    delete m_pPage;
    m_pPage = nullptr;
    return TRUE;
  }
  m_pPage->ShowWindow(true);
  return TRUE;
}

BOOL CDlgRebootClient::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    PostMessage(WM_PAGE_RESULT, 0, 0);
    return TRUE;
  }
  return CDialogBase::PreTranslateMessage(msg);
}

LRESULT CDlgRebootClient::OnPageResult(WPARAM, LPARAM result) {
  m_pPage = nullptr;  // goes with the dialog's window
  EndDialog(int(result));
  return 0;
}
