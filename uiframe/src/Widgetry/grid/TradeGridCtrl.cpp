// The trade grid: the base grid's drawing with the selected row drawn last, in its upper half, and a
// strip of buttons in its lower half.
#include "TradeGridCtrl.h"

#include <algorithm>

#include "MissingPiece.h"
#include "mfc/dcwnd.h"

namespace {

constexpr int kButtonWidth = 78;
constexpr int kButtonStep = 77;  // neighbours share one pixel column

}  // namespace

CTradeGridCtrl::CTradeGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CTGridCtrl(nRows, nCols, nFixedRows, nFixedCols) {}

int CTradeGridCtrl::OnPaint(CPaintDC* pDC) {
  if (!pDC) return 1;
  if (GetDoubleBuffering()) {
    CMemoryDC mem(pDC);
    if (mem.GetSafeHdc()) OnDraw(&mem);
  } else {
    OnDraw(pDC);
  }
  return 1;
}

void CTradeGridCtrl::OnDraw(CDC* pDC) {
  RECT clip;
  if (pDC->GetClipBox(&clip) == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top) return;
  EraseBkgnd(pDC);
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  const int fixedRows = GetFixedRowCount(), fixedCols = GetFixedColumnCount();
  RECT visRect;
  const CCellRange vis = GetVisibleNonFixedCellRange(&visRect);
  StoreShownRows(vis.GetMinRow(), std::max(0, vis.GetMaxRow() - vis.GetMinRow() + 1));
  const bool combine = IsHeaderCombineMode();
  auto drawHeaderCell = [&](CTGridCellBase* cell, int row, int col, const CRect& rect) {
    if (combine && row < GetActuallyCombine()) DrawFixedCell(cell, pDC, row, col, rect, FALSE);
    else cell->Draw(pDC, row, col, rect, FALSE);
  };
  // Corner.
  int y = -1;
  for (int row = 0; row < fixedRows; ++row) {
    const int h = GetRowHeight(row);
    if (h <= 0) continue;
    int x = -1;
    for (int col = 0; col < fixedCols; ++col) {
      const int w = GetColumnWidth(col);
      if (w <= 0) continue;
      if (CTGridCellBase* cell = CellToDraw(row, col)) drawHeaderCell(cell, row, col, CRect(x + 1, y + 1, x + w, y + h));
      x += w;
    }
    y += h;
  }
  // One pass over a block of rows and columns, clip-tested.
  auto pass = [&](int firstRow, int lastRow, int top, int firstCol, int lastCol, int left, auto&& draw) {
    int yy = top - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
      const int h = GetRowHeight(row);
      if (h <= 0) continue;
      const CRect rowRect(0, yy + 1, 0, yy + h);
      yy += h;
      if (rowRect.top > clip.bottom) break;
      if (rowRect.bottom < clip.top) continue;
      if (!draw(row, rowRect.top, rowRect.bottom, -1, CRect())) continue;
      int xx = left - 1;
      for (int col = firstCol; col <= lastCol; ++col) {
        const int w = GetColumnWidth(col);
        if (w <= 0) continue;
        const CRect rect(xx + 1, rowRect.top, xx + w, rowRect.bottom);
        xx += w;
        if (rect.left > clip.right) break;
        if (rect.right < clip.left) continue;
        draw(row, rect.top, rect.bottom, col, rect);
      }
    }
  };
  const int selected = GetSelectRow();
  pass(vis.GetMinRow(), vis.GetMaxRow(), fixedH, 0, fixedCols - 1, 0, [&](int row, int, int, int col, const CRect& rect) {
    if (col >= 0)
      if (CTGridCellBase* cell = CellToDraw(row, col)) cell->Draw(pDC, row, col, rect, FALSE);
    return true;
  });
  pass(0, fixedRows - 1, 0, vis.GetMinCol(), vis.GetMaxCol(), fixedW, [&](int row, int, int, int col, const CRect& rect) {
    if (col >= 0)
      if (CTGridCellBase* cell = CellToDraw(row, col)) drawHeaderCell(cell, row, col, rect);
    return true;
  });
  int selTop = 0, selBottom = -1;
  pass(vis.GetMinRow(), vis.GetMaxRow(), fixedH, vis.GetMinCol(), vis.GetMaxCol(), fixedW,
       [&](int row, int top, int bottom, int col, const CRect& rect) {
         if (col < 0) {
           if (DrawGroupInfo(pDC, row, top, bottom, FALSE)) return false;
           if (row == selected) {
             selTop = top, selBottom = bottom;
             return false;
           }
           return true;
         }
         if (CTGridCellBase* cell = CellToDraw(row, col)) cell->Draw(pDC, row, col, rect, FALSE);
         return true;
       });
  CPen pen(PS_SOLID, 0, GetGridLineColor());
  CPen* oldPen = pDC->SelectObject(&pen);
  const int lines = GetGridLines();
  if (lines == 2 || lines == 3) {
    int x = fixedW;
    for (int col = vis.GetMinCol(); col <= vis.GetMaxCol(); ++col) {
      if (GetColumnWidth(col) <= 0) continue;
      x += GetColumnWidth(col);
      pDC->MoveTo(x - 1, fixedH);
      pDC->LineTo(x - 1, visRect.bottom);
    }
  }
  if (lines == 1 || lines == 3) {
    int yy = fixedH;
    for (int row = vis.GetMinRow(); row <= vis.GetMaxRow(); ++row) {
      if (GetRowHeight(row) <= 0) continue;
      yy += GetRowHeight(row);
      pDC->MoveTo(fixedW, yy - 1);
      pDC->LineTo(visRect.right, yy - 1);
    }
  }
  CRect selRect(visRect.left, selTop, visRect.right, selBottom);
  if (selBottom < selTop) selRect.SetRectEmpty();
  if (!selRect.IsRectEmpty()) {
    CBrush bk(GetGridBkColor());
    pDC->FillRect(&selRect, &bk);
    CBrush red(RGB(255, 0, 0));
    pDC->FrameRect(&selRect, &red);
    int x = fixedW;
    for (int col = vis.GetMinCol(); col <= vis.GetMaxCol(); ++col) {
      const int w = GetColumnWidth(col);
      if (w <= 0) continue;
      const CRect rect(x, selTop, x + w - 1, selBottom - (selBottom - selTop) / 2);
      x += w;
      if (CTGridCellBase* cell = CellToDraw(selected, col)) cell->DrawSelectedExtendMode(pDC, selected, col, rect, TRUE);
    }
    const int btnTop = selBottom - (selBottom - selTop) / 2;
    int right = selRect.right;
    for (SelectLineBtnInfo& btn : m_btns) {
      btn.rcBtn = {right - kButtonWidth, btnTop, right, selRect.bottom};
      DrawButton(pDC, btn);
      right -= kButtonStep;
    }
  }
  pDC->SelectObject(oldPen);
  EndDrawingPass();
}

void CTradeGridCtrl::DrawButton(CDC* pDC, SelectLineBtnInfo& btn) {
  const CRect rc(btn.rcBtn);
  if (rc.IsRectEmpty()) return;
  CMemoryDC mem(pDC, &btn.rcBtn);
  CDC* dc = mem.GetSafeHdc() ? static_cast<CDC*>(&mem) : pDC;
  if (mem.GetSafeHdc()) dc->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), pDC, rc.left, rc.top, SRCCOPY);
  CFont copy;
  CFont* oldFont = nullptr;
  if (btn.pFont) {
    LOGFONTW lf{};
    btn.pFont->GetLogFont(&lf);
    copy.CreateFontIndirect(&lf);
    oldFont = dc->SelectObject(&copy);
  }
  COLORREF caption = dc->GetTextColor();
  if (btn.nHoverState == 0) {
    if (btn.crBk != 0xFFFFFFFF) dc->FillSolidRect(&rc, btn.crBk);
    caption = btn.crText;
  } else if (btn.nHoverState == 1) {
    dc->FillSolidRect(&rc, btn.crBkHover);
    caption = btn.bHover ? btn.crTextHover : btn.crText;
  }
  if (btn.crBorder != 0xFFFFFFFF) {
    CBrush frame(btn.crBorder);
    dc->FrameRect(&rc, &frame);
  }
  const CString& text = btn.strText;
  const CSize size = text.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(text, text.GetLength());
  const int midX = (rc.left + rc.right) / 2, midY = (rc.top + rc.bottom) / 2;
  CRect textRect = rc;
  if (!text.IsEmpty()) {
    switch (btn.nTextAlign) {
      case 0: textRect.left = rc.left, textRect.right = rc.left + size.cx; break;
      case 1: textRect.left = midX - size.cx / 2, textRect.right = midX + size.cx / 2; break;
      default: textRect.left = rc.right - size.cx, textRect.right = rc.right; break;
    }
    textRect.top = midY - size.cy / 2, textRect.bottom = midY + size.cy / 2;
  }
  if (btn.bShowImage && !btn.strImageKey[0].empty())
    NoteMissingPiece(L"Widgetry", L"trade grid button images (CTVPalette::GetBitmap)");
  btn.rcText = textRect;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(caption);
  RECT tr = textRect;
  dc->DrawText(text, text.GetLength(), &tr, btn.nTextAlign == 0 ? DT_LEFT : btn.nTextAlign == 1 ? DT_CENTER : DT_RIGHT);
  if (oldFont) dc->SelectObject(oldFont);
}

BOOL CTradeGridCtrl::RedrawSelectRowCell(const CTCellID& id, CDC* pDC) {
  RECT rc;
  if (!IsCellVisible(id) || !GetCellRect(id, &rc)) return FALSE;
  bool taken = false;
  if (!pDC) {
    pDC = GetDC();
    if (!pDC) {
      InvalidateAll();
      return FALSE;
    }
    taken = true;
  }
  if (CTGridCellBase* cell = CellToDraw(id.row, id.col)) {
    CRect upper(rc);
    upper.bottom = upper.bottom - (upper.bottom - upper.top) / 2;
    cell->DrawSelectedExtendMode(pDC, id.row, id.col, upper, TRUE);
  }
  if (taken) ReleaseDC();
  return TRUE;
}

int CTradeGridCtrl::OnLButtonDown(POINT pt) {
  for (const SelectLineBtnInfo& btn : m_btns) {
    if (::PtInRect(&btn.rcBtn, pt)) {
      SendMessageToParent(GetSelectRow(), btn.nID, TRADE_GRID_NM_BUTTON, 0);
      SkipMsg();
      return TRUE;
    }
  }
  return CTGridCtrl::OnLButtonDown(pt);
}

int CTradeGridCtrl::OnMouseMove(int x, int y, DWORD flags) {
  const POINT pt{x, y};
  bool changed = false;
  for (SelectLineBtnInfo& btn : m_btns) {
    const bool inside = ::PtInRect(&btn.rcBtn, pt) != 0;
    if (inside) {
      changed |= btn.nHoverState != 1;
      btn.nHoverState = btn.bHover = 1;
    } else {
      changed |= btn.nHoverState == 1;
      btn.nHoverState = btn.bHover = 0;
    }
  }
  if (changed) InvalidateAll();
  return CTGridCtrl::OnMouseMove(x, y, flags);
}

int CTradeGridCtrl::OnMouseLeave() { return CTGridCtrl::OnMouseLeave(); }

void CTradeGridCtrl::HoverRows(CTCellID cell, BOOL bRedraw) {
  const int row = cell.row == 0 ? -1 : cell.row;
  if (row == GetHoverRow()) return;
  const int old = GetHoverRow();
  SetHoverRow(row);
  if (!bRedraw) return;
  for (int r : {old, row}) {
    if (r < 0 || r >= GetRowCount() || r == GetSelectRow()) continue;
    for (int c = 0; c < GetColumnCount(); ++c) RedrawCell(r, c);
  }
}
