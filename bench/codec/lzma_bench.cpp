// The LZMA stage of both codecs against one decoder pass over the same block into a buffer of exactly
// the right size (the least any stage can do). The stages start from an output the size of the block
// and grow it as the decode goes.
#include <benchmark/benchmark.h>
#include <lzma/LzmaDec.h>

#include <cstdlib>
#include <vector>

#include "Envelope.h"
#include "Internal.h"
#include "OutputBuffer.h"
#include "VrqEncoders.h"

namespace {

using Bytes = std::vector<uint8_t>;

void* Alloc(void*, size_t n) { return n ? std::malloc(n) : nullptr; }
void Free(void*, void* p) { std::free(p); }
ISzAlloc g_alloc = {Alloc, Free};

// Snapshot-like records: code, time, prices walking by a tick, volumes, five levels a side.
Bytes Records(size_t count) {
    Bytes b;
    uint32_t x = 12345, price = 38000, time = 93000000;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    for (size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        const char code[8] = {'6', '0', char('0' + i / 1000 % 10), char('0' + i / 100 % 10), char('0' + i / 10 % 10),
                              char('0' + i % 10), 0, 0};
        b.insert(b.end(), code, code + 8);
        put(time += x >> 28);
        put(price += (x >> 20) % 5 - 2);
        put(price + 20);
        put(price - 9);
        put(100000 + uint32_t(i) * 37);
        for (int level = 0; level < 10; ++level) {
            put(price - 5 + level);
            put((x >> (level + 8)) % 300);
        }
    }
    return b;
}

const Bytes& Raw() {
    static const Bytes raw = Records(5000);
    return raw;
}

// One pass of the decoder over the stream into a buffer of the output's size.
void OnePass(benchmark::State& state, const Bytes& stream) {
    Bytes out(Raw().size() + 1);  // room for the end mark's check
    for (auto _ : state) {
        SizeT destLen = out.size(), srcLen = stream.size() - LZMA_PROPS_SIZE;
        ELzmaStatus status;
        LzmaDecode(out.data(), &destLen, stream.data() + LZMA_PROPS_SIZE, &srcLen, stream.data(), LZMA_PROPS_SIZE,
                   LZMA_FINISH_ANY, &status, &g_alloc);
        if (destLen != Raw().size()) state.SkipWithError("decode");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * Raw().size()));
    state.counters["block"] = double(stream.size());
}

const Bytes& ZdxStream() {
    static const Bytes stream = [] {
        multicommon::StackOutputBuffer<64> packed;
        domestic_derurir::LzmaAppend(packed, Raw().data(), uint32_t(Raw().size()));
        return Bytes(packed.At(0), packed.At(0) + packed.Length());
    }();
    return stream;
}

const Bytes& VrqBlock() {
    static const Bytes block = vrq_enc::LzmaBlock(Raw());
    return block;
}

void BM_ZdxLzmaStage(benchmark::State& state) {
    const Bytes& stream = ZdxStream();
    Bytes out;
    for (auto _ : state) {
        out.clear();  // as a list message opens with a fresh scratch
        domestic_derurir::LzmaExpand(out, stream.data(), uint32_t(stream.size()), 64u << 20);
        if (out.size() != Raw().size()) state.SkipWithError("decode");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * Raw().size()));
}
BENCHMARK(BM_ZdxLzmaStage)->Unit(benchmark::kMicrosecond);

void BM_ZdxLzmaOnePass(benchmark::State& state) { OnePass(state, ZdxStream()); }
BENCHMARK(BM_ZdxLzmaOnePass)->Unit(benchmark::kMicrosecond);

void BM_VrqLzmaStage(benchmark::State& state) {
    const Bytes& block = VrqBlock();
    Bytes out;
    for (auto _ : state) {
        out.clear();
        vrq::UncompressLzmaBlock(block.data(), int(block.size()), out);
        if (out.size() != Raw().size()) state.SkipWithError("decode");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * Raw().size()));
}
BENCHMARK(BM_VrqLzmaStage)->Unit(benchmark::kMicrosecond);

void BM_VrqLzmaOnePass(benchmark::State& state) { OnePass(state, VrqBlock()); }
BENCHMARK(BM_VrqLzmaOnePass)->Unit(benchmark::kMicrosecond);

}  // namespace
