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
#include "TestHost.h"
#include "gfx/afxgdi.h"
#include "gfx/surface.h"
#include "ui/app.h"

namespace {

constexpr int kRows = 500, kChanged = 100, kWidth = 1920, kHeight = 1080;

class Canvas {
 public:
  Canvas() : image_(kWidth, kHeight, QImage::Format_RGB32) { dc_.Attach(pf::gfx::CreateSurfaceDC(&image_)); }
  ~Canvas() { pf::gfx::DeleteSurfaceDC(dc_.Detach()); }
  CDC* dc() { return &dc_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_;
  CDC dc_;
};

struct Page {
  wtest::TestHost host;
  ECOwnChoiceList* list = nullptr;
  std::vector<StockInfo*> records;
  Page() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    pf::ui::Start(argc, argv, true);
    CComPtr<CGlobalEnv> env = wtest::Environment();
    auto* dpi = new CSysDPI;
    dpi->m_nScalePercent = dpi->m_nFirstScalePercent = 100;
    env->m_pSysDPI = dpi;
    auto* images = new CARPalette;
    env->m_pARPalette = images;
    env->m_pPalette = new CTVPalette;
    ColorConfig::GetInstance();
    SkinDrawing::Install();
    GetSkinDrawingHooks().makeFonts(*images,
                                    {{L"CommonFont.ChineseCharacters.Grid.Normal", L"Noto Sans CJK SC", 12},
                                     {L"CommonFont.Numbers.Grid.Normal", L"DejaVu Sans", 12},
                                     {L"CommonFont.Grid.Arrow.Normal", L"DejaVu Sans", 10}},
                                    false);
    GlobalConfig::g_ClrGridItemBkNormal = RGB(20, 20, 20);
    GlobalConfig::g_ClrGridItemTextNormal = RGB(220, 220, 220);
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

void ReportP99(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_WatchListPush100Of500AndRepaint1080p(benchmark::State& state) {
  Page& page = GetPage();
  Canvas canvas;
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
  ReportP99(state, ms);
}
BENCHMARK(BM_WatchListPush100Of500AndRepaint1080p)->Unit(benchmark::kMillisecond);

// The grid painting the same visible texts from a table, with no list behind it.
struct StaticTexts {
  std::vector<std::vector<CString>> cells;
  CFont* font = nullptr;
};

int StaticCell(tagTGV_DISPINFO* info, LPARAM context) {
  auto* t = reinterpret_cast<StaticTexts*>(context);
  const int row = info->item.row % static_cast<int>(t->cells.size());
  if (info->item.col < static_cast<int>(t->cells[row].size())) info->item.strText = t->cells[row][info->item.col];
  info->item.pFont = t->font;
  info->item.nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  info->item.crFgClr = RGB(220, 220, 220);
  return 1;
}

void BM_BaselineWatchGridStaticTexts1080p(benchmark::State& state) {
  Page& page = GetPage();
  CTGridCtrl* shown = page.list->GetGrid();
  StaticTexts texts;
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  texts.font = SkinDrawing::GetFont(*dynamic_cast<CARPalette*>(env->m_pARPalette.p), L"CommonFont.Numbers.Grid.Normal", true);
  const int columns = shown->GetColumnCount();
  for (int r = 0; r < 45; ++r) {
    std::vector<CString> row;
    for (int c = 0; c < columns; ++c) row.push_back(page.list->CellText(r, c));
    texts.cells.push_back(row);
  }
  auto* grid = new CTGridCtrl;
  grid->AddRef();
  grid->SetVirtualMode(TRUE);
  grid->SetCallbackFunc(StaticCell, reinterpret_cast<LPARAM>(&texts));
  grid->SetRowCount(kRows + 1);
  grid->SetColumnCount(columns);
  grid->SetFixedRowCount(1);
  grid->SetFixedColumnCount(3);
  for (int r = 0; r <= kRows; ++r) grid->SetRowHeight(r, shown->GetRowHeight(1));
  for (int c = 0; c < columns; ++c) grid->SetColumnWidth(c, shown->GetColumnWidth(c));
  grid->SetGridBkColor(RGB(20, 20, 20));
  std::vector<RECT> sink;
  grid->SetInvalidateSink(&sink);
  grid->MoveContainer(0, 0, kWidth, kHeight);
  grid->ResetScrollBars(1, 1);
  grid->CalcVisibleRange();
  Canvas canvas;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    grid->OnDraw(canvas.dc());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ReportP99(state, ms);
  grid->SetInvalidateSink(nullptr);
  grid->Release();
}
BENCHMARK(BM_BaselineWatchGridStaticTexts1080p)->Unit(benchmark::kMillisecond);

}  // namespace
