// Update regions, WM_PAINT, and the device contexts a window hands out.
// The window manager only collects what must be repainted and when; the DC
// itself is made by the surface backend (a DC on the window's backing image)
// and is NULL for a window without a surface.
#pragma once

#include "win/window.h"

struct HDC__;
struct HRGN__;
using HDC = HDC__*;
using HRGN = HRGN__*;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // TRUE when WM_ERASEBKGND left the background to the painter
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// RedrawWindow
#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOINTERNALPAINT 0x0010u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
#define RDW_NOFRAME 0x0800u

// Adds a client rectangle (NULL: the whole client area) to the update region;
// `erase` makes the next BeginPaint send WM_ERASEBKGND. When the window is
// visible and its thread's queue holds no posted message, its loop gets one
// WM_PAINT for the union of what was invalidated. WM_PAINT stays in the
// queue until the region is validated (BeginPaint, ValidateRect, or
// DefWindowProc's WM_PAINT). Any thread may call it.
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
// As InvalidateRect with the rectangles of a region (NULL: the whole client area).
BOOL InvalidateRgn(HWND hWnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
// The bounding box of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase);
// Copies the update region (client coordinates) into an existing region: NULLREGION (1) when empty,
// SIMPLEREGION (2) or COMPLEXREGION (3); ERROR (0) for an invalid window or region, or a window thread
// without a surface backend.
int GetUpdateRgn(HWND hWnd, HRGN region, BOOL erase);
// Sends WM_PAINT to the window at once when its update region is not empty.
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* rect, HRGN region, UINT flags);
// Takes the update region (validating it), hands a DC clipped to it, and
// sends WM_ERASEBKGND inside it when an erase was asked for. Hides the caret
// until EndPaint.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps);
// Shows what was painted.
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
// A DC on the whole client area, outside WM_PAINT; what is drawn stays on
// screen once the DC is released. Each GetDC needs one ReleaseDC; a second
// release of the same DC fails.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
// The window is shown only inside the region (client coordinates); the
// region then belongs to the system. NULL removes it.
int SetWindowRgn(HWND hWnd, HRGN region, BOOL redraw);
