#include "VZObserver.h"

void VZGroup1::NotifyDraw(CMemDC& dc) {
  for (VZObserver1* part : m_parts) part->OnDraw(dc);
}

bool VZGroup1::OnLbuttonDown(CPoint point) {
  for (VZObserver1* part : m_parts)
    if (part->OnLButtonDown(point)) return true;
  return false;
}

void VZRichText::OnDraw(CMemDC& dc) {
  if (!m_bShown) return;
  int x = m_rcPos.left;
  for (const Piece& piece : m_pieces) {
    CFont* oldFont = piece.font ? dc.SelectObject(piece.font) : nullptr;
    const COLORREF oldColour = dc.SetTextColor(piece.colour);
    CRect rc(x, m_rcPos.top, m_rcPos.right, m_rcPos.bottom);
    dc.DrawText(piece.text, &rc, DT_CALCRECT);
    dc.DrawText(piece.text, &rc, 0);
    x += rc.Width();
    if (oldFont) dc.SelectObject(oldFont);
    dc.SetTextColor(oldColour);
  }
}
