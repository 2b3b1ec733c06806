// The lock of the socket layer and its scoped guard.
#pragma once

#include "win/sync.h"

class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  virtual ~CriticalSection() { DeleteCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

template <class Lock>
class Locker {
 public:
  explicit Locker(Lock* lock) : lock_(lock) {
    if (lock_) lock_->Enter();
  }
  virtual ~Locker() { Unlock(); }
  Locker(const Locker&) = delete;
  Locker& operator=(const Locker&) = delete;

  void Unlock() {
    if (lock_) lock_->Leave();
    lock_ = nullptr;
  }

 private:
  Lock* lock_;
};
