#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "KLinePushes.h"
#include "Marketcore/QuoteCenterKline.h"
#include "win/message.h"
#include "win/window.h"

namespace {

using klinetest::KLineTest;

// Message-only chart windows; PeekMessage collects what they were posted.
class ChartRegistryTest : public KLineTest {
 protected:
  ChartRegistryTest() {
    QuoteCenterKline::ReleaseInstance();
    QuoteCenterKline::SetIdCounterForTest(3000);
    // The registry's own notices, not the fixture's recorder.
    GetQuoteSubscriptionNeighbours().klineQuoteReceived = [](const CodePeriod& cp, int kind, long lParam) {
      QuoteCenterKline::GetInstance()->OnQuoteReceived(cp, kind, lParam);
    };
    GetRequestKLineNeighbours().cancelAndReRequest = [](int server, bool del) {
      QuoteCenterKline::GetInstance()->CancelAndReRequest(static_cast<QUOTE_TRANS_SERVER_TYPE>(server), del);
    };
    // The quote center's own window first, so the handle after the last chart window stays free.
    QuoteCenter::GetInstance();
    for (HWND& w : windows_) w = klinetest::MakeChartWindow();
  }
  ~ChartRegistryTest() override {
    for (HWND w : windows_) DestroyWindow(w);
    QuoteCenterKline::ReleaseInstance();
  }
  long Key(int i) const { return static_cast<long>(reinterpret_cast<intptr_t>(windows_[i])); }
  // (message, wParam, lParam) posted to window i since the last call.
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> Posted(int i) { return klinetest::Posted(windows_[i]); }
  static QuoteCenterKline* R() { return QuoteCenterKline::GetInstance(); }
  HWND windows_[3] = {};
};

TEST_F(ChartRegistryTest, TwoChartsOfOneKeyShareOneSubscription) {
  const CodePeriod key(113, 1, "rb2405");
  R()->RequestKlineData(Key(0), key, 20000);
  // 8542 subscription and 1065 history, both under the registry's first id.
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].packetType, 8542);
  EXPECT_EQ(sent_[0].U32(14 + 9), 3001u);  // subscriber id
  EXPECT_EQ(sent_[1].packetType, 1065);
  EXPECT_EQ(sent_[1].U32(14 + 18), 10000u);  // the count is capped
  EXPECT_EQ(R()->RequestIdOf(key), 3001);
  R()->RequestKlineData(Key(1), key, 300);
  R()->RequestKlineData(Key(1), key, 300);
  EXPECT_EQ(sent_.size(), 2u);  // nothing more sent
  EXPECT_EQ(R()->Registrants().at(key).size(), 2u);
  for (int i : {0, 1}) {
    const auto got = Posted(i);
    ASSERT_FALSE(got.empty()) << i;
    EXPECT_EQ(got.back(), std::make_tuple(static_cast<UINT>(WM_QUOTE_NOTIFY), WPARAM(10000), LPARAM(0))) << i;
  }
  // The last one leaving cancels the subscription (flag 0, tag 0).
  R()->OnD2DWindowHide(Key(0));
  EXPECT_EQ(sent_.size(), 2u);
  R()->OnD2DWindowHide(Key(1));
  ASSERT_EQ(sent_.size(), 3u);
  EXPECT_EQ(sent_[2].packetType, 8542);
  EXPECT_EQ(sent_[2].packet[14], 0);
  EXPECT_TRUE(R()->Registrants().empty());
}

TEST_F(ChartRegistryTest, ArrivingDataReachesEveryRegistrantOfTheKey) {
  const CodePeriod key(113, 5, "rb2405");
  R()->RequestKlineData(Key(0), key, 10);
  ASSERT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(Key(2) + 1))));
  R()->RequestKlineData(Key(2) + 1, CodePeriod(113, 2005, "rb2405"), 10);  // not a window: k - 1 gets it
  R()->RequestKlineData(Key(1), CodePeriod(113, 5, "hc2405"), 10);
  for (int i : {0, 1, 2}) Posted(i);
  R()->OnQuoteReceived(CodePeriod(113, 5, "rb2405"), 1060, 0);
  EXPECT_EQ(Posted(0).size(), 1u);
  EXPECT_EQ(Posted(2).size(), 1u);  // period 2005 (5 hours) takes 60-minute bars
  EXPECT_TRUE(Posted(1).empty());
}

TEST_F(ChartRegistryTest, AWindowSwitchingCodesKeepsItsIdAndSendsNoCancel) {
  R()->RequestKlineData(Key(0), CodePeriod(113, 1, "rb2405"), 10);
  sent_.clear();
  R()->RequestKlineData(Key(0), CodePeriod(113, 1, "hc2405"), 10);
  EXPECT_EQ(R()->RequestIdOf(CodePeriod(113, 1, "hc2405")), 3001);
  for (const auto& s : sent_) EXPECT_NE(s.packet[14], 0) << s.packetType;  // no unsubscribe
}

TEST_F(ChartRegistryTest, IdsWrapAfter300001) {
  QuoteCenterKline::SetIdCounterForTest(300000);
  R()->RequestKlineData(Key(0), CodePeriod(113, 1, "rb2405"), 10);
  R()->RequestKlineData(Key(1), CodePeriod(113, 1, "hc2405"), 10);
  EXPECT_EQ(R()->RequestIdOf(CodePeriod(113, 1, "rb2405")), 300001);
  EXPECT_EQ(R()->RequestIdOf(CodePeriod(113, 1, "hc2405")), 3001);
}

TEST_F(ChartRegistryTest, AMinuteLineGapRefreshesTheServerTypesCharts) {
  LoadUnits();
  QuoteCenter::GetInstance()->SetZdxVersionFromServerInfo(QUOTE_SERVER_DERURIR, 513);
  const CodePeriod minute(113, 0, "rb2405"), overseas(61, 0, "CL");
  R()->RequestKlineData(Key(0), minute, 0);
  R()->RequestKlineData(Key(2), overseas, 0);
  ASSERT_FALSE(sent_.empty());
  EXPECT_EQ(sent_[0].packetType, 8103);
  for (int i : {0, 2}) Posted(i);
  std::vector<unsigned> broadcasts;
  GetQuoteCenterNeighbours().mainViewWindow = [this] { return windows_[1]; };
  GetQuoteCenterNeighbours().postViewBroadcast = [&](HWND, unsigned command, long) {
    broadcasts.push_back(command);
    return 1;
  };
  // A push with a gap (index 5, one bar held) refreshes the futures server type's charts and broadcasts 52;
  // the other server type's chart is left alone.
  const klinetest::Bytes first = klinetest::Body(false, {{"rb2405", 1, 0, klinetest::Pack({2412160901})}});
  QuoteCenter::GetInstance()->Dispatch(Packet(8103, first, sent_[0].tag, QUOTE_SERVER_DERURIR));
  EXPECT_TRUE(broadcasts.empty());
  Posted(0);
  const klinetest::Bytes gap = klinetest::Body(false, {{"rb2405", 1, 5, klinetest::Pack({2412160910})}});
  QuoteCenter::GetInstance()->Dispatch(Packet(8103, gap, sent_[0].tag, QUOTE_SERVER_DERURIR));
  EXPECT_EQ(broadcasts, (std::vector<unsigned>{52}));
  const auto got = Posted(0);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(std::get<0>(got.back()), WM_KLINE_REFRESH);
  EXPECT_TRUE(Posted(2).empty());
  EXPECT_EQ(R()->Registrants().count(minute), 0u);
  EXPECT_EQ(R()->Registrants().count(overseas), 1u);
}

}  // namespace
