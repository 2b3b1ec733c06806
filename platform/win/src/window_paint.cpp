// Update regions and the WM_PAINT cycle. A region is kept as a short list of
// client rectangles; the backend turns it into a clip on the backing image.
#include <algorithm>
#include <atomic>

#include "window_state.h"

namespace pf::detail {
namespace {

// Windows with something to repaint, so a queue with none skips the scan.
std::atomic<int> g_dirty{0};

constexpr size_t kMaxRects = 32;  // past this the region becomes its bounding box

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

RECT Bounds(const std::vector<RECT>& rects) {
  RECT b{};
  for (const RECT& r : rects) UnionRect(&b, &b, &r);
  return b;
}

void AddRectLocked(WindowState& s, RECT r) {
  const RECT client = ClientRectOf(s);
  if (!IntersectRect(&r, &r, &client)) return;
  for (const RECT& have : s.update)
    if (Contains(have, r)) return;
  const bool wasEmpty = s.update.empty();
  std::erase_if(s.update, [&](const RECT& have) { return Contains(r, have); });
  s.update.push_back(r);
  if (s.update.size() > kMaxRects) s.update = {Bounds(s.update)};
  if (wasEmpty) g_dirty.fetch_add(1);
}

void ClearLocked(WindowState& s) {
  if (!s.update.empty()) g_dirty.fetch_sub(1);
  s.update.clear();
  s.erase = false;
}

void Wake(HWND hwnd) {
  const auto w = FindWindowRecord(hwnd);
  if (!w) return;
  std::lock_guard lock(w->queue->m);
  w->queue->WakeLocked();
}

// Adds `rects` (client coordinates of hwnd; empty: the whole client area) to
// hwnd and, unless it clips its children, to the children they cover.
bool Invalidate(HWND hwnd, const std::vector<RECT>* rects, bool erase, bool children) {
  std::vector<HWND> touched;
  {
    std::lock_guard lock(TreeLock());
    WindowState* s = StateLocked(hwnd);
    if (!s) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    struct Item {
      WindowState* s;
      std::vector<RECT> rects;
    };
    std::vector<Item> todo{{s, rects ? *rects : std::vector<RECT>{ClientRectOf(*s)}}};
    while (!todo.empty()) {
      Item it = std::move(todo.back());
      todo.pop_back();
      const size_t before = it.s->update.size();
      for (const RECT& r : it.rects) AddRectLocked(*it.s, r);
      if (erase && !it.s->update.empty()) it.s->erase = true;
      if (it.s->update.size() != before || before) touched.push_back(it.s->hwnd);
      const bool toChildren = children && !(it.s->style & WS_CLIPCHILDREN);
      if (!toChildren) continue;
      for (HWND c : it.s->children) {
        WindowState* cs = StateLocked(c);
        if (!cs || !(cs->style & WS_VISIBLE)) continue;
        std::vector<RECT> inChild;
        for (RECT r : it.rects) {
          if (!IntersectRect(&r, &r, &cs->rect)) continue;
          OffsetRect(&r, -cs->rect.left, -cs->rect.top);
          inChild.push_back(r);
        }
        if (!inChild.empty()) todo.push_back({cs, std::move(inChild)});
      }
    }
  }
  for (HWND h : touched) Wake(h);
  return true;
}

std::vector<RECT> RectsOf(HWND hwnd, const RECT* rect, HRGN region, bool* whole) {
  *whole = false;
  if (rect) return {*rect};
  if (region) {
    std::vector<RECT> rects;
    SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
    if (!b) b = BackendForThread(pf::SurfaceThreadId());
    if (b && b->RegionRects(region, &rects)) return rects;
  }
  (void)hwnd;
  *whole = true;
  return {};
}

bool OwnThread(HWND hwnd) {
  const auto w = WindowOrError(hwnd);
  if (!w) return false;
  if (w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

}  // namespace

bool TakePaintMessage(DWORD tid, HWND filter, MSG* out) {
  if (g_dirty.load(std::memory_order_relaxed) == 0) return false;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return false;
  std::lock_guard lock(TreeLock());
  HWND best = nullptr;
  auto consider = [&](WindowState& s) {
    if (s.tid != tid || s.update.empty() || s.destroying || !VisibleLocked(s)) return;
    if (!best || reinterpret_cast<uintptr_t>(s.hwnd) < reinterpret_cast<uintptr_t>(best)) best = s.hwnd;
  };
  if (filter) {
    if (WindowState* s = StateLocked(filter)) consider(*s);
  } else {
    std::vector<HWND> stack(TopLevelsLocked().begin(), TopLevelsLocked().end());
    while (!stack.empty()) {
      WindowState* s = StateLocked(stack.back());
      stack.pop_back();
      if (!s) continue;
      consider(*s);
      stack.insert(stack.end(), s->children.begin(), s->children.end());
    }
  }
  if (!best) return false;
  *out = MSG{best, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
  return true;
}

bool DefaultPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return true;
    }
    case WM_ERASEBKGND: {
      const HBRUSH brush = pf::GetClassBackground(hwnd);
      SurfaceBackend* b = SurfaceOf(hwnd);
      *result = brush && b && b->EraseBackground(hwnd, reinterpret_cast<HDC>(wParam), brush) ? 1 : 0;
      return true;
    }
    case WM_NCPAINT:
    case WM_SETREDRAW:
      return true;
    default:
      return false;
  }
}

}  // namespace pf::detail

using namespace pf::detail;
using pf::SurfaceBackend;

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
  if (!rect) return Invalidate(hWnd, nullptr, erase, true) ? TRUE : FALSE;
  const std::vector<RECT> rects{*rect};
  return Invalidate(hWnd, &rects, erase, true) ? TRUE : FALSE;
}

BOOL InvalidateRgn(HWND hWnd, HRGN region, BOOL erase) {
  bool whole = false;
  const auto rects = RectsOf(hWnd, nullptr, region, &whole);
  return Invalidate(hWnd, whole ? nullptr : &rects, erase, true) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND hWnd, const RECT* rect) {
  std::lock_guard lock(TreeLock());
  WindowState* s = StateLocked(hWnd);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Rectangles of the region wholly inside `rect` go; a region only partly
  // covered stays, so nothing that still needs painting is lost.
  if (!rect || Contains(*rect, Bounds(s->update))) {
    ClearLocked(*s);
  } else {
    const bool had = !s->update.empty();
    std::erase_if(s->update, [&](const RECT& r) { return Contains(*rect, r); });
    if (had && s->update.empty()) ClearLocked(*s);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL) {
  return ReadState(hWnd, FALSE, [&](const WindowState& s) {
    const RECT b = Bounds(s.update);
    if (rect) *rect = b;
    return IsRectEmpty(&b) ? FALSE : TRUE;
  });
}

int GetUpdateRgn(HWND hWnd, HRGN region, BOOL) {
  std::vector<RECT> rects;
  bool known = false;
  {
    std::lock_guard lock(TreeLock());
    if (WindowState* s = StateLocked(hWnd)) {
      rects = s->update;
      known = true;
    }
  }
  SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
  if (!known || !b || !b->SetRegionRects(region, rects)) return 0;
  if (rects.empty()) return 1;
  return rects.size() == 1 ? 2 : 3;
}

BOOL UpdateWindow(HWND hWnd) {
  bool due = false;
  {
    std::lock_guard lock(TreeLock());
    WindowState* s = StateLocked(hWnd);
    if (!s) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    due = !s->update.empty() && VisibleLocked(*s);
  }
  if (due) SendMessage(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* rect, HRGN region, UINT flags) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool whole = false;
  const auto rects = RectsOf(hWnd, rect, region, &whole);
  const bool children = (flags & RDW_ALLCHILDREN) ||
                        (!(flags & RDW_NOCHILDREN) && !(GetWindowLong(hWnd, GWL_STYLE) & WS_CLIPCHILDREN));
  if (flags & RDW_INVALIDATE) Invalidate(hWnd, whole ? nullptr : &rects, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_VALIDATE) ValidateRect(hWnd, whole ? nullptr : &rects.front());
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    std::vector<HWND> order{hWnd};
    if (children) {
      std::lock_guard lock(TreeLock());
      for (size_t i = 0; i < order.size(); ++i)
        if (WindowState* s = StateLocked(order[i])) order.insert(order.end(), s->children.rbegin(), s->children.rend());
    }
    for (HWND h : order) UpdateWindow(h);
  }
  return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps) {
  if (!ps) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *ps = PAINTSTRUCT{};
  if (!OwnThread(hWnd)) return nullptr;
  std::vector<RECT> region;
  bool erase = false;
  {
    std::lock_guard lock(TreeLock());
    WindowState* s = StateLocked(hWnd);
    if (!s) return nullptr;
    region.swap(s->update);
    if (!region.empty()) g_dirty.fetch_sub(1);
    erase = s->erase;
    s->erase = false;
  }
  ps->rcPaint = Bounds(region);
  SurfaceBackend* b = SurfaceOf(hWnd);
  ps->hdc = b ? b->BeginPaint(hWnd, region) : nullptr;
  if (erase) ps->fErase = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  return ps->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (!ps || !OwnThread(hWnd)) return FALSE;
  if (SurfaceBackend* b = SurfaceOf(hWnd)) b->EndPaint(hWnd, ps->hdc, ps->rcPaint);
  return TRUE;
}

HDC GetDC(HWND hWnd) {
  if (!hWnd) {
    SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
    return b ? b->GetDC(nullptr) : nullptr;
  }
  if (!OwnThread(hWnd)) return nullptr;
  SurfaceBackend* b = SurfaceOf(hWnd);
  if (!b) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return b->GetDC(hWnd);
}

HDC GetWindowDC(HWND hWnd) { return GetDC(hWnd); }

int ReleaseDC(HWND hWnd, HDC hdc) {
  if (!hdc) return 0;
  SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
  if (hWnd && !OwnThread(hWnd)) return 0;
  return b && b->ReleaseDC(hWnd, hdc) ? 1 : 0;
}

int SetWindowRgn(HWND hWnd, HRGN region, BOOL redraw) {
  if (!OwnThread(hWnd)) return 0;
  SurfaceBackend* b = BackendForThread(GetCurrentThreadId());
  if (!b) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  EnsureSurface(hWnd);
  if (!b->SetRegion(hWnd, region)) return 0;
  if (redraw) InvalidateRect(hWnd, nullptr, TRUE);
  return 1;
}
