// History K-lines of domestic stock varieties (1046 on the history link): the request sized by the disk
// cache like the other markets' history, and the answer in its two record formats merged into the history
// cache.
#include <cstring>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/TradeLog.h"
#include "kline/WireFields.h"
#include "quote/SubscriptionSend.h"
#include "win/codepage.h"

using klinewire::At;
using klinewire::F32;
using klinewire::F64;

namespace {

constexpr size_t kHeadBytes = 45;

}  // namespace

uint16_t CRequestKLineData::RequestHisKLineStock(long requester, const CodePeriod& key, int count) {
  HisPlan plan;
  if (!PlanHisKLine(key, count, m_mapHisKLine, m_mtxHisKLine, 1045, 6000, plan)) return 0;
  return SendRequest1046(requester, key, plan.number, plan.kind, plan.end);
}

uint16_t CRequestKLineData::SendRequest1046(long requester, const CodePeriod& key, int count, int endKind,
                                            uint32_t end) {
  if (key.code.empty()) return 0;
  const uint16_t id = NextRequestId();
  RecordHisKLineReq(key, id, requester, count);
  QuotePacketWriter w;
  w.U16(1);
  w.U8(1);
  w.I32(1);
  w.U8(0);
  w.U8(static_cast<uint8_t>(key.period));
  w.U8(static_cast<uint8_t>(endKind));
  w.U8(0);
  w.I32(0);
  w.U32(end);
  w.I32(count);
  w.I32(key.market);
  w.U16(16);
  w.FixedText(key.code, 16, 16);
  subscription::Send(w.Finish(1046, subscription::CenterWindow(), id), 1046, id, QUOTE_SERVER_HISTORY);
  return id;
}

bool CRequestKLineData::ResolvePacket1046(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < static_cast<int32_t>(kHeadBytes)) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const size_t size = static_cast<size_t>(p->bodyLength);
  const int period = body[1];
  const uint8_t format = body[20];
  const uint16_t count = At<uint16_t>(body, 21);
  uint16_t market = static_cast<uint8_t>(At<int32_t>(body, 23) & 0xFF);
  if (market == 11) market = 221;
  const char* codeField = reinterpret_cast<const char*>(body + 29);
  const CodePeriod key(market, period, std::string(codeField, strnlen(codeField, 16)));
  const size_t recordBytes = format == 1 ? 36 : format == 3 ? 56 : 0;
  // Records past the body's end: the answer is dropped whole, before anything is stored.
  if (recordBytes != 0 && kHeadBytes + static_cast<uint64_t>(count) * recordBytes > size) {
    NoteUndecodableAnswer(p->serverType, 1046);
    return false;
  }
  if (QuoteCenter::IsInstanced()) {
    if (StockInfo* s = QuoteCenter::GetInstance()->GetStock(MarketCode(key.market, key.code))) {
      if (!s->historyItem) s->historyItem = std::make_unique<std::array<uint8_t, 12>>();
      std::memcpy(s->historyItem->data(), body + 8, 12);
    }
  }
  CalHistoryKLineEnd(key, p->requestId, count);

  std::vector<tagQuoteKLine> bars;
  if (recordBytes != 0) bars.reserve(count);
  for (size_t i = 0; recordBytes != 0 && i < count; ++i) {
    const unsigned char* r = body + kHeadBytes + i * recordBytes;
    tagQuoteKLine b;
    b.date = static_cast<int32_t>(At<uint32_t>(r, 0));
    b.firstDate = b.date;
    b.stamp = static_cast<uint64_t>(ToFullTime(At<uint32_t>(r, 0)));
    b.open = F32(r, 4);
    b.close = F32(r, 8);
    b.high = F32(r, 12);
    b.low = F32(r, 16);
    b.volume = At<uint64_t>(r, 20);
    b.amount = klinewire::Saturated<uint64_t>(F64(r, 28));
    if (format == 1 && period > 7) b.volume *= 100;
    if (format == 3 && key.market == 221) {
      b.open *= 10;
      b.high *= 10;
      b.low *= 10;
      b.close *= 10;
    }
    bars.push_back(b);
  }
  if (!bars.empty())
    TradeLogF(L"kline rcv p1046 code:%s, num:%d, s:%d, e:%d", win::MultiByteToWide(key.code, 936).c_str(),
              static_cast<int>(bars.size()), bars.front().date, bars.back().date);
  MergeHistory(key, std::move(bars));
  NotifyKLineQuote(key, 1045, 0);
  return true;
}

bool CRequestKLineData::ResolvePacket1027(const QuoteRecvPacket* p) {
  constexpr size_t kHead = 29, kRecord = 32;
  if (!p || !p->body || p->bodyLength < static_cast<int32_t>(kHead)) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const int32_t n = At<int32_t>(body, 25);
  if (n <= 0) return false;
  if (kHead + static_cast<uint64_t>(n) * kRecord > static_cast<size_t>(p->bodyLength)) {
    NoteUndecodableAnswer(p->serverType, 1027);
    return false;
  }
  const char* codeField = reinterpret_cast<const char*>(body + 1);
  const CodePeriod key(body[0], body[24], std::string(codeField, strnlen(codeField, 23)));
  std::vector<tagQuoteKLine> bars;
  bars.reserve(static_cast<size_t>(n));
  uint32_t previous = 0;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const unsigned char* r = body + kHead + i * kRecord;
    tagQuoteKLine b;
    b.date = b.firstDate = static_cast<int32_t>(At<uint32_t>(r, 0));
    b.stamp = static_cast<uint64_t>(ToFullTime(At<uint32_t>(r, 0)));
    b.open = F32(r, 4);
    b.close = F32(r, 8);
    b.high = F32(r, 12);
    b.low = F32(r, 16);
    // Volumes arrive cumulative, in shares.
    const uint32_t cumulative = At<uint32_t>(r, 20);
    const int64_t volume = i == 0 ? cumulative / 100 : static_cast<int64_t>(cumulative / 100) - previous / 100;
    b.volume = static_cast<uint64_t>(volume);
    previous = cumulative;
    b.amount = klinewire::Saturated<uint64_t>(F64(r, 24));
    bars.push_back(b);
  }
  std::lock_guard<std::mutex> g(m_mtxTodayKLineStock);
  auto [it, added] = m_mapTodayKLineStock.try_emplace(key);
  Entry& e = it->second;
  e.version = NextVersion();
  if (added) {
    e.market = key.market;
    e.code = key.code;
    e.reqId = p->requestId;
    e.state = 1;
  }
  if (e.bars.empty()) {
    e.bars = std::move(bars);
    return true;
  }
  const size_t newest = e.bars.size() - 1;
  const uint32_t newestTime = static_cast<uint32_t>(e.bars[newest].date);
  for (const tagQuoteKLine& b : bars) {
    const uint32_t t = static_cast<uint32_t>(b.date);
    if (t == newestTime) e.bars[newest] = b;
    else if (t > newestTime) e.bars.push_back(b);
  }
  return true;
}
