// History K-lines over the quote link: how many bars to ask for given the disk cache, the 1065/1072
// request packets, and their answers saved to the disk cache and merged into the history caches.
#include <cstring>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteDownloadManager.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/TradeLog.h"
#include "dict/LittleEndian.h"
#include "quote/SubscriptionSend.h"
#include "win/codepage.h"

namespace {

constexpr size_t kHeadBytes = 52;
constexpr size_t kDayRecordBytes = 84;
constexpr size_t kMinuteRecordBytes = 76;

std::wstring Wide(const std::string& code) { return win::MultiByteToWide(code, 936); }

template <class T>
T At(const unsigned char* body, size_t offset) {
  const unsigned char* p = body + offset;
  return le::Get<T>(p);
}

// Minute periods of the bar-time normalisation.
bool IsMinutePeriod(int period) {
  return (period >= 1 && period <= 6) || (period >= 100 && period <= 103);
}

tagQuoteKLine DayBar(const unsigned char* r, bool timeFromB) {
  tagQuoteKLine b;
  const uint32_t a = At<uint32_t>(r, 0);
  b.date = static_cast<int32_t>(timeFromB ? At<uint32_t>(r, 4) : a);
  b.stamp = static_cast<uint64_t>(CRequestKLineData::ToFullTime(static_cast<uint32_t>(b.date)));
  b.prevSettlement = static_cast<float>(At<uint32_t>(r, 8));
  b.prevClose = static_cast<float>(At<uint32_t>(r, 12));
  b.open = static_cast<float>(At<uint32_t>(r, 16));
  b.high = static_cast<float>(At<uint32_t>(r, 20));
  b.low = static_cast<float>(At<uint32_t>(r, 24));
  b.close = static_cast<float>(At<uint32_t>(r, 28));
  b.volume = At<uint64_t>(r, 32);
  b.amount = At<uint64_t>(r, 40);
  b.extraOpenInterest = static_cast<int64_t>(At<uint32_t>(r, 48));
  b.extraQuantity = At<uint64_t>(r, 56);
  b.openInterest = At<uint64_t>(r, 64);
  b.settlement = b.average = static_cast<float>(At<uint32_t>(r, 80));
  b.firstDate = static_cast<int32_t>(a);
  return b;
}

tagQuoteKLine MinuteBar(const unsigned char* r) {
  tagQuoteKLine b;
  b.date = static_cast<int32_t>(At<uint32_t>(r, 0));
  b.firstDate = b.date;
  b.stamp = static_cast<uint64_t>(CRequestKLineData::ToFullTime(static_cast<uint32_t>(b.date)));
  b.open = static_cast<float>(At<uint32_t>(r, 8));
  b.high = static_cast<float>(At<uint32_t>(r, 12));
  b.low = static_cast<float>(At<uint32_t>(r, 16));
  b.close = static_cast<float>(At<uint32_t>(r, 20));
  b.volume = At<uint64_t>(r, 24);
  b.amount = At<uint64_t>(r, 32);
  b.extraOpenInterest = static_cast<int64_t>(At<uint32_t>(r, 40));
  b.extraQuantity = At<uint64_t>(r, 48);
  b.openInterest = At<uint64_t>(r, 56);
  const uint32_t x = At<uint32_t>(r, 72);
  if (x == 0) {
    b.settlement = b.close;
    b.average = 0;
  } else {
    b.average = static_cast<float>(x);
    b.settlement = static_cast<float>(x / 10.0);
  }
  return b;
}

}  // namespace

uint16_t CRequestKLineData::NextRequestId() {
  m_nReqCounter = (m_nReqCounter < 1024 || m_nReqCounter >= 65535) ? 1025 : m_nReqCounter + 1;
  return static_cast<uint16_t>(m_nReqCounter);
}

uint16_t CRequestKLineData::RequestHisKLine(long requester, const CodePeriod& key, int count, int serverType) {
  if (!IsHaveCMEMarketRight(static_cast<uint8_t>(key.market))) {
    NotifyKLineQuote(key, 1060, 0);
    return 0;
  }
  m_setHisKLineAsked.insert(key);
  const bool separate = IsHisKLineSeparate(key);
  std::mutex* lock = nullptr;
  auto& cache = HisCache(key, lock);
  HisPlan plan;
  if (!PlanHisKLine(key, count, cache, *lock, 1060, 6002, plan)) return 0;
  const int kind = plan.kind, number = plan.number;
  const uint32_t end = plan.end;
  if (separate) return SendRequest1170(requester, key, number, kind, 0, end);
  const auto& continuous = GetRequestKLineNeighbours().isMainOrSubMainContinuous;
  if (key.period >= 8 && key.period <= 12 && continuous && continuous(MarketCode(key.market, key.code)))
    return SendRequest1072(requester, key, number, kind, 0, end, serverType);
  return SendRequest1065(requester, key, number, kind, 0, end, serverType);
}

bool CRequestKLineData::PlanHisKLine(const CodePeriod& key, int count, std::map<CodePeriod, Entry>& cache,
                                     std::mutex& lock, int notice, int cap, HisPlan& plan) {
  plan = HisPlan{2, count, 0};
  bool held;
  {
    std::lock_guard<std::mutex> g(lock);
    held = cache.count(key) != 0;
  }
  auto stale = m_mapHisKLineStale.find(key);
  if (stale == m_mapHisKLineStale.end() || stale->second) {
    m_mapHisKLineStale[key] = false;
    return true;
  }
  if (!held) return true;
  std::vector<tagQuoteKLine>& cached = CKLineData::GetInstance()->ReadKLineData(key);
  const int n = static_cast<int>(std::min<size_t>(cached.size(), INT32_MAX));
  if (n >= count) {
    NotifyKLineQuote(key, notice, 0);
    return false;
  }
  plan.number = count - n;
  if (n >= 2) {
    plan.end = static_cast<uint32_t>(cached[1].date);
    plan.kind = plan.end > 100000000u ? 8 : 5;
  }
  if (key.period < 7) {
    if (n >= 6000) return false;
    if (count > 6000) plan.number = cap - n;
  }
  return !IsReqHistoryKLineEnd(key);
}

uint16_t CRequestKLineData::SendRequest1065(long requester, const CodePeriod& key, int count, int endKind,
                                            uint32_t start, uint32_t end, int serverType) {
  return SendRequest106x(1065, requester, key, count, endKind, start, end, serverType);
}

uint16_t CRequestKLineData::SendRequest1072(long requester, const CodePeriod& key, int count, int endKind,
                                            uint32_t start, uint32_t end, int serverType) {
  return SendRequest106x(1072, requester, key, count, endKind, start, end, serverType);
}

uint16_t CRequestKLineData::SendRequest106x(int packetType, long requester, const CodePeriod& key, int count,
                                            int endKind, uint32_t start, uint32_t end, int serverType) {
  if (key.code.empty()) return 0;
  const uint16_t id = NextRequestId();
  RecordHisKLineReq(key, id, requester, count);
  QuotePacketWriter w;
  w.U16(packetType == 1072 ? 1 : (key.period >= 7 && key.period <= 12 ? 4 : 2));
  w.U8(1);
  w.I32(1);
  w.U8(0);
  w.U8(static_cast<uint8_t>(key.period));
  w.U8(static_cast<uint8_t>(endKind));
  w.U32(start);
  w.U32(end);
  w.I32(count);
  w.I32(key.market);
  w.U16(16);
  w.FixedText(key.code, 16, 16);
  subscription::Send(w.Finish(static_cast<uint16_t>(packetType), subscription::CenterWindow(), id), packetType, id,
                     serverType);
  if (DebugLogOpen())
    TradeLogF(packetType == 1072 ? L"[1072r] %s: period:%d, type:%d, num:%d, start:%u, end:%u"
                                 : L"[1065r] %s: period:%d, type:%d, num:%d, start:%u, end:%u",
              Wide(key.code).c_str(), key.period, endKind, count, start, end);
  return id;
}

bool CRequestKLineData::ResolvePacket1065(const QuoteRecvPacket* p) { return ResolvePacket106x(1065, p); }
bool CRequestKLineData::ResolvePacket1072(const QuoteRecvPacket* p) { return ResolvePacket106x(1072, p); }

bool CRequestKLineData::ResolvePacket106x(int packetType, const QuoteRecvPacket* p) {
  if (!p || !p->body || p->bodyLength < static_cast<int32_t>(kHeadBytes)) return false;
  const auto* body = reinterpret_cast<const unsigned char*>(p->body);
  const size_t size = static_cast<size_t>(p->bodyLength);
  const int period = body[1];
  const int16_t count = At<int16_t>(body, 3);
  const uint8_t precision = body[29];
  const uint16_t market = static_cast<uint8_t>(At<int32_t>(body, 30) & 0xFF);
  const char* codeField = reinterpret_cast<const char*>(body + 36);
  const CodePeriod key(market, period, std::string(codeField, strnlen(codeField, 16)));
  if (DebugLogOpen())
    TradeLogF(packetType == 1072 ? L"[1072]: code:%s, period:%d, num:%d" : L"[1060s]: code:%s, period:%d, num:%d",
              Wide(key.code).c_str(), period, static_cast<int>(count));
  const bool day = packetType == 1072 || (period >= 7 && period <= 12);
  const size_t recordBytes = day ? kDayRecordBytes : kMinuteRecordBytes;
  // A negative count or records past the body's end: the answer is dropped whole.
  if (count < 0 || kHeadBytes + static_cast<uint64_t>(count) * recordBytes > size) {
    NoteUndecodableAnswer(p->serverType, packetType);
    return false;
  }
  std::vector<tagQuoteKLine> bars;
  bars.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const unsigned char* r = body + kHeadBytes + static_cast<size_t>(i) * recordBytes;
    bars.push_back(day ? DayBar(r, packetType == 1072) : MinuteBar(r));
  }
  if (p->requestId > 1000) {
    std::vector<tagQuoteKLine> saved = bars;
    CKLineData::GetInstance()->SaveKLineData(key, saved, precision, At<uint32_t>(body, 17), At<uint32_t>(body, 21),
                                             At<uint32_t>(body, 25));
    MergeHistory(key, std::move(bars));
  }
  CalHistoryKLineEnd(key, p->requestId, count);
  if (p->serverType == QUOTE_SERVER_HISTORY_BACKEND) {
    QuoteDownloadManager::GetInstance()->SetCodePeriodDownloadStatus(key);
    if (m_setHisKLineAsked.count(key) == 0) CKLineData::GetInstance()->DeleteKLinePeriodDataInMenory(key);
  }
  NotifyKLineQuote(key, 1060, 0);
  return true;
}

void CRequestKLineData::MergeHistory(const CodePeriod& key, std::vector<tagQuoteKLine> bars) {
  std::mutex* lock = nullptr;
  auto& cache = HisCache(key, lock);
  const bool separate = lock == &m_mtxHisKLineSeparate;
  if (!separate && (IsNeipanVariety(key.market) || key.market == 221) && IsMinutePeriod(key.period))
    RewriteStockBarTimes(bars, key.period);
  std::lock_guard<std::mutex> g(*lock);
  Entry& e = cache[key];
  if (e.code.empty()) {
    e.market = key.market;
    e.code = key.code;
  }
  if (bars.empty()) return;
  if (e.bars.empty()) {
    e.bars = std::move(bars);
    e.version = NextVersion();
    return;
  }
  // Minute times pass 2^31: times compare unsigned.
  const auto time = [](const tagQuoteKLine& b) { return static_cast<uint32_t>(b.date); };
  const uint32_t oldest = time(e.bars.front());
  if (time(bars.front()) >= oldest) return;
  size_t last = bars.size();
  while (last-- > 0 && time(bars[last]) >= oldest) {
  }
  e.bars.insert(e.bars.begin(), bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(last + 1));
  e.version = NextVersion();
}
