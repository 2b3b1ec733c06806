// The quote list's sort and CSV export at 10,000 instruments, against baselines in the same run:
//  - sorting by a number (latest price) and by name, against std::stable_sort of the same keys already
//    extracted (the list also formats every value once to make its keys);
//  - writing the 27-column CSV of the list, against formatting the same cells without writing a file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "QuoteList.h"
#include "ui/app.h"

namespace {

constexpr int kRows = 10'000;

struct Fixture {
  ECQuoteList* list = nullptr;
  Fixture() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    pf::ui::Start(argc, argv, true);
    QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(QUOTE_LIST_MARKET, 113, 0);
    const QuoteListReqItem item = QuoteReqInfo::GetInstance()->GetCurrentReqQuoteListInfo();
    std::vector<MarketCode>& codes = CRequestQuoteList::GetInstance()->GetMarketCodeList(item);
    for (int i = 0; i < kRows; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "c%05d", (i * 7919) % kRows);
      codes.emplace_back(113, code);
      StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, code));
      std::snprintf(s->name, sizeof s->name, "N%05d", (i * 104729) % kRows);
      s->decimals = 2;
      s->snapshot = std::make_unique<StockSnapshot>();
      s->snapshot->preSettlement = 3000;
      s->snapshot->last = i % 50 == 0 ? 0 : 2500 + (i * 31) % 1000 + 0.5;
      s->snapshot->change = s->snapshot->last ? s->snapshot->last - 3000 : 0;
      s->snapshot->volume = 1000 + i;
      s->snapshot->openInterest = 50'000 + i;
    }
    list = new ECQuoteList;
    list->AddRef();
    list->SortByColumn(3, false);  // fills the rows (a list never shown takes no list data)
  }
};

Fixture& Get() {
  static Fixture* f = new Fixture;
  return *f;
}

int ColumnOf(int field) {
  const auto& columns = Get().list->Columns();
  for (size_t c = 0; c < columns.size(); ++c)
    if (columns[c].id == field) return static_cast<int>(c);
  return -1;
}

void BM_SortByLatest10k(benchmark::State& state) {
  const int column = ColumnOf(3);
  bool ascending = false;
  for (auto _ : state) {
    Get().list->SortByColumn(column, ascending = !ascending);
    benchmark::DoNotOptimize(Get().list->RowIndex().data());
  }
}
BENCHMARK(BM_SortByLatest10k)->Unit(benchmark::kMicrosecond);

void BM_SortByName10k(benchmark::State& state) {
  const int column = ColumnOf(1);
  bool ascending = false;
  for (auto _ : state) {
    Get().list->SortByColumn(column, ascending = !ascending);
    benchmark::DoNotOptimize(Get().list->RowIndex().data());
  }
}
BENCHMARK(BM_SortByName10k)->Unit(benchmark::kMicrosecond);

void BM_BaselineStableSortNumbers10k(benchmark::State& state) {
  std::vector<std::pair<double, int>> keys;
  for (int i = 0; i < kRows; ++i) keys.emplace_back(2500 + (i * 31) % 1000 + 0.5, i);
  bool ascending = false;
  for (auto _ : state) {
    std::vector<std::pair<double, int>> work = keys;
    ascending = !ascending;
    std::stable_sort(work.begin(), work.end(), [&](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : a.first > b.first;
    });
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_BaselineStableSortNumbers10k)->Unit(benchmark::kMicrosecond);

void BM_BaselineStableSortNames10k(benchmark::State& state) {
  std::vector<std::pair<CString, int>> keys;
  for (int i = 0; i < kRows; ++i) {
    CString n;
    n.Format(L"N%05d", (i * 104729) % kRows);
    keys.emplace_back(n, i);
  }
  bool ascending = false;
  for (auto _ : state) {
    std::vector<std::pair<CString, int>> work = keys;
    ascending = !ascending;
    std::stable_sort(work.begin(), work.end(), [&](const auto& a, const auto& b) {
      const int c = a.first.CollateNoCase(b.first);
      return ascending ? c < 0 : c > 0;
    });
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_BaselineStableSortNames10k)->Unit(benchmark::kMicrosecond);

void BM_CsvExport10kx27(benchmark::State& state) {
  const std::wstring path = (std::filesystem::temp_directory_path() / "bench_quote_list.csv").wstring();
  for (auto _ : state) benchmark::DoNotOptimize(Get().list->WriteCsvFile(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_CsvExport10kx27)->Unit(benchmark::kMillisecond);

void BM_BaselineFormatCells10kx27(benchmark::State& state) {
  ECQuoteList* list = Get().list;
  const int rows = static_cast<int>(list->RowIndex().size());
  const int columns = static_cast<int>(list->Columns().size());
  for (auto _ : state) {
    size_t total = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) total += list->CellText(r, c).GetLength();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_BaselineFormatCells10kx27)->Unit(benchmark::kMillisecond);

}  // namespace
