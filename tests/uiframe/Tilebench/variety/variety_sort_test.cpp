// The sort base's variety side over a loaded variety configuration: each variety's contracts grouped in
// the exchange's order, the user's places on variety plates, the main-contract plate filters, the option
// variety filter, and the risk configuration's hidden and bottom lists with what is handed on.
#include <algorithm>
#include <list>

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestQuoteList.h"
#include "Marketcore/StyleManager.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/QuoteVarietyManager.h"
#include "QuoteListSort.h"
#include "VarietyFixture.h"
#include "win/codepage.h"

namespace {

constexpr char kDoc[] = R"({
 "derurirTypes": {"datas": [{"market": 113, "type": 1, "name": "沪铜", "code": "cu"},
                            {"market": 113, "type": 2, "name": "沪铝", "code": "al"},
                            {"market": 220, "type": 2, "name": "股指", "code": "IF"}]},
 "nightCodes": {"datas": [{"market": 113, "type": 1, "tradeType": 1, "tradeTime": "2100-0100"}]},
 "sortIndex": [
   {"tag": "有色", "k": "g_ys", "p": 9, "codes": [{"m": 113, "t": 1, "c": "cu"}, {"m": 113, "t": 2, "c": "al"}]},
   {"tag": "股指", "k": "g_gz", "p": 8, "codes": [{"m": 220, "t": 2, "c": "IF"}, {"m": 113, "t": 1, "c": "cu"}]}]
})";

// The sort base over rows of its own; the column sort orders by code, descending or ascending.
class Sorter : public ECQuoteListSort {
 public:
  Sorter() : ECQuoteListSort(&rows, 0) {}
  bool SortByColumn(int, bool ascending) override {
    const auto& contracts = QuoteCenter::GetInstance()->GetMarketCodeList(item);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
      return ascending ? contracts[a].code < contracts[b].code : contracts[a].code > contracts[b].code;
    });
    return true;
  }
  void RefreshRows() override { ++refreshed; }
  QuoteListReqItem* GetCurrentListItem() override { return &item; }
  // The plate's home variety key as the variety bar leaves it.
  std::wstring GetHomeVarietyKey() override { return home; }
  void SaveTempCodeList(const std::list<MarketCode>& contracts) override {
    handed.assign(contracts.begin(), contracts.end());
    ++handedTimes;
  }
  std::vector<int> rows;
  QuoteListReqItem item;
  std::wstring home;
  int refreshed = 0, handedTimes = 0;
  std::vector<MarketCode> handed;
};

struct Contract {
  uint16_t market;
  const char* code;
  int16_t variety;
  int16_t mark;        // the dictionary's main-contract mark
  const wchar_t* name;
};

class VarietySortTest : public reftest::VarietyTest {
 protected:
  VarietySortTest() {
    QuoteVariety::GetInstance().ResetForTest();
    QuoteVarietyManager::GetInstance().SetPeizhiUpdate(false);
    GetRefDataHooks().isExchangeIndexSupport = [](int m) { return m == 220; };
    EXPECT_TRUE(Load(kDoc));
    root_.Write("trade/config/derurir_user_peizhi.txt",
                R"({"config":{"mainContract":["g_ys","g_gz"],"productIndex":["g_ys"]}})");
    QuoteVariety::GetInstance().ReadQuoteVarietyData();
  }
  ~VarietySortTest() override {
    GetQuoteListSortNeighbours() = {};
    StyleManager::GetInstance()->ShowCodeHideBriefList(false, false);
    StyleManager::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
    CRequestQuoteList::ReleaseInstance();
    QuoteReqInfo::ReleaseInstance();
    QuoteVariety::GetInstance().ResetForTest();
  }
  // The item's contracts, in list order, with their records.
  void Plate(Sorter& s, QuoteListReqType type, uint8_t market, std::initializer_list<Contract> contracts) {
    s.item = {type, market, 0};
    std::vector<MarketCode>& codes = CRequestQuoteList::GetInstance()->GetMarketCodeList(s.item);
    codes.clear();
    for (const Contract& c : contracts) {
      codes.emplace_back(c.market, c.code);
      StockInfo* r = QuoteCenter::GetInstance()->MarketList(c.market)->AddStockItem(MarketCode(c.market, c.code));
      r->variety = c.variety;
      r->subType = c.mark;
      const std::string name = win::WideToMultiByte(c.name, 936);
      std::snprintf(r->name, sizeof r->name, "%s", name.c_str());
    }
  }
  static std::vector<std::string> Codes(const Sorter& s) {
    const auto& contracts = QuoteCenter::GetInstance()->GetMarketCodeList(s.item);
    std::vector<std::string> out;
    for (int r : s.rows) out.push_back(contracts[r].code);
    return out;
  }
  static void SetKey(Sorter& s, const std::wstring& key) { s.home = key; }
};

TEST_F(VarietySortTest, ExchangePlateGroupsEachVarietyInTheExchangeOrder) {
  Sorter s;
  Plate(s, QUOTE_LIST_MARKET, 113,
        {{113, "al2501", 2, 0, L"沪铝2501"}, {113, "cu2502", 1, 0, L"沪铜2502"}, {113, "cu2501", 1, 0, L"沪铜2501"},
         {113, "al2502", 2, 0, L"沪铝2502"}, {113, "xx", -1, 0, L"无品种"}});
  // After the default descending code sort, each variety reads ascending, copper (place 3) before aluminium
  // (place 4); a contract without a variety stays with the row before it.
  s.rows = {3, 0, 1, 4, 2};
  ASSERT_TRUE(s.SortRowsByVariety(s.rows, s.item));
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"cu2501", "xx", "cu2502", "al2501", "al2502"}));
  // One variety by its key: the other is dropped.
  s.rows = {3, 0, 1, 2};
  ASSERT_TRUE(s.SortRowsByVarietyText(s.rows, s.item, L"cu"));
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"cu2501", "cu2502"}));
  // A row outside the contract list leaves the rows as they were.
  s.rows = {3, 9, 0};
  EXPECT_FALSE(s.SortRowsByVariety(s.rows, s.item));
  EXPECT_EQ(s.rows, (std::vector<int>{3, 9, 0}));
}

TEST_F(VarietySortTest, VarietyPlateFollowsTheUsersPlaces) {
  Sorter s;
  Plate(s, QUOTE_LIST_MAIN, 0,
        {{113, "cu2501", 1, 1, L"沪铜2501"}, {113, "al2501", 2, 1, L"沪铝2501"}, {113, "rb2501", 9, 1, L"螺纹2501"},
         {220, "IF2501", 2, 1, L"沪深2501"}, {113, "al2502", 2, 1, L"沪铝2502"}});
  s.ResetRows();
  ASSERT_TRUE(s.SortRowsByVariety(s.rows, s.item));
  // Places: aluminium 1 (the later row replaces the earlier), index futures 2, copper 3; rebar has none.
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"al2502", "IF2501", "cu2501", "rb2501"}));
  s.ResetRows();
  ASSERT_TRUE(s.SortRowsByVarietyText(s.rows, s.item, L"g_gz"));
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"IF2501", "cu2501"}));
}

TEST_F(VarietySortTest, MainContractPlateKeysFilterTheRows) {
  GetQuoteListSortNeighbours().isMainOrSubMainContinuous = [](const MarketCode& c) { return c.code.back() == 'm'; };
  Sorter s;
  Plate(s, QUOTE_LIST_MARKET, 113,
        {{113, "cu2501", 1, 1, L"沪铜2501"}, {113, "cu2502", 1, 2, L"沪铜下季"}, {113, "al2501", 2, 1, L"沪铝2501"},
         {113, "alm", 2, 3, L"沪铝主连"}});
  const struct {
    const wchar_t* key;
    bool filtered;
    std::vector<std::string> codes;
  } cases[] = {
      {L"f_zhuli", true, {"cu2501", "al2501"}},
      {L"F_CIZHULI", true, {"cu2502"}},
      {L"f_zhulian", true, {"alm"}},
      {L"f_yepan", true, {"cu2501", "cu2502"}},          // copper trades at night, aluminium does not
      {L"f_lianxu", true, {"cu2502", "alm"}},            // "下季" in the name, or a continuous code
      {L"f_zhishu", false, {"cu2501", "cu2502", "al2501", "alm"}},  // no index here: nothing kept
      {L"cu", false, {"cu2501", "cu2502", "al2501", "alm"}},        // not a main-contract key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(win::WideToMultiByte(c.key, CP_UTF8)));
    SetKey(s, c.key);
    s.rows = {0, 1, 2, 3};
    EXPECT_EQ(s.FilterRowsByPlateKey(s.rows, s.item), c.filtered);
    std::vector<std::string> got = Codes(s), want = c.codes;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  // The whole main-contract sort: reset, the default order, the filter, then the rows handed on.
  SetKey(s, L"f_zhuli");
  s.rows.clear();
  ASSERT_TRUE(s.ApplySort(0, false));
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"cu2501", "al2501"}));
  EXPECT_EQ(s.handed, (std::vector<MarketCode>{MarketCode(113, "cu2501"), MarketCode(113, "al2501")}));
  EXPECT_EQ(s.refreshed, 1);
  SetKey(s, L"f_zhishu");
  EXPECT_FALSE(s.ApplySort(0, false)) << "nothing kept: nothing handed on";
  EXPECT_EQ(s.handedTimes, 1);
}

TEST_F(VarietySortTest, OptionVarietyKeepsTheRowsOfOneVarietyId) {
  Sorter s;
  Plate(s, QUOTE_LIST_MARKET, 113,
        {{113, "cu2501", 1, 0, L"a"}, {113, "al2501", 2, 0, L"b"}, {113, "al2502", 2, 0, L"c"}});
  s.rows = {0, 1, 2};
  EXPECT_TRUE(s.FilterRowsByVarietyId(s.rows, s.item, L"2"));
  EXPECT_EQ(s.rows, (std::vector<int>{1, 2}));
  EXPECT_FALSE(s.FilterRowsByVarietyId(s.rows, s.item, L"77"));
  EXPECT_EQ(s.rows, (std::vector<int>{1, 2}));
}

TEST_F(VarietySortTest, RiskListsHideOrSinkContractsAndTheHiddenViewShowsThemAlone) {
  QuoteListSortNeighbours& hooks = GetQuoteListSortNeighbours();
  hooks.isCode2Hide = [](const MarketCode& c, bool) { return c.code == "al2501"; };
  hooks.isCode2Bottom = [](const MarketCode& c, bool) { return c.code == "cu2501"; };
  // Main-continuous codes are handed on as their main contracts on the night plate.
  hooks.convertMainContinuousToMainContract = [](const MarketCode& c, MarketCode& out) {
    if (c.code != "cum") return false;
    out = MarketCode(113, "cu2502");
    return true;
  };
  Sorter s;
  Plate(s, QUOTE_LIST_NIGHT, 0,
        {{113, "cu2501", 1, 0, L"a"}, {113, "al2501", 2, 0, L"b"}, {113, "cum", 1, 3, L"c"}, {113, "al2502", 2, 0, L"d"}});
  s.ResetRows();
  s.FinishSort();
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"cum", "al2502", "cu2501"}));
  EXPECT_TRUE(s.HasHiddenRiskRows()) << "the list offers the hidden contract";
  EXPECT_EQ(s.handed, (std::vector<MarketCode>{MarketCode(113, "cu2502"), MarketCode(113, "al2502"),
                                               MarketCode(113, "cu2501")}));
  // The view the offered row opens: the hidden contracts alone, no offer.
  StyleManager::GetInstance()->ShowCodeHideBriefList(true, false);
  s.ResetRows();
  s.FinishSort();
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"al2501"}));
  EXPECT_FALSE(s.HasHiddenRiskRows());
  // With a variety key nothing is hidden, the bottom list still sinks.
  SetKey(s, L"g_ys");
  s.ResetRows();
  s.FinishSort();
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"al2501", "cum", "al2502", "cu2501"}));
  EXPECT_FALSE(s.HasHiddenRiskRows());
  // A row outside the list stops the finish: nothing handed on, nothing refreshed.
  const int handed = s.handedTimes, refreshed = s.refreshed;
  s.rows = {0, 12};
  s.FinishSort();
  EXPECT_EQ(s.handedTimes, handed);
  EXPECT_EQ(s.refreshed, refreshed);
}

TEST(QuoteListSortKeys, MainContractPlateKeys) {
  for (const wchar_t* k : {L"f_zhuli", L"F_ZHULI", L"f_cizhuli", L"f_zhulian", L"f_yepan", L"f_zhishu", L"f_lianxu"})
    EXPECT_TRUE(IsMainContractPlateKey(k));
  for (const wchar_t* k : {L"", L"cu", L"f_zhul", L"g_ys"}) EXPECT_FALSE(IsMainContractPlateKey(k));
}

}  // namespace
