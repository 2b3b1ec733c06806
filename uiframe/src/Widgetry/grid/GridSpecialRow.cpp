// The special button row: one extra row at the bottom of the grid with a text or an image button.
#include <algorithm>

#include "GlobalEnv.h"
#include "GridCtrl.h"
#include "SysDPI.h"

namespace {

CSysDPI* Dpi() {
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  return env ? dynamic_cast<CSysDPI*>(env->m_pSysDPI.p) : nullptr;
}

}  // namespace

void CTGridCtrl::SetSpecialBtnText(const CString& text, const DWORD& format) {
  if (text == m_strSpecialText) return;
  m_strSpecialText = text;
  m_nSpecialFormat = format;
  m_nSpecialState = 0;
  m_rcSpecialBtn = {};
}

void CTGridCtrl::SetSpecialState(int state) {
  if (state == m_nSpecialState) return;
  m_nSpecialState = state;
  if (!::IsRectEmpty(&m_rcSpecialBtn)) Invalidate(&m_rcSpecialBtn);
}

void CTGridCtrl::DrawSpecialButton(CDC* pDC) {
  m_rcSpecialBtn = {};
  if (m_nSpecialModel == 0 || m_nRows == 0) return;
  RECT draw;
  GetDrawRect(&draw);
  const int lastRow = m_nRows - 1;
  if (m_nSpecialModel == SPECIAL_TEXT_BUTTON) {
    RECT c{};
    bool found = false;
    for (int col = 0; col < m_nCols && !found; ++col) found = GetCellRect(lastRow, col, &c) != 0;
    if (!found || c.top >= draw.bottom) return;
    const int right = draw.right - m_rcSpecialPadding.right;
    m_rcSpecialBtn = {right - m_nSpecialWidth, c.top + m_rcSpecialPadding.top, right, c.bottom};
    const int colour = (m_nSpecialState & 0x10) ? 2 : (m_nSpecialState & 0x01) ? 1 : 0;
    pDC->SetTextColor(m_crSpecial[colour]);
    CFont* old = m_pSpecialFont ? pDC->SelectObject(m_pSpecialFont) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    if (GetRowCount() > 1) {
      RECT rc = m_rcSpecialBtn;
      pDC->DrawText(m_strSpecialText, m_strSpecialText.GetLength(), &rc, m_nSpecialFormat);
    }
    if (old) pDC->SelectObject(old);
  } else if (m_nSpecialModel == SPECIAL_IMAGE_BUTTON) {
    RECT c;
    if (GetRowCount() < 2 || !GetCellRect(lastRow, 0, &c) || c.top >= draw.bottom) return;
    CSysDPI* dpi = Dpi();
    const int size = dpi ? dpi->Scale(16) : 16;
    const int cw = c.right - c.left + 1, ch = c.bottom - c.top + 1;
    const int x = c.left + std::max(0, (cw - size) / 2), y = c.top + std::max(0, (ch - size) / 2);
    m_rcSpecialBtn = {x, y, x + size, y + size};
    if (!m_pSpecialImage) return;
    const int frame = dpi && dpi->GetScalePercent() > 100 ? 32 : 16;
    const int index = (m_nSpecialState & 0x10) ? 2 : (m_nSpecialState & 0x01) ? 1 : 0;
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.DrawImage(m_pSpecialImage, Gdiplus::Rect(x, y, size, size), index * frame, 0, frame, frame, Gdiplus::UnitPixel);
  }
}

