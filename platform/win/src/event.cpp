#include <atomic>

#include "sync_shm.h"
#include "win/sync.h"

namespace pf::detail {

class LocalEvent final : public EventObject {
 public:
  LocalEvent(bool manual, bool signalled) : manual_(manual), signalled_(signalled) {}

  bool Ready(ThreadState*) override { return signalled_; }
  Take TryTake(ThreadState*) override {
    if (!signalled_) return Take::kNotReady;
    if (!manual_) signalled_ = false;
    return Take::kTaken;
  }
  void Set() override {
    std::lock_guard lock(SyncLock());
    signalled_ = true;
    WakeWaiters();
  }
  void Reset() override {
    std::lock_guard lock(SyncLock());
    signalled_ = false;
  }

 private:
  const bool manual_;
  bool signalled_;
};

// A named event: its state words live in shared memory and change only by
// atomic operations, so a process that dies mid-way leaves nothing locked.
// Waiters block on the sequence word, which every Set advances.
class SharedEvent final : public EventObject {
 public:
  explicit SharedEvent(std::shared_ptr<ShmBlock> block) : block_(std::move(block)), state_(block_->header().event) {}

  bool Shared() const override { return true; }
  bool Ready(ThreadState*) override { return false; }
  Take TryTake(ThreadState*) override {
    std::atomic_ref<uint32_t> signalled(state_.signalled);
    if (state_.manual) return signalled.load() ? Take::kTaken : Take::kNotReady;
    uint32_t expected = 1;
    return signalled.compare_exchange_strong(expected, 0) ? Take::kTaken : Take::kNotReady;
  }
  void Untake() override {
    if (state_.manual) return;
    Signal();
    WakeWaiters();  // SyncLock is held
  }

  DWORD WaitAlone(const Deadline& deadline) override {
    std::atomic_ref<uint32_t> seq(state_.seq);
    for (;;) {
      const uint32_t seen = seq.load();
      if (TryTake(nullptr) == Take::kTaken) return WAIT_OBJECT_0;
      if (!FutexWait(&state_.seq, seen, deadline)) {
        return TryTake(nullptr) == Take::kTaken ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
      }
    }
  }

  void Set() override {
    Signal();
    // Threads of this process that poll it among other objects.
    std::lock_guard lock(SyncLock());
    WakeWaiters();
  }
  void Reset() override { std::atomic_ref<uint32_t>(state_.signalled).store(0); }

 private:
  void Signal() {
    std::atomic_ref<uint32_t>(state_.signalled).store(1);
    std::atomic_ref<uint32_t>(state_.seq).fetch_add(1);
    FutexWakeAll(&state_.seq);
  }

  std::shared_ptr<ShmBlock> block_;
  ShmEventState& state_;
};

namespace {

std::shared_ptr<KernelObject> MakeSharedEvent(std::shared_ptr<ShmBlock> block) {
  return std::make_shared<SharedEvent>(std::move(block));
}

BOOL ChangeEvent(HANDLE event, bool set) {
  auto object = ObjectOf<EventObject>(event);
  if (!object) return FALSE;
  if (set) {
    object->Set();
  } else {
    object->Reset();
  }
  return TRUE;
}

}  // namespace
}  // namespace pf::detail

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  using namespace pf::detail;
  if (!name || !*name) {
    return CreatedHandle(std::make_shared<LocalEvent>(manualReset, initialState), false, EVENT_ALL_ACCESS);
  }
  bool existed = false;
  auto init = [&](ShmHeader& h) {
    h.event.manual = manualReset ? 1 : 0;
    h.event.signalled = initialState ? 1 : 0;
    h.event.seq = 0;
  };
  auto object = OpenNamedObject(name, ShmKind::kEvent, true, 0, init, MakeSharedEvent, &existed);
  return CreatedHandle(object, existed, EVENT_ALL_ACCESS);
}

HANDLE OpenEventW(DWORD desiredAccess, BOOL, LPCWSTR name) {
  return pf::detail::OpenNamedHandle(name, pf::detail::ShmKind::kEvent, pf::detail::MakeSharedEvent, desiredAccess);
}

BOOL SetEvent(HANDLE event) { return pf::detail::ChangeEvent(event, true); }
BOOL ResetEvent(HANDLE event) { return pf::detail::ChangeEvent(event, false); }
