#include "Marketcore/RequestMarketEvent.h"

#include <limits>
#include <string>

#include "Marketcore/BufferReader.h"
#include "Marketcore/KnownStock.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "quote/SubscriptionSend.h"

namespace market_event {

const std::vector<uint8_t> kBacklogMarkets = {220, 113, 114, 115, 142, 225, 159};

namespace {
// Four 32-bit values, a 16-bit value, the market and four empty texts.
constexpr size_t kSmallestEntry = 4 * 4 + 2 + 2 + 4 * 2 + 4 + 4;
}  // namespace

std::vector<uint8_t> Build8536(uint32_t window, const std::vector<uint8_t>& markets, const std::vector<uint8_t>& kinds,
                               signed char cSelect, uint32_t nStart, int32_t nCount, uint8_t cReqKind,
                               uint32_t nGeneration) {
  const size_t n = markets.size() * kinds.size();
  if (n < 1 || n > 0xFFFF) return {};
  QuotePacketWriter w;
  w.U8(cReqKind);
  w.U32(0);
  w.U8(static_cast<uint8_t>(cSelect));
  w.U32(nStart);
  w.I32(nCount);
  w.U8(1);
  w.U16(static_cast<uint16_t>(n));
  for (uint8_t m : markets)
    for (uint8_t k : kinds) w.CountedText(std::to_string(static_cast<uint32_t>(m) * 65536u + k));
  return w.Finish(8536, window, static_cast<int32_t>(nGeneration));
}

bool Parse8536(const char* body, int32_t length, Answer8536& out) {
  out = {};
  if (!body || length <= 0) return false;
  BufferReader r(body, static_cast<size_t>(length));
  uint16_t count = 0;
  r.Skip(4);
  r.ReadUInt8(out.mode);
  r.ReadUInt32(out.total);
  r.Skip(2);
  r.ReadUInt16(count);
  if (r.Failed() || count > r.Remaining() / kSmallestEntry) return false;
  std::vector<CacheQtEvent> entries(count);
  for (CacheQtEvent& e : entries) {
    uint32_t low = 0, high = 0;
    r.ReadUInt32(low);
    r.ReadUInt32(high);
    e.kind = low | static_cast<uint64_t>(high) << 32;  // the kind is one 64-bit value on the wire
    r.ReadUInt16(e.number16);
    r.ReadInt32(e.number32);
    r.ReadInt32(e.time);
    r.ReadString(e.text1);
    r.ReadUInt16(e.market);
    r.ReadString(e.code);
    r.ReadInt32(e.extra1);
    r.ReadInt32(e.extra2);
    r.ReadString(e.text2);
    r.ReadString(e.value);
    if (r.Failed()) return false;
  }
  out.entries = std::move(entries);
  return true;
}

}  // namespace market_event

namespace {
CRequestMarketEvent* g_instance = nullptr;

int32_t Saturated(uint32_t v) {
  return v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                        : static_cast<int32_t>(v);
}
}  // namespace

CRequestMarketEvent* CRequestMarketEvent::GetInstance() {
  if (!g_instance) g_instance = new CRequestMarketEvent();
  return g_instance;
}

void CRequestMarketEvent::ResetForTest() { *GetInstance() = CRequestMarketEvent(); }

uint16_t CRequestMarketEvent::RequestQuote8536(unsigned requester, const std::vector<uint8_t>& markets,
                                               const std::vector<uint8_t>& kinds, signed char cSelect,
                                               unsigned nStart, int nCount, uint8_t cReqKind, unsigned generation) {
  const auto id = static_cast<uint16_t>(QuoteCenter::GenReqID());
  hRequester = requester;
  nGeneration = generation;
  const auto packet = market_event::Build8536(subscription::CenterWindow(), markets, kinds, cSelect, nStart, nCount,
                                              cReqKind, generation);
  if (packet.empty()) return 0;
  return subscription::Send(packet, 8536, cReqKind != 0 ? id : 0, QUOTE_SERVER_DERURIR) ? id : 0;
}

void CRequestMarketEvent::RequestNextPage() {
  if (nRemain <= 0) return;
  constexpr auto page = static_cast<int32_t>(market_event::kPageSize);
  const int32_t start = nRemain > page ? nRemain - page : 0;
  const int32_t count = nRemain > page ? page : nRemain;
  nRemain = start;
  RequestQuote8536(hRequester, market_event::kBacklogMarkets, {0}, 1, static_cast<unsigned>(start), count, 5,
                   nGeneration);
}

std::vector<CacheQtEvent> CRequestMarketEvent::Kept(std::vector<CacheQtEvent>&& entries) {
  MarketEventNeighbours& n = GetMarketEventNeighbours();
  std::vector<CacheQtEvent> kept;
  for (CacheQtEvent& e : entries) {
    const MarketCode code(e.market, e.code);
    if (!FindKnownStock(code)) continue;
    if (!n.isMainOrSubMainContinuous)
      NoteMissingQuoteCenterNeighbour("continuous contracts (TradeCom::IsCodeMainOrSubMainContinuous)");
    else if (n.isMainOrSubMainContinuous(code))
      continue;
    if (!n.isCode2Hide)
      NoteMissingQuoteCenterNeighbour("risk warnings (RiskWarning::RiskWarningData::IsCode2Hide)");
    else if (n.isCode2Hide(e.code))
      continue;
    kept.push_back(std::move(e));
  }
  return kept;
}

bool CRequestMarketEvent::OnAnswer8536(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0 || static_cast<uint32_t>(p->requestId) != nGeneration) return false;
  market_event::Answer8536 a;
  if (!market_event::Parse8536(p->body, p->bodyLength, a)) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  MarketChangeEventData* store = MarketChangeEventData::GetInstance();
  std::vector<CacheQtEvent> kept = Kept(std::move(a.entries));
  const int32_t total = Saturated(a.total);
  if (a.mode == 1) {
    store->RelaceAllWithNewData(std::move(kept));
    nRemain = total;
    RequestNextPage();
  } else if (total != nRemain && total != 0) {
    store->EmplaceBackData(std::move(kept));
  } else {
    store->EmplaceFrontData(std::move(kept));
    RequestNextPage();
  }
  return true;
}
