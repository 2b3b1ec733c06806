// The grid's hot paths against baselines measured in the same run:
//  - a full paint of a 10,000 x 20 virtual grid showing 40 x 20 cells, against the same 800 strings
//    drawn straight into an image;
//  - one scroll step (line down and its repaint) at 1 k, 10 k and 100 k rows (flat: prefix heights);
//  - a 20 Hz tick of 200 changed rows (the visible ones repainted cell by cell), against a full repaint;
//  - a stable sort of 10,000 stored rows, against std::stable_sort of the same keys;
//  - GetCellFromPt at 10 k rows, against the same at 100 rows.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GridCtrl.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"
#include "ui/app.h"

namespace {

constexpr int kCols = 20, kShownRows = 40, kCellW = 60, kCellH = 20;
constexpr int kWidth = kCols * kCellW, kHeight = (kShownRows + 1) * kCellH;

void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

struct Fonts {
  CFont cell;
  Fonts() {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    cell.CreateFontIndirect(&lf);
  }
};

Fonts& GetFonts() {
  static Fonts f;
  return f;
}

// The owner's data: one text per (row mod 1000, column), as a quote list's cells.
struct Quotes {
  std::vector<CString> texts;
  CFont* font = nullptr;
  Quotes() {
    texts.reserve(1000 * kCols);
    for (int r = 0; r < 1000; ++r)
      for (int c = 0; c < kCols; ++c) {
        CString t;
        t.Format(L"%d.%02d", 3000 + r * 7 % 997, (r + c) % 100);
        texts.push_back(t);
      }
  }
};

int QuoteData(tagTGV_DISPINFO* info, LPARAM lParam) {
  auto* q = reinterpret_cast<Quotes*>(lParam);
  info->item.strText = q->texts[(info->item.row % 1000) * kCols + info->item.col];
  info->item.pFont = q->font;
  info->item.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  info->item.crFgClr = RGB(230, 230, 230);
  info->item.crBkClr = RGB(20, 20, 20);
  return 1;
}

class Canvas {
 public:
  Canvas(int w, int h) : image_(w, h, QImage::Format_RGB32) { dc_.Attach(pf::gfx::CreateSurfaceDC(&image_)); }
  ~Canvas() { pf::gfx::DeleteSurfaceDC(dc_.Detach()); }
  CDC* dc() { return &dc_; }

 private:
  QImage image_;
  CDC dc_;
};

struct VirtualGrid {
  Quotes quotes;
  CTGridCtrl* grid;
  explicit VirtualGrid(int rows) {
    quotes.font = &GetFonts().cell;
    grid = new CTGridCtrl;
    grid->AddRef();
    grid->SetVirtualMode(TRUE);
    grid->SetCallbackFunc(QuoteData, reinterpret_cast<LPARAM>(&quotes));
    grid->SetDefCellHeight(kCellH);
    grid->SetDefCellWidth(kCellW);
    grid->SetRowCount(rows + 1);
    grid->SetColumnCount(kCols);
    grid->SetFixedRowCount(1);
    grid->SetGridBkColor(RGB(20, 20, 20));
    grid->MoveContainer(0, 0, kWidth, kHeight);
    std::vector<RECT> sink;
    grid->SetInvalidateSink(&sink);
    grid->ResetScrollBars(1, 1);
    grid->CalcVisibleRange();
    grid->SetInvalidateSink(nullptr);
  }
  ~VirtualGrid() { grid->Release(); }
};

void BM_FullPaint_Virtual10k(benchmark::State& state) {
  EnsureUi();
  VirtualGrid v(10000);
  Canvas canvas(kWidth, kHeight);
  for (auto _ : state) v.grid->OnDraw(canvas.dc());
}
BENCHMARK(BM_FullPaint_Virtual10k)->Unit(benchmark::kMillisecond);

void BM_Baseline_800StringsStraight(benchmark::State& state) {
  EnsureUi();
  Quotes quotes;
  Canvas canvas(kWidth, kHeight);
  CDC* dc = canvas.dc();
  for (auto _ : state) {
    RECT all{0, 0, kWidth, kHeight};
    dc->FillSolidRect(&all, RGB(20, 20, 20));
    CFont* old = dc->SelectObject(&GetFonts().cell);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(230, 230, 230));
    for (int r = 0; r < kShownRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        RECT rc{c * kCellW + 1, (r + 1) * kCellH, (c + 1) * kCellW - 1, (r + 2) * kCellH - 1};
        const CString& t = quotes.texts[r * kCols + c];
        dc->DrawText(t, t.GetLength(), &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
    dc->SelectObject(old);
  }
}
BENCHMARK(BM_Baseline_800StringsStraight)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
  EnsureUi();
  VirtualGrid v(static_cast<int>(state.range(0)));
  Canvas canvas(kWidth, kHeight);
  std::vector<RECT> sink;
  v.grid->SetInvalidateSink(&sink);
  v.grid->OnDraw(canvas.dc());
  for (auto _ : state) {
    const int before = v.grid->GetScrollPos32(1);
    v.grid->OnVScroll(1);
    if (v.grid->GetScrollPos32(1) == before) v.grid->OnVScroll(6);
    v.grid->OnDraw(canvas.dc());
    sink.clear();
  }
}
BENCHMARK(BM_ScrollStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One 20 Hz tick: 200 rows changed, among them every shown row in 5 of the 20 columns; the grid
// invalidates the changed cells and the next paint redraws only them.
void BM_Tick200ChangedRows(benchmark::State& state) {
  EnsureUi();
  VirtualGrid v(10000);
  Canvas canvas(kWidth, kHeight);
  std::vector<RECT> sink;
  v.grid->SetInvalidateSink(&sink);
  v.grid->OnDraw(canvas.dc());
  const std::vector<int> cols{2, 3, 6, 9, 14};
  std::vector<TREFLESH_DATA> changed(10000);
  std::mt19937 rng(7);
  for (auto _ : state) {
    for (auto& c : changed) std::fill(std::begin(c.bChanged), std::end(c.bChanged), 0);
    for (int i = 0; i < 200; ++i) {
      const int row = i < kShownRows ? i : static_cast<int>(rng() % 10000);
      for (size_t j = 0; j < cols.size(); ++j) changed[row].bChanged[j] = 1;
    }
    sink.clear();
    v.grid->RedrawColumns(cols, changed, static_cast<int>(cols.size()), true);
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rc : sink) {
      CRgn part;
      part.CreateRectRgnIndirect(&rc);
      region.CombineRgn(&region, &part, RGN_OR);
    }
    canvas.dc()->SelectClipRgn(&region);
    v.grid->OnDraw(canvas.dc());
    canvas.dc()->SelectClipRgn(nullptr);
  }
}
BENCHMARK(BM_Tick200ChangedRows)->Unit(benchmark::kMillisecond);

void BM_Baseline_FullRepaintTick(benchmark::State& state) {
  EnsureUi();
  VirtualGrid v(10000);
  Canvas canvas(kWidth, kHeight);
  for (auto _ : state) v.grid->OnDraw(canvas.dc());
}
BENCHMARK(BM_Baseline_FullRepaintTick)->Unit(benchmark::kMillisecond);

std::vector<std::wstring> SortKeys() {
  std::vector<std::wstring> keys;
  std::mt19937 rng(11);
  for (int i = 0; i < 10000; ++i) keys.push_back(std::to_wstring(rng() % 500));  // many equal keys
  return keys;
}

void BM_StableSort_Grid10k(benchmark::State& state) {
  const auto keys = SortKeys();
  CTGridCtrl* grid = new CTGridCtrl(10001, 2, 1, 0);
  grid->AddRef();
  for (int r = 1; r <= 10000; ++r) grid->SetItemText(r, 0, keys[r - 1].c_str());
  bool ascending = true;
  for (auto _ : state) {
    grid->SortItems(CTGridCtrl::pfnCellTextCompare, 0, ascending, 0, 1, -1);
    ascending = !ascending;
  }
  grid->Release();
}
BENCHMARK(BM_StableSort_Grid10k)->Unit(benchmark::kMillisecond);

void BM_Baseline_StdStableSortKeys(benchmark::State& state) {
  auto keys = SortKeys();
  bool ascending = true;
  for (auto _ : state) {
    if (ascending) std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.compare(b) < 0; });
    else std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.compare(b) > 0; });
    ascending = !ascending;
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_Baseline_StdStableSortKeys)->Unit(benchmark::kMillisecond);

void BM_CellFromPt(benchmark::State& state) {
  EnsureUi();
  VirtualGrid v(static_cast<int>(state.range(0)));
  v.grid->SetScrollPos32(1, kCellH * static_cast<int>(state.range(0)) / 2);
  v.grid->CalcVisibleRange();
  int x = 0, y = 0;
  for (auto _ : state) {
    x = (x + 37) % kWidth, y = (y + 53) % kHeight;
    benchmark::DoNotOptimize(v.grid->GetCellFromPt(CPoint(x, y), TRUE));
  }
}
BENCHMARK(BM_CellFromPt)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
