#include <gtest/gtest.h>

#include <vector>

#include "CenterFixture.h"
#include "center/KLineSource.h"

namespace {

using ctest::CenterTest;

class KLineAccessTest : public CenterTest {
 protected:
  KLineAccessTest() { center::GetKLineSourceHooks() = {}; }
  ~KLineAccessTest() override { center::GetKLineSourceHooks() = {}; }

  static tagQuoteKLine RawBar() {
    tagQuoteKLine b;
    b.close = 367000;
    b.high = 368000;
    b.average = 3661234;
    b.prevClose = 365000;
    b.openInterest = 5;
    b.extraOpenInterest = 7;
    return b;
  }
};

TEST_F(KLineAccessTest, TodaysBarsAreScaledByTheUnitAndKeepOpenInterestWhereMarketsHaveIt) {
  LoadUnits();
  AddCode(113, "rb2405", 5);
  center::GetKLineSourceHooks().today = [](std::vector<tagQuoteKLine>& out, const CodePeriod&) {
    out = {RawBar()};
    return true;
  };
  QuoteCenter* c = QuoteCenter::GetInstance();
  std::vector<tagQuoteKLine> bars;
  ASSERT_TRUE(c->GetKLineData_T(bars, CodePeriod(113, 1, "rb2405")));
  EXPECT_FLOAT_EQ(bars[0].close, 3670.0f);
  EXPECT_FLOAT_EQ(bars[0].prevClose, 3650.0f);
  EXPECT_EQ(bars[0].openInterest, 5u);
  // Market 0 holds no open interest.
  bars.clear();
  ASSERT_TRUE(c->GetKLineData_T(bars, CodePeriod(0, 1, "000001")));
  EXPECT_EQ(bars[0].openInterest, 0u);
  EXPECT_EQ(bars[0].extraOpenInterest, 0);
}

TEST_F(KLineAccessTest, HistoryComesFromTheRequestClassOrTheDiskCacheByMarket) {
  int asked = 0;
  center::GetKLineSourceHooks().history = [&](std::vector<tagQuoteKLine>& out, const CodePeriod&) {
    ++asked;
    out = {RawBar()};
    return true;
  };
  QuoteCenter* c = QuoteCenter::GetInstance();
  std::vector<tagQuoteKLine> bars;
  EXPECT_TRUE(c->GetKLineData_H(bars, CodePeriod(8, 7, "IF2401")));
  EXPECT_EQ(asked, 1);
  std::vector<tagQuoteKLine> cached;
  c->GetKLineData_H(cached, CodePeriod(113, 7, "rb2405"));  // the disk cache, which holds nothing
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(cached.empty());
}

TEST_F(KLineAccessTest, MinuteLineAverageCarriesOneMoreDecimalOutsideInnerMarkets) {
  LoadUnits();
  AddCode(140, "m2405", 7);  // float base 3
  center::GetKLineSourceHooks().minuteLine = [](std::vector<tagQuoteKLine>& out, const MarketCode&) {
    out = {RawBar()};
    return true;
  };
  std::vector<tagQuoteKLine> bars;
  ASSERT_TRUE(QuoteCenter::GetInstance()->GetMLineData(bars, MarketCode(140, "m2405")));
  EXPECT_FLOAT_EQ(bars[0].average, 366.1234f);
  EXPECT_FLOAT_EQ(bars[0].close, 367.0f);
  EXPECT_FLOAT_EQ(bars[0].prevClose, 365000.0f);  // left as it came
}

TEST_F(KLineAccessTest, AssistMinutePricesAndMissingCodes) {
  center::GetKLineSourceHooks().assistMinute = [](std::vector<double>& out, int32_t& divisor, const MarketCode& c) {
    if (c.code != "rb2405") return false;
    out = {36700, 36800};
    divisor = 10;
    return true;
  };
  std::vector<double> prices = {1.0};
  QuoteCenter* c = QuoteCenter::GetInstance();
  EXPECT_FALSE(c->GetAssistMLineData(prices, MarketCode(113, "zz")));
  EXPECT_EQ(prices, std::vector<double>{1.0});
  ASSERT_TRUE(c->GetAssistMLineData(prices, MarketCode(113, "rb2405")));
  EXPECT_EQ(prices, (std::vector<double>{3670, 3680}));
  // Without the K-line request class every read fails and leaves the output alone.
  center::GetKLineSourceHooks() = {};
  std::vector<tagQuoteKLine> bars(1);
  EXPECT_FALSE(c->GetTrendLine(bars, MarketCode(113, "rb2405"), 20240105));
  EXPECT_EQ(bars.size(), 1u);
}

TEST_F(KLineAccessTest, TransportErrorsOfTrendRequestsReachTheKLineClass) {
  std::vector<int> seen;
  center::GetKLineSourceHooks().trendError = [&](const QuoteRecvError& e) { seen.push_back(e.packetType); };
  QuoteCenter* c = QuoteCenter::GetInstance();
  for (uint16_t type : {1061, 1046, 1115}) {
    QuoteRecvError e;
    e.packetType = type;
    EXPECT_EQ(c->QuoteRecvErrProc(0, static_cast<long>(reinterpret_cast<intptr_t>(&e))), 0);
  }
  EXPECT_EQ(seen, (std::vector<int>{1061, 1115}));
}

TEST(TickBars, SequenceWithinASecond) {
  std::vector<QuoteDealDetail> ticks(3);
  const int times[] = {93000, 93000, 93001};
  for (int i = 0; i < 3; ++i) {
    ticks[i] = QuoteDealDetail{};
    ticks[i].date = 20240105;
    ticks[i].time = times[i];
    ticks[i].price = 367000 + i * 100;
    ticks[i].volume = 10 + i;
    ticks[i].valueA = -3;
    ticks[i].last = 2;
  }
  std::vector<tagQuoteKLine> bars;
  center::AppendTickBars(ticks, 2, bars);
  ASSERT_EQ(bars.size(), 3u);
  const int keys[] = {9300000, 9300001, 9300100};
  const uint64_t stamps[] = {2024010509300000ull, 2024010509300001ull, 2024010509300100ull};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bars[i].date, keys[i]);
    EXPECT_EQ(bars[i].stamp, stamps[i]);
  }
  EXPECT_FLOAT_EQ(bars[1].close, 3671.0f);
  EXPECT_EQ(bars[2].volume, 12u);
  EXPECT_EQ(static_cast<int64_t>(bars[0].openInterest), -3);  // widened with its sign
  EXPECT_EQ(bars[0].reserved, 2);
}

}  // namespace
