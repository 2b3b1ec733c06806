#include "GridCellElements.h"

#include <algorithm>

#include "GridPaint.h"
#include "TradeTipWnd.h"

namespace {

SIZE BitmapSize(CBitmap* bmp) {
  BITMAP bm{};
  if (bmp) bmp->GetBitmap(&bm);
  return {bm.bmWidth, bm.bmHeight};
}

}  // namespace

void TGridCombiBtns::DrawItem(CTGridCellBase*, CDC* pDC, CRect rect, bool selected, int, int) {
  DrawCellBmp(pDC, m_bRunning ? m_pause : m_resume, rect, selected);
  DrawCellBmp(pDC, m_modify, rect, selected);
  DrawCellBmp(pDC, m_delete, rect, selected);
}

void TGridCombiBtns::DrawCellBmp(CDC* pDC, __GV_BTNS& btn, CRect rect, bool selected) {
  CBitmap* bmp = selected ? btn.pBmpSelected : btn.pBmp;
  const int x = rect.left + btn.nOffsetX;
  if (!pDC || !bmp || x >= rect.right) return;
  const SIZE size = BitmapSize(bmp);
  const int y = rect.Height() >= size.cy ? rect.top + (rect.Height() - size.cy) / 2 : rect.top;
  const int w = std::min<int>(size.cx, rect.right - x), h = std::min<int>(size.cy, rect.Height());
  if (w > 0 && h > 0) gridpaint::BlackKeyedBitmap(pDC, bmp, x, y, w, h);
}

bool TGridCombiBtns::PtInRect(__GV_BTNS& btn, CRect rect, CPoint pt) {
  if (!btn.pBmp) return false;
  const SIZE size = BitmapSize(btn.pBmp);
  const int x = rect.left + btn.nOffsetX;
  const int top = rect.Height() >= size.cy ? rect.top + (rect.Height() - size.cy) / 2 : rect.top;
  // The hit box reaches down to the cell's bottom.
  return CRect(x, top, x + size.cx, rect.bottom).PtInRect(pt) != 0;
}

void TGridCombiBtns::OnLButtonDown(int row, CRect rect, CPoint pt) {
  __GV_BTNS* buttons[] = {m_bRunning ? &m_pause : &m_resume, &m_modify, &m_delete};
  for (int i = 0; i < 3; ++i) {
    if (PtInRect(*buttons[i], rect, pt)) {
      m_onClick(row, i);
      return;
    }
  }
}

TGridRiskTip::TGridRiskTip() {
  if (CTradeTipWnd* tip = CTradeTipWnd::GetInstance()) {
    tip->SetBKColor(L"Frame.Tip.Bk");
    tip->SetBorderColor(L"Frame.Tip.Border");
    tip->SetToolTipColor(L"Frame.Tip.Text");
    tip->Hide();
  }
}

void TGridRiskTip::HideTipDlg() {
  if (CTradeTipWnd* tip = CTradeTipWnd::GetInstance()) tip->Hide();
}

void TGridRiskTip::DrawItem(CTGridCellBase* cell, CDC* pDC, CRect rect, bool, int row, int col) {
  if (!cell || !pDC) return;
  CRect textRect = rect;
  cell->DrawCellText(pDC, textRect, row, col);
  if (m_pImage && pDC->GetSafeHdc())
    m_pImage->Draw(pDC->GetSafeHdc(), rect.left + 50, rect.top + (rect.Height() - m_pImage->GetHeight()) / 2);
}

void TGridRiskTip::OnMouseMove(int row, CRect rect, CPoint pt) {
  const CRect area(rect.left + m_nTipLeft, rect.top + m_nTipTop, rect.left + m_nTipRight, rect.top + m_nTipBottom);
  if (!area.PtInRect(pt)) {
    HideTipDlg();
    return;
  }
  CTradeTipWnd* tip = CTradeTipWnd::GetInstance();
  if (!tip) return;
  tip->SetCurrentIndex(0);
  const CString text = m_getTip(row);
  if (text.IsEmpty()) return;
  tip->SetTipText(text + L"\n");
  tip->RelayEvent(WM_MOUSEMOVE, pt, true, true);
  tip->SetCurrentIndex(-1);
  tip->SetBKColor(L"Frame.Tip.Bk");
  tip->SetBorderColor(L"Frame.Tip.Border");
}
