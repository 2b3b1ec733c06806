#include "LightCanvas.h"

#include <cmath>

#include "SkinServices.h"

int CLightCanvas::SetBkMode(int mode) {
  if (!m_pDC) return 0;
  const int previous = m_pDC->SetBkMode(mode);
  if (m_nSavedBkMode == 0) m_nSavedBkMode = previous;
  return previous;
}

COLORREF CLightCanvas::SetTextColor(COLORREF colour) {
  if (!m_pDC) return CLR_INVALID;
  const COLORREF previous = m_pDC->SetTextColor(colour);
  if (m_crSavedText == CLR_INVALID) m_crSavedText = previous;
  return previous;
}

COLORREF CLightCanvas::SetBkColor(COLORREF colour) {
  if (!m_pDC) return CLR_INVALID;
  const COLORREF previous = m_pDC->SetBkColor(colour);
  if (m_crSavedBk == CLR_INVALID) m_crSavedBk = previous;
  return previous;
}

void CLightCanvas::SaveFont(HGDIOBJ previous) {
  if (!m_hSavedFont) m_hSavedFont = previous;
}

int CLightCanvas::SelectFont(const LOGFONTW& lf) {
  if (!m_pDC) return 0;
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&lf)) return 0;
  SaveFont(m_pDC->SelectObject(static_cast<HGDIOBJ>(font->m_hObject)));
  m_fonts.push_back(std::move(font));
  return 1;
}

int CLightCanvas::SelectFont(CFont* font) {
  if (!m_pDC || !font || !font->m_hObject) return 0;
  SaveFont(m_pDC->SelectObject(static_cast<HGDIOBJ>(font->m_hObject)));
  return 1;
}

void CLightCanvas::RestoreObjects() {
  if (m_pDC) {
    if (m_hSavedFont) m_pDC->SelectObject(m_hSavedFont);
    if (m_nSavedBkMode) m_pDC->SetBkMode(m_nSavedBkMode);
    if (m_crSavedBk != CLR_INVALID) m_pDC->SetBkColor(m_crSavedBk);
    if (m_crSavedText != CLR_INVALID) m_pDC->SetTextColor(m_crSavedText);
  }
  m_hSavedFont = nullptr;
  m_nSavedBkMode = 0;
  m_crSavedBk = m_crSavedText = CLR_INVALID;
  m_fonts.clear();  // deselected above, so the delete is not refused
  m_pMemDC.reset();
}

int CLightCanvas::FillRectWithBorder(const RECT* rect, COLORREF frame, COLORREF fill) {
  if (!m_pDC || !rect) return 0;
  const COLORREF background = m_pDC->GetBkColor();
  if (fill != CLR_INVALID) m_pDC->FillSolidRect(rect, fill);
  if (frame != CLR_INVALID) {
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    m_pDC->Draw3dRect(rect->left, rect->top, w, h, frame, frame);
  }
  m_pDC->SetBkColor(background);
  return 1;
}

SIZE CLightCanvas::DrawImage(CDC* dc, Gdiplus::Image* image, const RECT* rect, int index, int count, int align) {
  if (!image || !dc || !rect || count <= 0) return {0, 0};
  CComPtr<CSysDPI> dpi = SkinServices::Dpi();
  if (!dpi) return {0, 0};
  const float frameWidth = static_cast<float>(image->GetWidth()) / static_cast<float>(count);
  const float imageHeight = static_cast<float>(image->GetHeight());
  float factor = 1.0f;
  if (dpi->m_nScaleMode != 0)
    factor = 0.01f * static_cast<float>(dpi->m_nScaleMode == 1 ? dpi->m_nFirstScalePercent : dpi->m_nScalePercent);
  // Above 100 % the palette hands out double-size pictures.
  if (dpi->m_nScalePercent > 100) factor *= 0.5f;
  const int drawnW = static_cast<int>(std::roundf(factor * frameWidth));
  const int drawnH = static_cast<int>(std::roundf(factor * imageHeight));
  const int rectW = rect->right - rect->left, rectH = rect->bottom - rect->top;
  int dx = 0;
  if (align == 0) dx = static_cast<int>((rectW - drawnW) * 0.5);
  else if (align == 2) dx = std::max(rectW - drawnW, 0);
  const int dy = (rectH - drawnH) / 2;
  Gdiplus::Graphics graphics(dc->GetSafeHdc());
  graphics.DrawImage(image, Gdiplus::Rect(rect->left + dx, rect->top + dy, drawnW, drawnH),
                     static_cast<INT>(static_cast<float>(index) * frameWidth), 0, static_cast<INT>(frameWidth),
                     static_cast<INT>(imageHeight), Gdiplus::UnitPixel);
  return {drawnW, drawnH};
}

int CLightCanvas::EnsureMemoryDC() {
  if (!m_pDC || !m_pDC->GetSafeHdc()) return 0;
  if (m_pMemDC) return 1;
  auto mem = std::make_unique<CDC>();
  if (!mem->CreateCompatibleDC(m_pDC)) return 0;
  m_pMemDC = std::move(mem);
  return 1;
}

int CLightCanvas::DrawBitmap(int x, int y, CBitmap* bitmap, COLORREF transparent) {
  if (!m_pDC || !bitmap || !bitmap->m_hObject || !EnsureMemoryDC()) return 0;
  BITMAP bm{};
  bitmap->GetBitmap(&bm);
  return DrawBitmapPart(x, y, bm.bmWidth, bm.bmHeight, bitmap, 0, 0, bm.bmWidth, bm.bmHeight, transparent);
}

int CLightCanvas::DrawBitmapPart(int x, int y, int width, int height, CBitmap* bitmap, int sx, int sy, int sw, int sh,
                                 COLORREF transparent) {
  if (!m_pDC || !bitmap || !bitmap->m_hObject || !EnsureMemoryDC()) return 0;
  CBitmap* old = m_pMemDC->SelectObject(bitmap);
  if (transparent == CLR_INVALID)
    m_pDC->StretchBlt(x, y, width, height, m_pMemDC.get(), sx, sy, sw, sh, SRCCOPY);
  else
    m_pDC->TransparentBlt(x, y, width, height, m_pMemDC.get(), sx, sy, sw, sh, transparent);
  m_pMemDC->SelectObject(old);
  return 1;
}

int CLightCanvas::StretchBitmap(int x, int y, int width, int height, CBitmap* bitmap, COLORREF transparent) {
  if (!bitmap || !bitmap->m_hObject) return 0;
  BITMAP bm{};
  bitmap->GetBitmap(&bm);
  return DrawBitmapPart(x, y, width, height, bitmap, 0, 0, bm.bmWidth, bm.bmHeight, transparent);
}

int CLightCanvas::DrawText(const wchar_t* text, const RECT* rect, UINT format, CFont* font) {
  if (!m_pDC || !text || !rect) return 0;
  HGDIOBJ old = nullptr;
  if (font && font->m_hObject) old = m_pDC->SelectObject(static_cast<HGDIOBJ>(font->m_hObject));
  RECT r = *rect;
  const int result = m_pDC->DrawText(text, &r, format);
  if (old) m_pDC->SelectObject(old);
  return result;
}
