#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <utility>
#include <cwctype>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "message_internal.h"
#include "window_state.h"

namespace pf::detail {
namespace {

constexpr DWORD kFirstHandle = 0x00010001u;

struct WindowTable {
  std::shared_mutex m;
  std::unordered_map<DWORD, std::shared_ptr<Window>> byHandle;
  DWORD next = kFirstHandle;  // handed out in turn, so a freed value comes back only after a full cycle
};

WindowTable& Table() {
  static WindowTable* t = new WindowTable;  // never destroyed: threads may end after static destruction
  return *t;
}

DWORD HandleValue(HWND h) {
  const auto v = reinterpret_cast<uintptr_t>(h);
  return v <= 0xFFFFFFFFu ? static_cast<DWORD>(v) : 0;
}

HWND ToHwnd(DWORD v) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(v)); }

// Never 0, never a multiple of 256, always below the element-id range.
DWORD AllocateHandleLocked(WindowTable& t) {
  for (;;) {
    const DWORD v = t.next++;
    if (t.next >= kWindowHandleLimit) t.next = kFirstHandle;
    if ((v & 0xFFu) != 0 && !t.byHandle.count(v)) return v;
  }
}

struct WindowClass {
  WNDPROC proc;
  ATOM atom;
  UINT style = 0;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::wstring name;
};

struct ClassTable {
  std::mutex m;
  std::unordered_map<std::wstring, WindowClass> byName;
  ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
  static ClassTable* c = new ClassTable;
  return *c;
}

std::wstring Lower(LPCWSTR s) {
  std::wstring r(s);
  for (wchar_t& c : r) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return r;
}

bool IsAtom(LPCWSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFFu; }

bool FindClass(LPCWSTR name, WindowClass* out) {
  ClassTable& c = Classes();
  std::lock_guard lock(c.m);
  if (IsAtom(name)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    auto it = std::find_if(c.byName.begin(), c.byName.end(), [&](const auto& kv) { return kv.second.atom == atom; });
    if (it == c.byName.end()) return false;
    *out = it->second;
    return true;
  }
  auto it = c.byName.find(Lower(name));
  if (it == c.byName.end()) return false;
  *out = it->second;
  return true;
}

void Teardown(const std::shared_ptr<Window>& w, bool sendDestroy);

// Owned windows of the thread go first, then the window's WM_DESTROY, then
// each child's teardown, then the window's WM_NCDESTROY.
void TeardownTree(const std::shared_ptr<Window>& w, bool sendDestroy) {
  if (w->destroying.exchange(true)) return;
  std::vector<HWND> owned, children;
  {
    std::lock_guard lock(TreeLock());
    if (WindowState* s = StateLocked(w->hwnd)) {
      s->destroying = true;
      children = s->children;
    }
  }
  if (sendDestroy) {
    {
      std::lock_guard lock(TreeLock());
      for (HWND t : TopLevelsLocked())
        if (WindowState* s = StateLocked(t); s && !IsChildStyle(*s) && s->parent == w->hwnd && s->tid == w->tid)
          owned.push_back(t);
    }
    for (HWND h : owned)
      if (auto o = FindWindowRecord(h)) TeardownTree(o, true);
    ReleaseInputOf(w->hwnd);
    CallWindow(*w, WM_DESTROY, 0, 0);
  }
  for (HWND c : children)
    if (auto cw = FindWindowRecord(c); cw && cw->tid == w->tid) TeardownTree(cw, sendDestroy);
  Teardown(w, sendDestroy);
}

// The window stops taking messages and timers, loses its surface, gets
// WM_NCDESTROY, and the handle is released.
void Teardown(const std::shared_ptr<Window>& w, bool) {
  std::deque<std::shared_ptr<SentMessage>> orphans;
  {
    ThreadQueue& q = *w->queue;
    std::lock_guard lock(q.m);
    w->alive = false;
    std::erase_if(q.posted, [&](const MSG& m) { return m.hwnd == w->hwnd; });
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == w->hwnd; });
    auto keep = std::stable_partition(q.sent.begin(), q.sent.end(),
                                      [&](const std::shared_ptr<SentMessage>& sm) { return sm->hwnd != w->hwnd; });
    orphans.assign(keep, q.sent.end());
    q.sent.erase(keep, q.sent.end());
  }
  for (auto& sm : orphans) Reply(*sm, 0);
  if (pf::HasSurface(w->hwnd))
    if (pf::SurfaceBackend* b = BackendForThread(w->tid); b && w->tid == GetCurrentThreadId()) b->DestroySurface(w->hwnd);
  ValidateRect(w->hwnd, nullptr);
  if (w->target) w->target->m_hWnd = nullptr;
  CallWindow(*w, WM_NCDESTROY, 0, 0);  // the target may delete itself here: not touched after
  RemoveState(w->hwnd);
  WindowTable& t = Table();
  std::unique_lock lock(t.m);
  auto it = t.byHandle.find(HandleValue(w->hwnd));
  if (it != t.byHandle.end() && it->second == w) t.byHandle.erase(it);
}

#ifndef ERROR_TLW_WITH_WSCHILD
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif

// A new child tells its parent, and on up while the one told is such a child itself.
void NotifyParentsOfCreate(HWND child) {
  HWND from = child;
  for (;;) {
    WindowState s;
    if (!CopyState(from, &s) || !IsChildStyle(s) || (s.exStyle & WS_EX_NOPARENTNOTIFY) || !s.parent) return;
    const LONG_PTR id = GetWindowLongPtr(child, GWLP_ID);
    SendMessage(s.parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(id)), reinterpret_cast<LPARAM>(child));
    from = s.parent;
  }
}

constexpr int kDefaultX = 100, kDefaultY = 100, kDefaultWidth = 800, kDefaultHeight = 600;

HWND Create(WNDPROC proc, CMessageTarget* target, HWND parent, CREATESTRUCT& cs, const WindowClass* wc) {
  if (parent && parent != HWND_MESSAGE && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const DWORD style = static_cast<DWORD>(cs.style);
  if ((style & WS_CHILD) && (!parent || parent == HWND_MESSAGE)) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  w->tid = GetCurrentThreadId();
  w->queue = CurrentQueue();
  w->target = target;
  w->proc = proc;
  {
    WindowTable& t = Table();
    std::unique_lock lock(t.m);
    w->hwnd = ToHwnd(AllocateHandleLocked(t));
    t.byHandle.emplace(HandleValue(w->hwnd), w);
  }
  const bool messageOnly = parent == HWND_MESSAGE;
  const bool child = (style & WS_CHILD) != 0;
  if (!messageOnly && !child) {
    if (cs.x == CW_USEDEFAULT) cs.x = kDefaultX, cs.y = kDefaultY;
    if (cs.cx == CW_USEDEFAULT) cs.cx = kDefaultWidth, cs.cy = kDefaultHeight;
  }
  if (cs.x == CW_USEDEFAULT) cs.x = cs.y = 0;
  if (cs.cx == CW_USEDEFAULT) cs.cx = cs.cy = 0;
  cs.cx = std::max(cs.cx, 0);
  cs.cy = std::max(cs.cy, 0);
  {
    auto st = std::make_unique<WindowState>();
    st->hwnd = w->hwnd;
    st->tid = w->tid;
    st->style = style & ~WS_VISIBLE;
    st->exStyle = cs.dwExStyle;
    st->messageOnly = messageOnly;
    st->parent = messageOnly ? nullptr : parent;
    st->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    st->normalRect = st->rect;
    st->id = child ? reinterpret_cast<LONG_PTR>(cs.hMenu) : 0;
    if (cs.lpszName) st->text = cs.lpszName;
    if (wc) {
      st->classStyle = wc->style;
      st->cursor = wc->cursor;
      st->background = wc->background;
      st->className = wc->name;
    }
    AddState(std::move(st));
  }
  if (target) target->m_hWnd = w->hwnd;
  cs.hwndParent = parent;
  if (!messageOnly && !child) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {kDefaultWidth * 4, kDefaultHeight * 4};
    mmi.ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
    CallWindow(*w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (IsWindow(w->hwnd) && !w->destroying) {
      cs.cx = std::clamp<int>(cs.cx, std::max<int>(0, mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
      cs.cy = std::clamp<int>(cs.cy, std::max<int>(0, mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
      std::lock_guard lock(TreeLock());
      if (WindowState* s = StateLocked(w->hwnd)) s->rect = s->normalRect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    }
  }
  if (!CallWindow(*w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    TeardownTree(w, false);
    return nullptr;
  }
  if (!messageOnly) {
    RECT rc{};
    GetWindowRect(w->hwnd, &rc);
    CallWindow(*w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  }
  if (CallWindow(*w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    TeardownTree(w, true);
    return nullptr;
  }
  if (w->destroying) return nullptr;  // destroyed by its own WM_CREATE
  if (!messageOnly) {
    RECT rc{};
    GetWindowRect(w->hwnd, &rc);
    CallWindow(*w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(rc.right - rc.left), static_cast<WORD>(rc.bottom - rc.top)));
    CallWindow(*w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rc.left), static_cast<WORD>(rc.top)));
    if (child) NotifyParentsOfCreate(w->hwnd);
    if ((style & WS_VISIBLE) && !w->destroying)
      ShowWindow(w->hwnd, !child && (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  }
  return w->destroying ? nullptr : w->hwnd;
}

// Reads a window value, or swaps in *value when given.
LONG_PTR WindowLong(HWND hWnd, int index, const LONG_PTR* value) {
  const auto w = WindowOrError(hWnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return value ? w->userData.exchange(*value) : w->userData.load();
    case GWLP_WNDPROC: {
      const WNDPROC old = value ? w->proc.exchange(reinterpret_cast<WNDPROC>(*value)) : w->proc.load();
      return reinterpret_cast<LONG_PTR>(old);
    }
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWLP_ID:
    case GWLP_HWNDPARENT: {
      std::lock_guard lock(TreeLock());
      WindowState* s = StateLocked(hWnd);
      if (!s) return 0;
      if (index == GWLP_HWNDPARENT) return reinterpret_cast<LONG_PTR>(s->parent);
      if (index == GWLP_ID) return value ? std::exchange(s->id, *value) : s->id;
      DWORD& field = index == GWL_STYLE ? s->style : s->exStyle;
      const DWORD old = field;
      if (value) field = static_cast<DWORD>(*value);
      return static_cast<LONG_PTR>(static_cast<LONG>(old));
    }
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

}  // namespace

std::shared_ptr<Window> FindWindowRecord(HWND hwnd) {
  const DWORD v = HandleValue(hwnd);
  if (!v) return nullptr;
  WindowTable& t = Table();
  std::shared_lock lock(t.m);
  auto it = t.byHandle.find(v);
  return it == t.byHandle.end() ? nullptr : it->second;
}

std::shared_ptr<Window> WindowOrError(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

LRESULT CallWindow(const Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 0xC000u && RunIfRunMessage(message, lParam)) return 0;
  if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
    NoteInputMessage(message, wParam, lParam);
  const WNDPROC proc = w.proc.load();
  if (proc == pf::TargetWindowProc && w.target) return w.target->WindowProc(message, wParam, lParam);
  return proc ? proc(w.hwnd, message, wParam, lParam) : DefWindowProc(w.hwnd, message, wParam, lParam);
}

void ForgetThreadWindows(DWORD tid) {
  std::vector<HWND> gone;
  {
    WindowTable& t = Table();
    std::unique_lock lock(t.m);
    for (const auto& [v, w] : t.byHandle)
      if (w->tid == tid) gone.push_back(w->hwnd);
    std::erase_if(t.byHandle, [&](const auto& kv) { return kv.second->tid == tid; });
  }
  for (HWND h : gone) {
    ValidateRect(h, nullptr);
    RemoveState(h);
  }
}

}  // namespace pf::detail

using namespace pf::detail;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || IsAtom(wc->lpszClassName) || !*wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassTable& c = Classes();
  std::lock_guard lock(c.m);
  std::wstring key = Lower(wc->lpszClassName);
  if (c.byName.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  if (c.nextAtom == 0) {  // the atom range is used up
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const ATOM atom = c.nextAtom++;
  c.byName.emplace(std::move(key), WindowClass{wc->lpfnWndProc, atom, wc->style, wc->hCursor, wc->hbrBackground, wc->lpszClassName});
  return atom;
}

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowClass wc{};
  if (!className || !FindClass(className, &wc)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  return Create(wc.proc, nullptr, parent, cs, &wc);
}

BOOL DestroyWindow(HWND hWnd) {
  const auto w = FindWindowRecord(hWnd);
  if (!w || w->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  TeardownTree(w, true);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return FindWindowRecord(hWnd) ? TRUE : FALSE; }

#define WM_GETTEXTLENGTH_ 0x000E

LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT: {
      {
        std::lock_guard lock(TreeLock());
        WindowState* s = StateLocked(hWnd);
        if (!s) return FALSE;
        s->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
      }
      if (pf::SurfaceBackend* b = SurfaceOf(hWnd)) b->ApplyText(hWnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      std::lock_guard lock(TreeLock());
      WindowState* s = StateLocked(hWnd);
      const size_t n = s ? std::min<size_t>(s->text.size(), wParam - 1) : 0;
      if (s) std::wmemcpy(buffer, s->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH_:
      return GetWindowTextLength(hWnd);
    default:
      if (DefaultPosition(hWnd, msg, wParam, lParam, &result) || DefaultInput(hWnd, msg, wParam, lParam, &result) ||
          DefaultPaint(hWnd, msg, wParam, lParam, &result))
        return result;
      return 0;
  }
}

LONG GetWindowLong(HWND hWnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hWnd, index)); }
LONG SetWindowLong(HWND hWnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hWnd, index, value)); }

LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int index) { return WindowLong(hWnd, index, nullptr); }
LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value) { return WindowLong(hWnd, index, &value); }

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId) {
  const auto w = WindowOrError(hWnd);
  if (!w) return 0;
  if (processId) *processId = static_cast<DWORD>(getpid());
  return w->tid;
}

namespace pf {

HWND CreateTargetWindow(CMessageTarget* target, HWND parent) {
  if (!target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CREATESTRUCT cs{};
  return Create(TargetWindowProc, target, parent, cs, nullptr);
}

LRESULT TargetWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto w = FindWindowRecord(hWnd);
  if (w && w->target) return w->target->WindowProc(msg, wParam, lParam);
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

}  // namespace pf
