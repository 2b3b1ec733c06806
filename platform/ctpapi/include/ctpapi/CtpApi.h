// Our CTP trader and market-data API: the classes the terminal's CTP session is written against, talking
// to a front over the loopback wire of ctpapi/CtpWire.h. Each API object runs one thread of its own,
// which connects to the registered fronts in turn, reconnects after a drop and calls every callback of
// its SPI; requests may be sent from any thread. A request returns 0 when it was handed to the front,
// -1 when there is no connection, -2 for a request this layer cannot send.
#pragma once

#include "ctpapi/CtpRecords.h"

enum THOST_TE_RESUME_TYPE { THOST_TERT_RESTART = 0, THOST_TERT_RESUME, THOST_TERT_QUICK, THOST_TERT_NONE };

// The reason of OnFrontDisconnected when the front closed or the read failed.
inline constexpr int kCtpDisconnectRead = 0x1001;
inline constexpr int kCtpDisconnectBroken = 0x2001;  // the front sent bytes that are not frames

class CThostFtdcTraderSpi {
 public:
  virtual ~CThostFtdcTraderSpi() = default;
  virtual void OnFrontConnected() {}
  virtual void OnFrontDisconnected(int) {}
  virtual void OnHeartBeatWarning(int) {}
#define CTP_RSP(Name, Record) virtual void Name(Record*, CThostFtdcRspInfoField*, int, bool) {}
  CTP_RSP(OnRspAuthenticate, CThostFtdcRspAuthenticateField)
  CTP_RSP(OnRspUserLogin, CThostFtdcRspUserLoginField)
  CTP_RSP(OnRspUserLogout, CThostFtdcUserLogoutField)
  CTP_RSP(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  CTP_RSP(OnRspOrderInsert, CThostFtdcInputOrderField)
  CTP_RSP(OnRspOrderAction, CThostFtdcInputOrderActionField)
  CTP_RSP(OnRspQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)
  CTP_RSP(OnRspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  CTP_RSP(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  CTP_RSP(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField)
  CTP_RSP(OnRspQryInstrument, CThostFtdcInstrumentField)
  CTP_RSP(OnRspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)
  CTP_RSP(OnRspQryOptionInstrTradeCost, CThostFtdcOptionInstrTradeCostField)
  CTP_RSP(OnRspQryInvestor, CThostFtdcInvestorField)
  CTP_RSP(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
  CTP_RSP(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField)
  CTP_RSP(OnRspQryOrder, CThostFtdcOrderField)
  CTP_RSP(OnRspQryTrade, CThostFtdcTradeField)
  CTP_RSP(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)
  CTP_RSP(OnRspQryInvestorPositionCombineDetail, CThostFtdcInvestorPositionCombineDetailField)
  CTP_RSP(OnRspQryExecOrder, CThostFtdcExecOrderField)
  CTP_RSP(OnRspQryOptionSelfClose, CThostFtdcOptionSelfCloseField)
  CTP_RSP(OnRspFromBankToFutureByFuture, CThostFtdcReqTransferField)
  CTP_RSP(OnRspFromFutureToBankByFuture, CThostFtdcReqTransferField)
  CTP_RSP(OnRspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
  CTP_RSP(OnRspQryTransferBank, CThostFtdcTransferBankField)
  CTP_RSP(OnRspQryTransferSerial, CThostFtdcTransferSerialField)
  CTP_RSP(OnRspQryAccountregister, CThostFtdcAccountregisterField)
#undef CTP_RSP
  virtual void OnRspError(CThostFtdcRspInfoField*, int, bool) {}
  virtual void OnRtnOrder(CThostFtdcOrderField*) {}
  virtual void OnRtnTrade(CThostFtdcTradeField*) {}
  virtual void OnRtnExecOrder(CThostFtdcExecOrderField*) {}
  virtual void OnRtnOptionSelfClose(CThostFtdcOptionSelfCloseField*) {}
  virtual void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField*) {}
  virtual void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField*) {}
  virtual void OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField*) {}
  virtual void OnRtnCFMMCTradingAccountToken(CThostFtdcCFMMCTradingAccountTokenField*) {}
#define CTP_ERR(Name, Record) virtual void Name(Record*, CThostFtdcRspInfoField*) {}
  CTP_ERR(OnErrRtnOrderInsert, CThostFtdcInputOrderField)
  CTP_ERR(OnErrRtnOrderAction, CThostFtdcInputOrderActionField)
  CTP_ERR(OnErrRtnExecOrderInsert, CThostFtdcInputExecOrderField)
  CTP_ERR(OnErrRtnExecOrderAction, CThostFtdcInputExecOrderActionField)
  CTP_ERR(OnErrRtnOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)
  CTP_ERR(OnErrRtnOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)
  CTP_ERR(OnErrRtnBankToFutureByFuture, CThostFtdcReqTransferField)
  CTP_ERR(OnErrRtnFutureToBankByFuture, CThostFtdcReqTransferField)
  CTP_ERR(OnErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField)
#undef CTP_ERR
};

class CThostFtdcTraderApi {
 public:
  // The flow folder is accepted for the interface's sake; this layer keeps no flow files.
  static CThostFtdcTraderApi* CreateFtdcTraderApi(const char* flowPath = "");
  static const char* GetApiVersion();
  // Stops the thread (a running callback ends first) and frees the object. Called from one of the
  // object's own callbacks, the thread ends when that callback returns.
  virtual void Release() = 0;
  virtual void Init() = 0;
  virtual int Join() = 0;
  virtual const char* GetTradingDay() = 0;
  // "tcp://host:port"; several fronts are tried in the order registered.
  virtual void RegisterFront(char* frontAddress) = 0;
  virtual void RegisterSpi(CThostFtdcTraderSpi* spi) = 0;
  virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) = 0;
  virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE) = 0;
#define CTP_REQ(Name, Record) virtual int Name(Record*, int requestId) = 0;
  CTP_REQ(ReqAuthenticate, CThostFtdcReqAuthenticateField)
  CTP_REQ(ReqUserLogin, CThostFtdcReqUserLoginField)
  CTP_REQ(ReqUserLogout, CThostFtdcUserLogoutField)
  CTP_REQ(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
  CTP_REQ(ReqOrderInsert, CThostFtdcInputOrderField)
  CTP_REQ(ReqOrderAction, CThostFtdcInputOrderActionField)
  CTP_REQ(ReqQryMaxOrderVolume, CThostFtdcQryMaxOrderVolumeField)
  CTP_REQ(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
  CTP_REQ(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField)
  CTP_REQ(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField)
  CTP_REQ(ReqQryInstrument, CThostFtdcQryInstrumentField)
  CTP_REQ(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField)
  CTP_REQ(ReqQryOptionInstrTradeCost, CThostFtdcQryOptionInstrTradeCostField)
  CTP_REQ(ReqQryInvestor, CThostFtdcQryInvestorField)
  CTP_REQ(ReqQryTradingAccount, CThostFtdcQryTradingAccountField)
  CTP_REQ(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField)
  CTP_REQ(ReqQryOrder, CThostFtdcQryOrderField)
  CTP_REQ(ReqQryTrade, CThostFtdcQryTradeField)
  CTP_REQ(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField)
  CTP_REQ(ReqQryInvestorPositionCombineDetail, CThostFtdcQryInvestorPositionCombineDetailField)
  CTP_REQ(ReqQryExecOrder, CThostFtdcQryExecOrderField)
  CTP_REQ(ReqQryOptionSelfClose, CThostFtdcQryOptionSelfCloseField)
  CTP_REQ(ReqExecOrderInsert, CThostFtdcInputExecOrderField)
  CTP_REQ(ReqExecOrderAction, CThostFtdcInputExecOrderActionField)
  CTP_REQ(ReqOptionSelfCloseInsert, CThostFtdcInputOptionSelfCloseField)
  CTP_REQ(ReqOptionSelfCloseAction, CThostFtdcInputOptionSelfCloseActionField)
  CTP_REQ(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField)
  CTP_REQ(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField)
  CTP_REQ(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)
  CTP_REQ(ReqQryTransferBank, CThostFtdcQryTransferBankField)
  CTP_REQ(ReqQryTransferSerial, CThostFtdcQryTransferSerialField)
  CTP_REQ(ReqQryAccountregister, CThostFtdcQryAccountregisterField)
  CTP_REQ(ReqQueryCFMMCTradingAccountToken, CThostFtdcQueryCFMMCTradingAccountTokenField)
#undef CTP_REQ

 protected:
  virtual ~CThostFtdcTraderApi() = default;
};

class CThostFtdcMdSpi {
 public:
  virtual ~CThostFtdcMdSpi() = default;
  virtual void OnFrontConnected() {}
  virtual void OnFrontDisconnected(int) {}
  virtual void OnHeartBeatWarning(int) {}
  virtual void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, bool) {}
  virtual void OnRspError(CThostFtdcRspInfoField*, int, bool) {}
  virtual void OnRspSubMarketData(CThostFtdcSpecificInstrumentField*, CThostFtdcRspInfoField*, int, bool) {}
  virtual void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField*, CThostFtdcRspInfoField*, int, bool) {}
  virtual void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField*) {}
};

class CThostFtdcMdApi {
 public:
  static CThostFtdcMdApi* CreateFtdcMdApi(const char* flowPath = "", bool usingUdp = false, bool multicast = false);
  static const char* GetApiVersion();
  virtual void Release() = 0;
  virtual void Init() = 0;
  virtual int Join() = 0;
  virtual const char* GetTradingDay() = 0;
  virtual void RegisterFront(char* frontAddress) = 0;
  virtual void RegisterSpi(CThostFtdcMdSpi* spi) = 0;
  virtual int SubscribeMarketData(char* instrumentIds[], int count) = 0;
  virtual int UnSubscribeMarketData(char* instrumentIds[], int count) = 0;
  virtual int ReqUserLogin(CThostFtdcReqUserLoginField*, int requestId) = 0;

 protected:
  virtual ~CThostFtdcMdApi() = default;
};

// A description of this machine for the front's records of where a client runs: at most `length` bytes
// are written (length is in: room, out: bytes written); 0 on success, -1 when the room is too small.
int CTP_GetSystemInfo(char* systemInfo, int& length);
