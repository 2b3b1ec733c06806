// The quote list element made by its class id, in a host window: rows from the quote module's list and the
// quote center's records, drawn by the grid; column sets, header sorting and the change flash.
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "ElementClassRegistry.h"
#include "FrameInterfaces.h"
#include "Marketcore/DlgQuoteRequest.h"
#include "Marketcore/StyleManager.h"
#include "GridFixture.h"
#include "HScrollbar.h"
#include "Lumberly/Logger.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/SkinDrawing.h"
#include "QuoteList.h"
#include "DuidlgFactory.h"
#include "GlobalContext.h"
#include "dui/UIWindow.h"
#include "SkinFixture.h"
#include "SkinServices.h"
#include "VScrollbar.h"
#include "win/codepage.h"

namespace {

constexpr COLORREF kBk = RGB(20, 20, 20), kRed = RGB(230, 30, 30), kGreen = RGB(30, 200, 30);
constexpr COLORREF kRedFill = RGB(80, 20, 25), kGreenFill = RGB(15, 60, 35), kRedLine = RGB(250, 60, 60),
                   kGreenLine = RGB(40, 220, 90);

// The contrast ratio of two colours as sRGB luminances give it (1 to 21).
double Contrast(COLORREF a, COLORREF b) {
  auto lum = [](COLORREF c) {
    auto lin = [](int v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The readability of a drawn cell: the most frequent colour inside it is its background, and the text is
// the pixel that stands out most from it (its anti-aliased edges stand out less). The border is left out.
struct CellLook {
  COLORREF back = 0, text = 0;
  double contrast = 1;
};
CellLook LookAt(QImage& image, RECT rc) {
  std::map<QRgb, int> count;
  for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
    for (int x = rc.left + 2; x < rc.right - 2; ++x) ++count[image.pixel(x, y) & 0xFFFFFF];
  CellLook look;
  int most = 0;
  for (const auto& [p, n] : count)
    if (n > most) most = n, look.back = RGB(qRed(p), qGreen(p), qBlue(p));
  for (const auto& [p, n] : count) {
    const COLORREF c = RGB(qRed(p), qGreen(p), qBlue(p));
    if (Contrast(c, look.back) > look.contrast) look.contrast = Contrast(c, look.back), look.text = c;
  }
  return look;
}

class QuoteListTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    host.MoveWindow(0, 0, 760, 300);
    ColorConfig::GetInstance();  // loads the skin colours once; the test's colours go over them
    using namespace GlobalConfig;
    g_ClrGridItemBkNormal = kBk, g_ClrGridHeaderBkNormal = RGB(40, 40, 40);
    g_ClrGridItemTextNormal = RGB(200, 200, 200), g_ClrGridHeaderTextNormal = RGB(180, 180, 180);
    g_ClrQuoteHighlightTextRed = kRed, g_ClrQuoteHighlightTextGreen = kGreen;
    g_ClrQuoteHighlightBkRed = kRedFill, g_ClrQuoteHighlightBkGreen = kGreenFill;
    g_ClrQuoteHighlightBorderRed = kRedLine, g_ClrQuoteHighlightBorderGreen = kGreenLine;
    // The grid fonts of the skin, as a loaded skin makes them.
    SkinDrawing::Install();
    GetSkinDrawingHooks().makeFonts(*images,
                                    {{L"CommonFont.ChineseCharacters.Grid.Normal", L"Noto Sans CJK SC", 12},
                                     {L"CommonFont.Numbers.Grid.Normal", L"DejaVu Sans", 12},
                                     {L"CommonFont.Grid.Arrow.Normal", L"DejaVu Sans", 10}},
                                    false);
    QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(QUOTE_LIST_MARKET, 113, 0);
    item = QuoteReqInfo::GetInstance()->GetCurrentReqQuoteListInfo();
    std::vector<MarketCode>& codes = CRequestQuoteList::GetInstance()->GetMarketCodeList(item);
    codes.clear();
    for (int i = 0; i < 12; ++i) {
      const std::string code = "rb24" + std::to_string(10 + i);
      codes.emplace_back(113, code);
      StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, code));
      std::strncpy(s->name, ("RB" + std::to_string(i)).c_str(), sizeof s->name - 1);
      s->decimals = 0;
      s->snapshot = std::make_unique<StockSnapshot>();
      s->snapshot->preSettlement = 3500;
      // Prices in a shuffled order, one contract without a price.
      s->snapshot->last = i == 5 ? 0 : 3400 + (i * 37) % 200;
      s->snapshot->change = s->snapshot->last ? s->snapshot->last - 3500 : 0;
      s->snapshot->volume = 1000 + i;
    }
  }
  void TearDown() override {
    SkinTest::TearDown();
    CDlgQuoteRequest::ReleaseInstance();
    CRequestQuoteList::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
    QuoteReqInfo::ReleaseInstance();
  }
  ECQuoteList* MakeList(int width = 760) {
    CUnknown* made = CreateElementByClassId(ECQuoteList::kClassId);
    auto* list = dynamic_cast<ECQuoteList*>(made);
    EXPECT_NE(list, nullptr);
    if (!list) return nullptr;
    list->SetLayoutFile(LayoutFile());
    if (width != 760) host.MoveWindow(0, 0, width, 300);
    return Make(list, L"Quote", {0, 0, width, 300}, nullptr);
  }
  // The colours of a shipped skin file, as the program loads them at start-up.
  void UseShippedSkin(CLIENT_SKIN_COLOR skin) {
    images->m_mapBlackColors.clear(), images->m_mapGrayColors.clear(), images->m_mapWhiteColors.clear();
    ASSERT_TRUE(LoadSkinColors(images, skin, std::filesystem::path(VZ_SOURCE_DIR).wstring()));
    GlobalConfig::ChangeGlobalColor(skin);
  }
  // The grid drawn off screen, saved as screens/<name>.png.
  std::unique_ptr<gridtest::Canvas> Draw(ECQuoteList* list, const std::string& name, int width = 760) {
    auto canvas = std::make_unique<gridtest::Canvas>(width, 300);
    list->GetGrid()->OnDraw(canvas->dc());
    canvas->Save(name);
    return canvas;
  }
  std::wstring LayoutFile() const { return (folder / "defaultStyle.ini").wstring(); }
  std::vector<int> Order(ECQuoteList* list) {
    std::vector<int> order;
    list->GetGrid()->GetColOrder(order);
    return order;
  }
  int ColumnOf(ECQuoteList* list, int field) {
    for (size_t c = 0; c < list->Columns().size(); ++c)
      if (list->Columns()[c].id == field) return static_cast<int>(c);
    return -1;
  }
  StockInfo* Stock(int i) { return QuoteCenter::GetInstance()->GetStock(MarketCode(113, "rb24" + std::to_string(10 + i))); }
  // The grid row (from 1) that shows contract i.
  int RowOf(ECQuoteList* list, int i) {
    const CString code(("rb24" + std::to_string(10 + i)).c_str());
    for (int r = 1; r < list->GetGrid()->GetRowCount(); ++r)
      if (list->GetGrid()->GetItemText(r, 1) == code) return r;
    return -1;
  }
  QuoteListReqItem item;
};

TEST(QuoteListColumns, ColumnSetKeyBySource) {
  const struct {
    int type, code, key;
  } cases[] = {{0, 11, 4},  {0, 226, 4},    {0, 101, 3}, {0, 133, 5}, {0, 100, 8}, {0, 113, 1},
               {1, 80, 4},  {1, 70, 6},     {1, 15, 9},  {1, 589887, 9}, {1, 262207, 8}, {1, 81, 1},
               {5, 0, 8},   {6, 3, 8},      {7, 0, 3},   {11, 0, 5},  {2, 0, 1},   {3, 113, 1}};
  for (const auto& c : cases) EXPECT_EQ(GetColumnSetKey(c.type, c.code), c.key) << c.type << "/" << c.code;
}

TEST_F(QuoteListTest, MadeByClassIdShowsTheRowsOfItsMarket) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->GetGrid());
  EXPECT_EQ(list->GetColumnSetKeyInUse(), 1);
  EXPECT_EQ(list->Columns().size(), 27u);
  EXPECT_EQ(list->GetGrid()->GetColumnCount(), 27);
  EXPECT_EQ(list->GetGrid()->GetRowCount(), 13);
  EXPECT_EQ(list->GetGrid()->GetFixedColumnCount(), 3);
  EXPECT_EQ(list->GetGrid()->GetItemText(0, 3), CString(L"最新"));
  EXPECT_EQ(list->GetGrid()->GetItemText(1, 0), CString(L"1"));
  EXPECT_EQ(list->GetGrid()->GetItemText(1, 1), CString(L"rb2410"));
  EXPECT_EQ(list->GetGrid()->GetItemText(2, 3), CString(L"3437"));
  auto canvas = Draw(list, "quote_list_rows");
  // Data rows lie on the grid background below the header.
  EXPECT_EQ(canvas->At(2, list->GetRowHeight() * 3 + 2), kBk);
}

TEST_F(QuoteListTest, HeaderSortNumbersAsNumbersAbsentLastAndBack) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  const int last = ColumnOf(list, 3);
  ASSERT_GT(last, 0);
  ASSERT_TRUE(grid->SortItems(last, FALSE));  // the grid's sort request, as a header click makes it
  EXPECT_EQ(list->GetSortColumn(), last);
  std::vector<double> shown;
  for (int r = 1; r < grid->GetRowCount(); ++r) shown.push_back(_wtof(grid->GetItemText(r, last)));
  EXPECT_EQ(grid->GetItemText(12, last), CString(L"--")) << "the contract without a price sorts last";
  for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_GE(shown[i - 1], shown[i]) << i;
  Draw(list, "quote_list_sorted_descending");
  // Sorting never writes into the shared records.
  EXPECT_DOUBLE_EQ(Stock(1)->snapshot->last, 3437);
  ASSERT_TRUE(grid->SortItems(last, TRUE));
  EXPECT_EQ(grid->GetItemText(12, last), CString(L"--")) << "absent stays last ascending too";
  EXPECT_LE(_wtof(grid->GetItemText(1, last)), _wtof(grid->GetItemText(2, last)));
  // Column 0 (the row number) goes back to the list's own order.
  list->SortByColumn(0, true);
  EXPECT_EQ(grid->GetItemText(1, 1), CString(L"rb2410"));
  EXPECT_EQ(list->GetSortColumn(), -1);
  EXPECT_EQ(grid->GetSortColumn(), -1) << "no arrow over a list in its own order";
  Draw(list, "quote_list_unsorted");
}

TEST_F(QuoteListTest, ChangedPriceFlashesAndClearsOnItsOwnTimer) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  const int column = ColumnOf(list, 3);
  Stock(0)->snapshot->last += 5;
  Stock(1)->snapshot->last -= 5;
  list->OnQuoteListData(1, 0);
  grid->SelectRowsOnFocus(-1, 0, 0);  // no selection bar over the cells looked at
  RECT up{}, down{};
  grid->GetCellRect(1, column, &up);
  grid->GetCellRect(2, column, &down);
  Run(500);
  auto shown = Draw(list, "quote_list_flash_500ms");
  EXPECT_EQ(shown->At(up.left + 2, up.top + 2), kRedFill);
  EXPECT_EQ(shown->At(down.left + 2, down.top + 2), kGreenFill);
  EXPECT_EQ(shown->At(up.left, up.top + 5), kRedLine) << "a flashing latest price has a border";
  EXPECT_EQ(shown->At(down.left, down.top + 5), kGreenLine);
  Run(600);  // no packet in between
  auto settled = Draw(list, "quote_list_flash_1100ms");
  EXPECT_EQ(settled->At(up.left + 2, up.top + 2), kBk);
  EXPECT_EQ(settled->At(down.left + 2, down.top + 2), kBk);
}

// The latest price flashes with a fill and a border; bid, ask, high, low and the change percent by their
// text colour alone; volume, open interest and the rest never flash, however often they change.
TEST_F(QuoteListTest, OnlyTheLatestPriceFlashesWithAFillTheQuotePricesByTheirText) {
  for (int i = 0; i < 2; ++i) {
    StockSnapshot& q = *Stock(i)->snapshot;
    q.bidPrice[0] = q.askPrice[0] = q.high = q.low = q.last;
    q.openInterest = 5000;
    q.preClose = 3500;
  }
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  for (int i = 0; i < 2; ++i) {
    StockSnapshot& q = *Stock(i)->snapshot;
    const double step = i == 0 ? 5 : -5;  // contract 0 moves up, contract 1 down
    q.last += step, q.bidPrice[0] += step, q.askPrice[0] += step, q.high += step, q.low += step;
    q.change += step, q.changePercent = q.change / 35;
    q.volume += 40, q.currentVolume = 40, q.openInterest += 8, q.bidVolume[0] = 3, q.askVolume[0] = 4;
  }
  list->OnQuoteListData(1, 0);
  using namespace GlobalConfig;
  const struct {
    int field;
    bool fill;        // fill and border
    bool textFlash;   // the text takes the flash colour of the change
  } cases[] = {{3, true, false},   {9, false, true},   {10, false, true},  {20, false, true},
               {21, false, true},  {13, false, false}, {14, false, false}, {15, false, false},
               {11, false, false}, {12, false, false}, {8, false, false}};
  for (int i = 0; i < 2; ++i) {
    const int row = RowOf(list, i);
    ASSERT_GT(row, 0);
    for (const auto& c : cases) {
      tagTGV_DISPINFO cell;
      cell.item.row = row;
      cell.item.col = ColumnOf(list, c.field);
      cell.item.crBkClr = kBk;
      ASSERT_EQ(list->GetCellInfo(&cell), 1) << c.field;
      const bool up = i == 0;
      EXPECT_EQ(cell.item.crBkClr, c.fill ? (up ? kRedFill : kGreenFill) : kBk) << "field " << c.field << " up " << up;
      EXPECT_EQ((cell.item.nSpeState & SPE_BORDER) != 0, c.fill) << "field " << c.field;
      if (c.fill) {
        EXPECT_EQ(cell.item.crBorderClr, up ? kRedLine : kGreenLine);
      }
      if (c.textFlash) {
        EXPECT_EQ(cell.item.crFgClr, up ? kRed : kGreen) << "field " << c.field;
      }
      if (c.field == 13 || c.field == 14 || c.field == 15 || c.field == 11 || c.field == 12) {
        EXPECT_EQ(cell.item.crFgClr, g_ClrGridItemTextNormal) << "field " << c.field << " keeps the plain colour";
      }
    }
  }
  // The latest price's text keeps the colour of its change from the previous settlement under the fill.
  tagTGV_DISPINFO latest;
  latest.item.row = RowOf(list, 0);
  latest.item.col = ColumnOf(list, 3);
  ASSERT_EQ(list->GetCellInfo(&latest), 1);
  EXPECT_EQ(latest.item.crFgClr, kGreen) << "3405 is below the previous settlement of 3500";
}

// Flashing values stay readable in the selected and the hovered row, on the up and the down flash, in the
// rise and the fall colour, with the colours of the shipped dark skin.
TEST_F(QuoteListTest, FlashingValuesStayReadableInTheSelectedAndTheHoveredRow) {
  UseShippedSkin(CLIENT_SKIN_COLOR_BLACK);
  // Contracts 0-3: rise or fall from the previous settlement (3500), each moving up or down on the push.
  const struct {
    double before, after;
  } moves[] = {{3600, 3610}, {3600, 3590}, {3400, 3410}, {3400, 3390}};
  for (int i = 0; i < 4; ++i) {
    StockSnapshot& q = *Stock(i)->snapshot;
    q.last = q.bidPrice[0] = q.askPrice[0] = q.high = q.low = moves[i].before;
    q.change = moves[i].before - 3500;
  }
  constexpr int kWidth = 2600;
  ECQuoteList* list = MakeList(kWidth);
  ASSERT_TRUE(list && list->GetGrid());
  for (int i = 0; i < 4; ++i) {
    StockSnapshot& q = *Stock(i)->snapshot;
    q.last = q.bidPrice[0] = q.askPrice[0] = q.high = q.low = moves[i].after;
    q.change = moves[i].after - 3500;
    q.changePercent = q.change / 35;
  }
  list->OnQuoteListData(1, 0);
  CTGridCtrl* grid = list->GetGrid();
  const char* const kinds[] = {"rise text, up flash", "rise text, down flash", "fall text, up flash",
                               "fall text, down flash"};
  for (const bool selected : {true, false}) {
    for (int i = 0; i < 4; ++i) {
      const int row = RowOf(list, i);
      ASSERT_GT(row, 0);
      grid->SelectRowsOnFocus(selected ? row : -1, 0, 0);
      grid->HoverRows(selected ? CTCellID(-1, -1) : CTCellID(row, 1), FALSE);
      const std::string name = std::string("quote_list_readable_") + (selected ? "selected_" : "hovered_") +
                               std::to_string(i);
      auto canvas = Draw(list, name, kWidth);
      for (int field : {3, 9, 10, 20, 21, 8}) {
        RECT rc{};
        ASSERT_TRUE(grid->GetCellRect(row, ColumnOf(list, field), &rc)) << field;
        ASSERT_LT(rc.right, kWidth) << field;
        const CellLook look = LookAt(canvas->image(), rc);
        EXPECT_GE(look.contrast, 3.0) << (selected ? "selected, " : "hovered, ") << kinds[i] << ", field " << field
                                      << ": text " << std::hex << look.text << " on " << look.back;
      }
    }
  }
}

// With the shipped skin the grid's scroll bars show a track and a thumb in the skin's colours, so that the
// columns beyond the right edge are seen to be there.
TEST_F(QuoteListTest, ScrollBarsDrawTrackAndThumbInTheShippedSkinsColours) {
  for (CLIENT_SKIN_COLOR skin : {CLIENT_SKIN_COLOR_GRAY, CLIENT_SKIN_COLOR_WHITE, CLIENT_SKIN_COLOR_BLACK}) {
    UseShippedSkin(skin);
    for (const wchar_t* key : {L"ScrollBar.Bk", L"ScrollBar.Thumb.Bk.Normal", L"ScrollBar.Thumb.Bk.Hover"})
      EXPECT_NE(images->GetColor(key), 0xFFFFFFFFu) << "skin " << skin << " names " << win::WideToMultiByte(key, CP_UTF8);
    EXPECT_GE(Contrast(SkinServices::GetDuiColor(L"ScrollBar.Bk"), SkinServices::GetDuiColor(L"ScrollBar.Thumb.Bk.Normal")),
              1.5)
        << "skin " << skin << ": the thumb stands out from the track";
  }
  // The dark skin, drawn.
  const COLORREF track = SkinServices::GetDuiColor(L"ScrollBar.Bk");
  const COLORREF thumb = SkinServices::GetDuiColor(L"ScrollBar.Thumb.Bk.Normal");
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CHScrollbar* across = list->GetGrid()->GetHScrollBar();
  CVScrollbar* down = list->GetGrid()->GetVScrollBar();
  ASSERT_TRUE(across && down);
  ASSERT_TRUE(across->IsShow()) << "27 columns do not fit in 760 pixels";
  ASSERT_TRUE(down->IsShow()) << "12 rows do not fit in 300 pixels";
  Paint(across);
  Paint(down);
  Save("quote_list_scroll_bars");
  const POINT h = across->GetPosition(), v = down->GetPosition();
  const int mid = across->GetClientSize().cy / 2;
  EXPECT_EQ(Pixel(h.x + across->GetThumbX() + 2, h.y + mid), thumb);
  EXPECT_EQ(Pixel(h.x + across->GetClientSize().cx - 6, h.y + mid), track);
  EXPECT_EQ(Pixel(v.x + down->GetClientSize().cx / 2, v.y + down->GetClientSize().cy - 6), track);
}

// The open interest sorts by its shown text ("12.00万"), so values shown alike keep the list order; a
// push re-sorts with the moved values, also after the quote center replaced its records.
TEST_F(QuoteListTest, PushesResortByTheShownTextAndFollowRecordsTheCenterReplaced) {
  for (int i = 0; i < 12; ++i) Stock(i)->snapshot->openInterest = 10'000 * (i + 1);
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  const int column = ColumnOf(list, 15);
  ASSERT_GT(column, 0);
  ASSERT_TRUE(grid->SortItems(column, FALSE));
  EXPECT_EQ(grid->GetItemText(1, 1), CString(L"rb2421"));
  Stock(0)->snapshot->openInterest = 200'000;
  Stock(3)->snapshot->openInterest = 120'001;  // shown as rb2421's "12.00万"
  list->OnQuoteListData(1, 0);
  EXPECT_EQ(grid->GetItemText(1, 1), CString(L"rb2410"));
  EXPECT_EQ(grid->GetItemText(1, column), CString(L"20.00万"));
  EXPECT_EQ(grid->GetItemText(2, 1), CString(L"rb2413")) << "equal shown values keep the list order";
  EXPECT_EQ(grid->GetItemText(3, 1), CString(L"rb2421"));
  // The center drops the market's records and makes new ones for the same contracts.
  QuoteCenter::GetInstance()->ClearMarketData(113);
  for (int i = 0; i < 12; ++i) {
    const MarketCode code(113, "rb24" + std::to_string(10 + i));
    StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(code);
    s->decimals = 0;
    s->snapshot = std::make_unique<StockSnapshot>();
    s->snapshot->last = 3000 + i;
    s->snapshot->openInterest = 100 * (12 - i);
  }
  list->OnQuoteListData(1, 0);
  EXPECT_EQ(grid->GetItemText(1, 1), CString(L"rb2410"));
  EXPECT_EQ(grid->GetItemText(1, column), CString(L"1200"));
  EXPECT_EQ(grid->GetItemText(12, 1), CString(L"rb2421"));
  EXPECT_EQ(grid->GetItemText(12, ColumnOf(list, 3)), CString(L"3011"));
}

TEST(QuoteListSortKinds, PlateSortKeyKindBySource) {
  const struct {
    int type, code, kind;
  } cases[] = {{2, 0, 0},    {4, 9, 0},   {0, 113, 0}, {0, 159, 0},  {0, 101, 1},    {0, 134, 1},
               {0, 122, 2},  {0, 133, 3}, {0, 226, 4}, {0, 100, 5},  {0, 99, 0},     {1, 80, 4},
               {1, 262207, 5}, {1, 70, 6}, {1, 25, 0},  {1, 589887, 8}, {5, 0, 5},    {6, 0, 5},
               {7, 0, 1},    {11, 0, 3},  {10, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetPlateSortKeyKind(c.type, c.code), c.kind) << c.type << "/" << c.code;
}

TEST_F(QuoteListTest, DefaultSortByKindOfList) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  const struct {
    QuoteListReqType type;
    uint8_t market;
    int plate, column;
    bool ascending;
  } cases[] = {{QUOTE_LIST_MARKET, 113, 0, 6, false}, {QUOTE_LIST_MARKET, 159, 0, 8, false},
               {QUOTE_LIST_MARKET, 119, 0, 0, true},  {QUOTE_LIST_PLATE, 0, 2, 0, true},
               {QUOTE_LIST_MARKET, 151, 0, 12, false}, {QUOTE_LIST_MAIN, 0, 0, 6, false}};
  for (const auto& c : cases) {
    list->ReqItem() = {c.type, c.market, c.plate};
    int column = -2;
    bool ascending = !c.ascending;
    list->GetSortState(&column, &ascending);
    EXPECT_EQ(column, c.column) << c.type << "/" << int(c.market) << "/" << c.plate;
    EXPECT_EQ(ascending, c.ascending) << c.type << "/" << int(c.market) << "/" << c.plate;
  }
}

TEST_F(QuoteListTest, HeaderClickIsStoredPerKindAndRestoredAfterASourceSwitch) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  const int last = ColumnOf(list, 3);
  ASSERT_TRUE(grid->SortItems(last, FALSE));
  const CString highest = grid->GetItemText(1, 1);
  EXPECT_EQ(highest, CString(L"rb2420"));
  list->ChangeListSource(0, 101);  // another kind: its own default
  EXPECT_EQ(list->GetColumnSetKeyInUse(), 3);
  int column = -2;
  bool ascending = false;
  list->GetSortState(&column, &ascending);
  EXPECT_EQ(column, 6);
  list->ChangeListSource(0, 113);  // back: the stored click of kind 0 again
  list->GetSortState(&column, &ascending);
  EXPECT_EQ(column, last);
  EXPECT_FALSE(ascending);
  EXPECT_EQ(grid->GetItemText(1, 1), highest);
  // A click on column 0 forgets the stored sort: the default (open interest, all equal) keeps list order.
  ASSERT_TRUE(list->OnHeaderClick(0, true));
  list->GetSortState(&column, &ascending);
  EXPECT_EQ(column, 6);
  EXPECT_EQ(grid->GetItemText(1, 1), CString(L"rb2410"));
}

TEST(QuoteListLayout, StoredOrderFittedAndMigrated) {
  std::vector<int> six = {0, 1, 2, 3, 4, 5};
  bool changed = false;
  EXPECT_EQ(FitStoredColumnOrder({0, 2, 1, 5, 3, 4}, six, false, &changed), (std::vector<int>{0, 1, 2, 5, 3, 4}));
  EXPECT_FALSE(changed);
  std::vector<int> grid27(27), old23(23);
  for (int i = 0; i < 27; ++i) grid27[i] = i;
  for (int i = 0; i < 23; ++i) old23[i] = i;
  // The grid's first 23 columns as stored: nothing changed, nothing migrated, the length does not fit.
  changed = false;
  EXPECT_EQ(FitStoredColumnOrder(old23, grid27, true, &changed).size(), 23u);
  EXPECT_FALSE(changed);
  // One position differs: the four new columns are appended and every number renumbered.
  std::vector<int> moved = old23;
  std::swap(moved[12], moved[13]);
  const std::vector<int> fitted = FitStoredColumnOrder(moved, grid27, true, &changed);
  EXPECT_TRUE(changed);
  ASSERT_EQ(fitted.size(), 27u);
  const std::vector<int> want = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 17, 13,
                                 18, 19, 20, 21, 22, 23, 24, 25, 26, 12, 14, 15, 16};
  EXPECT_EQ(fitted, want);
}

TEST_F(QuoteListTest, LayoutPerKindSavedOnReleaseAndRestoredByTheNextList) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  const int defaultWidth = grid->GetColumnWidth(5);
  std::vector<int> order = Order(list);
  std::swap(order[4], order[6]);
  grid->SetColOrder(order);
  grid->SetColumnWidth(5, 140);
  EXPECT_FALSE(std::filesystem::exists(LayoutFile())) << "nothing is written while dragging";
  list->OnColumnLayoutChanged(true);
  ASSERT_TRUE(std::filesystem::exists(LayoutFile()));
  // Another kind (market 101) starts from its own defaults: kind 0's widths never leak in.
  list->ChangeListSource(0, 101);
  EXPECT_EQ(Order(list)[4], 4);
  EXPECT_EQ(grid->GetColumnWidth(5), defaultWidth);
  list->ChangeListSource(0, 113);
  EXPECT_EQ(Order(list), order);
  EXPECT_EQ(grid->GetColumnWidth(5), 140);
  // A new list (a restart) reads the file.
  ECQuoteList* next = MakeList();
  ASSERT_TRUE(next && next->GetGrid());
  EXPECT_EQ(Order(next), order);
  EXPECT_EQ(next->GetGrid()->GetColumnWidth(5), 140);
  EXPECT_EQ(next->GetGrid()->GetColumnWidth(0), grid->GetColumnWidth(0));
}

TEST_F(QuoteListTest, StoredWidthsScaleWithTheDisplay) {
  SetScale(2, 150);
  {
    std::ofstream out(folder / "defaultStyle.ini");
    out << "[headerColWidth]\n0=3|100,\n[headerSeq]\n1=0,1,2,4,3\n";
  }
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  EXPECT_EQ(list->GetGrid()->GetColumnWidth(3), 150) << "100 stored at 150 %";
  const int defaultAt150 = MulDiv(list->Columns()[4].width, 150, 100);
  EXPECT_EQ(list->GetGrid()->GetColumnWidth(4), defaultAt150);
  list->ChangeListSource(0, 101);
  // Kind 1's order of five columns does not fit its 20-column set and is ignored.
  EXPECT_EQ(Order(list)[3], 3);
}

TEST_F(QuoteListTest, CellFontsByField) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  CFont marker;
  const struct {
    unsigned field;
    bool keeps;
  } cases[] = {{1, false}, {49, false}, {17, false}, {3, false}, {80, false},
               {39, true}, {47, true},  {66, true},  {81, true}, {200, true}};
  for (const auto& c : cases) {
    tagTGV_DISPINFO cell;
    cell.item.pFont = &marker;
    list->SetCellFontByField(&cell, c.field);
    EXPECT_EQ(cell.item.pFont == &marker, c.keeps) << c.field;
  }
  tagTGV_DISPINFO name, number;
  list->SetCellFontByField(&name, 1);
  list->SetCellFontByField(&number, 3);
  EXPECT_NE(name.item.pFont, nullptr);
  EXPECT_NE(number.item.pFont, nullptr);
  EXPECT_NE(name.item.pFont, number.item.pFont) << "names in the text font, numbers in the number font";
}

TEST_F(QuoteListTest, MultipleChoiceByCheckBoxesClicksAndRanges) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  auto notify = [&](int code, int row) {
    tagNM_TGRIDVIEW nm;
    nm.hdr.code = static_cast<UINT>(code);
    nm.iRow = row;
    return list->OnGridNotify(&nm);
  };
  EXPECT_EQ(notify(1135, 2), 0);  // a row's check box
  EXPECT_TRUE(list->IsMultipleChoose());
  EXPECT_EQ(list->GetCheckedIds(), (std::vector<int>{1}));
  EXPECT_EQ(notify(1148, 5), 0);  // Shift range from the anchor, keeping what is checked
  EXPECT_EQ(list->GetCheckedIds(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(notify(1153, 3), 1);  // a fresh range: only anchor to row 3
  EXPECT_EQ(list->GetCheckedIds(), (std::vector<int>{0, 1, 2}));
  tagNM_TGRIDVIEW right;
  right.hdr.code = static_cast<UINT>(GRID_NM_RCLICK);
  right.iRow = 2;
  EXPECT_EQ(list->OnGridNotify(&right), 1);
  EXPECT_EQ(right.hdr.code, 1152u) << "a right click on a checked row asks for the multi-select menu";
  EXPECT_EQ(notify(GRID_NM_CLICK, 4), 1);  // a plain click ends the mode
  EXPECT_FALSE(list->IsMultipleChoose());
  EXPECT_TRUE(list->GetCheckedIds().empty());
  EXPECT_EQ(notify(1155, 1), 0);  // all
  EXPECT_EQ(list->GetCheckedIds().size(), 12u);
  // Sorting ends the mode.
  ASSERT_TRUE(list->GetGrid()->SortItems(ColumnOf(list, 3), TRUE));
  EXPECT_FALSE(list->IsMultipleChoose());
  EXPECT_EQ(notify(38, 1), 1);  // Up: nothing to cancel, goes on
}

TEST_F(QuoteListTest, Broadcast21OnlyWhileActive) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  list->GetGrid()->SelectRowsOnFocus(3, 0, 0);
  EXPECT_EQ(list->OnBroadcast21(1), 1);
  EXPECT_TRUE(list->GetBroadcastFlag());
  EXPECT_EQ(list->OnBroadcast21(2), 1);
  EXPECT_FALSE(list->GetBroadcastFlag());
  EXPECT_EQ(list->GetGrid()->GetSelectRow(), 3) << "parameter 2 keeps the selection";
  EXPECT_EQ(list->OnBroadcast21(0), 1);
  EXPECT_NE(list->GetGrid()->GetSelectRow(), 3);
  list->Show(FALSE, 0);
  EXPECT_EQ(list->OnBroadcast21(1), 0);
  EXPECT_FALSE(list->GetBroadcastFlag());
}

// Records the events raised through the environment.
struct EventLog : IElementEventProcessor {
  std::vector<std::wstring> seen;
  int InitObject() override { return 1; }
  int ReleaseObject() override { return 1; }
  int EventProcessor(const wchar_t*, const wchar_t* event, const wchar_t* param, const wchar_t*,
                     const wchar_t*) override {
    seen.push_back(std::wstring(event) + L" " + param);
    return 1;
  }
  int EventProcessorEx(_EVENT_DATA_*, const wchar_t*) override { return 0; }
  int SetDefaultFocusForCurrentStyle() override { return 0; }
  void SetExtOperDelegate(IEventProcessorExtOper*) override {}
  int ExcuteBackSpace() override { return 0; }
};

TEST_F(QuoteListTest, DownAnnouncesTheContractAndEnterOpensItsPage) {
  CComPtr<EventLog> events = new EventLog;
  env->m_pEventProcessor = events.p;
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  auto notify = [&](int code, int row, int key) {
    CComPtr<CPackager<tagNM_TGRIDVIEW>> package = new CPackager<tagNM_TGRIDVIEW>;
    package->m_data.hdr.code = static_cast<UINT>(code);
    package->m_data.iRow = row;
    package->m_data.bKeyCode = key;
    return list->OnUserMessage(GRID_MSG_NOTIFY, 0, env->DepositObject(package));
  };
  notify(GRID_NM_FOCUS_ROW, 2, 0);  // the grid's Down key moved the selection to row 2
  ASSERT_EQ(events->seen.size(), 1u);
  EXPECT_EQ(events->seen[0], L"change_code <params><code>rb2411</code><market>113</market><period>0</period></params>");
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetLastSelectedMarketCode(), MarketCode(113, "rb2411"));
  notify(13, 3, 1);  // Enter on row 3
  for (size_t i = 1; i < events->seen.size(); ++i) EXPECT_NE(events->seen[i].substr(0, 11), L"change_code") << events->seen[i];
  EXPECT_NE(StyleManager::GetInstance()->GetCurStyleParam().find(L"rb2412"), std::wstring::npos)
      << std::wstring(StyleManager::GetInstance()->GetCurStyleParam());
  const size_t before = events->seen.size();
  notify(GRID_NM_CLICK, 0, 0);  // the header row
  EXPECT_EQ(events->seen.size(), before);
  env->m_pEventProcessor.Release();
}

// The page processor of a build without the contract's quote page: page commands find no page.
struct PagelessLog : EventLog {
  int EventProcessor(const wchar_t* element, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                     const wchar_t* addition) override {
    EventLog::EventProcessor(element, event, param, kind, addition);
    return kind && std::wstring(kind) == L"COMMAND" ? 0 : 1;
  }
};

int CountLogLines(const std::vector<Lumberly::LogRecord>& records, const std::wstring& text) {
  int n = 0;
  for (const auto& r : records)
    if (r.text.find(text) != std::wstring::npos) ++n;
  return n;
}

// When the list data arrives the first row is selected and announced; a right click reaches the list
// through the grid and selects its row; opening a contract whose page is missing leaves the page as it is
// and says so once in the log.
TEST_F(QuoteListTest, FirstRowSelectedOnArrivalRightClickReachesTheListAndAMissingPageIsLogged) {
  CComPtr<PagelessLog> events = new PagelessLog;
  env->m_pEventProcessor = events.p;
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  events->seen.clear();
  list->OnQuoteListData(0, 1);  // the list has arrived
  uitest::Pump();
  EXPECT_EQ(grid->GetSelectRow(), 1) << "a row is selected from the start";
  const std::wstring first(grid->GetItemText(1, 1).GetString());
  bool announced = false;
  for (const std::wstring& e : events->seen)
    announced = announced || (e.rfind(L"change_code", 0) == 0 && e.find(first) != std::wstring::npos);
  EXPECT_TRUE(announced) << "the selected contract is announced";
  // A push keeps the selection on its contract.
  Stock(0)->snapshot->last += 1;
  list->OnQuoteListData(1, 0);
  EXPECT_EQ(std::wstring(grid->GetItemText(grid->GetSelectRow(), 1).GetString()), first);

  Lumberly::SetMemoryOutput(true);
  Lumberly::TakeMemoryRecords();
  RECT cell{};
  ASSERT_TRUE(grid->GetCellRect(3, 1, &cell));
  const POINT pos = grid->GetPosition();
  const POINT at{pos.x + (cell.left + cell.right) / 2, pos.y + (cell.top + cell.bottom) / 2};
  for (int click = 0; click < 2; ++click) {
    host.mouse = at;
    host.Route(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y), at);
    host.Route(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y), at);
    uitest::Pump();
  }
  EXPECT_EQ(grid->GetSelectRow(), 3) << "the right click selects its row";
  const std::string third = win::WideToMultiByte(grid->GetItemText(3, 1).GetString(), CP_UTF8);
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetLastSelectedMarketCode().code, third) << "the list took the right click";
  auto records = Lumberly::TakeMemoryRecords();
  EXPECT_EQ(CountLogLines(records, L"[quote list menu]:pop-up menu window (dialog factory, dialog 3) is not built"), 1)
      << "no factory here: logged once for two clicks";

  // Double click and Enter ask for the contract's page, which this build lacks: logged once, page kept.
  auto notify = [&](int code, int row, int key) {
    CComPtr<CPackager<tagNM_TGRIDVIEW>> package = new CPackager<tagNM_TGRIDVIEW>;
    package->m_data.hdr.code = static_cast<UINT>(code);
    package->m_data.iRow = row;
    package->m_data.bKeyCode = key;
    return list->OnUserMessage(GRID_MSG_NOTIFY, 0, env->DepositObject(package));
  };
  const std::wstring page = StyleManager::GetInstance()->GetCurStyleParam();
  notify(GRID_NM_DBLCLICK, 2, 0);
  notify(13, 2, 1);
  records = Lumberly::TakeMemoryRecords();
  EXPECT_EQ(CountLogLines(records, L"the contract's quote page \"行情.无简表.K线.盘口\" is not built"), 1);
  EXPECT_EQ(StyleManager::GetInstance()->GetCurStyleParam(), page) << "no page entry for the failed switch";
  Lumberly::SetMemoryOutput(false);
  env->m_pEventProcessor.Release();
}

TEST_F(QuoteListTest, HiddenRiskContractsAreOfferedByARowThatShowsThemAlone) {
  QuoteListSortNeighbours& hooks = GetQuoteListSortNeighbours();
  hooks.isCode2Hide = [](const MarketCode& c, bool) { return c.code >= "rb2416"; };
  hooks.isCode2Bottom = [](const MarketCode& c, bool) { return c.code == "rb2410"; };
  // The night plate holds the same contracts.
  CRequestQuoteList::GetInstance()->GetMarketCodeList(QuoteListReqItem{QUOTE_LIST_NIGHT, 0, 0}) =
      CRequestQuoteList::GetInstance()->GetMarketCodeList(item);
  CComPtr<EventLog> events = new EventLog;
  env->m_pEventProcessor = events.p;
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  list->ChangeListSource(QUOTE_LIST_NIGHT, 0);
  EXPECT_TRUE(list->HasHiddenRiskRows());
  EXPECT_EQ(grid->GetRowCountTotals(), 6 + 2) << "six contracts, the header and the offered row";
  const std::vector<CString> shown = {L"rb2411", L"rb2412", L"rb2413", L"rb2414", L"rb2415", L"rb2410"};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(list->CellText(r, 1), shown[r]) << "a bottom contract comes last";
  auto canvas = Draw(list, "quote_list_risk_row");
  // The offered text is drawn right-aligned in the last row.
  RECT last{};
  ASSERT_TRUE(grid->GetCellRect(7, 0, &last));
  int lit = 0;
  for (int x = 760 - 16 - 114; x < 760 - 16; ++x)
    for (int y = last.top + 4; y < last.bottom; ++y)
      if (canvas->At(x, y) != kBk) ++lit;
  EXPECT_GT(lit, 20) << "no text in the offered row";
  // The click on the offered row: the hidden contracts alone, the first announced.
  events->seen.clear();
  CComPtr<CPackager<tagNM_TGRIDVIEW>> package = new CPackager<tagNM_TGRIDVIEW>;
  package->m_data.hdr.code = static_cast<UINT>(GRID_NM_SPECIAL_BUTTON);
  list->OnUserMessage(GRID_MSG_NOTIFY, 0, env->DepositObject(package));
  EXPECT_EQ(list->RowIndex().size(), 6u);
  EXPECT_EQ(list->CellText(0, 1), CString(L"rb2416"));
  EXPECT_FALSE(list->HasHiddenRiskRows());
  EXPECT_EQ(grid->GetRowCountTotals(), 7);
  bool announced = false;
  for (const std::wstring& e : events->seen)
    if (e.rfind(L"change_code", 0) == 0 && e.find(L"rb2416") != std::wstring::npos) announced = true;
  EXPECT_TRUE(announced);
  StyleManager::GetInstance()->ShowCodeHideBriefList(false, false);
  hooks = {};
  env->m_pEventProcessor.Release();
}

TEST_F(QuoteListTest, LatestPriceAtItsLimitTakesTheLimitColoursExceptOnStockMarkets) {
  using namespace GlobalConfig;
  g_ClrGridZTBk = RGB(90, 0, 0), g_ClrGridDTBk = RGB(0, 90, 0), g_ClrGridZTBorder = RGB(200, 0, 0);
  g_ClrGridDTBorder = RGB(0, 200, 0), g_ClrGridZTText = RGB(255, 255, 255), g_ClrGridDTText = RGB(250, 250, 250);
  std::vector<MarketCode>& codes = CRequestQuoteList::GetInstance()->GetMarketCodeList(item);
  codes[0] = MarketCode(101, "GCZ4");
  StockInfo* gold = QuoteCenter::GetInstance()->MarketList(101)->AddStockItem(codes[0]);
  gold->decimals = 1;
  gold->snapshot = std::make_unique<StockSnapshot>();
  codes[2] = MarketCode(1, "600000");
  StockInfo* share = QuoteCenter::GetInstance()->MarketList(1)->AddStockItem(codes[2]);
  share->snapshot = std::make_unique<StockSnapshot>();
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  const int column = ColumnOf(list, 3);
  const struct {
    int row;  // 1: an overseas contract, 2: a domestic future, 3: a share
    double last, up, down;
    COLORREF bk;  // 0: no limit style
  } cases[] = {{1, 2650.0, 2650.0, 2400.0, RGB(90, 0, 0)},  {1, 2400.0, 2650.0, 2400.0, RGB(0, 90, 0)},
               {1, 2649.9, 2650.0, 2400.0, 0},              {1, 2650.0, 0, 0, 0},
               {2, 3437.0, 3437.0, 3000.0, RGB(90, 0, 0)}, {3, 11.0, 11.0, 9.0, 0}};
  for (const auto& c : cases) {
    StockInfo* s = c.row == 1 ? gold : c.row == 2 ? Stock(1) : share;
    s->snapshot->last = c.last, s->snapshot->limitUp = c.up, s->snapshot->limitDown = c.down;
    s->snapshot->preSettlement = 2500;
    tagTGV_DISPINFO cell;
    cell.item.row = c.row;
    cell.item.col = column;
    ASSERT_EQ(list->GetCellInfo(&cell), 1);
    if (c.bk) {
      EXPECT_EQ(cell.item.crBkClr, c.bk) << c.last;
      EXPECT_NE(cell.item.nSpeState & SPE_BORDER, 0) << c.last;
    } else {
      EXPECT_NE(cell.item.crBkClr, RGB(90, 0, 0)) << c.last;
      EXPECT_NE(cell.item.crBkClr, RGB(0, 90, 0)) << c.last;
      EXPECT_EQ(cell.item.nSpeState & SPE_BORDER, 0) << c.last;
    }
  }
}

TEST_F(QuoteListTest, HeaderClicksAndTheChangePercentTitleAreCounted) {
  std::vector<std::pair<int, std::wstring>> counted;
  GetQuoteCenterNeighbours().recordEvent = [&](int event, const std::wstring& key) { counted.emplace_back(event, key); };
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  list->OnHeaderClick(ColumnOf(list, 3), true);
  auto notify = [&](int code, int row, int column) {
    CComPtr<CPackager<tagNM_TGRIDVIEW>> package = new CPackager<tagNM_TGRIDVIEW>;
    package->m_data.hdr.code = static_cast<UINT>(code);
    package->m_data.iRow = row;
    package->m_data.iColumn = column;
    return list->OnUserMessage(GRID_MSG_NOTIFY, 0, env->DepositObject(package));
  };
  notify(GRID_NM_CELL_IMAGE, 0, ColumnOf(list, 8));
  notify(GRID_NM_CELL_IMAGE, 0, ColumnOf(list, 3));  // another title: nothing counted
  notify(GRID_NM_CELL_IMAGE, 2, 2);                  // the price-alert icon of a row
  EXPECT_EQ(counted, (std::vector<std::pair<int, std::wstring>>{
                         {203, L"hq.list.biaotou"}, {203, L"hq.list.zhangdie.tip"}, {203, L"hq.list.priceRemindIcon"}}));
  GetQuoteCenterNeighbours().recordEvent = nullptr;
}

TEST_F(QuoteListTest, NextCodeMovesTheSelectionUpOrDown) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  list->GetGrid()->SelectRowsOnFocus(4, 0, 0);
  const struct {
    const wchar_t* param;
    int row;
  } cases[] = {{L"1", 3}, {L"1", 2}, {L"0", 3}, {L"", 4}, {L"2", 5}};
  for (const auto& c : cases) {
    _ELEMENT_EVENT_INFO event;
    event.m_strParam = c.param;
    EXPECT_EQ(list->OnNextCode(event), 1);
    EXPECT_EQ(list->GetGrid()->GetFocusCell().row, c.row) << std::wstring(c.param);
  }
}

TEST_F(QuoteListTest, ChangeMarketOrPlateCommandSwitchesTheSource) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package = new CPackager<_ELEMENT_EVENT_INFO>;
  package->m_data.m_dwElementId = list->GetID();
  package->m_data.m_strCommand = L"ChangeMarketOrPlate";
  package->m_data.m_strParam = L"<params><type>0</type><market>101</market><name>x</name></params>";
  list->OnUserMessage(WM_ELEMENT_EVENT, 0, env->DepositObject(package));
  EXPECT_EQ(list->ReqItem().reqType, QUOTE_LIST_MARKET);
  EXPECT_EQ(list->ReqItem().market, 101);
  EXPECT_EQ(list->GetColumnSetKeyInUse(), 3);
  EXPECT_EQ(list->GetGrid()->GetRowCount(), 1) << "market 101 holds no contracts here";
}

TEST_F(QuoteListTest, ASwitchStopsTheListItLeavesBeforeStartingTheNext) {
  // Requests in the order the request window sends them: (list, subscribe).
  std::vector<std::pair<std::string, int>> sent;
  QuoteListRequestCalls& calls = CDlgQuoteRequest::GetInstance().Calls();
  calls.request8110 = [&](long, char subscribe, uint8_t market, int) {
    sent.emplace_back("market " + std::to_string(market), subscribe);
    return uint16_t{1};
  };
  calls.mainContract = [&](long, char subscribe, const std::vector<uint8_t>&, int, int) {
    sent.emplace_back("main", subscribe);
    return uint16_t{1};
  };
  calls.hasMarketRight = [](uint8_t) { return true; };
  QuoteReqInfo::GetInstance()->SetCurrentReqQuoteListInfo(QUOTE_LIST_MAIN, 1, 0);
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  const std::vector<std::pair<std::string, int>> opened = {{"main", 0}, {"main", 1}};
  EXPECT_EQ(sent, opened);

  sent.clear();
  CComPtr<CPackager<_ELEMENT_EVENT_INFO>> package = new CPackager<_ELEMENT_EVENT_INFO>;
  package->m_data.m_dwElementId = list->GetID();
  package->m_data.m_strCommand = L"ChangeMarketOrPlate";
  package->m_data.m_strParam = L"<params><type>0</type><market>113</market></params>";
  list->OnUserMessage(WM_ELEMENT_EVENT, 0, env->DepositObject(package));
  const std::vector<std::pair<std::string, int>> switched = {{"main", 0}, {"market 113", 1}};
  EXPECT_EQ(sent, switched) << "the main contracts' pushes would keep arriving as this list's data";

  // The logon broadcast asks for the current list again, after stopping it.
  sent.clear();
  list->OnBroadcastCommand(32, 8);
  const std::vector<std::pair<std::string, int>> again = {{"market 113", 0}, {"market 113", 1}};
  EXPECT_EQ(sent, again);
}

TEST_F(QuoteListTest, AReleasedListHearsNoMoreListData) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  std::vector<MarketCode>& codes = CRequestQuoteList::GetInstance()->GetMarketCodeList(item);
  codes.pop_back();
  CDlgQuoteRequest::GetInstance().OnUserMessage(8110, 0);
  EXPECT_EQ(list->GetGrid()->GetRowCount(), 12) << "the registered list hears the data";
  list->ReleaseObject();
  codes.pop_back();
  CDlgQuoteRequest::GetInstance().OnUserMessage(8110, 0);
  EXPECT_EQ(list->GetGrid()->GetRowCount(), 12) << "a released list is not called";
}

TEST_F(QuoteListTest, GridFontSizeChangeKeepsUserWidthsAtTheNewScale) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  grid->SetColumnWidth(5, 100);
  list->OnColumnLayoutChanged(false);
  const int untouched = grid->GetColumnWidth(6);
  ASSERT_TRUE(ColorConfig::GetInstance()->SetGridFontSize(GRID_FONT_SIZE_EXTRALARGE) ||
              ColorConfig::GetInstance()->GetGridFontSize() == GRID_FONT_SIZE_EXTRALARGE);
  list->OnBroadcastCommand(76, 0);
  EXPECT_FLOAT_EQ(list->GetSizeFactor(), 1.2f);
  EXPECT_EQ(grid->GetColumnWidth(5), 120);
  EXPECT_EQ(grid->GetColumnWidth(6), static_cast<int>(untouched * 1.2f));
  ColorConfig::GetInstance()->SetGridFontSize(GRID_FONT_SIZE_NORMAL);
  list->OnBroadcastCommand(76, 0);
  EXPECT_EQ(grid->GetColumnWidth(5), 100);
}

TEST_F(QuoteListTest, GridFillsTheListWhereverItIsPlaced) {
  CUnknown* made = CreateElementByClassId(ECQuoteList::kClassId);
  auto* list = dynamic_cast<ECQuoteList*>(made);
  ASSERT_TRUE(list);
  list->SetLayoutFile(LayoutFile());
  Make(list, L"Quote", {40, 30, 500, 280}, nullptr);
  ASSERT_TRUE(list->GetGrid());
  EXPECT_EQ(list->GetGrid()->GetPosition().x, 40);
  EXPECT_EQ(list->GetGrid()->GetPosition().y, 30);
  EXPECT_EQ(list->GetGrid()->GetClientSize().cx, 460);
  list->MoveContainer(10, 10, 700, 250);
  uitest::Pump();
  EXPECT_EQ(list->GetGrid()->GetPosition().x, 10);
  EXPECT_EQ(list->GetGrid()->GetClientSize().cx, 700);
  EXPECT_EQ(list->GetGrid()->GetClientSize().cy, 250);
}

// A plain CSV reader: quoted fields with doubled quotes, CRLF lines.
std::vector<std::vector<std::wstring>> ReadCsv(const std::wstring& text) {
  std::vector<std::vector<std::wstring>> rows(1);
  std::wstring field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (quoted) {
      if (c == L'"' && i + 1 < text.size() && text[i + 1] == L'"') field += L'"', ++i;
      else if (c == L'"') quoted = false;
      else field += c;
    } else if (c == L'"') {
      quoted = true;
    } else if (c == L',') {
      rows.back().push_back(field), field.clear();
    } else if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      rows.back().push_back(field), field.clear(), rows.emplace_back(), ++i;
    } else {
      field += c;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

TEST_F(QuoteListTest, CsvExportRoundTripsInGbkWithoutTouchingTheLocale) {
  std::strcpy(Stock(0)->name, "RB,\"main\"");
  std::strcpy(Stock(1)->name, "=1+2");
  const std::string gbkName = win::WideToMultiByte(L"螺纹钢", 936);
  std::strcpy(Stock(2)->name, gbkName.c_str());
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  std::atomic<bool> done{false}, changed{false};
  std::thread watcher([&] {
    while (!done) if (before != std::setlocale(LC_ALL, nullptr)) changed = true;
  });
  const std::wstring path = (folder / "Table.csv").wstring();
  const bool written = list->WriteCsvFile(path);
  done = true;
  watcher.join();
  ASSERT_TRUE(written);
  EXPECT_FALSE(changed) << "the process locale was switched";
  EXPECT_FALSE(std::filesystem::exists(folder / "Table.csv.tmp"));
  std::ifstream in(folder / "Table.csv", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.substr(0, 4), "\xD0\xF2\xBA\xC5") << "序号 in code page 936";
  EXPECT_NE(bytes.find(gbkName), std::string::npos);
  const auto rows = ReadCsv(win::MultiByteToWide(bytes, 936));
  ASSERT_EQ(rows.size(), 13u);
  ASSERT_EQ(rows[0].size(), 28u);  // 27 columns, each followed by a separator
  EXPECT_EQ(rows[0][1], L"代码");
  EXPECT_EQ(rows[1][0], L"1");
  EXPECT_EQ(rows[1][2], L"RB,\"main\"");
  EXPECT_EQ(rows[2][2], L"'=1+2") << "a formula-like name is neutralised";
  EXPECT_EQ(rows[3][2], L"螺纹钢");
  EXPECT_EQ(rows[1][3], L"3400");
  EXPECT_EQ(rows[6][3], L"--");
  // A price change below zero stays a number.
  EXPECT_EQ(rows[1][13].substr(0, 1), L"-");
}

TEST_F(QuoteListTest, CsvExportIntoAMissingFolderFailsAndLeavesNothing) {
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->WriteCsvFile((folder / "absent" / "Table.csv").wstring()));
  EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
}

}  // namespace

namespace {

// Slot 17 as far as the row menu uses it: one menu window that keeps the parameter it is handed.
struct MenuWindow : DuiLib::CWindowWnd {
  BOOL SetParam(IUnknown* param) override {
    auto* p = dynamic_cast<CPackager<tagMenuQuoteListParam>*>(param);
    if (p) shown.push_back(p->m_data);
    return p != nullptr;
  }
  LPCTSTR GetWindowClassName() const override { return L"MenuWindow"; }
  std::vector<tagMenuQuoteListParam> shown;
};
struct MenuFactory : IDuidlgFactory {
  int CloseModalDialog(UINT, int) override { return 0; }
  int CloseModelessDialog(UINT, int) override { return 0; }
  int CloseSingleDialog(UINT, int) override { return 0; }
  DuiLib::CWindowWnd* GetModalDialog(UINT, HWND, bool) override { return nullptr; }
  DuiLib::CWindowWnd* CreateModelessDialog(UINT, int, bool) override { return nullptr; }
  DuiLib::CWindowWnd* GetSingleDialog(UINT id, int) override { return id == 3 ? &menu : nullptr; }
  int DestroyModelessDialog(UINT, int) override { return 0; }
  DuiLib::CWindowWnd* FindSingleDialog(UINT, int) override { return nullptr; }
  int IsModalDialogAlive(UINT) override { return 0; }
  void NotifyClientSkinChange() override {}
  void HideAllDialogs() override {}
  void EnableAllDialogs(bool) override {}
  void ForgetDialog(DuiLib::CWindowWnd*) override {}
  MenuWindow menu;
};

std::vector<std::string> Captions(const std::vector<QuoteListMenuItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items)
    out.push_back(i.m_bSeparator ? "-" : win::WideToMultiByte(i.m_strText.GetString(), CP_UTF8));
  return out;
}

}  // namespace

// A right click on a row shows the row menu of its contract through the factory's menu window; each answer
// runs its action or logs the piece it lacks; an answer after the list has gone is dropped.
TEST_F(QuoteListTest, RightClickShowsTheRowMenuAndItsAnswersActOrLogWhatIsMissing) {
  CComPtr<PagelessLog> events = new PagelessLog;
  env->m_pEventProcessor = events.p;
  CComPtr<MenuFactory> factory = new MenuFactory;
  env->m_pDuidlgFactory = factory.p;
  ECQuoteList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  list->OnQuoteListData(0, 1);
  uitest::Pump();
  CComPtr<CPackager<tagNM_TGRIDVIEW>> click = new CPackager<tagNM_TGRIDVIEW>;
  click->m_data.hdr.code = static_cast<UINT>(GRID_NM_RCLICK);
  click->m_data.iRow = 2;
  list->OnUserMessage(GRID_MSG_NOTIFY, 0, env->DepositObject(click));
  ASSERT_EQ(factory->menu.shown.size(), 1u);
  const tagMenuQuoteListParam& shown = factory->menu.shown[0];
  EXPECT_EQ(std::wstring(shown.m_strContextKey.GetString()), L"CONTEXT_MENU_QUOTE_LIST");
  // A futures contract of market 113: trade entries, no price alert or replay in this build's rules.
  const std::vector<std::string> captions = Captions(shown.m_vecItems);
  ASSERT_GE(captions.size(), 10u);
  EXPECT_EQ(captions[0], "查看行情,回车");
  EXPECT_EQ(captions[1], "交易下单,空格");
  EXPECT_NE(std::find(captions.begin(), captions.end(), "涨跌幅计算方式,>"), captions.end());
  EXPECT_EQ(captions.back(), "多图同列,Ctrl+M");
  const auto percent = std::find_if(shown.m_vecItems.begin(), shown.m_vecItems.end(),
                                    [](const QuoteListMenuItem& i) { return i.m_strText == L"涨跌幅计算方式,>"; });
  ASSERT_NE(percent, shown.m_vecItems.end());
  EXPECT_EQ(Captions(percent->m_vecSubItems),
            (std::vector<std::string>{"以结算价计算", "以收盘价计算", "以开盘价计算", "-", "无结算价的品种以收盘价计算"}));
  EXPECT_EQ(percent->m_vecSubItems.back().m_bEnabled, 0);
  // The items and the answer live in the context store under the menu's name.
  CComPtr<IUnknown> stored = env->AccessContext(L"CONTEXT_MENU_QUOTE_LIST", L"CONTEXT_MENU_QUOTE_LIST", nullptr, 0, nullptr);
  auto* record = dynamic_cast<CPackager<tagMenuQuoteListParam>*>(stored.p);
  ASSERT_NE(record, nullptr);
  const auto answer = record->m_data.m_fnFirst;
  ASSERT_TRUE(answer);

  Lumberly::SetMemoryOutput(true);
  Lumberly::TakeMemoryRecords();
  events->seen.clear();
  answer(L"多图同列,Ctrl+M", 0);
  bool multi = false;
  for (const std::wstring& e : events->seen) multi = multi || e.rfind(L"multi_species", 0) == 0;
  EXPECT_TRUE(multi) << "the multi-chart event is raised";
  answer(L"加入自选,Insert", 0);
  answer(L"涨跌幅计算方式,>,以收盘价计算", 0);
  events->seen.clear();
  answer(L"查看行情,回车", 0);
  bool viewed = false;
  for (const std::wstring& e : events->seen) viewed = viewed || e.rfind(L"change_code", 0) == 0;
  EXPECT_TRUE(viewed) << "the selected contract's page is asked for and announced";
  auto records = Lumberly::TakeMemoryRecords();
  EXPECT_EQ(CountLogLines(records, L"watch list (DERURIR::SelfSelectData::AddStock_PC) is not built"), 1);
  EXPECT_EQ(CountLogLines(records, L"(CTradeCoperation::SavePricePercentMode) is not built"), 1);
  Lumberly::SetMemoryOutput(false);

  // The list goes; a late answer reaches nothing.
  list->ReleaseObject();
  host.elements.erase(list->GetID());
  made.clear();
  answer(L"恢复列表默认设置", 0);
  env->AccessContext(L"CONTEXT_MENU_QUOTE_LIST", L"CONTEXT_MENU_QUOTE_LIST", __FILE__, __LINE__, nullptr);
  env->m_pDuidlgFactory.Release();
  env->m_pEventProcessor.Release();
}
