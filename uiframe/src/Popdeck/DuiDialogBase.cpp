#include "DuiDialogBase.h"

#include "DuidlgFactory.h"
#include "GlobalEnv.h"

DuiLib::CDuiString DuiDialogBase::ResourceFolder() {
  std::wstring folder = CGlobalEnv::GetProgramFolder();
  if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  return DuiLib::CDuiString((folder + L"config/resource/").c_str());
}

LRESULT DuiDialogBase::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  DuiLib::CPaintManagerUI::SetResourcePath(ResourceFolder());
  return WindowImplBase::OnCreate(msg, wParam, lParam, handled);
}

LRESULT DuiDialogBase::ResponseDefaultKeyEvent(WPARAM key) {
  if (key == VK_ESCAPE) {
    Close(0);
    return TRUE;
  }
  return WindowImplBase::ResponseDefaultKeyEvent(key);
}

void DuiDialogBase::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) {
    if (auto* factory = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p)) factory->ForgetDialog(this);
  }
  delete this;
}
