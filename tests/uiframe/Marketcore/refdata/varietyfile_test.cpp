// The variety file: the shipped defaults' lists and sessions, the reading rules of each section, and
// unusable files that keep the last good tables.
#include "Marketcore/TextConv.h"
#include "Marketcore/ServiceHooks.h"
#include "VarietyFixture.h"

namespace {

using DERURIR::DerurirTypes;
using reftest::VarietyTest;

TEST_F(VarietyTest, ShippedFileGivesTheVarietyListsAndSessions) {
  ASSERT_TRUE(Load(reftest::ShippedFile("trade/config/derurir_app_peizhi.txt")));
  struct ListCase {
    int market;
    size_t count;
    const char* firstCode;
    const char* firstName;  // UTF-8
  };
  const ListCase lists[] = {{113, 12, "cu", "沪铜"}, {114, 12, "m", "豆粕"}, {115, 10, "SR", "白糖"},
                            {220, 7, "IF", "沪深300股指"}};
  for (const ListCase& c : lists) {
    std::vector<DerurirTypes> out;
    ASSERT_TRUE(Data()->GetQuoteVarietyData(c.market, out)) << c.market;
    ASSERT_EQ(out.size(), c.count) << c.market;
    EXPECT_EQ(out[0].code, c.firstCode);
    EXPECT_EQ(out[0].name, Utf8ToGbk(c.firstName));
    EXPECT_EQ(out[0].type, 1);
  }
  std::vector<int> markets = {7};
  Data()->GetQuoteMarket(markets);
  EXPECT_EQ(markets, (std::vector<int>{7, 113, 114, 115, 220}));

  const auto& night = Data()->GetNightCodeMap();
  const auto& au = night.at(MarketType(113, 5));
  EXPECT_EQ(au.tradeTime, "0900-1015,1030-1130,1330-1500,2100-0230");
  EXPECT_EQ(au.tradeTimeRanges, (std::vector<std::pair<int32_t, int32_t>>{{900, 1015}, {1030, 1130}, {1330, 1500}, {2100, 230}}));
  EXPECT_TRUE(Data()->IsNightCode(113, 5));
  EXPECT_FALSE(Data()->IsNightCode(115, 9));  // apples: day only
  EXPECT_TRUE(Data()->IsMarketHaveNightCode(114));
  EXPECT_FALSE(Data()->IsMarketHaveNightCode(220));
  EXPECT_TRUE(Data()->IsHoliday(20250128));
  EXPECT_TRUE(Data()->IsNoNightWorkDay(20250127));
}

constexpr char kEdgeDoc[] = "\xEF\xBB\xBF// prefix text\n" R"({
 "derurirTypes": {"datas": [
   {"market": 8, "type": 9, "name": "沪深300", "code": "IF"},
   {"market": 8, "type": 9, "name": "其他", "code": "XX"},
   {"market": 113, "name": "无类型", "code": "zz"},
   {"market": 113, "type": "1", "name": "类型是文本", "code": "yy"},
   {"market": 113, "type": 1, "name": "沪铜", "code": "cu"},
   7,
   {"market": 113, "type": 2, "name": "沪铝", "code": "al"}]},
 "sortIndex": [
   {"tag": "空组", "k": "efi_empty", "p": 2, "codes": []},
   {"tag": "无码组", "k": "efi_none"},
   {"tag": "行业指数", "k": "efi_hy", "p": 1, "codes": [{"m": 159, "t": 1, "c": "NFFI"}, {"m": 8, "t": 0, "c": "IH"}]}],
 "nightCodes": {"datas": [
   {"market": 369, "type": 5, "tradeType": 1, "name": "x", "code": "x", "tradeTime": "2100-2300"},
   {"market": 113, "type": 5, "tradeType": 0, "tradeTime": "0900-1500"},
   {"market": 114, "type": 1, "tradeType": 1, "tradeTime": "0900-1015,,1030-1130,9-9-9,2100-2300"}]},
 "zhishuCodes": [{"m": 159, "t": "IFFI", "n": 220, "c": "IFM", "r": 1},
                 {"m": 159, "t": "IFFI", "n": 220, "c": "OTHER", "r": 1}],
 "holidays": ["20250101"],
 "noNightWorkDays": " 20250127 ,\t20250930\r,",
 "hotChartIndex": [
   {"n": "品种", "codes": [{"m": 415, "c": "CUFI", "n": "旧名"}, {"m": 159, "c": "RBFI", "n": ""}, {"m": 159, "c": "CUFI", "n": "新名"}]},
   {"n": "其他", "codes": [{"m": 159, "c": "XXFI", "n": "x"}]}],
 "marketDisplayList": [{"codes": [{"code": "IF", "displayCode": "IFM"}, {"code": "IF", "displayCode": "IF2"}]}],
 "unknownSection": {"a": 1}
})";

TEST_F(VarietyTest, ReadsEachSectionByItsRules) {
  ASSERT_TRUE(Load(kEdgeDoc));
  std::vector<DerurirTypes> m220, m113;
  ASSERT_TRUE(Data()->GetQuoteVarietyData(220, m220));
  ASSERT_EQ(m220.size(), 2u);
  EXPECT_EQ(m220[0].type, 2);  // market 8 "IF" becomes 220 type 2
  EXPECT_EQ(m220[1].type, 9);  // a code outside the seven keeps its type
  ASSERT_TRUE(Data()->GetQuoteVarietyData(113, m113));
  ASSERT_EQ(m113.size(), 2u);  // no type, a text type and a non-object are dropped
  EXPECT_EQ(m113[0].code, "cu");
  EXPECT_EQ(m113[1].code, "al");

  const auto& groups = Data()->GetSortIndexVariety();
  ASSERT_EQ(groups.size(), 2u);  // the group without "codes" adds nothing
  EXPECT_TRUE(groups[0].empty());
  ASSERT_EQ(groups[1].size(), 2u);
  EXPECT_EQ(groups[1][1].market, 220);
  EXPECT_EQ(groups[1][1].type, 3);
  EXPECT_EQ(groups[1][1].groupParam, 1);
  EXPECT_TRUE(Data()->GetSortIndexByIndexKey("efi_empty").empty());  // an empty group is never found
  EXPECT_EQ(Data()->GetSortIndexVarietyName(CString(L"efi_hy")), Utf8ToGbk("行业指数"));
  EXPECT_EQ(Data()->GetSortIndexVarietyKey(Utf8ToGbk("行业指数")), "efi_hy");
  EXPECT_TRUE(Data()->IsIndustryIndexList(CString(L"efi_hy")));
  EXPECT_TRUE(Data()->IsDerurirIndustryIndex(MarketCode(159, "NFFI")));

  // Market 369 keeps its low byte (113); the later 113/5 entry is dropped (first wins).
  EXPECT_EQ(Data()->GetNightCodeMap().at(MarketType(113, 5)).tradeTime, "2100-2300");
  EXPECT_TRUE(Data()->IsNightCode(113, 5));
  EXPECT_TRUE(Data()->IsNightCode(369, 5));
  EXPECT_TRUE(Data()->IsMarketHaveNightCode(369));
  EXPECT_EQ(Data()->GetNightCodeMap().at(MarketType(114, 1)).tradeTimeRanges,
            (std::vector<std::pair<int32_t, int32_t>>{{900, 1015}, {1030, 1130}, {2100, 2300}}));

  AddStock(220, "IFM", 2);
  AddStock(220, "OTHER", 2);
  const auto main = Data()->FindMainContinuousCodeByIndexMarketCode(MarketCode(159, "IFFI"));
  ASSERT_TRUE(main);
  EXPECT_EQ(main->code.code, "IFM");

  EXPECT_FALSE(Data()->IsHoliday(20250101));  // an array instead of a text fills nothing
  EXPECT_TRUE(Data()->IsNoNightWorkDay(20250127));
  EXPECT_TRUE(Data()->IsNoNightWorkDay(20250930));

  EXPECT_EQ(Data()->GetHotChartVarietyIndexList(),
            (std::vector<MarketCode>{{159, "CUFI"}, {159, "RBFI"}, {159, "CUFI"}}));  // 415 keeps its low byte
  EXPECT_EQ(Data()->GetHotChartVarietyIndexDisplayName(MarketCode(159, "CUFI")), CString(L"新名"));
  EXPECT_TRUE(Data()->GetHotChartIndustryIndexList().empty());
  EXPECT_EQ(Data()->GetMarket220CodeNameByMarket8("IF"), "IFM");
  EXPECT_EQ(Data()->GetMarket8CodeNameByMarket220("IF2"), "IF");

  // A second full read leaves every list as after one.
  const auto before = Data()->Snapshot();
  ASSERT_TRUE(Data()->ReadDerurirTypesData(true));
  const auto after = Data()->Snapshot();
  EXPECT_EQ(after.m_vecHotChartVarietyIndex, before.m_vecHotChartVarietyIndex);
  EXPECT_EQ(after.m_mapDerurirTypes, before.m_mapDerurirTypes);
  EXPECT_EQ(after.m_vecSortIndexVariety, before.m_vecSortIndexVariety);
}

TEST_F(VarietyTest, UnusableFilesKeepTheLastGoodTables) {
  ASSERT_TRUE(Load(kEdgeDoc));
  const auto good = Data()->Snapshot();
  const char* bad[] = {"", "no brace at all", "{\"derurirTypes\": {\"datas\": [", "{} trailing",
                       "{\"derurirTypes\": {\"datas\": [{\"market\": 113,}]}}"};
  for (const char* text : bad) {
    EXPECT_FALSE(Load(text)) << text;
    EXPECT_FALSE(Load(text, false)) << text;
    const auto now = Data()->Snapshot();
    EXPECT_EQ(now.m_mapDerurirTypes, good.m_mapDerurirTypes) << text;
    EXPECT_EQ(now.m_vecHotChartVarietyIndex, good.m_vecHotChartVarietyIndex) << text;
  }
  std::filesystem::remove(root_.root() / "trade/config/derurir_app_peizhi.txt");
  EXPECT_FALSE(Data()->ReadDerurirTypesData(true));
  EXPECT_EQ(Data()->Snapshot().m_mapDerurirTypes, good.m_mapDerurirTypes);
  // Sections of the wrong shape are absent, not errors.
  ASSERT_TRUE(Load(R"({"derurirTypes": [1, 2], "sortIndex": {"a": 1}, "nightCodes": {"datas": 5}, "hotChartIndex": "x"})"));
  EXPECT_TRUE(Data()->Snapshot().m_mapDerurirTypes.empty());
  EXPECT_TRUE(Data()->Snapshot().m_mapNightCode.empty());
}

TEST_F(VarietyTest, PartialReadAndLiveRefreshReplaceOnlyTheirSections) {
  ASSERT_TRUE(Load(kEdgeDoc));
  std::vector<std::pair<int, int>> posted;
  GetMarketcoreHooks().postBroadcastCommand = [&](int c, int a) { posted.emplace_back(c, a); };
  WriteVariety(R"({"derurirTypes": {"datas": [{"market": 114, "type": 1, "name": "m", "code": "m"}]},
    "nightCodes": {"datas": []},
    "hotChartIndex": [{"n": "行业", "codes": [{"m": 159, "c": "NFFI", "n": "有色"}]}]})");
  ASSERT_TRUE(Data()->UpdatePeizhiLiveData());
  auto t = Data()->Snapshot();
  EXPECT_EQ(t.m_mapDerurirTypes.count(113), 1u);    // variety lists of the earlier read
  EXPECT_EQ(t.m_mapNightCode.size(), 2u);          // sessions of the earlier read
  EXPECT_TRUE(t.m_vecHotChartVarietyIndex.empty());  // index lists of the new file
  EXPECT_EQ(t.m_vecHotChartIndustryIndex, (std::vector<MarketCode>{{159, "NFFI"}}));
  EXPECT_EQ(posted, (std::vector<std::pair<int, int>>{{68, 0}}));

  ASSERT_TRUE(Data()->ReadDerurirTypesData(false));
  t = Data()->Snapshot();
  EXPECT_EQ(t.m_mapDerurirTypes.count(113), 0u);
  EXPECT_EQ(t.m_mapDerurirTypes.count(114), 1u);
  EXPECT_EQ(t.m_mapNightCode.size(), 2u);  // a partial read leaves the sessions
}

}  // namespace
