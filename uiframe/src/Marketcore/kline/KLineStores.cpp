// The stores the K-line answers write through, and the hooks that put the class behind the quote
// center's K-line accessors.
#include <utility>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenterKline.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/TrendRequestWaiters.h"
#include "Marketcore/RequestKLineData.h"
#include "center/KLineSource.h"

void CRequestKLineData::StoreTodayBars(const CodePeriod& key, std::vector<tagQuoteKLine> bars) {
  const bool stock = IsNeipanVariety(key.market);
  std::lock_guard<std::mutex> g(stock ? m_mtxTodayKLineStock : m_mtxTodayKLine);
  Entry& e = (stock ? m_mapTodayKLineStock : m_mapTodayKLine)[key];
  e.market = key.market;
  e.code = key.code;
  e.bars = std::move(bars);
  e.version = NextVersion();
}

void CRequestKLineData::StoreMLine(const MarketCode& code, std::vector<tagQuoteKLine> bars) {
  const bool stock = IsNeipanVariety(code.market);
  std::lock_guard<std::mutex> g(stock ? m_mtxMLineStock : m_mtxMLine);
  Entry& e = (stock ? m_mapMLineStock : m_mapMLine)[code];
  e.market = code.market;
  e.code = code.code;
  e.bars = std::move(bars);
  e.version = NextVersion();
}

void CRequestKLineData::StoreTrendLine(const MarketCode& code, unsigned date, std::vector<tagQuoteKLine> bars) {
  std::lock_guard<std::mutex> g(m_mtxTrendLine);
  m_mapTrendLine[code][date] = std::move(bars);
}

void CRequestKLineData::StoreMLineHisDay(const MarketCode& code, int slot, std::vector<tagQuoteKLine> bars) {
  if (slot < 0 || slot >= 64) return;
  std::lock_guard<std::mutex> g(m_mtxMLineHis);
  auto& slots = m_mapMLineHis[code];
  if (slots.size() <= static_cast<size_t>(slot)) slots.resize(static_cast<size_t>(slot) + 1);
  slots[static_cast<size_t>(slot)] = std::move(bars);
}

void CRequestKLineData::Store1070Info(const MarketCode& code, std::vector<HistorySamePeriodMonthInfo> list) {
  m_mapSamePeriodMonth[code] = std::move(list);
}

void CRequestKLineData::StoreCrossPeriodList(const MarketCode& code, std::vector<ContractCoressPeriod> list) {
  m_mapContractCrossPeriod[code] = std::move(list);
}

void CRequestKLineData::StoreCustomLastTime(const CodePeriod& key, int64_t full) { m_mapCustomLastTime[key] = full; }

namespace {
CRequestKLineData* K() { return CRequestKLineData::GetInstance(); }

// Fills only what no stand-in has taken.
template <class F, class L>
void Fill(F& slot, L&& fn) {
  if (!slot) slot = std::forward<L>(fn);
}

}  // namespace

void InstallKLineRequestHooks() {
  center::KLineSourceHooks& h = center::GetKLineSourceHooks();
  Fill(h.merged, [](std::vector<tagQuoteKLine>& out, const CodePeriod& cp, std::vector<QuoteContinueItem>& items) {
    return K()->GetKLineData(out, cp, items);
  });
  Fill(h.specialStockPeriod, [](std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
    return K()->GetKLineDataSpecialProcessStockPeriod(out, cp);
  });
  Fill(h.history, [](std::vector<tagQuoteKLine>& out, const CodePeriod& cp) { return K()->GetKLineData_H(out, cp); });
  Fill(h.today, [](std::vector<tagQuoteKLine>& out, const CodePeriod& cp) { return K()->GetKLineData_T(out, cp); });
  Fill(h.minuteLine, [](std::vector<tagQuoteKLine>& out, const MarketCode& c) { return K()->GetMLineData(out, c); });
  Fill(h.minuteHistory, [](std::vector<tagQuoteKLine>& out, std::vector<int>& counts, const MarketCode& c, int days) {
    return K()->GetMLineData_H(out, counts, c, days);
  });
  Fill(h.has, [](const CodePeriod& cp) { return K()->HasKLineData(cp); });
  Fill(h.hasMinute, [](const MarketCode& c, int day) { return K()->HasMLineData_H(c, day); });
  Fill(h.initMinuteHistory, [](const MarketCode& c, int bars) { return K()->InitMLineData_H(c, bars); });
  Fill(h.trend, [](std::vector<tagQuoteKLine>& out, const MarketCode& c, unsigned date) {
    return K()->GetTrendLine(out, c, date);
  });
  Fill(h.trendDay, [](const MarketCode& c, unsigned date, tagQuoteKLine& out) {
    return K()->GetTrendDayInfo(c, date, out);
  });
  Fill(h.currentTime, [](const MarketCode& c) { return K()->GetKLineCurrentTime(c); });
  Fill(h.info1070, [](const MarketCode& c) { return K()->Get1070HistoryDayKLineInfo(c); });
  Fill(h.crossPeriods, [](const MarketCode& c) -> std::vector<ContractCoressPeriod>& {
    return K()->GetContractCrossPeriodList(c);
  });
  Fill(h.assistKLine, [](std::vector<tagQuoteKLine>& out, const MarketCode& c) { return K()->GetAssistKLineData(out, c); });
  Fill(h.assistMinuteVersion, [](const MarketCode& c) { return static_cast<int32_t>(K()->GetAssistMLineDataVersion(c)); });
  Fill(h.assistMinute, [](std::vector<double>& out, int32_t& divisor, const MarketCode& c) {
    int scale = 1;
    if (!K()->GetAssistMLineData(out, c)) return false;
    divisor = K()->GetAssistMLineScale(c, &scale) ? scale : 1;
    return true;
  });
  Fill(h.trendError, [](const QuoteRecvError& e) { K()->ResolveTrendLineError(e); });
  // The cache files name and delete by the same continuation rule and linked contracts.
  KLineCacheNeighbours& cache = GetKLineCacheNeighbours();
  Fill(cache.historyContinuation, [](const MarketCode& c) {
    return K()->IsHisKLineSeparate(CodePeriod(c.market, 7, c.code));
  });
  Fill(cache.relatedContinuationCodes, [](const MarketCode& c) { return K()->GetLinkedCodes(c); });
  // Arrivals and misfits go to the chart windows' request registry.
  Fill(GetQuoteSubscriptionNeighbours().klineQuoteReceived, [](const CodePeriod& cp, int kind, long lParam) {
    QuoteCenterKline::GetInstance()->OnQuoteReceived(cp, kind, lParam);
  });
  RequestKLineNeighbours& n = GetRequestKLineNeighbours();
  Fill(n.registerAnswer, [](long requester, int type, uint16_t id) {
    TrendRequestWaiters::GetInstance()->Add(static_cast<int32_t>(requester), type, id);
  });
  Fill(n.isAnswerRegistered, [](uint16_t id) { return TrendRequestWaiters::GetInstance()->Contains(id); });
  Fill(n.notifyAndForget, [](uint16_t id, long lParam) { TrendRequestWaiters::GetInstance()->NotifyAndRemove(id, lParam); });
  Fill(n.cancelAndReRequest, [](int serverType, bool deleteCache) {
    QuoteCenterKline::GetInstance()->CancelAndReRequest(static_cast<QUOTE_TRANS_SERVER_TYPE>(serverType), deleteCache);
  });
}

void UninstallKLineRequestHooks() {
  center::GetKLineSourceHooks() = {};
  GetKLineCacheNeighbours().historyContinuation = nullptr;
  GetKLineCacheNeighbours().relatedContinuationCodes = nullptr;
}
