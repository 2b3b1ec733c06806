// Headless end to end: the real quote connection module, quote center and K-line request class against
// the demo quote server on loopback. A chart's history request fills GetKLineData with the demo's own
// history (the same seed gives the same bars here), today's bars and minute lines arrive and move with
// the walk, and a trend line of a past day fills.
#include "DemoLinkTest.h"

#include <cmath>

#include "DemoBars.h"
#include "DemoServer.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/QuoteRecords.h"

namespace {

constexpr uint64_t kSeed = 23;
constexpr int32_t kTradeDate = 20261217;

class MarketcoreDemoBarsTest : public qtest::DemoLinkTest {
 protected:
  void SetUp() override {
    DemoLinkTest::SetUp();
    StartDemo(kSeed, kTradeDate);
  }

  // The demo market as the server built it: its history depends on the seed and trade date only.
  static const qpeer::DemoMarket& Reference() {
    static const qpeer::DemoMarket m(qpeer::ParseDemoVarieties(qpeer::ReadTextFile(qpeer::DefaultVarietiesPath())),
                                     kSeed, kTradeDate);
    return m;
  }

  static void ExpectPrices(const tagQuoteKLine& got, const qpeer::DemoBar& want, double scale) {
    EXPECT_FLOAT_EQ(got.open, static_cast<float>(want.open / scale));
    EXPECT_FLOAT_EQ(got.high, static_cast<float>(want.high / scale));
    EXPECT_FLOAT_EQ(got.low, static_cast<float>(want.low / scale));
    EXPECT_FLOAT_EQ(got.close, static_cast<float>(want.close / scale));
    EXPECT_EQ(got.volume, static_cast<uint64_t>(want.volume));
  }
};

TEST_F(MarketcoreDemoBarsTest, ChartHistoryOfDaysAndWeeksIsTheDemosOwn) {
  QuoteCenter* center = LogOn();
  ASSERT_TRUE(center);
  const qpeer::DemoMarket& ref = Reference();
  const int at = ref.Find(113, "au2505");  // two decimals: the prices are scaled on the way
  ASSERT_GE(at, 0);
  const auto& in = ref.Instruments()[static_cast<size_t>(at)];
  const double scale = 100.0;

  struct Case {
    int period;
    unsigned count;
  };
  for (const Case c : {Case{7, 300}, Case{8, 120}, Case{12, 5}}) {
    SCOPED_TRACE(c.period);
    const CodePeriod cp(113, c.period, "au2505");
    QuoteCenterKline::GetInstance()->RequestKlineData(0x30000200 + c.period, cp, c.count);
    std::vector<tagQuoteKLine> bars;
    ASSERT_TRUE(PumpUntil([&] { return center->GetKLineData(bars, cp) && bars.size() >= c.count; }, 60000))
        << bars.size() << " bars";
    const std::vector<qpeer::DemoBar> want = qpeer::DemoHistory(ref, at, c.period, 0, c.count);
    ASSERT_EQ(want.size(), c.count);
    // History first; a bar of today's quote may follow or extend the newest week or year.
    const size_t compared = c.period == 7 ? want.size() : want.size() - 1;
    for (size_t i = 0; i < compared; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(static_cast<uint32_t>(bars[i].date), want[i].time);
      ExpectPrices(bars[i], want[i], scale);
    }
    if (c.period == 7) {
      // The last history day ends where today's quote starts.
      EXPECT_FLOAT_EQ(bars[c.count - 1].close, static_cast<float>(in.quote.preClose / scale));
      EXPECT_FLOAT_EQ(bars[c.count - 1].settlement, static_cast<float>(in.quote.preSettle / 10 / scale));
    }
  }
}

TEST_F(MarketcoreDemoBarsTest, TodaysBarsAndTheMinuteLineArriveAndMoveWithTheWalk) {
  QuoteCenter* center = LogOn();
  ASSERT_TRUE(center);
  const qpeer::DemoMarket& ref = Reference();
  const int at = ref.Find(113, "rb2505");
  ASSERT_GE(at, 0);
  // Hour bars: history from 1065, today's from the 8542 subscription.
  const CodePeriod hours(113, 5, "rb2505");
  QuoteCenterKline::GetInstance()->RequestKlineData(0x30000300, hours, 200);
  const std::vector<qpeer::DemoBar> history = qpeer::DemoHistory(ref, at, 5, 0, 200);
  std::vector<tagQuoteKLine> bars, today;
  ASSERT_TRUE(PumpUntil([&] {
    center->GetKLineData(bars, hours);
    center->GetKLineData_T(today, hours);
    return bars.size() > history.size() && !today.empty();
  }, 60000)) << bars.size() << " bars, " << today.size() << " of today";
  for (size_t i = 0; i < history.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<uint32_t>(bars[i].date), history[i].time);
    ExpectPrices(bars[i], history[i], 1.0);
  }
  EXPECT_EQ(static_cast<uint32_t>(bars.back().date) / 10000, static_cast<uint32_t>(kTradeDate % 1000000));
  EXPECT_EQ(bars.back().stamp, today.back().stamp);

  // The minute line of the code (period 0, 8103), and its pushes while the walk moves.
  const CodePeriod line(113, 0, "rb2505");
  QuoteCenterKline::GetInstance()->RequestKlineData(0x30000400, line, 0);
  std::vector<tagQuoteKLine> minutes;
  ASSERT_TRUE(PumpUntil([&] { return center->GetMLineData(minutes, MarketCode(113, "rb2505")) && !minutes.empty(); },
                        10000));
  const uint64_t firstVolume = minutes.back().volume;
  const size_t firstCount = minutes.size();
  // The volume of today's minutes only grows as pushes come.
  EXPECT_TRUE(PumpUntil([&] {
    center->GetMLineData(minutes, MarketCode(113, "rb2505"));
    return minutes.size() > firstCount || minutes.back().volume > firstVolume;
  }, 60000));
  uint64_t volume = 0;
  for (const tagQuoteKLine& b : minutes) {
    EXPECT_GT(b.low, 0.0f);
    EXPECT_LE(b.low, b.high);
    volume += b.volume;
  }
  EXPECT_GT(volume, 0u);
  // No push failed to fit: no re-subscription was asked for.
  EXPECT_EQ(TradeLogText().find("index error"), std::string::npos);
}

TEST_F(MarketcoreDemoBarsTest, ATrendLineOfAPastDayFills) {
  QuoteCenter* center = LogOn();
  ASSERT_TRUE(center);
  const qpeer::DemoMarket& ref = Reference();
  const int at = ref.Find(113, "au2505");
  ASSERT_GE(at, 0);
  const MarketCode code(113, "au2505");
  ASSERT_NE(center->RequestTrendLine(0x30000500, code, 20261215, 0), 0);
  std::vector<tagQuoteKLine> bars;
  ASSERT_TRUE(PumpUntil([&] { return center->GetTrendLine(bars, code, 20261215) && !bars.empty(); }, 60000));
  int32_t prevClose = 0, prevSettle = 0;
  const std::vector<qpeer::DemoBar> want = qpeer::DemoTrendBars(ref, at, 20261215, prevClose, prevSettle);
  ASSERT_EQ(bars.size(), want.size());
  for (size_t i = 0; i < want.size(); i += 37) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<uint32_t>(bars[i].date), want[i].time);
    ExpectPrices(bars[i], want[i], 100.0);
  }
  tagQuoteKLine day;
  ASSERT_TRUE(center->GetTrendDayInfo(code, 20261215, day));
  EXPECT_FLOAT_EQ(day.prevClose, static_cast<float>(prevClose / 100.0));
}

}  // namespace
