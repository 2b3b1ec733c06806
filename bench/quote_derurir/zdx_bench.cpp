// Decoding speed of tick and bar lists, next to memcpy and zlib inflate
// producing the same flat records.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "MultiCompress.h"

using namespace domestic_derurir;

namespace {

std::vector<CStdCacheMx> MakeTicks(int n) {
    std::vector<CStdCacheMx> t(n);
    for (int i = 0; i < n; ++i)
        t[i] = {20231031, 93000 + (i / 3) % 60, 4000 + i % 9 - 4, int64_t(i % 40) * 100, i % 200, i % 5 - 2, i % 4 + 1, 0, 0};
    return t;
}

std::vector<SStockMultiMin> MakeBars(int instruments, int bars) {
    std::vector<SStockMultiMin> list(instruments);
    for (int k = 0; k < instruments; ++k) {
        std::snprintf(list[k].szCode, 16, "%06d", 600000 + k);
        for (int i = 0; i < bars; ++i) {
            BaseRtMin b{};
            b.nTime = 2310310930u + uint32_t(i / 60 * 100 + i % 60);
            b.nOpen = 1000 + i % 7;
            b.nHigh = b.nOpen + 5;
            b.nLow = b.nOpen - 3;
            b.nClose = b.nLow + 4;
            b.nPrice2 = 1001;
            b.llNum1 = 1000 + i;
            b.llNum4 = 50000 + i * 10;
            list[k].vecBars.push_back(b);
        }
    }
    return list;
}

template <class Flat>
void Baselines(benchmark::State& state, const std::vector<Flat>& flat) {
    const size_t bytes = flat.size() * sizeof(Flat);
    std::vector<uint8_t> packed(compressBound(uLong(bytes)));
    uLongf plen = uLongf(packed.size());
    compress2(packed.data(), &plen, reinterpret_cast<const Bytef*>(flat.data()), uLong(bytes), 6);
    std::vector<Flat> out(flat.size());
    for (auto _ : state) {
        if (state.range(0) == 0) {
            std::memcpy(out.data(), flat.data(), bytes);
        } else {
            uLongf olen = uLongf(bytes);
            uncompress(reinterpret_cast<Bytef*>(out.data()), &olen, packed.data(), plen);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(flat.size()));
}

void BM_Ticks10k(benchmark::State& state) {
    auto ticks = MakeTicks(10000);
    multicommon::StackOutputBuffer<65536> msg;
    CMultiCompress::Compress(ticks.data(), int(ticks.size()), msg, (504u << 16) | 1);
    std::vector<CStdCacheMx> out;
    for (auto _ : state) {
        out.clear();
        CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.At(0)), int(msg.Length()), out, (504u << 16) | 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_Ticks10k);

void BM_Ticks10kBaseline(benchmark::State& state) { Baselines(state, MakeTicks(10000)); }
BENCHMARK(BM_Ticks10kBaseline)->Arg(0)->Arg(1)->ArgNames({"inflate"});

void BM_MinuteBars100x240(benchmark::State& state) {
    auto list = MakeBars(100, 240);
    multicommon::StackOutputBuffer<65536> msg;
    CMultiCompress::Compress(list, msg, 513);
    std::vector<SStockMultiMin> out;
    for (auto _ : state) {
        out.clear();
        CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.At(0)), int(msg.Length()), out, 513);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 24000);
}
BENCHMARK(BM_MinuteBars100x240);

void BM_MinuteBarsBaseline(benchmark::State& state) {
    std::vector<BaseRtMin> flat;
    for (auto& s : MakeBars(100, 240)) flat.insert(flat.end(), s.vecBars.begin(), s.vecBars.end());
    Baselines(state, flat);
}
BENCHMARK(BM_MinuteBarsBaseline)->Arg(0)->Arg(1)->ArgNames({"inflate"});

} // namespace
