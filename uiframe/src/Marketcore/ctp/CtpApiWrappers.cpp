#include "Marketcore/CtpApiWrappers.h"

#include <cstring>

#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"

namespace {

CtpTradeInterface* Store() { return CtpTradeInterface::GetInstance(); }

template <class R>
std::vector<uint8_t> Bytes(const R* r) {
  if (!r) return {};
  const auto* p = reinterpret_cast<const uint8_t*>(r);
  return std::vector<uint8_t>(p, p + sizeof(R));
}

std::string ErrorText(const CThostFtdcRspInfoField* info) { return info ? CtpFieldText(info->ErrorMsg) : std::string(); }
// The store's log lines are code page 936 like the CTP texts.
std::string Gbk(const char* utf8) { return win::WideToMultiByte(win::MultiByteToWide(utf8, CP_UTF8), 936); }

template <class R>
void Fill(R& r) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
}

}  // namespace

CtpClientSettings& GetCtpClientSettings() {
  static CtpClientSettings s;
  return s;
}

std::string CtpBrokerId() {
  const auto& f = GetCtpClientSettings().brokerId;
  if (f) return f();
  NoteMissingNeighbourOnce(L"CTraderApi", "broker id of the trade server manager (GetBrokerID)");
  return {};
}

// ---- CTraderApi ----

CTraderApi::CTraderApi() = default;

void CTraderApi::CreateFtdcTraderApi(const char* flowPath) { api_ = CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath); }
void CTraderApi::RegisterSpi(CThostFtdcTraderSpi* spi) {
  if (api_ && spi) api_->RegisterSpi(spi);
}
void CTraderApi::SubscribePrivateTopic(THOST_TE_RESUME_TYPE t) {
  if (api_) api_->SubscribePrivateTopic(t);
}
void CTraderApi::SubscribePublicTopic(THOST_TE_RESUME_TYPE t) {
  if (api_) api_->SubscribePublicTopic(t);
}
void CTraderApi::RegisterFront(const std::string& address) {
  if (!api_) return;
  std::string a = address;
  api_->RegisterFront(a.data());
}
void CTraderApi::Init() {
  if (api_) api_->Init();
}
void CTraderApi::Release() {
  if (api_) api_->Release();
  api_ = nullptr;
}

int CTraderApi::ReqAuthenticate(const std::string& userId, const std::string& password, int requestId) {
  userId_ = userId;
  password_ = password;
  brokerId_ = CtpBrokerId();
  const CtpClientSettings& s = GetCtpClientSettings();
  const bool test = brokerId_ == "9999";
  authCode_ = test ? s.testAuthCode : s.authCode;
  appId_ = test ? s.testAppId : s.appId;
  CThostFtdcReqAuthenticateField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.UserProductInfo, productInfo_);
  CtpSetText(r.AuthCode, authCode_);
  CtpSetText(r.AppID, appId_);
  return api_ ? api_->ReqAuthenticate(&r, requestId >= 1 ? requestId : Take()) : -1;
}

int CTraderApi::ReqUserLogin(int requestId) {
  CThostFtdcReqUserLoginField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.Password, password_);
  CtpSetText(r.UserProductInfo, productInfo_);
  const int result = api_ ? api_->ReqUserLogin(&r, requestId >= 1 ? requestId : Take()) : -1;
  Store()->PushLogMsg(Gbk("请求登录"));
  return result;
}

int CTraderApi::ReqUserLogout() {
  CThostFtdcUserLogoutField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.UserID, userId_);
  return api_ ? api_->ReqUserLogout(&r, Take()) : -1;
}

int CTraderApi::ReqUserPasswordUpdate(const std::string& oldPassword, const std::string& newPassword) {
  CThostFtdcUserPasswordUpdateField r;
  Fill(r);
  brokerId_ = CtpBrokerId();
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.OldPassword, oldPassword);
  CtpSetText(r.NewPassword, newPassword);
  return api_ ? api_->ReqUserPasswordUpdate(&r, Take()) : -1;
}

int CTraderApi::ReqOrderInsert(const std::string& instrumentId, double price, int volume, int kind, char offsetFlag) {
  CThostFtdcInputOrderField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.InstrumentID, instrumentId);
  r.OrderPriceType = '2';
  r.LimitPrice = price;
  r.VolumeTotalOriginal = volume;
  r.Direction = kind == 0 || kind == 2 ? '0' : '1';
  r.CombOffsetFlag[0] = kind <= 1 ? '0' : offsetFlag;
  r.CombHedgeFlag[0] = '1';
  r.TimeCondition = '3';
  r.VolumeCondition = '1';
  r.MinVolume = 1;
  r.ContingentCondition = '1';
  r.StopPrice = 0;
  r.ForceCloseReason = '0';
  r.IsAutoSuspend = 0;
  const int id = Take();
  r.RequestID = id;
  return api_ ? api_->ReqOrderInsert(&r, id) : -1;
}

int CTraderApi::ReqOrderAction(const CThostFtdcOrderField& o) {
  CThostFtdcInputOrderActionField r;
  Fill(r);
  std::memcpy(r.BrokerID, o.BrokerID, sizeof r.BrokerID);
  std::memcpy(r.InvestorID, o.InvestorID, sizeof r.InvestorID);
  std::memcpy(r.OrderRef, o.OrderRef, sizeof r.OrderRef);
  std::memcpy(r.ExchangeID, o.ExchangeID, sizeof r.ExchangeID);
  std::memcpy(r.OrderSysID, o.OrderSysID, sizeof r.OrderSysID);
  std::memcpy(r.UserID, o.UserID, sizeof r.UserID);
  std::memcpy(r.InstrumentID, o.InstrumentID, sizeof r.InstrumentID);
  r.OrderActionRef = 1;
  r.ActionFlag = '0';
  return api_ ? api_->ReqOrderAction(&r, Take()) : -1;
}

int CTraderApi::ReqQryMaxOrderVolume(const std::string& instrumentId) {
  CThostFtdcQryMaxOrderVolumeField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.InstrumentID, instrumentId);
  r.Direction = '0';
  r.OffsetFlag = '0';
  r.HedgeFlag = '1';
  r.MaxVolume = 1;
  return api_ ? api_->ReqQryMaxOrderVolume(&r, Take()) : -1;
}

int CTraderApi::ReqSettlementInfoConfirm() {
  CThostFtdcSettlementInfoConfirmField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  return api_ ? api_->ReqSettlementInfoConfirm(&r, Take()) : -1;
}

int CTraderApi::ReqExecOrderInsert(const std::string& instrumentId, int volume, const std::string& exchangeId,
                                   char posiDirection, char actionType, char closeFlag, char offsetFlag) {
  const int id = TakeNext();
  CThostFtdcInputExecOrderField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.InstrumentID, instrumentId);
  CtpSetText(r.ExchangeID, exchangeId);
  r.Volume = volume;
  r.PosiDirection = posiDirection;
  r.ActionType = actionType;
  r.CloseFlag = closeFlag;
  r.OffsetFlag = offsetFlag;
  r.HedgeFlag = '1';
  r.ReservePositionFlag = '0';
  CtpSetText(r.CurrencyID, "CNY");
  CtpSetText(r.ExecOrderRef, std::to_string(id));
  r.RequestID = id;
  return api_ ? api_->ReqExecOrderInsert(&r, id) : -1;
}

int CTraderApi::ReqExecOrderAction(const std::string& instrumentId, const std::string& exchangeId,
                                   const std::string& execOrderRef, const std::string& execOrderSysId, int actionRef,
                                   int frontId, int sessionId) {
  const int id = TakeNext();
  CThostFtdcInputExecOrderActionField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.InstrumentID, instrumentId);
  CtpSetText(r.ExchangeID, exchangeId);
  CtpSetText(r.ExecOrderRef, execOrderRef);
  CtpSetText(r.ExecOrderSysID, execOrderSysId);
  r.ExecOrderActionRef = actionRef;
  r.FrontID = frontId;
  r.SessionID = sessionId;
  r.ActionFlag = '0';
  r.RequestID = id;
  return api_ ? api_->ReqExecOrderAction(&r, id) : -1;
}

int CTraderApi::ReqOptionSelfCloseInsert(const std::string& instrumentId, int volume, const std::string& exchangeId,
                                         char selfCloseFlag) {
  const int id = TakeNext();
  CThostFtdcInputOptionSelfCloseField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.InstrumentID, instrumentId);
  CtpSetText(r.ExchangeID, exchangeId);
  r.Volume = volume;
  r.OptSelfCloseFlag = selfCloseFlag;
  r.HedgeFlag = '1';
  CtpSetText(r.CurrencyID, "CNY");
  CtpSetText(r.OptionSelfCloseRef, std::to_string(id));
  r.RequestID = id;
  return api_ ? api_->ReqOptionSelfCloseInsert(&r, id) : -1;
}

int CTraderApi::ReqOptionSelfCloseAction(const std::string& instrumentId, const std::string& exchangeId,
                                         const std::string& sysId, const std::string& ref, int frontId,
                                         int sessionId) {
  const int id = TakeNext();
  CThostFtdcInputOptionSelfCloseActionField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.UserID, userId_);
  CtpSetText(r.InstrumentID, instrumentId);
  CtpSetText(r.ExchangeID, exchangeId);
  CtpSetText(r.OptionSelfCloseSysID, sysId);
  CtpSetText(r.OptionSelfCloseRef, ref);
  r.FrontID = frontId;
  r.SessionID = sessionId;
  r.ActionFlag = '0';
  r.RequestID = id;
  return api_ ? api_->ReqOptionSelfCloseAction(&r, id) : -1;
}

int CTraderApi::ReqFromBankToFutureByFuture(CThostFtdcReqTransferField& t) {
  return api_ ? api_->ReqFromBankToFutureByFuture(&t, Take()) : -1;
}

int CTraderApi::ReqFromFutureToBankByFuture(CThostFtdcReqTransferField& t) {
  CtpSetText(t.BrokerID, brokerId_);
  return api_ ? api_->ReqFromFutureToBankByFuture(&t, Take()) : -1;
}

int CTraderApi::ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField q) {
  CtpSetText(q.BankBranchID, "0000");
  CtpSetText(q.BrokerID, brokerId_);
  CtpSetText(q.AccountID, userId_);
  return api_ ? api_->ReqQueryBankAccountMoneyByFuture(&q, Take()) : -1;
}

#define CTP_QRY_BY_ID(Name, Record)                 \
  int CTraderApi::Name(int requestId) {              \
    Record r;                                        \
    Fill(r);                                         \
    CtpSetText(r.BrokerID, brokerId_);               \
    CtpSetText(r.InvestorID, userId_);               \
    return api_ ? api_->Name(&r, requestId) : -1;    \
  }
CTP_QRY_BY_ID(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
CTP_QRY_BY_ID(ReqQryOrder, CThostFtdcQryOrderField)
CTP_QRY_BY_ID(ReqQryTrade, CThostFtdcQryTradeField)
CTP_QRY_BY_ID(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField)
CTP_QRY_BY_ID(ReqQryInvestorPositionCombineDetail, CThostFtdcQryInvestorPositionCombineDetailField)
CTP_QRY_BY_ID(ReqQryExecOrder, CThostFtdcQryExecOrderField)
CTP_QRY_BY_ID(ReqQryOptionSelfClose, CThostFtdcQryOptionSelfCloseField)
#undef CTP_QRY_BY_ID

int CTraderApi::ReqQryTradingAccount(int requestId) {
  CThostFtdcQryTradingAccountField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.CurrencyID, "CNY");
  return api_ ? api_->ReqQryTradingAccount(&r, requestId) : -1;
}

int CTraderApi::ReqQryInvestor() {
  CThostFtdcQryInvestorField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  return api_ ? api_->ReqQryInvestor(&r, Take()) : -1;
}

int CTraderApi::ReqQryInstrument(const std::string& instrumentId) {
  CThostFtdcQryInstrumentField r;
  Fill(r);
  if (!instrumentId.empty()) CtpSetText(r.InstrumentID, instrumentId);
  const int result = api_ ? api_->ReqQryInstrument(&r, counter_) : -1;
  ++counter_;
  return result == 0 ? 0 : -1;
}

int CTraderApi::ReqQryInstrumentMarginRate(const std::string& instrumentId) {
  CThostFtdcQryInstrumentMarginRateField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  r.HedgeFlag = '1';
  CtpSetText(r.InstrumentID, instrumentId);
  return api_ ? api_->ReqQryInstrumentMarginRate(&r, counter_) : -1;
}

int CTraderApi::ReqQrySettlementInfo(const std::string& tradingDay) {
  CThostFtdcQrySettlementInfoField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.TradingDay, tradingDay);
  return api_ ? api_->ReqQrySettlementInfo(&r, counter_) : -1;
}

int CTraderApi::ReqQrySettlementInfoConfirm() {
  CThostFtdcQrySettlementInfoConfirmField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  CtpSetText(r.CurrencyID, "CNY");
  return api_ ? api_->ReqQrySettlementInfoConfirm(&r, Take()) : -1;
}

int CTraderApi::ReqQryTransferBank() {
  CThostFtdcQryTransferBankField r;
  Fill(r);
  return api_ ? api_->ReqQryTransferBank(&r, Take()) : -1;
}

int CTraderApi::ReqQryTransferSerial() {
  CThostFtdcQryTransferSerialField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.AccountID, userId_);
  return api_ ? api_->ReqQryTransferSerial(&r, Take()) : -1;
}

int CTraderApi::ReqQryAccountregister() {
  CThostFtdcQryAccountregisterField r;
  Fill(r);
  return api_ ? api_->ReqQryAccountregister(&r, Take()) : -1;
}

int CTraderApi::ReqQryOptionInstrTradeCost(const std::string& instrumentId, double price) {
  CThostFtdcQryOptionInstrTradeCostField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  r.HedgeFlag = '1';
  r.InputPrice = price;
  r.UnderlyingPrice = 0;
  CtpSetText(r.InstrumentID, instrumentId);
  return api_ ? api_->ReqQryOptionInstrTradeCost(&r, Take()) : -1;
}

int CTraderApi::ReqQueryCFMMCTradingAccountToken() {
  CThostFtdcQueryCFMMCTradingAccountTokenField r;
  Fill(r);
  CtpSetText(r.BrokerID, brokerId_);
  CtpSetText(r.InvestorID, userId_);
  return api_ ? api_->ReqQueryCFMMCTradingAccountToken(&r, Take()) : -1;
}

// ---- CTraderSpi ----

void CTraderSpi::OnFrontConnected() { CTradeLog::GetInstance()->TradeLog(L"[CTP]: OnFrontConnected"); }

void CTraderSpi::OnFrontDisconnected(int) {
  CTradeLog::GetInstance()->TradeLog(L"[CTP]: OnFrontDisconnected");
  Store()->OnFrontDisconnected();
}

void CTraderSpi::OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* info, int requestId,
                                   bool) {
  if (!info) return;
  if (info->ErrorID == 0) api_->ReqUserLogin(requestId == 9999 ? 9999 : 0);
  else if (info->ErrorID >= 1) Store()->OnRspLogonError(info->ErrorID, ErrorText(info));
}

void CTraderSpi::OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int requestId,
                                bool) {
  if (login && info && info->ErrorID == 0) Store()->PushLogMsg(Gbk("登录成功"));
  if (!info) return;
  if (info->ErrorID != 0) {
    Store()->PushLogMsg(Gbk("登录失败:") + ErrorText(info));
    if (requestId == 9999) {
      if (info->ErrorID == 141) {
        if (GetCtpClientSettings().passwordUpdate) GetCtpClientSettings().passwordUpdate();
      } else {
        Store()->SetModifyPasswordSuccess(info->ErrorID, ErrorText(info));
      }
    } else {
      Store()->OnRspLogonError(info->ErrorID, ErrorText(info));
    }
    return;
  }
  if (requestId == 9999) {
    if (GetCtpClientSettings().passwordUpdate) GetCtpClientSettings().passwordUpdate();
    return;
  }
  Store()->OnLogIn();
}

void CTraderSpi::OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField*, CThostFtdcRspInfoField* info, int,
                                         bool) {
  if (info) Store()->SetModifyPasswordSuccess(info->ErrorID, ErrorText(info));
}

#define CTP_STORE_ANSWER(Name, Record)                                                               \
  void CTraderSpi::Name(Record* r, CThostFtdcRspInfoField*, int requestId, bool last) {              \
    Store()->StoreRecvRspData(requestId, Bytes(r), last);                                            \
  }
CTP_STORE_ANSWER(OnRspQryOrder, CThostFtdcOrderField)
CTP_STORE_ANSWER(OnRspQryTrade, CThostFtdcTradeField)
CTP_STORE_ANSWER(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
CTP_STORE_ANSWER(OnRspQryExecOrder, CThostFtdcExecOrderField)
CTP_STORE_ANSWER(OnRspQryOptionSelfClose, CThostFtdcOptionSelfCloseField)
#undef CTP_STORE_ANSWER

#define CTP_STORE_POSITIONS(Name, Record, done, failed)                                               \
  void CTraderSpi::Name(Record* r, CThostFtdcRspInfoField* info, int requestId, bool last) {           \
    Store()->StoreRecvRspData(requestId, Bytes(r), last);                                             \
    if (!last) return;                                                                                \
    if (r) Store()->PushLogMsg(Gbk(done));                                                            \
    else Store()->PushLogMsg(Gbk(failed) + (info ? ErrorText(info) : std::string("null")));          \
  }
CTP_STORE_POSITIONS(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField, "持仓查询成功", "持仓查询失败 : ")
CTP_STORE_POSITIONS(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField, "持仓明细查询成功",
                    "持仓明细查询失败 : ")
CTP_STORE_POSITIONS(OnRspQryInvestorPositionCombineDetail, CThostFtdcInvestorPositionCombineDetailField,
                    "组合持仓查询成功", "组合持仓查询失败 : ")
#undef CTP_STORE_POSITIONS

void CTraderSpi::OnRtnOrder(CThostFtdcOrderField* r) {
  if (r) Store()->StoreRecvRtnData(CTP_RTN_ORDER, Bytes(r));
}
void CTraderSpi::OnRtnTrade(CThostFtdcTradeField* r) {
  if (r) Store()->StoreRecvRtnData(CTP_RTN_TRADE, Bytes(r));
}
void CTraderSpi::OnRtnOptionSelfClose(CThostFtdcOptionSelfCloseField* r) {
  if (r) Store()->StoreRecvRtnData(CTP_RTN_SELF_CLOSE, Bytes(r));
}
void CTraderSpi::OnRtnExecOrder(CThostFtdcExecOrderField* r) {
  if (r) Store()->StoreRecvRtnData(CTP_RTN_EXEC_ORDER, Bytes(r));
}

void CTraderSpi::OnRspQryInstrument(CThostFtdcInstrumentField* r, CThostFtdcRspInfoField*, int, bool last) {
  Store()->PushInstrumentDataInfo(r, last);
  if (last) Store()->SetQueryReqFinish(QRY_INSTRUMENT);
}

void CTraderSpi::OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* r, CThostFtdcRspInfoField*, int,
                                              bool) {
  Store()->SetQueryReqFinish(QRY_MARGIN_RATE);
  if (r) Store()->SetMarginRate(CtpFieldText(r->InstrumentID), r);
}

void CTraderSpi::OnRspQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField* r, CThostFtdcRspInfoField*, int, bool) {
  if (r) Store()->SetMaxOrderVolume(CtpFieldText(r->InstrumentID), r->MaxVolume);
}

void CTraderSpi::OnRspQryOptionInstrTradeCost(CThostFtdcOptionInstrTradeCostField* r, CThostFtdcRspInfoField*, int,
                                              bool last) {
  if (r) Store()->SetOptionInstrTradeCost(r);
  if (last) Store()->SetQueryReqFinish(QRY_OPTION_TRADE_COST);
}

void CTraderSpi::OnRspQryInvestor(CThostFtdcInvestorField* r, CThostFtdcRspInfoField*, int, bool) {
  if (r) Store()->SetInvestor(*r);
}

void CTraderSpi::OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField*, int,
                                               bool) {
  const bool confirmed = r && r->ConfirmDate[0] != '\0';
  CtpTradeInterface* s = Store();
  s->SetQueryReqFinish(QRY_SETTLEMENT_CONFIRM);
  s->SetQrySettlementConfirmed(true);
  if (confirmed) {
    s->SetSettlementConfirmed(true);
  } else {
    s->PushQryReqStruct(QRY_SETTLEMENT, "", 0);
    s->SetSettlementConfirmed(false);
  }
}

void CTraderSpi::OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* r, CThostFtdcRspInfoField*, int, bool last) {
  if (r) Store()->SetSettlementContent(CtpFieldText(r->TradingDay), CtpFieldText(r->Content), last);
  else if (last) Store()->SetSettlementContent("", "", true);
}

void CTraderSpi::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField*, int,
                                            bool) {
  if (r) Store()->OnSettleConfirmed();
}

void CTraderSpi::OnRspQryTransferBank(CThostFtdcTransferBankField* r, CThostFtdcRspInfoField*, int, bool last) {
  Store()->PushTransferBank(r, last);
}
void CTraderSpi::OnRspQryTransferSerial(CThostFtdcTransferSerialField* r, CThostFtdcRspInfoField*, int, bool last) {
  Store()->PushTransferSerial(r, last);
}
void CTraderSpi::OnRspQryAccountregister(CThostFtdcAccountregisterField* r, CThostFtdcRspInfoField*, int, bool last) {
  Store()->PushAccountregister(r, last);
}
void CTraderSpi::OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* r, CThostFtdcRspInfoField*, int,
                                                    bool last) {
  Store()->SetBankAccountMoney(r, last);
  if (last) Store()->SetQueryReqFinish(QRY_BANK_BALANCE);
}
void CTraderSpi::OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField* r) {
  if (!r) return;
  Store()->SetBankAccountMoney(r);
  Store()->SetQueryReqFinish(QRY_BANK_BALANCE);
}
void CTraderSpi::OnRtnCFMMCTradingAccountToken(CThostFtdcCFMMCTradingAccountTokenField* r) {
  if (r) Store()->SetCFMMCTradingAccountToken(*r);
  Store()->SetQueryReqFinish(QRY_CFMMC_TOKEN);
}

void CTraderSpi::OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* r) {
  if (r) Store()->PushRspMsg(10004, r->ErrorID, CtpFieldText(r->ErrorMsg));
  Store()->PushQryReqStruct(QRY_TRANSFER_SERIAL, "", 0);
  Store()->PushQryReqStruct(QRY_ACCOUNT, "", 0);
}
void CTraderSpi::OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* r) {
  if (r) Store()->PushRspMsg(10005, r->ErrorID, CtpFieldText(r->ErrorMsg));
  Store()->PushQryReqStruct(QRY_TRANSFER_SERIAL, "", 0);
  Store()->PushQryReqStruct(QRY_ACCOUNT, "", 0);
}
void CTraderSpi::OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField* info, int, bool) {
  if (info) Store()->OnRspError(info->ErrorID, ErrorText(info));
}
void CTraderSpi::OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField* info, int, bool) {
  if (!info) return;
  Store()->PushRspMsg(10005, info->ErrorID, ErrorText(info));
  Store()->PushQryReqStruct(QRY_TRANSFER_SERIAL, "", 0);
  Store()->PushQryReqStruct(QRY_ACCOUNT, "", 0);
}

#define CTP_ERR_RTN(Name, Record)                                           \
  void CTraderSpi::Name(Record*, CThostFtdcRspInfoField* info) {             \
    if (info) Store()->OnRspError(info->ErrorID, ErrorText(info));           \
  }
CTP_ERR_RTN(OnErrRtnOrderInsert, CThostFtdcInputOrderField)
CTP_ERR_RTN(OnErrRtnOrderAction, CThostFtdcInputOrderActionField)
CTP_ERR_RTN(OnErrRtnExecOrderInsert, CThostFtdcInputExecOrderField)
CTP_ERR_RTN(OnErrRtnExecOrderAction, CThostFtdcInputExecOrderActionField)
CTP_ERR_RTN(OnErrRtnOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)
CTP_ERR_RTN(OnErrRtnOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)
CTP_ERR_RTN(OnErrRtnBankToFutureByFuture, CThostFtdcReqTransferField)
CTP_ERR_RTN(OnErrRtnFutureToBankByFuture, CThostFtdcReqTransferField)
CTP_ERR_RTN(OnErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField)
#undef CTP_ERR_RTN

// ---- CMdApi ----

void CMdApi::CreateFtdcMdApi(const char* flowPath) { api_ = CThostFtdcMdApi::CreateFtdcMdApi(flowPath, false, false); }
void CMdApi::RegisterSpi(CThostFtdcMdSpi* spi) {
  if (api_ && spi) api_->RegisterSpi(spi);
}
void CMdApi::RegisterFront(const std::string& address) {
  if (!api_) return;
  std::string a = address;
  api_->RegisterFront(a.data());
}
void CMdApi::Init() {
  if (api_) api_->Init();
}
void CMdApi::Release() {
  if (api_) api_->Release();
  api_ = nullptr;
}

int CMdApi::ReqUserLogin(const std::string& userId, const std::string& password) {
  CThostFtdcReqUserLoginField r;
  Fill(r);
  {
    std::lock_guard g(mutex_);
    userId_ = userId;
    password_ = password;
    brokerId_ = CtpBrokerId();
    CtpSetText(r.BrokerID, brokerId_);
    CtpSetText(r.UserID, userId_);
    CtpSetText(r.Password, password_);
  }
  return api_ ? api_->ReqUserLogin(&r, 2) : -1;
}

int CMdApi::ReLogin() {
  std::string user, password;
  {
    std::lock_guard g(mutex_);
    user = userId_;
    password = password_;
  }
  if (user.empty() || password.empty()) return -1;
  return ReqUserLogin(user, password);
}

int CMdApi::Batches(const std::vector<std::string>& ids, bool subscribe) {
  if (!api_) return 0;
  std::lock_guard g(mutex_);
  int calls = 0;
  for (size_t at = 0; at < ids.size(); at += 1000) {
    const size_t n = std::min<size_t>(1000, ids.size() - at);
    for (size_t i = 0; i < n; ++i) batch_[i] = const_cast<char*>(ids[at + i].c_str());
    if (subscribe) api_->SubscribeMarketData(batch_.data(), static_cast<int>(n));
    else api_->UnSubscribeMarketData(batch_.data(), static_cast<int>(n));
    ++calls;
  }
  return calls;
}

int CMdApi::SubscribeMarketData(const std::vector<std::string>& ids) { return Batches(ids, true); }
int CMdApi::UnSubscribeMarketData(const std::vector<std::string>& ids) { return Batches(ids, false); }

// ---- CMdSpi ----

void CMdSpi::OnFrontConnected() { api_->ReLogin(); }
void CMdSpi::OnFrontDisconnected(int) { Store()->SetMdFrontConnected(false); }
void CMdSpi::OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField*, int, bool) {
  if (login) Store()->SetMdFrontConnected(true);
}
void CMdSpi::OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* d) {
  if (d) Store()->SetQuoteData(*d);
}
