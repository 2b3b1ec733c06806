// The window tree: parents, owners, siblings in z-order, ids, text, and the
// surface backend that gives visible windows of the UI thread a surface.
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <unordered_map>
#include <unordered_set>

#include "window_state.h"

namespace pf::detail {
namespace {

struct Tree {
  std::mutex m;
  std::unordered_map<HWND, std::unique_ptr<WindowState>> states;
  std::unordered_map<DWORD, ThreadInput> input;
  std::vector<HWND> topLevels;
};

Tree& TheTree() {
  static Tree* t = new Tree;  // never destroyed: windows may outlive static destruction
  return *t;
}

std::atomic<SurfaceBackend*> g_backend{nullptr};
std::atomic<DWORD> g_backendThread{0};

// Calls carried by RunMessage, so a forged message with that number runs nothing.
struct PendingRuns {
  std::mutex m;
  std::unordered_set<const std::function<void()>*> live;
};
PendingRuns& Runs() {
  static PendingRuns* r = new PendingRuns;
  return *r;
}

}  // namespace

std::mutex& TreeLock() { return TheTree().m; }

WindowState* StateLocked(HWND hwnd) {
  auto& s = TheTree().states;
  auto it = s.find(hwnd);
  return it == s.end() ? nullptr : it->second.get();
}

ThreadInput& InputLocked(DWORD tid) { return TheTree().input[tid]; }
std::vector<HWND>& TopLevelsLocked() { return TheTree().topLevels; }

bool IsChildStyle(const WindowState& s) { return (s.style & WS_CHILD) != 0 && s.parent; }

std::vector<HWND>& SiblingsLocked(const WindowState& s) {
  if (IsChildStyle(s)) {
    if (WindowState* p = StateLocked(s.parent)) return p->children;
  }
  return TopLevelsLocked();
}

void AddState(std::unique_ptr<WindowState> s) {
  std::lock_guard lock(TreeLock());
  const HWND h = s->hwnd;
  WindowState& ref = *s;
  TheTree().states[h] = std::move(s);
  if (!ref.messageOnly) {
    auto& sib = SiblingsLocked(ref);
    sib.insert(sib.begin(), h);
  }
}

void RemoveState(HWND hwnd) {
  std::unique_ptr<WindowState> gone;
  std::lock_guard lock(TreeLock());
  auto& states = TheTree().states;
  auto it = states.find(hwnd);
  if (it == states.end()) return;
  gone = std::move(it->second);
  states.erase(it);
  std::erase(SiblingsLocked(*gone), hwnd);
  std::erase(TopLevelsLocked(), hwnd);
  for (HWND c : gone->children)
    if (WindowState* cs = StateLocked(c)) cs->parent = nullptr;
  for (auto& [h, st] : states)
    if (!IsChildStyle(*st) && st->parent == hwnd) st->parent = nullptr;  // owned windows lose their owner
  auto in = TheTree().input.find(gone->tid);
  if (in != TheTree().input.end()) {
    ThreadInput& ti = in->second;
    for (HWND* p : {&ti.focus, &ti.active, &ti.capture, &ti.mouseWindow, &ti.trackLeave, &ti.trackHover})
      if (*p == hwnd) *p = nullptr;
  }
}

bool CopyState(HWND hwnd, WindowState* out) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hwnd);
  if (!s) return false;
  *out = *s;
  return true;
}

RECT ClientRectOf(const WindowState& s) {
  return RECT{0, 0, std::max<LONG>(0, s.rect.right - s.rect.left), std::max<LONG>(0, s.rect.bottom - s.rect.top)};
}

POINT ClientOriginLocked(const WindowState& s) {
  POINT p{s.rect.left, s.rect.top};
  const WindowState* cur = &s;
  while (IsChildStyle(*cur)) {
    cur = StateLocked(cur->parent);
    if (!cur) break;
    p.x += cur->rect.left;
    p.y += cur->rect.top;
  }
  return p;
}

bool VisibleLocked(const WindowState& s) {
  const WindowState* cur = &s;
  for (;;) {
    if (!(cur->style & WS_VISIBLE)) return false;
    if (!IsChildStyle(*cur)) return true;
    cur = StateLocked(cur->parent);
    if (!cur) return false;
  }
}

UINT RunMessage() {
  static const UINT id = RegisterWindowMessage(L"pf.RunOnWindowThread");
  return id;
}

bool RunIfRunMessage(UINT msg, LPARAM lParam) {
  if (msg != RunMessage()) return false;
  const auto* fn = reinterpret_cast<const std::function<void()>*>(lParam);
  {
    std::lock_guard lock(Runs().m);
    if (!Runs().live.count(fn)) return true;
  }
  (*fn)();
  return true;
}

bool RunOnWindowThread(HWND hwnd, const std::function<void()>& fn) {
  const auto w = FindWindowRecord(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (w->tid == GetCurrentThreadId()) {
    fn();
    return true;
  }
  {
    std::lock_guard lock(Runs().m);
    Runs().live.insert(&fn);
  }
  SendMessage(hwnd, RunMessage(), 0, reinterpret_cast<LPARAM>(&fn));
  std::lock_guard lock(Runs().m);
  Runs().live.erase(&fn);
  return true;
}

SurfaceBackend* BackendForThread(DWORD tid) {
  SurfaceBackend* b = g_backend.load();
  return b && g_backendThread.load() == tid ? b : nullptr;
}

SurfaceBackend* SurfaceOf(HWND hwnd) {
  SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
  if (!b) return nullptr;
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hwnd);
  return s && s->surface && s->tid == GetCurrentThreadId() ? b : nullptr;
}

void EnsureSurface(HWND hwnd) {
  SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
  if (!b) return;
  std::vector<HWND> make;  // parents before children
  {
    std::lock_guard lock(TreeLock());
    WindowState* s = StateLocked(hwnd);
    if (!s || s->surface || s->messageOnly || s->destroying || s->tid != GetCurrentThreadId()) return;
    if (IsChildStyle(*s)) {
      WindowState* p = StateLocked(s->parent);
      if (!p || !p->surface) return;
    }
    std::vector<HWND> todo{hwnd};
    while (!todo.empty()) {
      HWND h = todo.back();
      todo.pop_back();
      WindowState* st = StateLocked(h);
      if (!st || st->surface || st->destroying) continue;
      if (h != hwnd && !(st->style & WS_VISIBLE)) continue;
      st->surface = true;
      make.push_back(h);
      // Bottom of the z-order first, so each new surface lands on top of the ones before.
      for (HWND c : st->children) todo.push_back(c);
    }
  }
  for (HWND h : make) b->CreateSurface(h);
}

}  // namespace pf::detail

using namespace pf::detail;
using pf::SurfaceBackend;

HWND GetParent(HWND hWnd) {
  return ReadState(hWnd, HWND{}, [](const WindowState& s) { return s.parent; });
}

HWND SetParent(HWND hWnd, HWND parent) {
  HWND old = nullptr;
  bool ok = false;
  RunOnWindowThread(hWnd, [&] {
    {
      std::lock_guard lock(TreeLock());
      WindowState* s = StateLocked(hWnd);
      if (!s || s->messageOnly) return;
      if (parent) {
        for (WindowState* p = StateLocked(parent); p; p = IsChildStyle(*p) ? StateLocked(p->parent) : nullptr)
          if (p->hwnd == hWnd) return;  // into its own subtree
        if (!StateLocked(parent)) return;
      }
      old = s->parent;
      std::erase(SiblingsLocked(*s), hWnd);
      s->parent = parent;
      if (parent) s->style |= WS_CHILD;  // the original platform leaves the style to the caller; children need it here
      else s->style &= ~WS_CHILD;
      auto& sib = SiblingsLocked(*s);
      sib.insert(sib.begin(), hWnd);
      ok = true;
    }
    if (SurfaceBackend* b = SurfaceOf(hWnd)) b->ApplyParent(hWnd);
    EnsureSurface(hWnd);
  });
  if (!ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return old ? old : nullptr;
}

HWND GetAncestor(HWND hWnd, UINT flags) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  switch (flags) {
    case GA_PARENT:
      return IsChildStyle(*s) ? s->parent : nullptr;
    case GA_ROOT:
    case GA_ROOTOWNER: {
      while (IsChildStyle(*s) || (flags == GA_ROOTOWNER && s->parent)) {
        WindowState* p = StateLocked(s->parent);
        if (!p) break;
        s = p;
      }
      return s->hwnd;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetWindow(HWND hWnd, UINT cmd) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (cmd == GW_CHILD) return s->children.empty() ? nullptr : s->children.front();
  if (cmd == GW_OWNER) return IsChildStyle(*s) ? nullptr : s->parent;
  const auto& sib = SiblingsLocked(*s);
  auto it = std::find(sib.begin(), sib.end(), hWnd);
  if (it == sib.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST:
      return sib.front();
    case GW_HWNDLAST:
      return sib.back();
    case GW_HWNDNEXT:
      return std::next(it) == sib.end() ? nullptr : *std::next(it);
    case GW_HWNDPREV:
      return it == sib.begin() ? nullptr : *std::prev(it);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND hWnd) {
  if (!hWnd) {
    std::lock_guard lock(TreeLock());
    return TopLevelsLocked().empty() ? nullptr : TopLevelsLocked().front();
  }
  return GetWindow(hWnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hWnd) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  while (s && IsChildStyle(*s)) {
    if (s->parent == parent) return TRUE;
    s = StateLocked(s->parent);
  }
  return FALSE;
}

int GetDlgCtrlID(HWND hWnd) {
  return ReadState(hWnd, 0, [](const WindowState& s) { return static_cast<int>(s.id); });
}

HWND GetDlgItem(HWND parent, int id) {
  std::lock_guard lock(TreeLock());
  WindowState* p = StateLocked(parent);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND c : p->children)
    if (WindowState* cs = StateLocked(c); cs && cs->id == id) return c;
  SetLastError(ERROR_NOT_FOUND);
  return nullptr;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> all;
  {
    std::lock_guard lock(TreeLock());
    std::vector<HWND> stack;
    if (parent) {
      WindowState* p = StateLocked(parent);
      if (!p) return FALSE;
      stack.assign(p->children.rbegin(), p->children.rend());
    } else {
      stack.assign(TopLevelsLocked().rbegin(), TopLevelsLocked().rend());
    }
    while (!stack.empty()) {
      HWND h = stack.back();
      stack.pop_back();
      all.push_back(h);
      if (WindowState* s = StateLocked(h)) stack.insert(stack.end(), s->children.rbegin(), s->children.rend());
    }
  }
  for (HWND h : all)
    if (IsWindow(h) && !proc(h, lParam)) break;
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> tops;
  {
    std::lock_guard lock(TreeLock());
    tops = TopLevelsLocked();
  }
  for (HWND h : tops)
    if (IsWindow(h) && !proc(h, lParam)) break;
  return TRUE;
}

BOOL SetWindowText(HWND hWnd, LPCWSTR text) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    buffer[0] = 0;
    return 0;
  }
  return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hWnd) {
  return ReadState(hWnd, 0, [](const WindowState& s) { return static_cast<int>(s.text.size()); });
}

namespace {

std::wstring PropKey(LPCWSTR name) {
  std::wstring key = name;
  for (wchar_t& c : key)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return key;
}

}  // namespace

BOOL SetPropW(HWND hWnd, LPCWSTR name, HANDLE data) {
  if (!name) return FALSE;
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  s->props[PropKey(name)] = data;
  return TRUE;
}

HANDLE GetPropW(HWND hWnd, LPCWSTR name) {
  if (!name) return nullptr;
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) return nullptr;
  auto it = s->props.find(PropKey(name));
  return it == s->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hWnd, LPCWSTR name) {
  if (!name) return nullptr;
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) return nullptr;
  auto it = s->props.find(PropKey(name));
  if (it == s->props.end()) return nullptr;
  HANDLE data = it->second;
  s->props.erase(it);
  return data;
}

int GetClassName(HWND hWnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const size_t n = std::min<size_t>(s->className.size(), static_cast<size_t>(maxCount - 1));
  std::wmemcpy(buffer, s->className.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

namespace pf {

void SetSurfaceBackend(SurfaceBackend* backend) {
  g_backendThread.store(backend ? GetCurrentThreadId() : 0);
  g_backend.store(backend);
  if (!backend) {
    std::lock_guard lock(TreeLock());
    for (auto& [h, s] : TheTree().states) s->surface = false;
  }
}

DWORD SurfaceThreadId() { return g_backendThread.load(); }

bool HasSurface(HWND hWnd) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  return s && s->surface;
}

HBRUSH GetClassBackground(HWND hWnd) {
  return ReadState(hWnd, HBRUSH{}, [](const WindowState& s) { return s.background; });
}

HCURSOR GetClassCursor(HWND hWnd) {
  return ReadState(hWnd, HCURSOR{}, [](const WindowState& s) { return s.cursor; });
}

std::wstring WindowTextOf(HWND hWnd) {
  return ReadState(hWnd, std::wstring(), [](const WindowState& s) { return s.text; });
}

UINT GetClassStyle(HWND hWnd) {
  return ReadState(hWnd, 0u, [](const WindowState& s) { return s.classStyle; });
}

}  // namespace pf
