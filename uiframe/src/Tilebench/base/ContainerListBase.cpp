#include "ContainerListBase.h"

#include <cmath>
#include <cwchar>

#include "GlobalEnv.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinDrawing.h"
#include "MissingPiece.h"
#include "Palette.h"
#include "SysDPI.h"
#include "mfc/wnd.h"

namespace {

CSysDPI* Dpi() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
}

int GridFontSize() { return ColorConfig::GetInstance()->GetGridFontSize(); }

}  // namespace

CContainerListBase::CContainerListBase() {
  // The palette lives as long as the environment; a plain pointer is enough.
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) m_pPalette = dynamic_cast<CTVPalette*>(env->m_pPalette.p);
}

CContainerListBase::~CContainerListBase() {
  m_pGrid.Release();
  m_vecFieldIds.clear();
}

int CContainerListBase::InitObject(const wchar_t* name, _CONTAINER_INFO* info) {
  CElementContainerTrade::InitObject(name, info);
  RegisterMessage(516);
  RegisterMessage(517);
  const CLIENT_SKIN_COLOR skin = GetClientSkinColor();
  if (m_pGrid) ApplyGridColors(skin);
  ApplyGridFonts();
  MakeGrid(info);
  return 1;
}

void CContainerListBase::MakeGrid(_CONTAINER_INFO* info) {
  HWND host = GetVMWindow();
  if (!host || !info) return;
  _CONTAINER_INFO copy = *info;
  const CString gridName = CString(info->pszName ? info->pszName : L"") + L"_gridctrl";
  copy.pszName = gridName;
  copy.pParent = this;
  m_pGrid = new CTGridCtrl(0, 0, 0, 0);
  RECT rc{};
  GetDrawRect(&rc);
  m_pGrid->Create(rc, CWnd::FromHandle(host), 0, 0x50010020, 1, GetScrollBarType());
  m_pGrid->SetSpecialChoiceBtnStyle(m_nSpecialBtnStyle);
  m_pGrid->InitObject(L"GridCtrl", &copy);
  m_pGrid->MoveContainer(&rc);
  m_pGrid->SetContainerID(GetID());
  m_pGrid->SetVirtualMode(1);
  m_pGrid->SetListMode(1);
  m_pGrid->EnableColumnHide(1);
  m_pGrid->SetColumnCantMoveCount(2);
  m_pGrid->SetRowResize(0);
  m_pGrid->SetGridLines(1);
  m_pGrid->SetFocusLineType(1);
  m_pGrid->SetFocusLineColor(GlobalConfig::g_ClrGridItemBkPress);
  m_pGrid->SetHoverLineColor(GlobalConfig::g_ClrGridHoverLineBk);
  m_pGrid->SetFixLineClr(GlobalConfig::g_ClrGridHeaderBorderNormal);
  m_pGrid->SetCallbackFunc(&CContainerListBase::CellCallback, reinterpret_cast<LPARAM>(this));
  m_pGrid->SetFinishCallbackFunc(&CContainerListBase::PaintedCallback);
  m_pGrid->SetVirtualCompare(&CContainerListBase::SortCallback);
  m_pGrid->SetHeaderSort(1);
  if (m_pStaticFont || m_pArrowFont) m_pGrid->SetStaticFont(m_pStaticFont, m_pArrowFont);
}

int CContainerListBase::CellCallback(tagTGV_DISPINFO* cell, LPARAM context) {
  auto* list = reinterpret_cast<CContainerListBase*>(context);
  if (!list || !cell) return 0;
  cell->item.nFormat |= 0x24;  // single line, vertically centred
  if (cell->item.row == 0) cell->item.nFormat |= 0x1;
  cell->item.rcMargin = {4, 4, 4, 4};
  return list->GetCellInfo(cell);
}

int CContainerListBase::PaintedCallback(LPARAM context) {
  auto* list = reinterpret_cast<CContainerListBase*>(context);
  return list ? list->OnGridPainted() : 0;
}

bool CContainerListBase::SortCallback(LPARAM context) {
  auto* list = reinterpret_cast<CContainerListBase*>(context);
  if (!list || !list->m_pGrid) return false;
  const int column = list->m_pGrid->GetRelativeSortColumn();
  const bool ascending = list->m_pGrid->GetSortAscending() == 1;
  list->OnBeforeSort();
  return list->OnHeaderClick(column, ascending);
}

int CContainerListBase::OnMenuCommand(DWORD command) {
  if (command == 1) ExportData();
  return 1;
}

bool CContainerListBase::ShowExportMenu(int, int) {
  NoteMissingPiece(L"Tilebench", L"skinned pop-up menu (CMenuEx)");
  return false;
}

int CContainerListBase::OnBroadcast21(long parameter) {
  if (!IsActive()) return 0;
  m_bBroadcastFlag = parameter == 1;
  if (parameter == 0) {
    if (m_pGrid) m_pGrid->SelectRowsOnFocus(-1, 0, 0);
    OnSelectionCleared();
  }
  return 1;
}

int CContainerListBase::ResetSelection() {
  if (IsActive()) {
    if (m_pGrid) m_pGrid->SelectRowsOnFocus(-1, 0, 0);
    OnSelectionCleared();
  }
  return 1;
}

std::vector<std::vector<CString>> CContainerListBase::CollectExportRows() {
  std::vector<std::vector<CString>> rows;
  if (!m_pGrid || m_pGrid->GetRowCount() < 1) return rows;
  const int columns = m_pGrid->GetColumnCount();
  for (int r = 0; r < m_pGrid->GetRowCount(); ++r) {
    std::vector<CString> row;
    for (int c = 0; c < columns; ++c) row.push_back(m_pGrid->GetItemText(r, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

void CContainerListBase::ExportData() {
  if (CollectExportRows().empty()) return;
  NoteMissingPiece(L"Tilebench", L"data export dialog");
}

int CContainerListBase::GetFontScaledExtent() {
  const int size = GridFontSize();
  const int extent = size == 2 ? 82 : size == 1 ? 73 : 65;
  CSysDPI* dpi = Dpi();
  return dpi ? dpi->Scale(extent) : extent;
}

void CContainerListBase::SetCellFontByField(tagTGV_DISPINFO* cell, unsigned field) const {
  if (!cell || field > 80) return;
  switch (field) {
    case 1:
    case 49: cell->item.pFont = m_pTextFont; return;
    case 39:
    case 47:
    case 50:
    case 51:
    case 52:
    case 66: return;
    default: cell->item.pFont = m_pNumberFont; return;
  }
}

int CContainerListBase::ApplyGridColors(CLIENT_SKIN_COLOR) {
  if (!m_pGrid) return 0;
  using namespace GlobalConfig;
  m_pGrid->SetGridHeaderSortBkColor(g_ClrGridHeaderBkPress);
  m_pGrid->SetGridBkColor(g_ClrGridItemBkNormal);
  m_pGrid->SetGridLineColor(g_ClrGridItemBorderNormal);
  m_pGrid->SetFixLineClr(g_ClrGridHeaderBorderNormal);
  m_pGrid->SetTextBkColor(g_ClrGridItemBkNormal);
  m_pGrid->SetFixedBkColor(g_ClrGridHeaderBorderNormal);
  m_pGrid->SetFocusLineColor(g_ClrGridSelectedLineBk);
  m_pGrid->SetHoverLineColor(g_ClrGridHoverLineBk);
  m_pGrid->SetArrowColor(g_ClrGridHeaderSortArrow);
  m_pGrid->SetScrollBarBkColor(g_ClrFrameLine);
  m_pGrid->SetGridSortInsertLineColor(g_ClrGridSortInsertLine);
  return 0;
}

bool CContainerListBase::ApplyGridFonts() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  auto* palette = env ? dynamic_cast<CARPalette*>(env->m_pARPalette.p) : nullptr;
  const int size = GridFontSize();
  const wchar_t* text = size == 2   ? L"CommonFont.ChineseCharacters.Grid.ExtraLarge"
                        : size == 1 ? L"CommonFont.ChineseCharacters.Grid.Large"
                                    : L"CommonFont.ChineseCharacters.Grid.Normal";
  const wchar_t* number = size == 2   ? L"CommonFont.Numbers.Grid.ExtraLarge"
                          : size == 1 ? L"CommonFont.Numbers.Grid.Large"
                                      : L"CommonFont.Numbers.Grid.Normal";
  const wchar_t* arrow = size == 2   ? L"CommonFont.Grid.Arrow.ExtraLarge"
                         : size == 1 ? L"CommonFont.Grid.Arrow.Large"
                                     : L"CommonFont.Grid.Arrow.Normal";
  m_fSizeFactor = size == 2 ? 1.2f : size == 1 ? 1.08f : 1.0f;
  const int height = size == 2 ? 28 : size == 1 ? 26 : 25;
  CSysDPI* dpi = Dpi();
  m_nRowHeight = dpi ? dpi->Scale(height) : height;
  auto font = [&](const wchar_t* key) -> CFont* { return palette ? SkinDrawing::GetFont(*palette, key, true) : nullptr; };
  m_pHeaderFont = m_pTextFont = m_pTextFont2 = m_pStaticFont = font(text);
  m_pNumberFont = font(number);
  m_pArrowFont = font(arrow);
  if (!m_pHeaderFont) return false;
  if (m_pGrid) m_pGrid->SetStaticFont(m_pStaticFont, m_pArrowFont);
  return true;
}

COLORREF GetQuoteTextColor(double change, double secondChange, bool selected) {
  using namespace GlobalConfig;
  constexpr double kEps = 1e-5;
  if (change > kEps) return g_ClrQuoteHighlightTextRed;
  if (change < -kEps) return g_ClrQuoteHighlightTextGreen;
  if (secondChange > kEps) return selected ? g_ClrQuoteRedPress : g_ClrQuoteHighlightTextRed;
  if (secondChange < -kEps) return selected ? g_ClrQuoteGreenPress : g_ClrQuoteHighlightTextGreen;
  return selected ? g_ClrGridItemTextPress : g_ClrGridItemTextNormal;
}

double ParseUnitNumber(const CString& text) {
  const wchar_t* s = text;
  wchar_t* end = nullptr;
  double value = std::wcstod(s, &end);
  if (end == s) return 0;
  const std::wstring unit(end);
  if (unit.starts_with(L"万亿")) value *= 1e12;
  else if (unit.starts_with(L"亿")) value *= 1e8;
  else if (unit.starts_with(L"万")) value *= 1e4;
  return value;
}

bool CompareSortText(const CString& a, const CString& b, int kind) {
  switch (kind) {
    case 0: return a.CollateNoCase(b) < 0;
    case 1: return std::wcstod(b, nullptr) > std::wcstod(a, nullptr);
    case 2: return ParseUnitNumber(b) > ParseUnitNumber(a);
    default: return false;
  }
}
