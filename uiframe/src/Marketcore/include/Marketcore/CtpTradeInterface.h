// The process-wide store of one CTP broker session. The API threads hand it raw records (answers are
// collected per request id and queued returns are kept as bytes) and post the request dialog; the UI
// thread then parses them. CTP queries wait in a queue here and go out one at a time (the dialog's pacing
// timer). Every guarded group has its own plain mutex; the answer path nests the data mutex, then the
// record locks, then the queue mutex.
//
// Thread affinity: see each group; window messages are posted, never sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Marketcore/Delegate.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/RspInfo.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "ctpapi/CtpRecords.h"
#include "win/window.h"

// Window messages of the CTP session.
inline constexpr UINT WM_CTP_DATA_RECV = 3244;
inline constexpr UINT WM_CTP_LOGON_STATUS = 1620;
inline constexpr UINT WM_LOGON_PASSWORD_ERROR = 1619;
inline constexpr UINT WM_CTP_FIRST_LOGON_PASSWORD = 1725;
inline constexpr UINT WM_CTP_RSP_ERROR = 1724;
inline constexpr UINT WM_CTP_PUSH_RSP = 2234;
inline constexpr UINT WM_CTP_ORDER_RETURN = 2224;
inline constexpr UINT WM_CTP_OPTION_ORDER_RETURN = 2244;
inline constexpr UINT WM_CTP_QUERY_FINISHED = 1401;
inline constexpr UINT WM_CTP_FRONT_DISCONNECTED = 1404;

enum QryType {
  QRY_NONE = 0,
  QRY_POSITION = 1,
  QRY_ORDER = 2,
  QRY_INSTRUMENT = 3,
  QRY_ACCOUNT = 4,
  QRY_TRADE = 5,
  QRY_SETTLEMENT_CONFIRM = 6,
  QRY_SETTLEMENT = 7,
  QRY_INVESTOR = 8,
  QRY_TRANSFER_BANK = 9,
  QRY_TRANSFER_SERIAL = 10,
  QRY_BANK_BALANCE = 11,
  QRY_ACCOUNT_REGISTER = 12,
  QRY_MARGIN_RATE = 13,
  QRY_OPTION_TRADE_COST = 14,
  QRY_POSITION_DETAIL = 15,
  QRY_COMBINE_DETAIL = 16,
  QRY_CFMMC_TOKEN = 17,
  QRY_OPTION_SELF_CLOSE = 18,
  QRY_UNUSED = 19,
  QRY_EXEC_ORDER = 20,
};

struct QryStruct {
  QryType type = QRY_NONE;
  int state = -2;  // -2 waiting, 1 sent, 0 done
  std::string argument;
  unsigned long requester = 0;
  int notice = 0;
  int requestId = 0;
};

// One strike of one underlying and expiry (`CallAndPutOption`, shared with the futures-option tables): its
// call and put (empty code when there is none), its position among all strikes of the underlying over the
// expiries ascending, and the expiry (yyyymmdd).

// The parts of an option code matched by the option code pattern.
struct CtpOptionCodeParts {
  std::string underlying;  // product letters and month digits
  double strike = 0;
  bool monthLetters = false;
  char kind = 0;  // '1' call, '2' put
};

enum CtpRtnType { CTP_RTN_ORDER = 1, CTP_RTN_TRADE = 2, CTP_RTN_SELF_CLOSE = 3, CTP_RTN_EXEC_ORDER = 4 };

class CtpTradeInterface {
 public:
  static CtpTradeInterface* GetInstance();
  static void ReleaseInstance();
  ~CtpTradeInterface();  // waits for a running catalogue worker

  // ---- data paths ----
  // API thread: appends to the request's answer buffer; the last record posts the request dialog.
  void StoreRecvRspData(int requestId, std::vector<uint8_t> bytes, bool last);
  void StoreRecvRtnData(CtpRtnType type, std::vector<uint8_t> bytes);
  // UI thread.
  void OnRecvRspData(int requestId);
  void OnRecvRtnData();
  void DealRecvRspData(const std::vector<uint8_t>& buffer);
  void PushRspMsg(int functionNumber, int errorCode, const std::string& text);
  void GetRspMsg(std::vector<RspInfo>& out);
  void DealWithResponse();
  void RegistDataReceiveCallback(int functionNumber, const vex::delegate<void(const RspInfo&)>& callback, bool);
  void UnRegistDataReceiveCallback(int functionNumber, const vex::delegate<void(const RspInfo&)>& callback);

  // ---- query queue ----
  void PushQryReqStruct(QryType type, const std::string& argument, unsigned long requester);
  void PushQryReqStruct(QryStruct entry);
  bool GetQueryReqDirty(QryStruct& out);
  void SetQueryReqStart(QryType type);
  void SetQueryReqFinish(QryType type);
  void CleanQryReqStruct();
  void ClearQryReqStruct();
  int GenerateReqID();
  std::vector<QryStruct> QueueForTest();

  // ---- session state ----
  void OnLogIn();
  void OnLogOut();
  void OnFrontDisconnected();
  void OnLogPasswordError();
  void OnRspError(int code, const std::string& text);
  void OnRspLogonError(int code, const std::string& text);
  void NotifyLogonStatus2UI(QryType);
  void SetLogon(bool logon);
  bool IsLogon();
  void SetMdFrontConnected(bool connected);
  bool IsMdFrontConnected();
  void SetInvestor(const CThostFtdcInvestorField& investor);
  CString GetInvestorName();
  void SetCFMMCTradingAccountToken(const CThostFtdcCFMMCTradingAccountTokenField& token);
  void SetErrorMsg(int code, const std::string& text);
  void GetErrorMsg(int& code, std::string& text);
  void PushLogMsg(const std::string& line);
  std::string GetLogMsg();
  void SetModifyPasswordSuccess(int code, const std::string& text);
  int GetModifyPasswordSuccess(std::string& text);

  // ---- settlement ----
  void SetSettlementContent(const std::string& tradingDay, const std::string& chunk, bool last);
  std::string GetSettlementContent();
  std::string GetSettlementContent(const std::string& tradingDay);
  void ClearSettlementContent();
  bool IsSettlementContent();
  void SetSettlementConfirmed(bool confirmed);
  bool IsSettlementConfirmed();
  void SetQrySettlementConfirmed(bool queried);
  bool IsQrySettlementConfirmed();
  void ShowSettlementConfirmDlg();
  void OnSettleConfirmed();

  // ---- windows, containers and counters ----
  void SetLogonDialogHwnd(HWND h) { logonDialog_ = h; }
  void SetTradeDialogHwnd(HWND h) { tradeDialog_ = h; }
  void SetTradeSettlementDialogHwnd(HWND h) { settlementDialog_ = h; }
  // The request dialog's window, which gets the data notices (set when its window is made).
  void SetRequestDialogHwnd(HWND h) { requestDialog_.store(h); }
  void SetQuoteContainer(unsigned long id) { quoteContainer_ = id; }
  unsigned long GetQuoteContainerID() const { return quoteContainer_; }
  void SetAccountAssetContainer(unsigned long id) { accountAssetContainer_ = id; }
  unsigned long GetAccountAssetContainer() const { return accountAssetContainer_; }
  void SetCurrentShowList(int list) { shownList_ = list; }
  void AddTradeInfoVersion() { ++tradeInfoVersion_; }
  int GetTradeInfoVersion() const { return tradeInfoVersion_; }
  int GetVersionAccount() const { return accountVersion_; }
  bool HaveFetchAllFundAndPositionData() const { return fundsFetched_ && positionsFetched_; }

  // ---- quote store (market-data thread writes, UI thread reads) ----
  void SetQuoteData(const CThostFtdcDepthMarketDataField& record);
  int GetQuoteVersion() const { return quoteVersion_; }
  void AddQuoteVersion() { ++quoteVersion_; }
  double GetLastPrice(std::string instrumentId);
  bool GetQuoteData(std::string instrumentId, CThostFtdcDepthMarketDataField& out);

  // ---- front selection (the front list of the request window, kept in CtpServerSelect.ini) ----
  int GetSelctNetIndex();
  CString GetSelectNetName();
  int RandomNetIndex();
  bool ChangeFrontAddr(int index);
  void SetNetSpeed(int index, double latency);
  double GetNetSpeed(int index);
  void ClearNetSpeed();
  std::string TradeFrontAddr();
  std::string MdFrontAddr();

  // ---- recently viewed contracts, newest first (RecentlyCtp.ini) ----
  std::vector<MarketCode> m_vecRecentlyView;  // UI thread only
  void AddRecentlyView(MarketCode code);
  void ReadRecentlyView();
  void ClearRecentlyView();

  // ---- instrument catalogue (API thread collects, a worker processes, any thread reads) ----
  // Quote-side market number of an exchange's futures (option false) or options; 0 for an unknown one.
  static int CtpMarketNumber(const std::string& exchangeId, bool option);
  void PushInstrumentDataInfo(const CThostFtdcInstrumentField* record, bool isLast);
  void ProcessInstrument(std::unique_ptr<std::map<std::string, CThostFtdcInstrumentField>> records);
  bool HasInstrumentData();
  void SetHasInstrumentData();
  bool GetInstrumentDataInfo(std::string code, CThostFtdcInstrumentField& out);
  std::string GetCodeNameByCode(std::string id);
  std::string GetProductIDByMarketCode(const MarketCode& code);
  // Market 0 and an empty code for an id the catalogue does not hold.
  MarketCode GetMarketCodeFromInstrumentID(const std::string& id);
  std::set<std::string> GetCodeListByProductID(std::string productId);
  std::set<MarketCode> GetMarketCodeListByOptionProductID(const std::string& productId);
  std::set<std::string> GetMarketProductIDSet(int market);
  // Figures of three further queries; each setter adds one to the trade-information version.
  void SetMarginRate(std::string id, const CThostFtdcInstrumentMarginRateField* rate);
  bool GetMarginRate(std::string id, double& out);
  bool HasMarginRage(std::string id);
  void SetMaxOrderVolume(std::string id, int volume);
  int GetMaxOrderVolume(std::string id);
  void SetOptionInstrTradeCost(const CThostFtdcOptionInstrTradeCostField* cost);
  bool GetOptionTradeCost(std::string id, CThostFtdcOptionInstrTradeCostField& out);
  bool HasOptionInstrTradeCost(std::string id);

  // ---- bank transfers (API thread pushes, UI thread copies out) ----
  void PushTransferBank(const CThostFtdcTransferBankField* record, bool isLast);
  void PushTransferSerial(const CThostFtdcTransferSerialField* record, bool isLast);
  void PushAccountregister(const CThostFtdcAccountregisterField* record, bool isLast);
  // The last complete answer; the result is whether one has completed.
  bool GetTransferBank(std::vector<CThostFtdcTransferBankField>& out);
  bool GetTransferSerial(std::vector<CThostFtdcTransferSerialField>& out);
  bool GetAccountregister(std::vector<CThostFtdcAccountregisterField>& out);
  int GetRevisionTransferSerial();
  void SetBankAccountMoney(const CThostFtdcNotifyQueryAccountField* notice);
  void SetBankAccountMoney(const CThostFtdcReqQueryAccountField* request, bool isLast);
  void GetBankAccountMoney(CThostFtdcNotifyQueryAccountField& out);
  void ClearBankAccountMoney();
  // UI thread: the request the queue sends for the bank-balance query.
  void SetQryBankAccountMoneyData(const CThostFtdcReqQueryAccountField& request) { bankQuery_ = request; }
  const CThostFtdcReqQueryAccountField& GetQryBankAccountMoneyData() const { return bankQuery_; }

  // ---- option chains (built with the catalogue; UI thread reads) ----
  static bool ParseOptionCode(const std::string& code, CtpOptionCodeParts& out);
  static bool IsCallCode(const std::string& code);
  static bool IsMSOption(const MarketCode& code);
  MarketCode GetUnderlyingByOption(const MarketCode& option);
  std::vector<MarketCode> GetOptionByUnderlying(const MarketCode& underlying);
  unsigned GetOptionExpireDate(const MarketCode& option);
  std::vector<unsigned> GetOptionExpireDateByUnderlying(const MarketCode& underlying);
  // A buffer of the store that the next call replaces; UI thread.
  const std::vector<CallAndPutOption>& GetUnderlyingCallAndPutOptionList(const MarketCode& underlying, int expiry);
  std::vector<MarketCode> GetUnderlyingOptionList(const MarketCode& underlying, int expiry);
  std::vector<std::string> GetUnderlyingOptionListInCode(const MarketCode& underlying, int expiry);
  std::vector<MarketCode> GetFutureOptionListInDifferentExpireDate(const MarketCode& underlying);
  std::set<MarketCode> GetMarketCodeListByUnderlyingProductIDOwnsOption(std::string productId);
  std::set<std::string> GetCodeListByProductIDOwnsOption(std::string productId);
  std::set<MarketCode> GetMarketCodeListByOptionProductIDOwnsOption(std::string optionProductId);
  std::string GetOptionProductFromUnderlyingProduct(const std::string& underlyingProduct);
  std::string GetUnderlyingProductFromOptionProduct(const std::string& optionProduct);
  double GetOptionStrikePrice(const MarketCode& option);
  int CalcOptionValueTypeCTP(const MarketCode& option);
  void GenOptionDataInfo();

  // ---- records the handlers of the other record kinds are not built for yet ----
  // The records of the last completed answer of a query type, and the returns, as they came.
  size_t RecordBytesForTest(QryType type);
  size_t ReturnsForTest(CtpRtnType type);

  // The customer-service telephone number that ends three error texts (a setting).
  static std::string& ServicePhone();
  // The request dialog's market-data steps, run by SetMdFrontConnected under the market-data mutex.
  void SetMdFrontHook(std::function<void(bool connected)> hook) {
    std::lock_guard g(mdMutex_);
    mdHook_ = std::move(hook);
  }

 private:
  CtpTradeInterface();
  void Post(HWND window, UINT message, WPARAM w, LPARAM l);
  void PostToRequester(unsigned long requester, UINT message, WPARAM w, LPARAM l);
  void HandleAnswer(QryType type, const uint8_t* payload, size_t length);
  void HandleReturn(CtpRtnType type, const std::vector<uint8_t>& bytes);

  // UI thread only.
  std::map<int, std::vector<vex::delegate<void(const RspInfo&)>>> callbacks_;  // newest first
  std::vector<QryType> loginSequence_;
  size_t loginPosition_ = 0;

  std::mutex answerMutex_;
  std::vector<RspInfo> pendingAnswers_;

  std::mutex dataMutex_;
  std::map<int, std::vector<uint8_t>> answerBuffers_;
  std::vector<std::pair<CtpRtnType, std::vector<uint8_t>>> returns_;
  std::map<int, size_t> recordBytes_;   // by query type, for the missing handlers
  std::map<int, size_t> returnCounts_;  // by return type

  std::mutex queueMutex_;
  std::vector<QryStruct> queue_;

  std::atomic<bool> combination_{false};
  std::mutex logonMutex_;
  bool logon_ = false;
  std::mutex mdMutex_;
  bool mdConnected_ = false;
  std::function<void(bool)> mdHook_;
  std::mutex errorMutex_;
  int errorCode_ = 0;
  std::string errorText_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::mutex confirmMutex_;
  bool confirmed_ = false;
  std::mutex confirmQueryMutex_;
  bool confirmQueried_ = false;
  std::mutex statementMutex_;
  std::string accumulator_;
  std::string statement_;
  bool statementArrived_ = false;
  std::map<std::string, std::string> dayParts_;
  std::map<std::string, std::string> dayStatements_;
  std::mutex passwordMutex_;
  int passwordCode_ = -1;
  std::string passwordText_;
  std::mutex investorMutex_;
  CThostFtdcInvestorField investor_{};
  std::atomic<int> quoteVersion_{0};
  std::mutex quoteMutex_;
  std::map<std::string, CThostFtdcDepthMarketDataField> quotes_;  // the last record of each instrument
  std::mutex selectionMutex_;
  int selectedFront_ = -1;
  std::string tradeFrontAddr_, mdFrontAddr_;
  std::mutex speedMutex_;
  std::map<int, double> netSpeed_;
  std::mutex tokenMutex_;
  CThostFtdcCFMMCTradingAccountTokenField token_{};

  // Catalogue tables, each swapped in whole by the processing.
  using OptionChain = std::map<MarketCode, std::map<unsigned, std::map<double, CallAndPutOption>>>;
  struct DictionaryOption {
    std::string underlying;
    double strike = 0;
    bool monthLetters = false;
    char kind = 0;
  };
  // One answer kind being collected while the previous complete one stays readable.
  template <class R>
  struct TransferList {
    std::mutex mutex;
    std::vector<R> collecting, published;
    bool complete = false;
    int revision = 0;
  };
  template <class R>
  void PushTransfer(TransferList<R>& list, const R* record, bool isLast, QryType kind);
  template <class R>
  bool GetTransfer(TransferList<R>& list, std::vector<R>& out);
  TransferList<CThostFtdcTransferBankField> transferBanks_;
  TransferList<CThostFtdcTransferSerialField> transferSerials_;
  TransferList<CThostFtdcAccountregisterField> registrations_;
  std::mutex bankBalanceMutex_;
  CThostFtdcNotifyQueryAccountField bankNotice_{};
  CThostFtdcReqQueryAccountField bankAnswered_{};
  CThostFtdcReqQueryAccountField bankQuery_{};

  std::mutex figuresMutex_;
  std::map<std::string, CThostFtdcInstrumentMarginRateField> marginRates_;
  std::map<std::string, int> maxOrderVolumes_;
  std::map<std::string, CThostFtdcOptionInstrTradeCostField> tradeCosts_;
  std::mutex pendingMutex_;
  std::thread catalogueWorker_;  // under pendingMutex_
  std::unique_ptr<std::map<std::string, CThostFtdcInstrumentField>> pending_;
  std::mutex instrumentMutex_;
  std::map<std::string, CThostFtdcInstrumentField> instruments_;
  std::mutex instrumentMarketMutex_;
  std::map<std::string, int> instrumentMarket_;
  std::mutex productContractsMutex_;
  std::map<std::string, std::set<MarketCode>> productContracts_;
  std::mutex productCodesMutex_;
  std::map<std::string, std::set<std::string>> productCodes_;
  std::mutex instrumentProductMutex_;
  std::map<std::string, std::string> instrumentProduct_;
  std::mutex marketProductsMutex_;
  std::map<int, std::set<std::string>> marketProducts_;
  std::mutex arrivedMutex_;
  bool instrumentArrived_ = false;
  std::mutex optionUnderlyingMutex_;
  std::map<MarketCode, MarketCode> optionUnderlying_;
  std::mutex underlyingOptionsMutex_;
  std::map<MarketCode, std::vector<MarketCode>> underlyingOptions_;
  std::mutex chainMutex_;
  OptionChain chain_;
  std::mutex productPairMutex_;
  std::map<std::string, std::string> optionToUnderlyingProduct_, underlyingToOptionProduct_;
  std::mutex dictionaryMutex_;
  std::map<MarketCode, DictionaryOption> dictionaryOptions_;  // filled by the dictionary path
  std::vector<CallAndPutOption> pairsBuffer_;                 // UI thread

  HWND logonDialog_ = nullptr;
  HWND tradeDialog_ = nullptr;
  HWND settlementDialog_ = nullptr;
  std::atomic<HWND> requestDialog_{nullptr};
  unsigned long quoteContainer_ = 0;
  unsigned long accountAssetContainer_ = 0;
  int shownList_ = 1;
  std::atomic<int> tradeInfoVersion_{0};
  int accountVersion_ = 0;
  bool fundsFetched_ = false;
  bool positionsFetched_ = false;
};
