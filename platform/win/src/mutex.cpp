#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "sync_shm.h"
#include "win/sync.h"
#include "win/thread.h"

namespace pf::detail {

// A private mutex: its state lives under SyncLock, so waits on several
// objects see it together with the others.
class LocalMutex final : public MutexObject {
 public:
  ~LocalMutex() override {
    std::lock_guard lock(SyncLock());
    if (owner_) Disown();
  }

  bool Ready(ThreadState* self) override { return !owner_ || owner_ == self; }

  Take TryTake(ThreadState* self) override {
    if (owner_ == self) {
      ++count_;
      return Take::kTaken;
    }
    if (owner_) return Take::kNotReady;
    HookThreadExit(self);
    owner_ = self;
    count_ = 1;
    next_ = self->owned;
    if (next_) next_->prev_ = this;
    self->owned = this;
    const bool abandoned = abandoned_;
    abandoned_ = false;
    return abandoned ? Take::kAbandoned : Take::kTaken;
  }

  DWORD Release(ThreadState* self) override {
    std::lock_guard lock(SyncLock());
    if (owner_ != self) return ERROR_NOT_OWNER;
    if (--count_ == 0) {
      Disown();
      WakeWaiters();
    }
    return 0;
  }

  // With SyncLock held, when the owning thread ends.
  void Abandon() {
    Disown();
    abandoned_ = true;
    WakeWaiters();
  }

 private:
  void Disown() {
    if (prev_) {
      prev_->next_ = next_;
    } else {
      owner_->owned = next_;
    }
    if (next_) next_->prev_ = prev_;
    prev_ = next_ = nullptr;
    owner_ = nullptr;
    count_ = 0;
  }

  ThreadState* owner_ = nullptr;
  uint32_t count_ = 0;
  bool abandoned_ = false;
  LocalMutex* prev_ = nullptr;  // the owner's list of owned mutexes
  LocalMutex* next_ = nullptr;
};

namespace {

struct ThreadExit {
  ~ThreadExit() {
    ThreadState* self = CurrentThread();
    std::lock_guard lock(SyncLock());
    while (self->owned) self->owned->Abandon();
  }
};

}  // namespace

// With SyncLock held.
void HookThreadExit(ThreadState* self) {
  if (self->exitHooked) return;
  self->exitHooked = true;
  thread_local ThreadExit hook;
  (void)hook;
}

// A named mutex: a robust, recursive, process-shared pthread mutex in the
// object's shared memory. The kernel marks it when its owner dies, which the
// next taker sees as WAIT_ABANDONED.
class SharedMutex final : public MutexObject {
 public:
  explicit SharedMutex(std::shared_ptr<ShmBlock> block) : block_(std::move(block)), m_(&block_->header().mutex) {}
  ~SharedMutex() override {
    if (held_.load() > 0) block_->KeepMapped();
  }

  bool Shared() const override { return true; }
  bool Ready(ThreadState*) override { return false; }
  Take TryTake(ThreadState*) override {
    const DWORD r = Taken(pthread_mutex_trylock(m_));
    return r == WAIT_OBJECT_0 ? Take::kTaken : r == WAIT_ABANDONED_0 ? Take::kAbandoned : Take::kNotReady;
  }
  void Untake() override { Release(nullptr); }

  DWORD WaitAlone(const Deadline& deadline) override {
    if (!deadline) return Taken(pthread_mutex_lock(m_));
    // Polled with trylock in short sleeps rather than a timed lock: thread sanitizers do not take
    // pthread_mutex_clocklock for a lock, nor a timed lock that finds the owner dead. A named mutex
    // is waited on rarely and briefly, so the few milliseconds of polling do not matter.
    auto pause = std::chrono::microseconds(100);
    for (;;) {
      const int rc = pthread_mutex_trylock(m_);
      if (rc != EBUSY) return Taken(rc);
      const auto left = *deadline - SteadyClock::now();
      if (left <= SteadyClock::duration::zero()) return WAIT_TIMEOUT;
      std::this_thread::sleep_for(std::min<SteadyClock::duration>(left, pause));
      pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
    }
  }

  DWORD Release(ThreadState*) override {
    // Refused here for a thread that does not hold it, rather than by the unlock's error, which
    // thread sanitizers report as a fault.
    if (owner_.load() != GetCurrentThreadId()) return ERROR_NOT_OWNER;
    if (--depth_ == 0) owner_ = 0;
    if (pthread_mutex_unlock(m_) != 0) return ERROR_NOT_OWNER;
    --held_;
    return 0;
  }

  // Its creator took it while making it.
  void NoteInitialOwner() {
    ++held_;
    owner_ = GetCurrentThreadId();
    depth_ = 1;
  }

 private:
  DWORD Taken(int rc) {
    if (rc == EOWNERDEAD) {
      pthread_mutex_consistent(m_);
      ++held_;
      owner_ = GetCurrentThreadId();
      depth_ = 1;
      return WAIT_ABANDONED_0;
    }
    if (rc == 0) {
      ++held_;
      if (owner_.load() == GetCurrentThreadId()) {
        ++depth_;
      } else {
        owner_ = GetCurrentThreadId();
        depth_ = 1;
      }
      return WAIT_OBJECT_0;
    }
    if (rc == EBUSY) return WAIT_TIMEOUT;
    SetLastError(ERROR_INVALID_HANDLE);  // recursion limit, or a mutex that cannot be recovered
    return WAIT_FAILED;
  }

  std::shared_ptr<ShmBlock> block_;
  pthread_mutex_t* m_;
  std::atomic<int> held_{0};  // takes by threads of this process not yet released
  // The thread of this process holding it (0: none here) and how often; depth_ only by that thread.
  std::atomic<DWORD> owner_{0};
  int depth_ = 0;
};

std::shared_ptr<KernelObject> MakeSharedMutex(std::shared_ptr<ShmBlock> block) {
  return std::make_shared<SharedMutex>(std::move(block));
}

}  // namespace pf::detail

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  using namespace pf::detail;
  if (!name || !*name) {
    auto mutex = std::make_shared<LocalMutex>();
    if (initialOwner) {
      std::lock_guard lock(SyncLock());
      mutex->TryTake(CurrentThread());
    }
    return CreatedHandle(mutex, false, MUTEX_ALL_ACCESS);
  }
  bool existed = false;
  auto init = [&](ShmHeader& h) {
    if (initialOwner) pthread_mutex_lock(&h.mutex);
  };
  auto object = OpenNamedObject(name, ShmKind::kMutex, true, 0, init, MakeSharedMutex, &existed);
  if (object && initialOwner && !existed) static_cast<SharedMutex&>(*object).NoteInitialOwner();
  return CreatedHandle(object, existed, MUTEX_ALL_ACCESS);
}

HANDLE OpenMutexW(DWORD desiredAccess, BOOL, LPCWSTR name) {
  return pf::detail::OpenNamedHandle(name, pf::detail::ShmKind::kMutex, pf::detail::MakeSharedMutex, desiredAccess);
}

BOOL ReleaseMutex(HANDLE mutex) {
  using namespace pf::detail;
  auto object = ObjectOf<MutexObject>(mutex);
  if (!object) return FALSE;
  if (const DWORD error = object->Release(CurrentThread())) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}
