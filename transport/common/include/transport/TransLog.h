// The transport log: one text file per library under "\log" in the configuration root, rotated once
// at start-up when it has grown too big and emptied when it passes 10 MiB while open.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "Unknown.h"
#include "win/sync.h"

class CCommonLogFile {
 public:
  virtual ~CCommonLogFile();
  bool Open(const std::wstring& path);
  // Appends "[prefix](yy-mm-dd HH:MM:SS:ms):text" and CR LF, in code page 936.
  bool Write(const wchar_t* prefix, const wchar_t* text);
  // The same with prefix and text already in code page 936 (plain ASCII lines need no conversion).
  bool Write(std::string_view prefix, std::string_view text);
  void Close();

  static constexpr uint64_t kTruncateAbove = 10485760;  // 10 MiB

 private:
  bool EmptyIfPastLimit();
  void AppendStamp();   // "](yy-mm-dd HH:MM:SS:ms):" to line_
  bool FinishLine();    // CR LF, and line_ written in one write

  int fd_ = -1;
  uint64_t size_ = 0;  // bytes in the file, counted as written
  std::string line_;   // the line being written, kept for its capacity
  std::string stamp_;  // "yy-mm-dd HH:MM:SS:" of stampSecond_
  time_t stampSecond_ = 0;
  std::wstring path_;
  CCriticalSection lock_;
};

class CLogFileManager : public CUnknown {
 public:
  // The library's manager, made on first use and held until the library goes.
  static CLogFileManager* GetInstance();
  ~CLogFileManager() override;
  CCommonLogFile* GetLogFile(const std::wstring& path);
  void RemoveLogFile(const std::wstring& path);
  bool IsOpen(const std::wstring& path);
  // Changes whenever a file is removed or a manager goes, so a writer may keep the file it got until then.
  static uint64_t Removals();

 private:
  std::map<std::wstring, CCommonLogFile*> files_;
  CCriticalSection lock_;
};

// One library's log: its file names, its start-up rotation threshold and where its root comes from.
struct TransLogSetup {
  const wchar_t* logName;     // "\QuoteTransOper.log"
  const wchar_t* oldLogName;  // "\QuoteTransOperOld.log"
  uint64_t rotateAtStartup;   // bytes
  std::function<std::wstring()> root;  // the configuration root (default: TransConfigRoot)
};

class TransLogWriter {
 public:
  explicit TransLogWriter(TransLogSetup setup);
  // Writes one line under the log mutex. Never fails loudly: a line that cannot be written is lost.
  void Write(const wchar_t* prefix, const wchar_t* text);
  void Write(std::string_view prefix, std::string_view text);  // both in code page 936
  // The log path of the last write (for tests and diagnostics).
  std::wstring LogPath();

 private:
  void RotateAtStartup(CLogFileManager* manager);
  CCommonLogFile* File();  // under mutex_

  TransLogSetup setup_;
  bool defaultRoot_ = false;
  std::mutex mutex_;
  // The paths of the last root seen, and the file got for it while the manager still holds it.
  std::wstring root_, folder_, logPath_, oldLogPath_;
  CCommonLogFile* file_ = nullptr;
  uint64_t fileRemovals_ = 0;
  bool rotated_ = false;
};

// The configuration root: the user root when it is set up, else the program folder. Decided once.
const std::wstring& TransConfigRoot();
