// The grid's scroll steps: line, page, end, thumb and wheel, and scrolling a cell into view.
#include <algorithm>

#include "GridCtrl.h"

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
  UpdateVThumb();
}

void CTGridCtrl::SetHScrollBarPos(UINT code, bool bUpdate) {
  if (!(m_nBarFlags & 0x1)) return;
  switch (code) {
    case 0: m_nHThumb = std::max(0, m_nHThumb - 1); if (bUpdate) UpdateHThumb(true); break;
    case 1: m_nHThumb = std::min(m_nHRange, m_nHThumb + 1); if (bUpdate) UpdateHThumb(true); break;
    case 6: m_nHThumb = 0; UpdateHThumb(false); break;
    case 7: m_nHThumb = m_nHRange; UpdateHThumb(false); break;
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
  UpdateVThumb();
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
  LayoutPromptButtons(cx, cy);
  return 1;
}
