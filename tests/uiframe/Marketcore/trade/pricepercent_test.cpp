// The change columns' base price mode: its file, the CTP override, saving and telling the pages, the
// captions and the base price of a contract; and the client version's parts.
#include <gtest/gtest.h>

#include <vector>

#include "CenterFixture.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeRecData.h"
#include "TradeFixture.h"

namespace {

class PricePercentTest : public tradetest::TradeServerTest {
 protected:
  PricePercentTest() {
    GetTradeFrameHooks().broadcast = [this](unsigned c, LPARAM a, bool) {
      broadcasts_.push_back({c, static_cast<int>(a)});
      return 1;
    };
  }
  ~PricePercentTest() override {
    CTradeCoperationImpl::ReleaseInstance();
    CTradeCoperationImpl::SetUseInCTP(false);
    GetTradeFrameHooks() = {};
  }
  static std::wstring File() { return GetUserConfigPath(L"\\data\\config\\pricePercent.ini"); }
  std::vector<std::pair<unsigned, int>> broadcasts_;
};

TEST_F(PricePercentTest, TheModeIsReadSavedAndAnnounced) {
  Write(File(), "[Config]\r\nmode=2\r\n");
  CTradeCoperationImpl* t = CTradeCoperationImpl::GetInstance();
  EXPECT_EQ(t->GetPricePercentMode(), 2);
  EXPECT_EQ(t->GetPriceChangeTitle(false), L"涨跌(开)");
  EXPECT_EQ(t->GetPricePercentTitle(true), L"涨幅(开)");

  t->SavePricePercentMode(2);
  EXPECT_TRUE(broadcasts_.empty()) << "the same mode changes nothing";
  t->SavePricePercentMode(0);
  EXPECT_EQ(broadcasts_, (std::vector<std::pair<unsigned, int>>{{63, 0}}));
  EXPECT_NE(Read(File()).find("mode=0"), std::string::npos);
  EXPECT_EQ(t->GetPricePercentTitle(false), L"涨幅(结)");
  EXPECT_EQ(t->GetPricePercentTitle(true), L"涨幅");
  EXPECT_EQ(t->GetPricePercentModelTitle(true), L"");

  // The CTP clients always count from the previous settlement.
  t->SavePricePercentMode(1);
  CTradeCoperationImpl::SetUseInCTP(true);
  EXPECT_EQ(t->GetPricePercentMode(), 0);
}

TEST_F(PricePercentTest, TheBasePriceFallsBackWhenAPriceIsMissing) {
  CTradeCoperationImpl* t = CTradeCoperationImpl::GetInstance();
  StockInfo s;
  s.market = 113;
  EXPECT_EQ(t->GetPercentBasePrice(&s), 0) << "no snapshot";
  s.snapshot = std::make_unique<StockSnapshot>();
  struct Case {
    int mode;
    double preSettlement, preClose, open, base;
    uint16_t market = 113;
  };
  const Case cases[] = {
      {0, -1.5, 10, 11, -1.5}, {0, 9, 10, 11, 9},  {0, 0, 10, 11, 10},    {0, 0, 0, 11, 11},
      {1, 9, 10, 11, 10},      {1, 9, 0, 11, 11},  {2, 9, 10, 11, 11},    {2, 9, 10, 0, 0},
      {2, 9, 10, 0, 10, 1},  // a domestic stock market falls back to the previous close
  };
  for (const Case& c : cases) {
    t->SavePricePercentMode(c.mode);
    s.market = c.market;
    s.snapshot->preSettlement = c.preSettlement;
    s.snapshot->preClose = c.preClose;
    s.snapshot->open = c.open;
    EXPECT_DOUBLE_EQ(t->GetPercentBasePrice(&s), c.base) << c.mode << " " << c.preSettlement;
  }
}

TEST_F(PricePercentTest, PopUpSizesAreLoadedAndChangedOnesWrittenAtFullScale) {
  Write(CTradeCoperationImpl::GetConfigPath(), "[WndSize]\r\nDlgTradeLog=900\r\nDlgPriceRemind=800,500\r\n");
  CTradeCoperationImpl* t = CTradeCoperationImpl::GetInstance();
  int w = -1, h = -1;
  ASSERT_TRUE(t->GetPopWndSize(L"DlgTradeLog", w, h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(875, 600)) << "one number leaves the default";
  t->GetPopWndSize(L"DlgPriceRemind", w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(800, 500));
  t->GetPopWndSize(L"DlgClient", w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(0, 0));

  const std::string before = Read(CTradeCoperationImpl::GetConfigPath());
  t->UpdatePopWndSize(L"DlgPriceRemind", 800, 500);
  t->UpdateToFile();
  EXPECT_EQ(Read(CTradeCoperationImpl::GetConfigPath()), before) << "an unchanged size is not written";

  t->SetDpiScale(1.5f);
  t->UpdatePopWndSize(L"DlgContractQuery", 1350, 900);
  t->UpdateToFile();
  EXPECT_NE(Read(CTradeCoperationImpl::GetConfigPath()).find("DlgContractQuery=900,600"), std::string::npos);
  t->GetPopWndSize(L"DlgContractQuery", w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(1350, 900)) << "the reported size becomes current";
}

TEST(TradeVersion, TheClientVersionSplitsIntoItsParts) {
  int a = -1, b = -1, c = -1, d = -1;
  CTradeCoperationImpl::GetVerion(a, b, c, d);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(c, 0);
  CString shortForm;
  CTradeCoperationImpl::GetTradeVersion(shortForm, true);
  EXPECT_EQ(shortForm, L"5.12.0");
  EXPECT_FALSE(CTradeCoperationImpl::GetDeviceID().IsEmpty());
}

}  // namespace
