#include <cwchar>

#include "FrameHelpers.h"
#include "win/path.h"

std::wstring CombinePath(const wchar_t* folder, const wchar_t* file) {
  wchar_t buffer[MAX_PATH] = {};
  if (!PathCombineW(buffer, folder, file)) return std::wstring();
  return buffer;
}

bool CWStringList::SplitWString(const wchar_t* text, const wchar_t* delimiters) {
  if (!text || !delimiters) return false;
  clear();
  const std::wstring_view all(text);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = start;
    while (end < all.size() && !std::wcschr(delimiters, all[end])) ++end;
    if (end > start) emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

std::wstring GetStringAt(const std::vector<std::wstring>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::wstring();
  return list[static_cast<size_t>(index)];
}
