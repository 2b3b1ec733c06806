// Futures history continued across contracts: 1170 and 1070 requests, answers 1170/1071 into the disk
// cache and 1070 into the month statistics, hostile answers dropped and the request records pruned.
#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "KLineMoreAnswers.h"

namespace {

using klinetest::Bytes;
using klinetest::ContinueBar;
using klinetest::KLineTest;
using klinetest::Sent;

class ContinueTest : public KLineTest {
 protected:
  ContinueTest() {
    GetRequestKLineNeighbours().innerVersion = [] { return 7; };
    GetRequestKLineNeighbours().supportHistoryContinue = [] { return true; };
  }
  bool Resolve(int type, const Bytes& body, int32_t requestId, uint16_t count = 1) {
    QuoteRecvPacket p = Packet(type, body, requestId, 6);
    p.count = count;
    switch (type) {
      case 1170: return K()->ResolvePacket1170(&p);
      case 1071: return K()->ResolvePacket1071(&p);
      default: return K()->ResolvePacket1070(&p);
    }
  }
  static std::string Text(const Sent& s, size_t at) {
    const size_t n = s.packet.at(at) | s.packet.at(at + 1) << 8;
    return std::string(s.packet.begin() + static_cast<std::ptrdiff_t>(at + 2),
                       s.packet.begin() + static_cast<std::ptrdiff_t>(at + 2 + n));
  }
};

TEST_F(ContinueTest, RequestsAreLaidOutFieldByField) {
  const uint16_t id = K()->SendRequest1170(9, CodePeriod(113, 7, "rb2405"), 700, 5, 123, 20240103);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& a = sent_[0];
  EXPECT_EQ(a.packetType, 1170);
  EXPECT_EQ(a.tag, id);
  EXPECT_EQ(a.serverType, QUOTE_SERVER_HISTORY);
  EXPECT_EQ(a.U32(10), id);
  EXPECT_EQ(a.packet.size(), 14u + 28 + 6);
  EXPECT_EQ(Bytes(a.packet.begin() + 14, a.packet.begin() + 24), (Bytes{1, 0, 1, 7, 0, 0, 0, 0, 7, 2}));
  EXPECT_EQ(a.U32(24), 0u) << "the start time goes out as 0";
  EXPECT_EQ(a.U32(28), 20240103u);
  EXPECT_EQ(a.U32(32), 700u);
  EXPECT_EQ(a.U32(36), 113u);
  EXPECT_EQ(Text(a, 40), "rb2405");

  const uint16_t id2 = K()->SendRequest1070(9, CodePeriod(113, 7, "rb2405"));
  ASSERT_EQ(sent_.size(), 2u);
  const Sent& b = sent_[1];
  EXPECT_EQ(b.packetType, 1070);
  EXPECT_EQ(b.tag, id2);
  EXPECT_EQ(Bytes(b.packet.begin() + 14, b.packet.begin() + 22), (Bytes{1, 0, 0, 7, 0, 0, 0, 0}));
  EXPECT_EQ(b.U32(22), 113u);
  EXPECT_EQ(Text(b, 26), "rb2405");
  EXPECT_EQ(b.packet.size(), 14u + 14 + 6);

  // Only futures trading markets; 1070 needs a code.
  EXPECT_EQ(K()->SendRequest1170(9, CodePeriod(1, 7, "600000"), 1, 2, 0, 0), 0);
  EXPECT_EQ(K()->SendRequest1070(9, CodePeriod(1, 7, "600000")), 0);
  EXPECT_EQ(K()->SendRequest1070(9, CodePeriod(113, 7, "")), 0);
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(ContinueTest, ASeparateHistoryAsksFor1070And1170ThenTheStatisticsArrive) {
  QuoteCenter::GetInstance()->RequestQuoteKLine_H(5, CodePeriod(113, 7, "rb2405"), false, 500);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].packetType, 1070);
  EXPECT_EQ(sent_[1].packetType, 1170);
  EXPECT_EQ(sent_[1].U32(32), 500u);
  ASSERT_TRUE(Resolve(1070,
                      klinetest::Body1070({{"rb888", "rb2405", 20240301, 20240331},
                                           {"rb888", "rb2401", 20240201, 20240305},
                                           {"rb888", "rb2310", 0, 20240105}}),
                      sent_[0].tag));
  const auto info = K()->Get1070HistoryDayKLineInfo(MarketCode(113, "rb2405"));
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0].code, "rb2405");
  EXPECT_EQ(info[0].lastDate, 20240331);
  EXPECT_EQ(info[1].lastDate, 20240300) << "the newer contract's start less one, as a plain number";
  EXPECT_EQ(info[2].lastDate, 20240105) << "kept: it lies below 20240201";
  EXPECT_EQ(info[2].market, 113);
  EXPECT_EQ(notices_.back(), std::make_tuple(CodePeriod(113, 7, "rb2405"), 1070, 0L));
  // Known now: the next request sends no 1070; the answer's id is forgotten.
  sent_.clear();
  QuoteCenter::GetInstance()->RequestQuoteKLine_H(5, CodePeriod(113, 7, "rb2405"), false, 500);
  for (const Sent& s : sent_) EXPECT_NE(s.packetType, 1070);
  EXPECT_FALSE(Resolve(1070, klinetest::Body1070({}), 1025)) << "an id that was not asked";
}

TEST_F(ContinueTest, Answers1170And1071FillTheDiskCache) {
  const ContinueBar bar{20240103, 20240101, 3500, 3550, 3480, -3520, 100, 200000, 3510, 55, 66};
  const uint16_t id = K()->SendRequest1170(9, CodePeriod(113, 8, "rb2405"), 700, 2, 0, 0);
  ASSERT_TRUE(Resolve(1170, klinetest::Body1170(8, 113, "rb888", {bar}), id));
  const std::vector<tagQuoteKLine>& saved = CKLineData::GetInstance()->ReadKLineData(CodePeriod(113, 8, "rb888"));
  ASSERT_EQ(saved.size(), 1u);
  const tagQuoteKLine& b = saved[0];
  EXPECT_EQ(b.date, 20240103);
  EXPECT_EQ(b.firstDate, 20240101);
  EXPECT_EQ(b.stamp, 20240103180000u);
  EXPECT_EQ(b.close, -3520.f) << "prices are signed";
  EXPECT_EQ(b.high, 3550.f);
  EXPECT_EQ(b.prevClose, 7.f);
  EXPECT_EQ(b.prevSettlement, 8.f);
  EXPECT_EQ(b.settlement, 3510.f);
  EXPECT_EQ(b.average, 3510.f);
  EXPECT_EQ(b.openInterest, 55u);
  EXPECT_EQ(b.extraQuantity, 66u);
  EXPECT_EQ(CKLineData::GetInstance()->GetKLinePrecision(CodePeriod(113, 8, "rb888")), 2);
  EXPECT_EQ(CKLineData::GetInstance()->GetKLinePrevClose(CodePeriod(113, 8, "rb888")), 11u);
  // Announced under the code that was asked for.
  EXPECT_EQ(notices_.back(), std::make_tuple(CodePeriod(113, 8, "rb2405"), 1071, 0L));

  // 1071: day bars under the second text; an id nobody asked for is announced under market 0.
  ASSERT_TRUE(Resolve(1071, klinetest::Body1071(113, "rb2401", {bar}), 4321));
  const std::vector<tagQuoteKLine>& day = CKLineData::GetInstance()->ReadKLineData(CodePeriod(113, 7, "rb2401"));
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].date, 20240103);
  EXPECT_EQ(day[0].firstDate, 20240103);
  EXPECT_EQ(day[0].extraQuantity, 66u);
  EXPECT_EQ(day[0].openInterest, 55u);
  EXPECT_EQ(notices_.back(), std::make_tuple(CodePeriod(0, 7, ""), 1071, 0L));
  EXPECT_EQ(K()->ContinueRequestsPendingForTest(), 0u) << "answered requests are forgotten";
}

TEST_F(ContinueTest, HostileContinueAnswersAreDropped) {
  const ContinueBar bar{20240103, 20240101, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const Bytes whole1170 = klinetest::Body1170(7, 113, "rb2405", {bar});
  const Bytes whole1071 = klinetest::Body1071(113, "rb2405", {bar});
  const uint16_t asked = K()->SendRequest1070(9, CodePeriod(113, 7, "rb2405"));
  struct Case {
    int type;
    Bytes body;
    uint16_t count;
    const char* why;
  } cases[] = {
      {1170, Bytes(whole1170.begin(), whole1170.begin() + 20), 1, "head cut short"},
      {1170, whole1170, 0, "a zero count field"},
      {1170, {}, 1, "no body"},
      {1071, Bytes(whole1071.begin(), whole1071.begin() + 30), 1, "second text cut short"},
      {1070, klinetest::Body1070({{"a", "b", 1, 2}}, 3), 1, "fewer records than counted"},
      {1070, Bytes{0, 0, 0, 0, 1, 0, 0xFF, 0xFF, 'x'}, 1, "text past the body"},
      {1070, Bytes{0, 0, 0}, 1, "head cut short"},
  };
  for (const Case& c : cases) {
    notices_.clear();
    EXPECT_FALSE(Resolve(c.type, c.body, asked, c.count)) << c.type << ": " << c.why;
    EXPECT_TRUE(notices_.empty()) << c.type << ": " << c.why;
  }
  EXPECT_TRUE(K()->Get1070HistoryDayKLineInfo(MarketCode(113, "rb2405")).empty());
  // Records the body cannot hold save nothing; the answer is still announced.
  ASSERT_TRUE(Resolve(1170, klinetest::Body1170(7, 113, "rb2405", {bar}, 65535), 1));
  EXPECT_TRUE(CKLineData::GetInstance()->ReadKLineData(CodePeriod(113, 7, "rb2405")).empty());
}

}  // namespace
