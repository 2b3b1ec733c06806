// Framework overhead: a page of 200 elements in an element container window, one routed mouse move and one
// full repaint per frame, against the same rectangles painted straight in WM_PAINT in the same run; and
// 10,000 packaged messages from a worker thread to one element against plain posts to a window.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "ElementContainerWnd.h"
#include "TestHost.h"
#include "ui/app.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/window.h"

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
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

COLORREF CellColour(int i) { return RGB(40 + i % 200, 90, 160); }

RECT CellRect(int i) {
  const int x = (i % kCols) * kCell, y = (i / kCols) * kCell;
  return {x, y, x + kCell - 1, y + kCell - 1};
}

struct Cell : CElementContainer {
  COLORREF colour = 0;
  int moves = 0;
  int OnPaint(CPaintDC* dc) override {
    RECT rc{};
    GetDrawRect(&rc);
    dc->FillSolidRect(&rc, colour);
    return 1;
  }
  int OnMouseMove(int, int, DWORD) override { return ++moves, SkipMsg(); }
  int OnUserMessage(UINT, WPARAM, LPARAM l) override {
    received.fetch_add(1, std::memory_order_relaxed);
    last = l;
    return 1;
  }
  std::atomic<int> received{0};
  LPARAM last = 0;
};

void BM_ElementPageFrame(benchmark::State& state) {
  EnsureUi();
  CElementContainerWnd wnd;
  wnd.CreateHost(nullptr, {0, 0, kCols * kCell, kRows * kCell}, 0);
  std::vector<CComPtr<Cell>> cells;
  for (int i = 0; i < kCols * kRows; ++i) {
    auto* c = new Cell;
    cells.emplace_back(c);
    c->colour = CellColour(i);
    const RECT rc = CellRect(i);
    _CONTAINER_INFO info;
    info.hHostWnd = wnd.m_hWnd;
    info.nLeft = rc.left;
    info.nTop = rc.top;
    info.nWidth = rc.right - rc.left;
    info.nHeight = rc.bottom - rc.top;
    const std::wstring name = L"cell" + std::to_wstring(i);
    info.pszName = name.c_str();
    info.bWndContainer = TRUE;
    info.pContainerWnd = &wnd;
    c->InitObject(L"", &info);
    wnd.AddContainer(c);
    c->RegisterMessage(WM_PAINT);
    c->RegisterMessage(WM_MOUSEMOVE);
  }
  Drain();
  int frame = 0;
  for (auto _ : state) {
    const RECT target = CellRect(frame++ % (kCols * kRows));
    ::SendMessage(wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(target.left + 3, target.top + 3));
    ::InvalidateRect(wnd.m_hWnd, nullptr, FALSE);
    ::UpdateWindow(wnd.m_hWnd);
  }
  wnd.DestroyWindow();
  Drain();
}
BENCHMARK(BM_ElementPageFrame)->Unit(benchmark::kMicrosecond);

LRESULT DirectProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(h, &ps);
    for (int i = 0; i < kCols * kRows; ++i) {
      const RECT rc = CellRect(i);
      HBRUSH brush = ::CreateSolidBrush(CellColour(i));
      ::FillRect(dc, &rc, brush);
      ::DeleteObject(brush);
    }
    ::EndPaint(h, &ps);
    return 0;
  }
  return ::DefWindowProc(h, m, w, l);
}

void BM_DirectGdiFrame(benchmark::State& state) {
  EnsureUi();
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DirectProc;
    wc.lpszClassName = L"WindowryBenchDirect";
    return ::RegisterClass(&wc) != 0;
  }();
  (void)registered;
  HWND h = ::CreateWindowEx(0, L"WindowryBenchDirect", L"", WS_POPUP | WS_VISIBLE, 0, 0, kCols * kCell,
                            kRows * kCell, nullptr, nullptr, nullptr, nullptr);
  Drain();
  for (auto _ : state) {
    ::SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    ::InvalidateRect(h, nullptr, FALSE);
    ::UpdateWindow(h);
  }
  ::DestroyWindow(h);
  Drain();
}
BENCHMARK(BM_DirectGdiFrame)->Unit(benchmark::kMicrosecond);

void BM_PackagedMessagesFromWorker(benchmark::State& state) {
  EnsureUi();
  wtest::TestHost vm;
  vm.Make({0, 0, 50, 50});
  CComPtr<Cell> cell(new Cell);
  _CONTAINER_INFO info;
  info.hHostWnd = vm.m_hWnd;
  info.nWidth = info.nHeight = 10;
  info.pszName = L"target";
  cell->InitObject(L"", &info);
  vm.AddContainer(cell);
  for (auto _ : state) {
    cell->received = 0;
    std::thread worker([&] {
      for (int i = 0; i < kMessages; ++i) cell->PostMessageW(cell->GetID(), 3000, 0, static_cast<LPARAM>(i));
    });
    while (cell->received.load() < kMessages) Drain();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  cell->ReleaseObject();
  Drain();
}
BENCHMARK(BM_PackagedMessagesFromWorker)->Unit(benchmark::kMillisecond);

std::atomic<int> g_plain{0};
LRESULT CountProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) return g_plain.fetch_add(1, std::memory_order_relaxed), 0;
  return ::DefWindowProc(h, m, w, l);
}

void BM_PlainPostsFromWorker(benchmark::State& state) {
  EnsureUi();
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = CountProc;
    wc.lpszClassName = L"WindowryBenchCount";
    return ::RegisterClass(&wc) != 0;
  }();
  (void)registered;
  HWND h = ::CreateWindowEx(0, L"WindowryBenchCount", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            nullptr, nullptr);
  for (auto _ : state) {
    g_plain = 0;
    std::thread worker([&] {
      for (int i = 0; i < kMessages; ++i) ::PostMessage(h, WM_USER + 1, 0, i);
    });
    while (g_plain.load() < kMessages) Drain();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  ::DestroyWindow(h);
  Drain();
}
BENCHMARK(BM_PlainPostsFromWorker)->Unit(benchmark::kMillisecond);

}  // namespace
