// The grid's painting pass (corner, fixed columns, header rows, data rows, lines) and the repaint
// helpers, which only invalidate: painting always happens in the next pass.
#include <algorithm>

#include "GridCtrl.h"
#include "GridPaint.h"
#include "TradeTipWnd.h"
#include "ui/cursor.h"
#include "mfc/dcwnd.h"

namespace gridcell {
COLORREF ResolvedText(const CTGridCellBase& cell);
}

using gridpaint::Line;

namespace {

// The clip-tested cells of one row: columns first .. last from x = left, each handed its rectangle.
template <class WidthOf, class DrawCell>
void ColumnsOfRow(int first, int last, int left, CRect rect, const RECT& clip, WidthOf widthOf, DrawCell draw) {
  int x = left - 1;
  for (int col = first; col <= last; ++col) {
    const int w = widthOf(col);
    if (w < 1) continue;
    rect.left = x + 1, rect.right = x + w;
    x += w;
    if (rect.left > clip.right) break;
    if (rect.right < clip.left) continue;
    draw(col, rect);
  }
}

}  // namespace

// A stored cell carries the view state in its state word only as the grid last set it: bring the
// selection, hover, sort and focus bits up to date before it draws (virtual cells get them from GetCell).
CTGridCellBase* CTGridCtrl::CellToDraw(int row, int col) {
  CTGridCellBase* cell = GetCell(row, col);
  if (!cell || m_bVirtualMode) return cell;
  DWORD state = cell->GetState() & ~(TGVIS_SELECTED | TGVIS_HOVER | TGVIS_HEADSELECTED | TGVIS_FOCUSED);
  if (IsCellHeadSelected(row, col)) state |= TGVIS_HEADSELECTED;
  if (IsCellSelected(row, col)) state |= TGVIS_SELECTED;
  if (IsCellHover(row, col)) state |= TGVIS_HOVER;
  if (m_idFocus.row == row && m_idFocus.col == col) state |= TGVIS_FOCUSED;
  cell->SetState(state);
  return cell;
}

int CTGridCtrl::OnPaint(CPaintDC* pDC) { return PaintOn(pDC); }

int CTGridCtrl::PaintOn(CDC* pDC) {
  if (!pDC) return 1;
  if (m_bDoubleBuffer) {
    CMemoryDC mem(pDC);
    // Cells outside the paint's update region are left out of the buffer too; the copy back is
    // clipped to that region, so what they would have drawn is never seen.
    m_pVisibleDC = pDC;
    if (mem.GetSafeHdc()) OnDraw(&mem);
    m_pVisibleDC = nullptr;
  } else {
    OnDraw(pDC);
  }
  return 1;
}

void CTGridCtrl::OnDraw(CDC* pDC) {
  RECT clip;
  if (pDC->GetClipBox(&clip) == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top) return;
  EraseBkgnd(pDC);
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  RECT visRect;
  const CCellRange vis = GetVisibleNonFixedCellRange(&visRect);
  m_nStartShowRow = vis.GetMinRow();
  m_nShowsRow = std::max(0, vis.GetMaxRow() - vis.GetMinRow() + 1);
  const bool combine = m_bCombineMode;
  const auto widthOf = [this](int col) { return GetColumnWidth(col); };

  // Corner.
  int y = -1;
  for (int row = 0; row < m_nFixedRows; ++row) {
    const int h = GetRowHeight(row);
    if (h <= 0) continue;
    CRect rect(0, y + 1, 0, y + h);
    int x = -1;
    for (int col = 0; col < m_nFixedCols; ++col) {
      const int w = GetColumnWidth(col);
      if (w < 1) continue;
      rect.left = x + 1, rect.right = x + w;
      if (CTGridCellBase* cell = CellToDraw(row, col)) {
        if (combine && row < m_nCombineRows) DrawFixedCell(cell, pDC, row, col, rect, FALSE);
        else cell->Draw(pDC, row, col, rect, FALSE);
      }
      x += w;
    }
    Line(pDC, 1, m_crGridLine, clip.left, rect.bottom, clip.right, rect.bottom);
    y += h;
  }

  // Fixed columns of the visible rows.
  y = fixedH - 1;
  for (int row = vis.GetMinRow(); row <= vis.GetMaxRow(); ++row) {
    const int h = GetRowHeight(row);
    if (h <= 0) continue;
    CRect rect(0, y + 1, 0, y + h);
    y += h;
    if (rect.top > clip.bottom) break;
    if (rect.bottom < clip.top) continue;
    ColumnsOfRow(0, m_nFixedCols - 1, 0, rect, clip, widthOf, [&](int col, const CRect& rc) {
      if (CTGridCellBase* cell = CellToDraw(row, col)) cell->Draw(pDC, row, col, rc, FALSE);
    });
    Line(pDC, 1, m_crGridLine, clip.left, rect.bottom, clip.right, rect.bottom);
  }

  DrawSpecialButton(pDC);

  // Header rows of the visible columns.
  y = -1;
  for (int row = 0; row < m_nFixedRows; ++row) {
    const int h = GetRowHeight(row);
    if (h <= 0) continue;
    CRect rect(0, y + 1, 0, y + h);
    y += h;
    if (rect.top > clip.bottom) break;
    if (rect.bottom < clip.top) continue;
    ColumnsOfRow(vis.GetMinCol(), vis.GetMaxCol(), fixedW, rect, clip, widthOf, [&](int col, const CRect& rc) {
      if (CTGridCellBase* cell = CellToDraw(row, col)) {
        if (combine && row < m_nCombineRows) DrawFixedCell(cell, pDC, row, col, rc, FALSE);
        else cell->Draw(pDC, row, col, rc, TRUE);
      }
    });
  }

  // Data rows.
  y = fixedH - 1;
  for (int row = vis.GetMinRow(); row <= vis.GetMaxRow(); ++row) {
    const int h = GetRowHeight(row);
    CRect rect(0, y + 1, 0, y + h);
    if (h <= 0) continue;
    y += h;
    if (DrawGroupInfo(pDC, row, rect.top, rect.bottom, FALSE)) continue;
    if (rect.top > clip.bottom) break;
    if (rect.bottom < clip.top) continue;
    ColumnsOfRow(vis.GetMinCol(), vis.GetMaxCol(), fixedW, rect, clip, widthOf, [&](int col, const CRect& rc) {
      // Only the cells the clip region reaches: a tick repaints a few changed cells, not their box.
      const RECT box{rc.left, rc.top, rc.right + 1, rc.bottom + 1};
      if (!(m_pVisibleDC ? m_pVisibleDC : pDC)->RectVisible(&box)) return;
      if (CTGridCellBase* cell = CellToDraw(row, col)) cell->Draw(pDC, row, col, rc, FALSE);
    });
  }

  // Vertical lines of the data area.
  CPen pen(PS_SOLID, 1, m_crGridLine);
  CPen* oldPen = pDC->SelectObject(&pen);
  if (m_nGridLines == 3 || m_nGridLines == 2) {
    int x = fixedW;
    for (int col = vis.GetMinCol(); col <= vis.GetMaxCol(); ++col) {
      const int w = GetColumnWidth(col);
      if (w <= 0) continue;
      x += w;
      pDC->MoveTo(x - 1, fixedH);
      pDC->LineTo(x - 1, visRect.bottom);
    }
  }
  if (m_nFocusLineType == 2) {
    // The lower edge of a row, for the hover and selection lines.
    auto bottomOf = [&](int target) {
      int edge = fixedH;
      for (int row = vis.GetMinRow(); row <= vis.GetMaxRow() && row <= target; ++row) edge += std::max(0, GetRowHeight(row));
      return edge;
    };
    for (auto [row, colour] : {std::pair{m_nHoverRow, m_crHoverLine}, std::pair{m_nSelectedRow, m_crFocusLine}}) {
      if (!vis.InRange(row, vis.GetMinCol())) continue;
      const int edge = bottomOf(row);
      if (edge != fixedH) Line(pDC, 1, colour, 0, edge - 1, visRect.right, edge - 1);
    }
  }
  if (m_nHRange > 0 && m_nVRange > 0 && (m_nBarFlags & 0x3) == 0x3) {
    RECT draw;
    GetDrawRect(&draw);
    CBrush brush(m_crGridBk);
    RECT corner{draw.right - m_nBarThickness, draw.bottom - m_nBarThickness, draw.right, draw.bottom};
    pDC->FillRect(&corner, &brush);
  }
  pDC->SelectObject(oldPen);
  EndDrawingPass();
}

void CTGridCtrl::EraseBkgnd(CDC* pDC) {
  RECT c;
  pDC->GetClipBox(&c);
  RECT v;
  GetVisibleNonFixedCellRange(&v);
  const int FW = GetFixedColumnWidth(), FH = GetFixedRowHeight();
  auto fill = [&](LONG l, LONG t, LONG r, LONG b, COLORREF colour) {
    if (r <= l || b <= t) return;
    CBrush brush(colour);
    RECT rc{l, t, r, b};
    pDC->FillRect(&rc, &brush);
  };
  auto back = [](const CTGridCellBase* cell) { return cell->GetBackClr() == kGridClrUnset ? 0 : cell->GetBackClr(); };
  if (c.left < FW && c.top < FH) fill(c.left, c.top, FW, FH, back(GetDefaultCell(true, true)));
  if (c.left < FW && c.top < v.bottom) fill(c.left, c.top, FW, v.bottom, back(GetDefaultCell(false, true)));
  if (c.top < FH && FW < c.right && c.left < v.right) fill(FW - 1, c.top, v.right, FH, back(GetDefaultCell(true, false)));
  RECT inter;
  if (::IntersectRect(&inter, &c, &v)) {
    inter.left = std::max<LONG>(inter.left, FW), inter.top = std::max<LONG>(inter.top, FH);
    fill(inter.left, inter.top, inter.right, inter.bottom, back(GetDefaultCell(false, false)));
  }
  if (v.right < c.right) fill(v.right, c.top, c.right, c.bottom, m_crGridBk);
  if (v.bottom < c.bottom && c.left < v.right) fill(c.left, v.bottom, v.right, c.bottom, m_crGridBk);
}

BOOL CTGridCtrl::DrawGroupInfo(CDC* pDC, int row, int top, int bottom, BOOL bErase) {
  if (!m_bGroupMode) return FALSE;
  auto it = m_mapGroups.find(row - m_nFixedRows);
  if (it == m_mapGroups.end()) return FALSE;
  RECT rc;
  GetDrawRect(&rc);
  rc.left += 10, rc.top = top, rc.bottom = bottom;
  if (bErase) {
    CBrush brush(m_crGridBk);
    pDC->FillRect(&rc, &brush);
  }
  pDC->SetTextColor(gridcell::ResolvedText(*GetDefaultCell(true, false)));
  CFont* old = m_pGroupFont ? pDC->SelectObject(m_pGroupFont) : nullptr;
  pDC->DrawText(it->second, it->second.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER);
  if (old) pDC->SelectObject(old);
  return TRUE;
}

BOOL CTGridCtrl::DrawFixedCell(CTGridCellBase* cell, CDC* pDC, int row, int col, CRect rect, BOOL bErase) {
  if (!cell) return FALSE;
  const size_t index = static_cast<size_t>(row) * m_nCols + col;
  THeadHideInfo rec{};
  if (index < m_arHideList.size()) rec = m_arHideList[index];
  int originRow = row, originCol = col, farRow = -1, farCol = -1;
  THeadHideInfo origin = rec;
  if (rec.bCombine) {
    originRow = rec.nOriginRow;
    const size_t oi = static_cast<size_t>(originRow) * m_nCols + col;
    originCol = oi < m_arHideList.size() ? m_arHideList[oi].nOriginCol : rec.nOriginCol;
    const size_t ori = static_cast<size_t>(originRow) * m_nCols + originCol;
    if (ori < m_arHideList.size()) origin = m_arHideList[ori];
    farRow = originRow + origin.nRowSpan, farCol = originCol + origin.nColSpan;
  } else if (rec.nRowSpan || rec.nColSpan) {
    farRow = row + rec.nRowSpan, farCol = col + rec.nColSpan;
  }
  RECT farRect;
  if (farRow >= 0 && GetCellRect(farRow, farCol, &farRect)) {
    const CTCellID tl = GetTopleftNonFixedCell();
    int r = originRow, c = originCol;
    if (farCol >= m_nFixedCols) c = std::max(originCol, tl.col);
    else if (farRow >= m_nFixedRows) r = std::max(originRow, tl.row);
    RECT start;
    if (GetCellRect(r, c, &start)) rect = CRect(start.left, start.top, farRect.right, farRect.bottom);
  }
  _GV_ITEM item;
  item.row = originRow, item.col = originCol, item.mask = 0x01F3;
  if (!GetItem(&item)) return FALSE;
  if (m_crGridBk != item.crBkClr || bErase) {
    CBrush brush(m_crGridBk);
    RECT rc{rect.left, rect.top, rect.right, rect.bottom};
    pDC->FillRect(&rc, &brush);
  }
  rect.left += item.rcMargin.left;
  rect.right -= item.rcMargin.right;
  pDC->SetBkMode(TRANSPARENT);
  const int saved = pDC->SaveDC();
  if (item.pFont) pDC->SelectObject(item.pFont);
  const COLORREF fg = item.crFgClr == m_crGridBk ? gridcell::ResolvedText(*GetDefaultCell(true, false)) : item.crFgClr;
  pDC->SetTextColor(fg);
  RECT rc = rect;
  if (originCol != m_nSortColumn || CheckCellIsFix(row, col)) {
    const UINT format = origin.nColSpan >= 1 ? (DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER)
                                             : (item.nFormat | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    pDC->DrawText(item.strText, item.strText.GetLength(), &rc, format);
  } else {
    const CSize size = pDC->GetTextExtent(item.strText, item.strText.GetLength());
    const bool arrow = origin.nRowSpan >= 1 || originRow != 0;
    const int m = (rect.bottom - rect.top) / 2 - size.cy / 2;
    CRect arrowRect = rect;
    switch (item.nFormat) {
      case 0: arrowRect = CRect(rect.left + size.cx, rect.top + m, rect.left + size.cx + 4, rect.bottom - m); break;
      case 1: {
        const int x = (rect.left + rect.right) / 2 + size.cx / 2;
        arrowRect = CRect(x, rect.top + m, x + 4, rect.bottom - m);
        break;
      }
      case 2:
        arrowRect = CRect(rect.right - 4, rect.top + m, rect.right, rect.bottom - m);
        rc.right -= 4;
        break;
      default: break;
    }
    if (arrow && m_bDrawArrow) DrawSortArrow(pDC, true, m_bAscending, arrowRect);
    pDC->SetTextColor(fg);
    pDC->DrawText(item.strText, item.strText.GetLength(), &rc, item.nFormat | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
  }
  CPen pen(PS_SOLID, 1, m_crFixLine);
  CPen* oldPen = pDC->SelectObject(&pen);
  if (m_nFocusLineType != 0) {
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->LineTo(rect.left, rect.bottom);
  } else {
    pDC->MoveTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.right, rect.bottom - 1);
  }
  pDC->SelectObject(oldPen);
  pDC->RestoreDC(saved);
  m_bSuppressSelRedraw = false;
  return TRUE;
}

void CTGridCtrl::DrawSortArrow(CDC* pDC, bool bDraw, BOOL bAscending, CRect rect) {
  if (!bDraw) return;
  CFont* old = m_pArrowFont ? pDC->SelectObject(m_pArrowFont) : nullptr;
  const CSize size = pDC->GetTextExtent(L"↓", 1);
  const int mid = (rect.top + rect.bottom) / 2;
  RECT glyph{rect.left, mid - size.cy / 2, rect.left + size.cx, mid + size.cy / 2};
  pDC->SetTextColor(m_crArrow);
  pDC->DrawText(bAscending ? L"↑" : L"↓", 1, &glyph, DT_NOPREFIX | DT_VCENTER | DT_CENTER);
  if (old) pDC->SelectObject(old);
}

void CTGridCtrl::SetDCRgn(CDC* pDC) {
  if (!pDC) return;
  RECT r;
  GetContainerRect(&r);
  if (m_nChoiceStyle == 1) {
    RECT fixedRc, nonFixedRc, draw;
    GetVisibleFixedCellRange(&fixedRc);
    GetVisibleNonFixedCellRange(&nonFixedRc);
    GetDrawRect(&draw);
    r.bottom = r.bottom + (fixedRc.bottom - fixedRc.top) + (nonFixedRc.bottom - nonFixedRc.top) - (draw.bottom - draw.top);
  }
  if (m_nBarFlags & 0x2) r.right -= m_nBarThickness;
  if (m_nBarFlags & 0x1) r.bottom -= m_nBarThickness;
  CRgn rgn;
  rgn.CreateRectRgnIndirect(&r);
  pDC->SelectClipRgn(&rgn);
}

// ---------------------------------------------------------------------------------------------------
// Invalidation

void CTGridCtrl::Invalidate(const RECT* rc) {
  if (m_pInvalidSink) {
    RECT all;
    GetDrawRect(&all);
    m_pInvalidSink->push_back(rc ? *rc : all);
    return;
  }
  InvalidContainerRect(FALSE, rc);
}

BOOL CTGridCtrl::InvalidateCellRect(int row, int col) {
  if (!IsValid(row, col) || !IsCellVisible(row, col)) return FALSE;
  RECT rc;
  if (!GetCellRect(row, col, &rc)) return FALSE;
  rc.right += 1, rc.bottom += 1;
  Invalidate(&rc);
  return TRUE;
}

BOOL CTGridCtrl::InvalidateCellRect(const CCellRange& range) {
  const CCellRange cut = range.Intersect(m_rangeNonFixed);
  RECT rc;
  if (!GetCellRangeRect(cut, &rc)) return FALSE;
  rc.right += 1, rc.bottom += 1;
  Invalidate(&rc);
  return TRUE;
}

BOOL CTGridCtrl::RedrawCell(int row, int col, CDC*) {
  if (!IsValid(row, col) || !IsCellVisible(row, col)) return FALSE;
  RECT rc;
  if (!GetCellRect(row, col, &rc)) return FALSE;
  if (col == m_nCols - 1) {
    RECT draw;
    GetDrawRect(&draw);
    rc.right = std::max(rc.right, draw.right);
  }
  rc.left -= 1, rc.right += 1;
  rc.bottom += 1;
  Invalidate(&rc);
  return TRUE;
}

BOOL CTGridCtrl::RedrawCell(const CPoint& pt1, const CPoint& pt2) {
  for (const CPoint& pt : {pt1, pt2}) {
    const CTCellID id = GetCellFromPt(pt, TRUE);
    CTGridCellBase* cell = GetCell(id.row, id.col);
    if (cell && cell->GetSpeState() != -1 && (cell->GetSpeState() & 0x7780)) RedrawCell(id.row, id.col);
  }
  return TRUE;
}

BOOL CTGridCtrl::RedrawRow(int row) {
  BOOL all = TRUE;
  for (int col = 0; col < m_nCols; ++col)
    if (IsCellVisible(row, col) && !RedrawCell(row, col)) all = FALSE;
  return all;
}

BOOL CTGridCtrl::RedrawColumn(int col) {
  BOOL all = TRUE;
  for (int row = m_rangeNonFixed.GetMinRow(); row <= m_rangeNonFixed.GetMaxRow(); ++row)
    if (!RedrawCell(row, col)) all = FALSE;
  return all;
}

BOOL CTGridCtrl::RedrawColumns(std::vector<int> cols, std::vector<TREFLESH_DATA>& changed, int n, bool bUseChanged) {
  BOOL all = TRUE;
  for (int row = m_rangeNonFixed.GetMinRow(); row <= m_rangeNonFixed.GetMaxRow(); ++row) {
    const int dataRow = row - m_nFixedRows;
    for (size_t j = 0; j < cols.size(); ++j) {
      // Only columns that exist and flags that were given count; the rest are skipped.
      if (cols[j] < 0 || cols[j] >= m_nCols || !IsCellVisible(row, cols[j])) continue;
      bool redraw = !bUseChanged || n <= 1;
      if (!redraw && j < 8 && dataRow >= 0 && static_cast<size_t>(dataRow) < changed.size())
        redraw = changed[dataRow].bChanged[j] != 0;
      if (redraw && !RedrawCell(row, cols[j])) all = FALSE;
    }
  }
  return all;
}

BOOL CTGridCtrl::RedrawIcon(int col, int) {
  RECT top, bottom;
  if (!GetCellRect(m_rangeNonFixed.GetMinRow(), col, &top) || !GetCellRect(m_rangeNonFixed.GetMaxRow(), col, &bottom))
    return FALSE;
  RECT rc{top.right - 15, top.top, top.right + 1, bottom.bottom + 1};
  Invalidate(&rc);
  return TRUE;
}

void CTGridCtrl::SetHeaderHotCol(int row, int col) {
  int hot = m_nHotHeaderCol;
  if (row != 0) hot = -1;
  else if (col != m_nHotHeaderCol && col < m_nCols) hot = col;
  if (hot == m_nHotHeaderCol) return;
  m_nHotHeaderCol = hot;
  RECT rc;
  GetDrawRect(&rc);
  rc.bottom = rc.top + std::max(0, GetRowHeight(0));
  Invalidate(&rc);
}

void CTGridCtrl::SetHeaderPushedCol(int, int col) {
  if (col == m_nPushedHeaderCol) return;
  m_nPushedHeaderCol = col;
  InvalidateAll();
}

bool CTGridCtrl::ShowTextAllTip(const CTCellID& id, const CPoint& pt) {
  CTGridCellBase* cell = GetCell(id.row, id.col);
  RECT rc;
  if (m_bLButtonDown || !cell || !GetCellRect(id, &rc)) return HideTextAllTip(), false;
  const int spe = cell->GetSpeState() == -1 ? 0 : cell->GetSpeState();
  CString text;
  if (spe & 0x0780) {
    if (!cell->GetPNGImage2Rect(CRect(rc)).PtInRect(pt) || cell->GetImageToolTip2().IsEmpty())
      return HideTextAllTip(), false;
    text = cell->GetImageToolTip2();
  } else {
    if (spe & SPE_SPRITE_WITH_TEXT) text = cell->GetToolTip();
    else if (id.col == 2) text = cell->GetText();
    else return HideTextAllTip(), false;
    if (text.IsEmpty()) return HideTextAllTip(), false;
    CDC* dc = GetDC();
    if (!dc) return false;
    CFont* old = cell->GetFontN() ? dc->SelectObject(cell->GetFontN()) : nullptr;
    const int w = dc->GetTextExtent(text, text.GetLength()).cx;
    if (old) dc->SelectObject(old);
    ReleaseDC();
    // Shown only when the text does not fit its cell.
    if (w <= (rc.right - rc.left) - 2 * cell->GetMargin().left + 2) return HideTextAllTip(), false;
  }
  if (m_pTipWnd) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    m_pTipWnd->SetCurrentIndex(0);
    m_pTipWnd->SetTipText(text + L"\n");
    m_pTipWnd->RelayEvent(WM_MOUSEMOVE, cursor, true, true);
    m_pTipWnd->SetCurrentIndex(-1);
  }
  return true;
}

void CTGridCtrl::HideTextAllTip() {
  if (m_pTipWnd) m_pTipWnd->Hide();
}
