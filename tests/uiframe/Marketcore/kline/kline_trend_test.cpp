#include <gtest/gtest.h>

#include <map>

#include "KLineFixture.h"

namespace {

using klinetest::Body1061;
using klinetest::Bytes;
using klinetest::RegistryKLineTest;
using klinetest::PutAt;
using klinetest::Sent;
using K = CRequestKLineData;

class TrendTest : public RegistryKLineTest {
 protected:
  bool Answer1061(const Bytes& body, int32_t requestId) {
    const QuoteRecvPacket p = Packet(1061, body, requestId, 6);
    return K()->ResolvePacket1061(&p);
  }
};

TEST_F(TrendTest, TheRequestSendsTheCodeWithMarket115sFixAndTheAnswerStoresItAsAsked) {
  struct Case {
    uint16_t market;
    const char* code;
    const char* sent;
  } cases[] = {{115, "TA2405", "TA405"}, {115, "T405", "T405"}, {115, "SRx405", "SRx405"}, {113, "rb2405", "rb2405"}};
  for (const Case& c : cases) {
    sent_.clear();
    const uint16_t id = QuoteCenter::GetInstance()->RequestTrendLine(42, MarketCode(c.market, c.code), 20241216, 0);
    ASSERT_EQ(sent_.size(), 1u) << c.code;
    const Sent& s = sent_[0];
    EXPECT_EQ(s.packetType, 1061);
    EXPECT_EQ(s.serverType, QUOTE_SERVER_HISTORY);
    EXPECT_EQ(s.tag, id);
    EXPECT_EQ(s.U32(10), id);
    // kind 4, flag 0, inner version, 0, date, day number, market, code length, code.
    EXPECT_EQ(s.packet[14], 4);
    EXPECT_EQ(s.packet[16], 0);
    EXPECT_EQ(s.U32(17), 7u);
    EXPECT_EQ(s.U32(22), 20241216u);
    EXPECT_EQ(s.U32(26), 0u);
    EXPECT_EQ(s.U32(30), c.market);
    EXPECT_EQ(std::string(s.packet.begin() + 36, s.packet.end()), c.sent);
    EXPECT_EQ(registered_.at(id), std::make_pair(42L, 1061));
    ASSERT_TRUE(Answer1061(Body1061(20241216, c.market, c.sent, {{2412160901, 100, 110, 90, 105, 3}}), id));
    std::vector<tagQuoteKLine> out;
    EXPECT_TRUE(K()->GetTrendLine(out, MarketCode(c.market, c.code), 20241216)) << c.code;
  }
  ASSERT_FALSE(posted_.empty());
  EXPECT_EQ(posted_.back(), std::make_tuple(42L, 1061, 20241216L));
  EXPECT_EQ(std::get<1>(notices_.back()), 1061);
  EXPECT_EQ(std::get<2>(notices_.back()), 20241216L);
}

TEST_F(TrendTest, AnswerPricesAreScaledAndTheDaySummaryIsBuilt) {
  const MarketCode rb(113, "rb2405");
  const uint16_t id = K()->SendRequest1061(1, rb, 20241216, 0);
  // Bar 0 has no volume: the summary opens with bar 1.
  ASSERT_TRUE(Answer1061(Body1061(20241216, 113, "rb2405",
                                  {{2412160901, 35000, 35100, 34900, 35050, 0},
                                   {2412160902, 35060, 35300, 35000, 35200, 4},
                                   {2412160903, 35200, 35250, 34800, 34950, 6}},
                                  2, 3490000, 3480000),
                         id));
  std::vector<tagQuoteKLine> bars;
  ASSERT_TRUE(K()->GetTrendLine(bars, rb, 20241216));
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_FLOAT_EQ(bars[1].close, 352.0f);
  tagQuoteKLine day;
  ASSERT_TRUE(K()->GetTrendDayInfo(rb, 20241216, day));
  EXPECT_FLOAT_EQ(day.open, 350.6f);
  EXPECT_FLOAT_EQ(day.high, 353.0f);
  EXPECT_FLOAT_EQ(day.low, 348.0f);
  EXPECT_FLOAT_EQ(day.close, 349.5f);
  EXPECT_EQ(day.volume, 10u);
  EXPECT_FLOAT_EQ(day.prevClose, 34900.0f);
  EXPECT_FLOAT_EQ(day.prevSettlement, 34800.0f);
  EXPECT_FALSE(K()->GetTrendDayInfo(rb, 20241213, day));
}

TEST_F(TrendTest, DayNumbersFillTheMinuteChartsDaySlots) {
  const MarketCode rb(113, "rb2405");
  const uint16_t id = K()->RequestQuoteMt_H(1, rb, 20241216, 2);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].packet[16], 1);                         // sent for the day slots
  EXPECT_EQ(sent_[0].U32(10), static_cast<uint32_t>(id) * 256 + 2);  // the day number rides in the id
  EXPECT_EQ(sent_[0].U32(26), 2u);
  ASSERT_TRUE(Answer1061(Body1061(20241213, 113, "rb2405", {{2412130901, 100, 110, 90, 105, 3}}), id * 256 + 2));
  std::vector<tagQuoteKLine> out;
  ASSERT_TRUE(K()->GetMLineData_H(out, rb, 1));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(posted_.empty());
  // The held day is not asked again; a new trading date drops the slots and asks.
  sent_.clear();
  EXPECT_EQ(K()->RequestQuoteMt_H(1, rb, 20241216, 2), 0);
  EXPECT_TRUE(sent_.empty());
  EXPECT_NE(K()->RequestQuoteMt_H(1, rb, 20241217, 2), 0);
  EXPECT_FALSE(K()->HasMLineData_H(rb, 1));
  // A day number beyond the slots stores the trend line but fills no slot; 0 and 256 are refused.
  ASSERT_TRUE(Answer1061(Body1061(20241212, 113, "rb2405", {{2412120901, 100, 110, 90, 105, 3}}), 77 * 256 + 9));
  EXPECT_TRUE(K()->GetTrendLine(out, rb, 20241212));
  EXPECT_EQ(K()->RequestQuoteMt_H(1, rb, 20241217, 0), 0);
  EXPECT_EQ(K()->RequestQuoteMt_H(1, rb, 20241217, 256), 0);
}

TEST_F(TrendTest, HostileTrendAnswersStoreNothing) {
  const Bytes good = Body1061(20241216, 113, "rb2405", {{2412160901, 100, 110, 90, 105, 3}});
  struct Case {
    const char* name;
    Bytes body;
  } cases[] = {
      {"empty", {}},
      {"short head", Bytes(good.begin(), good.begin() + 20)},
      {"short record", Bytes(good.begin(), good.end() - 1)},
      {"count 0", Body1061(20241216, 113, "rb2405", {}, 2, 0, 0, 0)},
      {"count past the body", Body1061(20241216, 113, "rb2405", {{2412160901, 1, 1, 1, 1, 1}}, 2, 0, 0, 0x7FFFFFFF)},
      {"huge count", Body1061(20241216, 113, "rb2405", {}, 2, 0, 0, -2)},
      {"empty code", Body1061(20241216, 113, "", {{2412160901, 1, 1, 1, 1, 1}})},
  };
  for (const Case& c : cases) EXPECT_FALSE(Answer1061(c.body, 1100)) << c.name;
  std::vector<tagQuoteKLine> out;
  EXPECT_FALSE(K()->GetTrendLine(out, MarketCode(113, "rb2405"), 20241216));
  EXPECT_TRUE(notices_.empty());
}

}  // namespace
