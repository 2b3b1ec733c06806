// The tick-detail answers 515/518/901, 8115 and 8544. Bodies are framed whole and every packed record is
// decoded before any tick is merged, so a body that does not fit or a record that does not decode drops the
// packet and leaves the caches as they were.
#include <cstring>
#include <memory>

#include "Marketcore/CodeDetailPackets.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/RequestCodeDetail.h"
#include "Marketcore/TickWindow.h"
#include "MultiCompressIf.h"

using domestic_derurir::CMultiCompressIf;

namespace {

struct DecoderFree {
  void operator()(CMultiCompressIf* d) const { CMultiCompressIf::FreeInstance(d); }
};

struct Batch {
  MarketCode code;
  int32_t tradeDate = 0;
  int32_t firstIndex = 0;
  std::vector<QuoteDealDetail> ticks;
};

// Decodes every record of the packet; false when one does not decode.
bool DecodeAll(CMultiCompressIf& decoder, const std::vector<code_detail::PackedTicks>& packed,
               std::vector<Batch>& out) {
  out.resize(packed.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    const code_detail::PackedTicks& r = packed[i];
    Batch& b = out[i];
    b.code = MarketCode(r.market, r.code);
    b.tradeDate = r.tradeDate;
    b.firstIndex = r.firstIndex;
    if (r.length == 0) continue;
    domestic_derurir::SRawMultiMx* items = nullptr;
    int count = 0;
    if (!decoder.UncompressSRawMultiMxArrayEnhance(r.data, r.length, &items, &count) || count < 0 ||
        (count > 0 && !items))
      return false;
    static_assert(sizeof(domestic_derurir::SRawMultiMx) == sizeof(QuoteDealDetailWp));
    b.ticks.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      QuoteDealDetailWp wp;
      std::memcpy(&wp, &items[k], sizeof wp);
      ConvertWpDetail2QuoteDealDetail(wp, b.ticks[static_cast<size_t>(k)]);
    }
  }
  return true;
}

}  // namespace

bool CRequestCodeDetail::ResolvePacket515(const QuoteRecvPacket* p) {
  if (!p || !p->body || p->count == 0) return false;
  code_detail::DomesticTicks t;
  if (!code_detail::Parse515(p->body, p->bodyLength, t)) {
    NoteDroppedAnswer(p->serverType, p->packetType);
    return false;
  }
  const MarketCode code(t.market, t.code);
  CodeDetailCache& cache = GetDetailCache(code);
  cache.received = true;
  if (t.count <= 0) {
    NotifyByAnswerId(p->requestId, 515);
    return true;
  }
  if (IsHaveCMEMarketRight(t.market)) {
    const int32_t since = cache.ticks.empty() ? 0 : cache.ticks.back().time;
    for (int32_t i = 0; i < t.count; ++i) {
      DetailRecord raw;
      std::memcpy(&raw, t.records + static_cast<size_t>(i) * sizeof raw, sizeof raw);
      QuoteDealDetail tick;
      ConvertNpDetail2QuoteDealDetail(raw, tick);
      if (tick.time > since) cache.ticks.push_back(tick);
    }
  }
  NotifyCodeContainers(code, 515);
  return true;
}

bool CRequestCodeDetail::ResolvePacket8544(const QuoteRecvPacket* p) {
  if (!p || p->bodyLength == 0) return false;
  if (p->serverType != QUOTE_SERVER_DERURIR && p->serverType != QUOTE_SERVER_DERURIR_LEVEL2) return true;
  return ResolvePackedTicks(p, true);
}

bool CRequestCodeDetail::ResolvePacket8115(const QuoteRecvPacket* p) {
  if (!p) return false;
  if (p->serverType == QUOTE_SERVER_DERURIR || p->serverType == QUOTE_SERVER_DERURIR_LEVEL2) {
    if (p->bodyLength == 0) return false;
    return ResolvePackedTicks(p, false);
  }
  if (p->serverType == QUOTE_SERVER_MDS) return ResolveOverseasTicks(p);
  return true;
}

bool CRequestCodeDetail::ResolvePackedTicks(const QuoteRecvPacket* p, bool is8544) {
  const int32_t kind = is8544 ? 8544 : 8115;
  std::unique_ptr<CMultiCompressIf, DecoderFree> decoder(CMultiCompressIf::CreateInstance(
      QuoteCenter::GetInstance()->GetZdxVersion(static_cast<QUOTE_TRANS_SERVER_TYPE>(p->serverType))));
  if (!p->body || !decoder) return false;
  std::vector<code_detail::PackedTicks> packed;
  if (!code_detail::ParsePackedTicks(p->body, p->bodyLength, is8544, packed)) {
    NoteDroppedAnswer(p->serverType, kind);
    return false;
  }
  if (packed.empty()) {
    NotifyByAnswerId(p->requestId, kind);
    return true;
  }
  std::vector<Batch> batches;
  if (!DecodeAll(*decoder, packed, batches)) {
    NoteUndecodableAnswer(p->serverType, kind);
    return false;
  }
  for (Batch& b : batches) {
    CodeDetailCache& cache = GetDetailCache(b.code);
    cache.received = true;
    if (!b.ticks.empty()) {
      tick_window::Merge<QuoteDealDetail>({cache.ticks, cache.first, cache.last, cache.tradeDate}, b.tradeDate,
                                          b.firstIndex, b.ticks);
      NotifyKLineQuote(CodePeriod(b.code.market, 600, b.code.code), kind, 0);
    }
    NotifyCodeContainers(b.code, kind);
  }
  return true;
}

bool CRequestCodeDetail::ResolveOverseasTicks(const QuoteRecvPacket* p) {
  std::vector<code_detail::PackedTicks> packed;
  if (p->body && !code_detail::ParsePackedTicks(p->body, p->bodyLength, false, packed)) {
    NoteDroppedAnswer(p->serverType, 8115);
    return false;
  }
  if (packed.empty()) {
    NotifyByAnswerId(p->requestId, 8115);
    return true;
  }
  // The overseas link's decoder, made through the codec's version entry point; its ticks are the same
  // 32-byte records.
  std::unique_ptr<void, void (*)(void*)> handle(createInterfaceWithVersion(
                                                    QuoteCenter::GetInstance()->GetZdxVersion(QUOTE_SERVER_MDS)),
                                                freeInterface);
  auto* decoder = static_cast<CMultiCompressIf*>(handle.get());
  std::vector<Batch> batches;
  if (!decoder || !DecodeAll(*decoder, packed, batches)) {
    NoteUndecodableAnswer(p->serverType, 8115);
    return false;
  }
  for (Batch& b : batches) {
    const MarketCode code(ConvertTOCOMRealTimeMarket2DelayMarket(b.code.market), b.code.code);
    CodeDetailCache& cache = GetDetailCache(code);
    if (b.ticks.empty()) {
      cache.received = true;
      NotifyCodeContainers(code, 8115);
      continue;
    }
    if (cache.tradeDate != b.tradeDate) cache.ticks.clear();
    MarketInfoV2::SetMarketCodeTime(b.tradeDate, b.ticks.back().date, b.ticks.back().time, code);
    tick_window::MergeOverseas<QuoteDealDetail>({cache.ticks, cache.first, cache.last, cache.tradeDate}, b.tradeDate,
                                                b.firstIndex, b.ticks);
    cache.received = true;
    NotifyKLineQuote(CodePeriod(code.market, 600, code.code), 8115, 0);
    NotifyCodeContainers(code, 8115);
  }
  return true;
}
