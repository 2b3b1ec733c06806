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
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// Window styles
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_NOPARENTNOTIFY 0x00000004u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_RIGHT 0x00001000u
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_EX_STATICEDGE 0x00020000u
#define WS_EX_APPWINDOW 0x00040000u
#define WS_EX_LAYERED 0x00080000u
#define WS_EX_NOACTIVATE 0x08000000u

// Class styles
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u
#define CS_OWNDC 0x0020u
#define CS_SAVEBITS 0x0800u
#define CS_DROPSHADOW 0x00020000u

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// GetWindow / GetAncestor
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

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
// The class keeps its style (CS_DBLCLKS: double-click messages; CS_HREDRAW/
// CS_VREDRAW: repaint all on resize), cursor and background brush.
ATOM RegisterClass(const WNDCLASS* wc);
// The parent is HWND_MESSAGE, NULL or a window: with WS_CHILD it is the
// parent (coordinates are in its client area), otherwise the owner
// (coordinates are screen coordinates). Messages, in order: WM_GETMINMAXINFO
// (top-level windows), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (both with the
// CREATESTRUCT), WM_SIZE, WM_MOVE; a child without WS_EX_NOPARENTNOTIFY then
// has WM_PARENTNOTIFY(WM_CREATE | id << 16, child) sent to its parent (and on
// up while that one is such a child too); then with WS_VISIBLE the ShowWindow
// sequence (SW_SHOW, for a child too). Windows have no non-client area: the window rectangle is the
// client area. Headless a window has no surface; with the UI library
// started, a visible window of the UI thread gets one (win/surface_backend.h).
// className may be an atom from RegisterClass.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Only on the window's thread: hides it (when shown), sends WM_DESTROY to it
// and then to its children, destroys owned windows first, then WM_NCDESTROY
// (children before parent); drops the window's queued messages and timers,
// and ends pending sends to it with 0. Focus, capture and activation leave it.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// The defaults of the original platform for the messages listed in
// win/windowpos.h, win/input.h and win/paint.h: WM_NCCREATE TRUE, WM_CLOSE
// destroys the window, WM_WINDOWPOSCHANGED sends WM_SIZE/WM_MOVE, WM_PAINT
// validates, WM_ERASEBKGND fills the class brush, WM_NCHITTEST answers
// HTCLIENT (HTNOWHERE outside), WM_SETCURSOR asks the parent then sets the
// class cursor, WM_ACTIVATE focuses the window, WM_NCLBUTTONDOWN on
// HTCAPTION/HT* borders starts the window system's move/resize, WM_MOUSEWHEEL
// goes to the parent, WM_SETTEXT/WM_GETTEXT keep the window text; anything
// else: 0.
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// GWLP_USERDATA, GWLP_WNDPROC, GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_HWNDPARENT
// (read only); other indexes fail with ERROR_INVALID_INDEX. Setting a style
// only records it (SetWindowPos with SWP_FRAMECHANGED applies WS_EX_TOPMOST,
// WS_EX_TOOLWINDOW and WS_EX_LAYERED to a surface).
LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hWnd, int index);
LONG SetWindowLong(HWND hWnd, int index, LONG value);

// The parent of a child window, the owner of a top-level window, else NULL.
HWND GetParent(HWND hWnd);
// Makes hWnd a child of `parent` (NULL: a top-level window with no owner) at
// the top of its new siblings; returns the old parent. The window keeps its
// coordinates, now read in the new parent. Fails for a parent that is the
// window itself or one of its descendants.
HWND SetParent(HWND hWnd, HWND parent);
HWND GetAncestor(HWND hWnd, UINT flags);
// Siblings in z-order (first = top); GW_CHILD the top child; GW_OWNER.
HWND GetWindow(HWND hWnd, UINT cmd);
HWND GetTopWindow(HWND hWnd);
BOOL IsChild(HWND parent, HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
HWND GetDlgItem(HWND parent, int id);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Every descendant, depth first, each before its children; stops when proc returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// Every top-level window (message-only ones excepted), top of the z-order first.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// Through WM_SETTEXT/WM_GETTEXT, as on the original platform.
BOOL SetWindowText(HWND hWnd, LPCWSTR text);
int GetWindowText(HWND hWnd, LPWSTR buffer, int maxCount);
int GetWindowTextLength(HWND hWnd);
int GetClassName(HWND hWnd, LPWSTR buffer, int maxCount);
// Named values on a window (names compare without case); they go with the window.
BOOL SetPropW(HWND hWnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hWnd, LPCWSTR name);
HANDLE RemovePropW(HWND hWnd, LPCWSTR name);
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
