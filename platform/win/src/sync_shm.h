// Named objects in POSIX shared memory: one file under /dev/shm per name,
// a header page with the object's state, then a mapping's data.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "handle_internal.h"

namespace pf::detail {

enum class ShmKind : uint32_t { kMutex = 1, kEvent = 2, kMapping = 3 };

// Changed only through atomic operations: waiters block on `seq` (a futex).
struct ShmEventState {
  uint32_t seq;
  uint32_t signalled;
  uint32_t manual;
};

// Shared between processes of the same build only; never stored.
struct ShmHeader {
  uint32_t magic;
  uint32_t kind;
  pthread_mutex_t guard;  // robust, process-shared: guards refs and dead
  uint32_t refs;          // processes that have the object open
  uint32_t dead;          // set by the last one out, before it removes the name
  uint64_t dataSize;      // mappings: bytes after the header page
  pthread_mutex_t mutex;  // named mutexes: robust, recursive, process-shared
  ShmEventState event;    // named events
};
constexpr size_t kShmHeaderBytes = 4096;
static_assert(sizeof(ShmHeader) <= kShmHeaderBytes);

// One process's attachment to a named object.
class ShmBlock {
 public:
  ShmBlock(int fd, ShmHeader* header, std::string file);
  ~ShmBlock();  // detaches
  ShmBlock(const ShmBlock&) = delete;
  ShmBlock& operator=(const ShmBlock&) = delete;

  ShmHeader& header() const { return *header_; }
  int fd() const { return fd_; }
  // Leaves the header mapped after detaching: a robust mutex that a thread of
  // ours still holds must stay where the kernel's robust list points.
  void KeepMapped() { keepMapped_ = true; }
  // Gives up this process's reference; the last one out removes the name.
  void Detach();

 private:
  int fd_;
  ShmHeader* header_;
  std::string file_;
  pid_t pid_;  // a child made by fork() holds no reference of its own
  bool detached_ = false;
  bool keepMapped_ = false;
};

using ShmInit = std::function<void(ShmHeader&)>;
using MakeNamed = std::function<std::shared_ptr<KernelObject>(std::shared_ptr<ShmBlock>)>;

// Finds the process's object for `name`, or attaches to the shared one and
// wraps it with `make`; with `create`, makes the shared object when missing
// (`dataSize` bytes of data, `init` run on its header before the name
// appears). `existed` tells whether it was there before. Null with the error
// set: ERROR_FILE_NOT_FOUND (missing, not creating), ERROR_INVALID_HANDLE
// (the name holds another kind), or a system error.
std::shared_ptr<KernelObject> OpenNamedObject(const wchar_t* name, ShmKind kind, bool create, uint64_t dataSize,
                                              const ShmInit& init, const MakeNamed& make, bool* existed);

// OpenMutexW, OpenEventW, OpenFileMappingW: a new handle with `access` on the
// existing object named `name`.
HANDLE OpenNamedHandle(const wchar_t* name, ShmKind kind, const MakeNamed& make, DWORD access);
// The end of a named or private create: a new handle on `object` (null when
// the create failed), GetLastError() telling whether it existed.
HANDLE CreatedHandle(const std::shared_ptr<KernelObject>& object, bool existed, DWORD access);

// Blocks while *word == expected (until woken or the deadline); false on time-out.
bool FutexWait(uint32_t* word, uint32_t expected, const Deadline& deadline);
void FutexWakeAll(uint32_t* word);

timespec ToTimespec(SteadyClock::time_point t);

}  // namespace pf::detail
