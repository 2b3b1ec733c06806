#include <gtest/gtest.h>

#include "../QuoteRecord.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TextConv.h"
#include "QuoteFieldDef.h"

namespace {

using tbtest::Record;

std::wstring W(const CString& s) { return std::wstring(s.GetString()); }
std::wstring Title(const QuoteFieldDef& d) { return std::wstring(d.title, d.title + std::char_traits<char16_t>::length(d.title)); }

uint64_t Packed(uint64_t magnitude, unsigned places, bool negative) {
  return (uint64_t{places} << 56) | (magnitude << 1) | (negative ? 1 : 0);
}

class QuoteFieldsTest : public ::testing::Test {
 protected:
  ~QuoteFieldsTest() override { QuoteCenter::ReleaseInstance(); }
  static CString Format(StockInfo& s, int id) { return GetQuoteFieldDefMap()->FormatQuoteFieldValue(&s, id); }
  static CString Format(StockInfo& s, const QuoteFieldBlocks& b, int id) {
    return GetQuoteFieldDefMap()->FormatQuoteFieldValue(&s, b, id);
  }
};

TEST_F(QuoteFieldsTest, TableRowsAreTheirIdsWithTitlesWidthsAndKinds) {
  const QuoteFieldDefMap* map = GetQuoteFieldDefMap();
  for (int id = 0; id < QuoteFieldDefMap::kFieldCount; ++id) {
    const QuoteFieldDef d = map->GetQuoteFieldDef(id);
    EXPECT_EQ(d.id, id);
    EXPECT_FALSE(Title(d).empty()) << id;
    EXPECT_GT(d.width, 0) << id;
  }
  struct Row {
    int id;
    const wchar_t* title;
    int width, alignment, kind;
  } const rows[] = {{0, L"序号", 51, 1, 0},  {2, L"代码", 116, 0, 0},       {13, L"成交量", 85, 2, 2},
                    {39, L"标的名称", 130, 2, 0}, {48, L"代码", 120, 0, 0}, {59, L"保证金/手", 110, 2, 2},
                    {65, L"市盈率(TTM)", 110, 2, 1}, {66, L"所属行业", 90, 2, 0}, {98, L"代码", 150, 0, 0}};
  for (const Row& r : rows) {
    const QuoteFieldDef d = map->GetQuoteFieldDef(r.id);
    EXPECT_EQ(Title(d), r.title) << r.id;
    EXPECT_EQ(d.width, r.width) << r.id;
    EXPECT_EQ(d.alignment, r.alignment) << r.id;
    EXPECT_EQ(d.kind, r.kind) << r.id;
  }
}

TEST_F(QuoteFieldsTest, ConcurrentFirstCallsShareOneTable) {
  std::vector<std::thread> threads;
  std::vector<const QuoteFieldDefMap*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = GetQuoteFieldDefMap(); });
  for (std::thread& t : threads) t.join();
  for (const QuoteFieldDefMap* m : seen) EXPECT_EQ(m, GetQuoteFieldDefMap());
}

// Snapshot fields, one row per case: market, decimals, the values set, the field and its text.
TEST_F(QuoteFieldsTest, SnapshotFieldsFollowTheirRules) {
  using Set = std::function<void(StockSnapshot&)>;
  struct Case {
    uint16_t market;
    int decimals;
    Set set;
    int id;
    const wchar_t* text;
  } const cases[] = {
      {113, 0, [](StockSnapshot& q) { q.last = 3521; }, 3, L"3521"},
      {113, 0, [](StockSnapshot& q) { q.last = 3521; }, 4, L"0"},
      {113, 0, [](StockSnapshot&) {}, 3, L"--"},
      {113, 0, [](StockSnapshot&) {}, 4, L"--"},
      {113, 1, [](StockSnapshot& q) { q.last = 10; q.change = 0.5; }, 4, L"0.5"},
      {0, 2, [](StockSnapshot& q) { q.last = 10; q.bidVolume[0] = 12345; }, 11, L"123"},
      {0, 2, [](StockSnapshot& q) { q.bidVolume[0] = 12345; }, 11, L"--"},  // no trade yet
      {113, 0, [](StockSnapshot& q) { q.bidVolume[0] = 12345; }, 70, L"12345"},
      {113, 0, [](StockSnapshot& q) { q.volume = 123456789; }, 13, L"1.23亿"},
      {113, 0, [](StockSnapshot& q) { q.volume = 9999; }, 13, L"9999"},
      {0, 2, [](StockSnapshot& q) { q.last = 1; q.volume = 1234500; }, 13, L"1.23万"},
      {0, 2, [](StockSnapshot&) {}, 13, L"--"},
      {113, 2, [](StockSnapshot& q) { q.last = 10; q.preClose = 10.04; q.change = -12.5; q.changePercent = -0.35; }, 8, L"-0.35%"},
      {113, 2, [](StockSnapshot& q) { q.last = 10; q.preClose = 10.04; q.change = -12.5; q.changePercent = -0.35; }, 23, L"-0.35"},
      {113, 2, [](StockSnapshot& q) { q.last = 10; q.changePercent = -0.35; }, 23, L"--"},  // no previous close
      {113, 0, [](StockSnapshot& q) { q.last = 10; q.currentVolume = 0; }, 14, L"--"},
      {0, 2, [](StockSnapshot& q) { q.last = 10; q.currentVolume = 250; }, 87, L"2"},
      {113, 0, [](StockSnapshot& q) { q.openInterestChange = -42; }, 16, L"-42"},
      {113, 2, [](StockSnapshot& q) { q.preClose = 1; q.preSettlement = 2; }, 17, L"2.00"},
      {0, 2, [](StockSnapshot& q) { q.preClose = 1; q.preSettlement = 2; }, 17, L"1.00"},
      {10, 2, [](StockSnapshot& q) { q.preClose = 1; q.preSettlement = 2; }, 17, L"2.00"},
      {113, 0, [](StockSnapshot& q) { q.innerVolume = 500; }, 69, L"1.00"},
      {113, 0, [](StockSnapshot&) {}, 69, L"--"},
      {113, 0, [](StockSnapshot& q) { q.outerVolume = 400; q.innerVolume = 100; }, 69, L"0.25"},
      {113, 2, [](StockSnapshot& q) { q.last = 4; }, 44, L"0.25"},
      {113, 2, [](StockSnapshot& q) { q.amplitude = 1.5; }, 46, L"1.50%"},
      {0, 2, [](StockSnapshot&) {}, 46, L"--"},
      {0, 2, [](StockSnapshot& q) { q.last = 1; q.outerVolume = 1234500; }, 53, L"1.23万"},
      {113, 2, [](StockSnapshot& q) { q.volumeRatio = 0; }, 56, L"--"},
      {113, 2, [](StockSnapshot& q) { q.turnover = 0.0123; }, 61, L"1.23%"},
      {0, 2, [](StockSnapshot& q) { q.last = 1; q.volume = 5; }, 61, L"--"},  // needs the finance block
      {113, 2, [](StockSnapshot& q) { q.change3Day = -1.234; }, 77, L"-1.23%"},
      {113, 0, [](StockSnapshot&) {}, 50, L"0"},  // no ticks received
      {113, 0, [](StockSnapshot&) {}, 27, L"--"},  // no speed reference
      {113, 0, [](StockSnapshot&) {}, 59, L"--"},  // domestic futures without the extension
      // Absent figures read "--", never a zero that looks real; a value rounding to zero has no sign.
      {113, 0, [](StockSnapshot& q) { q.last = 3500; }, 57, L"--"},
      {113, 0, [](StockSnapshot& q) { q.last = 3500; }, 58, L"--"},
      {113, 0, [](StockSnapshot& q) { q.last = 3500; q.settledFunds = 2.5e8; }, 58, L"0"},
      {113, 0, [](StockSnapshot& q) { q.last = 3500; q.settledFunds = 2.5e8; q.fundFlow = -1.5e6; }, 58, L"-150.00万"},
      {113, 0, [](StockSnapshot& q) { q.last = 3500; }, 60, L"--"},
      {113, 0, [](StockSnapshot& q) { q.last = 3500; q.speculationDegree = 0.42; }, 60, L"0.42"},
      {113, 2, [](StockSnapshot& q) { q.last = 3500; q.preClose = 3500; q.change = -1e-9; }, 8, L"0.00%"},
      {113, 2, [](StockSnapshot& q) { q.last = 3500; q.preClose = 3500; q.change = -0.1; q.changePercent = -0.0029; }, 8, L"0.00%"},
      {113, 2, [](StockSnapshot& q) { q.last = 3500; q.preClose = 3500; q.change = -1e-9; }, 4, L"0"},
      {113, 2, [](StockSnapshot& q) { q.last = 3500; q.preClose = 3500; q.change = -0.001; }, 4, L"0.00"},
      {113, 2, [](StockSnapshot& q) { q.last = 10; q.preClose = 10; q.changePercent = -0.001; }, 23, L"0.00"},
      {0, 0, [](StockSnapshot&) {}, 59, L"--"},
      {113, 0, [](StockSnapshot&) {}, 5, L"--"},
      {113, 0, [](StockSnapshot&) {}, 66, L"--"},
      {113, 0, [](StockSnapshot&) {}, 73, L"--"},
      {113, 0, [](StockSnapshot&) {}, 96, L"--"},
      {113, 0, [](StockSnapshot&) {}, 33, L"0"},
      {113, 0, [](StockSnapshot&) {}, 29, L"--"},
      {113, 0, [](StockSnapshot&) {}, 41, L"--"},
  };
  for (const Case& c : cases) {
    StockInfo s = Record(c.market, "rb2405", c.decimals);
    c.set(*s.snapshot);
    EXPECT_EQ(W(Format(s, c.id)), c.text) << "id " << c.id << " market " << c.market;
  }
}

// A field said to follow from one number shows the same text for two records that share only that number
// (lists keep sort keys by it); the others say no.
TEST_F(QuoteFieldsTest, SoleValueFieldsShowTheSameTextWhateverElseTheRecordHolds) {
  StockInfo a = Record(113, "rb2405", 0), b = Record(121, "600000", 3);
  b.kind = 1;
  b.snapshot->last = 12.5;
  b.snapshot->preClose = 12;
  b.snapshot->volume = 800;
  auto set = [](StockInfo& s, double v) {
    StockSnapshot& q = *s.snapshot;
    q.openInterest = static_cast<int32_t>(v);
    q.openInterestChange = static_cast<int32_t>(-v / 7);
    q.settledFunds = v * 3.5;
    q.fundFlow = -v;
    q.speculationDegree = v / 1000;
    q.change3Day = q.change6Day = q.turnover3Day = q.turnover6Day = v / 333;
  };
  int sole = 0;
  for (int id = 0; id < QuoteFieldDefMap::kFieldCount; ++id) {
    double va = 0, vb = 0;
    if (!QuoteFieldSoleValue(a, id, &va)) continue;
    ++sole;
    for (double v : {0.0, 7.0, 12'345.0, 987'654'321.0}) {
      set(a, v);
      set(b, v);
      ASSERT_TRUE(QuoteFieldSoleValue(a, id, &va) && QuoteFieldSoleValue(b, id, &vb));
      EXPECT_EQ(va, vb) << id;
      EXPECT_EQ(W(Format(a, id)), W(Format(b, id))) << "field " << id << " value " << v;
    }
  }
  EXPECT_EQ(sole, 8);
  double v = 0;
  EXPECT_FALSE(QuoteFieldSoleValue(a, 13, &v)) << "volume depends on the market's lot rule";
  StockInfo bare;
  EXPECT_FALSE(QuoteFieldSoleValue(bare, 15, &v)) << "no snapshot: the text is empty";
}

TEST_F(QuoteFieldsTest, EmptyFieldsAndMissingRecords) {
  StockInfo s = Record(113, "rb2405", 2);
  s.snapshot->last = 5;
  for (int id : {0, 81, 82, 83, 84, 85, 98, 99, -1, 500}) EXPECT_EQ(W(Format(s, id)), L"") << id;
  EXPECT_EQ(W(GetQuoteFieldDefMap()->FormatQuoteFieldValue(nullptr, 3)), L"");
  StockInfo bare;
  EXPECT_EQ(W(Format(bare, 3)), L"");
  EXPECT_EQ(W(Format(bare, 1)), L"");
}

TEST_F(QuoteFieldsTest, AnEmptyNameIsFilledFromTheDictionaryOnce) {
  StockInfo* dict = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, "rb2405"));
  ASSERT_NE(dict, nullptr);
  const std::string gbk = WideToGbk(L"螺纹钢");
  std::strcpy(dict->name, gbk.c_str());
  StockInfo row = Record(113, "rb2405", 0);  // a list's copy without its name
  EXPECT_EQ(W(Format(row, 1)), L"螺纹钢");
  EXPECT_STREQ(row.name, gbk.c_str());
  std::strcpy(dict->name, WideToGbk(L"别名").c_str());
  EXPECT_EQ(W(Format(row, 47)), L"螺纹钢");  // read from the row now
  EXPECT_EQ(W(Format(row, 2)), L"rb2405");
  StockInfo unknown = Record(113, "zz9999", 0);
  EXPECT_EQ(W(Format(unknown, 49)), L"");
}

TEST_F(QuoteFieldsTest, OptionRuleTakesTheExtensionOnOptionMarketsElseTheBlocks) {
  QuoteDerivativesExt ext;
  ext.delta = 0.51234;
  ext.impliedVolatility = 0.2;
  ext.expiry = 20250321;
  ext.strike = 3000;
  QuoteOptionCalc calc;
  calc.delta = 0.26f;
  calc.impliedVolatility = 0.3f;
  calc.underlyingPrice = 3000;
  calc.buyTotal = 300;
  calc.sellTotal = 100;
  QuoteOptionContract contract;
  contract.strike = 3000;
  contract.expiry = 20241231;

  StockInfo opt = Record(140, "m2405-C-3000", 1);
  opt.snapshot->last = 100;
  QuoteFieldBlocks b;
  b.snapshot = opt.snapshot.get();
  b.derivatives = &ext;
  b.optionCalc = &calc;
  b.optionContract = &contract;
  EXPECT_EQ(W(Format(opt, b, 33)), L"0.5123");
  EXPECT_EQ(W(Format(opt, b, 25)), L"20.00");
  EXPECT_EQ(W(Format(opt, b, 41)), L"2025-03-21");
  EXPECT_EQ(W(Format(opt, b, 40)), L"3000.0");

  StockInfo fut = Record(113, "m2405", 1);  // not an option market: the blocks serve
  fut.snapshot->last = 100;
  b.snapshot = fut.snapshot.get();
  EXPECT_EQ(W(Format(fut, b, 33)), L"0.3");   // P(0.26) with one decimal
  EXPECT_EQ(W(Format(fut, b, 25)), L"30.00");
  EXPECT_EQ(W(Format(fut, b, 41)), L"2024-12-31");
  EXPECT_EQ(W(Format(fut, b, 26)), L"3.33");  // call: ((3000 + 100) / 3000 - 1) * 100
  EXPECT_EQ(W(Format(fut, b, 31)), L"30.00");  // 3000 / 100
  EXPECT_EQ(W(Format(fut, b, 28)), L"0.0");    // at the money
  EXPECT_EQ(W(Format(fut, b, 30)), L"100.0");
  EXPECT_EQ(W(Format(fut, b, 67)), L"50.00%");
  EXPECT_EQ(W(Format(fut, b, 68)), L"2");
  calc.buyTotal = INT64_MIN;  // hostile totals wrap instead of overflowing
  calc.sellTotal = INT64_MAX;
  EXPECT_FALSE(W(Format(fut, b, 68)).empty());
  EXPECT_FALSE(W(Format(fut, b, 67)).empty());
  calc.buyTotal = 300;
  calc.sellTotal = 100;
  contract.putFlag = 1;
  calc.underlyingPrice = 2900;
  EXPECT_EQ(W(Format(fut, b, 28)), L"100.0");  // put: 3000 - 2900
  EXPECT_EQ(W(Format(fut, b, 30)), L"0.0");
}

TEST_F(QuoteFieldsTest, FinanceFieldsAndTheQuarterMark) {
  QuoteFinance f;
  f.totalShares = 1000;
  f.quarterlyProfit = 100;
  f.annualProfit = 200;
  f.ttmEarningsPerShare = 0.5;
  f.netAssetsPerShare = 4;
  f.floatShares = 500;
  f.returnOnEquity = 12.5f;
  StockInfo s = Record(0, "600000", 2);
  s.snapshot->last = 10;
  s.snapshot->volume = 50;
  QuoteFieldBlocks b;
  b.snapshot = s.snapshot.get();
  b.finance = &f;
  struct Case {
    int reportDate;
    const wchar_t* text;
  } const quarters[] = {{20240930, L"75.00③"}, {20241231, L"100.00④"}, {20240330, L"100.00④"},
                        {20240331, L"25.00①"}, {20240630, L"50.00②"}};
  for (const Case& c : quarters) {
    f.reportDate = c.reportDate;
    EXPECT_EQ(W(Format(s, b, 63)), c.text) << c.reportDate;
  }
  f.reportDate = 20240930;
  EXPECT_EQ(W(Format(s, b, 64)), L"75.00");
  EXPECT_EQ(W(Format(s, b, 62)), L"50.00");   // 1000 * 10 / 200
  EXPECT_EQ(W(Format(s, b, 65)), L"20.00");   // 10 / 0.5
  EXPECT_EQ(W(Format(s, b, 72)), L"2.50");
  EXPECT_EQ(W(Format(s, b, 74)), L"1.0万");
  EXPECT_EQ(W(Format(s, b, 61)), L"10.00%");  // 50 / 500
  EXPECT_EQ(W(Format(s, b, 95)), L"12.50%");
  s.snapshot->last = 0;
  s.snapshot->preClose = 0;
  EXPECT_EQ(W(Format(s, b, 74)), L"--");  // a stock without any price
}

TEST_F(QuoteFieldsTest, IndustryAndAfterHoursBlocks) {
  StockInfo s = Record(0, "600000", 2);
  s.snapshot->last = 1;
  const std::string bank = WideToGbk(L"银行");
  char industry[17] = {};
  std::memcpy(industry, bank.data(), bank.size());
  QuoteAfterHours after;
  after.volume = Packed(123450, 1, false);
  after.amount = Packed(0, 0, false);
  QuoteFieldBlocks b;
  b.snapshot = s.snapshot.get();
  b.industry = industry;
  b.industrySize = sizeof industry;
  b.afterHours = &after;
  EXPECT_EQ(W(Format(s, b, 66)), L"银行");
  EXPECT_EQ(W(Format(s, b, 96)), L"123");
  EXPECT_EQ(W(Format(s, b, 97)), L"--");
  after.amount = Packed(200000000, 0, false);
  EXPECT_EQ(W(Format(s, b, 97)), L"2.0亿");
  after.volume = Packed(123450, 1, true);
  EXPECT_EQ(W(Format(s, b, 96)), L"-123");
}

TEST_F(QuoteFieldsTest, PackedDecimals) {
  EXPECT_DOUBLE_EQ(DecodePackedDecimal(Packed(12345, 2, false)), 123.45);
  EXPECT_DOUBLE_EQ(DecodePackedDecimal(Packed(12345, 0, true)), -12345);
  EXPECT_DOUBLE_EQ(DecodePackedDecimal(Packed((uint64_t{1} << 55) - 1, 0, false)), static_cast<double>((uint64_t{1} << 55) - 1));
  EXPECT_DOUBLE_EQ(DecodePackedDecimal(0), 0);
}

TEST_F(QuoteFieldsTest, RatiosOfARecordWithoutFinanceBlockAreZero) {
  StockInfo s = Record(0, "600000", 2);
  s.snapshot->last = 10;
  EXPECT_EQ(GetStaticPeRatio(&s), 0.0f);
  EXPECT_EQ(GetDynamicPeRatio(&s), 0.0f);
  EXPECT_EQ(GetTtmPeRatio(nullptr), 0.0f);
  EXPECT_EQ(GetOptionLeverage(&s), 0.0);
  EXPECT_FALSE(IsUnpricedStockOrFund(&s));
  s.snapshot->last = 0;
  EXPECT_TRUE(IsUnpricedStockOrFund(&s));
}

}  // namespace
