#include <gtest/gtest.h>

#include <cstring>

#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/FormatString.h"
#include "Marketcore/dict/StockUtil.h"
#include "Marketcore/dict/ValueFormat.h"

namespace {

std::wstring W(const CString& s) { return std::wstring(s.GetString()); }

TEST(ValueFormatTest, RealValues) {
  struct Case {
    double x;
    bool flag;
    int decimals;
    const wchar_t* want;
  };
  const Case cases[] = {{0.000001, false, 0, L"0"},  {0.000001, false, 2, L"0.00"}, {0.000001, true, 2, L"--"},
                        {kInvalidValue, false, 2, L"--"}, {kInvalidValue, false, 6, L"--"},
                        {3.14159, false, 3, L"3.142"},  {-2.5, false, 1, L"-2.5"},    {1234.5, false, 0, L"1234"}};
  for (const Case& c : cases) {
    CString text = L"old";
    TradeFormatValue(c.x, text, c.flag, c.decimals);
    EXPECT_EQ(W(text), c.want) << c.x << " " << c.decimals;
  }
  CString kept = L"old";
  TradeFormatValue(1.5, kept, false, 6);
  EXPECT_EQ(W(kept), L"old");
}

TEST(ValueFormatTest, UnsignedValuesAreNeverNegative) {
  CString t;
  TradeFormatValue(static_cast<uint32_t>(0xFFFFFFFFu), t, false);
  EXPECT_EQ(W(t), L"4294967295");
  TradeFormatValue(static_cast<uint32_t>(0), t, true);
  EXPECT_EQ(W(t), L"--");
  TradeFormatValue(static_cast<uint64_t>(0xFFFFFFFFFFFFFFFFull), t, false);
  EXPECT_EQ(W(t), L"18446744073709551615");
}

TEST(ValueFormatTest, Rounding) {
  struct Case {
    double x;
    int n;
    double want;
  };
  const Case cases[] = {{2.345, 2, 2.35}, {-2.345, 2, -2.35}, {2.345, 7, 2.35}, {0.000009, 3, 0},
                        {2.5, 0, 3},      {-2.5, 0, -3},      {1.25, 1, 1.3},   {1.00005, 4, 1.0001}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SiSheWuRuFloatValue(c.x, c.n), c.want) << c.x << " " << c.n;
  EXPECT_DOUBLE_EQ(SiSheWuRuFloatValue(1e300, 2), 1e300);  // beyond a 64-bit integer: no undefined conversion
}

TEST(ValueFormatTest, AveragePrices) {
  CString t;
  AvgPriceFormatValue(12.345, t, false, 2);
  EXPECT_EQ(W(t), L"12.345");
  AvgPriceFormatValue(12.34, t, false, 2);
  EXPECT_EQ(W(t), L"12.34");
  AvgPriceFormatValue(0, t, true, 2);
  EXPECT_EQ(W(t), L"--");
}

TEST(ValueFormatTest, AmountsAndUnits) {
  struct Case {
    CString (*fn)(double, CString&);
    double x;
    const wchar_t* want;
  };
  const Case cases[] = {{FormatDealAmoutValue, 9999.9999, L"10000"},  {FormatDealAmoutValue, 9999.99995, L"1.0万"},
                        {FormatDealAmoutValue, 123456789, L"1.2亿"},   {FormatDealAmoutValue, -20000, L"-2.0万"},
                        {FormatDealAmoutValue, 2e12, L"2.00万亿"},     {FormatIndicatorValue, 50000, L"5.00万"},
                        {FormatIndicatorValue, 5000000, L"500万"},     {FormatIndicatorValue, 2e8, L"2.00亿"},
                        {FormatIndicatorValue, 2e11, L"2000.0亿"},     {FormatIndicatorValue, 3e12, L"3.0万亿"}};
  for (const Case& c : cases) {
    CString t;
    EXPECT_EQ(W(c.fn(c.x, t)), c.want) << c.x;
    EXPECT_EQ(W(t), c.want);
  }
  struct KCase {
    int (*fn)(double, CString&);
    double x;
    const wchar_t* want;
  };
  const KCase kcases[] = {{GetKXZSString, 12345, L"1.23万"},        {GetKXZSString, 123, L"123"},
                          {GetKXZSStringDecimal, 123, L"123.00"},   {GetKXZSLimitString, 12345678, L"1235万"},
                          {GetKXZSLimitString, 12345, L"1.23万"},   {GetKXZSString, 3e8, L"3.00亿"}};
  for (const KCase& c : kcases) {
    CString t;
    c.fn(c.x, t);
    EXPECT_EQ(W(t), c.want) << c.x;
  }
  struct PCase {
    const wchar_t* text;
    double want;
  };
  const PCase parse[] = {{L"1.5万亿", 1.5e12}, {L"2亿", 2e8}, {L"3万", 30000}, {L"12.5", 12.5}};
  for (const PCase& c : parse) {
    double v = 0;
    GetKXZSValueFromString(v, c.text);
    EXPECT_DOUBLE_EQ(v, c.want);
  }
}

TEST(ValueFormatTest, DatesTimesAndTexts) {
  CString t;
  TradeFormat2Date("20240105", t, 1);
  EXPECT_EQ(W(t), L"2024-01-05");
  TradeFormat2Date(std::wstring(L"20240105"), t, 0);
  EXPECT_EQ(W(t), L"01-05");
  TradeFormat2DateSlash(L"20240105", t, 1);
  EXPECT_EQ(W(t), L"2024/01/05");
  struct TCase {
    const char* in;
    int result;
    const wchar_t* want;
  };
  const TCase times[] = {{"93000", 1, L"09:30:00"}, {"1530001", 1, L"01:53:00"}, {"14593012", 1, L"14:59:30"},
                         {"9300", 0, L"--"},       {"123456789", 0, L"--"}};
  for (const TCase& c : times) {
    EXPECT_EQ(TradeFormat2Time(c.in, t), c.result) << c.in;
    EXPECT_EQ(W(t), c.want) << c.in;
  }
  for (auto [in, want] : {std::pair{L"12.500", L"12.5"}, {L"12.000", L"12"}, {L"1200", L"1200"}}) {
    CString s = in;
    TrimRightZero(s);
    EXPECT_EQ(W(s), want);
  }
  std::vector<std::string> parts{"keep"};
  StockUtil::split(parts, "a,,b", ',');
  EXPECT_EQ(parts, (std::vector<std::string>{"keep", "a", "", "b"}));
  parts.clear();
  StockUtil::split(parts, "a,", ',');
  EXPECT_EQ(parts, (std::vector<std::string>{"a", ""}));
  SplitString("a--b----c", parts, "--");
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(ReplaceAllSubstrings("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAllSubstrings("abc", "", "x"), "abc");
  EXPECT_EQ(TrimChar("  a b  ", ' '), "a b");
}

TEST(FormatStringTest, LengthsAroundTheLocalBuffer) {
  EXPECT_EQ(FormatString("%s", std::string(1023, 'a').c_str()).size(), 1023u);
  EXPECT_EQ(FormatString("%s", std::string(1024, 'b').c_str()), std::string(1024, 'b'));
  EXPECT_EQ(FormatString("%s", ""), "");
  std::string kept = "front-";
  FormatAppend(kept, "%2$s%1$d", 7, "x");
  EXPECT_EQ(kept, "front-x7");
  EXPECT_EQ(FormatWString(L"%ls", std::wstring(5000, L'宽').c_str()), std::wstring(5000, L'宽'));
  EXPECT_EQ(FormatWString(L"%d-%ls", 3, L"元"), L"3-元");
}

TEST(StockUtilTest, ExchangeFormToLocal) {
  struct Case {
    const char* id;
    uint16_t market;
    const char* code;
  };
  const Case cases[] = {{"SHFE|rb2505", 113, "rb2505"}, {"SHFE|", 113, ""},          {"600000ST", 1, "600000"},
                        {"000001ST", 0, "000001"},      {"60000ST", 0, ""},          {"700000ST", 0, ""},
                        {"000300IN", 1, "000300"},      {"399001IN", 0, "399001"},   {"EFI|ABCIN", 159, "ABCIN"},
                        {"sc2505SE", 142, "sc2505"},    {"X", 0, ""},                {"", 0, ""},
                        {"CZCE|SR505", 115, "SR505"},   {"INEOPTION|x", 163, "|x"},  {"SZ000001", 0, "000001"},
                        {"SF060130", 220, "ICM"},    {"COMEX GC", 101, "GC"},     {"CNYOFFS|USD", 133, "USD"}};
  for (const Case& c : cases) {
    const MarketCode mc = StockUtil::dealStockToLocal(c.id);
    EXPECT_EQ(mc.market, c.market) << c.id;
    EXPECT_EQ(mc.code, c.code) << c.id;
  }
}

TEST(StockUtilTest, LocalToExchangeFormAndMarket220) {
  EXPECT_EQ(StockUtil::dealStockToWeb("000696", 1), "000696SB");
  EXPECT_EQ(StockUtil::dealStockToWeb("000300", 1), "000300IN");
  EXPECT_EQ(StockUtil::dealStockToWeb("159915", 0), "159915ZF");
  EXPECT_EQ(StockUtil::dealStockToWeb("rb2505", 113), "rb2505QU");
  EXPECT_EQ(StockUtil::dealStockToWeb("x", 9999), "x");
  EXPECT_EQ(StockUtil::dealZJSCodeToLocal("060130"), "ICM");
  EXPECT_EQ(StockUtil::dealZJSCodeToWeb("TS"), "110131");
  EXPECT_EQ(StockUtil::dealZJSCodeToWeb("TSS"), "130131");
  EXPECT_EQ(StockUtil::dealZJSCodeToLocal("060124"), "060124");
  EXPECT_EQ(StockUtil::get_instr_code_by_name("IF2505", 220), "041105");
  EXPECT_EQ(StockUtil::get_instr_code_by_name("TS2612", 220), "131112");
  EXPECT_EQ(StockUtil::get_instr_code_by_name("IF2505", 113), "IF2505");

  GetDictHooks().serverDate = [] { return 20250315; };
  EXPECT_EQ(StockUtil::get_instrument_name_by_code(220, "041105"), "IF2505");
  EXPECT_EQ(StockUtil::get_instrument_name_by_code(220, "041102"), "IF2602");
  EXPECT_EQ(StockUtil::get_instrument_name_by_code(220, "04110"), "04110");
  EXPECT_EQ(StockUtil::dealStockToWeb("IF2505", 220), "041105IU");
  GetDictHooks() = DictHooks{};
}

}  // namespace
