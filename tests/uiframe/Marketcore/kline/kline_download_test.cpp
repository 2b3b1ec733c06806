#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "Marketcore/QuoteDownloadManager.h"
#include "win/clock.h"

namespace {

using klinetest::Bar;
using klinetest::KLineTest;

class DownloadTest : public KLineTest {
 protected:
  DownloadTest() {
    pf::SetClock(&clock_);
    QuoteDownloadManager::ReleaseInstance();
  }
  ~DownloadTest() override {
    QuoteDownloadManager::ReleaseInstance();
    pf::SetClock(nullptr);
  }
  static QuoteDownloadManager* D() { return QuoteDownloadManager::GetInstance(); }
  // Answer of the history backend for the request just sent.
  void Finish(const CodePeriod& cp) {
    klinetest::AnswerHead h;
    h.period = cp.period;
    h.market = cp.market;
    h.code = cp.code;
    ASSERT_TRUE(Answer(1065, klinetest::EncodeHistoryAnswer(1065, h, {Bar(20240102, 1)}), sent_.back().tag,
                       QUOTE_SERVER_HISTORY_BACKEND));
  }
  pf::ManualClock clock_{1000000};
};

TEST_F(DownloadTest, OneRequestAtATimeWithATenSecondWait) {
  const CodePeriod a(113, 7, "rb2405"), b(113, 5, "hc2405");
  D()->AddDownloadCodePeriod(a, false);
  D()->AddDownloadCodePeriod(b, true);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].serverType, QUOTE_SERVER_HISTORY_BACKEND);
  EXPECT_EQ(sent_[0].U32(14 + 18), 0u);  // a day period without cached bars asks with count 0
  EXPECT_TRUE(D()->IsRequesting());
  clock_.Advance(5000);
  D()->RequestNextCode();
  EXPECT_EQ(sent_.size(), 1u);
  clock_.Advance(6000);  // 11 seconds: the front is asked again
  EXPECT_FALSE(D()->IsRequesting());
  D()->RequestNextCode();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent_[1].packet.data() + 42)), "rb2405");
  // The answer marks it downloaded and takes it off the queue; a lost link frees the next request at once.
  Finish(a);
  EXPECT_TRUE(D()->WasDownloaded(a));
  EXPECT_EQ(D()->Queue().size(), 1u);
  D()->SetCodeRequestStatus(false);
  D()->RequestNextCode();
  ASSERT_EQ(sent_.size(), 3u);
  EXPECT_EQ(sent_[2].U32(14 + 18), 5000u);  // a minute period without cached bars: 5000
  // The downloader's bars reached the cache file.
  EXPECT_EQ(CKLineData::GetInstance()->ReadKLineData(a).size(), 1u);
}

TEST_F(DownloadTest, CachedBarsAreFetchedOnwardFromTheirLastDate) {
  const CodePeriod a(113, 7, "rb2405");
  std::vector<tagQuoteKLine> bars = {Bar(20240102, 1), Bar(20240105, 2)};
  CKLineData::GetInstance()->SaveKLineData(a, bars, 0, 0, 0, 0);
  D()->AddDownloadCodePeriod(a, true);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].packet[23], 1);               // kind
  EXPECT_EQ(sent_[0].U32(24), 20240105u);          // start
  EXPECT_EQ(sent_[0].U32(28), 0u);                 // end
  EXPECT_EQ(sent_[0].U32(32), 6000u);              // count
}

TEST_F(DownloadTest, QueueRules) {
  const CodePeriod a(113, 7, "rb2405"), stock(1, 7, "600000");
  D()->AddDownloadCodePeriod(a, false);
  D()->AddDownloadCodePeriod(a, false);  // twice before it is downloaded
  D()->AddDownloadCodePeriodList({stock});  // not a futures market: left out
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(D()->Queue().size(), 2u);
  Finish(a);
  D()->AddDownloadCodePeriod(a, false);  // downloaded: nothing
  EXPECT_EQ(D()->Queue().size(), 1u);
  D()->SetCodeRequestStatus(false);
  D()->RequestNextCode();  // the second copy is dropped at the front
  EXPECT_TRUE(D()->Queue().empty());
  EXPECT_EQ(sent_.size(), 1u);
  D()->AddDownloadCodePeriodList({MarketCode(1, "600000")}, 7);  // the code form adds every market
  EXPECT_EQ(D()->Queue().size(), 1u);
  // An answer for another key marks it and leaves the queue.
  D()->SetCodePeriodDownloadStatus(CodePeriod(113, 5, "x"));
  EXPECT_TRUE(D()->WasDownloaded(CodePeriod(113, 5, "x")));
  EXPECT_EQ(D()->Queue().size(), 1u);
}

}  // namespace
