// A 100,000-row virtual grid (20 columns, 800 x 560) scrolled by one page
// and repainted, against the same grid repainted in place and the same
// cells (fill, text, two lines) drawn straight through the GDI layer, in the
// same run. Target: a page scroll with its repaint under 4 ms.
// A trade list of 60 rows x 20 columns whose values change on every quote
// tick, repainted whole, against the same cells with the same texts drawn
// straight through the GDI layer. Targets: under 4 ms and under 1.5 x the
// direct drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// A window of one virtual grid in list mode filling it.
class GridWindow : public WindowImplBase {
 public:
  GridWindow(int width, int height) : m_cx(width), m_cy(height) {}
  CDuiString GetSkinFile() override {
    CDuiString skin;
    skin.Format(L"<Window size=\"%d,%d\"><VerticalLayout><DGrid name=\"grid\"/></VerticalLayout></Window>", m_cx, m_cy);
    return skin;
  }
  LPCTSTR GetWindowClassName() const override { return L"DuiBenchGrid"; }
  CControlUI* CreateControl(LPCTSTR cls) override {
    return std::wstring(cls) == L"DGrid" ? new DGridCtrl : nullptr;
  }
  DGridCtrl* Grid() { return static_cast<DGridCtrl*>(m_pm.FindControl(L"grid")); }
  CPaintManagerUI& Pm() { return m_pm; }

  // Shown and painted once with `rows` rows (the header included) of `cols` columns.
  static GridWindow* Make(int width, int height, int rows, int cols, int rowHeight, int colWidth, GRIDCALLBACK cell) {
    EnsureUi();
    auto* g = new GridWindow(width, height);
    g->Create(nullptr, L"grid", WS_POPUP | WS_VISIBLE, 0, 0, 0, width, height);
    UpdateWindow(g->GetHWND());
    Drain();
    DGridCtrl* grid = g->Grid();
    grid->Create(RECT{0, 0, width, height}, nullptr, 0, 0x50010020, 1, 3);
    grid->SetDefCellHeight(rowHeight);
    grid->SetVirtualMode(TRUE);
    grid->SetListMode(TRUE);
    grid->SetGridLines(3);
    grid->SetColumnCount(cols);
    for (int c = 0; c < cols; ++c) grid->SetColumnWidth(c, colWidth);
    grid->SetRowCount(rows);
    grid->SetFixedRowCount(1);
    grid->SetCallbackFunc(cell, 0);
    UpdateWindow(g->GetHWND());
    Drain();
    return g;
  }

 private:
  int m_cx, m_cy;
};

GridWindow* Ensure() {
  static GridWindow* w = GridWindow::Make(800, 560, 100000, 20, 23, 40, &Cell);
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

// ---- A trade list repainted on every tick -------------------------------------------------------------

constexpr int kTradeRows = 60, kTradeCols = 20, kTradeRowH = 22, kTradeColW = 64;
int g_tick = 0;

// Prices move with the tick; a third of the columns are texts that stay.
void TradeCellText(int row, int col, CDuiString* text, COLORREF* color) {
  if (col % 3 == 0) {
    text->Format(L"IF25%02d-%d", row % 12 + 1, col);
    *color = RGB(30, 30, 30);
    return;
  }
  const int v = (row * 37 + col * 11 + g_tick * 7) % 2000 - 1000;
  text->Format(L"%d.%02d", v / 10, std::abs(v % 10) * 7 % 100);
  *color = v > 0 ? RGB(220, 0, 0) : v < 0 ? RGB(0, 150, 0) : RGB(30, 30, 30);
}

BOOL TradeCell(tagDGV_DISPINFO* info, LPARAM) {
  if (info->row == 0) {
    info->text.Format(L"F%d", info->col);
    return TRUE;
  }
  COLORREF color = 0;
  TradeCellText(info->row, info->col, &info->text, &color);
  info->fgColor = color;
  info->format |= info->col % 3 == 0 ? DT_LEFT : DT_RIGHT;
  return TRUE;
}

GridWindow* EnsureTrade() {
  static GridWindow* w = GridWindow::Make(1300, 1380, kTradeRows + 1, kTradeCols, kTradeRowH, kTradeColW, &TradeCell);
  return w;
}

void BM_TradeList60x20Tick(benchmark::State& state) {
  GridWindow* w = EnsureTrade();
  for (auto _ : state) {
    ++g_tick;
    w->Grid()->Invalidate();
    UpdateWindow(w->GetHWND());
  }
}
BENCHMARK(BM_TradeList60x20Tick)->Unit(benchmark::kMillisecond);

// The same cells and texts, drawn by hand: fills, texts, two lines per cell.
LRESULT TradeBaselineProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HGDIOBJ oldFont = SelectObject(dc, EnsureTrade()->Pm().GetDefaultFontInfo()->hFont);
  SetBkMode(dc, TRANSPARENT);
  HBRUSH bk = CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH head = CreateSolidBrush(RGB(240, 240, 240));
  HBRUSH line = CreateSolidBrush(RGB(220, 220, 220));
  for (int r = 0; r <= kTradeRows; ++r)
    for (int c = 0; c < kTradeCols; ++c) {
      RECT rc{c * kTradeColW, r * kTradeRowH, (c + 1) * kTradeColW, (r + 1) * kTradeRowH};
      FillRect(dc, &rc, r == 0 ? head : bk);
      CDuiString text;
      COLORREF color = 0;
      if (r == 0) text.Format(L"F%d", c);
      else TradeCellText(r, c, &text, &color);
      SetTextColor(dc, color);
      RECT t{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
      const UINT align = r == 0 || c % 3 == 0 ? DT_LEFT : DT_RIGHT;
      DrawText(dc, text.GetString(), -1, &t, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
      RECT h1{rc.left, rc.bottom - 1, rc.right, rc.bottom}, v1{rc.right - 1, rc.top, rc.right, rc.bottom};
      FillRect(dc, &h1, line);
      FillRect(dc, &v1, line);
    }
  DeleteObject(bk);
  DeleteObject(head);
  DeleteObject(line);
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
  return 0;
}

void BM_TradeList60x20GfxBaseline(benchmark::State& state) {
  EnsureTrade();
  static HWND h = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = TradeBaselineProc;
    wc.lpszClassName = L"DuiBenchTradeBaseline";
    RegisterClass(&wc);
    HWND b = CreateWindowEx(0, L"DuiBenchTradeBaseline", L"base", WS_POPUP | WS_VISIBLE, 0, 0, 1300, 1380, nullptr,
                            nullptr, nullptr, nullptr);
    UpdateWindow(b);
    Drain();
    return b;
  }();
  for (auto _ : state) {
    ++g_tick;
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
}
BENCHMARK(BM_TradeList60x20GfxBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
