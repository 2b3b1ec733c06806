// The transport log: one text file per library under "\log" in the configuration root, rotated once
// at start-up when it has grown too big and emptied when it passes 10 MiB while open.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "Unknown.h"
#include "win/sync.h"
#include "win/types.h"

// Lines are gathered in memory and reach the file in one write: at the latest kFlushIntervalMs after
// the first of them (on the replaceable clock, by a thread of the file's own), at once with a line
// written as urgent, when kFlushAt bytes are waiting, and when the file is flushed or closed.
// Any thread; the members below are guarded by m_.
class CCommonLogFile {
 public:
  CCommonLogFile() = default;
  virtual ~CCommonLogFile();
  CCommonLogFile(const CCommonLogFile&) = delete;
  CCommonLogFile& operator=(const CCommonLogFile&) = delete;
  bool Open(const std::wstring& path);
  // Appends "[prefix](yy-mm-dd HH:MM:SS:ms):text" and CR LF, in code page 936.
  bool Write(const wchar_t* prefix, const wchar_t* text, bool urgent = false);
  // The same with prefix and text already in code page 936 (plain ASCII lines need no conversion).
  bool Write(std::string_view prefix, std::string_view text, bool urgent = false);
  // Writes out the lines still waiting.
  void Flush();
  void Close();

  static constexpr uint64_t kTruncateAbove = 10485760;  // 10 MiB
  static constexpr ULONGLONG kFlushIntervalMs = 100;
  static constexpr size_t kFlushAt = 64 * 1024;

 private:
  bool EmptyIfPastLimit();
  void AppendStamp();   // "](yy-mm-dd HH:MM:SS:ms):" to line_
  bool FinishLine(bool urgent);  // CR LF, and line_ to the waiting lines
  bool FlushLocked();
  void FlusherLoop();
  void StopFlusher();   // without m_ held

  std::mutex m_;
  std::condition_variable cv_;
  int fd_ = -1;
  uint64_t size_ = 0;    // bytes in the file, the waiting ones included
  std::string line_;     // the line being built, kept for its capacity
  std::string pending_;  // lines not yet written
  // When the first waiting line was written, and on which clock (another clock flushes at once).
  ULONGLONG pendingSince_ = 0;
  const void* pendingClock_ = nullptr;
  std::string stamp_;    // "yy-mm-dd HH:MM:SS:" of stampSecond_
  time_t stampSecond_ = 0;
  std::wstring path_;
  std::thread flusher_;
  bool flusherWaiting_ = false;  // the flusher sleeps with nothing to write: a first line wakes it
  bool stop_ = false;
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
  // An urgent line (an error) reaches the file at once, with every line before it.
  void Write(const wchar_t* prefix, const wchar_t* text, bool urgent = false);
  void Write(std::string_view prefix, std::string_view text, bool urgent = false);  // both in code page 936
  // Writes out the lines still waiting in the file last written.
  void Flush();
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
