// The K-line request class: the caches of history bars, today's bars, minute lines and trend lines that
// the K-line answers fill and the quote center's K-line accessors read, the history bookkeeping that
// decides when a key's history has run out, and the history requests 1065/1072 with their answers.
//
// Thread affinity: requests, answers and the registries without a lock run on the UI thread. Each bar
// cache has its own mutex; a read copies the bars out under it and never holds two of them at once, so
// reads may come from any thread.
#pragma once

#include <cstdint>
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Marketcore/Delegate.h"
#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteKLine.h"
#include "Marketcore/QuoteLink.h"

// What the class takes from pieces built elsewhere. An empty function is logged once and answered with its
// failure value (no continuation, not a continuous contract, no debug lines, the system clock).
struct RequestKLineNeighbours {
  // CTradeServerManager::IsSupportHistoryContinue.
  std::function<bool()> supportHistoryContinue;
  // TradeCom::IsCodeMainOrSubMainContinuous.
  std::function<bool(const MarketCode&)> isMainOrSubMainContinuous;
  // Seconds of the wall clock (tests replace it).
  std::function<int64_t()> nowSeconds;
  // QuoteCenterKline::CancelAndReRequest: cancel and send again every K-line subscription of a server type.
  std::function<void(int serverType, bool force)> cancelAndReRequest;
  // QuoteAnswerNotifier: Register(requester, type, id), IsRegistered(id), NotifyAndForget(id, lParam).
  std::function<void(long requester, int type, uint16_t id)> registerAnswer;
  std::function<bool(uint16_t id)> isAnswerRegistered;
  std::function<void(uint16_t id, long lParam)> notifyAndForget;
  // DERURIR::GetInnerVersion.
  std::function<int32_t()> innerVersion;
  // CTradeCoperation::PostNoDataMessageToMChart: the multi-chart dialog's no-data notice.
  std::function<void(int errorKind)> postNoDataToMultiChart;
  // TradeCom::CheckIsFrameAlreadyReleased: nonzero while the frame still stands. Missing counts as standing.
  std::function<int()> frameStanding;
};
RequestKLineNeighbours& GetRequestKLineNeighbours();
// The client inner version through the neighbours; 0 (logged once) without it.
int32_t RequestKLineInnerVersion();

// The custom-period K-line service's settings. The access token goes into the query only; it is never
// written to a log.
struct CustomPeriodKLineSettings {
  std::string accessToken = "3c1e9a7f05d2b84e6a0f3d9c71b5e284";
  // The HTTP server type whose base address the query is appended to.
  int serverType = 50;
};
CustomPeriodKLineSettings& GetCustomPeriodKLineSettings();

class ReqHttpToJson;

// Puts the class behind the quote center's K-line accessors.
void InstallKLineRequestHooks();
void UninstallKLineRequestHooks();

class CRequestKLineData {
 public:
  // One cached bar series. `version` changes with every store, so a reader can tell that nothing changed.
  struct Entry {
    uint16_t market = 0;
    int32_t series = 0;
    int32_t reqId = 0;
    int32_t state = 1;
    std::string code;
    std::vector<tagQuoteKLine> bars;
    uint64_t version = 0;
  };
  struct HisKLineReq {
    int32_t nReqID = 0;
    int32_t nReqNum = 0;
    long hRequester = 0;
    bool bEnd = false;
  };
  using TrendDayKey = std::pair<MarketCode, uint32_t>;
  // The key of one custom-period request, kept under its HTTP request number until the answer.
  struct ReqInfo {
    uint16_t market = 0;
    int32_t period = 0;
    std::string code;
  };

  ~CRequestKLineData();
  static CRequestKLineData* GetInstance();
  // Tests: a fresh object with empty registries.
  static void ResetForTest();

  // ---- history bookkeeping ----
  bool IsReqHistoryKLineEnd(const CodePeriod& key);
  void CalHistoryKLineEnd(const CodePeriod& key, int nReqID, int nRetNum);
  void RecordHisKLineReq(const CodePeriod& key, int nReqID, long hRequester, int nReqNum);
  size_t HisKLineReqCount() const { return m_mapHisKLineReq.size(); }

  // ---- assist-line and list bookkeeping ----
  void BumpAssistMLineVersion(const MarketCode& code);
  long GetAssistMLineDataVersion(const MarketCode& code) const;
  bool NeedAssistKLine(const MarketCode& code);
  bool HasAssistMLineDecimal(const MarketCode& code) const;
  bool AllowAssistMLineRequest(const MarketCode& code);
  bool Need1070Info(const MarketCode& code) const;
  bool NeedCrossPeriodList(const MarketCode& code) const;
  bool IsHisKLineSeparate(const CodePeriod& key) const;
  std::vector<MarketCode> GetLinkedCodes(const MarketCode& code) const;

  bool DeleteKLineData(const MarketCode& code);
  // The element containers of main K-line charts, each kept once.
  void SetMainKLineContainerID(long id);
  bool IsMainKLineContainer(long id) const;
  void SetTradeDayChange(int serverType);
  // Reconnection of a server type: forgets the history records and the waiting lists.
  void ResetKLineData(int serverType);

  // ---- reads ----
  static int64_t ToFullTime(uint64_t value);
  static int FindBarByFullTime(const std::vector<tagQuoteKLine>& bars, int64_t full);
  uint32_t GetKLineCurrentTime(const MarketCode& code);
  void BuildQuoteBar(const MarketCode& code, tagQuoteKLine* out);
  static void RewriteStockBarTimes(std::vector<tagQuoteKLine>& bars, int period);
  bool AggregateTodayBars(const CodePeriod& base, std::vector<tagQuoteKLine>& out, int n);
  bool GetKLineData_T(std::vector<tagQuoteKLine>& out, const CodePeriod& key);
  bool GetKLineData_H(std::vector<tagQuoteKLine>& out, const CodePeriod& key);
  // Copies only when the key's bars changed since `seen`, which is then moved on; false when the key has
  // no entry. `copied` tells whether `out` was written.
  bool GetKLineData_H(std::vector<tagQuoteKLine>& out, const CodePeriod& key, uint64_t& seen, bool& copied);
  bool HasKLineData(const CodePeriod& key);
  uint32_t GetHisKLineEndTime(const CodePeriod& key);
  bool GetKLineData(std::vector<tagQuoteKLine>& out, const CodePeriod& key, std::vector<QuoteContinueItem>& items);
  bool GetKLineDataSpecialProcessStockPeriod(std::vector<tagQuoteKLine>& out, const CodePeriod& key);
  static void AggregateWeek(std::vector<tagQuoteKLine>& bars);
  static void AggregateMonth(std::vector<tagQuoteKLine>& bars);
  static void AggregateQuarter(std::vector<tagQuoteKLine>& bars);
  static void AggregateYear(std::vector<tagQuoteKLine>& bars);
  bool BuildContinueItems(const std::vector<tagQuoteKLine>& bars, const CodePeriod& key,
                          std::vector<QuoteContinueItem>& items);
  bool GetMLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code);
  bool GetMLineData_H(std::vector<tagQuoteKLine>& out, std::vector<int>& counts, const MarketCode& code, int days);
  bool GetMLineData_H(std::vector<tagQuoteKLine>& out, const MarketCode& code, int day);
  bool HasMLineData_H(const MarketCode& code, int day);
  int InitMLineData_H(const MarketCode& code, int nBars);
  bool GetTrendLine(std::vector<tagQuoteKLine>& out, const MarketCode& code, unsigned date);
  bool GetTrendDayInfo(const MarketCode& code, unsigned date, tagQuoteKLine& out);
  bool GetAssistKLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code);
  bool GetAssistMLineData(std::vector<double>& out, const MarketCode& code);
  bool GetAssistMLineScale(const MarketCode& code, int* scale);
  std::vector<HistorySamePeriodMonthInfo> Get1070HistoryDayKLineInfo(const MarketCode& code) const;
  std::vector<ContractCoressPeriod>& GetContractCrossPeriodList(const MarketCode& code);
  static MarketCode ParseMarketCodeText(const std::string& text, char separator);

  // ---- stores (the answer parsers, and tests) ----
  void StoreTodayBars(const CodePeriod& key, std::vector<tagQuoteKLine> bars);
  void StoreMLine(const MarketCode& code, std::vector<tagQuoteKLine> bars);
  void StoreTrendLine(const MarketCode& code, unsigned date, std::vector<tagQuoteKLine> bars);
  void StoreMLineHisDay(const MarketCode& code, int slot, std::vector<tagQuoteKLine> bars);
  void Store1070Info(const MarketCode& code, std::vector<HistorySamePeriodMonthInfo> list);
  void StoreCrossPeriodList(const MarketCode& code, std::vector<ContractCoressPeriod> list);
  void StoreCustomLastTime(const CodePeriod& key, int64_t full);
  // The history merge of the answers: older bars are prepended, overlapping ones dropped.
  void MergeHistory(const CodePeriod& key, std::vector<tagQuoteKLine> bars);

  // ---- history requests over the quote link ----
  // Next id of the history packets: 1025 to 65535, wrapping to 1025, so an id is never one the answers
  // take for a foreign request (1000 or below) and always fits the 16-bit answer field.
  uint16_t NextRequestId();
  void SetRequestCounterForTest(uint32_t value) { m_nReqCounter = value; }
  uint16_t RequestHisKLine(long requester, const CodePeriod& key, int count, int serverType);
  uint16_t SendRequest1065(long requester, const CodePeriod& key, int count, int endKind, uint32_t start,
                           uint32_t end, int serverType);
  uint16_t SendRequest1072(long requester, const CodePeriod& key, int count, int endKind, uint32_t start,
                           uint32_t end, int serverType);
  bool ResolvePacket1065(const QuoteRecvPacket* packet);
  bool ResolvePacket1072(const QuoteRecvPacket* packet);
  bool WasAskedForTest(const CodePeriod& key) const { return m_setHisKLineAsked.count(key) != 0; }
  // Domestic stock varieties: 1046 on the history link.
  uint16_t RequestHisKLineStock(long requester, const CodePeriod& key, int count);
  uint16_t SendRequest1046(long requester, const CodePeriod& key, int count, int endKind, uint32_t end);
  bool ResolvePacket1046(const QuoteRecvPacket* packet);
  // Futures history continued across contracts: 1170 (answers 1170 and 1071) and the same-period month
  // statistics 1070.
  uint16_t SendRequest1170(long requester, const CodePeriod& key, int count, int endKind, uint32_t start,
                           uint32_t end);
  uint16_t SendRequest1070(long requester, const CodePeriod& key);
  bool ResolvePacket1170(const QuoteRecvPacket* packet);
  bool ResolvePacket1071(const QuoteRecvPacket* packet);
  bool ResolvePacket1070(const QuoteRecvPacket* packet);
  size_t ContinueRequestsPendingForTest() const {
    return m_map1070Req.size() + m_mapReqRequester.size() + m_map1170ReqCode.size();
  }

  struct DecoderFree {
    void operator()(void* decoder) const;
  };
  // The overseas link's decode-only decoders (80-byte bars).
  struct OlderDecoderFree {
    void operator()(void* decoder) const;
  };

  // ---- today's bars and minute lines by subscription (futures link) ----
  struct Req8542 {
    int32_t reqId = 0;
    int32_t wanted = 0;
    bool minute = false;
    bool hasBars = false;
  };
  uint16_t SendRequest8542(long subscriber, const CodePeriod& key, uint8_t flag, int wanted);
  uint16_t SendRequest8103(long subscriber, const std::vector<MarketCode>& codes, uint8_t flag);
  bool ResolvePacket8542(const QuoteRecvPacket* packet);
  bool ResolvePacket8103(const QuoteRecvPacket* packet);
  // Today's bars of other markets (overseas link); keys get their today period type.
  uint16_t SendRequest8104(long subscriber, const std::vector<CodePeriod>& keys, uint8_t flag);
  bool ResolvePacket8104(const QuoteRecvPacket* packet);
  // ---- trend lines and history minute lines ----
  uint16_t SendRequest1061(long requester, const MarketCode& code, uint32_t date, int32_t day);
  uint16_t RequestQuoteMt_H(long requester, const MarketCode& code, uint32_t tradeDate, int32_t day);
  // The day-slot part of a domestic answer (1115, 1015) to RequestQuoteMt_H; false when the code has no
  // slot for the day number, no quote record or no trading periods.
  bool StoreDomesticDaySlot(const MarketCode& code, int32_t requestId, uint32_t date,
                            std::vector<tagQuoteKLine> bars, bool alignToOpen);
  bool ResolvePacket1061(const QuoteRecvPacket* packet);
  // Domestic stock varieties: 1115 (answer 1115, or 1015 in list-codec form).
  uint16_t SendRequest1115(long requester, const MarketCode& code, uint32_t date, int32_t day);
  bool ResolvePacket1115(const QuoteRecvPacket* packet);
  bool ResolvePacket1015(const QuoteRecvPacket* packet);
  // Today's bars of a domestic stock variety in fixed records; nothing is announced.
  bool ResolvePacket1027(const QuoteRecvPacket* packet);
  bool ResolveTrendLineError(const QuoteRecvError& error);

  // ---- custom-period K-lines over HTTP ----
  // Periods 1001..4999 and 501..506; anything else is ignored.
  static bool IsCustomPeriod(int period);
  void RequestCustomPeriodKLine(const CodePeriod& key, unsigned count);
  // 1 when bars were stored and announced, else 0.
  int OnCustomPeriodKLineJson(const rapidjson::Document& doc, const ReqInfo& info);
  // What an answer of the service holds: its bars in time order, the price precision, the newest time
  // (-1 when none could be read), and for a refusal its message. False when no bars are to be stored.
  struct CustomPeriodAnswer {
    std::vector<tagQuoteKLine> bars;
    uint8_t precision = 0;
    int64_t lastTime = -1;
    bool failed = false;
    std::string message;
  };
  static bool ParseCustomPeriodAnswer(const rapidjson::Value& doc, int period, CustomPeriodAnswer& out);
  ReqHttpToJson* AcquireHttp();
  // The end of a pooled transfer: runs on the thread that started it (the UI thread).
  void OnHttpEnd(int nHttpReqNo);
  size_t HttpRequestsPendingForTest() const { return m_mapHttpObj.size(); }
  std::vector<tagQuoteKLine> TodayStockBarsForTest(const CodePeriod& key) {
    std::lock_guard<std::mutex> g(m_mtxTodayKLineStock);
    const auto it = m_mapTodayKLineStock.find(key);
    return it == m_mapTodayKLineStock.end() ? std::vector<tagQuoteKLine>{} : it->second.bars;
  }
  int64_t CustomLastTimeForTest(const CodePeriod& key) const {
    const auto it = m_mapCustomLastTime.find(key);
    return it == m_mapCustomLastTime.end() ? -1 : it->second;
  }

  // ---- today's bars (784) and minute lines (3020) of domestic stock varieties by subscription ----
  uint16_t SendRequest784(long subscriber, const std::vector<CodePeriod>& keys, uint8_t flag);
  uint16_t SendRequest3020(long subscriber, const std::vector<MarketCode>& codes, uint8_t flag);
  bool ResolvePacket784(const QuoteRecvPacket* packet);
  bool ResolvePacket3020(const QuoteRecvPacket* packet);
  bool MergeTodayStockByPosition(const CodePeriod& key, int position, std::vector<tagQuoteKLine> bars);
  bool MergeMLineStockByTime(const MarketCode& code, std::vector<tagQuoteKLine> bars);
  std::vector<tagQuoteKLine> MLineStockForTest(const MarketCode& code) {
    std::lock_guard<std::mutex> g(m_mtxMLineStock);
    const auto it = m_mapMLineStock.find(code);
    return it == m_mapMLineStock.end() ? std::vector<tagQuoteKLine>{} : it->second.bars;
  }

  // ---- assist lines and cross-period lists ----
  // Assist day bars of other codes (history link).
  uint16_t SendRequest1081(const std::vector<MarketCode>& codes);
  // Assist minute lines (extended link): decimal places, then the values; 0 for an empty list.
  uint16_t SendRequest5312(uint16_t first, const std::vector<MarketCode>& codes);
  uint16_t SendRequest5315(uint16_t first, const std::vector<MarketCode>& codes, uint8_t kind);
  // The contracts a main or sub-main continuous code stood for; 0 when nothing was sent.
  uint16_t SendRequest8537(long requester, const MarketCode& code, uint32_t value1, uint32_t value2);
  bool ResolvePacket1081(const QuoteRecvPacket* packet);
  bool ResolvePacket5312(const QuoteRecvPacket* packet);
  bool ResolvePacket5315(const QuoteRecvPacket* packet);
  bool ResolvePacket8537(const QuoteRecvPacket* packet);

  // The merges of the pushes; false when the push does not fit what is held.
  bool MergeMLineByIndex(const MarketCode& code, int32_t series, int32_t index, std::vector<tagQuoteKLine> bars);
  bool MergeTodayByFullTime(const CodePeriod& key, bool replace, std::vector<tagQuoteKLine> bars);
  bool MergeTodayByIndex(const CodePeriod& key, int32_t series, int32_t requestId, int32_t index,
                         std::vector<tagQuoteKLine> bars);

 private:
  CRequestKLineData();
  std::map<CodePeriod, Entry>& HisCache(const CodePeriod& key, std::mutex*& lock);
  // How many bars a history request asks for, and from where, given the disk cache; false when nothing
  // is to be sent (the chart is told `notice` when the cache already holds enough). Past 6,000 bars
  // the count is `cap` minus the bars held.
  struct HisPlan {
    int kind = 2;
    int number = 0;
    uint32_t end = 0;
  };
  bool PlanHisKLine(const CodePeriod& key, int count, std::map<CodePeriod, Entry>& cache, std::mutex& lock,
                    int notice, int cap, HisPlan& plan);
  uint16_t SendRequest106x(int packetType, long requester, const CodePeriod& key, int count, int endKind,
                           uint32_t start, uint32_t end, int serverType);
  bool ResolvePacket106x(int packetType, const QuoteRecvPacket* packet);
  uint64_t NextVersion() { return ++m_nVersion; }
  // A push that does not fit: every K-line subscription of the server type again, and broadcast 52.
  static void ResubscribeAfterMisfit(int serverType);
  bool GetKLineDataJoined(std::vector<tagQuoteKLine>& out, const CodePeriod& key,
                          std::vector<QuoteContinueItem>& items, bool special);

  // The HTTP pool and the request-number registries (UI thread). The pool owns its objects.
  int m_nHttpReqNo = 0;
  std::vector<std::unique_ptr<ReqHttpToJson>> m_httpObjects;
  std::vector<ReqHttpToJson*> m_vecFreeHttp, m_vecBusyHttp;
  std::map<int, vex::delegate<int(const rapidjson::Document&, const ReqInfo&)>> m_mapHttpCallback;
  std::map<int, ReqHttpToJson*> m_mapHttpObj;
  std::map<int, ReqInfo> m_mapHttpReqInfo;
  std::map<MarketCode, std::vector<HistorySamePeriodMonthInfo>> m_mapSamePeriodMonth;
  std::map<CodePeriod, int64_t> m_mapCustomLastTime;
  std::map<MarketCode, std::vector<tagQuoteKLine>> m_mapAssistKLine;
  std::map<MarketCode, bool> m_mapAssistKLineStale;
  std::map<MarketCode, std::vector<double>> m_mapAssistMLine;
  std::map<MarketCode, int> m_mapAssistMLineDecimal;
  std::map<MarketCode, int64_t> m_mapAssistMLineReqTime;
  std::mutex m_mtxTodayKLineStock;
  std::map<CodePeriod, Entry> m_mapTodayKLineStock;
  std::map<MarketCode, Entry> m_mapMLineStock;
  std::mutex m_mtxMLineStock, m_mtxTodayKLine;
  std::map<CodePeriod, Entry> m_mapTodayKLine;
  std::mutex m_mtxHisKLine;
  std::map<CodePeriod, Entry> m_mapHisKLine;
  std::mutex m_mtxHisKLineSeparate;
  std::map<CodePeriod, Entry> m_mapHisKLineSeparate;
  std::map<CodePeriod, bool> m_mapHisKLineStale;
  std::mutex m_mtxMLineHis;
  std::map<MarketCode, std::vector<std::vector<tagQuoteKLine>>> m_mapMLineHis;
  std::map<MarketCode, std::map<uint32_t, std::vector<tagQuoteKLine>>> m_mapTrendLine;
  std::map<TrendDayKey, tagQuoteKLine> m_mapTrendDayInfo;
  std::mutex m_mtxTrendLine;
  std::map<MarketCode, Entry> m_mapMLine;
  std::mutex m_mtxMLine;
  std::map<CodePeriod, std::list<long>> m_mapWait1027;
  std::map<CodePeriod, HisKLineReq> m_mapHisKLineReq;
  std::map<MarketCode, int> m_mapVerAssistMLine;
  std::map<MarketCode, std::vector<ContractCoressPeriod>> m_mapContractCrossPeriod;
  std::set<CodePeriod> m_setHisKLineAsked;
  std::map<uint16_t, CodePeriod> m_map1070Req;
  std::map<uint16_t, long> m_mapReqRequester;
  std::map<uint16_t, MarketCode> m_map1170ReqCode;
  std::map<MarketCode, uint16_t> m_map8103ReqID;
  std::map<uint16_t, MarketCode> m_mapTrendReqCode;
  std::map<MarketCode, uint32_t> m_mapMLineHisDate;
  std::vector<long> m_vecMainKLineContainer;  // UI thread
  std::map<CodePeriod, Req8542> m_map8542Req;
  // The futures link's multi-field decoders of 8103 and 8542, made on first use.
  std::unique_ptr<void, DecoderFree> m_pDecoder8103, m_pDecoder8542;
  // The overseas link's older decoders of 8103, 8104 and 8542, made on first use.
  std::unique_ptr<void, OlderDecoderFree> m_pDecoderOld8103, m_pDecoderOld8104, m_pDecoderOld8542;
  bool ResolveTodayOverseas(const QuoteRecvPacket* packet, std::unique_ptr<void, OlderDecoderFree>& decoder);

  uint32_t m_nReqCounter = 1024;
  std::atomic<uint64_t> m_nVersion{0};
};
