// Named loggers. A caller gets the logger of a name, hands it lines with a
// level and lets it go; nothing it does can fail or throw into the caller.
// Lines are UTF-8, one per call, with time stamp, thread, level and logger
// name. Every call is thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/comptr.h"

namespace Lumberly {

enum LogLevel : int {
  LOG_LEVEL_DEBUG = 10000,
  LOG_LEVEL_INFO = 20000,
  LOG_LEVEL_WARNING = 30000,
  LOG_LEVEL_ERROR = 40000,
};

class CLogger {
 public:
  // The one logger of this name (null is the empty name), made on first use
  // and kept for the life of the process.
  static CComPtr<CLogger> GetLogger(const wchar_t* name);

  // The text is written as it stands (never read as a format). Returns 1
  // when the line went out, 0 when the level filtered it or text is null.
  int WriteLogLine(const wchar_t* text, int level);
  // Lines below this level are dropped from now on; 0 (the start) keeps all.
  void SetLogLevel(unsigned level);
  // From now on this logger writes to this file only: a Windows-style or
  // native path, appended, missing folders made, one file shared by the
  // loggers directed to it, a file deleted since made again. Null or empty
  // goes back to the process-wide outputs. Returns 0, changing nothing, when
  // the file cannot be opened.
  int DirectToFile(const wchar_t* path);

  ULONG AddRef();
  ULONG Release();

  CLogger(const CLogger&) = delete;
  CLogger& operator=(const CLogger&) = delete;

 private:
  explicit CLogger(const std::wstring& name);
  ~CLogger();

  struct Impl;
  std::unique_ptr<Impl> m_impl;
  volatile LONG m_refs = 0;
};

// Process-wide outputs of every logger not directed to a file of its own.
// At start: the console (standard error) only.
void SetConsoleOutput(bool on);
// Also write to this file (appended, folders made); null or empty: no file.
// Returns false, changing nothing, when the file cannot be opened.
bool SetFileOutput(const wchar_t* path);

// For tests: while on, every line of every logger (also those directed to a
// file) is kept in memory until taken.
struct LogRecord {
  std::wstring logger;
  int level;
  std::wstring text;
};
void SetMemoryOutput(bool on);
std::vector<LogRecord> TakeMemoryRecords();

}  // namespace Lumberly
