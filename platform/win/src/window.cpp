#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "message_internal.h"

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

// WM_DESTROY (when asked), then the window stops taking messages and timers,
// then WM_NCDESTROY, then the handle is released.
void Teardown(const std::shared_ptr<Window>& w, bool sendDestroy) {
  if (w->destroying.exchange(true)) return;
  if (sendDestroy) CallWindow(*w, WM_DESTROY, 0, 0);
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
  if (w->target) w->target->m_hWnd = nullptr;
  CallWindow(*w, WM_NCDESTROY, 0, 0);  // the target may delete itself here: not touched after
  WindowTable& t = Table();
  std::unique_lock lock(t.m);
  auto it = t.byHandle.find(HandleValue(w->hwnd));
  if (it != t.byHandle.end() && it->second == w) t.byHandle.erase(it);
}

HWND Create(WNDPROC proc, CMessageTarget* target, HWND parent, CREATESTRUCT& cs) {
  if (parent && parent != HWND_MESSAGE && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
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
  if (target) target->m_hWnd = w->hwnd;
  cs.hwndParent = parent;
  if (!CallWindow(*w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    Teardown(w, false);
    return nullptr;
  }
  if (CallWindow(*w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    Teardown(w, true);
    return nullptr;
  }
  return w->destroying ? nullptr : w->hwnd;  // destroyed by its own WM_CREATE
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
  const WNDPROC proc = w.proc.load();
  if (proc == pf::TargetWindowProc && w.target) return w.target->WindowProc(message, wParam, lParam);
  return proc ? proc(w.hwnd, message, wParam, lParam) : DefWindowProc(w.hwnd, message, wParam, lParam);
}

void ForgetThreadWindows(DWORD tid) {
  WindowTable& t = Table();
  std::unique_lock lock(t.m);
  std::erase_if(t.byHandle, [&](const auto& kv) { return kv.second->tid == tid; });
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
  c.byName.emplace(std::move(key), WindowClass{wc->lpfnWndProc, atom});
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
  return Create(wc.proc, nullptr, parent, cs);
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
  Teardown(w, true);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return FindWindowRecord(hWnd) ? TRUE : FALSE; }

LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    default:
      return 0;
  }
}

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
  return Create(TargetWindowProc, target, parent, cs);
}

LRESULT TargetWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto w = FindWindowRecord(hWnd);
  if (w && w->target) return w->target->WindowProc(msg, wParam, lParam);
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

}  // namespace pf
