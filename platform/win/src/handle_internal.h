// Internals of the kernel-object layer: the handle table, waitable objects
// and the lock that every in-process wait runs under.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <vector>

#include "win/handle.h"

namespace pf::detail {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

struct HandleEntry {
  std::shared_ptr<KernelObject> object;
  DWORD access;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object, DWORD access);
std::optional<HandleEntry> LookupHandle(HANDLE handle);

// The object behind `handle` when it is a T; else null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> ObjectOf(HANDLE handle, DWORD* access = nullptr) {
  auto entry = LookupHandle(handle);
  std::shared_ptr<T> object = entry ? std::dynamic_pointer_cast<T>(entry->object) : nullptr;
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
  } else if (access) {
    *access = entry->access;
  }
  return object;
}

using SteadyClock = std::chrono::steady_clock;
using Deadline = std::optional<SteadyClock::time_point>;  // none: INFINITE

class LocalMutex;

// Per-thread record; its address identifies the thread to mutexes. Trivially
// destructible, so it stays usable from other thread-exit code; the
// in-process mutexes it owns (a list through the mutexes, under SyncLock) are
// abandoned when the thread ends.
struct ThreadState {
  LocalMutex* owned = nullptr;
  bool exitHooked = false;
};
ThreadState* CurrentThread();
// Makes sure the thread's owned mutexes are abandoned when it ends.
void HookThreadExit(ThreadState* self);

// Guards the state of every in-process waitable and every waiter list, so a
// wait on several objects sees and takes them all at one moment. Never
// destroy an object (drop the last reference) while holding it.
std::mutex& SyncLock();

struct Waiter {
  std::condition_variable cv;
};

enum class Take { kNotReady, kTaken, kAbandoned };

class Waitable : public KernelObject {
 public:
  // With SyncLock held: takes the object for `self` when it is signalled
  // (owns a mutex, consumes an auto-reset event).
  virtual Take TryTake(ThreadState* self) = 0;
  // With SyncLock held, in-process objects only: whether TryTake would take.
  virtual bool Ready(ThreadState* self) = 0;

  // Objects shared between processes change state without SyncLock: waits
  // on several objects poll them, a wait on one alone uses WaitAlone.
  virtual bool Shared() const { return false; }
  virtual DWORD WaitAlone(const Deadline&) { return WAIT_FAILED; }
  // Gives back a TryTake of a shared object when a wait-all could not take
  // the rest.
  virtual void Untake() {}

  // With SyncLock held.
  void WakeWaiters() {
    for (Waiter* w : waiters) w->cv.notify_one();
  }
  std::vector<Waiter*> waiters;
};

class MutexObject : public Waitable {
 public:
  // 0, or ERROR_NOT_OWNER when `self` does not own it.
  virtual DWORD Release(ThreadState* self) = 0;
};

class EventObject : public Waitable {
 public:
  virtual void Set() = 0;
  virtual void Reset() = 0;
};

}  // namespace pf::detail

namespace pf {

// The "finished" flag behind thread and process handles.
class WaitableObject final : public detail::Waitable {
 public:
  WaitableObject(std::shared_ptr<void> owner, const std::type_info& type) : owner_(std::move(owner)), type_(&type) {}
  detail::Take TryTake(detail::ThreadState*) override {
    return signalled_ ? detail::Take::kTaken : detail::Take::kNotReady;
  }
  bool Ready(detail::ThreadState*) override { return signalled_; }
  void Signal();
  std::shared_ptr<void> Owner(const std::type_info& type) const { return *type_ == type ? owner_ : nullptr; }

 private:
  std::shared_ptr<void> owner_;
  const std::type_info* type_;
  bool signalled_ = false;
};

}  // namespace pf
