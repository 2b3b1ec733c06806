// The option views' shared selection and the use counts kept in "\config\user\OptionConfig.ini".
#include "ConfigFixture.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/RefDataHooks.h"

namespace {

class OptionUseTest : public ::testing::Test {
 protected:
  OptionUseTest() { COptionDataFuture::ReleaseInstance(); }
  ~OptionUseTest() override { COptionDataFuture::ReleaseInstance(); }
  static COptionDataFuture* S() { return COptionDataFuture::GetInstance(); }
  mctest::UserRoot root_;
};

TEST_F(OptionUseTest, SelectionAndCurrentUnderlyingLookups) {
  EXPECT_EQ(S()->GetSelectedMarketVariety(), MarketVariety{});
  EXPECT_TRUE(S()->GEtSelectedUnderlying().code.empty());
  EXPECT_EQ(S()->GetSelectedOptionUnderlyingInfo(), OptionUnderlyingInfo{});
  EXPECT_EQ(S()->GetOptionShowType(), kOptionShowBoth);

  const OptionQuoteRecord r[] = {{"c", 226, 10, 20250808, 1}};
  S()->SetOptionUnderlying2MarketCodeList({226, "m2509"}, r, 1);
  S()->SetSelectedUnderlying({226, "m2509"});
  EXPECT_EQ(S()->GetUnderlyingCallAndPutOptionList_Current().size(), 1u);
  EXPECT_EQ(S()->FindUnderlyingCallAndPutOptionByStrikePrice_Current(20250808, 10).call.code, "c");
  // Market 1 with variety market 221: the pair list from the futures index, the strike search from the
  // ETF index (empty here).
  S()->SetOptionUnderlying2MarketCodeList({1, "510300"}, r, 1);
  S()->SetSelectedUnderlying({1, "510300"});
  S()->SetSelectedMarketVariety({221, 3});
  EXPECT_EQ(S()->GetUnderlyingCallAndPutOptionList_Current().size(), 1u);
  EXPECT_TRUE(S()->FindUnderlyingCallAndPutOptionByStrikePrice_Current(20250808, 10).call.code.empty());
  S()->SetSelectedMarketVariety({1, 3});
  EXPECT_TRUE(S()->GetUnderlyingMarketCodeList_Current().empty());
}

TEST_F(OptionUseTest, CountsSaveAndLoad) {
  S()->SaveOptionUnderlyingUseInfo();  // nothing counted: nothing written
  EXPECT_TRUE(root_.Read("config/user/OptionConfig.ini").empty());
  S()->AddOptionUnderlyingUseInfo(151, 4);
  for (int i = 0; i < 5; ++i) S()->AddOptionUnderlyingUseInfo(140, 2);
  for (int i = 0; i < 7; ++i) S()->AddOptionUnderlyingUseInfo(151, 3);
  S()->AddOptionUnderlyingUseInfo(1, 0x90000001u);
  EXPECT_EQ(S()->GetOptionUnderlyingUseInfo().front(), (OptionUnderlyingUseInfo{151, 3, 7}));
  S()->SaveOptionUnderlyingUseInfo();
  const std::string saved = R"({"OptionUser":{"1":["-1879048191,1"],"140":["2,5"],"151":["3,7","4,1"]}})";
  EXPECT_EQ(root_.Read("config/user/OptionConfig.ini"), saved);

  COptionDataFuture::ReleaseInstance();
  S()->LoadOptionUnderlyingUseInfo();
  S()->LoadOptionUnderlyingUseInfo();  // a second load does not duplicate
  const auto list = S()->GetOptionUnderlyingUseInfo();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (OptionUnderlyingUseInfo{151, 3, 7}));
  EXPECT_EQ(list[1], (OptionUnderlyingUseInfo{140, 2, 5}));
  EXPECT_TRUE(std::count(list.begin(), list.end(), OptionUnderlyingUseInfo{1, 0x90000001u, 1}));
  root_.Write("config/user/OptionConfig.ini", "{}");
  S()->SaveOptionUnderlyingUseInfo();  // only a load: the file stays
  EXPECT_EQ(root_.Read("config/user/OptionConfig.ini"), "{}");

  COptionDataFuture::ReleaseInstance();
  root_.Write("config/user/OptionConfig.ini",
              R"({"OptionUser":{"151":["3,,7","4","5,6,7",9],"x1":["2,2"],"160":"1,1"}})");
  S()->LoadOptionUnderlyingUseInfo();
  EXPECT_EQ(S()->GetOptionUnderlyingUseInfo(),
            (std::vector<OptionUnderlyingUseInfo>{{151, 3, 7}, {0, 2, 2}}));
  for (const char* bad : {"", "{", "[1]", "{\"OptionUser\":[1]}"}) {
    root_.Write("config/user/OptionConfig.ini", bad);
    S()->LoadOptionUnderlyingUseInfo();
    EXPECT_EQ(S()->GetOptionUnderlyingUseInfo().size(), 2u) << bad;
  }
}

}  // namespace
