// The grid's layout and scrolling. Row tops and column lefts are prefix sums rebuilt after a change,
// so hit tests, visible ranges and scroll snapping cost a binary search, not a walk over every row.
#include <algorithm>

#include "GridCtrl.h"
#include "HScrollbar.h"
#include "VScrollbar.h"

// ---------------------------------------------------------------------------------------------------
// Prefix sums

void CTGridCtrl::BuildRowTops() const {
  if (!m_bRowTopsDirty && m_rowTops.size() == static_cast<size_t>(m_nRows) + 1) return;
  m_rowTops.resize(static_cast<size_t>(m_nRows) + 1);
  long long sum = 0;
  m_rowTops[0] = 0;
  for (int r = 0; r < m_nRows; ++r) m_rowTops[r + 1] = sum += m_arRowHeights[r];
  m_bRowTopsDirty = false;
}

void CTGridCtrl::BuildColLefts() const {
  if (!m_bColLeftsDirty && m_colLefts.size() == static_cast<size_t>(m_nCols) + 1) return;
  m_colLefts.resize(static_cast<size_t>(m_nCols) + 1);
  long long sum = 0;
  m_colLefts[0] = 0;
  for (int c = 0; c < m_nCols; ++c) m_colLefts[c + 1] = sum += m_arColWidths[m_arColOrder[c]];
  m_bColLeftsDirty = false;
}

long long CTGridCtrl::RowSpan(int a, int b) const {
  BuildRowTops();
  a = std::clamp(a, 0, m_nRows), b = std::clamp(b, 0, m_nRows);
  return b > a ? m_rowTops[b] - m_rowTops[a] : 0;
}

long long CTGridCtrl::ColSpan(int a, int b) const {
  BuildColLefts();
  a = std::clamp(a, 0, m_nCols), b = std::clamp(b, 0, m_nCols);
  return b > a ? m_colLefts[b] - m_colLefts[a] : 0;
}

int CTGridCtrl::RowAtOffset(long long y) const {
  BuildRowTops();
  return static_cast<int>(std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y) - m_rowTops.begin()) - 1;
}

int CTGridCtrl::ColAtOffset(long long x) const {
  BuildColLefts();
  return static_cast<int>(std::upper_bound(m_colLefts.begin(), m_colLefts.end(), x) - m_colLefts.begin()) - 1;
}

long CTGridCtrl::GetVirtualHeight() const { return static_cast<long>(RowSpan(0, m_nRows)); }
long CTGridCtrl::GetVirtualWidth() const { return static_cast<long>(ColSpan(0, m_nCols)); }

CRect CTGridCtrl::UsableRect(bool bottomBar, bool rightBar) const {
  RECT rc;
  GetDrawRect(&rc);
  if (m_nChoiceStyle == 1) rc.bottom -= m_nSpecialBottom;
  if (bottomBar && (m_nBarFlags & 0x1)) rc.bottom -= m_nBarThickness;
  if (rightBar && (m_nBarFlags & 0x2)) rc.right -= m_nBarThickness;
  return CRect(rc);
}

// ---------------------------------------------------------------------------------------------------
// Cells and points

CTCellID CTGridCtrl::GetTopleftNonFixedCell(int) {
  CTCellID cell(m_nFixedRows, m_nFixedCols);
  if (m_nHScrollPos > 0 && m_nCols - 1 > m_nFixedCols) {
    BuildColLefts();
    const long long want = m_colLefts[m_nFixedCols] + m_nHScrollPos;
    // First column edge (c + 1) at or past the position, among fixed + 1 .. count - 1.
    auto first = m_colLefts.begin() + m_nFixedCols + 1, last = m_colLefts.begin() + m_nCols - 1;
    cell.col = static_cast<int>(std::lower_bound(first, last, want) - m_colLefts.begin());
  }
  const int lastRow = GetRowCount() - 1;
  if (m_nVScrollPos > 0 && lastRow > m_nFixedRows) {
    BuildRowTops();
    const long long want = m_rowTops[m_nFixedRows] + m_nVScrollPos;
    auto first = m_rowTops.begin() + m_nFixedRows, last = m_rowTops.begin() + lastRow;
    cell.row = static_cast<int>(std::lower_bound(first, last, want) - m_rowTops.begin());
  }
  return cell;
}

int CTGridCtrl::GetCellOrigin(int row, int col, POINT* p) {
  if (!IsValid(row, col) || !p) return 0;
  CTCellID tl(m_nFixedRows, m_nFixedCols);
  if (col >= m_nFixedCols || row >= m_nFixedRows) {
    tl = GetTopleftNonFixedCell();
    if (row >= m_nFixedRows && row < tl.row) return 0;
    if (col >= m_nFixedCols && col < tl.col) return 0;
  }
  p->x = static_cast<LONG>(col < m_nFixedCols ? ColSpan(0, col) : GetFixedColumnWidth() + ColSpan(tl.col, col));
  p->y = static_cast<LONG>(row < m_nFixedRows ? RowSpan(0, row) : GetFixedRowHeight() + RowSpan(tl.row, row));
  return 1;
}

int CTGridCtrl::GetCellRect(int row, int col, RECT* rc) {
  POINT p;
  if (!rc || !GetCellOrigin(row, col, &p)) return 0;
  rc->left = p.x, rc->top = p.y;
  rc->right = p.x + GetColumnWidth(col) - 1;
  rc->bottom = p.y + GetRowHeight(row) - 1;
  return 1;
}

int CTGridCtrl::GetCellRangeRect(const CCellRange& range, RECT* rc) {
  RECT a, b;
  if (!rc || !GetCellRect(range.GetMinRow(), range.GetMinCol(), &a) ||
      !GetCellRect(range.GetMaxRow(), range.GetMaxCol(), &b))
    return 0;
  *rc = {a.left, a.top, b.right, b.bottom};
  return 1;
}

int CTGridCtrl::GetTextRect(int row, int col, RECT* rc) {
  CTGridCellBase* cell = GetCell(row, col);
  if (!cell || !GetCellRect(row, col, rc)) return 0;
  return cell->GetTextRect(rc);
}

CPoint CTGridCtrl::GetPointClicked(int row, int col, const CPoint& pt) {
  POINT origin;
  if (!GetCellOrigin(row, col, &origin)) return CPoint(0, 0);
  return CPoint(pt.x - origin.x, pt.y - origin.y);
}

CTCellID CTGridCtrl::GetCellFromPt(CPoint pt, BOOL bAllowFixed) {
  CTCellID tl = GetTopleftNonFixedCell();
  CTCellID out;
  if (!bAllowFixed && !IsValid(tl)) return out;
  if (pt.x < 0) return out;
  const long long fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
  BuildColLefts();
  BuildRowTops();
  if (pt.x < fixedW) {
    if (!bAllowFixed) return out;
    out.col = ColAtOffset(pt.x);
  } else {
    const long long offset = pt.x - fixedW + m_colLefts[std::min(tl.col, m_nCols)];
    const long long total = m_colLefts[m_nCols];
    if (offset > total) return CTCellID();
    out.col = offset == total ? -1 : ColAtOffset(offset);
  }
  if (pt.y < 0) {
    out.row = -1;
  } else if (pt.y < fixedH) {
    out.row = bAllowFixed ? RowAtOffset(pt.y) : -1;
  } else {
    const int rows = GetRowCount();
    const long long offset = pt.y - fixedH + m_rowTops[std::min(tl.row, m_nRows)];
    out.row = offset >= m_rowTops[rows] ? -2 : RowAtOffset(offset);
  }
  return out;
}

CCellRange CTGridCtrl::GetVisibleNonFixedCellRange(RECT* pRect, int) {
  RECT draw;
  GetDrawRect(&draw);
  long long bottom = draw.bottom;
  if (m_nChoiceStyle == 1) bottom -= m_nSpecialBottom;
  bottom -= GetHScrollBarHeight();
  const CTCellID tl = GetTopleftNonFixedCell();
  const int rows = GetRowCount();
  BuildRowTops();
  BuildColLefts();
  const long long fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  // Last row: the first whose bottom reaches the bottom edge, else the last row.
  int lastRow = rows - 1;
  long long y = fixedH + RowSpan(tl.row, rows);
  if (tl.row < rows) {
    const long long want = bottom - fixedH + m_rowTops[tl.row];
    auto it = std::lower_bound(m_rowTops.begin() + tl.row + 1, m_rowTops.begin() + rows + 1, want);
    if (it != m_rowTops.begin() + rows + 1) {
      lastRow = static_cast<int>(it - m_rowTops.begin()) - 1;
      y = bottom;
    }
  }
  int lastCol = m_nCols - 1;
  long long x = fixedW + ColSpan(tl.col, m_nCols);
  if (tl.col < m_nCols) {
    const long long want = draw.right - fixedW + m_colLefts[tl.col];
    auto it = std::lower_bound(m_colLefts.begin() + tl.col + 1, m_colLefts.end(), want);
    if (it != m_colLefts.end()) {
      lastCol = static_cast<int>(it - m_colLefts.begin()) - 1;
      x = draw.right;
    }
  }
  if (pRect) *pRect = {0, 0, static_cast<LONG>(x), static_cast<LONG>(y)};
  return {tl.row, tl.col, lastRow, lastCol};
}

CCellRange CTGridCtrl::GetVisibleFixedCellRange(RECT* pRect, int) {
  RECT draw;
  GetDrawRect(&draw);
  const CTCellID tl = GetTopleftNonFixedCell();
  const long long fixedW = GetFixedColumnWidth();
  if (pRect)
    *pRect = {0, 0, static_cast<LONG>(std::min<long long>(fixedW, draw.right)), GetFixedRowHeight()};
  int lastCol = -1;
  for (int c = 0; c < m_nFixedCols && ColSpan(0, c) < draw.right; ++c) lastCol = c;
  return {tl.row, 0, m_nFixedRows - 1, std::min(lastCol, m_nCols - 1)};
}

void CTGridCtrl::CalcVisibleRange() {
  const CRect usable = UsableRect(true, true);
  BuildRowTops();
  BuildColLefts();
  int lastFixedRow = m_nFixedRows - 1;
  for (int r = 0; r < m_nFixedRows; ++r)
    if (m_rowTops[r + 1] > usable.bottom) {
      lastFixedRow = r;
      break;
    }
  int lastFixedCol = m_nFixedCols - 1;
  for (int c = 0; c < m_nFixedCols; ++c)
    if (m_colLefts[c + 1] > usable.right) {
      lastFixedCol = c;
      break;
    }
  const CTCellID tl = GetTopleftNonFixedCell();
  const int rows = GetRowCount();
  const long long fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  int lastRow = rows - 1;
  if (tl.row < rows) {
    const long long limit = usable.bottom - fixedH + m_rowTops[tl.row];
    auto it = std::upper_bound(m_rowTops.begin() + tl.row + 1, m_rowTops.begin() + rows + 1, limit);
    if (it != m_rowTops.begin() + rows + 1) lastRow = static_cast<int>(it - m_rowTops.begin()) - 1;
  }
  int lastCol = m_nCols - 1;
  if (tl.col < m_nCols) {
    const long long limit = usable.right - fixedW + m_colLefts[tl.col];
    auto it = std::upper_bound(m_colLefts.begin() + tl.col + 1, m_colLefts.end(), limit);
    if (it != m_colLefts.end()) lastCol = static_cast<int>(it - m_colLefts.begin()) - 1;
  }
  m_rangeNonFixed.Set(tl.row, tl.col, lastRow, lastCol);
  m_rangeFixedCol.Set(tl.row, 0, lastRow, lastFixedCol);
  m_rangeFixedRow.Set(0, tl.col, lastFixedRow, lastCol);
  m_rangeCorner.Set(0, 0, lastFixedRow, lastFixedCol);
}

int CTGridCtrl::IsCellVisible(int row, int col) const {
  return m_rangeNonFixed.InRange(row, col) || m_rangeFixedCol.InRange(row, col) ||
         m_rangeFixedRow.InRange(row, col) || m_rangeCorner.InRange(row, col);
}

// ---------------------------------------------------------------------------------------------------
// Page sizes and scroll ranges

int CTGridCtrl::GetRowsShow() {
  RECT draw;
  GetDrawRect(&draw);
  long long height = draw.bottom - draw.top;
  if (m_nChoiceStyle == 1) height -= m_nSpecialBottom;
  if (m_nBarFlags & 0x1) height -= m_nBarThickness;
  BuildRowTops();
  if (m_nRows == 0) return -m_nFixedRows - ((m_nChoiceStyle == 0 && height < 0) ? 1 : 0);
  // Rows are taken while height remains: the count of tops below the height.
  int taken = height <= 0 ? 0
                          : static_cast<int>(std::lower_bound(m_rowTops.begin() + 1, m_rowTops.end(), height) -
                                             m_rowTops.begin());
  taken = std::min(taken, m_nRows);
  int shown = taken - m_nFixedRows;
  if (m_nChoiceStyle == 0 && taken > 0 && m_rowTops[taken] > height) --shown;
  return shown;
}

int CTGridCtrl::GetColsShow() {
  RECT draw;
  GetDrawRect(&draw);
  long long width = draw.right - draw.left;
  if (width <= 0) return 0;
  if (m_nBarFlags & 0x2) width -= m_nBarThickness;
  BuildColLefts();
  int taken = width <= 0 ? 0
                         : static_cast<int>(std::lower_bound(m_colLefts.begin() + 1, m_colLefts.end(), width) -
                                            m_colLefts.begin());
  taken = std::min(taken, m_nCols);
  return taken - m_nFixedCols - 1;
}

int CTGridCtrl::GetColsEndToEdge() {
  RECT draw;
  GetDrawRect(&draw);
  long long width = draw.right - draw.left;
  if (m_nBarFlags & 0x2) width -= m_nBarThickness;
  const long long total = GetVirtualWidth();
  if (width <= 0 || m_nCols == 0 || total <= 0) return 0;
  const long long overflow = total - width;
  if (overflow <= 0) return 0;
  int count = 0;
  long long sum = 0;
  for (int c = m_nFixedCols; c < m_nCols && sum <= overflow; ++c, ++count) sum += ColWidthAt(c);
  return count;
}

void CTGridCtrl::ResetScrollBars(int bToTop, int bHorzToo) {
  RecalScrollBarState();
  InvalidateAll();
  RECT r;
  GetDrawRect(&r);
  if (m_nChoiceStyle == 1) r.bottom -= m_nSpecialBottom;
  const long long fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
  if (r.right > r.left && r.bottom > r.top) {
    r.left += static_cast<LONG>(fixedW), r.top += static_cast<LONG>(fixedH);
    if (r.right > r.left && r.bottom > r.top) {
      const long long W = GetVirtualWidth() + ((m_nBarFlags & 0x2) ? m_nBarThickness : 0);
      const long long H = GetVirtualHeight() + ((m_nBarFlags & 0x1) ? m_nBarThickness : 0) - fixedH;
      const long long dataH = r.bottom - fixedH;
      if (dataH < H) r.right -= m_nBarThickness;
      const bool horzNeeded = r.right - fixedW < W - fixedW;
      if (horzNeeded) r.bottom -= m_nBarThickness;
      m_nVScrollMax = (dataH - (horzNeeded ? m_nBarThickness : 0) < H) ? static_cast<int>(GetVirtualHeight() - fixedH) : 0;
      m_nHScrollMax = horzNeeded ? static_cast<int>(GetVirtualWidth() - fixedW) : 0;
    }
  }
  if (bToTop) {
    m_nVScrollPos = 0, m_nVThumb = 0;
    if (m_spVScroll) m_spVScroll->UpdateThumbPos(0);
    if (bHorzToo) {
      m_nHScrollPos = 0, m_nHThumb = 0;
      if (m_spHScroll) m_spHScroll->UpdateThumbPos(0, false);
    }
    return;
  }
  if (r.right + m_nHScrollPos - fixedW >= m_nHScrollMax) SetScrollPos32(0, m_nHScrollMax);
  if (r.bottom + m_nVScrollPos - fixedH >= m_nVScrollMax) SetScrollPos32(1, m_nVScrollMax);
}

int CTGridCtrl::SetScrollPos32(int bar, int pos, int) {
  RECT draw;
  GetDrawRect(&draw);
  if (bar == 0) {
    if (m_nHScrollMax > 0 && pos >= m_nHScrollMax) {
      long long view = (draw.right - draw.left) - GetFixedColumnWidth() - ((m_nBarFlags & 0x2) ? m_nBarThickness : 0);
      long long rest = m_nHScrollMax, snapped = 0;
      for (int c = m_nFixedCols; c < m_nCols && rest > view; ++c) {
        snapped += ColWidthAt(c);
        rest -= ColWidthAt(c);
      }
      m_nHScrollPos = static_cast<int>(std::max(0LL, snapped));
    } else {
      m_nHScrollPos = pos;
    }
  } else if (bar == 1) {
    if (m_nVScrollMax > 0 && pos >= m_nVScrollMax) {
      long long view = (draw.bottom - draw.top) - GetFixedRowHeight() - ((m_nBarFlags & 0x1) ? m_nBarThickness : 0);
      if (m_nChoiceStyle == 1) view -= m_nSpecialBottom;
      // The first row start from which the rest of the rows fits the view.
      BuildRowTops();
      const long long need = m_nVScrollMax - view;
      long long snapped = 0;
      if (need > 0) {
        const long long base = m_rowTops[m_nFixedRows];
        auto it = std::lower_bound(m_rowTops.begin() + m_nFixedRows, m_rowTops.end(), base + need);
        snapped = (it == m_rowTops.end() ? m_rowTops.back() : *it) - base;
      }
      m_nVScrollPos = static_cast<int>(std::max(0LL, snapped));
    } else {
      m_nVScrollPos = pos;
    }
  }
  return 1;
}
