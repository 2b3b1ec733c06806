// The quote list's flash cache: one refill of 10,000 instruments against copying their quote records,
// which every refill must do at least.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "QuoteFlashCache.h"

namespace {

constexpr int kRecords = 10'000;

std::vector<StockInfo> MakeRecords() {
  std::vector<StockInfo> records(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    StockInfo& s = records[i];
    s.market = static_cast<uint16_t>(113 + i % 3);
    std::snprintf(s.code, sizeof s.code, "c%05d", i);
    s.decimals = 2;
    s.snapshot = std::make_unique<StockSnapshot>();
    s.snapshot->last = 1000 + i;
  }
  return records;
}

// Moves every price a step, as a busy push would.
void Tick(std::vector<StockInfo>& records, int round) {
  for (StockInfo& s : records) {
    s.snapshot->last += (round & 1) ? 0.01 : -0.01;
    s.snapshot->volume += 3;
  }
}

void BM_FlashCacheUpdate10k(benchmark::State& state) {
  std::vector<StockInfo> records = MakeRecords();
  QuoteFlashCache cache;
  cache.MarkRefilled();
  for (const StockInfo& s : records) cache.Update(s);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tick(records, ++round);
    state.ResumeTiming();
    cache.MarkRefilled();
    for (const StockInfo& s : records) cache.Update(s);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FlashCacheUpdate10k)->Unit(benchmark::kMicrosecond);

// Baseline: copying the 10,000 quote records alone.
void BM_CopyQuoteRecords10k(benchmark::State& state) {
  std::vector<StockInfo> records = MakeRecords();
  std::vector<StockSnapshot> copies(kRecords);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tick(records, ++round);
    state.ResumeTiming();
    for (int i = 0; i < kRecords; ++i) copies[i] = *records[i].snapshot;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_CopyQuoteRecords10k)->Unit(benchmark::kMicrosecond);

}  // namespace
