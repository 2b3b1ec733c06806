// Minute counts of trading periods: real sessions counted as before, and the absurd dates, times and spans
// that server tables and replay files can carry refused (no minutes) without leaving int range.
#include <climits>

#include "CenterFixture.h"

namespace {

using ctest::CenterTest;

struct Case {
  const char* what;
  int32_t startDate, startTime, endDate, endTime;
  int32_t minutes;
};

MarketPeriod Period(const Case& c) {
  MarketPeriod p;
  p.startDate = c.startDate;
  p.startTime = c.startTime;
  p.endDate = c.endDate;
  p.endTime = c.endTime;
  return p;
}

TEST(PeriodMinutes, RealSessionsAndHostilePeriods) {
  const Case cases[] = {
      {"a day session", 20240105, 900, 20240105, 1130, 150},
      {"a night across midnight", 20240104, 2100, 20240105, 230, 330},
      {"a night across a month end", 20240131, 2100, 0, 230, 330},
      {"a night across a year end", 20241231, 2100, 0, 100, 240},
      {"a night into a leap day", 20240228, 2300, 0, 100, 120},
      {"dates not known yet: the times alone", 0, 930, 0, 1130, 120},
      {"a period over two days", 20240105, 900, 20240107, 1000, 2 * 24 * 60 + 60},
      {"an end date before the start date", 20240106, 900, 20240105, 1000, -23 * 60},
      {"the last usable day", 99991231, 900, 99991231, 1000, 60},

      {"a night of the largest date", INT_MAX, 2100, INT_MAX, 230, 0},
      {"a night of the smallest date", INT_MIN, 2100, INT_MIN, 230, 0},
      {"a night whose next day is past year 9999", 99991231, 2100, 0, 230, 0},
      {"month and day 99 past the last date", 99999999, 2100, 99999999, 230, 0},
      {"a negative date", -20240105, 900, -20240105, 1000, 0},
      {"an end date past year 9999", 20240105, 900, 214748364, 1000, 0},
      {"a night with dates not known", 0, 2100, 0, 230, 0},
      {"the largest time", 20240105, 900, 20240105, INT_MAX, 0},
      {"the smallest time", 20240105, INT_MIN, 20240105, 900, 0},
      {"a negative start time", 20240105, -1, 20240105, 900, 0},
      {"a span beyond int", 101, 0, 99991231, 2359, 0},
  };
  std::vector<MarketPeriod> periods;
  for (const Case& c : cases) periods.push_back(Period(c));
  MarketInfoV2::UpdatePeriodCount(periods);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(periods[i].minutes, cases[i].minutes) << cases[i].what;
}

TEST_F(CenterTest, TotalsOfLongPeriodsSaturate) {
  // Each period fits in int (about 4000 years of minutes); their sum does not.
  const Case long_{"", 101, 0, 40000101, 0, 0};
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  info->UpdatePeriodInfo(140, L"7", {Period(long_), Period(long_)});
  MarketPeriodInfo p;
  ASSERT_EQ(info->GetMarketPeriod(p, 140, L"7"), 1);
  ASSERT_GT(p.periods[0].minutes, INT_MAX / 2);
  EXPECT_EQ(p.totalMinutes, INT_MAX);
  EXPECT_EQ(info->GetDayMinPeriodCount(140, L"7"), INT_MAX);
}

}  // namespace
