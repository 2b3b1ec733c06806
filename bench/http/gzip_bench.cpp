// Gzip answers of the HTTP base inflated whole, next to libdeflate inflating the same member alone
// and to Debian's zlib doing it in one call.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <string>

#include "HttpPeer.h"
#include "Marketcore/AsyncHttpBase.h"

namespace {

// A list answer as the data services send it.
std::string Json(size_t size) {
    std::string s = "{\"code\":0,\"data\":[";
    uint32_t x = 99;
    for (int i = 0; s.size() < size; ++i) {
        x = x * 1103515245u + 12345u;
        s += "{\"code\":\"rb25" + std::to_string(10 + i % 3) + "\",\"name\":\"rebar\",\"last\":" +
             std::to_string(3500 + (x >> 16) % 200) + ",\"volume\":" + std::to_string((x >> 8) % 100000) +
             ",\"open\":3511,\"high\":3560,\"low\":3490},";
    }
    s.back() = ']';
    return s + "}";
}

void BM_InflateGzip(benchmark::State& state) {
    const std::string text = Json(static_cast<size_t>(state.range(0)));
    const std::string gz = peers::HttpPeer::Gzip(text);
    std::string out;
    for (auto _ : state) {
        if (!InflateGzip(gz.data(), gz.size(), 64u << 20, out) || out.size() != text.size()) state.SkipWithError("inflate");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_InflateGzip)->Arg(4096)->Arg(262144);

void BM_LibdeflateAlone(benchmark::State& state) {
    const std::string text = Json(static_cast<size_t>(state.range(0)));
    const std::string gz = peers::HttpPeer::Gzip(text);
    std::string out(text.size(), '\0');
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        size_t n = 0;
        libdeflate_gzip_decompress(d, gz.data(), gz.size(), out.data(), out.size(), &n);
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibdeflateAlone)->Arg(4096)->Arg(262144);

void BM_ZlibAlone(benchmark::State& state) {
    const std::string text = Json(static_cast<size_t>(state.range(0)));
    const std::string gz = peers::HttpPeer::Gzip(text);
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        z_stream zs{};
        inflateInit2(&zs, 31);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
        zs.avail_in = static_cast<uInt>(gz.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ZlibAlone)->Arg(4096)->Arg(262144);

}  // namespace
