// A 100,000-row virtual grid (20 columns, 800 x 560) scrolled by one page
// and repainted, against the same grid repainted in place in the same run.
// Target: a page scroll with its repaint under 4 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "dui/UIlib.h"
#include "ui/app.h"
#include "win/message.h"
#include "win/paint.h"

using namespace DuiLib;

namespace {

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
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

BOOL Cell(tagDGV_DISPINFO* info, LPARAM) {
  info->text = std::to_wstring(info->row * 100 + info->col).c_str();
  info->format |= info->col == 0 ? DT_LEFT : DT_RIGHT;
  info->fgColor = info->col % 3 == 0 ? RGB(200, 0, 0) : RGB(0, 128, 0);
  return TRUE;
}

class GridWindow : public WindowImplBase {
 public:
  CDuiString GetSkinFile() override {
    return L"<Window size=\"800,560\"><VerticalLayout><DGrid name=\"grid\"/></VerticalLayout></Window>";
  }
  LPCTSTR GetWindowClassName() const override { return L"DuiBenchGrid"; }
  CControlUI* CreateControl(LPCTSTR cls) override {
    return std::wstring(cls) == L"DGrid" ? new DGridCtrl : nullptr;
  }
  DGridCtrl* Grid() { return static_cast<DGridCtrl*>(m_pm.FindControl(L"grid")); }
};

GridWindow* Ensure() {
  static GridWindow* w = [] {
    EnsureUi();
    auto* g = new GridWindow;
    g->Create(nullptr, L"grid", WS_POPUP | WS_VISIBLE, 0, 0, 0, 800, 560);
    UpdateWindow(g->GetHWND());
    Drain();
    DGridCtrl* grid = g->Grid();
    grid->Create(RECT{0, 0, 800, 560}, nullptr, 0, 0, 1, 3);
    grid->SetDefCellHeight(23);
    grid->SetVirtualMode(TRUE);
    grid->SetListMode(TRUE);
    grid->SetGridLines(3);
    grid->SetColumnCount(20);
    for (int c = 0; c < 20; ++c) grid->SetColumnWidth(c, 40);
    grid->SetRowCount(100000);
    grid->SetFixedRowCount(1);
    grid->SetCallbackFunc(&Cell, 0);
    UpdateWindow(g->GetHWND());
    Drain();
    return g;
  }();
  return w;
}

void BM_GridPageScroll100k(benchmark::State& state) {
  GridWindow* w = Ensure();
  DGridCtrl* grid = w->Grid();
  const int page = (grid->GetClientRect().bottom - 23) / 23;
  int line = 50000;
  for (auto _ : state) {
    line = line == 50000 ? 50000 + page : 50000;
    grid->ScrollToline(line);
    UpdateWindow(w->GetHWND());
  }
}
BENCHMARK(BM_GridPageScroll100k)->Unit(benchmark::kMillisecond);

void BM_GridRepaintInPlace100k(benchmark::State& state) {
  GridWindow* w = Ensure();
  DGridCtrl* grid = w->Grid();
  grid->ScrollToline(50000);
  for (auto _ : state) {
    grid->Invalidate();
    UpdateWindow(w->GetHWND());
  }
}
BENCHMARK(BM_GridRepaintInPlace100k)->Unit(benchmark::kMillisecond);

}  // namespace
