// The quote-style grid on the virtual grid's core.
#include "dui/DGridList.h"

#include <algorithm>
#include <cmath>

#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "gfx/afxgdi.h"
#include "internal.h"

namespace DuiLib {

namespace {
constexpr int kIconGap = 4;

COLORREF Rgb(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }
bool HasAlpha(DWORD argb) { return (argb >> 24) != 0; }
DWORD Argb(COLORREF c) { return ColorRefToArgb(c); }

LPCTSTR UnitWord(int unit) {
  switch (unit) {
    case GLUNIT_WAN: return L"万";
    case GLUNIT_YI: return L"亿";
    case GLUNIT_WANYI: return L"万亿";
    default: return nullptr;
  }
}
}  // namespace

DGridList::DGridList(int rows, int cols, int fixedRows, int fixedCols) : DGridCtrl(rows, cols, fixedRows, fixedCols) {
  SetColumnCount(cols);
}

LPCTSTR DGridList::GetClass() const { return L"DGridList"; }

LPVOID DGridList::GetInterface(LPCTSTR name) {
  if (detail::Same(name, L"DGridList")) return this;
  return DGridCtrl::GetInterface(name);
}

void DGridList::SetCellInfoCallback(GRIDLISTCALLBACK fn, LPARAM param) {
  m_pfnCellInfo = fn;
  m_lCellInfoParam = param;
  Invalidate();
}

BOOL DGridList::SetColumnCount(int cols) {
  if (!DGridCtrl::SetColumnCount(cols)) return FALSE;
  // Logical columns past the new count go; new ones join at the end.
  std::vector<int> order;
  for (int c : m_order)
    if (c < cols) order.push_back(c);
  for (int c = 0; c < cols; ++c)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  m_order.swap(order);
  m_baseWidths.resize(size_t(cols), m_nDefColWidth);
  ApplyWidths();
  return TRUE;
}

int DGridList::LogicalColumn(int display) const {
  return display >= 0 && display < int(m_order.size()) ? m_order[size_t(display)] : display;
}
int DGridList::DisplayColumn(int logical) const {
  const auto it = std::find(m_order.begin(), m_order.end(), logical);
  return it == m_order.end() ? -1 : int(it - m_order.begin());
}

void DGridList::ApplyWidths() {
  for (int d = 0; d < GetColumnCount() && d < int(m_order.size()); ++d) {
    const int logical = m_order[size_t(d)];
    if (logical >= 0 && logical < int(m_baseWidths.size()))
      m_colWidths[size_t(d)] = int(float(m_baseWidths[size_t(logical)]) * m_fWidthRatio);
  }
  DGridCtrl::ResetScrollBars();
  Invalidate();
}

BOOL DGridList::SetColumnWidth(int col, int width, bool /*redraw*/) {
  if (col < 0 || col >= int(m_baseWidths.size()) || width < 0) return FALSE;
  m_baseWidths[size_t(col)] = width;
  ApplyWidths();
  return TRUE;
}

void DGridList::ChangeGridColumnWidthRatio(float ratio) {
  if (ratio <= 0) return;
  m_fWidthRatio = ratio;
  ApplyWidths();
}

void DGridList::SetRowHeight(int height) {
  if (height <= 0) return;
  SetDefCellHeight(height);
  for (int r = 0; r < GetRowCount(); ++r) m_rowHeights[size_t(r)] = height;
  m_rowOffsetsValid = false;
  DGridCtrl::ResetScrollBars();
  Invalidate();
}

void DGridList::ResetScrollBars(int reset, int /*recalc*/) {
  if (reset) SetScrollPos(SIZE{0, 0});
  DGridCtrl::ResetScrollBars();
}

std::vector<listHeader> DGridList::GetColumeSeqWidth() const {
  std::vector<listHeader> seq;
  for (int d = 0; d < GetColumnCount() && d < int(m_order.size()); ++d) {
    const int logical = m_order[size_t(d)];
    seq.push_back(listHeader{logical, m_baseWidths[size_t(logical)]});
  }
  return seq;
}

void DGridList::SetColumnSeqWidth(const std::vector<listHeader>& seq) {
  // Unknown or repeated columns are skipped; columns the sequence leaves out keep their order after it.
  std::vector<int> order;
  for (const listHeader& h : seq) {
    if (h.col < 0 || h.col >= GetColumnCount() || std::find(order.begin(), order.end(), h.col) != order.end())
      continue;
    order.push_back(h.col);
    if (h.width > 0) m_baseWidths[size_t(h.col)] = h.width;
  }
  for (int c : m_order)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  const int sortLogical = LogicalColumn(m_nSortColumn);
  m_order.swap(order);
  if (m_nSortColumn >= 0) m_nSortColumn = DisplayColumn(sortLogical);
  ApplyWidths();
}

BOOL DGridList::MoveColumn(int from, int to) {
  const int cols = int(m_order.size());
  if (from < 0 || from >= cols || to < 0 || to >= cols) return FALSE;
  if (!DGridCtrl::MoveColumn(from, to)) return FALSE;
  const int logical = m_order[size_t(from)];
  m_order.erase(m_order.begin() + from);
  m_order.insert(m_order.begin() + to, logical);
  return TRUE;
}

BOOL DGridList::SortItems(int col, BOOL ascending) {
  if (col < 0 || col >= GetColumnCount()) return FALSE;
  const int logical = LogicalColumn(col);
  if (m_notSort.count(logical)) return FALSE;
  const BOOL first = m_nSortType == 1 ? TRUE : FALSE;
  if (col != m_nSortColumn) {
    ascending = first;
  } else if (m_bSortCancel && m_bAscending != first) {
    // Third click: back to no sort.
    m_nSortColumn = -1;
    m_bAscending = first;
    SendGridNotify(GVN_HEADERSORT, 0, -1, -1, first ? 1 : 0);
    return DGridCtrl::SortItems(-1, first);
  }
  SendGridNotify(GVN_HEADERSORT, 0, logical, -1, ascending ? 1 : 0);
  // The notification may have changed the columns.
  if (col >= GetColumnCount()) return FALSE;
  return DGridCtrl::SortItems(col, ascending);
}

void DGridList::SetSpecialRowCount(int count) {
  m_nSpecialRows = std::max(0, count);
  if (IsSpecialRow(m_nSelectedRow)) SetSelectedRow(-1);
  Invalidate();
}

bool DGridList::IsSpecialRow(int row) const {
  return m_nSpecialRows > 0 && row >= m_nFixedRows && row >= GetRowCount() - m_nSpecialRows && row < GetRowCount();
}

void DGridList::SetTopRows(const std::set<int>& rows) {
  m_topRows = rows;
  Invalidate();
}

void DGridList::SetDrag(bool enabled, bool allowed) {
  m_bDragEnabled = enabled;
  m_bDragAllowed = allowed;
  m_nDragRow = m_nDropRow = -1;
}

void DGridList::SetAddChoiceBtn(const CDuiString& image, DWORD textColor) {
  m_sAddChoiceImage = image;
  m_dwAddChoiceText = textColor;
  Invalidate();
}
void DGridList::SetAddChoiceModel(int model) {
  m_nAddChoiceModel = model;
  m_bAddChoicePressed = false;
  Invalidate();
}

bool DGridList::IsVisibleVScroll() const { return m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible(); }
int DGridList::GetSCrollBarHeight() const {
  return m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible() ? m_pHorizontalScrollBar->GetFixedHeight() : 0;
}

void DGridList::SetStaticFont(int first, int second) {
  m_nStaticFont[0] = first;
  m_nStaticFont[1] = second;
  Invalidate();
}
void DGridList::SetTextFont(int header, int text) {
  m_nHeaderFont = header;
  m_nTextFont = text;
  Invalidate();
}
void DGridList::SetGridScrollBkColor(DWORD argb) {
  m_crTextBk = Rgb(argb);
  m_crFixedBk = Rgb(argb);
  SetBkColor(argb);
  Invalidate();
}
void DGridList::SetGridLineColor(DWORD argb) {
  m_crFrameLine = Rgb(argb);
  m_crHeaderBorder = Rgb(argb);
  Invalidate();
}
void DGridList::SetGridSortInsertLineColor(DWORD argb) { m_crInsertLine = Rgb(argb); }
void DGridList::SetArrowColor(DWORD argb) {
  m_crSortArrow = Rgb(argb);
  Invalidate();
}
void DGridList::SetItemHotColor(DWORD argb) {
  m_crHoverLineBk = Rgb(argb);
  Invalidate();
}
void DGridList::SetItemSelectedColor(DWORD argb) {
  m_crSelLineBk = m_crSelLineBk2 = Rgb(argb);
  Invalidate();
}
void DGridList::SetChoiceUpMostColor(DWORD argb) {
  m_crChoiceUpMost = Rgb(argb);
  Invalidate();
}
void DGridList::SetHeaderColors(DWORD text, DWORD hover, DWORD pressed) {
  m_crHeaderText = Rgb(text);
  m_crHeaderHover = Rgb(hover);
  m_crHeaderBkPress = Rgb(pressed);
  Invalidate();
}

HFONT DGridList::FontOf(int id) const {
  if (!m_pManager) return nullptr;
  if (id >= 0) {
    if (HFONT f = m_pManager->GetFont(id)) return f;
  }
  return m_hCellFont ? m_hCellFont : m_pManager->GetDefaultFontInfo()->hFont;
}

bool DGridList::GetCellInfo(int row, int logicalCol, DGridCellInfo* cell) {
  // Counts may have changed under an earlier callback of this paint.
  if (row < 0 || row >= GetRowCount() || logicalCol < 0 || logicalCol >= GetColumnCount()) return false;
  cell->row = row;
  cell->col = logicalCol;
  const int display = DisplayColumn(logicalCol);
  if (row < m_nFixedRows) {
    if (display == m_nHoverHeader) cell->state |= GLIS_HOVER;
    if (display == m_nPressedHeader) cell->state |= GLIS_PRESSED;
    if (display == m_nSortColumn && display >= 0) cell->state |= GLIS_SELECTED;
    cell->font = m_nHeaderFont;
    cell->format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  } else {
    if (row == m_nHoverRow) cell->state |= GLIS_HOVER;
    if (row == m_nSelectedRow) cell->state |= GLIS_SELECTED;
    if (m_hot.row == row && m_hot.col == logicalCol) cell->state |= m_hot.kind == 1 ? GLIS_ICON1HOT : GLIS_ICON2HOT;
    if (m_pushed.row == row && m_pushed.col == logicalCol && m_pushed.kind == 1) cell->state |= GLIS_ICON1PUSHED;
    cell->font = m_nTextFont;
  }
  if (!m_pfnCellInfo) return false;
  return m_pfnCellInfo(cell, m_lCellInfoParam) != FALSE;
}

void DGridList::PaintCell(HDC hDC, int row, int col, const RECT& abs) {
  const bool header = row < m_nFixedRows;
  DGridCellInfo cell;
  if (!GetCellInfo(row, LogicalColumn(col), &cell)) {
    if (row >= GetRowCount() || col >= GetColumnCount()) return;
    cell = DGridCellInfo{};
    cell.row = row;
    cell.col = LogicalColumn(col);
    cell.state = row == m_nSelectedRow ? GLIS_SELECTED : row == m_nHoverRow ? GLIS_HOVER : 0;
  }
  DrawListCell(hDC, abs, cell, header);
  if (header) {
    if (col == m_nSortColumn) DrawSortArrow(hDC, abs);
    CRenderEngine::DrawLine(hDC, RECT{abs.left, abs.bottom - 1, abs.right, abs.bottom - 1}, 1, Argb(m_crHeaderBorder));
  } else {
    if (m_nGridLines & 1)
      CRenderEngine::DrawLine(hDC, RECT{abs.left, abs.bottom - 1, abs.right, abs.bottom - 1}, 1, Argb(m_crFrameLine));
    if (m_nGridLines & 2)
      DrawVerticalLine(CDC::FromHandle(hDC), col, POINT{abs.right - 1, abs.top}, POINT{abs.right - 1, abs.bottom});
  }
}

void DGridList::PaintSpecialRow(HDC hDC, int row, const RECT& rowAbs) {
  DGridCellInfo cell;
  if (!GetCellInfo(row, 0, &cell)) {
    CRenderEngine::DrawColor(hDC, rowAbs, Argb(m_crTextBk));
    return;
  }
  cell.state &= ~(GLIS_HOVER | GLIS_SELECTED);
  DrawListCell(hDC, rowAbs, cell, false);
}

void DGridList::DrawListCell(HDC hDC, const RECT& abs, DGridCellInfo& cell, bool header) {
  COLORREF bk;
  if (HasAlpha(cell.bkColor)) bk = Rgb(cell.bkColor);
  else if (header) bk = (cell.state & GLIS_PRESSED) ? m_crHeaderBkPress : (cell.state & GLIS_HOVER) ? m_crHeaderHover : m_crFixedBk;
  else if (cell.state & GLIS_SELECTED) bk = m_crSelLineBk;
  else if (cell.state & GLIS_HOVER) bk = m_crHoverLineBk;
  else if (m_topRows.count(cell.row)) bk = m_crChoiceUpMost;
  else bk = m_crTextBk;
  CRenderEngine::DrawColor(hDC, abs, Argb(bk));

  RECT rc{abs.left + cell.padding.left, abs.top + cell.padding.top, abs.right - cell.padding.right,
          abs.bottom - cell.padding.bottom};
  if (header && DisplayColumn(cell.col) == m_nSortColumn) rc.right -= 12;
  if (cell.decoration == GLDECO_VALUEBAR && cell.barRatio != 0) {
    const double ratio = std::min(1.0, std::fabs(cell.barRatio));
    const int w = int(std::lround(double(rc.right - rc.left) * ratio));
    RECT bar{rc.left, rc.top + 2, rc.left + w, rc.bottom - 2};
    if (cell.barRatio < 0) bar = RECT{rc.right - w, rc.top + 2, rc.right, rc.bottom - 2};
    CRenderEngine::DrawColor(hDC, bar, HasAlpha(cell.borderColor) ? cell.borderColor : Argb(m_crHoverLineBk));
  } else if (cell.decoration == GLDECO_BORDER && HasAlpha(cell.borderColor)) {
    CRenderEngine::DrawRect(hDC, RECT{abs.left, abs.top, abs.right, abs.bottom - 1}, 1, cell.borderColor);
  }

  const HFONT font = FontOf(cell.font);
  HGDIOBJ old = font ? ::SelectObject(hDC, font) : nullptr;
  ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF fg = HasAlpha(cell.textColor) ? Rgb(cell.textColor) : header ? m_crHeaderText : m_crText;
  ::SetTextColor(hDC, fg);

  // Icons first so the text keeps clear of them.
  int iconX = -1;
  if (!cell.image1.IsEmpty() || !cell.image2.IsEmpty()) {
    int textW = 0;
    if (cell.iconOffset < 0 && !cell.text.IsEmpty()) textW = TextWidth(hDC, font, cell.text) + kIconGap;
    iconX = rc.left + (cell.iconOffset >= 0 ? cell.iconOffset : textW);
  }
  const int side = std::max(8, int(abs.bottom - abs.top) - 8);
  auto drawIcon = [&](const CDuiString& image, int kind) {
    if (image.IsEmpty()) return;
    int w = side, h = side;
    if (m_pManager && image.Find(L'=') < 0) {
      if (const TImageInfo* img = m_pManager->GetImageEx(image.GetString())) {
        w = std::min(img->nX, side * 2);
        h = std::min(img->nY, side);
      }
    }
    const int top = abs.top + std::max(0, int(abs.bottom - abs.top - h) / 2);
    const RECT irc{iconX, top, iconX + w, top + h};
    NoteImage(image);
    if (CRenderEngine::DrawImageString(hDC, m_pManager, irc, m_rcPaint, image.GetString()) && !header) {
      m_icons.push_back(IconArea{cell.row, cell.col, kind,
                                 RECT{irc.left - m_rcItem.left, irc.top - m_rcItem.top, irc.right - m_rcItem.left,
                                      irc.bottom - m_rcItem.top},
                                 cell.tooltip, cell.iconClick != 0});
    }
    iconX += w + kIconGap;
  };
  drawIcon(cell.image1, 1);
  drawIcon(cell.image2, 2);

  if (!cell.text.IsEmpty()) {
    RECT trc = rc;
    LPCTSTR unit = UnitWord(cell.unit);
    if (unit) {
      // The unit word in the small static font at the right end, the number before it.
      const HFONT uf = FontOf(m_nStaticFont[0]);
      HGDIOBJ prev = uf ? ::SelectObject(hDC, uf) : nullptr;
      SIZE sz{};
      ::GetTextExtentPoint32(hDC, unit, int(wcslen(unit)), &sz);
      RECT urc{trc.right - sz.cx, trc.top, trc.right, trc.bottom};
      ::DrawText(hDC, unit, -1, &urc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (prev) ::SelectObject(hDC, prev);
      trc.right -= sz.cx + 1;
    }
    const UINT format = FitFormat(hDC, font, cell.text, cell.format, int(trc.right - trc.left));
    ::DrawText(hDC, cell.text.GetString(), -1, &trc, format | DT_NOPREFIX);
  }
  if (old) ::SelectObject(hDC, old);
}

void DGridList::PaintOverlays(HDC hDC) {
  DGridCtrl::PaintOverlays(hDC);
  m_rcAddChoice = RECT{};
  if (m_nAddChoiceModel == 2 && !m_sAddChoiceImage.IsEmpty() && m_pManager) {
    // Centred in the room below the last row.
    const RECT client = GetClientRect();
    const int top = RowTop(GetRowCount() - 1) + GetRowHeight(GetRowCount() - 1);
    int w = 48, h = 48;
    if (m_sAddChoiceImage.Find(L'=') < 0) {
      if (const TImageInfo* img = m_pManager->GetImageEx(m_sAddChoiceImage.GetString())) w = img->nX, h = img->nY;
    }
    const int room = client.bottom - std::max(top, GetFixedRowHeight());
    const int left = (client.right - w) / 2, y = std::max(top, GetFixedRowHeight()) + std::max(0, (room - h - 30) / 2);
    const RECT pic{m_rcItem.left + left, m_rcItem.top + y, m_rcItem.left + left + w, m_rcItem.top + y + h};
    NoteImage(m_sAddChoiceImage);
    if (CRenderEngine::DrawImageString(hDC, m_pManager, pic, m_rcPaint, m_sAddChoiceImage.GetString())) {
      RECT text{m_rcItem.left, pic.bottom + 10, m_rcItem.left + client.right, pic.bottom + 30};
      const HFONT font = FontOf(m_nTextFont);
      HGDIOBJ old = font ? ::SelectObject(hDC, font) : nullptr;
      ::SetBkMode(hDC, TRANSPARENT);
      ::SetTextColor(hDC, Rgb(m_dwAddChoiceText));
      ::DrawText(hDC, L"暂无自选，点击添加", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (old) ::SelectObject(hDC, old);
      m_rcAddChoice = RECT{left, y, left + w, y + h};
    }
  }
  if (m_nDragRow < 0 || m_nDropRow < 0 || m_nDropRow == m_nDragRow) return;
  RECT rc{};
  if (!GetCellRect(m_nDropRow, 0, &rc)) return;
  // Below the target when moving down, above it when moving up.
  const int y = m_nDropRow > m_nDragRow ? rc.bottom - 1 : rc.top;
  const RECT client = GetClientRect();
  CRenderEngine::DrawColor(hDC, RECT{m_rcItem.left, m_rcItem.top + y - 1, m_rcItem.left + client.right,
                                     m_rcItem.top + y + 1},
                           Argb(m_crInsertLine));
}

BOOL DGridList::OnLButtonDown(UINT flags, POINT point) {
  m_bLButtonDown = true;
  if (!detail::IsEmpty(m_rcAddChoice) && detail::Contains(m_rcAddChoice, point)) {
    m_bAddChoicePressed = true;
    return TRUE;
  }
  for (const IconArea& icon : m_icons) {
    if (!icon.clickable || !detail::Contains(icon.rc, point)) continue;
    if (icon.row >= GetRowCount() || IsSpecialRow(icon.row)) break;
    m_pushed = HotIcon{icon.row, icon.col, icon.kind};
    SetSelectedRow(icon.row);
    SendGridNotify(GVN_ICONCLICK, icon.row, icon.col, -1, icon.kind);
    return TRUE;
  }
  const int before = m_nPressedHeader;
  m_nHoverHeader = -1;
  DGridCtrl::OnLButtonDown(flags, point);
  if (m_nPressedHeader < 0 && before < 0 && m_bDragEnabled) {
    const DCellID cell = GetCellFromPt(point);
    if (cell.row >= m_nFixedRows && !IsSpecialRow(cell.row)) m_nDragRow = cell.row;
  }
  return TRUE;
}

BOOL DGridList::OnLButtonUp(UINT flags, POINT point) {
  m_bLButtonDown = false;
  if (m_bAddChoicePressed) {
    m_bAddChoicePressed = false;
    if (m_nAddChoiceModel == 2 && detail::Contains(m_rcAddChoice, point)) SendGridNotify(GVN_ADDCHOICE, -1, -1, -1, 0);
    return TRUE;
  }
  if (m_pushed.row >= 0) {
    m_pushed = HotIcon{};
    Invalidate();
  }
  if (m_nDragRow >= 0) {
    const int from = m_nDragRow, to = m_nDropRow;
    m_nDragRow = m_nDropRow = -1;
    Invalidate();
    if (to >= 0 && to != from && to < GetRowCount()) SendGridNotify(GVN_DRAG, from, -1, -1, to);
    return TRUE;
  }
  return DGridCtrl::OnLButtonUp(flags, point);
}

BOOL DGridList::OnMouseMove(UINT flags, POINT point) {
  if (m_nDragRow >= 0 && m_bLButtonDown) {
    if (!m_bDragAllowed) {
      m_nDragRow = m_nDropRow = -1;
      SendGridNotify(GVN_DRAGDISABLE, -1, 0, -1, 0);
      return TRUE;
    }
    const DCellID cell = GetCellFromPt(point);
    int target = cell.row;
    const int lastData = GetRowCount() - 1 - m_nSpecialRows;
    if (point.y < GetFixedRowHeight()) target = m_nFixedRows;
    else if (target < 0 || IsSpecialRow(target)) target = lastData;
    if (target != m_nDropRow) {
      m_nDropRow = target;
      Invalidate();
    }
    return TRUE;
  }
  // Icon hover: its state bit and its tip.
  HotIcon hot;
  CDuiString tip;
  for (const IconArea& icon : m_icons) {
    if (detail::Contains(icon.rc, point)) {
      hot = HotIcon{icon.row, icon.col, icon.kind};
      tip = icon.tip;
      break;
    }
  }
  if (hot.row != m_hot.row || hot.col != m_hot.col || hot.kind != m_hot.kind) {
    m_hot = hot;
    if (m_pManager) {
      if (!tip.IsEmpty()) m_pManager->ShowToolTip(this, tip.GetString());
      else m_pManager->HideToolTip();
    }
    Invalidate();
  }
  const DCellID cell = GetCellFromPt(point);
  const int header = cell.row >= 0 && cell.row < m_nFixedRows ? cell.col : -1;
  if (header != m_nHoverHeader) {
    m_nHoverHeader = header;
    Invalidate();
  }
  return DGridCtrl::OnMouseMove(flags, point);
}

BOOL DGridList::OnMouseLeave() {
  if (m_hot.row >= 0 && m_pManager) m_pManager->HideToolTip();
  m_hot = HotIcon{};
  m_nHoverHeader = -1;
  Invalidate();
  return DGridCtrl::OnMouseLeave();
}

BOOL DGridList::OnKeyDown(UINT key) {
  m_bKeyDown = true;
  const int before = m_nSelectedRow;
  const BOOL moved = DGridCtrl::OnKeyDown(key);
  if (moved && m_nSelectedRow != before && m_nSelectedRow >= 0)
    SendGridNotify(GVN_USERMSG, m_nSelectedRow, LogicalColumn(m_focus.col), -1, int(key));
  SendGridNotify(GVN_SYSKEYDOWN, m_nSelectedRow, 0, -1, int(key));
  return TRUE;
}

void DGridList::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_KEYUP) {
    m_bKeyDown = false;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) m_bKeyDown = false;
  DGridCtrl::DoEvent(event);
}

void DGridList::DoPaint(HDC hDC, const RECT& rcPaint) {
  m_icons.clear();
  DGridCtrl::DoPaint(hDC, rcPaint);
}

void DGridList::SendMessageToParent(int row, int col, int code) {
  const int logical = LogicalColumn(col);
  // A border drag sized the display column: keep its width before the ratio.
  if (code == GVN_COLSIZECHANGE && logical >= 0 && logical < int(m_baseWidths.size()) && col < GetColumnCount())
    m_baseWidths[size_t(logical)] = int(float(m_colWidths[size_t(col)]) / m_fWidthRatio);
  SendGridNotify(code, row, logical, -1, 0);
}

LPCTSTR DGridList::NotifyName(int code) const {
  if (code == GVN_HEADERSWAP) return DUI_MSGTYPE_GRIDHEADEREXCHANGE;
  if (code == GVN_ADDCHOICE) return L"addchoice";
  return DGridCtrl::NotifyName(code);
}

}  // namespace DuiLib
