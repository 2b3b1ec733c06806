// The K-line request class's registries: history bookkeeping, assist-line versions and throttles, the
// choice of history cache, the removal of a code and the trading-day change.
#include <algorithm>
#include <ctime>
#include <memory>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/TradeLog.h"
#include "win/codepage.h"

namespace {

std::unique_ptr<CRequestKLineData>& Slot() {
  static std::unique_ptr<CRequestKLineData> instance;
  return instance;
}

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"RequestKLineData", what); }

std::wstring Wide(const std::string& code) { return win::MultiByteToWide(code, 936); }

// The standard periods, in the order removal walks them.
constexpr int kStandardPeriods[] = {1, 100, 2, 101, 3, 4, 5, 6, 102, 103, 7, 8, 9, 10, 12};

template <class Map>
void EraseCodeKeys(Map& map, const MarketCode& code) {
  for (auto it = map.lower_bound(CodePeriod(code.market, INT32_MIN, code.code));
       it != map.end() && it->first.market == code.market && it->first.code == code.code;)
    it = map.erase(it);
}

// Which markets a trading-day change of a server type marks stale.
bool MarketOfServer(int serverType, uint16_t market) {
  switch (serverType) {
    case QUOTE_SERVER_NEIPAN: return IsNeipanVariety(market);
    case QUOTE_SERVER_DERURIR: return IsDeruriRerverVariety(market);
    case QUOTE_SERVER_MDS: return !IsNeipanVariety(market) && !IsDeruriRerverVariety(market);
    default: return false;
  }
}

}  // namespace

RequestKLineNeighbours& GetRequestKLineNeighbours() {
  static RequestKLineNeighbours n;
  return n;
}

int32_t RequestKLineInnerVersion() {
  const auto& f = GetRequestKLineNeighbours().innerVersion;
  if (!f) NoteMissing("client inner version (DERURIR::GetInnerVersion)");
  return f ? f() : 0;
}

CRequestKLineData* CRequestKLineData::GetInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new CRequestKLineData());
  return slot.get();
}

void CRequestKLineData::ResetForTest() { Slot().reset(new CRequestKLineData()); }

// ---- history bookkeeping ----

bool CRequestKLineData::IsReqHistoryKLineEnd(const CodePeriod& key) {
  const auto it = m_mapHisKLineReq.find(key);
  if (it == m_mapHisKLineReq.end()) return false;
  if (it->second.bEnd && DebugLogOpen())
    TradeLogF(L"IsReqHistoryKLineEnd %s: period:%d, num:%d", Wide(key.code).c_str(), key.period,
              it->second.nReqNum);
  return it->second.bEnd;
}

void CRequestKLineData::RecordHisKLineReq(const CodePeriod& key, int nReqID, long hRequester, int nReqNum) {
  m_mapHisKLineReq[key] = HisKLineReq{nReqID, nReqNum, hRequester, false};
}

void CRequestKLineData::CalHistoryKLineEnd(const CodePeriod& key, int nReqID, int nRetNum) {
  const auto it = m_mapHisKLineReq.find(key);
  if (it == m_mapHisKLineReq.end()) return;
  HisKLineReq& r = it->second;
  if (DebugLogOpen())
    TradeLogF(L"CalHistoryKLineEnd %s: period:%d, req num:%d, ret num:%d", Wide(key.code).c_str(), key.period,
              r.nReqNum, nRetNum);
  // Ids travel as 16 bits in the answers; compare them as such.
  if (static_cast<uint16_t>(r.nReqID) != static_cast<uint16_t>(nReqID) || r.nReqNum <= nRetNum || r.bEnd) return;
  r.bEnd = true;
  const long requester = r.hRequester;
  const unsigned count = static_cast<unsigned>(r.nReqNum);
  if (QuoteCenter::IsInstanced())
    QuoteCenter::GetInstance()->RequestQuoteKLine_H(requester, key, true, count);
}

// ---- assist lines and lists ----

void CRequestKLineData::BumpAssistMLineVersion(const MarketCode& code) {
  auto [it, added] = m_mapVerAssistMLine.try_emplace(code, 1);
  if (added) return;
  if (++it->second > 999998) it->second = 1;
}

long CRequestKLineData::GetAssistMLineDataVersion(const MarketCode& code) const {
  const auto it = m_mapVerAssistMLine.find(code);
  return it == m_mapVerAssistMLine.end() ? 0 : it->second;
}

bool CRequestKLineData::NeedAssistKLine(const MarketCode& code) {
  if (m_mapAssistKLineStale[code]) return true;
  return m_mapAssistKLine.find(code) == m_mapAssistKLine.end();
}

bool CRequestKLineData::HasAssistMLineDecimal(const MarketCode& code) const {
  return m_mapAssistMLineDecimal.count(code) != 0;
}

bool CRequestKLineData::AllowAssistMLineRequest(const MarketCode& code) {
  const auto& clock = GetRequestKLineNeighbours().nowSeconds;
  const int64_t now = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
  const auto it = m_mapAssistMLineReqTime.find(code);
  if (it != m_mapAssistMLineReqTime.end() && (now - it->second < 6)) return false;
  m_mapAssistMLineReqTime[code] = now;
  return true;
}

bool CRequestKLineData::Need1070Info(const MarketCode& code) const {
  return IsFutureTradeMarket(code.market) && m_mapSamePeriodMonth.find(code) == m_mapSamePeriodMonth.end();
}

bool CRequestKLineData::NeedCrossPeriodList(const MarketCode& code) const {
  if (!IsFutureTradeMarket(code.market)) return false;
  const auto& continuous = GetRequestKLineNeighbours().isMainOrSubMainContinuous;
  if (!continuous) {
    NoteMissing("continuous-contract check (TradeCom::IsCodeMainOrSubMainContinuous)");
    return false;
  }
  return continuous(code) && m_mapContractCrossPeriod.find(code) == m_mapContractCrossPeriod.end();
}

bool CRequestKLineData::IsHisKLineSeparate(const CodePeriod& key) const {
  if (key.period < 7 || key.period > 12 || !IsFutureTradeMarket(key.market)) return false;
  const RequestKLineNeighbours& n = GetRequestKLineNeighbours();
  if (!n.supportHistoryContinue || !n.isMainOrSubMainContinuous) {
    NoteMissing("history continuation (trade server manager, continuous-code check)");
    return false;
  }
  return n.supportHistoryContinue() && !n.isMainOrSubMainContinuous(MarketCode(key.market, key.code));
}

std::vector<MarketCode> CRequestKLineData::GetLinkedCodes(const MarketCode& code) const {
  std::vector<MarketCode> out;
  const auto it = m_mapSamePeriodMonth.find(code);
  if (it == m_mapSamePeriodMonth.end()) return out;
  for (const HistorySamePeriodMonthInfo& i : it->second)
    if (i.market != code.market || i.code != code.code) out.emplace_back(i.market, i.code);
  return out;
}

// ---- removal, trading-day change, reset ----

void CRequestKLineData::SetMainKLineContainerID(long id) {
  if (!IsMainKLineContainer(id)) m_vecMainKLineContainer.push_back(id);
}

bool CRequestKLineData::IsMainKLineContainer(long id) const {
  return std::find(m_vecMainKLineContainer.begin(), m_vecMainKLineContainer.end(), id) !=
         m_vecMainKLineContainer.end();
}

bool CRequestKLineData::DeleteKLineData(const MarketCode& code) {
  CKLineData::GetInstance()->DeleteKLineData(code);
  {
    std::lock_guard<std::mutex> g(m_mtxMLine);
    m_mapMLine.erase(code);
  }
  {
    std::lock_guard<std::mutex> g(m_mtxTrendLine);
    m_mapTrendLine.erase(code);
    for (auto it = m_mapTrendDayInfo.lower_bound({code, 0});
         it != m_mapTrendDayInfo.end() && it->first.first == code;)
      it = m_mapTrendDayInfo.erase(it);
  }
  {
    std::lock_guard<std::mutex> g(m_mtxMLineHis);
    m_mapMLineHis.erase(code);
  }
  {
    std::lock_guard<std::mutex> g(m_mtxHisKLine);
    for (int p : kStandardPeriods) m_mapHisKLine.erase(CodePeriod(code.market, p, code.code));
  }
  {
    std::lock_guard<std::mutex> g(m_mtxHisKLineSeparate);
    for (int p : kStandardPeriods) m_mapHisKLineSeparate.erase(CodePeriod(code.market, p, code.code));
  }
  if (IsNeipanVariety(code.market)) {
    {
      std::lock_guard<std::mutex> g(m_mtxTodayKLineStock);
      for (int p : kStandardPeriods) {
        m_mapTodayKLineStock.erase(CodePeriod(code.market, p, code.code));
        m_mapHisKLineReq.erase(CodePeriod(code.market, p, code.code));
      }
    }
    std::lock_guard<std::mutex> g(m_mtxMLineStock);
    m_mapMLineStock.erase(code);
  } else {
    std::lock_guard<std::mutex> g(m_mtxTodayKLine);
    for (int p : kStandardPeriods) {
      m_mapTodayKLine.erase(CodePeriod(code.market, p, code.code));
      m_mapHisKLineReq.erase(CodePeriod(code.market, p, code.code));
    }
  }
  m_mapContractCrossPeriod.erase(code);
  m_mapSamePeriodMonth.erase(code);
  // The asked-for set would otherwise only grow; the stale flags of a removed code go with it too.
  for (int p : kStandardPeriods) {
    m_setHisKLineAsked.erase(CodePeriod(code.market, p, code.code));
    m_mapHisKLineStale.erase(CodePeriod(code.market, p, code.code));
  }
  return true;
}

void CRequestKLineData::SetTradeDayChange(int serverType) {
  for (auto& [key, stale] : m_mapHisKLineStale)
    if (MarketOfServer(serverType, key.market)) stale = true;
  for (auto& [code, stale] : m_mapAssistKLineStale)
    if (MarketOfServer(serverType, code.market)) stale = true;
}

void CRequestKLineData::ResetKLineData(int serverType) {
  const int t = serverType;
  m_mapHisKLineReq.clear();
  m_mapWait1027.clear();
  // The markets a reset of this server type drops from the caches shared by every market.
  const auto drops = [t](uint16_t market) {
    switch (t) {
      case 0: return true;
      case QUOTE_SERVER_NEIPAN: return IsNeipanVariety(market);
      case QUOTE_SERVER_DERURIR: return IsDeruriRerverVariety(market);
      case QUOTE_SERVER_MDS: return !IsNeipanVariety(market) && !IsDeruriRerverVariety(market);
      default: return false;
    }
  };
  const auto dropIf = [](auto& map, auto pred) {
    for (auto it = map.begin(); it != map.end();) it = pred(it->first.market) ? map.erase(it) : std::next(it);
  };
  if (t == QUOTE_SERVER_NEIPAN) {
    std::lock_guard<std::mutex> g(m_mtxTodayKLineStock);
    m_mapTodayKLineStock.clear();
  }
  {
    std::lock_guard<std::mutex> g(m_mtxTodayKLine);
    // Domestic varieties are not in this cache: a reset of server type 4 leaves it alone.
    if (t != QUOTE_SERVER_NEIPAN) dropIf(m_mapTodayKLine, drops);
  }
  {
    std::lock_guard<std::mutex> g(m_mtxHisKLine);
    dropIf(m_mapHisKLine, drops);
  }
  if (t == QUOTE_SERVER_DERURIR) {
    std::lock_guard<std::mutex> g(m_mtxHisKLineSeparate);
    dropIf(m_mapHisKLineSeparate, drops);
  }
  {
    std::lock_guard<std::mutex> g(m_mtxMLine);
    dropIf(m_mapMLine, drops);
  }
  {
    std::lock_guard<std::mutex> g(m_mtxMLineHis);
    dropIf(m_mapMLineHis, drops);
  }
  if (t == QUOTE_SERVER_NEIPAN) {
    std::lock_guard<std::mutex> g(m_mtxMLineStock);
    m_mapMLineStock.clear();
  }
  if (t == QUOTE_SERVER_DERURIR) {
    m_mapContractCrossPeriod.clear();
    m_mapSamePeriodMonth.clear();
    m_pDecoder8103.reset();
    m_pDecoder8542.reset();
  }
  if (t == QUOTE_SERVER_MDS) {
    m_pDecoderOld8103.reset();
    m_pDecoderOld8104.reset();
    m_pDecoderOld8542.reset();
  }
}
