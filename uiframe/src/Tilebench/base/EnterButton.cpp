#include "EnterButton.h"

#include "SkinServices.h"

void TEnterButton::PaintText(CLightCanvas* canvas, const RECT& rect) {
  m_rcEnterImage = {0, 0, 0, 0};
  COLORREF colour = m_crText[0];
  if (IsEnable()) {
    if ((m_dwState & kStatePressed) && m_crText[2] != kUnset) colour = m_crText[2];
    else if ((m_dwState & kStateHover) && m_crText[1] != kUnset) colour = m_crText[1];
  } else if (m_crText[3] != kUnset) {
    colour = m_crText[3];
  }
  const CString caption = Caption();
  if (caption.IsEmpty()) return;
  CDC* dc = canvas->GetDC();
  if (m_pFont && m_pFont->m_hObject && dc && dc->GetSafeHdc()) {
    LOGFONTW lf{};
    m_pFont->GetLogFont(&lf);
    canvas->SelectFont(lf);
  }
  canvas->SetBkMode(TRANSPARENT);
  canvas->SetTextColor(colour);
  canvas->DrawText(caption.GetString(), &rect, m_nFormat, nullptr);
  if (!dc) return;
  const SIZE size = dc->GetTextExtent(caption.GetString(), caption.GetLength());
  if (!m_spEnterImage) return;
  int cell = 0;
  if (m_dwState & kStatePressed) cell = 2;
  else if (m_dwState & kStateHover) cell = 1;
  RECT box = rect;
  box.left = rect.right - size.cx - SkinServices::Scale(20);
  if (CLightCanvas::DrawImage(dc, m_spEnterImage.get(), &box, cell, 4, 1).cx > 0) m_rcEnterImage = box;
}
