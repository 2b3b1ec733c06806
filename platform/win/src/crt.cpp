#include "win/crt.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "win/codepage.h"

namespace {

template <class C>
bool IsBlank(C c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading blanks, an optional sign, decimal digits; clamps to [lo, hi] on overflow.
template <class C>
int64_t ParseInteger(const C* s, int64_t lo, int64_t hi) {
  if (s == nullptr) return 0;
  while (IsBlank(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  uint64_t v = 0;
  const uint64_t limit = negative ? static_cast<uint64_t>(-(lo + 1)) + 1 : static_cast<uint64_t>(hi);
  bool over = false;
  for (; *s >= '0' && *s <= '9'; ++s) {
    const unsigned d = static_cast<unsigned>(*s - '0');
    if (over || v > (limit - d) / 10) {
      over = true;
      continue;
    }
    v = v * 10 + d;
  }
  if (over) return negative ? lo : hi;
  return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

template <class C>
C* IntToText(int value, C* buffer, int radix) {
  if (buffer == nullptr) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  // Only radix 10 shows a sign; other radices print the two's complement bits.
  const bool negative = radix == 10 && value < 0;
  uint32_t v = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  C tmp[40];
  int n = 0;
  do {
    const unsigned d = v % static_cast<unsigned>(radix);
    tmp[n++] = static_cast<C>(d < 10 ? '0' + d : 'a' + d - 10);
    v /= static_cast<unsigned>(radix);
  } while (v != 0);
  int i = 0;
  if (negative) buffer[i++] = '-';
  while (n > 0) buffer[i++] = tmp[--n];
  buffer[i] = 0;
  return buffer;
}

template <class C>
int CompareNoCase(const C* a, const C* b) {
  auto lower = [](C c) -> uint32_t {
    const auto u = static_cast<uint32_t>(static_cast<std::make_unsigned_t<C>>(c));
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
  };
  for (;; ++a, ++b) {
    const uint32_t x = lower(*a), y = lower(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

bool PlausiblePointer(const void* p) {
  const auto v = reinterpret_cast<uintptr_t>(p);
  return v >= 0x10000 && v <= 0x00007FFFFFFFFFFFull;
}

struct Conv {
  std::string flags;
  int width = -1;
  int precision = -1;
  enum { None, Short, Char, Long, Wide64, LongDouble, WideChar } length = None;
  char conv = 0;
};

std::string NumberConv(const Conv& s, const char* lengthAndConv) {
  std::string f = "%" + s.flags;
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) f += "." + std::to_string(s.precision);
  f += lengthAndConv;
  return f;
}

template <class T>
std::string Snprintf(const std::string& fmt, T value) {
  char small[128];
  const int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), fmt.c_str(), value);
  big.resize(static_cast<size_t>(n));
  return big;
}

template <class C>
void AppendAscii(std::basic_string<C>& out, const std::string& s) {
  for (char c : s) out.push_back(static_cast<C>(static_cast<unsigned char>(c)));
}

template <class C>
void AppendPadded(std::basic_string<C>& out, const std::basic_string<C>& text, const Conv& s) {
  const bool left = s.flags.find('-') != std::string::npos;
  const size_t pad = s.width > 0 && static_cast<size_t>(s.width) > text.size() ? s.width - text.size() : 0;
  if (!left) out.append(pad, static_cast<C>(' '));
  out += text;
  if (left) out.append(pad, static_cast<C>(' '));
}

template <class C>
std::basic_string<C> FromNarrow(const char* p, size_t n);
template <>
std::basic_string<char> FromNarrow<char>(const char* p, size_t n) {
  return std::string(p, n);
}
template <>
std::basic_string<wchar_t> FromNarrow<wchar_t>(const char* p, size_t n) {
  return win::MultiByteToWide(std::string_view(p, n), CP_ACP);
}
template <class C>
std::basic_string<C> FromWide(const wchar_t* p, size_t n);
template <>
std::basic_string<char> FromWide<char>(const wchar_t* p, size_t n) {
  return win::WideToMultiByte(std::wstring_view(p, n), CP_ACP);
}
template <>
std::basic_string<wchar_t> FromWide<wchar_t>(const wchar_t* p, size_t n) {
  return std::wstring(p, n);
}

template <class C>
std::basic_string<C> FormatImpl(const C* fmt, va_list ap) {
  constexpr bool kWide = sizeof(C) > 1;
  std::basic_string<C> out;
  if (fmt == nullptr) return out;
  const C* p = fmt;
  while (*p) {
    if (*p != '%') {
      out.push_back(*p++);
      continue;
    }
    const C* start = p++;
    if (*p == '%') {
      out.push_back(*p++);
      continue;
    }
    Conv s;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') s.flags.push_back(static_cast<char>(*p++));
    if (*p == '*') {
      s.width = va_arg(ap, int);
      if (s.width < 0) {
        s.flags.push_back('-');
        s.width = -s.width;
      }
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') s.width = (s.width < 0 ? 0 : s.width * 10) + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      s.precision = 0;
      if (*p == '*') {
        s.precision = va_arg(ap, int);
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') s.precision = s.precision * 10 + (*p++ - '0');
      }
    }
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      s.length = Conv::Wide64;
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (*p == 'I' || *p == 'j' || *p == 'z' || *p == 't') {
      s.length = Conv::Wide64;
      ++p;
    } else if (p[0] == 'l' && p[1] == 'l') {
      s.length = Conv::Wide64;
      p += 2;
    } else if (p[0] == 'h' && p[1] == 'h') {
      s.length = Conv::Char;
      p += 2;
    } else if (*p == 'h') {
      s.length = Conv::Short;
      ++p;
    } else if (*p == 'l') {
      s.length = Conv::Long;
      ++p;
    } else if (*p == 'w') {
      s.length = Conv::WideChar;
      ++p;
    } else if (*p == 'L') {
      s.length = Conv::LongDouble;
      ++p;
    }
    const C conv = *p;
    if (conv == 0) {
      out.append(start, p);
      break;
    }
    ++p;
    switch (conv) {
      case 'd':
      case 'i': {
        int64_t v;
        if (s.length == Conv::Wide64) {
          v = va_arg(ap, long long);
        } else {
          const int i = va_arg(ap, int);
          v = s.length == Conv::Short ? static_cast<short>(i) : s.length == Conv::Char ? static_cast<signed char>(i) : i;
        }
        AppendAscii(out, Snprintf(NumberConv(s, "lld"), static_cast<long long>(v)));
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        uint64_t v;
        if (s.length == Conv::Wide64) {
          v = va_arg(ap, unsigned long long);
        } else {
          const unsigned u = va_arg(ap, unsigned);
          v = s.length == Conv::Short ? static_cast<unsigned short>(u)
              : s.length == Conv::Char ? static_cast<unsigned char>(u)
                                       : u;
        }
        const char lc[4] = {'l', 'l', static_cast<char>(conv), 0};
        AppendAscii(out, Snprintf(NumberConv(s, lc), static_cast<unsigned long long>(v)));
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        const double v = va_arg(ap, double);
        const char c[2] = {static_cast<char>(conv), 0};
        AppendAscii(out, Snprintf(NumberConv(s, c), v));
        break;
      }
      case 'p': {
        const void* v = va_arg(ap, void*);
        Conv ps;
        ps.flags = s.flags;
        ps.width = s.width;
        ps.precision = 16;
        AppendAscii(out, Snprintf(NumberConv(ps, "llX"), static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(v))));
        break;
      }
      case 'n':
        (void)va_arg(ap, void*);
        break;
      case 'c':
      case 'C': {
        const int v = va_arg(ap, int);
        bool wideArg = (conv == 'c') == kWide;
        if (s.length == Conv::Short) wideArg = false;
        if (s.length == Conv::Long || s.length == Conv::WideChar) wideArg = true;
        std::basic_string<C> text;
        if (wideArg) {
          const wchar_t wc = static_cast<wchar_t>(v);
          if (wc != 0) text = FromWide<C>(&wc, 1);
        } else {
          const char ch = static_cast<char>(v);
          if (ch != 0) text = FromNarrow<C>(&ch, 1);
        }
        AppendPadded(out, text, s);
        break;
      }
      case 's':
      case 'S':
      case 'Z': {
        const void* v = va_arg(ap, const void*);
        bool wideArg = (conv == 's') == kWide;
        if (s.length == Conv::Short) wideArg = false;
        if (s.length == Conv::Long || s.length == Conv::WideChar) wideArg = true;
        std::basic_string<C> text;
        if (!PlausiblePointer(v)) {
          text = FromNarrow<C>("(null)", s.precision >= 0 && s.precision < 6 ? s.precision : 6);
        } else if (wideArg) {
          const auto* w = static_cast<const wchar_t*>(v);
          const size_t n = s.precision >= 0 ? wcsnlen(w, static_cast<size_t>(s.precision)) : std::wcslen(w);
          text = FromWide<C>(w, n);
        } else {
          const auto* a = static_cast<const char*>(v);
          const size_t n = s.precision >= 0 ? strnlen(a, static_cast<size_t>(s.precision)) : std::strlen(a);
          text = FromNarrow<C>(a, n);
        }
        AppendPadded(out, text, s);
        break;
      }
      default:
        out.append(start, p);
        break;
    }
  }
  return out;
}

}  // namespace

int _wtoi(const wchar_t* s) { return static_cast<int>(ParseInteger(s, INT_MIN, INT_MAX)); }
LONG _wtol(const wchar_t* s) { return static_cast<LONG>(ParseInteger(s, INT32_MIN, INT32_MAX)); }
int64_t _wtoi64(const wchar_t* s) { return ParseInteger(s, INT64_MIN, INT64_MAX); }
int64_t _atoi64(const char* s) { return ParseInteger(s, INT64_MIN, INT64_MAX); }
double _wtof(const wchar_t* s) { return s == nullptr ? 0.0 : std::wcstod(s, nullptr); }
wchar_t* _itow(int value, wchar_t* buffer, int radix) { return IntToText(value, buffer, radix); }
char* _itoa(int value, char* buffer, int radix) { return IntToText(value, buffer, radix); }
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CompareNoCase(a, b); }
int _stricmp(const char* a, const char* b) { return CompareNoCase(a, b); }

namespace win {

std::wstring FormatV(const wchar_t* format, va_list args) { return FormatImpl(format, args); }
std::string FormatV(const char* format, va_list args) { return FormatImpl(format, args); }

std::wstring Format(const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::wstring s = FormatImpl(format, ap);
  va_end(ap);
  return s;
}

std::string Format(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = FormatImpl(format, ap);
  va_end(ap);
  return s;
}

}  // namespace win
