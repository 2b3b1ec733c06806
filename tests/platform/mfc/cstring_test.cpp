#include "mfc/cstring.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>
#include <unordered_set>

namespace {

TEST(CString, FormatFollowsOriginalRules) {
  struct Case {
    const char* name;
    CString got;
    const wchar_t* want;
  };
  CString s;
  const char* nullNarrow = nullptr;
  const wchar_t* nullWide = nullptr;
  const Case cases[] = {
      {"wide %s takes wide", (s.Format(L"[%s]", L"\u4E2D\u6587"), s), L"[\u4E2D\u6587]"},
      {"wide %S takes narrow 936", (s.Format(L"[%S]", "\xD6\xD0" "a"), s), L"[\u4E2Da]"},
      {"%hs and %ls", (s.Format(L"%hs|%ls", "n", L"w"), s), L"n|w"},
      {"%I64d", (s.Format(L"%I64d", static_cast<int64_t>(-9000000000LL)), s), L"-9000000000"},
      {"%I64u and %I64x", (s.Format(L"%I64u %I64X", UINT64_MAX, 0xABCDEF012345ULL), s), L"18446744073709551615 ABCDEF012345"},
      {"%lld", (s.Format(L"%lld", 1LL << 40), s), L"1099511627776"},
      {"%ld is 32-bit", (s.Format(L"%ld,%lu", -5, 7u), s), L"-5,7"},
      {"%hd truncates", (s.Format(L"%hd", 65537), s), L"1"},
      {"width and precision", (s.Format(L"%-5d|%05.1f|%.2s|%3s", 42, 3.14159, L"abcdef", L"x"), s), L"42   |003.1|ab|  x"},
      {"star width", (s.Format(L"%*d|%.*f", 4, 7, 2, 1.005), s), L"   7|1.00"},
      {"chars", (s.Format(L"%c%C%hc", L'\u4E2D', 'a', 'b'), s), L"\u4E2Dab"},
      {"null strings", (s.Format(L"%s|%S", nullWide, nullNarrow), s), L"(null)|(null)"},
      {"integer passed for %s", (s.Format(L"%s", 5), s), L"(null)"},
      {"percent and unknown", (s.Format(L"100%% %y"), s), L"100% %y"},
      {"trailing percent", (s.Format(L"a%"), s), L"a%"},
      {"pointer", (s.Format(L"%p", reinterpret_cast<void*>(0x12FF7C)), s), L"000000000012FF7C"},
      {"precision bounds source", (s.Format(L"%.3S", "abcdef"), s), L"abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.got.GetString(), c.want);
  }
  CString a(L"x=");
  a.AppendFormat(L"%d/%s", 1, L"y");
  EXPECT_STREQ(a, L"x=1/y");
}

TEST(CString, NarrowFormatReversesStringRules) {
  CStringA a;
  a.Format("%s|%S|%ls|%I64d", "n", L"\u4E2D", L"w", static_cast<int64_t>(5000000000LL));
  EXPECT_STREQ(a, "n|\xD6\xD0|w|5000000000");
  a.Format("%C", L'\u4E2D');
  EXPECT_STREQ(a, "\xD6\xD0");
}

TEST(CString, CompareFindExtract) {
  const CString s(L"Hello, World");
  EXPECT_EQ(s.Compare(L"Hello, World"), 0);
  EXPECT_LT(s.Compare(L"Hello, Xorld"), 0);
  EXPECT_EQ(s.CompareNoCase(L"hello, world"), 0);
  EXPECT_GT(s.CompareNoCase(L"hello"), 0);
  EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
  EXPECT_EQ(s.Find(L'o'), 4);
  EXPECT_EQ(s.Find(L'o', 5), 8);
  EXPECT_EQ(s.Find(L"World"), 7);
  EXPECT_EQ(s.Find(L"World", 8), -1);
  EXPECT_EQ(s.Find(L"x", 99), -1);
  EXPECT_EQ(s.ReverseFind(L'o'), 8);
  EXPECT_EQ(s.FindOneOf(L",W"), 5);
  EXPECT_STREQ(s.Mid(7), L"World");
  EXPECT_STREQ(s.Mid(7, 2), L"Wo");
  EXPECT_STREQ(s.Mid(-3, 2), L"He");
  EXPECT_STREQ(s.Mid(50), L"");
  EXPECT_STREQ(s.Left(5), L"Hello");
  EXPECT_STREQ(s.Left(-1), L"");
  EXPECT_STREQ(s.Right(5), L"World");
  EXPECT_STREQ(s.Right(100), L"Hello, World");
  EXPECT_STREQ(CString(L"123abc").SpanIncluding(L"0123456789"), L"123");
  EXPECT_STREQ(CString(L"ab;cd").SpanExcluding(L";"), L"ab");
  EXPECT_TRUE(s == L"Hello, World");
  EXPECT_TRUE(L"Hello, World" == s);
  EXPECT_TRUE(s != CString(L"x"));
  EXPECT_TRUE(CString(L"a") < CString(L"b"));
}

TEST(CString, TrimReplaceCase) {
  CString t(L" \t\r\n ab c \r\n");
  EXPECT_STREQ(t.Trim(), L"ab c");
  CString q(L"\"quoted\"");
  EXPECT_STREQ(q.Trim(L'"'), L"quoted");
  CString set(L"xyabyx");
  EXPECT_STREQ(set.TrimLeft(L"xy"), L"abyx");
  EXPECT_STREQ(set.TrimRight(L"xy"), L"ab");
  CString r(L"a-b-c--");
  EXPECT_EQ(r.Replace(L"-", L"+="), 4);
  EXPECT_STREQ(r, L"a+=b+=c+=+=");
  EXPECT_EQ(r.Replace(L"", L"z"), 0);
  EXPECT_EQ(r.Replace(L'+', L'.'), 4);
  EXPECT_EQ(r.Remove(L'='), 4);
  EXPECT_STREQ(r, L"a.b.c..");
  CString loop(L"aa");
  EXPECT_EQ(loop.Replace(L"a", L"aa"), 2);  // replacement is not rescanned
  EXPECT_STREQ(loop, L"aaaa");
  CString c(L"MiXed \u4E2D");
  EXPECT_STREQ(c.MakeUpper(), L"MIXED \u4E2D");
  EXPECT_STREQ(c.MakeLower(), L"mixed \u4E2D");
  EXPECT_STREQ(c.MakeReverse(), L"\u4E2D dexim");
  CString ins(L"ac");
  EXPECT_EQ(ins.Insert(1, L'b'), 3);
  EXPECT_EQ(ins.Insert(99, L"d"), 4);
  EXPECT_EQ(ins.Delete(1, 2), 2);
  EXPECT_STREQ(ins, L"ad");
}

TEST(CString, Tokenize) {
  const CString s(L";;a;bb;;c;");
  std::vector<std::wstring> tokens;
  int pos = 0;
  for (CString tok = s.Tokenize(L";", pos); pos != -1; tok = s.Tokenize(L";", pos)) tokens.emplace_back(tok.GetString());
  EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"bb", L"c"}));
  pos = 0;
  EXPECT_STREQ(CString(L";;;").Tokenize(L";", pos), L"");
  EXPECT_EQ(pos, -1);
}

TEST(CString, BufferAccess) {
  CString s(L"abc");
  wchar_t* p = s.GetBuffer(10);
  wcscpy(p, L"123456");
  s.ReleaseBuffer();
  EXPECT_STREQ(s, L"123456");
  EXPECT_EQ(s.GetLength(), 6);
  p = s.GetBuffer();
  p[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 2);
  p = s.GetBufferSetLength(4);
  wmemcpy(p, L"wxyz", 4);
  s.ReleaseBuffer(3);
  EXPECT_STREQ(s, L"wxy");
}

TEST(CString, NarrowWideConversionAndContainers) {
  const CString w("\xD6\xD0\xCE\xC4");
  EXPECT_STREQ(w, L"\u4E2D\u6587");
  const CStringA a(w);
  EXPECT_STREQ(a, "\xD6\xD0\xCE\xC4");
  CStringA b;
  b = L"x\U0001F600";
  EXPECT_STREQ(b, "x?");
  std::map<CString, int> m{{L"b", 2}, {L"a", 1}};
  EXPECT_EQ(m.begin()->second, 1);
  std::unordered_set<CString> u{L"x", L"x", L"y"};
  EXPECT_EQ(u.size(), 2u);
  const wchar_t* nul = nullptr;
  EXPECT_TRUE(CString(nul).IsEmpty());
  EXPECT_STREQ(CString(L"ab") + L'c' + L"d" + CString(L"e"), L"abcde");
}

TEST(CString, PairsAndTuplesOrderByText) {
  // Built apart so their buffers' addresses disagree with their text order.
  std::vector<CString> texts{CString(L"b"), CString(L"a"), CString(L"c")};
  std::set<std::pair<CString, int>> pairs;
  for (const CString& t : texts) pairs.insert({t, 0});
  std::vector<CString> seen;
  for (const auto& p : pairs) seen.push_back(p.first);
  EXPECT_EQ(seen, (std::vector<CString>{L"a", L"b", L"c"}));
  EXPECT_TRUE(std::make_tuple(CString(L"a"), 2) < std::make_tuple(CString(L"b"), 1));
  EXPECT_TRUE(std::make_pair(CString(L"x"), 1) == std::make_pair(CString(L"x"), 1));
  EXPECT_EQ(CString(L"a") <=> CString(L"b"), std::strong_ordering::less);
}

TEST(Crt, TextToNumber) {
  struct Case {
    const wchar_t* text;
    int i;
    int64_t i64;
  } cases[] = {
      {L"42", 42, 42},      {L"  -17xyz", -17, -17}, {L"+5", 5, 5},         {L"abc", 0, 0},
      {L"", 0, 0},          {L"99999999999", INT_MAX, 99999999999LL},     {L"-99999999999", INT_MIN, -99999999999LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(_wtoi(c.text), c.i);
    EXPECT_EQ(_wtoi64(c.text), c.i64);
  }
  EXPECT_EQ(_wtoi(nullptr), 0);
  EXPECT_DOUBLE_EQ(_wtof(L" 3.5e2x"), 350.0);
  EXPECT_DOUBLE_EQ(_wtof(L"abc"), 0.0);
  EXPECT_EQ(_atoi64("-9223372036854775808"), INT64_MIN);
  wchar_t buf[40];
  EXPECT_STREQ(_itow(-123, buf, 10), L"-123");
  EXPECT_STREQ(_itow(255, buf, 16), L"ff");
  EXPECT_EQ(_wcsicmp(L"ABC", L"abc"), 0);
}

}  // namespace
