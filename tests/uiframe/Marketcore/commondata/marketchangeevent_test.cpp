// The abnormal-move event store: how its list and version change, the title, colour and content of each
// kind, the newest event, and the user's selection with its file and its matching rules.
#include <filesystem>
#include <fstream>

#include "CommonDataFixture.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/QuoteVarietyManager.h"
#include "win/codepage.h"
#include "win/profile.h"

struct MarketChangeEventDataTestPeer {
  static void Back(std::vector<CacheQtEvent> e) { MarketChangeEventData::GetInstance()->EmplaceBackData(std::move(e)); }
  static void Front(std::vector<CacheQtEvent> e) {
    MarketChangeEventData::GetInstance()->EmplaceFrontData(std::move(e));
  }
  static void Replace(std::vector<CacheQtEvent> e) {
    MarketChangeEventData::GetInstance()->RelaceAllWithNewData(std::move(e));
  }
};

namespace {

using namespace cdtest;
using Peer = MarketChangeEventDataTestPeer;

// Market 113 variety 9: float base 2, one decimal.
constexpr char kUnits[] =
    "<root md5_key=\"m\"><market><id>113</id><name>SHFE</name>"
    "<item><id>9</id><float_base>2</float_base><share_board_lot>10</share_board_lot><decimal>1</decimal></item>"
    "</market></root>";

// Two main-contract groups: "有色" (copper and aluminium of 113) and "股指" (220 type 2).
constexpr char kVarieties[] = R"({
 "derurirTypes": {"datas": [{"market": 113, "type": 1, "name": "沪铜", "code": "cu"},
                            {"market": 113, "type": 2, "name": "沪铝", "code": "al"},
                            {"market": 220, "type": 2, "name": "股指", "code": "IF"}]},
 "sortIndex": [
   {"tag": "有色", "k": "g_ys", "p": 9, "codes": [{"m": 113, "t": 1, "c": "cu"}, {"m": 113, "t": 2, "c": "al"}]},
   {"tag": "股指", "k": "g_gz", "p": 8, "codes": [{"m": 220, "t": 2, "c": "IF"}]}]
})";

class EventStoreTest : public CommonDataTest {
 protected:
  EventStoreTest() {
    saved_ = {GlobalConfig::g_ClrQuoteTextRed, GlobalConfig::g_ClrQuoteTextGreen,
              GlobalConfig::g_ClrPankouDataValueText};
    GlobalConfig::g_ClrQuoteTextRed = RGB(200, 0, 0);
    GlobalConfig::g_ClrQuoteTextGreen = RGB(0, 200, 0);
    GlobalConfig::g_ClrPankouDataValueText = RGB(1, 2, 3);
    tree_.MakeDir("userroot/config/user");
    DERURIR::QuoteVarietyData::ClearForTest();
    QuoteVariety::GetInstance().ResetForTest();
    AddCode(113, "cu2409", 1, Gbk(L"沪铜2409").c_str());
    AddCode(113, "rb2405", 9);
    AddCode(114, "m2409", 3);
    AddCode(220, "IF2409", 2);
    AddCode(159, "cuFI", 1);
  }
  ~EventStoreTest() override {
    GlobalConfig::g_ClrQuoteTextRed = saved_[0];
    GlobalConfig::g_ClrQuoteTextGreen = saved_[1];
    GlobalConfig::g_ClrPankouDataValueText = saved_[2];
    QuoteVariety::GetInstance().ResetForTest();
    DERURIR::QuoteVarietyData::ReleaseInstance();
    DERURIR::QuoteVarietyData::ClearForTest();
  }
  static std::string Gbk(const wchar_t* text) { return win::WideToMultiByte(text, CP_GBK); }
  void LoadVarieties() {
    tree_.WriteFile("userroot/trade/config/derurir_app_peizhi.txt", kVarieties);
    ASSERT_TRUE(DERURIR::QuoteVarietyData::GetInstance()->ReadDerurirTypesData(true));
    QuoteVarietyManager::GetInstance().SetPeizhiUpdate(false);
    QuoteVariety::GetInstance().ReadQuoteVarietyData();
  }
  std::wstring SelectionFile() const { return root_ + L"/config/user/CommonConfig.ini"; }
  std::wstring StoredSelection() const {
    wchar_t buffer[200] = {};
    GetPrivateProfileStringW(L"QuoteAbnormalContractSelect", L"type", L"<none>", buffer, 200, SelectionFile().c_str());
    return buffer;
  }
  void WriteSelection(const wchar_t* value) {
    WritePrivateProfileStringW(L"QuoteAbnormalContractSelect", L"type", value, SelectionFile().c_str());
  }
  static MarketChangeEventData* Store() { return MarketChangeEventData::GetInstance(); }
  static uint32_t Argb(COLORREF c) { return GlobalConfig::RGB2ARGB(c, 255); }

  std::array<COLORREF, 3> saved_{};
};

TEST_F(EventStoreTest, VersionCountsEveryChangeOfTheList) {
  MarketChangeEventData* s = Store();
  EXPECT_EQ(s->GetVersion(), 0u);
  Peer::Back({});
  Peer::Front({});
  EXPECT_EQ(s->GetVersion(), 0u) << "an empty vector changes nothing";
  Peer::Back({Event(1, 113, "a", "1"), Event(1, 113, "b", "1")});
  Peer::Front({Event(1, 113, "c", "1")});
  Peer::Back({Event(1, 113, "d", "1")});
  EXPECT_EQ(s->GetVersion(), 3u);
  std::vector<std::string> codes;
  for (const CacheQtEvent& e : s->GetMarketChangeDatas()) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"c", "a", "b", "d"}));
  Peer::Replace({});
  EXPECT_TRUE(s->GetMarketChangeDatas().empty());
  EXPECT_EQ(s->GetVersion(), 4u) << "replacing with nothing is a change";
  s->ClearData();
  EXPECT_EQ(s->GetVersion(), 5u);
}

TEST_F(EventStoreTest, EachKindHasItsTitleColourAndContent) {
  ASSERT_TRUE(MarketInfoV2::GetInstance()->SaveMarketUnit(8, kUnits, sizeof kUnits - 1, ""));
  const uint32_t red = Argb(RGB(200, 0, 0)), green = Argb(RGB(0, 200, 0)), none = Argb(RGB(1, 2, 3));
  struct Case {
    uint64_t kind;
    const char* code;
    const char* value;
    const wchar_t* title;
    uint32_t colour;
    const wchar_t* content;
  };
  const Case cases[] = {
      {1, "rb2405", "523", L"大幅上涨", red, L"5.23%"},
      {2, "rb2405", "-310", L"大幅下跌", green, L"-3.10%"},
      {3, "rb2405", "5", L"火箭发射", red, L"0.05%"},
      {4, "rb2405", "100", L"快速反弹", red, L"1.00%"},
      {5, "rb2405", "100", L"加速下跌", green, L"1.00%"},
      {6, "rb2405", "100", L"高台跳水", green, L"1.00%"},
      {7, "rb2405", "352000", L"封涨停板", red, L"3520.0"},
      {8, "rb2405", "352000", L"封跌停板", green, L"3520.0"},
      {8, "zz0000", "352000", L"封跌停板", green, L"352000"},  // no base information
      {9, "rb2405", "1", L"打开涨停", red, L"0.0"},
      {10, "rb2405", "12360", L"打开跌停", green, L"123.6"},
      {11, "rb2405", "120", L"大笔开多", red, L"120手"},
      {12, "rb2405", "7", L"大笔开空", green, L"7手"},
      {13, "rb2405", "9", L"顶级多单", red, L"9手"},
      {14, "rb2405", "9", L"顶级空单", green, L"9手"},
      {0, "rb2405", "9", L"", none, L""},
      {15, "rb2405", "9", L"", none, L""},
      {(1ull << 32) | 1, "rb2405", "9", L"", none, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const CacheQtEvent e = Event(c.kind, 113, c.code, c.value);
    EXPECT_EQ(Store()->GetQuoteAbnormalTitle(e), CString(c.title));
    EXPECT_EQ(Store()->GetQuoteAbnormalColor(e), c.colour);
    EXPECT_EQ(Store()->GetQuoteAbnormalContent(e), CString(c.content));
  }
}

TEST_F(EventStoreTest, TheNewestEventIsTheLast) {
  EXPECT_EQ(Store()->GetLastAbnormalCodeName(), CString());
  EXPECT_EQ(Store()->GetLastAbnormalDesp(), CString());
  EXPECT_EQ(Store()->GetLastAbnormalColor(), 0u) << "0, not the default colour";
  Peer::Back({Event(2, 113, "rb2405", "-100"), Event(11, 113, "cu2409", "30")});
  EXPECT_EQ(Store()->GetLastAbnormalCodeName(), CString(L"沪铜2409"));
  EXPECT_EQ(Store()->GetLastAbnormalDesp(), CString(L"大笔开多 30手"));
  EXPECT_EQ(Store()->GetLastAbnormalColor(), Argb(RGB(200, 0, 0)));
  Peer::Back({Event(1, 113, "zz0000", "1")});
  EXPECT_EQ(Store()->GetLastAbnormalCodeName(), CString()) << "a code without a quote record";
}

TEST_F(EventStoreTest, SelectionIsSavedAndLoadedThroughTheFile) {
  MarketChangeEventData* s = Store();
  const std::vector<std::string> all = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  EXPECT_EQ(s->GetSelectAbnormalType(), all) << "no file: everything is selected";
  EXPECT_EQ(s->GetTotalAbnormalTypeNum(), 10);

  s->SetSelectAbnormalType({"3", "5"});
  EXPECT_EQ(StoredSelection(), L"3,5");
  s->SetSelectAbnormalType({});
  EXPECT_EQ(StoredSelection(), L"0");
  s->LoadSelectAbormalType();
  EXPECT_TRUE(s->GetSelectAbnormalType().empty()) << "\"0\" selects nothing";
  EXPECT_FALSE(s->IsNeedShowAbnormal(MarketCode(113, "rb2405")));

  struct Case {
    const wchar_t* stored;
    std::vector<std::string> selected;
  };
  const Case cases[] = {{L"3,0,5", {"3", "5"}},
                        {L",,7,,", {"7"}},
                        {L"", all},
                        {L"1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,1,2,3,4,5,6,7,8,9,10,"
                         L"1,2,3,4,5,6,7,8,9,10",
                         {}}};
  for (const Case& c : cases) {
    WriteSelection(c.stored);
    s->LoadSelectAbormalType();
    if (c.selected.empty()) {
      // Cut at 99 characters, in the middle of the fifth run.
      ASSERT_EQ(s->GetSelectAbnormalType().size(), 48u);
      EXPECT_EQ(s->GetSelectAbnormalType().back(), "8");
      continue;
    }
    EXPECT_EQ(s->GetSelectAbnormalType(), c.selected);
  }
  // Deleting the value selects everything again.
  WritePrivateProfileStringW(L"QuoteAbnormalContractSelect", L"type", nullptr, SelectionFile().c_str());
  s->LoadSelectAbormalType();
  EXPECT_EQ(s->GetSelectAbnormalType(), all);
}

TEST_F(EventStoreTest, EachKeyMatchesItsContracts) {
  LoadVarieties();
  MarketEventNeighbours& n = GetMarketEventNeighbours();
  n.watchListCodes = [] { return std::vector<MarketCode>{{114, "m2409"}}; };
  n.positionCodes = [] { return std::vector<std::wstring>{L"IF2409"}; };
  n.isCodeMainContract = [](const MarketCode& c) { return c == MarketCode(113, "rb2405"); };
  struct Case {
    std::string key;
    MarketCode code;
    bool shown;
  };
  const Case cases[] = {
      {"1", {114, "m2409"}, true},     {"1", {113, "rb2405"}, false},  {"2", {220, "IF2409"}, true},
      {"3", {113, "rb2405"}, true},    {"3", {113, "cu2409"}, false},  {"4", {159, "cuFI"}, true},
      {"5", {113, "cu2409"}, true},    {"5", {114, "m2409"}, false},   {"6", {114, "m2409"}, true},
      {"10", {220, "IF2409"}, true},   {"g_ys", {113, "cu2409"}, true}, {"g_ys", {113, "rb2405"}, false},
      {"g_gz", {220, "IF2409"}, true}, {"nope", {113, "cu2409"}, false}, {"5", {113, "zz0000"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + c.code.code);
    Store()->SetSelectAbnormalType({c.key});
    EXPECT_EQ(Store()->IsNeedShowAbnormal(c.code), c.shown);
  }
  // A position in the same code on another market still matches.
  AddCode(8, "IF2409", 2);
  Store()->SetSelectAbnormalType({"2"});
  EXPECT_TRUE(Store()->IsNeedShowAbnormal(MarketCode(8, "IF2409")));
  // Any selected key is enough.
  Store()->SetSelectAbnormalType({"6", "5"});
  EXPECT_TRUE(Store()->IsNeedShowAbnormal(MarketCode(113, "rb2405")));
}

TEST_F(EventStoreTest, VarietyKeysFollowTheFixedOnes) {
  LoadVarieties();
  const std::vector<std::string> keys = Store()->GetTotalAbnormalType();
  ASSERT_EQ(keys.size(), 12u);
  EXPECT_EQ(keys[10], "g_ys");
  EXPECT_EQ(keys[11], "g_gz");
  EXPECT_EQ(Store()->GetAbnormalTypeName("g_gz"), CString(L"股指"));
  EXPECT_EQ(Store()->GetAbnormalTypeName("1"), CString(L"自选期货"));
  EXPECT_EQ(Store()->GetAbnormalTypeName("9"), CString(L"上期能源"));
  EXPECT_EQ(Store()->GetAbnormalTypeName("11"), CString());
}

}  // namespace
