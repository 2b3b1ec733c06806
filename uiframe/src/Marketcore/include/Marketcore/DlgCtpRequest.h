// The hidden request window of the CTP session: it owns the trader and market-data sessions, receives the
// store's data notices, paces the store's query queue with a timer and sends every CTP request of the
// pages and dialogs. A hidden message window here (the dialog template of the framework is not used).
//
// Thread affinity: UI thread, except OnMdFrontConnect/OnMdFrontDisconnect (market-data thread, under the
// store's market-data mutex); the subscription map has a mutex for that reason.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Marketcore/CtpApiWrappers.h"
#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/TradeServerManager.h"
#include "win/window.h"

class CDlgCtpRequest {
 public:
  static CDlgCtpRequest& GetInstance();

  HWND GetSafeHwnd() const { return hwnd_; }
  void CreateDlg();
  int OnInitDialog();
  void InitTradeApi();
  void InitMdApi();
  void Release();
  void ReleaseTradeApi();
  // Closes the window as well (at unload and between tests).
  void Destroy();
  int GetServerList(std::vector<SERVER_HOST_INFO>& out);
  int GenUID();

  int ReqUserLogin(std::string userId, std::string password);
  int ReqUserLogout();
  int ReqPasswordModify(std::string userId, std::string oldPassword, std::string newPassword);
  void ReqUserPasswordUpdate(const std::string& oldPassword, const std::string& newPassword);
  void ReqUserPasswordUpdate();
  void ReqSettlementInfoConfirm();

  int ReqOrderBuy(const std::string& code, double price, int volume);
  int ReqOrderSell(const std::string& code, double price, int volume);
  int ReqOrderCloseBuy(const std::string& code, double price, int volume);
  int ReqOrderCloseSell(const std::string& code, double price, int volume);
  int ReqHangOrderDelete(const CThostFtdcOrderField& order);
  int ReqExecOrderInsert(const std::string& instrumentId, int volume, const std::string& exchangeId, char posiDirection,
                         char actionType, char closeFlag, char offsetFlag);
  int ReqExecOrderAction(const std::string& instrumentId, const std::string& exchangeId, const std::string& ref,
                         const std::string& sysId, int actionRef, int frontId, int sessionId);
  int ReqOptionSelfCloseInsert(const std::string& instrumentId, int volume, const std::string& exchangeId, char flag);
  int ReqOptionSelfCloseAction(const std::string& instrumentId, const std::string& exchangeId,
                               const std::string& sysId, const std::string& ref, int frontId, int sessionId);
  int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField& transfer);
  int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField& transfer);

  int ReqQryOperation(unsigned long requester, QryType type, std::string argument);
  void ReqQryMaxOrderVolume(const std::string& instrumentId);
  void SubscribeMarketData(unsigned long containerId, std::vector<std::string> codes);
  void UnSubscribeMarketData(unsigned long containerId);
  void DealCodesWithCombinationInfo(const std::vector<std::string>& codes, std::vector<std::string>& out);
  void OnMdFrontConnect();
  void OnMdFrontDisconnect();

  // Window procedure work.
  LRESULT OnDataRecv(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);

  std::map<unsigned long, std::vector<std::string>> SubscriptionsForTest();
  const std::string& TradeFrontAddress() const { return tradeFront_; }
  const std::string& MdFrontAddress() const { return mdFront_; }
  CTraderApi* TraderForTest() { return trader_.get(); }

 private:
  CDlgCtpRequest() = default;
  void ReqQryOperation(const QryStruct& entry);
  int SendOrder(const std::string& code, double price, int volume, int kind, char offset);
  void Resubscribe();
  void DoQuoteInfoRefresh();
  void DoTradeInfoRefresh();
  std::string FrontAddress(int kind);
  int ClientKind(bool md) const;

  HWND hwnd_ = nullptr;
  std::mutex subscriptionMutex_;
  std::map<unsigned long, std::vector<std::string>> subscriptions_;
  int lastQuoteVersion_ = -1;
  int lastTradeVersion_ = -1;
  std::string tradeFront_, mdFront_;
  std::unique_ptr<CTraderApi> trader_;
  std::unique_ptr<CTraderSpi> traderSpi_;
  std::unique_ptr<CMdApi> md_;
  std::unique_ptr<CMdSpi> mdSpi_;
  std::string oldPassword_, newPassword_;
};
