// Today's bars (8104) and minute lines (8103) of the overseas link: the older decoder's 80-byte bars, the
// merge by series and index, and the one-time minute line without push.
#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "KLinePushes.h"
#include "Marketcore/KLineRecordConversions.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/OlderMultiDecoder.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/TradeLog.h"
#include "MultiCompressIf.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {

using klinetest::Body;
using klinetest::Bytes;
using klinetest::KLineTest;
using klinetest::kZdx;
using klinetest::Pack;
using klinetest::PutAt;
using K = CRequestKLineData;

constexpr uint16_t kOverseas = 108;

class OverseasSubscriptionTest : public KLineTest {
 protected:
  OverseasSubscriptionTest() {
    QuoteCenter::GetInstance()->SetZdxVersionFromConnect(QUOTE_SERVER_MDS, kZdx);
    GetRequestKLineNeighbours().cancelAndReRequest = [this](int server, bool) { resubscribed_.push_back(server); };
  }
  ~OverseasSubscriptionTest() override { QuoteCenterKline::ReleaseInstance(); }
  void Push(int type, const Bytes& body, int requestId) {
    QuoteCenter::GetInstance()->Dispatch(Packet(type, body, requestId, QUOTE_SERVER_MDS));
  }
  std::vector<uint32_t> TodayTimes(const CodePeriod& key) {
    std::vector<tagQuoteKLine> bars;
    K()->GetKLineData_T(bars, key);
    std::vector<uint32_t> t;
    for (const auto& b : bars) t.push_back(static_cast<uint32_t>(b.date));
    return t;
  }
  std::vector<uint32_t> MinuteTimes(const MarketCode& c) {
    std::vector<tagQuoteKLine> bars;
    K()->GetMLineData(bars, c);
    std::vector<uint32_t> t;
    for (const auto& b : bars) t.push_back(static_cast<uint32_t>(b.date));
    return t;
  }
  static std::string TradeLogText() {
    std::string log;
    win::ReadWholeFile(win::ToNativePath(CTradeLog::GetInstance()->CurrentPath()), log);
    return log;
  }
  std::vector<int> resubscribed_;
};

TEST(OlderMultiDecoder, BarsAreTheWideRecordsWithoutFullTimeAndReference) {
  std::vector<domestic_derurir::BaseRtMin> in(3);
  for (size_t i = 0; i < in.size(); ++i) {
    const int32_t k = static_cast<int32_t>(i);
    in[i] = {};
    in[i].nTime = 2412160901u + static_cast<uint32_t>(i);
    in[i].nOpen = 1000 + k;
    in[i].nHigh = 1010 + k;
    in[i].nLow = 990 + k;
    in[i].nClose = 1005 + k;
    in[i].nPrice2 = 1003 + k;
    in[i].llNum1 = 5 + k;
    in[i].llNum2 = 50000 + k;
    in[i].llNum3 = 700 + k;
    in[i].nNum1 = 10030 + k;
  }
  multicommon::StackOutputBuffer<8192> out;
  ASSERT_TRUE(domestic_derurir::CMultiCompress::Compress(in.data(), 3, out, kZdx));
  const char* data = reinterpret_cast<const char*>(out.At(0));
  const int length = static_cast<int>(out.Length());

  domestic_derurir::CMultiCompressIf* wide = domestic_derurir::CMultiCompressIf::CreateInstance(kZdx);
  void* older = zdx_older::createInterfaceWithVersion(kZdx);
  ASSERT_TRUE(wide && older);
  domestic_derurir::SRawMultiRtMin* w = nullptr;
  zdx_older::SRawMultiRtMin* o = nullptr;
  int wn = 0, on = 0;
  ASSERT_TRUE(wide->UncompressSRawMultiRtMinArray(data, length, &w, &wn));
  ASSERT_TRUE(zdx_older::uncompressSRawMultiRtMinArray(older, data, length, &o, &on));
  ASSERT_EQ(on, 3);
  ASSERT_EQ(wn, on);
  for (int i = 0; i < on; ++i) {
    SCOPED_TRACE(i);
    // Word positions the bar conversion reads: 0 time, 1-4 prices, 6-7 volume, 8-9 amount, 18 second price.
    const tagQuoteKLine a = BarFromMultiRecA(reinterpret_cast<const uint8_t*>(&o[i]));
    const tagQuoteKLine b = BarFromMultiRecB(reinterpret_cast<const uint8_t*>(&w[i]));
    EXPECT_EQ(static_cast<uint32_t>(a.date), in[static_cast<size_t>(i)].nTime);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.open, b.open);
    EXPECT_EQ(a.high, b.high);
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.close, b.close);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.amount, b.amount);
    EXPECT_FLOAT_EQ(a.average, 1003.0f + static_cast<float>(i));
    EXPECT_EQ(o[i].llNum3, 700 + i);
  }
  // Cut streams fail without records; a null handle fails.
  EXPECT_FALSE(zdx_older::uncompressSRawMultiRtMinArray(older, data, 2, &o, &on));
  EXPECT_FALSE(zdx_older::uncompressSRawMultiRtMinArray(nullptr, data, length, &o, &on));
  zdx_older::freeInterface(older);
  domestic_derurir::CMultiCompressIf::FreeInstance(wide);
}

TEST_F(OverseasSubscriptionTest, TodaysBarsMergeBySeriesAndIndex) {
  const CodePeriod asked(kOverseas, 1, "CLF7");
  const uint16_t id = K()->SendRequest8104(7, {asked, CodePeriod(113, 1, "rb2405")}, 1);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].packetType, 8104);
  EXPECT_EQ(sent_[0].serverType, QUOTE_SERVER_MDS);
  EXPECT_EQ(sent_[0].tag, id);
  // flag, 1, 1, subscriber, count; one key: market, code[16], series, period (16-bit), index.
  ASSERT_EQ(sent_[0].packet.size(), 14u + 17u + 27u);
  EXPECT_EQ(sent_[0].U32(14 + 13), 1u);
  EXPECT_EQ(sent_[0].packet[14 + 17], kOverseas);
  const CodePeriod key(kOverseas, GetTodayKLinePeriodType(1), "CLF7");
  const auto push = [&](int32_t series, int32_t index, std::vector<uint32_t> t, int type = 8104) {
    Push(type, Body(true, {{"CLF7", series, index, Pack(t), key.period, false}}, kOverseas), id);
  };
  push(3, 0, {2412160901, 2412160902, 2412160903});
  EXPECT_EQ(TodayTimes(key), (std::vector<uint32_t>{2412160901, 2412160902, 2412160903}));
  EXPECT_EQ(std::get<1>(notices_.back()), 8104);
  struct Step {
    int32_t series, index;
    std::vector<uint32_t> push, after;
  } steps[] = {
      {3, 2, {2412160903, 2412160904}, {2412160901, 2412160902, 2412160903, 2412160904}},  // from index 2 on
      {3, 4, {2412160905}, {2412160901, 2412160902, 2412160903, 2412160904, 2412160905}},  // index = held: appended
      {3, 9, {2412160910}, {2412160901, 2412160902, 2412160903, 2412160904, 2412160905}},  // past the end: dropped
      {4, 3, {2412170901}, {2412170901}},                                                  // another series: replaced
  };
  for (const Step& s : steps) {
    push(s.series, s.index, s.push);
    EXPECT_EQ(TodayTimes(key), s.after) << s.series << "/" << s.index;
  }
  // 8542 from this link is read the same way and announced as 8104.
  push(4, 1, {2412170902}, 8542);
  EXPECT_EQ(TodayTimes(key), (std::vector<uint32_t>{2412170901, 2412170902}));
  EXPECT_EQ(std::get<1>(notices_.back()), 8104);
  // The next subscribe asks from the held series and newest index; unsubscribing carries tag 0.
  sent_.clear();
  K()->SendRequest8104(7, {asked}, 0);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].tag, 0);
  EXPECT_EQ(sent_[0].packet[14], 0);
  EXPECT_EQ(sent_[0].U32(14 + 17 + 17), 4u);
  EXPECT_EQ(sent_[0].U32(14 + 17 + 23), 1u);
  // Nothing the link serves: nothing sent.
  sent_.clear();
  EXPECT_EQ(K()->SendRequest8104(7, {CodePeriod(113, 1, "rb2405")}, 1), 0);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(OverseasSubscriptionTest, MinuteLineFromTheOlderDecoderAndAGapResubscribesThisLink) {
  const MarketCode cl(kOverseas, "CLF7");
  const uint16_t id = K()->SendRequest8103(7, {cl}, 1);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].serverType, QUOTE_SERVER_MDS);
  Push(8103, Body(false, {{"CLF7", 3, 0, Pack({2412160901, 2412160902, 2412160903})}}, kOverseas), id);
  EXPECT_EQ(MinuteTimes(cl), (std::vector<uint32_t>{2412160901, 2412160902, 2412160903}));
  EXPECT_EQ(std::get<0>(notices_.back()), CodePeriod(kOverseas, 0, "CLF7"));
  Push(8103, Body(false, {{"CLF7", 3, 5, Pack({2412160910})}}, kOverseas), id);
  EXPECT_EQ(resubscribed_, (std::vector<int>{QUOTE_SERVER_MDS}));
  EXPECT_EQ(MinuteTimes(cl).size(), 3u);
  EXPECT_NE(TradeLogText().find("index error : 5 , size: 3"), std::string::npos);
  EXPECT_EQ(TradeLogText().find("data error"), std::string::npos);
  // Garbage bars from this link are refused whole.
  Bytes bad = Body(false, {{"CLF7", 3, 0, Pack({2412160901})}}, kOverseas);
  for (size_t i = 33; i < bad.size(); ++i) bad[i] = 0xFF;
  QuoteRecvPacket p = Packet(8103, bad, id, QUOTE_SERVER_MDS);
  EXPECT_FALSE(K()->ResolvePacket8103(&p));
  // Answers of a link that serves none of these packets are ignored.
  p = Packet(8104, Body(true, {{"CLF7", 3, 0, Pack({2412160901})}}, kOverseas), id, QUOTE_SERVER_DERURIR);
  EXPECT_FALSE(K()->ResolvePacket8104(&p));
}

TEST_F(OverseasSubscriptionTest, OneTimeMinuteLineWithoutPushGoesByTheCodesLink) {
  struct Case {
    MarketCode code;
    int packetType;
    int serverType;
    size_t subscriberAt;
  } cases[] = {{MarketCode(kOverseas, "CLF7"), 8103, QUOTE_SERVER_MDS, 14 + 9},
               {MarketCode(113, "rb2405"), 8103, QUOTE_SERVER_DERURIR, 14 + 9},
               {MarketCode(1, "600000"), 3020, QUOTE_SERVER_NEIPAN, 14 + 6}};
  for (const Case& c : cases) {
    sent_.clear();
    QuoteCenterKline::GetInstance()->RequestMlineDataNoPush(0, c.code);
    ASSERT_EQ(sent_.size(), 1u) << c.code.code;
    EXPECT_EQ(sent_[0].packetType, c.packetType) << c.code.code;
    EXPECT_EQ(sent_[0].serverType, c.serverType) << c.code.code;
    EXPECT_EQ(sent_[0].packet[14], 5) << c.code.code;     // push mode 5: answered once
    EXPECT_EQ(sent_[0].U32(c.subscriberAt), 0u) << c.code.code;
  }
}

TEST_F(OverseasSubscriptionTest, ResetOfTheOverseasLinkFreesItsDecodersAndBars) {
  const CodePeriod key(kOverseas, GetTodayKLinePeriodType(1), "CLF7");
  const uint16_t id = K()->SendRequest8104(7, {CodePeriod(kOverseas, 1, "CLF7")}, 1);
  Push(8104, Body(true, {{"CLF7", 3, 0, Pack({2412160901}), key.period, false}}, kOverseas), id);
  EXPECT_EQ(TodayTimes(key).size(), 1u);
  K()->ResetKLineData(QUOTE_SERVER_MDS);
  EXPECT_TRUE(TodayTimes(key).empty());
  // A fresh decoder takes the full list again after the reset.
  Push(8104, Body(true, {{"CLF7", 3, 0, Pack({2412160901, 2412160902}), key.period, false}}, kOverseas), id);
  EXPECT_EQ(TodayTimes(key).size(), 2u);
}

}  // namespace
