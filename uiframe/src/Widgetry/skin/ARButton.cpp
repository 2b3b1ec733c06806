#include "ARButton.h"

#include "SkinCanvas.h"
#include "mfc/dcwnd.h"

IMPLEMENT_DYNAMIC(CARButton, CExButton)

// Nothing of its own: the mouse is CExButton's.
BEGIN_MESSAGE_MAP(CARButton, CExButton)
END_MESSAGE_MAP()

void CARButton::SetImage(CString normal, CString hover, CString pressed, CString disabled) {
  ParseImageDescription(normal, &m_imgNormal);
  ParseImageDescription(hover, &m_imgHover);
  ParseImageDescription(pressed, &m_imgPressed);
  ParseImageDescription(disabled, &m_imgDisabled);
}

void CARButton::SetImage_DPI(CString key, RECT rect, int count) {
  m_rcDpiImage = rect;
  m_nDpiFrames = count;
  m_spDpiImage = PaletteImages::GetPngGdiPlus(key.GetString());
}

std::shared_ptr<ATL::CImage> CARButton::GetImage(CRect& source, CRect& dest) {
  const StateImage* record = &m_imgNormal;
  if (m_hWnd && !IsWindowEnabled()) record = &m_imgDisabled;
  else if (GetBtnState() == EXBTN_HOVER) record = &m_imgHover;
  else if (GetBtnState() == EXBTN_PRESSED) record = &m_imgPressed;
  if (record->key.IsEmpty()) record = &m_imgNormal;
  source = record->source;
  dest = record->dest;
  return PaletteImages::GetPng(record->key.GetString());
}

void CARButton::DrawImage_DPI(CDC* dc) {
  int index = 0;
  if (m_hWnd && !IsWindowEnabled()) index = 3;
  else if (GetBtnState() == EXBTN_HOVER) index = 1;
  else if (GetBtnState() == EXBTN_PRESSED) index = 2;
  widgetry::CLightCanvas::DrawImage(dc, m_spDpiImage.get(), &m_rcDpiImage, index, m_nDpiFrames, 0);
}

void CARButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const CRect item(dis->rcItem);
  if ((GetExStyle() & WS_EX_TRANSPARENT) && GetParent()) {
    auto brush = reinterpret_cast<HBRUSH>(GetParent()->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dis->hDC),
                                                                   reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush) ::FillRect(dis->hDC, &item, brush);
  }
  widgetry::CLightCanvas canvas(dc);
  canvas.SetBkMode(TRANSPARENT);
  DWORD text = kUnset, background = kUnset, frame = kUnset;
  GetDrawColor(text, background, frame);
  if (background != kUnset) canvas.FillRectWithBorder(&item, kUnset, background);

  if (m_spDpiImage) {
    DrawImage_DPI(dc);
  } else {
    CRect source, dest;
    // Held until drawn: the palette may drop its cache meanwhile.
    if (std::shared_ptr<ATL::CImage> image = GetImage(source, dest)) {
      if (source.IsRectEmpty())
        image->Draw(dis->hDC, item.left, item.top);
      else
        image->Draw(dis->hDC, item.left + dest.left, item.top + dest.top, dest.Width(), dest.Height(), source.left,
                    source.top, source.Width(), source.Height());
    }
  }

  CString caption;
  GetWindowText(caption);
  CFont* font = GetFont();
  if (caption.IsEmpty() || !font) return;
  const CRect box(item.left + m_rcTextPadding.left, item.top + m_rcTextPadding.top,
                  item.right - m_rcTextPadding.right, item.bottom - m_rcTextPadding.bottom);
  LOGFONTW lf{};
  font->GetLogFont(&lf);
  canvas.SelectFont(lf);
  canvas.SetTextColor(text);
  canvas.DrawText(caption.GetString(), &box, m_nTextFormat, nullptr);
}
