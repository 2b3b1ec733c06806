// Front selection across runs (a random whole-network front until the user chooses one, the choice kept
// in its INI file, the trader session moved to the chosen front), the latency table, and the recently
// viewed contracts kept in theirs.
#include "TradeFixture.h"

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/DlgCtpRequest.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

class CtpFrontsTest : public tradetest::TradeServerTest {
 protected:
  void SetUp() override {
    const auto host = [](const char* name, int port) {
      return std::string("<host name=\"") + name + "\" ip=\"127.0.0.1\" port=\"" + std::to_string(port) + "\"/>";
    };
    // Ports nothing listens on: only the addresses matter here.
    Write(CTradeServerManager::UserSkeletonPath(),
          tradetest::Skeleton("<ctp_sim_trade_host>" + host("备用", 1) + host("NorwindCTP-全网", 2) +
                              host("NorwindCTP-全网", 3) + "</ctp_sim_trade_host>\n<ctp_quote_host>" + host("行情", 11) +
                              host("行情2", 12) + "</ctp_quote_host>\n"));
    CtpTradeInterface::ReleaseInstance();
  }
  void TearDown() override {
    CDlgCtpRequest::GetInstance().Destroy();
    CtpTradeInterface::ReleaseInstance();
  }
  static CtpTradeInterface* S() { return CtpTradeInterface::GetInstance(); }
  static std::wstring Ini(const wchar_t* rel, const wchar_t* section, const wchar_t* key) {
    const std::wstring file = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + rel;
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(section, key, L"<none>", value, 1024, file.c_str());
    return value;
  }
};

TEST_F(CtpFrontsTest, AChosenFrontIsKeptAcrossRunsAndTheTraderSessionMovesThere) {
  // No choice yet: a whole-network front, not written down.
  const int drawn = S()->GetSelctNetIndex();
  EXPECT_TRUE(drawn == 1 || drawn == 2) << drawn;
  EXPECT_EQ(std::wstring(S()->GetSelectNetName().GetString()), L"NorwindCTP-全网");
  EXPECT_EQ(Ini(L"\\config\\CtpServerSelect.ini", L"Config", L"Index"), L"<none>");
  // An index past the list changes nothing.
  EXPECT_FALSE(S()->ChangeFrontAddr(3));
  EXPECT_FALSE(S()->ChangeFrontAddr(-1));
  ASSERT_TRUE(S()->ChangeFrontAddr(0));
  EXPECT_EQ(S()->TradeFrontAddr(), "tcp://127.0.0.1:1");
  EXPECT_EQ(S()->MdFrontAddr(), "tcp://127.0.0.1:11");
  EXPECT_EQ(CDlgCtpRequest::GetInstance().TradeFrontAddress(), "tcp://127.0.0.1:1");
  EXPECT_EQ(Ini(L"\\config\\CtpServerSelect.ini", L"Config", L"Index"), L"0");
  ASSERT_TRUE(S()->ChangeFrontAddr(2));
  EXPECT_EQ(CDlgCtpRequest::GetInstance().TradeFrontAddress(), "tcp://127.0.0.1:3");
  EXPECT_EQ(S()->MdFrontAddr(), "tcp://127.0.0.1:11") << "past the market-data list: its first front";
  // The next run reads the choice back; a stored index past the list falls back to the first front.
  CtpTradeInterface::ReleaseInstance();
  EXPECT_EQ(S()->GetSelctNetIndex(), 2);
  CtpTradeInterface::ReleaseInstance();
  WritePrivateProfileStringW(L"Config", L"Index", L"9",
                             (ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\CtpServerSelect.ini").c_str());
  EXPECT_EQ(S()->GetSelctNetIndex(), 0);
}

TEST_F(CtpFrontsTest, LatenciesAreKeptPerFront) {
  EXPECT_EQ(S()->GetNetSpeed(1), -1.0);
  S()->SetNetSpeed(1, 12.5);
  S()->SetNetSpeed(2, 3.0);
  S()->SetNetSpeed(1, 8.0);
  EXPECT_EQ(S()->GetNetSpeed(1), 8.0);
  EXPECT_EQ(S()->GetNetSpeed(2), 3.0);
  S()->ClearNetSpeed();
  EXPECT_EQ(S()->GetNetSpeed(2), -1.0);
}

TEST_F(CtpFrontsTest, RecentlyViewedContractsAreKeptNewestFirstAndSurviveARestart) {
  const auto codes = [] {
    std::vector<std::string> out;
    for (const MarketCode& c : S()->m_vecRecentlyView) out.push_back(c.code + "#" + std::to_string(c.market));
    return out;
  };
  S()->AddRecentlyView(MarketCode(113, "rb2310"));
  S()->AddRecentlyView(MarketCode(114, "m2401"));
  S()->AddRecentlyView(MarketCode(114, ""));          // ignored
  S()->AddRecentlyView(MarketCode(113, "rb2310"));    // moves to the front
  S()->AddRecentlyView(MarketCode(151, "rb2310"));    // another market: a second entry
  EXPECT_EQ(codes(), (std::vector<std::string>{"rb2310#151", "rb2310#113", "m2401#114"}));
  EXPECT_EQ(Ini(L"\\trade\\config\\RecentlyCtp.ini", L"Recent", L"Recent"), L"rb2310#151;rb2310#113;m2401#114");
  CtpTradeInterface::ReleaseInstance();
  EXPECT_EQ(codes(), (std::vector<std::string>{"rb2310#151", "rb2310#113", "m2401#114"}));
  for (int i = 0; i < 50; ++i) S()->AddRecentlyView(MarketCode(115, "c" + std::to_string(i)));
  ASSERT_EQ(S()->m_vecRecentlyView.size(), 50u);
  EXPECT_EQ(S()->m_vecRecentlyView.back().code, "c0");
  // Empty pieces are skipped; a piece without a market reads market 0.
  WritePrivateProfileStringW(L"Recent", L"Recent", L";;rb2310#113;;cu2401",
                             (ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\RecentlyCtp.ini").c_str());
  S()->ReadRecentlyView();
  EXPECT_EQ(codes(), (std::vector<std::string>{"rb2310#113", "cu2401#0"}));
  S()->ClearRecentlyView();
  EXPECT_TRUE(S()->m_vecRecentlyView.empty());
  EXPECT_EQ(Ini(L"\\trade\\config\\RecentlyCtp.ini", L"Recent", L"Recent"), L"");
}

}  // namespace
