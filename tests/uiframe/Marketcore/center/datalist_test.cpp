#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CenterFixture.h"
#include "ListCompressIf.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/dict/DictHooks.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "RawRecords.h"

namespace {

using ctest::CenterTest;

TEST(QuoteFigures, PackedNumbersAndChangeRules) {
  EXPECT_EQ(UnpackBitNumber((1u << 29) | 5u), 80);
  EXPECT_EQ(UnpackBitNumber(0x1FFFFFFFu), -1);
  EXPECT_EQ(UnpackBitNumber((2u << 29) | 3u), 768);
  struct Case {
    int mode;
    double preSettlement, preClose, open, last;
    double change, percent;
  };
  const Case cases[] = {
      {0, 10.0, 9.0, 8.0, 10.125, 0.13, 1.3},   // settlement first; last rounded to 10.13
      {0, 0.0, 9.0, 8.0, 9.9, 0.9, 10.0},       // zero pre-settlement: pre-close
      {0, 0.0, 0.0, 8.0, 8.8, 0.8, 10.0},       // both zero: open
      {1, 10.0, 9.0, 8.0, 9.9, 0.9, 10.0},
      {2, 10.0, 9.0, 8.0, 8.8, 0.8, 10.0},
      {3, 10.0, 9.0, 8.0, 8.8, 0.0, 0.0},       // no base
      {0, 10.0, 9.0, 8.0, 0.0, 0.0, 0.0},       // no last price
  };
  for (const Case& c : cases) {
    StockSnapshot s;
    s.decimals = 2;
    s.preSettlement = c.preSettlement;
    s.preClose = c.preClose;
    s.open = c.open;
    s.last = c.last;
    UpdateChangeFigures(s, c.mode);
    EXPECT_NEAR(s.change, c.change, 1e-9) << c.mode << " " << c.last;
    EXPECT_NEAR(s.changePercent, c.percent, 1e-9) << c.mode << " " << c.last;
  }
}

TEST_F(CenterTest, RecordsComeFromTheDictionaryAndRefreshLater) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  AddCode(113, "rb2405", 5, "螺纹", "LW", 0, 12);
  EXPECT_EQ(c->GetStock(MarketCode(113, "")), nullptr);
  EXPECT_EQ(c->FindMarketList(113), nullptr);  // an empty code creates no list
  StockInfo* known = c->GetStock(MarketCode(113, "rb2405"));
  ASSERT_NE(known, nullptr);
  EXPECT_STREQ(known->name, "螺纹");
  EXPECT_STREQ(known->pinyin, "LW");
  EXPECT_EQ(known->kind, 5);
  EXPECT_EQ(known->variety, 12);
  EXPECT_EQ(known->dictState, 0);
  StockInfo* unknown = c->GetStock(MarketCode(113, "hc2405"));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->variety, -999);
  EXPECT_EQ(unknown->dictState, -1);
  EXPECT_EQ(unknown->index, 1);
  // The table learns the code: the next lookup completes the same record.
  AddCode(113, "hc2405", 6, "热卷", "RJ");
  EXPECT_EQ(c->GetStock(MarketCode(113, "hc2405")), unknown);
  EXPECT_STREQ(unknown->name, "热卷");
  EXPECT_EQ(unknown->dictState, 0);
  // A dictionary switch reloads the fields on the next lookup.
  AddCode(113, "rb2405", 5, "螺纹钢", "LWG");
  c->ResetStockInfo2ReloadStockDict();
  EXPECT_EQ(known->dictState, -1);
  c->GetStock(MarketCode(113, "rb2405"));
  EXPECT_STREQ(known->name, "螺纹钢");
  QuoteDataList* list = c->FindMarketList(113);
  EXPECT_EQ(list->GetStockInfo(-1), nullptr);
  EXPECT_EQ(list->GetStockInfo(list->Count()), nullptr);
  EXPECT_EQ(list->AddStockItem(MarketCode(113, "")), nullptr);
  EXPECT_EQ(list->FindStockIndex("rb2405"), 0);
  EXPECT_EQ(c->GetStock(MarketSerialNo{113, 1}), unknown);
  c->ClearMarketData(7);
  EXPECT_EQ(c->FindMarketList(7), nullptr);
}

domestic_derurir::CRawMultiQtS DomesticSnapshot() {
  domestic_derurir::CRawMultiQtS r;
  std::memset(&r, 0, sizeof r);
  r.nDate = 20240108;
  r.nDate2 = 20240105;
  r.nTime = 213005;
  std::memcpy(r.szCode, "ABCDEFGHIJKLMNOP", 16);  // 16 bytes, no terminating zero
  r.byMarket = 113;
  r.nRefPrice = 365000;
  r.nOpen = 366000;
  r.nHigh = 368000;
  r.nLow = 364000;
  r.nLast = 367000;
  r.nPriceA = 3661234;   // one more decimal
  r.nPriceB0 = 3660000;
  r.nPriceB1 = 3650000;
  r.llNum1 = 1000;
  r.llNum2 = 36600000;
  r.llNum3 = 600;
  r.llNum5 = 5000;
  r.llNum6 = 4800;
  for (int k = 0; k < 20; ++k) {
    r.nBook10Price[k] = k < 10 ? 367000 + (10 - k) * 100 : 367000 - (k - 9) * 100;
    r.llBook10Vol[k] = k + 1;
  }
  return r;
}

TEST_F(CenterTest, DomesticSnapshotsScaleByTheUnitAndUpdateInPlace) {
  LoadUnits();
  AddCode(113, "ABCDEFGHIJKLMNOP", 5);
  QuoteCenter* c = QuoteCenter::GetInstance();
  const MarketCode code(113, "ABCDEFGHIJKLMNOP");
  domestic_derurir::CRawMultiQtS r = DomesticSnapshot();
  c->UpdateWpQuoteList(&r, code);
  StockInfo* s = c->GetStock(code);
  ASSERT_NE(s, nullptr);
  const StockSnapshot& q = *s->snapshot;
  EXPECT_STREQ(q.code, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(q.decimals, 2);
  EXPECT_DOUBLE_EQ(q.last, 3670.0);
  EXPECT_DOUBLE_EQ(q.preClose, 3650.0);
  EXPECT_DOUBLE_EQ(q.average, 3661.234);
  EXPECT_DOUBLE_EQ(q.preSettlement, 3650.0);
  EXPECT_DOUBLE_EQ(q.askPrice[0], 3671.0);
  EXPECT_DOUBLE_EQ(q.bidPrice[0], 3669.0);
  EXPECT_EQ(q.askVolume[0], 10);
  EXPECT_EQ(q.bidVolume[0], 11);
  EXPECT_EQ(q.innerVolume, 400);
  EXPECT_EQ(q.openInterestChange, 200);
  EXPECT_NEAR(q.change, 20.0, 1e-9);
  EXPECT_EQ(s->quoteDate, 20240105);
  MarketCodeDateTime t;
  ASSERT_TRUE(MarketInfoV2::GetMarketCodeTime(t, code));
  EXPECT_EQ(t.tradeDate, 20240108);
  EXPECT_EQ(t.time, 213005);
  // A push changes the held record in place.
  r.nLast = 368000;
  c->UpdateWpQuoteList(&r, code);
  EXPECT_EQ(c->GetStock(code), s);
  EXPECT_DOUBLE_EQ(s->snapshot->last, 3680.0);
  // A float base of 3 divides by 1000.
  AddCode(140, "m2405", 7);
  r.nLast = 3670000;
  c->UpdateWpQuoteList(&r, MarketCode(140, "m2405"));
  EXPECT_DOUBLE_EQ(c->GetStock(MarketCode(140, "m2405"))->snapshot->last, 3670.0);
  EXPECT_EQ(c->GetStock(MarketCode(140, "m2405"))->snapshot->decimals, 3);
}

TEST_F(CenterTest, ListRecordsGoToTheirMarketAndReportTheirCodes) {
  LoadUnits();
  AddCode(113, "rb2405", 5);
  QuoteCenter* c = QuoteCenter::GetInstance();
  std::vector<domestic_derurir::CRawMultiQt> rows(2);
  std::memset(rows.data(), 0, rows.size() * sizeof rows[0]);
  std::strcpy(rows[0].szCode, "rb2405");
  rows[0].byMarket = 113;
  rows[0].nLast = 367000;
  rows[0].nHigh = 368000;
  rows[0].nLow = 364000;
  rows[0].nPriceB1 = 3650000;
  rows[0].nBook5Price[4] = 367100;
  rows[0].llBook5Vol[4] = 9;
  std::strcpy(rows[1].szCode, "cu2405");
  rows[1].byMarket = 113;
  std::vector<MarketCode> codes;
  c->UpdateWpQuoteList(codes, rows.data(), 2);
  EXPECT_EQ(codes, (std::vector<MarketCode>{MarketCode(113, "rb2405"), MarketCode(113, "cu2405")}));
  const StockSnapshot& q = *c->GetStock(MarketCode(113, "rb2405"))->snapshot;
  EXPECT_DOUBLE_EQ(q.askPrice[0], 3671.0);
  EXPECT_EQ(q.askVolume[0], 9);
  EXPECT_NEAR(q.amplitude, (3680.0 - 3640.0) / 3650.0 * 100.0, 1e-9);
  ASSERT_NE(c->GetStock(MarketCode(113, "rb2405"))->multiImage, nullptr);
  EXPECT_EQ(c->GetStock(MarketCode(113, "rb2405"))->multiImage->last, 367000u);
  // Null records or a count below 1 do nothing.
  c->UpdateWpQuoteList(codes, static_cast<const domestic_derurir::CRawMultiQt*>(nullptr), 2);
  c->UpdateWpQuoteList(codes, rows.data(), 0);
  EXPECT_EQ(codes.size(), 2u);
}

TEST_F(CenterTest, FloatKindsAndTheirSpecialRules) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  const int id = CCovertMarket::ConvertMarketToInt("1234567", 4);
  ASSERT_NE(id, -1);
  // Index futures: change is 0 while the open is at most 0.01; the first record is kept as its image.
  QuoteRecord_VZ vz;
  std::memset(&vz, 0, sizeof vz);
  vz.codeId = id;
  vz.open = 0.01f;
  vz.last = 5.0f;
  vz.preSettlement = 4.0f;
  c->UpdateGZVZQuoteList(&vz, 1);
  StockInfo* s = c->FindMarketList(8)->GetStockInfo(0);  // always the market-8 list
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->snapshot->change, 0);
  EXPECT_EQ(s->snapshot->changePercent, 0);
  ASSERT_NE(s->vzImage, nullptr);
  vz.last = 6.0f;
  c->UpdateGZVZQuoteList(&vz, 1);
  EXPECT_FLOAT_EQ(s->vzImage->last, 5.0f);
  EXPECT_DOUBLE_EQ(s->snapshot->last, 6.0);
  // Options: the second record updates the snapshot, not the image.
  _QUOTEREC_OPTION opt;
  std::memset(&opt, 0, sizeof opt);
  opt.codeId = CCovertMarket::ConvertMarketToInt("12345", 3);
  opt.decimals = 4;
  opt.last = 0.5f;
  opt.quoteTime = 1704456000;  // 2024-01-05 12:00 UTC: the 5th in every zone within 11 h
  c->UpdateQuoteList(&opt, 1);
  opt.last = 0.6f;
  c->UpdateQuoteList(&opt, 1);
  StockInfo* o = c->GetStock(MarketCode(3, "12345"));
  EXPECT_FLOAT_EQ(o->optionImage->last, 0.5f);
  EXPECT_NEAR(o->snapshot->last, 0.6, 1e-6);
  EXPECT_EQ(o->snapshot->decimals, 4);
  EXPECT_EQ(MarketInfoV2::GetInstance()->GetMarketTradeDate(3), 20240105u);
  // Stock list records: an open moved by less than 0.000001 keeps the held open.
  SRawStockQtRec st;
  std::memset(&st, 0, sizeof st);
  st.m_nKey = id;
  st.m_fPrice1[1] = 10.0f;
  st.m_fPrice1[4] = 10.5f;
  st.m_nQuantity1[0] = 100;
  st.m_nQuantity1[1] = 1050;
  std::vector<MarketCode> codes;
  c->UpdateQuoteList(codes, &st, 1);
  s = c->GetStock(MarketCode(4, "1234567"));
  s->snapshot->open = 10.0000001;
  c->UpdateQuoteList(codes, &st, 1);
  EXPECT_DOUBLE_EQ(s->snapshot->open, 10.0000001);
  EXPECT_DOUBLE_EQ(s->snapshot->average, 10.5);
  EXPECT_EQ(codes.size(), 2u);
}

TEST_F(CenterTest, OverseasRecordsOfClearedMarketsHoldNoOpenInterest) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  CRawMultiQtS r;
  std::memset(&r, 0, sizeof r);
  std::strcpy(r.code, "HSI");
  r.market = 100;
  r.openInterest = 500;
  r.prevOpenInterest = 400;
  r.last = 1700000;
  c->UpdateWpQuoteList(&r, MarketCode(100, "HSI"));
  const StockSnapshot& q = *c->GetStock(MarketCode(100, "HSI"))->snapshot;
  EXPECT_EQ(q.openInterest, 0);
  EXPECT_EQ(q.openInterestChange, 0);
  EXPECT_DOUBLE_EQ(q.last, 17000.0);  // unit unknown: float base 2
  c->UpdateWpQuoteList(&r, MarketCode(100, ""));  // an empty code does nothing
}

}  // namespace

namespace {

TEST_F(CenterTest, ANewUnitRescalesTheNextRecordOfAHeldCode) {
  AddCode(113, "rb2405", 5);
  QuoteCenter* c = QuoteCenter::GetInstance();
  domestic_derurir::CRawMultiQtS r = DomesticSnapshot();
  const MarketCode code(113, "rb2405");
  c->UpdateWpQuoteList(&r, code);  // no unit yet: float base 2
  EXPECT_DOUBLE_EQ(c->GetStock(code)->snapshot->last, 3670.0);
  const char unit[] =
      "<root><market><id>113</id><item><id>5</id><float_base>3</float_base><decimal>3</decimal></item></market>"
      "</root>";
  ASSERT_TRUE(MarketInfoV2::GetInstance()->SaveMarketUnit(8, unit, sizeof unit - 1, ""));
  c->UpdateWpQuoteList(&r, code);
  EXPECT_DOUBLE_EQ(c->GetStock(code)->snapshot->last, 367.0);
  EXPECT_EQ(c->GetStock(code)->decimals, 3);
}

TEST_F(CenterTest, OtherLibrariesReachTheRecordsThroughTheirHooks) {
  AddCode(113, "rb2405", 5, "螺纹");
  QuoteCenter* c = QuoteCenter::GetInstance();
  ASSERT_TRUE(GetRefDataHooks().getStock);
  EXPECT_EQ(GetRefDataHooks().getStock(MarketCode(113, "rb2405"))->name, "螺纹");
  EXPECT_FALSE(GetRefDataHooks().getStock(MarketCode(113, "zz9999")).has_value());
  ASSERT_TRUE(GetDictHooks().financialRecordOf);
  unsigned char* fin = GetDictHooks().financialRecordOf(MarketCode(113, "rb2405"));
  ASSERT_NE(fin, nullptr);
  EXPECT_EQ(fin, GetDictHooks().financialRecordOf(MarketCode(113, "rb2405")));
  EXPECT_EQ(GetDictHooks().stockTypeOf(MarketCode(113, "rb2405")), 5);
  EXPECT_EQ(GetDictHooks().stockTypeOf(MarketCode(114, "none")), -1);
  EXPECT_EQ(GetDictHooks().serverDate(), 0);  // no server time yet
  c->SetServerDataTime(20240105, 93000);
  EXPECT_EQ(GetDictHooks().serverDate(), 20240105);
  EXPECT_EQ(GetMarketRuleNeighbours().serverDateTime() / 1000000, 20240105u);
  QuoteCenter::ReleaseInstance();
  EXPECT_FALSE(GetDictHooks().financialRecordOf);
  EXPECT_FALSE(GetRefDataHooks().getStock);
}

}  // namespace

namespace {

TEST_F(CenterTest, BitPackedRecordsScaleByTheirOwnExponent) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  QUOTERECBIT r;
  std::memset(&r, 0, sizeof r);
  r.market = 1;
  r.quoteTime = 1704456000;  // 2024-01-05 12:00 UTC
  std::memcpy(r.code, "600000", 6);
  r.decimals = 2;
  r.exponent = 3;
  r.preClose = 10000;
  r.open = 10100;
  r.high = 10500;
  r.low = 9900;
  r.last = 10250;
  r.book[0].bidPrice = 10240;
  r.book[0].bidVolume = (1u << 29) | 5u;  // 5 * 16
  r.book[4].askPrice = 10300;
  r.volume = 1000;
  r.amount = 10250;
  r.outerVolume = 600;
  r.innerVolume = 300;  // copied, not derived
  r.currentVolume = 0x1FFFFFFFu;  // -1
  c->UpdateQuoteList(&r, 1);
  const StockInfo* s = c->GetStock(MarketCode(1, "600000"));
  const StockSnapshot& q = *s->snapshot;
  EXPECT_DOUBLE_EQ(q.last, 10.25);
  EXPECT_DOUBLE_EQ(q.preSettlement, 10.0);
  EXPECT_DOUBLE_EQ(q.bidPrice[0], 10.24);
  EXPECT_DOUBLE_EQ(q.askPrice[4], 10.3);
  EXPECT_EQ(q.bidVolume[0], 80);
  EXPECT_EQ(q.currentVolume, -1);
  EXPECT_EQ(q.innerVolume, 300);
  EXPECT_NEAR(q.amplitude, 6.0, 1e-9);
  EXPECT_DOUBLE_EQ(q.average, 10.25);
  EXPECT_EQ(q.decimals, 2);
  EXPECT_EQ(s->quoteDate, 20240105);
  EXPECT_EQ(MarketInfoV2::GetInstance()->GetMarketTradeDate(0), 20240105u);  // stock markets share market 1's
}

TEST_F(CenterTest, CodesFillingTheirWholeFieldAreCutAtTheField) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  std::vector<QuoteRecord> rows(2);
  std::memset(rows.data(), 0, rows.size() * sizeof rows[0]);
  rows[0].market = 8;
  std::memset(rows[0].code, 'A', sizeof rows[0].code);  // no terminating zero
  rows[0].preClose = 0.0f;
  rows[0].last = 3.5f;
  rows[0].amplitude = 1.5f;
  rows[1].market = 8;
  std::memcpy(rows[1].code, "IF2401", 6);
  rows[1].last = 4000.0f;
  c->UpdateQuoteList(rows.data(), 2);
  const StockInfo* full = c->GetStock(MarketCode(8, std::string(16, 'A')));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->index, 0);
  EXPECT_DOUBLE_EQ(full->snapshot->amplitude, 1.5);  // the record's own figure
  EXPECT_DOUBLE_EQ(c->GetStock(MarketCode(8, "IF2401"))->snapshot->last, 4000.0);
}

}  // namespace
