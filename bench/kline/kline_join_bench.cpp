// GetKLineData over 6,000 history bars and today's bars against copying the same bars out (target 50 us):
// day and week bars of a domestic variety (history in the request class, today's bar from the quote, the
// week rebuilt from days), and one-minute bars of a futures code (6,000 cached + 240 of today).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRoot.h"
#include "Marketcore/KLineData.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/RequestKLineData.h"

namespace {

std::vector<tagQuoteKLine> DayBars(int count) {
  std::vector<tagQuoteKLine> bars;
  // Calendar days from 2001 on, skipping nothing: the date arithmetic is what is measured.
  int y = 2001, m = 1, d = 1;
  for (int i = 0; i < count; ++i) {
    tagQuoteKLine b;
    b.date = y * 10000 + m * 100 + d;
    b.firstDate = b.date;
    b.stamp = static_cast<uint64_t>(CRequestKLineData::ToFullTime(static_cast<uint32_t>(b.date)));
    b.open = b.high = b.low = b.close = 1000.0f + static_cast<float>(i % 50);
    b.volume = 100;
    bars.push_back(b);
    if (++d > 28) d = 1, ++m;
    if (m > 12) m = 1, ++y;
  }
  return bars;
}

std::vector<tagQuoteKLine> Minutes(uint32_t firstDay, int count) {
  std::vector<tagQuoteKLine> bars;
  for (int i = 0; i < count; ++i) {
    tagQuoteKLine b;
    const uint32_t day = firstDay + static_cast<uint32_t>(i / 240);
    b.date = static_cast<int32_t>((day % 1000000) * 10000 + 900 + (i % 240) / 60 * 100 + i % 60);
    b.stamp = static_cast<uint64_t>(CRequestKLineData::ToFullTime(static_cast<uint32_t>(b.date)));
    b.open = b.high = b.low = b.close = 3500;
    b.volume = 10;
    bars.push_back(b);
  }
  return bars;
}

struct Setup {
  Setup() {
    klinebench::Root();
    InstallKLineRequestHooks();
    QuoteCenter* c = QuoteCenter::GetInstance();
    StockInfo* s = c->GetStock(MarketCode(1, "600000"));
    if (s) {
      s->snapshot = std::make_unique<StockSnapshot>();
      s->snapshot->open = s->snapshot->high = s->snapshot->low = s->snapshot->last = 10;
    }
    CRequestKLineData* k = CRequestKLineData::GetInstance();
    k->MergeHistory(CodePeriod(1, 7, "600000"), DayBars(6000));
    std::vector<tagQuoteKLine> cached = Minutes(20240101, 6000);
    CKLineData::GetInstance()->SaveKLineData(CodePeriod(113, 1, "rb2405"), cached, 0, 0, 0, 0);
    k->StoreTodayBars(CodePeriod(113, 1, "rb2405"), Minutes(20240201, 240));
  }
};

Setup& Once() {
  static Setup s;
  return s;
}

void BM_GetKLineData(benchmark::State& state, CodePeriod key) {
  Once();
  std::vector<tagQuoteKLine> out;
  std::vector<QuoteContinueItem> items;
  for (auto _ : state) {
    QuoteCenter::GetInstance()->GetKLineData(out, key, items);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bars"] = static_cast<double>(out.size());
}
BENCHMARK_CAPTURE(BM_GetKLineData, day_stock, CodePeriod(1, 7, "600000"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetKLineData, week_stock, CodePeriod(1, 8, "600000"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetKLineData, minute_futures, CodePeriod(113, 1, "rb2405"))->Unit(benchmark::kMicrosecond);

// Baseline: copying 6,240 bars out of a held vector, the least any join must do.
void BM_CopyBarsBaseline(benchmark::State& state) {
  const std::vector<tagQuoteKLine> held = DayBars(6240);
  std::vector<tagQuoteKLine> out;
  for (auto _ : state) {
    out = held;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_CopyBarsBaseline)->Unit(benchmark::kMicrosecond);

// An unchanged history read through the version stamp, against the plain copying read.
void BM_HistoryRead(benchmark::State& state) {
  Once();
  const bool stamped = state.range(0) != 0;
  std::vector<tagQuoteKLine> out;
  uint64_t seen = 0;
  bool copied = false;
  CRequestKLineData* k = CRequestKLineData::GetInstance();
  for (auto _ : state) {
    if (stamped) k->GetKLineData_H(out, CodePeriod(1, 7, "600000"), seen, copied);
    else k->GetKLineData_H(out, CodePeriod(1, 7, "600000"));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_HistoryRead)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
