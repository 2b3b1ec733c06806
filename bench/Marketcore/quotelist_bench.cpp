// Quote-list pushes through the 8110 answer parser into the quote center: a push of 200 changed records
// of a 2,000-code list, and the same push told to 50 subscribers. Baseline: the bare multi-field decoder
// on the same packets.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "MultiCompressIf.h"
#include "QuoteListScript.h"

namespace {

using namespace qlscript;
using domestic_derurir::CStdCacheQt;

constexpr uint16_t kVersion = 513;
constexpr int kCodes = 2000, kChanged = 200;

struct Script {
  Bytes full;
  Bytes there, back;  // base -> moved and moved -> base: alternating keeps every push decodable
};

const Script& Packets() {
  static const Script s = [] {
    std::vector<CStdCacheQt> base, moved;
    for (int i = 0; i < kCodes; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "c%04d", i);
      base.push_back(Quote(code, 113, 3000 + i, 100 + i));
    }
    moved = base;
    std::vector<int> index;
    for (int i = 0; i < kChanged; ++i) {
      const int at = i * (kCodes / kChanged);
      moved[at].nLast += 3;
      moved[at].llNum1 += 7;
      index.push_back(at);
    }
    return Script{ZdxFull(base, kVersion), ZdxChanges(moved, base, index, kVersion),
                  ZdxChanges(base, moved, index, kVersion)};
  }();
  return s;
}

QuoteRecvPacket Answer(const Bytes& body) {
  QuoteRecvPacket p{};
  p.serverType = 8;
  p.packetType = 8110;
  p.requestId = 10000;
  p.count = 1;
  p.body = reinterpret_cast<const char*>(body.data());
  p.bodyLength = static_cast<int32_t>(body.size());
  return p;
}

void Push(benchmark::State& state, int subscribers) {
  long told = 0;
  QuoteCenterNeighbours& n = GetQuoteCenterNeighbours();
  n.mainViewWindow = [] { return reinterpret_cast<HWND>(1); };
  n.postExDataMessage = [&told](HWND, long, int, unsigned, long) { return static_cast<int>(++told); };
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->SetServerLogonStatus(8, true);
  center->SetZdxVersionFromConnect(8, kVersion);
  CRequestQuoteList* lists = CRequestQuoteList::GetInstance();
  lists->SetSender([](const tagSendQuoteRequest2&) { return true; });
  QuoteListReqItem item;
  item.reqType = QUOTE_LIST_MARKET;
  item.market = 113;
  for (int c = 0; c < subscribers; ++c) lists->RequestQuoteList(0x40000 + c, item);
  const Script& s = Packets();
  const Bytes full = Body8110(1, 0, 113, s.full), there = Body8110(0, 0, 113, s.there),
              back = Body8110(0, 0, 113, s.back);
  uint8_t flag = 0;
  QuoteRecvPacket p = Answer(full);
  if (!lists->ResolvePacket8110(&p, &flag)) state.SkipWithError("full list refused");
  for (auto _ : state) {
    QuoteRecvPacket a = Answer(there), b = Answer(back);
    benchmark::DoNotOptimize(lists->ResolvePacket8110(&a, &flag));
    benchmark::DoNotOptimize(lists->ResolvePacket8110(&b, &flag));
  }
  state.SetItemsProcessed(state.iterations() * 2);  // pushes
  state.counters["notices"] = benchmark::Counter(static_cast<double>(told), benchmark::Counter::kAvgIterations);
  CRequestQuoteList::ReleaseInstance();
  QuoteCenter::ReleaseInstance();
  GetQuoteCenterNeighbours() = {};
}

void BM_Push200Of2000(benchmark::State& state) { Push(state, 1); }
void BM_Push200Of2000To50Subscribers(benchmark::State& state) { Push(state, 50); }

void BM_BaselineDecodeOnly(benchmark::State& state) {
  const Script& s = Packets();
  auto* decoder = domestic_derurir::CMultiCompressIf::CreateInstance(kVersion);
  domestic_derurir::CRawMultiQt* records = nullptr;
  int count = 0;
  bool full = false;
  decoder->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(s.full.data()), int(s.full.size()), &records,
                                      &count, &full);
  for (auto _ : state) {
    benchmark::DoNotOptimize(decoder->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(s.there.data()),
                                                                 int(s.there.size()), &records, &count, &full));
    benchmark::DoNotOptimize(decoder->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(s.back.data()),
                                                                 int(s.back.size()), &records, &count, &full));
  }
  state.SetItemsProcessed(state.iterations() * 2);
  domestic_derurir::CMultiCompressIf::FreeInstance(decoder);
}

BENCHMARK(BM_BaselineDecodeOnly);
BENCHMARK(BM_Push200Of2000);
BENCHMARK(BM_Push200Of2000To50Subscribers);

}  // namespace
