// The code dictionary's hot paths, each beside its baseline: start-up load of 47 markets (100,000
// entries) against reading the same files, random (market, code) lookups against an ordered map,
// a 1,000-entry merge into 40,000 with the file rewrite against the rewrite alone, the keyboard items
// against a converter opened per call, and the fuzzy code search.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Marketcore/TextConv.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/dict/StockDictCenter.h"
#include "Marketcore/dict/StockDictModule.h"
#include "win/path.h"

namespace {

constexpr int kTotal = 100000;

std::filesystem::path Root() {
  static std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "dict_bench_XXXXXX").string();
    mkdtemp(pattern.data());
    return std::filesystem::path(pattern);
  }();
  return root;
}

StockDictFileItem Entry(uint16_t market, int i, bool pinyin) {
  StockDictFileItem e;
  e.market = market;
  e.interID = (static_cast<uint64_t>(market) << 32) | static_cast<uint64_t>(i);
  e.seqID = static_cast<uint64_t>(i);
  e.valid = 1;
  const std::string code = "c" + std::to_string(i);
  dictwire::CopyText(e.code, sizeof e.code, code);
  dictwire::CopyText(e.name, sizeof e.name, Utf8ToGbk(("螺纹钢沪铜" + std::to_string(i)).c_str()));
  if (pinyin) dictwire::CopyText(e.pinyin, sizeof e.pinyin, "LWGHT" + std::to_string(i % 1000));
  e.type = 1;
  e.status = 10;
  return e;
}

// 47 market files holding 100,000 entries in all, written once.
void PrepareMarkets() {
  GetDictFolders() = DictFolders{(Root() / "user").wstring(), (Root() / "program").wstring()};
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::create_directories(Root() / "user/Data/Dict");
  const auto& markets = GetAllSupportMarket();
  const int per = kTotal / static_cast<int>(markets.size()) + 1;
  int made = 0;
  for (unsigned short m : markets) {
    std::vector<StockDictFileItem> items;
    for (int i = 0; i < per && made < kTotal; ++i, ++made) items.push_back(Entry(m, i, true));
    const std::string bytes = InternalDetails::CStockDictList::EncodeFile(InternalDetails::ComputeHeader(m, 1, items), items);
    win::WriteFileAtomic((Root() / "user/Data/Dict" / (std::to_string(m) + ".dat")).string(), bytes);
  }
}

void BM_LoadDictionary(benchmark::State& state) {
  PrepareMarkets();
  for (auto _ : state) {
    StockDictCenter::ReleaseInstance();
    benchmark::DoNotOptimize(StockDictCenter::GetInstance());
  }
  StockDictCenter::ReleaseInstance();
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

void BM_LoadBaselineReadFiles(benchmark::State& state) {
  PrepareMarkets();
  for (auto _ : state) {
    size_t total = 0;
    for (unsigned short m : GetAllSupportMarket()) {
      std::string bytes;
      win::ReadWholeFile((Root() / "user/Data/Dict" / (std::to_string(m) + ".dat")).string(), bytes);
      total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_LoadBaselineReadFiles)->Unit(benchmark::kMillisecond);

std::vector<MarketCode> RandomKeys() {
  std::vector<MarketCode> keys;
  std::mt19937 rng(7);
  const auto& markets = GetAllSupportMarket();
  const int per = kTotal / static_cast<int>(markets.size());
  for (int i = 0; i < 1000000; ++i)
    keys.emplace_back(markets[rng() % markets.size()], "c" + std::to_string(static_cast<int>(rng() % per)));
  return keys;
}

void BM_Lookups1M(benchmark::State& state) {
  PrepareMarkets();
  const std::vector<MarketCode> keys = RandomKeys();
  StockDictCenter* center = StockDictCenter::GetInstance();
  for (auto _ : state) {
    size_t found = 0;
    for (const MarketCode& k : keys) found += center->FindItem(k.market, k.code) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  StockDictCenter::ReleaseInstance();
}
BENCHMARK(BM_Lookups1M)->Unit(benchmark::kMillisecond);

void BM_Lookups1MBaselineOrderedMap(benchmark::State& state) {
  PrepareMarkets();
  const std::vector<MarketCode> keys = RandomKeys();
  std::map<MarketCode, size_t> map;
  StockDictCenter* center = StockDictCenter::GetInstance();
  for (unsigned short m : GetAllSupportMarket())
    for (int i = 0; i < kTotal / 47 + 1; ++i)
      if (center->FindItem(m, "c" + std::to_string(i))) map.emplace(MarketCode(m, "c" + std::to_string(i)), i);
  for (auto _ : state) {
    size_t found = 0;
    for (const MarketCode& k : keys) found += map.count(k);
    benchmark::DoNotOptimize(found);
  }
  StockDictCenter::ReleaseInstance();
}
BENCHMARK(BM_Lookups1MBaselineOrderedMap)->Unit(benchmark::kMillisecond);

void BM_Merge1000Into40000(benchmark::State& state) {
  GetDictFolders() = DictFolders{(Root() / "merge").wstring(), (Root() / "program").wstring()};
  std::vector<StockDictFileItem> base;
  for (int i = 0; i < 40000; ++i) base.push_back(Entry(113, i, true));
  std::vector<StockDictFileItem> update;
  for (int i = 0; i < 1000; ++i) update.push_back(Entry(113, i * 50 + (i % 2 ? 0 : 100000), true));  // half new
  for (auto _ : state) {
    state.PauseTiming();
    InternalDetails::CStockDictList list(113);
    list.ReplaceItems(1, base);
    state.ResumeTiming();
    list.MergeItems(2, update);
  }
}
BENCHMARK(BM_Merge1000Into40000)->Unit(benchmark::kMillisecond);

void BM_Merge1000BaselineRewriteOnly(benchmark::State& state) {
  std::vector<StockDictFileItem> items;
  for (int i = 0; i < 40500; ++i) items.push_back(Entry(113, i, true));
  const std::string path = (Root() / "merge_baseline.dat").string();
  for (auto _ : state) {
    const std::string bytes =
        InternalDetails::CStockDictList::EncodeFile(InternalDetails::ComputeHeader(113, 2, items), items);
    win::WriteFileAtomic(path, bytes);
  }
}
BENCHMARK(BM_Merge1000BaselineRewriteOnly)->Unit(benchmark::kMillisecond);

void BM_KeyboardItems100k(benchmark::State& state) {
  PrepareMarkets();
  StockDictCenter* center = StockDictCenter::GetInstance();
  // The item array is kept between runs: its first use costs ~35 MB of fresh pages, which is memory
  // setup, not item building.
  std::vector<DictKeyboardItem> items;
  for (auto _ : state) {
    items.clear();
    center->BuildKeyboardItems(items);
    benchmark::DoNotOptimize(items.data());
  }
  StockDictCenter::ReleaseInstance();
}
BENCHMARK(BM_KeyboardItems100k)->Unit(benchmark::kMillisecond);

// The same three texts per entry through a converter opened and closed for each call.
void BM_KeyboardBaselineConverterPerCall(benchmark::State& state) {
  PrepareMarkets();
  StockDictCenter* center = StockDictCenter::GetInstance();
  std::vector<const StockDictFileItem*> entries;
  for (unsigned short m : GetAllSupportMarket())
    for (int i = 0; i < kTotal / 47 + 1; ++i)
      if (auto* e = center->FindItem(m, "c" + std::to_string(i))) entries.push_back(e);
  for (auto _ : state) {
    size_t chars = 0;
    for (const StockDictFileItem* e : entries) {
      for (const char* text : {e->code, e->name, e->pinyin}) {
        iconv_t cd = iconv_open("WCHAR_T", "GBK");
        wchar_t out[80];
        char* in = const_cast<char*>(text);
        size_t inLeft = strlen(text), outLeft = sizeof out;
        char* o = reinterpret_cast<char*>(out);
        iconv(cd, &in, &inLeft, &o, &outLeft);
        iconv_close(cd);
        chars += sizeof out - outLeft;
      }
    }
    benchmark::DoNotOptimize(chars);
  }
  StockDictCenter::ReleaseInstance();
}
BENCHMARK(BM_KeyboardBaselineConverterPerCall)->Unit(benchmark::kMillisecond);

// 100,000 rows in the SQLite dictionary, searched for codes containing "123".
StockDictModule* SearchModule() {
  static bool done = false;
  GetDictFolders() = DictFolders{(Root() / "sqlite").wstring(), (Root() / "program").wstring()};
  StockDictModule* m = StockDictModule::GetInstance();
  if (done) return m;
  done = true;
  m->LoadAndRequestDict(true);
  std::vector<stock_dict_t> rows;
  for (int i = 0; i < kTotal; ++i) {
    stock_dict_t r;
    r.market = 113 + i % 3;
    r.code = "c" + std::to_string(i);
    r.key = std::to_string(r.market) + r.code;
    r.name = "螺纹钢" + std::to_string(i);
    r.pinyin = "LWG";
    r.shortType = 1;
    r.status = 1;
    rows.push_back(r);
  }
  stock_dict_version_info_t v;
  v.version = 1;
  v.count = kTotal;
  m->batchUpdateStock(v, rows);
  return m;
}

void BM_FuzzySearch100k(benchmark::State& state) {
  StockDictModule* m = SearchModule();
  std::vector<tagTradeStockName> out;
  for (auto _ : state) {
    m->FuzzyQueryStockByCode("123", out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["rows"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FuzzySearch100k)->Unit(benchmark::kMillisecond);

// The same search as a scan over the rows already in memory.
void BM_FuzzySearchBaselineMemoryScan(benchmark::State& state) {
  StockDictModule* m = SearchModule();
  std::vector<tagTradeStockName> all;
  m->QueryStockByMarket(-1, all);
  std::vector<tagTradeStockName> out;
  for (auto _ : state) {
    out.clear();
    for (const auto& n : all)
      if (std::strstr(n.code, "123")) out.push_back(n);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FuzzySearchBaselineMemoryScan)->Unit(benchmark::kMillisecond);

}  // namespace
