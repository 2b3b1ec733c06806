// The process-wide quote facade: elements, charts and dialogs ask it for quotes; it hands their requests
// to the request classes of the quote module, receives every answer through its dispatch (QuoteRecvProc),
// keeps one quote-record list per market, the server clock and the logon state of each server kind, and
// tells the windows and element containers that asked that their data has arrived (message 1341).
//
// Thread affinity: UI thread only (the thread of the first GetInstance). The hidden window, the dispatch
// and every store run there; nothing is locked.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteDataList.h"
#include "Marketcore/QuoteKLine.h"
#include "Marketcore/QuoteLink.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/dict/DictTypes.h"
#include "win/types.h"

struct MarketType;
struct tagTradeStockName;

// Messages of the quote center.
constexpr UINT WM_QUOTE_RECV = 1046;
constexpr UINT WM_QUOTE_NOTIFY = 1341;
constexpr UINT WM_HOT_CONTRACT_QUOTE = 1335;
constexpr UINT WM_POSITION_QUOTE_UPDATE = 1226;
constexpr UINT WM_SIM_POSITION_QUOTE = 1269;
constexpr UINT WM_FRAME_COMMAND = 1376;

// The call-auction display setting.
enum JhjjType : int32_t { JHJJ_NONE = 0, JHJJ_AUTO = 1, JHJJ_SHOW = 2, JHJJ_HIDE = 3 };

namespace DERURIR {
// The last contract picked by a click in a list or panel.
struct VZSelectParam {
  std::wstring code;
  int32_t market = 0;
  std::wstring text2;
  uint8_t value1 = 0;
  uint8_t value2 = 0;
  int32_t value3 = 0;
};
}  // namespace DERURIR

struct MarketSerialNo {
  uint16_t market = 0;
  int32_t serial = 0;
};

struct HistorySamePeriodMonthInfo {
  uint16_t market = 0;
  std::string code;
  int32_t lastDate = 0;
};

struct ContractCoressPeriod {
  uint16_t market = 0;
  std::string code;
  int32_t switchDate = 0;
  std::string contractText;  // "market|code" as the server sent it
  std::string secondText;
};

struct QuoteContinueItem {
  uint16_t market = 0;
  int32_t firstBar = 0;
  int32_t lastBar = 0;
  std::string code;
  std::string label;
  std::string monthDigits;
};

struct ContainerInfo8545 {
  int32_t containerId = 0;
  std::vector<MarketCode> codes;
  std::vector<uint16_t> fieldIds;
};

// What the quote center takes from subsystems built elsewhere (view manager, trade cooperation, market
// configuration, monitoring). An empty function is logged once and answered with the failure value.
struct QuoteCenterNeighbours {
  // The frame's main view window; empty: the global environment's.
  std::function<HWND()> mainViewWindow;
  // CViewManager::PostExDataMessage(view, id, message, wParam, lParam) and PostBroadcastCommand.
  std::function<int(HWND view, long id, int message, unsigned wParam, long lParam)> postExDataMessage;
  std::function<int(HWND view, unsigned command, long param)> postViewBroadcast;
  // CTradeCoperation: the trade code table entry of (code, market), false when unknown; the main contract
  // of a main-continuous code; the price-change base mode.
  std::function<bool(const std::string& code, int market, tagTradeStockName& out)> findStockByCodeAndMarket;
  std::function<bool(const MarketCode& in, MarketCode& out)> convertMainContinuousToMainContract;
  std::function<int()> pricePercentMode;
  // HqModule::IsDelayServer.
  std::function<bool()> isDelayServer;
  // MonitorLog::RecordEventInfo.
  std::function<void(int event, const std::wstring& text)> recordEvent;
  // The code lists of the heat maps: 0 the industry indexes and 1 the variety indexes of the home-page hot
  // chart followed by those of the price-change ranking (MainPageData), 2 the main contracts
  // (CTradeCoperation::GetMainContractList).
  std::function<std::vector<MarketCode>(int kind)> heatmapCodes;
};
QuoteCenterNeighbours& GetQuoteCenterNeighbours();
// "[QuoteCenter] <what> is not available", once per process for each missing piece.
void NoteMissingQuoteCenterNeighbour(const char* what);

// Puts the quote center and the market information into the trade cooperation's start-up and release
// (TradeStartupHooks), where no other owner has.
void InstallQuoteCenterStartup();

class QuoteCenter {
 public:
  static QuoteCenter* GetInstance();
  static void ReleaseInstance();
  static bool IsInstanced();

  HWND GetHWnd() const { return hwnd_; }
  static uint32_t GenReqID();
  // The counter behind GenReqID (tests).
  static void SetReqIDCounter(uint32_t value);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // ---- dispatch ----
  long QuoteRecvProc(unsigned wParam, long lParam);
  // lParam: the QuoteRecvError the quote module sends with 1047.
  long QuoteRecvErrProc(unsigned wParam, long lParam);
  // QuoteRecvProc for a record in hand.
  long Dispatch(const QuoteRecvPacket& packet);

  // ---- delivery ----
  int PostMsgToWndOrContainer(long id, int message, unsigned wParam, long lParam);
  int PostQuoteRecordMsgToWndOrContainer(const char* code, uint16_t market, long id);
  int PostBroadcastCommand(unsigned command, long param);
  void PostHotContractQuoteRecv(const std::vector<MarketCode>& codes);

  // ---- server clock ----
  void SetServerDataTime(int date, int time);
  int GetServerDate() const { return serverDate_; }
  int GetServerTime() const;
  time_t GetServerDateTime() const;
  void GetServerDateTime(int& date, int& time) const;
  void GetServerDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  bool IsTimeUdated() const { return timeReceived_; }

  // ---- logon, delay and decoder versions ----
  void SetServerLogonStatus(char serverKind, bool logon);
  bool IsServerLogon(char serverKind) const;
  bool IsDelayServer(int market) const;
  uint16_t GetZdxVersion(QUOTE_TRANS_SERVER_TYPE kind) const;
  // The connect answer (slot by kind 5 / other) and the server information answer 8535 (kind 8 / 11).
  void SetZdxVersionFromConnect(int serverKind, uint16_t version);
  void SetZdxVersionFromServerInfo(int serverKind, uint16_t version);

  // ---- settings and selections ----
  JhjjType GetJhjjType();
  void SetJhjjType(JhjjType type);
  void CheckFilePath();
  void SetClickActionSelectedCode(const DERURIR::VZSelectParam& param);
  const DERURIR::VZSelectParam& GetClickActionSelectedCode() const { return selection_; }
  std::wstring GetClickActionTradeNoCode() const { return clickedCode_; }
  void SetStockInfoCode(const MarketCode& code) { detailCode_ = code; }
  MarketCode GetStockInfoCode() const { return detailCode_; }

  // ---- registrations of the watch-list style subscriptions ----
  const std::map<MarketCode, std::vector<int32_t>>& DiyRegistrations() const { return diyRegistrations_; }
  const std::map<MarketCode, std::vector<int32_t>>& HotContractRegistrations() const { return hotRegistrations_; }
  bool Add2QuoteChoiceRequestQueue(long id, const MarketCode& code);
  // The heat-map requester sets: 0 industry, 1 variety, 2 main contracts.
  static std::set<int32_t>& HeatmapRequesters(int kind);

  // ---- quote records ----
  StockInfo* GetStock(const MarketCode& code);
  StockInfo* GetStock(const MarketSerialNo& serial);
  std::vector<StockInfo*> GetStockInfoList(const QuoteListReqItem& item);
  std::vector<StockInfo*> GetRelatedStockInfoList(const MarketType& type);
  // The market's list, created when missing.
  QuoteDataList* MarketList(uint16_t market);
  // The market's list when it exists.
  QuoteDataList* FindMarketList(uint16_t market) const;
  void ClearMarketData(uint8_t market);
  void ResetStockInfo2ReloadStockDict();
  void UpdatePercentChange();

  // ---- quote-list updates (the answer handlers) ----
  void UpdateQuoteList(std::vector<MarketCode>& codes, const SRawBlockQtRec* records, int count);
  void UpdateQuoteList(std::vector<MarketCode>& codes, const SRawStockQtRec* records, int count);
  void UpdateQuoteList(const QUOTERECBIT* records, int count);
  void UpdateQuoteList(const QuoteRecord* records, int count);
  void UpdateQuoteList(const _QUOTEREC_OPTION* records, int count);
  void UpdateGZVZQuoteList(const QuoteRecord_VZ* records, int count);
  void UpdateWpQuoteList(std::vector<MarketCode>& codes, const CRawMultiQt* records, int count);
  void UpdateWpQuoteList(std::vector<MarketCode>& codes, const domestic_derurir::CRawMultiQt* records, int count);
  void UpdateWpQuoteList(const CRawMultiQtS* record, const MarketCode& code);
  void UpdateWpQuoteList(const CRawMultiQtS* records, int count);
  void UpdateWpQuoteList(const domestic_derurir::CRawMultiQtS* record, const MarketCode& code);
  void UpdateWpQuoteList(const domestic_derurir::CRawMultiQtS* records, int count);

  // ---- K-line and tick accessors ----
  bool GetKLineData(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool GetKLineData(std::vector<tagQuoteKLine>& out, const CodePeriod& cp, std::vector<QuoteContinueItem>& items);
  bool GetKLineDataSpecialProcessStockPeriod(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool GetKLineData_H(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool GetKLineData_T(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool GetKLineData_Tick(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool GetMLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code);
  bool GetMLineData_H(std::vector<tagQuoteKLine>& out, std::vector<int>& dayStarts, const MarketCode& code, int days);
  bool GetMLineData_H(std::vector<tagQuoteKLine>& out, const MarketCode& code, int days);
  bool HasKLineData(const CodePeriod& cp);
  bool HasMLineData_H(const MarketCode& code, int days);
  int InitMLineData_H(long unused, const MarketCode& code);
  bool GetTrendLine(std::vector<tagQuoteKLine>& out, const MarketCode& code, unsigned date);
  bool GetTrendDayInfo(const MarketCode& code, unsigned date, tagQuoteKLine& out);
  uint32_t GetKLineCurrentTime(const MarketCode& code);
  std::vector<HistorySamePeriodMonthInfo> Get1070HistoryDayKLineInfo(const MarketCode& code);
  std::vector<ContractCoressPeriod>& GetContractCrossPeriodList(const MarketCode& code);
  bool GetAssistKLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code);
  int32_t GetAssistMLineDataVersion(const MarketCode& code);
  bool GetAssistMLineData(std::vector<double>& out, const MarketCode& code);
  std::vector<QuoteDealDetail>& GetCurQuoteDetail(const MarketCode& code, int id);
  bool GetQuoteDetailNum(int& count, const MarketCode& code, int id);

  // ---- connection and trading-day hooks ----
  void RefreshCodeRecordWhenQuoteConnnected(int kind);
  void ResetKLineData(QUOTE_TRANS_SERVER_TYPE kind);
  void ResetCodeDetail(QUOTE_TRANS_SERVER_TYPE kind);
  void SetTradeDayChange(QUOTE_TRANS_SERVER_TYPE kind);

  // ---- requests forwarded to the request classes ----
  // Tick details.
  void CancelRequestCodeDetails(long id);
  void ForceRefreshCodeDetails();
  uint32_t RequestCodeDetailsTick(long id, const MarketCode& code, int count);
  uint32_t RequestCustomCodeDetailsNew(long id, const MarketCode& code, int count);
  uint32_t RequestCodeDetails1(long id, const char* code, uint8_t market, int count);
  uint32_t RequestCodeDetailsNew1(long id, char c, const char* code, uint8_t market, uint8_t flag, uint64_t from,
                                  int count);
  uint32_t RequestCodeDetailsNew1(long id, char c, const char* code, uint8_t market, int count);
  uint32_t RequestCodeDetailsLargeNew(long id, char c, const char* code, uint8_t market, int count);
  // Quote records and snapshots.
  int RequestSnapshot(long id, const MarketCode& code);
  int StopRequestSnapshot(long id);
  void ClearAllSnapShotRequest();
  void ForceRequestAllSnapShot();
  uint32_t RequestCodeRecord(long id, const std::vector<MarketCode>& codes);
  uint32_t RequestCodeRecord(long id, const char* code, uint8_t market);
  void CancelRequestQuoteRecord(unsigned id, int kind);
  uint16_t RequestQuote734(long id, const char* code, uint8_t market);
  int RequestCodeCommonData745(long id, const MarketCode& code, int value, signed char flag);
  // Quote lists.
  int RequestQuoteList(long id, const QuoteListReqItem& item);
  int StopQuoteList(long id, const QuoteListReqItem& item);
  void ClearQuoteListQueue();
  std::vector<MarketCode>& GetMarketCodeList(const QuoteListReqItem& item);
  std::vector<MarketCode>& GetRelatedMarketCodeList(const MarketType& type);
  uint16_t RequestQuote718(long id, uint8_t flag, const std::vector<int>& codeIds);
  uint16_t RequestQuote718(long id, uint8_t flag, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote720(long id, uint8_t flag, const std::vector<int>& codeIds);
  uint16_t RequestQuote720(long id, uint8_t flag, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote721(long id, uint8_t flag, int from, int to);
  uint16_t RequestQuote723(long id, uint8_t flag, int plate);
  uint16_t RequestQuote731New(long id, uint8_t flag, int plate);
  uint16_t RequestQuote724(long id, uint8_t flag, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote793(long id, uint8_t flag, const std::vector<MarketCode>& codes);
  uint16_t RequestQuote8110(long id, char start, uint8_t market, int kind);
  uint16_t RequestQuote8110_BanKuai(long id, char start, const std::string& plate, int kind);
  uint16_t RequestQuote8110_Favor(long id, char start, const std::vector<MarketCode>& codes, int kind);
  uint16_t RequestQuote8110_IndustryIndex(long id, char start, int kind);
  uint16_t RequestQuote8110_IndustryIndex_Component(long id, char start, const MarketCode& index, int kind);
  uint16_t RequestQuote8110_IndustryIndex_Component(long id, char start, const std::vector<MarketCode>& indexes,
                                                    int kind);
  uint16_t RequestQuote8110_MainContract(long id, char start, const std::vector<uint8_t>& markets, int a, int b);
  uint16_t RequestQuote8110_NightCode(long id, char start, const std::vector<uint8_t>& markets, int a, int b);
  uint16_t RequestQuote8110_RelatedContract(long id, char start, const std::vector<MarketType>& types, int kind);
  int RequestQuote8110_Option(long id, char start, uint16_t market, const std::string& variety,
                              const std::string& month, int kind);
  int RequestQuote8110_OptionVariety(long id, uint16_t market, int kind);
  int RequestQuote8510_OptionWithMS(long id, char start, uint16_t market, const std::string& variety,
                                    const std::string& month, int kind);
  int RequestQuote8543_Option(long id, int kind, uint16_t market, uint16_t variety);
  int RequestQuote8543_OptionMS(long id, int kind, uint16_t market, uint16_t variety);
  int RequestQuote8545(char start, const std::vector<ContainerInfo8545>& containers, int kind);
  int RequestQuote8546(char start, int key, uint8_t listKind, const std::vector<MarketCode>& codes,
                       const std::vector<uint16_t>& fieldIds, int reserved);
  int RequestQuote8546(char start, int key, uint8_t listKind, const std::vector<std::string>& codes,
                       const std::vector<uint16_t>& fieldIds, int reserved);
  uint32_t RequestQuoteListExtraInfo(char start, int kind, const std::string& md5, int value);
  uint32_t RequestOwnChoiceQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe);
  void CancelRequestOwnChoice(long id);
  uint32_t RequestDIYOwnChoiceQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe);
  uint32_t ForceRequestDIYOwnChoiceQuote();
  uint32_t RequestHotContractQuote(long id, const std::vector<MarketCode>& codes, uint8_t subscribe);
  int RequestHeatmapIndustry(int id, bool force);
  int RequestHeatmapVariety(int id, bool force);
  int RequestHeatmapMain(int id, bool force);
  void StopRequestHeatmapIndustry(int id);
  void StopRequestHeatmapVariety(int id);
  void StopRequestHeatmapMain(int id);
  // K-lines, minute lines and trends.
  void RequestQuoteKLine_H(long id, const CodePeriod& cp, bool unused, unsigned count);
  void RequestQuoteMt_H(long id, const MarketCode& code, int days);
  uint16_t RequestTrendLine(long id, const MarketCode& code, unsigned date, int days);
  void RequestQuoteAssistKLine(const std::vector<MarketCode>& codes);
  void RequestQuoteAssistMLineNoPush(const std::vector<MarketCode>& codes);
  unsigned RequestQuote8537(long id, const MarketCode& code, unsigned a, unsigned b);
  // Logon and server data.
  uint16_t RequestQuote8108(uint8_t flag);
  uint16_t RequestQuote8109(QUOTE_TRANS_SERVER_TYPE kind, const char* md5, uint8_t flag);
  uint16_t RequestGssMarketInfo(QUOTE_TRANS_SERVER_TYPE kind, const std::vector<uint8_t>& markets, char flag);
  uint16_t RequestQuote8534(long id, const std::string& user, const std::string& account2,
                            const std::string& account3, QUOTE_TRANS_SERVER_TYPE kind);
  uint16_t RequestQuote8535(long id, const std::string& user, const std::string& account2,
                            const std::string& account3, QUOTE_TRANS_SERVER_TYPE kind);
  uint32_t RequestGuestLogonMds(long id, QUOTE_TRANS_SERVER_TYPE kind);
  // Abnormal-move events (CRequestMarketEvent).
  uint16_t RequestQuote8536(unsigned requester, const std::vector<uint8_t>& markets,
                            const std::vector<uint8_t>& kinds, signed char select, unsigned start, int count,
                            uint8_t reqKind, unsigned generation);
  // The code dictionary's requests. 101 takes no flag of its own: the argument is accepted and dropped.
  uint32_t RequestQuote101(long id, uint8_t flag);
  uint32_t RequestQuote102(long id, const std::string& token, uint8_t flag);
  uint32_t RequestQuote104_106(long id, const std::vector<MarketDictCheckInfo>& checks,
                               const std::vector<uint32_t>& fields, uint8_t flag);
  // The dictionary as stored (the automatic check), and the whole dictionary again: every market reset,
  // first clearing, then not; the second result is returned.
  uint32_t RequestQuote104_106_Auto(long id);
  uint32_t RequestQuote104_106_Full(long id);
  uint32_t RequestQuote188(long id, const std::string& token, const char* user, const char* second, uint8_t flag);
  uint16_t RequestQuote719(long id, const std::vector<dictpkt::Md5Item719>& items);
  // Neither sends anything: the dictionary reloads through its own service.
  uint32_t RequestQuote8100(long id, bool flag, uint8_t market);
  void RequestStockDict(long id);
  // The info-server files, news and reports (CRequestMine).
  uint32_t RequestBankuaiData(long id, int32_t date, int32_t time);
  // With the update date and time of the plates held, so only newer plates come.
  uint32_t RequestBankuaiData(long id);
  uint32_t RequestCQCXData(long id, int32_t value1, int32_t value2, const std::string& queue);
  // The ex-rights data of a code, as fund data for a stock-fund variety; the short form asks for fields
  // 1 to 15 with zero dates and flag.
  uint32_t RequestCQCXDataCode(long id, const MarketCode& code);
  uint32_t RequestCQCXDataCode(long id, const MarketCode& code, int32_t value1, int32_t value2, int32_t value3,
                               const std::vector<uint8_t>& fields);
  uint32_t RequestFinancial(long id, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                            const std::vector<uint8_t>& fields);
  // The HS financial file, then the SB one; returns the second request's id.
  uint32_t RequestFinancial(long id);
  uint32_t RequestFinancialByCode(long id, const MarketCode& code, int32_t value, const std::vector<uint8_t>& fields);
  uint32_t RequestFinancialHS(long id);
  uint32_t RequestFinancialSB(long id);
  uint32_t RequestMsgNewsData(long id, const std::array<int32_t, 5>& values, uint16_t value6, uint8_t subType,
                              const std::string& queue);
  uint32_t RequestReportHomeData(long id, int32_t value1, int32_t value2, uint8_t subType, const std::string& queue);
  uint32_t RequestReportHome2Data(long id, uint8_t subType, const std::string& queue);
  uint32_t RequestReportStk(long id, uint8_t value1, const std::string& code, int32_t value2, int32_t value3,
                            uint16_t value4, uint8_t subType, const std::string& queue);
  uint32_t RequestDerurirInfoData(long id, uint64_t value1, uint64_t value2, uint8_t value3, uint16_t value4,
                                  uint16_t value5, uint8_t value6, uint8_t value7, const std::string& queue);
  uint32_t RequestHomeNewsSortDate(long id, const std::array<int32_t, 5>& values, uint16_t value6, uint8_t subType,
                                   const std::string& queue);
  // The main K-line chart's container, and dropping a code's K-lines from memory and disk.
  void SetMainKLineContainerID(long id);
  bool DeleteKLineData(const MarketCode& code);

  ~QuoteCenter();

 private:
  QuoteCenter();
  void RegisterWndClass();
  void InitWndInstance();
  HWND MainView() const;
  void OnServerTime(const QuoteRecvPacket& p);
  std::vector<MarketCode> HeatmapCodes(int kind) const;
  int RequestHeatmap(int kind, int id, bool force);
  void StopRequestHeatmap(int kind, int id);
  // CRequestQuoteList's tagged list request (8110) to a server kind.
  int SendCodeListRequest8110(int serverKind, int tag, const std::vector<MarketCode>& codes, char flag);
  uint32_t RegisterAndRequest(std::map<MarketCode, std::vector<int32_t>>& registrations, int tag,
                              unsigned broadcast, long id, const std::vector<MarketCode>& codes, uint8_t subscribe);

  std::map<MarketCode, std::vector<int32_t>> diyRegistrations_;
  std::map<MarketCode, std::vector<int32_t>> hotRegistrations_;
  DERURIR::VZSelectParam selection_;
  std::wstring clickedCode_;
  std::map<uint16_t, std::unique_ptr<QuoteDataList>> markets_;
  std::map<uint8_t, bool> logon_;
  int32_t serverDate_ = 0;
  int32_t serverTime_ = 0;
  time_t clockBase_ = 0;
  uint32_t clockBaseTick_ = 0;
  bool timeReceived_ = false;
  HWND hwnd_ = nullptr;
  uint16_t zdxFutures_ = 0;
  uint16_t zdxFutures2_ = 0;
  uint16_t zdxMarketData_ = 0;
  MarketCode detailCode_;
  int32_t jhjjType_ = JHJJ_NONE;
};
