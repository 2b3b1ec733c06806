#include "sync_shm.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>
#include <thread>

namespace pf::detail {
namespace {

constexpr uint32_t kMagic = 0x4F535A56;  // "VZSO"
constexpr int kOpenAttempts = 1000;
constexpr size_t kLongestEscapedName = 200;

int ShmDir() {
  static const int fd = open("/dev/shm", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

// The name is escaped into one file name: letters, digits, '.', '_' and '-'
// stay, every other character becomes '%' and six hex digits. Over-long
// results are cut and completed by a hash of the whole.
std::string FileName(const wchar_t* name) {
  std::string escaped;
  for (const wchar_t* p = name; *p; ++p) {
    const auto c = static_cast<uint32_t>(*p);
    if (c < 0x80 && (isalnum(static_cast<int>(c)) || c == '.' || c == '_' || c == '-')) {
      escaped += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%%%06X", c > 0xFFFFFF ? 0xFFFFFFu : c);
      escaped += buf;
    }
  }
  if (escaped.size() > kLongestEscapedName) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (unsigned char ch : escaped) hash = (hash ^ ch) * 0x100000001b3ull;
    char buf[24];
    std::snprintf(buf, sizeof buf, "~%016llx", static_cast<unsigned long long>(hash));
    escaped.resize(kLongestEscapedName - 20);
    escaped += buf;
  }
  return "vz-" + std::to_string(geteuid()) + "-" + escaped;
}

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOMEM:
    case ENOSPC:
    case EFBIG:
    case EMFILE:
    case ENFILE:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
    case ENAMETOOLONG:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

void InitRobustMutex(pthread_mutex_t* m, int type) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  pthread_mutexattr_settype(&attr, type);
  pthread_mutex_init(m, &attr);
  pthread_mutexattr_destroy(&attr);
}

// Removes the name only while it still stands for our object: another process
// may have removed it and made a new object under the same name since.
void UnlinkIfOurs(const std::string& file, int fd) {
  struct stat ours, named;
  if (fstat(fd, &ours) == 0 && fstatat(ShmDir(), file.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      ours.st_dev == named.st_dev && ours.st_ino == named.st_ino) {
    unlinkat(ShmDir(), file.c_str(), 0);
  }
}

// The guard is robust: when a process died holding it, finish what it may
// have left half done (removing the name of a dead object).
void LockGuard(ShmHeader& h, const std::string& file, int fd) {
  if (pthread_mutex_lock(&h.guard) == EOWNERDEAD) {
    pthread_mutex_consistent(&h.guard);
    if (h.dead) UnlinkIfOurs(file, fd);
  }
}

struct Registry {
  std::mutex namesLock;  // held across a whole open, so a process attaches once per name
  std::map<std::string, std::pair<ShmKind, std::weak_ptr<KernelObject>>> named;
  std::mutex liveLock;
  std::vector<ShmBlock*> live;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

// A normal exit lets go of the names this process still has open, so the
// last process out removes them. Mappings stay: static destructors may still
// touch them.
void DetachAllAtExit() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.liveLock);
  for (ShmBlock* block : r.live) block->Detach();
}

ShmHeader* MapHeader(int fd) {
  void* p = mmap(nullptr, kShmHeaderBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : static_cast<ShmHeader*>(p);
}

std::shared_ptr<ShmBlock> Fail(DWORD error, int fd, ShmHeader* header) {
  if (header) munmap(header, kShmHeaderBytes);
  if (fd >= 0) close(fd);
  SetLastError(error);
  return nullptr;
}

std::shared_ptr<ShmBlock> AttachExisting(int fd, const std::string& file, ShmKind kind, bool* retry) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    return Fail(ERROR_ACCESS_DENIED, fd, nullptr);
  }
  if (st.st_size < static_cast<off_t>(kShmHeaderBytes)) return Fail(ERROR_INVALID_HANDLE, fd, nullptr);
  ShmHeader* h = MapHeader(fd);
  if (!h) return Fail(ErrorFromErrno(errno), fd, nullptr);
  if (h->magic != kMagic || h->kind != static_cast<uint32_t>(kind) ||
      static_cast<uint64_t>(st.st_size) < kShmHeaderBytes + h->dataSize) {
    return Fail(ERROR_INVALID_HANDLE, fd, h);
  }
  LockGuard(*h, file, fd);
  if (h->dead) {
    pthread_mutex_unlock(&h->guard);
    *retry = true;
    return Fail(ERROR_SUCCESS, fd, h);
  }
  ++h->refs;
  pthread_mutex_unlock(&h->guard);
  return std::make_shared<ShmBlock>(fd, h, file);
}

// The object is built in an unnamed file and then linked under its name, so
// no process ever sees a half-made one.
std::shared_ptr<ShmBlock> CreateFresh(const std::string& file, ShmKind kind, uint64_t dataSize, const ShmInit& init,
                                      bool* retry) {
  if (dataSize > static_cast<uint64_t>(LLONG_MAX) - kShmHeaderBytes) return Fail(ERROR_NOT_ENOUGH_MEMORY, -1, nullptr);
  const int fd = openat(ShmDir(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(ErrorFromErrno(errno), -1, nullptr);
  if (ftruncate(fd, static_cast<off_t>(kShmHeaderBytes + dataSize)) != 0) return Fail(ErrorFromErrno(errno), fd, nullptr);
  ShmHeader* h = MapHeader(fd);
  if (!h) return Fail(ErrorFromErrno(errno), fd, nullptr);
  h->magic = kMagic;
  h->kind = static_cast<uint32_t>(kind);
  InitRobustMutex(&h->guard, PTHREAD_MUTEX_NORMAL);
  InitRobustMutex(&h->mutex, PTHREAD_MUTEX_RECURSIVE);
  h->refs = 1;
  h->dead = 0;
  h->dataSize = dataSize;
  if (init) init(*h);
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, self, ShmDir(), file.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    const int err = errno;
    pthread_mutex_unlock(&h->mutex);  // `init` may have taken it for its creator
    *retry = err == EEXIST;
    return Fail(ErrorFromErrno(err), fd, h);
  }
  return std::make_shared<ShmBlock>(fd, h, file);
}

std::shared_ptr<ShmBlock> OpenShared(const std::string& file, ShmKind kind, bool create, uint64_t dataSize,
                                     const ShmInit& init, bool* existed, bool* retry) {
  const int fd = openat(ShmDir(), file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    *existed = true;
    return AttachExisting(fd, file, kind, retry);
  }
  if (errno != ENOENT || !create) return Fail(ErrorFromErrno(errno), -1, nullptr);
  *existed = false;
  return CreateFresh(file, kind, dataSize, init, retry);
}

}  // namespace

ShmBlock::ShmBlock(int fd, ShmHeader* header, std::string file)
    : fd_(fd), header_(header), file_(std::move(file)), pid_(getpid()) {
  static std::once_flag hook;
  std::call_once(hook, [] { std::atexit(DetachAllAtExit); });
  Registry& r = TheRegistry();
  std::lock_guard lock(r.liveLock);
  r.live.push_back(this);
}

ShmBlock::~ShmBlock() {
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.liveLock);
    std::erase(r.live, this);
    Detach();
  }
  if (!keepMapped_) munmap(header_, kShmHeaderBytes);
  close(fd_);
}

void ShmBlock::Detach() {
  if (detached_ || pid_ != getpid()) return;
  detached_ = true;
  LockGuard(*header_, file_, fd_);
  if (--header_->refs == 0) {
    header_->dead = 1;
    UnlinkIfOurs(file_, fd_);
  }
  pthread_mutex_unlock(&header_->guard);
}

std::shared_ptr<KernelObject> OpenNamedObject(const wchar_t* name, ShmKind kind, bool create, uint64_t dataSize,
                                              const ShmInit& init, const MakeNamed& make, bool* existed) {
  const std::string file = FileName(name);
  Registry& r = TheRegistry();
  std::lock_guard lock(r.namesLock);
  auto it = r.named.find(file);
  if (it != r.named.end()) {
    if (auto object = it->second.second.lock()) {
      if (it->second.first != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      *existed = true;
      return object;
    }
  }
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    bool retry = false;
    auto block = OpenShared(file, kind, create, dataSize, init, existed, &retry);
    if (block) {
      auto object = make(std::move(block));
      std::erase_if(r.named, [](const auto& entry) { return entry.second.second.expired(); });
      r.named[file] = {kind, object};
      return object;
    }
    if (!retry) return nullptr;
    // Another process is removing or making this name right now.
    if (attempt < 10) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

HANDLE OpenNamedHandle(const wchar_t* name, ShmKind kind, const MakeNamed& make, DWORD access) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  auto object = OpenNamedObject(name, kind, false, 0, nullptr, make, &existed);
  return object ? AddHandle(std::move(object), access) : nullptr;
}

HANDLE CreatedHandle(const std::shared_ptr<KernelObject>& object, bool existed, DWORD access) {
  if (!object) return nullptr;
  HANDLE handle = AddHandle(object, access);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

bool FutexWait(uint32_t* word, uint32_t expected, const Deadline& deadline) {
  timespec ts{};
  if (deadline) ts = ToTimespec(*deadline);
  const long rc = syscall(SYS_futex, word, FUTEX_WAIT_BITSET, expected, deadline ? &ts : nullptr, nullptr,
                          FUTEX_BITSET_MATCH_ANY);
  return !(rc == -1 && errno == ETIMEDOUT);
}

void FutexWakeAll(uint32_t* word) { syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

timespec ToTimespec(SteadyClock::time_point t) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  timespec ts;
  ts.tv_sec = static_cast<time_t>(ns / 1000000000);
  ts.tv_nsec = static_cast<long>(ns % 1000000000);
  return ts;
}

}  // namespace pf::detail

namespace pf {

std::string NamedObjectFile(LPCWSTR name) { return "/dev/shm/" + detail::FileName(name ? name : L""); }

BOOL UnlinkNamedObject(LPCWSTR name) {
  if (!name || !*name) return FALSE;
  const std::string file = detail::FileName(name);
  detail::Registry& r = detail::TheRegistry();
  std::weak_ptr<detail::KernelObject> forgotten;  // dropped after the lock, never the last reference
  {
    std::lock_guard lock(r.namesLock);
    auto it = r.named.find(file);
    if (it != r.named.end()) {
      forgotten = std::move(it->second.second);
      r.named.erase(it);
    }
  }
  return unlinkat(detail::ShmDir(), file.c_str(), 0) == 0 ? TRUE : FALSE;
}

}  // namespace pf
