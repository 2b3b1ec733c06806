#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "Marketcore/QuoteCenterKline.h"
#include "RefListEncoders.h"

namespace {

using klinetest::Bytes;
using klinetest::KLineTest;
using klinetest::Sent;
using namespace reflists;

class AssistTest : public KLineTest {
 protected:
  AssistTest() { GetRequestKLineNeighbours().innerVersion = [] { return 7; }; }
  bool Answer(int type, const Bytes& body, int serverType) {
    const QuoteRecvPacket p = Packet(type, body, 1100, serverType);
    switch (type) {
      case 1081: return K()->ResolvePacket1081(&p);
      case 5312: return K()->ResolvePacket5312(&p);
      case 5315: return K()->ResolvePacket5315(&p);
      default: return K()->ResolvePacket8537(&p);
    }
  }
  static Bytes BodyOf(const Sent& s) { return Bytes(s.packet.begin() + 14, s.packet.end()); }
  static std::vector<MarketCode> Codes(int n, uint16_t market = 113) {
    std::vector<MarketCode> out;
    for (int i = 0; i < n; ++i) out.emplace_back(market, "c" + std::to_string(i));
    return out;
  }
};

TEST_F(AssistTest, RequestsMatchTheirByteLayouts) {
  const std::vector<MarketCode> two = {MarketCode(113, "rb2405"), MarketCode(47, "IF")};
  continuous_.insert(MarketCode(113, "rb888"));
  struct Case {
    const char* name;
    std::function<uint16_t()> send;
    int type, server;
    Bytes body;
  } cases[] = {
      {"1081", [&] { return K()->SendRequest1081(two); }, 1081, QUOTE_SERVER_HISTORY,
       Writer().U16(1).U8(1).I32(7).U32(20).U16(2).U32(113).Text("rb2405").U32(47).Text("IF").b},
      {"5312", [&] { return K()->SendRequest5312(9, two); }, 5312, QUOTE_SERVER_EXTEND,
       Writer().U16(9).U8(2).U8(1).U16(2).Text("113.rb2405").Text("47.IF").U16(0).U16(2).U8(2).U8(1).U8(3).U8(0).U8(0).b},
      {"5315", [&] { return K()->SendRequest5315(9, two, 2); }, 5315, QUOTE_SERVER_EXTEND,
       Writer().U16(9).U8(2).U16(2).Text("113.rb2405").Text("47.IF").U8(1).U8(1).b},
      {"8537", [&] { return K()->SendRequest8537(5, MarketCode(113, "rb888"), 3, 4); }, 8537, QUOTE_SERVER_DERURIR,
       Writer().Text("113|rb888").U32(3).U32(4).b},
  };
  for (const Case& c : cases) {
    sent_.clear();
    const uint16_t id = c.send();
    ASSERT_EQ(sent_.size(), 1u) << c.name;
    const Sent& s = sent_[0];
    EXPECT_NE(id, 0) << c.name;
    EXPECT_EQ(s.packetType, c.type) << c.name;
    EXPECT_EQ(s.serverType, c.server) << c.name;
    EXPECT_EQ(s.tag, id) << c.name;
    EXPECT_EQ(s.U32(0), c.body.size()) << c.name;
    EXPECT_EQ(s.packet[4] | s.packet[5] << 8, c.type) << c.name;
    EXPECT_EQ(s.U32(10), id) << c.name;
    EXPECT_EQ(BodyOf(s), c.body) << c.name;
  }
}

TEST_F(AssistTest, EmptyListsAndCodesThatAreNotContinuousSendNothing) {
  continuous_.insert(MarketCode(113, "rb888"));
  EXPECT_EQ(K()->SendRequest5312(0, {}), 0);
  EXPECT_EQ(K()->SendRequest5315(0, {}, 2), 0);
  EXPECT_EQ(K()->SendRequest8537(0, MarketCode(113, "rb2405"), 0, 0), 0);  // not continuous
  EXPECT_EQ(K()->SendRequest8537(0, MarketCode(113, ""), 0, 0), 0);
  EXPECT_EQ(K()->SendRequest8537(0, MarketCode(1, "rb888"), 0, 0), 0);  // not a futures market
  EXPECT_TRUE(sent_.empty());
}

TEST_F(AssistTest, AssistKLineRequestsGoInBatchesOfThirtyForCodesThatNeedThem) {
  std::vector<MarketCode> codes = Codes(65);
  // A code already held and fresh is left out.
  ASSERT_TRUE(Answer(1081, Body1081({{2, 113, "held", {{20240102, 100, 110, 90, 105}}}}), QUOTE_SERVER_HISTORY));
  codes.insert(codes.begin() + 10, MarketCode(113, "held"));
  QuoteCenter::GetInstance()->RequestQuoteAssistKLine(codes);
  ASSERT_EQ(sent_.size(), 3u);
  const size_t expected[] = {30, 30, 5};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sent_[i].packetType, 1081);
    EXPECT_EQ(sent_[i].packet[14 + 11] | sent_[i].packet[14 + 12] << 8, static_cast<int>(expected[i]));
  }
  // The first code of the second batch is the 31st needing one, in order.
  EXPECT_EQ(std::string(sent_[1].packet.begin() + 14 + 13 + 6, sent_[1].packet.begin() + 14 + 13 + 6 + 3), "c30");
}

TEST_F(AssistTest, AssistMinuteRequestsAskDecimalsOnceAndValuesAtMostEverySixSeconds) {
  const std::vector<MarketCode> codes = {MarketCode(113, "rb2405"), MarketCode(113, "hc2405")};
  QuoteCenter::GetInstance()->RequestQuoteAssistMLineNoPush(codes);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].packetType, 5312);
  EXPECT_EQ(sent_[1].packetType, 5315);
  EXPECT_EQ(sent_[1].packet[16], 2);  // the kind byte
  ASSERT_TRUE(Answer(5312, Body5312({1, 3}, {{"113.rb2405", 2}}), QUOTE_SERVER_EXTEND));
  sent_.clear();
  now_ += 3;
  QuoteCenter::GetInstance()->RequestQuoteAssistMLineNoPush(codes);
  ASSERT_EQ(sent_.size(), 1u);  // decimals of hc2405 only; values throttled
  EXPECT_EQ(sent_[0].packetType, 5312);
  EXPECT_EQ(std::string(sent_[0].packet.begin() + 22, sent_[0].packet.begin() + 32), "113.hc2405");
  sent_.clear();
  now_ += 3;
  QuoteCenter::GetInstance()->RequestQuoteAssistMLineNoPush(codes);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1].packetType, 5315);
}

TEST_F(AssistTest, AssistKLineAnswerStoresScaledBarsAndKeepsWhatAnItemWithoutBarsWouldReplace) {
  const MarketCode rb(113, "rb2405"), hc(113, "hc2405");
  ASSERT_TRUE(Answer(1081,
                     Body1081({{2, 113, "rb2405", {{20240102, 350000, 351000, 349000, 350500}}},
                               {0, 0x10071, "hc2405", {{20240102, 3600, 3700, 3500, 3650}, {20240103, 1, 2, 3, 4}}}}),
                     QUOTE_SERVER_HISTORY));
  std::vector<tagQuoteKLine> out;
  ASSERT_TRUE(K()->GetAssistKLineData(out, rb));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].date, 20240102);
  EXPECT_FLOAT_EQ(out[0].open, 3500.0f);
  EXPECT_FLOAT_EQ(out[0].high, 3510.0f);
  EXPECT_FLOAT_EQ(out[0].low, 3490.0f);
  EXPECT_FLOAT_EQ(out[0].close, 3505.0f);
  EXPECT_EQ(out[0].stamp, 0u);
  ASSERT_TRUE(K()->GetAssistKLineData(out, hc));  // market from the low 16 bits
  EXPECT_EQ(out.size(), 2u);
  EXPECT_FALSE(K()->NeedAssistKLine(rb));

  // Stale after a trading-day change; an item without bars changes neither bars nor flag.
  K()->SetTradeDayChange(QUOTE_SERVER_DERURIR);
  ASSERT_TRUE(K()->NeedAssistKLine(rb));
  ASSERT_TRUE(Answer(1081, Body1081({{2, 113, "rb2405", {}}}), QUOTE_SERVER_HISTORY));
  EXPECT_TRUE(K()->NeedAssistKLine(rb));
  ASSERT_TRUE(K()->GetAssistKLineData(out, rb));
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(AssistTest, HostileAssistKLineAnswersAreRefusedAndKeepEarlierItems) {
  EXPECT_FALSE(Answer(1081, {}, QUOTE_SERVER_HISTORY));
  EXPECT_FALSE(Answer(1081, {1}, QUOTE_SERVER_HISTORY));
  EXPECT_TRUE(Answer(1081, {0, 0}, QUOTE_SERVER_HISTORY));
  Bytes body = Body1081({{2, 113, "rb2405", {{20240102, 1, 2, 3, 4}}}, {2, 113, "hc2405", {{20240102, 1, 2, 3, 4}}}});
  body.resize(body.size() - 3);
  EXPECT_FALSE(Answer(1081, body, QUOTE_SERVER_HISTORY));
  std::vector<tagQuoteKLine> out;
  EXPECT_TRUE(K()->GetAssistKLineData(out, MarketCode(113, "rb2405")));
  EXPECT_FALSE(K()->GetAssistKLineData(out, MarketCode(113, "hc2405")));
  // A bar count the body cannot hold.
  Bytes lying = Writer().U16(1).U8(0).U16(60000).U32(113).Text("x").b;
  EXPECT_FALSE(Answer(1081, lying, QUOTE_SERVER_HISTORY));
}

TEST_F(AssistTest, DecimalAnswerStoresPlacesAndMovesTheVersion) {
  const MarketCode rb(113, "rb2405"), hc(113, "hc2405");
  ASSERT_TRUE(Answer(5312, Body5312({1, 3}, {{"113.rb2405", 3}}), QUOTE_SERVER_EXTEND));
  ASSERT_TRUE(Answer(5312, Body5312({1, 7}, {{"113.hc2405", 0}}), QUOTE_SERVER_EXTEND));  // no id 3: 0 places
  int scale = 0;
  ASSERT_TRUE(K()->GetAssistMLineScale(rb, &scale));
  EXPECT_EQ(scale, 1000);
  ASSERT_TRUE(K()->GetAssistMLineScale(hc, &scale));
  EXPECT_EQ(scale, 1);
  EXPECT_EQ(K()->GetAssistMLineDataVersion(rb), 1);

  struct Bad {
    const char* why;
    Bytes body;
  } bad[] = {
      {"no field ids", Body5312({}, {{"113.x", 1}})},
      {"zero check value", Body5312({1, 3}, {{"113.x", 1}}, 0)},
      {"no rows", Body5312({1, 3}, {})},
      {"code without market", Body5312({1, 3}, {{"rb2405", 1}})},
      {"one byte", {1}},
  };
  for (const Bad& b : bad) EXPECT_FALSE(Answer(5312, b.body, QUOTE_SERVER_EXTEND)) << b.why;
  // A cut second row keeps the first.
  Bytes cut = Body5312({1, 3}, {{"113.a1", 1}, {"113.a2", 2}});
  cut.pop_back();
  EXPECT_FALSE(Answer(5312, cut, QUOTE_SERVER_EXTEND));
  EXPECT_TRUE(K()->HasAssistMLineDecimal(MarketCode(113, "a1")));
  EXPECT_FALSE(K()->HasAssistMLineDecimal(MarketCode(113, "a2")));
}

TEST_F(AssistTest, ValueAnswerReplacesOnlyChangedSeriesAndMovesTheVersionThen) {
  const MarketCode rb(113, "rb2405");
  ASSERT_TRUE(Answer(5315, Body5315({{"113.rb2405", {350000, 350100, -5}}}), QUOTE_SERVER_EXTEND));
  std::vector<double> out;
  ASSERT_TRUE(K()->GetAssistMLineData(out, rb));
  EXPECT_EQ(out, (std::vector<double>{350000, 350100, -5}));
  EXPECT_EQ(K()->GetAssistMLineDataVersion(rb), 1);
  ASSERT_TRUE(Answer(5315, Body5315({{"113.rb2405", {350000, 350100, -5}}}), QUOTE_SERVER_EXTEND));
  EXPECT_EQ(K()->GetAssistMLineDataVersion(rb), 1);
  ASSERT_TRUE(Answer(5315, Body5315({{"113.rb2405", {350000, 350200, -5}}}), QUOTE_SERVER_EXTEND));
  EXPECT_EQ(K()->GetAssistMLineDataVersion(rb), 2);
  ASSERT_TRUE(K()->GetAssistMLineData(out, rb));
  EXPECT_EQ(out[1], 350200);

  Bytes cut = Body5315({{"113.hc2405", {1, 2, 3}}});
  cut.pop_back();
  EXPECT_FALSE(Answer(5315, cut, QUOTE_SERVER_EXTEND));
  EXPECT_FALSE(K()->GetAssistMLineData(out, MarketCode(113, "hc2405")));
  EXPECT_FALSE(Answer(5315, Body5315({}), QUOTE_SERVER_EXTEND));
  EXPECT_FALSE(Answer(5315, Body5315({{"", {1}}}), QUOTE_SERVER_EXTEND));
}

TEST_F(AssistTest, CrossPeriodAnswerReplacesTheListAndAnnouncesItEvenWhenEmpty) {
  const MarketCode main(113, "rb888");
  ASSERT_TRUE(Answer(8537,
                     Body8537("113|rb888", {{"113|rb2401", "x", 20230915}, {"113|rb2405", "y", 20231215}}),
                     QUOTE_SERVER_DERURIR));
  std::vector<ContractCoressPeriod>& list = K()->GetContractCrossPeriodList(main);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].market, 113);
  EXPECT_EQ(list[1].code, "rb2405");
  EXPECT_EQ(list[1].switchDate, 20231215);
  EXPECT_EQ(list[1].contractText, "113|rb2405");
  EXPECT_EQ(list[1].secondText, "y");
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.back(), std::make_tuple(CodePeriod(113, 7, "rb888"), 8537, 0L));

  notices_.clear();
  ASSERT_TRUE(Answer(8537, Body8537("113|rb888", {}), QUOTE_SERVER_DERURIR));
  EXPECT_TRUE(K()->GetContractCrossPeriodList(main).empty());
  continuous_.insert(main);
  EXPECT_FALSE(K()->NeedCrossPeriodList(main));  // an empty list is still an answer
  ASSERT_EQ(notices_.size(), 1u);
}

TEST_F(AssistTest, HostileCrossPeriodAnswersStoreNothing) {
  const MarketCode main(113, "rb888");
  Bytes cut = Body8537("113|rb888", {{"113|rb2401", "x", 20230915}});
  cut.pop_back();
  Bytes lying = Writer().Text("113|rb888").U32(0xFFFFFFFF).b;
  struct Bad {
    const char* why;
    Bytes body;
  } bad[] = {{"empty", {}}, {"stock market", Body8537("1|600000", {})}, {"no separator", Body8537("rb888", {})},
             {"cut record", cut}, {"count beyond the body", lying}};
  for (const Bad& b : bad) EXPECT_FALSE(Answer(8537, b.body, QUOTE_SERVER_DERURIR)) << b.why;
  continuous_.insert(main);
  EXPECT_TRUE(K()->NeedCrossPeriodList(main));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(AssistTest, QuoteCenterAndTheKLineRequestAskForTheCrossPeriodListOnlyWhileNeeded) {
  const MarketCode main(113, "rb888");
  continuous_.insert(main);
  EXPECT_EQ(QuoteCenter::GetInstance()->RequestQuote8537(1, MarketCode(113, "rb2405"), 0, 0), 0u);
  EXPECT_NE(QuoteCenter::GetInstance()->RequestQuote8537(1, main, 0, 0), 0u);
  ASSERT_EQ(sent_.size(), 1u);
  sent_.clear();
  HWND chart = klinetest::MakeChartWindow();
  QuoteCenterKline::GetInstance()->RequestKlineData(static_cast<long>(reinterpret_cast<intptr_t>(chart)),
                                                    CodePeriod(113, 7, "rb888"), 100);
  int asked = 0;
  for (const Sent& s : sent_) asked += s.packetType == 8537;
  EXPECT_EQ(asked, 1);
  // The quote center's dispatch hands the answer on.
  const Bytes body = Body8537("113|rb888", {});
  QuoteCenter::GetInstance()->Dispatch(Packet(8537, body, 1100, QUOTE_SERVER_DERURIR));
  EXPECT_EQ(QuoteCenter::GetInstance()->RequestQuote8537(1, main, 0, 0), 0u);
  QuoteCenterKline::ReleaseInstance();
  DestroyWindow(chart);
}

}  // namespace
