// A 10,000-row virtual list (row views of four labels, 400 x 500, 20 rows
// shown) scrolled by one page and repainted, against the same rows (fill,
// four texts, a line) drawn straight through the GDI layer, in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "dui/UIlib.h"
#include "dui_bench_support.h"
#include "gfx/gdi.h"
#include "win/paint.h"
#include "win/windowpos.h"

using namespace DuiLib;

namespace {

using duibench::Drain;
using duibench::EnsureUi;

constexpr int kRows = 10000, kRowH = 25;
constexpr int kWidths[4] = {120, 80, 100, 100};

std::wstring CellText(int row, int col) {
  switch (col) {
    case 0: return L"合约" + std::to_wstring(row);
    case 1: return L"c" + std::to_wstring(2400 + row % 12);
    case 2: return std::to_wstring(3000 + row % 500) + L".00";
    default: return std::to_wstring(row % 7 - 3) + L".25%";
  }
}

class BenchList : public DListEx {
 public:
  int GetItemCount() override { return kRows; }
  CControlUI* CreateItemView() override {
    auto* row = new CHorizontalLayoutUI;
    row->SetFixedHeight(kRowH);
    row->SetAttribute(L"bordersize", L"0,0,0,1");
    row->SetAttribute(L"bordercolor", L"#FFDCDCDC");
    for (int c = 0; c < 4; ++c) {
      auto* l = new CLabelUI;
      l->SetFixedWidth(kWidths[c]);
      row->Add(l);
    }
    return row;
  }
  void UpdateItemView(CControlUI* view, int index) override {
    auto* row = static_cast<CContainerUI*>(view);
    row->SetBkColor(index % 2 ? 0xFFF6F6F6 : 0xFFFFFFFF);
    for (int c = 0; c < 4; ++c) {
      auto* l = static_cast<CLabelUI*>(row->GetItemAt(c));
      l->SetText(CellText(index, c).c_str());
      l->SetTextColor(c == 3 ? 0xFFC80000 : 0xFF202020);
    }
  }
};

class ListWindow : public WindowImplBase {
 public:
  CDuiString GetSkinFile() override {
    return L"<Window size=\"400,500\"><VerticalLayout><BenchList name=\"list\"/></VerticalLayout></Window>";
  }
  LPCTSTR GetWindowClassName() const override { return L"DuiBenchListEx"; }
  CControlUI* CreateControl(LPCTSTR cls) override {
    return std::wstring(cls) == L"BenchList" ? new BenchList : nullptr;
  }
  BenchList* List() { return static_cast<BenchList*>(m_pm.FindControl(L"list")); }
  CPaintManagerUI& Pm() { return m_pm; }
};

ListWindow* Ensure() {
  static ListWindow* w = [] {
    EnsureUi();
    auto* l = new ListWindow;
    l->Create(nullptr, L"list", WS_POPUP | WS_VISIBLE, 0, 0, 0, 400, 500);
    UpdateWindow(l->GetHWND());
    Drain();
    return l;
  }();
  return w;
}

void BM_ListExPageScroll10k(benchmark::State& state) {
  ListWindow* w = Ensure();
  BenchList* list = w->List();
  list->SetScrollPos(SIZE{0, 5000 * kRowH});
  UpdateWindow(w->GetHWND());
  bool down = true;
  for (auto _ : state) {
    down ? list->PageDown() : list->PageUp();
    down = !down;
    UpdateWindow(w->GetHWND());
  }
  state.counters["first"] = list->GetFirstVisibleIndex();
}
BENCHMARK(BM_ListExPageScroll10k)->Unit(benchmark::kMillisecond);

// The 20 rows at row 5000, drawn by hand.
LRESULT BaselineProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  static int first = 5000;
  first = first == 5000 ? 5020 : 5000;
  HGDIOBJ oldFont = SelectObject(dc, Ensure()->Pm().GetDefaultFontInfo()->hFont);
  SetBkMode(dc, TRANSPARENT);
  HBRUSH even = CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH odd = CreateSolidBrush(RGB(246, 246, 246));
  HBRUSH line = CreateSolidBrush(RGB(220, 220, 220));
  for (int k = 0; k < 20; ++k) {
    const int row = first + k;
    RECT rc{0, k * kRowH, 400, (k + 1) * kRowH};
    FillRect(dc, &rc, row % 2 ? odd : even);
    int x = 0;
    for (int c = 0; c < 4; ++c) {
      RECT t{x, rc.top, x + kWidths[c], rc.bottom};
      SetTextColor(dc, c == 3 ? RGB(200, 0, 0) : RGB(32, 32, 32));
      const std::wstring s = CellText(row, c);
      DrawText(dc, s.c_str(), -1, &t, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      x += kWidths[c];
    }
    RECT b{0, rc.bottom - 1, 400, rc.bottom};
    FillRect(dc, &b, line);
  }
  DeleteObject(even);
  DeleteObject(odd);
  DeleteObject(line);
  SelectObject(dc, oldFont);
  EndPaint(h, &ps);
  return 0;
}

void BM_GfxSameRowsBaseline(benchmark::State& state) {
  Ensure();
  static HWND h = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = BaselineProc;
    wc.lpszClassName = L"DuiBenchListExBaseline";
    RegisterClass(&wc);
    HWND b = CreateWindowEx(0, L"DuiBenchListExBaseline", L"base", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500, nullptr,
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
BENCHMARK(BM_GfxSameRowsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
