// A push to the quote list at 1920 x 1080: 200 of 10,000 instruments change, the list takes the push
// (flash refill, default sort, rows) and the grid repaints. Per-push times give p50 and p99 counters.
// Baseline in the same run: the grid alone painting the same texts from a static table.
#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "GlobalEnv.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/SkinDrawing.h"
#include "Palette.h"
#include "QuoteList.h"
#include "SysDPI.h"
#include "GridPushBench.h"
#include "TestHost.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"
#include "ui/app.h"

namespace {

constexpr int kRows = 10'000, kChanged = 200;
using gridbench::kHeight;
using gridbench::kWidth;

struct Page {
  wtest::TestHost host;
  ECQuoteList* list = nullptr;
  std::vector<StockInfo*> records;
  Page() {
    gridbench::StartBenchEnvironment();
    host.Make({0, 0, kWidth, kHeight});
    QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(QUOTE_LIST_MARKET, 113, 0);
    const QuoteListReqItem item = QuoteReqInfo::GetInstance()->GetCurrentReqQuoteListInfo();
    std::vector<MarketCode>& codes = CRequestQuoteList::GetInstance()->GetMarketCodeList(item);
    for (int i = 0; i < kRows; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "c%05d", i);
      codes.emplace_back(113, code);
      StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, code));
      std::snprintf(s->name, sizeof s->name, "N%05d", i);
      s->decimals = 1;
      s->snapshot = std::make_unique<StockSnapshot>();
      s->snapshot->preSettlement = 3000;
      s->snapshot->last = 2500 + (i * 31) % 1000;
      s->snapshot->volume = 1000 + i;
      s->snapshot->openInterest = 90'000 - i;
      records.push_back(s);
    }
    list = new ECQuoteList;
    list->AddRef();
    list->SetLayoutFile((std::filesystem::temp_directory_path() / "bench_quote_list_layout.ini").wstring());
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nWidth = kWidth, info.nHeight = kHeight;
    info.pszName = L"Quote";
    info.bShow = TRUE;
    list->InitObject(L"Quote", &info);
    host.AddContainer(list);
    list->OnQuoteListData(8110, 1);
  }
};

Page& GetPage() {
  static Page* page = new Page;
  return *page;
}

void BM_Push200Of10kAndRepaint1080p(benchmark::State& state) {
  Page& page = GetPage();
  gridbench::Canvas canvas;
  std::vector<double> ms;
  int round = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ++round;
    for (int k = 0; k < kChanged; ++k) {
      StockInfo* s = page.records[(round * 37 + k * 50) % kRows];
      s->snapshot->last += (round & 1) ? 1 : -1;
      s->snapshot->volume += 3;
    }
    page.list->OnQuoteListData(8110, 0);
    page.list->GetGrid()->OnDraw(canvas.dc());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The process's first frame, to compare what two builds draw.
    static bool saved = false;
    if (const char* frame = std::getenv("VZ_BENCH_FRAME"); frame && !saved) {
      saved = true;
      canvas.image().save(QString::fromLocal8Bit(frame));
    }
  }
  gridbench::ReportP99(state, ms);
}
BENCHMARK(BM_Push200Of10kAndRepaint1080p)->Unit(benchmark::kMillisecond);

// The grid painting the same visible texts from a table, with no list behind it.
void BM_BaselineGridStaticTexts1080p(benchmark::State& state) {
  Page& page = GetPage();
  gridbench::RunStaticTextsBaseline(state, page.list->GetGrid(), kRows, 60,
                                    [&](int r, int c) { return page.list->CellText(r, c); });
}
BENCHMARK(BM_BaselineGridStaticTexts1080p)->Unit(benchmark::kMillisecond);

}  // namespace
