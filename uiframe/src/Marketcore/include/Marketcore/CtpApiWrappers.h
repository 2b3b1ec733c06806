// The wrappers over our CTP trader and market-data API: CTraderApi fills the request records with the
// values this system sends, CTraderSpi and CMdSpi copy what arrives into the store on the API threads
// and drive the login, CMdApi logs in and subscribes market data in batches.
//
// Thread affinity: the wrappers are called on the UI thread, and by the callbacks on the API threads
// (the login after the authentication, the password update, the market-data login again); the request
// counter is atomic for that reason. The callbacks touch the store only through its locked operations.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ctpapi/CtpApi.h"

// Settings of the CTP client: the client authentication pairs (the public test broker "9999" has its
// own) and the broker id of the trade server manager's list.
struct CtpClientSettings {
  std::string testAuthCode = "7391528460173925";
  std::string testAppId = "simnow_client_test";
  std::string authCode = "K4QDM8ZT2WRX6HPB";
  std::string appId = "QV_CTP_1.0";
  // The broker id of the chosen fronts (the trade server manager's); empty: logged once as missing.
  std::function<std::string()> brokerId;
  // CDlgCtpRequest::ReqUserPasswordUpdate() with the kept passwords.
  std::function<void()> passwordUpdate;
};
CtpClientSettings& GetCtpClientSettings();
std::string CtpBrokerId();

class CTraderApi {
 public:
  CTraderApi();
  virtual ~CTraderApi() = default;
  void CreateFtdcTraderApi(const char* flowPath);
  void RegisterSpi(CThostFtdcTraderSpi* spi);
  void SubscribePrivateTopic(THOST_TE_RESUME_TYPE type);
  void SubscribePublicTopic(THOST_TE_RESUME_TYPE type);
  void RegisterFront(const std::string& address);
  void Init();
  void Release();

  virtual int ReqAuthenticate(const std::string& userId, const std::string& password, int requestId);
  virtual int ReqUserLogin(int requestId);
  virtual int ReqUserLogout();
  virtual int ReqUserPasswordUpdate(const std::string& oldPassword, const std::string& newPassword);
  virtual int ReqOrderInsert(const std::string& instrumentId, double price, int volume, int kind, char offsetFlag);
  virtual int ReqOrderAction(const CThostFtdcOrderField& order);
  virtual int ReqQryMaxOrderVolume(const std::string& instrumentId);
  virtual int ReqSettlementInfoConfirm();
  virtual int ReqExecOrderInsert(const std::string& instrumentId, int volume, const std::string& exchangeId,
                                 char posiDirection, char actionType, char closeFlag, char offsetFlag);
  virtual int ReqExecOrderAction(const std::string& instrumentId, const std::string& exchangeId,
                                 const std::string& execOrderRef, const std::string& execOrderSysId, int actionRef,
                                 int frontId, int sessionId);
  virtual int ReqOptionSelfCloseInsert(const std::string& instrumentId, int volume, const std::string& exchangeId,
                                       char selfCloseFlag);
  virtual int ReqOptionSelfCloseAction(const std::string& instrumentId, const std::string& exchangeId,
                                       const std::string& sysId, const std::string& ref, int frontId, int sessionId);
  virtual int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField& transfer);
  virtual int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField& transfer);
  virtual int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField query);
  virtual int ReqQryInvestorPosition(int requestId);
  virtual int ReqQryOrder(int requestId);
  virtual int ReqQryTrade(int requestId);
  virtual int ReqQryInvestorPositionDetail(int requestId);
  virtual int ReqQryInvestorPositionCombineDetail(int requestId);
  virtual int ReqQryExecOrder(int requestId);
  virtual int ReqQryOptionSelfClose(int requestId);
  virtual int ReqQryTradingAccount(int requestId);
  virtual int ReqQryInvestor();
  virtual int ReqQryInstrument(const std::string& instrumentId);
  virtual int ReqQryInstrumentMarginRate(const std::string& instrumentId);
  virtual int ReqQrySettlementInfo(const std::string& tradingDay);
  virtual int ReqQrySettlementInfoConfirm();
  virtual int ReqQryTransferBank();
  virtual int ReqQryTransferSerial();
  virtual int ReqQryAccountregister();
  virtual int ReqQryOptionInstrTradeCost(const std::string& instrumentId, double price);
  virtual int ReqQueryCFMMCTradingAccountToken();

  void SetProductInfo(const std::string& info) { productInfo_ = info; }
  const std::string& ProductInfo() const { return productInfo_; }
  const std::string& AuthCode() const { return authCode_; }
  const std::string& AppId() const { return appId_; }
  int Counter() const { return counter_; }
  void SetCounterForTest(int value) { counter_ = value; }

 protected:
  // The vendor call behind every request; tests replace the API object with their own.
  CThostFtdcTraderApi* api_ = nullptr;

 private:
  int Take() { return counter_++; }
  int TakeNext() { return ++counter_; }

  std::string productInfo_ = "QVQ 1.0.0";
  std::string userId_, password_, brokerId_, authCode_, appId_;
  std::atomic<int> counter_{10};
};

class CTraderSpi : public CThostFtdcTraderSpi {
 public:
  explicit CTraderSpi(CTraderApi* api) : api_(api) {}
  void OnFrontConnected() override;
  void OnFrontDisconnected(int reason) override;
  void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryOrder(CThostFtdcOrderField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryTrade(CThostFtdcTradeField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryTradingAccount(CThostFtdcTradingAccountField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryExecOrder(CThostFtdcExecOrderField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryOptionSelfClose(CThostFtdcOptionSelfCloseField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField*, CThostFtdcRspInfoField*, int,
                                      bool) override;
  void OnRspQryInvestorPositionCombineDetail(CThostFtdcInvestorPositionCombineDetailField*, CThostFtdcRspInfoField*,
                                             int, bool) override;
  void OnRtnOrder(CThostFtdcOrderField*) override;
  void OnRtnTrade(CThostFtdcTradeField*) override;
  void OnRtnOptionSelfClose(CThostFtdcOptionSelfCloseField*) override;
  void OnRtnExecOrder(CThostFtdcExecOrderField*) override;
  void OnRspQryInstrument(CThostFtdcInstrumentField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField*, CThostFtdcRspInfoField*, int,
                                    bool) override;
  void OnRspQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryOptionInstrTradeCost(CThostFtdcOptionInstrTradeCostField*, CThostFtdcRspInfoField*, int,
                                    bool) override;
  void OnRspQryInvestor(CThostFtdcInvestorField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField*, int,
                                     bool) override;
  void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField*, int,
                                  bool) override;
  void OnRspQryTransferBank(CThostFtdcTransferBankField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryTransferSerial(CThostFtdcTransferSerialField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQryAccountregister(CThostFtdcAccountregisterField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField*, CThostFtdcRspInfoField*, int,
                                          bool) override;
  void OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField*) override;
  void OnRtnCFMMCTradingAccountToken(CThostFtdcCFMMCTradingAccountTokenField*) override;
  void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField*) override;
  void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField*) override;
  void OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnErrRtnOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnOrderAction(CThostFtdcInputOrderActionField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnExecOrderInsert(CThostFtdcInputExecOrderField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnExecOrderAction(CThostFtdcInputExecOrderActionField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnOptionSelfCloseAction(CThostFtdcInputOptionSelfCloseActionField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField*, CThostFtdcRspInfoField*) override;
  void OnErrRtnQueryBankBalanceByFuture(CThostFtdcReqQueryAccountField*, CThostFtdcRspInfoField*) override;

 private:
  CTraderApi* api_;
};

class CMdApi {
 public:
  CMdApi() : batch_(1000, nullptr) {}
  void CreateFtdcMdApi(const char* flowPath);
  void RegisterSpi(CThostFtdcMdSpi* spi);
  void RegisterFront(const std::string& address);
  void Init();
  void Release();
  int ReqUserLogin(const std::string& userId, const std::string& password);
  int ReLogin();
  // Batches of at most 1000 ids per vendor call; the number of calls made.
  int SubscribeMarketData(const std::vector<std::string>& ids);
  int UnSubscribeMarketData(const std::vector<std::string>& ids);

 protected:
  CThostFtdcMdApi* api_ = nullptr;

 private:
  int Batches(const std::vector<std::string>& ids, bool subscribe);

  std::vector<char*> batch_;
  std::mutex mutex_;  // the batch array and the kept login, used from the UI and the market-data threads
  std::string userId_, password_, brokerId_;
};

class CMdSpi : public CThostFtdcMdSpi {
 public:
  explicit CMdSpi(CMdApi* api) : api_(api) {}
  void OnFrontConnected() override;
  void OnFrontDisconnected(int reason) override;
  void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, bool) override;
  void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField*) override;

 private:
  CMdApi* api_;
};
