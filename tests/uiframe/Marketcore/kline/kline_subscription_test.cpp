#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "KLinePushes.h"

namespace {

using klinetest::Bytes;
using klinetest::KLineTest;
using klinetest::Body;
using klinetest::kZdx;
using klinetest::Pack;
using klinetest::PushItem;
using klinetest::PutAt;
using K = CRequestKLineData;

class SubscriptionTest : public KLineTest {
 protected:
  SubscriptionTest() {
    QuoteCenter::GetInstance()->SetZdxVersionFromServerInfo(QUOTE_SERVER_DERURIR, kZdx);
    GetRequestKLineNeighbours().cancelAndReRequest = [this](int server, bool) { resubscribed_.push_back(server); };
  }
  void Push(int type, const Bytes& body, int requestId, int server = QUOTE_SERVER_DERURIR) {
    QuoteCenter::GetInstance()->Dispatch(Packet(type, body, requestId, server));
  }
  std::vector<uint32_t> MinuteTimes(const MarketCode& c) {
    std::vector<tagQuoteKLine> bars;
    K()->GetMLineData(bars, c);
    std::vector<uint32_t> t;
    for (const auto& b : bars) t.push_back(static_cast<uint32_t>(b.date));
    return t;
  }
  std::vector<int> resubscribed_;
};

TEST_F(SubscriptionTest, MinuteLinePushesMergeByIndexAndAGapResubscribes) {
  const MarketCode rb(113, "rb2405");
  const uint16_t id = K()->SendRequest8103(7, {rb}, 1);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].serverType, QUOTE_SERVER_DERURIR);
  EXPECT_EQ(sent_[0].tag, id);
  Push(8103, Body(false, {{"rb2405", 3, 0, Pack({2412160901, 2412160902, 2412160903})}}), id);
  EXPECT_EQ(MinuteTimes(rb), (std::vector<uint32_t>{2412160901, 2412160902, 2412160903}));
  EXPECT_EQ(std::get<1>(notices_.back()), 8103);
  EXPECT_EQ(std::get<0>(notices_.back()), CodePeriod(113, 0, "rb2405"));
  // The newest bar again and one more: the newest is replaced, the next appended.
  Push(8103, Body(false, {{"rb2405", 3, 2, Pack({2412160903, 2412160904})}}), id);
  EXPECT_EQ(MinuteTimes(rb), (std::vector<uint32_t>{2412160901, 2412160902, 2412160903, 2412160904}));
  EXPECT_TRUE(resubscribed_.empty());
  // Index 9 with 4 held: a gap.
  Push(8103, Body(false, {{"rb2405", 3, 9, Pack({2412160910})}}), id);
  EXPECT_EQ(resubscribed_, (std::vector<int>{QUOTE_SERVER_DERURIR}));
  EXPECT_EQ(MinuteTimes(rb).size(), 4u);
  // Index 0 replaces; another series replaces too.
  Push(8103, Body(false, {{"rb2405", 3, 0, Pack({2412170901})}}), id);
  EXPECT_EQ(MinuteTimes(rb), (std::vector<uint32_t>{2412170901}));
  Push(8103, Body(false, {{"rb2405", 4, 1, Pack({2412180901})}}), id);
  EXPECT_EQ(MinuteTimes(rb), (std::vector<uint32_t>{2412180901}));
  // A push for an older subscription of the code does not resubscribe.
  resubscribed_.clear();
  Push(8103, Body(false, {{"rb2405", 4, 9, Pack({2412180910})}}), id + 5);
  EXPECT_TRUE(resubscribed_.empty());
  // The next subscribe packet asks from the held series and newest index.
  sent_.clear();
  K()->SendRequest8103(7, {rb}, 1);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].U32(14 + 17 + 17), 4u);  // series
  EXPECT_EQ(sent_[0].U32(14 + 17 + 21), 0u);  // index of the newest of one bar
}

TEST_F(SubscriptionTest, UnsubscribePacketsCarryTagZeroAndRecordNoIds) {
  const MarketCode rb(113, "rb2405");
  K()->SendRequest8103(7, {rb}, 0);
  K()->SendRequest8542(7, CodePeriod(113, 1, "rb2405"), 0, 100);
  ASSERT_EQ(sent_.size(), 2u);
  for (const auto& s : sent_) {
    EXPECT_EQ(s.tag, 0) << s.packetType;
    EXPECT_EQ(s.packet[14], 0) << s.packetType;
  }
  K()->SendRequest8542(7, CodePeriod(61, 1, "CL"), 1, 100);  // not a futures server variety
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(SubscriptionTest, TodaysBarSubscriptionCarriesItsReference) {
  const CodePeriod key(113, 2, "rb2405");
  struct Case {
    int held;
    uint8_t refer;
    uint64_t time;
    uint32_t number;
  } cases[] = {{10, 1, 241216090900ull, 100000}, {2, 0, 100000, 0}};
  for (const Case& c : cases) {
    CRequestKLineData::ResetForTest();
    sent_.clear();
    const uint16_t id = K()->SendRequest8542(7, key, 1, 200);
    std::vector<uint32_t> times;
    for (int i = 0; i < c.held; ++i) times.push_back(2412160900 + static_cast<uint32_t>(i));
    PushItem item{"rb2405", 1, 0, Pack(times), 2, true};
    Push(8542, Body(true, {item}), id);
    sent_.clear();
    K()->SendRequest8542(7, key, 1, 200);
    ASSERT_EQ(sent_.size(), 1u);
    const auto& s = sent_[0];
    // flag, 1, 1, subscriber, 1 (17 bytes); market, code[16], period, has-reference, u64 time, u32 number.
    EXPECT_EQ(s.packet.size(), 14u + 48u);
    EXPECT_EQ(s.packet[14 + 17], 113);
    EXPECT_EQ(s.packet[14 + 34], 2);  // period
    EXPECT_EQ(s.packet[14 + 35], c.refer) << c.held;
    const uint64_t time = s.U32(14 + 36) | (static_cast<uint64_t>(s.U32(14 + 40)) << 32);
    EXPECT_EQ(time, c.time) << c.held;
    EXPECT_EQ(s.U32(14 + 44), c.number) << c.held;
  }
}

TEST_F(SubscriptionTest, TodaysBarPushesMergeByFullTime) {
  const CodePeriod key(113, 1, "rb2405");
  const uint16_t id = K()->SendRequest8542(7, key, 1, 100);
  const auto times = [&] {
    std::vector<tagQuoteKLine> bars;
    K()->GetKLineData_T(bars, key);
    std::vector<uint32_t> t;
    for (const auto& b : bars) t.push_back(static_cast<uint32_t>(b.date));
    return t;
  };
  const auto push = [&](std::vector<uint32_t> t, bool replace = false) {
    Push(8542, Body(true, {{"rb2405", 1, 0, Pack(t), 1, replace}}), id);
  };
  push({2412160901, 2412160902, 2412160904});
  EXPECT_EQ(times(), (std::vector<uint32_t>{2412160901, 2412160902, 2412160904}));
  struct Step {
    std::vector<uint32_t> push;
    std::vector<uint32_t> after;
  } steps[] = {
      {{2412160903}, {2412160901, 2412160902, 2412160904}},              // strictly inside: ignored
      {{2412160905}, {2412160901, 2412160902, 2412160904, 2412160905}},  // newer: appended
      {{2412160900}, {2412160900, 2412160901, 2412160902, 2412160904, 2412160905}},
      {{2412160904, 2412160906}, {2412160900, 2412160901, 2412160902, 2412160904, 2412160906}},
      {{2412160859, 2412160901}, {2412160859, 2412160901, 2412160902, 2412160904, 2412160906}},
      {{2412160950, 2412160951}, {2412160950, 2412160951}},  // neither known: replaced
  };
  for (const Step& s : steps) {
    push(s.push);
    EXPECT_EQ(times(), s.after) << s.push.front();
  }
  push({2412161000}, true);
  EXPECT_EQ(times(), (std::vector<uint32_t>{2412161000}));
  EXPECT_EQ(std::get<1>(notices_.back()), 8542);
}

TEST_F(SubscriptionTest, HostilePushesAreDropped) {
  const MarketCode rb(113, "rb2405");
  const uint16_t id = K()->SendRequest8103(7, {rb}, 1);
  Bytes good = Body(false, {{"rb2405", 3, 0, Pack({2412160901})}});
  struct Case {
    const char* name;
    Bytes body;
  } cases[] = {
      {"count only", Bytes(good.begin(), good.begin() + 4)},
      {"short item head", Bytes(good.begin(), good.begin() + 20)},
      {"data past the end", Bytes(good.begin(), good.end() - 1)},
      {"negative length", [&] {
         Bytes b = good;
         PutAt(b, 4 + 25, 0xFFFFFFF0u, 4);
         return b;
       }()},
      {"negative count", [&] {
         Bytes b = good;
         PutAt(b, 0, 0xFFFFFFFFu, 4);
         return b;
       }()},
      {"garbage data", [&] {
         Bytes b = good;
         for (size_t i = 33; i < b.size(); ++i) b[i] = 0xFF;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    QuoteRecvPacket p = Packet(8103, c.body, id, QUOTE_SERVER_DERURIR);
    EXPECT_FALSE(K()->ResolvePacket8103(&p)) << c.name;
    p.packetType = 8542;
    EXPECT_FALSE(K()->ResolvePacket8542(&p)) << c.name;
  }
  EXPECT_TRUE(MinuteTimes(rb).empty());
}

TEST_F(SubscriptionTest, ResetOfAServerTypeDropsOnlyItsMarkets) {
  K()->MergeMLineByIndex(MarketCode(113, "rb2405"), 1, 0, {klinetest::Bar(2412160901, 1)});
  K()->MergeMLineByIndex(MarketCode(61, "CL"), 1, 0, {klinetest::Bar(2412160901, 1)});
  K()->StoreTodayBars(CodePeriod(113, 1, "rb2405"), {klinetest::Bar(2412160901, 1)});
  K()->StoreTodayBars(CodePeriod(61, 1, "CL"), {klinetest::Bar(2412160901, 1)});
  K()->RecordHisKLineReq(CodePeriod(113, 1, "rb2405"), 1100, 1, 10);
  std::vector<tagQuoteKLine> out;
  K()->ResetKLineData(7);
  EXPECT_EQ(K()->HisKLineReqCount(), 0u);
  EXPECT_TRUE(K()->GetKLineData_T(out, CodePeriod(113, 1, "rb2405")));
  K()->ResetKLineData(QUOTE_SERVER_DERURIR);
  EXPECT_FALSE(K()->GetKLineData_T(out, CodePeriod(113, 1, "rb2405")));
  EXPECT_FALSE(K()->GetMLineData(out, MarketCode(113, "rb2405")));
  EXPECT_TRUE(K()->GetKLineData_T(out, CodePeriod(61, 1, "CL")));
  EXPECT_TRUE(K()->GetMLineData(out, MarketCode(61, "CL")));
  K()->ResetKLineData(QUOTE_SERVER_MDS);
  EXPECT_FALSE(K()->GetKLineData_T(out, CodePeriod(61, 1, "CL")));
}

}  // namespace
