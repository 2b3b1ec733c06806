#include <gtest/gtest.h>

#include <map>

#include "Marketcore/watchlist/MainContractReplace.h"
#include "WatchFixture.h"

namespace {

using namespace wltest;
using DERURIR::GroupItem;
using DERURIR::OwnChoiceInterface;

// A small dictionary: futures of market 113 with variety type 1 (main rb2605) and 2 (main cu2603).
class MainContractTest : public WatchTest {
 protected:
  MainContractTest() {
    dict_ = {{"rb2601", {1, 1, "rb2601name"}}, {"rb2605", {1, 1, "rb2605name"}}, {"rb2509", {1, 1, "rb2509name"}},
             {"old2001", {0, 1, "expired"}},   {"cu2603", {1, 2, "cu2603name"}}};
    auto& h = GetMainContractHooks();
    h.facts = [this](const MarketCode& c) -> std::optional<ContractFacts> {
      if (c.market == 1) return ContractFacts{1, 0, "stock"};
      auto it = dict_.find(c.code);
      return it == dict_.end() ? std::nullopt : std::optional<ContractFacts>(it->second);
    };
    h.isFutureVariety = [](int market) { return market == 113; };
    h.isIndustryIndex = [](const MarketCode&) { return false; };
    h.mainContinuousOfIndex = [](const MarketCode&) { return std::optional<MarketCode>(); };
    h.isMainContract = [](const MarketCode& c) { return c.code == "rb2605" || c.code == "cu2603"; };
    h.isMainContinuous = [](const MarketCode&) { return false; };
    h.toMainContract = [](const MarketCode& c) { return MarketCode(113, c.code.rfind("rb", 0) == 0 ? "rb2605" : ""); };
    h.toMainContinuous = [](const MarketCode& c) { return MarketCode(113, c.code.substr(0, 2) + "888"); };
    h.toVarietyIndex = [](const MarketCode& c) { return MarketCode(159, c.code.substr(0, 2) + "000"); };
    h.mainContractOf = [](int, int type) { return MarketCode(113, type == 1 ? "rb2605" : "cu2603"); };
    LogIn(L"alice", L"u7");
    OwnChoiceInterface::GetInstance()->RefreshOwnChoice();
  }
  ~MainContractTest() override { GetMainContractHooks() = MainContractHooks(); }
  void Group(std::vector<MarketCode> codes) {
    OwnChoiceInterface::GetInstance()->GetLocal()->SetData({GroupItem{"", "A", "", codes, {}}});
  }
  std::vector<MarketCode> Codes() const { return OwnChoiceInterface::GetInstance()->GetLocal()->GetData()[0].stockList; }

  std::map<std::string, ContractFacts> dict_;
};

TEST_F(MainContractTest, AWholeGroupAfterTheUserAgrees) {
  Group({C("rb2601"), C("old2001"), C("600000", 1)});
  rec_.offerAnswer = 1;
  EXPECT_TRUE(DERURIR::ReplaceAll2MainContract("A", nullptr));
  EXPECT_EQ(Codes(), (std::vector<MarketCode>{C("rb2605"), C("600000", 1)}));
  ASSERT_EQ(rec_.offers.size(), 1u);
  EXPECT_EQ(rec_.offers[0], L"\u5f53\u524d\u81ea\u9009\u4e2d\u6709rb2601name \u51711\u4e2a\u5408\u7ea6\u53ef\u66ff\u6362\u4e3a\u65b0\u4e3b\u529b\u5408\u7ea6\uff0c\u786e\u8ba4\u5168\u90e8\u66ff\u6362\uff1f");

  Group({C("rb2601"), C("rb2509")});
  rec_.offerAnswer = 0;
  EXPECT_FALSE(DERURIR::ReplaceAll2MainContract("A", nullptr));
  EXPECT_EQ(Codes(), (std::vector<MarketCode>{C("rb2601"), C("rb2509")}));
  EXPECT_NE(rec_.offers.back().find(L"\u51712\u4e2a"), std::wstring::npos);
  std::vector<MarketCode> rebuilt, replaced;
  DERURIR::RebuildWithMainContracts(Codes(), rebuilt, replaced);
  EXPECT_EQ(rebuilt, (std::vector<MarketCode>{C("rb2605")}));
  EXPECT_EQ(replaced.size(), 2u);
}

TEST_F(MainContractTest, NothingToReplaceSaysWhy) {
  Group({C("600000", 1)});
  EXPECT_FALSE(DERURIR::ReplaceAll2MainContract("A", nullptr));
  Group({C("rb2605"), C("old2001")});
  EXPECT_FALSE(DERURIR::ReplaceAll2MainContract("A", nullptr));
  EXPECT_EQ(Codes(), (std::vector<MarketCode>{C("rb2605"), C("old2001")}));
  EXPECT_EQ(rec_.notices, (std::vector<std::wstring>{
                              L"\u5f53\u524d\u81ea\u9009\u65e0\u53ef\u66ff\u6362\u5408\u7ea6",
                              L"\u5f53\u524d\u81ea\u9009\u5df2\u5168\u90e8\u4e3a\u65b0\u4e3b\u529b\u5408\u7ea6\uff0c\u65e0\u9700\u66ff\u6362"}));
  EXPECT_TRUE(rec_.offers.empty());
}

TEST_F(MainContractTest, OneOrSeveralContracts) {
  Group({C("rb2601"), C("600000", 1), C("rb2509")});
  MarketCode stock = C("600000", 1);
  EXPECT_FALSE(DERURIR::ReplaceCode2MainContract(stock, "A"));
  MarketCode main = C("rb2605");
  EXPECT_FALSE(DERURIR::ReplaceCode2MainContract(main, "A"));
  MarketCode code = C("rb2601");
  EXPECT_TRUE(DERURIR::ReplaceCode2MainContract(code, "A"));
  EXPECT_EQ(code, C("rb2605"));
  EXPECT_EQ(Codes(), (std::vector<MarketCode>{C("rb2605"), C("600000", 1), C("rb2509")}));
  MarketCode index = MarketCode(159, "rb000");
  EXPECT_FALSE(DERURIR::ReplaceCode2VarietyIndex(index, "A"));
  EXPECT_FALSE(DERURIR::ReplaceCode2MainContinuous(std::vector<MarketCode>{}, "A"));
  EXPECT_TRUE(DERURIR::ReplaceCode2MainContinuous(std::vector<MarketCode>{C("rb2509"), C("600000", 1)}, "A"));
  EXPECT_EQ(Codes(), (std::vector<MarketCode>{C("rb2605"), C("600000", 1), C("rb888")}));
}

}  // namespace
