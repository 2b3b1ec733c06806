// A push to the watch list at 1920 x 1080: 500 contracts in the default group, sorted by the latest price,
// 100 of them change; the list takes the push (flash refill, re-sort, repaint). Per-push times give p50
// and p99 counters. Baseline in the same run: the grid alone painting the same texts from a static table.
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
#include "Marketcore/SkinDrawing.h"
#include "Palette.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/PassUserMgr.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "OwnChoiceList.h"
#include "SysDPI.h"
#include "GridPushBench.h"
#include "TestHost.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"
#include "ui/app.h"

namespace {

constexpr int kRows = 500, kChanged = 100;
using gridbench::kHeight;
using gridbench::kWidth;

struct Page {
  wtest::TestHost host;
  ECOwnChoiceList* list = nullptr;
  std::vector<StockInfo*> records;
  Page() {
    gridbench::StartBenchEnvironment();
    host.Make({0, 0, kWidth, kHeight});
    GetWatchListHooks().needToHide = [](const MarketCode&) { return false; };
    DERURIR::GroupItem group;
    group.name = DERURIR::DefaultGroupName();
    for (int i = 0; i < kRows; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "c%05d", i);
      group.stockList.emplace_back(113, code);
      StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, code));
      std::snprintf(s->name, sizeof s->name, "N%05d", i);
      s->decimals = 1;
      s->snapshot = std::make_unique<StockSnapshot>();
      s->snapshot->preSettlement = 3000;
      s->snapshot->last = 2500 + (i * 31) % 1000;
      s->snapshot->change = s->snapshot->last - 3000;
      s->snapshot->volume = 1000 + i;
      s->snapshot->openInterest = 90'000 - i;
      records.push_back(s);
    }
    // The passport user first: a change of user reloads the watch list.
    PassUserMgr::GetInstance()->ChangeUserInfo(USER_LOGON_ACCOUNT, L"u1", L"bench", 0, L"", L"", L"", L"", L"", L"ut",
                                               L"ct", L"", L"", L"", 0, L"", L"0");
    DERURIR::OwnChoiceInterface::GetInstance()->GetLocal()->SetData({group});
    list = new ECOwnChoiceList;
    list->AddRef();
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nWidth = kWidth, info.nHeight = kHeight;
    info.pszName = L"OwnList";
    info.bShow = TRUE;
    list->InitObject(L"OwnList", &info);
    host.AddContainer(list);
    list->OnShow(TRUE);
    list->SortByColumn(3, false);
  }
};

Page& GetPage() {
  static Page* page = new Page;
  return *page;
}

void BM_WatchListPush100Of500AndRepaint1080p(benchmark::State& state) {
  Page& page = GetPage();
  gridbench::Canvas canvas;
  std::vector<double> ms;
  int round = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ++round;
    for (int k = 0; k < kChanged; ++k) {
      StockInfo* s = page.records[(round * 37 + k * 50) % kRows];
      s->snapshot->last += (round & 1) ? 7 : -5;
      s->snapshot->change = s->snapshot->last - 3000;
      s->snapshot->volume += 3;
    }
    page.list->OnBroadcastCommand(33, 0);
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
BENCHMARK(BM_WatchListPush100Of500AndRepaint1080p)->Unit(benchmark::kMillisecond);

// The grid painting the same visible texts from a table, with no list behind it.
void BM_BaselineWatchGridStaticTexts1080p(benchmark::State& state) {
  Page& page = GetPage();
  gridbench::RunStaticTextsBaseline(state, page.list->GetGrid(), kRows, 45,
                                    [&](int r, int c) { return page.list->CellText(r, c); });
}
BENCHMARK(BM_BaselineWatchGridStaticTexts1080p)->Unit(benchmark::kMillisecond);

}  // namespace
