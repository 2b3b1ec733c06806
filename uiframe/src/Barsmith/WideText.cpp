#include "WideText.h"

#include "win/codepage.h"

const std::wstring& WideTrimSet() {
  static const std::wstring set = L"\t\n\v\f\r \u0085\u00A0\u1680\u180E\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
                                  L"\u2007\u2008\u2009\u200A\u200C\u2028\u2029\u202F\u205F\u3000";
  return set;
}

int TrimWideText(const std::wstring& text, const std::wstring& set, int sides, std::wstring& result) {
  size_t begin = 0, end = text.size();
  if (sides & 1) begin = text.find_first_not_of(set);
  if (begin == std::wstring::npos || begin >= end) {
    result.clear();
    return text.empty() ? 0 : sides;
  }
  if (sides & 2) end = text.find_last_not_of(set) + 1;
  const int removed = (begin > 0 ? 1 : 0) | (end < text.size() ? 2 : 0);
  result = text.substr(begin, end - begin);
  return removed;
}

void SplitWideText(const std::wstring& text, wchar_t separator, bool trim, std::vector<std::wstring>& pieces) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    std::wstring piece = text.substr(start, i - start);
    if (trim) TrimWideText(piece, WideTrimSet(), 3, piece);
    pieces.push_back(std::move(piece));
    start = i + 1;
  }
}

std::wstring WideFromGbk(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  if (MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n) != n) return {};
  return wide;
}
