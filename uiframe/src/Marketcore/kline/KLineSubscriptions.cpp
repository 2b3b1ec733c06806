// Today's bars (8542, 8104) and minute lines (8103) by subscription on the futures and overseas links: the
// subscribe packets, the pushes decoded by the multi-field decoders, and the merges that detect a push that
// does not fit.
#include <cstring>

#include "Marketcore/KLineRecordConversions.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/OlderMultiDecoder.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/TradeLog.h"
#include "MultiCompressIf.h"
#include "dict/LittleEndian.h"
#include "quote/SubscriptionSend.h"
#include "win/codepage.h"

using domestic_derurir::CMultiCompressIf;
using domestic_derurir::SRawMultiRtMin;

namespace {

// One item of an 8103 or 8542 answer.
struct Item {
  uint16_t market = 0;
  std::string code;
  int32_t series = 0;
  int period = 0;
  bool replace = false;
  int32_t index = 0;
  const char* data = nullptr;
  int32_t length = 0;
};

int32_t I32(const unsigned char* p) { return le::Get<int32_t>(p); }

// Reads the item at `at`; false when its head or data reaches past the body.
bool ReadItem(const unsigned char* body, size_t size, size_t& at, bool today, Item& item) {
  const size_t head = today ? 31 : 29;
  if (size < head || at > size - head) return false;
  const unsigned char* p = body + at;
  item.market = p[0];
  const char* code = reinterpret_cast<const char*>(p + 1);
  item.code.assign(code, strnlen(code, 16));
  item.series = I32(p + 17);
  if (today) {
    item.period = p[21];
    item.replace = p[22] != 0;
    item.index = I32(p + 23);
    item.length = I32(p + 27);
  } else {
    item.index = I32(p + 21);
    item.length = I32(p + 25);
  }
  if (item.length < 0 || static_cast<uint64_t>(item.length) > size - at - head) return false;
  item.data = reinterpret_cast<const char*>(p + head);
  at += head + static_cast<size_t>(item.length);
  return true;
}

CMultiCompressIf* Decoder(std::unique_ptr<void, CRequestKLineData::DecoderFree>& slot) {
  if (!slot) {
    const uint16_t version =
        QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetZdxVersion(QUOTE_SERVER_DERURIR) : 0;
    slot.reset(CMultiCompressIf::CreateInstance(version));
  }
  return static_cast<CMultiCompressIf*>(slot.get());
}

bool DecodeBars(CMultiCompressIf* d, const Item& item, std::vector<tagQuoteKLine>& bars) {
  bars.clear();
  if (item.length < 1) return true;
  SRawMultiRtMin* records = nullptr;
  int count = 0;
  if (!d || !d->UncompressSRawMultiRtMinArray(item.data, item.length, &records, &count) || count < 0 ||
      (count > 0 && !records))
    return false;
  static_assert(sizeof(SRawMultiRtMin) == 92);
  bars.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) bars.push_back(BarFromMultiRecB(reinterpret_cast<const uint8_t*>(&records[i])));
  return true;
}

void* OlderDecoder(std::unique_ptr<void, CRequestKLineData::OlderDecoderFree>& slot) {
  if (!slot) {
    const uint16_t version =
        QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetZdxVersion(QUOTE_SERVER_MDS) : 0;
    slot.reset(zdx_older::createInterfaceWithVersion(version));
  }
  return slot.get();
}

bool DecodeOlderBars(void* d, const Item& item, std::vector<tagQuoteKLine>& bars) {
  bars.clear();
  if (item.length < 1) return true;
  zdx_older::SRawMultiRtMin* records = nullptr;
  int count = 0;
  if (!d || !zdx_older::uncompressSRawMultiRtMinArray(d, item.data, item.length, &records, &count) || count < 0 ||
      (count > 0 && !records))
    return false;
  bars.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) bars.push_back(BarFromMultiRecA(reinterpret_cast<const uint8_t*>(&records[i])));
  return true;
}

// The overseas link's market of a code the terminal subscribed under another number.
MarketCode OverseasSubscribed(const MarketCode& c) {
  if (IsUseTOCOMMarketRealTimeQuote() && IsTOCOMMarket(c.market)) return ConvertTOCOMMarket2RealTimeMarket(c);
  if (IsUseHkMarketDelayQuote()) return ConvertHkMarket2DelayMarket(c);
  return c;
}

// The first and newest bars of an overseas item, when the debug log is open.
void DebugBarLines(const wchar_t* tag, const Item& item, const std::vector<tagQuoteKLine>& bars) {
  if (bars.empty() || !DebugLogOpen()) return;
  const std::wstring code = win::MultiByteToWide(item.code, 936);
  if (bars.size() >= 2)
    TradeLogF((std::wstring(L"[") + tag + L" first k]%s: indexID:%d, time:%u, price:%f").c_str(), code.c_str(),
              item.index, static_cast<unsigned>(bars.front().date), static_cast<double>(bars.front().close));
  TradeLogF((std::wstring(L"[") + tag + L"]%s: indexID:%d, size:%d, time:%u, price:%f").c_str(), code.c_str(),
            item.index, static_cast<int>(bars.size()), static_cast<unsigned>(bars.back().date),
            static_cast<double>(bars.back().close));
}

}  // namespace

void CRequestKLineData::OlderDecoderFree::operator()(void* d) const { zdx_older::freeInterface(d); }

void CRequestKLineData::ResubscribeAfterMisfit(int serverType) {
  const auto& again = GetRequestKLineNeighbours().cancelAndReRequest;
  if (again) again(serverType, true);
  else NoteMissingNeighbourOnce(L"RequestKLineData", "K-line subscriptions of the quote center (CancelAndReRequest)");
  if (QuoteCenter::IsInstanced()) QuoteCenter::GetInstance()->PostBroadcastCommand(52, 0);
}

void CRequestKLineData::DecoderFree::operator()(void* d) const {
  CMultiCompressIf::FreeInstance(static_cast<CMultiCompressIf*>(d));
}

uint16_t CRequestKLineData::SendRequest8542(long subscriber, const CodePeriod& requested, uint8_t flag, int wanted) {
  if (!IsDeruriRerverVariety(requested.market)) return 0;
  const CodePeriod key(requested.market, GetTodayKLinePeriodType(requested.period), requested.code);
  const uint16_t id = NextRequestId();
  bool refer = false;
  uint64_t timeField = 0;
  uint32_t number = 0;
  Req8542& req = m_map8542Req[key];
  req.reqId = id;
  req.wanted = wanted;
  if (key.period >= 1 && key.period <= 103) req.minute = true;
  {
    std::lock_guard<std::mutex> g(m_mtxTodayKLine);
    auto [it, added] = m_mapTodayKLine.try_emplace(key);
    Entry& e = it->second;
    if (added) {
      e.market = key.market;
      e.code = key.code;
      e.state = 1;
    }
    e.reqId = id;
    if (req.minute) {
      refer = e.bars.size() > 2;
      timeField = refer ? e.bars.back().stamp % 1000000000000ull : 100000;
      number = refer ? 100000 : 0;
    } else if (req.hasBars && !e.bars.empty()) {
      refer = true;
      timeField = e.bars.front().stamp % 1000000000000ull;
      number = static_cast<uint32_t>(wanted);
    } else {
      timeField = static_cast<uint64_t>(static_cast<int64_t>(wanted));
    }
  }
  QuotePacketWriter w;
  w.U8(flag);
  w.U32(1);
  w.U32(1);
  w.U32(static_cast<uint32_t>(subscriber));
  w.U32(1);
  w.U8(static_cast<uint8_t>(key.market));
  w.FixedText(key.code, 16, 16);
  w.U8(static_cast<uint8_t>(key.period));
  w.U8(refer ? 1 : 0);
  w.U32(static_cast<uint32_t>(timeField));
  w.U32(static_cast<uint32_t>(timeField >> 32));
  w.U32(number);
  subscription::Send(w.Finish(8542, subscription::CenterWindow(), id), 8542, flag ? id : 0, QUOTE_SERVER_DERURIR);
  return id;
}

uint16_t CRequestKLineData::SendRequest8103(long subscriber, const std::vector<MarketCode>& codes, uint8_t flag) {
  const uint16_t id = NextRequestId();
  if (flag)
    for (const MarketCode& c : codes) m_map8103ReqID[c] = id;
  std::vector<MarketCode> futures, others;
  for (const MarketCode& c : codes) {
    if (IsDeruriRerverVariety(c.market)) {
      futures.push_back(c);
    } else if (IsHaveCMEMarketRight(static_cast<uint8_t>(c.market))) {
      others.push_back(OverseasSubscribed(c));
    }
  }
  const auto send = [&](const std::vector<MarketCode>& list, int server) {
    if (list.empty()) return;
    QuotePacketWriter w;
    w.U8(flag);
    w.U32(1);
    w.U32(1);
    w.U32(static_cast<uint32_t>(subscriber));
    w.U32(static_cast<uint32_t>(list.size()));
    for (const MarketCode& c : list) {
      if (c.code.size() > 16) continue;
      int32_t series = 0, index = 0;
      {
        std::lock_guard<std::mutex> g(m_mtxMLine);
        const auto it = m_mapMLine.find(c);
        if (it != m_mapMLine.end() && !it->second.bars.empty()) {
          series = it->second.series;
          index = static_cast<int32_t>(it->second.bars.size()) - 1;
        }
      }
      w.U8(static_cast<uint8_t>(c.market));
      w.FixedText(c.code, 16, 16);
      w.I32(series);
      w.I32(index);
    }
    subscription::Send(w.Finish(8103, subscription::CenterWindow(), id), 8103, flag ? id : 0, server);
  };
  send(futures, QUOTE_SERVER_DERURIR);
  send(others, QUOTE_SERVER_MDS);
  return id;
}

bool CRequestKLineData::MergeMLineByIndex(const MarketCode& code, int32_t series, int32_t index,
                                          std::vector<tagQuoteKLine> bars) {
  std::lock_guard<std::mutex> g(m_mtxMLine);
  auto [it, added] = m_mapMLine.try_emplace(code);
  Entry& e = it->second;
  e.version = NextVersion();
  if (added || e.series != series) {
    e.market = code.market;
    e.code = code.code;
    e.series = series;
    e.bars = std::move(bars);
    return true;
  }
  const int32_t held = static_cast<int32_t>(std::min<size_t>(e.bars.size(), INT32_MAX));
  if (index < 0 && !bars.empty()) {
    TradeLogF(L"[vecTrend m] index error : %d", index);
    return false;
  }
  if (index > held) {
    TradeLogF(L"[vecTrend m] index error : %d , size: %d", index, held);
    return false;
  }
  if (index <= 0) {
    e.bars = std::move(bars);
    return true;
  }
  if (bars.empty()) {
    TradeLogF(L"[vecTrend m] data empty index : %d , size: %d", index, held);
    return false;
  }
  if (e.bars.empty()) {
    e.bars = std::move(bars);
    return true;
  }
  const uint64_t first = bars.front().stamp;
  size_t keep = e.bars.size();
  while (keep > 0 && e.bars[keep - 1].stamp >= first) --keep;
  if (keep == 0) return true;  // no held bar is older: nothing changes
  e.bars.resize(keep);
  e.bars.insert(e.bars.end(), bars.begin(), bars.end());
  return true;
}

bool CRequestKLineData::MergeTodayByFullTime(const CodePeriod& key, bool replace, std::vector<tagQuoteKLine> bars) {
  std::lock_guard<std::mutex> g(m_mtxTodayKLine);
  const auto it = m_mapTodayKLine.find(key);
  if (it == m_mapTodayKLine.end()) return false;
  std::vector<tagQuoteKLine>& held = it->second.bars;
  it->second.version = NextVersion();
  if (replace || held.empty()) {
    held = std::move(bars);
    return true;
  }
  if (bars.empty()) return true;
  if (bars.size() == 1) {
    const tagQuoteKLine& b = bars[0];
    if (b.stamp == held.back().stamp) held.back() = b;
    else if (b.stamp > held.back().stamp) held.push_back(b);
    else if (b.stamp < held.front().stamp) held.insert(held.begin(), b);
    else if (b.stamp == held.front().stamp) held.front() = b;
    return true;
  }
  const int first = FindBarByFullTime(held, static_cast<int64_t>(bars.front().stamp));
  const int last = FindBarByFullTime(held, static_cast<int64_t>(bars.back().stamp));
  if (first < 0 && last < 0) {
    held = std::move(bars);
  } else if (first < 0) {
    held.erase(held.begin(), held.begin() + last + 1);
    held.insert(held.begin(), bars.begin(), bars.end());
  } else if (last < 0) {
    held.resize(static_cast<size_t>(first));
    held.insert(held.end(), bars.begin(), bars.end());
  } else if (static_cast<size_t>(last) + 1 == held.size()) {
    held.back() = bars.back();
  }
  return true;
}

bool CRequestKLineData::ResolvePacket8542(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 4) return false;
  if (p->serverType == QUOTE_SERVER_MDS) return ResolveTodayOverseas(p, m_pDecoderOld8542);
  if (p->serverType != QUOTE_SERVER_DERURIR) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const size_t size = static_cast<size_t>(p->bodyLength);
  const int32_t count = I32(body);
  if (count <= 0) return false;
  CMultiCompressIf* d = Decoder(m_pDecoder8542);
  size_t at = 4;
  std::vector<tagQuoteKLine> bars;
  for (int32_t i = 0; i < count; ++i) {
    Item item;
    if (!ReadItem(body, size, at, true, item) || !DecodeBars(d, item, bars)) return false;
    const CodePeriod key(item.market, item.period, item.code);
    const auto req = m_map8542Req.find(key);
    if (req != m_map8542Req.end() && !bars.empty()) {
      req->second.hasBars = true;
      if (static_cast<uint16_t>(req->second.reqId) == static_cast<uint16_t>(p->requestId) &&
          static_cast<int64_t>(bars.size()) < req->second.wanted)
        req->second.minute = true;
    }
    MergeTodayByFullTime(key, item.replace, std::move(bars));
    NotifyKLineQuote(key, 8542, 0);
  }
  return true;
}

bool CRequestKLineData::ResolvePacket8103(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 4) return false;
  const bool overseas = p->serverType == QUOTE_SERVER_MDS;
  if (!overseas && p->serverType != QUOTE_SERVER_DERURIR) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const size_t size = static_cast<size_t>(p->bodyLength);
  const int32_t count = I32(body);
  if (count <= 0) return false;
  CMultiCompressIf* d = overseas ? nullptr : Decoder(m_pDecoder8103);
  void* older = overseas ? OlderDecoder(m_pDecoderOld8103) : nullptr;
  size_t at = 4;
  bool broken = false;
  std::vector<tagQuoteKLine> bars;
  for (int32_t i = 0; i < count; ++i) {
    Item item;
    if (!ReadItem(body, size, at, false, item)) return false;
    if (!(overseas ? DecodeOlderBars(older, item, bars) : DecodeBars(d, item, bars))) return false;
    const MarketCode code(overseas ? ConvertTOCOMRealTimeMarket2DelayMarket(item.market) : item.market, item.code);
    bool matching = true;
    if (!bars.empty()) {
      const auto req = m_map8103ReqID.find(code);
      if (req == m_map8103ReqID.end() || req->second != static_cast<uint16_t>(p->requestId)) {
        TradeLogF(L"[vecTrend m] req not match");
        matching = false;
      }
    }
    if (overseas) DebugBarLines(L"8103", item, bars);
    if (!MergeMLineByIndex(code, item.series, item.index, std::move(bars)) && matching) broken = true;
    NotifyKLineQuote(CodePeriod(code.market, 0, code.code), 8103, 0);
  }
  if (broken) {
    if (!overseas) TradeLogF(L"[vecTrend m] data error ");
    ResubscribeAfterMisfit(p->serverType);
  }
  return true;
}

uint16_t CRequestKLineData::SendRequest8104(long subscriber, const std::vector<CodePeriod>& keys, uint8_t flag) {
  std::vector<CodePeriod> list;
  for (const CodePeriod& k : keys) {
    // Futures server varieties take their today's bars from 8542.
    if (IsNeipanVariety(k.market) || IsDeruriRerverVariety(k.market)) continue;
    if (!IsHaveCMEMarketRight(static_cast<uint8_t>(k.market))) continue;
    const MarketCode c = OverseasSubscribed(MarketCode(k.market, k.code));
    list.emplace_back(c.market, GetTodayKLinePeriodType(k.period), c.code);
  }
  if (list.empty()) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U8(flag);
  w.U32(1);
  w.U32(1);
  w.U32(static_cast<uint32_t>(subscriber));
  w.U32(static_cast<uint32_t>(list.size()));
  for (const CodePeriod& k : list) {
    if (k.code.size() > 16) continue;
    int32_t series = 0, index = 0;
    {
      std::lock_guard<std::mutex> g(m_mtxTodayKLine);
      const auto it = m_mapTodayKLine.find(k);
      if (it != m_mapTodayKLine.end() && !it->second.bars.empty()) {
        series = it->second.series;
        index = static_cast<int32_t>(it->second.bars.size()) - 1;
      }
    }
    w.U8(static_cast<uint8_t>(k.market));
    w.FixedText(k.code, 16, 16);
    w.I32(series);
    w.U16(static_cast<uint16_t>(k.period));
    w.I32(index);
  }
  subscription::Send(w.Finish(8104, subscription::CenterWindow(), id), 8104, flag ? id : 0, QUOTE_SERVER_MDS);
  return id;
}

bool CRequestKLineData::MergeTodayByIndex(const CodePeriod& key, int32_t series, int32_t requestId, int32_t index,
                                          std::vector<tagQuoteKLine> bars) {
  bool ok = true;
  std::lock_guard<std::mutex> g(m_mtxTodayKLine);
  auto [it, added] = m_mapTodayKLine.try_emplace(key);
  Entry& e = it->second;
  e.version = NextVersion();
  if (added) {
    e.market = key.market;
    e.code = key.code;
    e.series = series;
    e.reqId = requestId;
  }
  const size_t held = e.bars.size();
  if (e.series != series) {
    e.series = series;
    e.bars = std::move(bars);
  } else if (held == 0) {
    e.bars = std::move(bars);
  } else if (index >= 0 && static_cast<size_t>(index) <= held) {
    e.bars.resize(static_cast<size_t>(index));
    e.bars.insert(e.bars.end(), bars.begin(), bars.end());
  } else {
    ok = false;
  }
  if (DebugLogOpen()) {
    const std::wstring code = win::MultiByteToWide(key.code, 936);
    if (e.bars.empty())
      TradeLogF(L"[vecTrend k]%s: count:0 ", code.c_str());
    else
      TradeLogF(L"[vecTrend k]%s: count:%d, time:%u, price:%f", code.c_str(), static_cast<int>(e.bars.size()),
                static_cast<unsigned>(e.bars.back().date), static_cast<double>(e.bars.back().close));
  }
  return ok;
}

bool CRequestKLineData::ResolveTodayOverseas(const QuoteRecvPacket* p,
                                             std::unique_ptr<void, OlderDecoderFree>& slot) {
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const size_t size = static_cast<size_t>(p->bodyLength);
  const int32_t count = I32(body);
  if (count <= 0) return false;
  if (p->requestId != 0) {
    std::lock_guard<std::mutex> g(m_mtxTodayKLine);
    for (auto& [key, e] : m_mapTodayKLine)
      if (e.reqId == p->requestId) e.state = 1;
  }
  void* d = OlderDecoder(slot);
  size_t at = 4;
  std::vector<tagQuoteKLine> bars;
  for (int32_t i = 0; i < count; ++i) {
    Item item;
    if (!ReadItem(body, size, at, true, item) || !DecodeOlderBars(d, item, bars)) return false;
    const CodePeriod key(ConvertTOCOMRealTimeMarket2DelayMarket(item.market), item.period, item.code);
    DebugBarLines(L"8104", item, bars);
    MergeTodayByIndex(key, item.series, p->requestId, item.index, std::move(bars));
    NotifyKLineQuote(key, 8104, 0);
  }
  return true;
}

bool CRequestKLineData::ResolvePacket8104(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 4 || p->serverType != QUOTE_SERVER_MDS) return false;
  return ResolveTodayOverseas(p, m_pDecoderOld8104);
}
