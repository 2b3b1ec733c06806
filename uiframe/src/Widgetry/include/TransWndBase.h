// Base of the translucent pop-ups of the trading widgets: the derived window draws its whole picture, with
// per-pixel alpha, into an off-screen 32-bit image that is handed to the system as a layered window.
// UI thread only.
#pragma once

#include "gfx/afxgdi.h"
#include "gfx/gditypes.h"
#include "mfc/wnd.h"

class CTransWndBase : public CWnd {
 public:
  using UpdateLayeredFn = BOOL (*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

  CTransWndBase();

  // Replaces the whole layered picture with what DrawContext draws now.
  void UpdateView();
  // Draws the whole picture onto `dc` (a 32-bit image cleared to transparent); nothing in the base.
  virtual void DrawContext(HDC dc, CRect rect);

 protected:
  int UpdateLayeredWnd(HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePosition, COLORREF key,
                       DWORD flags);
  void DrawColor(HDC dc, const RECT& rect, DWORD argb);
  void DrawRect(HDC dc, const RECT& rect, DWORD argb, int width);
  void DrawTextW(HDC dc, RECT& rect, const wchar_t* text, DWORD colour, CFont* font, UINT format);

  // Looked up once per process; null leaves every picture unshown.
  static UpdateLayeredFn s_pUpdateLayeredWindow;
  BLENDFUNCTION m_blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
};
