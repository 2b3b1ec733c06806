// The skinned trade list repainting a page of 40 x 12 cells, against the grid painting the same cells
// (same texts, font, sizes and colours) in the same run.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <string>
#include <vector>

#include "GridCtrl.h"
#include "SkinTradeListCtrl.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"
#include "ui/app.h"

namespace {

constexpr int kCols = 12, kRows = 40, kCellW = 70, kCellH = 20;
constexpr int kWidth = kCols * kCellW, kHeight = (kRows + 1) * kCellH;

void EnsureUi() {
  static bool started = [] {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return pf::ui::Start(argc, argv, true);
  }();
  (void)started;
}

CFont& CellFont() {
  static CFont font;
  if (!font.GetSafeHandle()) {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    font.CreateFontIndirect(&lf);
  }
  return font;
}

const std::vector<CString>& Texts() {
  static std::vector<CString> texts = [] {
    std::vector<CString> t;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        CString s;
        s.Format(L"%d.%02d", 3000 + r * 7 % 997, (r + c) % 100);
        t.push_back(s);
      }
    return t;
  }();
  return texts;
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

int CellData(tagTGV_DISPINFO* info, LPARAM) {
  static const std::vector<CString> titles = [] {
    std::vector<CString> t;
    for (int c = 0; c < kCols; ++c) t.push_back(CString((L"列" + std::to_wstring(c)).c_str()));
    return t;
  }();
  if (info->item.row == 0) info->item.strText = titles[static_cast<size_t>(info->item.col)];
  else info->item.strText = Texts()[static_cast<size_t>((info->item.row - 1) * kCols + info->item.col)];
  info->item.pFont = &CellFont();
  info->item.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  info->item.crFgClr = RGB(125, 125, 125);
  info->item.crBkClr = RGB(13, 13, 13);
  return 1;
}

void BM_Baseline_GridPaints40x12(benchmark::State& state) {
  EnsureUi();
  auto* grid = new CTGridCtrl;
  grid->AddRef();
  grid->SetVirtualMode(TRUE);
  grid->SetCallbackFunc(CellData, 0);
  grid->SetDefCellHeight(kCellH);
  grid->SetDefCellWidth(kCellW);
  grid->SetRowCount(kRows + 1);
  grid->SetColumnCount(kCols);
  grid->SetFixedRowCount(1);
  grid->SetGridBkColor(RGB(13, 13, 13));
  grid->MoveContainer(0, 0, kWidth, kHeight);
  std::vector<RECT> sink;
  grid->SetInvalidateSink(&sink);
  grid->ResetScrollBars(1, 1);
  grid->CalcVisibleRange();
  Canvas canvas(kWidth, kHeight);
  for (auto _ : state) grid->OnDraw(canvas.dc());
  grid->SetInvalidateSink(nullptr);
  grid->Release();
}
BENCHMARK(BM_Baseline_GridPaints40x12)->Unit(benchmark::kMillisecond);

void BM_SkinTradeListPaints40x12(benchmark::State& state) {
  EnsureUi();
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, kWidth, kHeight + 40, nullptr, nullptr);
  CSkinTradeListCtrlEx list;
  list.Create(WS_CHILD | WS_VISIBLE, {0, 0, kWidth, kHeight}, &host, 1);
  list.SetFont(&CellFont(), FALSE);
  list.SetListFont(nullptr);
  list.SetItemHeight(kCellH);
  list.Header().SetHeaderHeight(kCellH);
  list.SetCellColor(RGB(13, 13, 13));
  list.SetBackGroundColor(RGB(13, 13, 13));
  list.SetTextColor(RGB(125, 125, 125));
  list.SetGridLineColor(RGB(35, 35, 35));
  for (int c = 0; c < kCols; ++c) list.InsertColumnEx(c, L"列" + std::to_wstring(c), 1, kCellW, c, SORT_TYPE_NUMBER);
  for (int r = 0; r < kRows; ++r) {
    list.InsertItem(r, Texts()[static_cast<size_t>(r * kCols)].GetString());
    for (int c = 1; c < kCols; ++c) list.SetItemTextEx(r, c, Texts()[static_cast<size_t>(r * kCols + c)].GetString());
  }
  Canvas canvas(kWidth, kHeight);
  RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    canvas.dc()->FillSolidRect(&all, RGB(13, 13, 13));
    list.PaintRows(canvas.dc());
  }
  list.DestroyWindow();
  host.DestroyWindow();
}
BENCHMARK(BM_SkinTradeListPaints40x12)->Unit(benchmark::kMillisecond);

}  // namespace
