// The trader and market-data API objects against the simulated front: authentication and login with the
// shipped demo investors, settlement confirmation, catalogues, depth pushes, drops and front switching.
// Every callback runs on the API's own thread; the recorder hands what arrived to the test thread.
#include "CtpTestSupport.h"

#include <thread>

namespace {

using ctptest::Address;
using ctptest::FromGbk;
using ctptest::InfoText;
using ctptest::Recorder;

class TraderRecorder : public CThostFtdcTraderSpi {
 public:
  Recorder r;
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMain = false;
  void Check() {
    if (std::this_thread::get_id() == mainThread) onMain = true;
  }
  void OnFrontConnected() override {
    Check();
    r.Add("connected");
  }
  void OnFrontDisconnected(int reason) override { r.Add("disconnected " + std::to_string(reason)); }
  void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* i, int id, bool) override {
    Check();
    r.Add("auth " + std::to_string(id) + " " + InfoText(i));
  }
  void OnRspUserLogin(CThostFtdcRspUserLoginField* l, CThostFtdcRspInfoField* i, int id, bool) override {
    r.Add("login " + std::to_string(id) + " " + InfoText(i) + (l ? " day " + CtpFieldText(l->TradingDay) : ""));
  }
  void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* c, CThostFtdcRspInfoField*, int,
                                     bool last) override {
    r.Add(std::string("confirm state ") + (c ? CtpFieldText(c->ConfirmDate) : "none") + (last ? " last" : ""));
  }
  void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* s, CThostFtdcRspInfoField*, int, bool last) override {
    if (s) statement += CtpFieldText(s->Content);
    if (last) r.Add("statement");
  }
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* c, CThostFtdcRspInfoField*, int,
                                  bool) override {
    r.Add(std::string("confirmed ") + (c ? CtpFieldText(c->ConfirmDate) : "none"));
  }
  void OnRspQryInstrument(CThostFtdcInstrumentField* i, CThostFtdcRspInfoField*, int, bool last) override {
    if (i) instruments.push_back(*i);
    if (last) r.Add("instruments " + std::to_string(instruments.size()));
  }
  void OnRspQryInvestor(CThostFtdcInvestorField* i, CThostFtdcRspInfoField*, int, bool) override {
    r.Add("investor " + (i ? FromGbk(CtpFieldText(i->InvestorName)) : std::string("none")));
  }
  void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* p, CThostFtdcRspInfoField* i, int, bool last) override {
    r.Add(std::string("positions ") + (p ? "some" : "none") + " " + InfoText(i) + (last ? " last" : ""));
  }
  void OnRspError(CThostFtdcRspInfoField* i, int id, bool) override {
    r.Add("error " + std::to_string(id) + " " + InfoText(i));
  }
  std::string statement;                            // API thread only until "statement" is recorded
  std::vector<CThostFtdcInstrumentField> instruments;  // likewise until "instruments"
};

struct Trader {
  CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  TraderRecorder spi;
  explicit Trader(const std::vector<uint16_t>& ports) {
    api->RegisterSpi(&spi);
    for (uint16_t p : ports) {
      std::string a = Address(p);
      api->RegisterFront(a.data());
    }
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->Init();
  }
  ~Trader() { api->Release(); }
  int Authenticate(const char* app, const char* code, int id) {
    CThostFtdcReqAuthenticateField a{};
    CtpSetText(a.BrokerID, "8888");
    CtpSetText(a.UserID, "100001");
    CtpSetText(a.AppID, app);
    CtpSetText(a.AuthCode, code);
    return api->ReqAuthenticate(&a, id);
  }
  int Login(const char* user, const char* password, int id) {
    CThostFtdcReqUserLoginField l{};
    CtpSetText(l.BrokerID, "8888");
    CtpSetText(l.UserID, user);
    CtpSetText(l.Password, password);
    return api->ReqUserLogin(&l, id);
  }
};

TEST(CtpApiFront, AuthenticationLoginAndSettlementConfirmation) {
  auto front = ctptest::StartFront();
  Trader t({front->Ports()[0]});
  ASSERT_GE(t.spi.r.WaitFor("connected"), 0);
  // Login before authentication, a wrong application code, a wrong password.
  ASSERT_EQ(t.Login("100001", "demo100001", 1), 0);
  ASSERT_GE(t.spi.r.WaitFor("login 1 63:"), 0);
  ASSERT_EQ(t.Authenticate("QV_CTP_1.0", "WRONG", 2), 0);
  ASSERT_GE(t.spi.r.WaitFor("auth 2 63:CTP:客户端认证失败"), 0);
  ASSERT_EQ(t.Authenticate("QV_CTP_1.0", "K4QDM8ZT2WRX6HPB", 3), 0);
  ASSERT_GE(t.spi.r.WaitFor("auth 3 0:"), 0);
  ASSERT_EQ(t.Login("100001", "nope", 4), 0);
  ASSERT_GE(t.spi.r.WaitFor("login 4 3:CTP:不合法的登录"), 0);
  ASSERT_EQ(t.Login("100001", "demo100001", 5), 0);
  ASSERT_GE(t.spi.r.WaitFor("login 5 0: day 20261218"), 0);
  EXPECT_STREQ(t.api->GetTradingDay(), "20261218");

  CThostFtdcQrySettlementInfoConfirmField q{};
  ASSERT_EQ(t.api->ReqQrySettlementInfoConfirm(&q, 6), 0);
  ASSERT_GE(t.spi.r.WaitFor("confirm state none last"), 0);
  CThostFtdcQrySettlementInfoField s{};
  ASSERT_EQ(t.api->ReqQrySettlementInfo(&s, 7), 0);
  ASSERT_GE(t.spi.r.WaitFor("statement"), 0);
  EXPECT_NE(FromGbk(t.spi.statement).find("演示结算单"), std::string::npos);
  CThostFtdcSettlementInfoConfirmField c{};
  ASSERT_EQ(t.api->ReqSettlementInfoConfirm(&c, 8), 0);
  ASSERT_GE(t.spi.r.WaitFor("confirmed 20261218"), 0);
  ASSERT_EQ(t.api->ReqQrySettlementInfoConfirm(&q, 9), 0);
  ASSERT_GE(t.spi.r.WaitFor("confirm state 20261218 last"), 0);

  CThostFtdcQryInvestorField inv{};
  ASSERT_EQ(t.api->ReqQryInvestor(&inv, 10), 0);
  ASSERT_GE(t.spi.r.WaitFor("investor 演示投资者甲"), 0);
  CThostFtdcQryInvestorPositionField pos{};
  ASSERT_EQ(t.api->ReqQryInvestorPosition(&pos, 11), 0);
  ASSERT_GE(t.spi.r.WaitFor("positions none 0: last"), 0);
  EXPECT_FALSE(t.spi.onMain);
}

TEST(CtpApiFront, TheInstrumentCatalogueIsTheDemoMarketsInCodePage936) {
  auto front = ctptest::StartFront();
  Trader t({front->Ports()[0]});
  ASSERT_GE(t.spi.r.WaitFor("connected"), 0);
  t.Authenticate("QV_CTP_1.0", "K4QDM8ZT2WRX6HPB", 1);
  t.Login("100002", "demo100002", 2);
  ASSERT_GE(t.spi.r.WaitFor("login 2 0:"), 0);
  CThostFtdcQryInstrumentField q{};
  ASSERT_EQ(t.api->ReqQryInstrument(&q, 3), 0);
  const int at = t.spi.r.WaitFor("instruments ");
  ASSERT_GE(at, 0);
  const qpeer::DemoMarket& m = front->Market();
  ASSERT_EQ(t.spi.instruments.size(), m.Instruments().size());
  for (size_t i = 0; i < m.Instruments().size(); i += 7) {
    SCOPED_TRACE(i);
    const auto& want = m.Instruments()[i];
    const CThostFtdcInstrumentField& got = t.spi.instruments[i];
    EXPECT_EQ(CtpFieldText(got.InstrumentID), want.code);
    EXPECT_EQ(FromGbk(CtpFieldText(got.InstrumentName)), want.name);
    EXPECT_EQ(CtpFieldText(got.ExchangeID), ctpfront::CtpFront::ExchangeOf(want.market));
    EXPECT_EQ(got.VolumeMultiple, m.VarietyOf(want).lot);
    EXPECT_GT(got.PriceTick, 0.0);
    EXPECT_EQ(got.ProductClass, '1');
  }
  // Queries before login are refused.
  Trader other({front->Ports()[0]});
  ASSERT_GE(other.spi.r.WaitFor("connected"), 0);
  ASSERT_EQ(other.api->ReqQryInstrument(&q, 4), 0);
  ASSERT_GE(other.spi.r.WaitFor("error 4 9:"), 0);
}

TEST(CtpApiFront, ADroppedFrontReconnectsAndADownFrontGivesWayToTheNext) {
  auto front = ctptest::StartFront(2, 0);
  const std::vector<uint16_t> ports = front->Ports();
  front->SetFrontDown(0, true);
  Trader t({ports[0], ports[1]});
  // A down front takes a connection and closes it at once, so the link moves on between tries: a request
  // is sent again after each reconnection until its answer comes.
  const auto answered = [&](const std::function<int()>& send, const std::string& answer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const size_t from = t.spi.r.Size();
      if (send() != 0) {
        t.spi.r.WaitFor("connected", from, std::chrono::milliseconds(500));
        continue;
      }
      if (t.spi.r.WaitFor(answer, from, std::chrono::milliseconds(500)) >= 0) return true;
    }
    return false;
  };
  ASSERT_TRUE(answered([&] { return t.Authenticate("QV_CTP_1.0", "K4QDM8ZT2WRX6HPB", 1); }, "auth 1 0:"));
  // The second front goes down and the first comes back: the link moves there, where a new connection
  // starts unauthenticated.
  front->SetFrontDown(0, false);
  front->SetFrontDown(1, true);
  ASSERT_GE(t.spi.r.WaitFor("disconnected 4097"), 0);
  ASSERT_TRUE(answered([&] { return t.Login("100001", "demo100001", 2); }, "login 2 63:"));
  ASSERT_TRUE(answered([&] { return t.Authenticate("QV_CTP_1.0", "K4QDM8ZT2WRX6HPB", 3); }, "auth 3 0:"));
  // Without a connection a request is refused at once.
  Trader none({static_cast<uint16_t>(1)});
  EXPECT_EQ(none.Login("100001", "demo100001", 3), -1);
}

class MdRecorder : public CThostFtdcMdSpi {
 public:
  Recorder r;
  void OnFrontConnected() override { r.Add("connected"); }
  void OnFrontDisconnected(int) override { r.Add("disconnected"); }
  void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* i, int id, bool) override {
    r.Add("login " + std::to_string(id) + " " + InfoText(i));
  }
  void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* s, CThostFtdcRspInfoField* i, int, bool last) override {
    r.Add("sub " + (s ? CtpFieldText(s->InstrumentID) : std::string()) + " " + InfoText(i) + (last ? " last" : ""));
  }
  void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* s, CThostFtdcRspInfoField*, int, bool) override {
    r.Add("unsub " + (s ? CtpFieldText(s->InstrumentID) : std::string()));
  }
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* d) override {
    r.Add("depth " + CtpFieldText(d->InstrumentID) + " " + std::to_string(d->Volume));
  }
};

TEST(CtpApiFront, SubscribedContractsGetDepthRecordsAtTheMarketsRhythm) {
  auto front = ctptest::StartFront(0, 1, 20);
  CThostFtdcMdApi* md = CThostFtdcMdApi::CreateFtdcMdApi("", false, false);
  MdRecorder spi;
  md->RegisterSpi(&spi);
  std::string a = Address(front->Ports()[0]);
  md->RegisterFront(a.data());
  md->Init();
  ASSERT_GE(spi.r.WaitFor("connected"), 0);
  CThostFtdcReqUserLoginField l{};
  CtpSetText(l.BrokerID, "8888");
  CtpSetText(l.UserID, "100001");
  ASSERT_EQ(md->ReqUserLogin(&l, 2), 0);
  ASSERT_GE(spi.r.WaitFor("login 2 0:"), 0);
  // Every contract of the market, plus one unknown.
  std::vector<std::string> codes;
  for (const auto& i : front->Market().Instruments()) codes.push_back(i.code);
  codes.push_back("xx9999");
  std::vector<char*> ids;
  for (auto& c : codes) ids.push_back(c.data());
  ASSERT_EQ(md->SubscribeMarketData(ids.data(), static_cast<int>(ids.size())), 0);
  ASSERT_GE(spi.r.WaitFor("sub xx9999 16:CTP:找不到合约 last"), 0);
  const std::string first = codes[0];
  ASSERT_GE(spi.r.WaitFor("depth " + first), 0);
  EXPECT_EQ(front->Subscribers(first), 1u);
  // The walk moves some contract within a few rounds; its depth record follows.
  const size_t before = spi.r.Size();
  ASSERT_GE(spi.r.WaitFor("depth ", before), 0);
  char* one[] = {codes[0].data()};
  ASSERT_EQ(md->UnSubscribeMarketData(one, 1), 0);
  ASSERT_GE(spi.r.WaitFor("unsub " + first), 0);
  EXPECT_EQ(front->Subscribers(first), 0u);
  md->Release();
}

}  // namespace
