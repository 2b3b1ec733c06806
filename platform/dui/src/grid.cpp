// The virtual grid.
#include "dui/DGridCtrl.h"

#include <algorithm>
#include <exception>

#include "dui/UIRender.h"
#include "dui/UIScrollBar.h"
#include "gfx/afxgdi.h"
#include "internal.h"
#include "ui/cursor.h"

namespace DuiLib {

namespace {
constexpr int kSizingSlack = 3;   // pixels either side of a header border that grab it
constexpr int kMinColumnWidth = 8;
constexpr int kDragSlack = 4;     // pixels a header press moves before it drags the column
constexpr int kIconGap = 4;

DWORD Argb(COLORREF c) { return ColorRefToArgb(c); }
}  // namespace

DGridCtrl::DGridCtrl(int rows, int cols, int fixedRows, int fixedCols) {
  SetColumnCount(cols);
  SetRowCount(rows);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
}

DGridCtrl::~DGridCtrl() = default;

LPCTSTR DGridCtrl::GetClass() const { return L"DGridCtrl"; }

LPVOID DGridCtrl::GetInterface(LPCTSTR name) {
  if (detail::Same(name, L"DGridCtrl")) return this;
  return CContainerUI::GetInterface(name);
}

UINT DGridCtrl::GetControlFlags() const { return UIFLAG_TABSTOP | UIFLAG_SETCURSOR; }

BOOL DGridCtrl::Create(const RECT& rect, CWnd* /*parent*/, UINT id, DWORD style, int /*flags*/, int scrollType) {
  m_rcCreate = rect;
  m_nID = id;
  m_dwStyle = style;
  EnableScrollBar((scrollType & 2) != 0, (scrollType & 1) != 0);
  return TRUE;
}

void DGridCtrl::SetVirtualMode(BOOL on) {
  m_bVirtual = on;
  Invalidate();
}
void DGridCtrl::SetListMode(BOOL on) {
  m_bListMode = on;
  Invalidate();
}
void DGridCtrl::SetGridLines(int lines) {
  m_nGridLines = lines;
  Invalidate();
}
void DGridCtrl::SetCallbackFunc(GRIDCALLBACK fn, LPARAM param) {
  m_pfnCallback = fn;
  m_lCallbackParam = param;
  Invalidate();
}
void DGridCtrl::SetSortCallbackFunc(GRIDSORTCALLBACK fn, LPARAM param) {
  m_pfnSort = fn;
  m_lSortParam = param;
}
void DGridCtrl::SetRowKeyCallbackFunc(GRIDROWKEYCALLBACK fn, LPARAM param) {
  m_pfnRowKey = fn;
  m_lRowKeyParam = param;
  RememberSelectionKey();
}

void DGridCtrl::RememberSelectionKey() {
  m_sSelectedKey.Empty();
  if (!m_pfnRowKey || m_nSelectedRow < 0) return;
  CDuiString key;
  if (m_pfnRowKey(m_nSelectedRow, &key, m_lRowKeyParam)) m_sSelectedKey = key;
}

// After the rows changed under the selection: the row with the remembered
// key is selected again; without keys (or when the key is gone) nothing is.
void DGridCtrl::RestoreSelectionByKey() {
  const CDuiString want = m_sSelectedKey;
  m_nSelectedRow = -1;
  if (!m_pfnRowKey || want.IsEmpty()) {
    m_sSelectedKey.Empty();
    return;
  }
  for (int r = m_nFixedRows; r < GetRowCount(); ++r) {
    if (IsSpecialRow(r)) continue;
    CDuiString key;
    if (m_pfnRowKey(r, &key, m_lRowKeyParam) && key == want) {
      m_nSelectedRow = r;
      m_focus.row = r;
      return;
    }
    if (r >= GetRowCount()) break;  // the callback shrank the rows
  }
  m_sSelectedKey.Empty();
  if (m_focus.row >= m_nFixedRows) m_focus = DCellID();
}

// Selection, hover, focus and sizing never point past the counts.
void DGridCtrl::ClampState() {
  const int rows = GetRowCount(), cols = GetColumnCount();
  if (m_nSelectedRow >= rows || m_nSelectedRow < m_nFixedRows) m_nSelectedRow = -1;
  if (m_nHoverRow >= rows) m_nHoverRow = -1;
  if (m_focus.row >= rows || m_focus.col >= cols) m_focus = DCellID();
  if (m_nSortColumn >= cols) m_nSortColumn = -1;
  if (m_nSizingCol >= cols) m_nSizingCol = -1;
  if (m_nPressedHeader >= cols) m_nPressedHeader = -1;
  if (m_nDragTarget >= cols) m_nDragTarget = -1;
  if (m_hoverTextCell.row >= rows || m_hoverTextCell.col >= cols) m_hoverTextCell = DCellID();
}

BOOL DGridCtrl::SetRowCount(int rows) {
  if (rows < 0) return FALSE;
  const bool changed = rows != GetRowCount();
  m_rowHeights.resize(size_t(rows), m_nDefRowHeight);
  m_rowOffsetsValid = false;
  if (m_nFixedRows > rows) m_nFixedRows = rows;
  // Texts of rows gone are dropped so a later growth shows empty cells.
  for (auto it = m_texts.begin(); it != m_texts.end();) it = it->first.first >= rows ? m_texts.erase(it) : std::next(it);
  if (changed && m_nSelectedRow >= 0) RestoreSelectionByKey();
  ClampState();
  ResetScrollBars();
  Invalidate();
  return TRUE;
}

BOOL DGridCtrl::SetColumnCount(int cols) {
  if (cols < 0) return FALSE;
  m_colWidths.resize(size_t(cols), m_nDefColWidth);
  if (m_nFixedCols > cols) m_nFixedCols = cols;
  for (auto it = m_texts.begin(); it != m_texts.end();) it = it->first.second >= cols ? m_texts.erase(it) : std::next(it);
  ClampState();
  ResetScrollBars();
  Invalidate();
  return TRUE;
}

BOOL DGridCtrl::SetFixedRowCount(int rows) {
  if (rows < 0) return FALSE;
  if (rows > GetRowCount()) SetRowCount(rows);
  m_nFixedRows = rows;
  ClampState();
  ResetScrollBars();
  Invalidate();
  return TRUE;
}

BOOL DGridCtrl::SetFixedColumnCount(int cols) {
  if (cols < 0) return FALSE;
  if (cols > GetColumnCount()) SetColumnCount(cols);
  m_nFixedCols = cols;
  ResetScrollBars();
  Invalidate();
  return TRUE;
}

BOOL DGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= GetColumnCount() || width < 0) return FALSE;
  m_colWidths[size_t(col)] = width;
  ResetScrollBars();
  Invalidate();
  return TRUE;
}
int DGridCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < GetColumnCount() ? m_colWidths[size_t(col)] : 0;
}
BOOL DGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
  m_rowHeights[size_t(row)] = height;
  m_rowOffsetsValid = false;
  ResetScrollBars();
  Invalidate();
  return TRUE;
}
int DGridCtrl::GetRowHeight(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rowHeights[size_t(row)] : 0;
}
void DGridCtrl::SetDefCellHeight(int height) {
  if (height > 0) m_nDefRowHeight = height;
}

void DGridCtrl::DeleteNonFixedRows() { SetRowCount(m_nFixedRows); }

BOOL DGridCtrl::SetItemText(int row, int col, LPCTSTR text) {
  if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return FALSE;
  m_texts[{row, col}] = text ? text : L"";
  Invalidate();
  return TRUE;
}
CDuiString DGridCtrl::GetItemText(int row, int col) const {
  auto it = m_texts.find({row, col});
  return it == m_texts.end() ? CDuiString() : it->second;
}

void DGridCtrl::SetSortColumn(int col) {
  m_nSortColumn = col >= 0 && col < GetColumnCount() ? col : -1;
  Invalidate();
}
int DGridCtrl::GetRelativeSortColumn() const {
  return m_nSortColumn < 0 ? -1 : m_nSortColumn - m_nFixedCols;
}
void DGridCtrl::SetSortAscending(BOOL ascending) {
  m_bAscending = ascending ? TRUE : FALSE;
  Invalidate();
}

BOOL DGridCtrl::SortItems(int col, BOOL ascending) {
  if (col < 0 || col >= GetColumnCount()) return FALSE;
  m_nSortColumn = col;
  m_bAscending = ascending ? TRUE : FALSE;
  bool ok = true;
  if (m_pfnSort) {
    // The page sorts its own rows; whatever it does, the grid stays usable.
    try {
      ok = m_pfnSort(m_lSortParam);
    } catch (const std::exception& e) {
      detail::Log(CDuiString(L"grid sort callback failed: ") + CDuiString(e.what()));
      ok = false;
    } catch (...) {
      detail::Log(L"grid sort callback failed");
      ok = false;
    }
  }
  // The callback may have reordered or changed the rows.
  if (m_nSelectedRow >= 0 && m_pfnRowKey) RestoreSelectionByKey();
  ClampState();
  ResetScrollBars();
  Invalidate();
  return ok ? TRUE : FALSE;
}

void DGridCtrl::SetSelectedRow(int row) {
  m_nSelectedRow = row >= m_nFixedRows && row < GetRowCount() && !IsSpecialRow(row) ? row : -1;
  if (m_nSelectedRow >= 0) m_focus.row = m_nSelectedRow;
  RememberSelectionKey();
  Invalidate();
}

DTGridCellBase* DGridCtrl::GetCell(int row, int col) {
  if (row < 0 || row >= m_nFixedRows || col < 0 || col >= GetColumnCount()) return nullptr;
  const size_t need = size_t(m_nFixedRows) * size_t(GetColumnCount());
  if (m_headerCells.size() != need) m_headerCells.assign(need, DTGridCellBase());
  DTGridCellBase& cell = m_headerCells[size_t(row) * size_t(GetColumnCount()) + size_t(col)];
  if (IsColumnNeedShowHoverText(col)) cell.m_nState |= GVIS_HOVERTEXT;
  else cell.m_nState &= ~GVIS_HOVERTEXT;
  return &cell;
}

void DGridCtrl::SetColumnNeedShowHoverText(const std::vector<int>& cols) {
  m_hoverTextCols = cols;
  m_hoverTextCell = DCellID();
  Invalidate();
}
bool DGridCtrl::IsColumnNeedShowHoverText(int col) const {
  return std::find(m_hoverTextCols.begin(), m_hoverTextCols.end(), col) != m_hoverTextCols.end();
}

BOOL DGridCtrl::MoveColumn(int from, int to) {
  const int cols = GetColumnCount();
  if (from < 0 || from >= cols || to < 0 || to >= cols) return FALSE;
  if (from == to) return TRUE;
  const int w = m_colWidths[size_t(from)];
  m_colWidths.erase(m_colWidths.begin() + from);
  m_colWidths.insert(m_colWidths.begin() + to, w);
  // Stored texts and the sort mark travel with their column.
  auto moved = [&](int c) {
    if (c == from) return to;
    if (from < to && c > from && c <= to) return c - 1;
    if (to < from && c >= to && c < from) return c + 1;
    return c;
  };
  std::map<std::pair<int, int>, CDuiString> texts;
  for (auto& [key, text] : m_texts) texts[{key.first, moved(key.second)}] = text;
  m_texts.swap(texts);
  if (m_nSortColumn >= 0) m_nSortColumn = moved(m_nSortColumn);
  if (m_focus.col >= 0) m_focus.col = moved(m_focus.col);
  m_headerCells.clear();
  m_hoverTextCell = DCellID();
  ResetScrollBars();
  Invalidate();
  return TRUE;
}

void DGridCtrl::SetSpecialBtnModel(int model) {
  m_nSpecialModel = model;
  m_nSpecialState = 0;
  if (IsSpecialRow(m_nSelectedRow)) SetSelectedRow(-1);
  Invalidate();
}
void DGridCtrl::SetSpecialBtnText(const CDuiString& text, const DWORD& format) {
  if (text == m_sSpecialText && format == m_dwSpecialFormat) return;
  m_sSpecialText = text;
  m_dwSpecialFormat = format;
  m_nSpecialState = 0;
  m_rcSpecialBtn = RECT{};
  Invalidate();
}
void DGridCtrl::SetSpecialBtnPadding(const RECT& padding, const int& width) {
  m_rcSpecialPadding = padding;
  m_nSpecialWidth = width;
  Invalidate();
}
void DGridCtrl::SetSpecialBtnTextColor(const DWORD& normal, const DWORD& hover, const DWORD& pressed) {
  m_crSpecialText[0] = normal;
  m_crSpecialText[1] = hover;
  m_crSpecialText[2] = pressed;
  Invalidate();
}
void DGridCtrl::SetSpecialBtnFont(CFont* font) {
  m_hSpecialFont = font ? static_cast<HFONT>(*font) : nullptr;
  Invalidate();
}
bool DGridCtrl::IsSpecialRow(int row) const {
  return m_nSpecialModel != 0 && row >= m_nFixedRows && row == GetRowCount() - 1;
}
void DGridCtrl::SetFocusCell(int row, int col) {
  m_focus = row >= 0 && row < GetRowCount() && col >= 0 && col < GetColumnCount() ? DCellID(row, col) : DCellID();
  Invalidate();
}

// Prefix sums of the row heights, so that a scrolled 100,000-row grid finds
// its rows without walking them on every cell.
int DGridCtrl::RowOffset(int row) const {
  if (!m_rowOffsetsValid) {
    m_rowOffsets.resize(m_rowHeights.size() + 1);
    m_rowOffsets[0] = 0;
    for (size_t i = 0; i < m_rowHeights.size(); ++i) m_rowOffsets[i + 1] = m_rowOffsets[i] + m_rowHeights[i];
    m_rowOffsetsValid = true;
  }
  return m_rowOffsets[size_t(std::clamp(row, 0, GetRowCount()))];
}

int DGridCtrl::GetFixedRowHeight() const { return RowOffset(m_nFixedRows); }
int DGridCtrl::GetFixedColumnWidth() const {
  int w = 0;
  for (int c = 0; c < m_nFixedCols; ++c) w += m_colWidths[size_t(c)];
  return w;
}
int DGridCtrl::GetVirtualHeight() const { return RowOffset(GetRowCount()); }
int DGridCtrl::GetVirtualWidth() const {
  int w = 0;
  for (int v : m_colWidths) w += v;
  return w;
}

RECT DGridCtrl::GetClientRect() const {
  RECT rc{0, 0, m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top};
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
    rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
  rc.right = std::max(rc.right, rc.left);
  rc.bottom = std::max(rc.bottom, rc.top);
  return rc;
}

void DGridCtrl::ResetScrollBars() {
  if (m_bScrollProcess) return;
  m_bScrollProcess = true;
  const RECT whole{m_rcItem.left, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
  const int vh = GetVirtualHeight(), vw = GetVirtualWidth();
  // Two passes: one bar showing can make the other needed.
  for (int pass = 0; pass < 2; ++pass) {
    RECT rc = whole;
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) rc.right -= m_pVerticalScrollBar->GetFixedWidth();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
      rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    ProcessScrollBar(rc, vw, vh);
  }
  m_bScrollProcess = false;
}

void DGridCtrl::SetPos(RECT rc, bool needInvalidate) {
  CControlUI::SetPos(rc, needInvalidate);
  ResetScrollBars();
}

void DGridCtrl::LineUp() {
  SIZE p = GetScrollPos();
  p.cy -= m_nDefRowHeight;
  SetScrollPos(p);
}
void DGridCtrl::LineDown() {
  SIZE p = GetScrollPos();
  p.cy += m_nDefRowHeight;
  SetScrollPos(p);
}

namespace {
int DataExtent(int client, int fixed) { return std::max(1, client - fixed); }
}  // namespace
void DGridCtrl::PageUp() {
  SIZE p = GetScrollPos();
  p.cy -= DataExtent(GetClientRect().bottom, GetFixedRowHeight());
  SetScrollPos(p);
}
void DGridCtrl::PageDown() {
  SIZE p = GetScrollPos();
  p.cy += DataExtent(GetClientRect().bottom, GetFixedRowHeight());
  SetScrollPos(p);
}
void DGridCtrl::PageLeft() {
  SIZE p = GetScrollPos();
  p.cx -= DataExtent(GetClientRect().right, GetFixedColumnWidth());
  SetScrollPos(p);
}
void DGridCtrl::PageRight() {
  SIZE p = GetScrollPos();
  p.cx += DataExtent(GetClientRect().right, GetFixedColumnWidth());
  SetScrollPos(p);
}

int DGridCtrl::RowTop(int row) const {
  if (row < m_nFixedRows) return RowOffset(row);
  return RowOffset(row) - GetScrollPos().cy;
}
int DGridCtrl::ColLeft(int col) const {
  int x = 0;
  if (col < m_nFixedCols) {
    for (int c = 0; c < col; ++c) x += m_colWidths[size_t(c)];
    return x;
  }
  x = GetFixedColumnWidth() - GetScrollPos().cx;
  for (int c = m_nFixedCols; c < col && c < GetColumnCount(); ++c) x += m_colWidths[size_t(c)];
  return x;
}

void DGridCtrl::ScrollToline(int row) {
  if (row < m_nFixedRows || row >= GetRowCount()) return;
  SIZE p = GetScrollPos();
  p.cy = RowOffset(row) - RowOffset(m_nFixedRows);
  SetScrollPos(p);
}

void DGridCtrl::EnsureVisible(int row) {
  if (row < m_nFixedRows || row >= GetRowCount()) return;
  const RECT client = GetClientRect();
  const int top = RowTop(row), bottom = top + m_rowHeights[size_t(row)];
  SIZE p = GetScrollPos();
  if (top < GetFixedRowHeight()) p.cy -= GetFixedRowHeight() - top;
  else if (bottom > client.bottom) p.cy += bottom - client.bottom;
  else return;
  SetScrollPos(p);
}

DCellID DGridCtrl::GetTopleftNonFixedCell() const {
  const SIZE pos = GetScrollPos();
  // The last row whose top is at or above the scrolled-to offset.
  RowOffset(0);
  const int target = GetFixedRowHeight() + pos.cy;
  const auto it = std::upper_bound(m_rowOffsets.begin(), m_rowOffsets.end() - 1, target);
  int row = int(it - m_rowOffsets.begin()) - 1;
  row = std::max(m_nFixedRows, std::min(row, GetRowCount() - 1));
  int col = m_nFixedCols, x = 0;
  while (col < GetColumnCount() - 1 && x + m_colWidths[size_t(col)] <= pos.cx) x += m_colWidths[size_t(col++)];
  return DCellID(row, col);
}

BOOL DGridCtrl::GetCellRect(int row, int col, RECT* rect) const {
  if (!rect || row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return FALSE;
  rect->left = ColLeft(col);
  rect->top = RowTop(row);
  rect->right = rect->left + m_colWidths[size_t(col)];
  rect->bottom = rect->top + m_rowHeights[size_t(row)];
  return TRUE;
}

DCellID DGridCtrl::GetCellFromPt(POINT point, BOOL allowFixed) {
  const RECT client = GetClientRect();
  if (!detail::Contains(client, point)) return DCellID();
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  DCellID cell;
  if (point.y < fixedH) {
    if (!allowFixed) return DCellID();
    int y = 0;
    for (int r = 0; r < m_nFixedRows; ++r) {
      y += m_rowHeights[size_t(r)];
      if (point.y < y) { cell.row = r; break; }
    }
  } else {
    const DCellID tl = GetTopleftNonFixedCell();
    for (int r = tl.row >= 0 ? tl.row : m_nFixedRows, y = RowTop(r); r < GetRowCount(); ++r) {
      y += m_rowHeights[size_t(r)];
      if (point.y < y) { cell.row = r; break; }
    }
  }
  if (point.x < fixedW) {
    if (!allowFixed) return DCellID();
    int x = 0;
    for (int c = 0; c < m_nFixedCols; ++c) {
      x += m_colWidths[size_t(c)];
      if (point.x < x) { cell.col = c; break; }
    }
  } else {
    for (int c = m_nFixedCols, x = ColLeft(c); c < GetColumnCount(); ++c) {
      x += m_colWidths[size_t(c)];
      if (point.x < x) { cell.col = c; break; }
    }
  }
  return cell.IsValid() ? cell : DCellID();
}

DCellRange DGridCtrl::GetVisibleNonFixedCellRange(RECT* rect, BOOL /*forceRecalc*/) {
  const RECT client = GetClientRect();
  const DCellID tl = GetTopleftNonFixedCell();
  const int rows = GetRowCount(), cols = GetColumnCount();
  int lastRow = tl.row, lastCol = tl.col;
  int bottom = RowTop(tl.row);
  for (int r = tl.row; r < rows; ++r) {
    lastRow = r;
    bottom += m_rowHeights[size_t(r)];
    if (bottom >= client.bottom) break;
  }
  int right = ColLeft(tl.col);
  for (int c = tl.col; c < cols; ++c) {
    lastCol = c;
    right += m_colWidths[size_t(c)];
    if (right >= client.right) break;
  }
  if (rect) *rect = RECT{0, 0, std::min<int>(right, client.right), std::min<int>(bottom, client.bottom)};
  if (tl.row >= rows || tl.col >= cols || tl.row < m_nFixedRows || tl.col < m_nFixedCols) return DCellRange();
  return DCellRange(tl.row, tl.col, lastRow, lastCol);
}

DCellRange DGridCtrl::GetTitleDragFixedCellRange(RECT* rect, BOOL forceRecalc) {
  return GetVisibleNonFixedCellRange(rect, forceRecalc);
}

void DGridCtrl::HoverRows(DCellID cell, int /*flags*/, POINT /*point*/) {
  const int row = cell.row >= m_nFixedRows && cell.row < GetRowCount() ? cell.row : -1;
  if (row == m_nHoverRow) return;
  m_nHoverRow = row;
  Invalidate();
}

void DGridCtrl::DrawVerticalLine(CDC* dc, int /*col*/, POINT from, POINT to) {
  if (!dc) return;
  CRenderEngine::DrawLine(dc->GetSafeHdc(), RECT{from.x, from.y, to.x, to.y}, 1, Argb(m_crFrameLine));
}

void DGridCtrl::OnDrawExtern(CDC* /*dc*/) {}

int DGridCtrl::ColumnBorderAt(POINT point) const {
  if (point.y < 0 || point.y >= GetFixedRowHeight()) return -1;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int right = ColLeft(c) + m_colWidths[size_t(c)];
    if (point.x >= right - kSizingSlack && point.x <= right + kSizingSlack) return c;
  }
  return -1;
}

BOOL DGridCtrl::OnLButtonDown(UINT /*flags*/, POINT point) {
  m_ptPress = point;
  const int border = ColumnBorderAt(point);
  if (border >= 0) {
    m_nSizingCol = border;
    m_nSizingStartX = point.x;
    m_nSizingStartWidth = m_colWidths[size_t(border)];
    return TRUE;
  }
  if (!detail::IsEmpty(m_rcSpecialBtn) && detail::Contains(m_rcSpecialBtn, point)) {
    m_nSpecialState |= 0x10;
    Invalidate();
    return TRUE;
  }
  // The full text shown over a cut cell stands for its row.
  if (m_hoverTextCell.IsValid() && detail::Contains(m_rcHoverText, point)) {
    const DCellID cell = m_hoverTextCell;
    SetSelectedRow(cell.row);
    m_focus = cell;
    SendMessageToParent(cell.row, cell.col, GVN_HOVERTEXTCLICK);
    return TRUE;
  }
  for (const CellArea& icon : m_iconAreas) {
    if (!detail::Contains(icon.rc, point)) continue;
    if (icon.row >= GetRowCount() || icon.col >= GetColumnCount()) break;  // stale since the last paint
    if (icon.row >= m_nFixedRows) {
      SetSelectedRow(icon.row);
      m_focus = DCellID(icon.row, icon.col);
    }
    SendMessageToParent(icon.row, icon.col, GVN_ICONCLICK);
    return TRUE;
  }
  const DCellID cell = GetCellFromPt(point);
  if (!cell.IsValid() || IsSpecialRow(cell.row)) return TRUE;
  if (cell.row < m_nFixedRows) {
    m_nPressedHeader = cell.col;
    m_bColDragging = false;
    m_nDragTarget = -1;
    Invalidate();
    return TRUE;
  }
  SetSelectedRow(cell.row);
  m_focus = cell;
  SendMessageToParent(cell.row, cell.col, GVN_CLICK);
  return TRUE;
}

// The column a dragged header would take at `point`: among the columns the
// title-drag range allows, never one of the first fixed-in-place ones.
int DGridCtrl::DropColumnAt(POINT point) {
  const DCellRange range = GetTitleDragFixedCellRange();
  const int hi = range.maxCol >= 0 ? std::min(range.maxCol, GetColumnCount() - 1) : GetColumnCount() - 1;
  const int lo = m_nCantMoveCount;
  if (hi < lo) return -1;
  for (int c = lo; c <= hi; ++c) {
    if (point.x < ColLeft(c) + m_colWidths[size_t(c)]) return c;
  }
  return hi;
}

BOOL DGridCtrl::OnLButtonUp(UINT /*flags*/, POINT point) {
  if (m_nSizingCol >= 0) {
    const int col = m_nSizingCol;
    m_nSizingCol = -1;
    if (m_colWidths[size_t(col)] != m_nSizingStartWidth) SendMessageToParent(0, col, GVN_COLSIZECHANGE);
    return TRUE;
  }
  if (m_nSpecialState & 0x10) {
    m_nSpecialState &= ~0x10u;
    Invalidate();
    if (detail::Contains(m_rcSpecialBtn, point) && m_nSpecialModel != 0)
      SendMessageToParent(GetRowCount() - 1, 0, GVN_SPECIALCLICK);
    return TRUE;
  }
  if (m_nPressedHeader >= 0) {
    const int col = m_nPressedHeader;
    m_nPressedHeader = -1;
    Invalidate();
    if (m_bColDragging) {
      const int to = m_nDragTarget;
      m_bColDragging = false;
      m_nDragTarget = -1;
      if (to >= 0 && to != col && MoveColumn(col, to)) SendGridNotify(GVN_HEADERSWAP, 0, col, to);
      return TRUE;
    }
    const DCellID cell = GetCellFromPt(point);
    if (cell.row >= 0 && cell.row < m_nFixedRows && cell.col == col) {
      // A click on the sorted column turns the direction round; a new column starts ascending.
      const BOOL ascending = col == m_nSortColumn ? !m_bAscending : TRUE;
      SortItems(col, ascending);
    }
  }
  return TRUE;
}

BOOL DGridCtrl::OnLButtonDblClk(UINT flags, POINT point) {
  const DCellID cell = GetCellFromPt(point);
  if (cell.IsValid() && cell.row >= m_nFixedRows && !IsSpecialRow(cell.row)) {
    SendMessageToParent(cell.row, cell.col, GVN_DBLCLK);
    return TRUE;
  }
  return OnLButtonDown(flags, point);
}

BOOL DGridCtrl::OnRButtonDown(UINT /*flags*/, POINT point) {
  DCellID cell = GetCellFromPt(point);
  if (m_hoverTextCell.IsValid() && detail::Contains(m_rcHoverText, point)) cell = m_hoverTextCell;
  if (!cell.IsValid() || IsSpecialRow(cell.row)) return TRUE;
  if (cell.row >= m_nFixedRows) {
    SetSelectedRow(cell.row);
    m_focus = cell;
  }
  SendMessageToParent(cell.row, cell.col, GVN_RCLICK);
  return TRUE;
}

BOOL DGridCtrl::OnMouseMove(UINT /*flags*/, POINT point) {
  if (m_nSizingCol >= 0) {
    const int w = std::max(kMinColumnWidth, m_nSizingStartWidth + point.x - m_nSizingStartX);
    if (w != m_colWidths[size_t(m_nSizingCol)]) SetColumnWidth(m_nSizingCol, w);
    return TRUE;
  }
  if (m_nPressedHeader >= 0 && m_bSwapByUser && m_nPressedHeader >= m_nCantMoveCount) {
    const DCellRange range = GetTitleDragFixedCellRange();
    const bool movable = range.maxCol < 0 || m_nPressedHeader <= range.maxCol;
    if (movable && (m_bColDragging || std::abs(point.x - m_ptPress.x) > kDragSlack)) {
      m_bColDragging = true;
      const int target = DropColumnAt(point);
      if (target != m_nDragTarget) {
        m_nDragTarget = target;
        Invalidate();
      }
      return TRUE;
    }
  }
  const UINT special = !detail::IsEmpty(m_rcSpecialBtn) && detail::Contains(m_rcSpecialBtn, point) ? 0x01u : 0u;
  if ((m_nSpecialState & 0x01u) != special) {
    m_nSpecialState = (m_nSpecialState & ~0x01u) | special;
    Invalidate();
  }
  // The hover text stays while the mouse is on it, else follows the cut cell under the mouse.
  if (!(m_hoverTextCell.IsValid() && detail::Contains(m_rcHoverText, point))) {
    DCellID shown;
    for (const CutText& cut : m_cutTexts) {
      if (detail::Contains(cut.rc, point)) {
        shown = DCellID(cut.row, cut.col);
        break;
      }
    }
    if (shown != m_hoverTextCell) {
      m_hoverTextCell = shown;
      if (!shown.IsValid()) m_rcHoverText = RECT{};
      Invalidate();
    }
  }
  HoverRows(GetCellFromPt(point), 0, point);
  return TRUE;
}

BOOL DGridCtrl::OnMouseLeave() {
  if (m_nSpecialState & 0x01u) {
    m_nSpecialState &= ~0x01u;
    Invalidate();
  }
  if (m_hoverTextCell.IsValid()) {
    m_hoverTextCell = DCellID();
    m_rcHoverText = RECT{};
    Invalidate();
  }
  HoverRows(DCellID(), 0, POINT{-1, -1});
  return TRUE;
}

BOOL DGridCtrl::OnSetCursor(POINT point) {
  if (m_nSizingCol >= 0 || ColumnBorderAt(point) >= 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  bool hand = !detail::IsEmpty(m_rcSpecialBtn) && detail::Contains(m_rcSpecialBtn, point);
  for (const CellArea& icon : m_iconAreas) hand = hand || detail::Contains(icon.rc, point);
  ::SetCursor(::LoadCursor(nullptr, hand ? IDC_HAND : IDC_ARROW));
  return TRUE;
}

BOOL DGridCtrl::OnKeyDown(UINT key) {
  const int rows = GetRowCount();
  if (rows <= m_nFixedRows) return FALSE;
  const int first = m_nFixedRows;
  int last = rows - 1;
  while (last >= first && IsSpecialRow(last)) --last;  // special rows are not selected
  if (last < first) return FALSE;
  const RECT client = GetClientRect();
  const int page = std::max(1, (client.bottom - GetFixedRowHeight()) / std::max(1, m_nDefRowHeight));
  const int cur = m_nSelectedRow;
  int next;
  switch (key) {
    case VK_UP: next = cur < 0 ? first : cur - 1; break;
    case VK_DOWN: next = cur < 0 ? first : cur + 1; break;
    case VK_PRIOR: next = cur < 0 ? first : cur - page; break;
    case VK_NEXT: next = cur < 0 ? first : cur + page; break;
    case VK_HOME: next = first; break;
    case VK_END: next = last; break;
    default: return FALSE;
  }
  next = std::clamp(next, first, last);
  SetSelectedRow(next);
  m_focus = DCellID(next, m_focus.col >= 0 ? m_focus.col : m_nFixedCols);
  EnsureVisible(next);
  return TRUE;
}

void DGridCtrl::SendMessageToParent(int row, int col, int code) { SendGridNotify(code, row, col, -1); }

void DGridCtrl::SendGridNotify(int code, int row, int col, int toCol, int value) {
  if (!m_pManager) return;
  DGridNotify record{code, row, col, toCol, value};
  m_pManager->SendNotify(this, NotifyName(code), WPARAM(code), reinterpret_cast<LPARAM>(&record));
}

LPCTSTR DGridCtrl::NotifyName(int code) const {
  LPCTSTR type = nullptr;
  switch (code) {
    case GVN_CLICK: type = DUI_MSGTYPE_GRIDITEMCLICK; break;
    case GVN_RCLICK: type = DUI_MSGTYPE_GRIDITEMRCLICK; break;
    case GVN_DBLCLK: type = DUI_MSGTYPE_GRIDITEMDBCLICK; break;
    case GVN_ICONCLICK: type = DUI_MSGTYPE_GRIDICONCLICK; break;
    case GVN_HOVERTEXTCLICK: type = DUI_MSGTYPE_GRIDHOVERTEXTCLICK; break;
    case GVN_COLSIZECHANGE: type = DUI_MSGTYPE_GRIDCOLSIZECHANGE; break;
    case GVN_SPECIALCLICK: type = DUI_MSGTYPE_GRIDSPECIALCLICK; break;
    case GVN_HEADERSWAP: type = DUI_MSGTYPE_GRIDHEADERSORT; break;
    case GVN_HEADERSORT: type = DUI_MSGTYPE_GRIDHEADERSORT; break;
    case GVN_SYSKEYDOWN: type = DUI_MSGTYPE_GRIDITEMSYSTEMKEYDOWN; break;
    case GVN_USERMSG: type = DUI_MSGTYPE_GRIDITEMUSERMSG; break;
    case GVN_DRAG: type = DUI_MSGTYPE_GRIDDRAG; break;
    case GVN_DRAGDISABLE: type = DUI_MSGTYPE_GRIDDRAGDISABLE; break;
    default: type = DUI_MSGTYPE_GRIDITEMCLICK; break;
  }
  return type;
}

LRESULT DGridCtrl::MessageHandler(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

void DGridCtrl::SetTextBkColor(COLORREF color) {
  m_crTextBk = color;
  Invalidate();
}
void DGridCtrl::SetFixedBkColor(COLORREF color) {
  m_crFixedBk = color;
  Invalidate();
}
void DGridCtrl::SetBmpArray() {
  // Pictures resolve by name through the shared cache: a new skin needs it
  // emptied (only when this grid has drawn any).
  if (m_pManager && !m_usedImages.empty()) {
    for (const CDuiString& image : m_usedImages) m_pManager->RemoveImage(image.GetString());
    m_pManager->ReloadAllImages();
  }
  m_usedImages.clear();
  Invalidate();
}

// The cache name of an image string: its file='..' part, or the whole string.
void DGridCtrl::NoteImage(const CDuiString& image) {
  CDuiString name = image;
  const int at = image.Find(L"file='");
  if (at >= 0) {
    const int end = image.Find(L'\'', at + 6);
    name = image.Mid(at + 6, end < 0 ? -1 : end - at - 6);
  }
  if (std::find(m_usedImages.begin(), m_usedImages.end(), name) == m_usedImages.end()) m_usedImages.push_back(name);
}

int DGridCtrl::TextWidth(HDC hDC, HFONT font, const CDuiString& text) {
  constexpr size_t kMaxWidths = 16384;  // a long-running grid forgets old values
  std::wstring key(text.GetString(), size_t(text.GetLength()));
  auto& widths = m_textWidths[font];
  if (const auto it = widths.find(key); it != widths.end()) return it->second;
  if (m_nTextWidthCount >= kMaxWidths) {
    m_textWidths.clear();
    m_nTextWidthCount = 0;
  }
  SIZE sz{};
  ::GetTextExtentPoint32(hDC, text.GetString(), text.GetLength(), &sz);
  m_textWidths[font].emplace(std::move(key), int(sz.cx));
  ++m_nTextWidthCount;
  return int(sz.cx);
}

UINT DGridCtrl::FitFormat(HDC hDC, HFONT font, const CDuiString& text, UINT format, int width) {
  constexpr UINT kElide = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
  if (!(format & kElide) || !(format & DT_SINGLELINE) || text.Find(L'\t') >= 0)
    return format;
  return TextWidth(hDC, font, text) <= width ? format & ~kElide : format;
}

HFONT DGridCtrl::CellFont(HFONT font) const {
  if (font) return font;
  if (m_hCellFont) return m_hCellFont;
  return m_pManager ? m_pManager->GetDefaultFontInfo()->hFont : nullptr;
}
void DGridCtrl::SetCellFont(CFont* font) {
  m_hCellFont = font ? static_cast<HFONT>(*font) : nullptr;
  Invalidate();
}
void DGridCtrl::SetSortArrowFont(CFont* font) {
  m_hArrowFont = font ? static_cast<HFONT>(*font) : nullptr;
  Invalidate();
}

void DGridCtrl::SetAttribute(LPCTSTR name, LPCTSTR value) {
  if (detail::Same(name, L"rowheight")) {
    SetDefCellHeight(Scale(_wtoi(value)));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

bool DGridCtrl::GetCellDispInfo(int row, int col, tagDGV_DISPINFO* info) {
  // The counts may have changed since the paint started (a callback can
  // shrink the data): a cell outside them is neither asked for nor drawn.
  if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount()) return false;
  info->row = row;
  info->col = col;
  info->state = 0;
  if (row < m_nFixedRows || col < m_nFixedCols) info->state |= GVIS_FIXED;
  if (row >= m_nFixedRows && row == m_nSelectedRow) info->state |= GVIS_SELECTED;
  if (m_focus.row == row && m_focus.col == col) info->state |= GVIS_FOCUSED;
  if (row >= m_nFixedRows && row == m_nHoverRow) info->state |= GVIS_HOVER;
  if (row < m_nFixedRows && IsColumnNeedShowHoverText(col)) info->state |= GVIS_HOVERTEXT;
  if (IsSpecialRow(row)) return false;  // the grid draws the special button itself
  info->format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  if (m_bVirtual) {
    if (!m_pfnCallback) return false;
    return m_pfnCallback(info, m_lCallbackParam) != FALSE;
  }
  info->text = GetItemText(row, col);
  if (m_pfnCallback) m_pfnCallback(info, m_lCallbackParam);
  return true;
}

void DGridCtrl::DrawCell(HDC hDC, const RECT& rc, tagDGV_DISPINFO& info) {
  const bool fixed = (info.state & GVIS_FIXED) != 0;
  COLORREF bk = info.bkColor;
  if (fixed) {
    if (info.row < m_nFixedRows && info.col == m_nPressedHeader) bk = m_crHeaderBkPress;
    else if (bk == CLR_INVALID) bk = m_crFixedBk;
  } else if (info.state & GVIS_SELECTED) {
    bk = m_crSelLineBk;
  } else if (info.state & GVIS_HOVER) {
    bk = m_crHoverLineBk;
  } else if (bk == CLR_INVALID) {
    bk = m_crTextBk;
  }
  CRenderEngine::DrawColor(hDC, rc, Argb(bk));
  RECT trc{rc.left + info.marginLeft + 2, rc.top, rc.right - info.marginRight - 2, rc.bottom};
  if (info.row < m_nFixedRows && info.col == m_nSortColumn) trc.right -= 12;  // room for the arrow
  if (info.row < m_nFixedRows && info.tipIconWidth > 0) trc.right -= info.tipIconWidth + 6;
  const HFONT font = CellFont(info.font);
  HGDIOBJ old = font ? ::SelectObject(hDC, font) : nullptr;
  int textWidth = 0;
  const bool wantWidth = !info.text.IsEmpty() && ((!info.image.IsEmpty() && info.imageLeft < 0) ||
                                                  (!fixed && IsColumnNeedShowHoverText(info.col)));
  if (wantWidth) textWidth = TextWidth(hDC, font, info.text);
  if (!info.image.IsEmpty()) {
    int w = info.imageWidth, h = info.imageHeight;
    if ((w <= 0 || h <= 0) && m_pManager) {
      const TImageInfo* img = info.image.Find(L'=') < 0 ? m_pManager->GetImageEx(info.image.GetString()) : nullptr;
      if (img) {
        if (w <= 0) w = img->nX;
        if (h <= 0) h = img->nY;
      }
    }
    if (w <= 0) w = 16;
    if (h <= 0) h = 16;
    int left;
    if (info.imageLeft >= 0) {
      left = rc.left + info.marginLeft + info.imageLeft;
    } else if (info.format & DT_RIGHT) {
      left = trc.right - w;
      trc.right = left - kIconGap;
    } else {
      left = std::min<int>(trc.left + textWidth + kIconGap, trc.right - w);
    }
    const int top = rc.top + std::max(0, int(rc.bottom - rc.top - h) / 2);
    const RECT irc{left, top, left + w, top + h};
    NoteImage(info.image);
    if (CRenderEngine::DrawImageString(hDC, m_pManager, irc, m_rcPaint, info.image.GetString()))
      m_iconAreas.push_back(CellArea{info.row, info.col,
                                     RECT{irc.left - m_rcItem.left, irc.top - m_rcItem.top,
                                          irc.right - m_rcItem.left, irc.bottom - m_rcItem.top}});
  }
  if (!info.text.IsEmpty()) {
    ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF def = fixed && info.row < m_nFixedRows ? m_crHeaderText : m_crText;
    ::SetTextColor(hDC, info.fgColor == CLR_INVALID ? def : info.fgColor);
    const UINT format = FitFormat(hDC, font, info.text, info.format, int(trc.right - trc.left));
    ::DrawText(hDC, info.text.GetString(), -1, &trc, format | DT_NOPREFIX);
    if (!fixed && textWidth > trc.right - trc.left && IsColumnNeedShowHoverText(info.col))
      m_cutTexts.push_back(CutText{info.row, info.col, textWidth,
                                   RECT{rc.left - m_rcItem.left, rc.top - m_rcItem.top, rc.right - m_rcItem.left,
                                        rc.bottom - m_rcItem.top},
                                   info.text, font});
  }
  if (old) ::SelectObject(hDC, old);
}

void DGridCtrl::DrawSortArrow(HDC hDC, const RECT& rc) {
  if (m_hArrowFont) {
    // The skin's arrow font draws the arrow as a glyph.
    HGDIOBJ old = ::SelectObject(hDC, m_hArrowFont);
    RECT arc{rc.right - 14, rc.top, rc.right - 2, rc.bottom};
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, m_crSortArrow);
    ::DrawText(hDC, m_bAscending ? L"\u2191" : L"\u2193", -1, &arc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, old);
    return;
  }
  // A small filled triangle at the right of the header cell: point up when ascending.
  const int cx = rc.right - 9, cy = (rc.top + rc.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    const int y = m_bAscending ? cy - 2 + i : cy + 1 - i;
    CRenderEngine::DrawColor(hDC, RECT{cx - i, y, cx + i + 1, y + 1}, Argb(m_crSortArrow));
  }
}

void DGridCtrl::PaintCell(HDC hDC, int r, int c, const RECT& abs) {
  tagDGV_DISPINFO info;
  if (!GetCellDispInfo(r, c, &info)) {
    if (r >= GetRowCount() || c >= GetColumnCount()) return;
    info = tagDGV_DISPINFO{};
    info.row = r;
    info.col = c;
    if (r < m_nFixedRows || c < m_nFixedCols) info.state |= GVIS_FIXED;
    if (r >= m_nFixedRows && r == m_nSelectedRow) info.state |= GVIS_SELECTED;
    if (r >= m_nFixedRows && r == m_nHoverRow) info.state |= GVIS_HOVER;
    if (r < m_nFixedRows && IsColumnNeedShowHoverText(c)) info.state |= GVIS_HOVERTEXT;
  }
  if (r < m_nFixedRows) {
    if (DTGridCellBase* cell = GetCell(r, c)) {
      cell->m_nState = info.state;
      cell->m_nFormat = info.format;
      cell->m_sText = info.text;
      cell->m_nTipIconWidth = info.tipIconWidth;
    }
  }
  DrawCell(hDC, abs, info);
  if (r < m_nFixedRows) {
    if (c == m_nSortColumn) DrawSortArrow(hDC, abs);
    CRenderEngine::DrawLine(hDC, RECT{abs.left, abs.bottom - 1, abs.right, abs.bottom - 1}, 1,
                            Argb(m_crHeaderBorder));
    CRenderEngine::DrawLine(hDC, RECT{abs.right - 1, abs.top + 4, abs.right - 1, abs.bottom - 4}, 1,
                            Argb(m_crHeaderBorder));
  } else {
    if (m_nGridLines & 1)
      CRenderEngine::DrawLine(hDC, RECT{abs.left, abs.bottom - 1, abs.right, abs.bottom - 1}, 1, Argb(m_crFrameLine));
    if (m_nGridLines & 2)
      DrawVerticalLine(CDC::FromHandle(hDC), c, POINT{abs.right - 1, abs.top}, POINT{abs.right - 1, abs.bottom});
  }
}

void DGridCtrl::PaintSpecialRow(HDC hDC, int /*row*/, const RECT& rowAbs) {
  CRenderEngine::DrawColor(hDC, rowAbs, Argb(m_crTextBk));
  RECT box = rowAbs;
  if (m_nSpecialWidth > 0) {
    box.right = rowAbs.right - m_rcSpecialPadding.right;
    box.left = box.right - m_nSpecialWidth;
  }
  box.top = rowAbs.top + m_rcSpecialPadding.top;
  if (box.left >= box.right || box.top >= box.bottom) return;
  m_rcSpecialBtn = RECT{box.left - m_rcItem.left, box.top - m_rcItem.top, box.right - m_rcItem.left,
                        box.bottom - m_rcItem.top};
  if (m_sSpecialText.IsEmpty()) return;
  const int state = (m_nSpecialState & 0x10) ? 2 : (m_nSpecialState & 0x01) ? 1 : 0;
  const HFONT font = CellFont(m_hSpecialFont);
  HGDIOBJ old = font ? ::SelectObject(hDC, font) : nullptr;
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, m_crSpecialText[state]);
  ::DrawText(hDC, m_sSpecialText.GetString(), -1, &box, m_dwSpecialFormat | DT_NOPREFIX);
  if (old) ::SelectObject(hDC, old);
}

void DGridCtrl::PaintOverlays(HDC hDC) {
  const RECT client = GetClientRect();
  m_rcHoverText = RECT{};
  if (m_hoverTextCell.IsValid()) {
    for (const CutText& cut : m_cutTexts) {
      if (cut.row != m_hoverTextCell.row || cut.col != m_hoverTextCell.col) continue;
      RECT box{cut.rc.left, cut.rc.top, cut.rc.left + cut.width + 8, cut.rc.bottom};
      if (box.right > client.right) {  // keep it inside the grid, sliding left
        box.left = std::max<int>(client.left, box.left - (box.right - client.right));
        box.right = client.right;
      }
      m_rcHoverText = box;
      const RECT abs{box.left + m_rcItem.left, box.top + m_rcItem.top, box.right + m_rcItem.left,
                     box.bottom + m_rcItem.top};
      CRenderEngine::DrawColor(hDC, abs, Argb(m_crHoverTextBk));
      CRenderEngine::DrawRect(hDC, abs, 1, Argb(m_crHoverTextBorder));
      HGDIOBJ old = cut.font ? ::SelectObject(hDC, cut.font) : nullptr;
      RECT trc{abs.left + 4, abs.top, abs.right - 2, abs.bottom};
      ::SetBkMode(hDC, TRANSPARENT);
      ::SetTextColor(hDC, m_crText);
      ::DrawText(hDC, cut.text.GetString(), -1, &trc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (old) ::SelectObject(hDC, old);
      break;
    }
  }
  if (m_bColDragging && m_nDragTarget >= 0 && m_nPressedHeader >= 0 && m_nDragTarget < GetColumnCount()) {
    // The line marks the edge the column would be put at.
    const int x = m_nDragTarget > m_nPressedHeader ? ColLeft(m_nDragTarget) + m_colWidths[size_t(m_nDragTarget)] - 1
                                                   : ColLeft(m_nDragTarget);
    CRenderEngine::DrawColor(hDC, RECT{m_rcItem.left + x - 1, m_rcItem.top, m_rcItem.left + x + 1,
                                       m_rcItem.top + client.bottom},
                             Argb(m_crInsertLine));
  }
}

void DGridCtrl::DoPaint(HDC hDC, const RECT& rcPaint) {
  RECT rcTemp;
  if (!detail::Intersect(&rcTemp, rcPaint, m_rcItem)) return;
  CRenderClip clip;
  CRenderClip::GenerateClip(hDC, rcTemp, clip);
  m_rcPaint = rcTemp;
  PaintBkColor(hDC);
  PaintBkImage(hDC);

  const RECT client = GetClientRect();
  const RECT clientAbs{m_rcItem.left + client.left, m_rcItem.top + client.top, m_rcItem.left + client.right,
                       m_rcItem.top + client.bottom};
  CRenderEngine::DrawColor(hDC, clientAbs, Argb(m_crTextBk));
  RECT area;
  if (detail::Intersect(&area, rcTemp, clientAbs)) {
    CRenderClip cellClip;
    CRenderClip::GenerateClip(hDC, area, cellClip);
    const DCellRange vis = GetVisibleNonFixedCellRange();
    std::vector<int> rows, cols;
    for (int r = 0; r < m_nFixedRows; ++r) rows.push_back(r);
    if (vis.IsValid())
      for (int r = vis.minRow; r <= vis.maxRow; ++r) rows.push_back(r);
    for (int c = 0; c < m_nFixedCols; ++c) cols.push_back(c);
    if (vis.IsValid()) {
      for (int c = vis.minCol; c <= vis.maxCol; ++c) cols.push_back(c);
    } else {
      // No data rows: the header still shows the columns in view.
      for (int c = GetTopleftNonFixedCell().col; c >= m_nFixedCols && c < GetColumnCount() && ColLeft(c) < client.right; ++c)
        cols.push_back(c);
    }
    const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
    CDC* dc = CDC::FromHandle(hDC);
    m_iconAreas.clear();
    m_cutTexts.clear();
    m_rcSpecialBtn = RECT{};
    for (int r : rows) {
      if (IsSpecialRow(r)) {
        const RECT rowAbs{clientAbs.left, m_rcItem.top + RowTop(r), clientAbs.right,
                          m_rcItem.top + RowTop(r) + GetRowHeight(r)};
        RECT band = rowAbs;
        band.top = std::max<int>(band.top, m_rcItem.top + fixedH);
        RECT isect;
        if (band.top < band.bottom && detail::Intersect(&isect, band, rcTemp)) {
          CRenderClip one;
          CRenderClip::GenerateClip(hDC, isect, one);
          PaintSpecialRow(hDC, r, rowAbs);
        }
        continue;
      }
      for (int c : cols) {
        RECT rc;
        if (!GetCellRect(r, c, &rc)) continue;  // the counts shrank under a callback
        // Scrolled cells stay out of the fixed bands.
        RECT vis_rc = rc;
        if (r >= m_nFixedRows) vis_rc.top = std::max<int>(vis_rc.top, fixedH);
        if (c >= m_nFixedCols) vis_rc.left = std::max<int>(vis_rc.left, fixedW);
        if (vis_rc.top >= vis_rc.bottom || vis_rc.left >= vis_rc.right) continue;
        RECT abs{rc.left + m_rcItem.left, rc.top + m_rcItem.top, rc.right + m_rcItem.left, rc.bottom + m_rcItem.top};
        RECT absVis{vis_rc.left + m_rcItem.left, vis_rc.top + m_rcItem.top, vis_rc.right + m_rcItem.left,
                    vis_rc.bottom + m_rcItem.top};
        RECT isect;
        if (!detail::Intersect(&isect, absVis, rcTemp)) continue;
        // Only cells cut by the view or the fixed bands need a clip of their own.
        const bool whole = isect.left == abs.left && isect.top == abs.top && isect.right == abs.right &&
                           isect.bottom == abs.bottom;
        CRenderClip one;
        if (!whole) CRenderClip::GenerateClip(hDC, isect, one);
        PaintCell(hDC, r, c, abs);
      }
    }
    PaintOverlays(hDC);
    OnDrawExtern(dc);
  }
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) m_pHorizontalScrollBar->DoPaint(hDC, rcPaint);
  m_rcPaint = rcTemp;
  PaintBorder(hDC);
}

void DGridCtrl::DoEvent(TEventUI& event) {
  if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  const POINT pt{event.ptMouse.x - m_rcItem.left, event.ptMouse.y - m_rcItem.top};
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN: OnLButtonDown(UINT(event.wKeyState), pt); return;
    case UIEVENT_DBLCLICK: OnLButtonDblClk(UINT(event.wKeyState), pt); return;
    case UIEVENT_BUTTONUP: OnLButtonUp(UINT(event.wKeyState), pt); return;
    case UIEVENT_RBUTTONDOWN: OnRButtonDown(UINT(event.wKeyState), pt); return;
    case UIEVENT_MOUSEMOVE: OnMouseMove(UINT(event.wKeyState), pt); return;
    case UIEVENT_MOUSELEAVE: OnMouseLeave(); return;
    case UIEVENT_SETCURSOR: OnSetCursor(pt); return;
    case UIEVENT_KEYDOWN:
      if (OnKeyDown(UINT(event.chKey))) return;
      break;
    default: break;
  }
  CContainerUI::DoEvent(event);
}

}  // namespace DuiLib
