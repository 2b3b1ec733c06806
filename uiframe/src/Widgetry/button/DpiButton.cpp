#include "DpiButton.h"

#include "PaletteImages.h"
#include "gfx/gdi.h"
#include "gfx/gdiplus.h"
#include "win/message.h"

int CDpiButton::GetImageSourceStart() const {
  if (m_hWnd && !::IsWindowEnabled(m_hWnd)) return m_nFrames >= 4 ? 3 : 0;
  switch (GetBtnState()) {
    case EXBTN_HOVER:
      return m_nFrames > 1 ? 1 : 0;
    case EXBTN_PRESSED:
      return m_nFrames >= 3 ? 2 : 0;
    default:
      return 0;
  }
}

void CDpiButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  const CRect item(dis->rcItem);
  if ((GetExStyle() & WS_EX_TRANSPARENT) && GetParent()) {
    auto brush = reinterpret_cast<HBRUSH>(GetParent()->SendMessage(
        WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dis->hDC), reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush) ::FillRect(dis->hDC, &item, brush);
  }
  if (!m_bDoubleBuffer) {
    Draw(dis->hDC, item);
    return;
  }
  HDC mem = ::CreateCompatibleDC(dis->hDC);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dis->hDC, item.right, item.bottom);
  HGDIOBJ old = ::SelectObject(mem, bitmap);
  // Start from what is on screen so a transparent face keeps what is behind it.
  ::BitBlt(mem, item.left, item.top, item.Width(), item.Height(), dis->hDC, item.left, item.top, SRCCOPY);
  Draw(mem, item);
  ::BitBlt(dis->hDC, item.left, item.top, item.Width(), item.Height(), mem, item.left, item.top, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(mem);
}

void CDpiButton::Draw(HDC hdc, const CRect& rect) {
  CDC* dc = CDC::FromHandle(hdc);
  dc->SetBkMode(TRANSPARENT);
  DWORD text = kUnset, background = kUnset, border = kUnset;
  GetDrawColor(text, background, border);
  if (background != kUnset) dc->FillSolidRect(&rect, background);
  if (border != kUnset) dc->Draw3dRect(&rect, border, border);

  const int icon = ::MulDiv(m_nIconSize, m_nDpiScale, 100);
  int imageX = 0;
  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) {
    CFont copy;
    HGDIOBJ oldFont = nullptr;
    if (CFont* font = GetFont()) {
      LOGFONTW lf{};
      font->GetLogFont(&lf);
      copy.CreateFontIndirect(&lf);
      oldFont = ::SelectObject(hdc, copy.GetSafeHandle());
    }
    dc->SetTextColor(text);  // the state's colour, the normal one when unset (the base's choice)
    CRect textRect = rect;
    if (m_rcImagePadding.left != 0) {
      imageX = m_rcImagePadding.left;
      textRect.left += m_rcImagePadding.left + m_rcImagePadding.right + icon;
    } else if (m_rcImagePadding.right == 0) {
      if (m_rcTextPadding.left != 0) {
        textRect.left += m_rcTextPadding.left;
      } else {
        const int w = dc->GetTextExtent(caption).cx;
        imageX = (rect.right - w - rect.left - icon) / 2;
        textRect.left = rect.left + icon + imageX;
      }
    } else {
      textRect.left += m_rcImagePadding.right + icon;
    }
    dc->DrawText(caption, &textRect, m_nTextFormat);
    if (oldFont) ::SelectObject(hdc, oldFont);
  } else {
    imageX = (rect.right - rect.left - icon) / 2;
  }

  if (m_strImage.IsEmpty()) return;
  std::shared_ptr<Gdiplus::Image> image = PaletteImages::GetPngGdiPlus(m_strImage.GetString());
  if (!image) return;
  const int side = m_nDpiScale > 100 ? m_nIconSize * 2 : m_nIconSize;
  Gdiplus::Graphics graphics(hdc);
  graphics.DrawImage(image.get(), Gdiplus::Rect(imageX, (rect.bottom - rect.top - icon) / 2, icon, icon),
                     GetImageSourceStart() * side, 0, side, side, Gdiplus::UnitPixel);
}
