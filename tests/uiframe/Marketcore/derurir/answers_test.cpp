// Every answer and push parsed into its store from fixture JSON, and hostile JSON leaving the stores sound.
#include <cstring>

#include "DerurirHarness.h"
#include "Marketcore/TextConv.h"

using namespace DERURIR;

namespace {
std::string Order(const std::string& ref, char status, char submit = '3', const std::string& more = "") {
  return R"({"BrokerID":"7070","TraderID":"demo","OrderLocalID":")" + ref + R"(","Direction":48,"OrderRef":")" + ref +
         R"(","InstrumentID":"m2505","ExchangeID":"DCE","OrderStatus":)" + std::to_string(int(status)) +
         R"(,"OrderSubmitStatus":)" + std::to_string(int(submit)) + R"(,"LimitPrice":"2930","VolumeTotalOriginal":1,"ClientOrderSysID":"S)" +
         ref + "\"" + more + "}";
}
}  // namespace

class DerurirAnswers : public DerurirHarness {};

TEST_F(DerurirAnswers, TheEnvelopeFillsTheAnswerRecordAndPicksTheParser) {
  RspInfo info = Feed(R"({"messageID":30009,"resultCode":0,"Message":"ok","data":[{"Balance":"100"}]})", 17);
  EXPECT_EQ(info.funcNo, 30009);
  EXPECT_EQ(info.resultCode, 0);
  EXPECT_EQ(info.requestId, 17);
  EXPECT_EQ(std::wstring(info.account), L"800001");
  EXPECT_EQ(std::wstring(info.message), L"ok");
  EXPECT_EQ(lastResult, 1);
  EXPECT_EQ(engine->GetFT30009Data(L"800001", false)->Balance, 100.0);
  // No "data", or "data" not an array: the envelope is read, no parser runs.
  info = Feed(R"({"messageID":30009,"resultCode":31,"Message":"x","data":{"Balance":5}})");
  EXPECT_EQ(info.resultCode, 31);
  EXPECT_EQ(lastResult, 0);
  EXPECT_EQ(engine->GetFT30009Data(L"800001", false)->Balance, 100.0);
  // A push without a parser, a body that is not JSON, a missing id.
  Feed(R"({"messageID":40003,"data":[{}]})");
  EXPECT_EQ(lastResult, 0);
  info = Feed("not json");
  EXPECT_EQ(info.funcNo, 0);
  info = Feed(R"({"resultCode":5,"data":[]})");
  EXPECT_EQ(info.funcNo, 0);
  EXPECT_EQ(info.resultCode, 0);  // not read without an id
  // The login answer sets the server type, 1 when absent.
  Feed(R"({"messageID":10001,"ServerType":3,"data":[{"TradingDay":"20250102"}]})");
  EXPECT_EQ(engine->GetTradeServerType(), 3);
  Feed(R"({"messageID":10001,"data":[{"TradingDay":"20250102"}]})");
  EXPECT_EQ(engine->GetTradeServerType(), 1);
  EXPECT_EQ(engine->GetTradeingDay(), 20250102);
}

TEST_F(DerurirAnswers, LoginAnswerKeepsTokenAndClocks) {
  FeedData(10001, R"({"TradingDay":"20250102","FrontID":1,"SessionID":9,"MaxOrderRef":"12","SHFETime":"--:--:--","DCETime":"21:00:05","Token":"t1","TradeFrontSessionID":"f1"})");
  EXPECT_EQ(engine->m_loginAnswer.SessionID, 9);
  EXPECT_STREQ(engine->m_loginAnswer.MaxOrderRef, "12");
  EXPECT_EQ(engine->m_clocks[0].status, 1);  // SHFE
  EXPECT_EQ(engine->m_clocks[2].status, 0);  // DCE
  EXPECT_DOUBLE_EQ(engine->m_clocks[2].time, (21 * 3600 + 5) / 86400.0);
  EXPECT_EQ(GetToken(), "t1");
  EXPECT_EQ(GetTradeSessionID(), "f1");
  FeedData(10001, R"({"TradingDay":"20250103"})");
  EXPECT_EQ(GetToken(), "t1");  // kept when the answer has none
  online = false;
  EXPECT_EQ(GetToken(), "");
}

TEST_F(DerurirAnswers, OrderQueryFillsOrderConditionalAndPendingListsBehindTheRejectedOrders) {
  LoadContracts();
  FeedData(20001, R"({"InstrumentID":"m2505","OrderRef":"5","Direction":48,"ErrorMsg":"资金不足"})");
  ASSERT_EQ(engine->m_rejectedOrders.size(), 1u);
  FeedData(30001, Order("1", '3') + "," + Order("2", '0') + "," + Order("3", '3', '3', R"(,"ContingentCondition":53)"));
  ASSERT_EQ(engine->m_orders.size(), 4u);
  EXPECT_STREQ(engine->m_orders[0].OrderRef, "5");
  EXPECT_EQ(std::string(engine->m_orders[0].StatusMsg), Utf8ToGbk("资金不足"));
  EXPECT_EQ(engine->m_hangOrders.size(), 2u);
  EXPECT_EQ(engine->m_conditionOrders.size(), 1u);
  EXPECT_EQ(engine->m_orders[1].LimitPrice, 2930.0);
  FeedData(30001, "");
  EXPECT_EQ(engine->m_orders.size(), 1u);
  EXPECT_TRUE(engine->m_hangOrders.empty());
}

TEST_F(DerurirAnswers, OrderPushesKeepTheOrderListAndThePendingList) {
  LoadContracts();
  int quoteAsks = 0;
  GetDerurirHooks().requestQuote8110 = [&](long tag, char, const std::vector<MarketCode>& codes, int) {
    EXPECT_EQ(tag, 513);
    EXPECT_EQ(codes.size(), 1u);
    return static_cast<unsigned>(++quoteAsks);
  };
  FeedData(40001, Order("1", '3'));
  EXPECT_EQ(engine->m_orders.size(), 1u);
  EXPECT_EQ(engine->m_hangOrders.size(), 1u);
  EXPECT_EQ(quoteAsks, 1);
  FeedData(40001, Order("2", '3'));
  FeedData(40001, Order("1", '1'));  // part traded: still pending, replaced in place, no new quote ask
  EXPECT_EQ(quoteAsks, 2);
  EXPECT_EQ(engine->m_hangOrders[0].OrderStatus, '1');
  FeedData(40001, Order("1", '0'));  // all traded: leaves the pending list, keeps its place
  ASSERT_EQ(engine->m_orders.size(), 2u);
  EXPECT_STREQ(engine->m_orders[0].OrderRef, "1");
  EXPECT_EQ(engine->m_orders[0].OrderStatus, '0');
  ASSERT_EQ(engine->m_hangOrders.size(), 1u);
  EXPECT_STREQ(engine->m_hangOrders[0].OrderRef, "2");
  COrderField_FT30001 probe{};
  std::strcpy(probe.ClientOrderSysID, "S2");
  EXPECT_TRUE(engine->IsInHangOrderList(probe));
  // A push for an order nobody knows creates no position and no trade.
  FeedData(40001, Order("99", '0'));
  EXPECT_TRUE(engine->m_positions.empty());
  EXPECT_TRUE(engine->m_trades.empty());
  // An empty push stores nothing.
  EXPECT_EQ(FeedData(40001, "").funcNo, 40001);
  EXPECT_EQ(lastResult, 0);
}

TEST_F(DerurirAnswers, TradePushAndDalianConversion) {
  LoadContracts();
  FeedData(40002, R"({"TradeID":"T1","InstrumentID":"m2505-C-2900","ExchangeID":"DCE","Direction":48,"OffsetFlag":48,"Price":"12.5","Volume":1})");
  ASSERT_EQ(engine->m_trades.size(), 1u);
  EXPECT_STREQ(engine->m_trades[0].InstrumentID, "m2505c2900");
  EXPECT_EQ(engine->m_trades[0].Price, 12.5);
  FeedData(40002, R"({"TradeID":"T2","InstrumentID":"m2505-C-2900","ExchangeID":"SHFE","Price":1,"Volume":1})");
  EXPECT_STREQ(engine->m_trades[1].InstrumentID, "m2505-C-2900");
  // A trade without its id is dropped, the store keeps what it had.
  FeedData(40002, R"({"InstrumentID":"m2505","Price":1})");
  EXPECT_EQ(engine->m_trades.size(), 2u);
  FeedData(30002, R"({"TradeID":"T3","InstrumentID":"m2505","Volume":1},{"TradeID":"T4","InstrumentID":"m2505","Volume":"x"})");
  ASSERT_EQ(engine->m_trades.size(), 1u);  // the bad row is dropped, the good one kept
  EXPECT_STREQ(engine->m_trades[0].TradeID, "T3");
}

TEST_F(DerurirAnswers, PositionsMergeRowsPerInstrumentDirectionAndHedge) {
  LoadContracts();
  const std::string shfe =
      R"({"InstrumentID":"rb2505","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"PositionDate":49,"Position":2,"TodayPosition":2,"OpenCost":66400.1,"PositionCost":66400.1,"ShortFrozen":1,"SettlementPrice":3330},)"
      R"({"InstrumentID":"rb2505","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"PositionDate":50,"Position":3,"YdPosition":3,"OpenCost":99600.2,"PositionCost":99600.2,"SettlementPrice":3330},)"
      R"({"InstrumentID":"m2505","BrokerID":"7070","PosiDirection":51,"HedgeFlag":49,"PositionDate":49,"Position":1,"OpenCost":29300,"PositionCost":29300,"LongFrozen":1},)"
      R"({"InstrumentID":"m2505","BrokerID":"7070","PosiDirection":51,"HedgeFlag":49,"PositionDate":50,"Position":2,"OpenCost":58600,"PositionCost":58600},)"
      R"({"InstrumentID":"zz","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"Position":1,"OpenCost":1,"PositionCost":1},)"
      R"({"InstrumentID":"m2505","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"Position":0,"OpenCost":1,"PositionCost":1},)"
      R"({"InstrumentID":"m2505","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"Position":1,"OpenCost":0,"PositionCost":0})";
  FeedData(30014, shfe);
  ASSERT_EQ(engine->m_positions.size(), 2u);  // unknown instrument, no lots, no cost: left out
  const VZCCHZCXRes_FT30014& rb = engine->m_positions[0];
  EXPECT_EQ(rb.Position, 5);
  EXPECT_EQ(rb.OpenCost, 166000.3);  // exact sum
  EXPECT_EQ(rb.Counters[0], 1);      // closable today: 2 less 1 frozen
  EXPECT_EQ(rb.Counters[2], 3);      // closable history
  EXPECT_EQ(rb.Counters[5], 1);      // frozen today
  EXPECT_EQ(rb.ExchangeID, L"SHFE");
  EXPECT_EQ(rb.CurrentPrice, 3330);
  EXPECT_EQ(rb.RowKey, 1000);
  const VZCCHZCXRes_FT30014& m = engine->m_positions[1];
  EXPECT_EQ(m.Position, 3);
  EXPECT_EQ(m.Counters[1], 2);  // closable short, all dates together
  EXPECT_EQ(m.Counters[3], 0);
  EXPECT_EQ(m.Counters[7], 1);
  EXPECT_DOUBLE_EQ(m.AvgOpenPrice, 2930);
  int longCount = 0, shortCount = 0;
  engine->GetPostionEnouthTradeState(L"rb2505", longCount, shortCount);
  EXPECT_EQ(longCount, 4);
  EXPECT_EQ(GetAvaiableNumber(L"rb2505", '2', '1'), 4);
  EXPECT_EQ(GetYestodayNumber(m), 3);
}

TEST_F(DerurirAnswers, FundsBeforePositionsGetTheirDerivedFiguresFromThePositionAnswer) {
  LoadContracts();
  std::vector<int> guidance;
  GetDerurirHooks().postFundRefreshGuidance = [&](int l) { guidance.push_back(l); };
  FeedData(30009, R"({"PreBalance":"1000000","Deposit":"100.5","Withdraw":"0.5","Balance":"1000100","CurrMargin":"5000","PositionProfit":"0"},{"Balance":"1"})");
  CTradingAccountField_FT30009* f = engine->GetFT30009Data(L"800001", false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Balance, 1000100.0);  // the first element only
  EXPECT_EQ(f->StaticEquity, 0.0);
  EXPECT_FALSE(engine->HaveFetchAllFundAndPositionData());
  FeedData(30014, R"({"InstrumentID":"m2505","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"Position":2,"OpenCost":58600,"PositionCost":58600,"SettlementPrice":2940})");
  EXPECT_TRUE(engine->HaveFetchAllFundAndPositionData());
  EXPECT_EQ(guidance, std::vector<int>{0});
  EXPECT_EQ(f->TotalPositionValue, 2 * 2940 * 10);
  EXPECT_DOUBLE_EQ(f->LeverageRatio, 58800.0 / 5000.0);
  FeedData(30009, R"({"PreBalance":"1000000","Deposit":"100.5","Withdraw":"0.5","Balance":"1000100"})");
  EXPECT_EQ(f->StaticEquity, 1000100.0);
  EXPECT_EQ(f->PreEquity, 1000000.0);
  // An empty answer changes nothing.
  EXPECT_EQ(FeedData(30009, "").funcNo, 30009);
  EXPECT_EQ(f->StaticEquity, 1000100.0);
}

TEST_F(DerurirAnswers, InstrumentMarginAndVolumeAnswers) {
  LoadContracts();
  EXPECT_TRUE(IsOption(L"m2505c2900"));
  EXPECT_FALSE(IsOption(L"m2505"));
  FeedData(30013, "");  // an empty futures list empties the futures and the options
  EXPECT_TRUE(CDerurirContract::GetInstance()->SearchContractByCode(L"m2505").InstrumentID.empty());
  EXPECT_FALSE(IsOption(L"m2505c2900"));
  LoadContracts();
  FeedData(30017, R"({"Direction":48,"MaxVolume":5,"InstrumentID":"m2505"},{"Direction":49,"MaxVolume":7})");
  EXPECT_EQ(engine->GetFT30017Data(L"800001", '1', false)->MaxVolume, 7);
  EXPECT_STREQ(engine->GetFT30017Data(L"800001", '1', false)->InstrumentID, "m2505");
  EXPECT_EQ(engine->GetFT30017Data(L"800001", '0', false), nullptr);
  FeedData(30020, R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","LongMarginRatioByMoney":0.12})");
  double ratio = 0;
  EXPECT_EQ(engine->FindMarginRatio("m2505c2900", ratio), 1);
  EXPECT_EQ(ratio, 0.12);
  ratio = -1;
  EXPECT_EQ(engine->FindMarginRatio("m2505", ratio), 0);
  EXPECT_EQ(ratio, -1);
  EXPECT_EQ(FeedData(30020, "").funcNo, 30020);
  EXPECT_EQ(engine->FindMarginRatio("m2505c2900", ratio), 1);
}

TEST_F(DerurirAnswers, PasswordSettlementAndConfirmationAnswers) {
  FeedData(10003, R"({"ErrorID":0},{"ErrorID":3,"ErrorMsg":"旧密码错误"})");
  EXPECT_EQ(engine->m_passwordResult.errorId, 3);
  EXPECT_EQ(engine->m_passwordResult.errorText, L"旧密码错误");
  FeedData(30007, R"({"TradingDay":"20250102","Content":"结算单"})");
  EXPECT_EQ(engine->m_settlementText, L"结算单");
  FeedData(30007, R"({"TradingDay":"20250102","Content":""})");
  EXPECT_TRUE(engine->m_settlementText.empty());
  FeedData(30015, R"({"BrokerID":"7070","ConfirmDate":"20250102","ConfirmTime":"09:00:00"})");
  EXPECT_STREQ(engine->m_confirm.ConfirmDate, "20250102");
  FeedData(30003, R"({"InvestorName":"演示","IdentifiedCardType":49})");
  EXPECT_EQ(engine->m_investor.IdentifiedCardType, '1');
}

TEST_F(DerurirAnswers, BankAnswersTakeTextsFromTheLastElementAndNumbersCarriedOver) {
  EXPECT_EQ(FeedData(10004, "").funcNo, 10004);
  EXPECT_EQ(lastResult, 0);
  FeedData(10005, "");
  EXPECT_EQ(lastResult, 1);
  FeedData(40005, R"({"TradeCode":"202002","TradeAmount":"12.5","PlateSerial":4},{"BankID":"1"})");
  EXPECT_EQ(engine->m_futuresToBank.TradeAmount, 12.5);
  EXPECT_EQ(engine->m_futuresToBank.PlateSerial, 4);
  EXPECT_STREQ(engine->m_futuresToBank.TradeCode, "");
  EXPECT_STREQ(engine->m_futuresToBank.BankID, "1");
  FeedData(30016, R"({"BankID":"1","TID":5},{"BankID":"2"})");
  ASSERT_EQ(engine->m_contractBanks.size(), 2u);
  EXPECT_EQ(engine->m_contractBanks[1].TID, 5);
  FeedData(30011, R"({"BankID":"1","BankName":"演示银行","IsActive":1})");
  EXPECT_EQ(engine->m_transferBanks.size(), 1u);
}

TEST_F(DerurirAnswers, OptionListsMergeSelfCloseThenExercise) {
  LoadContracts();
  FeedData(30021, R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","OptSelfCloseFlag":49,"ExecResult":110,"Volume":1})");
  FeedData(30024, R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","ActionType":49,"CloseFlag":48,"ExecResult":99,"OrderSubmitStatus":52},)"
                  R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","ActionType":50,"ExecResult":49})");
  const auto& rows = engine->GetOptionOrderList();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].kind, 1);
  EXPECT_EQ(rows[0].statusText, L"未执行");
  EXPECT_EQ(rows[0].closeFlagText, L"--");
  EXPECT_EQ(rows[0].instrument, L"m2505c2900");
  EXPECT_EQ(rows[0].marketName, L"大商所");
  EXPECT_EQ(rows[1].statusText, L"废单");
  EXPECT_EQ(rows[1].closeFlagText, L"是");
  EXPECT_EQ(rows[1].kindText, L"行权");
  EXPECT_EQ(rows[2].statusText, L"废单");
  EXPECT_EQ(engine->m_pendingOptionOrders.size(), 1u);
  FeedData(30024, "");
  EXPECT_EQ(engine->GetOptionOrderList().size(), 1u);
  FeedData(40007, R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","ExecResult":110})");
  EXPECT_STREQ(engine->m_lastExecPush.InstrumentID, "m2505c2900");
  FeedData(30022, R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","Royalty":10})");
  FeedData(30022, R"({"InstrumentID":"m2505-C-2900","ExchangeID":"DCE","Royalty":20})");
  CThostFtdcOptionInstrTradeCostField cost{};
  EXPECT_EQ(engine->GetOptionTradeCost("m2505c2900", cost), 1);
  EXPECT_EQ(cost.Royalty, 20);
}

TEST_F(DerurirAnswers, HostileJsonLeavesTheStoresSound) {
  LoadContracts();
  FeedData(40001, Order("1", '3'));
  FeedData(30014, R"({"InstrumentID":"m2505","BrokerID":"7070","PosiDirection":50,"HedgeFlag":49,"Position":2,"OpenCost":58600,"PositionCost":58600})");
  std::string deep(100000, '[');
  const std::vector<std::string> hostile = {
      R"({"messageID":40001,"data":[{"InstrumentID":5,"OrderRef":"1"}]})",
      R"({"messageID":40001,"data":[{"InstrumentID":"m2505","VolumeTotalOriginal":1e300}]})",
      R"({"messageID":40001,"data":[{"InstrumentID":"m2505","VolumeTotalOriginal":99999999999999999999999}]})",
      R"({"messageID":30014,"data":[{"InstrumentID":"m2505","PosiDirection":50,"Position":"2x","OpenCost":1}]})",
      R"({"messageID":30014,"data":[{"InstrumentID":"m2505","PosiDirection":5000,"Position":2,"OpenCost":1}]})",
      R"({"messageID":99999999999999999999,"data":[]})",
      R"({"messageID":"30014","data":[{"InstrumentID":"\xff\xfe","PosiDirection":50}]})",
      "{\"messageID\":30001,\"data\":" + deep,
      R"({"messageID":40002,"data":[[[[{}]]]]})",
      std::string("{\"messageID\":40001,\"data\":[{\"InstrumentID\":\"m\0x\"}]}", 44),
  };
  for (const std::string& h : hostile) Feed(h);
  // The pending order and the position of before are still there, whole; nothing half-read was stored.
  ASSERT_EQ(engine->m_hangOrders.size(), 1u);
  EXPECT_STREQ(engine->m_hangOrders[0].InstrumentID, "m2505");
  ASSERT_LE(engine->m_positions.size(), 1u);
  for (const auto& p : engine->m_positions) EXPECT_EQ(p.InstrumentID, L"m2505");
  EXPECT_TRUE(engine->m_trades.empty());
  // An order answer of nothing but junk replaces the lists with nothing, and says so in the log.
  const size_t dropped = DroppedRecordCount();
  Feed(R"({"messageID":30001,"data":[1,"x",null,true]})");
  EXPECT_TRUE(engine->m_hangOrders.empty());
  EXPECT_EQ(DroppedRecordCount(), dropped + 4);
}
