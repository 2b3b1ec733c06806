// The quote navigation table: its rows as the trade servers' exchange support leaves them, the lookups
// and plate numbers, and the page switches seen through a recording event processor and two bar windows.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CenterFixture.h"
#include "FrameInterfaces.h"
#include "GlobalContext.h"
#include "GlobalEnvLite.h"
#include "Marketcore/QuoteMarketInfo.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/StyleManager.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "win/message.h"
#include "win/window.h"

void SetProcessEnvironment(CGlobalEnv* env);

namespace {

struct Call {
  std::wstring event, param, kind;
};

class Processor : public IElementEventProcessor {
 public:
  int InitObject() override { return 1; }
  int ReleaseObject() override { return 1; }
  int EventProcessor(const wchar_t*, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                     const wchar_t*) override {
    calls.push_back({event, param ? param : L"", kind ? kind : L""});
    return 1;
  }
  int EventProcessorEx(_EVENT_DATA_*, const wchar_t*) override { return 0; }
  int SetDefaultFocusForCurrentStyle() override { return 0; }
  void SetExtOperDelegate(IEventProcessorExtOper*) override {}
  int ExcuteBackSpace() override { return 0; }
  // The parameter text of the last page command.
  std::wstring LastCommandParam() const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->kind == L"COMMAND") return it->param;
    return L"";
  }
  std::vector<Call> calls;
};

// A frame bar: records the plate messages.
class Bar : public CMessageTarget {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 1292 || message == 1293) plates.push_back({message, static_cast<long>(lParam)});
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  std::vector<std::pair<UINT, long>> plates;
};

std::vector<std::wstring> Names(const std::vector<SubMenuNavigation>& t) {
  std::vector<std::wstring> out;
  for (const SubMenuNavigation& e : t) out.push_back(e.name);
  return out;
}

class NavigationTest : public ctest::CenterTest {
 protected:
  NavigationTest() {
    supported_ = {113, 114, 115, 220};
    QuoteNavigationNeighbours& n = GetQuoteNavigationNeighbours();
    n.isSupportExchange = [this](int m) { return supported_.count(m) != 0; };
    n.isSupportGfexOption = [this] { return gfexOption_; };
    n.setMultiChartPlate = [this](int p) { multiPlates_.push_back(p); };
    n.addRecentlyView = [this](const MarketCode& c) { recent_.push_back(c); };
    n.choiceTabCount = [] { return 5; };
    GetStyleManagerNeighbours().sendBroadcastCommand = [this](unsigned c, long v) { broadcasts_.push_back({c, v}); };
    Info().ResetForTest();
    Info().SetSwitchMarketPlateCallback([this](const std::wstring& t, bool menu) { callbacks_.push_back({t, menu}); });
  }
  ~NavigationTest() override {
    Info().ResetForTest();
    GetQuoteNavigationNeighbours() = {};
    StyleManager::ReleaseInstance();
    QuoteReqInfo::ReleaseInstance();
    GetStyleManagerNeighbours() = {};
    DERURIR::QuoteVarietyData::ClearForTest();
    if (env_) {
      DestroyWindow(caption_.m_hWnd);
      DestroyWindow(left_.m_hWnd);
      env_->m_pEventProcessor.Release();
      env_.Release();
      SetProcessEnvironment(nullptr);
    }
  }

  static QuoteMarketInfo& Info() { return QuoteMarketInfo::GetInstance(); }

  // The environment with an event processor and the main-frame record naming the two bars.
  void WithFrame() {
    env_ = static_cast<CGlobalEnv*>(new CGlobalEnvLite);
    processor_ = new Processor;
    env_->m_pEventProcessor = processor_;
    caption_.m_hWnd = pf::CreateTargetWindow(&caption_);
    left_.m_hWnd = pf::CreateTargetWindow(&left_);
    CComPtr<CPackager<MainFrameInfo>> frame(new CPackager<MainFrameInfo>);
    frame->m_data.m_hWorkspace = left_.m_hWnd;
    frame->m_data.m_hView = caption_.m_hWnd;
    env_->AccessContext(CONTEXT_MAINFRAME_INFO, CONTEXT_MAINFRAME_INFO, __FILE__, __LINE__, frame);
  }

  // Expects the plate on the broadcast and on both bars.
  void ExpectAnnounced(long plate) {
    ASSERT_FALSE(broadcasts_.empty());
    EXPECT_EQ(broadcasts_.back(), (std::pair<unsigned, long>{28u, plate}));
    EXPECT_EQ(caption_.plates, (std::vector<std::pair<UINT, long>>{{1292u, plate}}));
    EXPECT_EQ(left_.plates, (std::vector<std::pair<UINT, long>>{{1293u, plate}}));
  }

  std::set<int> supported_;
  bool gfexOption_ = false;
  std::vector<int> multiPlates_;
  std::vector<MarketCode> recent_;
  std::vector<std::pair<unsigned, long>> broadcasts_;
  std::vector<std::pair<std::wstring, bool>> callbacks_;
  CComPtr<CGlobalEnv> env_;
  CComPtr<Processor> processor_;
  Bar caption_, left_;
};

TEST_F(NavigationTest, TablesFollowTheExchangesTheTradeServersSupport) {
  const std::vector<std::wstring> without = {L"主力", L"夜盘", L"主连", L"指数",   L"上期所",
                                             L"大商所", L"郑商所", L"中金所", L"热力图"};
  EXPECT_EQ(Names(Info().GetSubMenuNavigation(QUOTE_NAVI_DOMESTIC_FUTURES)), without);
  EXPECT_EQ(Info().GetSubMenuNavigation(QUOTE_NAVI_OPTIONS).size(), 7u);
  // Nothing changed: nothing rebuilt.
  const SubMenuNavigation* first = &Info().GetSubMenuNavigation(QUOTE_NAVI_DOMESTIC_FUTURES)[0];
  EXPECT_FALSE(Info().ReloadNavigation());
  EXPECT_EQ(first, &Info().GetSubMenuNavigation(QUOTE_NAVI_DOMESTIC_FUTURES)[0]);

  supported_.insert(225);
  EXPECT_TRUE(Info().ReloadNavigation());
  EXPECT_EQ(Names(Info().GetSubMenuNavigation(QUOTE_NAVI_DOMESTIC_FUTURES)),
            (std::vector<std::wstring>{L"主力", L"夜盘", L"主连", L"指数", L"上期所", L"大商所", L"郑商所", L"广期所",
                                       L"中金所", L"热力图"}));
  supported_.erase(113);
  gfexOption_ = true;
  EXPECT_TRUE(Info().ReloadNavigation());
  EXPECT_EQ(Info().GetSubMenuNavigation(QUOTE_NAVI_DOMESTIC_FUTURES)[4].name, L"大商所");
  const auto& options = Info().GetSubMenuNavigation(QUOTE_NAVI_OPTIONS);
  ASSERT_EQ(options.size(), 8u);
  EXPECT_EQ(options[3].name, L"广期所期权");
  EXPECT_EQ(options[3].reqValue, 226);

  // Every row carries its table's caption; types 7 and above share one empty table.
  const wchar_t* captions[] = {L"国内期货", L"国际期货", L"黄金现货", L"外汇市场", L"期权市场", L"全球指数", L"股票基金"};
  const size_t sizes[] = {9, 14, 3, 3, 8, 4, 11};
  for (int t = 0; t <= 6; ++t) {
    const auto& table = Info().GetSubMenuNavigation(static_cast<ECQuoteNaviMainType>(t));
    EXPECT_EQ(table.size(), sizes[t]) << t;
    for (const SubMenuNavigation& e : table) EXPECT_EQ(e.mainTypeName, captions[t]) << e.name;
    EXPECT_EQ(NaviMainTypeOfCaption(captions[t]), t);
  }
  EXPECT_TRUE(Info().GetSubMenuNavigation(QUOTE_NAVI_NEWS).empty());
  EXPECT_EQ(&Info().GetSubMenuNavigation(QUOTE_NAVI_NEWS), &Info().GetSubMenuNavigation(static_cast<ECQuoteNaviMainType>(-1)));
  EXPECT_EQ(NaviMainTypeOfCaption(L"自定义"), 8);
  EXPECT_EQ(NaviMainTypeOfCaption(L"其他"), -1);
}

TEST_F(NavigationTest, LookupsTakeTheFirstMatchingRowAndLeaveTheOutputAloneOnFailure) {
  AddCode(0, "300001", 80);
  AddCode(0, "830001", 81, "名称", "MC", 48);
  AddCode(0, "830002", 81, "名称", "MC", 47);
  AddCode(0, "000001", 6);
  AddCode(1, "600000", 2);
  AddCode(1, "510050", 9);
  AddCode(10, "10004000", 1);
  AddCode(12, "90000001", 1);
  QuoteMarketInfo& m = Info();
  struct Case {
    const char* what;
    std::function<bool(SubMenuNavigation&)> lookup;
    const wchar_t* name = nullptr;  // nullptr: not found
    const wchar_t* mainType = nullptr;
    int32_t reqType = 0, reqValue = 0;
    const wchar_t* icon = nullptr;
  };
  auto byCode = [&](uint16_t market, const char* code) {
    return [&m, market, code](SubMenuNavigation& o) { return m.GetSubMenuInfoByMarketCode(MarketCode(market, code), o); };
  };
  auto byRequest = [&](QuoteListReqType type, uint8_t market, int plate) {
    return [&m, type, market, plate](SubMenuNavigation& o) {
      QuoteListReqItem r;
      r.reqType = type;
      r.market = market;
      r.plate = plate;
      return m.GetSubMenuInfoByReqInfo(r, o);
    };
  };
  const Case cases[] = {
      {"name", [&](SubMenuNavigation& o) { return m.GetSubMenuInfo(QUOTE_NAVI_INTERNATIONAL_FUTURES, L"伦敦LME", o); },
       L"伦敦LME", L"国际期货", 0, 109, L"Navigation.VZ.LondonLmeNormal"},
      {"name of another table", [&](SubMenuNavigation& o) { return m.GetSubMenuInfo(QUOTE_NAVI_GOLD_SPOT, L"伦敦LME", o); }},
      {"name case", [&](SubMenuNavigation& o) { return m.GetSubMenuInfo(QUOTE_NAVI_INTERNATIONAL_FUTURES, L"纽约comex", o); }},
      {"name of type 8", [&](SubMenuNavigation& o) { return m.GetSubMenuInfo(QUOTE_NAVI_CUSTOM, L"主力", o); }},
      {"market 0", [&](SubMenuNavigation& o) { return m.GetSubMenuInfoByMarket(MarketCode(0, "x"), o); },
       L"主力", L"国内期货", 2, 0, L"Navigation.VZ.MainNormal"},
      {"market 113", [&](SubMenuNavigation& o) { return m.GetSubMenuInfoByMarket(MarketCode(113, "x"), o); },
       L"上期所", L"国内期货", 0, 113, L"Navigation.VZ.ShanghaiDerurirNormal"},
      {"market 225 unsupported", [&](SubMenuNavigation& o) { return m.GetSubMenuInfoByMarket(MarketCode(225, "x"), o); }},
      {"plate 119", [&](SubMenuNavigation& o) { return m.GetSubMenuInfoByPlateAndMarket(119, o); }},
      {"plate 120", [&](SubMenuNavigation& o) { return m.GetSubMenuInfoByPlateAndMarket(120, o); },
       L"人民币中间价", L"外汇市场", 11, 0, L"Navigation.VZ.RMBMiddlePriceNormal"},
      {"code of gold spot", byCode(122, "XAU"), L"国际现货", L"黄金现货", 0, 122, L"Navigation.VZ.InternationGoodsNormal"},
      {"code of an option market", byCode(140, "m2109c3000"), L"大商所期权", L"期权市场", 0, 140, L"Navigation.VZ.DECNormal"},
      {"code of market 133 (table 3, not 6)", byCode(133, "USDCNH"), L"离岸人民币", L"外汇市场", 0, 133,
       L"Navigation.VZ.CNYOffShore"},
      {"code of an unknown market", byCode(47, "x")},
      {"second board", byCode(0, "300001"), L"创业板", L"股票基金", 1, 70, L"Navigation.VZ.SecondBoardNormal"},
      {"Beijing A share", byCode(0, "830001"), L"北证A股", L"股票基金", 1, 114, L"Navigation.VZ.ShanghaiShenzhenNormal"},
      {"Beijing without its secondary type", byCode(0, "830002")},
      {"Shenzhen A share", byCode(0, "000001"), L"深证A股", L"股票基金", 1, 13, L"Navigation.VZ.ShenzhenAstockNormal"},
      {"Shanghai A share", byCode(1, "600000"), L"上证A股", L"股票基金", 1, 2, L"Navigation.VZ.ShanghaiAstockNormal"},
      {"Shanghai fund", byCode(1, "510050"), L"上证基金", L"股票基金", 1, 4, L"Navigation.VZ.ShanghaiFundNormal"},
      {"Shanghai option", byCode(10, "10004000"), L"上证期权", L"期权市场", 1, 80, L"Navigation.VZ.ShanghaiOptionNormal"},
      {"market 12", byCode(12, "90000001")},
      {"a stock of another type", byCode(1, "999999")},
      {"request by market", byRequest(QUOTE_LIST_MARKET, 118, 0), L"上金所", L"黄金现货", 0, 118,
       L"Navigation.VZ.ShanghaiGoldNormal"},
      {"request by plate", byRequest(QUOTE_LIST_PLATE, 0, 80), L"上证期权", L"期权市场", 1, 80,
       L"Navigation.VZ.ShanghaiOptionNormal"},
      {"request by plate 0x4003F", byRequest(QUOTE_LIST_PLATE, 0, 0x4003F), L"沪深指数", L"全球指数", 1, 0x4003F,
       L"Navigation.VZ.ShanghaiShenzhenNormal"},
      {"request by type", byRequest(QUOTE_LIST_HEAT_MAP, 0, 0), L"热力图", L"国内期货", 10, 0,
       L"Navigation.VZ.HotChartNormal"},
      {"request of an unlisted type", byRequest(static_cast<QuoteListReqType>(8), 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SubMenuNavigation out{L"before", L"before", 99, 99, L"before"};
    const bool found = c.lookup(out);
    ASSERT_EQ(found, c.name != nullptr);
    if (!found) {
      EXPECT_EQ(out.name, L"before");
      EXPECT_EQ(out.reqValue, 99);
      continue;
    }
    EXPECT_EQ(out.name, c.name);
    EXPECT_EQ(out.mainTypeName, c.mainType);
    EXPECT_EQ(out.reqType, c.reqType);
    EXPECT_EQ(out.reqValue, c.reqValue);
    EXPECT_EQ(out.iconKey, c.icon);
  }
}

TEST_F(NavigationTest, PlateNumbersOfMarkets) {
  struct Case {
    int market, type, plate;
  };
  const Case cases[] = {{1, 1, 7},   {1, 2, 8},   {0, 5, 7},   {0, 1, 8},   {2, 5, 8},   {47, 0, 2},
                        {100, 0, 7}, {113, 0, 2}, {159, 3, 2}, {246, 0, 3}, {133, 0, 5}, {123, 0, 4},
                        {226, 0, 6}, {10, 0, 6},  {12, 0, 6},  {221, 0, 6}, {220, 0, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(QuoteMarketInfo::GetMarket2BankuaiID(c.market, c.type), c.plate) << c.market << "/" << c.type;
}

TEST_F(NavigationTest, KLineSwitchOfAFuturesCodeChangesPageWithThePlateAndKeepsTheNavigationCommand) {
  WithFrame();
  AddCode(113, "rb2505", 1);
  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(113, "rb2505"), false, 5, L"keyboard<&>"));
  const std::wstring param = processor_->LastCommandParam();
  EXPECT_NE(param.find(L"<code>rb2505</code>"), std::wstring::npos) << param;
  EXPECT_NE(param.find(L"<market>113</market>"), std::wstring::npos);
  EXPECT_NE(param.find(L"<name>上期所</name>"), std::wstring::npos);
  EXPECT_NE(param.find(L"<period>5</period>"), std::wstring::npos);
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/nav"), L"2");
  // The origin text stays character data.
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/activeby"), L"keyboard<&>");
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  EXPECT_EQ(q->GetNaviCommand(), L"<params><type>0</type><market>113</market><name>上期所</name></params>");
  EXPECT_EQ(q->GetCurrentReqQuoteListInfo().reqType, QUOTE_LIST_MARKET);
  EXPECT_EQ(q->GetCurrentReqQuoteListInfo().market, 113);
  EXPECT_EQ(q->GetLastSelectedMarketCode(), MarketCode(113, "rb2505"));
  EXPECT_EQ(recent_, (std::vector<MarketCode>{MarketCode(113, "rb2505")}));
  EXPECT_EQ(multiPlates_, (std::vector<int>{0}));
  EXPECT_EQ(callbacks_, (std::vector<std::pair<std::wstring, bool>>{{L"国内期货,上期所", false}}));
  ExpectAnnounced(2);

  // From a list, the brief list command and period -1; the same entry.
  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(113, "rb2505"), true, 5, L""));
  EXPECT_NE(processor_->LastCommandParam().find(L"<period>-1</period>"), std::wstring::npos);

  // An empty code changes nothing; an unsupported exchange's code jumps to the recent list.
  const size_t calls = processor_->calls.size();
  EXPECT_FALSE(Info().SwitchStyle2KLineByMarketCode(MarketCode(113, ""), false, 5, L""));
  EXPECT_EQ(processor_->calls.size(), calls);
  AddCode(225, "si2505", 1);
  caption_.plates.clear();
  left_.plates.clear();
  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(225, "si2505"), false, 5, L""));
  EXPECT_EQ(q->GetOwnSelectedMarketCode(), MarketCode(225, "si2505"));
  EXPECT_EQ(q->GetOwnNavi(), 4);
  EXPECT_EQ(multiPlates_.back(), -1);
  ExpectAnnounced(1);
}

TEST_F(NavigationTest, OptionCodesOpenTheOptionPageWithTheirNormalisedCode) {
  WithFrame();
  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(151, "cu2505C74000"), false, 5, L""));
  std::wstring param = processor_->LastCommandParam();
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/nav"), L"4");
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/activeby"), L"smartInput");
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/code"), L"cu2505C74000");
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetOptionSelectedMarketCode(), MarketCode(151, "cu2505C74000"));
  ExpectAnnounced(6);

  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(140, "M2109-C-3000"), false, 5, L"list"));
  param = processor_->LastCommandParam();
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/code"), L"m2109c3000");
  EXPECT_EQ(StyleManager::GetParamPath(param, L"params/activeby"), L"list");
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetOptionSelectedMarketCode(), MarketCode(140, "m2109c3000"));
}

TEST_F(NavigationTest, RecentlyViewedCodesAlwaysJumpToTheRecentList) {
  tree_.WriteFile("userroot/trade/config/derurir_app_peizhi.txt",
                  R"({"derurirTypes": {"datas": [{"market": 113, "type": 1, "name": "沪铜", "code": "cu"}]},)"
                  R"("codesJump2Recent": {"datas": [{"market": 220, "code": "IFM"}, {"market": 140, "code": "m2109c3000"}]}})");
  ASSERT_TRUE(DERURIR::QuoteVarietyData::GetInstance()->ReadDerurirTypesData(true));
  // Without event processor: the recent list is still chosen and the call succeeds.
  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(220, "IFM"), true, 5, L""));
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetOwnSelectedMarketCode(), MarketCode(220, "IFM"));
  EXPECT_EQ(multiPlates_, (std::vector<int>{-1}));
  EXPECT_TRUE(recent_.empty());

  WithFrame();
  // The market-140 code is normalised before the test, so it is found and never reaches the option page.
  EXPECT_TRUE(Info().SwitchStyle2KLineByMarketCode(MarketCode(140, "M2109-C-3000"), false, 5, L""));
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetOwnSelectedMarketCode(), MarketCode(140, "m2109c3000"));
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetOptionSelectedMarketCode(), MarketCode());
  EXPECT_EQ(StyleManager::GetParamPath(processor_->LastCommandParam(), L"params/period"), L"0");
  ExpectAnnounced(1);
}

TEST_F(NavigationTest, SwitchesWithoutEventProcessorStopAfterTheirStateChanges) {
  AddCode(113, "rb2505", 1);
  EXPECT_FALSE(Info().SwitchStyle2KLineByMarketCode(MarketCode(113, "rb2505"), true, 5, L""));
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  EXPECT_EQ(q->GetCurrentReqQuoteListInfo().market, 113);
  EXPECT_EQ(q->GetLastSelectedMarketCode(), MarketCode(113, "rb2505"));
  EXPECT_TRUE(callbacks_.empty());
  QuoteListReqItem gold;
  gold.reqType = QUOTE_LIST_MARKET;
  gold.market = 118;
  AddCode(118, "Au(T+D)", 1);
  EXPECT_FALSE(Info().SwitchStyle2KLineByReqInfo(gold, MarketCode(118, "Au(T+D)"), L""));
  EXPECT_EQ(q->GetCurrentReqQuoteListInfo().market, 118);
  EXPECT_FALSE(Info().SwitchStyle2SameVarietyByMarketCode(MarketCode(113, "rb2505")));
  EXPECT_EQ(callbacks_.size(), 1u);
  EXPECT_TRUE(broadcasts_.empty());
}

TEST_F(NavigationTest, ListAndVarietySwitches) {
  WithFrame();
  AddCode(118, "Au(T+D)", 1);
  AddCode(113, "rb2505", 1);
  QuoteListReqItem gold;
  gold.reqType = QUOTE_LIST_MARKET;
  gold.market = 118;
  EXPECT_TRUE(Info().SwitchStyle2KLineByReqInfo(gold, MarketCode(118, "Au(T+D)"), L"list"));
  QuoteReqInfo* q = QuoteReqInfo::GetInstance();
  EXPECT_EQ(q->GetNaviCommand(), L"<params><type>0</type><market>118</market><name>上金所</name></params>");
  EXPECT_EQ(StyleManager::GetParamPath(processor_->LastCommandParam(), L"params/nav"), L"4");
  EXPECT_EQ(StyleManager::GetParamPath(processor_->LastCommandParam(), L"params/period"), L"0");
  EXPECT_EQ(q->GetLastSelectedMarketCode(), MarketCode());  // a list switch leaves it
  ExpectAnnounced(4);
  QuoteListReqItem none;
  none.reqType = static_cast<QuoteListReqType>(8);
  EXPECT_FALSE(Info().SwitchStyle2KLineByReqInfo(none, MarketCode(118, "Au(T+D)"), L""));

  // The variety switch runs the current page's command in place and keeps the navigation command.
  caption_.plates.clear();
  left_.plates.clear();
  StyleManager::GetInstance()->SetCurrentQuoteStyleCommand(L"行情.列表.全功能");
  EXPECT_TRUE(Info().SwitchStyle2SameVarietyByMarketCode(MarketCode(113, "rb2505")));
  ASSERT_FALSE(processor_->calls.empty());
  EXPECT_EQ(processor_->calls.back().event, L"行情.列表.全功能");
  EXPECT_EQ(processor_->calls.back().kind, L"COMMAND");
  EXPECT_EQ(StyleManager::GetParamPath(processor_->calls.back().param, L"params/name"), L"上期所");
  EXPECT_EQ(q->GetCurrentReqQuoteListInfo().market, 113);
  EXPECT_EQ(q->GetNaviCommand(), L"<params><type>0</type><market>118</market><name>上金所</name></params>");
  ExpectAnnounced(2);
  EXPECT_FALSE(Info().SwitchStyle2SameVarietyByMarketCode(MarketCode(118, "Au(T+D)")));  // not in table 0
}

TEST_F(NavigationTest, ThePageStyleManagerSwitchesAndNumbersPlatesThroughTheTable) {
  WithFrame();
  AddCode(114, "m2505", 1);
  StyleManager* sm = StyleManager::GetInstance();
  EXPECT_EQ(sm->SwitchStyle2KLineByMarketCode(MarketCode(114, "m2505"), false, 7, L""), 1);
  EXPECT_EQ(QuoteReqInfo::GetInstance()->GetNaviCommand(),
            L"<params><type>0</type><market>114</market><name>大商所</name></params>");
  EXPECT_EQ(sm->SwitchStyle2KLineByMarketCode(MarketCode(114, ""), false, 7, L""), 0);
  AddCode(0, "300001", 80);
  EXPECT_TRUE(sm->SwitchToLastToQuoteBriefListPageStyle(L"<params><code>300001</code><market>0</market></params>"));
  EXPECT_EQ(sm->GetCurNav(), L"8");
}

TEST_F(NavigationTest, ThePlateCallbackIsReplacedAndCleared) {
  Info().SwitchMarketPlateCallback(L"国内期货,主力", true);
  EXPECT_EQ(callbacks_, (std::vector<std::pair<std::wstring, bool>>{{L"国内期货,主力", true}}));
  Info().SetSwitchMarketPlateCallback(nullptr);
  Info().SwitchMarketPlateCallback(L"国内期货,主力", true);
  EXPECT_EQ(callbacks_.size(), 1u);
}

}  // namespace
