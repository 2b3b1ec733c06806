// Decoding speed of tick and bar lists, next to memcpy and zlib inflate
// producing the same flat records.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "MultiCompress.h"
#include "MultiCompressIf.h"
#include "PackedInt.h"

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

CStdCacheQt MakeSnapshot(int i) {
    CStdCacheQt r{};
    r.nDate = 20231031;
    r.nTime = 93000 + i % 3600;
    std::snprintf(r.szCode, sizeof r.szCode, "%06d", 600000 + i);
    r.wMarket = uint16_t(1 + i % 2);
    r.byKind = 1;
    r.nRefPrice = 1000 + i % 500;
    r.nOpen = r.nRefPrice + 3;
    r.nHigh = r.nOpen + 20;
    r.nLow = r.nOpen - 9;
    r.nLast = r.nOpen + 5;
    r.llNum1 = 100000 + i * 37;
    r.llNum2 = r.llNum1 * 1005;
    r.llNum3 = 4000 + i;
    r.nExt97 = i;
    for (int k = 0; k < 5; ++k) {
        r.nBook5Price[4 - k] = r.nLast - k;  // higher-priced side, falling from slot 4
        r.nBook5Price[5 + k] = r.nLast - 1 - k - (k > 2 ? 2 : 0);
        r.pkBook5Vol[4 - k] = multicommon::PackInt64(100 * (k + 1 + i % 7));
        r.pkBook5Vol[5 + k] = multicommon::PackInt64(300 * (k + 1));
    }
    r.byBook5CountA = r.byBook5CountB = 5;
    return r;
}


std::vector<CStdCacheQt> MakeSnapshots(int n) {
    std::vector<CStdCacheQt> v;
    for (int i = 0; i < n; ++i) v.push_back(MakeSnapshot(i));
    return v;
}

// The list message as it travels (LZMA-packed), or its body stored raw:
// one-record lists are stored raw, so their entries are concatenated.
std::vector<uint8_t> SnapshotMessage(const std::vector<CStdCacheQt>& recs, bool packed, uint16_t ver) {
    if (packed) {
        multicommon::StackOutputBuffer<65536> out;
        CMultiCompress::Compress(recs.data(), int(recs.size()), out, ver);
        return std::vector<uint8_t>(out.At(0), out.At(0) + out.Length());
    }
    const uint32_t n = uint32_t(recs.size());
    std::vector<uint8_t> msg = {0, 0, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    for (const CStdCacheQt& r : recs) {
        multicommon::StackOutputBuffer<4096> one;
        CMultiCompress::Compress(&r, 1, one, ver);
        msg.insert(msg.end(), one.At(6), one.At(0) + one.Length());
    }
    return msg;
}

std::vector<CRawMultiQt> FlatSnapshots(int n, uint16_t ver) {
    auto* codec = CMultiCompressIf::CreateInstance(ver);
    const auto msg = SnapshotMessage(MakeSnapshots(n), false, ver);
    CRawMultiQt* items = nullptr;
    int count = 0;
    bool full = false;
    codec->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(msg.data()), int(msg.size()), &items, &count, &full);
    std::vector<CRawMultiQt> flat(items, items + count);
    CMultiCompressIf::FreeInstance(codec);
    return flat;
}

} // namespace

namespace {

// Full list of 5,000 snapshots into flat records through the codec object,
// with or without the LZMA stage, at an older and the newest version (whose
// records carry some 200 bytes of raw 64-bit fields each).
void BM_Snapshots5000(benchmark::State& state) {
    const uint16_t ver = uint16_t(state.range(1));
    const auto msg = SnapshotMessage(MakeSnapshots(5000), state.range(0) != 0, ver);
    auto* codec = CMultiCompressIf::CreateInstance(ver);
    CRawMultiQt* items = nullptr;
    int count = 0;
    bool full = false;
    for (auto _ : state) {
        codec->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(msg.data()), int(msg.size()), &items, &count,
                                          &full);
        benchmark::DoNotOptimize(items);
    }
    CMultiCompressIf::FreeInstance(codec);
    state.SetItemsProcessed(int64_t(state.iterations()) * 5000);
    state.counters["bytes"] = double(msg.size());
}
BENCHMARK(BM_Snapshots5000)->ArgsProduct({{0, 1}, {163, 513}})->ArgNames({"lzma", "version"});

// The bit decoding alone: the raw list into internal records.
void BM_Snapshots5000BitsOnly(benchmark::State& state) {
    const uint16_t ver = uint16_t(state.range(0));
    const auto msg = SnapshotMessage(MakeSnapshots(5000), false, ver);
    std::vector<CStdCacheQt> list;
    std::vector<int> index;
    bool full = false;
    for (auto _ : state) {
        index.clear();
        CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.data()), int(msg.size()), list, index, full, ver);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 5000);
}
BENCHMARK(BM_Snapshots5000BitsOnly)->Arg(163)->Arg(513)->ArgNames({"version"});

void BM_Snapshots5000Baseline(benchmark::State& state) { Baselines(state, FlatSnapshots(5000, 513)); }
BENCHMARK(BM_Snapshots5000Baseline)->Arg(0)->Arg(1)->ArgNames({"inflate"});

// 500 changed entries against a cached list of 5,000.
void BM_Update500Of5000(benchmark::State& state) {
    auto recs = MakeSnapshots(5000);
    const uint16_t ver = 513;
    const auto full = SnapshotMessage(recs, true, ver);
    auto next = recs;
    std::vector<int> index;
    for (int i = 0; i < 500; ++i) {
        const int k = (i * 37) % 5000;
        next[k].nLast += 1;
        next[k].llNum1 += 300;
        next[k].pkBook5Vol[4] = multicommon::PackInt64(multicommon::UnpackInt64(next[k].pkBook5Vol[4]) - 300);
        index.push_back(k);
    }
    multicommon::StackOutputBuffer<65536> upd;
    CMultiCompress::Compress(next.data(), recs.data(), index, upd, ver);
    auto* codec = CMultiCompressIf::CreateInstance(ver);
    CRawMultiQt* items = nullptr;
    int count = 0;
    bool isFull = false;
    codec->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(full.data()), int(full.size()), &items, &count,
                                      &isFull);
    for (auto _ : state) {
        codec->UncompressCRawMultiQtArray(reinterpret_cast<const char*>(upd.At(0)), int(upd.Length()), &items, &count,
                                          &isFull);
        benchmark::DoNotOptimize(items);
    }
    CMultiCompressIf::FreeInstance(codec);
    state.SetItemsProcessed(int64_t(state.iterations()) * 500);
}
BENCHMARK(BM_Update500Of5000);

} // namespace
