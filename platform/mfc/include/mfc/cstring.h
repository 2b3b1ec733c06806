// CString (wide) and CStringA (narrow) with the operations the terminal uses.
//
// Narrow text is code page 936 (CP_ACP); constructing one kind from the other converts through it.
// Case operations and blanks are those of the C locale (ASCII letters; blank, tab, CR, LF, VT, FF).
// Format/AppendFormat follow the original platform's printf rules (see win/crt.h for the mapping and its
// limits). A CString cannot be passed to Format's "..." itself: pass GetString() or cast to the pointer type
// (the compiler refuses the object, where the original platform relied on its memory layout).
#pragma once

#include <algorithm>
#include <compare>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "win/crt.h"
#include "win/types.h"

namespace mfc_detail {
std::wstring Widen(const char* s, size_t n);
std::string Narrow(const wchar_t* s, size_t n);
inline std::wstring Convert(const char* s, size_t n, wchar_t*) { return Widen(s, n); }
inline std::string Convert(const wchar_t* s, size_t n, char*) { return Narrow(s, n); }

template <class C>
bool IsSpace(C c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
template <class C>
C ToUpper(C c) {
  return (c >= 'a' && c <= 'z') ? static_cast<C>(c - 32) : c;
}
template <class C>
C ToLower(C c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<C>(c + 32) : c;
}
template <class C>
size_t Length(const C* s) {
  return s ? std::char_traits<C>::length(s) : 0;
}
}  // namespace mfc_detail

template <class C>
class CStringT {
 public:
  using XCHAR = C;
  using PXSTR = C*;
  using PCXSTR = const C*;
  using YCHAR = std::conditional_t<sizeof(C) == 1, wchar_t, char>;
  using PCYSTR = const YCHAR*;
  using String = std::basic_string<C>;

  CStringT() = default;
  CStringT(const CStringT&) = default;
  CStringT(CStringT&&) noexcept = default;
  CStringT& operator=(const CStringT&) = default;
  CStringT& operator=(CStringT&&) noexcept = default;
  CStringT(PCXSTR s) : m_s(s ? s : Empty0()) {}  // NOLINT: implicit as in MFC
  CStringT(PCXSTR s, int n) : m_s(s ? String(s, static_cast<size_t>(std::max(n, 0))) : String()) {}
  CStringT(PCYSTR s) : m_s(mfc_detail::Convert(s, mfc_detail::Length(s), static_cast<C*>(nullptr))) {}  // NOLINT
  CStringT(PCYSTR s, int n) : m_s(s ? mfc_detail::Convert(s, static_cast<size_t>(std::max(n, 0)), static_cast<C*>(nullptr)) : String()) {}
  CStringT(const CStringT<YCHAR>& other)  // NOLINT
      : m_s(mfc_detail::Convert(other.GetString(), static_cast<size_t>(other.GetLength()), static_cast<C*>(nullptr))) {}
  explicit CStringT(C ch, int repeat = 1) : m_s(static_cast<size_t>(std::max(repeat, 0)), ch) {}
  CStringT(const String& s) : m_s(s) {}  // NOLINT
  CStringT(String&& s) : m_s(std::move(s)) {}  // NOLINT
  explicit CStringT(std::basic_string_view<C> s) : m_s(s) {}

  CStringT& operator=(PCXSTR s) {
    m_s = s ? s : Empty0();
    return *this;
  }
  CStringT& operator=(PCYSTR s) {
    m_s = mfc_detail::Convert(s, mfc_detail::Length(s), static_cast<C*>(nullptr));
    return *this;
  }
  CStringT& operator=(const CStringT<YCHAR>& other) { return *this = CStringT(other); }
  CStringT& operator=(C ch) {
    m_s.assign(1, ch);
    return *this;
  }
  CStringT& operator=(const String& s) {
    m_s = s;
    return *this;
  }

  // Access
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  PCXSTR GetString() const { return m_s.c_str(); }
  operator PCXSTR() const { return m_s.c_str(); }  // NOLINT: implicit as in MFC
  C GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  C operator[](int i) const { return GetAt(i); }
  void SetAt(int i, C ch) { m_s.at(static_cast<size_t>(i)) = ch; }
  const String& str() const { return m_s; }

  // Comparison
  int Compare(PCXSTR s) const { return Sign(m_s.compare(s ? s : Empty0())); }
  int CompareNoCase(PCXSTR s) const {
    s = s ? s : Empty0();
    for (size_t i = 0;; ++i) {
      const auto a = static_cast<std::make_unsigned_t<C>>(i < m_s.size() ? mfc_detail::ToLower(m_s[i]) : C(0));
      const auto b = static_cast<std::make_unsigned_t<C>>(mfc_detail::ToLower(s[i]));
      if (a != b) return a < b ? -1 : 1;
      if (i >= m_s.size()) return 0;
    }
  }
  int Collate(PCXSTR s) const { return Compare(s); }
  int CollateNoCase(PCXSTR s) const { return CompareNoCase(s); }

  // Search: positions or -1
  int Find(C ch, int start = 0) const { return Pos(start < 0 ? String::npos : m_s.find(ch, static_cast<size_t>(start))); }
  int Find(PCXSTR sub, int start = 0) const {
    if (sub == nullptr || start < 0 || static_cast<size_t>(start) > m_s.size()) return -1;
    return Pos(m_s.find(sub, static_cast<size_t>(start)));
  }
  int ReverseFind(C ch) const { return Pos(m_s.rfind(ch)); }
  int FindOneOf(PCXSTR set) const { return set ? Pos(m_s.find_first_of(set)) : -1; }

  // Extraction (counts are clamped as MFC does)
  CStringT Mid(int first) const { return Mid(first, GetLength()); }
  CStringT Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CStringT(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
  }
  CStringT Left(int count) const { return Mid(0, count); }
  CStringT Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
  }
  CStringT SpanIncluding(PCXSTR set) const {
    return Left(set ? Pos(m_s.find_first_not_of(set), GetLength()) : 0);
  }
  CStringT SpanExcluding(PCXSTR set) const { return Left(set ? Pos(m_s.find_first_of(set), GetLength()) : GetLength()); }
  CStringT Tokenize(PCXSTR tokens, int& start) const {
    if (start >= 0 && start < GetLength()) {
      if (tokens == nullptr || *tokens == 0) return Mid(start);
      const size_t from = m_s.find_first_not_of(tokens, static_cast<size_t>(start));
      if (from != String::npos) {
        const size_t until = std::min(m_s.find_first_of(tokens, from), m_s.size());
        start = static_cast<int>(until) + 1;
        return CStringT(m_s.substr(from, until - from));
      }
    }
    start = -1;
    return CStringT();
  }

  // Trimming
  CStringT& TrimRight() {
    return TrimRightIf([](C c) { return mfc_detail::IsSpace(c); });
  }
  CStringT& TrimRight(C ch) {
    return TrimRightIf([ch](C c) { return c == ch; });
  }
  CStringT& TrimRight(PCXSTR set) {
    return TrimRightIf([set](C c) { return InSet(set, c); });
  }
  CStringT& TrimLeft() {
    return TrimLeftIf([](C c) { return mfc_detail::IsSpace(c); });
  }
  CStringT& TrimLeft(C ch) {
    return TrimLeftIf([ch](C c) { return c == ch; });
  }
  CStringT& TrimLeft(PCXSTR set) {
    return TrimLeftIf([set](C c) { return InSet(set, c); });
  }
  CStringT& Trim() { return TrimRight().TrimLeft(); }
  CStringT& Trim(C ch) { return TrimRight(ch).TrimLeft(ch); }
  CStringT& Trim(PCXSTR set) { return TrimRight(set).TrimLeft(set); }

  // Editing; counts and lengths as MFC returns them
  int Replace(C from, C to) {
    int n = 0;
    for (auto& c : m_s)
      if (c == from) {
        c = to;
        ++n;
      }
    return n;
  }
  int Replace(PCXSTR from, PCXSTR to) {
    const size_t fromLen = mfc_detail::Length(from);
    if (fromLen == 0) return 0;
    const String repl = to ? to : Empty0();
    int n = 0;
    for (size_t pos = m_s.find(from); pos != String::npos; pos = m_s.find(from, pos + repl.size())) {
      m_s.replace(pos, fromLen, repl);
      ++n;
    }
    return n;
  }
  int Remove(C ch) {
    const size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
  }
  int Insert(int index, C ch) { return Insert(index, CStringT(ch).GetString()); }
  int Insert(int index, PCXSTR s) {
    index = std::clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
  }
  int Delete(int index, int count = 1) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
  }
  CStringT& MakeUpper() {
    for (auto& c : m_s) c = mfc_detail::ToUpper(c);
    return *this;
  }
  CStringT& MakeLower() {
    for (auto& c : m_s) c = mfc_detail::ToLower(c);
    return *this;
  }
  CStringT& MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
  }
  void Append(PCXSTR s) {
    if (s) m_s += s;
  }
  void Append(PCXSTR s, int n) {
    if (s && n > 0) m_s.append(s, static_cast<size_t>(n));
  }
  void Append(const CStringT& s) { m_s += s.m_s; }
  void AppendChar(C ch) { m_s.push_back(ch); }
  void SetString(PCXSTR s) { *this = s; }
  void SetString(PCXSTR s, int n) { *this = CStringT(s, n); }
  CStringT& operator+=(const CStringT& s) {
    m_s += s.m_s;
    return *this;
  }
  CStringT& operator+=(PCXSTR s) {
    Append(s);
    return *this;
  }
  CStringT& operator+=(PCYSTR s) { return *this += CStringT(s); }
  CStringT& operator+=(C ch) {
    m_s.push_back(ch);
    return *this;
  }

  // Formatting
  void Format(PCXSTR format, ...) {
    va_list ap;
    va_start(ap, format);
    m_s = win::FormatV(format, ap);
    va_end(ap);
  }
  void FormatV(PCXSTR format, va_list args) { m_s = win::FormatV(format, args); }
  void AppendFormat(PCXSTR format, ...) {
    va_list ap;
    va_start(ap, format);
    m_s += win::FormatV(format, ap);
    va_end(ap);
  }
  void AppendFormatV(PCXSTR format, va_list args) { m_s += win::FormatV(format, args); }

  // Buffer access: write into the returned buffer, then ReleaseBuffer (-1: up to the first NUL).
  PXSTR GetBuffer() { return m_s.data(); }
  PXSTR GetBuffer(int minLength) {
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
  }
  PXSTR GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(std::max(length, 0)));
    return m_s.data();
  }
  void ReleaseBuffer(int newLength = -1) {
    if (newLength < 0)
      newLength = static_cast<int>(std::char_traits<C>::length(m_s.c_str()));
    m_s.resize(std::min(static_cast<size_t>(newLength), m_s.size()));
  }
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  void Preallocate(int length) { m_s.reserve(static_cast<size_t>(std::max(length, 0))); }
  void Truncate(int length) {
    if (length >= 0 && length < GetLength()) m_s.resize(static_cast<size_t>(length));
  }

  // Operators (hidden friends so either side may convert; exact overloads keep pointer comparisons away)
  friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
  friend bool operator==(const CStringT& a, C b) { return a.m_s.size() == 1 && a.m_s[0] == b; }
  friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
  friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
  friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
  friend bool operator!=(const CStringT& a, C b) { return !(a == b); }
  friend bool operator<(const CStringT& a, const CStringT& b) { return a.m_s < b.m_s; }
  // Without this, pairs and tuples of strings would order by pointer through the implicit conversion.
  friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) { return a.m_s <=> b.m_s; }
  friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
  friend bool operator>(const CStringT& a, const CStringT& b) { return b.m_s < a.m_s; }
  friend bool operator<=(const CStringT& a, const CStringT& b) { return !(b.m_s < a.m_s); }
  friend bool operator>=(const CStringT& a, const CStringT& b) { return !(a.m_s < b.m_s); }
  friend CStringT operator+(const CStringT& a, const CStringT& b) { return CStringT(a.m_s + b.m_s); }
  friend CStringT operator+(const CStringT& a, PCXSTR b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(PCXSTR a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(const CStringT& a, C b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(C a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }

 private:
  static PCXSTR Empty0() {
    static const C zero = 0;
    return &zero;
  }
  static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
  static int Pos(size_t p, int npos = -1) { return p == String::npos ? npos : static_cast<int>(p); }
  static bool InSet(PCXSTR set, C c) { return set && c != 0 && std::char_traits<C>::find(set, mfc_detail::Length(set), c); }
  template <class F>
  CStringT& TrimRightIf(F pred) {
    size_t n = m_s.size();
    while (n > 0 && pred(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
  }
  template <class F>
  CStringT& TrimLeftIf(F pred) {
    size_t n = 0;
    while (n < m_s.size() && pred(m_s[n])) ++n;
    m_s.erase(0, n);
    return *this;
  }

  String m_s;
};

using CString = CStringT<wchar_t>;
using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;

template <class C>
struct std::hash<CStringT<C>> {
  size_t operator()(const CStringT<C>& s) const noexcept { return std::hash<std::basic_string<C>>()(s.str()); }
};
