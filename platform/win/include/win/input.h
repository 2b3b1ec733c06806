// Keyboard focus, activation, mouse capture, key state and mouse tracking.
// Like the original platform, each thread keeps its own focus, active window,
// capture and key state; they name windows of that thread only.
#pragma once

#include "win/window.h"

// Virtual-key codes
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F12 0x7B
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_PROCESSKEY 0xE5

// Mouse message wParam
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u

#define WHEEL_DELTA 120
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }

// WM_ACTIVATE wParam
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// WM_NCHITTEST results
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// TrackMouseEvent
#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_CANCEL 0x80000000u
#define HOVER_DEFAULT 0xFFFFFFFFu
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// Gives a window of the calling thread the keyboard focus: WM_KILLFOCUS to the
// old focus, then WM_SETFOCUS to the new one; activates its top-level window
// first when that is not active. Returns the previous focus; NULL (with an
// error) for a window that is gone, disabled or of another thread. NULL
// removes the focus.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Activates a top-level window of the calling thread: WM_NCACTIVATE(FALSE)
// and WM_ACTIVATE(WA_INACTIVE) to the old active window, WM_NCACTIVATE(TRUE)
// and WM_ACTIVATE(WA_ACTIVE) to the new one, whose default focuses it.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
// Mouse input goes to this window, coordinates in its client area, until
// released; WM_CAPTURECHANGED to the window that loses it.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();
// High bit: down; low bit: toggled (Caps Lock and the like). As of the
// keyboard or mouse message the thread's window procedures were last given
// (posted ones included); VK_SHIFT/VK_CONTROL/VK_MENU also answer for their
// left and right keys.
SHORT GetKeyState(int vk);
// As the input arrived from the window system, ahead of the queue.
SHORT GetAsyncKeyState(int vk);
// TME_LEAVE: one WM_MOUSELEAVE when the mouse leaves the window (or enters a
// child); TME_HOVER: one WM_MOUSEHOVER after the mouse rests dwHoverTime ms
// (HOVER_DEFAULT 400). TME_CANCEL ends the tracking. Tracking ends with the message.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
UINT GetDoubleClickTime();
// Screen position of the last mouse message the thread took.
DWORD GetMessagePos();

namespace pf {

// For the UI library: input has reached the thread. Records the key or button
// state change of a keyboard or mouse message (GetAsyncKeyState) before it is queued.
void RecordInputState(UINT message, WPARAM wParam, LPARAM lParam, POINT screenPt);
// Toggle states (Caps Lock, Num Lock, Scroll Lock) as the window system reports them.
void RecordKeyToggle(int vk, bool on);
// The mouse is now over `hwnd` (NULL: over none of the thread's windows):
// posts WM_MOUSELEAVE to the window it left when that one tracked leaving.
void MouseOver(HWND hwnd);
// The hover time hwnd tracks, 0 when it does not track hovering.
DWORD HoverTracking(HWND hwnd);
// The mouse rested over hwnd: posts WM_MOUSEHOVER (client point) once.
void HoverReached(HWND hwnd, POINT client);

}  // namespace pf
