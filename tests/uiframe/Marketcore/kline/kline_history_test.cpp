#include <gtest/gtest.h>

#include "KLineFixture.h"

namespace {

using klinetest::AnswerHead;
using klinetest::Bar;
using klinetest::Bytes;
using klinetest::EncodeHistoryAnswer;
using klinetest::KLineTest;
using klinetest::Sent;
using K = CRequestKLineData;

std::vector<tagQuoteKLine> MinuteBars(int n, uint32_t first = 2401020901) {
  std::vector<tagQuoteKLine> bars;
  for (int i = 0; i < n; ++i) bars.push_back(Bar(first + static_cast<uint32_t>(i), 10));
  return bars;
}

class HistoryTest : public KLineTest {
 protected:
  // Asks, then answers with `held` bars as long as asked, so the key holds them and has not ended.
  void Hold(const CodePeriod& key, const std::vector<tagQuoteKLine>& held) {
    sent_.clear();
    ASSERT_NE(K()->RequestHisKLine(1, key, static_cast<int>(held.size()), 6), 0);
    AnswerHead h;
    h.period = key.period;
    h.market = key.market;
    h.code = key.code;
    ASSERT_TRUE(Answer(1065, EncodeHistoryAnswer(1065, h, held), sent_.back().tag));
    sent_.clear();
  }
};

TEST_F(HistoryTest, RequestPacketIsLaidOutFieldByField) {
  ASSERT_EQ(K()->SendRequest1065(9, CodePeriod(113, 5, "rb2405"), 700, 8, 0, 2401031500u, 6), 1025);
  ASSERT_EQ(sent_.size(), 1u);
  const Sent& s = sent_[0];
  EXPECT_EQ(s.packet.size(), 58u);
  EXPECT_EQ(s.packetType, 1065);
  EXPECT_EQ(s.tag, 1025);
  EXPECT_EQ(s.serverType, 6);
  const Bytes want = {
      44, 0, 0, 0, 0x29, 0x04,  // body length, type
  };
  EXPECT_EQ(Bytes(s.packet.begin(), s.packet.begin() + 6), want);
  EXPECT_EQ(s.U32(10), 1025u);  // request id
  const Bytes body = {2, 0, 1, 1, 0, 0, 0, 0, 5, 8, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(s.packet.begin() + 14, s.packet.begin() + 28), body);
  EXPECT_EQ(s.U32(28), 2401031500u);
  EXPECT_EQ(s.U32(32), 700u);
  EXPECT_EQ(s.U32(36), 113u);
  EXPECT_EQ(s.packet[40], 16);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.packet.data() + 42)), "rb2405");
  // Day periods ask for record kind 4, 1072 for kind 1; an empty code sends nothing.
  K()->SendRequest1065(9, CodePeriod(113, 7, "rb2405"), 1, 2, 0, 0, 6);
  K()->SendRequest1072(9, CodePeriod(113, 9, "rb2405"), 1, 2, 0, 0, 6);
  EXPECT_EQ(sent_[1].packet[14], 4);
  EXPECT_EQ(sent_[2].packet[14], 1);
  EXPECT_EQ(sent_[2].packetType, 1072);
  EXPECT_EQ(K()->SendRequest1065(9, CodePeriod(113, 7, ""), 1, 2, 0, 0, 6), 0);
  EXPECT_EQ(sent_.size(), 3u);
}

TEST_F(HistoryTest, HowManyBarsToAskForFollowsTheCache) {
  struct Case {
    const char* name;
    int period, held;
    uint32_t heldFrom;
    int count;
    bool sends;
    int kind;
    uint32_t end, number;
  } cases[] = {
      {"nothing held", 5, 0, 0, 1000, true, 2, 0, 1000},
      {"minute bars", 5, 300, 2401031458, 1000, true, 8, 2401031459, 700},
      {"day bars", 7, 300, 20240102, 1000, true, 5, 20240103, 700},
      {"one bar held", 5, 1, 2401031459, 1000, true, 2, 0, 999},
      {"enough held", 5, 300, 2401031459, 300, false, 0, 0, 0},
      {"past 6000", 5, 5000, 2401031458, 8000, true, 8, 2401031459, 1002},
      {"6000 held", 5, 6000, 2401031459, 8000, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CRequestKLineData::ResetForTest();
    CKLineData::ClearAllForTest();
    const CodePeriod key(113, c.period, std::string("c") + std::to_string(c.held) + "_" + std::to_string(c.period));
    if (c.held > 0) Hold(key, MinuteBars(c.held, c.heldFrom));
    notices_.clear();
    sent_.clear();
    const uint16_t id = K()->RequestHisKLine(3, key, c.count, 6);
    EXPECT_EQ(id != 0, c.sends) << c.name;
    if (!c.sends) {
      EXPECT_TRUE(sent_.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(sent_.size(), 1u) << c.name;
    EXPECT_EQ(sent_[0].packet[23], c.kind) << c.name;
    EXPECT_EQ(sent_[0].U32(28), c.end) << c.name;
    EXPECT_EQ(sent_[0].U32(32), c.number) << c.name;
  }
}

TEST_F(HistoryTest, EnoughHeldAnnouncesTheKeyAtOnce) {
  const CodePeriod key(113, 5, "rb2405");
  Hold(key, MinuteBars(10));
  notices_.clear();
  EXPECT_EQ(K()->RequestHisKLine(3, key, 10, 6), 0);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(std::get<1>(notices_[0]), 1060);
}

TEST_F(HistoryTest, AnswersAreSavedMergedAndAnnounced) {
  const CodePeriod key(113, 5, "rb2405");
  const uint16_t id = K()->RequestHisKLine(3, key, 5, 6);
  AnswerHead h;
  h.period = 5;
  h.ref1 = 11;
  h.ref2 = 22;
  h.ref3 = 33;
  h.precision = 1;
  std::vector<tagQuoteKLine> bars = MinuteBars(5);
  bars[0].average = 1234;  // field 72: second price is a tenth of it
  bars[0].close = 36000;
  bars[1].close = 36010;
  ASSERT_TRUE(Answer(1065, EncodeHistoryAnswer(1065, h, bars), id));
  std::vector<tagQuoteKLine> held;
  ASSERT_TRUE(K()->GetKLineData_H(held, key));
  ASSERT_EQ(held.size(), 5u);
  EXPECT_FLOAT_EQ(held[0].average, 1234);
  EXPECT_FLOAT_EQ(held[0].settlement, 123.4f);
  EXPECT_FLOAT_EQ(held[1].average, 0);
  EXPECT_FLOAT_EQ(held[1].settlement, 36010);
  EXPECT_EQ(held[0].stamp, 20240102090100u);
  EXPECT_EQ(CKLineData::GetInstance()->ReadKLineData(key).size(), 5u);
  EXPECT_EQ(CKLineData::GetInstance()->GetKLinePrecision(key), 1);
  EXPECT_EQ(CKLineData::GetInstance()->GetKLinePrevClose(key), 11u);
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.back(), std::make_tuple(key, 1060, 0L));
}

TEST_F(HistoryTest, DayRecordsOf1065And1072TakeTheirTimeFromDifferentFields) {
  std::vector<tagQuoteKLine> bars = {Bar(20240105, 3600)};
  bars[0].firstDate = 20240104;
  bars[0].settlement = 3590;
  bars[0].prevClose = 3580;
  bars[0].prevSettlement = 3570;
  bars[0].openInterest = 77;
  bars[0].extraQuantity = 88;
  AnswerHead h;
  for (int type : {1065, 1072}) {
    const CodePeriod key(113, 7, type == 1065 ? "a" : "b");
    h.code = key.code;
    std::vector<tagQuoteKLine> sent = bars;
    if (type == 1065) sent[0].firstDate = sent[0].date;  // 1065 carries one time, A
    ASSERT_TRUE(Answer(type, EncodeHistoryAnswer(type, h, sent), 2000));
    std::vector<tagQuoteKLine> held;
    ASSERT_TRUE(K()->GetKLineData_H(held, key)) << type;
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].date, 20240105) << type;
    EXPECT_EQ(held[0].firstDate, type == 1065 ? 20240105 : 20240104) << type;
    EXPECT_FLOAT_EQ(held[0].settlement, 3590);
    EXPECT_FLOAT_EQ(held[0].average, 3590);
    EXPECT_FLOAT_EQ(held[0].prevClose, 3580);
    EXPECT_FLOAT_EQ(held[0].prevSettlement, 3570);
    EXPECT_EQ(held[0].openInterest, 77u);
    EXPECT_EQ(held[0].extraQuantity, 88u);
  }
}

TEST_F(HistoryTest, AForeignAnswerIsAnnouncedButNotKept) {
  const CodePeriod key(113, 5, "rb2405");
  AnswerHead h;
  h.period = 5;
  ASSERT_TRUE(Answer(1065, EncodeHistoryAnswer(1065, h, MinuteBars(3)), 900));
  std::vector<tagQuoteKLine> held;
  EXPECT_FALSE(K()->GetKLineData_H(held, key));
  EXPECT_TRUE(CKLineData::GetInstance()->ReadKLineData(key).empty());
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(std::get<1>(notices_[0]), 1060);
}

TEST_F(HistoryTest, OlderHistoryIsPrependedAndOverlapDropped) {
  const CodePeriod key(113, 7, "rb2405");
  std::vector<tagQuoteKLine> held;
  for (uint32_t d = 20240105; d <= 20240110; ++d) held.push_back(Bar(d, 1));
  K()->MergeHistory(key, held);
  std::vector<tagQuoteKLine> older;
  for (uint32_t d = 20240101; d <= 20240108; ++d) older.push_back(Bar(d, 2));
  K()->MergeHistory(key, older);
  std::vector<tagQuoteKLine> out;
  ASSERT_TRUE(K()->GetKLineData_H(out, key));
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[0].date, 20240101);
  EXPECT_EQ(out[3].date, 20240104);
  EXPECT_FLOAT_EQ(out[4].close, 1);  // 20240105 kept from the held bars
  // Newer or equal bars change nothing; minute times past 2^31 compare unsigned.
  K()->MergeHistory(key, {Bar(20240111, 3)});
  ASSERT_TRUE(K()->GetKLineData_H(out, key));
  EXPECT_EQ(out.size(), 10u);
  const CodePeriod minutes(113, 5, "rb2405");
  K()->MergeHistory(minutes, MinuteBars(2, 2401031400));
  K()->MergeHistory(minutes, MinuteBars(2, 2312291400));
  ASSERT_TRUE(K()->GetKLineData_H(out, minutes));
  EXPECT_EQ(out.size(), 4u);
}

TEST_F(HistoryTest, HostileAnswersAreDroppedWhole) {
  AnswerHead h;
  h.period = 5;
  const Bytes good = EncodeHistoryAnswer(1065, h, MinuteBars(3));
  struct Case {
    const char* name;
    Bytes body;
  } cases[] = {
      {"empty", {}},
      {"short head", Bytes(good.begin(), good.begin() + 51)},
      {"short record", Bytes(good.begin(), good.end() - 1)},
      {"negative count", [&] {
         Bytes b = good;
         b[3] = 0xFF;
         b[4] = 0xFF;
         return b;
       }()},
      {"count past the body", [&] {
         Bytes b = good;
         b[3] = 0xFF;
         b[4] = 0x7F;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    for (int type : {1065, 1072}) EXPECT_FALSE(Answer(type, c.body, 2000)) << c.name << " " << type;
  }
  std::vector<tagQuoteKLine> held;
  EXPECT_FALSE(K()->GetKLineData_H(held, CodePeriod(113, 5, "rb2405")));
  EXPECT_TRUE(notices_.empty());
  // A code field without a terminator is read as its 16 bytes at most.
  Bytes unterminated = good;
  for (size_t i = 36; i < 52; ++i) unterminated[i] = 'x';
  EXPECT_TRUE(Answer(1065, unterminated, 2000));
  EXPECT_TRUE(K()->GetKLineData_H(held, CodePeriod(113, 5, std::string(16, 'x'))));
}

TEST_F(HistoryTest, TheQuoteCenterRoutesRequestsAndAnswers) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  const CodePeriod key(113, 5, "rb2405");
  c->RequestQuoteKLine_H(5, key, false, 3);
  ASSERT_EQ(sent_.size(), 1u);
  AnswerHead h;
  h.period = 5;
  const Bytes body = EncodeHistoryAnswer(1065, h, MinuteBars(3));
  c->Dispatch(Packet(1065, body, sent_[0].tag, 6));
  EXPECT_TRUE(c->HasKLineData(key));
  std::vector<tagQuoteKLine> out;
  std::vector<QuoteContinueItem> items;
  ASSERT_TRUE(c->GetKLineData(out, key, items));
  EXPECT_EQ(out.size(), 3u);
  // Reconnection forgets the request records, not the bars.
  c->ResetKLineData(QUOTE_SERVER_HISTORY);
  EXPECT_EQ(K()->HisKLineReqCount(), 0u);
  EXPECT_TRUE(c->HasKLineData(key));
}

TEST_F(HistoryTest, ARestartServesCachedBarsBeforeTheServerAnswers) {
  const CodePeriod key(113, 5, "rb2405");
  Hold(key, MinuteBars(4));
  // A new process: fresh registries and an empty memory cache over the same files.
  CRequestKLineData::ResetForTest();
  CKLineData::ClearAllForTest();
  std::vector<tagQuoteKLine> out;
  ASSERT_TRUE(QuoteCenter::GetInstance()->GetKLineData_H(out, key));
  EXPECT_EQ(out.size(), 4u);
  // The first request after the restart asks afresh (the key is unknown to the registry).
  K()->RequestHisKLine(1, key, 10, 6);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].U32(32), 10u);
}

}  // namespace
