// What the grid push benchmarks share: an off-screen 1080p canvas, the p50/p99 counters of per-push times
// and the same-run baseline, the grid alone painting the list's visible texts from a static table.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/GlobalConfig.h"
#include "SysDPI.h"
#include "TestHost.h"
#include "ui/app.h"
#include "GridCtrl.h"
#include "Marketcore/SkinDrawing.h"
#include "Palette.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"

namespace gridbench {

constexpr int kWidth = 1920, kHeight = 1080;

class Canvas {
 public:
  Canvas() : image_(kWidth, kHeight, QImage::Format_RGB32) { dc_.Attach(pf::gfx::CreateSurfaceDC(&image_)); }
  ~Canvas() { pf::gfx::DeleteSurfaceDC(dc_.Detach()); }
  CDC* dc() { return &dc_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
  CDC dc_;
};

// The UI platform, the environment's DPI and palettes, and the skin's grid fonts and colours.
inline void StartBenchEnvironment() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  pf::ui::Start(argc, argv, true);
  CComPtr<CGlobalEnv> env = wtest::Environment();
  auto* dpi = new CSysDPI;
  dpi->m_nScalePercent = dpi->m_nFirstScalePercent = 100;
  env->m_pSysDPI = dpi;
  auto* images = new CARPalette;
  env->m_pARPalette = images;
  env->m_pPalette = new CTVPalette;
  ColorConfig::GetInstance();
  SkinDrawing::Install();
  GetSkinDrawingHooks().makeFonts(*images,
                                  {{L"CommonFont.ChineseCharacters.Grid.Normal", L"Noto Sans CJK SC", 12},
                                   {L"CommonFont.Numbers.Grid.Normal", L"DejaVu Sans", 12},
                                   {L"CommonFont.Grid.Arrow.Normal", L"DejaVu Sans", 10}},
                                  false);
  GlobalConfig::g_ClrGridItemBkNormal = RGB(20, 20, 20);
  GlobalConfig::g_ClrGridItemTextNormal = RGB(220, 220, 220);
}

inline void ReportP99(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

struct StaticTexts {
  std::vector<std::vector<CString>> cells;
  CFont* font = nullptr;
};

inline int StaticCell(tagTGV_DISPINFO* info, LPARAM context) {
  auto* t = reinterpret_cast<StaticTexts*>(context);
  const int row = info->item.row % static_cast<int>(t->cells.size());
  if (info->item.col < static_cast<int>(t->cells[row].size())) info->item.strText = t->cells[row][info->item.col];
  info->item.pFont = t->font;
  info->item.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  info->item.crFgClr = RGB(220, 220, 220);
  return 1;
}

// A grid of `rows` data rows shaped like `shown`, painting `visibleRows` rows of `cellText(row, column)`.
inline void RunStaticTextsBaseline(benchmark::State& state, CTGridCtrl* shown, int rows, int visibleRows,
                                   const std::function<CString(int, int)>& cellText) {
  StaticTexts texts;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  texts.font = SkinDrawing::GetFont(*dynamic_cast<CARPalette*>(env->m_pARPalette.p), L"CommonFont.Numbers.Grid.Normal", true);
  const int columns = shown->GetColumnCount();
  for (int r = 0; r < visibleRows; ++r) {
    std::vector<CString> row;
    for (int c = 0; c < columns; ++c) row.push_back(cellText(r, c));
    texts.cells.push_back(row);
  }
  auto* grid = new CTGridCtrl;
  grid->AddRef();
  grid->SetVirtualMode(TRUE);
  grid->SetCallbackFunc(StaticCell, reinterpret_cast<LPARAM>(&texts));
  grid->SetRowCount(rows + 1);
  grid->SetColumnCount(columns);
  grid->SetFixedRowCount(1);
  grid->SetFixedColumnCount(3);
  for (int r = 0; r <= rows; ++r) grid->SetRowHeight(r, shown->GetRowHeight(1));
  for (int c = 0; c < columns; ++c) grid->SetColumnWidth(c, shown->GetColumnWidth(c));
  grid->SetGridBkColor(RGB(20, 20, 20));
  std::vector<RECT> sink;
  grid->SetInvalidateSink(&sink);
  grid->MoveContainer(0, 0, kWidth, kHeight);
  grid->ResetScrollBars(1, 1);
  grid->CalcVisibleRange();
  Canvas canvas;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    grid->OnDraw(canvas.dc());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ReportP99(state, ms);
  grid->SetInvalidateSink(nullptr);
  grid->Release();
}

}  // namespace gridbench
