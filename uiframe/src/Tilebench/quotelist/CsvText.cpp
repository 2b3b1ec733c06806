#include "CsvText.h"

std::wstring CsvField(const std::wstring& value, bool textCell) {
  std::wstring v = value;
  if (textCell && !v.empty() && v != L"--" && (v[0] == L'=' || v[0] == L'+' || v[0] == L'-' || v[0] == L'@'))
    v.insert(v.begin(), L'\'');
  if (v.find_first_of(L",\"\r\n") == std::wstring::npos) return v;
  std::wstring quoted = L"\"";
  for (wchar_t c : v) {
    if (c == L'"') quoted += L'"';
    quoted += c;
  }
  return quoted + L"\"";
}
