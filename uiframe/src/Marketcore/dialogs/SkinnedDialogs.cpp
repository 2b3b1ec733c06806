#include "Marketcore/SkinnedDialogs.h"

#include <algorithm>

#include "DialogFactory.h"
#include "DuidlgFactory.h"
#include "GlobalEnv.h"
#include "Marketcore/MultiMainFrmManager.h"
#include "win/input.h"
#include "win/windowpos.h"

UINT RunInModalBracket(const std::function<UINT()>& loop) {
  MultiMainFrmManager::GetInstance().EnableWindow(false);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  const HWND frame = env ? env->m_hMainFrameWnd : nullptr;
  if (frame) ::EnableWindow(frame, FALSE);
  if (env) ++env->m_nModalNoticeCount;
  const UINT result = loop();
  if (env && env->m_nModalNoticeCount > 0) --env->m_nModalNoticeCount;
  if (env && env->m_nModalNoticeCount >= 1) return result;  // an outer modal dialog is still open
  MultiMainFrmManager::GetInstance().EnableWindow(true);
  if (frame) ::EnableWindow(frame, TRUE);
  if (env) {
    if (auto* trade = dynamic_cast<IDialogFactory*>(env->m_pDialogFactory.p)) trade->EnableAllDialogs(TRUE);
    if (auto* dui = dynamic_cast<IDuidlgFactory*>(env->m_pDuidlgFactory.p)) dui->EnableAllDialogs(true);
  }
  return result;
}

ImplWindowBase::~ImplWindowBase() = default;

UINT ImplWindowBase::ShowModal() {
  return RunInModalBracket([this] { return WindowImplBase::ShowModal(); });
}

UINT DuiWindowWnd::ShowModal() {
  return RunInModalBracket([this] { return CWindowWnd::ShowModal(); });
}

DialogMgr& DialogMgr::GetInstance() {
  static DialogMgr instance;
  return instance;
}

void DialogMgr::AddRespondSkinChangeDialog(const HWND& window) {
  if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) m_windows.push_back(window);
}

void DialogMgr::NotifyClientSkinChange() {
  for (auto it = m_windows.begin(); it != m_windows.end();) {
    if (!::IsWindow(*it)) {
      it = m_windows.erase(it);
      continue;
    }
    if (::IsWindowVisible(*it)) ::PostMessage(*it, WM_CLIENT_SKIN_CHANGED, 0, 0);
    ++it;
  }
}
