#include <algorithm>

#include "message_internal.h"

namespace pf::detail {
namespace {

// Tick differences are taken unsigned and read signed, so they stay right
// across any wrap of the counter.
bool Reached(ULONGLONG now, ULONGLONG due) { return static_cast<LONGLONG>(now - due) >= 0; }

// A timer that expired several times while nobody looked still makes one
// WM_TIMER; its next expiry stays on its own period.
void Expire(Timer& t, ULONGLONG now) {
  if (!Reached(now, t.due)) return;
  t.ready = true;
  t.due += ((now - t.due) / t.elapse + 1) * t.elapse;
}

Timer* Find(ThreadQueue& q, HWND hwnd, UINT_PTR id) {
  for (Timer& t : q.timers)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

// A window timer needs a live window of the calling thread.
std::shared_ptr<Window> OwnWindow(HWND hWnd) {
  auto w = WindowOrError(hWnd);
  if (!w) return nullptr;
  if (w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return w;
}

}  // namespace

bool TimerMatches(const Timer& t, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return t.hwnd == nullptr;
  return t.hwnd == filter;
}

bool TakeTimerMessage(ThreadQueue& q, HWND filter, ULONGLONG now, bool remove, MSG* out) {
  for (Timer& t : q.timers) {
    if (!TimerMatches(t, filter)) continue;
    Expire(t, now);
    if (!t.ready) continue;
    *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {0, 0}};
    if (remove) t.ready = false;
    return true;
  }
  return false;
}

ULONGLONG NextTimerDue(const ThreadQueue& q, HWND filter) {
  ULONGLONG best = kNoDeadline;
  const ULONGLONG now = GetClock().NowMs();
  for (const Timer& t : q.timers) {
    if (!TimerMatches(t, filter)) continue;
    if (t.ready) return now;
    if (best == kNoDeadline || static_cast<LONGLONG>(t.due - best) < 0) best = t.due;
  }
  return best;
}

}  // namespace pf::detail

using namespace pf::detail;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::shared_ptr<Window> w;
  if (hWnd && !(w = OwnWindow(hWnd))) return 0;
  const auto& q = CurrentQueue();
  const ULONGLONG now = pf::GetClock().NowMs();
  std::lock_guard lock(q->m);
  if (w && !w->alive) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Timer* t = (hWnd || id) ? Find(*q, hWnd, id) : nullptr;
  if (!t) {
    if (!hWnd) {
      static std::atomic<UINT_PTR> nextId{1};
      do id = nextId.fetch_add(1);
      while (id == 0 || Find(*q, nullptr, id));
    }
    t = &q->timers.emplace_back(Timer{hWnd, id, elapse, proc, 0});
  }
  t->elapse = elapse;
  t->proc = proc;
  t->due = now + elapse;
  t->ready = false;
  q->WakeLocked();  // a loop that is not GetMessage re-reads the next deadline
  return id ? id : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
  if (hWnd && !OwnWindow(hWnd)) return FALSE;
  const auto& q = CurrentQueue();
  std::lock_guard lock(q->m);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hWnd && t.id == id; });
  if (it == q->timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  q->timers.erase(it);
  return TRUE;
}
