// The home-page contract lists: the stored hot and chosen lists with their defaults, the selected code and
// the lists handed out from the quote center and the futures variety data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CenterFixture.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/refdata/MainPageData.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/RefListHooks.h"

namespace {

class MainPageTest : public ctest::CenterTest {
 protected:
  MainPageTest() { MainPageData::ReleaseInstance(); }
  ~MainPageTest() override { MainPageData::ReleaseInstance(); }
  void Write(const char* file, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(root_) / "trade/config" / file;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  bool UserFileExists() const {
    return std::filesystem::exists(std::filesystem::path(root_) / "trade/config/hotContract.ini");
  }
  MainPageData page_;
};

TEST(MainPageParseTest, StoredEntriesSkipEmptyPiecesAndDefaultTheMarketToZero) {
  struct Case {
    const wchar_t* value;
    std::vector<MarketCode> expected;
  } cases[] = {
      {L";600000#1;;IF2406#8;", {{1, "600000"}, {8, "IF2406"}}},
      {L"IF2406", {{0, "IF2406"}}},
      {L"IF2406#x;rb2405##113", {{0, "IF2406"}, {113, "rb2405"}}},
      {L"a#1;a#1", {{1, "a"}, {1, "a"}}},
      {L"#5", {{0, "5"}}},  // the first piece is the code, whatever it holds
      {L"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MainPageData::ParseContractList(c.value), c.expected) << c.value;
}

TEST_F(MainPageTest, StoredListsComeFromTheUserFileElseTheDefaults) {
  std::vector<MarketCode> out = {{1, "keep"}};
  EXPECT_FALSE(page_.ReadLocalHotContractList(out));  // neither file
  EXPECT_EQ(out, (std::vector<MarketCode>{{1, "keep"}}));

  Write("defaultHotContract.ini", "[hotContract]\nhotContract=rb2405#113\nSelectingContract=m2405#114;y2405#114\n");
  ASSERT_TRUE(page_.ReadLocalHotContractList(out));
  EXPECT_EQ(out, (std::vector<MarketCode>{{113, "rb2405"}}));
  ASSERT_TRUE(page_.ReadLocalSelectingContractList(out));
  EXPECT_EQ(out.size(), 2u);

  // Once read, the stored list is kept until a save or a recovery.
  Write("defaultHotContract.ini", "[hotContract]\nhotContract=hc2405#113\n");
  ASSERT_TRUE(page_.ReadLocalHotContractList(out));
  EXPECT_EQ(out, (std::vector<MarketCode>{{113, "rb2405"}}));

  // A user file with an empty value is the user's empty list.
  page_.SaveLocalHotContractList(L"", L"IF2406#220");
  EXPECT_TRUE(UserFileExists());
  ASSERT_TRUE(page_.ReadLocalHotContractList(out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(page_.ReadLocalSelectingContractList(out));
  EXPECT_EQ(out, (std::vector<MarketCode>{{220, "IF2406"}}));

  page_.SaveLocalHotContractList(L"ag2406#113;au2406#113", L"");
  ASSERT_TRUE(page_.ReadLocalHotContractList(out));
  EXPECT_EQ(out, (std::vector<MarketCode>{{113, "ag2406"}, {113, "au2406"}}));

  // Recovery deletes the user's file and takes the defaults again.
  page_.RecoverLocalHotContractList();
  EXPECT_FALSE(UserFileExists());
  ASSERT_TRUE(page_.ReadLocalHotContractList(out));
  EXPECT_EQ(out, (std::vector<MarketCode>{{113, "hc2405"}}));
  EXPECT_FALSE(page_.ReadLocalSelectingContractList(out));  // the defaults no longer hold one
  page_.RecoverLocalHotContractList();  // a missing user file is no error
}

TEST_F(MainPageTest, RecordListsSkipCodesWithoutAQuoteRecord) {
  AddCode(113, "rb2405", 5);
  AddCode(113, "hc2405", 5);
  // The quote center makes a record for any named code; a code without a name has none.
  page_.SetHotContractList({{113, "rb2405"}, {113, ""}, {113, "hc2405"}});
  const std::vector<StockInfo*> records = page_.GetHotContractStockList();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_STREQ(records[0]->code, "rb2405");
  EXPECT_STREQ(records[1]->code, "hc2405");
}

TEST_F(MainPageTest, TheSameSelectedCodeKeepsItsListsAndAnotherRecomputesThem) {
  page_.SetSelectedCode({113, "rb2405"});
  page_.GetSelectedCodeRelatedContractList() = {{1, "marker"}};
  page_.SetSelectedCode({113, "rb2405"});
  EXPECT_EQ(page_.GetSelectedCodeRelatedContractList(), (std::vector<MarketCode>{{1, "marker"}}));
  page_.SetSelectedCode({113, "hc2405"});
  EXPECT_EQ(page_.GetSelectedCode(), MarketCode(113, "hc2405"));
  EXPECT_NE(page_.GetSelectedCodeRelatedContractList(), (std::vector<MarketCode>{{1, "marker"}}));
}

TEST_F(MainPageTest, SimilarContractsOfAFuturesCodeComeFromTheQuoteCentersRelatedList) {
  AddCode(113, "rb2405", 5);
  AddCode(113, "rb2410", 5);
  DERURIR::QuoteVarietyData::ClearForTest();
  QuoteCenter::GetInstance()->GetRelatedMarketCodeList(MarketType(113, 5)) = {{113, "rb2405"}, {113, "rb2410"}};
  MainPageData::GetInstance()->SetSelectedCode({113, "rb2405"});
  EXPECT_EQ(page_.GetSelectedCodeSimilarContractList(), (std::vector<MarketCode>{{113, "rb2405"}, {113, "rb2410"}}));
  EXPECT_EQ(page_.GetSelectedCodeSimilarContractStockList().size(), 2u);
  // Without a record the object's own list answers.
  MainPageData::GetInstance()->SetSelectedCode({113, "none"});
  EXPECT_EQ(&page_.GetSelectedCodeSimilarContractList(), &page_.GetSelectedCodeSimilarContractList());
  EXPECT_TRUE(page_.GetSelectedCodeSimilarContractList().empty());
}

TEST_F(MainPageTest, IndustryIndexComponentsShareOneListThatTheNextCallOverwrites) {
  DERURIR::QuoteVarietyData::ClearForTest();
  const auto item = [](int id) {
    QuoteListReqItem i;
    i.reqType = static_cast<QuoteListReqType>(9);
    i.plate = id;
    return i;
  };
  QuoteCenter::GetInstance()->GetMarketCodeList(item(1)) = {{159, "A1"}};
  QuoteCenter::GetInstance()->GetMarketCodeList(item(2)) = {{159, "B1"}, {159, "B2"}};
  std::vector<MarketCode>& first = page_.GetDerurirIndustryIndexComponentList(1);
  EXPECT_EQ(first, (std::vector<MarketCode>{{159, "A1"}}));
  std::vector<MarketCode>& second = page_.GetDerurirIndustryIndexComponentList(2);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_TRUE(page_.GetDerurirIndustryIndexComponentStockList(3).empty());
}

TEST_F(MainPageTest, HeatMapsTakeTheHotChartListsFollowedByTheRankingLists) {
  Write("derurir_app_peizhi.txt", R"({"derurirTypes": {"datas": []},
 "hotChartIndex": [{"n": "行业", "codes": [{"m": 159, "c": "HY1", "n": "a"}]},
                   {"n": "品种", "codes": [{"m": 159, "c": "PZ1", "n": "b"}]}],
 "priceChangeRankDisplay": [{"n": "行业", "codes": [{"m": 159, "c": "HY2", "n": "c"}]},
                            {"n": "品种", "codes": [{"m": 159, "c": "PZ2", "n": "d"}]}]})");
  DERURIR::QuoteVarietyData::ClearForTest();
  ASSERT_TRUE(DERURIR::QuoteVarietyData::GetInstance()->ReadDerurirTypesData(true));
  GetQuoteCenterNeighbours().heatmapCodes = nullptr;
  InstallRefListHooks();
  const auto& codes = GetQuoteCenterNeighbours().heatmapCodes;
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes(0), (std::vector<MarketCode>{{159, "HY1"}, {159, "HY2"}}));
  EXPECT_EQ(codes(1), (std::vector<MarketCode>{{159, "PZ1"}, {159, "PZ2"}}));
  EXPECT_TRUE(codes(2).empty());  // the trade side's main contracts are not there
  DERURIR::QuoteVarietyData::ReleaseInstance();
  DERURIR::QuoteVarietyData::ClearForTest();
}

}  // namespace
