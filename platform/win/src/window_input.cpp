// Focus, activation, capture, key state and mouse tracking, per thread.
#include "window_state.h"

namespace pf::detail {
namespace {

// A window of the calling thread, or NULL with the error set.
bool OwnLiveWindow(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hwnd);
  if (!s || s->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (s->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

HWND Swap(HWND ThreadInput::*field, HWND value) {
  std::lock_guard lock(TreeLock());
  ThreadInput& in = InputLocked(GetCurrentThreadId());
  HWND old = in.*field;
  in.*field = value;
  return old;
}

HWND Read(HWND ThreadInput::*field) {
  std::lock_guard lock(TreeLock());
  return InputLocked(GetCurrentThreadId()).*field;
}

void ApplyToBackend(void (SurfaceBackend::*apply)(HWND), HWND hwnd) {
  if (SurfaceBackend* b = BackendForThread(GetCurrentThreadId())) (b->*apply)(hwnd);
}

void SetKey(BYTE* keys, int vk, bool down) {
  if (down && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;
  keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) | (down ? 0x80 : 0));
}

// The state change a keyboard or mouse message stands for.
void ApplyInput(BYTE* keys, UINT message, WPARAM wParam) {
  const int vk = static_cast<int>(wParam & 0xFF);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      SetKey(keys, vk, down);
      // The generic shift keys answer for either side.
      if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(keys, VK_SHIFT, down);
      if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(keys, VK_CONTROL, down);
      if (vk == VK_LMENU || vk == VK_RMENU) SetKey(keys, VK_MENU, down);
      if (vk == VK_SHIFT) SetKey(keys, VK_LSHIFT, down);
      if (vk == VK_CONTROL) SetKey(keys, VK_LCONTROL, down);
      if (vk == VK_MENU) SetKey(keys, VK_LMENU, down);
      return;
    }
    default:
      if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        const WPARAM mk = message == WM_MOUSEWHEEL ? LOWORD(wParam) : wParam;
        SetKey(keys, VK_LBUTTON, mk & MK_LBUTTON);
        SetKey(keys, VK_RBUTTON, mk & MK_RBUTTON);
        SetKey(keys, VK_MBUTTON, mk & MK_MBUTTON);
      }
      return;
  }
}

// Frameless top-level windows with a sizing frame answer sizing codes on a thin border.
constexpr int kSizingBorder = 4;

LRESULT HitTest(HWND hwnd, LPARAM lParam) {
  WindowState s;
  if (!CopyState(hwnd, &s)) return HTNOWHERE;
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(hwnd, &p);
  const RECT client = ClientRectOf(s);
  if (!PtInRect(&client, p)) return HTNOWHERE;
  const bool frame = !IsChildStyle(s) && (s.style & WS_THICKFRAME) && (s.style & WS_CAPTION) != WS_CAPTION &&
                     !(s.style & (WS_MAXIMIZE | WS_MINIMIZE));
  if (!frame) return HTCLIENT;
  const bool left = p.x < kSizingBorder, right = p.x >= client.right - kSizingBorder;
  const bool top = p.y < kSizingBorder, bottom = p.y >= client.bottom - kSizingBorder;
  if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  return HTCLIENT;
}

constexpr UINT kImeComposition = WM_IME_COMPOSITION;
constexpr UINT kImeChar = 0x0286;  // WM_IME_CHAR
constexpr LPARAM kResultString = 0x0800;  // GCS_RESULTSTR

bool IsSizingOrCaption(WPARAM hit) { return hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT); }

}  // namespace

using pf::SurfaceBackend;

void NoteInputMessage(UINT message, WPARAM wParam, LPARAM) {
  std::lock_guard lock(TreeLock());
  ApplyInput(InputLocked(GetCurrentThreadId()).keys, message, wParam);
}

bool DefaultInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return true;
    case WM_NCHITTEST:
      *result = HitTest(hwnd, lParam);
      return true;
    case WM_SETCURSOR: {
      const HWND parent = GetAncestor(hwnd, GA_PARENT);
      if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
        *result = TRUE;
        return true;
      }
      const int hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
      if (hit == HTCLIENT && !pf::GetClassCursor(hwnd)) return true;
      if (SurfaceBackend* b = SurfaceOf(hwnd)) b->SetDefaultCursor(hwnd, hit, pf::GetClassCursor(hwnd));
      *result = (hit == HTCLIENT || IsSizingOrCaption(static_cast<WPARAM>(hit))) ? TRUE : FALSE;
      return true;
    }
    case WM_NCLBUTTONDOWN:
      if (IsSizingOrCaption(wParam)) {
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        if (!IsZoomed(root) || wParam == HTCAPTION)
          if (SurfaceBackend* b = SurfaceOf(root)) b->StartSystemMove(root, static_cast<int>(wParam));
      }
      return true;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        if (GetWindowLong(root, GWL_STYLE) & WS_MAXIMIZEBOX)
          SendMessage(root, WM_SYSCOMMAND, IsZoomed(root) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      }
      return true;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      if (const HWND parent = GetAncestor(hwnd, GA_PARENT)) *result = SendMessage(parent, msg, wParam, lParam);
      return true;
    case kImeComposition:
      // The committed text reaches windows that do not read it themselves as characters.
      if (lParam & kResultString)
        if (SurfaceBackend* b = BackendForThread(GetCurrentThreadId()))
          for (wchar_t c : b->ImeResult(hwnd)) SendMessage(hwnd, kImeChar, static_cast<WPARAM>(c), 1);
      return true;
    case kImeChar:
      PostMessage(hwnd, WM_CHAR, wParam, lParam);
      return true;
    case WM_MOUSEACTIVATE:
      if (const HWND parent = GetAncestor(hwnd, GA_PARENT)) *result = SendMessage(parent, msg, wParam, lParam);
      if (!*result) *result = MA_ACTIVATE;
      return true;
    default:
      return false;
  }
}

}  // namespace pf::detail

using namespace pf::detail;
using pf::SurfaceBackend;

HWND SetFocus(HWND hWnd) {
  if (hWnd) {
    if (!OwnLiveWindow(hWnd)) return nullptr;
    if (!IsWindowEnabled(hWnd)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    const HWND root = GetAncestor(hWnd, GA_ROOT);
    if (root && GetActiveWindow() != root && !(GetWindowLong(root, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
      SetActiveWindow(root);
    if (!IsWindow(hWnd)) return nullptr;
  }
  const HWND old = Swap(&ThreadInput::focus, hWnd);
  if (old == hWnd) return old;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd && GetFocus() == hWnd) SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  ApplyToBackend(&SurfaceBackend::ApplyFocus, GetFocus());
  return old;
}

HWND GetFocus() { return Read(&ThreadInput::focus); }

HWND SetActiveWindow(HWND hWnd) {
  if (hWnd) {
    if (!OwnLiveWindow(hWnd)) return nullptr;
    hWnd = GetAncestor(hWnd, GA_ROOT);
  }
  const HWND old = Swap(&ThreadInput::active, hWnd);
  if (old == hWnd) return old;
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hWnd));
  }
  if (hWnd && GetActiveWindow() == hWnd) {
    SendMessage(hWnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hWnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    const HWND focus = GetFocus();
    if (GetActiveWindow() == hWnd && !(focus == hWnd || (focus && IsChild(hWnd, focus)))) {
      if (focus) SetFocus(nullptr);
    }
  } else if (!hWnd) {
    if (GetFocus()) SetFocus(nullptr);
  }
  ApplyToBackend(&SurfaceBackend::ApplyActive, GetActiveWindow());
  return old;
}

HWND GetActiveWindow() { return Read(&ThreadInput::active); }

BOOL SetForegroundWindow(HWND hWnd) {
  if (!OwnLiveWindow(hWnd)) return FALSE;
  SetActiveWindow(hWnd);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hWnd) {
  if (!OwnLiveWindow(hWnd)) return nullptr;
  const HWND old = Swap(&ThreadInput::capture, hWnd);
  if (old && old != hWnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  if (old != hWnd) ApplyToBackend(&SurfaceBackend::ApplyCapture, hWnd);
  return old;
}

BOOL ReleaseCapture() {
  const HWND old = Swap(&ThreadInput::capture, nullptr);
  if (old) {
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    ApplyToBackend(&SurfaceBackend::ApplyCapture, nullptr);
  }
  return TRUE;
}

HWND GetCapture() { return Read(&ThreadInput::capture); }

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard lock(TreeLock());
  const BYTE k = InputLocked(GetCurrentThreadId()).keys[vk];
  return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard lock(TreeLock());
  const BYTE k = InputLocked(GetCurrentThreadId()).asyncKeys[vk];
  return static_cast<SHORT>((k & 0x80) ? 0x8000 : 0);
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!(tme->dwFlags & TME_CANCEL) && !OwnLiveWindow(tme->hwndTrack)) return FALSE;
  bool leaveNow = false;
  {
    std::lock_guard lock(TreeLock());
    ThreadInput& in = InputLocked(GetCurrentThreadId());
    if (tme->dwFlags & TME_CANCEL) {
      if ((tme->dwFlags & TME_LEAVE) && in.trackLeave == tme->hwndTrack) in.trackLeave = nullptr;
      if ((tme->dwFlags & TME_HOVER) && in.trackHover == tme->hwndTrack) in.trackHover = nullptr;
      return TRUE;
    }
    if (tme->dwFlags & TME_LEAVE) {
      // The mouse is not over the window: the leave comes at once.
      if (in.mouseWindow != tme->hwndTrack) leaveNow = true;
      else in.trackLeave = tme->hwndTrack;
    }
    if (tme->dwFlags & TME_HOVER) {
      in.trackHover = tme->hwndTrack;
      in.hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
    }
  }
  if (leaveNow) PostMessage(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

DWORD GetMessagePos() {
  std::lock_guard lock(TreeLock());
  const POINT p = InputLocked(GetCurrentThreadId()).lastPos;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

namespace pf {

void RecordInputState(UINT message, WPARAM wParam, LPARAM, POINT screenPt) {
  std::lock_guard lock(TreeLock());
  ThreadInput& in = InputLocked(GetCurrentThreadId());
  ApplyInput(in.asyncKeys, message, wParam);
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) in.lastPos = screenPt;
}

void RecordKeyToggle(int vk, bool on) {
  if (vk < 0 || vk > 255) return;
  std::lock_guard lock(TreeLock());
  ThreadInput& in = InputLocked(GetCurrentThreadId());
  in.keys[vk] = static_cast<BYTE>((in.keys[vk] & 0x80) | (on ? 1 : 0));
  in.asyncKeys[vk] = static_cast<BYTE>((in.asyncKeys[vk] & 0x80) | (on ? 1 : 0));
}

void MouseOver(HWND hwnd) {
  HWND left = nullptr;
  {
    std::lock_guard lock(TreeLock());
    ThreadInput& in = InputLocked(GetCurrentThreadId());
    if (in.mouseWindow == hwnd) return;
    if (in.trackLeave && in.trackLeave == in.mouseWindow) {
      left = in.trackLeave;
      in.trackLeave = nullptr;
    }
    if (in.trackHover == in.mouseWindow) in.trackHover = nullptr;
    in.mouseWindow = hwnd;
  }
  if (left) PostMessage(left, WM_MOUSELEAVE, 0, 0);
}

DWORD HoverTracking(HWND hwnd) {
  std::lock_guard lock(TreeLock());
  const ThreadInput& in = InputLocked(GetCurrentThreadId());
  return hwnd && in.trackHover == hwnd ? in.hoverTime : 0;
}

void HoverReached(HWND hwnd, POINT client) {
  {
    std::lock_guard lock(TreeLock());
    ThreadInput& in = InputLocked(GetCurrentThreadId());
    if (!hwnd || in.trackHover != hwnd) return;
    in.trackHover = nullptr;
  }
  WPARAM keys = 0;
  if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  PostMessage(hwnd, WM_MOUSEHOVER, keys, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

}  // namespace pf
