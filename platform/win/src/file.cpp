#include "win/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "handle_internal.h"
#include "win/path.h"

namespace {

class FileObject : public pf::detail::KernelObject {
 public:
  FileObject(int fd, std::string deleteOnClose) : fd_(fd), deleteOnClose_(std::move(deleteOnClose)) {}
  ~FileObject() override {
    if (!deleteOnClose_.empty()) unlink(deleteOnClose_.c_str());
    close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::string deleteOnClose_;
};

}  // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE) {
  if (!name || !*name) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const std::string native = win::ToNativePath(name);
  int flags = O_CLOEXEC;
  const bool reads = access & GENERIC_READ, writes = access & (GENERIC_WRITE | FILE_WRITE_ATTRIBUTES);
  flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  struct stat before {};
  const bool existed = stat(native.c_str(), &before) == 0;
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  if ((flags & O_TRUNC) && !(flags & (O_WRONLY | O_RDWR))) flags = (flags & ~O_RDONLY) | O_RDWR;
  const int fd = open(native.c_str(), flags, 0644);
  if (fd < 0) {
    const int err = errno;
    SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : win::ErrorFromErrno(err));
    return INVALID_HANDLE_VALUE;
  }
  const bool deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
  HANDLE handle = pf::detail::AddHandle(std::make_shared<FileObject>(fd, deleteOnClose ? native : std::string()), access);
  SetLastError((disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) && existed ? ERROR_ALREADY_EXISTS : 0);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
  auto object = pf::detail::ObjectOf<FileObject>(file);
  if (!object || (!buffer && toRead)) return FALSE;
  const ssize_t n = ::read(object->fd(), buffer, toRead);
  if (n < 0) {
    SetLastError(win::ErrorFromErrno(errno));
    return FALSE;
  }
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
  auto object = pf::detail::ObjectOf<FileObject>(file);
  if (!object || (!buffer && toWrite)) return FALSE;
  const ssize_t n = ::write(object->fd(), buffer, toWrite);
  if (n < 0) {
    SetLastError(win::ErrorFromErrno(errno));
    return FALSE;
  }
  if (written) *written = static_cast<DWORD>(n);
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  auto object = pf::detail::ObjectOf<FileObject>(file);
  struct stat st {};
  if (!object || !size || fstat(object->fd(), &st) != 0) return FALSE;
  size->QuadPart = st.st_size;
  return TRUE;
}
