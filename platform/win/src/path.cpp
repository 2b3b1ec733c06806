#include "win/path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "win/codepage.h"

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

bool HasDrive(std::wstring_view p) {
  return p.size() >= 2 && p[1] == L':' && ((p[0] >= L'a' && p[0] <= L'z') || (p[0] >= L'A' && p[0] <= L'Z'));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `dir` that equals `name` ignoring ASCII case; the smallest such name when there are several.
bool MatchInFolder(const std::string& dir, const std::string& name, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = ::readdir(d)) {
    if (EqualsNoCase(e->d_name, name) && (!any || std::strcmp(e->d_name, found.c_str()) < 0)) {
      found = e->d_name;
      any = true;
    }
  }
  ::closedir(d);
  return any;
}

bool CopyOut(const std::wstring& s, LPWSTR dest, size_t cap = MAX_PATH) {
  if (s.size() >= cap) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  std::wmemcpy(dest, s.c_str(), s.size() + 1);
  return true;
}

// Resolves "." and ".." lexically, keeps the leading root and the separator style of each step.
std::wstring Canonical(std::wstring_view p) {
  std::wstring prefix;
  size_t i = 0;
  if (HasDrive(p)) {
    prefix.assign(p.substr(0, 2));
    i = 2;
  }
  if (i < p.size() && IsSep(p[i])) {
    prefix.push_back(p[i]);
    ++i;
  }
  std::vector<std::wstring> parts;
  std::wstring cur;
  wchar_t sep = L'\\';
  for (wchar_t c : p.substr(0, p.size())) {
    if (c == L'/') {
      sep = L'/';
      break;
    }
  }
  const bool trailing = p.size() > i && IsSep(p.back());
  for (; i <= p.size(); ++i) {
    if (i == p.size() || IsSep(p[i])) {
      if (cur == L"..") {
        if (!parts.empty() && parts.back() != L"..") {
          parts.pop_back();
        } else if (prefix.empty()) {
          parts.push_back(cur);  // a relative path keeps leading ".." steps
        }
      } else if (!cur.empty() && cur != L".") {
        parts.push_back(cur);
      }
      cur.clear();
    } else {
      cur.push_back(p[i]);
    }
  }
  std::wstring out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out.push_back(sep);
    out += parts[k];
  }
  if (trailing && !parts.empty()) out.push_back(sep);
  return out;
}

FILETIME ToFileTime(const timespec& ts) {
  const uint64_t t = (static_cast<uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull + ts.tv_nsec / 100;
  return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)};
}

DWORD AttributesOf(const std::string& native, const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (::access(native.c_str(), W_OK) != 0 && errno == EACCES) a |= FILE_ATTRIBUTE_READONLY;
  const size_t slash = native.find_last_of('/');
  const char* base = native.c_str() + (slash == std::string::npos ? 0 : slash + 1);
  if (base[0] == '.' && base[1] != '\0' && std::strcmp(base, "..") != 0) a |= FILE_ATTRIBUTE_HIDDEN;
  return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

bool StatPath(LPCWSTR path, std::string& native, struct stat& st) {
  if (path == nullptr || *path == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  native = win::ToNativePath(path);
  if (::stat(native.c_str(), &st) != 0) {
    SetLastError(win::ErrorFromErrno(errno));
    return false;
  }
  return true;
}

bool WildMatch(const char* pat, const char* s) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*pat == '?' || (*pat != '*' && *pat && lower(*pat) == lower(*s))) {
      ++pat;
      ++s;
    } else if (*pat == '*') {
      star = pat++;
      resume = s;
    } else if (star) {
      pat = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  // "*.*" also matches names without a dot, as on the original platform.
  return *pat == 0 || std::strcmp(pat, ".*") == 0;
}

struct FindState {
  std::string folder;
  std::vector<std::string> names;
  size_t next = 0;
};

std::mutex g_findMutex;
std::set<FindState*> g_finds;

bool FillFind(FindState* f, LPWIN32_FIND_DATAW data) {
  while (f->next < f->names.size()) {
    const std::string& name = f->names[f->next++];
    const std::string full = f->folder + "/" + name;
    struct stat st;
    if (::stat(full.c_str(), &st) != 0) continue;  // vanished meanwhile
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = AttributesOf(full, st);
    data->ftCreationTime = ToFileTime(st.st_ctim);
    data->ftLastAccessTime = ToFileTime(st.st_atim);
    data->ftLastWriteTime = ToFileTime(st.st_mtim);
    if (!S_ISDIR(st.st_mode)) {
      data->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
      data->nFileSizeLow = static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
    }
    const std::wstring w = win::FromNativePath(name);
    const size_t n = std::min(w.size(), static_cast<size_t>(MAX_PATH - 1));
    std::wmemcpy(data->cFileName, w.c_str(), n);
    data->cFileName[n] = 0;
    return true;
  }
  return false;
}

}  // namespace

namespace win {

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

std::string ToNativePath(const wchar_t* path) {
  return path ? ToNativePath(std::wstring_view(path)) : std::string();
}

std::string ToNativePath(std::wstring_view path) {
  if (HasDrive(path)) path.remove_prefix(2);
  std::wstring w(path);
  std::replace(w.begin(), w.end(), L'\\', L'/');
  w.erase(std::unique(w.begin(), w.end(), [](wchar_t a, wchar_t b) { return a == L'/' && b == L'/'; }), w.end());
  std::string exact = WideToMultiByte(w, CP_UTF8);
  if (exact.empty() || Exists(exact)) return exact;

  const bool absolute = exact[0] == '/';
  const bool trailing = exact.back() == '/';
  std::vector<std::string> parts;
  for (size_t i = 0, j; i <= exact.size(); i = j + 1) {
    j = exact.find('/', i);
    if (j == std::string::npos) j = exact.size();
    if (j > i) parts.emplace_back(exact, i, j - i);
  }
  std::string out = absolute ? "/" : "";
  bool matching = true;
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    std::string chosen = part;
    if (matching && part != "." && part != "..") {
      const std::string candidate = out + part;
      std::string found;
      if (!Exists(candidate)) {
        if (MatchInFolder(out, part, found))
          chosen = found;
        else
          matching = false;  // nothing below a missing folder can exist
      }
    }
    out += chosen;
    if (k + 1 < parts.size() || trailing) out.push_back('/');
  }
  return out;
}

std::wstring FromNativePath(std::string_view native) { return MultiByteToWide(native, CP_UTF8); }

bool ReadWholeFile(const std::string& native, std::string& bytes) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  bytes.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ErrorFromErrno(errno));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// A temporary file beside `target`, made as open(0666) makes a file there, so the umask and the
// folder's default ACL apply to it as to any new file; the process umask is never changed.
int CreateTempBeside(const std::string& target, std::string& tmp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%x", static_cast<int>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned>(std::rand()));
    tmp = target + suffix;
    const int fd = ::open(tmp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteFileAtomic(const std::string& native, std::string_view bytes) {
  // Write through a symbolic link to its target instead of replacing the link.
  std::string target = native;
  struct stat lst;
  if (::lstat(native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(native.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  std::string tmp;
  const int fd = CreateTempBeside(target, tmp);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : ErrorFromErrno(errno));
    return false;
  }
  // A file that is replaced keeps its mode.
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      SetLastError(ErrorFromErrno(err));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 || ::rename(tmp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    SetLastError(ErrorFromErrno(err));
    return false;
  }
  return true;
}

}  // namespace win

LPWSTR PathCombineW(LPWSTR dest, LPCWSTR dir, LPCWSTR file) {
  if (dest == nullptr || (dir == nullptr && file == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::wstring d = dir ? dir : L"";
  const std::wstring f = file ? file : L"";
  std::wstring joined;
  if (f.empty()) {
    joined = d;
  } else if (d.empty() || !PathIsRelativeW(f.c_str())) {
    joined = f;
  } else {
    joined = d;
    if (!IsSep(joined.back())) joined.push_back(d.find(L'/') != std::wstring::npos ? L'/' : L'\\');
    joined += f;
  }
  const std::wstring out = Canonical(joined);
  if (!CopyOut(out, dest)) {
    dest[0] = 0;
    return nullptr;
  }
  return dest;
}

BOOL PathAppendW(LPWSTR path, LPCWSTR more) {
  if (path == nullptr || more == nullptr) return FALSE;
  while (IsSep(*more)) ++more;  // a leading separator does not make "more" absolute here
  wchar_t tmp[MAX_PATH];
  if (!PathCombineW(tmp, path, more)) return FALSE;
  std::wmemcpy(path, tmp, std::wcslen(tmp) + 1);
  return TRUE;
}

BOOL PathCanonicalizeW(LPWSTR dest, LPCWSTR path) {
  if (dest == nullptr || path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CopyOut(Canonical(path), dest) ? TRUE : FALSE;
}

BOOL PathRemoveFileSpecW(LPWSTR path) {
  if (path == nullptr) return FALSE;
  const size_t len = std::wcslen(path);
  size_t root = HasDrive(std::wstring_view(path, len)) ? 2 : 0;
  if (root < len && IsSep(path[root])) ++root;  // the root separator stays
  size_t cut = len;
  while (cut > root && !IsSep(path[cut - 1])) --cut;
  if (cut == len && cut > root) {
    path[cut - 1] = 0;  // "a\b\" loses only its trailing separator
    return TRUE;
  }
  if (cut == 0 || cut == root) {
    if (root == len) return FALSE;
    path[root] = 0;
    return TRUE;
  }
  path[cut - 1] = 0;
  return TRUE;
}

LPWSTR PathFindFileNameW(LPCWSTR path) {
  if (path == nullptr) return nullptr;
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; ++p)
    if ((IsSep(*p) || *p == L':') && p[1] != 0 && !IsSep(p[1])) name = p + 1;
  return const_cast<LPWSTR>(name);
}

LPWSTR PathFindExtensionW(LPCWSTR path) {
  if (path == nullptr) return nullptr;
  const wchar_t* dot = nullptr;
  const wchar_t* p = path;
  for (; *p; ++p) {
    if (IsSep(*p) || *p == L' ')
      dot = nullptr;
    else if (*p == L'.')
      dot = p;
  }
  return const_cast<LPWSTR>(dot ? dot : p);
}

BOOL PathAddExtensionW(LPWSTR path, LPCWSTR ext) {
  if (path == nullptr) return FALSE;
  if (*PathFindExtensionW(path) != 0) return FALSE;
  std::wstring s = path;
  s += (ext && *ext) ? ext : L".exe";
  return CopyOut(s, path) ? TRUE : FALSE;
}

BOOL PathIsRelativeW(LPCWSTR path) {
  if (path == nullptr || *path == 0) return TRUE;
  return (IsSep(path[0]) || HasDrive(path)) ? FALSE : TRUE;
}

BOOL PathFileExistsW(LPCWSTR path) {
  if (path == nullptr || *path == 0) return FALSE;
  struct stat st;
  return ::stat(win::ToNativePath(path).c_str(), &st) == 0 ? TRUE : FALSE;
}

BOOL PathFileExistsA(LPCSTR path) {
  if (path == nullptr) return FALSE;
  return PathFileExistsW(win::MultiByteToWide(path, CP_ACP).c_str());
}

BOOL PathIsDirectoryW(LPCWSTR path) {
  std::string native;
  struct stat st;
  return StatPath(path, native, st) && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  if (path == nullptr || *path == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (::mkdir(win::ToNativePath(path).c_str(), 0777) != 0) {
    SetLastError(errno == ENOENT ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : win::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

int SHCreateDirectoryExW(HWND, LPCWSTR path, const SECURITY_ATTRIBUTES*) {
  if (path == nullptr || PathIsRelativeW(path)) {
    SetLastError(ERROR_BAD_PATHNAME);
    return ERROR_BAD_PATHNAME;
  }
  const std::string native = win::ToNativePath(path);
  struct stat st;
  if (::stat(native.c_str(), &st) == 0) {
    const int rc = S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    SetLastError(rc);
    return rc;
  }
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    const std::string level = native.substr(0, i);
    if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
      const int rc = static_cast<int>(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : win::ErrorFromErrno(errno));
      SetLastError(rc);
      return rc;
    }
  }
  return ERROR_SUCCESS;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (path == nullptr || ::rmdir(win::ToNativePath(path).c_str()) != 0) {
    SetLastError(path ? win::ErrorFromErrno(errno) : static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string native = win::ToNativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(native.c_str()) != 0) {
    SetLastError(win::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

namespace {

bool CopyNative(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!win::ReadWholeFile(from, bytes)) return false;
  return win::WriteFileAtomic(to, bytes);
}

}  // namespace

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string src = win::ToNativePath(from);
  const std::string dst = win::ToNativePath(to);
  struct stat st;
  if (::lstat(src.c_str(), &st) != 0) {
    SetLastError(win::ErrorFromErrno(errno));
    return FALSE;
  }
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && Exists(dst)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (::rename(src.c_str(), dst.c_str()) == 0) return TRUE;
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
    if (CopyNative(src, dst) && ::unlink(src.c_str()) == 0) return TRUE;
    return FALSE;
  }
  SetLastError(errno == EXDEV ? static_cast<DWORD>(ERROR_NOT_SUPPORTED) : win::ErrorFromErrno(errno));
  return FALSE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string dst = win::ToNativePath(to);
  if (failIfExists && Exists(dst)) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  return CopyNative(win::ToNativePath(from), dst) ? TRUE : FALSE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string native;
  struct stat st;
  if (!StatPath(path, native, st)) return INVALID_FILE_ATTRIBUTES;
  return AttributesOf(native, st);
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  std::string native;
  struct stat st;
  if (!StatPath(path, native, st)) return FALSE;
  mode_t mode = st.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~static_cast<mode_t>(0222);
  else
    mode |= S_IWUSR;
  if (::chmod(native.c_str(), mode) != 0) {
    SetLastError(win::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (level != GetFileExInfoStandard || info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string native;
  struct stat st;
  if (!StatPath(path, native, st)) return FALSE;
  auto* d = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  d->dwFileAttributes = AttributesOf(native, st);
  d->ftCreationTime = ToFileTime(st.st_ctim);
  d->ftLastAccessTime = ToFileTime(st.st_atim);
  d->ftLastWriteTime = ToFileTime(st.st_mtim);
  const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (pattern == nullptr || data == nullptr || *pattern == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::wstring p = pattern;
  const size_t sep = p.find_last_of(L"\\/");
  const std::wstring folderW = sep == std::wstring::npos ? L"." : (sep == 0 ? p.substr(0, 1) : p.substr(0, sep));
  const std::string mask = win::WideToMultiByte(sep == std::wstring::npos ? p : p.substr(sep + 1), CP_UTF8);
  auto f = std::make_unique<FindState>();
  f->folder = win::ToNativePath(folderW);
  if (mask.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* d = ::opendir(f->folder.c_str());
  if (!d) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND)
                                                     : win::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  while (dirent* e = ::readdir(d))
    if (WildMatch(mask.c_str(), e->d_name)) f->names.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(f->names.begin(), f->names.end());
  if (!FillFind(f.get(), data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::lock_guard lock(g_findMutex);
  g_finds.insert(f.get());
  return f.release();
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto* f = static_cast<FindState*>(find);
  {
    std::lock_guard lock(g_findMutex);
    if (data == nullptr || !g_finds.count(f)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  if (!FillFind(f, data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  auto* f = static_cast<FindState*>(find);
  std::lock_guard lock(g_findMutex);
  if (!g_finds.erase(f)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete f;
  return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) {
    SetLastError(win::ErrorFromErrno(errno));
    return 0;
  }
  const std::wstring w = win::FromNativePath(cwd);
  std::free(cwd);
  if (buffer == nullptr || size <= w.size()) return static_cast<DWORD>(w.size() + 1);
  std::wmemcpy(buffer, w.c_str(), w.size() + 1);
  return static_cast<DWORD>(w.size());
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  if (path == nullptr || ::chdir(win::ToNativePath(path).c_str()) != 0) {
    SetLastError(path ? win::ErrorFromErrno(errno) : static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return FALSE;
  }
  return TRUE;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  const char* env = std::getenv("TMPDIR");
  std::wstring w = win::FromNativePath(env && *env ? env : "/tmp");
  if (w.back() != L'/') w.push_back(L'/');
  if (buffer == nullptr || size <= w.size()) return static_cast<DWORD>(w.size() + 1);
  std::wmemcpy(buffer, w.c_str(), w.size() + 1);
  return static_cast<DWORD>(w.size());
}
