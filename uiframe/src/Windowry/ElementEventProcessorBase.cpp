#include "ElementEventProcessorBase.h"

#include "GlobalEnv.h"
#include "Lumberly/Logger.h"
#include "ViewManager.h"

namespace {

ICustomLayoutBed<CElementContainer>* LayoutService(CGlobalEnv* env) {
  return env ? dynamic_cast<ICustomLayoutBed<CElementContainer>*>(env->m_pCustomLayoutBed.p) : nullptr;
}

// The page-style layout bed of a container window. Container windows carry no page styles of their
// own yet, so there is none; said once.
ICustomLayoutBed<CElementContainer>* WindowLayoutBed(CElementContainerWnd*) {
  static bool said = false;
  if (!said) {
    said = true;
    if (CComPtr<Lumberly::CLogger> log = Lumberly::CLogger::GetLogger(L"CElementEventProcessorBase"))
      log->WriteLogLine(L"container windows have no page-style layout bed yet: their style changes fail", 30000);
  }
  return nullptr;
}

}  // namespace

CElementContainerWnd* CElementEventProcessorBase::GetContainerWnd(const wchar_t* name) {
  if (!name || !*name) return nullptr;
  CViewManager* view = CViewManager::FromEnvironment();
  return view ? view->GetContainerWnd(name) : nullptr;
}

CElementContainerWnd* CElementEventProcessorBase::GetContainerWndByType(int kind) {
  if (kind < 2 || kind > 4) return nullptr;
  CViewManager* view = CViewManager::FromEnvironment();
  return view ? view->GetContainerWndByType(kind) : nullptr;
}

CComPtr<CElementContainer> CElementEventProcessorBase::GetElement(const wchar_t* name) {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> keep = env ? env->m_pCustomLayoutBed : nullptr;
  CComPtr<CElementContainer> element;
  // Without the service there is no element to give (the host sets it before pages are shown).
  if (auto* service = LayoutService(env)) service->GetElementByName(name, &element);
  return element;
}

int CElementEventProcessorBase::ChangeStyle(const wchar_t* style, const wchar_t* windowName, int& changed,
                                            int kind) {
  changed = 0;
  CElementContainerWnd* window = kind != 1 ? GetContainerWndByType(kind) : GetContainerWnd(windowName);
  if (window) {
    ICustomLayoutBed<CElementContainer>* bed = WindowLayoutBed(window);
    if (!bed) return 0;
    int windowChanged = 0;
    if (bed->ChangeStyle(style, nullptr, &windowChanged, 0) != 2) return 1;
  }
  if (kind != 1) return 1;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  CComPtr<IUnknown> keep = env ? env->m_pCustomLayoutBed : nullptr;
  ICustomLayoutBed<CElementContainer>* service = LayoutService(env);
  if (!service) return 0;
  int serviceChanged = 0;
  service->ChangeStyle(style, nullptr, &serviceChanged, 0);
  changed = 1;
  return 1;
}
