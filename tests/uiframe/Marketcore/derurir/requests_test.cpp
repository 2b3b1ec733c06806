// Every request's JSON for given inputs: keys, their order, their types and values.
#include "DerurirHarness.h"

using namespace DERURIR;

namespace {
const std::vector<std::string> kCommon = {"BrokerID", "DeviceID", "UserID", "InvestorID", "TerminalType",
                                          "TerminalVersion"};
std::vector<std::string> WithCommon(std::vector<std::string> keys, bool first = false) {
  if (first) {
    keys.insert(keys.begin(), kCommon.begin(), kCommon.end());
  } else {
    keys.insert(keys.end(), kCommon.begin(), kCommon.end());
  }
  return keys;
}

VZWtxdReq_FT20001 BuyOrder() {
  VZWtxdReq_FT20001 o;
  o.InstrumentID = "m2505";
  o.ExchangeID = "DCE";
  o.OrderPriceType = '2';
  o.Direction = '0';
  o.CombOffsetFlag = "0";
  o.CombHedgeFlag = "1";
  o.LimitPrice = 2930.5;
  o.VolumeTotalOriginal = 2;
  o.TimeCondition = '3';
  o.VolumeCondition = '1';
  o.ContingentCondition = '1';
  o.ForceCloseReason = '0';
  return o;
}
}  // namespace

class DerurirRequests : public DerurirHarness {};

TEST_F(DerurirRequests, OrderInsertWritesItsKeysInOrderWithCharacterCodesAsIntegers) {
  LoadContracts();
  const int ref = DerurirInterface::s_nMaxRefOrder;
  engine->SetTradeSource(29);
  const int id = engine->Request_FT20001(5, BuyOrder());
  const SentRequest& s = Last();
  EXPECT_EQ(s.funcNo, 20001);
  EXPECT_EQ(s.requestId, id);
  EXPECT_EQ(s.window, 5u);
  EXPECT_EQ(s.Keys(), WithCommon({"MessageID", "InstrumentID", "OrderPriceType", "Direction", "OrderRef",
                                  "CombOffsetFlag", "CombHedgeFlag", "LimitPrice", "StopPrice", "VolumeTotalOriginal",
                                  "TimeCondition", "VolumeCondition", "ContingentCondition", "ForceCloseReason",
                                  "ExchangeID", "TradeSource"}));
  EXPECT_EQ(s.S("MessageID"), "20001");
  EXPECT_EQ(s.I("OrderPriceType"), 50);
  EXPECT_EQ(s.I("Direction"), 48);
  EXPECT_EQ(s.S("OrderRef"), std::to_string(ref + 1));
  EXPECT_EQ(s.doc["LimitPrice"].GetDouble(), 2930.5);
  EXPECT_EQ(s.I("TradeSource"), 29);
  EXPECT_EQ(s.S("UserID"), "800001");
  EXPECT_EQ(s.S("BrokerID"), "7070");
  EXPECT_EQ(s.I("TerminalType"), 1);
  EXPECT_EQ(s.S("TerminalVersion"), "1.2.3");
  EXPECT_EQ(engine->GetTradeSource(), -1);

  // The next order takes the next reference; an empty offset drops its key, an empty hedge is still sent;
  // a trade source outside 1..29 is left out.
  VZWtxdReq_FT20001 o = BuyOrder();
  o.CombOffsetFlag.clear();
  o.CombHedgeFlag.clear();
  for (int source : {0, 30}) {
    engine->SetTradeSource(source);
    engine->Request_FT20001(0, o);
    EXPECT_FALSE(Last().Has("CombOffsetFlag"));
    EXPECT_EQ(Last().S("CombHedgeFlag"), "");
    EXPECT_FALSE(Last().Has("TradeSource"));
    EXPECT_EQ(engine->GetTradeSource(), -1);
  }
  EXPECT_EQ(Last().S("OrderRef"), std::to_string(ref + 3));
  // A cancel takes no reference.
  engine->Request_FT20002(0, VZBdReq_FT20002{});
  EXPECT_EQ(DerurirInterface::s_nMaxRefOrder, ref + 3);
}

TEST_F(DerurirRequests, DalianOptionsGoOutInTradeFormOnlyWhileConversionIsOn) {
  LoadContracts();
  VZWtxdReq_FT20001 o = BuyOrder();
  o.InstrumentID = "m2505c2900";
  engine->Request_FT20001(0, o);
  EXPECT_EQ(Last().S("InstrumentID"), "m2505-C-2900");
  o.ExchangeID = "SHFE";
  engine->Request_FT20001(0, o);
  EXPECT_EQ(Last().S("InstrumentID"), "m2505c2900");
  GetDerurirHooks().convertDceOptionCode = [] { return false; };
  o.ExchangeID = "DCE";
  engine->Request_FT20001(0, o);
  EXPECT_EQ(Last().S("InstrumentID"), "m2505c2900");
}

TEST_F(DerurirRequests, OrderActionSendsFrontAndSessionAsText) {
  VZBdReq_FT20002 a;
  a.OrderRef = "12";
  a.FrontID = "1";
  a.SessionID = "7";
  a.ExchangeID = "DCE";
  a.OrderSysID = "  1";
  a.ActionFlag = '0';
  a.InstrumentID = "m2505";
  engine->Request_FT20002(0, a);
  const SentRequest& s = Last();
  EXPECT_EQ(s.Keys(), WithCommon({"MessageID", "OrderRef", "FrontID", "SessionID", "ActionFlag", "InstrumentID",
                                  "ExchangeID", "OrderSysID"}));
  EXPECT_EQ(s.S("FrontID"), "1");
  EXPECT_EQ(s.S("SessionID"), "7");
  EXPECT_EQ(s.I("ActionFlag"), 48);
}

TEST_F(DerurirRequests, LoginSendsTokenOnlyWithoutPasswordAndTheRelogonKind) {
  auto& h = GetDerurirHooks();
  h.machineInfo = [](std::string& mac, std::string& ip) {
    mac = "AA-BB-CC-DD-EE-FF";
    ip = "10.0.0.2";
    return true;
  };
  h.systemInfo = [](char* buf, int& len) {
    std::memcpy(buf, "abc", 3);
    len = 3;
  };
  engine->Request_FT10001(9, "800001", "pw", false);
  EXPECT_EQ(Last().Keys(), WithCommon({"MessageID", "Password", "MacAddress", "ClientIPAddress", "ClientSystemInfo",
                                       "ClientAppID", "BusinessVersion", "LoginType"}));
  EXPECT_EQ(Last().S("ClientSystemInfo"), "YWJj");
  EXPECT_EQ(Last().S("ClientAppID"), "VUV_1.2.3");
  EXPECT_EQ(Last().S("LoginType"), "0");
  EXPECT_EQ(Last().S("MacAddress"), "AA-BB-CC-DD-EE-FF");
  // Without a password and without a token: no credential besides the empty password.
  engine->Request_FT10001(9, "800001", "", true);
  EXPECT_FALSE(Last().Has("Token"));
  EXPECT_EQ(Last().S("LoginType"), "-1");
  FeedData(10001, R"({"TradingDay":"20250102","FrontID":1,"SessionID":3,"Token":"tok","TradeFrontSessionID":"s3"})");
  engine->Request_FT10001(9, "800001", "", true);
  EXPECT_EQ(Last().S("Token"), "tok");
  engine->Request_FT10001(9, "800001", "pw", true);
  EXPECT_FALSE(Last().Has("Token"));
  // An account without a session sends nothing.
  const size_t n = sent.size();
  EXPECT_EQ(engine->Request_FT10001(9, "999", "pw", false), 0);
  EXPECT_EQ(engine->Request_FT10003(9, "999", "a", "b", 0), -1);
  EXPECT_EQ(sent.size(), n);
}

TEST_F(DerurirRequests, ImmediateMessagesWriteTheirKeysInOrder) {
  struct Case {
    std::function<void()> send;
    uint16_t funcNo;
    std::vector<std::string> keys;
    bool commonFirst;
  };
  CThostFtdcQryMaxOrderVolumeField maxVolume{};
  std::strcpy(maxVolume.InstrumentID, "m2505");
  maxVolume.Direction = '1';
  maxVolume.OffsetFlag = '0';
  maxVolume.HedgeFlag = '1';
  VZQYYHReq_FT10004 transfer;
  transfer.TradeAmount = "1000.50";
  transfer.BankID = "1";
  VZQYYHReq_FT30012 balance;
  CThostFtdcQryTransferSerialField serial{};
  std::strcpy(serial.BankID, "1");
  const std::vector<Case> cases = {
      {[&] { engine->Request_FT10003(0, "800001", "a", "b", 0); }, 10003, {"MessageID", "OldPassword", "NewPassword"}, false},
      {[&] { engine->Request_FT10006(0, "a", "b", 10006); }, 10006,
       {"MessageID", "OldPassword", "NewPassword", "AccountID", "CurrencyID"}, false},
      {[&] { engine->Request_FT30003(0, "800001"); }, 30003, {"MessageID"}, false},
      {[&] { engine->Request_FT30007(0, L"800001", {"20250102"}); }, 30007, {"MessageID", "InvestorID", "TradingDay"}, false},
      {[&] { engine->Request_FT30008(0, L"800001"); }, 30008, {"MessageID"}, false},
      {[&] { engine->Request_FT30015(0, L"800001"); }, 30015, {"MessageID"}, false},
      {[&] { engine->Request_FT30019(0, 0); }, 30019, {"MessageID"}, false},
      {[&] { engine->Request_FT30006(0, {"m2505"}); }, 30006, {"MessageID", "InstrumentID"}, false},
      {[&] { engine->Request_FT30013(0, std::wstring(L"800001"), 0); }, 30013, {"MessageID"}, false},
      {[&] { engine->Request_FT30017(0, maxVolume); }, 30017,
       {"MessageID", "InstrumentID", "Direction", "OffsetFlag", "HedgeFlag"}, false},
      {[&] { engine->Request_FT10004(0, transfer); }, 10004,
       {"MessageID", "TradeAmount", "AccountID", "CurrencyID", "BankBranchID", "BankAccount", "BankID", "Password",
        "BankPassWord", "TradeCode", "SecuPwdFlag"}, false},
      {[&] { engine->Request_FT10005(0, transfer); }, 10005,
       {"MessageID", "AccountID", "TradeAmount", "CurrencyID", "BankBranchID", "BankID", "BankAccount", "Password",
        "BankPassWord", "TradeCode"}, false},
      {[&] { engine->Request_FT30010(0, serial); }, 30010, {"MessageID", "AccountID", "CurrencyID", "BankID"}, false},
      {[&] { engine->RequestQryOptionSelfClose(); }, 30021, {"MessageID"}, true},
      {[&] { engine->RequestQryOptionInstrTradeCost("m2505-C-2900", 12.5); }, 30022,
       {"MessageID", "InstrumentID", "HedgeFlag", "InputPrice", "UnderlyingPrice"}, true},
      {[&] { engine->RequestQryOptionInstrCommRate("m2505-C-2900"); }, 30023, {"MessageID", "InstrumentID"}, true},
      {[&] { engine->RequestExecOrderInsert("m2505c2900", 1, "DCE", '2', '1', '0', '1'); }, 20007,
       {"MessageID", "InstrumentID", "Volume", "OffsetFlag", "HedgeFlag", "ActionType", "PosiDirection",
        "ReservePositionFlag", "CloseFlag", "RequestID", "ExchangeID", "ExecOrderRef", "CurrencyID"}, true},
      {[&] { engine->RequestOptionSelfCloseInsert("m2505c2900", 1, "DCE", "", '1'); }, 20005,
       {"MessageID", "InstrumentID", "ExchangeID", "Volume", "HedgeFlag", "CurrencyID", "OptSelfCloseFlag",
        "OptionSelfCloseRef", "RequestID"}, true},
      {[&] { engine->RequestExecOrderAction("m2505c2900", "DCE", "9", "  1", 3, 1, 7); }, 20008,
       {"MessageID", "ExchangeID", "ExecOrderSysID", "ExecOrderActionRef", "ExecOrderRef", "FrontID", "SessionID",
        "InstrumentID", "ActionFlag", "RequestID"}, true},
      {[&] { engine->RequestOptionSelfCloseAction("m2505c2900", "DCE", "  1", "9", 1, 7); }, 20006,
       {"MessageID", "InstrumentID", "ExchangeID", "OptionSelfCloseSysID", "ActionFlag", "RequestID", "FrontID",
        "SessionID", "OptionSelfCloseRef"}, true},
  };
  LoadContracts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcNo);
    c.send();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(Last().funcNo, c.funcNo);
    EXPECT_EQ(Last().S("MessageID"), std::to_string(c.funcNo));
    EXPECT_EQ(Last().Keys(), WithCommon(c.keys, c.commonFirst));
  }
  // Spot values the Parts fix.
  engine->Request_FT10004(0, transfer);
  EXPECT_EQ(Last().S("TradeAmount"), "1000.50");
  EXPECT_EQ(Last().S("TradeCode"), "202001");
  EXPECT_EQ(Last().S("SecuPwdFlag"), "");
  engine->Request_FT10006(0, "a", "b", 10006);
  EXPECT_EQ(Last().requestId, 10006);
  EXPECT_EQ(Last().S("CurrencyID"), "CNY");
  engine->RequestExecOrderInsert("m2505c2900", 1, "DCE", '2', '1', '0', '1');
  EXPECT_EQ(Last().S("InstrumentID"), "m2505-C-2900");
  EXPECT_EQ(Last().I("ReservePositionFlag"), 48);
  engine->RequestQryOptionInstrTradeCost("m2505c2900", 0);
  EXPECT_EQ(Last().S("InstrumentID"), "m2505c2900");  // the direct trade-cost query never converts
  EXPECT_EQ(Last().doc["UnderlyingPrice"].GetDouble(), 0.0);
  // A bank balance query writes user and investor twice.
  engine->Request_FT30012(0, balance);
  EXPECT_NE(Last().json.find("\"UserID\":\"800001\""), Last().json.rfind("\"UserID\":\"800001\""));
}

TEST_F(DerurirRequests, QueuedQueriesWriteTheirMessageWhenTheSenderFiresThem) {
  LoadContracts();
  engine->Request_FT30001(3);
  engine->Request_FT30002(3);
  engine->Request_FT30009(3);
  engine->Request_FT30014(3);
  engine->Request_FT30020(3, "m2505c2900", 0);
  engine->RequestQryOptionInstrTradeCost(3, "m2505c2900", "DCE", 1.5);
  engine->Request_FT30016(3, {});
  ASSERT_EQ(queued.size(), 7u);
  sent.clear();
  for (auto& q : queued) q->Excute();
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[0].Keys(), WithCommon({"MessageID"}));
  EXPECT_EQ(sent[1].Keys(), WithCommon({"MessageID", "InstrumentID"}));
  EXPECT_EQ(sent[1].S("InstrumentID"), "");
  EXPECT_EQ(sent[4].Keys(), WithCommon({"MessageID", "InstrumentID", "HedgeFlag"}));
  EXPECT_EQ(sent[4].S("InstrumentID"), "m2505-C-2900");
  EXPECT_EQ(sent[4].I("HedgeFlag"), 49);
  EXPECT_EQ(sent[5].Keys(), WithCommon({"MessageID", "InstrumentID", "HedgeFlag", "InputPrice"}, true));
  EXPECT_EQ(sent[5].S("InstrumentID"), "m2505-C-2900");
  EXPECT_EQ(sent[6].Keys(), WithCommon({"MessageID", "AccountID"}));
  for (size_t k = 0; k < sent.size(); ++k) {
    EXPECT_EQ(sent[k].requestId, queued[k]->requestId);
    EXPECT_EQ(sent[k].window, 3u);
  }
  // Nobody logged on: the funds query is not even queued, and a fired query sends nothing.
  online = false;
  EXPECT_EQ(engine->Request_FT30009(3), 0);
  sent.clear();
  queued[0]->Excute();
  EXPECT_TRUE(sent.empty());
}

TEST_F(DerurirRequests, RequestIdsAdvanceByOneAlsoWhenNothingGoesOut) {
  const int a = engine->Request_FT30003(0, "800001");
  online = false;
  const int b = engine->Request_FT30019(0, 0);
  online = true;
  const int c = engine->Request_FT30003(0, "800001");
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, a + 2);
  EXPECT_EQ(sent.size(), 2u);
}
