#include "DGridBaseList.h"

#include <algorithm>

#include "GlobalEnv.h"
#include "MissingPiece.h"
#include "Palette.h"
#include "SysDPI.h"
#include "Marketcore/ColorConfig.h"

using namespace DuiLib;

namespace {

constexpr wchar_t kLogger[] = L"Tilebench";

CComPtr<CSysDPI> DpiService() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? CComPtr<CSysDPI>(dynamic_cast<CSysDPI*>(env->m_pSysDPI.p)) : CComPtr<CSysDPI>();
}

CComPtr<CARPalette> PaletteService() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? CComPtr<CARPalette>(dynamic_cast<CARPalette*>(env->m_pARPalette.p)) : CComPtr<CARPalette>();
}

int ScaleByDpi(int value) {
  CComPtr<CSysDPI> dpi = DpiService();
  return dpi ? dpi->Scale(value) : value;
}

}  // namespace

DGridBaseList::DGridBaseList() = default;
DGridBaseList::~DGridBaseList() = default;

BOOL DGridBaseList::CellCallback(DGridCellInfo* cell, LPARAM list) {
  auto* self = reinterpret_cast<DGridBaseList*>(list);
  if (!self) return FALSE;
  return self->GetCellInfo(cell) ? TRUE : FALSE;
}

void DGridBaseList::DoInit() {
  m_pGrid = new DGridList;
  Add(m_pGrid);
  m_pGrid->SetCellInfoCallback(&DGridBaseList::CellCallback, reinterpret_cast<LPARAM>(this));
  m_pGrid->Create(RECT{0, 0, 0, 0}, nullptr, 0, 0, 1, 3);
  m_pGrid->SetGridLines(1);
  ApplySkinColors();
}

void DGridBaseList::ApplySkinColors() {
  if (!m_pGrid) return;
  if (m_pGrid->GetVerticalScrollBar() && m_pGrid->GetHorizontalScrollBar()) {
    // The element library's shared scroll-bar attribute texts.
    NoteMissingPiece(kLogger, L"the element library's scroll-bar attribute texts");
  }
  CComPtr<CARPalette> palette = PaletteService();
  if (!palette) return;  // the grid keeps its own colours
  auto c = [&](const wchar_t* key) { return palette->GetColor(key); };
  m_clrBk = c(L"Custom.Widget.Bk");
  m_clrFrameLine = c(L"FrameLine");
  m_clrInsertLine = c(L"Grid.Sort.InsertLine");
  m_clrArrow = c(L"GridHeaderSortArrow");
  m_clrItemHover = c(L"GridItemBk.Hover");
  m_clrItemPress = c(L"GridItemBk.Press");
  m_clrHeaderText = c(L"GridHeaderText.Normal");
  m_clrHeaderHover = c(L"GridHeaderBk.Hover");
  m_clrHeaderPress = c(L"GridHeaderBk.Press");
  m_clrRestoreBtn[0] = c(L"BtnStyle4.BkNormal");
  m_clrRestoreBtn[1] = c(L"BtnStyle4.BkHot");
  m_clrRestoreBtn[2] = c(L"BtnStyle4.BkPushed");
  m_clrItemText[0] = c(L"GridItemText.Normal");
  m_clrItemText[1] = c(L"GridItemText.Hover");
  m_clrItemText[2] = c(L"GridItemText.Press");
  m_clrItemBk = c(L"GridItemBk.Normal");
  m_clrZTBk = c(L"GridZTBk");
  m_clrZTText = c(L"GridZTText");
  m_clrDTBk = c(L"GridDTBk");
  m_clrDTText = c(L"GridDTText");
  m_clrFlashBkRed = c(L"Grid.Up.Bk.Hightlight.Red");
  m_clrFlashBkGreen = c(L"Grid.Up.Bk.Hightlight.Green");
  m_clrFlashBorderRed = c(L"Grid.Up.Border.Hightlight.Red");
  m_clrFlashBorderGreen = c(L"Grid.Up.Border.Hightlight.Green");
  m_clrTextRed = c(L"Grid.Up.Text.Hightlight.Red");
  m_clrTextGreen = c(L"Grid.Dn.Text.Hightlight.Green");
  m_clrPressRed = c(L"Quote.Red.Press");
  m_clrPressGreen = c(L"Quote.Green.Press");
  m_clrChoiceStock = c(L"Grid.Choice.Stock.Text");
  m_clrUpMost = c(L"DIYGridChoiceUpMost");

  m_pGrid->SetGridScrollBkColor(m_clrBk);
  m_pGrid->SetGridLineColor(m_clrFrameLine);
  m_pGrid->SetGridSortInsertLineColor(m_clrInsertLine);
  m_pGrid->SetArrowColor(m_clrArrow);
  m_pGrid->SetItemHotColor(m_clrItemHover);
  m_pGrid->SetItemSelectedColor(m_clrItemPress);
  m_pGrid->SetHeaderColors(m_clrHeaderText, m_clrHeaderHover, m_clrHeaderPress);
  m_pGrid->SetChoiceUpMostColor(m_clrUpMost);
}

void DGridBaseList::ApplyFontSize() {
  int size = 0;
  if (ColorConfig* config = ColorConfig::GetInstance()) size = int(config->GetGridFontSize());
  m_nFontSize = std::clamp(size, 0, 2);
  CComPtr<CSysDPI> dpi = DpiService();
  const bool highDpi = dpi && dpi->m_nFirstScalePercent >= 101;
  const int twin = highDpi ? 2000 : 0;
  m_nHeaderFont = m_nTextFont = 43 + m_nFontSize + twin;
  m_nNumberFont = 40 + m_nFontSize + twin;
  m_nStaticFont[0] = 43 + m_nFontSize + twin;
  m_nStaticFont[1] = 46 + m_nFontSize + twin;
  static constexpr int kRowHeights[3] = {25, 26, 28};
  static constexpr float kRatios[3] = {1.0f, 1.08f, 1.2f};
  m_nRowHeight = ScaleByDpi(kRowHeights[m_nFontSize]);
  m_fWidthRatio = kRatios[m_nFontSize];
  if (m_pGrid) {
    m_pGrid->SetStaticFont(m_nStaticFont[0], m_nStaticFont[1]);
    m_pGrid->SetTextFont(m_nHeaderFont, m_nTextFont);
  }
}

DWORD DGridBaseList::GetSignColor(double d, double v, bool selected) const {
  if (d > 0.00001) return m_clrTextRed;
  if (d < -0.00001) return m_clrTextGreen;
  if (v > 0.00001) return selected ? m_clrPressRed : m_clrTextRed;
  if (v < -0.00001) return selected ? m_clrPressGreen : m_clrTextGreen;
  return selected ? m_clrItemText[2] : m_clrItemText[0];
}

int DGridBaseList::GetCellFontById(int id, int current) const {
  if (id == 1 || id == 49) return m_nTextFont;
  if (id == 39 || id == 47 || id == 50 || id == 51 || id == 52 || id == 66 || id > 80) return current;
  return m_nNumberFont;
}

int DGridBaseList::GetIconOffset() const {
  static constexpr int kOffsets[3] = {65, 73, 82};
  return ScaleByDpi(kOffsets[std::clamp(m_nFontSize, 0, 2)]);
}
