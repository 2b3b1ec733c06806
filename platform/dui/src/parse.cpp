// Attribute value parsers.
#include <cwchar>
#include <cwctype>

#include "dui/UIBase.h"
#include "win/crt.h"

namespace DuiLib {
namespace {

const wchar_t* SkipSpace(const wchar_t* p) {
  while (*p && iswspace(*p)) ++p;
  return p;
}

bool ParseHex(const wchar_t* p, DWORD* out, int* digits) {
  DWORD v = 0;
  int n = 0;
  for (; *p; ++p, ++n) {
    const wchar_t c = *p;
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else return false;
    if (n >= 8) return false;
    v = (v << 4) | DWORD(d);
  }
  *out = v;
  *digits = n;
  return n > 0;
}

}  // namespace

DWORD ParseColor(LPCTSTR value, bool* ok) {
  if (ok) *ok = false;
  if (!value) return 0;
  const wchar_t* p = SkipSpace(value);
  DWORD v = 0;
  int digits = 0;
  bool good = false;
  if (*p == L'#') {
    good = ParseHex(p + 1, &v, &digits) && (digits == 6 || digits == 8);
  } else if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
    good = ParseHex(p + 2, &v, &digits) && (digits == 6 || digits == 8);
  } else if (*p >= L'0' && *p <= L'9') {
    wchar_t* end = nullptr;
    const unsigned long long n = wcstoull(p, &end, 10);
    good = end && *SkipSpace(end) == 0 && n <= 0xFFFFFFFFull;
    v = DWORD(n);
    digits = 8;
  }
  if (!good) return 0;
  if (digits == 6) v |= 0xFF000000u;
  if (ok) *ok = true;
  return v;
}

RECT ParseRect(LPCTSTR value, bool single) {
  RECT rc{};
  if (!value) return rc;
  LONG* parts[4] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
  const wchar_t* p = value;
  int n = 0;
  for (; n < 4; ++n) {
    p = SkipSpace(p);
    if (!*p) break;
    wchar_t* end = nullptr;
    const long v = wcstol(p, &end, 10);
    if (end == p) break;
    *parts[n] = LONG(v);
    p = SkipSpace(end);
    if (*p == L',') ++p;
    else { ++n; break; }
  }
  if (single && n == 1) rc.top = rc.right = rc.bottom = rc.left;
  return rc;
}

SIZE ParseSize(LPCTSTR value) {
  const RECT rc = ParseRect(value);
  return SIZE{rc.left, rc.top};
}

bool ParseBool(LPCTSTR value) {
  return value && (_wcsicmp(value, L"true") == 0 || wcscmp(value, L"1") == 0);
}

bool ParseAttributeList(LPCTSTR list, std::vector<std::pair<CDuiString, CDuiString>>* out) {
  if (!list) return true;
  std::wstring s(list);
  // Lists written for skins carry &quot; where a quote goes.
  for (size_t at; (at = s.find(L"&quot;")) != std::wstring::npos;) s.replace(at, 6, L"\"");
  size_t i = 0;
  const size_t n = s.size();
  while (true) {
    while (i < n && iswspace(s[i])) ++i;
    if (i >= n) return true;
    const size_t nameStart = i;
    while (i < n && s[i] != L'=' && !iswspace(s[i])) ++i;
    const std::wstring name = s.substr(nameStart, i - nameStart);
    while (i < n && iswspace(s[i])) ++i;
    if (name.empty() || i >= n || s[i] != L'=') return false;
    ++i;
    while (i < n && iswspace(s[i])) ++i;
    if (i >= n || (s[i] != L'"' && s[i] != L'\'')) return false;
    const wchar_t quote = s[i++];
    const size_t valueStart = i;
    while (i < n && s[i] != quote) ++i;
    if (i >= n) return false;
    out->emplace_back(CDuiString(name.c_str()), CDuiString(s.substr(valueStart, i - valueStart).c_str()));
    ++i;
  }
}

}  // namespace DuiLib
