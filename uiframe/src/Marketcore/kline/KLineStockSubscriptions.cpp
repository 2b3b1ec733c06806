// Today's bars (784) and minute lines (3020) of domestic stock varieties by subscription on the domestic
// link: the subscribe packets by instrument number, the pushes merged by start position and by time.
#include <cstring>
#include <memory>

#include "ListCompressIf.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/KLineRecordConversions.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "kline/WireFields.h"
#include "quote/SubscriptionSend.h"

using klinewire::At;
using klinewire::F32;
using klinewire::F64;
using klinewire::Saturated;

namespace {

constexpr size_t kRecord784 = 56;

int32_t InstrumentNumber(const MarketCode& code) {
  return CCovertMarket::ConvertMarketToInt(code.code.c_str(), static_cast<char>(code.market));
}

bool CodeOfInstrument(int32_t number, MarketCode& out) {
  char text[32] = {};
  char kind = 0;
  if (CCovertMarket::ConvertMarketToChar(static_cast<uint32_t>(number), text, kind) == -1) return false;
  out = MarketCode(static_cast<uint8_t>(kind), std::string(text, strnlen(text, sizeof text)));
  return true;
}

tagQuoteKLine Bar784(const unsigned char* r) {
  tagQuoteKLine b;
  b.date = b.firstDate = static_cast<int32_t>(At<uint32_t>(r, 0));
  b.open = F32(r, 4);
  b.close = F32(r, 8);
  b.high = F32(r, 12);
  b.low = F32(r, 16);
  b.volume = At<uint64_t>(r, 20);
  b.amount = Saturated<uint64_t>(F64(r, 28));
  b.openInterest = static_cast<uint64_t>(Saturated<int64_t>(F64(r, 36)));
  b.settlement = F32(r, 44);
  b.extraOpenInterest = static_cast<int64_t>(Saturated<uint64_t>(F64(r, 48)));
  return b;
}

}  // namespace

uint16_t CRequestKLineData::SendRequest784(long subscriber, const std::vector<CodePeriod>& keys, uint8_t flag) {
  if (keys.empty()) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U8(flag);
  w.U8(static_cast<uint8_t>(keys.front().period));
  w.U32(1);
  w.U8(1);
  w.U32(static_cast<uint32_t>(subscriber));
  w.U8(static_cast<uint8_t>(keys.size()));
  for (const CodePeriod& k : keys) {
    const int32_t number = InstrumentNumber(MarketCode(k.market, k.code));
    if (number == -1) return 0;
    w.I32(number);
    w.U16(1);
  }
  subscription::Send(w.Finish(784, subscription::CenterWindow(), id), 784, flag ? id : 0, QUOTE_SERVER_NEIPAN);
  return id;
}

uint16_t CRequestKLineData::SendRequest3020(long subscriber, const std::vector<MarketCode>& codes, uint8_t flag) {
  if (codes.empty()) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U8(flag);
  w.U32(1);
  w.U8(1);
  w.U32(static_cast<uint32_t>(subscriber));
  w.U8(static_cast<uint8_t>(codes.size()));
  for (const MarketCode& c : codes) {
    const int32_t number = InstrumentNumber(c);
    if (number == -1) return 0;
    const bool stock = IsNeipanVariety(c.market);
    uint32_t newest = 0;
    {
      std::lock_guard<std::mutex> g(stock ? m_mtxMLineStock : m_mtxMLine);
      const auto& map = stock ? m_mapMLineStock : m_mapMLine;
      const auto it = map.find(c);
      if (it != map.end() && !it->second.bars.empty()) newest = static_cast<uint32_t>(it->second.bars.back().date);
    }
    w.I32(number);
    w.U32(newest);
  }
  subscription::Send(w.Finish(3020, subscription::CenterWindow(), id), 3020, flag ? id : 0, QUOTE_SERVER_NEIPAN);
  return id;
}

bool CRequestKLineData::MergeTodayStockByPosition(const CodePeriod& key, int position, std::vector<tagQuoteKLine> bars) {
  std::lock_guard<std::mutex> g(m_mtxTodayKLineStock);
  auto [it, added] = m_mapTodayKLineStock.try_emplace(key);
  Entry& e = it->second;
  if (added) {
    e.market = key.market;
    e.code = key.code;
  }
  e.version = NextVersion();
  std::vector<tagQuoteKLine>& held = e.bars;
  const size_t n = held.size();
  if (n == 0 || position <= 1) {
    held = std::move(bars);
    return true;
  }
  const size_t p = static_cast<size_t>(position);
  if (p <= n) {
    held.resize(p - 1);
    held.insert(held.end(), bars.begin(), bars.end());
    return true;
  }
  held.insert(held.end(), bars.begin(), bars.end());
  return p == n + 1;  // past the end: a gap
}

bool CRequestKLineData::MergeMLineStockByTime(const MarketCode& code, std::vector<tagQuoteKLine> bars) {
  std::lock_guard<std::mutex> g(m_mtxMLineStock);
  auto [it, added] = m_mapMLineStock.try_emplace(code);
  Entry& e = it->second;
  e.version = NextVersion();
  if (added) {
    e.market = code.market;
    e.code = code.code;
    e.bars = std::move(bars);
    return true;
  }
  if (bars.empty()) return false;
  std::vector<tagQuoteKLine>& held = e.bars;
  const auto time = [](const tagQuoteKLine& b) { return static_cast<uint32_t>(b.date); };
  if (held.empty() || time(bars.front()) < time(held.front())) {
    held = std::move(bars);
    return true;
  }
  const size_t newest = held.size() - 1;
  const uint32_t newestTime = time(held[newest]);
  for (const tagQuoteKLine& b : bars) {
    if (time(b) == newestTime) held[newest] = b;
    else if (time(b) > newestTime) held.push_back(b);
  }
  return true;
}

bool CRequestKLineData::ResolvePacket784(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 8) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const size_t size = static_cast<size_t>(p->bodyLength);
  const int period = body[5];
  const int16_t items = At<int16_t>(body, 6);
  if (items <= 0) return false;
  bool broken = false;
  size_t at = 8;
  for (int16_t i = 0; i < items; ++i) {
    if (size - at < 8) return false;
    const int32_t number = At<int32_t>(body, at);
    const uint16_t position = At<uint16_t>(body, at + 4);
    const uint16_t n = At<uint16_t>(body, at + 6);
    // Records past the body end the answer; items already stored stay.
    if (static_cast<uint64_t>(n) * kRecord784 > size - at - 8) return false;
    MarketCode code;
    if (!CodeOfInstrument(number, code)) return false;
    const CodePeriod key(code.market, period, code.code);
    std::vector<tagQuoteKLine> bars;
    bars.reserve(n);
    for (size_t r = 0; r < n; ++r) bars.push_back(Bar784(body + at + 8 + r * kRecord784));
    at += 8 + static_cast<size_t>(n) * kRecord784;
    const uint32_t firstTime = bars.empty() ? 0 : static_cast<uint32_t>(bars.front().date);
    if (!MergeTodayStockByPosition(key, position, std::move(bars))) broken = true;
    if (n == 0) continue;
    NotifyKLineQuote(key, 784, 0);
    MarketInfoV2::GetInstance()->SetMarketTradeDate(code.market, firstTime);
  }
  if (broken) ResubscribeAfterMisfit(p->serverType);
  return true;
}

bool CRequestKLineData::ResolvePacket3020(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < 11) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const int32_t length = At<int32_t>(body, 7);
  if (length < 1 || static_cast<size_t>(length) > static_cast<size_t>(p->bodyLength) - 11) return false;
  std::unique_ptr<CListCompressIf, void (*)(CListCompressIf*)> codec(CListCompressIf::CreateInstance(),
                                                                       CListCompressIf::FreeInstance);
  SRawGroup* groups = nullptr;
  int count = 0;
  try {
    // The codec throws on malformed data; such an answer is dropped whole.
    if (!codec || !codec->UncompressKLineGroups(reinterpret_cast<const char*>(body + 11), length, &groups, &count) ||
        count < 0 || (count > 0 && !groups))
      return false;
  } catch (...) {
    NoteUndecodableAnswer(p->serverType, 3020);
    return false;
  }
  for (int g = 0; g < count; ++g) {
    MarketCode code;
    if (!CodeOfInstrument(groups[g].m_nKey, code)) return false;
    std::vector<tagQuoteKLine> bars;
    BarsFromKLineRecs(bars, groups[g]);
    const uint32_t newest = bars.empty() ? 0 : static_cast<uint32_t>(bars.back().date);
    MergeMLineStockByTime(code, std::move(bars));
    if (newest != 0 && QuoteCenter::IsInstanced()) {
      const StockInfo* s = QuoteCenter::GetInstance()->GetStock(code);
      if (s && s->tradingDateFlag != 0)
        MarketInfoV2::GetInstance()->SetMarketTradeDate(s->market, newest / 10000 + 20000000);
    }
    NotifyKLineQuote(CodePeriod(code.market, 0, code.code), 3020, 0);
  }
  return true;
}
