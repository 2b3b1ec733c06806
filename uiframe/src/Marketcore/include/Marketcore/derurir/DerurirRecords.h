// The records of the futures trading protocol: what the pages hand to the requests and what the answers
// and pushes fill. Character-valued fields hold one character of the trade vocabulary; text fields are
// zero-terminated code page 936 arrays whose width includes the terminator. Every record is plain data,
// zero-filled before an answer is read into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace DERURIR {

// One quote of the quote center as the trading side copies it.
struct QuoteData {
  int32_t market = 0;
  wchar_t code[32] = {};
  wchar_t code2[32] = {};
  double lastPrice = 0, bidPrice = 0, askPrice = 0, limitUp = 0, limitDown = 0, preSettlement = 0;
  int32_t decimals = 2;
};

// ---- order insert and order action (requests) ----
struct VZWtxdReq_FT20001 {
  std::string InstrumentID;
  std::string UserText;  // not sent
  char OrderPriceType = 0;
  char Direction = 0;
  std::string CombOffsetFlag;
  std::string CombHedgeFlag;
  double LimitPrice = 0;
  int VolumeTotalOriginal = 0;
  char TimeCondition = 0;
  std::string GTDDate;  // not sent
  char VolumeCondition = 0;
  std::string MinVolumeText;  // not sent
  char ContingentCondition = 0;
  double StopPrice = 0;
  char ForceCloseReason = 0;
  std::string ExchangeID;
  std::string OrderRef;  // kept by the chase engine; not sent
};

struct VZBdReq_FT20002 {
  std::string BrokerID, OrderRef, InvestorID, FrontID, SessionID, ExchangeID, OrderSysID;
  char ActionFlag = 0;
  std::string UserID, OrderActionRef, InstrumentID;
};

// ---- CTP-shaped records the gateway answers ----
struct CThostFtdcInputOrderField {
  char BrokerID[11], InvestorID[13], InstrumentID[81], OrderRef[13], UserID[16];
  char OrderPriceType, Direction;
  char CombOffsetFlag[5], CombHedgeFlag[5];
  double LimitPrice;
  int VolumeTotalOriginal;
  char TimeCondition;
  char GTDDate[9];
  char VolumeCondition;
  int MinVolume;
  char ContingentCondition;
  double StopPrice;
  char ForceCloseReason;
  int IsAutoSuspend;
  char BusinessUnit[21];
  int RequestID, UserForceClose, IsSwapOrder;
  char ExchangeID[9], InvestUnitID[17], AccountID[13], CurrencyID[4], ClientID[11], IPAddress[33], MacAddress[21];
};

struct CThostFtdcInputOrderActionField {
  char BrokerID[11];
  int OrderActionRef;
  char OrderRef[13];
  int RequestID;
  char OrderSysID[21];
  char ActionFlag;
  double LimitPrice;
  int FrontID, SessionID, VolumeChange;
};

struct COrderField_FT30001 {
  char BrokerID[11], InvestorID[13], OrderRef[13], UserID[16];
  char OrderPriceType, Direction;
  char CombOffsetFlag[5], CombHedgeFlag[5];
  double LimitPrice;
  int VolumeTotalOriginal;
  char TimeCondition;
  char GTDDate[9];
  char VolumeCondition;
  int MinVolume;
  char ContingentCondition;
  double StopPrice;
  char ForceCloseReason;
  int IsAutoSuspend;
  char BusinessUnit[21];
  int RequestID;
  char OrderLocalID[13], ExchangeID[9], ParticipantID[11], ClientID[11], TraderID[21];
  int InstallID;
  char OrderSubmitStatus;
  int NotifySequence;
  char TradingDay[9];
  int SettlementID;
  char OrderSysID[21];
  char OrderSource, OrderStatus, OrderType;
  int VolumeTraded, VolumeTotal;
  char InsertDate[9], InsertTime[9], ActiveTime[9], SuspendTime[9], UpdateTime[9], CancelTime[9];
  char ActiveTraderID[21], ClearingPartID[11];
  int SequenceNo, FrontID, SessionID;
  char UserProductInfo[11], StatusMsg[81];
  int UserForceClose;
  char ActiveUserID[16];
  int BrokerOrderSeq;
  char RelativeOrderSysID[21];
  int ZCETotalTradedVolume, IsSwapOrder;
  char BranchID[9], InvestUnitID[17], AccountID[13], CurrencyID[4], IPAddress[33], MacAddress[21];
  char InstrumentID[81], ExchangeInstID[81];
  char ClientOrderSysID[30], InsName[64];
};

struct CTradeField_FT30002 {
  char BrokerID[11], InvestorID[13], OrderRef[13], UserID[16], ExchangeID[9], TradeID[21];
  char Direction;
  char OrderSysID[21], ParticipantID[11], ClientID[11];
  char TradingRole, OffsetFlag, HedgeFlag;
  double Price;
  int Volume;
  char TradeDate[9], TradeTime[9];
  char TradeType, PriceSource;
  char TraderID[21], OrderLocalID[13], ClearingPartID[11], BusinessUnit[21];
  int SequenceNo;
  char TradingDay[9];
  int SettlementID, BrokerOrderSeq;
  char TradeSource;
  char InvestUnitID[17];
  char InstrumentID[81], ExchangeInstID[81];
  char ClientOrderSysID[30], InsName[64];
};

struct CThostFtdcInvestorPositionDetailField {
  char BrokerID[11], InvestorID[13];
  char HedgeFlag, Direction;
  char OpenDate[9], TradeID[21];
  int Volume;
  double OpenPrice;
  char TradingDay[9];
  int SettlementID;
  char TradeType;
  char ExchangeID[9];
  double CloseProfitByDate, CloseProfitByTrade, PositionProfitByDate, PositionProfitByTrade, Margin, ExchMargin,
      MarginRateByMoney, MarginRateByVolume, LastSettlementPrice, SettlementPrice;
  int CloseVolume;
  double CloseAmount;
  char InstrumentID[81], CombInstrumentID[81];
};

struct CTradingAccountField_FT30009 {
  char BrokerID[11];
  double PreMortgage, PreCredit, PreDeposit, PreBalance, PreMargin, InterestBase, Interest, Deposit, Withdraw,
      FrozenMargin, FrozenCash, FrozenCommission, CurrMargin, CashIn, Commission, CloseProfit, PositionProfit,
      Balance, Available, WithdrawQuota, Reserve;
  char TradingDay[9];
  int SettlementID;
  double Credit, Mortgage, ExchangeMargin, DeliveryMargin, ExchangeDeliveryMargin, ReserveBalance;
  char CurrencyID[4];
  double PreFundMortgageIn, PreFundMortgageOut, FundMortgageIn, FundMortgageOut, FundMortgageAvailable,
      MortgageableFund, SpecProductMargin, SpecProductFrozenMargin, SpecProductCommission,
      SpecProductFrozenCommission, SpecProductPositionProfit, SpecProductCloseProfit,
      SpecProductPositionProfitByAlg, SpecProductExchangeMargin;
  // Derived.
  double PreEquity, StaticEquity, DynamicEquity, FundUtilizationRate, TotalPositionValue, LeverageRatio,
      OptionLongValue, OptionShortValue;
};

// One position: an instrument, a direction and a hedge flag.
struct VZCCHZCXRes_FT30014 {
  std::wstring InstrumentID, BrokerID;
  char PosiDirection = 0, HedgeFlag = 0, PositionDate = 0;
  int YdPosition = 0, Position = 0, LongFrozen = 0, ShortFrozen = 0;
  double LongFrozenAmount = 0, ShortFrozenAmount = 0;
  int OpenVolume = 0, CloseVolume = 0;
  double OpenAmount = 0, CloseAmount = 0, PositionCost = 0, PreMargin = 0, UseMargin = 0, FrozenMargin = 0,
         FrozenCash = 0, FrozenCommission = 0, CashIn = 0, Commission = 0, CloseProfit = 0, PositionProfit = 0,
         PreSettlementPrice = 0, SettlementPrice = 0;
  std::wstring TradingDay;
  int SettlementID = 0;
  double OpenCost = 0, ExchangeMargin = 0;
  int CombPosition = 0, CombLongFrozen = 0, CombShortFrozen = 0;
  double CloseProfitByDate = 0, CloseProfitByTrade = 0;
  int TodayPosition = 0;
  double MarginRateByMoney = 0, MarginRateByVolume = 0;
  int StrikeFrozen = 0;
  double StrikeFrozenAmount = 0;
  int AbandonFrozen = 0, ErrorID = 0;
  std::wstring ErrorMsg, InsName;
  double PositionCostOffset = 0;
  // Set by the parser and the quotes.
  double CurrentPrice = 0;
  std::wstring ExchangeID;
  double AvgOpenPrice = 0, Zbfy = 0, Dsyk = 0, MarketValue = 0;
  int RowKey = 0;
  QuoteData Quote;
  // Closable long, closable short, closable long (history), closable short (history), frozen long
  // (history), frozen long, frozen short (history), frozen short, and three spare counters.
  int Counters[11] = {};
};

// ---- instrument, margin and order-volume queries ----
struct tagDerurirContractItem {
  std::wstring InstrumentID, ExchangeID, InstrumentName, ProductID;
  int ProductClass = 0, DeliveryYear = 0, DeliveryMonth = 0, MaxMarketOrderVolume = 0, MinMarketOrderVolume = 0,
      MaxLimitOrderVolume = 0, MinLimitOrderVolume = 0, VolumeMultiple = 0;
  double PriceTick = 0;
  std::wstring CreateDate, OpenDate, ExpireDate, StartDelivDate, EndDelivDate;
  int InstLifePhase = 0, IsTrading = 0, PositionType = 0, PositionDateType = 0;
  double LongMarginRatio = 0, ShortMarginRatio = 0;
  int MaxMarginSideAlgorithm = 0;
  std::wstring UnderlyingInstrID;
  double StrikePrice = 0;
  int OptionsType = 0;
  double UnderlyingMultiple = 0;
  int CombinationType = 0, ErrorID = 0;
  std::wstring ErrorMsg, Variety, VarietyShortName, MeasurementUnit, QuoteUnit, QVInstumentID, ClientInstrumentName;
  int Precision = 0;
};

struct CThostFtdcQryMaxOrderVolumeField {
  char BrokerID[11], InvestorID[13];
  char Direction, OffsetFlag, HedgeFlag;
  int MaxVolume;
  char ExchangeID[9], InvestUnitID[17], InstrumentID[81];
};

struct CThostFtdcInstrumentMarginRateField {
  char InvestorRange;
  char BrokerID[11], InvestorID[13];
  char HedgeFlag;
  double LongMarginRatioByMoney, LongMarginRatioByVolume, ShortMarginRatioByMoney, ShortMarginRatioByVolume;
  int IsRelative;
  char ExchangeID[9], InvestUnitID[17], InstrumentID[81];
};

// ---- login, password and settlement ----
struct LoginAnswer {
  char TradingDay[9], LoginTime[9], BrokerID[11], UserID[16], SystemName[41];
  int FrontID, SessionID;
  char MaxOrderRef[13];
  char SHFETime[9], DCETime[9], CZCETime[9], FFEXTime[9], INETime[9];
  char Reserved[41];
  char GFEXTime[9];
};

struct ExchangeClock {
  double time = 0;  // days since 30 December 1899
  int status = 1;   // 0 valid, 1 invalid
};

struct PasswordChangeResult {
  int errorId = 0;
  std::wstring errorText;
};

struct CThostFtdcInvestorField {
  char InvestorID[13], BrokerID[11], InvestorGroupID[13], InvestorName[81];
  char IdentifiedCardType;
  char IdentifiedCardNo[51];
  int IsActive;
  char Telephone[41], Address[101], OpenDate[9], Mobile[41], CommModelID[13], MarginModelID[13];
};

struct SettlementRecord {
  char TradingDay[9];
  int SettlementID;
  char BrokerID[11], InvestorID[13];
  int SequenceNo;
  char Content[501], AccountID[13], CurrencyID[4];
};

struct SettlementConfirmQuery {
  char BrokerID[11], InvestorID[13], ConfirmDate[9], ConfirmTime[9];
  char Spare[64];
};

struct CThostFtdcSettlementInfoConfirmField {
  char BrokerID[11], InvestorID[13], ConfirmDate[9], ConfirmTime[9];
  int SettlementID;
  char AccountID[13], CurrencyID[4];
};

struct CThostFtdcCFMMCTradingAccountTokenField {
  char BrokerID[11], ParticipantID[11], AccountID[13];
  int KeyID;
  char Token[21];
};

struct ExchangeBulletin {
  char ExchangeID[9], TradingDay[9];
  int BulletinID, SequenceNo;
  char NewsType[3];
  char NewsUrgency;
  char SendTime[9], Abstract[81], ComeFrom[21], Content[501], URLLink[201], MarketID[31];
};

// ---- bank transfers ----
struct VZQYYHReq_FT10004 {
  std::string unread[6];
  std::string BankID, BankPassWord, Password, BankAccount, TradeAmount, CurrencyID, BankBranchID;
};
using VZQYYHReq_FT10005 = VZQYYHReq_FT10004;

struct VZQYYHReq_FT30012 {
  std::string CurrencyID;
  std::string unread[5];
  std::string BankID, BankPassWord, Password, BankAccount, BankBranchID;
};

struct VZQYYHReq_FT30016 {
  std::string texts[5];
};

struct CThostFtdcReqTransferField {
  char TradeCode[7], BankID[4], BankBranchID[5], BrokerID[11], BrokerBranchID[31], TradeDate[9], TradeTime[9],
      BankSerial[13], TradingDay[9];
  int PlateSerial;
  char LastFragment;
  int SessionID;
  char CustomerName[51];
  char IdCardType;
  char IdentifiedCardNo[51];
  char CustType;
  char BankAccount[41], BankPassWord[41], AccountID[13], Password[41];
  int InstallID, FutureSerial;
  char UserID[16];
  char VerifyCertNoFlag;
  char CurrencyID[4];
  double TradeAmount, FutureFetchAmount;
  char FeePayFlag;
  double CustFee, BrokerFee;
  char Message[129], Digest[36];
  char BankAccType;
  char DeviceID[3];
  char BankSecuAccType;
  char BrokerIDByBank[33], BankSecuAcc[41];
  char BankPwdFlag, SecuPwdFlag;
  char OperNo[17];
  int RequestID, TID;
  char TransferStatus;
  char LongCustomerName[161];
};

struct CThostFtdcTransferSerialField {
  int PlateSerial;
  char TradeDate[9], TradingDay[9], TradeTime[9], TradeCode[7];
  int SessionID;
  char BankID[4], BankBranchID[5];
  char BankAccType;
  char BankAccount[41], BankSerial[13], BrokerID[11], BrokerBranchID[31];
  char FutureAccType;
  char AccountID[13], InvestorID[13];
  int FutureSerial;
  char IdCardType;
  char IdentifiedCardNo[51], CurrencyID[4];
  double TradeAmount, CustFee, BrokerFee;
  char AvailabilityFlag;
  char OperatorCode[17], BankNewAccount[41];
  int ErrorID;
  char ErrorMsg[81];
};

struct CThostFtdcTransferBankField {
  char BankID[4], BankBrchID[5], BankName[101];
  int IsActive;
};

struct CThostFtdcQryTransferBankField {
  char BankID[4], BankBrchID[5];
};

struct CThostFtdcQryTransferSerialField {
  char BrokerID[11], AccountID[13], BankID[4], CurrencyID[4];
};

struct CThostFtdcNotifyQueryAccountField {
  char TradeCode[7], BankID[4], BankBranchID[5], BrokerID[11], BrokerBranchID[31], TradeDate[9], TradeTime[9],
      BankSerial[13], TradingDay[9];
  int PlateSerial;
  char LastFragment;
  int SessionID;
  char CustomerName[51];
  char IdCardType;
  char IdentifiedCardNo[51];
  char CustType;
  char BankAccount[41], BankPassWord[41], AccountID[13], Password[41];
  int FutureSerial, InstallID;
  char UserID[16];
  char VerifyCertNoFlag;
  char CurrencyID[4], Digest[36];
  char BankAccType;
  char DeviceID[3];
  char BankSecuAccType;
  char BrokerIDByBank[33], BankSecuAcc[41];
  char BankPwdFlag, SecuPwdFlag;
  char OperNo[17];
  int RequestID, TID;
  double BankUseAmount, BankFetchAmount;
  int ErrorID;
  char ErrorMsg[81], LongCustomerName[161];
};

struct CThostFtdcAccountregisterField {
  char TradeDay[9], BankID[4], BankBranchID[5], BankAccount[41], BrokerID[11], BrokerBranchID[31], AccountID[13];
  char IdCardType;
  char IdentifiedCardNo[51], CustomerName[51], CurrencyID[4];
  char OpenOrDestroy;
  char RegDate[9], OutDate[9];
  int TID;
  char CustType, BankAccType;
  char LongCustomerName[161];
};

// ---- option exercise and self-close ----
struct CThostFtdcExecOrderField_30024 {
  char BrokerID[11], InvestorID[13], reserve1[31], ExecOrderRef[13], UserID[16];
  int Volume, RequestID;
  char BusinessUnit[21];
  char OffsetFlag, HedgeFlag, ActionType, PosiDirection, ReservePositionFlag, CloseFlag;
  char ExecOrderLocalID[13], ExchangeID[9], ParticipantID[11], ClientID[11], reserve2[31], TraderID[21];
  int InstallID;
  char OrderSubmitStatus;
  int NotifySequence;
  char TradingDay[9];
  int SettlementID;
  char ExecOrderSysID[21], InsertDate[9], InsertTime[9], CancelTime[9];
  char ExecResult;
  char ClearingPartID[11];
  int SequenceNo, FrontID, SessionID;
  char UserProductInfo[11], StatusMsg[81], ActiveUserID[16];
  int BrokerExecOrderSeq;
  char BranchID[9], InvestUnitID[17], AccountID[13], CurrencyID[4], reserve3[16], MacAddress[21];
  char InstrumentID[81], ExchangeInstID[81], IPAddress[33], InsName[64];
};

struct CThostFtdcOptionSelfCloseField_30021 {
  char BrokerID[11], InvestorID[13], reserve1[31], OptionSelfCloseRef[13], UserID[16];
  int Volume, RequestID;
  char BusinessUnit[21];
  char HedgeFlag, OptSelfCloseFlag;
  char OptionSelfCloseLocalID[13], ExchangeID[9], ParticipantID[11], ClientID[11], reserve2[31], TraderID[21];
  int InstallID;
  char OrderSubmitStatus;
  int NotifySequence;
  char TradingDay[9];
  int SettlementID;
  char OptionSelfCloseSysID[21], InsertDate[9], InsertTime[9], CancelTime[9];
  char ExecResult;
  char ClearingPartID[11];
  int SequenceNo, FrontID, SessionID;
  char UserProductInfo[11], StatusMsg[81], ActiveUserID[16];
  int BrokerOptionSelfCloseSeq;
  char BranchID[9], InvestUnitID[17], AccountID[13], CurrencyID[4], reserve3[16], MacAddress[21];
  char InstrumentID[81], ExchangeInstID[81], IPAddress[33], InsName[64];
};

// The single-record answers of the option instructions (20005 to 20008), one layout for all four.
struct OptionInstructionAnswer {
  char BrokerID[11], InvestorID[13], reserve1[31], Ref[13], UserID[16];
  int Volume, RequestID, ActionRef, FrontID, SessionID;
  char BusinessUnit[21];
  char HedgeFlag, Flag, OffsetFlag, ActionType, PosiDirection, ReservePositionFlag, ActionFlag;
  char ExchangeID[9], SysID[21], InvestUnitID[17], AccountID[13], CurrencyID[4], ClientID[11], reserve2[16],
      MacAddress[21], InstrumentID[81], IPAddress[33];
};

struct CThostFtdcOptionInstrTradeCostField {
  char BrokerID[11], InvestorID[13], reserve1[31];
  char HedgeFlag;
  double FixedMargin, MiniMargin, Royalty, ExchFixedMargin, ExchMiniMargin;
  char ExchangeID[9], InvestUnitID[17], InstrumentID[81];
};

struct OptionOrder {
  int kind = 0;  // 1 self-close, 0 exercise
  std::wstring insertTime, instrument, instrumentName, kindText, statusText, statusMessage, closeFlagText,
      marketName;
  std::string exchange, selfCloseFlag, spare, execSysId, execRef, selfCloseSysId, selfCloseRef;
  char submitStatus = 0, execResult = 0, actionType = 0, closeFlag = 0, offsetFlag = 0;
  int frontId = 0, sessionId = 0, spareNumber = 0, volume = 0;
};

// ---- chase and reverse orders ----
struct OrderKey {
  int orderRef = 0, sessionId = 0, frontId = 0;
  bool operator==(const OrderKey& o) const {
    return orderRef == o.orderRef && sessionId == o.sessionId && frontId == o.frontId;
  }
  bool operator<(const OrderKey& o) const {
    if (orderRef != o.orderRef) return orderRef < o.orderRef;
    if (sessionId != o.sessionId) return sessionId < o.sessionId;
    return frontId < o.frontId;
  }
};

struct ChaseOrderRecord {
  int chaseCount = 0;
  uint32_t window = 0;
  int tickSum = 0, delay = 0, buyTicks = 0, sellTicks = 0, stopCount = 0, priceMode = 0;
  OrderKey key;
  int state = 0, spareFlag = 0, resendRequestId = 0;
  VZWtxdReq_FT20001 lastResend;
  int lastCancelRequestId = 0;
  VZBdReq_FT20002 lastCancel;
  COrderField_FT30001 chased{};
};

struct RelateOrderInReverse {
  OrderKey first, second;
  int firstVolume = 0, secondVolume = 0;
  bool firstDone = false, secondDone = false;
};

// Queued query items: five texts each, none of which the messages carry.
struct VZDrwtReqItem { std::string texts[5]; };
struct VZDrcjReqItem { std::string texts[5]; };  // texts[0]: the instrument id
struct VZZHMXCXReq_FT30009 { std::string texts[5]; };
struct VZCCHZCXReq_FT30014 { std::string texts[5]; };

struct CThostFtdcQryInvestorPositionDetailField {
  std::string InstrumentID;
};
struct CThostFtdcQrySettlementInfoField {
  std::string TradingDay;
};

}  // namespace DERURIR
