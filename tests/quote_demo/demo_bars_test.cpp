// The demo market's bars: a history that is deterministic for a seed and ends where today's quotes start,
// minute bars that add up to their day, calendar groups across year ends, and today's bars from the walk.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoBars.h"
#include "DemoMarket.h"
#include "DemoPackets.h"
#include "DemoRequests.h"

namespace {

using qpeer::DemoBar;
using qpeer::DemoMarket;

DemoMarket Market(uint64_t seed = 3) {
  return DemoMarket(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(VZ_SOURCE_DIR "/config/Data/Dict/varieties.csv")),
                    seed, 20261217);
}

bool SameBars(const std::vector<DemoBar>& a, const std::vector<DemoBar>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const DemoBar& x, const DemoBar& y) {
           return x.time == y.time && x.open == y.open && x.high == y.high && x.low == y.low && x.close == y.close &&
                  x.volume == y.volume && x.amount == y.amount && x.openInterest == y.openInterest;
         });
}

void ExpectWellFormed(const std::vector<DemoBar>& bars, int32_t tick, const char* what) {
  for (size_t i = 0; i < bars.size(); ++i) {
    const DemoBar& b = bars[i];
    SCOPED_TRACE(testing::Message() << what << " bar " << i << " at " << b.time);
    ASSERT_GT(b.low, 0);
    ASSERT_LE(b.low, std::min(b.open, b.close));
    ASSERT_GE(b.high, std::max(b.open, b.close));
    ASSERT_EQ(b.open % tick, 0);
    ASSERT_EQ(b.close % tick, 0);
    ASSERT_GT(b.volume, 0);
    if (i > 0) {
      ASSERT_LT(bars[i - 1].time, b.time);
    }
  }
}

TEST(DemoBars, HistoryIsTheSeedsAndEndsAtTodaysReferencePrices) {
  const DemoMarket a = Market(3), b = Market(3), c = Market(4);
  for (const char* code : {"cu2505", "au2509", "IF2505", "T2512"}) {
    SCOPED_TRACE(code);
    const uint16_t market = code[0] == 'I' || code[0] == 'T' ? 220 : 113;
    const int at = a.Find(market, code);
    ASSERT_GE(at, 0);
    const std::vector<DemoBar> days = qpeer::DemoDayHistory(a, at);
    ASSERT_EQ(days.size(), static_cast<size_t>(qpeer::kDemoHistoryDays));
    EXPECT_TRUE(SameBars(days, qpeer::DemoDayHistory(b, at)));
    EXPECT_FALSE(SameBars(days, qpeer::DemoDayHistory(c, at)));
    const auto& in = a.Instruments()[static_cast<size_t>(at)];
    ExpectWellFormed(days, a.VarietyOf(in).tick, "day");
    // The day before the trade date (a Thursday) closes at the pre-close and settles at the pre-settlement.
    EXPECT_EQ(days.back().time, 20261216u);
    EXPECT_EQ(days.back().close, in.quote.preClose);
    EXPECT_EQ(days.back().settle * 10, in.quote.preSettle);
    for (const DemoBar& d : days) {
      const int64_t n = qpeer::DemoDayNumber(static_cast<int32_t>(d.time));
      ASSERT_LT((((n + 3) % 7) + 7) % 7, 5) << d.time << " is a weekend";
    }
  }
}

TEST(DemoBars, MinutesOfADayAddUpToItsDayBar) {
  const DemoMarket m = Market();
  struct Case {
    uint16_t market;
    const char* code;
    size_t minutes;  // night, then day sessions
    uint32_t first, last;
  };
  const Case cases[] = {
      {113, "cu2505", 240 + 225, 2612152100u, 2612161459u},  // night to 01:00, over midnight
      {113, "au2505", 330 + 225, 2612152100u, 2612161459u},  // night to 02:30
      {220, "IF2505", 240, 2612160930u, 2612161459u},        // day only
      {115, "AP505", 225, 2612160900u, 2612161459u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int at = m.Find(c.market, c.code);
    ASSERT_GE(at, 0);
    const std::vector<DemoBar> days = qpeer::DemoDayHistory(m, at);
    const DemoBar& day = days.back();
    const std::vector<DemoBar> ones = qpeer::DemoMinutesOfDay(m, at, day, days[days.size() - 2].openInterest);
    ASSERT_EQ(ones.size(), c.minutes);
    EXPECT_EQ(ones.front().time, c.first);
    EXPECT_EQ(ones.back().time, c.last);
    ExpectWellFormed(ones, m.VarietyOf(m.Instruments()[static_cast<size_t>(at)]).tick, "minute");
    const std::vector<DemoBar> whole = qpeer::DemoGroupMinutes(ones, 24 * 60 * 10);
    EXPECT_EQ(ones.front().open, day.open);
    EXPECT_EQ(ones.back().close, day.close);
    int32_t high = 0, low = INT32_MAX;
    int64_t volume = 0, amount = 0;
    for (const DemoBar& b : ones) {
      high = std::max(high, b.high);
      low = std::min(low, b.low);
      volume += b.volume;
      amount += b.amount;
    }
    EXPECT_EQ(high, day.high);
    EXPECT_EQ(low, day.low);
    EXPECT_EQ(volume, day.volume);
    EXPECT_EQ(amount, day.amount);
    EXPECT_EQ(ones.back().openInterest, day.openInterest);
  }
}

TEST(DemoBars, GroupsFollowTheClockAndTheCalendarAcrossYearEnds) {
  auto day = [](uint32_t d, int32_t price) {
    DemoBar b;
    b.time = d;
    b.open = b.high = b.low = b.close = price;
    b.volume = 1;
    return b;
  };
  // Monday 2024-12-30 to Friday 2025-01-03 is one week; 2025-01-06 starts the next; 2025-03-31 and
  // 2025-04-01 share a week but not a month or a quarter.
  const std::vector<DemoBar> days = {day(20241227, 1), day(20241230, 2), day(20241231, 3), day(20250102, 4),
                                     day(20250103, 5), day(20250106, 6), day(20250331, 7), day(20250401, 8)};
  struct Case {
    int period;
    std::vector<uint32_t> times;
    std::vector<int64_t> volumes;
  };
  const Case cases[] = {
      {8, {20241227, 20250103, 20250106, 20250401}, {1, 4, 1, 2}},
      {9, {20241231, 20250106, 20250331, 20250401}, {3, 3, 1, 1}},
      {10, {20241231, 20250331, 20250401}, {3, 4, 1}},
      {12, {20241231, 20250401}, {3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    const std::vector<DemoBar> g = qpeer::DemoGroupDays(days, c.period);
    ASSERT_EQ(g.size(), c.times.size());
    for (size_t i = 0; i < g.size(); ++i) {
      EXPECT_EQ(g[i].time, c.times[i]);
      EXPECT_EQ(g[i].volume, c.volumes[i]);
    }
  }
  const std::vector<DemoBar> weeks = qpeer::DemoGroupDays(days, 8);
  EXPECT_EQ(weeks[1].open, 2);
  EXPECT_EQ(weeks[1].close, 5);
  EXPECT_EQ(weeks[1].high, 5);
  EXPECT_EQ(weeks[1].low, 2);

  // Minute groups by clock bucket, each named by its bucket's start, and never across a date.
  auto minute = [&](uint32_t t) { return day(t, 1); };
  const std::vector<DemoBar> ones = {minute(2612162358u), minute(2612162359u), minute(2612170000u),
                                     minute(2612170901u), minute(2612170914u), minute(2612170915u)};
  const std::vector<DemoBar> fifteen = qpeer::DemoGroupMinutes(ones, 15);
  ASSERT_EQ(fifteen.size(), 4u);
  EXPECT_EQ(fifteen[0].time, 2612162345u);
  EXPECT_EQ(fifteen[0].volume, 2);
  EXPECT_EQ(fifteen[1].time, 2612170000u);
  EXPECT_EQ(fifteen[2].time, 2612170900u);
  EXPECT_EQ(fifteen[2].volume, 2);
  EXPECT_EQ(fifteen[3].time, 2612170915u);
}

TEST(DemoBars, HistoryRequestsTakeTheNewestBarsUpToTheirEnd) {
  const DemoMarket m = Market();
  const int at = m.Find(113, "rb2505");
  ASSERT_GE(at, 0);
  const std::vector<DemoBar> days = qpeer::DemoDayHistory(m, at);
  struct Case {
    int period;
    uint32_t end, count;
    size_t size;
    uint32_t last;
  };
  const Case cases[] = {
      {7, 0, 300, 300, 20261216},
      {7, 20261211, 3, 3, 20261211},
      {7, 2612111459u, 3, 3, 20261211},  // a minute-form end names its day
      {7, 0, 9000, static_cast<size_t>(qpeer::kDemoHistoryDays), 20261216},
      {8, 0, 10, 10, 20261216},
      {1, 0, 1000, 1000, 2612161459u},
      {2, 0, 100, 100, 2612161455u},
      {5, 2612151030u, 4, 4, 2612151000u},
      {5, 20261215, 4, 4, 2612152200u},  // a date end takes the whole calendar day, evening included
      {11, 0, 10, 0, 0},
      {100, 0, 10, 0, 0},
      {7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "period " << c.period << " end " << c.end << " count " << c.count);
    const std::vector<DemoBar> bars = qpeer::DemoHistory(m, at, c.period, c.end, c.count);
    ASSERT_EQ(bars.size(), c.size);
    if (!bars.empty()) {
      EXPECT_EQ(bars.back().time, c.last);
    }
    ExpectWellFormed(bars, 1, "history");
  }
  // Minute history across days is the days' own minutes grouped.
  const std::vector<DemoBar> ones = qpeer::DemoMinutesOfDay(m, at, days.back(), days[days.size() - 2].openInterest);
  const std::vector<DemoBar> hours = qpeer::DemoHistory(m, at, 5, 0, 100);
  const std::vector<DemoBar> todayHours = qpeer::DemoGroupMinutes(ones, 60);
  ASSERT_GE(hours.size(), todayHours.size());
  EXPECT_TRUE(SameBars(std::vector<DemoBar>(hours.end() - static_cast<std::ptrdiff_t>(todayHours.size()), hours.end()),
                       todayHours));
}

TEST(DemoBars, TodaysBarsFollowTheWalk) {
  DemoMarket m = Market();
  // Two steps a minute for three minutes.
  for (int32_t t : {93000, 93030, 93100, 93130, 93200, 93230}) m.Step(t);
  for (size_t i = 0; i < m.Instruments().size(); ++i) {
    const auto& in = m.Instruments()[i];
    if (in.minutes.empty()) continue;
    SCOPED_TRACE(in.code);
    int64_t volume = 0;
    for (const DemoBar& b : in.minutes) volume += b.volume;
    EXPECT_EQ(volume, in.quote.volume);
    EXPECT_EQ(in.minutes.back().close, in.quote.last);
    EXPECT_LE(in.minutes.size(), 3u);
    EXPECT_EQ(in.minutes.back().time / 10000, 261217u);
    for (const DemoBar& b : in.minutes) {
      EXPECT_LE(b.high, in.quote.high);
      EXPECT_GE(b.low, in.quote.low);
    }
    const std::vector<DemoBar> five = qpeer::DemoTodayBars(m, static_cast<int>(i), 2);
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(five[0].time, 2612170930u);
    EXPECT_EQ(five[0].volume, in.quote.volume);
    EXPECT_EQ(qpeer::DemoTodayBars(m, static_cast<int>(i), 7).size(), 1u);
    EXPECT_TRUE(qpeer::DemoTodayBars(m, static_cast<int>(i), 8).empty());
    int32_t prevClose = 0, prevSettle = 0;
    EXPECT_TRUE(SameBars(qpeer::DemoTrendBars(m, static_cast<int>(i), 20261217, prevClose, prevSettle), in.minutes));
    EXPECT_EQ(prevClose, in.quote.preClose);
  }
  // A past day's trend line is its drawn minutes, referenced to the day before.
  const int at = m.Find(113, "cu2505");
  int32_t prevClose = 0, prevSettle = 0;
  const std::vector<DemoBar> days = qpeer::DemoDayHistory(m, at);
  const std::vector<DemoBar> past = qpeer::DemoTrendBars(m, at, 20261215, prevClose, prevSettle);
  EXPECT_EQ(past.size(), 465u);
  EXPECT_EQ(prevClose, days[days.size() - 3].close);
  EXPECT_EQ(prevSettle, days[days.size() - 3].settle);
  EXPECT_TRUE(qpeer::DemoTrendBars(m, at, 20261213, prevClose, prevSettle).empty());  // a Sunday
}

}  // namespace
