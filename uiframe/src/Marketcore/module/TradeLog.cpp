#include "Marketcore/TradeLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <ctime>
#include <functional>

#include "Marketcore/ConfigCopyHelper.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/path.h"

namespace {

std::mutex g_instanceMutex;
CTradeLog* g_instance = nullptr;

// The page style name for TradeLogFunction; the style manager installs it when it exists.
std::function<std::wstring()>& StyleNameHook() {
  static std::function<std::wstring()> hook;
  return hook;
}

bool StatNative(const std::wstring& path, struct stat& st) { return ::stat(win::ToNativePath(path).c_str(), &st) == 0; }

}  // namespace

CTradeLog::CTradeLog() {
  const bool programFolder = false;
  std::wstring folder = ConfigCopyHelper::GetInstance()->GetModuleDir(programFolder) + L"\\log";
  if (!PathIsDirectoryW(folder.c_str())) CreateDirectoryW(folder.c_str(), nullptr);
  current_ = folder + L"\\VuradAR.log";
  previous_ = folder + L"\\VuradAROld.log";
  CheckLogFileSize();
}

CTradeLog::~CTradeLog() = default;

CTradeLog* CTradeLog::GetInstance() {
  std::lock_guard lock(g_instanceMutex);
  if (!g_instance) g_instance = new CTradeLog();
  return g_instance;
}

int CTradeLog::IsInstanced() {
  std::lock_guard lock(g_instanceMutex);
  return g_instance ? 1 : 0;
}

void CTradeLog::ReleaseInstance() {
  std::lock_guard lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

int CTradeLog::CheckLogFileSize() {
  struct stat st {};
  if (!StatNative(current_, st)) return 0;
  if (static_cast<unsigned long long>(st.st_size) < kRollBytes) return 1;
  if (PathFileExistsW(previous_.c_str())) DeleteFileW(previous_.c_str());
  if (PathFileExistsW(previous_.c_str())) return 0;
  return MoveFileW(current_.c_str(), previous_.c_str()) ? 1 : 0;
}

int CTradeLog::TradeLog(const wchar_t* text) {
  const time_t now = time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  std::lock_guard lock(writeMutex_);
  const std::string path = win::ToNativePath(current_);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  // Another writer holding the file makes this line fail, as the unshared open does.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return 0;
  }
  char stamp[96];  // room for any value of the fields: a stamp is never cut
  std::snprintf(stamp, sizeof stamp, "%lld-%.2d-%.2d %.2d:%.2d:%.2d ", 1900LL + t.tm_year, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  std::string line = stamp;
  // Characters code page 936 cannot hold come out as "?" (the converter's loss rule).
  line += win::WideToMultiByte(text ? std::wstring_view(text) : std::wstring_view(), 936);
  line += "\r\n";
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return 1;
}

int CTradeLog::TradeLogFunction(const wchar_t* text) {
  std::wstring style = StyleNameHook() ? StyleNameHook()() : std::wstring();
  std::wstring line = L"[ Function ] " + style + L" --->" + (text ? text : L"");
  return TradeLog(line.c_str());
}

int CTradeLog::GetFileLastModifyTime() const {
  struct stat st {};
  if (!StatNative(current_, st)) return -1;
  struct tm t {};
  localtime_r(&st.st_mtime, &t);
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

int CTradeLog::CheckLogFileDate(const std::wstring& path, int mode) {
  struct stat st {};
  if (!StatNative(path, st)) return 0;
  // Linux keeps no creation time here; the last status change stands in for it.
  const double days = std::difftime(time(nullptr), st.st_ctime) / 86400.0 + 0.5 / 86400.0;
  const long age = static_cast<long>(days);
  if (mode != 0) {
    if (age > 60) DeleteFileW(path.c_str());
  } else if (age > 30) {
    if (PathFileExistsW(previous_.c_str())) DeleteFileW(previous_.c_str());
    if (!MoveFileW(path.c_str(), previous_.c_str())) return 0;
  }
  return 1;
}

void SetTradeLogStyleNameSource(std::function<std::wstring()> source) { StyleNameHook() = std::move(source); }

void TradeLogF(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  const std::wstring text = win::FormatV(format, ap);
  va_end(ap);
  CTradeLog::GetInstance()->TradeLog(text.c_str());
}
