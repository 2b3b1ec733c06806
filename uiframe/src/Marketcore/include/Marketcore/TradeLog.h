// The trade log of all trading libraries: "\log\VuradAR.log" under the module folder, one time-stamped
// line per call in code page 936, opened and closed for every line. Rolled over to "VuradAROld.log" once,
// when the object is made, if it has reached 8 MiB.
//
// Thread affinity: any thread. Writers of this process are serialised by a mutex; a writer of another
// process holding the file (flock) makes a line fail with 0, as an unshared open would.
#pragma once

#include <mutex>
#include <string>

#define MARKETCORE_API __attribute__((visibility("default")))

class MARKETCORE_API CTradeLog {
 public:
  static constexpr unsigned long long kRollBytes = 0x800000;

  static CTradeLog* GetInstance();
  static int IsInstanced();
  static void ReleaseInstance();

  // 1 when the line was written, 0 when the file could not be opened.
  int TradeLog(const wchar_t* text);
  int TradeLogFunction(const wchar_t* text);

  const std::wstring& CurrentPath() const { return current_; }
  const std::wstring& PreviousPath() const { return previous_; }
  // The last-write date of the current file as yyyymmdd, -1 when it does not exist.
  int GetFileLastModifyTime() const;
  // The age rule kept for callers of the class (not used by the writer).
  int CheckLogFileDate(const std::wstring& path, int mode);

  virtual ~CTradeLog();

 private:
  CTradeLog();
  int CheckLogFileSize();

  std::wstring current_;
  std::wstring previous_;
  std::mutex writeMutex_;
};

// printf-style convenience over CTradeLog (the format follows the original platform's rules: %s wide).
MARKETCORE_API void TradeLogF(const wchar_t* format, ...);
