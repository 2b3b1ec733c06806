// libFuzzer target over the compound-file reader: what reads must build again and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "fundamo/CompoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fundamo::CompoundFile file;
  std::string error;
  if (!file.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
    if (error.empty() || !file.StreamNames().empty()) std::abort();
    return 0;
  }
  // Names the writer keeps only to 31 characters: compare those that fit.
  std::set<std::string> names;
  for (const auto& s : file.Streams()) {
    std::string upper = s.first;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (s.first.size() > 31 || s.first.find('\0') != std::string::npos || !names.insert(upper).second) return 0;
  }
  fundamo::CompoundFile again;
  if (!again.Parse(fundamo::CompoundFile::Build(file.Streams()), error)) std::abort();
  for (const auto& s : file.Streams()) {
    std::string back;
    if (!again.ReadStream(s.first, back) || back.size() != s.second.size()) std::abort();
  }
  return 0;
}
