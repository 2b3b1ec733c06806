// Shared state of queues, windows and timers. Lock order: the queue registry,
// then the window table, then one queue's mutex; never two queue mutexes.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "win/clock.h"
#include "win/message.h"
#include "win/timer.h"
#include "win/window.h"

namespace pf::detail {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  ULONGLONG due;       // clock time of the next expiry
  bool ready = false;  // expired and not yet retrieved: one WM_TIMER at most
};

struct ThreadQueue;

// A message sent from another thread, waiting for its reply.
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::shared_ptr<ThreadQueue> sender;
  LRESULT result = 0;  // result and done are guarded by sender->m
  bool done = false;
};

struct ThreadQueue {
  explicit ThreadQueue(DWORD tid) : tid(tid) {
    // Held for a few instructions by the owner and its posters at once: a contender spins briefly
    // before it sleeps, which spares both a system call per contended message.
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(m.native_handle(), &attr);
    pthread_mutexattr_destroy(&attr);
  }
  void WakeLocked() {
    cv.notify_all();
    if (wakeHook) wakeHook();
  }
  // For the hot path: the hook under the lock, the notify after it.
  void HookLocked() {
    if (wakeHook) wakeHook();
  }

  const DWORD tid;
  alignas(64) std::mutex m;
  std::condition_variable cv;
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  // Posted messages the owner took out in one go, oldest first; only the owner thread touches it, so
  // unfiltered retrievals take them without the lock. Older than everything in `posted`. On a cache
  // line of its own, away from what posters write.
  alignas(64) std::deque<MSG> taken;
  // Whether `sent` may hold something: lets the owner's lock-free path keep sent messages first.
  alignas(64) std::atomic<bool> sentWaiting{false};
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  std::function<void()> wakeHook;
  // Counts posts, so a loop about to sleep can watch for the next one without the lock.
  std::atomic<uint64_t> posts{0};
  // Retrievals asleep on cv (guarded by m): a post wakes the condition only when there is one.
  int sleepers = 0;
  bool signalled = false;  // a post signalled cv since the owner last woke (guarded by m)
};

// Aligned so the counts of a shared_ptr made with make_shared, which the owner thread changes, are
// not on the line posters read the record from.
struct alignas(64) Window {
  HWND hwnd;
  DWORD tid;
  std::shared_ptr<ThreadQueue> queue;
  CMessageTarget* target;
  std::atomic<WNDPROC> proc;
  std::atomic<LONG_PTR> userData{0};
  std::atomic<bool> destroying{false};
  bool alive = true;  // guarded by queue->m; false once WM_DESTROY was handled
};

// The calling thread's queue, made on first use; lives as long as the thread.
const std::shared_ptr<ThreadQueue>& CurrentQueue();
std::shared_ptr<Window> FindWindowRecord(HWND hwnd);
// As FindWindowRecord, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
std::shared_ptr<Window> WindowOrError(HWND hwnd);
LRESULT CallWindow(const Window& w, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers a message sent from another thread and wakes its sender.
void HandleSent(SentMessage& sm);
void Reply(SentMessage& sm, LRESULT result);
// At thread end: drops the thread's windows from the table without calls.
void ForgetThreadWindows(DWORD tid);

// Timers, under the queue's lock.
bool TimerMatches(const Timer& t, HWND filter);
// Finds an expired timer matching the filter and makes its WM_TIMER.
bool TakeTimerMessage(ThreadQueue& q, HWND filter, ULONGLONG now, bool remove, MSG* out);
ULONGLONG NextTimerDue(const ThreadQueue& q, HWND filter);

}  // namespace pf::detail
