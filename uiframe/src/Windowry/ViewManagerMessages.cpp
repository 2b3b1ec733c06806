// Packaged messages for elements (which have no window handles) and broadcast commands, through the
// main view. The package table is the view store of CExDataStore: any thread stores under its lock;
// delivery and broadcasts run on the view's UI thread.
#include <vector>

#include "GlobalContext.h"
#include "GlobalEnv.h"
#include "ViewManager.h"
#include "win/message.h"
#include "win/window.h"

namespace {

// The listener windows of the broadcasts, made empty under the context lock when missing. A value of
// another type counts as no listeners.
std::vector<HWND> BroadcastListeners() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  if (!env) return {};
  env->LockContextMap();
  CComPtr<IUnknown> value =
      env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, nullptr, 0, nullptr);
  if (!value) {
    CComPtr<CPackager<MultiDIYDialogHwndSet>> fresh(new CPackager<MultiDIYDialogHwndSet>);
    env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, __FILE__, __LINE__, fresh);
    value = env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, nullptr, 0, nullptr);
  }
  std::vector<HWND> windows;
  if (auto* set = dynamic_cast<CPackager<MultiDIYDialogHwndSet>*>(value.p))
    windows.assign(set->m_data.begin(), set->m_data.end());
  env->UnlockContextMap();
  return windows;
}

}  // namespace

int CViewManager::StoreExData(const _EXDATA_PACKAGE* package) {
  return package ? CExDataStore::ViewStore().StoreExData(*package) : 0;
}

int CViewManager::GetExData(_EXDATA_PACKAGE* out, DWORD ticket) {
  if (!out) return 0;
  return CExDataStore::ViewStore().GetExData(static_cast<int>(ticket), out);
}

int CViewManager::PostExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  if (id == 0) return 0;
  const _EXDATA_PACKAGE package{message, wParam, lParam};
  const int ticket = StoreExData(&package);
  const int posted = ::PostMessage(window, WM_ELEMENT_EXDATA, id, ticket);
  // No message carries the ticket: nobody would ever take the package.
  if (!posted) CExDataStore::ViewStore().Discard(ticket);
  return posted;
}

int CViewManager::SendExDataMessage(HWND window, DWORD id, UINT message, WPARAM wParam, LPARAM lParam) {
  if (id == 0) return 0;
  if (!::IsWindow(window)) return 1;  // the send's 0: no package is left behind for a window that is gone
  const _EXDATA_PACKAGE package{message, wParam, lParam};
  const int ticket = StoreExData(&package);
  const LRESULT result = ::SendMessage(window, WM_ELEMENT_EXDATA, id, ticket);
  return result >= 0 ? 1 : 0;
}

int CViewManager::PostBroadcastCommand(UINT command, LPARAM argument) {
  if (m_hWnd) ::PostMessage(m_hWnd, WM_ELEMENT_BROADCAST, command, argument);
  for (HWND listener : BroadcastListeners()) ::PostMessage(listener, WM_BROADCAST_TO_WINDOW, command, argument);
  return 1;
}

int CViewManager::SendBroadcastCommand(UINT command, LPARAM argument) {
  if (m_hWnd) ::SendMessage(m_hWnd, WM_ELEMENT_BROADCAST, command, argument);
  for (HWND listener : BroadcastListeners()) ::SendMessage(listener, WM_BROADCAST_TO_WINDOW, command, argument);
  return 1;
}

LRESULT CViewManager::ProcessExDataMessage(WPARAM wParam, LPARAM lParam) {
  const DWORD id = static_cast<DWORD>(wParam);
  CComPtr<CElementContainer> element;
  if (FindContainer(id, &element)) return DeliverWindowProc(element, WM_ELEMENT_EXDATA, wParam, lParam, m_ptMouse);
  if (CElementContainerWnd* window = GetContainerWnd(id); window && ::IsWindow(window->m_hWnd)) {
    if (::PostMessage(window->m_hWnd, WM_ELEMENT_EXDATA_FORWARD, wParam, lParam)) return 0;
  }
  CExDataStore::ViewStore().Discard(static_cast<int>(lParam));
  return 0;
}
