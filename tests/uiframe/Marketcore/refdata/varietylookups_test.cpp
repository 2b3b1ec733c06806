// Variety lookups: index and main-continuous pairs, display names and filters, spot/futures pairs,
// related varieties, hidden codes, and the cached miss of a market the file does not list.
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/TextConv.h"
#include "VarietyFixture.h"

namespace {

using reftest::VarietyTest;

constexpr char kDoc[] = R"({
 "derurirTypes": {"datas": [{"market": 113, "type": 1, "name": "沪铜", "code": "cu"}]},
 "zhishuCodes": [{"m": 159, "t": "IFFI", "n": 220, "c": "IFX", "r": 1}, {"m": 159, "t": "IHFI", "n": 220, "c": "IHX", "r": 0}],
 "priceChangeRankDisplay": [{"n": "品种", "codes": [{"m": 159, "c": "CUFI", "n": "沪铜指数"}, {"m": 159, "c": "RBFI", "n": ""}]}],
 "codesRelatedOption": [{"code": "510300", "market": 1, "futCode": "IFM", "futMarket": 220, "relatedOption": 1},
                        {"code": "000001", "market": 1, "futCode": "ZZM", "futMarket": 220, "relatedOption": 0}],
 "neiPanRelated": [{"market": 301, "type": 1, "relatedNeipan": [{"market": 113, "type": 1, "code": "cu", "name": "沪铜"}]},
                   {"market": 301, "type": 1, "relatedNeipan": [{"market": 113, "type": 9, "code": "later", "name": "x"}]}],
 "waiPanRelated": {"datas": [{"market": 113, "type": 1, "relatedWaipan": [{"market": 301, "type": 1, "code": "HG", "name": "铜"}]}]},
 "hideCodes": {"datas": [{"market": 113, "code": "hidden"}]},
 "indexOrDebtType": {"datas": [{"market": 220, "type": 1, "variety": 0}, {"market": 220, "type": 5, "variety": 1}]},
 "codesJump2Recent": {"datas": [{"market": 220, "code": "IFM"}]}
})";

class LookupTest : public VarietyTest {
 protected:
  LookupTest() {
    EXPECT_TRUE(Load(kDoc));
    for (const char* c : {"IFX", "IHX", "IHM", "TM", "IFM"}) AddStock(220, c, 2);
    for (const char* c : {"IFFI", "IHFI"}) AddStock(159, c, 1);
    AddStock(159, "RBFI", 1, Utf8ToGbk("螺纹指数"));
    AddStock(113, "cu2505", 1);
    AddStock(45, "HG", 1);
  }
  static std::string CodeOf(const std::optional<RefStock>& s) {
    return s ? std::to_string(s->code.market) + ":" + s->code.code : "null";
  }
};

TEST_F(LookupTest, IndexAndMainContinuousPairs) {
  struct Case {
    bool toMain;
    MarketCode from;
    const char* want;
  };
  const Case cases[] = {
      {true, {159, "IFFI"}, "220:IFX"},  // the file's pair
      {true, {159, "TFI"}, "220:TM"},    // built-in pair, by code text
      {true, {7, "TFI"}, "220:TM"},      // the market is not looked at
      {true, {159, "XXFI"}, "null"},
      {true, {159, "TSFI"}, "null"},  // built-in pair, but no dictionary entry
      {false, {220, "IFX"}, "159:IFFI"},
      {false, {220, "IHX"}, "null"},     // "r" 0: no way back
      {false, {220, "IHM"}, "159:IHFI"},  // built-in
  };
  for (const Case& c : cases) {
    const auto got = c.toMain ? Data()->FindMainContinuousCodeByIndexMarketCode(c.from)
                              : Data()->FindIndexMarketCodeByMainMarketCode(c.from);
    EXPECT_EQ(CodeOf(got), c.want) << c.from.code;
  }
}

TEST_F(LookupTest, DisplayNamesAndFilters) {
  EXPECT_EQ(Data()->GetVarietyIndexDisplayName(MarketCode(159, "CUFI")), CString(L"沪铜指数"));
  EXPECT_EQ(Data()->GetVarietyIndexDisplayName(MarketCode(159, "RBFI")), CString(L"螺纹指数"));  // empty "n"
  EXPECT_TRUE(Data()->GetVarietyIndexDisplayName(MarketCode(159, "NONE")).IsEmpty());
  const std::vector<MarketCode> codes = {{159, "RBFI"}, {1, "600000"}, {159, "RBFI"}, {159, "CUFI"}};
  EXPECT_EQ(Data()->GetFilterOfVarietyIndexCodeList(codes),
            (std::vector<MarketCode>{{159, "RBFI"}, {159, "RBFI"}, {159, "CUFI"}}));
  EXPECT_EQ(Data()->GetFilterOfIndustryIndexCodeList(codes), codes);  // empty table: unchanged
}

TEST_F(LookupTest, SpotFuturesRelatedAndHidden) {
  MarketCode out(9, "keep");
  EXPECT_TRUE(Data()->GetSpot2DerurirCode(MarketCode(1, "510300"), out));
  EXPECT_EQ(out, MarketCode(220, "IFM"));
  EXPECT_TRUE(Data()->GetFuture2SpotCode(MarketCode(220, "ZZM"), out));
  EXPECT_EQ(out, MarketCode(1, "000001"));
  out = MarketCode(9, "keep");
  EXPECT_FALSE(Data()->GetFuture2SpotCode(MarketCode(220, "NO"), out));
  EXPECT_EQ(out, MarketCode(9, "keep"));
  EXPECT_TRUE(Data()->getConvertedMarketCode(MarketCode(1, "000001"), out));

  // The switch off: no related option even for a listed code.
  EXPECT_FALSE(Data()->IsRelatedOptionStockCode(MarketCode(1, "510300"), out));

  // Keys keep the market's low byte (301 -> 45), so a lookup with the full market never matches.
  EXPECT_TRUE(Data()->GetRelatedNeipanVariety(MarketType(301, 1)).empty());
  EXPECT_EQ(Data()->GetRelatedNeipanVariety(MarketType(45, 1)).size(), 1u);  // first wins
  EXPECT_EQ(Data()->GetRelatedNeipanVarietyMarketCodeType(MarketCode(45, "HG")),
            (std::vector<MarketCode>{{113, "cu"}}));
  EXPECT_EQ(Data()->GetRelatedVarietyMarketCodeType(MarketCode(113, "cu2505")),
            (std::vector<MarketCode>{{301, "HG"}}));  // a domestic futures market: overseas varieties
  EXPECT_TRUE(Data()->GetRelatedWaipanVariety(MarketCode(113, "nostock")).empty());

  std::vector<MarketCode> list = {{113, "a"}, {121, "any"}, {113, "hidden"}, {113, "b"}};
  Data()->FilterMarketCode2Hide(list);
  EXPECT_EQ(list, (std::vector<MarketCode>{{113, "a"}, {113, "b"}}));
  EXPECT_TRUE(DERURIR::IsCodeJump2RecentList(MarketCode(220, "IFM")));
  EXPECT_TRUE(DERURIR::IsCodeBelong2StockIndex(MarketType(220, 1)));
  EXPECT_FALSE(DERURIR::IsCodeBelong2StockIndex(MarketType(220, 5)));
  EXPECT_FALSE(DERURIR::IsCodeBelong2StockIndex(MarketType(220, 7)));
}

TEST_F(LookupTest, AMarketTheFileLacksIsReadOnceNotOnEveryAsk) {
  std::vector<DERURIR::DerurirTypes> out(1);
  const int reads = DERURIR::QuoteVarietyData::FileReadCount();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Data()->GetQuoteVarietyData(999, out));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(DERURIR::QuoteVarietyData::FileReadCount(), reads + 1);
  // A new file that lists the market is seen once the file is read again.
  WriteVariety(R"({"derurirTypes": {"datas": [{"market": 999, "type": 1, "name": "n", "code": "c"}]}})");
  ASSERT_TRUE(Data()->ReadDerurirTypesData(false));
  EXPECT_TRUE(Data()->GetQuoteVarietyData(999, out));
  EXPECT_EQ(out.size(), 1u);
}

}  // namespace
