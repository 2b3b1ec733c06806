#include "transport/TransLog.h"

#include <sys/stat.h>

#include <cstdarg>
#include <filesystem>

#include "Marketcore/ConfigRoot.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/path.h"
#include "win/thread.h"
#include "win/wintime.h"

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

CCommonLogFile::~CCommonLogFile() { Close(); }

bool CCommonLogFile::Open(const std::wstring& path) {
  lock_.Lock();
  bool ok = false;
  if (file_ == nullptr) {
    file_ = std::fopen(Native(path).c_str(), "ab");
    if (file_) {
      path_ = path;
      ok = true;
    }
  }
  lock_.Unlock();
  return ok;
}

bool CCommonLogFile::Write(const wchar_t* prefix, const wchar_t* text) {
  lock_.Lock();
  bool ok = false;
  if (file_) {
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    if (size > 0 && static_cast<uint64_t>(size) > kTruncateAbove) {
      std::fclose(file_);
      file_ = std::fopen(Native(path_).c_str(), "wb");
    }
    if (file_) {
      SYSTEMTIME t{};
      GetLocalTime(&t);
      const std::wstring stamp = win::Format(L"%02d-%02d-%02d %02d:%02d:%02d:%d", t.wYear % 100, t.wMonth, t.wDay,
                                             t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
      std::wstring line = L"[";
      line += prefix ? prefix : L"";
      line += L"](" + stamp + L"):";
      line += text ? text : L"";
      std::string bytes = win::WideToMultiByte(line, CP_GBK);
      bytes += "\r\n";
      ok = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
      std::fflush(file_);
    }
  }
  lock_.Unlock();
  return ok;
}

void CCommonLogFile::Close() {
  lock_.Lock();
  if (file_) std::fclose(file_);
  file_ = nullptr;
  lock_.Unlock();
}

// --- CLogFileManager

namespace {
std::mutex g_managerMutex;
CLogFileManager* g_manager = nullptr;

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

CLogFileManager::~CLogFileManager() {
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

TransLogWriter::TransLogWriter(TransLogSetup setup) : setup_(std::move(setup)) {
  if (!setup_.root) setup_.root = [] { return TransConfigRoot(); };
}

void TransLogWriter::RotateAtStartup(CLogFileManager* manager) {
  uint64_t size = 0;
  if (!FileSize(Native(logPath_), &size) || size < setup_.rotateAtStartup) return;
  manager->RemoveLogFile(logPath_);
  const std::string oldNative = Native(oldLogPath_);
  std::error_code ec;
  if (std::filesystem::exists(oldNative, ec)) std::filesystem::remove_all(oldNative, ec);
  if (!std::filesystem::exists(oldNative, ec)) std::filesystem::rename(Native(logPath_), oldNative, ec);
}

void TransLogWriter::Write(const std::wstring& prefix, const wchar_t* text) {
  std::lock_guard lock(mutex_);
  CLogFileManager* manager = CLogFileManager::GetInstance();
  if (manager == nullptr) return;
  const std::wstring folder = setup_.root() + L"\\log";
  logPath_ = folder + setup_.logName;
  oldLogPath_ = folder + setup_.oldLogName;
  // The folder is looked at only while the file is not open: an open file needs no folder check.
  if (!rotated_ || !manager->IsOpen(logPath_)) {
    if (!PathIsDirectoryW(folder.c_str())) CreateDirectoryW(folder.c_str(), nullptr);
  }
  if (!rotated_) {
    RotateAtStartup(manager);
    rotated_ = true;
  }
  if (CCommonLogFile* file = manager->GetLogFile(logPath_)) file->Write(prefix.c_str(), text);
}

std::wstring TransLogWriter::LogPath() {
  std::lock_guard lock(mutex_);
  return logPath_;
}
