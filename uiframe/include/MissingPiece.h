// Pieces of the terminal that later work builds: an operation that needs one fails as its caller expects
// and says so once per process, not on every call.
#pragma once

#include <mutex>
#include <set>
#include <string>

#include "Lumberly/Logger.h"

inline void NoteMissingPiece(const wchar_t* logger, const std::wstring& what) {
  static std::mutex lock;
  static std::set<std::wstring> noted;
  {
    std::lock_guard guard(lock);
    if (!noted.insert(std::wstring(logger) + L"\n" + what).second) return;
  }
  const std::wstring text = what + L" is not built";
  Lumberly::CLogger::GetLogger(logger)->WriteLogLine(text.c_str(), Lumberly::LOG_LEVEL_INFO);
}
