#include "DerurirTables.h"

#include <cstring>
#include <string>

#include "Marketcore/derurir/DerurirRecords.h"

namespace DERURIR {

void ClearTexts(const FieldTable& table, void* record) {
  for (const FieldDef& d : table.Defs()) {
    if (d.kind == FieldKind::Text) std::memset(d.addr(record), 0, d.width);
    if (d.kind == FieldKind::WText) static_cast<std::wstring*>(d.addr(record))->clear();
  }
}

const FieldTable& OrderTable() {
  using Rec = COrderField_FT30001;
  static const FieldTable t("order", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(OrderRef), DF_TEXT(UserID), DF_CODE(OrderPriceType),
      DF_CODE(Direction), DF_TEXT(CombOffsetFlag), DF_TEXT(CombHedgeFlag), DF_DBL(LimitPrice),
      DF_INT(VolumeTotalOriginal), DF_CODE(TimeCondition), DF_TEXT(GTDDate), DF_CODE(VolumeCondition),
      DF_INT(MinVolume), DF_CODE(ContingentCondition), DF_DBL(StopPrice), DF_CODE(ForceCloseReason),
      DF_INT(IsAutoSuspend), DF_TEXT(BusinessUnit), DF_INT(RequestID), DF_TEXT(OrderLocalID), DF_TEXT(ExchangeID),
      DF_TEXT(ParticipantID), DF_TEXT(ClientID), DF_TEXT(TraderID), DF_INT(InstallID), DF_CODE(OrderSubmitStatus),
      DF_INT(NotifySequence), DF_TEXT(TradingDay), DF_INT(SettlementID), DF_TEXT(OrderSysID), DF_CODE(OrderSource),
      DF_CODE(OrderStatus), DF_CODE(OrderType), DF_INT(VolumeTraded), DF_INT(VolumeTotal), DF_TEXT(InsertDate),
      DF_TEXT(InsertTime), DF_TEXT(ActiveTime), DF_TEXT(SuspendTime), DF_TEXT(UpdateTime), DF_TEXT(CancelTime),
      DF_TEXT(ActiveTraderID), DF_TEXT(ClearingPartID), DF_INT(SequenceNo), DF_INT(FrontID), DF_INT(SessionID),
      DF_TEXT(UserProductInfo), DF_TEXT(StatusMsg), DF_INT(UserForceClose), DF_TEXT(ActiveUserID),
      DF_INT(BrokerOrderSeq), DF_TEXT(RelativeOrderSysID), DF_INT(ZCETotalTradedVolume), DF_INT(IsSwapOrder),
      DF_TEXT(BranchID), DF_TEXT(InvestUnitID), DF_TEXT(AccountID), DF_TEXT(CurrencyID), DF_TEXT(IPAddress),
      DF_TEXT(MacAddress), DF_REQ_TEXT(InstrumentID), DF_TEXT(ExchangeInstID), DF_TEXT(ClientOrderSysID),
      DF_TEXT(InsName)});
  return t;
}

const FieldTable& TradeTable() {
  using Rec = CTradeField_FT30002;
  static const FieldTable t("trade", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(OrderRef), DF_TEXT(UserID), DF_TEXT(ExchangeID),
      DF_REQ_TEXT(TradeID), DF_CODE(Direction), DF_TEXT(OrderSysID), DF_TEXT(ParticipantID), DF_TEXT(ClientID),
      DF_CODE(TradingRole), DF_CODE(OffsetFlag), DF_CODE(HedgeFlag), DF_DBL(Price), DF_INT(Volume),
      DF_TEXT(TradeDate), DF_TEXT(TradeTime), DF_CODE(TradeType), DF_CODE(PriceSource), DF_TEXT(TraderID),
      DF_TEXT(OrderLocalID), DF_TEXT(ClearingPartID), DF_TEXT(BusinessUnit), DF_INT(SequenceNo), DF_TEXT(TradingDay),
      DF_INT(SettlementID), DF_INT(BrokerOrderSeq), DF_CODE(TradeSource), DF_REQ_TEXT(InstrumentID),
      DF_TEXT(ExchangeInstID), DF_TEXT(ClientOrderSysID), DF_TEXT(InsName)});
  return t;
}

const FieldTable& PositionDetailTable() {
  using Rec = CThostFtdcInvestorPositionDetailField;
  static const FieldTable t("position detail", {
      DF_TEXT(BrokerID), DF_CODE(HedgeFlag), DF_CODE(Direction), DF_TEXT(OpenDate), DF_TEXT(TradeID), DF_INT(Volume),
      DF_DBL(OpenPrice), DF_TEXT(TradingDay), DF_INT(SettlementID), DF_CODE(TradeType), DF_TEXT(ExchangeID),
      DF_DBL(CloseProfitByDate), DF_DBL(CloseProfitByTrade), DF_DBL(PositionProfitByDate),
      DF_DBL(PositionProfitByTrade), DF_DBL(Margin), DF_DBL(ExchMargin), DF_DBL(MarginRateByMoney),
      DF_DBL(MarginRateByVolume), DF_DBL(LastSettlementPrice), DF_DBL(SettlementPrice), DF_INT(CloseVolume),
      DF_DBL(CloseAmount), DF_REQ_TEXT(InstrumentID), DF_TEXT(CombInstrumentID)});
  return t;
}

const FieldTable& FundTable() {
  using Rec = CTradingAccountField_FT30009;
  static const FieldTable t("fund", {
      DF_TEXT(BrokerID), DF_DBL(PreMortgage), DF_DBL(PreCredit), DF_DBL(PreDeposit), DF_DBL(PreBalance),
      DF_DBL(PreMargin), DF_DBL(InterestBase), DF_DBL(Interest), DF_DBL(Deposit), DF_DBL(Withdraw),
      DF_DBL(FrozenMargin), DF_DBL(FrozenCash), DF_DBL(FrozenCommission), DF_DBL(CurrMargin), DF_DBL(CashIn),
      DF_DBL(Commission), DF_DBL(CloseProfit), DF_DBL(PositionProfit), DF_DBL(Balance), DF_DBL(Available),
      DF_DBL(WithdrawQuota), DF_DBL(Reserve), DF_TEXT(TradingDay), DF_INT(SettlementID), DF_DBL(Credit),
      DF_DBL(Mortgage), DF_DBL(ExchangeMargin), DF_DBL(DeliveryMargin), DF_DBL(ExchangeDeliveryMargin),
      DF_DBL(ReserveBalance), DF_TEXT(CurrencyID), DF_DBL(PreFundMortgageIn), DF_DBL(PreFundMortgageOut),
      DF_DBL(FundMortgageIn), DF_DBL(FundMortgageOut), DF_DBL(FundMortgageAvailable), DF_DBL(MortgageableFund),
      DF_DBL(SpecProductMargin), DF_DBL(SpecProductFrozenMargin), DF_DBL(SpecProductCommission),
      DF_DBL(SpecProductFrozenCommission), DF_DBL(SpecProductPositionProfit), DF_DBL(SpecProductCloseProfit),
      DF_DBL(SpecProductPositionProfitByAlg), DF_DBL(SpecProductExchangeMargin)});
  return t;
}

const FieldTable& PositionTable() {
  using Rec = VZCCHZCXRes_FT30014;
  static const FieldTable t("position", {
      DF_REQ_WTEXT(InstrumentID), DF_WTEXT(BrokerID), DF_REQ_CODE(PosiDirection), DF_CODE(HedgeFlag),
      DF_CODE(PositionDate), DF_INT(YdPosition), DF_INT(Position), DF_INT(LongFrozen), DF_INT(ShortFrozen),
      DF_DBL(LongFrozenAmount), DF_DBL(ShortFrozenAmount), DF_INT(OpenVolume), DF_INT(CloseVolume),
      DF_DBL(OpenAmount), DF_DBL(CloseAmount), DF_DBL(PositionCost), DF_DBL(PreMargin), DF_DBL(UseMargin),
      DF_DBL(FrozenMargin), DF_DBL(FrozenCash), DF_DBL(FrozenCommission), DF_DBL(CashIn), DF_DBL(Commission),
      DF_DBL(CloseProfit), DF_DBL(PositionProfit), DF_DBL(PreSettlementPrice), DF_DBL(SettlementPrice),
      DF_WTEXT(TradingDay), DF_INT(SettlementID), DF_DBL(OpenCost), DF_DBL(ExchangeMargin), DF_INT(CombPosition),
      DF_INT(CombLongFrozen), DF_INT(CombShortFrozen), DF_DBL(CloseProfitByDate), DF_DBL(CloseProfitByTrade),
      DF_INT(TodayPosition), DF_DBL(MarginRateByMoney), DF_DBL(MarginRateByVolume), DF_INT(StrikeFrozen),
      DF_DBL(StrikeFrozenAmount), DF_INT(AbandonFrozen), DF_INT(ErrorID), DF_WTEXT(ErrorMsg), DF_WTEXT(InsName),
      DF_DBL(PositionCostOffset)});
  return t;
}

const FieldTable& InputOrderTable() {
  using Rec = CThostFtdcInputOrderField;
  static const FieldTable t("order insert answer", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(InstrumentID), DF_TEXT(OrderRef), DF_TEXT(UserID),
      DF_TEXT(CombOffsetFlag), DF_TEXT(CombHedgeFlag), DF_TEXT(GTDDate), DF_TEXT(BusinessUnit), DF_TEXT(ExchangeID),
      DF_TEXT(InvestUnitID), DF_TEXT(AccountID), DF_TEXT(CurrencyID), DF_TEXT(ClientID), DF_TEXT(IPAddress),
      DF_TEXT(MacAddress), DF_CODE(OrderPriceType), DF_CODE(Direction), DF_CODE(TimeCondition),
      DF_CODE(VolumeCondition), DF_CODE(ContingentCondition), DF_CODE(ForceCloseReason), DF_INT(VolumeTotalOriginal),
      DF_INT(MinVolume), DF_INT(IsAutoSuspend), DF_INT(RequestID), DF_INT(UserForceClose), DF_INT(IsSwapOrder),
      DF_DBL(LimitPrice), DF_DBL(StopPrice)});
  return t;
}

const FieldTable& InputOrderActionTable() {
  using Rec = CThostFtdcInputOrderActionField;
  static const FieldTable t("order action answer", {
      DF_TEXT(BrokerID), DF_INT(OrderActionRef), DF_TEXT(OrderRef), DF_INT(RequestID), DF_TEXT(OrderSysID),
      DF_CODE(ActionFlag), DF_DBL(LimitPrice), DF_INT(FrontID), DF_INT(SessionID), DF_INT(VolumeChange)});
  return t;
}

const FieldTable& ContractTable() {
  using Rec = tagDerurirContractItem;
  static const FieldTable t("instrument", {
      DF_REQ_WTEXT(InstrumentID), DF_WTEXT(ExchangeID), DF_WTEXT(InstrumentName), DF_WTEXT(ProductID),
      DF_INT(ProductClass), DF_INT(DeliveryYear), DF_INT(DeliveryMonth), DF_INT(MaxMarketOrderVolume),
      DF_INT(MinMarketOrderVolume), DF_INT(MaxLimitOrderVolume), DF_INT(MinLimitOrderVolume), DF_INT(VolumeMultiple),
      DF_DBL(PriceTick), DF_WTEXT(CreateDate), DF_WTEXT(OpenDate), DF_WTEXT(ExpireDate), DF_WTEXT(StartDelivDate),
      DF_WTEXT(EndDelivDate), DF_INT(InstLifePhase), DF_INT(IsTrading), DF_INT(PositionType), DF_INT(PositionDateType),
      DF_DBL(LongMarginRatio), DF_DBL(ShortMarginRatio), DF_INT(MaxMarginSideAlgorithm), DF_WTEXT(UnderlyingInstrID),
      DF_DBL(StrikePrice), DF_INT(OptionsType), DF_DBL(UnderlyingMultiple), DF_INT(CombinationType), DF_INT(ErrorID),
      DF_WTEXT(ErrorMsg), DF_WTEXT(Variety), DF_WTEXT(VarietyShortName), DF_WTEXT(MeasurementUnit),
      DF_WTEXT(QuoteUnit), DF_WTEXT(QVInstumentID), DF_WTEXT(ClientInstrumentName), DF_INT(Precision)});
  return t;
}

const FieldTable& MaxVolumeTable() {
  using Rec = CThostFtdcQryMaxOrderVolumeField;
  static const FieldTable t("maximum order volume", {DF_TEXT(BrokerID), DF_CODE(Direction), DF_CODE(OffsetFlag),
                                                     DF_CODE(HedgeFlag), DF_INT(MaxVolume), DF_TEXT(InstrumentID)});
  return t;
}

const FieldTable& MarginRateTable() {
  using Rec = CThostFtdcInstrumentMarginRateField;
  static const FieldTable t("margin rate", {
      DF_CODE(InvestorRange), DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_CODE(HedgeFlag),
      DF_DBL(LongMarginRatioByMoney), DF_DBL(LongMarginRatioByVolume), DF_DBL(ShortMarginRatioByMoney),
      DF_DBL(ShortMarginRatioByVolume), DF_INT(IsRelative), DF_TEXT(ExchangeID), DF_TEXT(InvestUnitID),
      DF_TEXT(InstrumentID)});
  return t;
}

const FieldTable& LoginTable() {
  using Rec = LoginAnswer;
  static const FieldTable t("login", {
      DF_TEXT(TradingDay), DF_TEXT(LoginTime), DF_TEXT(BrokerID), DF_TEXT(UserID), DF_TEXT(SystemName),
      DF_INT(FrontID), DF_INT(SessionID), DF_TEXT(MaxOrderRef), DF_TEXT(SHFETime), DF_TEXT(DCETime),
      DF_TEXT(CZCETime), DF_TEXT(FFEXTime), DF_TEXT(INETime), DF_TEXT(GFEXTime)});
  return t;
}

const FieldTable& InvestorTable() {
  using Rec = CThostFtdcInvestorField;
  static const FieldTable t("investor", {
      DF_TEXT(InvestorID), DF_TEXT(BrokerID), DF_TEXT(InvestorGroupID), DF_TEXT(InvestorName),
      DF_CODE(IdentifiedCardType), DF_TEXT(IdentifiedCardNo), DF_INT(IsActive), DF_TEXT(Telephone), DF_TEXT(Address),
      DF_TEXT(OpenDate), DF_TEXT(Mobile), DF_TEXT(CommModelID), DF_TEXT(MarginModelID)});
  return t;
}

const FieldTable& SettlementTable() {
  using Rec = SettlementRecord;
  static const FieldTable t("settlement", {DF_TEXT(TradingDay), DF_INT(SettlementID), DF_TEXT(BrokerID),
                                           DF_TEXT(InvestorID), DF_INT(SequenceNo)});
  return t;
}

const FieldTable& ConfirmQueryTable() {
  using Rec = SettlementConfirmQuery;
  static const FieldTable t("confirmation query",
                            {DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(ConfirmDate), DF_TEXT(ConfirmTime)});
  return t;
}

const FieldTable& ConfirmTable() {
  using Rec = CThostFtdcSettlementInfoConfirmField;
  static const FieldTable t("confirmation",
                            {DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(ConfirmDate), DF_TEXT(ConfirmTime)});
  return t;
}

const FieldTable& CfmmcTable() {
  using Rec = CThostFtdcCFMMCTradingAccountTokenField;
  static const FieldTable t("monitoring key", {DF_TEXT(BrokerID), DF_TEXT(ParticipantID), DF_TEXT(AccountID),
                                               DF_INT(KeyID), DF_TEXT(Token)});
  return t;
}

const FieldTable& BulletinTable() {
  using Rec = ExchangeBulletin;
  static const FieldTable t("bulletin", {
      DF_TEXT(ExchangeID), DF_TEXT(TradingDay), DF_INT(BulletinID), DF_INT(SequenceNo), DF_TEXT(NewsType),
      DF_CODE(NewsUrgency), DF_TEXT(SendTime), DF_TEXT(Abstract), DF_TEXT(ComeFrom), DF_TEXT(Content),
      DF_TEXT(URLLink), DF_TEXT(MarketID)});
  return t;
}

const FieldTable& TransferTable() {
  using Rec = CThostFtdcReqTransferField;
  static const FieldTable t("transfer", {
      DF_TEXT(TradeCode), DF_TEXT(BankID), DF_TEXT(BankBranchID), DF_TEXT(BrokerBranchID), DF_TEXT(TradeDate),
      DF_TEXT(TradeTime), DF_TEXT(BankSerial), DF_TEXT(TradingDay), DF_INT(PlateSerial), DF_CODE(LastFragment),
      DF_INT(SessionID), DF_TEXT(CustomerName), DF_FIELD(Code, IdCardType, "IdCardType", false),
      DF_TEXT(IdentifiedCardNo), DF_CODE(CustType), DF_TEXT(BankAccount), DF_TEXT(BankPassWord), DF_TEXT(AccountID),
      DF_TEXT(Password), DF_INT(InstallID), DF_FIELD(Int, FutureSerial, "DeruriRerial", false), DF_TEXT(UserID),
      DF_CODE(VerifyCertNoFlag), DF_TEXT(CurrencyID), DF_DBL(TradeAmount), DF_DBL(FutureFetchAmount),
      DF_CODE(FeePayFlag), DF_DBL(CustFee), DF_DBL(BrokerFee), DF_TEXT(Message), DF_TEXT(Digest),
      DF_CODE(BankAccType), DF_TEXT(DeviceID), DF_CODE(BankSecuAccType), DF_TEXT(BrokerIDByBank), DF_TEXT(BankSecuAcc),
      DF_CODE(BankPwdFlag), DF_CODE(SecuPwdFlag), DF_TEXT(OperNo), DF_INT(RequestID), DF_INT(TID),
      DF_CODE(TransferStatus), DF_TEXT(LongCustomerName)});
  return t;
}

const FieldTable& SerialTable() {
  using Rec = CThostFtdcTransferSerialField;
  static const FieldTable t("transfer serial", {
      DF_INT(PlateSerial), DF_TEXT(TradeDate), DF_TEXT(TradingDay), DF_TEXT(TradeTime), DF_TEXT(TradeCode),
      DF_INT(SessionID), DF_TEXT(BankID), DF_TEXT(BankBranchID), DF_CODE(BankAccType), DF_TEXT(BankAccount),
      DF_TEXT(BankSerial), DF_TEXT(BrokerID), DF_TEXT(BrokerBranchID), DF_CODE(FutureAccType), DF_TEXT(AccountID),
      DF_TEXT(InvestorID), DF_FIELD(Int, FutureSerial, "DeruriRerial", false), DF_CODE(IdCardType),
      DF_TEXT(IdentifiedCardNo), DF_TEXT(CurrencyID), DF_DBL(TradeAmount), DF_DBL(CustFee), DF_DBL(BrokerFee),
      DF_CODE(AvailabilityFlag), DF_TEXT(OperatorCode), DF_FIELD(Text, BankNewAccount, "BankNewAccount", false),
      DF_INT(ErrorID), DF_TEXT(ErrorMsg)});
  return t;
}

const FieldTable& TransferBankTable() {
  using Rec = CThostFtdcTransferBankField;
  static const FieldTable t("transfer bank", {DF_TEXT(BankID), DF_TEXT(BankBrchID), DF_TEXT(BankName), DF_INT(IsActive)});
  return t;
}

const FieldTable& BankBalanceTable() {
  using Rec = CThostFtdcNotifyQueryAccountField;
  static const FieldTable t("bank balance", {
      DF_TEXT(TradeCode), DF_TEXT(BankID), DF_TEXT(BankBranchID), DF_TEXT(BrokerBranchID), DF_TEXT(TradeDate),
      DF_TEXT(TradeTime), DF_TEXT(BankSerial), DF_TEXT(TradingDay), DF_INT(PlateSerial), DF_CODE(LastFragment),
      DF_INT(SessionID), DF_TEXT(CustomerName), DF_CODE(IdCardType), DF_TEXT(IdentifiedCardNo), DF_CODE(CustType),
      DF_TEXT(BankAccount), DF_TEXT(BankPassWord), DF_TEXT(Password),
      DF_FIELD(Int, FutureSerial, "DeruriRerial", false), DF_INT(InstallID), DF_CODE(VerifyCertNoFlag),
      DF_TEXT(CurrencyID), DF_TEXT(Digest), DF_CODE(BankAccType), DF_TEXT(DeviceID), DF_CODE(BankSecuAccType),
      DF_TEXT(BrokerIDByBank), DF_TEXT(BankSecuAcc), DF_CODE(BankPwdFlag), DF_CODE(SecuPwdFlag), DF_TEXT(OperNo),
      DF_INT(RequestID), DF_INT(TID), DF_DBL(BankUseAmount), DF_DBL(BankFetchAmount), DF_INT(ErrorID),
      DF_TEXT(ErrorMsg), DF_TEXT(LongCustomerName)});
  return t;
}

const FieldTable& ContractBankTable() {
  using Rec = CThostFtdcAccountregisterField;
  static const FieldTable t("contract bank", {
      DF_TEXT(TradeDay), DF_TEXT(BankID), DF_TEXT(BankBranchID), DF_TEXT(BankAccount), DF_TEXT(BrokerID),
      DF_TEXT(BrokerBranchID), DF_CODE(IdCardType), DF_TEXT(CustomerName), DF_TEXT(CurrencyID), DF_CODE(OpenOrDestroy),
      DF_TEXT(RegDate), DF_TEXT(OutDate), DF_INT(TID), DF_CODE(CustType), DF_CODE(BankAccType),
      DF_TEXT(LongCustomerName)});
  return t;
}

const FieldTable& ExecOrderTable() {
  using Rec = CThostFtdcExecOrderField_30024;
  static const FieldTable t("exercise order", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(reserve1), DF_TEXT(ExecOrderRef), DF_TEXT(UserID), DF_INT(Volume),
      DF_INT(RequestID), DF_TEXT(BusinessUnit), DF_CODE(OffsetFlag), DF_CODE(HedgeFlag), DF_CODE(ActionType),
      DF_CODE(PosiDirection), DF_CODE(ReservePositionFlag), DF_CODE(CloseFlag), DF_TEXT(ExecOrderLocalID),
      DF_TEXT(ExchangeID), DF_TEXT(ParticipantID), DF_TEXT(ClientID), DF_TEXT(reserve2), DF_TEXT(TraderID),
      DF_INT(InstallID), DF_CODE(OrderSubmitStatus), DF_INT(NotifySequence), DF_TEXT(TradingDay), DF_INT(SettlementID),
      DF_TEXT(ExecOrderSysID), DF_TEXT(InsertDate), DF_TEXT(InsertTime), DF_TEXT(CancelTime), DF_CODE(ExecResult),
      DF_TEXT(ClearingPartID), DF_INT(SequenceNo), DF_INT(FrontID), DF_INT(SessionID), DF_TEXT(UserProductInfo),
      DF_TEXT(StatusMsg), DF_TEXT(ActiveUserID), DF_INT(BrokerExecOrderSeq), DF_TEXT(BranchID), DF_TEXT(InvestUnitID),
      DF_TEXT(AccountID), DF_TEXT(CurrencyID), DF_TEXT(reserve3), DF_TEXT(MacAddress), DF_TEXT(InstrumentID),
      DF_TEXT(ExchangeInstID), DF_TEXT(IPAddress), DF_TEXT(InsName)});
  return t;
}

const FieldTable& SelfCloseTable() {
  using Rec = CThostFtdcOptionSelfCloseField_30021;
  static const FieldTable t("self-close order", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(reserve1), DF_TEXT(OptionSelfCloseRef), DF_TEXT(UserID),
      DF_INT(Volume), DF_INT(RequestID), DF_TEXT(BusinessUnit), DF_CODE(HedgeFlag), DF_CODE(OptSelfCloseFlag),
      DF_TEXT(OptionSelfCloseLocalID), DF_TEXT(ExchangeID), DF_TEXT(ParticipantID), DF_TEXT(ClientID),
      DF_TEXT(reserve2), DF_TEXT(TraderID), DF_INT(InstallID), DF_CODE(OrderSubmitStatus), DF_INT(NotifySequence),
      DF_TEXT(TradingDay), DF_INT(SettlementID), DF_TEXT(OptionSelfCloseSysID), DF_TEXT(InsertDate),
      DF_TEXT(InsertTime), DF_TEXT(CancelTime), DF_CODE(ExecResult), DF_TEXT(ClearingPartID), DF_INT(SequenceNo),
      DF_INT(FrontID), DF_INT(SessionID), DF_TEXT(UserProductInfo), DF_TEXT(StatusMsg), DF_TEXT(ActiveUserID),
      DF_INT(BrokerOptionSelfCloseSeq), DF_TEXT(BranchID), DF_TEXT(InvestUnitID), DF_TEXT(AccountID),
      DF_TEXT(CurrencyID), DF_TEXT(reserve3), DF_TEXT(MacAddress), DF_TEXT(InstrumentID), DF_TEXT(ExchangeInstID),
      DF_TEXT(IPAddress), DF_TEXT(InsName)});
  return t;
}

const FieldTable& OptionAnswerTable(int message) {
  using Rec = OptionInstructionAnswer;
  static const FieldTable t20005("self-close answer", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(reserve1), DF_FIELD(Text, Ref, "OptionSelfCloseRef", false),
      DF_TEXT(UserID), DF_INT(Volume), DF_INT(RequestID), DF_TEXT(BusinessUnit), DF_CODES(HedgeFlag),
      DF_FIELD(CodeStr, Flag, "OptSelfCloseFlag", false), DF_TEXT(ExchangeID), DF_TEXT(InvestUnitID),
      DF_TEXT(AccountID), DF_TEXT(CurrencyID), DF_TEXT(ClientID), DF_TEXT(reserve2), DF_TEXT(MacAddress),
      DF_TEXT(InstrumentID), DF_TEXT(IPAddress)});
  static const FieldTable t20006("self-close action answer", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_FIELD(Int, ActionRef, "OptionSelfCloseActionRef", false),
      DF_FIELD(Text, Ref, "OptionSelfCloseRef", false), DF_INT(RequestID), DF_INT(FrontID), DF_INT(SessionID),
      DF_TEXT(ExchangeID), DF_FIELD(Text, SysID, "OptionSelfCloseSysID", false), DF_CODES(ActionFlag),
      DF_TEXT(UserID), DF_TEXT(reserve1), DF_TEXT(InvestUnitID), DF_TEXT(reserve2), DF_TEXT(MacAddress),
      DF_TEXT(InstrumentID), DF_TEXT(IPAddress)});
  static const FieldTable t20007("exercise answer", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_TEXT(InstrumentID), DF_FIELD(Text, Ref, "ExecOrderRef", false),
      DF_TEXT(UserID), DF_INT(Volume), DF_INT(RequestID), DF_TEXT(BusinessUnit), DF_CODE(OffsetFlag),
      DF_CODE(HedgeFlag), DF_CODE(ActionType), DF_CODE(PosiDirection), DF_CODE(ReservePositionFlag),
      DF_TEXT(ExchangeID), DF_TEXT(InvestUnitID), DF_TEXT(AccountID), DF_TEXT(CurrencyID), DF_TEXT(ClientID),
      DF_TEXT(IPAddress), DF_TEXT(MacAddress)});
  static const FieldTable t20008("exercise action answer", {
      DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_FIELD(Int, ActionRef, "ExecOrderActionRef", false),
      DF_FIELD(Text, Ref, "ExecOrderRef", false), DF_INT(RequestID), DF_INT(FrontID), DF_INT(SessionID),
      DF_TEXT(ExchangeID), DF_FIELD(Text, SysID, "ExecOrderSysID", false), DF_CODES(ActionFlag), DF_TEXT(UserID),
      DF_TEXT(reserve1), DF_TEXT(InvestUnitID), DF_TEXT(reserve2), DF_TEXT(MacAddress), DF_TEXT(InstrumentID),
      DF_TEXT(IPAddress)});
  switch (message) {
    case 20005: return t20005;
    case 20006: return t20006;
    case 20007: return t20007;
    default: return t20008;
  }
}

const FieldTable& TradeCostTable() {
  using Rec = CThostFtdcOptionInstrTradeCostField;
  static const FieldTable t("option trade cost", {
      DF_DBL(FixedMargin), DF_DBL(MiniMargin), DF_DBL(Royalty), DF_DBL(ExchFixedMargin), DF_DBL(ExchMiniMargin),
      DF_TEXT(ExchangeID), DF_TEXT(InstrumentID)});
  return t;
}

namespace {
struct CommRate {
  char reserve1[31];
  char InvestorRange;
  char BrokerID[11], InvestorID[13];
  double OpenRatioByMoney, OpenRatioByVolume, CloseRatioByMoney, CloseRatioByVolume, CloseTodayRatioByMoney,
      CloseTodayRatioByVolume, StrikeRatioByMoney, StrikeRatioByVolume;
  char ExchangeID[9], InvestUnitID[17], InstrumentID[81];
};
}  // namespace

const FieldTable& CommRateTable() {
  using Rec = CommRate;
  static const FieldTable t("option commission rate", {
      DF_TEXT(reserve1), DF_CODE(InvestorRange), DF_TEXT(BrokerID), DF_TEXT(InvestorID), DF_DBL(OpenRatioByMoney),
      DF_DBL(OpenRatioByVolume), DF_DBL(CloseRatioByMoney), DF_DBL(CloseRatioByVolume), DF_DBL(CloseTodayRatioByMoney),
      DF_DBL(CloseTodayRatioByVolume), DF_DBL(StrikeRatioByMoney), DF_DBL(StrikeRatioByVolume), DF_TEXT(ExchangeID),
      DF_TEXT(InvestUnitID), DF_TEXT(InstrumentID)});
  return t;
}

}  // namespace DERURIR
