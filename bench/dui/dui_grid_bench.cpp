// A 100,000-row virtual grid (20 columns, 800 x 560) scrolled by one page
// and repainted, against the same grid repainted in place and the same
// cells (fill, text, two lines) drawn straight through the GDI layer, in the
// same run. Target: a page scroll with its repaint under 4 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "dui/UIlib.h"
#include "dui_bench_support.h"
#include "ui/app.h"
#include "win/message.h"
#include "gfx/gdi.h"
#include "win/paint.h"
#include "win/windowpos.h"

using namespace DuiLib;

namespace {

using duibench::Drain;
using duibench::EnsureUi;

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
  CPaintManagerUI& Pm() { return m_pm; }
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

// The visible cells of the grid at line 50000, drawn by hand.
LRESULT BaselineProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  DGridCtrl* grid = Ensure()->Grid();
  const DCellRange vis = grid->GetVisibleNonFixedCellRange();
  HGDIOBJ oldFont = SelectObject(dc, Ensure()->Pm().GetDefaultFontInfo()->hFont);
  SetBkMode(dc, TRANSPARENT);
  HBRUSH bk = CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH line = CreateSolidBrush(RGB(220, 220, 220));
  for (int r = vis.minRow; r <= vis.maxRow; ++r)
    for (int c = vis.minCol; c <= vis.maxCol; ++c) {
      RECT rc{};
      grid->GetCellRect(r, c, &rc);
      FillRect(dc, &rc, bk);
      tagDGV_DISPINFO info;
      info.row = r;
      info.col = c;
      info.format = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
      Cell(&info, 0);
      SetTextColor(dc, info.fgColor);
      RECT t{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
      DrawText(dc, info.text.GetString(), -1, &t, info.format | DT_NOPREFIX);
      RECT h1{rc.left, rc.bottom - 1, rc.right, rc.bottom}, v1{rc.right - 1, rc.top, rc.right, rc.bottom};
      FillRect(dc, &h1, line);
      FillRect(dc, &v1, line);
    }
  DeleteObject(bk);
  DeleteObject(line);
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
  return 0;
}

void BM_GfxSameCellsBaseline(benchmark::State& state) {
  GridWindow* w = Ensure();
  w->Grid()->ScrollToline(50000);
  static HWND h = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = BaselineProc;
    wc.lpszClassName = L"DuiBenchGridBaseline";
    RegisterClass(&wc);
    HWND b = CreateWindowEx(0, L"DuiBenchGridBaseline", L"base", WS_POPUP | WS_VISIBLE, 0, 0, 800, 560, nullptr,
                            nullptr, nullptr, nullptr);
    UpdateWindow(b);
    Drain();
    return b;
  }();
  for (auto _ : state) {
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
}
BENCHMARK(BM_GfxSameCellsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
