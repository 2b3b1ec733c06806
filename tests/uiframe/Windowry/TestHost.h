// A minimal element host for the element tests: a visible window registered as the environment's main
// view, with routes ordered by layer, the skip flag, focus, capture and the shared 100 ms element timer.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "ElementContainer.h"
#include "GlobalEnv.h"
#include "mfc/wnd.h"
#include "win/module.h"

namespace wtest {

inline CComPtr<CGlobalEnv> Environment() {
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) return env;
  using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);
  HMODULE module = LoadLibraryW(L"libContextor.so");
  auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "GetClassObject"));
  IUnknown* made = nullptr;
  get(&made, L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}");
  CComPtr<CGlobalEnv> env(dynamic_cast<CGlobalEnv*>(made));
  made->Release();
  return env;
}

class TestHost : public CWnd, public CElementHost {
 public:
  static constexpr UINT_PTR kTimerId = 0x7E11;

  bool Make(RECT rc) {
    if (!CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, rc, nullptr, 0)) return false;
    Environment()->m_hMainViewWnd = m_hWnd;
    return true;
  }
  ~TestHost() override {
    if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv(); env && env->m_hMainViewWnd == m_hWnd)
      env->m_hMainViewWnd = nullptr;
    if (m_hWnd) DestroyWindow();
  }

  // Delivers a message along its route, highest layer first, until an element skips it.
  std::vector<CElementContainer*> Route(UINT m, WPARAM w, LPARAM l, POINT pt) {
    std::vector<CElementContainer*> reached;
    auto route = routes[m];
    std::stable_sort(route.begin(), route.end(), [](auto* a, auto* b) { return a->GetLayer() > b->GetLayer(); });
    for (CElementContainer* e : route) {
      ClearSkip(e);
      if (!DeliverFilter(e, m, w, l, pt)) continue;
      reached.push_back(e);
      DeliverWindowProc(e, m, w, l, pt);
      if (IsSkipped(e)) break;
    }
    return reached;
  }

  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_ELEMENT_EXDATA) {
      auto it = elements.find(static_cast<DWORD>(w));
      if (it == elements.end()) {
        GetExDataStore().Discard(static_cast<int>(l));  // unknown id: drop the package
        return 0;
      }
      return DeliverWindowProc(it->second, m, w, l, mouse);
    }
    if (m == WM_TIMER && w == kTimerId) {
      Route(WM_TIMER, w, l, mouse);
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }

  bool IsViewManager() const override { return true; }
  HWND GetHostWnd() const override { return m_hWnd; }
  CExDataStore& GetExDataStore() override { return CExDataStore::ViewStore(); }
  int AddContainer(CElementContainer* e) override { return elements[e->GetID()] = e, 1; }
  int RemoveContainer(DWORD) override { return 1; }
  int AddWndContainer(void*, CElementContainer*) override { return 1; }
  int RegisterMessageAdapter(UINT m, CElementContainer* e) override {
    auto& r = routes[m];
    if (std::find(r.begin(), r.end(), e) == r.end()) r.push_back(e);
    return 1;
  }
  int UnregisterMessageAdapter(UINT m, CElementContainer* e) override {
    std::erase(routes[m], e);
    return 1;
  }
  int RefreshMessageRouterLayer() override { return 1; }
  int RegisterTimer(DWORD, CElementContainer* e) override {
    if (timerUsers++ == 0) SetTimer(kTimerId, 100);
    return RegisterMessageAdapter(WM_TIMER, e);
  }
  int UnregisterTimer(CElementContainer* e) override {
    if (--timerUsers == 0) KillTimer(kTimerId);
    return UnregisterMessageAdapter(WM_TIMER, e);
  }
  int SetFocusObject(CElementContainer* e) override {
    if (focus == e) return 1;
    if (focus) DeliverSetFocus(focus, FALSE);
    focus = e;
    if (e) DeliverSetFocus(e, TRUE);
    return 1;
  }
  CElementContainer* GetFocusObject() const override { return focus; }
  int SetCaptureObject(CElementContainer* e) override { return capture = e, 1; }
  int ReleaseCaptureObject() override { return capture = nullptr, 1; }
  CElementContainer* GetCaptureObject() const override { return capture; }
  int SetHoverObject(CElementContainer* e) override { return hover = e, 1; }
  int RecalcLayout() override { return ++layouts, 1; }
  int SetUpdateWindowState(BOOL) override { return 1; }
  int PostBroadcastCommand(UINT c, LPARAM a) override { return ::PostMessage(m_hWnd, WM_ELEMENT_BROADCAST, c, a); }
  POINT GetMousePoint() const override { return mouse; }
  HRGN GetUpdateRgnTemp() override { return nullptr; }
  HRGN GetUpdateEraseRgnTemp() override { return nullptr; }
  CDC* GetPaintDC() override { return nullptr; }
  CDC* GetEraseDC() override { return nullptr; }

  std::map<DWORD, CElementContainer*> elements;
  std::map<UINT, std::vector<CElementContainer*>> routes;
  CElementContainer* focus = nullptr;
  CElementContainer* capture = nullptr;
  CElementContainer* hover = nullptr;
  POINT mouse{0, 0};
  int timerUsers = 0;
  int layouts = 0;
};

}  // namespace wtest
