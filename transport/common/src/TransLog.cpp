#include "transport/TransLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "Marketcore/ConfigRoot.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/path.h"
#include "win/clock.h"
#include "win/thread.h"

namespace {

std::string Native(const std::wstring& path) { return win::ToNativePath(path); }

bool FileSize(const std::string& native, uint64_t* size) {
  struct stat st {};
  if (stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace

// --- CCommonLogFile

namespace {

int OpenForAppend(const std::wstring& path, bool truncate) {
  return ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
}

// Wide text in code page 936; plain ASCII, nearly every line, is narrowed in place.
void AppendGbk(std::string& out, const wchar_t* text) {
  if (text == nullptr) return;
  const wchar_t* p = text;
  while (*p != 0 && static_cast<uint32_t>(*p) < 0x80) ++p;
  const size_t ascii = static_cast<size_t>(p - text);
  const size_t at = out.size();
  out.resize(at + ascii);
  for (size_t i = 0; i < ascii; ++i) out[at + i] = static_cast<char>(text[i]);
  if (*p != 0) out += win::WideToMultiByte(std::wstring_view(p), CP_GBK);
}

void AppendDigits(std::string& out, unsigned value, int width) {
  char buf[10];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && n < 10);
  while (n < width) buf[n++] = '0';
  while (n > 0) out.push_back(buf[--n]);
}

bool WriteAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    const ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

CCommonLogFile::~CCommonLogFile() { Close(); }

bool CCommonLogFile::Open(const std::wstring& path) {
  std::lock_guard lock(m_);
  if (fd_ >= 0) return false;
  fd_ = OpenForAppend(path, false);
  if (fd_ < 0) return false;
  struct stat st {};
  size_ = fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  path_ = path;
  return true;
}

// The file is ours while it is open, so its length is counted rather than asked for on every line;
// the system is asked only once the count passes the limit. Waiting lines count as written: emptying
// the file drops them with the rest.
bool CCommonLogFile::EmptyIfPastLimit() {
  if (size_ <= kTruncateAbove) return true;
  struct stat st {};
  if (fstat(fd_, &st) == 0) size_ = static_cast<uint64_t>(st.st_size) + pending_.size();
  if (size_ <= kTruncateAbove) return true;
  ::close(fd_);
  pending_.clear();
  fd_ = OpenForAppend(path_, true);
  size_ = 0;
  return fd_ >= 0;
}

// "[prefix](yy-mm-dd HH:MM:SS:ms):text" CR LF, built whole and added to the waiting lines.
bool CCommonLogFile::Write(const wchar_t* prefix, const wchar_t* text, bool urgent) {
  std::lock_guard lock(m_);
  if (fd_ < 0 || !EmptyIfPastLimit()) return false;
  line_.clear();
  line_.push_back('[');
  AppendGbk(line_, prefix);
  AppendStamp();
  AppendGbk(line_, text);
  return FinishLine(urgent);
}

bool CCommonLogFile::Write(std::string_view prefix, std::string_view text, bool urgent) {
  std::lock_guard lock(m_);
  if (fd_ < 0 || !EmptyIfPastLimit()) return false;
  line_.clear();
  line_.push_back('[');
  line_ += prefix;
  AppendStamp();
  line_ += text;
  return FinishLine(urgent);
}

void CCommonLogFile::AppendStamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The date and time up to the seconds change once a second: formatted then, copied otherwise.
  if (now.tv_sec != stampSecond_ || stamp_.empty()) {
    tm local{};
    localtime_r(&now.tv_sec, &local);
    stampSecond_ = now.tv_sec;
    stamp_.clear();
    AppendDigits(stamp_, static_cast<unsigned>(local.tm_year + 1900) % 100, 2);
    stamp_.push_back('-');
    AppendDigits(stamp_, static_cast<unsigned>(local.tm_mon + 1), 2);
    stamp_.push_back('-');
    AppendDigits(stamp_, static_cast<unsigned>(local.tm_mday), 2);
    stamp_.push_back(' ');
    AppendDigits(stamp_, static_cast<unsigned>(local.tm_hour), 2);
    stamp_.push_back(':');
    AppendDigits(stamp_, static_cast<unsigned>(local.tm_min), 2);
    stamp_.push_back(':');
    AppendDigits(stamp_, static_cast<unsigned>(local.tm_sec > 59 ? 59 : local.tm_sec), 2);
    stamp_.push_back(':');
  }
  line_ += "](";
  line_ += stamp_;
  AppendDigits(line_, static_cast<unsigned>(now.tv_nsec / 1000000), 1);
  line_ += "):";
}

bool CCommonLogFile::FinishLine(bool urgent) {
  line_ += "\r\n";
  const bool first = pending_.empty();
  pending_ += line_;
  size_ += line_.size();
  if (urgent || pending_.size() >= kFlushAt) return FlushLocked();
  if (first) {
    pf::IClock& clock = pf::GetClock();
    pendingSince_ = clock.NowMs();
    pendingClock_ = &clock;
    if (!flusher_.joinable()) {
      stop_ = false;
      flusher_ = std::thread([this] { FlusherLoop(); });
    } else if (flusherWaiting_) {
      cv_.notify_one();
    }
  }
  return true;
}

bool CCommonLogFile::FlushLocked() {
  if (pending_.empty()) return true;
  const bool ok = fd_ >= 0 && WriteAll(fd_, pending_.data(), pending_.size());
  pending_.clear();
  return ok;
}

void CCommonLogFile::FlusherLoop() {
  // Moving or replacing the clock wakes this thread, which then looks at the time again.
  const int listener = pf::AddClockListener([this] {
    std::lock_guard lock(m_);
    cv_.notify_all();
  });
  {
    std::unique_lock lock(m_);
    while (!stop_) {
      if (pending_.empty()) {
        flusherWaiting_ = true;
        cv_.wait(lock);
        flusherWaiting_ = false;
        continue;
      }
      pf::IClock& clock = pf::GetClock();
      const ULONGLONG due = pendingSince_ + kFlushIntervalMs;
      if (&clock != pendingClock_ || clock.NowMs() >= due) {
        FlushLocked();
        continue;
      }
      clock.WaitUntil(cv_, lock, due);
    }
  }
  // Not under m_: the clock runs its listeners under its own lock, and this one takes m_.
  pf::RemoveClockListener(listener);
}

void CCommonLogFile::StopFlusher() {
  std::thread flusher;
  {
    std::lock_guard lock(m_);
    stop_ = true;
    cv_.notify_all();
    flusher.swap(flusher_);
  }
  if (flusher.joinable()) flusher.join();
}

void CCommonLogFile::Flush() {
  std::lock_guard lock(m_);
  FlushLocked();
}

void CCommonLogFile::Close() {
  {
    std::lock_guard lock(m_);
    FlushLocked();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  StopFlusher();
}

// --- CLogFileManager

namespace {
std::mutex g_managerMutex;
CLogFileManager* g_manager = nullptr;
std::atomic<uint64_t> g_removals{0};

// Gives the library's reference back when the library goes.
struct ManagerHolder {
  ~ManagerHolder() {
    std::lock_guard lock(g_managerMutex);
    if (g_manager) g_manager->Release();
    g_manager = nullptr;
  }
} g_managerHolder;
}  // namespace

CLogFileManager* CLogFileManager::GetInstance() {
  std::lock_guard lock(g_managerMutex);
  if (g_manager == nullptr) {
    g_manager = new (std::nothrow) CLogFileManager;
    if (g_manager) g_manager->AddRef();
  }
  return g_manager;
}

uint64_t CLogFileManager::Removals() { return g_removals.load(std::memory_order_acquire); }

CLogFileManager::~CLogFileManager() {
  g_removals.fetch_add(1, std::memory_order_acq_rel);
  for (auto& [path, file] : files_) delete file;
}

CCommonLogFile* CLogFileManager::GetLogFile(const std::wstring& path) {
  if (path.empty()) return nullptr;
  lock_.Lock();
  CCommonLogFile* result = nullptr;
  auto it = files_.find(path);
  if (it != files_.end()) {
    result = it->second;
  } else {
    auto* file = new CCommonLogFile;
    if (file->Open(path)) {
      files_[path] = file;
      result = file;
    } else {
      delete file;  // not remembered: the next write tries again
    }
  }
  lock_.Unlock();
  return result;
}

bool CLogFileManager::IsOpen(const std::wstring& path) {
  lock_.Lock();
  const bool open = files_.count(path) != 0;
  lock_.Unlock();
  return open;
}

void CLogFileManager::RemoveLogFile(const std::wstring& path) {
  lock_.Lock();
  auto it = files_.find(path);
  if (it != files_.end()) {
    g_removals.fetch_add(1, std::memory_order_acq_rel);
    delete it->second;
    files_.erase(it);
  }
  lock_.Unlock();
}

// --- TransLogWriter

const std::wstring& TransConfigRoot() {
  static const std::wstring root = [] {
    std::wstring user;
    if (ReadUserConfigRoot(user) && !user.empty() && PrepareUserConfigRoot(user)) return user;
    return GetExeDirectory();
  }();
  return root;
}

TransLogWriter::TransLogWriter(TransLogSetup setup) : setup_(std::move(setup)), defaultRoot_(!setup_.root) {}

void TransLogWriter::RotateAtStartup(CLogFileManager* manager) {
  uint64_t size = 0;
  if (!FileSize(Native(logPath_), &size) || size < setup_.rotateAtStartup) return;
  manager->RemoveLogFile(logPath_);
  const std::string oldNative = Native(oldLogPath_);
  std::error_code ec;
  if (std::filesystem::exists(oldNative, ec)) std::filesystem::remove_all(oldNative, ec);
  if (!std::filesystem::exists(oldNative, ec)) std::filesystem::rename(Native(logPath_), oldNative, ec);
}

void TransLogWriter::Write(const wchar_t* prefix, const wchar_t* text, bool urgent) {
  std::lock_guard lock(mutex_);
  if (CCommonLogFile* file = File()) file->Write(prefix, text, urgent);
}

void TransLogWriter::Write(std::string_view prefix, std::string_view text, bool urgent) {
  std::lock_guard lock(mutex_);
  if (CCommonLogFile* file = File()) file->Write(prefix, text, urgent);
}

void TransLogWriter::Flush() {
  std::lock_guard lock(mutex_);
  // Only a file already open: flushing opens nothing.
  if (file_ && fileRemovals_ == CLogFileManager::Removals()) {
    file_->Flush();
    return;
  }
  CLogFileManager* manager = logPath_.empty() ? nullptr : CLogFileManager::GetInstance();
  if (manager && manager->IsOpen(logPath_))
    if (CCommonLogFile* file = manager->GetLogFile(logPath_)) file->Flush();
}

CCommonLogFile* TransLogWriter::File() {
  // The default root is decided once, so only a custom root is looked at again on every line.
  if (folder_.empty() || !defaultRoot_) {
    std::wstring custom;
    const std::wstring& root = defaultRoot_ ? TransConfigRoot() : (custom = setup_.root());
    if (folder_.empty() || root != root_) {
      root_ = root;
      folder_ = root_ + L"\\log";
      logPath_ = folder_ + setup_.logName;
      oldLogPath_ = folder_ + setup_.oldLogName;
      file_ = nullptr;
    }
  }
  // The file got last time serves as long as the manager has removed nothing since.
  CCommonLogFile* file = file_ && fileRemovals_ == CLogFileManager::Removals() ? file_ : nullptr;
  if (file == nullptr) {
    CLogFileManager* manager = CLogFileManager::GetInstance();
    if (manager == nullptr) return nullptr;
    // The folder is looked at only while the file is not open: an open file needs no folder check.
    if (!rotated_ || !manager->IsOpen(logPath_)) {
      if (!PathIsDirectoryW(folder_.c_str())) CreateDirectoryW(folder_.c_str(), nullptr);
    }
    if (!rotated_) {
      RotateAtStartup(manager);
      rotated_ = true;
    }
    fileRemovals_ = CLogFileManager::Removals();
    file = manager->GetLogFile(logPath_);
    file_ = file;
  }
  return file;
}

std::wstring TransLogWriter::LogPath() {
  std::lock_guard lock(mutex_);
  return logPath_;
}
