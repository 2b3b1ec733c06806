// The records of our CTP API layer. Each record is declared once as a field list: the list makes the
// struct and the field walk that the loopback wire (ctpapi/CtpWire.h) reads and writes field by field.
// Text fields are narrow code page 936 bytes; the wire reader always leaves them terminated, and readers
// convert them explicitly (CtpFieldText, then the platform's code-page conversion).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// A field list names each field with one of: S(name, bytes) text, I(name) int32, D(name) double, C(name) char.
#define CTP_DECL_S(n, size) char n[size];
#define CTP_DECL_I(n) int n;
#define CTP_DECL_D(n) double n;
#define CTP_DECL_C(n) char n;
#define CTP_VISIT_S(n, size) v.Text(r.n, size);
#define CTP_VISIT_I(n) v.Int(r.n);
#define CTP_VISIT_D(n) v.Double(r.n);
#define CTP_VISIT_C(n) v.Char(r.n);
#define CTP_RECORD(Name, LIST)                                                         \
  struct Name {                                                                        \
    LIST(CTP_DECL_S, CTP_DECL_I, CTP_DECL_D, CTP_DECL_C)                               \
  };                                                                                   \
  template <class V>                                                                   \
  void CtpVisitFields(Name& r, V& v) {                                                 \
    LIST(CTP_VISIT_S, CTP_VISIT_I, CTP_VISIT_D, CTP_VISIT_C)                           \
  }                                                                                    \
  template <class V>                                                                   \
  void CtpVisitFields(const Name& r, V& v) {                                           \
    LIST(CTP_VISIT_S, CTP_VISIT_I, CTP_VISIT_D, CTP_VISIT_C)                           \
  }

// Common widths.
#define CTP_BROKER 11
#define CTP_USER 16
#define CTP_INVESTOR 13
#define CTP_PASSWORD 41
#define CTP_INSTRUMENT 81
#define CTP_EXCHANGE 9
#define CTP_DATE 9
#define CTP_TIME 9
#define CTP_PRODUCT 81
#define CTP_MESSAGE 81
#define CTP_REF 13
#define CTP_SYSID 21
#define CTP_CURRENCY 4
#define CTP_ACCOUNT 13
#define CTP_BANK 4
#define CTP_BRANCH 5
#define CTP_BANKACCOUNT 41

#define CTP_LIST_RspInfo(S, I, D, C) I(ErrorID) S(ErrorMsg, CTP_MESSAGE)
CTP_RECORD(CThostFtdcRspInfoField, CTP_LIST_RspInfo)

#define CTP_LIST_ReqAuthenticate(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(UserID, CTP_USER) S(UserProductInfo, 11) S(AuthCode, 17) S(AppID, 33)
CTP_RECORD(CThostFtdcReqAuthenticateField, CTP_LIST_ReqAuthenticate)

#define CTP_LIST_RspAuthenticate(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(UserID, CTP_USER) S(UserProductInfo, 11) S(AppID, 33) C(AppType)
CTP_RECORD(CThostFtdcRspAuthenticateField, CTP_LIST_RspAuthenticate)

#define CTP_LIST_ReqUserLogin(S, I, D, C) \
  S(TradingDay, CTP_DATE) S(BrokerID, CTP_BROKER) S(UserID, CTP_USER) S(Password, CTP_PASSWORD) S(UserProductInfo, 11)
CTP_RECORD(CThostFtdcReqUserLoginField, CTP_LIST_ReqUserLogin)

#define CTP_LIST_RspUserLogin(S, I, D, C)                                                                    \
  S(TradingDay, CTP_DATE) S(LoginTime, CTP_TIME) S(BrokerID, CTP_BROKER) S(UserID, CTP_USER) S(SystemName, 41) \
  I(FrontID) I(SessionID) S(MaxOrderRef, CTP_REF)
CTP_RECORD(CThostFtdcRspUserLoginField, CTP_LIST_RspUserLogin)

#define CTP_LIST_UserLogout(S, I, D, C) S(BrokerID, CTP_BROKER) S(UserID, CTP_USER)
CTP_RECORD(CThostFtdcUserLogoutField, CTP_LIST_UserLogout)

#define CTP_LIST_UserPasswordUpdate(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(UserID, CTP_USER) S(OldPassword, CTP_PASSWORD) S(NewPassword, CTP_PASSWORD)
CTP_RECORD(CThostFtdcUserPasswordUpdateField, CTP_LIST_UserPasswordUpdate)

#define CTP_LIST_SettlementInfoConfirm(S, I, D, C)                                                      \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(ConfirmDate, CTP_DATE) S(ConfirmTime, CTP_TIME) \
  S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcSettlementInfoConfirmField, CTP_LIST_SettlementInfoConfirm)

#define CTP_LIST_QrySettlementInfoConfirm(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcQrySettlementInfoConfirmField, CTP_LIST_QrySettlementInfoConfirm)

#define CTP_LIST_QrySettlementInfo(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(TradingDay, CTP_DATE)
CTP_RECORD(CThostFtdcQrySettlementInfoField, CTP_LIST_QrySettlementInfo)

#define CTP_LIST_SettlementInfo(S, I, D, C)                                                       \
  S(TradingDay, CTP_DATE) I(SettlementID) S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) \
  I(SequenceNo) S(Content, 501)
CTP_RECORD(CThostFtdcSettlementInfoField, CTP_LIST_SettlementInfo)

#define CTP_LIST_QryInstrument(S, I, D, C) \
  S(InstrumentID, CTP_INSTRUMENT) S(ExchangeID, CTP_EXCHANGE) S(ProductID, CTP_PRODUCT)
CTP_RECORD(CThostFtdcQryInstrumentField, CTP_LIST_QryInstrument)

#define CTP_LIST_Instrument(S, I, D, C)                                                                    \
  S(InstrumentID, CTP_INSTRUMENT) S(ExchangeID, CTP_EXCHANGE) S(InstrumentName, CTP_INSTRUMENT)            \
  S(ProductID, CTP_PRODUCT) C(ProductClass) I(DeliveryYear) I(DeliveryMonth) I(MaxMarketOrderVolume)       \
  I(MinMarketOrderVolume) I(MaxLimitOrderVolume) I(MinLimitOrderVolume) I(VolumeMultiple) D(PriceTick)     \
  S(CreateDate, CTP_DATE) S(OpenDate, CTP_DATE) S(ExpireDate, CTP_DATE) S(StartDelivDate, CTP_DATE)        \
  S(EndDelivDate, CTP_DATE) C(InstLifePhase) I(IsTrading) C(PositionType) C(PositionDateType)              \
  D(LongMarginRatio) D(ShortMarginRatio) C(MaxMarginSideAlgorithm) S(UnderlyingInstrID, CTP_INSTRUMENT)    \
  D(StrikePrice) C(OptionsType) D(UnderlyingMultiple) C(CombinationType)
CTP_RECORD(CThostFtdcInstrumentField, CTP_LIST_Instrument)

#define CTP_LIST_QryInstrumentMarginRate(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) C(HedgeFlag)
CTP_RECORD(CThostFtdcQryInstrumentMarginRateField, CTP_LIST_QryInstrumentMarginRate)

#define CTP_LIST_InstrumentMarginRate(S, I, D, C)                                                              \
  S(InstrumentID, CTP_INSTRUMENT) C(InvestorRange) S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR)          \
  C(HedgeFlag) D(LongMarginRatioByMoney) D(LongMarginRatioByVolume) D(ShortMarginRatioByMoney)                \
  D(ShortMarginRatioByVolume) I(IsRelative)
CTP_RECORD(CThostFtdcInstrumentMarginRateField, CTP_LIST_InstrumentMarginRate)

#define CTP_LIST_QryMaxOrderVolume(S, I, D, C)                                                     \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) C(Direction) \
  C(OffsetFlag) C(HedgeFlag) I(MaxVolume)
CTP_RECORD(CThostFtdcQryMaxOrderVolumeField, CTP_LIST_QryMaxOrderVolume)

#define CTP_LIST_QryOptionInstrTradeCost(S, I, D, C)                                               \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) C(HedgeFlag) \
  D(InputPrice) D(UnderlyingPrice)
CTP_RECORD(CThostFtdcQryOptionInstrTradeCostField, CTP_LIST_QryOptionInstrTradeCost)

#define CTP_LIST_OptionInstrTradeCost(S, I, D, C)                                                  \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) C(HedgeFlag) \
  D(FixedMargin) D(MiniMargin) D(Royalty) D(ExchFixedMargin) D(ExchMiniMargin)
CTP_RECORD(CThostFtdcOptionInstrTradeCostField, CTP_LIST_OptionInstrTradeCost)

#define CTP_LIST_QryInvestor(S, I, D, C) S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR)
CTP_RECORD(CThostFtdcQryInvestorField, CTP_LIST_QryInvestor)

#define CTP_LIST_Investor(S, I, D, C)                                                                     \
  S(InvestorID, CTP_INVESTOR) S(BrokerID, CTP_BROKER) S(InvestorGroupID, CTP_INVESTOR) S(InvestorName, 81) \
  C(IdentifiedCardType) S(IdentifiedCardNo, 51) I(IsActive) S(Telephone, 41) S(Address, 101)             \
  S(OpenDate, CTP_DATE) S(Mobile, 41)
CTP_RECORD(CThostFtdcInvestorField, CTP_LIST_Investor)

#define CTP_LIST_QryTradingAccount(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcQryTradingAccountField, CTP_LIST_QryTradingAccount)

#define CTP_LIST_TradingAccount(S, I, D, C)                                                                   \
  S(BrokerID, CTP_BROKER) S(AccountID, CTP_ACCOUNT) D(PreMortgage) D(PreCredit) D(PreDeposit) D(PreBalance)   \
  D(PreMargin) D(InterestBase) D(Interest) D(Deposit) D(Withdraw) D(FrozenMargin) D(FrozenCash)              \
  D(FrozenCommission) D(CurrMargin) D(CashIn) D(Commission) D(CloseProfit) D(PositionProfit) D(Balance)       \
  D(Available) D(WithdrawQuota) D(Reserve) S(TradingDay, CTP_DATE) I(SettlementID) D(Credit) D(Mortgage)      \
  D(ExchangeMargin) D(DeliveryMargin) D(ExchangeDeliveryMargin) S(CurrencyID, CTP_CURRENCY)                   \
  D(FrozenSwap) D(RemainSwap)
CTP_RECORD(CThostFtdcTradingAccountField, CTP_LIST_TradingAccount)

// The queries of one investor's records: broker, investor and an optional instrument.
#define CTP_LIST_QryInvestorRecords(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) S(ExchangeID, CTP_EXCHANGE)
CTP_RECORD(CThostFtdcQryInvestorPositionField, CTP_LIST_QryInvestorRecords)
CTP_RECORD(CThostFtdcQryOrderField, CTP_LIST_QryInvestorRecords)
CTP_RECORD(CThostFtdcQryTradeField, CTP_LIST_QryInvestorRecords)
CTP_RECORD(CThostFtdcQryInvestorPositionDetailField, CTP_LIST_QryInvestorRecords)
CTP_RECORD(CThostFtdcQryInvestorPositionCombineDetailField, CTP_LIST_QryInvestorRecords)
CTP_RECORD(CThostFtdcQryExecOrderField, CTP_LIST_QryInvestorRecords)
CTP_RECORD(CThostFtdcQryOptionSelfCloseField, CTP_LIST_QryInvestorRecords)

#define CTP_LIST_InvestorPosition(S, I, D, C)                                                                  \
  S(InstrumentID, CTP_INSTRUMENT) S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) C(PosiDirection)          \
  C(HedgeFlag) C(PositionDate) I(YdPosition) I(Position) I(LongFrozen) I(ShortFrozen) D(LongFrozenAmount)      \
  D(ShortFrozenAmount) I(OpenVolume) I(CloseVolume) D(OpenAmount) D(CloseAmount) D(PositionCost) D(PreMargin) \
  D(UseMargin) D(FrozenMargin) D(FrozenCash) D(FrozenCommission) D(CashIn) D(Commission) D(CloseProfit)       \
  D(PositionProfit) D(PreSettlementPrice) D(SettlementPrice) S(TradingDay, CTP_DATE) I(SettlementID)           \
  D(OpenCost) D(ExchangeMargin) I(CombPosition) I(CombLongFrozen) I(CombShortFrozen) D(CloseProfitByDate)     \
  D(CloseProfitByTrade) I(TodayPosition) D(MarginRateByMoney) D(MarginRateByVolume) I(StrikeFrozen)            \
  D(StrikeFrozenAmount) I(AbandonFrozen) S(ExchangeID, CTP_EXCHANGE) D(PositionCostOffset)
CTP_RECORD(CThostFtdcInvestorPositionField, CTP_LIST_InvestorPosition)

#define CTP_LIST_InvestorPositionDetail(S, I, D, C)                                                          \
  S(InstrumentID, CTP_INSTRUMENT) S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) C(HedgeFlag)          \
  C(Direction) S(OpenDate, CTP_DATE) S(TradeID, CTP_SYSID) I(Volume) D(OpenPrice) S(TradingDay, CTP_DATE)   \
  I(SettlementID) C(TradeType) S(CombInstrumentID, CTP_INSTRUMENT) S(ExchangeID, CTP_EXCHANGE)              \
  D(CloseProfitByDate) D(CloseProfitByTrade) D(PositionProfitByDate) D(PositionProfitByTrade) D(Margin)     \
  D(ExchMargin) D(MarginRateByMoney) D(MarginRateByVolume) D(LastSettlementPrice) D(SettlementPrice)        \
  I(CloseVolume) D(CloseAmount)
CTP_RECORD(CThostFtdcInvestorPositionDetailField, CTP_LIST_InvestorPositionDetail)

#define CTP_LIST_InvestorPositionCombineDetail(S, I, D, C)                                                  \
  S(TradingDay, CTP_DATE) S(OpenDate, CTP_DATE) S(ExchangeID, CTP_EXCHANGE) I(SettlementID)                 \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(ComTradeID, CTP_SYSID) S(TradeID, CTP_SYSID)       \
  S(InstrumentID, CTP_INSTRUMENT) C(HedgeFlag) C(Direction) I(TotalAmt) D(Margin) D(ExchMargin)            \
  D(MarginRateByMoney) D(MarginRateByVolume) I(LegID) I(LegMultiple) S(CombInstrumentID, CTP_INSTRUMENT)   \
  I(TradeGroupID)
CTP_RECORD(CThostFtdcInvestorPositionCombineDetailField, CTP_LIST_InvestorPositionCombineDetail)

#define CTP_LIST_InputOrder(S, I, D, C)                                                                   \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) S(OrderRef, CTP_REF) \
  S(UserID, CTP_USER) C(OrderPriceType) C(Direction) S(CombOffsetFlag, 5) S(CombHedgeFlag, 5)             \
  D(LimitPrice) I(VolumeTotalOriginal) C(TimeCondition) S(GTDDate, CTP_DATE) C(VolumeCondition)           \
  I(MinVolume) C(ContingentCondition) D(StopPrice) C(ForceCloseReason) I(IsAutoSuspend) I(RequestID)      \
  S(ExchangeID, CTP_EXCHANGE)
CTP_RECORD(CThostFtdcInputOrderField, CTP_LIST_InputOrder)

#define CTP_LIST_Order(S, I, D, C)                                                                           \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) S(OrderRef, CTP_REF)    \
  S(UserID, CTP_USER) C(OrderPriceType) C(Direction) S(CombOffsetFlag, 5) S(CombHedgeFlag, 5)                \
  D(LimitPrice) I(VolumeTotalOriginal) C(TimeCondition) C(VolumeCondition) I(MinVolume)                      \
  C(ContingentCondition) D(StopPrice) I(RequestID) S(OrderLocalID, CTP_REF) S(ExchangeID, CTP_EXCHANGE)      \
  S(TraderID, 21) C(OrderSubmitStatus) S(TradingDay, CTP_DATE) I(SettlementID) S(OrderSysID, CTP_SYSID)      \
  C(OrderSource) C(OrderStatus) C(OrderType) I(VolumeTraded) I(VolumeTotal) S(InsertDate, CTP_DATE)          \
  S(InsertTime, CTP_TIME) S(ActiveTime, CTP_TIME) S(UpdateTime, CTP_TIME) S(CancelTime, CTP_TIME)            \
  I(FrontID) I(SessionID) S(StatusMsg, CTP_MESSAGE) S(ActiveUserID, CTP_USER)
CTP_RECORD(CThostFtdcOrderField, CTP_LIST_Order)

#define CTP_LIST_InputOrderAction(S, I, D, C)                                                            \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) I(OrderActionRef) S(OrderRef, CTP_REF)              \
  I(RequestID) I(FrontID) I(SessionID) S(ExchangeID, CTP_EXCHANGE) S(OrderSysID, CTP_SYSID) C(ActionFlag) \
  D(LimitPrice) I(VolumeChange) S(UserID, CTP_USER) S(InstrumentID, CTP_INSTRUMENT)
CTP_RECORD(CThostFtdcInputOrderActionField, CTP_LIST_InputOrderAction)

#define CTP_LIST_Trade(S, I, D, C)                                                                           \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) S(OrderRef, CTP_REF)    \
  S(UserID, CTP_USER) S(ExchangeID, CTP_EXCHANGE) S(TradeID, CTP_SYSID) C(Direction) S(OrderSysID, CTP_SYSID) \
  C(OffsetFlag) C(HedgeFlag) D(Price) I(Volume) S(TradeDate, CTP_DATE) S(TradeTime, CTP_TIME) C(TradeType)    \
  S(OrderLocalID, CTP_REF) S(TradingDay, CTP_DATE) I(SettlementID)
CTP_RECORD(CThostFtdcTradeField, CTP_LIST_Trade)

#define CTP_LIST_InputExecOrder(S, I, D, C)                                                                  \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) S(ExecOrderRef, CTP_REF) \
  S(UserID, CTP_USER) I(Volume) I(RequestID) C(OffsetFlag) C(HedgeFlag) C(ActionType) C(PosiDirection)       \
  C(ReservePositionFlag) C(CloseFlag) S(ExchangeID, CTP_EXCHANGE) S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcInputExecOrderField, CTP_LIST_InputExecOrder)

#define CTP_LIST_InputExecOrderAction(S, I, D, C)                                                            \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) I(ExecOrderActionRef) S(ExecOrderRef, CTP_REF)          \
  I(RequestID) I(FrontID) I(SessionID) S(ExchangeID, CTP_EXCHANGE) S(ExecOrderSysID, CTP_SYSID) C(ActionFlag) \
  S(UserID, CTP_USER) S(InstrumentID, CTP_INSTRUMENT)
CTP_RECORD(CThostFtdcInputExecOrderActionField, CTP_LIST_InputExecOrderAction)

#define CTP_LIST_ExecOrder(S, I, D, C)                                                                       \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT) S(ExecOrderRef, CTP_REF) \
  S(UserID, CTP_USER) I(Volume) I(RequestID) C(OffsetFlag) C(HedgeFlag) C(ActionType) C(PosiDirection)       \
  C(CloseFlag) S(ExecOrderLocalID, CTP_REF) S(ExchangeID, CTP_EXCHANGE) C(OrderSubmitStatus)                 \
  S(TradingDay, CTP_DATE) S(ExecOrderSysID, CTP_SYSID) S(InsertDate, CTP_DATE) S(InsertTime, CTP_TIME)       \
  S(CancelTime, CTP_TIME) C(ExecResult) I(FrontID) I(SessionID) S(StatusMsg, CTP_MESSAGE)
CTP_RECORD(CThostFtdcExecOrderField, CTP_LIST_ExecOrder)

#define CTP_LIST_InputOptionSelfClose(S, I, D, C)                                                           \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT)                       \
  S(OptionSelfCloseRef, CTP_REF) S(UserID, CTP_USER) I(Volume) I(RequestID) C(HedgeFlag) C(OptSelfCloseFlag) \
  S(ExchangeID, CTP_EXCHANGE) S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcInputOptionSelfCloseField, CTP_LIST_InputOptionSelfClose)

#define CTP_LIST_InputOptionSelfCloseAction(S, I, D, C)                                                     \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) I(OptionSelfCloseActionRef)                           \
  S(OptionSelfCloseRef, CTP_REF) I(RequestID) I(FrontID) I(SessionID) S(ExchangeID, CTP_EXCHANGE)           \
  S(OptionSelfCloseSysID, CTP_SYSID) C(ActionFlag) S(UserID, CTP_USER) S(InstrumentID, CTP_INSTRUMENT)
CTP_RECORD(CThostFtdcInputOptionSelfCloseActionField, CTP_LIST_InputOptionSelfCloseAction)

#define CTP_LIST_OptionSelfClose(S, I, D, C)                                                                \
  S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR) S(InstrumentID, CTP_INSTRUMENT)                       \
  S(OptionSelfCloseRef, CTP_REF) S(UserID, CTP_USER) I(Volume) I(RequestID) C(HedgeFlag) C(OptSelfCloseFlag) \
  S(OptionSelfCloseLocalID, CTP_REF) S(ExchangeID, CTP_EXCHANGE) C(OrderSubmitStatus)                       \
  S(TradingDay, CTP_DATE) S(OptionSelfCloseSysID, CTP_SYSID) S(InsertDate, CTP_DATE)                        \
  S(InsertTime, CTP_TIME) S(CancelTime, CTP_TIME) C(ExecResult) I(FrontID) I(SessionID)                     \
  S(StatusMsg, CTP_MESSAGE)
CTP_RECORD(CThostFtdcOptionSelfCloseField, CTP_LIST_OptionSelfClose)

#define CTP_LIST_ReqTransfer(S, I, D, C)                                                                      \
  S(TradeCode, 7) S(BankID, CTP_BANK) S(BankBranchID, CTP_BRANCH) S(BrokerID, CTP_BROKER)                     \
  S(TradeDate, CTP_DATE) S(TradeTime, CTP_TIME) S(BankSerial, CTP_REF) S(TradingDay, CTP_DATE) I(PlateSerial) \
  S(CustomerName, 51) S(BankAccount, CTP_BANKACCOUNT) S(BankPassWord, CTP_PASSWORD) S(AccountID, CTP_ACCOUNT) \
  S(Password, CTP_PASSWORD) I(FutureSerial) S(UserID, CTP_USER) S(CurrencyID, CTP_CURRENCY) D(TradeAmount)   \
  D(FutureFetchAmount) D(CustFee) D(BrokerFee) I(RequestID) I(TID) C(TransferStatus)
CTP_RECORD(CThostFtdcReqTransferField, CTP_LIST_ReqTransfer)
// The transfer answer carries the request and its result.
#define CTP_LIST_RspTransfer(S, I, D, C) CTP_LIST_ReqTransfer(S, I, D, C) I(ErrorID) S(ErrorMsg, CTP_MESSAGE)
CTP_RECORD(CThostFtdcRspTransferField, CTP_LIST_RspTransfer)

#define CTP_LIST_ReqQueryAccount(S, I, D, C)                                                                  \
  S(TradeCode, 7) S(BankID, CTP_BANK) S(BankBranchID, CTP_BRANCH) S(BrokerID, CTP_BROKER)                     \
  S(TradeDate, CTP_DATE) S(TradeTime, CTP_TIME) S(TradingDay, CTP_DATE) S(CustomerName, 51)                   \
  S(BankAccount, CTP_BANKACCOUNT) S(BankPassWord, CTP_PASSWORD) S(AccountID, CTP_ACCOUNT)                     \
  S(Password, CTP_PASSWORD) I(FutureSerial) S(UserID, CTP_USER) S(CurrencyID, CTP_CURRENCY) I(RequestID) I(TID)
CTP_RECORD(CThostFtdcReqQueryAccountField, CTP_LIST_ReqQueryAccount)
#define CTP_LIST_NotifyQueryAccount(S, I, D, C) \
  CTP_LIST_ReqQueryAccount(S, I, D, C) D(BankUseAmount) D(BankFetchAmount) I(ErrorID) S(ErrorMsg, CTP_MESSAGE)
CTP_RECORD(CThostFtdcNotifyQueryAccountField, CTP_LIST_NotifyQueryAccount)

#define CTP_LIST_QryTransferBank(S, I, D, C) S(BankID, CTP_BANK) S(BankBrchID, CTP_BRANCH)
CTP_RECORD(CThostFtdcQryTransferBankField, CTP_LIST_QryTransferBank)
#define CTP_LIST_TransferBank(S, I, D, C) S(BankID, CTP_BANK) S(BankBrchID, CTP_BRANCH) S(BankName, 101) I(IsActive)
CTP_RECORD(CThostFtdcTransferBankField, CTP_LIST_TransferBank)

#define CTP_LIST_QryTransferSerial(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(AccountID, CTP_ACCOUNT) S(BankID, CTP_BANK) S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcQryTransferSerialField, CTP_LIST_QryTransferSerial)
#define CTP_LIST_TransferSerial(S, I, D, C)                                                                   \
  I(PlateSerial) S(TradeDate, CTP_DATE) S(TradingDay, CTP_DATE) S(TradeTime, CTP_TIME) S(TradeCode, 7)       \
  I(SessionID) S(BankID, CTP_BANK) S(BankBranchID, CTP_BRANCH) S(BankAccount, CTP_BANKACCOUNT)               \
  S(BrokerID, CTP_BROKER) S(AccountID, CTP_ACCOUNT) I(FutureSerial) S(InvestorID, CTP_INVESTOR)              \
  S(CurrencyID, CTP_CURRENCY) D(TradeAmount) D(CustFee) D(BrokerFee) C(AvailabilityFlag) I(ErrorID)          \
  S(BankSerial, CTP_REF) S(ErrorMsg, CTP_MESSAGE)
CTP_RECORD(CThostFtdcTransferSerialField, CTP_LIST_TransferSerial)

#define CTP_LIST_QryAccountregister(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(AccountID, CTP_ACCOUNT) S(BankID, CTP_BANK) S(CurrencyID, CTP_CURRENCY)
CTP_RECORD(CThostFtdcQryAccountregisterField, CTP_LIST_QryAccountregister)
#define CTP_LIST_Accountregister(S, I, D, C)                                                                   \
  S(TradeDay, CTP_DATE) S(BankID, CTP_BANK) S(BankBranchID, CTP_BRANCH) S(BankAccount, CTP_BANKACCOUNT)       \
  S(BrokerID, CTP_BROKER) S(AccountID, CTP_ACCOUNT) S(CustomerName, 51) S(CurrencyID, CTP_CURRENCY)           \
  C(OpenOrDestroy) S(RegDate, CTP_DATE) S(OutDate, CTP_DATE) I(TID)
CTP_RECORD(CThostFtdcAccountregisterField, CTP_LIST_Accountregister)

#define CTP_LIST_QueryCFMMCTradingAccountToken(S, I, D, C) S(BrokerID, CTP_BROKER) S(InvestorID, CTP_INVESTOR)
CTP_RECORD(CThostFtdcQueryCFMMCTradingAccountTokenField, CTP_LIST_QueryCFMMCTradingAccountToken)
#define CTP_LIST_CFMMCTradingAccountToken(S, I, D, C) \
  S(BrokerID, CTP_BROKER) S(ParticipantID, CTP_BROKER) S(AccountID, CTP_ACCOUNT) I(KeyID) S(Token, 21)
CTP_RECORD(CThostFtdcCFMMCTradingAccountTokenField, CTP_LIST_CFMMCTradingAccountToken)

#define CTP_LIST_SpecificInstrument(S, I, D, C) S(InstrumentID, CTP_INSTRUMENT)
CTP_RECORD(CThostFtdcSpecificInstrumentField, CTP_LIST_SpecificInstrument)

#define CTP_LIST_DepthMarketData(S, I, D, C)                                                                   \
  S(TradingDay, CTP_DATE) S(InstrumentID, CTP_INSTRUMENT) S(ExchangeID, CTP_EXCHANGE) D(LastPrice)              \
  D(PreSettlementPrice) D(PreClosePrice) D(PreOpenInterest) D(OpenPrice) D(HighestPrice) D(LowestPrice)        \
  I(Volume) D(Turnover) D(OpenInterest) D(ClosePrice) D(SettlementPrice) D(UpperLimitPrice) D(LowerLimitPrice) \
  S(UpdateTime, CTP_TIME) I(UpdateMillisec) D(BidPrice1) I(BidVolume1) D(AskPrice1) I(AskVolume1) D(BidPrice2) \
  I(BidVolume2) D(AskPrice2) I(AskVolume2) D(BidPrice3) I(BidVolume3) D(AskPrice3) I(AskVolume3) D(BidPrice4)  \
  I(BidVolume4) D(AskPrice4) I(AskVolume4) D(BidPrice5) I(BidVolume5) D(AskPrice5) I(AskVolume5)              \
  D(AveragePrice) S(ActionDay, CTP_DATE)
CTP_RECORD(CThostFtdcDepthMarketDataField, CTP_LIST_DepthMarketData)

// The text of a fixed-size field up to its first zero byte, never past the field's end.
template <size_t N>
std::string CtpFieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}
// Copies text into a fixed-size field, cut to leave room for the terminating zero.
template <size_t N>
void CtpSetText(char (&field)[N], const std::string& text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}
