// The API wrappers over a recording stand-in of the API objects: the records and request ids they send,
// the client authentication by broker, the login and password-change paths of the callbacks and the
// market-data batches.
#include <gtest/gtest.h>

#include <map>

#include "Marketcore/CtpApiWrappers.h"
#include "Marketcore/CtpTradeInterface.h"
#include "MessagePump.h"
#include "win/codepage.h"

namespace {

std::string Gbk(const char* utf8) { return win::WideToMultiByte(win::MultiByteToWide(utf8, CP_UTF8), 936); }

// Keeps the last record and request id of every request.
class RecordingTraderApi : public CThostFtdcTraderApi {
 public:
  void Release() override { delete this; }
  void Init() override {}
  int Join() override { return 0; }
  const char* GetTradingDay() override { return ""; }
  void RegisterFront(char*) override {}
  void RegisterSpi(CThostFtdcTraderSpi*) override {}
  void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override {}
  void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}
#define REC(Name, Record)                  \
  int Name(Record* r, int id) override {   \
    Keep(#Name, r, sizeof *r, id);         \
    return 0;                              \
  }
  REC(ReqAuthenticate, CThostFtdcReqAuthenticateField)
  REC(ReqUserLogin, CThostFtdcReqUserLoginField)
  REC(ReqUserLogout, CThostFtdcUserLogoutField)
  REC(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  REC(ReqOrderInsert, CThostFtdcInputOrderField)
  REC(ReqOrderAction, CThostFtdcInputOrderActionField)
  REC(ReqQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)
  REC(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  REC(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)
  REC(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)
  REC(ReqQryInstrument, CThostFtdcQryInstrumentField)
  REC(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField)
  REC(ReqQryOptionInstrTradeCost, CThostFtdcQryOptionInstrTradeCostField)
  REC(ReqQryInvestor, CThostFtdcQryInvestorField)
  REC(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)
  REC(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
  REC(ReqQryOrder, CThostFtdcQryOrderField)
  REC(ReqQryTrade, CThostFtdcQryTradeField)
  REC(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField)
  REC(ReqQryInvestorPositionCombineDetail, CThostFtdcQryInvestorPositionCombineDetailField)
  REC(ReqQryExecOrder, CThostFtdcQryExecOrderField)
  REC(ReqQryOptionSelfClose, CThostFtdcQryOptionSelfCloseField)
  REC(ReqExecOrderInsert, CThostFtdcInputExecOrderField)
  REC(ReqExecOrderAction, CThostFtdcInputExecOrderActionField)
  REC(ReqOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)
  REC(ReqOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)
  REC(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField)
  REC(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField)
  REC(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
  REC(ReqQryTransferBank, CThostFtdcQryTransferBankField)
  REC(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)
  REC(ReqQryAccountregister, CThostFtdcQryAccountregisterField)
  REC(ReqQueryCFMMCTradingAccountToken, CThostFtdcQueryCFMMCTradingAccountTokenField)
#undef REC
  template <class R>
  const R& Last(const std::string& name) {
    return *reinterpret_cast<const R*>(records[name].data());
  }
  std::map<std::string, std::vector<uint8_t>> records;
  std::map<std::string, int> ids;
  std::vector<std::string> order;

 private:
  void Keep(const char* name, const void* r, size_t n, int id) {
    records[name].assign(static_cast<const uint8_t*>(r), static_cast<const uint8_t*>(r) + n);
    ids[name] = id;
    order.push_back(name);
  }
};

class TestTrader : public CTraderApi {
 public:
  TestTrader() {
    fake = new RecordingTraderApi();
    api_ = fake;
  }
  ~TestTrader() override { Release(); }
  RecordingTraderApi* fake;
};

class CtpWrapperTest : public ::testing::Test {
 protected:
  CtpWrapperTest() {
    CtpTradeInterface::ReleaseInstance();
    GetCtpClientSettings().brokerId = [this] { return broker; };
  }
  ~CtpWrapperTest() override {
    GetCtpClientSettings() = CtpClientSettings();
    CtpTradeInterface::ReleaseInstance();
  }
  std::string broker = "8888";
};

TEST_F(CtpWrapperTest, TheClientAuthenticationDependsOnTheBroker) {
  struct Case {
    const char* broker;
    const char* code;
    const char* app;
  } cases[] = {{"9999", "7391528460173925", "simnow_client_test"}, {"8888", "K4QDM8ZT2WRX6HPB", "QV_CTP_1.0"}};
  for (const Case& c : cases) {
    broker = c.broker;
    TestTrader t;
    t.SetProductInfo("QVQ 2.1");
    ASSERT_EQ(t.ReqAuthenticate("100001", "pw", 0), 0);
    const auto& r = t.fake->Last<CThostFtdcReqAuthenticateField>("ReqAuthenticate");
    EXPECT_EQ(CtpFieldText(r.AuthCode), c.code);
    EXPECT_EQ(CtpFieldText(r.AppID), c.app);
    EXPECT_EQ(CtpFieldText(r.BrokerID), c.broker);
    EXPECT_EQ(CtpFieldText(r.UserProductInfo), "QVQ 2.1");
    EXPECT_EQ(t.fake->ids["ReqAuthenticate"], 10);  // the counter when no id is given
    ASSERT_EQ(t.ReqAuthenticate("100001", "pw", 7), 0);
    EXPECT_EQ(t.fake->ids["ReqAuthenticate"], 7);
  }
}

TEST_F(CtpWrapperTest, OrdersAndOptionRequestsTakeTheirIdsFromTheCounter) {
  TestTrader t;
  t.ReqAuthenticate("100001", "pw", 1);
  struct Case {
    int kind;
    char offset;
    char direction, sentOffset;
  } cases[] = {{0, '3', '0', '0'}, {1, '3', '1', '0'}, {2, '3', '0', '3'}, {3, '4', '1', '4'}};
  for (const Case& c : cases) {
    t.SetCounterForTest(41);
    ASSERT_EQ(t.ReqOrderInsert("rb2605", 3500.5, 3, c.kind, c.offset), 0);
    const auto& r = t.fake->Last<CThostFtdcInputOrderField>("ReqOrderInsert");
    EXPECT_EQ(t.fake->ids["ReqOrderInsert"], 41);
    EXPECT_EQ(r.RequestID, 41);
    EXPECT_EQ(t.Counter(), 42);
    EXPECT_EQ(r.Direction, c.direction) << c.kind;
    EXPECT_EQ(r.CombOffsetFlag[0], c.sentOffset) << c.kind;
    EXPECT_EQ(r.CombHedgeFlag[0], '1');
    EXPECT_EQ(r.OrderPriceType, '2');
    EXPECT_EQ(r.TimeCondition, '3');
    EXPECT_EQ(r.VolumeCondition, '1');
    EXPECT_EQ(r.ContingentCondition, '1');
    EXPECT_EQ(r.LimitPrice, 3500.5);
    EXPECT_EQ(r.VolumeTotalOriginal, 3);
    EXPECT_EQ(CtpFieldText(r.InvestorID), "100001");
  }
  t.SetCounterForTest(41);
  ASSERT_EQ(t.ReqExecOrderInsert("m2605-C-3000", 2, "DCE", '2', '1', '0', '1'), 0);
  const auto& e = t.fake->Last<CThostFtdcInputExecOrderField>("ReqExecOrderInsert");
  EXPECT_EQ(t.fake->ids["ReqExecOrderInsert"], 42);
  EXPECT_EQ(CtpFieldText(e.ExecOrderRef), "42");
  EXPECT_EQ(CtpFieldText(e.CurrencyID), "CNY");
  EXPECT_EQ(e.ReservePositionFlag, '0');
  // Queries through the answer buffers carry the queue's id and leave the counter alone.
  t.SetCounterForTest(41);
  t.ReqQryInvestorPosition(777);
  EXPECT_EQ(t.fake->ids["ReqQryInvestorPosition"], 777);
  t.ReqQryInstrumentMarginRate("rb2605");
  EXPECT_EQ(t.fake->ids["ReqQryInstrumentMarginRate"], 41);
  t.ReqQryInstrument("");
  EXPECT_EQ(t.fake->ids["ReqQryInstrument"], 41);
  EXPECT_EQ(t.Counter(), 42);
  EXPECT_EQ(CtpFieldText(t.fake->Last<CThostFtdcQryInvestorPositionField>("ReqQryInvestorPosition").BrokerID), "8888");
}

TEST_F(CtpWrapperTest, APasswordChangeLoginSendsTheUpdateInsteadOfStartingTheSession) {
  int updates = 0;
  GetCtpClientSettings().passwordUpdate = [&] { ++updates; };
  TestTrader t;
  CTraderSpi spi(&t);
  t.ReqAuthenticate("100001", "old", 9999);
  CThostFtdcRspInfoField ok{};
  spi.OnRspAuthenticate(nullptr, &ok, 9999, true);
  EXPECT_EQ(t.fake->ids["ReqUserLogin"], 9999);
  EXPECT_EQ(CtpFieldText(t.fake->Last<CThostFtdcReqUserLoginField>("ReqUserLogin").Password), "old");
  CThostFtdcRspUserLoginField login{};
  spi.OnRspUserLogin(&login, &ok, 9999, true);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(CtpTradeInterface::GetInstance()->QueueForTest().empty()) << "the session did not start";
  CThostFtdcRspInfoField e141{};
  e141.ErrorID = 141;
  spi.OnRspUserLogin(nullptr, &e141, 9999, true);
  EXPECT_EQ(updates, 2);
  CThostFtdcRspInfoField e5{};
  e5.ErrorID = 5;
  CtpSetText(e5.ErrorMsg, "x");
  spi.OnRspUserLogin(nullptr, &e5, 9999, true);
  std::string text;
  EXPECT_EQ(CtpTradeInterface::GetInstance()->GetModifyPasswordSuccess(text), 5);
  EXPECT_EQ(updates, 2);
  // A normal login that succeeds starts the sequence with the settlement-confirmation query.
  spi.OnRspUserLogin(&login, &ok, 12, true);
  const auto queue = CtpTradeInterface::GetInstance()->QueueForTest();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].type, QRY_SETTLEMENT_CONFIRM);
}

std::vector<std::pair<UINT, LPARAM>>& Got() {
  static std::vector<std::pair<UINT, LPARAM>> got;
  return got;
}
LRESULT Keep(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= 1000) Got().emplace_back(m, l);
  return DefWindowProc(h, m, w, l);
}

TEST_F(CtpWrapperTest, LoginErrorsReachTheLoginDialogByCode) {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = Keep;
    wc.lpszClassName = L"CtpWrapperTestWindow";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  HWND dialog = CreateWindowEx(0, L"CtpWrapperTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  CtpTradeInterface::GetInstance()->SetLogonDialogHwnd(dialog);
  TestTrader t;
  CTraderSpi spi(&t);
  struct Case {
    int code;
    UINT message;
  } cases[] = {{3, WM_LOGON_PASSWORD_ERROR}, {140, WM_CTP_FIRST_LOGON_PASSWORD}, {63, WM_CTP_RSP_ERROR}};
  for (const Case& c : cases) {
    Got().clear();
    CThostFtdcRspInfoField e{};
    e.ErrorID = c.code;
    CtpSetText(e.ErrorMsg, Gbk("CTP:认证失败"));
    spi.OnRspUserLogin(nullptr, &e, 12, true);
    ASSERT_TRUE(PumpUntil([] { return !Got().empty(); }));
    EXPECT_EQ(Got()[0].first, c.message) << c.code;
  }
  int code = 0;
  std::string text;
  CtpTradeInterface::GetInstance()->GetErrorMsg(code, text);
  EXPECT_EQ(code, 63);
  EXPECT_EQ(text, Gbk("CTP:认证失败"));
  // A negative authentication error is ignored.
  Got().clear();
  CThostFtdcRspInfoField negative{};
  negative.ErrorID = -1;
  spi.OnRspAuthenticate(nullptr, &negative, 3, true);
  spi.OnRspQryInvestorPosition(nullptr, nullptr, 5, true);
  EXPECT_NE(CtpTradeInterface::GetInstance()->GetLogMsg().find(Gbk("持仓查询失败 : null")), std::string::npos);
  DestroyWindow(dialog);
}

class CountingMdApi : public CThostFtdcMdApi {
 public:
  void Release() override { delete this; }
  void Init() override {}
  int Join() override { return 0; }
  const char* GetTradingDay() override { return ""; }
  void RegisterFront(char*) override {}
  void RegisterSpi(CThostFtdcMdSpi*) override {}
  int SubscribeMarketData(char* ids[], int count) override {
    calls.push_back(count);
    last = ids[count - 1];
    return 0;
  }
  int UnSubscribeMarketData(char*[], int count) override {
    calls.push_back(-count);
    return 0;
  }
  int ReqUserLogin(CThostFtdcReqUserLoginField*, int id) override { return id == 2 ? 0 : -1; }
  std::vector<int> calls;
  std::string last;
};

class TestMd : public CMdApi {
 public:
  TestMd() {
    fake = new CountingMdApi();
    api_ = fake;
  }
  ~TestMd() { Release(); }
  CountingMdApi* fake;
};

TEST_F(CtpWrapperTest, MarketDataGoesOutInBatchesOfAThousand) {
  TestMd md;
  std::vector<std::string> ids;
  for (int i = 0; i < 2500; ++i) ids.push_back("c" + std::to_string(i));
  EXPECT_EQ(md.SubscribeMarketData(std::vector<std::string>(ids.begin(), ids.begin() + 1000)), 1);
  EXPECT_EQ(md.SubscribeMarketData(std::vector<std::string>(ids.begin(), ids.begin() + 1001)), 2);
  EXPECT_EQ(md.SubscribeMarketData(ids), 3);
  EXPECT_EQ(md.fake->calls, (std::vector<int>{1000, 1000, 1, 1000, 1000, 500}));
  EXPECT_EQ(md.fake->last, "c2499");
  EXPECT_EQ(md.UnSubscribeMarketData({"c1"}), 1);
  // The login again needs a kept user and password.
  EXPECT_EQ(md.ReLogin(), -1);
  EXPECT_EQ(md.ReqUserLogin("100001", "pw"), 0);
  EXPECT_EQ(md.ReLogin(), 0);
}

}  // namespace
