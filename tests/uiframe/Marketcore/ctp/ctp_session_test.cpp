// The CTP session against the simulated front: the login runs authentication, login, the settlement
// confirmation and every query of the login sequence, paced one at a time; a wrong password and a front
// drop reach their windows; market-data subscriptions are kept per container and come back after a
// reconnection. The API threads only post; everything is checked on the test (UI) thread.
#include "CtpTestSupport.h"
#include "MessagePump.h"
#include "TradeFixture.h"

#include <algorithm>

#include "Marketcore/DlgCtpRequest.h"
#include "win/codepage.h"

namespace {

std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>>& Received() {
  static std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> got;
  return got;
}

LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= 1000) Received().emplace_back(h, m, w, l);
  return DefWindowProc(h, m, w, l);
}

HWND MakeWindow() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = L"CtpSessionTestWindow";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, L"CtpSessionTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

std::string Gbk(const char* utf8) { return win::WideToMultiByte(win::MultiByteToWide(utf8, CP_UTF8), 936); }

class CtpSessionTest : public tradetest::TradeServerTest {
 protected:
  void SetUp() override {
    front_ = ctptest::StartFront(1, 1, 50);
    const auto ports = front_->Ports();
    const auto host = [](uint16_t p) { return "<host name=\"NorwindCTP-全网\" ip=\"127.0.0.1\" port=\"" + std::to_string(p) + "\"/>"; };
    Write(CTradeServerManager::UserSkeletonPath(),
          tradetest::Skeleton("<ctp_sim_trade_host>" + host(ports[0]) + "</ctp_sim_trade_host>\n<ctp_sim_quote_host>" +
                              host(ports[1]) + "</ctp_sim_quote_host>\n"));
    GetCtpClientSettings().brokerId = [] { return std::string("8888"); };
    CtpTradeInterface::ReleaseInstance();
    Received().clear();
    logon_ = MakeWindow();
    quote_ = MakeWindow();
    S()->SetLogonDialogHwnd(logon_);
    S()->SetQuoteContainer(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(quote_)));
    D().CreateDlg();
  }
  void TearDown() override {
    D().Destroy();
    CtpTradeInterface::ReleaseInstance();
    GetCtpClientSettings() = CtpClientSettings();
    DestroyWindow(logon_);
    DestroyWindow(quote_);
    front_.reset();
  }
  static CDlgCtpRequest& D() { return CDlgCtpRequest::GetInstance(); }
  static CtpTradeInterface* S() { return CtpTradeInterface::GetInstance(); }
  std::vector<LPARAM> Posted(HWND to, UINT message) {
    std::vector<LPARAM> out;
    for (const auto& [h, m, w, l] : Received())
      if (h == to && m == message) out.push_back(l);
    return out;
  }
  // The login is sent once the trader front is connected.
  bool LogIn(const char* user, const char* password) {
    return PollUntil([&] { return D().ReqUserLogin(user, password) == 0; }, 60000);
  }

  std::unique_ptr<ctpfront::CtpFront> front_;
  HWND logon_ = nullptr, quote_ = nullptr;
};

TEST_F(CtpSessionTest, LoginRunsTheSettlementConfirmationAndTheWholeLoginSequence) {
  EXPECT_EQ(D().TradeFrontAddress(), "tcp://127.0.0.1:" + std::to_string(front_->Ports()[0]));
  ASSERT_TRUE(LogIn("100001", "demo100001"));
  // Not yet confirmed today: the statement is loaded and waits for the user.
  ASSERT_TRUE(PollUntil([] { return S()->IsQrySettlementConfirmed() && S()->IsSettlementContent(); }));
  EXPECT_FALSE(S()->IsSettlementConfirmed());
  EXPECT_NE(win::MultiByteToWide(S()->GetSettlementContent(), 936).find(L"演示结算单"), std::wstring::npos);
  EXPECT_EQ(S()->GetSettlementContent("20261218"), S()->GetSettlementContent());
  EXPECT_FALSE(S()->IsLogon());
  D().ReqSettlementInfoConfirm();
  ASSERT_TRUE(PollUntil([] { return S()->IsLogon(); }, 120000));
  EXPECT_EQ(std::wstring(S()->GetInvestorName().GetString()), L"演示投资者甲");
  // The instrument answer became the catalogue (processed off the API thread).
  ASSERT_TRUE(PollUntil([] { return S()->HasInstrumentData(); }));
  size_t named = 0;
  for (const auto& instrument : front_->Market().Instruments()) {
    const std::string name = S()->GetCodeNameByCode(instrument.code);
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(win::MultiByteToWide(name, 936), win::MultiByteToWide(instrument.name, CP_UTF8)) << instrument.code;
    EXPECT_FALSE(S()->GetProductIDByMarketCode(MarketCode(0, instrument.code)).empty());
  }
  EXPECT_GT(named, 0u);
  // Progress of the login sequence, one notice per finished query while not logged on.
  EXPECT_EQ(Posted(logon_, WM_CTP_LOGON_STATUS), (std::vector<LPARAM>{6, 3, 4, 1, 15, 16, 2, 5, 8}));
  // The login's own lines went with the start of the sequence; the demo investor holds nothing, so the
  // position answer came without records.
  const std::string log = S()->GetLogMsg();
  EXPECT_EQ(log.find(Gbk("登录成功")), std::string::npos);
  EXPECT_NE(log.find(Gbk("持仓查询失败 : ")), std::string::npos);
  EXPECT_EQ(S()->RecordBytesForTest(QRY_POSITION), 0u);
  EXPECT_TRUE(S()->QueueForTest().empty());
  // The front saw the login sequence's requests in the order they were paced.
  const std::vector<std::string> seen = front_->Seen();
  std::vector<std::string> queries;
  for (const std::string& k : seen)
    if (k.rfind("ReqQry", 0) == 0) queries.push_back(k);
  EXPECT_EQ(queries, (std::vector<std::string>{"ReqQrySettlementInfoConfirm", "ReqQrySettlementInfo",
                                               "ReqQryInstrument", "ReqQryTradingAccount", "ReqQryInvestorPosition",
                                               "ReqQryInvestorPositionDetail", "ReqQryInvestorPositionCombineDetail",
                                               "ReqQryOrder", "ReqQryTrade", "ReqQryInvestor"}));
}

TEST_F(CtpSessionTest, AWrongPasswordReachesTheLoginDialog) {
  ASSERT_TRUE(LogIn("100001", "wrong"));
  ASSERT_TRUE(PumpUntil([&] { return !Posted(logon_, WM_LOGON_PASSWORD_ERROR).empty(); }));
  EXPECT_FALSE(S()->IsLogon());
  EXPECT_NE(S()->GetLogMsg().find(Gbk("登录失败:")), std::string::npos);
}

TEST_F(CtpSessionTest, AFrontDropEmptiesTheQueueAndTellsTheQuoteContainer) {
  ASSERT_TRUE(LogIn("100001", "demo100001"));
  ASSERT_TRUE(PollUntil([] { return S()->IsQrySettlementConfirmed(); }));
  S()->PushQryReqStruct(QRY_TRANSFER_BANK, "", 0);
  front_->DropConnections();
  ASSERT_TRUE(PumpUntil([&] { return !Posted(quote_, WM_CTP_FRONT_DISCONNECTED).empty(); }));
  EXPECT_TRUE(S()->QueueForTest().empty());
  EXPECT_FALSE(S()->IsLogon());
}

TEST_F(CtpSessionTest, SubscriptionsAreKeptPerContainerAndComeBackAfterAReconnection) {
  ASSERT_TRUE(LogIn("100001", "demo100001"));
  ASSERT_TRUE(PollUntil([] { return S()->IsMdFrontConnected(); }));
  const auto& all = front_->Market().Instruments();
  const std::string a = all[0].code, b = all[1].code;
  // A window container is told when quotes changed (the refresh timer), and the store keeps the records.
  const unsigned long window = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(quote_));
  D().SubscribeMarketData(window, {a});
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& [h, m, w, l] : Received())
      if (h == quote_ && m == 1341 && w == 8110) return true;
    return false;
  }));
  CThostFtdcDepthMarketDataField depth;
  ASSERT_TRUE(S()->GetQuoteData(a, depth));
  EXPECT_EQ(CtpFieldText(depth.InstrumentID), a);
  EXPECT_GT(depth.UpperLimitPrice, depth.LowerLimitPrice);
  EXPECT_GT(S()->GetQuoteVersion(), 0);
  D().UnSubscribeMarketData(window);
  D().SubscribeMarketData(7, {a, b, a});
  D().SubscribeMarketData(9, {b});
  EXPECT_EQ(D().SubscriptionsForTest()[7], (std::vector<std::string>{std::min(a, b), std::max(a, b)}));
  ASSERT_TRUE(PollUntil([&] { return front_->Subscribers(a) == 1 && front_->Subscribers(b) == 1; }));
  // Dropping one container keeps the code the other one shares.
  const auto count = [&](const char* kind) {
    const std::vector<std::string> seen = front_->Seen();
    return std::count(seen.begin(), seen.end(), kind);
  };
  const auto unsubscribed = count("MdUnSubscribe"), subscribed = count("MdSubscribe");
  D().UnSubscribeMarketData(7);
  // (The front takes the unsubscription of both codes first, then the other container's list again.)
  ASSERT_TRUE(PollUntil([&] {
    return front_->Subscribers(a) == 0 && front_->Subscribers(b) == 1 && count("MdUnSubscribe") == unsubscribed + 2 &&
           count("MdSubscribe") >= subscribed + 1;
  }));
  // After a drop the market-data session logs in again and the subscriptions go out again.
  const auto logins = [&] {
    const std::vector<std::string> seen = front_->Seen();
    return std::count(seen.begin(), seen.end(), "MdReqUserLogin");
  };
  const auto before = logins();
  front_->DropConnections();
  ASSERT_TRUE(PollUntil([&] { return logins() > before && S()->IsMdFrontConnected() && front_->Subscribers(b) == 1; }));
  EXPECT_EQ(front_->Subscribers(a), 0u);
}

}  // namespace
