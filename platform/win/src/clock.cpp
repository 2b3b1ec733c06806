#include "win/clock.h"

#include <time.h>

#include <chrono>
#include <cstdint>
#include <map>

namespace pf {
namespace {

// Both outlive static destruction: detached threads may still read the time.
SystemClock& TheSystemClock() {
  static SystemClock* c = new SystemClock;
  return *c;
}
std::atomic<IClock*> g_clock{nullptr};  // nullptr: the system clock

struct Listeners {
  std::mutex m;
  std::map<int, std::function<void()>> byId;
  int nextId = 1;
};

Listeners& TheListeners() {
  static Listeners* l = new Listeners;
  return *l;
}

}  // namespace

ULONGLONG SystemClock::NowMs() const {
  const auto d = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void SystemClock::WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            ULONGLONG deadline) const {
  if (deadline == kNoDeadline) {
    cv.wait(lock);
    return;
  }
  const ULONGLONG left = deadline - NowMs();
  if (static_cast<LONGLONG>(left) <= 0) return;
  // Round up by a millisecond so a wake-up never lands just short of the deadline.
  cv.wait_for(lock, std::chrono::milliseconds(left + 1));
}

void ManualClock::WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            ULONGLONG deadline) const {
  if (deadline != kNoDeadline && static_cast<LONGLONG>(deadline - NowMs()) <= 0) return;
  cv.wait(lock);  // Advance/Set notify through the clock listeners
}

void ManualClock::Advance(ULONGLONG ms) {
  now_.fetch_add(ms);
  if (&GetClock() == this) NotifyClockListeners();
}

void ManualClock::Set(ULONGLONG ms) {
  now_.store(ms);
  if (&GetClock() == this) NotifyClockListeners();
}

ULONGLONG CoarseNowMs() {
  if (IClock* c = g_clock.load()) return c->NowMs();
#if defined(__x86_64__)
  // A thread that stamps many messages in a row reuses its last reading while the time-stamp
  // counter says less than a millisecond has passed (a million cycles is at most that for any
  // counter of 1 GHz or more): reading the clock costs more than handing over a message.
  [[gnu::tls_model("initial-exec")]] thread_local uint64_t lastCycles = 0;
  [[gnu::tls_model("initial-exec")]] thread_local ULONGLONG lastMs = 0;
  const uint64_t cycles = __builtin_ia32_rdtsc();
  if (lastCycles != 0 && cycles - lastCycles < 1000000u) return lastMs;
#endif
  // The same clock as steady_clock, read at the kernel's tick: a fraction of the cost.
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const ULONGLONG ms = static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
#if defined(__x86_64__)
  lastCycles = cycles;
  lastMs = ms;
#endif
  return ms;
}

IClock& GetClock() {
  IClock* c = g_clock.load();
  return c ? *c : TheSystemClock();
}

void SetClock(IClock* clock) {
  g_clock.store(clock);
  NotifyClockListeners();
}

int AddClockListener(std::function<void()> listener) {
  Listeners& l = TheListeners();
  std::lock_guard lock(l.m);
  const int id = l.nextId++;
  l.byId.emplace(id, std::move(listener));
  return id;
}

void RemoveClockListener(int id) {
  Listeners& l = TheListeners();
  std::lock_guard lock(l.m);
  l.byId.erase(id);
}

void NotifyClockListeners() {
  Listeners& l = TheListeners();
  std::lock_guard lock(l.m);
  for (auto& [id, fn] : l.byId) fn();
}

}  // namespace pf

DWORD GetTickCount() { return static_cast<DWORD>(pf::GetClock().NowMs()); }
ULONGLONG GetTickCount64() { return pf::GetClock().NowMs(); }
