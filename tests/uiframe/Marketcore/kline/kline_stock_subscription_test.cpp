// Today's bars (784) and minute lines (3020) of domestic stock varieties: subscribe layouts, pushes merged by
// start position and by time, a gap that re-subscribes the domestic link, and hostile pushes dropped.
#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "KLineMoreAnswers.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenterKline.h"
#include "VrqEncoders.h"

namespace {

using klinetest::BodyWriter;
using klinetest::Bytes;
using klinetest::KLineTest;
using klinetest::Sent;

uint32_t Number(const std::string& code) {
  return static_cast<uint32_t>(CCovertMarket::ConvertMarketToInt(code.c_str(), static_cast<char>(1)));
}

class StockSubscriptionTest : public KLineTest {
 protected:
  StockSubscriptionTest() {
    GetRequestKLineNeighbours().cancelAndReRequest = [this](int server, bool force) {
      resubscribed_.push_back({server, force});
    };
  }
  bool Resolve(int type, const Bytes& body) {
    const QuoteRecvPacket p = Packet(type, body, 1025, QUOTE_SERVER_NEIPAN);
    return type == 784 ? K()->ResolvePacket784(&p) : K()->ResolvePacket3020(&p);
  }
  // A 784 push of one item: `n` bars from `first` on at start position `position`.
  static Bytes Push784(const std::string& code, int period, uint16_t position, uint32_t first, int n,
                       int16_t items = 1) {
    BodyWriter w;
    w.U8(0).U32(0).U8(static_cast<uint8_t>(period)).U16(static_cast<uint16_t>(items));
    w.U32(Number(code)).U16(position).U16(static_cast<uint16_t>(n));
    for (int i = 0; i < n; ++i) {
      w.U32(first + static_cast<uint32_t>(i)).F32(10.5f).F32(11.f).F32(12.f).F32(9.f).U64(300 + i).F64(4567.8);
      w.F64(-77.0).F32(10.75f).F64(1e300);
    }
    return w.b;
  }
  static Bytes Push3020(const std::string& code, const std::vector<uint32_t>& hhmm) {
    vrq_enc::MinuteGroup g{static_cast<int32_t>(Number(code)), false, false, false, {}};
    for (uint32_t t : hhmm) {
      vrq::MinuteBarItem b{};
      b.stamp = vrq::MinuteStamp(20240105, t);
      b.open = 1000, b.high = 1010, b.low = 990, b.close = 1005;
      b.extra = b.close * 10;
      for (auto& q : b.quantity) q = CBigInt::Encode(int64_t(t));
      b.number1 = b.low + 2, b.number2 = b.high - 2;
      g.bars.push_back(b);
    }
    const Bytes packed = vrq_enc::Frame(vrq_enc::KLineGroups({g}), false);
    BodyWriter w;
    w.b.resize(7, 0);
    w.U32(static_cast<uint32_t>(packed.size()));
    w.b.insert(w.b.end(), packed.begin(), packed.end());
    return w.b;
  }
  std::vector<tagQuoteKLine> Today(const CodePeriod& key) { return K()->TodayStockBarsForTest(key); }
  std::vector<std::pair<int, bool>> resubscribed_;
};

TEST_F(StockSubscriptionTest, SubscribePacketsCarryInstrumentNumbers) {
  const uint16_t id = K()->SendRequest784(77, {CodePeriod(1, 1, "600000"), CodePeriod(1, 1, "600001")}, 1);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& s = sent_[0];
  EXPECT_EQ(s.packetType, 784);
  EXPECT_EQ(s.serverType, QUOTE_SERVER_NEIPAN);
  EXPECT_EQ(s.tag, id);
  EXPECT_EQ(Bytes(s.packet.begin() + 14, s.packet.begin() + 21), (Bytes{1, 1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(s.U32(21), 77u);
  EXPECT_EQ(s.packet[25], 2);
  EXPECT_EQ(s.U32(26), Number("600000"));
  EXPECT_EQ(s.packet[30] | s.packet[31] << 8, 1);
  EXPECT_EQ(s.U32(32), Number("600001"));
  EXPECT_EQ(s.packet.size(), 38u);

  ASSERT_TRUE(Resolve(3020, Push3020("600000", {931, 932})));
  sent_.clear();
  const uint16_t id2 = K()->SendRequest3020(78, {MarketCode(1, "600000"), MarketCode(1, "600001")}, 0);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& m = sent_[0];
  EXPECT_EQ(m.packetType, 3020);
  EXPECT_EQ(m.tag, 0) << "unsubscribing";
  EXPECT_NE(id2, 0);
  EXPECT_EQ(Bytes(m.packet.begin() + 14, m.packet.begin() + 20), (Bytes{0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(m.U32(20), 78u);
  EXPECT_EQ(m.packet[24], 2);
  EXPECT_EQ(m.U32(25), Number("600000"));
  EXPECT_EQ(m.U32(29), 2401050932u) << "the newest minute held";
  EXPECT_EQ(m.U32(37), 0u) << "nothing held";

  // A code the instrument number cannot express drops the packet; so does an empty list.
  sent_.clear();
  EXPECT_EQ(K()->SendRequest784(77, {CodePeriod(1, 1, "NOT-A-CODE-AT-ALL")}, 1), 0);
  EXPECT_EQ(K()->SendRequest784(77, {}, 1), 0);
  EXPECT_EQ(K()->SendRequest3020(77, {}, 1), 0);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(StockSubscriptionTest, ChartsSubscribeTheirDomesticCodes) {
  QuoteCenterKline::GetInstance()->RequestKlineData(91, CodePeriod(1, 5, "600000"), 300);
  QuoteCenterKline::GetInstance()->RequestKlineData(92, CodePeriod(1, 0, "600001"), 300);
  std::vector<int> types;
  for (const Sent& s : sent_) types.push_back(s.packetType);
  EXPECT_EQ(types, (std::vector<int>{1046, 784, 3020}));
  EXPECT_EQ(sent_[1].packet[15], GetTodayKLinePeriodType(5));
  // Closing the charts unsubscribes with flag 0 and tag 0.
  sent_.clear();
  QuoteCenterKline::GetInstance()->OnD2DWindowHide(91);
  QuoteCenterKline::GetInstance()->OnD2DWindowHide(92);
  ASSERT_EQ(sent_.size(), 2u);
  for (const Sent& s : sent_) {
    EXPECT_EQ(s.packet[14], 0);
    EXPECT_EQ(s.tag, 0);
  }
}

TEST_F(StockSubscriptionTest, TodayPushesMergeByStartPosition) {
  struct Case {
    const char* name;
    uint16_t position;
    int bars;
    size_t size;
    uint32_t last;
    bool gap;
  } cases[] = {
      {"position 1 replaces the day", 1, 2, 2, 2401050932, false},
      {"inside: replaced from there on", 3, 1, 3, 2401050940, false},
      {"the last one: overwritten", 5, 1, 5, 2401050940, false},
      {"one past the end: appended", 6, 2, 7, 2401050941, false},
      {"a gap: appended, and the link re-subscribed", 8, 1, 6, 2401050940, true},
  };
  for (const Case& c : cases) {
    const CodePeriod key(1, 1, "600000");
    K()->DeleteKLineData(MarketCode(1, "600000"));
    resubscribed_.clear();
    ASSERT_TRUE(Resolve(784, Push784("600000", 1, 1, 2401050931, 5))) << c.name;
    notices_.clear();
    const uint32_t first = c.position == 1 ? 2401050931 : 2401050940;
    ASSERT_TRUE(Resolve(784, Push784("600000", 1, c.position, first, c.bars))) << c.name;
    const auto bars = Today(key);
    ASSERT_EQ(bars.size(), c.size) << c.name;
    EXPECT_EQ(static_cast<uint32_t>(bars.back().date), c.last) << c.name;
    EXPECT_EQ(notices_.size(), 1u) << c.name;
    EXPECT_EQ(resubscribed_.size(), c.gap ? 1u : 0u) << c.name;
    if (c.gap) {
      EXPECT_EQ(resubscribed_[0], std::make_pair(static_cast<int>(QUOTE_SERVER_NEIPAN), true));
    }
  }
  const tagQuoteKLine b = Today(CodePeriod(1, 1, "600000"))[0];
  EXPECT_EQ(b.open, 10.5f);
  EXPECT_EQ(b.close, 11.f);
  EXPECT_EQ(b.amount, 4567u);
  EXPECT_EQ(static_cast<int64_t>(b.openInterest), -77);
  EXPECT_EQ(b.settlement, 10.75f);
  EXPECT_EQ(static_cast<uint64_t>(b.extraOpenInterest), UINT64_MAX) << "1e300 saturates";
  EXPECT_EQ(b.stamp, 0u) << "no full time";
}

TEST_F(StockSubscriptionTest, MinutePushesMergeByTime) {
  const MarketCode code(1, "600000");
  ASSERT_TRUE(Resolve(3020, Push3020("600000", {931, 932, 933})));
  EXPECT_EQ(notices_.back(), std::make_tuple(CodePeriod(1, 0, "600000"), 3020, 0L));
  ASSERT_TRUE(Resolve(3020, Push3020("600000", {933})));
  auto held = K()->MLineStockForTest(code);
  ASSERT_EQ(held.size(), 3u) << "the same minute overwrites";
  ASSERT_TRUE(Resolve(3020, Push3020("600000", {935})));
  held = K()->MLineStockForTest(code);
  ASSERT_EQ(held.size(), 4u) << "a later minute is appended";
  EXPECT_EQ(static_cast<uint32_t>(held.back().date), 2401050935u);
  ASSERT_TRUE(Resolve(3020, Push3020("600000", {930})));
  EXPECT_EQ(K()->MLineStockForTest(code).size(), 1u) << "older than the oldest: the line starts again";
}

TEST_F(StockSubscriptionTest, HostilePushesAreDropped) {
  Bytes cut = Push784("600000", 1, 1, 2401050931, 3);
  cut.resize(cut.size() - 1);
  Bytes longer3020 = Push3020("600000", {931});
  klinetest::PutAt(longer3020, 7, 0x7FFFFFFF, 4);
  Bytes garbage3020(11, 0);
  klinetest::PutAt(garbage3020, 7, 40, 4);
  garbage3020.resize(51, 0xFF);
  struct Case {
    int type;
    Bytes body;
    const char* why;
  } cases[] = {
      {784, Push784("600000", 1, 1, 2401050931, 1, -1), "negative item count"},
      {784, Push784("600000", 1, 1, 2401050931, 1, 0), "no items"},
      {784, cut, "records past the body"},
      {784, Push784("600000", 1, 1, 2401050931, 1, 2), "a second item past the body"},
      {784, Bytes(7, 0), "short head"},
      {3020, longer3020, "packed length past the body"},
      {3020, garbage3020, "packed data the codec refuses"},
      {3020, Bytes(10, 0), "short head"},
  };
  for (const Case& c : cases) {
    K()->DeleteKLineData(MarketCode(1, "600000"));
    notices_.clear();
    const bool ok = Resolve(c.type, c.body);
    if (std::string(c.why) == "a second item past the body") {
      EXPECT_FALSE(ok);
      EXPECT_EQ(notices_.size(), 1u) << "the first item stays handled";
      continue;
    }
    EXPECT_FALSE(ok) << c.type << ": " << c.why;
    EXPECT_TRUE(notices_.empty()) << c.type << ": " << c.why;
    EXPECT_TRUE(Today(CodePeriod(1, 1, "600000")).empty()) << c.why;
  }
}

}  // namespace
