#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "sync_shm.h"
#include "win/mapping.h"

namespace pf::detail {
namespace {

constexpr uint64_t kViewAlignment = 65536;

// Memory behind a mapping: a memfd for a private one, the data part of the
// shared-memory file for a named one. Write access is a property of the
// handle (a PAGE_READONLY mapping hands out read-only handles).
class FileMapping final : public KernelObject {
 public:
  FileMapping(int fd, uint64_t dataOffset, uint64_t size, std::shared_ptr<ShmBlock> block)
      : fd(fd), dataOffset(dataOffset), size(size), block_(std::move(block)) {}
  ~FileMapping() override {
    if (!block_) close(fd);
  }

  const int fd;
  const uint64_t dataOffset;
  const uint64_t size;

 private:
  std::shared_ptr<ShmBlock> block_;
};

struct View {
  std::shared_ptr<FileMapping> mapping;
  size_t length;
};

struct ViewTable {
  std::mutex lock;
  std::map<uintptr_t, View> views;
};

ViewTable& TheViews() {
  static ViewTable* views = new ViewTable;
  return *views;
}

uint64_t Join(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

std::shared_ptr<KernelObject> MakeNamedMapping(std::shared_ptr<ShmBlock> block) {
  const int fd = block->fd();
  const uint64_t size = block->header().dataSize;
  return std::make_shared<FileMapping>(fd, kShmHeaderBytes, size, std::move(block));
}

}  // namespace
}  // namespace pf::detail

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
  using namespace pf::detail;
  if (file != INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const DWORD page = protect & 0xFFu;
  const uint64_t size = Join(maximumSizeHigh, maximumSizeLow);
  if ((page != PAGE_READONLY && page != PAGE_READWRITE) || (protect & ~0xFFu & ~SEC_COMMIT) != 0 || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const DWORD access = page == PAGE_READONLY ? FILE_MAP_READ : FILE_MAP_ALL_ACCESS;
  if (!name || !*name) {
    const int fd = memfd_create("vz-mapping", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
      if (fd >= 0) close(fd);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    return CreatedHandle(std::make_shared<FileMapping>(fd, 0, size, nullptr), false, access);
  }
  bool existed = false;
  auto object = OpenNamedObject(name, ShmKind::kMapping, true, size, nullptr, MakeNamedMapping, &existed);
  return CreatedHandle(object, existed, access);
}

HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL, LPCWSTR name) {
  using namespace pf::detail;
  return OpenNamedHandle(name, ShmKind::kMapping, MakeNamedMapping, desiredAccess);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  using namespace pf::detail;
  DWORD handleAccess = 0;
  auto object = ObjectOf<FileMapping>(mapping, &handleAccess);
  if (!object) return nullptr;
  const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
  if (!write && (desiredAccess & FILE_MAP_READ) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((handleAccess & (write ? FILE_MAP_WRITE : FILE_MAP_READ | FILE_MAP_WRITE)) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const uint64_t offset = Join(offsetHigh, offsetLow);
  if (offset % kViewAlignment != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  if (offset >= object->size || bytes > object->size - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const size_t length = bytes ? bytes : static_cast<size_t>(object->size - offset);
  void* view = mmap(nullptr, length, PROT_READ | (write ? PROT_WRITE : 0), MAP_SHARED, object->fd,
                    static_cast<off_t>(object->dataOffset + offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  ViewTable& t = TheViews();
  std::lock_guard lock(t.lock);
  t.views.emplace(reinterpret_cast<uintptr_t>(view), View{std::move(object), length});
  return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  using namespace pf::detail;
  View view;
  {
    ViewTable& t = TheViews();
    std::lock_guard lock(t.lock);
    auto it = t.views.find(reinterpret_cast<uintptr_t>(baseAddress));
    if (it == t.views.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    t.views.erase(it);
  }
  munmap(const_cast<void*>(baseAddress), view.length);
  return TRUE;
}
