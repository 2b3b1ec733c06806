// The K-line disk cache against the floors it stands on: a first read of a 6,000-bar file against reading
// the file's bytes and against mapping it alone (target 1 ms), a later read against a map lookup of the same keys (target 100 ns),
// and merging 200 bars into 6,000 and rewriting against writing the same file alone (target 3 ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "BenchRoot.h"
#include "Marketcore/KLineData.h"
#include "win/path.h"
#include "win/registry.h"

namespace {

using klinebench::Root;

namespace fs = std::filesystem;


std::vector<tagQuoteKLine> MinuteBars(int from, int count) {
  std::vector<tagQuoteKLine> bars(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int m = from + i;
    tagQuoteKLine& b = bars[static_cast<size_t>(i)];
    b.stamp = 20240000000000ull + static_cast<uint64_t>(m / 1440 + 101) * 1000000 +
              static_cast<uint64_t>(m % 1440 / 60 * 10000 + m % 60 * 100);
    b.date = static_cast<int32_t>(b.stamp / 100 % 10000000000ull);
    b.open = b.high = b.low = b.close = 350000.0f + static_cast<float>(m % 97);
    b.volume = 1000 + static_cast<uint64_t>(m);
    b.firstDate = b.date;
  }
  return bars;
}

const CodePeriod kKey(113, 1, "rb2405");

// Saves 6,000 bars once and returns the file's native path.
std::string SixThousandBarFile() {
  Root();
  CKLineData* cache = CKLineData::GetInstance();
  CKLineData::ClearAllForTest();
  std::vector<tagQuoteKLine> bars = MinuteBars(0, 6000);
  cache->SaveKLineData(kKey, bars, 0, 0, 0, 0);
  return win::ToNativePath(cache->GetCodePeriodFileName(kKey, 0));
}

void BM_FirstRead6000(benchmark::State& state) {
  SixThousandBarFile();
  CKLineData* cache = CKLineData::GetInstance();
  for (auto _ : state) {
    cache->DeleteKLinePeriodDataInMenory(kKey);
    benchmark::DoNotOptimize(cache->ReadKLineData(kKey).data());
  }
}
BENCHMARK(BM_FirstRead6000)->Unit(benchmark::kMicrosecond);

// Floor: the file's bytes read into memory.
void BM_FirstRead6000_BaselineFileBytes(benchmark::State& state) {
  const std::string path = SixThousandBarFile();
  std::string bytes;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    bytes.resize(static_cast<size_t>(::lseek(fd, 0, SEEK_END)));
    benchmark::DoNotOptimize(::pread(fd, bytes.data(), bytes.size(), 0));
    ::close(fd);
  }
}
BENCHMARK(BM_FirstRead6000_BaselineFileBytes)->Unit(benchmark::kMicrosecond);

// Floor of the mapping itself: the same file mapped read-only and every byte touched.
void BM_FirstRead6000_BaselineMapping(benchmark::State& state) {
  const std::string path = SixThousandBarFile();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const size_t n = static_cast<size_t>(::lseek(fd, 0, SEEK_END));
    void* view = ::mmap(nullptr, n, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    uint64_t sum = 0;
    for (size_t i = 0; i < n; i += 64) sum += static_cast<const uint8_t*>(view)[i];
    benchmark::DoNotOptimize(sum);
    ::munmap(view, n);
    ::close(fd);
  }
}
BENCHMARK(BM_FirstRead6000_BaselineMapping)->Unit(benchmark::kMicrosecond);

void BM_LaterRead(benchmark::State& state) {
  SixThousandBarFile();
  CKLineData* cache = CKLineData::GetInstance();
  for (int i = 0; i < 200; ++i) cache->ReadKLineData(CodePeriod(113, 1, "c" + std::to_string(i)));
  for (auto _ : state) benchmark::DoNotOptimize(cache->ReadKLineData(kKey).data());
}
BENCHMARK(BM_LaterRead);

// Floor: a lookup of the same key among as many keys.
void BM_LaterRead_BaselineMapFind(benchmark::State& state) {
  std::map<CodePeriod, std::vector<tagQuoteKLine>> map;
  for (int i = 0; i < 200; ++i) map[CodePeriod(113, 1, "c" + std::to_string(i))];
  map[kKey] = MinuteBars(0, 6000);
  for (auto _ : state) benchmark::DoNotOptimize(map.find(kKey)->second.data());
}
BENCHMARK(BM_LaterRead_BaselineMapFind);

void BM_Merge200Into6000AndRewrite(benchmark::State& state) {
  SixThousandBarFile();
  CKLineData* cache = CKLineData::GetInstance();
  const std::vector<tagQuoteKLine> incoming = MinuteBars(5900, 200);  // 100 overlap, 100 new
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<tagQuoteKLine> stored = MinuteBars(0, 6000);
    cache->ReadKLineData(kKey).swap(stored);
    std::vector<tagQuoteKLine> bars = incoming;
    state.ResumeTiming();
    cache->SaveKLineData(kKey, bars, 0, 0, 0, 0);
  }
}
BENCHMARK(BM_Merge200Into6000AndRewrite)->Unit(benchmark::kMicrosecond);

// Floor: the same 6,000-bar file written through a temporary file and a rename.
void BM_Merge200Into6000_BaselineWriteOnly(benchmark::State& state) {
  const std::string path = SixThousandBarFile();
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (auto _ : state) benchmark::DoNotOptimize(win::WriteFileAtomic(path, bytes));
}
BENCHMARK(BM_Merge200Into6000_BaselineWriteOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
