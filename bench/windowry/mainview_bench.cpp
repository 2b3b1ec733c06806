// The same framework-overhead measures through the main view (the view manager in its workspace frame):
// a page of 200 elements, one routed mouse move and one full repaint per frame; and 10,000 packaged
// messages from a worker thread. Their baselines (direct GDI painting, plain posts) are in
// windowry_bench.cpp, in the same program and run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "GlobalEnv.h"
#include "ViewManager.h"
#include "WorkspaceFrame.h"
#include "mfc/doctemplate.h"
#include "mfc/winapp.h"
#include "ui/app.h"
#include "win/message.h"
#include "win/module.h"
#include "win/paint.h"

class CBenchMainView : public CViewManager {
  DECLARE_DYNCREATE(CBenchMainView)

 protected:
  CBenchMainView() = default;
};
IMPLEMENT_DYNCREATE(CBenchMainView, CViewManager)

namespace {

constexpr int kCols = 20, kRows = 10, kCell = 40;
constexpr int kMessages = 10000;

void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

void Drain() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) ::DispatchMessage(&msg);
}

CComPtr<CGlobalEnv> Environment() {
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) return env;
  using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);
  auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(LoadLibraryW(L"libContextor.so"), "GetClassObject"));
  IUnknown* made = nullptr;
  get(&made, L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}");
  CComPtr<CGlobalEnv> env(dynamic_cast<CGlobalEnv*>(made));
  made->Release();
  return env;
}

// The main frame with one workspace document; the view is the environment's main view.
struct MainPage {
  MainPage() {
    EnsureUi();
    env = Environment();
    main = new CMDIFrameWnd;
    main->LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    main->MoveWindow(0, 0, kCols * kCell, kRows * kCell);
    app.m_pMainWnd = main;
    app.AddDocTemplate(new CMultiDocTemplate(129, RUNTIME_CLASS(CWorkspaceDoc), RUNTIME_CLASS(CWorkspaceFrame),
                                             RUNTIME_CLASS(CBenchMainView)));
    app.OpenDocumentFile(nullptr);
    view = CViewManager::FromEnvironment();
    Drain();
  }
  ~MainPage() {
    main->DestroyWindow();
    Drain();
  }
  CComPtr<CGlobalEnv> env;
  CWinApp app;
  CMDIFrameWnd* main = nullptr;
  CViewManager* view = nullptr;
};

RECT CellRect(int i) {
  const int x = (i % kCols) * kCell, y = (i / kCols) * kCell;
  return {x, y, x + kCell - 1, y + kCell - 1};
}

struct Tile : CElementContainer {
  COLORREF colour = 0;
  int OnPaint(CPaintDC* dc) override {
    RECT rc{};
    GetDrawRect(&rc);
    dc->FillSolidRect(&rc, colour);
    return 1;
  }
  int OnMouseMove(int, int, DWORD) override { return SkipMsg(); }
  int OnUserMessage(UINT, WPARAM, LPARAM) override {
    received.fetch_add(1, std::memory_order_relaxed);
    return 1;
  }
  std::atomic<int> received{0};
};

CComPtr<Tile> MakeTile(CViewManager* view, const std::wstring& name, RECT rc) {
  CComPtr<Tile> t(new Tile);
  _CONTAINER_INFO info;
  info.hHostWnd = view->m_hWnd;
  info.nLeft = rc.left;
  info.nTop = rc.top;
  info.nWidth = rc.right - rc.left;
  info.nHeight = rc.bottom - rc.top;
  info.pszName = name.c_str();
  info.bShow = TRUE;
  t->InitObject(L"", &info);
  view->AddContainer(t);
  return t;
}

void BM_MainViewPageFrame(benchmark::State& state) {
  MainPage page;
  std::vector<CComPtr<Tile>> tiles;
  for (int i = 0; i < kCols * kRows; ++i) {
    CComPtr<Tile> t = MakeTile(page.view, L"cell" + std::to_wstring(i), CellRect(i));
    t->colour = RGB(40 + i % 200, 90, 160);
    t->RegisterMessage(WM_PAINT);
    t->RegisterMessage(WM_MOUSEMOVE);
    tiles.push_back(t);
  }
  Drain();
  int frame = 0;
  const HWND h = page.view->m_hWnd;
  for (auto _ : state) {
    const RECT target = CellRect(frame++ % (kCols * kRows));
    ::SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(target.left + 3, target.top + 3));
    ::InvalidateRect(h, nullptr, FALSE);
    ::UpdateWindow(h);
  }
  Drain();
}
BENCHMARK(BM_MainViewPageFrame)->Unit(benchmark::kMicrosecond);

void BM_MainViewPackagedMessagesFromWorker(benchmark::State& state) {
  MainPage page;
  CComPtr<Tile> tile = MakeTile(page.view, L"target", {0, 0, 10, 10});
  const HWND h = page.view->m_hWnd;
  const DWORD id = tile->GetID();
  for (auto _ : state) {
    tile->received = 0;
    std::thread worker([&] {
      for (int i = 0; i < kMessages; ++i) CViewManager::PostExDataMessage(h, id, 3000, 0, static_cast<LPARAM>(i));
    });
    while (tile->received.load() < kMessages) Drain();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_MainViewPackagedMessagesFromWorker)->Unit(benchmark::kMillisecond);

}  // namespace
