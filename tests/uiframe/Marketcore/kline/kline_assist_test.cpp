// Assist K-lines (1081), assist minute lines (5312, 5315) and the cross-period list (8537): the batching of the
// quote center, the request layouts, the answers into the assist registries and hostile answers dropped.
#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "KLineMoreAnswers.h"

namespace {

using klinetest::BodyWriter;
using klinetest::Bytes;
using klinetest::KLineTest;
using klinetest::Sent;

class AssistTest : public KLineTest {
 protected:
  AssistTest() { GetRequestKLineNeighbours().innerVersion = [] { return 7; }; }
  bool Resolve(int type, const Bytes& body, uint16_t count = 1) {
    QuoteRecvPacket p = Packet(type, body, 1025, 6);
    p.count = count;
    switch (type) {
      case 1081: return K()->ResolvePacket1081(&p);
      case 5312: return K()->ResolvePacket5312(&p);
      case 5315: return K()->ResolvePacket5315(&p);
      default: return K()->ResolvePacket8537(&p);
    }
  }
  static std::vector<MarketCode> Codes(int n) {
    std::vector<MarketCode> out;
    for (int i = 0; i < n; ++i) out.emplace_back(113, "c" + std::to_string(i));
    return out;
  }
  static uint16_t U16(const Sent& s, size_t at) { return static_cast<uint16_t>(s.packet.at(at) | s.packet.at(at + 1) << 8); }
  static std::string Text(const Sent& s, size_t& at) {
    const size_t n = U16(s, at);
    std::string t(s.packet.begin() + static_cast<std::ptrdiff_t>(at + 2),
                  s.packet.begin() + static_cast<std::ptrdiff_t>(at + 2 + n));
    at += 2 + n;
    return t;
  }
};

TEST_F(AssistTest, AssistKLinesGoOutInBatchesOfThirty) {
  struct Case {
    int codes;
    std::vector<uint16_t> batches;
  } cases[] = {{0, {}}, {30, {30}}, {65, {30, 30, 5}}, {61, {30, 30, 1}}};
  for (const Case& c : cases) {
    CRequestKLineData::ResetForTest();
    sent_.clear();
    QuoteCenter::GetInstance()->RequestQuoteAssistKLine(Codes(c.codes));
    ASSERT_EQ(sent_.size(), c.batches.size()) << c.codes;
    for (size_t i = 0; i < sent_.size(); ++i) {
      EXPECT_EQ(sent_[i].packetType, 1081);
      EXPECT_EQ(sent_[i].serverType, QUOTE_SERVER_HISTORY);
      EXPECT_EQ(U16(sent_[i], 25), c.batches[i]) << c.codes;
    }
  }
  // Layout of one: 1, 1, inner version, 20, count, then market and counted code per code.
  ASSERT_FALSE(sent_.empty());
  const Sent& s = sent_[0];
  EXPECT_EQ(Bytes(s.packet.begin() + 14, s.packet.begin() + 25), (Bytes{1, 0, 1, 7, 0, 0, 0, 20, 0, 0, 0}));
  EXPECT_EQ(s.U32(27), 113u);
  size_t at = 31;
  EXPECT_EQ(Text(s, at), "c0");
  EXPECT_EQ(s.tag, static_cast<int>(s.U32(10)));

  // Codes already held are not asked again until the trading day changes.
  BodyWriter w;
  w.U16(1).U8(2).U16(1).U32(113).Text("c0").U32(20240105).U32(350000).U32(351000).U32(349000).U32(350500);
  ASSERT_TRUE(Resolve(1081, w.b));
  sent_.clear();
  QuoteCenter::GetInstance()->RequestQuoteAssistKLine({MarketCode(113, "c0")});
  EXPECT_TRUE(sent_.empty());
  K()->SetTradeDayChange(QUOTE_SERVER_DERURIR);
  QuoteCenter::GetInstance()->RequestQuoteAssistKLine({MarketCode(113, "c0")});
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(AssistTest, Answer1081StoresScaledBarsAndKeepsOldOnesForEmptyItems) {
  BodyWriter w;
  w.U16(2);
  w.U8(2).U16(2).U32(0x10071).Text("rb2405");  // the market's low 16 bits count
  w.U32(20240104).U32(350000).U32(351000).U32(349000).U32(static_cast<uint32_t>(-350500));
  w.U32(20240105).U32(1).U32(2).U32(3).U32(4);
  w.U8(0).U16(0).U32(113).Text("hc2405");
  ASSERT_TRUE(Resolve(1081, w.b));
  std::vector<tagQuoteKLine> bars;
  ASSERT_TRUE(K()->GetAssistKLineData(bars, MarketCode(113, "rb2405")));
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].date, 20240104);
  EXPECT_FLOAT_EQ(bars[0].open, 3500.f);
  EXPECT_FLOAT_EQ(bars[0].close, -3505.f);
  EXPECT_EQ(bars[0].stamp, 0u) << "no full time";
  EXPECT_FALSE(K()->GetAssistKLineData(bars, MarketCode(113, "hc2405"))) << "an item without bars stores nothing";
  // An empty item later leaves the bars alone; n = 0 succeeds.
  BodyWriter empty;
  empty.U16(1).U8(0).U16(0).U32(113).Text("rb2405");
  ASSERT_TRUE(Resolve(1081, empty.b));
  ASSERT_TRUE(K()->GetAssistKLineData(bars, MarketCode(113, "rb2405")));
  EXPECT_EQ(bars.size(), 2u);
  EXPECT_TRUE(Resolve(1081, Bytes{0, 0}));
}

TEST_F(AssistTest, AssistMinuteLinesAskForDecimalsOnceAndValuesEverySixSeconds) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  c->RequestQuoteAssistMLineNoPush({MarketCode(113, "rb2405"), MarketCode(100, "HSI")});
  ASSERT_EQ(sent_.size(), 2u);
  const Sent& a = sent_[0];
  EXPECT_EQ(a.packetType, 5312);
  EXPECT_EQ(a.serverType, QUOTE_SERVER_EXTEND);
  EXPECT_EQ(U16(a, 14), 0);
  EXPECT_EQ(a.packet[16], 2);
  EXPECT_EQ(a.packet[17], 1);
  EXPECT_EQ(U16(a, 18), 2);
  size_t at = 20;
  EXPECT_EQ(Text(a, at), "113.rb2405");
  EXPECT_EQ(Text(a, at), "100.HSI");
  EXPECT_EQ(U16(a, at), 0);
  EXPECT_EQ(U16(a, at + 2), 2);
  EXPECT_EQ(Bytes(a.packet.begin() + static_cast<std::ptrdiff_t>(at + 4), a.packet.end()), (Bytes{2, 1, 3, 0, 0}));
  const Sent& b = sent_[1];
  EXPECT_EQ(b.packetType, 5315);
  EXPECT_EQ(b.packet[16], 2);
  EXPECT_EQ(U16(b, 17), 2);
  at = 19;
  EXPECT_EQ(Text(b, at), "113.rb2405");
  Text(b, at);
  EXPECT_EQ(Bytes(b.packet.begin() + static_cast<std::ptrdiff_t>(at), b.packet.end()), (Bytes{1, 1}));

  // The decimals arrive: only the values are asked again, and only after six seconds.
  BodyWriter w;
  w.U16(0).U8(0).U8(2).U8(1).U8(3).U16(1).U16(2);
  w.Text("113.rb2405").U8(2);
  w.Text("100.HSI").U8(1);
  ASSERT_TRUE(Resolve(5312, w.b));
  sent_.clear();
  now_ += 5;
  c->RequestQuoteAssistMLineNoPush({MarketCode(113, "rb2405")});
  EXPECT_TRUE(sent_.empty());
  now_ += 1;
  c->RequestQuoteAssistMLineNoPush({MarketCode(113, "rb2405")});
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].packetType, 5315);
  EXPECT_EQ(K()->SendRequest5312(0, {}), 0);
  EXPECT_EQ(K()->SendRequest5315(0, {}, 2), 0);
}

TEST_F(AssistTest, AssistMinuteValuesMoveTheVersionOnlyWhenTheyChange) {
  const MarketCode code(113, "rb2405");
  BodyWriter decimals;
  decimals.U16(0).U8(0).U8(1).U8(1).U16(1).U16(1).Text("113.rb2405");
  ASSERT_TRUE(Resolve(5312, decimals.b));
  int scale = 0;
  ASSERT_TRUE(K()->GetAssistMLineScale(code, &scale));
  EXPECT_EQ(scale, 1) << "a row without id 3: 0 places";
  const long v0 = K()->GetAssistMLineDataVersion(code);
  const auto values = [](std::vector<int32_t> v) {
    BodyWriter w;
    w.U16(0).U8(1).U8(9).U16(1).Text("113.rb2405").U16(0).U16(static_cast<uint16_t>(v.size())).U32(0);
    for (int32_t x : v) w.U32(static_cast<uint32_t>(x));
    return w.b;
  };
  ASSERT_TRUE(Resolve(5315, values({350000, -1, 350200})));
  const long v1 = K()->GetAssistMLineDataVersion(code);
  EXPECT_NE(v1, v0);
  ASSERT_TRUE(Resolve(5315, values({350000, -1, 350200})));
  EXPECT_EQ(K()->GetAssistMLineDataVersion(code), v1) << "the same values";
  ASSERT_TRUE(Resolve(5315, values({350000, -1, 350300})));
  EXPECT_NE(K()->GetAssistMLineDataVersion(code), v1);
  std::vector<double> held;
  ASSERT_TRUE(K()->GetAssistMLineData(held, code));
  EXPECT_EQ(held, (std::vector<double>{350000, -1, 350300}));
}

TEST_F(AssistTest, CrossPeriodListsOfContinuousContracts) {
  continuous_.insert(MarketCode(113, "rb888"));
  EXPECT_EQ(QuoteCenter::GetInstance()->RequestQuote8537(1, MarketCode(113, "rb2405"), 0, 0), 0) << "not continuous";
  const unsigned id = QuoteCenter::GetInstance()->RequestQuote8537(1, MarketCode(113, "rb888"), 5, 6);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& s = sent_[0];
  EXPECT_EQ(s.packetType, 8537);
  EXPECT_EQ(s.serverType, QUOTE_SERVER_DERURIR);
  size_t at = 14;
  EXPECT_EQ(Text(s, at), "113|rb888");
  EXPECT_EQ(s.U32(at), 5u);
  EXPECT_EQ(s.U32(at + 4), 6u);

  BodyWriter w;
  w.Text("113|rb888").U32(2).Text("113|rb2405").Text("x").U32(20240315).Text("113|rb2401").Text("").U32(20231115);
  ASSERT_TRUE(Resolve(8537, w.b));
  auto& list = K()->GetContractCrossPeriodList(MarketCode(113, "rb888"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].code, "rb2405");
  EXPECT_EQ(list[0].market, 113);
  EXPECT_EQ(list[1].switchDate, 20231115);
  EXPECT_EQ(notices_.back(), std::make_tuple(CodePeriod(113, 7, "rb888"), 8537, 0L));
  EXPECT_FALSE(K()->NeedCrossPeriodList(MarketCode(113, "rb888")));
  // c = 0 empties the list and still announces.
  BodyWriter none;
  none.Text("113|rb888").U32(0);
  ASSERT_TRUE(Resolve(8537, none.b));
  EXPECT_TRUE(K()->GetContractCrossPeriodList(MarketCode(113, "rb888")).empty());
}

TEST_F(AssistTest, HostileAssistAnswersAreDropped) {
  const auto body = [](auto fill) {
    BodyWriter w;
    fill(w);
    return w.b;
  };
  struct Case {
    int type;
    Bytes body;
    uint16_t count;
    const char* why;
  } cases[] = {
      {1081, Bytes{1}, 1, "under two bytes"},
      {1081, Bytes{1, 0}, 0, "a zero count field"},
      {1081, body([](BodyWriter& w) { w.U16(1).U8(2).U16(65535).U32(113).Text("rb"); }), 1, "bars past the body"},
      {1081, body([](BodyWriter& w) { w.U16(3).U8(2).U16(0).U32(113); }), 1, "item cut short"},
      {5312, body([](BodyWriter& w) { w.U16(0).U8(0).U8(0); }), 1, "no field ids"},
      {5312, body([](BodyWriter& w) { w.U16(0).U8(0).U8(1).U8(1).U16(0).U16(1); }), 1, "zero check field"},
      {5312, body([](BodyWriter& w) { w.U16(0).U8(0).U8(1).U8(1).U16(1).U16(0); }), 1, "zero rows"},
      {5312, body([](BodyWriter& w) { w.U16(0).U8(0).U8(1).U8(1).U16(1).U16(2).Text("113.a"); }), 1, "rows cut short"},
      {5312, body([](BodyWriter& w) { w.U16(0).U8(0).U8(1).U8(1).U16(1).U16(1).Text("bad"); }), 1, "no market in the text"},
      {5312, body([](BodyWriter& w) { w.U16(0).U8(0).U8(1).U8(3).U16(1).U16(1).U8(2); }), 1, "no code field"},
      {5315, body([](BodyWriter& w) { w.U16(0).U8(1).U8(1).U16(1).Text("113.a").U16(0).U16(9999).U32(0); }), 1,
       "values past the body"},
      {5315, body([](BodyWriter& w) { w.U16(0).U8(0); }), 1, "no field ids"},
      {5315, Bytes{1}, 1, "one byte"},
      {8537, body([](BodyWriter& w) { w.Text("1|600000").U32(0); }), 1, "not a futures market"},
      {8537, body([](BodyWriter& w) { w.Text("113|rb888").U32(0xFFFFFFFF).Text("113|a"); }), 1, "records cut short"},
      {8537, body([](BodyWriter& w) { w.Text("113|rb888"); }), 1, "no record count"},
  };
  for (const Case& c : cases) {
    notices_.clear();
    EXPECT_FALSE(Resolve(c.type, c.body, c.count)) << c.type << ": " << c.why;
    EXPECT_TRUE(notices_.empty()) << c.type << ": " << c.why;
  }
  std::vector<tagQuoteKLine> bars;
  EXPECT_FALSE(K()->GetAssistKLineData(bars, MarketCode(113, "rb")));
  EXPECT_TRUE(K()->GetContractCrossPeriodList(MarketCode(113, "rb888")).empty());
}

}  // namespace
