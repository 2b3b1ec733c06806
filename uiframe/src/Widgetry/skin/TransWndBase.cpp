#include "TransWndBase.h"

#include <cstring>

#include "gfx/gdi.h"
#include "gfx/gdiplus.h"
#include "ui/layered.h"
#include "win/paint.h"
#include "win/windowpos.h"

CTransWndBase::UpdateLayeredFn CTransWndBase::s_pUpdateLayeredWindow = nullptr;

CTransWndBase::CTransWndBase() {
  // The window layer of this platform is linked in, so the lookup is the function itself.
  static const bool looked_up = [] {
    s_pUpdateLayeredWindow = &::UpdateLayeredWindow;
    return true;
  }();
  (void)looked_up;
}

void CTransWndBase::DrawContext(HDC, CRect) {}

int CTransWndBase::UpdateLayeredWnd(HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePosition,
                                    COLORREF key, DWORD) {
  if (!s_pUpdateLayeredWindow) return 0;
  return s_pUpdateLayeredWindow(m_hWnd, screen, position, size, source, sourcePosition, key, &m_blend, ULW_ALPHA);
}

void CTransWndBase::UpdateView() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  SIZE size{client.right - client.left, client.bottom - client.top};
  if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);
  HDC wndDc = ::GetDC(m_hWnd);
  if (!wndDc) return;
  HDC memDc = ::CreateCompatibleDC(wndDc);
  if (!memDc) {
    ::ReleaseDC(m_hWnd, wndDc);
    return;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = size.cy;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP image = size.cx > 0 && size.cy > 0 ? ::CreateDIBSection(memDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                                             : nullptr;
  if (!image || !bits) {
    if (image) ::DeleteObject(image);
    ::DeleteDC(memDc);
    ::ReleaseDC(m_hWnd, wndDc);
    return;
  }
  std::memset(bits, 0, static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4);
  HGDIOBJ old = ::SelectObject(memDc, image);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  DrawContext(memDc, CRect(0, 0, window.right - window.left, window.bottom - window.top));
  POINT position{window.left, window.top}, origin{0, 0};
  UpdateLayeredWnd(wndDc, &position, &size, memDc, &origin, 0, 0);
  ::SelectObject(memDc, old);
  ::DeleteObject(image);
  ::DeleteDC(memDc);
  ::ReleaseDC(m_hWnd, wndDc);
}

void CTransWndBase::DrawColor(HDC dc, const RECT& rect, DWORD argb) {
  if (argb < 0x01000000u) return;  // fully transparent
  Gdiplus::Graphics graphics(dc);
  Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
  graphics.FillRectangle(&brush, static_cast<Gdiplus::REAL>(rect.left), static_cast<Gdiplus::REAL>(rect.top),
                         static_cast<Gdiplus::REAL>(rect.right - rect.left),
                         static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
}

void CTransWndBase::DrawRect(HDC dc, const RECT& rect, DWORD argb, int width) {
  Gdiplus::Graphics graphics(dc);
  Gdiplus::Pen pen(Gdiplus::Color(argb), static_cast<Gdiplus::REAL>(width));
  // The stroke lies inside the rectangle: a centred pen moved in by half its extra width.
  const Gdiplus::REAL in = width > 1 ? static_cast<Gdiplus::REAL>(width - 1) / 2 : 0;
  graphics.DrawRectangle(&pen, static_cast<Gdiplus::REAL>(rect.left) + in, static_cast<Gdiplus::REAL>(rect.top) + in,
                         static_cast<Gdiplus::REAL>(rect.right - rect.left - 1) - 2 * in,
                         static_cast<Gdiplus::REAL>(rect.bottom - rect.top - 1) - 2 * in);
}

void CTransWndBase::DrawTextW(HDC dc, RECT& rect, const wchar_t* text, DWORD colour, CFont* font, UINT format) {
  if (!font || !font->m_hObject || !text) return;
  LOGFONTW lf{};
  font->GetLogFont(&lf);
  Gdiplus::Graphics graphics(dc);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  Gdiplus::Font gdiFont(dc, &lf);
  // Never fully opaque, as the layered pictures expect of text.
  Gdiplus::SolidBrush brush{Gdiplus::Color(0xFE, static_cast<BYTE>((colour >> 16) & 0xFF),
                                           static_cast<BYTE>((colour >> 8) & 0xFF), static_cast<BYTE>(colour & 0xFF))};
  Gdiplus::StringFormat sf(*Gdiplus::StringFormat::GenericTypographic());
  sf.SetFormatFlags(0);
  sf.SetAlignment((format & 0x1) ? Gdiplus::StringAlignmentCenter
                  : (format & 0x2) ? Gdiplus::StringAlignmentFar
                                   : Gdiplus::StringAlignmentNear);
  sf.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rect.left), static_cast<Gdiplus::REAL>(rect.top),
                              static_cast<Gdiplus::REAL>(rect.right - rect.left),
                              static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
  graphics.DrawString(text, -1, &gdiFont, layout, &sf, &brush);
}
