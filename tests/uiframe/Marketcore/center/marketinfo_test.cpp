#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CenterFixture.h"
#include "win/codepage.h"

namespace {

using ctest::CenterTest;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CenterTest, UnitLookupsFollowTheDocumentRules) {
  LoadUnits();
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  struct Case {
    int market;
    std::wstring key;
    int found;
    int floatBase, lot, decimal;
  };
  const Case cases[] = {
      {113, L"5", 1, 2, 10, 2},     // the variety itself
      {113, L"99", 1, 1, 5, 1},     // missing variety: the market's item "0"
      {140, L"99", 0, 2, 100, 2},   // no item "0" in that market: untouched
      {114, L"5", 0, 2, 100, 2},    // missing market, although other markets have "0"
      {100, L"HSI", 1, 2, 1, 2},    // market 100 keyed by name
      {100, L"ignored", 0, 2, 100, 2},  // an item with only an id is skipped there
      {61, L"9", 1, 0, 1, 3},       // float_base missing reads 0, not 2
      {0, L"x", 1, 0, 100, 2},      // built-in for markets 0..2
  };
  for (const Case& c : cases) {
    MarketUnitItem item;
    EXPECT_EQ(info->GetMarketInfo(item, c.market, c.key), c.found) << c.market;
    EXPECT_EQ(item.float_base, c.floatBase) << c.market;
    EXPECT_EQ(item.share_board_lot, c.lot) << c.market;
    EXPECT_EQ(item.decimal, c.decimal) << c.market;
  }
}

TEST_F(CenterTest, UnitOfACodeGoesThroughItsKindNumber) {
  LoadUnits();
  AddCode(113, "rb2405", 5);
  AddCode(1, "600000", 1);
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  MarketUnitItem item;
  EXPECT_EQ(info->GetMarketInfo(item, MarketCode(113, "rb2405")), 1);
  EXPECT_EQ(item.float_base, 2);
  EXPECT_EQ(item.share_board_lot, 10);
  MarketUnitItem stock;
  EXPECT_EQ(info->GetMarketInfo(stock, MarketCode(1, "600000")), 1);
  EXPECT_EQ(stock.share_board_lot, 10000);
  EXPECT_EQ(stock.decimal, 2);
  EXPECT_EQ(stock.float_base, 0);
  MarketUnitItem unknown;
  EXPECT_EQ(info->GetMarketInfo(unknown, MarketCode(113, "zz9999")), 0);
  EXPECT_EQ(unknown.share_board_lot, 100);
  EXPECT_EQ(unknown.decimal, 2);
  EXPECT_EQ(unknown.float_base, 1);
}

TEST_F(CenterTest, ServerUnitsReplaceTheTableKeepTheirMd5AndRewriteTheUserCopy) {
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  ASSERT_TRUE(info->SaveMarketUnit(8, ctest::kUnits8, sizeof ctest::kUnits8 - 1, ""));
  EXPECT_EQ(info->GetBaseInfoMd5Fut(), L"fut-md5");  // an empty MD5 keeps the document's
  EXPECT_EQ(info->GetBaseInfoMd5(), L"");            // the other type is untouched
  ASSERT_TRUE(info->SaveMarketUnit(5, ctest::kUnits5, sizeof ctest::kUnits5 - 1, "server-md5"));
  EXPECT_EQ(info->GetBaseInfoMd5(), L"server-md5");
  EXPECT_EQ(info->GetBaseInfoMd5Fut(), L"fut-md5");
  const std::string saved = ReadAll(tree_.root() / "userroot/config/market_info_v2.xml");
  EXPECT_NE(saved.find("server-md5"), std::string::npos);

  // A document without root changes nothing and writes nothing.
  const char bad[] = "<other/>";
  EXPECT_FALSE(info->SaveMarketUnit(8, bad, sizeof bad - 1, "x"));
  MarketUnitItem item;
  EXPECT_EQ(info->GetMarketInfo(item, 113, L"5"), 1);
  // A root without markets empties the type's table.
  const char empty[] = "<root md5_key=\"e\"></root>";
  EXPECT_TRUE(info->SaveMarketUnit(8, empty, sizeof empty - 1, ""));
  EXPECT_EQ(info->GetMarketInfo(item, 113, L"5"), 0);

  // The user copy is read back at the next start.
  MarketInfoV2::ReleaseInstance();
  EXPECT_EQ(MarketInfoV2::GetInstance()->GetBaseInfoMd5(), L"server-md5");
  MarketUnitItem again;
  EXPECT_EQ(MarketInfoV2::GetInstance()->GetMarketInfo(again, 100, L"HSI"), 1);
}

TEST_F(CenterTest, QuoteModuleHooksReachTheMarketInformation) {
  MarketInfoV2::GetInstance();
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  ASSERT_TRUE(h.saveMarketUnit && h.baseInfoMd5Fut && h.updatePeriodInfo && h.getMarketPeriod);
  h.saveMarketUnit(8, ctest::kUnits8, sizeof ctest::kUnits8 - 1, "abc");
  EXPECT_EQ(h.baseInfoMd5Fut(), "abc");
  MarketPeriod night;
  night.startDate = 20240104;
  night.endDate = 20240105;
  night.startTime = 2100;
  night.endTime = 230;
  h.updatePeriodInfo(113, L"5", {night});
  std::vector<MarketPeriod> out;
  ASSERT_TRUE(h.getMarketPeriod(113, L"5", out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].minutes, 330);  // a night period across midnight
  h.clearPeriodInfo(113);
  EXPECT_FALSE(h.getMarketPeriod(113, L"5", out));
  MarketInfoV2::ReleaseInstance();
  EXPECT_FALSE(h.saveMarketUnit);
}

TEST_F(CenterTest, PeriodMinutesAndBuiltInPeriods) {
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  MarketPeriod twoDays;
  twoDays.startDate = 20240105;
  twoDays.endDate = 20240107;
  twoDays.startTime = 900;
  twoDays.endTime = 1000;
  info->UpdatePeriodInfo(140, L"7", {twoDays});
  MarketPeriodInfo p;
  ASSERT_EQ(info->GetMarketPeriod(p, 140, L"7"), 1);
  EXPECT_EQ(p.totalMinutes, 2 * 24 * 60 + 60);
  EXPECT_EQ(info->GetDayMinPeriodCount(140, L"7"), 2 * 24 * 60 + 60);

  // Market 1 always answers the built-in session, whatever the server tables hold.
  info->UpdatePeriodInfo(1, L"0", {twoDays});
  info->SetMarketTradeDate(1, 20240105);
  ASSERT_EQ(info->GetMarketPeriod(p, 1, L"anything"), 1);
  ASSERT_EQ(p.periods.size(), 2u);
  EXPECT_EQ(p.periods[0].startTime, 930);
  EXPECT_EQ(p.periods[1].endTime, 1500);
  EXPECT_EQ(p.periods[0].minutes, 0);
  EXPECT_EQ(p.totalMinutes, 240);
  EXPECT_EQ(p.periods[0].startDate, 20240105);
  ASSERT_EQ(info->GetMarketPeriod(p, 8, L"169"), 1);
  EXPECT_EQ(p.totalMinutes, 270);
  EXPECT_EQ(info->GetMarketPeriod(p, 8, L"170"), 0);
  // Stock markets share market 1's trade date.
  EXPECT_EQ(info->GetMarketTradeDate(0), 20240105u);
}

TEST_F(CenterTest, StockMarketPeriodTextParses) {
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  const std::string text =
      "# comment\n"
      "[SH]\n"
      "time=23|1|0915-0925|0930-1130,1300-1457,1505-1530 ; note\n"
      "time=1||2|0915-0925|0930-1130\r\n"
      "time=3|-1|0915-0925|0930-1130\n"
      "bad line\n"
      "[OTHER]\n"
      "time=-1|-1|0915-0925|0930-1130,x-,1300-1500\n"
      "[EMPTY]\n";
  info->SaveHSMarketPeriod(text.c_str(), static_cast<unsigned long>(text.size()), "hs-md5");
  EXPECT_EQ(info->GetHSMarketPeriodFileMd5(), "hs-md5");
  const auto& table = info->HsPeriods();
  ASSERT_EQ(table.count(1), 1u);
  ASSERT_EQ(table.count(-1), 1u);
  const auto& sh = table.at(1);
  ASSERT_EQ(sh.count(230001), 1u);
  const MarketPeriodInfo& kind23 = sh.at(230001);
  ASSERT_EQ(kind23.periods.size(), 3u);  // the last trading item dropped for SH kind 23
  EXPECT_TRUE(kind23.periods[0].callAuction);
  EXPECT_EQ(kind23.periods[0].startTime, 915);
  EXPECT_EQ(kind23.periods[2].endTime, 1457);
  EXPECT_EQ(kind23.totalMinutes, 10 + 120 + 117);
  // The empty field is dropped: kind 1, sub-kind 2.
  ASSERT_EQ(sh.count(10002), 1u);
  EXPECT_EQ(sh.at(10002).periods.size(), 2u);
  ASSERT_EQ(table.at(-1).count(-10001), 1u);
  EXPECT_EQ(table.at(-1).at(-10001).periods.size(), 3u);  // "x-" is skipped

  // The file was written and reads back the same.
  MarketInfoV2::ReleaseInstance();
  EXPECT_EQ(MarketInfoV2::GetInstance()->GetHSMarketPeriodFileMd5(), "hs-md5");
  EXPECT_EQ(MarketInfoV2::GetInstance()->HsPeriods().at(1).count(230001), 1u);
  // Text without any "[" leaves an empty table.
  const char none[] = "time=1|1|0915-0925|0930-1130\n";
  MarketInfoV2::GetInstance()->SaveHSMarketPeriod(none, sizeof none - 1, "m");
  EXPECT_TRUE(MarketInfoV2::GetInstance()->HsPeriods().empty());
}

TEST_F(CenterTest, StockPeriodsOfACodeFallBackByKey) {
  const std::string text =
      "[SH]\ntime=3|-1|0915-0925|0930-1130,1300-1500\n[OTHER]\ntime=-1|-1|0915-0925|0930-1000\n";
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  info->SaveHSMarketPeriod(text.c_str(), static_cast<unsigned long>(text.size()), "m");
  info->SetMarketTradeDate(1, 20240105);
  AddCode(1, "600001", 3, "x", "x", 7);  // kind 3, sub-kind 7: no 30007, so 29999
  AddCode(0, "000001", 3, "y", "y", 7);  // market 0 has no section: OTHER, -10001
  MarketPeriodInfo p;
  ASSERT_EQ(info->GetMarketPeriod(p, MarketCode(1, "600001")), 1);
  ASSERT_EQ(p.periods.size(), 2u);  // call auction removed
  EXPECT_EQ(p.periods[0].startDate, 20240105);
  EXPECT_EQ(p.totalMinutes, 240);
  MarketPeriodInfo withAuction;
  ASSERT_EQ(info->GetMarketPeriodWithJHJJ(withAuction, MarketCode(1, "600001")), 1);
  EXPECT_EQ(withAuction.periods.size(), 3u);
  MarketPeriod auction;
  ASSERT_EQ(info->GetHSMarketPeriod_ONLY_JHJJ(auction, MarketCode(0, "000001")), 1);
  EXPECT_EQ(auction.startTime, 915);
  EXPECT_EQ(auction.minutes, 10);
}

// The shipped period file loads on a first start (no "Failed" line), leaves the MD5 empty so the server
// sends its own, and gives every stock market the exchange's day.
TEST_F(CenterTest, TheShippedStockPeriodFileLoads) {
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  ASSERT_TRUE(info->DoLoadHSMarketPeriod(
      win::MultiByteToWide((std::filesystem::path(VZ_SOURCE_DIR) / "config/MarketPeriods.ini").string(), CP_UTF8)));
  EXPECT_EQ(info->GetHSMarketPeriodFileMd5(), "");
  info->SetMarketTradeDate(1, 20240105);
  AddCode(1, "600001", 3, "x", "x", 7);
  AddCode(0, "000001", 3, "y", "y", 7);
  for (int market : {1, 0}) {
    SCOPED_TRACE(market);
    MarketPeriodInfo p;
    ASSERT_EQ(info->GetMarketPeriodWithJHJJ(p, MarketCode(market, market ? "600001" : "000001")), 1);
    ASSERT_EQ(p.periods.size(), 3u);
    EXPECT_EQ(p.periods[0].startTime, 915);
    EXPECT_EQ(p.periods[1].startTime, 930);
    EXPECT_EQ(p.periods[2].endTime, 1500);
  }
}

TEST_F(CenterTest, CodeTimes) {
  QuoteCenter::GetInstance()->SetServerDataTime(20240105, 93000);
  const MarketCode code(113, "rb2405");
  EXPECT_EQ(MarketInfoV2::GetMarketCodeTradeDate(code), 0);
  MarketCodeDateTime t;
  EXPECT_TRUE(MarketInfoV2::GetMarketCodeTime(t, code));  // created by the first look
  EXPECT_EQ(t.date, 20240105);
  MarketInfoV2::SetMarketCodeTime(20240108, 20240105, 210000, code);
  EXPECT_EQ(MarketInfoV2::GetMarketCodeTradeDate(code), 20240108);
}

TEST(StockClassify, Tables) {
  struct D {
    int market;
    const wchar_t* code;
    int decimals;
    int type;
  };
  const D cases[] = {
      {0, L"159915", 3, 10}, {0, L"000001", 2, 17}, {1, L"600000", 2, 2}, {1, L"510050", 3, 9},
      {0, L"123456", 3, 8},  {0, L"200011", 2, 7},  {0, L"300750", 2, 17}, {0, L"399001", 2, 5},
      {1, L"000300", 2, 1},  {0, L"12345", 2, -1},  {8, L"IF", 2, 168},    {11, L"1", 1, -1},
  };
  for (const D& d : cases) {
    EXPECT_EQ(GetDecimal(d.market, d.code), d.decimals) << d.market << " " << d.code;
    EXPECT_EQ(GetStockType(d.market, d.code), d.type) << d.market << " " << d.code;
  }
  struct F {
    int market, kind, lot;
  };
  const F fix[] = {{1, 4, 10}, {5, 1, 100}, {0, 261, 1}, {0, 8, 10}, {7, 152, 1}, {90, 0, 1}};
  for (const F& f : fix) {
    int32_t base = 0, lot = 0;
    MarketInfoV2::GetStkDefaultFixData("x", f.market, f.kind, base, lot);
    EXPECT_EQ(base, 10000);
    EXPECT_EQ(lot, f.lot) << f.market << " " << f.kind;
  }
}

}  // namespace
