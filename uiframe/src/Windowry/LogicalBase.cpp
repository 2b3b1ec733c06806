#include "LogicalBase.h"

#include "GlobalEnv.h"
#include "ViewManager.h"
#include "WorkspaceFrame.h"

int CLogicalBase::ProcessCmd(UINT, WPARAM, LPARAM, int* handled) {
  if (handled) *handled = 0;
  return 1;
}

int CLogicalBase::ProcessSysCmd(UINT, WPARAM, LPARAM, int* handled) {
  if (handled) *handled = 0;
  return 1;
}

CViewManager* CLogicalBase::GetViewManager() { return CViewManager::FromEnvironment(); }

std::wstring CLogicalBase::GetStyleName() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_hWorkspaceFrameWnd) return L"";
  auto* frame = dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd));
  return frame ? frame->GetStyleNameByLogical(this) : L"";
}

DWORD CLogicalBase::GetElementID(const wchar_t* name) {
  CViewManager* view = GetViewManager();
  return view ? view->GetContainerIDByName(name) : 0;
}

CComPtr<CElementContainer> CLogicalBase::GetElement(DWORD id) {
  CComPtr<CElementContainer> element;
  if (CViewManager* view = GetViewManager()) view->FindContainer(id, &element);
  return element;
}

CComPtr<CElementContainer> CLogicalBase::GetElement(const wchar_t* name) {
  const DWORD id = GetElementID(name);
  return id ? GetElement(id) : nullptr;
}

int CLogicalBase::PostMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? CViewManager::PostExDataMessage(env->m_hMainViewWnd, id, message, wParam, lParam) : 0;
}

int CLogicalBase::SendMessageW(DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? CViewManager::SendExDataMessage(env->m_hMainViewWnd, id, message, wParam, lParam) : 0;
}

int CLogicalBase::ResetScreenLayout() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env || !env->m_hWorkspaceFrameWnd) return 0;
  auto* frame = dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd));
  return frame ? frame->ResetClientSize(-1, -1) : 0;
}
