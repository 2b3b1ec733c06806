#include "DListBase.h"

#include <cmath>
#include <string>
#include <vector>

#include "GlobalEnv.h"
#include "MissingPiece.h"
#include "SkinServices.h"
#include "Marketcore/ColorStyle.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinDrawing.h"
#include "Marketcore/dict/ValueFormat.h"
#include "dui/UIScrollBar.h"
#include "mfc/wnd.h"
#include "win/profile.h"

using namespace DuiLib;
using namespace GlobalConfig;

namespace {

constexpr wchar_t kLogger[] = L"Widgetry";
constexpr wchar_t kWidthSection[] = L"headerColWidth";

// Widths in the style file are unscaled; in memory they carry the DPI percentage.
float DpiFactor() {
  if (g_pDPI) return float(g_pDPI->GetScalePercent()) / 100.0f;
  CComPtr<CSysDPI> dpi = SkinServices::Dpi();
  return dpi ? float(dpi->GetScalePercent()) / 100.0f : 1.0f;
}

// Pieces of `text` between separators; runs of separators give no empty pieces.
std::vector<CString> Tokens(const CString& text, wchar_t sep) {
  std::vector<CString> out;
  CString cur;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == sep) {
      if (!cur.IsEmpty()) out.push_back(cur);
      cur.Empty();
    } else {
      cur += text[i];
    }
  }
  if (!cur.IsEmpty()) out.push_back(cur);
  return out;
}

CString ListKey(int list) {
  CString key;
  key.Format(L"%d", list);
  return key;
}

}  // namespace

DListBase::DListBase() {
  if (CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv()) m_pTradeCoperation = env->m_pTradeCoperation;
}

DListBase::~DListBase() {
  // The manager must not call a filter that is gone.
  if (m_pManager) m_pManager->RemoveMessageFilter(this);
}

void DListBase::SetVisible(bool visible) { CContainerUI::SetVisible(visible); }

void DListBase::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (name && wcscmp(name, L"ctrlposition") == 0) {
    const int v = _wtoi(value ? value : L"");
    if (v == 1 || v == 2) m_nCtrlPosition = v;
    return;
  }
  CVerticalLayoutUI::SetAttribute(name, value);
}

void DListBase::Init() {
  CreateGrid();
  if (!m_pGrid) return;
  m_pGrid->SetManager(m_pManager, this, false);
  m_pGrid->Create(RECT{0, 0, 500, 300}, CWnd::FromHandle(GetVMWindow()), 0, 0x50010020, 1, 3);
  m_pGrid->SetVirtualMode(TRUE);
  m_pGrid->SetListMode(TRUE);
  m_pGrid->SetGridLines(1);
  m_pGrid->SetCallbackFunc(&DListBase::GridCallbackDrawItem, reinterpret_cast<LPARAM>(this));
  m_pGrid->SetSortCallbackFunc(&DListBase::SortGridData, reinterpret_cast<LPARAM>(this));
  ChangeScrollSkinColor();
  SetColorAndFont();
  if (m_pManager) m_pManager->AddMessageFilter(this);
  m_fScale = m_pManager && m_pManager->IsUseDPIScale() ? 0.85f : 1.0f;
  DoInit();
}

void DListBase::CreateGrid() { m_pGrid = new DGridCtrl(0, 0, 0, 0); }

void DListBase::OnSkinColorChange() {
  SetColorAndFont();
  ChangeScrollSkinColor();
}

bool DListBase::SortItem(int, bool) { return true; }

LRESULT DListBase::OnCommand(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT DListBase::MessageHandler(UINT msg, WPARAM, LPARAM, bool& handled) {
  if (msg == kSkinChangedMessage) OnSkinColorChange();
  handled = false;
  return 0;
}

void DListBase::ChangeSkinColor() {
  if (m_pGrid) {
    m_pGrid->m_crHeaderBkPress = g_ClrGridHeaderBkPress;
    m_pGrid->m_crItemBk = m_pGrid->m_crItemBk2 = g_ClrGridItemBkNormal;
    m_pGrid->m_crFrameLine = g_ClrFrameLine;
    m_pGrid->m_crHeaderBorder = g_ClrGridHeaderBorderNormal;
    m_pGrid->m_crSelLineBk = m_pGrid->m_crSelLineBk2 = g_ClrGridSelectedLineBk_Trade;
    m_pGrid->m_crSortArrow = g_ClrGridHeaderSortArrow;
    m_pGrid->m_crHoverLineBk = g_ClrGridHoverLineBk_Trade;
    m_pGrid->SetTextBkColor(g_ClrGridItemBkNormal);
    m_pGrid->SetFixedBkColor(g_ClrGridHeaderBorderNormal);
    m_pGrid->SetBmpArray();
    if (m_pManager && m_pManager->GetTooltipWindow()) ::InvalidateRect(m_pManager->GetTooltipWindow(), nullptr, TRUE);
  }
  Invalidate();
}

void DListBase::SetColorAndFont() {
  ChangeSkinColor();
  CComPtr<CARPalette> palette = SkinServices::ImagePalette();
  if (!palette) {
    NoteMissingPiece(kLogger, L"the skin palette (trade list fonts)");
    return;
  }
  const bool dpi = m_pManager && m_pManager->IsUseDPIScale();
  m_pItemFont = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", dpi);
  m_pSecondFont = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", dpi);
  m_pNumberFont = SkinDrawing::GetFont(*palette, L"CommonFont.Numbers", dpi);
  m_pThirdFont = SkinDrawing::GetFont(*palette, L"CommonFont.ChineseCharacters", dpi);
  if (m_pGrid) {
    m_pGrid->SetCellFont(m_pItemFont);
    m_pGrid->SetSortArrowFont(SkinDrawing::GetFont(*palette, L"CommonFont.Grid.Arrow.Normal", dpi));
  }
}

void DListBase::ChangeScrollSkinColor() {
  if (!m_pGrid) return;
  if (m_pGrid->GetVerticalScrollBar() || m_pGrid->GetHorizontalScrollBar()) {
    // The thin scroll-bar attribute texts come from the scroll-bar skin service.
    NoteMissingPiece(kLogger, L"DScrollSkin (scroll-bar skin texts)");
  }
}

COLORREF DListBase::GetFgColorByValue(double value, bool selected) const {
  if (value > 1e-5) return selected ? g_ClrQuoteRedPress : g_ClrQuoteHighlightTextRed;
  if (value < -1e-5) return selected ? g_ClrQuoteGreenPress : g_ClrQuoteHighlightTextGreen;
  return g_ClrPankouDataValueText;
}

void DListBase::SetFgColorByValue(tagDGV_DISPINFO* info, double value) const {
  if (!info) return;
  info->fgColor = GetFgColorByValue(value, (info->state & GVIS_SELECTED) != 0);
}

BOOL DListBase::GridCallbackDrawItem(tagDGV_DISPINFO* info, LPARAM list) {
  auto* self = reinterpret_cast<DListBase*>(list);
  if (!self || !info) return FALSE;
  info->drawMode = 4;
  info->format |= DT_VCENTER | DT_SINGLELINE;
  if (info->row == 0) info->format |= DT_CENTER;
  return self->DrawGridItem(info) ? TRUE : FALSE;
}

bool DListBase::SortGridData(LPARAM list) {
  auto* self = reinterpret_cast<DListBase*>(list);
  if (!self || !self->m_pGrid) return false;
  const int column = self->m_pGrid->GetRelativeSortColumn();
  const bool ascending = self->m_pGrid->GetSortAscending() == 1;
  return self->SortItem(column, ascending);
}

bool DListBase::OnCompareItems(CString a, CString b, SORT_TYPE type) {
  switch (int(type)) {
    case 0: return a.CollateNoCase(b) < 0;
    case 1:
      a.Remove(L',');
      b.Remove(L',');
      return _wtof(a) < _wtof(b);
    case 2: {
      double va = 0, vb = 0;
      GetKXZSValueFromString(va, a);
      GetKXZSValueFromString(vb, b);
      return va < vb;
    }
    default: return false;
  }
}

CString DListBase::FormatWidths() const {
  const float factor = DpiFactor();
  CString text;
  for (const auto& [column, width] : m_mapColWidth) {
    CString item;
    item.Format(L"%d|%d,", column, int(float(width) / factor));
    text += item;
  }
  return text;
}

void DListBase::ParseWidths(const CString& text) {
  const float factor = DpiFactor();
  for (const CString& piece : Tokens(text, L',')) {
    const std::vector<CString> parts = Tokens(piece, L'|');
    if (parts.size() != 2) continue;
    m_mapColWidth[_wtoi(parts[0])] = int(float(_wtoi(parts[1])) * factor);
  }
}

void DListBase::LoadHeaderColWidth(int list, CString path) {
  m_mapColWidth.clear();
  if (path.IsEmpty()) path = GetListHeaderWidthConfigPath();
  wchar_t buffer[1000] = {};
  GetPrivateProfileStringW(kWidthSection, ListKey(list), L"", buffer, 1000, path);
  ParseWidths(CString(buffer));
}

void DListBase::SaveHeaderColWidth(int list, CString path) {
  if (list <= 0) return;
  if (path.IsEmpty()) path = GetListHeaderWidthConfigPath();
  WritePrivateProfileStringW(kWidthSection, ListKey(list), FormatWidths(), path);
}

void DListBase::LoadCustomHeaderColWidth(int list) {
  m_mapColWidth.clear();
  const auto it = m_mapCustomHeaderWidth.find(list);
  if (it != m_mapCustomHeaderWidth.end()) ParseWidths(it->second);
}

void DListBase::SaveCustomHeaderColWidth(int list) {
  if (list <= 0) return;
  m_mapCustomHeaderWidth[list] = FormatWidths();
}

CString DListBase::GetCustomHeaderColWidth(int list) const {
  const auto it = m_mapCustomHeaderWidth.find(list);
  return it == m_mapCustomHeaderWidth.end() ? CString() : it->second;
}

void DListBase::SetCustomHeaderColWidth(int list, CString text) {
  if (text.IsEmpty()) return;
  m_mapCustomHeaderWidth[list] = text;
  LoadCustomHeaderColWidth(list);
}

CString DListBase::GetListHeaderWidthConfigPath() {
  const std::wstring dir = ConfigCopyHelper::GetInstance()->GetModuleDir(false);
  return CString(dir.c_str()) + L"\\trade\\config\\defaultStyle.ini";
}

int DListBase::GetMainFlagOffsetX() const { return SkinServices::Scale(65); }

HWND DListBase::GetVMWindow() const { return m_pManager ? m_pManager->GetPaintWindow() : nullptr; }
