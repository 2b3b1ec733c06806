// The main page as the host builds it, for the view manager and workspace tests: an MDI main frame, a
// document template of CWorkspaceDoc, CWorkspaceFrame and a main view derived from CViewManager, one
// document opened. The environment's main-frame slot holds the main frame.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameInterfaces.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "ViewManager.h"
#include "WorkspaceFrame.h"
#include "mfc/doctemplate.h"
#include "mfc/winapp.h"

// The fixtures work in a private configuration folder; pictures go where the other tests put theirs.
inline const std::filesystem::path kStartFolder = std::filesystem::current_path();

inline void SaveFromStartFolder(HWND hwnd, const std::string& name) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(kStartFolder);
  uitest::SaveScreen(hwnd, name);
  std::filesystem::current_path(here);
}

// The host's main view as the tests make it (one test program includes this header once).
class CTestMainView : public CViewManager {
  DECLARE_DYNCREATE(CTestMainView)

 public:
  bool IsUseInCTP() const override { return ctp; }
  bool ctp = false;

 protected:
  CTestMainView() = default;
};
IMPLEMENT_DYNCREATE(CTestMainView, CViewManager)

namespace wtest {

// Records what reached it; paints its rectangle in one colour.
struct Probe : CElementContainer {
  std::vector<std::string>* log = nullptr;
  COLORREF colour = RGB(0, 0, 200);
  bool refuse = false;
  bool skipUser = false;
  int leaves = 0;
  std::vector<std::string> seen;
  int OnPaint(CPaintDC* dc) override {
    RECT rc{};
    GetDrawRect(&rc);
    dc->FillSolidRect(&rc, colour);
    return 1;
  }
  int OnWindowProc(UINT m, WPARAM, LPARAM, POINT) override {
    const std::string name = Name();
    if (log && m != WM_PAINT && m != WM_ERASEBKGND && m != WM_TIMER) log->push_back(name + ":" + std::to_string(m));
    if (skipUser && m == WM_USER + 7) SkipMsg();
    return refuse ? 0 : 1;
  }
  int OnUserMessage(UINT m, WPARAM w, LPARAM l) override {
    seen.push_back("user " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
    return 1;
  }
  int OnMouseLeave() override { return ++leaves, 1; }
  int OnTimer(DWORD id) override { return seen.push_back("timer " + std::to_string(id)), 1; }
  int OnBroadcastCommand(UINT c, LPARAM a) override {
    seen.push_back("bcast " + std::to_string(c) + " " + std::to_string(a));
    return 1;
  }
  int OnKeyDown(UINT k, UINT, UINT) override { return seen.push_back("key " + std::to_string(k)), 1; }
  std::string Name() const {
    std::string s;
    for (const wchar_t* p = GetContainerName(); p && *p; ++p) s += static_cast<char>(*p);
    return s;
  }
};

class MainPage {
 public:
  bool Open(RECT rc = {0, 0, 800, 600}) {
    env = Environment();
    main = new CMDIFrameWnd;
    main->m_strTitle = L"Main";
    if (!main->LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return false;
    main->MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    app.m_pMainWnd = main;
    env->m_hMainFrameWnd = main->m_hWnd;
    app.AddDocTemplate(new CMultiDocTemplate(129, RUNTIME_CLASS(CWorkspaceDoc), RUNTIME_CLASS(CWorkspaceFrame),
                                             RUNTIME_CLASS(CTestMainView)));
    if (!app.OpenDocumentFile(nullptr)) return false;
    view = dynamic_cast<CTestMainView*>(CViewManager::FromEnvironment());
    frame = env->m_hWorkspaceFrameWnd
                ? dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd))
                : nullptr;
    uitest::Pump();
    return view && frame;
  }
  void Close() {
    for (auto& e : made)
      if (!e->IsReleased()) e->ReleaseObject();
    made.clear();
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessage(&msg);
    env->m_hMainFrameWnd = nullptr;
    env->m_hWorkspaceFrameWnd = nullptr;
    uitest::Reset();
  }
  // A top element of the view, registered with it.
  Probe* Make(const wchar_t* name, RECT rc, UINT layer = 1, Probe* parent = nullptr) {
    auto* e = new Probe;
    made.emplace_back(e);
    _CONTAINER_INFO info;
    info.hHostWnd = view->m_hWnd;
    info.nLeft = rc.left;
    info.nTop = rc.top;
    info.nWidth = rc.right - rc.left;
    info.nHeight = rc.bottom - rc.top;
    info.pszName = name;
    info.bShow = TRUE;
    info.pParent = parent;
    e->InitObject(L"", &info);
    if (!parent) view->AddContainer(e);
    if (layer != 1) e->SetLayer(layer);
    return e;
  }
  void Pump() { uitest::Pump(); }

  CComPtr<CGlobalEnv> env;
  CWinApp app;
  CMDIFrameWnd* main = nullptr;
  CTestMainView* view = nullptr;
  CWorkspaceFrame* frame = nullptr;
  std::vector<CComPtr<Probe>> made;
};

}  // namespace wtest

namespace wtest {

// Hot-key manager and command center that record the key messages they are offered.
struct KeyRecorder : IKeyward {
  std::vector<UINT> keys;
  int InitObject() override { return 1; }
  int ReleaseObject() override { return 1; }
  int ProcessKeyMessage(UINT m, WPARAM w, LPARAM) override { return keys.push_back(m * 1000 + static_cast<UINT>(w)), 1; }
  int ShowWizard(int, int, int, int) override { return 1; }
  int ShowWizardInAddMode(int, int, int, int, HWND) override { return 1; }
};

struct CommandRecorder : ICommandCenter {
  std::vector<UINT> keys;
  int takes = 0;  // the result it reports for key-downs
  int HandleFrameMessage(UINT m, WPARAM w, LPARAM, int* result) override {
    keys.push_back(m * 1000 + static_cast<UINT>(w));
    if (result) *result = takes;
    return 1;
  }
  int RegisterBusinessFunctions() override { return 1; }
};

}  // namespace wtest
