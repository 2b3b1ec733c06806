// The INI read path and the 936 conversion, each beside its floor in the same run: a plain in-memory
// map lookup and one iconv call over all the text. Compare the pairs as ratios.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/path.h"
#include "win/profile.h"

namespace {

constexpr int kLines = 200;
constexpr int kReads = 1000;
constexpr int kNames = 100000;

struct IniFixture {
  std::string dir;
  std::wstring file;
  std::map<std::wstring, std::wstring> map;
  IniFixture() {
    char tmpl[] = "/tmp/vz_bench_ini_XXXXXX";
    dir = mkdtemp(tmpl);
    std::wstring text;
    for (int i = 0; i < kLines; ++i) {
      if (i % 20 == 0) text += L"[\u884C\u60C5" + std::to_wstring(i / 20) + L"]\r\n";
      const std::wstring key = L"Key" + std::to_wstring(i);
      const std::wstring value = L"\u87BA\u7EB9\u94A2," + std::to_wstring(i * 7);
      text += key + L"=" + value + L"\r\n";
      map[key] = value;
    }
    std::ofstream(dir + "/bench.ini", std::ios::binary) << win::WideToMultiByte(text, CP_GBK);
    file = win::FromNativePath(dir) + L"\\bench.ini";
  }
  ~IniFixture() { std::filesystem::remove_all(dir); }
};

IniFixture& Ini() {
  static IniFixture f;
  return f;
}

void BM_IniRead1000(benchmark::State& state) {
  IniFixture& f = Ini();
  wchar_t buf[500];
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) {
      const DWORD n = GetPrivateProfileStringW(L"\u884C\u60C59", L"Key190", L"", buf, 500, f.file.c_str());
      benchmark::DoNotOptimize(n);
    }
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_IniRead1000)->Unit(benchmark::kMillisecond);

void BM_MapLookup1000(benchmark::State& state) {
  IniFixture& f = Ini();
  const std::wstring key = L"Key190";
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) {
      auto it = f.map.find(key);
      benchmark::DoNotOptimize(it);
    }
  }
  state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_MapLookup1000)->Unit(benchmark::kMicrosecond);

std::vector<std::wstring>& Names() {
  static std::vector<std::wstring> names = [] {
    std::vector<std::wstring> v;
    const wchar_t* stems[] = {L"\u87BA\u7EB9\u94A2", L"\u6CAA\u94DC", L"\u8C46\u7C95", L"\u6CAA\u6DF1300", L"\u9EC4\u91D1"};
    for (int i = 0; i < kNames; ++i) v.push_back(stems[i % 5] + std::to_wstring(2400 + i % 12));
    return v;
  }();
  return names;
}

void BM_WideTo936_100k(benchmark::State& state) {
  const auto& names = Names();
  for (auto _ : state) {
    for (const auto& n : names) benchmark::DoNotOptimize(win::WideToMultiByte(n, CP_GBK));
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_WideTo936_100k)->Unit(benchmark::kMillisecond);

void BM_936ToWide_100k(benchmark::State& state) {
  std::vector<std::string> gbk;
  for (const auto& n : Names()) gbk.push_back(win::WideToMultiByte(n, CP_GBK));
  for (auto _ : state) {
    for (const auto& n : gbk) benchmark::DoNotOptimize(win::MultiByteToWide(n, CP_GBK));
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_936ToWide_100k)->Unit(benchmark::kMillisecond);

// The floor: the same text converted by one iconv call.
void BM_SingleIconvCall_100k(benchmark::State& state) {
  std::wstring all;
  for (const auto& n : Names()) all += n;
  std::string out(all.size() * 2 + 16, '\0');
  iconv_t cd = iconv_open("GBK", "WCHAR_T");
  for (auto _ : state) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = reinterpret_cast<char*>(all.data());
    size_t srcLeft = all.size() * sizeof(wchar_t);
    char* dst = out.data();
    size_t dstLeft = out.size();
    benchmark::DoNotOptimize(iconv(cd, &src, &srcLeft, &dst, &dstLeft));
  }
  iconv_close(cd);
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_SingleIconvCall_100k)->Unit(benchmark::kMillisecond);

}  // namespace
