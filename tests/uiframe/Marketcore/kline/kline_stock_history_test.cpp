// Domestic stock varieties: history 1046, today's fixed records 1027 and trend lines 1115/1015, with their
// request layouts, answers into the caches and day slots, and hostile answers dropped.
#include <gtest/gtest.h>

#include <map>

#include "KLineFixture.h"
#include "KLineMoreAnswers.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteCenterKline.h"
#include "VrqEncoders.h"

namespace {

using klinetest::Body1027;
using klinetest::Body1046;
using klinetest::Body1115;
using klinetest::Bytes;
using klinetest::RegistryKLineTest;
using klinetest::Sent;
using klinetest::StockBar;

class StockTest : public RegistryKLineTest {
 protected:
  StockTest() {
    GetRequestKLineNeighbours().postNoDataToMultiChart = [this](int kind) { noData_.push_back(kind); };
  }
  bool Resolve(int type, const Bytes& body, int32_t requestId) {
    const QuoteRecvPacket p = Packet(type, body, requestId, 6);
    switch (type) {
      case 1046: return K()->ResolvePacket1046(&p);
      case 1027: return K()->ResolvePacket1027(&p);
      case 1115: return K()->ResolvePacket1115(&p);
      case 1015: return K()->ResolvePacket1015(&p);
      default: return false;
    }
  }
  std::vector<tagQuoteKLine> History(const CodePeriod& key) {
    std::vector<tagQuoteKLine> out;
    K()->GetKLineData_H(out, key);
    return out;
  }
  size_t Notices(int kind) const {
    size_t n = 0;
    for (const auto& t : notices_) n += std::get<1>(t) == kind;
    return n;
  }
  std::vector<int> noData_;
};

TEST_F(StockTest, Request1046IsLaidOutFieldByField) {
  ASSERT_EQ(K()->SendRequest1046(9, CodePeriod(1, 5, "600000"), 700, 8, 2401031500u), 1025);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& s = sent_[0];
  EXPECT_EQ(s.packet.size(), 59u);
  EXPECT_EQ(s.packetType, 1046);
  EXPECT_EQ(s.tag, 1025);
  EXPECT_EQ(s.serverType, QUOTE_SERVER_HISTORY);
  EXPECT_EQ(Bytes(s.packet.begin(), s.packet.begin() + 6), (Bytes{45, 0, 0, 0, 0x16, 0x04}));
  EXPECT_EQ(s.U32(10), 1025u);
  const Bytes head = {1, 0, 1, 1, 0, 0, 0, 0, 5, 8, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(s.packet.begin() + 14, s.packet.begin() + 29), head);
  EXPECT_EQ(s.U32(29), 2401031500u);
  EXPECT_EQ(s.U32(33), 700u);
  EXPECT_EQ(s.U32(37), 1u);
  EXPECT_EQ(s.packet[41], 16);
  EXPECT_EQ(s.packet[42], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.packet.data() + 43)), "600000");
  EXPECT_EQ(s.packet[58], 0);
  EXPECT_EQ(K()->SendRequest1046(9, CodePeriod(1, 5, ""), 700, 8, 0), 0);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(StockTest, DomesticMarketsAskFor1046AndRecordTheRequest) {
  struct Case {
    uint16_t market;
    bool stock;
  } cases[] = {{0, true}, {1, true}, {2, true}, {8, true}, {10, true}, {11, true}, {12, true}, {47, false}};
  for (const Case& c : cases) {
    sent_.clear();
    QuoteCenter::GetInstance()->RequestQuoteKLine_H(5, CodePeriod(c.market, 5, "600000"), false, 800);
    ASSERT_EQ(sent_.size(), 1u) << c.market;
    EXPECT_EQ(sent_[0].packetType, c.stock ? 1046 : 1065) << c.market;
    if (c.stock) {
      EXPECT_EQ(sent_[0].U32(33), 800u);
    }
  }
  // The chart registry: periods longer than a day ask for the whole day history.
  sent_.clear();
  QuoteCenterKline::GetInstance()->RequestKlineData(77, CodePeriod(1, 9, "600001"), 300);
  ASSERT_FALSE(sent_.empty());
  EXPECT_EQ(sent_[0].packetType, 1046);
  EXPECT_EQ(sent_[0].packet[22], 7);
  EXPECT_EQ(sent_[0].U32(33), 10000u);
}

TEST_F(StockTest, Answer1046FillsTheHistoryByFormat) {
  struct Case {
    const char* name;
    int period;
    uint8_t format;
    uint16_t market, storedMarket;
    float open;
    uint64_t volume;
  } cases[] = {
      {"format 1, minutes", 5, 1, 1, 1, 10.5f, 300},
      {"format 1, weeks: volume in lots of 100", 8, 1, 1, 1, 10.5f, 30000},
      {"format 3: no volume factor", 8, 3, 1, 1, 10.5f, 300},
      {"market 11 is kept as 221, format 3 prices x10", 7, 3, 11, 221, 105.f, 300},
      {"market 221 format 1 keeps its prices", 7, 1, 221, 221, 10.5f, 300},
  };
  Quote(1, "600000");
  for (const Case& c : cases) {
    const CodePeriod key(c.storedMarket, c.period, "600000");
    const uint32_t t = c.period < 7 ? 2401020931u : 20240102u;
    ASSERT_TRUE(Resolve(1046, Body1046(c.period, c.format, c.market, "600000", {{t, 10.5f, 11, 12, 9, 300, 4567.8}}),
                        1025))
        << c.name;
    const auto bars = History(key);
    ASSERT_EQ(bars.size(), 1u) << c.name;
    EXPECT_EQ(bars[0].open, c.open) << c.name;
    EXPECT_EQ(bars[0].volume, c.volume) << c.name;
    EXPECT_EQ(bars[0].amount, 4567u) << c.name;
    if (c.period >= 7) {
      EXPECT_EQ(bars[0].stamp, static_cast<uint64_t>(CRequestKLineData::ToFullTime(t))) << c.name;
    }
    EXPECT_EQ(std::get<1>(notices_.back()), 1045) << c.name;
    EXPECT_EQ(std::get<0>(notices_.back()), key) << c.name;
    K()->DeleteKLineData(MarketCode(key.market, key.code));
  }
  // The twelve kept bytes go with the quote record.
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(MarketCode(1, "600000"));
  ASSERT_TRUE(s && s->historyItem);
  EXPECT_EQ((*s->historyItem)[0], 0xA0);
  EXPECT_EQ((*s->historyItem)[11], 0xAB);
  // An unknown record format stores nothing but still tells the chart.
  notices_.clear();
  EXPECT_TRUE(Resolve(1046, Body1046(5, 2, 1, "600009", {{2401020931u, 1, 1, 1, 1, 1, 1}}), 1025));
  EXPECT_TRUE(History(CodePeriod(1, 5, "600009")).empty());
  EXPECT_EQ(Notices(1045), 1u);
}

TEST_F(StockTest, HostileStockAnswersAreDropped) {
  const StockBar bar{20240102, 1, 1, 1, 1, 1, 1};
  struct Case {
    int type;
    Bytes body;
    const char* why;
  } cases[] = {
      {1046, Body1046(7, 1, 1, "600000", {bar}, 2), "count past the body"},
      {1046, Body1046(7, 3, 1, "600000", {bar}, 65535), "largest count"},
      {1046, Bytes(44, 0), "short head"},
      {1046, {}, "no body"},
      {1027, Body1027(1, "600000", 5, {bar}, -5), "negative count"},
      {1027, Body1027(1, "600000", 5, {bar}, 0), "zero count"},
      {1027, Body1027(1, "600000", 5, {bar}, 0x7FFFFFFF), "count past the body"},
      {1027, Bytes(28, 0), "short head"},
      {1115, Bytes(3, 0), "under four bytes"},
      {1115, Body1115(20240105, 1, "600000", {{2401050931, 1, 1, 1, 1, 1}}, 2, 0x7FFFFFFF), "count past the body"},
      {1115, Body1115(20240105, 1, "", {{2401050931, 1, 1, 1, 1, 1}}), "empty code"},
      {1015, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0, 9}, "packed data under two bytes"},
      {1015, Bytes{0x01, 0, 0, 0, 5, 6, 7, 8, 0xFF, 0xFF, 0xFF, 0x7F, 9, 9}, "length past the body"},
  };
  for (const Case& c : cases) {
    notices_.clear();
    EXPECT_FALSE(Resolve(c.type, c.body, 1025)) << c.type << ": " << c.why;
    EXPECT_TRUE(notices_.empty()) << c.type << ": " << c.why;
  }
  EXPECT_TRUE(History(CodePeriod(1, 7, "600000")).empty());
  // Packed data the codec refuses or throws on is dropped whole.
  const int32_t key = CCovertMarket::ConvertMarketToInt("600000", static_cast<char>(1));
  for (const Bytes& packed : {Bytes{0, 1, 2, 3, 4, 5, 6, 7}, Bytes{1, 0x5D, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF}, Bytes(64, 0xFF)}) {
    klinetest::BodyWriter w;
    w.U32(static_cast<uint32_t>(key)).U32(20240105).U32(static_cast<uint32_t>(packed.size()));
    w.b.insert(w.b.end(), packed.begin(), packed.end());
    EXPECT_FALSE(Resolve(1015, w.b, 1025));
  }
}

TEST_F(StockTest, Answer1027TurnsCumulativeVolumesIntoBarsAndMergesByTime) {
  const CodePeriod key(1, 1, "600000");
  ASSERT_TRUE(Resolve(1027, Body1027(1, "600000", 1, {{2401050931, 10, 11, 12, 9, 100000, 1e6},
                                                       {2401050932, 11, 12, 13, 10, 150000, 2e6},
                                                       {2401050933, 12, 12, 12, 12, 150000, 3e6}}),
                      1025));
  // The stored bars (the readers treat them as running totals, as they do the 784 bars).
  std::vector<tagQuoteKLine> out = K()->TodayStockBarsForTest(key);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].volume, 1000u);
  EXPECT_EQ(out[1].volume, 500u);
  EXPECT_EQ(out[2].volume, 0u);
  // The same newest time overwrites, a newer one is appended, an older one is ignored.
  ASSERT_TRUE(Resolve(1027, Body1027(1, "600000", 1, {{2401050930, 1, 1, 1, 1, 100, 1},
                                                       {2401050933, 20, 20, 20, 20, 160000, 1},
                                                       {2401050934, 21, 21, 21, 21, 170000, 1}}),
                      1026));
  out = K()->TodayStockBarsForTest(key);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2].close, 20.f);
  EXPECT_EQ(static_cast<uint32_t>(out[3].date), 2401050934u);
  EXPECT_TRUE(notices_.empty()) << "nothing is announced";
}

TEST_F(StockTest, TrendRequestsOfDomesticVarieties) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  const uint16_t id = c->RequestTrendLine(42, MarketCode(1, "600000"), 20240105, 0);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& s = sent_[0];
  EXPECT_EQ(s.packetType, 1115);
  EXPECT_EQ(s.serverType, QUOTE_SERVER_HISTORY);
  EXPECT_EQ(s.tag, id);
  EXPECT_EQ(s.U32(10), id);
  EXPECT_EQ(s.packet[4] | s.packet[5] << 8, 1115);
  EXPECT_EQ(s.packet[14], 2);
  EXPECT_EQ(s.packet[15], 0);
  EXPECT_EQ(s.packet[16], 0);
  EXPECT_EQ(s.U32(17), 7u);
  EXPECT_EQ(s.U32(22), 20240105u);
  EXPECT_EQ(s.U32(26), 0u);
  EXPECT_EQ(s.U32(30), 1u);
  EXPECT_EQ(std::string(s.packet.begin() + 36, s.packet.end()), "600000");
  EXPECT_EQ(registered_.at(id), (std::pair<long, int>{42, 1015}));

  // The multi-day chart: flag 0, the day number in the header's id.
  sent_.clear();
  const uint16_t mt = K()->RequestQuoteMt_H(1, MarketCode(1, "600000"), 20240105, 3);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].packetType, 1115);
  EXPECT_EQ(sent_[0].U32(10), mt * 256u + 3);
  EXPECT_EQ(sent_[0].tag, mt);
  EXPECT_EQ(sent_[0].U32(26), 3u);
  EXPECT_EQ(registered_.count(mt), 0u);
  // A code the instrument number cannot express sends nothing.
  EXPECT_EQ(K()->RequestQuoteMt_H(1, MarketCode(1, "NOT-A-CODE-AT-ALL"), 20240105, 1), 0);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(StockTest, Answer1115ToAChartTellsItWith1015AndTheDate) {
  Quote(1, "600000", 5);
  Quote(1, "600001", 3);
  struct Case {
    const char* code;
    uint64_t volume;
  } cases[] = {{"600000", 3}, {"600001", 300}};
  for (const Case& c : cases) {
    const uint16_t id = QuoteCenter::GetInstance()->RequestTrendLine(42, MarketCode(1, c.code), 20240105, 0);
    notices_.clear();
    posted_.clear();
    ASSERT_TRUE(Resolve(1115, Body1115(20240105, 1, c.code, {{2401050931, 1050, 1100, 1000, 1060, 300}}), id));
    std::vector<tagQuoteKLine> bars;
    ASSERT_TRUE(K()->GetTrendLine(bars, MarketCode(1, c.code), 20240105));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].open, 10.5f);
    EXPECT_EQ(bars[0].volume, c.volume) << c.code << ": category 5 counts in lots of 100";
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0], std::make_tuple(42L, 1015, 20240105L));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], std::make_tuple(CodePeriod(1, 0, c.code), 1015, 20240105L));
  }
}

// `n` minute bars of one day from `hhmm` on, each with volume 1000 (10 lots).
std::vector<klinetest::Minute> Session(uint32_t hhmm, int n) {
  std::vector<klinetest::Minute> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({2401050000u + hhmm, 1000, 1000, 1000, 1000, 1000});
    hhmm = hhmm % 100 == 59 ? hhmm + 41 : hhmm + 1;
  }
  return out;
}

TEST_F(StockTest, DaySlotsOf1115KeepOneSessionAlignedToTheOpen) {
  Quote(1, "600000", 5);
  MarketPeriodInfo info;
  ASSERT_NE(MarketInfoV2::GetInstance()->GetMarketPeriod(info, MarketCode(1, "600000")), 0);
  ASSERT_FALSE(info.periods.empty());
  const int total = info.totalMinutes;
  const uint32_t open = static_cast<uint32_t>(info.periods.front().startTime);
  ASSERT_GT(total, 10);

  struct Case {
    const char* name;
    std::vector<klinetest::Minute> bars;
    size_t kept;
    uint32_t firstTime;
    uint64_t firstVolume;
  } cases[] = {
      {"a whole session fits", Session(open, total), static_cast<size_t>(total), open, 10},
      // Five bars before the open fold into the open's bar when it traded nothing.
      {"early bars fold into the open", Session(open - 5, total + 5), static_cast<size_t>(total), open, 50},
      {"no bar at the open: nothing", Session(open + 1, total + 3), 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<klinetest::Minute> bars = c.bars;
    if (std::string(c.name) == "early bars fold into the open") bars[5].volume = 0;
    const uint16_t id = K()->RequestQuoteMt_H(1, MarketCode(1, "600000"), 20240105, 2);
    ASSERT_NE(id, 0) << c.name;
    notices_.clear();
    ASSERT_TRUE(Resolve(1115, Body1115(20240105, 1, "600000", bars), id * 256 + 2)) << c.name;
    std::vector<tagQuoteKLine> slot;
    K()->GetMLineData_H(slot, MarketCode(1, "600000"), 1);  // slot k - 1
    ASSERT_EQ(slot.size(), c.kept) << c.name;
    if (c.kept) {
      EXPECT_EQ(static_cast<uint32_t>(slot[0].date) % 10000, c.firstTime) << c.name;
      EXPECT_EQ(slot[0].volume, c.firstVolume) << c.name;
    }
    EXPECT_EQ(Notices(1015), 1u) << c.name;
    K()->DeleteKLineData(MarketCode(1, "600000"));
  }
  // A day number past the slots stores the trend line, fills no slot and fails.
  const uint16_t id = K()->RequestQuoteMt_H(1, MarketCode(1, "600000"), 20240105, 1);
  ASSERT_NE(id, 0);
  EXPECT_FALSE(Resolve(1115, Body1115(20240105, 1, "600000", Session(open, 3)), (id * 256 + 9)));
  std::vector<tagQuoteKLine> trend;
  EXPECT_TRUE(K()->GetTrendLine(trend, MarketCode(1, "600000"), 20240105));
  EXPECT_EQ(trend.size(), 3u);
}

TEST_F(StockTest, Answer1015DecodesTheFirstGroup) {
  Quote(1, "600000", 5);
  const int32_t key = CCovertMarket::ConvertMarketToInt("600000", static_cast<char>(1));
  vrq_enc::MinuteGroup g{key, false, false, false, {}};
  for (uint32_t i = 0; i < 3; ++i) {
    vrq::MinuteBarItem b{};
    b.stamp = vrq::MinuteStamp(20240105, 931 + i);
    b.open = 1000, b.high = 1010, b.low = 990, b.close = 1005;
    b.extra = b.close * 10;
    for (auto& q : b.quantity) q = CBigInt::Encode(int64_t(500));
    b.number1 = b.low + 2, b.number2 = b.high - 2;
    g.bars.push_back(b);
  }
  const Bytes packed = vrq_enc::Frame(vrq_enc::KLineGroups({g}), false);
  klinetest::BodyWriter w;
  w.U32(static_cast<uint32_t>(key)).U32(20240105).U32(static_cast<uint32_t>(packed.size()));
  w.b.insert(w.b.end(), packed.begin(), packed.end());
  const uint16_t id = QuoteCenter::GetInstance()->RequestTrendLine(42, MarketCode(1, "600000"), 20240105, 0);
  ASSERT_TRUE(Resolve(1015, w.b, id));
  std::vector<tagQuoteKLine> bars;
  ASSERT_TRUE(K()->GetTrendLine(bars, MarketCode(1, "600000"), 20240105));
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].volume, 5u) << "category 5: lots of 100";
  EXPECT_EQ(posted_.back(), std::make_tuple(42L, 1015, 20240105L));
  EXPECT_EQ(std::get<1>(notices_.back()), 1015);
}

TEST_F(StockTest, TrendErrorsShowTheMultiChartNotice) {
  const uint16_t id = QuoteCenter::GetInstance()->RequestTrendLine(42, MarketCode(1, "600000"), 20240105, 0);
  for (uint16_t type : {1061, 1115, 1065}) {
    QuoteRecvError e;
    e.packetType = type;
    e.requestId = id;
    e.errorKind = type;
    QuoteCenter::GetInstance()->QuoteRecvErrProc(0, reinterpret_cast<intptr_t>(&e));
  }
  EXPECT_EQ(noData_, (std::vector<int>{1061, 1115}));
  EXPECT_EQ(registered_.count(id), 1u) << "the registration stays";
}

}  // namespace
