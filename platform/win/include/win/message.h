// Per-thread message queues: posting, sending, retrieving and dispatching.
#pragma once

#include <cstddef>
#include <functional>

#include "win/thread.h"
#include "win/types.h"

// Message numbers, with the original platform's values.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_POWERBROADCAST 0x0218
#define WM_MDIACTIVATE 0x0222
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_HOTKEY 0x0312
#define WM_USER 0x0400
#define WM_APP 0x8000

// PeekMessage flags
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

// Queues a message for the window's thread; hWnd NULL queues a thread
// message for the calling thread. Fails (ERROR_INVALID_WINDOW_HANDLE) for a
// window that does not exist (any more), and (ERROR_NOT_ENOUGH_QUOTA) when the
// thread has pf::PostedMessageLimit() messages waiting. Never blocks.
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Fails (ERROR_INVALID_THREAD_ID) when the thread has no queue; the cap as PostMessage.
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// On the window's own thread a direct call. From another thread it waits for
// the owner to handle it, handling messages sent to the caller meanwhile;
// returns 0 when the window is gone or destroyed, or its thread ends first.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Returns 0 for WM_QUIT, -1 on error, nonzero otherwise. Handles sent
// messages while waiting. Filters as PeekMessage.
BOOL GetMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);
// hWnd NULL: any message of the thread; (HWND)-1: thread messages only;
// otherwise that window's messages. filterMin = filterMax = 0: every message
// number; WM_QUIT passes any filter. Order: sent, posted, quit, timers.
BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// The time of the message the calling thread last took with GetMessage or PeekMessage.
LONG GetMessageTime();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Makes the calling thread's loop see WM_QUIT once its posted messages are done.
void PostQuitMessage(int exitCode);
// 0xC000..0xFFFF, the same number for the same name (case-insensitive); 0 on failure.
UINT RegisterWindowMessage(LPCWSTR name);

namespace pf {

// Posted messages one thread may have waiting (default 1,000,000): a thread that stopped taking
// them makes posts fail instead of growing its queue without end. Returns the previous cap.
size_t SetPostedMessageLimit(size_t limit);
size_t PostedMessageLimit();

// PostMessage(hWnd, msg, wParam, lParams[i]) for each i in order, under one lock of the window's
// queue and with at most one wake-up. Returns how many were posted: fewer than count only when the
// window is gone or the queue reached its cap (GetLastError as for PostMessage).
size_t PostMessages(HWND hWnd, UINT msg, WPARAM wParam, const LPARAM* lParams, size_t count);

// For a loop that is not GetMessage (the UI toolkit's): called, under the
// queue's lock, whenever something arrives for the calling thread or the
// clock moves. It must only schedule a drain (PeekMessage) and return.
void SetThreadWakeHook(std::function<void()> hook);
// Milliseconds until the calling thread's next timer is due (0 if one is),
// INFINITE when it has none.
DWORD NextTimerDelay();

}  // namespace pf
