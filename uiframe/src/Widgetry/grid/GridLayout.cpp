// The grid's layout and scrolling. Row tops and column lefts are prefix sums rebuilt after a change,
// so hit tests, visible ranges and scroll snapping cost a binary search, not a walk over every row.
#include <algorithm>

#include "GridCtrl.h"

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
    if (bHorzToo) m_nHScrollPos = 0, m_nHThumb = 0;
    return;
  }
  if (r.right + m_nHScrollPos - fixedW >= m_nHScrollMax) SetScrollPos32(0, m_nHScrollMax);
  if (r.bottom + m_nVScrollPos - fixedH >= m_nVScrollMax) SetScrollPos32(1, m_nVScrollMax);
}

void CTGridCtrl::RecalScrollBarState() {
  m_nHRange = GetColsEndToEdge();
  const int rowsShown = GetRowsShow();
  m_nBarFlags = m_nConfiguredBars;
  m_nVRange = m_nRows - m_nFixedRows - rowsShown;
  // Placing, showing and hiding the bars needs the scroll-bar elements, which this grid does not have.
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

// ---------------------------------------------------------------------------------------------------
// Scroll steps

void CTGridCtrl::InvalidateDataArea() {
  RECT rc;
  GetDrawRect(&rc);
  rc.top = GetFixedRowHeight();
  Invalidate(&rc);
}

int CTGridCtrl::GetVScrollBarPos() {
  if (!(m_nBarFlags & 0x2)) return 0;
  BuildRowTops();
  const long long want = m_rowTops[m_nFixedRows] + m_nVScrollPos;
  auto it = std::lower_bound(m_rowTops.begin() + m_nFixedRows + 1, m_rowTops.end(), want);
  return it == m_rowTops.end() ? 0 : static_cast<int>(it - m_rowTops.begin()) - 1;
}

void CTGridCtrl::AdjustPageScrollPos(int& pos) {
  // Align to the start of the row holding pos, counted from the first data row.
  BuildRowTops();
  const long long base = m_rowTops[m_nFixedRows];
  if (base + pos >= m_rowTops[m_nRows]) return;
  const int row = RowAtOffset(base + pos);
  pos = static_cast<int>(m_rowTops[row] - base);
}

// A wheel step moved the rows under the pointer: the hover row follows them.
void CTGridCtrl::AfterWheelStep(UINT code) {
  SetVScrollBarPos(code);
  m_bSuppressSelRedraw = true;
  const CPoint mouse = GetCurrentMousePos();
  CalcVisibleRange();
  HoverRows(GetCellFromPt(mouse), FALSE);
  InvalidateDataArea();
}

void CTGridCtrl::OnVScroll(UINT code, UINT, void*) {
  const int v = m_nVScrollPos;
  const CTCellID tl = GetTopleftNonFixedCell();
  RECT draw;
  GetDrawRect(&draw);
  const int fixedH = GetFixedRowHeight();
  const int rows = GetRowCount();
  switch (code) {
    case 0:
      if (v > 0 && tl.row > m_nFixedRows) {
        int row = tl.row - 1;
        while (row > m_nFixedRows && GetRowHeight(row) == 0) --row;
        SetScrollPos32(1, std::max(0, v - GetRowHeight(row)));
        SetVScrollBarPos(0);
        m_bSuppressSelRedraw = true;
        InvalidateDataArea();
      }
      break;
    case 1:
      if (v < m_nVScrollMax && m_nStartShowRow + m_nShowsRow < m_nRows) {
        int row = tl.row;
        while (row < rows - 1 && GetRowHeight(row) == 0) ++row;
        SetScrollPos32(1, v + GetRowHeight(row));
        if (m_nVScrollPos != v) {
          SetVScrollBarPos(1);
          m_bSuppressSelRedraw = true;
          InvalidateDataArea();
        }
      }
      break;
    case 2:
      if (v > 0) {
        const int bottom = draw.bottom - ((m_nBarFlags & 0x1) ? m_nBarThickness : 0);
        int target = std::max(0, v + fixedH - bottom);
        AdjustPageScrollPos(target);
        SetScrollPos32(1, target);
        SetVScrollBarPos(2);
        InvalidateDataArea();
      }
      break;
    case 3:
      if (v < m_nVScrollMax) {
        const int bottom = draw.bottom - ((m_nBarFlags & 0x1) ? m_nBarThickness : 0);
        const int cachedLast = m_rangeNonFixed.GetMaxRow();
        int target;
        if (cachedLast == rows - 1) target = 0;  // paging down from the end goes back to the top
        else if (cachedLast + m_rangeNonFixed.GetRowSpan() >= rows - 1) target = m_nVScrollMax;
        else target = std::min(v - fixedH + bottom, m_nVScrollMax);
        AdjustPageScrollPos(target);
        SetScrollPos32(1, target);
        SetVScrollBarPos(target != 0 ? 3 : 6);
        InvalidateDataArea();
      }
      break;
    case 4:
    case 5: {
      SetScrollPos32(1, static_cast<int>(RowSpan(m_nFixedRows, m_nFixedRows + m_nVThumb)));
      if (GetTopleftNonFixedCell() != tl) InvalidateDataArea();
      break;
    }
    case 6:
      if (v > 0) {
        SetScrollPos32(1, 0);
        SetVScrollBarPos(6);
        InvalidateAll();
      }
      break;
    case 7:
      if (v < m_nVScrollMax) {
        SetScrollPos32(1, m_nVScrollMax);
        SetVScrollBarPos(7);
        InvalidateAll();
      }
      break;
    case 11:
      if (v < m_nVScrollMax && m_nFixedRows < m_nRows) {
        int row = tl.row;
        while (row < m_nRows - 3 && GetRowHeight(row) == 0) row += 3;
        long long step = 0;
        for (int r = row; r < row + 3 && r < m_nRows; ++r) step += GetRowHeight(r);
        const int cachedLast = m_rangeNonFixed.GetMaxRow();
        if (cachedLast != rows - 1) {
          SetScrollPos32(1, m_nRows - cachedLast > 3 ? static_cast<int>(v + step) : m_nVScrollMax);
        } else {
          const long long shown = fixedH + RowSpan(m_rangeNonFixed.GetMinRow(), cachedLast + 1);
          const int height = (draw.bottom - draw.top) - ((m_nBarFlags & 0x2) ? m_nBarThickness : 0);
          if (shown < height) break;
          SetScrollPos32(1, m_nVScrollMax);
        }
        AfterWheelStep(11);
      }
      break;
    case 12:
      if (v > 0 && tl.row > m_nFixedRows) {
        const int n = std::min(tl.row - 1, 3);
        int row = tl.row - 1;
        while (row > m_nFixedRows && GetRowHeight(row) == 0) row -= 3;
        row = std::max(row, m_nFixedRows);
        long long step = 0;
        for (int i = 0; i < n && row - i >= m_nFixedRows; ++i) step += GetRowHeight(row - i);
        SetScrollPos32(1, static_cast<int>(std::max(0LL, v - step)));
        AfterWheelStep(12);
      }
      break;
    default:
      break;
  }
  CalcVisibleRange();
}

void CTGridCtrl::OnHScroll(UINT code, bool bUpdateBar, void*) {
  const int h = m_nHScrollPos;
  const CTCellID tl = GetTopleftNonFixedCell();
  RECT draw;
  GetDrawRect(&draw);
  const int fixedW = GetFixedColumnWidth();
  switch (code) {
    case 0:
      if (h > 0 && tl.col > m_nFixedCols) {
        int col = tl.col - 1;
        while (col > m_nFixedCols && GetColumnWidth(col) == 0) --col;
        SetScrollPos32(0, std::max(0, h - GetColumnWidth(col)));
        SetHScrollBarPos(0, bUpdateBar);
        InvalidateDataArea();
      }
      break;
    case 1:
      if (h < m_nHScrollMax) {
        int col = tl.col;
        while (col < m_nCols - 1 && GetColumnWidth(col) <= 0) ++col;
        const int cachedLast = m_rangeNonFixed.GetMaxCol();
        const long long shown = fixedW + ColSpan(m_rangeNonFixed.GetMinCol(), cachedLast + 1);
        const int width = (draw.right - draw.left) - ((m_nBarFlags & 0x2) ? m_nBarThickness : 0);
        if (cachedLast == m_nCols - 1 && shown <= width) break;
        SetScrollPos32(0, h + GetColumnWidth(col));
        if (m_nHScrollPos != h) {
          SetHScrollBarPos(1, bUpdateBar);
          InvalidateDataArea();
        }
      }
      break;
    case 2:
      if (h > 0) {
        SetScrollPos32(0, std::max(0, fixedW + h - static_cast<int>(draw.right)));
        InvalidateDataArea();
      }
      break;
    case 3:
      if (h < m_nHScrollMax) {
        SetScrollPos32(0, std::min(m_nHScrollMax, static_cast<int>(draw.right) + h - fixedW));
        InvalidateDataArea();
      }
      break;
    case 6:
      if (h > 0) {
        SetScrollPos32(0, 0);
        SetHScrollBarPos(6);
        InvalidateAll();
        SendMessageToParent(m_idFocus.row, m_idFocus.col, GRID_NM_SCROLL_LEFTMOST);
      }
      break;
    case 7:
      if (h < m_nHScrollMax) {
        SetScrollPos32(0, m_nHScrollMax);
        SetHScrollBarPos(7);
        InvalidateAll();
      }
      break;
    case 4:
    case 5:
      SetScrollPos32(0, m_nHScrollPos);
      if (GetTopleftNonFixedCell() != tl) InvalidateDataArea();
      break;
    default:
      break;
  }
  CalcVisibleRange();
}

void CTGridCtrl::SetVScrollBarPos(UINT code) {
  if (!(m_nBarFlags & 0x2)) return;
  switch (code) {
    case 0: --m_nVThumb; break;
    case 1: ++m_nVThumb; break;
    case 2: m_nVThumb += m_rangeNonFixed.GetMinRow() - m_rangeNonFixed.GetMaxRow(); break;
    case 3: m_nVThumb += m_rangeNonFixed.GetMaxRow() - m_rangeNonFixed.GetMinRow(); break;
    case 6: m_nVThumb = 0; break;
    case 7: m_nVThumb = m_nVRange; break;
    case 11: m_nVThumb += 3; break;
    case 12: m_nVThumb -= 3; break;
    default: return;
  }
  m_nVThumb = std::clamp(m_nVThumb, 0, std::max(0, m_nVRange));
}

void CTGridCtrl::SetHScrollBarPos(UINT code, bool) {
  if (!(m_nBarFlags & 0x1)) return;
  switch (code) {
    case 0: m_nHThumb = std::max(0, m_nHThumb - 1); break;
    case 1: m_nHThumb = std::min(m_nHRange, m_nHThumb + 1); break;
    case 6: m_nHThumb = 0; break;
    case 7: m_nHThumb = m_nHRange; break;
    default: break;
  }
}

void CTGridCtrl::EnsureVisible(int row, int col) {
  const CCellRange vis = GetVisibleNonFixedCellRange();
  for (int c = vis.GetMaxCol() + 1; c <= col && c < m_nCols; ++c)
    if (GetColumnWidth(c) > 0) ScrollSelf(GRID_MSG_HSCROLL, 1);
  for (int c = vis.GetMinCol() - 1; c >= col && c >= m_nFixedCols; --c)
    if (GetColumnWidth(c) > 0) ScrollSelf(GRID_MSG_HSCROLL, 0);
  for (int r = vis.GetMaxRow() + 1; r <= row && r < m_nRows; ++r)
    if (GetRowHeight(r) > 0) ScrollSelf(GRID_MSG_VSCROLL, 1);
  for (int r = vis.GetMinRow() - 1; r >= row && r >= m_nFixedRows; --r)
    if (GetRowHeight(r) > 0) ScrollSelf(GRID_MSG_VSCROLL, 0);
  RECT rc;
  if (!GetCellRect(row, col, &rc)) return;
  RECT draw;
  GetDrawRect(&draw);
  const CRect usable = UsableRect(true, false);
  while (rc.right > draw.right) {
    if (rc.left <= GetFixedColumnWidth() || !(m_nBarFlags & 0x1)) break;
    ScrollSelf(GRID_MSG_HSCROLL, 1);
    if (!GetCellRect(row, col, &rc) || row >= m_nRows - 1 || col >= m_nCols - 1) break;
  }
  while (rc.bottom > usable.bottom) {
    if (rc.top <= GetFixedRowHeight()) break;
    const int before = m_nVScrollPos;
    ScrollSelf(GRID_MSG_VSCROLL, 1);
    // Line down needs a drawing pass to know what is shown; stop rather than loop when it did not move.
    if (m_nVScrollPos == before) break;
    if (!GetCellRect(row, col, &rc) || row >= m_nRows - 1 || col >= m_nCols - 1) break;
  }
}

void CTGridCtrl::ScrollToline(int row) {
  if (row <= 0 || row > m_nRows) return;
  RECT draw;
  GetDrawRect(&draw);
  const long long offset = RowSpan(m_nFixedRows, row);
  const long long view = (draw.bottom - draw.top) - GetHScrollBarHeight() - GetFixedRowHeight();
  if (offset + view > m_nVScrollMax) {
    SetScrollPos32(1, m_nVScrollMax);
    // The thumb counts data rows: the row at which the snapped position starts.
    BuildRowTops();
    m_nVThumb = RowAtOffset(m_rowTops[m_nFixedRows] + m_nVScrollPos) - m_nFixedRows;
  } else {
    m_nVScrollPos = static_cast<int>(offset);
    m_nVThumb = row - m_nFixedRows;
  }
  CalcVisibleRange();
}

void CTGridCtrl::ScrollToCol(int col) {
  if (col <= 0 || col > m_nCols) return;
  SetScrollPos32(0, static_cast<int>(ColSpan(m_nFixedCols, col)));
  CalcVisibleRange();
}

int CTGridCtrl::IsCursorInActiveArea(CPoint& pt) const {
  const CRect rc = UsableRect(true, true);
  return pt.x > 0 && pt.y > 0 && pt.x > rc.left && pt.x < rc.right && pt.y > rc.top && pt.y < rc.bottom;
}

void CTGridCtrl::EnableScrollBars(int bar, int bEnable) {
  int bits = bar == 0 ? 0x1 : bar == 1 ? 0x2 : bar == 3 ? 0x3 : 0;
  if (bEnable) m_nBarFlags |= bits;
  else m_nBarFlags &= ~bits;
}

void CTGridCtrl::SetScrollBarType(TScrollBarType type, bool) {
  switch (type) {
    case TSB_NONE: m_nBarFlags &= ~0x3; break;
    case TSB_VERT: m_nBarFlags |= 0x2; break;
    case TSB_HORZ: m_nBarFlags |= 0x1; break;
    case TSB_BOTH: m_nBarFlags |= 0x3; break;
  }
}

int CTGridCtrl::OnSize(UINT type, int cx, int cy) {
  if (m_bInSize) return 1;
  m_bInSize = true;
  CElementContainer::OnSize(type, cx, cy);
  ResetScrollBars(0, 1);
  m_bInSize = false;
  CalcVisibleRange();
  return 1;
}
