// The CTP quote-list cells and headers from fixture quote records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Marketcore/CtpTradeInterface.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteItemInfoCTP.h"
#include "Marketcore/TextConv.h"

namespace {

struct Fixture {
  uint16_t market = 113;
  int16_t kind = 0;
  double last = 3050, change = 12, changePercent = 0.39, preClose = 3038;
  int32_t bidVolume = 250;
  int64_t volume = 123456, outer = 0, inner = 500;
};

std::unique_ptr<StockInfo> Make(const Fixture& f) {
  auto s = std::make_unique<StockInfo>();
  std::strcpy(s->code, "rb2405");
  std::strcpy(s->name, "rb2405 name");
  s->market = f.market;
  s->kind = f.kind;
  s->decimals = 2;
  s->snapshot = std::make_unique<StockSnapshot>();
  StockSnapshot& q = *s->snapshot;
  q.last = f.last;
  q.change = f.change;
  q.changePercent = f.changePercent;
  q.preClose = f.preClose;
  q.bidPrice[0] = 3049;
  q.bidVolume[0] = f.bidVolume;
  q.volume = f.volume;
  q.outerVolume = f.outer;
  q.innerVolume = f.inner;
  return s;
}

std::string Cell(StockInfo* s, int type) {
  return WideToUtf8(QuoteItemInfoCTP::GetInstance().GetItemColumn(s, static_cast<StockItemType>(type)).GetString());
}

class CtpQuoteColumnsTest : public ::testing::Test {
 protected:
  ~CtpQuoteColumnsTest() override {
    CtpTradeInterface::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
  }
};

TEST_F(CtpQuoteColumnsTest, CellTextsByRule) {
  struct Case {
    const char* what;
    Fixture f;
    int type;
    const char* text;
  };
  const Fixture base;
  Fixture noLast = base;
  noLast.last = 0;
  noLast.change = 0;
  Fixture flat = base;
  flat.change = 0;
  Fixture down = base;
  down.change = -1.5;
  down.changePercent = 1.5;
  Fixture combo = base;
  combo.kind = 1;
  Fixture stock = base;
  stock.market = 1;
  Fixture stockNoTrade = stock;
  stockNoTrade.last = 0;
  stockNoTrade.volume = 0;
  Fixture stockTraded = stock;
  stockTraded.volume = 0;
  const Case cases[] = {
      {"row number column", base, 0, ""},
      {"empty statistics columns", base, 83, ""},
      {"outside the table", base, 99, ""},
      {"code", base, 2, "rb2405"},
      {"stored name", base, 1, "rb2405 name"},
      {"last price", base, 3, "3050.00"},
      {"no last price", noLast, 3, "--"},
      {"change without last price", noLast, 4, "--"},
      {"change exactly zero with a last price", flat, 4, "0"},
      {"change", base, 4, "12.00"},
      {"change percent takes the change's sign", down, 8, "-1.50%"},
      {"rise percent without sign", down, 23, "1.50"},
      {"combination not valid: last", combo, 3, "--"},
      {"combination not valid: change", combo, 4, "--"},
      {"combination not valid: change percent", combo, 8, "--"},
      {"combination not valid: open", combo, 19, "--"},
      {"combination not valid: rise percent", combo, 23, "--"},
      {"combination volume", combo, 13, "--"},
      {"bid volume in hundreds", stock, 11, "2"},
      {"bid volume of futures", base, 11, "250"},
      {"volume 0 of a traded stock", stockTraded, 13, "0"},
      {"volume 0 of a stock without last price", stockNoTrade, 13, "--"},
      {"volume in units", base, 13, "12.35万"},
      {"inner/outer with outer 0", base, 69, "1.00"},
      {"margin column of a domestic futures market without extension", base, 59, ""},
      {"margin column elsewhere", stock, 59, "--"},
      {"bid price", base, 42, "3049.00"},
  };
  for (const Case& c : cases) {
    auto s = Make(c.f);
    EXPECT_EQ(Cell(s.get(), c.type), c.text) << c.what;
  }
  EXPECT_EQ(Cell(nullptr, 3), "");
  auto bare = Make(base);
  bare->snapshot.reset();
  EXPECT_EQ(Cell(bare.get(), 3), "--") << "no snapshot";
}

TEST_F(CtpQuoteColumnsTest, CombinationNameFromItsLegs) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  StockInfo* leg1 = center->MarketList(114)->AddStockItem(MarketCode(114, "m2109"));
  StockInfo* leg2 = center->MarketList(114)->AddStockItem(MarketCode(114, "m2201"));
  StockInfo* other = center->MarketList(114)->AddStockItem(MarketCode(114, "a2109"));
  std::strcpy(leg1->name, WideToGbk(L"豆粕2109").c_str());
  std::strcpy(leg2->name, WideToGbk(L"豆粕2201").c_str());
  std::strcpy(other->name, WideToGbk(L"豆一2109").c_str());
  leg1->variety = leg2->variety = 5;
  other->variety = 6;
  StockInfo combo;
  combo.market = 114;
  std::strcpy(combo.name, "stored");
  std::strcpy(combo.code, "SP m2109&m2201");
  EXPECT_EQ(Cell(&combo, 1), "豆粕2109&2201") << "same type: leg 2 cut to its digits";
  std::strcpy(combo.code, "SP a2109&m2109");
  EXPECT_EQ(Cell(&combo, 47), "豆一&豆粕2109") << "different types: leg 1 loses its digits";
  std::strcpy(combo.code, "SP m2109&x9999");
  EXPECT_EQ(Cell(&combo, 49), "stored") << "a leg without quote record";
  leg2->name[0] = 0;
  std::strcpy(combo.code, "SP m2109&m2201");
  EXPECT_EQ(Cell(&combo, 1), "stored") << "a leg without name";
}

TEST_F(CtpQuoteColumnsTest, NamesFromTheInstrumentCatalogue) {
  auto set = std::make_unique<std::map<std::string, CThostFtdcInstrumentField>>();
  CThostFtdcInstrumentField r{};
  std::strcpy(r.InstrumentID, "rb2405");
  std::strcpy(r.ExchangeID, "SHFE");
  std::strcpy(r.InstrumentName, WideToGbk(L"螺纹钢2405").c_str());
  r.ProductClass = '1';
  (*set)["rb2405"] = r;
  CtpTradeInterface::GetInstance()->ProcessInstrument(std::move(set));
  StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, "rb2405"));
  s->name[0] = 0;
  EXPECT_EQ(Cell(s, 1), "螺纹钢2405");
  EXPECT_EQ(std::string(s->name), WideToGbk(L"螺纹钢2405")) << "written back into the record";
  EXPECT_EQ(WideToUtf8(QuoteItemInfoCTP::GetInstance().GetInstrumentName("rb2405").GetString()), "螺纹钢2405");
  EXPECT_EQ(WideToUtf8(QuoteItemInfoCTP::GetInstance().GetInstrumentName("zz9999").GetString()), "");
}

TEST_F(CtpQuoteColumnsTest, HeadersAndSeasons) {
  QuoteItemInfoCTP& f = QuoteItemInfoCTP::GetInstance();
  const TRADE_LIST_COL_ITEM name = f.GetItemListHeader(static_cast<StockItemType>(1));
  EXPECT_EQ(std::u16string(name.szColName), u"名称");
  EXPECT_EQ(name.nWidth, 136);
  EXPECT_EQ(f.GetItemListHeaderInfo(static_cast<StockItemType>(13)).eSortType, SORT_TYPE_UNIT_NUMBER);
  QuoteItemInfoCTP copy = f;
  const TRADE_LIST_COL_ITEM missing = copy.GetItemListHeader(static_cast<StockItemType>(150));
  EXPECT_EQ(missing.nWidth, 0);
  EXPECT_EQ(missing.szColName[0], 0);
  EXPECT_EQ(f.GetItemListHeaderInfo(static_cast<StockItemType>(150)).nWidth, 0);
  struct Season {
    int date;
    const char* text;
  } seasons[] = {{20230331, "(Q1)"}, {20230101, "(Q4)"}, {20230630, "(Q2)"}, {20231231, "(Q4)"},
                 {20230315, "(Q4)"}, {20230930, "(Q3)"}};
  for (const Season& s : seasons)
    EXPECT_EQ(WideToUtf8(QuoteItemInfoCTP::GetSeasonText(s.date).GetString()), s.text) << s.date;
}

}  // namespace
