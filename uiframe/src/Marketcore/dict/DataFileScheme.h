// The start-up of the shipped reference-data files (plates, financial tables).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "Marketcore/FileHelpers.h"
#include "Marketcore/dict/DictHooks.h"
#include "win/path.h"

namespace datafile {

template <class Load>
bool StartUpLoad(const wchar_t* name, const std::string& working, const std::string& shipped, Load load) {
  const std::wstring wideWorking = win::FromNativePath(working);
  if (!PathFileExistsW(wideWorking.c_str())) {
    dictlog::Trade(std::wstring(name) + L" copy " + wideWorking);
    CreateParentFolders(wideWorking.c_str());
    std::string bytes;
    if (win::ReadWholeFile(shipped, bytes)) win::WriteFileAtomic(working, bytes);
  }
  bool ok = load(working);
  if (!ok) {
    dictlog::Trade(std::wstring(name) + L" load origin data");
    ok = load(shipped);
    if (!ok) dictlog::Trade(std::wstring(name) + L" load init data failed");
  }
  return ok;
}

// The newest (date, time) pair: a later date takes both, an equal date keeps the later time.
inline void FoldNewest(int32_t& date, int32_t& time, int32_t d, int32_t t) {
  if (d > date) {
    date = d;
    time = t;
  } else if (d == date && t > time) {
    time = t;
  }
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace datafile
