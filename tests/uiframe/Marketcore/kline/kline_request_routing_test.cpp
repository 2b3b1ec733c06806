#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "KLineFixture.h"

namespace {

using klinetest::KLineTest;
using klinetest::Sent;

class RoutingTest : public KLineTest {
 protected:
  int HistoryRequests() const {
    return static_cast<int>(std::count_if(sent_.begin(), sent_.end(), [](const Sent& s) {
      return s.packetType == 1065 || s.packetType == 1072;
    }));
  }
  // Whether the packet holds `date` followed by `days`, as the minute-history body lays them out.
  static bool HoldsDateAndDays(const Sent& s, uint32_t date, uint32_t days) {
    for (size_t i = 0; i + 8 <= s.packet.size(); ++i) {
      if (s.U32(i) == date && s.U32(i + 4) == days) return true;
    }
    return false;
  }
};

TEST_F(RoutingTest, HistoryRequestsGoByPeriodAndMarket) {
  struct Case {
    uint16_t market;
    int period;
    int historyRequests;
    const char* why;
  };
  const Case cases[] = {
      {113, 5, 1, "futures minutes: the history request"},
      {100, 7, 1, "other markets: the history request"},
      {100, 5000, 1, "5000 is past the custom periods"},
      {100, 505, 0, "custom periods go over HTTP"},
      {100, 1001, 0, "custom minutes go over HTTP"},
      {8, 7, 0, "domestic stock markets take 1046"},
      {1, 5, 0, "domestic stock markets take 1046"},
      {47, 7, 1, "market 47 is not one of the 1046 markets"},
      {1, 600, 0, "ticks as K-lines outside futures: nothing"},
      {113, 600, 0, "ticks as K-lines of futures: the tick subscription"},
  };
  QuoteCenter* c = QuoteCenter::GetInstance();
  for (const Case& k : cases) {
    sent_.clear();
    CRequestKLineData::ResetForTest();
    c->RequestQuoteKLine_H(5, CodePeriod(k.market, k.period, "X2405"), false, 10);
    EXPECT_EQ(HistoryRequests(), k.historyRequests) << k.market << " " << k.period << ": " << k.why;
  }
}

TEST_F(RoutingTest, MinuteHistoryNeedsARecordAndFallsBackToToday) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  c->RequestQuoteMt_H(1, MarketCode(113, ""), 2);
  EXPECT_TRUE(sent_.empty());  // no quote record for an empty code
  AddCode(113, "rb2405", 5);
  c->RequestQuoteMt_H(1, MarketCode(113, "rb2405"), 2);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].packetType, 1061);
  // No trading periods: today's local date.
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  const uint32_t today =
      static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  EXPECT_TRUE(HoldsDateAndDays(sent_[0], today, 2));
}

}  // namespace

namespace {

TEST_F(RoutingTest, MainChartContainersAndDroppedCodes) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  c->SetMainKLineContainerID(7);
  c->SetMainKLineContainerID(7);
  c->SetMainKLineContainerID(9);
  EXPECT_TRUE(K()->IsMainKLineContainer(7));
  EXPECT_TRUE(K()->IsMainKLineContainer(9));
  EXPECT_FALSE(K()->IsMainKLineContainer(8));

  const CodePeriod key(113, 1, "rb2405");
  K()->StoreTodayBars(key, {klinetest::Bar(2401020901, 10)});
  std::vector<tagQuoteKLine> out;
  EXPECT_TRUE(K()->GetKLineData_T(out, key));
  EXPECT_TRUE(c->DeleteKLineData(MarketCode(113, "rb2405")));
  EXPECT_FALSE(K()->GetKLineData_T(out, key));

  EXPECT_EQ(c->RequestQuote8100(1, true, 113), 0u);
  c->RequestStockDict(1);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
