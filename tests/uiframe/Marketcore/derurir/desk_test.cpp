// The protocol's requests answered by the demo trade server's market in the same thread, every answer and
// push parsed back into the stores: exercise, transfers, passwords, the settlement rule, reference queries.
#include <deque>

#include "DemoMarketDesk.h"
#include "DemoTrade.h"
#include "DerurirHarness.h"
#include "Marketcore/TextConv.h"

using namespace DERURIR;

namespace {

class DeskRoundTrip : public DerurirHarness {
 protected:
  void SetUp() override {
    DerurirHarness::SetUp();
    tpeer::DemoDeskOptions o;
    o.tradeDate = 20250102;
    desk = std::make_unique<tpeer::DemoMarketDesk>(o);
    demo.AddAccount("800001", "demo800001");
    demo.SetDesk(desk.get());
    GetDerurirHooks().sendTradeRequest = [this](const DerurirUser&, uintptr_t, const std::string& bytes, uint16_t,
                                                int requestId, int) {
      outbox.emplace_back(requestId, bytes);
      return 1;
    };
  }
  // Answers every request sent so far, then the queued queries, until nothing is left.
  void Run() {
    while (!outbox.empty() || !queued.empty()) {
      while (!outbox.empty()) {
        const auto [id, body] = outbox.front();
        outbox.pop_front();
        std::vector<std::string> pushes;
        const RspInfo a = Feed(demo.Answer(body, &pushes), id);
        answers.push_back(a);
        for (const std::string& p : pushes) answers.push_back(Feed(p));
      }
      if (!queued.empty()) {
        std::unique_ptr<RequestBase> q = std::move(queued.front());
        queued.erase(queued.begin());
        q->Excute();
      }
    }
  }
  RspInfo Last(int funcNo) const {
    for (auto it = answers.rbegin(); it != answers.rend(); ++it)
      if (it->funcNo == funcNo) return *it;
    return RspInfo();
  }
  void LogOn(bool confirm = true) {
    engine->Request_FT10001(0, "800001", "demo800001", false);
    Run();
    user.frontId = engine->m_loginAnswer.FrontID;
    user.sessionId = engine->m_loginAnswer.SessionID;
    if (confirm) engine->Request_FT30015(0, L"800001");
    engine->Request_FT30013(0, std::wstring(L"800001"), 0);
    engine->Request_FT30025(0, std::wstring(L"800001"), 0);
    Run();
    code = desk->MainContract("m");
    quote = *desk->WithEngine([&](tpeer::MatchEngine& e) { return e.Quote(code); });
  }
  VZWtxdReq_FT20001 Buy(const std::string& instrument, int64_t price, int decimals) const {
    VZWtxdReq_FT20001 o;
    o.InstrumentID = instrument;
    o.ExchangeID = "DCE";
    o.OrderPriceType = '2';
    o.Direction = '0';
    o.CombOffsetFlag = "0";
    o.CombHedgeFlag = "1";
    o.LimitPrice = static_cast<double>(price) / (decimals ? 10.0 : 1.0);
    o.VolumeTotalOriginal = 1;
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.ContingentCondition = '1';
    o.ForceCloseReason = '0';
    return o;
  }

  tpeer::DemoTrade demo;
  std::unique_ptr<tpeer::DemoMarketDesk> desk;
  std::deque<std::pair<int, std::string>> outbox;
  std::vector<RspInfo> answers;
  std::string code;
  tpeer::MatchQuote quote;
};

}  // namespace

TEST_F(DeskRoundTrip, OrdersWaitForTheSettlementConfirmation) {
  LogOn(false);
  engine->Request_FT20001(0, Buy(code, quote.ask, 0));
  Run();
  EXPECT_EQ(Last(20001).resultCode, 42);
  EXPECT_TRUE(engine->m_trades.empty());
  engine->Request_FT30015(0, L"800001");
  engine->Request_FT20001(0, Buy(code, quote.ask, 0));
  Run();
  EXPECT_EQ(Last(20001).resultCode, 0);
  EXPECT_EQ(engine->m_trades.size(), 1u);
}

TEST_F(DeskRoundTrip, ExerciseOfAHeldCallIsPushedListedAndCancelled) {
  LogOn();
  const std::string tradeForm = code + "-C-" + std::to_string(quote.preSettle / 50 * 50);
  const std::string quoteForm = WStringToGbk(GetQuoteInstrumentFromTradeInstrument(GbkToWString(tradeForm.c_str())));
  ASSERT_NE(quoteForm, tradeForm);  // the table converts Dalian option codes
  const auto oq = *desk->WithEngine([&](tpeer::MatchEngine& e) { return e.Quote(tradeForm); });
  engine->Request_FT20001(0, Buy(quoteForm, oq.ask, 1));
  Run();
  ASSERT_EQ(engine->m_trades.size(), 1u);
  EXPECT_EQ(engine->m_trades[0].InstrumentID, quoteForm);
  engine->RequestExecOrderInsert(quoteForm, 1, "DCE", '2', '1', '0', '1');
  Run();
  EXPECT_EQ(Last(20007).resultCode, 0);
  EXPECT_EQ(engine->m_lastExecPush.ExecResult, 'n');
  EXPECT_EQ(engine->m_lastExecPush.InstrumentID, quoteForm);
  engine->RequestQryExecOrder_30024(0);
  Run();
  ASSERT_EQ(engine->GetOptionOrderList().size(), 1u);
  EXPECT_EQ(engine->GetOptionOrderList()[0].statusText, L"未执行");
  EXPECT_EQ(engine->m_pendingOptionOrders.size(), 1u);
  const OptionOrder row = engine->GetOptionOrderList()[0];
  engine->RequestExecOrderAction(quoteForm, "DCE", row.execRef, row.execSysId, 1, row.frontId, row.sessionId);
  engine->RequestQryExecOrder_30024(0);
  Run();
  EXPECT_EQ(engine->m_lastExecPush.ExecResult, 'c');
  EXPECT_EQ(engine->GetOptionOrderList()[0].statusText, L"撤单");
  EXPECT_TRUE(engine->m_pendingOptionOrders.empty());
  // Exercising a future is refused with the gateway's reason.
  engine->RequestExecOrderInsert(code, 1, "DCE", '2', '1', '0', '1');
  Run();
  EXPECT_EQ(Last(20007).resultCode, tpeer::RefusalCode(tpeer::Refusal::NotAnOption));
}

TEST_F(DeskRoundTrip, TransfersMoveMoneyExactlyAndPasswordsChange) {
  LogOn();
  VZQYYHReq_FT10004 in;
  in.TradeAmount = "1000.05";
  in.Password = "demo800001";
  in.BankID = "1";
  engine->Request_FT10004(0, in);
  Run();
  EXPECT_EQ(Last(10004).resultCode, 0);
  EXPECT_EQ(engine->m_bankToFutures.TradeAmount, 1000.05);
  EXPECT_EQ(Last(40004).funcNo, 40004);
  VZQYYHReq_FT10005 out = in;
  out.TradeAmount = "99999999";
  engine->Request_FT10005(0, out);
  Run();
  EXPECT_EQ(Last(10005).resultCode, 31);
  EXPECT_EQ(std::wstring(Last(10005).message), L"资金不足");
  engine->Request_FT30010(0, CThostFtdcQryTransferSerialField{});
  engine->Request_FT30009(0);
  Run();
  ASSERT_EQ(engine->m_transferSerials.size(), 1u);
  EXPECT_EQ(engine->m_transferSerials[0].TradeAmount, 1000.05);
  const CTradingAccountField_FT30009* f = engine->GetFT30009Data(L"800001", false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Deposit, 1000.05);
  EXPECT_EQ(f->Balance, 1001000.05);
  // The fund password is the login password until changed; a wrong old one is refused.
  engine->Request_FT10006(0, "nope", "new", 10006);
  Run();
  EXPECT_EQ(engine->m_fundPasswordResult.errorId, 3);
  engine->Request_FT10006(0, "demo800001", "fund2", 10006);
  Run();
  EXPECT_EQ(engine->m_fundPasswordResult.errorId, 0);
  engine->Request_FT10003(0, "800001", "bad", "x", 0);
  Run();
  EXPECT_EQ(Last(10003).resultCode, 3);
  EXPECT_EQ(engine->m_passwordResult.errorId, 3);
}

TEST_F(DeskRoundTrip, ReferenceQueriesFillTheirStores) {
  LogOn();
  engine->Request_FT30020(0, code, 0);
  CThostFtdcQryMaxOrderVolumeField q{};
  std::strcpy(q.InstrumentID, code.c_str());
  q.Direction = '0';
  q.OffsetFlag = '0';
  q.HedgeFlag = '1';
  engine->Request_FT30017(0, q);
  engine->Request_FT30019(0, 0);
  engine->Request_FT30011(0);
  Run();
  double ratio = 0;
  EXPECT_EQ(engine->FindMarginRatio(code, ratio), 1);
  EXPECT_EQ(ratio, 0.08);
  const CThostFtdcQryMaxOrderVolumeField* mv = engine->GetFT30017Data(L"800001", '0', false);
  ASSERT_NE(mv, nullptr);
  EXPECT_GT(mv->MaxVolume, 0);
  EXPECT_EQ(engine->m_cfmmcKey.KeyID, 1);
  EXPECT_EQ(engine->m_transferBanks.size(), 1u);
  EXPECT_EQ(CDerurirContract::GetInstance()->GetContract().size(), desk->WithEngine([](tpeer::MatchEngine& e) {
    size_t n = 0;
    for (const auto& i : e.Instruments()) n += !i.option;
    return n;
  }));
}
