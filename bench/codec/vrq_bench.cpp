// Stock quote list decoding: a full list of 5,000 records, and change
// packets of 500 and 5,000 changes against 10,000 and 65,535 kept records,
// each next to a memcpy of the output records it produces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "ListCompressObj.h"
#include "VrqEncoders.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

StockQtItem Record(std::mt19937& rng, uint32_t i) {
    StockQtItem it{};
    it.Set32(0, (i << 6) | 1u);  // distinct ordinary keys
    it.b[kStockCategory] = 1;
    for (size_t off : {13, 17, 21, 29, 33, 37}) it.Set32(off, 10000 + rng() % 1000);
    for (size_t off : {41, 45, 49, 58}) it.Set32(off, CBigInt::Encode(int64_t(rng() % 1000000)));
    return it;
}

struct Fixture {
    std::vector<StockQtItem> items;
    Bytes full, changes;
    Fixture(uint32_t kept, uint32_t changed) {
        std::mt19937 rng(1);
        for (uint32_t i = 0; i < kept; ++i) items.push_back(Record(rng, i));
        full = vrq_enc::Frame(vrq_enc::StockQtFull(items), false);
        std::vector<std::pair<StockQtItem, StockQtItem>> list;
        for (uint32_t k = 0; k < changed; ++k) {
            const StockQtItem& base = items[rng() % kept];
            StockQtItem now = base;
            now.Set32(29, now.U32(29) + 3);
            now.Set32(41, CBigInt::Encode(CBigInt::Decode(now.U32(41)) + 500));
            list.push_back({base, now});
        }
        changes = vrq_enc::Frame(vrq_enc::StockQtChanges(list), false);
    }
};

void BM_FullList5000(benchmark::State& state) {
    Fixture f(5000, 0);
    CListCompressIf* c = CListCompressIf::CreateInstance();
    SRawStockQtRec* out;
    int count;
    uint8_t full;
    for (auto _ : state) {
        c->UncompressStockQtList(reinterpret_cast<const char*>(f.full.data()), int(f.full.size()), &out, &count, &full);
        benchmark::DoNotOptimize(out);
    }
    CListCompressIf::FreeInstance(c);
}
BENCHMARK(BM_FullList5000)->Unit(benchmark::kMicrosecond);

void BM_Changes(benchmark::State& state) {
    Fixture f(uint32_t(state.range(1)), uint32_t(state.range(0)));
    CListCompressIf* c = CListCompressIf::CreateInstance();
    SRawStockQtRec* out;
    int count;
    uint8_t full;
    c->UncompressStockQtList(reinterpret_cast<const char*>(f.full.data()), int(f.full.size()), &out, &count, &full);
    for (auto _ : state) {
        c->UncompressStockQtList(reinterpret_cast<const char*>(f.changes.data()), int(f.changes.size()), &out, &count,
                                 &full);
        benchmark::DoNotOptimize(out);
    }
    state.counters["changes"] = double(count);
    CListCompressIf::FreeInstance(c);
}
BENCHMARK(BM_Changes)->Args({500, 10000})->Args({500, 65535})->Args({1000, 10000})->Args({5000, 10000})
    ->Args({5000, 65535})->Unit(benchmark::kMicrosecond);

// The floor: copying the output records of the same sizes.
void BM_MemcpyOutput(benchmark::State& state) {
    std::vector<SRawStockQtRec> from(size_t(state.range(0))), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(SRawStockQtRec));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MemcpyOutput)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
