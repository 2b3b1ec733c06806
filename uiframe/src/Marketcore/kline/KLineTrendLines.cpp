// Trend lines (one trading day's minute line asked for by date: 1061, and 1115 for domestic stock
// varieties) and the multi-day minute chart's day slots filled by the same packets with the day number
// folded into the request id.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "ListCompressIf.h"
#include "Marketcore/BufferReader.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/KLineRecordConversions.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "quote/SubscriptionSend.h"

namespace {

void NoteMissing(const char* what) { NoteMissingNeighbourOnce(L"RequestKLineData", what); }

bool IsRegistered(uint16_t id) {
  const auto& f = GetRequestKLineNeighbours().isAnswerRegistered;
  if (!f) NoteMissing("answer notifier of the quote center (QuoteAnswerNotifier)");
  return f && f(id);
}

void NotifyAndForget(uint16_t id, long lParam) {
  const auto& f = GetRequestKLineNeighbours().notifyAndForget;
  if (f) f(id, lParam);
}

// The 1061/1115 body: kind, flag, inner version, 0, date, day number, market, counted code.
std::vector<uint8_t> TrendPacket(uint16_t packetType, uint16_t kind, uint8_t flag, const MarketCode& code, const std::string& sent,
                                 uint32_t date, int32_t day, int32_t headerId) {
  QuotePacketWriter w;
  w.U16(kind);
  w.U8(flag);
  w.I32(RequestKLineInnerVersion());
  w.U8(0);
  w.U32(date);
  w.I32(day);
  w.U32(code.market);
  w.CountedText(sent);
  return w.Finish(packetType, subscription::CenterWindow(), headerId);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Domestic volumes in shares become trading units of 100 shares for these codes.
void ApplyVolumeRule(const MarketCode& code, std::vector<tagQuoteKLine>& bars) {
  if (!QuoteCenter::IsInstanced()) return;
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
  if (!s) return;
  if (!(s->kind == 1 || s->kind == 5 || s->kind == 34 || code.market == 90 || code.market == 2 ||
        code.code == "800000" || code.code == "800001"))
    return;
  for (tagQuoteKLine& b : bars) b.volume /= 100;
}

// Prices of the trend answers arrive scaled by 10^d (the third price by 10^(d+1)).
void ScalePrices(std::vector<tagQuoteKLine>& bars, uint8_t places) {
  const double d = std::pow(10.0, std::min<int>(places, 9));
  for (tagQuoteKLine& b : bars) {
    b.open = static_cast<float>(b.open / d);
    b.high = static_cast<float>(b.high / d);
    b.low = static_cast<float>(b.low / d);
    b.close = static_cast<float>(b.close / d);
    b.settlement = static_cast<float>(b.settlement / d);
    b.average = static_cast<float>(b.average / (d * 10));
  }
}

}  // namespace

uint16_t CRequestKLineData::SendRequest1061(long requester, const MarketCode& code, uint32_t date, int32_t day) {
  if (code.code.empty()) return 0;
  std::string sent = code.code;
  // Market 115 takes the month without its decade digit.
  if (code.market == 115 && sent.size() > 4 && IsDigit(sent[sent.size() - 4])) sent.erase(sent.size() - 4, 1);
  const uint16_t id = NextRequestId();
  m_mapTrendReqCode[id] = code;
  subscription::Send(TrendPacket(1061, 4, 0, code, sent, date, day, id), 1061, id, QUOTE_SERVER_HISTORY);
  const auto& reg = GetRequestKLineNeighbours().registerAnswer;
  if (reg) reg(requester, 1061, id);
  else NoteMissing("answer notifier of the quote center (QuoteAnswerNotifier)");
  return id;
}

uint16_t CRequestKLineData::RequestQuoteMt_H(long, const MarketCode& code, uint32_t tradeDate, int32_t day) {
  if (!IsHaveCMEMarketRight(static_cast<uint8_t>(code.market))) return 0;
  // The day number rides in the low 8 bits of the header's request id.
  if (day < 1 || day > 255) return 0;
  {
    std::lock_guard<std::mutex> g(m_mtxMLineHis);
    const auto date = m_mapMLineHisDate.find(code);
    if (date == m_mapMLineHisDate.end()) {
      m_mapMLineHisDate[code] = tradeDate;
    } else if (date->second != tradeDate) {
      m_mapMLineHis.erase(code);
      date->second = tradeDate;
    }
    auto [it, added] = m_mapMLineHis.try_emplace(code);
    if (added) {
      it->second.resize(4);
    } else if (it->second.size() >= static_cast<size_t>(day)) {
      const auto& slot = it->second[static_cast<size_t>(day - 1)];
      if (!slot.empty() && slot.front().open > 0 && slot.front().close > 0) return 0;
    }
  }
  if (IsNeipanVariety(code.market)) {
    if (CCovertMarket::ConvertMarketToInt(code.code.c_str(), static_cast<char>(code.market)) == -1) return 0;
    const uint16_t id = NextRequestId();
    subscription::Send(TrendPacket(1115, 2, 0, code, code.code, tradeDate, day, id * 256 + day), 1115, id,
                       QUOTE_SERVER_HISTORY);
    return id;
  }
  const uint16_t id = NextRequestId();
  subscription::Send(TrendPacket(1061, 4, 1, code, code.code, tradeDate, day, id * 256 + day), 1061, id,
                     QUOTE_SERVER_HISTORY);
  return id;
}

bool CRequestKLineData::ResolvePacket1061(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength <= 0) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t unused = 0, places = 0;
  uint32_t date = 0, n = 0, r1 = 0, r2 = 0, market = 0;
  std::string code;
  if (!r.ReadUInt8(unused) || !r.ReadUInt32(date) || !r.ReadUInt32(n) || n == 0 || !r.ReadUInt8(places) ||
      !r.ReadUInt32(r1) || !r.ReadUInt32(r2) || !r.ReadUInt32(market) || !r.ReadString(code) || code.empty())
    return false;
  // 64-bit size arithmetic: a count the body cannot hold is refused before anything is allocated.
  if (static_cast<uint64_t>(n) * 80u > r.Remaining()) return false;
  const uint8_t* records = r.Current();
  MarketCode key(static_cast<uint16_t>(market & 0xFF), code);
  // A chart's answer carries its 16-bit id; a day-slot answer id * 256 + day number.
  const bool plainId = p->requestId >= 0 && p->requestId <= 0xFFFF;
  const uint16_t id = static_cast<uint16_t>(p->requestId);
  const auto asked = plainId ? m_mapTrendReqCode.find(id) : m_mapTrendReqCode.end();
  if (asked != m_mapTrendReqCode.end() && asked->second.market == key.market) key.code = asked->second.code;

  const double d = std::pow(10.0, std::min<int>(places, 9));
  std::vector<tagQuoteKLine> bars;
  bars.reserve(n);
  for (uint32_t i = 0; i < n; ++i) bars.push_back(BarFromMultiRecA(records + static_cast<size_t>(i) * 80));
  ScalePrices(bars, places);

  tagQuoteKLine day;
  day.open = bars[0].volume > 0 || bars.size() < 2 ? bars[0].open : bars[1].open;
  day.high = bars[0].high;
  day.low = bars[0].low;
  for (const tagQuoteKLine& b : bars) {
    day.high = std::max(day.high, b.high);
    day.low = std::min(day.low, b.low);
    day.volume += b.volume;
    day.amount += b.amount;
  }
  day.close = bars.back().close;
  day.openInterest = bars.back().openInterest;
  day.prevClose = static_cast<float>(r1 / d);
  day.prevSettlement = static_cast<float>(r2 / d);
  if (QuoteCenter::IsInstanced()) {
    std::vector<tagQuoteKLine> days;
    QuoteCenter::GetInstance()->GetKLineData(days, CodePeriod(key.market, 7, key.code));
    const auto at = std::lower_bound(days.begin(), days.end(), date, [](const tagQuoteKLine& b, uint32_t v) {
      return static_cast<uint32_t>(b.date) < v;
    });
    if (at != days.end() && static_cast<uint32_t>(at->date) == date) {
      day.open = at->open;
      day.high = at->high;
      day.low = at->low;
      day.close = at->close;
      day.settlement = at->settlement;
      day.volume = at->volume;
      day.amount = at->amount;
      day.prevClose = at->prevClose;
      day.prevSettlement = at->prevSettlement;
    }
  }
  {
    std::lock_guard<std::mutex> g(m_mtxTrendLine);
    m_mapTrendDayInfo[{key, date}] = day;
  }
  StoreTrendLine(key, date, bars);

  if (plainId && IsRegistered(id)) {
    NotifyAndForget(id, static_cast<long>(date));
    NotifyKLineQuote(CodePeriod(key.market, 0, key.code), 1061, static_cast<long>(date));
    return true;
  }
  const uint32_t full = static_cast<uint32_t>(p->requestId);
  const int k = static_cast<int>(full % 256);
  NotifyAndForget(static_cast<uint16_t>(full / 256), static_cast<long>(date));
  {
    std::lock_guard<std::mutex> g(m_mtxMLineHis);
    auto& slots = m_mapMLineHis[key];
    if (k >= 1 && slots.size() > static_cast<size_t>(k - 1)) slots[static_cast<size_t>(k - 1)] = std::move(bars);
  }
  NotifyKLineQuote(CodePeriod(key.market, 0, key.code), 1061, 0);
  return true;
}

// ---- domestic stock varieties: 1115 and its list-codec form 1015 ----

namespace {

// The common end of 1115 and 1015: the volume rule, the trend line, then the chart's notice or the
// multi-day chart's day slot (told with `slotLParam`).
bool FinishDomesticTrend(CRequestKLineData& k, const MarketCode& key, int32_t requestId, uint32_t date,
                         std::vector<tagQuoteKLine> bars, bool alignToOpen, long slotLParam) {
  ApplyVolumeRule(key, bars);
  k.StoreTrendLine(key, date, bars);
  const CodePeriod minute(key.market, 0, key.code);
  const bool plainId = requestId >= 0 && requestId <= 0xFFFF;
  if (plainId && IsRegistered(static_cast<uint16_t>(requestId))) {
    NotifyAndForget(static_cast<uint16_t>(requestId), static_cast<long>(date));
    NotifyKLineQuote(minute, 1015, static_cast<long>(date));
    return true;
  }
  if (!k.StoreDomesticDaySlot(key, requestId, date, std::move(bars), alignToOpen)) return false;
  NotifyKLineQuote(minute, 1015, slotLParam);
  return true;
}

}  // namespace

uint16_t CRequestKLineData::SendRequest1115(long requester, const MarketCode& code, uint32_t date, int32_t day) {
  if (code.code.empty()) return 0;
  const uint16_t id = NextRequestId();
  subscription::Send(TrendPacket(1115, 2, 0, code, code.code, date, day, id), 1115, id, QUOTE_SERVER_HISTORY);
  // The chart is told with 1015, the type of the list-codec answer that may come instead.
  const auto& reg = GetRequestKLineNeighbours().registerAnswer;
  if (reg) reg(requester, 1015, id);
  else NoteMissing("answer notifier of the quote center (QuoteAnswerNotifier)");
  return id;
}

bool CRequestKLineData::StoreDomesticDaySlot(const MarketCode& code, int32_t requestId, uint32_t date,
                                             std::vector<tagQuoteKLine> bars, bool alignToOpen) {
  const uint32_t full = static_cast<uint32_t>(requestId);
  const int k = static_cast<int>(full % 256);
  NotifyAndForget(static_cast<uint16_t>(full / 256), static_cast<long>(date));
  MarketPeriodInfo info;
  const bool quoted = QuoteCenter::IsInstanced() && QuoteCenter::GetInstance()->GetStock(code) != nullptr;
  const bool periods = quoted && MarketInfoV2::GetInstance()->GetMarketPeriod(info, code) != 0;
  {
    std::lock_guard<std::mutex> g(m_mtxMLineHis);
    const auto it = m_mapMLineHis.find(code);
    if (k < 1 || it == m_mapMLineHis.end() || it->second.size() <= static_cast<size_t>(k - 1) || !quoted || !periods)
      return false;
    const size_t total = static_cast<size_t>(std::max(info.totalMinutes, 0));
    std::vector<tagQuoteKLine>& slot = it->second[static_cast<size_t>(k - 1)];
    if (bars.size() <= total) {
      slot = std::move(bars);
    } else if (!alignToOpen || !IsNeipanVariety(code.market) || info.periods.empty()) {
      slot.assign(bars.end() - static_cast<std::ptrdiff_t>(total), bars.end());
    } else {
      // The bars before the session's first minute fold into it.
      const int32_t open = info.periods.front().startTime;
      uint64_t volume = 0, amount = 0;
      size_t at = 0;
      for (; at < bars.size(); ++at) {
        volume += bars[at].volume;
        amount += bars[at].amount;
        if (static_cast<uint32_t>(bars[at].date) % 10000 == static_cast<uint32_t>(open)) break;
      }
      if (at == bars.size()) {
        slot.clear();
      } else {
        slot.assign(bars.begin() + static_cast<std::ptrdiff_t>(at), bars.end());
        if (slot.front().volume == 0 && volume != 0) {
          slot.front().volume = volume;
          slot.front().amount = amount;
        }
      }
    }
  }
  return true;
}

bool CRequestKLineData::ResolvePacket1115(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 4) return false;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t places = 0;
  uint32_t date = 0, n = 0, unused = 0, market = 0;
  std::string code;
  if (!r.ReadUInt32(date) || !r.ReadUInt32(n) || !r.ReadUInt8(places) || !r.ReadUInt32(unused) ||
      !r.ReadUInt32(unused) || !r.ReadUInt32(market) || !r.ReadString(code) || code.empty())
    return false;
  if (static_cast<uint64_t>(n) * 80u > r.Remaining()) return false;
  const uint8_t* records = r.Current();
  const MarketCode key(static_cast<uint16_t>(market & 0xFF), code);
  std::vector<tagQuoteKLine> bars;
  bars.reserve(n);
  for (uint32_t i = 0; i < n; ++i) bars.push_back(BarFromMultiRecA(records + static_cast<size_t>(i) * 80));
  ScalePrices(bars, places);
  return FinishDomesticTrend(*this, key, p->requestId, date, std::move(bars), true, 0);
}

bool CRequestKLineData::ResolvePacket1015(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 12) return false;
  const auto* body = reinterpret_cast<const uint8_t*>(p->body);
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint32_t packed = 0, date = 0, length = 0;
  if (!r.ReadUInt32(packed) || !r.ReadUInt32(date) || !r.ReadUInt32(length) || length < 2 ||
      length > r.Remaining() || length > static_cast<uint32_t>(INT32_MAX))
    return false;
  char text[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(packed, text, kind) == -1) return false;
  const MarketCode key(static_cast<uint8_t>(kind), std::string(text, strnlen(text, sizeof text)));
  std::vector<tagQuoteKLine> bars;
  {
    // The codec throws on malformed data; such an answer is dropped whole.
    std::unique_ptr<CListCompressIf, void (*)(CListCompressIf*)> codec(CListCompressIf::CreateInstance(),
                                                                         CListCompressIf::FreeInstance);
    SRawGroup* groups = nullptr;
    int count = 0;
    try {
      if (!codec || !codec->UncompressKLineGroups(reinterpret_cast<const char*>(body + 12),
                                                  static_cast<int>(length), &groups, &count) ||
          count < 1 || !groups)
        return false;
      BarsFromKLineRecs(bars, groups[0]);
    } catch (...) {
      NoteUndecodableAnswer(p->serverType, 1015);
      return false;
    }
  }
  return FinishDomesticTrend(*this, key, p->requestId, date, std::move(bars), false, static_cast<long>(date));
}

bool CRequestKLineData::ResolveTrendLineError(const QuoteRecvError& error) {
  const auto& post = GetRequestKLineNeighbours().postNoDataToMultiChart;
  if (post) post(error.errorKind);
  else NoteMissing("no-data notice of the multi-chart dialog (CTradeCoperation::PostNoDataMessageToMChart)");
  return true;
}
