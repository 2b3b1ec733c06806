// Futures history continued across contracts: the separate history request 1170 with its answers 1170
// and 1071 saved to the disk cache, and the same-period month statistics 1070 that tell which contract
// covers which dates.
#include <algorithm>

#include "Marketcore/BufferReader.h"
#include "Marketcore/KLineData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "quote/SubscriptionSend.h"

namespace {

int32_t InnerVersion() {
  const auto& f = GetRequestKLineNeighbours().innerVersion;
  if (!f) NoteMissingNeighbourOnce(L"RequestKLineData", "client inner version (DERURIR::GetInnerVersion)");
  return f ? f() : 0;
}

// Field-by-field reads of one fixed record.
class RecordReader {
 public:
  explicit RecordReader(const uint8_t* p) : p_(p) {}
  uint32_t U32(size_t at) const { return Get<uint32_t>(at); }
  int32_t I32(size_t at) const { return static_cast<int32_t>(Get<uint32_t>(at)); }
  uint64_t U64(size_t at) const { return Get<uint64_t>(at); }

 private:
  template <class T>
  T Get(size_t at) const {
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(p_[at + i]) << (8 * i);
    return v;
  }
  const uint8_t* p_;
};

tagQuoteKLine Bar1170(const uint8_t* p) {
  const RecordReader r(p);
  tagQuoteKLine b;
  b.firstDate = static_cast<int32_t>(r.U32(0));
  b.date = static_cast<int32_t>(r.U32(4));
  b.stamp = static_cast<uint64_t>(CRequestKLineData::ToFullTime(r.U32(4)));
  b.prevClose = static_cast<float>(r.U32(8));
  b.prevSettlement = static_cast<float>(r.U32(12));
  b.open = static_cast<float>(r.I32(16));
  b.high = static_cast<float>(r.I32(20));
  b.low = static_cast<float>(r.I32(24));
  b.close = static_cast<float>(r.I32(28));
  b.volume = r.U64(32);
  b.amount = r.U64(40);
  b.settlement = b.average = static_cast<float>(r.U32(48));
  b.openInterest = r.U64(52);
  b.extraQuantity = r.U64(60);
  return b;
}

tagQuoteKLine Bar1071(const uint8_t* p) {
  const RecordReader r(p);
  tagQuoteKLine b;
  b.date = b.firstDate = static_cast<int32_t>(r.U32(0));
  b.stamp = static_cast<uint64_t>(CRequestKLineData::ToFullTime(r.U32(0)));
  b.prevClose = static_cast<float>(r.U32(4));
  b.prevSettlement = static_cast<float>(r.U32(8));
  b.open = static_cast<float>(r.I32(12));
  b.high = static_cast<float>(r.I32(16));
  b.low = static_cast<float>(r.I32(20));
  b.close = static_cast<float>(r.I32(24));
  b.volume = r.U64(28);
  b.amount = r.U64(36);
  b.extraQuantity = r.U64(44);
  b.settlement = b.average = static_cast<float>(r.U32(52));
  b.openInterest = r.U64(56);
  return b;
}

// The records when the body holds all of them; none otherwise.
std::vector<tagQuoteKLine> Records(BufferReader& r, uint16_t count, size_t recordBytes,
                                   tagQuoteKLine (*convert)(const uint8_t*)) {
  std::vector<tagQuoteKLine> bars;
  if (static_cast<uint64_t>(count) * recordBytes > r.Remaining()) return bars;
  const uint8_t* at = r.Current();
  bars.reserve(count);
  for (size_t i = 0; i < count; ++i) bars.push_back(convert(at + i * recordBytes));
  return bars;
}

}  // namespace

uint16_t CRequestKLineData::SendRequest1170(long requester, const CodePeriod& key, int count, int, uint32_t,
                                            uint32_t end) {
  if (!IsFutureTradeMarket(key.market)) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U16(1);
  w.U8(1);
  w.I32(InnerVersion());
  w.U8(0);
  w.U8(static_cast<uint8_t>(key.period));
  w.U8(2);
  w.U32(0);
  w.U32(end);
  w.U32(static_cast<uint32_t>(count));
  w.U32(key.market);
  w.CountedText(key.code);
  subscription::Send(w.Finish(1170, subscription::CenterWindow(), id), 1170, id, QUOTE_SERVER_HISTORY);
  m_mapReqRequester[id] = requester;
  m_map1170ReqCode[id] = MarketCode(key.market, key.code);
  return id;
}

uint16_t CRequestKLineData::SendRequest1070(long requester, const CodePeriod& key) {
  if (!IsFutureTradeMarket(key.market) || key.code.empty()) return 0;
  const uint16_t id = NextRequestId();
  QuotePacketWriter w;
  w.U16(1);
  w.U8(0);
  w.I32(InnerVersion());
  w.U8(0);
  w.U32(key.market);
  w.CountedText(key.code);
  subscription::Send(w.Finish(1070, subscription::CenterWindow(), id), 1070, id, QUOTE_SERVER_HISTORY);
  m_map1070Req[id] = key;
  m_mapReqRequester[id] = requester;
  return id;
}

bool CRequestKLineData::ResolvePacket1170(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength <= 0 || p->count == 0) return false;
  const uint16_t id = static_cast<uint16_t>(p->requestId);
  m_mapReqRequester.erase(id);
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t period = 0, unused = 0, precision = 0;
  uint32_t r1 = 0, r2 = 0, r3 = 0, spare = 0, market = 0;
  uint16_t count = 0;
  std::string code;
  if (!r.Skip(1) || !r.ReadUInt8(period) || !r.ReadUInt8(unused) || !r.ReadUInt8(precision) || !r.ReadUInt32(r1) ||
      !r.ReadUInt32(r2) || !r.ReadUInt32(r3) || !r.ReadUInt32(spare) || !r.ReadUInt16(count) ||
      !r.ReadUInt32(market) || !r.ReadString(code))
    return false;
  std::vector<tagQuoteKLine> bars = Records(r, count, 72, Bar1170);
  const CodePeriod key(static_cast<uint16_t>(market), period, code);
  CKLineData::GetInstance()->SaveKLineData(key, bars, precision, r1, r2, r3);
  MarketCode asked;
  if (const auto it = m_map1170ReqCode.find(id); it != m_map1170ReqCode.end()) {
    asked = it->second;
    m_map1170ReqCode.erase(it);
  }
  NotifyKLineQuote(CodePeriod(asked.market, period, asked.code), 1071, 0);
  return true;
}

bool CRequestKLineData::ResolvePacket1071(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength <= 0 || p->count == 0) return false;
  const uint16_t id = static_cast<uint16_t>(p->requestId);
  m_mapReqRequester.erase(id);
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint8_t unused = 0, precision = 0;
  uint16_t count = 0;
  uint32_t r1 = 0, r2 = 0, r3 = 0, market = 0;
  std::string text, code;
  if (!r.Skip(1) || !r.ReadUInt8(unused) || !r.ReadUInt8(unused) || !r.ReadUInt8(precision) ||
      !r.ReadUInt16(count) || !r.ReadUInt32(r1) || !r.ReadUInt32(r2) || !r.ReadUInt32(r3) || !r.ReadUInt32(market) ||
      !r.ReadString(text) || !r.ReadString(code))
    return false;
  std::vector<tagQuoteKLine> bars = Records(r, count, 64, Bar1071);
  const CodePeriod key(static_cast<uint16_t>(market), 7, code);
  CKLineData::GetInstance()->SaveKLineData(key, bars, precision, r1, r2, r3);
  MarketCode asked;
  if (const auto it = m_map1170ReqCode.find(id); it != m_map1170ReqCode.end()) {
    asked = it->second;
    m_map1170ReqCode.erase(it);
  }
  NotifyKLineQuote(CodePeriod(asked.market, 7, asked.code), 1071, 0);
  return true;
}

bool CRequestKLineData::ResolvePacket1070(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength <= 0) return false;
  const uint16_t id = static_cast<uint16_t>(p->requestId);
  const auto asked = m_map1070Req.find(id);
  if (asked == m_map1070Req.end()) return false;
  const CodePeriod key = asked->second;
  BufferReader r(p->body, static_cast<size_t>(p->bodyLength));
  uint32_t unused = 0;
  uint16_t count = 0;
  if (!r.ReadUInt32(unused) || !r.ReadUInt16(count)) return false;
  std::vector<HistorySamePeriodMonthInfo> list;
  // Each record takes at least 12 bytes: a count the body cannot hold allocates nothing.
  list.reserve(std::min<size_t>(count, r.Remaining() / 12));
  uint32_t previousA = 0;
  for (uint16_t i = 0; i < count; ++i) {
    std::string code1, code2;
    uint32_t a = 0, b = 0;
    if (!r.ReadString(code1) || !r.ReadString(code2) || !r.ReadUInt32(a) || !r.ReadUInt32(b)) return false;
    // Each contract's span ends the day before the next newer one starts.
    if (previousA != 0 && b >= previousA) b = previousA - 1;
    previousA = a;
    HistorySamePeriodMonthInfo info;
    info.market = key.market;
    info.code = code2;
    info.lastDate = static_cast<int32_t>(b);
    list.push_back(std::move(info));
  }
  m_map1070Req.erase(asked);
  m_mapReqRequester.erase(id);
  m_mapSamePeriodMonth[MarketCode(key.market, key.code)] = std::move(list);
  NotifyKLineQuote(key, 1070, 0);
  return true;
}
