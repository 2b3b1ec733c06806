#pragma once

#include <string>

// Blanks, tabs, line feeds and carriage returns off both ends.
inline std::wstring TrimBlanks(const std::wstring& text) {
  const wchar_t* blanks = L" \t\n\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

inline std::wstring TrimQuotes(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L'\'');
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L'\'') - first + 1);
}
