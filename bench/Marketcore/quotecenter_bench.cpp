// The quote center's market stores: a snapshot of 5,000 decoded records applied into a warm market store,
// and a push of 200 changed list records, each beside a plain copy of the same records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/dict/DictTypes.h"
#include "RawRecords.h"

namespace {

constexpr int kSnapshot = 5000;
constexpr int kPush = 200;

struct World {
  std::map<MarketCode, tagTradeStockName> table;
  std::vector<domestic_derurir::CRawMultiQtS> snapshots;
  std::vector<domestic_derurir::CRawMultiQt> pushes;
  std::vector<MarketCode> codes;

  World() {
    for (int i = 0; i < kSnapshot; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "c%05d", i);
      tagTradeStockName e;
      std::memset(&e, 0, sizeof e);
      e.market = 113;
      std::strcpy(e.code, code);
      std::strcpy(e.name, "name");
      e.shortType = 5;
      table[MarketCode(113, code)] = e;
      codes.emplace_back(113, code);
      domestic_derurir::CRawMultiQtS s;
      std::memset(&s, 0, sizeof s);
      std::memcpy(s.szCode, code, std::strlen(code));
      s.byMarket = 113;
      s.nRefPrice = 365000 + i;
      s.nLast = 366000 + i;
      s.nHigh = 367000 + i;
      s.nLow = 364000 + i;
      s.llNum1 = 1000 + i;
      snapshots.push_back(s);
      if (i < kPush) {
        domestic_derurir::CRawMultiQt p;
        std::memset(&p, 0, sizeof p);
        std::memcpy(p.szCode, code, std::strlen(code));
        p.byMarket = 113;
        p.nLast = 366100 + i;
        pushes.push_back(p);
      }
    }
    GetQuoteCenterNeighbours().findStockByCodeAndMarket = [this](const std::string& code, int market,
                                                                  tagTradeStockName& out) {
      auto it = table.find(MarketCode(static_cast<uint16_t>(market), code));
      if (it == table.end()) return false;
      out = it->second;
      return true;
    };
    GetQuoteCenterNeighbours().pricePercentMode = [] { return 0; };
    QuoteCenter* c = QuoteCenter::GetInstance();
    for (int i = 0; i < kSnapshot; ++i) c->UpdateWpQuoteList(&snapshots[i], codes[i]);  // warm the store
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_SnapshotIntoWarmStore(benchmark::State& state) {
  World& w = TheWorld();
  QuoteCenter* c = QuoteCenter::GetInstance();
  for (auto _ : state) {
    for (int i = 0; i < kSnapshot; ++i) c->UpdateWpQuoteList(&w.snapshots[i], w.codes[i]);
  }
  state.SetItemsProcessed(state.iterations() * kSnapshot);
}
BENCHMARK(BM_SnapshotIntoWarmStore)->Unit(benchmark::kMicrosecond);

void BM_SnapshotPlainCopy(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<domestic_derurir::CRawMultiQtS> target(kSnapshot);
  for (auto _ : state) {
    for (int i = 0; i < kSnapshot; ++i) std::memcpy(&target[i], &w.snapshots[i], sizeof target[i]);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSnapshot);
}
BENCHMARK(BM_SnapshotPlainCopy)->Unit(benchmark::kMicrosecond);

void BM_Push200(benchmark::State& state) {
  World& w = TheWorld();
  QuoteCenter* c = QuoteCenter::GetInstance();
  std::vector<MarketCode> out;
  out.reserve(kPush);
  for (auto _ : state) {
    out.clear();
    c->UpdateWpQuoteList(out, w.pushes.data(), kPush);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kPush);
}
BENCHMARK(BM_Push200)->Unit(benchmark::kMicrosecond);

void BM_Push200PlainCopy(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<domestic_derurir::CRawMultiQt> target(kPush);
  for (auto _ : state) {
    std::memcpy(target.data(), w.pushes.data(), kPush * sizeof target[0]);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPush);
}
BENCHMARK(BM_Push200PlainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
