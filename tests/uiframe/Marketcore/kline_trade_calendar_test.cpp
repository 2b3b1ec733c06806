#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Marketcore/MarketRules.h"
#include "Marketcore/TradeCalendar.h"

namespace {

TEST(TradeCalendar, WeekDaysAcrossYearsAndLeapDays) {
  const std::pair<uint32_t, int> cases[] = {
      {20240106, 5}, {20240107, 6}, {20240101, 0}, {20240229, 3}, {20231231, 6},
      {20000101, 5}, {19000101, 0}, {21000301, 0}, {20250101, 2}, {20240301, 4},
  };
  for (auto [date, weekday] : cases) {
    EXPECT_EQ(CaculateWeekDay(date), weekday) << date;
    EXPECT_EQ(IsWeekend(date), weekday >= 5) << date;
  }
  EXPECT_EQ(CaculateWeekDay(2024, 1, 6), 5);
}

TEST(TradeCalendar, OffsetDaysAndSpans) {
  struct Offset {
    uint32_t date;
    int days;
    uint32_t expected;
  };
  const Offset offsets[] = {
      {20240228, 2, 20240301}, {20230228, 1, 20230301}, {20240230, 1, 0},        {20241231, 1, 20250101},
      {20250101, -1, 20241231}, {20240315, -30, 20240214}, {20240101, 0, 20240101}, {20241301, 1, 0},
      {20240100, 1, 0},        {0, 1, 0},               {99991231, 1, 0},       {21000228, 1, 21000301},
  };
  for (const Offset& o : offsets) EXPECT_EQ(GetOffsetDay(o.date, o.days), o.expected) << o.date << " " << o.days;

  EXPECT_EQ(GetSpanDays(20240101, 20240111), 10u);
  EXPECT_EQ(GetSpanDays(20231225, 20240105), 11u);
  EXPECT_EQ(GetSpanDays(20240101, 20240101), 0u);
  EXPECT_EQ(GetSpanDays(20240111, 20240101), static_cast<uint32_t>(-10));  // wraps: callers rely on the unsigned difference
  EXPECT_EQ(GetSpanDays(20240101, 0), 0u);
  EXPECT_EQ(GetSpanDays(0, 0), 0u);
  // From now: tomorrow's midnight is less than a whole day away.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const uint32_t today = static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  EXPECT_EQ(GetSpanDays(0, GetOffsetDay(today, 3)), 2u);
}

TEST(TradeCalendar, SamePeriodTestsOnDayAndMinuteKeys) {
  struct Case {
    const char* name;
    bool (*test)(uint32_t, uint32_t);
    uint32_t a;
    uint32_t b;
    bool expected;
  };
  const Case cases[] = {
      {"quarter ignores the year", IsSameQuarter, 20230215, 20240301, true},
      {"quarter Q1/Q2", IsSameQuarter, 20240331, 20240401, false},
      {"quarter Q4 minute key", IsSameQuarter, 2412311500u, 20241001, true},
      {"month minute key", IsSameMonth, 2401050930u, 20240131, true},
      {"month other year", IsSameMonth, 20230115, 20240115, false},
      {"month across end", IsSameMonth, 20240131, 20240201, false},
      {"year", IsSameYear, 20240101, 20241231, true},
      {"year across end", IsSameYear, 20231231, 20240101, false},
      {"year minute key", IsSameYear, 2312311500u, 20231231, true},
      {"week Mon-Sun", IsSameWeek, 20240101, 20240107, true},
      {"week Sun-Mon", IsSameWeek, 20240107, 20240108, false},
      {"week across year end", IsSameWeek, 20241230, 20250105, true},
      {"week minute key", IsSameWeek, 2401031015u, 20240101, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.test(c.a, c.b), c.expected) << c.name;
  EXPECT_EQ(NormalDateKey(2401050930u), 20240105u);
  EXPECT_EQ(NormalDateKey(100000001u), 20010000u);  // the first minute-key value
  EXPECT_EQ(NormalDateKey(100000000u), 100000000u);
  EXPECT_EQ(GetYearDateFromLLTime(20240105093000ull), 20240105u);
}

TEST(TradeCalendar, MondayIsLocalMidnight) {
  const std::time_t monday = GetMonday(20240106);
  std::tm t{};
  localtime_r(&monday, &t);
  EXPECT_EQ(t.tm_year + 1900, 2024);
  EXPECT_EQ(t.tm_mon + 1, 1);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 0);
  EXPECT_EQ(t.tm_wday, 1);
  EXPECT_EQ(GetMonday(20240107), monday);  // Sunday belongs to the week before it
  EXPECT_NE(GetMonday(20240108), monday);
  EXPECT_EQ(GetMonday(20240230), 0);
}

TEST(TradeCalendar, KeysByPeriodAndToday) {
  struct Case {
    uint32_t key;
    int period;
    bool valid;
    uint32_t date;
    uint32_t time;
  };
  const Case cases[] = {
      {20240105, 7, true, 20240105, 0},      {20240105, 12, true, 20240105, 0},    {20240230, 8, false, 0, 0},
      {2401050930u, 1, true, 20240105, 930}, {2401052359u, 100, true, 20240105, 2359},
      {2401052460u, 1, false, 0, 0},         {2402300930u, 1, false, 0, 0},        {2401050930u, 7, false, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t date = 1;
    uint32_t time = 1;
    EXPECT_EQ(GetDateTimeFromPeriod(date, time, c.key, c.period), c.valid) << c.key;
    EXPECT_EQ(date, c.date) << c.key;
    EXPECT_EQ(time, c.time) << c.key;
  }

  EXPECT_FALSE(CheckIsTodayTime(20240105, 7));  // no quote center: never today
  GetMarketRuleNeighbours().serverDate = [] { return 20240105u; };
  EXPECT_TRUE(CheckIsTodayTime(20240105, 7));
  EXPECT_TRUE(CheckIsTodayTime(2401051500u, 1));
  EXPECT_FALSE(CheckIsTodayTime(2401041500u, 1));
  EXPECT_FALSE(CheckIsTodayTime(20240230, 7));
  GetMarketRuleNeighbours() = MarketRuleNeighbours();
}

}  // namespace
