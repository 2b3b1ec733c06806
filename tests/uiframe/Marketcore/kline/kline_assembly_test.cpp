#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "Marketcore/MarketInfoV2.h"

namespace {

using klinetest::Bar;
using klinetest::KLineTest;
using K = CRequestKLineData;

std::vector<uint32_t> Times(const std::vector<tagQuoteKLine>& bars) {
  std::vector<uint32_t> t;
  for (const tagQuoteKLine& b : bars) t.push_back(static_cast<uint32_t>(b.date));
  return t;
}

TEST(KLineTimes, FullTimeOfEveryTimeForm) {
  struct Case {
    uint64_t in;
    int64_t out;
  } cases[] = {{20241216, 20241216180000}, {2412160931, 20241216093100}, {241216093105, 20241216093105},
               {20241216093105, 20241216093105}, {0, 180000}};
  for (const Case& c : cases) EXPECT_EQ(K::ToFullTime(c.in), c.out) << c.in;
}

TEST(KLineTimes, BarSearchByFullTime) {
  std::vector<tagQuoteKLine> bars;
  EXPECT_EQ(K::FindBarByFullTime(bars, 5), -1);
  for (uint64_t s : {10, 20, 30, 40, 50, 60, 70}) {
    tagQuoteKLine b;
    b.stamp = s;
    bars.push_back(b);
  }
  struct Case {
    int64_t full;
    int index;
  } cases[] = {{10, 0}, {70, 6}, {40, 3}, {20, 1}, {60, 5}, {35, -1}, {5, -1}, {80, -1}};
  for (const Case& c : cases) EXPECT_EQ(K::FindBarByFullTime(bars, c.full), c.index) << c.full;
  EXPECT_EQ(K::FindBarByFullTime({bars[0]}, 10), 0);
  EXPECT_EQ(K::FindBarByFullTime({bars[0]}, 11), -1);
}

TEST(KLineTimes, DomesticBarTimesFollowTheSessionsAndTheMiddayBreak) {
  struct Case {
    int period;
    int count;
    std::vector<uint32_t> hhmm;
  } cases[] = {
      {4, 8, {1000, 1030, 1100, 1130, 1330, 1400, 1430, 1500}},
      {5, 4, {1030, 1130, 1400, 1500}},
      {3, 9, {945, 1000, 1015, 1030, 1045, 1100, 1115, 1130, 1315}},
      {1, 3, {931, 932, 933}},
  };
  for (const Case& c : cases) {
    std::vector<tagQuoteKLine> bars;
    for (int i = 0; i < c.count; ++i) bars.push_back(Bar(20241216, 1));
    K::RewriteStockBarTimes(bars, c.period);
    std::vector<uint32_t> want;
    for (uint32_t t : c.hhmm) want.push_back(2412160000u + t);
    EXPECT_EQ(Times(bars), want) << c.period;
    EXPECT_EQ(bars.back().stamp, static_cast<uint64_t>(K::ToFullTime(want.back()))) << c.period;
  }
}

TEST(KLineTimes, AnUnfinishedEarlierDayIsCutAway) {
  // 30-minute bars: day one ends at 14:30 (7 bars) -> only day two stays; with 8 bars (15:00) both stay.
  for (int first : {7, 8}) {
    std::vector<tagQuoteKLine> bars;
    for (int i = 0; i < first; ++i) bars.push_back(Bar(20241216, 1));
    for (int i = 0; i < 2; ++i) bars.push_back(Bar(20241217, 1));
    K::RewriteStockBarTimes(bars, 4);
    if (first == 7) {
      EXPECT_EQ(Times(bars), (std::vector<uint32_t>{2412171000, 2412171030}));
    } else {
      EXPECT_EQ(bars.size(), 10u);
    }
  }
}

TEST(KLineAggregation, WeeksMonthsQuartersAndYearsAcrossYearEnds) {
  // Day bars: close = the day number, so each aggregate's close names its last day.
  const std::vector<uint32_t> days = {20221230, 20230102, 20230103, 20230331, 20230403, 20231229,
                                      20240102, 20241230, 20241231, 20250102, 20251231};
  std::vector<tagQuoteKLine> src;
  for (size_t i = 0; i < days.size(); ++i) {
    tagQuoteKLine b = Bar(days[i], static_cast<float>(i + 1), 10);
    b.high = static_cast<float>(100 + i);
    b.low = static_cast<float>(i + 1);
    src.push_back(b);
  }
  struct Case {
    void (*op)(std::vector<tagQuoteKLine>&);
    const char* name;
    std::vector<uint32_t> lastDays;
  } cases[] = {
      // 2024-12-30 (Mon), 12-31 and 2025-01-02 share a week; 2022-12-30 (Fri) and 2023-01-02 (Mon) do not.
      {K::AggregateWeek, "week", {20221230, 20230103, 20230331, 20230403, 20231229, 20240102, 20250102, 20251231}},
      {K::AggregateMonth, "month",
       {20221230, 20230103, 20230331, 20230403, 20231229, 20240102, 20241231, 20250102, 20251231}},
      // The fourth quarters of 2022, 2023, 2024 and 2025 stay apart.
      {K::AggregateQuarter, "quarter",
       {20221230, 20230331, 20230403, 20231229, 20240102, 20241231, 20250102, 20251231}},
      {K::AggregateYear, "year", {20221230, 20231229, 20241231, 20251231}},
  };
  for (const Case& c : cases) {
    std::vector<tagQuoteKLine> bars = src;
    c.op(bars);
    EXPECT_EQ(Times(bars), c.lastDays) << c.name;
  }
  // One year bar of 2023: open and first date of its first day, sums, extremes, close of its last day.
  std::vector<tagQuoteKLine> bars = src;
  K::AggregateYear(bars);
  const tagQuoteKLine& y2023 = bars[1];
  EXPECT_EQ(y2023.firstDate, 20230102);
  EXPECT_FLOAT_EQ(y2023.open, 2);
  EXPECT_FLOAT_EQ(y2023.close, 6);
  EXPECT_FLOAT_EQ(y2023.high, 105);
  EXPECT_FLOAT_EQ(y2023.low, 2);
  EXPECT_EQ(y2023.volume, 50u);
  EXPECT_EQ(y2023.amount, 5000u);
}

TEST_F(KLineTest, TodaysMinuteGroupsIncludeTheLastIncompleteOne) {
  std::vector<tagQuoteKLine> one;
  for (uint32_t i = 0; i < 7; ++i) one.push_back(Bar(2412160901 + i, static_cast<float>(i + 1), 1));
  K()->StoreTodayBars(CodePeriod(113, 1, "rb2405"), one);
  std::vector<tagQuoteKLine> out;
  EXPECT_FALSE(K()->AggregateTodayBars(CodePeriod(113, 1, "rb2405"), out, 0));
  ASSERT_TRUE(K()->AggregateTodayBars(CodePeriod(113, 1, "rb2405"), out, 3));
  EXPECT_EQ(Times(out), (std::vector<uint32_t>{2412160903, 2412160906, 2412160907}));
  EXPECT_EQ(out[0].volume, 3u);
  EXPECT_FLOAT_EQ(out[0].open, 1);
  EXPECT_FLOAT_EQ(out[0].close, 3);
  EXPECT_EQ(out[2].volume, 1u);
  // The 3-minute period asks the same through the today's reader.
  ASSERT_TRUE(K()->GetKLineData_T(out, CodePeriod(113, 1003, "rb2405")));
  EXPECT_EQ(out.size(), 3u);
}

TEST_F(KLineTest, TodaysDomesticBarsGetTimesAndPerBarVolumes) {
  std::vector<tagQuoteKLine> bars;
  for (uint64_t total : {100, 250, 250, 400}) bars.push_back(Bar(20241216, 1, total));
  K()->StoreTodayBars(CodePeriod(1, 4, "600000"), bars);
  std::vector<tagQuoteKLine> out;
  ASSERT_TRUE(K()->GetKLineData_T(out, CodePeriod(1, 4, "600000")));
  EXPECT_EQ(Times(out), (std::vector<uint32_t>{2412161000, 2412161030, 2412161100, 2412161130}));
  std::vector<uint64_t> volumes;
  for (const tagQuoteKLine& b : out) volumes.push_back(b.volume);
  EXPECT_EQ(volumes, (std::vector<uint64_t>{100, 150, 0, 150}));
  EXPECT_FALSE(K()->GetKLineData_T(out, CodePeriod(1, 5, "600000")));
  EXPECT_TRUE(K()->GetKLineData_T(out, CodePeriod(1, 0, "600000")));
  EXPECT_TRUE(out.empty());
}

TEST_F(KLineTest, WeekOfAFuturesCodeExtendsTheLastHistoryBarWithTodaysBar) {
  LoadUnits();
  StockSnapshot& q = Quote(113, "rb2405");
  q.open = 3600;
  q.high = 3700;
  q.low = 3500;
  q.last = 3650;
  q.volume = 7;
  MarketInfoV2::GetInstance()->UpdatePeriodInfo(113, L"5", {MarketPeriod{20241219, 20241219, 0, 0, 900, 1500}});
  ASSERT_EQ(K()->GetKLineCurrentTime(MarketCode(113, "rb2405")), 20241219u);
  // History of weeks: the last week bar is dated Tuesday 2024-12-17.
  std::vector<tagQuoteKLine> weeks = {Bar(20241210, 3400, 5), Bar(20241217, 3500, 5)};
  weeks[1].high = 3550;
  weeks[1].low = 3450;
  CKLineData::GetInstance()->SaveKLineData(CodePeriod(113, 8, "rb2405"), weeks, 0, 0, 0, 0);
  std::vector<tagQuoteKLine> out;
  std::vector<QuoteContinueItem> items;
  ASSERT_TRUE(QuoteCenter::GetInstance()->GetKLineData(out, CodePeriod(113, 8, "rb2405"), items));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].date, 20241219);
  EXPECT_FLOAT_EQ(out[1].open, 3500);
  EXPECT_FLOAT_EQ(out[1].close, 3650);
  EXPECT_FLOAT_EQ(out[1].high, 3700);
  EXPECT_FLOAT_EQ(out[1].low, 3450);
  EXPECT_EQ(out[1].volume, 12u);
  // The next week's quote is appended instead.
  MarketInfoV2::GetInstance()->UpdatePeriodInfo(113, L"5", {MarketPeriod{20241223, 20241223, 0, 0, 900, 1500}});
  ASSERT_TRUE(QuoteCenter::GetInstance()->GetKLineData(out, CodePeriod(113, 8, "rb2405"), items));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].date, 20241223);
  // A quote without an open (before the session) adds nothing.
  q.open = 0;
  ASSERT_TRUE(QuoteCenter::GetInstance()->GetKLineData(out, CodePeriod(113, 8, "rb2405"), items));
  EXPECT_EQ(out.size(), 2u);
}

TEST_F(KLineTest, JoinedMinuteBarsAppendOnlyTodaysNewerBars) {
  const CodePeriod key(113, 1, "rb2405");
  std::vector<tagQuoteKLine> history = {Bar(2412160901, 1), Bar(2412160902, 2)};
  for (auto& b : history) b.stamp = static_cast<uint64_t>(K::ToFullTime(static_cast<uint32_t>(b.date)));
  CKLineData::GetInstance()->SaveKLineData(key, history, 0, 0, 0, 0);
  std::vector<tagQuoteKLine> today = {Bar(2412160902, 9), Bar(2412160903, 3), Bar(2412160904, 4)};
  for (auto& b : today) b.stamp = static_cast<uint64_t>(K::ToFullTime(static_cast<uint32_t>(b.date)));
  K()->StoreTodayBars(key, today);
  std::vector<tagQuoteKLine> out;
  std::vector<QuoteContinueItem> items;
  ASSERT_TRUE(QuoteCenter::GetInstance()->GetKLineData(out, key, items));
  EXPECT_EQ(Times(out), (std::vector<uint32_t>{2412160901, 2412160902, 2412160903, 2412160904}));
  EXPECT_FLOAT_EQ(out[1].close, 2);  // the history bar wins the overlap
}

TEST_F(KLineTest, ContinuedHistorySegmentsFollowThe1070Records) {
  LoadUnits();
  Quote(113, "rb2405");
  std::strcpy(QuoteCenter::GetInstance()->GetStock(MarketCode(113, "rb2405"))->name, "螺纹2405");
  GetRequestKLineNeighbours().supportHistoryContinue = [] { return true; };
  // Newest first: the contract itself up to 20240115, before it rb2401 up to 20240105.
  K()->Store1070Info(MarketCode(113, "rb2405"), {{113, "rb2405", 20240115}, {113, "rb2401", 20240105}});
  std::vector<tagQuoteKLine> bars;
  for (uint32_t d : {20240102, 20240103, 20240105, 20240108, 20240115, 20240116}) bars.push_back(Bar(d, 1));
  std::vector<QuoteContinueItem> items;
  ASSERT_TRUE(K()->BuildContinueItems(bars, CodePeriod(113, 7, "rb2405"), items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].code, "rb2401");
  EXPECT_EQ(std::make_pair(items[0].firstBar, items[0].lastBar), std::make_pair(0, 2));
  EXPECT_EQ(items[0].monthDigits, "2401");
  EXPECT_EQ(items[0].label, "螺纹2401");
  EXPECT_EQ(items[1].code, "rb2405");
  EXPECT_EQ(std::make_pair(items[1].firstBar, items[1].lastBar), std::make_pair(3, 4));
  EXPECT_FALSE(K()->BuildContinueItems(bars, CodePeriod(113, 5, "rb2405"), items));
}

TEST_F(KLineTest, MinuteHistorySlotsAndTrendLines) {
  const MarketCode c(113, "rb2405");
  EXPECT_EQ(K()->InitMLineData_H(c, 240), 0);
  EXPECT_TRUE(K()->HasMLineData_H(c, 0));  // 240 zeroed bars
  EXPECT_EQ(K()->InitMLineData_H(c, 240), 0);
  K()->StoreMLineHisDay(c, 0, {Bar(2412160901, 5), Bar(2412160902, 6)});
  K()->StoreMLineHisDay(c, 1, {Bar(2412130901, 4)});
  EXPECT_EQ(K()->InitMLineData_H(c, 240), 2);  // slot 2 still holds zeroed bars
  std::vector<tagQuoteKLine> out;
  std::vector<int> counts;
  ASSERT_TRUE(K()->GetMLineData_H(out, counts, c, 2));
  EXPECT_EQ(Times(out), (std::vector<uint32_t>{2412130901, 2412160901, 2412160902}));
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
  EXPECT_FALSE(K()->GetMLineData_H(out, c, 4));
  EXPECT_FALSE(K()->GetMLineData_H(out, c, -1));
  EXPECT_FALSE(K()->HasMLineData_H(MarketCode(113, "x"), 0));
  // A wild per-day count is capped at a day's minutes.
  EXPECT_EQ(K()->InitMLineData_H(MarketCode(113, "big"), 1 << 30), 0);
  ASSERT_TRUE(K()->GetMLineData_H(out, MarketCode(113, "big"), 0));
  EXPECT_EQ(out.size(), 1440u);

  EXPECT_FALSE(K()->GetTrendLine(out, c, 20241216));
  K()->StoreTrendLine(c, 20241216, {});
  EXPECT_FALSE(K()->GetTrendLine(out, c, 20241216));  // an empty day is no trend line
  K()->StoreTrendLine(c, 20241216, {Bar(2412160901, 1)});
  EXPECT_TRUE(K()->GetTrendLine(out, c, 20241216));
}

TEST_F(KLineTest, AnUnchangedHistoryIsNotCopiedAgain) {
  const CodePeriod key(113, 5, "rb2405");
  uint64_t seen = 0;
  bool copied = false;
  std::vector<tagQuoteKLine> out;
  EXPECT_FALSE(K()->GetKLineData_H(out, key, seen, copied));
  K()->MergeHistory(key, {Bar(2412160930, 1), Bar(2412161030, 2)});
  ASSERT_TRUE(K()->GetKLineData_H(out, key, seen, copied));
  EXPECT_TRUE(copied);
  EXPECT_EQ(out.size(), 2u);
  out.clear();
  ASSERT_TRUE(K()->GetKLineData_H(out, key, seen, copied));
  EXPECT_FALSE(copied);
  EXPECT_TRUE(out.empty());
  K()->MergeHistory(key, {Bar(2412130930, 1)});
  ASSERT_TRUE(K()->GetKLineData_H(out, key, seen, copied));
  EXPECT_TRUE(copied);
  EXPECT_EQ(out.size(), 3u);
}

}  // namespace
