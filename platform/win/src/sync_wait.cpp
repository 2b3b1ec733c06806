#include <algorithm>

#include "handle_internal.h"
#include "win/sync.h"

namespace pf::detail {

ThreadState* CurrentThread() {
  thread_local ThreadState state;
  return &state;
}

namespace {

using Objects = std::vector<std::shared_ptr<Waitable>>;

// Shared objects are polled between these bounds when a wait covers several
// objects; in-process objects wake the waiter at once.
constexpr std::chrono::milliseconds kFirstPoll{1};
constexpr std::chrono::milliseconds kLongestPoll{16};

DWORD TryAny(const Objects& objects, ThreadState* self) {
  for (size_t i = 0; i < objects.size(); ++i) {
    switch (objects[i]->TryTake(self)) {
      case Take::kTaken:
        return WAIT_OBJECT_0 + static_cast<DWORD>(i);
      case Take::kAbandoned:
        return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
      case Take::kNotReady:
        break;
    }
  }
  return WAIT_TIMEOUT;
}

// Takes all or nothing: in-process objects are checked first and taken last,
// so nothing is consumed unless every object is ready.
DWORD TryAll(const Objects& objects, ThreadState* self) {
  for (const auto& o : objects) {
    if (!o->Shared() && !o->Ready(self)) return WAIT_TIMEOUT;
  }
  std::optional<DWORD> abandoned;
  std::vector<Waitable*> takenShared;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]->Shared()) continue;
    const Take take = objects[i]->TryTake(self);
    if (take == Take::kNotReady) {
      for (Waitable* t : takenShared) t->Untake();
      return WAIT_TIMEOUT;
    }
    takenShared.push_back(objects[i].get());
    if (take == Take::kAbandoned && !abandoned) abandoned = static_cast<DWORD>(i);
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->Shared()) continue;
    if (objects[i]->TryTake(self) == Take::kAbandoned && (!abandoned || i < *abandoned)) {
      abandoned = static_cast<DWORD>(i);
    }
  }
  return abandoned ? WAIT_ABANDONED_0 + *abandoned : WAIT_OBJECT_0;
}

Deadline DeadlineAfter(DWORD milliseconds) {
  if (milliseconds == INFINITE) return std::nullopt;
  return SteadyClock::now() + std::chrono::milliseconds(milliseconds);
}

DWORD Wait(const Objects& objects, bool waitAll, DWORD milliseconds) {
  const Deadline deadline = DeadlineAfter(milliseconds);
  if (objects.size() == 1 && objects[0]->Shared()) return objects[0]->WaitAlone(deadline);

  const bool poll = std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o->Shared(); });
  auto pollStep = kFirstPoll;
  ThreadState* self = CurrentThread();
  Waiter waiter;
  bool listed = false;
  std::unique_lock lock(SyncLock());
  DWORD result;
  for (;;) {
    result = waitAll ? TryAll(objects, self) : TryAny(objects, self);
    if (result != WAIT_TIMEOUT) break;
    const auto now = SteadyClock::now();
    if (deadline && now >= *deadline) break;
    if (!listed) {
      for (const auto& o : objects) o->waiters.push_back(&waiter);
      listed = true;
    }
    Deadline until = deadline;
    if (poll) {
      until = deadline ? std::min(*deadline, now + pollStep) : now + pollStep;
      pollStep = std::min(pollStep * 2, kLongestPoll);
    }
    if (until) {
      waiter.cv.wait_until(lock, *until);
    } else {
      waiter.cv.wait(lock);
    }
  }
  if (listed) {
    for (const auto& o : objects) std::erase(o->waiters, &waiter);
  }
  return result;
}

}  // namespace
}  // namespace pf::detail

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return WaitForMultipleObjects(1, &handle, FALSE, milliseconds); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  using namespace pf::detail;
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Objects objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = ObjectOf<Waitable>(handles[i]);
    if (!object) return WAIT_FAILED;
    if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  return Wait(objects, waitAll != FALSE, milliseconds);
}
