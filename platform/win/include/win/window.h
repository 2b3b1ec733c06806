// Window handles, window procedures and hidden message-only windows.
#pragma once

#include "win/message.h"
#include "win/types.h"

struct HMENU__;
struct HICON__;
struct HBRUSH__;
using HMENU = HMENU__*;
using HICON = HICON__*;
using HCURSOR = HICON;
using HBRUSH = HBRUSH__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<intptr_t>(-3)))

#define GWLP_WNDPROC (-4)
#define GWLP_USERDATA (-21)

#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_CLASS_ALREADY_EXISTS
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// A C++ object as window procedure. It sees every message of its window on
// the window's thread and returns DefWindowProc(m_hWnd, ...) for those it
// does not handle (WM_NCCREATE must come back TRUE for creation to go on).
class CMessageTarget {
 public:
  virtual ~CMessageTarget() = default;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // Set before WM_NCCREATE; NULL again from WM_NCDESTROY on, so the object
  // may delete itself there.
  HWND m_hWnd = nullptr;
};

// Class names compare case-insensitively. Returns the class atom, 0 on failure.
ATOM RegisterClass(const WNDCLASS* wc);
// Headless: windows have no surface. The parent is HWND_MESSAGE, NULL or a
// window; WM_NCCREATE and WM_CREATE get the CREATESTRUCT. className may be an
// atom from RegisterClass.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Only on the window's thread: sends WM_DESTROY then WM_NCDESTROY, drops the
// window's queued messages and timers, and ends pending sends to it with 0.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// WM_NCCREATE: TRUE; WM_CLOSE: destroys the window; anything else: 0.
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// GWLP_USERDATA and GWLP_WNDPROC; other indexes fail with ERROR_INVALID_INDEX.
LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);
// The owner thread's id (0 for no window); the process id into *processId.
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId);

namespace pf {

// A window of the calling thread whose procedure is `target`.
HWND CreateTargetWindow(CMessageTarget* target, HWND parent = HWND_MESSAGE);

// The window-procedure value of target-backed windows (what GWLP_WNDPROC
// reads until the window is subclassed).
LRESULT TargetWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Handle values stay below this and are never multiples of 256, so they
// never meet the frame's element ids (0x30000100 upward in steps of 256).
constexpr DWORD kWindowHandleLimit = 0x30000000u;

}  // namespace pf
