// Window geometry, z-order, show and enabled state, rectangle helpers.
// Child windows are placed in their parent's client coordinates, top-level
// windows in screen coordinates; the window rectangle is the client area.
#pragma once

#include "win/rect.h"
#include "win/window.h"

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// SetWindowPos
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOCOPYBITS 0x0100u
#define SWP_NOOWNERZORDER 0x0200u
#define SWP_NOSENDCHANGING 0x0400u
#define SWP_ASYNCWINDOWPOS 0x4000u
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SYSCOMMAND
#define SC_SIZE 0xF000u
#define SC_MOVE 0xF010u
#define SC_MINIMIZE 0xF020u
#define SC_MAXIMIZE 0xF030u
#define SC_CLOSE 0xF060u
#define SC_RESTORE 0xF120u

// In the coordinates the window is placed in (see above).
BOOL GetWindowRect(HWND hWnd, LPRECT rc);
// Always (0, 0, width, height).
BOOL GetClientRect(HWND hWnd, LPRECT rc);
BOOL ClientToScreen(HWND hWnd, LPPOINT pt);
BOOL ScreenToClient(HWND hWnd, LPPOINT pt);
// From one window's client coordinates to another's (NULL: the screen).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// Sends WM_WINDOWPOSCHANGING (the WINDOWPOS may be changed there; a top-level
// window's size is first clamped by WM_GETMINMAXINFO), applies the change and
// sends WM_WINDOWPOSCHANGED, whose default sends WM_MOVE and WM_SIZE for what
// changed. SWP_SHOWWINDOW/SWP_HIDEWINDOW show or hide it (without
// WM_SHOWWINDOW, which only ShowWindow sends). A shown top-level window is
// activated unless SWP_NOACTIVATE or WS_EX_NOACTIVATE. Negative sizes count
// as 0. From another thread the call waits for the window's thread.
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hWnd);
// Returns whether the window was visible before. Showing: WM_SHOWWINDOW(TRUE),
// the position messages, activation of a top-level window for the commands
// that activate, then a repaint of the whole client area. Hiding moves focus
// and activation away from it. SW_MAXIMIZE/SW_MINIMIZE/SW_RESTORE keep the
// normal position to come back to.
BOOL ShowWindow(HWND hWnd, int cmdShow);
// WS_VISIBLE of the window and all its ancestors.
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);

#define SPI_GETWORKAREA 0x0030
// SPI_GETWORKAREA only: the work area of the primary screen into the RECT at param.
BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID param, UINT winIni);
// Returns whether it was disabled before; sends WM_ENABLE on a change. A
// disabled window gets no mouse or keyboard input and loses focus.
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL IsWindowEnabled(HWND hWnd);
// The deepest visible, enabled window of the calling thread under a screen point.
HWND WindowFromPoint(POINT pt);
// The visible child of `parent` under a point in its client coordinates, the
// parent itself when none, NULL outside.
HWND ChildWindowFromPoint(HWND parent, POINT pt);
