#include "Marketcore/dict/FormatString.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

constexpr size_t kLocal = 1024;
constexpr size_t kMaxSize = 32u * 1024u * 1024u;

// The length a wide format needs: the wide printf family reports only "did not fit", so the text is
// counted by printing it to a sink.
int WideLength(const wchar_t* format, va_list args) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  if (!sink) return -1;
  return std::vfwprintf(sink, format, args);
}

}  // namespace

void FormatAppendV(std::string& dst, const char* format, va_list args) {
  if (!format) return;
  char local[kLocal];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(local, kLocal, format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<size_t>(n) < kLocal) {
    dst.append(local, static_cast<size_t>(n));
    return;
  }
  const size_t size = static_cast<size_t>(n) + 1;
  if (size > kMaxSize) return;
  std::vector<char> big(size, 0);
  va_copy(copy, args);
  const int m = std::vsnprintf(big.data(), size, format, copy);
  va_end(copy);
  if (m >= 0 && static_cast<size_t>(m) < size) dst.append(big.data(), static_cast<size_t>(m));
}

void FormatAppendVW(std::wstring& dst, const wchar_t* format, va_list args) {
  if (!format) return;
  wchar_t local[kLocal];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vswprintf(local, kLocal, format, copy);
  va_end(copy);
  if (n >= 0) {
    dst.append(local, static_cast<size_t>(n));
    return;
  }
  va_copy(copy, args);
  const int needed = WideLength(format, copy);
  va_end(copy);
  if (needed < 0) return;
  const size_t size = static_cast<size_t>(needed) + 1;
  if (size > kMaxSize) return;
  std::vector<wchar_t> big(size, 0);
  va_copy(copy, args);
  const int m = std::vswprintf(big.data(), size, format, copy);
  va_end(copy);
  if (m >= 0 && static_cast<size_t>(m) < size) dst.append(big.data(), static_cast<size_t>(m));
}

void FormatAppend(std::string& dst, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatAppendV(dst, format, args);
  va_end(args);
}

std::string FormatString(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  FormatAppendV(out, format, args);
  va_end(args);
  return out;
}

std::wstring FormatWString(const wchar_t* format, ...) {
  std::wstring out;
  va_list args;
  va_start(args, format);
  FormatAppendVW(out, format, args);
  va_end(args);
  return out;
}
