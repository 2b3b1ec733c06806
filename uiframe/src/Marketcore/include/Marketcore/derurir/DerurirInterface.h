// The futures trading protocol: one process-wide object that writes the JSON trading messages, hands
// them to the trade session, parses every answer and push into the account records it keeps, computes
// the account figures and runs chase and reverse orders.
//
// Thread affinity: the UI thread, except the paced queries, which the paced sender's timer thread builds
// and sends (AddCommonFields and SendDerurirMessage take that call). The pending-order list and the
// position list carry their own mutexes for readers on other threads.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Marketcore/RspInfo.h"
#include "Marketcore/TradeAnswers.h"
#include "Marketcore/derurir/DerurirFields.h"
#include "Marketcore/derurir/DerurirNeighbours.h"
#include "Marketcore/derurir/DerurirRecords.h"

class ReqHttpToJson;

namespace DERURIR {

// Settings of the trade-center road, with their built-in defaults.
struct DerurirSettings {
  // Used when the server table has no trade-center server (type 48).
  std::wstring tradeCenterBase = L"https://tradecenter.vzterminal.cn";
  // Enciphers the bodies of the trade-center requests; the trade center holds the same key.
  std::string bodyKey = "7305918264730591";
};
DERURIR_API DerurirSettings& GetDerurirSettings();

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

class DERURIR_API DerurirInterface {
 public:
  using Parser = int (DerurirInterface::*)(const rapidjson::Value& data, const std::wstring& account);

  static DerurirInterface* GetInstance();
  static void ReleaseInstance();
  ~DerurirInterface();

  // ---- engine ----
  static int RequestIDGen();
  static int GenReqUniqueID();
  static int s_nMaxRefOrder;
  void AddCommonFields(const DerurirUser* user, JsonWriter& w);
  int SendDerurirMessage(uintptr_t window, const DerurirUser* user, const std::string& json, uint16_t funcNo,
                         int requestId);
  void SetTradeSource(int source) { tradeSource_ = source; }
  int GetTradeSource() const { return tradeSource_; }
  std::string MakeClientAppID();
  int ParseDerurirData(const tagTradeRequestResponse* response, RspInfo& info);
  int GetTradeServerType() const { return tradeServerType_; }
  void SetTradeServerType(int type) { tradeServerType_ = type; }
  int GetTradeingDay() const;
  const std::vector<OptionOrder>& GetOptionOrderList() const { return optionOrders_; }
  void ResetData();
  void ResetMarginRatio();
  // Installs ParseDerurirData as the trade answer road's parser.
  static void InstallAnswerHook();

  // ---- the trade-center road (HTTPS) ----
  ReqHttpToJson* GetHttpObj();
  void ReleaseHttpObj(ReqHttpToJson* object);
  std::wstring GetCommonHeader();
  std::wstring GetServerAddr();
  void OnHttpWorkEnd(int taskId);
  size_t IdleHttpObjects() const { return idleHttp_.size(); }
  int Request_FutureBankTransferList(uintptr_t window, std::string startDate, std::string endDate);

  // ---- 22.102 order insert and order action ----
  int Request_FT20001(uintptr_t window, const VZWtxdReq_FT20001& record);
  int Request_FT20002(uintptr_t window, const VZBdReq_FT20002& record);
  CThostFtdcInputOrderField* GetFT20001Data(const std::wstring& account, bool create);
  CThostFtdcInputOrderField* GetFT20001DataByCurrUser();
  CThostFtdcInputOrderActionField* GetFT20002Data(const std::wstring& account, bool create);
  CThostFtdcInputOrderActionField* GetFT20002DataByCurrUser();
  void Read30001HangDataInLock(std::vector<COrderField_FT30001>& out);
  bool IsInHangOrderList(COrderField_FT30001 order);
  bool UpdateOrderList(const COrderField_FT30001& order);
  bool UpdateTradeList(const CTradeField_FT30002& trade);

  // ---- 22.103 account state ----
  CTradingAccountField_FT30009* GetFT30009Data(const std::wstring& account, bool create);
  CTradingAccountField_FT30009* GetFT30009DataByCurrUser();
  CThostFtdcQryMaxOrderVolumeField* GetFT30017Data(const std::wstring& account, char direction, bool create);
  CThostFtdcQryMaxOrderVolumeField* GetFT30017DataByCurrUser(char direction);
  void ReadPositionDataInLock(std::vector<VZCCHZCXRes_FT30014>& out);
  bool HaveFetchAllFundAndPositionData() const { return fundFetched_ && positionFetched_; }
  int FindMarginRatio(const std::string& code, double& out) const;
  int GetOptionTradeCost(const std::string& code, CThostFtdcOptionInstrTradeCostField& out);
  VZCCHZCXRes_FT30014 GetPositionData(const std::wstring& instrument, char direction) const;
  double GetPresettlementPriceFromPositon(const std::wstring& instrument) const;
  bool IsPositionCode(const MarketCode& code) const;
  bool IsHasPositionBaseVzhy(const std::wstring& instrument) const;
  int GetPostionEnouthEmptyState(const std::wstring& instrument, int& longCount, int& shortCount) const;
  int GetPostionEnouthEmptyStateToday(const std::wstring& instrument, int& longCount, int& shortCount) const;
  int GetPostionEnouthTradeState(const std::wstring& instrument, int& longCount, int& shortCount) const;
  double GetTransactionFloat(const std::wstring& instrument, char direction, char hedge) const;
  double CalPositionDsyk(const VZCCHZCXRes_FT30014& p) const;
  double CalPositionZbfy(const VZCCHZCXRes_FT30014& p) const;
  double CalPositionMarketValue(const VZCCHZCXRes_FT30014& p) const;
  double CalPositionValue(const VZCCHZCXRes_FT30014& p) const { return CalPositionMarketValue(p); }
  double CalTotalPositionDsyk() const;
  double CalTotalPositionValue() const;
  double CalTotalPositionValueOptionLong() const;
  double CalTotalPositionValueOptionShort() const;
  double CalDynamicEquity(const CTradingAccountField_FT30009& fund) const;
  double CalFundUtilizationRate(const CTradingAccountField_FT30009& fund) const;
  double CalLeverageRatio();
  static double CalPreEquity(const CTradingAccountField_FT30009& fund);
  static double CalStaticEquity(const CTradingAccountField_FT30009& fund);

  // ---- 22.105 queries ----
  int Request_FT30001(uintptr_t window);
  int Request_FT30002(uintptr_t window);
  int Request_FT30006(uintptr_t window, const CThostFtdcQryInvestorPositionDetailField& query);
  int Request_FT30009(uintptr_t window);
  int Request_FT30014(uintptr_t window);

  // ---- 22.106 instruments, margins, order volumes ----
  int Request_FT30013(uintptr_t window, const std::wstring& account, int number);
  int Request_FT30013(uintptr_t window, int number);
  int Request_FT30025(uintptr_t window, const std::wstring& account, int number);
  int Request_FT30025(uintptr_t window, int number);
  int Request_FT30017(uintptr_t window, const CThostFtdcQryMaxOrderVolumeField& query);
  int Request_FT30020(uintptr_t window, const std::string& instrument, int number);

  // ---- 22.107 login, password, settlement ----
  int Request_FT10001(uintptr_t window, const std::string& account, const std::string& password, bool autoRelogon);
  int Request_FT10003(uintptr_t window, const std::string& account, const std::string& oldPassword,
                      const std::string& newPassword, long reserved);
  int Request_FT10006(uintptr_t window, const std::string& oldPassword, const std::string& newPassword,
                      long requestId);
  int Request_FT30003(uintptr_t window, const std::string& account);
  int Request_FT30007(uintptr_t window, const std::wstring& account, const CThostFtdcQrySettlementInfoField& query);
  int Request_FT30008(uintptr_t window, const std::wstring& account);
  int Request_FT30015(uintptr_t window, const std::wstring& account);
  int Request_FT30019(uintptr_t window, long reserved);

  // ---- 22.108 bank transfers ----
  int Request_FT10004(uintptr_t window, const VZQYYHReq_FT10004& record);
  int Request_FT10005(uintptr_t window, const VZQYYHReq_FT10005& record);
  int Request_FT30010(uintptr_t window, const CThostFtdcQryTransferSerialField& query);
  int Request_FT30011(uintptr_t window);
  int Request_FT30012(uintptr_t window, const VZQYYHReq_FT30012& record);
  int Request_FT30016(uintptr_t window, const VZQYYHReq_FT30016& item);

  // ---- 22.109 option exercise and self-close ----
  int RequestOptionSelfCloseInsert(const std::string& instrument, int volume, const std::string& exchange,
                                   const std::string& unused, char flag);
  int RequestOptionSelfCloseAction(const std::string& instrument, const std::string& exchange,
                                   const std::string& sysId, const std::string& ref, int frontId, int sessionId);
  int RequestExecOrderInsert(const std::string& instrument, int volume, const std::string& exchange,
                             char posiDirection, char actionType, char closeFlag, char offsetFlag);
  int RequestExecOrderAction(const std::string& instrument, const std::string& exchange, const std::string& ref,
                             const std::string& sysId, int actionRef, int frontId, int sessionId);
  int RequestQryOptionSelfClose();
  int RequestQryOptionSelfClose_30021(uint32_t window);
  int RequestQryExecOrder();
  int RequestQryExecOrder_30024(uint32_t window);
  int RequestQryOptionInstrTradeCost(const std::string& instrument, double price);
  int RequestQryOptionInstrTradeCost(uint32_t window, const std::string& instrument, const std::string& exchange,
                                     double price);
  int RequestQryOptionInstrCommRate(const std::string& instrument);
  static void Merge30021And30024(const std::vector<CThostFtdcOptionSelfCloseField_30021>& selfClose,
                                 const std::vector<CThostFtdcExecOrderField_30024>& exec,
                                 std::vector<OptionOrder>& rows);

  // ---- 22.110 chase, 22.111 reverse ----
  int PushChaseOrder(uintptr_t window, const COrderField_FT30001& order);
  void ActiveChaseOrder(OrderKey key);
  void DealWithChaseOrder(COrderField_FT30001 order);
  void OnChaseTimer(int resendRequestId);
  int ReverseOrder(uintptr_t window, const VZWtxdReq_FT20001& closeOrder, OrderKey& key);
  void MakeRelatedOrder4Reverse(const OrderKey& key1, int volume1, const OrderKey& key2, int volume2);
  bool IsNeededWaitAnotherOrder(const OrderKey& key, RelateOrderInReverse& relation);
  int ActiveReverseOrder(const COrderField_FT30001& order);

  // ---- 22.112 quotes ----
  unsigned long RequestHangQuoteData();
  int RequestPositionQuoteData(long target);
  int RequestPositionQuoteDataWithOptionUnderlying(long target);
  void UpdatePositionData();
  void UpdateAccountData();
  // The pending orders' quotes arrived (tag 513): rebuild the snapshots from the quote center's records.
  void OnHangQuotesArrived();
  void UpdateHangOrderByHq(const std::vector<COrderField_FT30001>& orders, const std::vector<QuoteData>& quotes);

  // ---- stores (public, read by the pages) ----
  LoginAnswer m_loginAnswer{};
  std::string m_token;
  std::string m_frontSessionId;
  unsigned m_loginTick = 0;
  ExchangeClock m_clocks[6];  // SHFE, INE, DCE, CZCE, CFFEX, GFEX
  PasswordChangeResult m_passwordResult, m_fundPasswordResult;
  CThostFtdcInvestorField m_investor{};
  SettlementRecord m_settlement{};
  std::wstring m_settlementText;
  SettlementConfirmQuery m_confirmQuery{};
  CThostFtdcSettlementInfoConfirmField m_confirm{};
  CThostFtdcCFMMCTradingAccountTokenField m_cfmmcKey{};
  ExchangeBulletin m_bulletin{};

  std::vector<COrderField_FT30001> m_orders, m_rejectedOrders, m_conditionOrders, m_hangOrders;
  std::mutex m_hangLock;  // guards m_hangOrders
  std::vector<CTradeField_FT30002> m_trades;
  COrderField_FT30001 m_lastOrder{};
  CTradeField_FT30002 m_lastTrade{};
  std::vector<CThostFtdcInvestorPositionDetailField> m_positionDetails;
  std::vector<VZCCHZCXRes_FT30014> m_positions, m_optionPositions;
  std::mutex m_positionLock;  // guards m_positions and m_optionPositions (whole-list changes)
  std::vector<tagDerurirContractItem> m_futuresInstruments, m_optionInstruments;
  CThostFtdcInstrumentMarginRateField m_marginRate{};

  CThostFtdcReqTransferField m_bankToFutures{}, m_futuresToBank{};
  std::vector<CThostFtdcTransferSerialField> m_transferSerials, m_bankTransferList;
  std::vector<CThostFtdcTransferBankField> m_transferBanks;
  CThostFtdcNotifyQueryAccountField m_bankBalance{};
  std::vector<CThostFtdcAccountregisterField> m_contractBanks;

  std::vector<CThostFtdcOptionSelfCloseField_30021> m_selfClose, m_pendingSelfClose;
  std::vector<CThostFtdcExecOrderField_30024> m_execOrders, m_pendingExecOrders;
  std::vector<OptionOrder> m_pendingOptionOrders;
  OptionInstructionAnswer m_lastOptionAnswer[4]{};  // 20005 .. 20008
  CThostFtdcOptionSelfCloseField_30021 m_lastSelfClosePush{};
  CThostFtdcExecOrderField_30024 m_lastExecPush{};

  std::vector<ChaseOrderRecord> m_chaseOrders;
  std::map<OrderKey, VZWtxdReq_FT20001> m_reverseOrders;
  std::vector<RelateOrderInReverse> m_reverseRelations;
  std::map<std::wstring, QuoteData> m_hangQuotes;
  int m_hangQuoteRequestId = 0;

 private:
  DerurirInterface();
  void InitAllParser();
  void AddParser(int id, Parser parser);
  // Writes {"MessageID": id, <body>, common fields} and sends it for `user`; returns the request id.
  int SendSimple(uintptr_t window, const DerurirUser* user, uint16_t id, const std::function<void(JsonWriter&)>& body,
                 bool commonFirst = false);

  int ParseItemData_FT10001(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT10003(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT10004(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT10005(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT10006(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT20001(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT20002(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30001(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30002(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30003(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30006(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30007(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30008(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30009(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30010(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30011(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30012(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30013(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30014(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30015(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30016(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30017(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30019(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30020(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT30025(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT40001(const rapidjson::Value& data, const std::wstring& account);
  int ParseItemData_FT40002(const rapidjson::Value& data, const std::wstring& account);
  int ParseOptionSelfCloseInsert(const rapidjson::Value& data, const std::wstring& account);
  int ParseOptionSelfCloseAction(const rapidjson::Value& data, const std::wstring& account);
  int ParseExecOrderInsert(const rapidjson::Value& data, const std::wstring& account);
  int ParseExecOrderAction(const rapidjson::Value& data, const std::wstring& account);
  int ParseQryOptionSelfClose(const rapidjson::Value& data, const std::wstring& account);
  int ParseQryOptionInstrTradeCost(const rapidjson::Value& data, const std::wstring& account);
  int ParseQryOptionInstrCommRate(const rapidjson::Value& data, const std::wstring& account);
  int ParseQryExecOrder(const rapidjson::Value& data, const std::wstring& account);
  int ParseRtnOptionSelfClose(const rapidjson::Value& data, const std::wstring& account);
  int ParseRtnExecOrder(const rapidjson::Value& data, const std::wstring& account);
  int ParseFutureBankTransferList(const rapidjson::Value& data, const std::wstring& account);
  int ParseOptionInstruction(int slot, const rapidjson::Value& data);
  int ParseInstruments(const rapidjson::Value& data, bool options);
  void RebuildOptionOrders();
  void FillFundDerived(CTradingAccountField_FT30009& fund, bool withEquity);
  void SetPositionFigures(VZCCHZCXRes_FT30014& p) const;
  double PositionPrice(const VZCCHZCXRes_FT30014& p, const tagDerurirContractItem& c) const;
  std::vector<MarketCode> CollectCodes(const std::vector<std::wstring>& ids) const;
  OrderKey KeyOf(const char* orderRef) const;
  void StartChaseDelay(int resendRequestId, int seconds);

  // Where each order key sits in m_orders; rebuilt after anything replaces the list.
  std::unordered_map<std::string, size_t> orderIndex_;
  bool orderIndexValid_ = false;
  std::map<int, Parser> parserTable_;
  int tradeServerType_ = 1;
  int tradeSource_ = -1;
  bool fundFetched_ = false, positionFetched_ = false;
  std::map<std::wstring, std::unique_ptr<CThostFtdcInputOrderField>> insertAnswers_;
  std::map<std::wstring, std::unique_ptr<CThostFtdcInputOrderActionField>> actionAnswers_;
  std::map<std::wstring, std::unique_ptr<CTradingAccountField_FT30009>> funds_;
  std::map<std::wstring, std::unique_ptr<CThostFtdcQryMaxOrderVolumeField>> maxVolumeBuy_, maxVolumeOther_;
  std::map<std::string, double> marginRatios_;
  std::map<std::string, CThostFtdcOptionInstrTradeCostField> tradeCosts_;
  std::vector<OptionOrder> optionOrders_;
  struct PendingHttp {
    ReqHttpToJson* object = nullptr;
    int funcNo = 0;
    uintptr_t target = 0;
  };
  std::vector<std::unique_ptr<ReqHttpToJson>> httpObjects_;  // owned, never freed before the engine
  std::vector<ReqHttpToJson*> idleHttp_, busyHttp_;
  std::map<int, PendingHttp> pendingHttp_;
  std::wstring commonHeader_;
  std::mutex chaseTimerLock_;
  std::vector<std::unique_ptr<class PacedTimer>> chaseTimers_;  // under chaseTimerLock_

  static std::atomic<int> s_requestId;
  static std::atomic<int> s_httpTaskId;
};

DERURIR_API std::string GetToken();
DERURIR_API std::string GetTradeSessionID();
// Installs the protocol's start-up and release steps and its quote-center neighbours (module entry).
DERURIR_API void InstallDerurirStartup();
DERURIR_API bool IsForceCloseOrder(const COrderField_FT30001& order);
// The volume functions over the engine's position list.
DERURIR_API int GetAvaiableNumber(int& today, int& history, const std::wstring& id, char direction, char hedge);
DERURIR_API int GetAvaiableNumber(const std::wstring& id, char direction, char hedge);
DERURIR_API int GetAvaiableNumber(const std::wstring& id, char hedge, int& longVolume, int& shortVolume);
DERURIR_API int GetPositionNumber(const std::wstring& id, char hedge, int& longClosable, int& shortClosable,
                                  int& longPosition, int& shortPosition);
DERURIR_API int GetYestodayNumber(const VZCCHZCXRes_FT30014& p);
DERURIR_API double GetOpenPrice(const VZCCHZCXRes_FT30014& p);

}  // namespace DERURIR
