#include <algorithm>
#include <chrono>
#include <cwctype>
#include <string>
#include <unordered_map>

#include "message_internal.h"
#include "window_state.h"

namespace pf::detail {
namespace {

struct Registry {
  std::mutex m;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> byThread;
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: threads may end after static destruction
  return *r;
}

// Moving the clock must wake every loop blocked on a timer deadline.
void WakeAllQueues() {
  std::vector<std::shared_ptr<ThreadQueue>> queues;
  {
    std::lock_guard lock(Reg().m);
    for (auto& [tid, q] : Reg().byThread) queues.push_back(q);
  }
  for (auto& q : queues) {
    std::lock_guard lock(q->m);
    q->WakeLocked();
  }
}

Registry& TheRegistry() {
  static const bool listening = (AddClockListener(WakeAllQueues), true);
  (void)listening;
  return Reg();
}

void EndQueue(const std::shared_ptr<ThreadQueue>& q) {
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.m);
    auto it = r.byThread.find(q->tid);
    if (it != r.byThread.end() && it->second == q) r.byThread.erase(it);
  }
  ForgetThreadWindows(q->tid);
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard lock(q->m);
    q->alive = false;
    pending.swap(q->sent);
    q->posted.clear();
    q->timers.clear();
    q->wakeHook = nullptr;
  }
  for (auto& sm : pending) Reply(*sm, 0);
}

// Ends the thread's queue when the thread ends, so senders waiting on it return.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> q;
  ~QueueHolder() {
    if (q) EndQueue(q);
  }
};
// Initial-exec, as the thread id (see thread.cpp).
[[gnu::tls_model("initial-exec")]] thread_local QueueHolder t_queue;

std::shared_ptr<ThreadQueue> FindQueue(DWORD tid) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.m);
  auto it = r.byThread.find(tid);
  return it == r.byThread.end() ? nullptr : it->second;
}

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool Matches(const MSG& m, HWND filter, UINT filterMin, UINT filterMax) {
  if (m.message != WM_QUIT && !InRange(m.message, filterMin, filterMax)) return false;
  if (!filter) return true;
  if (filter == kThreadMessagesOnly) return m.hwnd == nullptr;
  return m.hwnd == filter;
}

bool ValidRetrieval(const MSG* msg, HWND filter) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (filter && filter != kThreadMessagesOnly && !IsWindow(filter)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

std::atomic<size_t> g_postedLimit{1000000};

// Queues count messages (one lParam each) in order; returns how many went in.
size_t EnqueueMany(ThreadQueue& q, const Window* w, UINT message, WPARAM wParam, const LPARAM* lParams,
                   size_t count, DWORD error) {
  const HWND hwnd = w ? w->hwnd : nullptr;
  const DWORD time = static_cast<DWORD>(pf::CoarseNowMs());
  size_t done = 0;
  bool wake;
  {
    std::lock_guard lock(q.m);
    if (!q.alive || (w && !w->alive)) {
      SetLastError(error);
      return 0;
    }
    const size_t limit = g_postedLimit.load(std::memory_order_relaxed);
    for (; done < count; ++done) {
      if (q.posted.size() >= limit) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        break;
      }
      q.posted.push_back(MSG{hwnd, message, wParam, lParams[done], time, {0, 0}});
    }
    if (done == 0) return 0;
    // Every writer holds the lock: a plain store, not a locked add, on a line the owner may watch.
    q.posts.store(q.posts.load(std::memory_order_relaxed) + done, std::memory_order_release);
    q.HookLocked();
    // One signal per sleep: posts that follow before the owner is up again need none.
    wake = q.sleepers > 0 && !q.signalled;
    q.signalled |= wake;
  }
  // One thread waits on a queue: its owner. Outside the lock, so it does not block on it at once.
  if (wake) q.cv.notify_one();
  return done;
}

BOOL Enqueue(ThreadQueue& q, const Window* w, UINT message, WPARAM wParam, LPARAM lParam, DWORD error) {
  return EnqueueMany(q, w, message, wParam, &lParam, 1, error) == 1 ? TRUE : FALSE;
}

// The window record for a poster, remembered for its next post: a poster usually posts to the same
// window again. The caller checks under the queue's lock that the window is still alive.
const std::shared_ptr<Window>& PosterWindowRecord(HWND hWnd, bool fresh) {
  [[gnu::tls_model("initial-exec")]] thread_local HWND lastHwnd = nullptr;
  [[gnu::tls_model("initial-exec")]] thread_local std::shared_ptr<Window> last;
  if (fresh || hWnd != lastHwnd || !last) {
    last = WindowOrError(hWnd);
    lastHwnd = hWnd;
  }
  return last;
}

// Posts through the remembered record; a record that is no longer alive is looked up afresh (the
// handle may name a newer window by now).
size_t PostToWindow(HWND hWnd, UINT msg, WPARAM wParam, const LPARAM* lParams, size_t count) {
  const std::shared_ptr<Window>* w = &PosterWindowRecord(hWnd, false);
  if (*w) {
    const size_t n = EnqueueMany(*(*w)->queue, w->get(), msg, wParam, lParams, count, ERROR_INVALID_WINDOW_HANDLE);
    if (n != 0 || GetLastError() == ERROR_NOT_ENOUGH_QUOTA) return n;
  }
  w = &PosterWindowRecord(hWnd, true);
  if (!*w) return 0;
  return EnqueueMany(*(*w)->queue, w->get(), msg, wParam, lParams, count, ERROR_INVALID_WINDOW_HANDLE);
}

constexpr auto kSpinFor = std::chrono::microseconds(20);

// Busy-waits while `pending` holds, at most kSpinFor.
template <class Pred>
void SpinWhile(Pred pending) {
  const auto until = std::chrono::steady_clock::now() + kSpinFor;
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (!pending()) return;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

// The window record of a handle, for the owner thread, remembered for the next message to it: a
// stream of messages mostly goes to one window. The record is trusted while it is alive, which only
// the owner thread changes (a window is destroyed on its own thread).
// The pointer stays valid until the next call on this thread (the record is held here meanwhile).
const Window* OwnWindowRecord(HWND hwnd) {
  [[gnu::tls_model("initial-exec")]] thread_local HWND lastHwnd = nullptr;
  [[gnu::tls_model("initial-exec")]] thread_local std::shared_ptr<Window> last;
  if (hwnd == lastHwnd && last && last->tid == GetCurrentThreadId() && last->alive) return last.get();
  last = FindWindowRecord(hwnd);
  lastHwnd = hwnd;
  return last.get();
}

// A message the owner took out earlier, unless its window was destroyed since (the destroy drops
// only what is still in `posted`).
bool TakeOwn(ThreadQueue& q, MSG* out) {
  while (!q.taken.empty()) {
    const MSG m = q.taken.front();
    q.taken.pop_front();
    if (m.hwnd != nullptr) {
      const Window* w = OwnWindowRecord(m.hwnd);
      if (!w || w->tid != GetCurrentThreadId() || !w->alive) continue;
    }
    *out = m;
    return true;
  }
  return false;
}

// Sent messages first, then posted ones, then the quit flag, then timers.
bool Retrieve(MSG* out, HWND filter, UINT filterMin, UINT filterMax, UINT flags, bool wait) {
  ThreadQueue& q = *CurrentQueue();
  const bool remove = (flags & PM_REMOVE) != 0;
  const bool wantTimers = InRange(WM_TIMER, filterMin, filterMax);
  const bool pump = HasSystemPump();
  bool pumped = false;
  // Unfiltered removal, the loop's usual call: posted messages are moved out a batch at a time and
  // handed out without the lock, so a busy poster and this thread do not meet on it per message.
  const bool plain = remove && filter == nullptr && filterMin == 0 && filterMax == 0;
  if (plain && !q.taken.empty() && !q.sentWaiting.load(std::memory_order_acquire) && TakeOwn(q, out)) return true;
  std::unique_lock lock(q.m);
  if (!q.taken.empty()) {
    // Anything else looks at every posted message in order: the batch goes back in front.
    q.posted.insert(q.posted.begin(), q.taken.begin(), q.taken.end());
    q.taken.clear();
  }
  bool spun = false;
  for (;;) {
    if (!q.sent.empty()) {
      auto sm = q.sent.front();
      q.sent.pop_front();
      q.sentWaiting.store(!q.sent.empty(), std::memory_order_release);
      lock.unlock();
      HandleSent(*sm);
      lock.lock();
      continue;
    }
    if (plain && !q.posted.empty()) {
      *out = q.posted.front();
      q.posted.pop_front();
      q.taken.swap(q.posted);
      return true;
    }
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!Matches(*it, filter, filterMin, filterMax)) continue;
      *out = *it;
      if (remove) q.posted.erase(it);
      return true;
    }
    if (q.quit) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {0, 0}};
      if (remove) q.quit = false;
      return true;
    }
    if (pump && !pumped) {
      // The window system's input is queued behind what was posted, before paints and timers.
      pumped = true;
      lock.unlock();
      PumpSystemEvents(0);
      lock.lock();
      continue;
    }
    if (InRange(WM_PAINT, filterMin, filterMax) && TakePaintMessage(q.tid, filter, out)) return true;
    IClock& clock = GetClock();
    if (wantTimers && TakeTimerMessage(q, filter, clock.NowMs(), remove, out)) return true;
    if (!wait) return false;
    if (pump) {
      const ULONGLONG due = wantTimers ? NextTimerDue(q, filter) : kNoDeadline;
      const ULONGLONG now = clock.NowMs();
      lock.unlock();
      PumpSystemEvents(due == kNoDeadline ? INFINITE : static_cast<DWORD>(std::min<ULONGLONG>(due > now ? due - now : 0, INFINITE - 1)));
      lock.lock();
      continue;
    }
    if (!spun) {
      // A stream of posts usually has the next one a few microseconds away: watching for it briefly
      // spares the poster a wake-up and this thread a sleep per message. Then everything is looked
      // at again under the lock.
      spun = true;
      const uint64_t seen = q.posts.load(std::memory_order_acquire);
      lock.unlock();
      SpinWhile([&] { return q.posts.load(std::memory_order_acquire) == seen; });
      lock.lock();
      continue;
    }
    ++q.sleepers;
    clock.WaitUntil(q.cv, lock, wantTimers ? NextTimerDue(q, filter) : kNoDeadline);
    --q.sleepers;
    q.signalled = false;
  }
}

}  // namespace

const std::shared_ptr<ThreadQueue>& CurrentQueue() {
  if (!t_queue.q) {
    auto q = std::make_shared<ThreadQueue>(GetCurrentThreadId());
    Registry& r = TheRegistry();
    std::lock_guard lock(r.m);
    r.byThread[q->tid] = q;
    t_queue.q = std::move(q);
  }
  return t_queue.q;
}

void Reply(SentMessage& sm, LRESULT result) {
  std::lock_guard lock(sm.sender->m);
  sm.result = result;
  sm.done = true;
  sm.sender->cv.notify_all();
}

void HandleSent(SentMessage& sm) {
  // The sender must hear back even if the procedure throws.
  struct Replier {
    SentMessage& sm;
    LRESULT result = 0;
    ~Replier() { Reply(sm, result); }
  } replier{sm};
  const auto w = FindWindowRecord(sm.hwnd);
  if (w && w->tid == GetCurrentThreadId()) replier.result = CallWindow(*w, sm.message, sm.wParam, sm.lParam);
}

}  // namespace pf::detail

using namespace pf::detail;

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) return Enqueue(*CurrentQueue(), nullptr, msg, wParam, lParam, ERROR_INVALID_THREAD_ID);
  return PostToWindow(hWnd, msg, wParam, &lParam, 1) == 1 ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto q = FindQueue(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return Enqueue(*q, nullptr, msg, wParam, lParam, ERROR_INVALID_THREAD_ID);
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto w = WindowOrError(hWnd);
  if (!w) return 0;
  if (w->tid == GetCurrentThreadId()) return CallWindow(*w, msg, wParam, lParam);

  const std::shared_ptr<ThreadQueue>& me = CurrentQueue();
  auto sm = std::make_shared<SentMessage>(SentMessage{hWnd, msg, wParam, lParam, me});
  {
    ThreadQueue& target = *w->queue;
    std::lock_guard lock(target.m);
    if (!target.alive || !w->alive) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    target.sent.push_back(sm);
    target.sentWaiting.store(true, std::memory_order_release);
    target.WakeLocked();
  }
  // Wait for the reply, serving what other threads send to us meanwhile.
  std::unique_lock lock(me->m);
  while (!sm->done) {
    if (!me->sent.empty()) {
      auto incoming = me->sent.front();
      me->sent.pop_front();
      me->sentWaiting.store(!me->sent.empty(), std::memory_order_release);
      lock.unlock();
      HandleSent(*incoming);
      lock.lock();
      continue;
    }
    me->cv.wait(lock);
  }
  return sm->result;
}

namespace {
thread_local LONG t_lastMessageTime = 0;
}  // namespace

LONG GetMessageTime() { return t_lastMessageTime; }

BOOL GetMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
  if (!ValidRetrieval(msg, hWnd)) return -1;
  Retrieve(msg, hWnd, filterMin, filterMax, PM_REMOVE, true);
  t_lastMessageTime = static_cast<LONG>(msg->time);
  return msg->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!ValidRetrieval(msg, hWnd)) return FALSE;
  if (!Retrieve(msg, hWnd, filterMin, filterMax, removeFlags, false)) return FALSE;
  t_lastMessageTime = static_cast<LONG>(msg->time);
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure of a live timer of this thread is called, never an
    // arbitrary address from a forged message.
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    bool live = false;
    {
      const auto& q = CurrentQueue();
      std::lock_guard lock(q->m);
      for (const Timer& t : q->timers) live |= t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
    }
    if (live) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  // CallWindow reads what it needs from the record before the call: a nested loop inside the
  // procedure may move the remembered record on.
  const Window* w = OwnWindowRecord(msg->hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  return CallWindow(*w, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  const auto& q = CurrentQueue();
  std::lock_guard lock(q->m);
  q->quit = true;
  q->quitCode = exitCode;
  q->WakeLocked();
}

UINT RegisterWindowMessage(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex m;
  static auto* ids = new std::unordered_map<std::wstring, UINT>;
  std::wstring key(name);
  for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  std::lock_guard lock(m);
  if (auto it = ids->find(key); it != ids->end()) return it->second;
  const UINT id = 0xC000u + static_cast<UINT>(ids->size());
  if (id > 0xFFFFu) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  ids->emplace(std::move(key), id);
  return id;
}

namespace pf {

size_t SetPostedMessageLimit(size_t limit) { return g_postedLimit.exchange(limit); }
size_t PostedMessageLimit() { return g_postedLimit.load(); }

size_t PostMessages(HWND hWnd, UINT msg, WPARAM wParam, const LPARAM* lParams, size_t count) {
  if (count == 0) return 0;
  if (!hWnd) return EnqueueMany(*CurrentQueue(), nullptr, msg, wParam, lParams, count, ERROR_INVALID_THREAD_ID);
  return PostToWindow(hWnd, msg, wParam, lParams, count);
}

void SetThreadWakeHook(std::function<void()> hook) {
  const auto& q = CurrentQueue();
  std::lock_guard lock(q->m);
  q->wakeHook = std::move(hook);
}

DWORD NextTimerDelay() {
  const auto& q = CurrentQueue();
  std::lock_guard lock(q->m);
  const ULONGLONG due = NextTimerDue(*q, nullptr);
  if (due == kNoDeadline) return INFINITE;
  const ULONGLONG now = GetClock().NowMs();
  if (static_cast<LONGLONG>(due - now) <= 0) return 0;
  return static_cast<DWORD>(std::min<ULONGLONG>(due - now, INFINITE - 1));
}

}  // namespace pf
