// The trading protocol against the demo trade server: log on, buy at the ask and see the trade, the
// position and the funds; a limit order away from the market pending and cancelled; closing; a chase
// order following the price; a reverse order flipping the position; refused orders with their reasons.
#include <cstring>
#include <deque>

#include "DealwireFixture.h"
#include "DemoMarketDesk.h"
#include "DemoTrade.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"

using namespace DERURIR;

namespace {

const char* const kAccount = "800001";

class TradeEndToEnd : public DealwireTest {
 protected:
  void SetUp() override {
    DealwireTest::SetUp();
    tpeer::DemoDeskOptions o;
    o.seed = 1;
    o.tradeDate = 20250102;
    desk = std::make_unique<tpeer::DemoMarketDesk>(o);
    demo.AddAccount(kAccount, "demo800001");
    demo.SetDesk(desk.get());
    desk->SetPusher([this](const std::string& a, const std::string& b) { demo.PushTo(a, b); });
    server = std::make_unique<tpeer::TradeServer>();
    server->OnBusiness([this](tpeer::TradeSession& s, int32_t packId, const std::string& body) {
      demo.Handle(s, packId, body);
      return std::string();
    });
    mainThread = GetCurrentThreadId();
    InstallHooks();
    engine = DerurirInterface::GetInstance();
    ASSERT_TRUE(ConnectAndWait(kAccount, server->Port()));
    engine->Request_FT10001(0, kAccount, "demo800001", false);
    ASSERT_TRUE(WaitAnswer(10001));
    ASSERT_EQ(Answer(10001).resultCode, 0);
    {
      std::lock_guard lock(userLock);
      user.frontId = engine->m_loginAnswer.FrontID;
      user.sessionId = engine->m_loginAnswer.SessionID;
    }
    engine->Request_FT30015(0, L"800001");
    ASSERT_TRUE(WaitAnswer(30015));
    engine->Request_FT30013(0, std::wstring(L"800001"), 0);
    engine->Request_FT30025(0, std::wstring(L"800001"), 0);
    ASSERT_TRUE(WaitAnswer(30025));
    code = desk->MainContract("m");
    ASSERT_FALSE(CDerurirContract::GetInstance()->SearchContractByCode(GbkToWString(code.c_str())).InstrumentID.empty());
    quote = *desk->WithEngine([&](tpeer::MatchEngine& e) { return e.Quote(code); });
  }

  void TearDown() override {
    CMessageControlWnd::UninstallPacedSender();
    trans->DisconnectTradeServer(kAccount);
    DerurirInterface::ReleaseInstance();
    CDerurirContract::ReleaseInstance();
    GetDerurirHooks() = DerurirHooks{};
    GetTradeAnswerHooks() = TradeAnswerHooks{};
    DealwireTest::TearDown();
    server.reset();
  }

  void InstallHooks() {
    auto& h = GetDerurirHooks();
    h = DerurirHooks{};
    user.account = L"800001";
    user.brokerId = "7070";
    h.findUser = [this](const wchar_t* account, DerurirUser& out) {
      std::lock_guard lock(userLock);
      if (account != nullptr && user.account != account) return false;
      out = user;
      return true;
    };
    h.sessionAccount = [](const TradeUserInfo*) { return std::wstring(L"800001"); };
    h.sendTradeRequest = [this](const DerurirUser&, uintptr_t, const std::string& bytes, uint16_t funcNo,
                                int requestId, int kind) {
      return trans->RequestTradeServer(owner->m_hWnd, kAccount, bytes.data(), static_cast<unsigned>(bytes.size()),
                                       funcNo, kind, static_cast<unsigned>(requestId))
                 ? 1
                 : 0;
    };
    h.pcInfo = [] { return std::string("e2e"); };
    h.tradeVersion = [](bool) { return std::wstring(L"1.0.0"); };
    h.pushRequestMsg = [this](int owner, RequestBase* r) { return registry.PushRequestMsg(owner, r); };
    h.autoTracing = [](const std::string&, int& time, int& mode, int& stop) {
      time = 0;
      mode = 0;
      stop = 0;
      return true;
    };
    h.cjMinUnit = [](const std::string&, int& buy, int& sell, const tagDerurirContractItem&) {
      buy = 1;
      sell = -1;
      return true;
    };
    h.postToUiThread = [this](std::function<void()> step) {
      {
        std::lock_guard lock(uiLock);
        uiSteps.push_back(std::move(step));
      }
      PostThreadMessage(mainThread, WM_NULL, 0, 0);
    };
    auto& a = GetTradeAnswerHooks();
    a = TradeAnswerHooks{};
    a.frameStanding = [] { return 1; };
    a.anyUserOnLine = [] { return true; };
    DerurirInterface::InstallAnswerHook();
    CMessageControlWnd::InstallPacedSender();
    for (int id : {10001, 20001, 20002, 30001, 30002, 30009, 30013, 30014, 30015, 30025, 40001, 40002})
      registry.RegistDataReceiveCallback(id, TradeAnswerDelegate(this, &TradeEndToEnd::OnAnswer), false);
  }

  void OnAnswer(const RspInfo& info) { answers.push_back(info); }

  // Hands every received gateway message to the answer road and runs posted UI steps.
  void Drain() {
    for (; fed < owner->records.size(); ++fed) {
      const Record& r = owner->records[fed];
      if (r.msg != WM_TRADE_TRANS_DATA) continue;
      tagTradeRequestResponse resp;
      resp.user = reinterpret_cast<TradeUserInfo*>(&user);
      resp.data = r.data.data();
      resp.length = static_cast<uint32_t>(r.data.size());
      resp.requestId = r.requestId;
      registry.OnTradeRequestResponse(&resp);
    }
    std::deque<std::function<void()>> steps;
    {
      std::lock_guard lock(uiLock);
      steps.swap(uiSteps);
    }
    for (auto& s : steps) s();
  }
  bool Until(const std::function<bool()>& pred) {
    return PumpUntil([&] {
      Drain();
      return pred();
    }, 60000);
  }
  size_t Count(int funcNo) const {
    size_t n = 0;
    for (const auto& a : answers) n += a.funcNo == funcNo;
    return n;
  }
  bool WaitAnswer(int funcNo, size_t n = 1) { return Until([&] { return Count(funcNo) >= n; }); }
  RspInfo Answer(int funcNo) const {
    for (auto it = answers.rbegin(); it != answers.rend(); ++it)
      if (it->funcNo == funcNo) return *it;
    return RspInfo();
  }

  VZWtxdReq_FT20001 Order(char direction, const char* offset, int64_t price, int volume = 1) const {
    VZWtxdReq_FT20001 o;
    o.InstrumentID = code;
    o.ExchangeID = "DCE";
    o.OrderPriceType = '2';
    o.Direction = direction;
    o.CombOffsetFlag = offset;
    o.CombHedgeFlag = "1";
    o.LimitPrice = static_cast<double>(price);  // the soybean meal walk has no decimals
    o.VolumeTotalOriginal = volume;
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.ContingentCondition = '1';
    o.ForceCloseReason = '0';
    return o;
  }
  // Queries the positions and returns the first of the instrument in `direction` (Position 0 when none).
  VZCCHZCXRes_FT30014 Position(char direction) {
    const size_t n = Count(30014);
    engine->Request_FT30014(0);
    EXPECT_TRUE(WaitAnswer(30014, n + 1));
    return engine->GetPositionData(GbkToWString(code.c_str()), direction);
  }
  CTradingAccountField_FT30009 Funds() {
    const size_t n = Count(30009);
    engine->Request_FT30009(0);
    EXPECT_TRUE(WaitAnswer(30009, n + 1));
    return *engine->GetFT30009Data(L"800001", false);
  }
  // Waits for the last report of the order with `ref` to have `status`.
  bool WaitOrder(int ref, char status) {
    const std::string r = std::to_string(ref);
    return Until([&] {
      for (const auto& o : engine->m_orders)
        if (r == o.OrderRef && o.OrderStatus == status) return true;
      return false;
    });
  }

  tpeer::DemoTrade demo;
  std::unique_ptr<tpeer::DemoMarketDesk> desk;
  std::unique_ptr<tpeer::TradeServer> server;
  TradeAnswerRegistry registry;
  DerurirInterface* engine = nullptr;
  std::mutex userLock;
  DerurirUser user;
  std::mutex uiLock;
  std::deque<std::function<void()>> uiSteps;
  DWORD mainThread = 0;
  std::vector<RspInfo> answers;
  size_t fed = 0;
  std::string code;
  tpeer::MatchQuote quote;
};

}  // namespace

TEST_F(TradeEndToEnd, BuyAtTheAskShowsTradePositionAndFundsThenClosing) {
  const CTradingAccountField_FT30009 before = Funds();
  EXPECT_EQ(before.Balance, 1000000.0);
  engine->Request_FT20001(0, Order('0', "0", quote.ask));
  const int ref = DerurirInterface::s_nMaxRefOrder;
  ASSERT_TRUE(WaitAnswer(40002));
  ASSERT_TRUE(WaitOrder(ref, '0'));
  ASSERT_EQ(engine->m_trades.size(), 1u);
  EXPECT_EQ(engine->m_trades[0].Price, static_cast<double>(quote.ask));
  EXPECT_STREQ(engine->m_trades[0].InstrumentID, code.c_str());
  EXPECT_TRUE(engine->m_hangOrders.empty());
  EXPECT_TRUE(engine->m_rejectedOrders.empty());

  const VZCCHZCXRes_FT30014 p = Position('2');
  EXPECT_EQ(p.Position, 1);
  EXPECT_EQ(p.TodayPosition, 1);
  EXPECT_EQ(p.OpenCost, quote.ask * 10.0);
  const CTradingAccountField_FT30009 after = Funds();
  EXPECT_EQ(after.Commission, 1.5);  // the table's soybean meal commission
  EXPECT_EQ(after.CurrMargin, quote.ask * 10 * 0.08);
  EXPECT_EQ(after.Available, MoneyAdd(MoneyAdd(after.Balance, -after.CurrMargin), 0));
  EXPECT_LT(after.Available, before.Available);

  // Closing at the bid leaves no position and books the difference.
  engine->Request_FT20001(0, Order('1', "1", quote.bid));
  ASSERT_TRUE(WaitOrder(DerurirInterface::s_nMaxRefOrder, '0'));
  EXPECT_EQ(Position('2').Position, 0);
  const CTradingAccountField_FT30009 closed = Funds();
  EXPECT_EQ(closed.CloseProfit, (quote.bid - quote.ask) * 10.0);
  EXPECT_EQ(closed.Commission, 3.0);
  EXPECT_EQ(closed.CurrMargin, 0.0);
}

TEST_F(TradeEndToEnd, ALimitOrderAwayFromTheMarketWaitsAndIsCancelled) {
  engine->Request_FT20001(0, Order('0', "0", quote.lower));
  const int ref = DerurirInterface::s_nMaxRefOrder;
  ASSERT_TRUE(WaitOrder(ref, '3'));
  ASSERT_EQ(engine->m_hangOrders.size(), 1u);
  const COrderField_FT30001 pending = engine->m_hangOrders[0];
  EXPECT_GT(Funds().FrozenMargin, 0.0);
  VZBdReq_FT20002 cancel;
  cancel.OrderRef = pending.OrderRef;
  cancel.FrontID = std::to_string(pending.FrontID);
  cancel.SessionID = std::to_string(pending.SessionID);
  cancel.ExchangeID = pending.ExchangeID;
  cancel.OrderSysID = pending.OrderSysID;
  cancel.InstrumentID = pending.InstrumentID;
  cancel.ActionFlag = '0';
  engine->Request_FT20002(0, cancel);
  ASSERT_TRUE(WaitOrder(ref, '5'));
  EXPECT_TRUE(engine->m_hangOrders.empty());
  EXPECT_EQ(Funds().FrozenMargin, 0.0);
  // The order query shows it cancelled.
  engine->Request_FT30001(0);
  ASSERT_TRUE(WaitAnswer(30001));
  ASSERT_EQ(engine->m_orders.size(), 1u);
  EXPECT_EQ(engine->m_orders[0].OrderStatus, '5');
}

TEST_F(TradeEndToEnd, AChaseOrderCancelsAndResendsOneTickKeener) {
  engine->Request_FT20001(0, Order('0', "0", quote.lower));
  const int ref = DerurirInterface::s_nMaxRefOrder;
  ASSERT_TRUE(WaitOrder(ref, '3'));
  ASSERT_EQ(engine->PushChaseOrder(0, engine->m_hangOrders[0]), 1);
  EXPECT_EQ(engine->PushChaseOrder(0, engine->m_hangOrders[0]), 0);
  ASSERT_TRUE(WaitOrder(ref, '5'));
  // The re-sent order waits at one tick above, under the next reference; the delay of 0 ends the chase.
  ASSERT_TRUE(Until([&] { return engine->m_hangOrders.size() == 1 && engine->m_chaseOrders.empty(); }));
  EXPECT_EQ(engine->m_hangOrders[0].LimitPrice, quote.lower + 1.0);
  EXPECT_EQ(std::atoi(engine->m_hangOrders[0].OrderRef), ref + 1);
}

TEST_F(TradeEndToEnd, AReverseOrderFlipsTheLongPositionToShort) {
  engine->Request_FT20001(0, Order('0', "0", quote.ask));
  ASSERT_TRUE(WaitOrder(DerurirInterface::s_nMaxRefOrder, '0'));
  OrderKey key;
  ASSERT_NE(engine->ReverseOrder(0, Order('1', "1", quote.bid), key), 0);
  EXPECT_EQ(key.orderRef, DerurirInterface::s_nMaxRefOrder);
  // The close fills, then the opening leg on the same side.
  ASSERT_TRUE(WaitOrder(key.orderRef + 1, '0'));
  EXPECT_EQ(Position('3').Position, 1);
  EXPECT_EQ(engine->GetPositionData(GbkToWString(code.c_str()), '2').Position, 0);
  EXPECT_TRUE(engine->m_reverseOrders.empty());
}

TEST_F(TradeEndToEnd, RefusedOrdersReportTheGatewaysReason) {
  struct Case {
    VZWtxdReq_FT20001 order;
    int code;
    const wchar_t* text;
  } cases[] = {
      {Order('0', "0", quote.upper + 1), 19, L"报单价格超出涨跌停板"},
      {Order('0', "0", quote.ask, 100000), 31, L"资金不足"},
      {Order('1', "1", quote.bid), 30, L"平仓量超过持仓量"},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    engine->Request_FT20001(0, c.order);
    ASSERT_TRUE(WaitAnswer(20001, ++n));
    const RspInfo a = Answer(20001);
    EXPECT_EQ(a.resultCode, c.code);
    EXPECT_EQ(std::wstring(a.message), c.text);
    ASSERT_EQ(engine->m_rejectedOrders.size(), n);
    EXPECT_EQ(GbkToWString(engine->m_rejectedOrders.back().StatusMsg), c.text);
  }
  EXPECT_TRUE(engine->m_hangOrders.empty());
  EXPECT_TRUE(engine->m_trades.empty());
  EXPECT_EQ(Position('2').Position, 0);
}
