// Headless end to end over the overseas link (server type 5): the demo market with one overseas variety
// added, today's bars by subscription (8104) and the one-time minute line without push, both read
// through the older decoder.
#include "DemoLinkTest.h"

#include "DemoBars.h"
#include "DemoServer.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/QuoteRecords.h"

namespace {

constexpr uint64_t kSeed = 29;
constexpr int32_t kTradeDate = 20261217;
constexpr uint16_t kOverseas = 108;

std::string VarietiesText() {
  return qpeer::ReadTextFile(qpeer::DefaultVarietiesPath()) + "\n108,cl,原油,YY,4\n";
}

class MarketcoreDemoOverseasTest : public qtest::DemoLinkTest {
 protected:
  void SetUp() override {
    DemoLinkTest::SetUp();
    WriteRootFile("overseas_varieties.csv", VarietiesText());
    StartDemo(kSeed, kTradeDate, (tree.root() / "root" / "overseas_varieties.csv").string());
  }
  static const qpeer::DemoMarket& Reference() {
    static const qpeer::DemoMarket m(qpeer::ParseDemoVarieties(VarietiesText()), kSeed, kTradeDate);
    return m;
  }
  static int FirstOverseas() {
    const auto& all = Reference().Instruments();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].market == kOverseas) return static_cast<int>(i);
    return -1;
  }
  QuoteCenter* LogOnOverseas() {
    QuoteCenter* center = LogOn();
    if (!center) return nullptr;
    const bool up = PumpUntil([] { return HqModule::GetInstance()->IsLogin(QUOTE_SERVER_MDS); }, 60000);
    EXPECT_TRUE(up) << DescribeLinks(HqModule::GetInstance());
    return up ? center : nullptr;
  }
};

TEST_F(MarketcoreDemoOverseasTest, TodaysBarsArriveAndMoveWithTheWalk) {
  QuoteCenter* center = LogOnOverseas();
  ASSERT_TRUE(center);
  const int at = FirstOverseas();
  ASSERT_GE(at, 0);
  const std::string code = Reference().Instruments()[static_cast<size_t>(at)].code;
  const CodePeriod hours(kOverseas, 5, code);
  QuoteCenterKline::GetInstance()->RequestKlineData(0x30000600, hours, 100);
  std::vector<tagQuoteKLine> today;
  ASSERT_TRUE(PumpUntil([&] { return center->GetKLineData_T(today, hours) && !today.empty(); }, 60000));
  // Hour bars of the demo's trade date, oldest first.
  for (size_t i = 0; i < today.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<uint32_t>(today[i].date) / 10000, static_cast<uint32_t>(kTradeDate % 1000000));
    if (i > 0) {
      EXPECT_LT(today[i - 1].date, today[i].date);
    }
  }
  // Pushes move the newest bar's volume (or add bars) without ever failing to fit.
  const uint64_t volume = today.back().volume;
  const size_t count = today.size();
  EXPECT_TRUE(PumpUntil([&] {
    center->GetKLineData_T(today, hours);
    return today.size() > count || today.back().volume > volume;
  }, 60000));
  for (const tagQuoteKLine& b : today) {
    EXPECT_GT(b.low, 0.0f);
    EXPECT_LE(b.low, b.high);
  }
}

TEST_F(MarketcoreDemoOverseasTest, TheOneTimeMinuteLineIsAnsweredOnceAndNotPushed) {
  QuoteCenter* center = LogOnOverseas();
  ASSERT_TRUE(center);
  const int at = FirstOverseas();
  ASSERT_GE(at, 0);
  const MarketCode code(kOverseas, Reference().Instruments()[static_cast<size_t>(at)].code);
  // Today's bars of the code by subscription on the same link first: once they came, the code has traded.
  const CodePeriod hours(kOverseas, 5, code.code);
  QuoteCenterKline::GetInstance()->RequestKlineData(0x30000700, hours, 100);
  std::vector<tagQuoteKLine> today;
  ASSERT_TRUE(PumpUntil([&] { return center->GetKLineData_T(today, hours) && !today.empty(); }, 60000));
  QuoteCenterKline::GetInstance()->RequestMlineDataNoPush(0, code);
  std::vector<tagQuoteKLine> minutes;
  ASSERT_TRUE(PumpUntil([&] { return center->GetMLineData(minutes, code) && !minutes.empty(); }, 60000));
  uint64_t volume = 0;
  for (const tagQuoteKLine& b : minutes) {
    EXPECT_LE(b.low, b.high);
    volume += b.volume;
  }
  EXPECT_GT(volume, 0u);
  const tagQuoteKLine newest = minutes.back();
  const size_t count = minutes.size();
  // A subscribed minute line would be pushed in the same rounds as today's bars, right after them. Two
  // moves of today's bars later, any such push has been read.
  for (int moves = 0; moves < 3; ++moves) {
    const uint64_t before = today.empty() ? 0 : today.back().volume;
    const size_t bars = today.size();
    ASSERT_TRUE(PumpUntil([&] {
      center->GetKLineData_T(today, hours);
      return !today.empty() && (today.size() > bars || today.back().volume > before);
    }, 60000)) << moves;
  }
  center->GetMLineData(minutes, code);
  ASSERT_EQ(minutes.size(), count);
  EXPECT_EQ(minutes.back().volume, newest.volume);
  EXPECT_EQ(minutes.back().date, newest.date);
}

}  // namespace
