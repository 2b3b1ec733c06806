// The seam between the headless window manager and the window system.
// The window manager keeps every window's state (tree, rectangles, styles,
// focus, capture, update regions) and works alone when no backend is
// installed. The UI library installs a backend on its thread; from then on
// visible windows of that thread get a surface, and the window manager tells
// the backend about every change after recording it. The backend is called
// on its own thread only; a change made from another thread is carried out
// on the window's thread (the call waits, as on the original platform).
#pragma once

#include <string>
#include <vector>

#include "win/paint.h"
#include "win/window.h"

namespace pf {

class SurfaceBackend {
 public:
  virtual ~SurfaceBackend() = default;

  // Lifetime. CreateSurface comes when a window first becomes visible (or is
  // made visible) and its parent has a surface; children come after their
  // parent. DestroySurface comes before WM_NCDESTROY, children first.
  virtual void CreateSurface(HWND hWnd) = 0;
  virtual void DestroySurface(HWND hWnd) = 0;

  // The window table already holds the new state; read it through the API.
  virtual void ApplyGeometry(HWND hWnd) = 0;
  virtual void ApplyVisible(HWND hWnd) = 0;
  virtual void ApplyParent(HWND hWnd) = 0;
  virtual void ApplyZOrder(HWND hWnd) = 0;
  // Enabled state, WS_EX_TOPMOST/TOOLWINDOW/LAYERED, maximized/minimized.
  virtual void ApplyStyle(HWND hWnd) = 0;
  virtual void ApplyText(HWND hWnd) = 0;
  virtual void ApplyFocus(HWND focus) = 0;
  virtual void ApplyActive(HWND active) = 0;
  virtual void ApplyCapture(HWND capture) = 0;

  // Drawing on the window's backing image: a DC clipped to `region` (client
  // coordinates), shown when the paint ends or the DC is released.
  virtual HDC BeginPaint(HWND hWnd, const std::vector<RECT>& region) = 0;
  virtual void EndPaint(HWND hWnd, HDC hdc, const RECT& painted) = 0;
  virtual HDC GetDC(HWND hWnd) = 0;
  // false when hdc is not a DC this window handed out (or was released).
  virtual bool ReleaseDC(HWND hWnd, HDC hdc) = 0;
  // DefWindowProc's WM_ERASEBKGND: fills the paint region with the brush.
  virtual bool EraseBackground(HWND hWnd, HDC hdc, HBRUSH brush) = 0;
  // The rectangles of a region object; false for an invalid region.
  virtual bool RegionRects(HRGN region, std::vector<RECT>* rects) = 0;
  // Makes an existing region object the union of `rects`; false when the backend cannot.
  virtual bool SetRegionRects(HRGN, const std::vector<RECT>&) { return false; }
  // NULL removes the region; the backend owns (and deletes) a region given.
  virtual bool SetRegion(HWND hWnd, HRGN region) = 0;

  // The work area of the screen the window is on (maximized size).
  virtual RECT WorkArea(HWND hWnd) = 0;
  // DefWindowProc's WM_NCLBUTTONDOWN on HTCAPTION or a sizing border.
  virtual void StartSystemMove(HWND hWnd, int hitTest) = 0;
  // DefWindowProc's WM_SETCURSOR: the cursor for a hit-test code.
  virtual void SetDefaultCursor(HWND hWnd, int hitTest, HCURSOR classCursor) = 0;

  // The text the input method committed for the WM_IME_COMPOSITION being
  // handled (DefWindowProc turns it into WM_IME_CHAR, then WM_CHAR).
  virtual std::wstring ImeResult(HWND hWnd) = 0;

  // Runs the window system's pending events; with waitMs > 0 first waits up
  // to waitMs (INFINITE: no limit) for one. Called by GetMessage/PeekMessage
  // of the backend's thread without the queue's lock.
  virtual void Pump(DWORD waitMs) = 0;
};

// Installs the backend for the calling thread (NULL removes it). One backend
// at a time; windows made before it stay surfaceless until next shown.
void SetSurfaceBackend(SurfaceBackend* backend);
// The thread the backend was installed on, 0 when none.
DWORD SurfaceThreadId();
bool HasSurface(HWND hWnd);
// The class brush and cursor the window was made with.
HBRUSH GetClassBackground(HWND hWnd);
HCURSOR GetClassCursor(HWND hWnd);
UINT GetClassStyle(HWND hWnd);
// The stored window text, without asking the window procedure.
std::wstring WindowTextOf(HWND hWnd);

}  // namespace pf
