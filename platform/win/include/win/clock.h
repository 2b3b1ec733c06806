// The one clock behind GetTickCount, timers and message-loop time-outs.
// Tests install a ManualClock and advance it by hand instead of sleeping.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "win/types.h"

DWORD GetTickCount();         // milliseconds, wraps every 49.7 days
ULONGLONG GetTickCount64();  // milliseconds, never wraps

namespace pf {

constexpr ULONGLONG kNoDeadline = ~0ull;

class IClock {
 public:
  virtual ~IClock() = default;
  virtual ULONGLONG NowMs() const = 0;
  // Blocks on `cv` (whose mutex `lock` holds) until notified or, at the
  // latest, until the clock reads `deadline` (kNoDeadline: no time-out).
  // May return early; callers re-check their condition and the time.
  virtual void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         ULONGLONG deadline) const = 0;
};

// Monotonic real time.
class SystemClock final : public IClock {
 public:
  ULONGLONG NowMs() const override;
  void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 ULONGLONG deadline) const override;
};

// Time that moves only when told to. Waiters sleep until Advance/Set wakes them.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(ULONGLONG startMs = 0) : now_(startMs) {}
  ULONGLONG NowMs() const override { return now_.load(); }
  void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 ULONGLONG deadline) const override;
  void Advance(ULONGLONG ms);
  void Set(ULONGLONG ms);

 private:
  std::atomic<ULONGLONG> now_;
};

// The clock in use. SetClock(nullptr) restores the system clock. The clock
// must outlive every use: install it before starting threads that read it,
// restore the old one after they are joined, with no timers left armed.
IClock& GetClock();
// The clock's time to a few milliseconds (the system clock's tick, at most 4 ms behind NowMs; a
// replaced clock exactly): for stamps taken often, such as the time of each posted message.
ULONGLONG CoarseNowMs();
void SetClock(IClock* clock);

// Code that blocks waiting for a clock deadline registers a listener that
// wakes its waiters; listeners run whenever the clock is moved or replaced.
// A listener must lock the mutex its waiters wait under before notifying, so
// no wake-up is lost, and must not add or remove listeners.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int id);
void NotifyClockListeners();

}  // namespace pf
