// Geometry, z-order, show and enabled state of windows.
#include <algorithm>
#include <climits>

#include "window_state.h"

namespace pf::detail {
namespace {

constexpr RECT kHeadlessWorkArea{0, 0, 1920, 1080};

RECT WorkAreaOf(HWND hwnd) {
  if (SurfaceBackend* b = BackendForThread(GetCurrentThreadId())) return b->WorkArea(hwnd);
  return kHeadlessWorkArea;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The size limits of a top-level window after WM_GETMINMAXINFO.
MINMAXINFO MinMax(HWND hwnd) {
  const RECT work = WorkAreaOf(hwnd);
  MINMAXINFO mmi{};
  mmi.ptMaxSize = {Width(work), Height(work)};
  mmi.ptMaxPosition = {work.left, work.top};
  mmi.ptMinTrackSize = {0, 0};
  mmi.ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

void ClampSize(const MINMAXINFO& mmi, int* cx, int* cy) {
  *cx = std::clamp<int>(*cx, std::max<int>(0, mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
  *cy = std::clamp<int>(*cy, std::max<int>(0, mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
}

void PlaceInZOrder(std::vector<HWND>& sib, HWND h, HWND after) {
  std::erase(sib, h);
  if (after == HWND_BOTTOM) {
    sib.push_back(h);
    return;
  }
  auto it = std::find(sib.begin(), sib.end(), after);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || it == sib.end())
    sib.insert(sib.begin(), h);
  else
    sib.insert(std::next(it), h);
}

// Moves activation and focus off a window that is hidden, disabled or destroyed.
void LeaveWindow(HWND hwnd) {
  HWND active = nullptr, focus = nullptr, capture = nullptr;
  {
    std::lock_guard lock(TreeLock());
    const ThreadInput& in = InputLocked(GetCurrentThreadId());
    active = in.active;
    focus = in.focus;
    capture = in.capture;
  }
  auto within = [&](HWND w) { return w && (w == hwnd || IsChild(hwnd, w)); };
  if (within(capture)) ReleaseCapture();
  if (within(active)) {
    // The owner, else the next visible top-level window of the thread, takes over.
    HWND next = GetWindow(hwnd, GW_OWNER);
    if (!next || !IsWindowVisible(next)) {
      next = nullptr;
      std::lock_guard lock(TreeLock());
      for (HWND t : TopLevelsLocked()) {
        WindowState* s = StateLocked(t);
        if (t != hwnd && s && s->tid == GetCurrentThreadId() && VisibleLocked(*s) && !(s->exStyle & WS_EX_NOACTIVATE) &&
            !(s->style & WS_DISABLED)) {
          next = t;
          break;
        }
      }
    }
    SetActiveWindow(next);  // NULL: nothing active, and the focus goes too
  } else if (within(focus)) {
    SetFocus(nullptr);
  }
}

BOOL SetWindowPosHere(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WindowState s;
  if (!CopyState(h, &s)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (flags & SWP_NOMOVE) x = s.rect.left, y = s.rect.top;
  if (flags & SWP_NOSIZE) cx = Width(s.rect), cy = Height(s.rect);
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  const bool topLevel = !IsChildStyle(s) && !s.messageOnly;
  if (topLevel && !(flags & SWP_NOSIZE)) ClampSize(MinMax(h), &cx, &cy);
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
  }
  const RECT old = s.rect;
  const RECT now{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  const bool moved = now.left != old.left || now.top != old.top;
  const bool sized = Width(now) != Width(old) || Height(now) != Height(old);
  const bool wasVisible = (s.style & WS_VISIBLE) != 0;
  const bool show = (wp.flags & SWP_SHOWWINDOW) && !wasVisible;
  const bool hide = (wp.flags & SWP_HIDEWINDOW) && wasVisible;
  bool restack = false;
  if (hide) LeaveWindow(h);
  {
    std::lock_guard lock(TreeLock());
    WindowState* st = StateLocked(h);
    if (!st) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    st->rect = now;
    if (show) st->style |= WS_VISIBLE;
    if (hide) st->style &= ~WS_VISIBLE;
    if (!(wp.flags & SWP_NOZORDER) && !st->messageOnly) {
      if (wp.hwndInsertAfter == HWND_TOPMOST) st->exStyle |= WS_EX_TOPMOST;
      if (wp.hwndInsertAfter == HWND_NOTOPMOST) st->exStyle &= ~WS_EX_TOPMOST;
      PlaceInZOrder(SiblingsLocked(*st), h, wp.hwndInsertAfter);
      restack = true;
    }
  }
  if (show) EnsureSurface(h);
  if (SurfaceBackend* b = SurfaceOf(h)) {
    if (moved || sized) b->ApplyGeometry(h);
    if (restack) b->ApplyZOrder(h);
    if (wp.flags & SWP_FRAMECHANGED) b->ApplyStyle(h);
    if (show || hide) b->ApplyVisible(h);
  }
  // What the window uncovers in its parent, and what it shows of itself, is repainted.
  if (!(wp.flags & SWP_NOREDRAW)) {
    if (IsChildStyle(s) && (hide || (wasVisible && (moved || sized)))) InvalidateRect(s.parent, &old, TRUE);
    if (show) {
      InvalidateRect(h, nullptr, TRUE);
    } else if (sized && (wasVisible || show)) {
      if (s.classStyle & (CS_HREDRAW | CS_VREDRAW)) {
        InvalidateRect(h, nullptr, TRUE);
      } else {
        const RECT right{std::min(Width(old), Width(now)), 0, Width(now), Height(now)};
        const RECT bottom{0, std::min(Height(old), Height(now)), Width(now), Height(now)};
        InvalidateRect(h, &right, TRUE);
        InvalidateRect(h, &bottom, TRUE);
      }
    }
  }
  if (show && topLevel && !(wp.flags & SWP_NOACTIVATE) && !(s.exStyle & WS_EX_NOACTIVATE)) SetActiveWindow(h);
  WINDOWPOS done{h, wp.hwndInsertAfter, now.left, now.top, Width(now), Height(now), wp.flags};
  if (!moved) done.flags |= SWP_NOMOVE;
  if (!sized) done.flags |= SWP_NOSIZE;
  SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  return TRUE;
}

}  // namespace

bool DefaultPosition(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return true;
      WindowState s;
      if (!CopyState(hwnd, &s)) return true;
      if (!(wp->flags & SWP_NOMOVE)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(s.rect.left), static_cast<WORD>(s.rect.top)));
      if (!(wp->flags & SWP_NOSIZE)) {
        const WPARAM kind = (s.style & WS_MINIMIZE) ? SIZE_MINIMIZED : (s.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(Width(s.rect)), static_cast<WORD>(Height(s.rect))));
      }
      return true;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0u) {
        case SC_CLOSE:
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return true;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          return true;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return true;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return true;
        default:
          return true;
      }
    default:
      (void)lParam;
      return false;
  }
}

}  // namespace pf::detail

using namespace pf::detail;
using pf::SurfaceBackend;

// Screen coordinates for every window, children included (their own rect is kept in the parent's client
// coordinates).
BOOL GetWindowRect(HWND hWnd, LPRECT rc) {
  if (!rc) return FALSE;
  return ReadState(hWnd, FALSE, [&](const WindowState& s) {
    const POINT o = ClientOriginLocked(s);
    *rc = RECT{o.x, o.y, o.x + (s.rect.right - s.rect.left), o.y + (s.rect.bottom - s.rect.top)};
    return TRUE;
  });
}

BOOL GetClientRect(HWND hWnd, LPRECT rc) {
  if (!rc) return FALSE;
  return ReadState(hWnd, FALSE, [&](const WindowState& s) { return *rc = ClientRectOf(s), TRUE; });
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{}, b{};
  {
    std::lock_guard lock(TreeLock());
    if (from) {
      WindowState* s = StateLocked(from);
      if (!s) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      a = ClientOriginLocked(*s);
    }
    if (to) {
      WindowState* s = StateLocked(to);
      if (!s) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      b = ClientOriginLocked(*s);
    }
  }
  const LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) points[i].x += dx, points[i].y += dy;
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL ClientToScreen(HWND hWnd, LPPOINT pt) {
  if (!pt || !IsWindow(hWnd)) return FALSE;
  MapWindowPoints(hWnd, nullptr, pt, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT pt) {
  if (!pt || !IsWindow(hWnd)) return FALSE;
  MapWindowPoints(nullptr, hWnd, pt, 1);
  return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  BOOL ok = FALSE;
  if (!RunOnWindowThread(hWnd, [&] { ok = SetWindowPosHere(hWnd, insertAfter, x, y, cx, cy, flags); })) return FALSE;
  return ok;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hWnd, int cmdShow) {
  BOOL was = FALSE;
  const bool found = RunOnWindowThread(hWnd, [&] {
    WindowState s;
    if (!CopyState(hWnd, &s)) return;
    was = (s.style & WS_VISIBLE) ? TRUE : FALSE;
    if (cmdShow == SW_HIDE) {
      if (!was) return;
      SendMessage(hWnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPosHere(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    const bool maximize = cmdShow == SW_SHOWMAXIMIZED;
    const bool minimize = cmdShow == SW_MINIMIZE || cmdShow == SW_SHOWMINIMIZED || cmdShow == SW_SHOWMINNOACTIVE;
    const bool restore = cmdShow == SW_RESTORE || cmdShow == SW_SHOWNORMAL;
    const bool activate = !(cmdShow == SW_SHOWNA || cmdShow == SW_SHOWNOACTIVATE || cmdShow == SW_SHOWMINNOACTIVE ||
                            cmdShow == SW_MINIMIZE);
    RECT target = s.rect;
    DWORD state = s.style & (WS_MAXIMIZE | WS_MINIMIZE);
    DWORD newState = state;
    if (maximize) {
      const RECT work = WorkAreaOf(hWnd);
      MINMAXINFO mmi{};
      mmi.ptMaxSize = {work.right - work.left, work.bottom - work.top};
      mmi.ptMaxPosition = {work.left, work.top};
      mmi.ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
      SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
      newState = WS_MAXIMIZE;
    } else if (minimize) {
      newState = WS_MINIMIZE;
    } else if (restore && state) {
      target = s.normalRect;
      newState = 0;
    }
    const bool stateChanged = newState != state;
    {
      std::lock_guard lock(TreeLock());
      WindowState* st = StateLocked(hWnd);
      if (!st) return;
      if (!state && newState) st->normalRect = st->rect;
      st->style = (st->style & ~(WS_MAXIMIZE | WS_MINIMIZE)) | newState;
    }
    if (stateChanged)
      if (SurfaceBackend* b = SurfaceOf(hWnd)) b->ApplyStyle(hWnd);
    if (!was) SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | (activate ? 0u : SWP_NOACTIVATE);
    if (stateChanged && minimize) flags |= SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPosHere(hWnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     flags | (stateChanged ? 0u : SWP_NOMOVE | SWP_NOSIZE));
    if (stateChanged && minimize) {
      SendMessage(hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    if (was && activate && !IsChildStyle(s) && !(s.exStyle & WS_EX_NOACTIVATE)) SetActiveWindow(hWnd);
  });
  return found ? was : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  return s && VisibleLocked(*s) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd) {
  return ReadState(hWnd, FALSE, [](const WindowState& s) { return (s.style & WS_MINIMIZE) ? TRUE : FALSE; });
}

BOOL IsZoomed(HWND hWnd) {
  return ReadState(hWnd, FALSE, [](const WindowState& s) { return (s.style & WS_MAXIMIZE) ? TRUE : FALSE; });
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  BOOL wasDisabled = FALSE;
  RunOnWindowThread(hWnd, [&] {
    bool changed = false;
    {
      std::lock_guard lock(TreeLock());
      WindowState* s = StateLocked(hWnd);
      if (!s) return;
      wasDisabled = (s->style & WS_DISABLED) ? TRUE : FALSE;
      changed = (wasDisabled != 0) == (enable != 0);
      if (enable) s->style &= ~WS_DISABLED;
      else s->style |= WS_DISABLED;
    }
    if (!changed) return;
    if (!enable) {
      SendMessage(hWnd, WM_CANCELMODE, 0, 0);
      HWND focus = GetFocus();
      if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(nullptr);
      HWND capture = GetCapture();
      if (capture && (capture == hWnd || IsChild(hWnd, capture))) ReleaseCapture();
    }
    if (SurfaceBackend* b = SurfaceOf(hWnd)) b->ApplyStyle(hWnd);
    SendMessage(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  });
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  return ReadState(hWnd, FALSE, [](const WindowState& s) { return (s.style & WS_DISABLED) ? FALSE : TRUE; });
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  std::lock_guard lock(TreeLock());
  WindowState* p = StateLocked(parent);
  if (!p) return nullptr;
  const RECT client = ClientRectOf(*p);
  if (!PtInRect(&client, pt)) return nullptr;
  for (HWND c : p->children) {
    WindowState* cs = StateLocked(c);
    if (cs && (cs->style & WS_VISIBLE) && PtInRect(&cs->rect, pt)) return c;
  }
  return parent;
}

HWND WindowFromPoint(POINT pt) {
  std::lock_guard lock(TreeLock());
  const DWORD tid = GetCurrentThreadId();
  for (HWND t : TopLevelsLocked()) {
    WindowState* s = StateLocked(t);
    if (!s || s->tid != tid || !(s->style & WS_VISIBLE) || !PtInRect(&s->rect, pt)) continue;
    POINT local{pt.x - s->rect.left, pt.y - s->rect.top};
    HWND found = t;
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (HWND c : s->children) {
        WindowState* cs = StateLocked(c);
        if (cs && (cs->style & WS_VISIBLE) && !(cs->style & WS_DISABLED) && PtInRect(&cs->rect, local)) {
          local.x -= cs->rect.left;
          local.y -= cs->rect.top;
          found = c;
          s = cs;
          deeper = true;
          break;
        }
      }
    }
    return found;
  }
  return nullptr;
}

namespace pf::detail {
void ReleaseInputOf(HWND hwnd) { LeaveWindow(hwnd); }
}  // namespace pf::detail

BOOL SystemParametersInfo(UINT action, UINT, PVOID param, UINT) {
  if (action != SPI_GETWORKAREA || !param) return FALSE;
  *static_cast<RECT*>(param) = WorkAreaOf(nullptr);
  return TRUE;
}
