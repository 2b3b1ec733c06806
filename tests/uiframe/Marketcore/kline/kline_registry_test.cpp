#include <gtest/gtest.h>

#include "KLineFixture.h"

namespace {

using klinetest::Bar;
using klinetest::KLineTest;

const CodePeriod kKey(113, 7, "rb2405");

TEST_F(KLineTest, HistoryEndIsSetOnlyByAShortAnswerToTheRecordedRequest) {
  struct Case {
    const char* name;
    int recordedId, answerId, asked, returned;
    bool end;
  } cases[] = {
      {"as many as asked", 1100, 1100, 300, 300, false},
      {"one fewer", 1100, 1100, 300, 299, true},
      {"more than asked", 1100, 1100, 300, 301, false},
      {"stale id", 1101, 1100, 300, 0, false},
      // Answers carry the id's low 16 bits.
      {"id in 16 bits", 0x10000 + 1100, 1100, 300, 5, true},
  };
  for (const Case& c : cases) {
    CRequestKLineData::ResetForTest();
    EXPECT_FALSE(K()->IsReqHistoryKLineEnd(kKey)) << c.name;  // no record
    K()->RecordHisKLineReq(kKey, c.recordedId, 77, c.asked);
    K()->CalHistoryKLineEnd(kKey, c.answerId, c.returned);
    EXPECT_EQ(K()->IsReqHistoryKLineEnd(kKey), c.end) << c.name;
  }
  // A new request clears the end again; an unknown key is left alone.
  K()->RecordHisKLineReq(kKey, 1200, 77, 10);
  EXPECT_FALSE(K()->IsReqHistoryKLineEnd(kKey));
  K()->CalHistoryKLineEnd(CodePeriod(113, 8, "rb2405"), 1200, 0);
  EXPECT_EQ(K()->HisKLineReqCount(), 1u);
}

TEST_F(KLineTest, AStaleAnswerAfterASecondRequestChangesNothingAcrossTheIdWrap) {
  K()->SetRequestCounterForTest(65534);
  EXPECT_EQ(K()->NextRequestId(), 65535);
  const uint16_t first = 65535;
  K()->RecordHisKLineReq(kKey, first, 1, 300);
  const uint16_t second = K()->NextRequestId();
  EXPECT_EQ(second, 1025);  // never an id the answers take for a foreign request
  K()->RecordHisKLineReq(kKey, second, 1, 300);
  K()->CalHistoryKLineEnd(kKey, first, 10);
  EXPECT_FALSE(K()->IsReqHistoryKLineEnd(kKey));
  K()->CalHistoryKLineEnd(kKey, second, 10);
  EXPECT_TRUE(K()->IsReqHistoryKLineEnd(kKey));
}

TEST_F(KLineTest, AShortAnswerServesTheRequesterOnceMore) {
  // The repeated request finds the key ended and sends nothing more: one packet in all.
  const CodePeriod key(113, 5, "rb2405");
  EXPECT_NE(K()->RequestHisKLine(42, key, 300, 6), 0);
  ASSERT_EQ(sent_.size(), 1u);
  klinetest::AnswerHead head;
  head.period = 5;
  std::vector<tagQuoteKLine> bars = {Bar(2401031400, 10), Bar(2401031500, 11)};
  ASSERT_TRUE(Answer(1065, klinetest::EncodeHistoryAnswer(1065, head, bars), sent_[0].tag));
  EXPECT_TRUE(K()->IsReqHistoryKLineEnd(key));
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(KLineTest, AssistVersionsRunFromOneTo999998AndWrapToOne) {
  const MarketCode c(113, "rb2405");
  EXPECT_EQ(K()->GetAssistMLineDataVersion(c), 0);
  for (int i = 0; i < 999998; ++i) K()->BumpAssistMLineVersion(c);
  EXPECT_EQ(K()->GetAssistMLineDataVersion(c), 999998);
  K()->BumpAssistMLineVersion(c);
  EXPECT_EQ(K()->GetAssistMLineDataVersion(c), 1);
}

TEST_F(KLineTest, AssistMinuteRequestsAreThrottledToOneInSixSeconds) {
  const MarketCode c(113, "rb2405");
  struct Step {
    int64_t now;
    bool allowed;
  } steps[] = {{1000, true}, {1005, false}, {1006, true}, {1007, false}, {900, false}, {1012, true}};
  for (const Step& s : steps) {
    now_ = s.now;
    EXPECT_EQ(K()->AllowAssistMLineRequest(c), s.allowed) << s.now;
  }
}

TEST_F(KLineTest, TradingDayChangeMarksOnlyTheServersMarketsStale) {
  // Request each key once so it has a cleared stale flag; a stale key asks for everything again.
  const CodePeriod futures(113, 5, "rb2405"), overseas(61, 5, "CL"), stock(0, 5, "600000");
  // The first answer is as long as asked, so the history has not ended.
  for (const CodePeriod* k : {&futures, &overseas}) K()->RequestHisKLine(1, *k, 40, 6);
  klinetest::AnswerHead head;
  head.period = 5;
  std::vector<tagQuoteKLine> bars;
  for (uint32_t i = 0; i < 40; ++i) bars.push_back(Bar(2401030901 + i, 10));
  ASSERT_TRUE(Answer(1065, klinetest::EncodeHistoryAnswer(1065, head, bars), sent_[0].tag));
  const auto countAsked = [&] {
    sent_.clear();
    K()->RequestHisKLine(1, futures, 100, 6);
    return sent_.empty() ? 0u : sent_.back().U32(14 + 18);
  };
  EXPECT_EQ(countAsked(), 60u);  // 100 less the 40 held
  for (int server : {7, 4, 5}) {
    K()->SetTradeDayChange(server);
    EXPECT_EQ(countAsked(), 60u) << server;
  }
  K()->SetTradeDayChange(8);
  EXPECT_EQ(countAsked(), 100u);
  EXPECT_EQ(countAsked(), 60u);  // the flag is cleared by that request
  (void)stock;
}

TEST_F(KLineTest, DeletingACodeLeavesCustomPeriodsAndOtherCodes) {
  const MarketCode rb(113, "rb2405"), hc(113, "hc2405");
  for (const MarketCode* c : {&rb, &hc}) {
    for (int p : {1, 5, 7, 9}) K()->MergeHistory(CodePeriod(c->market, p, c->code), {Bar(20240102, 1)});
    K()->MergeHistory(CodePeriod(c->market, 1005, c->code), {Bar(20240102, 1)});
    K()->StoreTodayBars(CodePeriod(c->market, 1, c->code), {Bar(2401020901, 1)});
    K()->StoreTrendLine(*c, 20240102, {Bar(2401020901, 1)});
    K()->StoreMLine(*c, {Bar(2401020901, 1)});
    K()->Store1070Info(*c, {{c->market, c->code, 20240101}});
  }
  EXPECT_TRUE(K()->DeleteKLineData(rb));
  std::vector<tagQuoteKLine> out;
  for (int p : {1, 5, 7, 9}) EXPECT_FALSE(K()->HasKLineData(CodePeriod(113, p, "rb2405"))) << p;
  EXPECT_TRUE(K()->HasKLineData(CodePeriod(113, 1005, "rb2405")));
  EXPECT_FALSE(K()->GetTrendLine(out, rb, 20240102));
  EXPECT_FALSE(K()->GetMLineData(out, rb));
  EXPECT_FALSE(K()->GetKLineData_T(out, CodePeriod(113, 1, "rb2405")));
  EXPECT_TRUE(K()->Need1070Info(rb));
  for (int p : {1, 5, 7, 9, 1005}) EXPECT_TRUE(K()->HasKLineData(CodePeriod(113, p, "hc2405"))) << p;
  EXPECT_TRUE(K()->GetTrendLine(out, hc, 20240102));
  EXPECT_TRUE(K()->GetMLineData(out, hc));
  EXPECT_FALSE(K()->Need1070Info(hc));
}

TEST_F(KLineTest, ListBookkeepingAndCodeTexts) {
  const MarketCode rb(113, "rb2405"), main(113, "rbm");
  EXPECT_TRUE(K()->Need1070Info(rb));
  EXPECT_FALSE(K()->Need1070Info(MarketCode(61, "CL")));  // not a futures trading market
  EXPECT_FALSE(K()->NeedCrossPeriodList(main));
  continuous_.insert(main);
  EXPECT_TRUE(K()->NeedCrossPeriodList(main));
  K()->StoreCrossPeriodList(main, {{113, "rb2401", 20231201, "", ""}});
  EXPECT_FALSE(K()->NeedCrossPeriodList(main));
  EXPECT_TRUE(K()->NeedAssistKLine(rb));
  K()->Store1070Info(rb, {{113, "rb2405", 20240101}, {113, "rb2401", 20231201}, {114, "rb2405", 1}});
  const std::vector<MarketCode> linked = K()->GetLinkedCodes(rb);
  ASSERT_EQ(linked.size(), 2u);
  EXPECT_EQ(linked[0], MarketCode(113, "rb2401"));
  EXPECT_EQ(linked[1], MarketCode(114, "rb2405"));

  struct Text {
    const char* text;
    MarketCode code;
  } texts[] = {{"113|rb2405", {113, "rb2405"}}, {"113|a|b", {}}, {"rb2405", {}}, {"x|rb", {}}, {"70000|rb", {}}};
  for (const Text& t : texts) EXPECT_EQ(CRequestKLineData::ParseMarketCodeText(t.text, '|'), t.code) << t.text;

  // The separate history cache holds day-and-longer bars of single contracts when continuation is on.
  GetRequestKLineNeighbours().supportHistoryContinue = [] { return true; };
  EXPECT_TRUE(K()->IsHisKLineSeparate(CodePeriod(113, 7, "rb2405")));
  EXPECT_FALSE(K()->IsHisKLineSeparate(CodePeriod(113, 5, "rb2405")));
  EXPECT_FALSE(K()->IsHisKLineSeparate(CodePeriod(113, 7, "rbm")));
  EXPECT_FALSE(K()->IsHisKLineSeparate(CodePeriod(61, 7, "CL")));
}

}  // namespace
