// An owned copy of a wide text (null stays null); freed with delete[].
#pragma once

#include <cwchar>

inline wchar_t* CopyWideText(const wchar_t* text) {
  if (!text) return nullptr;
  const size_t n = std::wcslen(text) + 1;
  auto* copy = new wchar_t[n];
  std::wmemcpy(copy, text, n);
  return copy;
}
