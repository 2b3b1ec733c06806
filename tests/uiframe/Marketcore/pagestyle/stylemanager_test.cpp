#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ElementEvents.h"
#include "FrameInterfaces.h"
#include "GlobalContext.h"
#include "GlobalEnvLite.h"
#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/ConfigRoot.h"
#include "Marketcore/StyleManager.h"
#include "CenterFixture.h"
#include "WorkspaceConfig.h"
#include "win/message.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/window.h"

void SetProcessEnvironment(CGlobalEnv* env);

namespace {

std::wstring Underscores(std::wstring s) {
  for (wchar_t& c : s)
    if (c == L'.') c = L'_';
  return s;
}

class Bed : public ICustomLayoutBed<IElementEventTarget> {
 public:
  int GetCurrentStyle(CWorkspaceStyleNode** out, int) override {
    if (current.empty()) return 0;
    CComPtr<CWorkspaceStyleNode> node(new CWorkspaceStyleNode);
    node->SetStyleName(current);
    *out = node.Detach();
    return 1;
  }
  int GetStyleByName(const wchar_t*, CWorkspaceStyleNode**) override { return 0; }
  int GetElementByName(const wchar_t*, IElementEventTarget**) override { return 0; }
  int ChangeStyle(const wchar_t* style, const wchar_t*, int* changed, int) override {
    switches.push_back(style);
    current = style;
    if (changed) *changed = 1;
    return 1;
  }
  std::wstring current;
  std::vector<std::wstring> switches;
};

struct Call {
  std::wstring element, event, param, kind;
};

// Runs page commands by showing their page in the bed; records every call.
class Processor : public IElementEventProcessor {
 public:
  explicit Processor(Bed* bed) : bed_(bed) {}
  int InitObject() override { return 1; }
  int ReleaseObject() override { return 1; }
  int EventProcessor(const wchar_t* source, const wchar_t* event, const wchar_t* param, const wchar_t* kind,
                     const wchar_t*) override {
    calls.push_back({source ? source : L"", event, param ? param : L"", kind ? kind : L""});
    if (kind && std::wstring(kind) == L"COMMAND") {
      if (!accept) return 0;
      bed_->current = Underscores(event);
    }
    return 1;
  }
  int EventProcessorEx(_EVENT_DATA_*, const wchar_t*) override { return 0; }
  int SetDefaultFocusForCurrentStyle() override { return 0; }
  void SetExtOperDelegate(IEventProcessorExtOper*) override {}
  int ExcuteBackSpace() override { return 0; }
  std::vector<std::wstring> Events(const wchar_t* kind) const {
    std::vector<std::wstring> out;
    for (const Call& c : calls)
      if (c.kind == kind) out.push_back(c.event);
    return out;
  }
  std::vector<Call> calls;
  bool accept = true;

 private:
  Bed* bed_;
};

// A frame bar: records 1392/1393 and, like the real bars, stores its selection on 1393.
class Bar : public CMessageTarget {
 public:
  explicit Bar(const wchar_t* key) : key_(key) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_STYLE_INVOKE || message == WM_STYLE_ROLLBACK || message == 1292 || message == 1293 ||
        message == 1343 || message == 1363) {
      seen.push_back(message);
      if (message == WM_STYLE_INVOKE) StyleManager::GetInstance()->AddCurStyleParam(key_, L"sel");
      return 0;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  std::vector<UINT> seen;

 private:
  const wchar_t* key_;
};

// The quote center's fixture gives the private configuration root.
class StyleManagerTest : public ctest::CenterTest {
 protected:
  StyleManagerTest() {
    env_ = static_cast<CGlobalEnv*>(new CGlobalEnvLite);
    bed_ = new Bed;
    processor_ = new Processor(bed_);
    env_->m_pCustomLayoutBed = bed_;
    env_->m_pEventProcessor = processor_;
    caption_.m_hWnd = pf::CreateTargetWindow(&caption_);
    left_.m_hWnd = pf::CreateTargetWindow(&left_);
    CComPtr<CPackager<MainFrameInfo>> frame(new CPackager<MainFrameInfo>);
    frame->m_data.m_hWorkspace = left_.m_hWnd;
    frame->m_data.m_hView = caption_.m_hWnd;
    env_->AccessContext(CONTEXT_MAINFRAME_INFO, CONTEXT_MAINFRAME_INFO, __FILE__, __LINE__, frame);
    frame_ = &frame->m_data;
  }
  ~StyleManagerTest() override {
    StyleManager::ReleaseInstance();
    GetStyleManagerNeighbours() = {};
    DestroyWindow(caption_.m_hWnd);
    DestroyWindow(left_.m_hWnd);
    env_->m_pCustomLayoutBed.Release();
    env_->m_pEventProcessor.Release();
    env_.Release();
    SetProcessEnvironment(nullptr);
  }

  StyleManager* M() { return StyleManager::GetInstance(); }
  std::wstring Ini(const wchar_t* key) {
    wchar_t buffer[256] = {};
    GetPrivateProfileStringW(L"DefaultStyle", key, L"<none>", buffer, 256, M()->DefaultsFile().c_str());
    return buffer;
  }
  void SetIni(const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileStringW(L"DefaultStyle", key, value, M()->DefaultsFile().c_str());
  }
  std::vector<std::wstring> Styles() {
    std::vector<std::wstring> out;
    for (const auto& e : M()->History()) out.push_back(e.style);
    return out;
  }

  CComPtr<CGlobalEnv> env_;
  CComPtr<Bed> bed_;
  CComPtr<Processor> processor_;
  Bar caption_{L"captionBtnName"}, left_{L"leftToolBarBtn"};
  MainFrameInfo* frame_ = nullptr;
};

TEST_F(StyleManagerTest, StartsOnTheHomeEntryWithAUnicodeDefaultsFileUnderTheConfigurationRoot) {
  EXPECT_EQ(Styles(), std::vector<std::wstring>{L"行情_综合屏"});
  std::wstring native = M()->DefaultsFile();
  for (wchar_t& c : native)
    if (c == L'\\') c = L'/';
  const std::filesystem::path file(native);
  EXPECT_EQ(file.wstring().rfind(root_, 0), 0u) << file;
  std::ifstream in(file, std::ios::binary);
  char bom[2] = {};
  in.read(bom, 2);
  EXPECT_EQ(static_cast<unsigned char>(bom[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bom[1]), 0xFE);
  EXPECT_EQ(M()->GetCurrentTradeStyleCommand(), L"交易.账户.K线.列表");
  M()->SetCurrentTradeStyleCommand(L"x");
  EXPECT_EQ(M()->GetCurrentTradeStyleCommand(), L"交易.账户.K线.列表");
  EXPECT_TRUE(M()->IsShowNaviBar());
  EXPECT_EQ(frame_->m_nShowToolBarLeft, 1);
}

// Before the first-run copy has made the configuration root, the remembered pages go to the user's
// documents folder: nothing is ever written into the program folder.
TEST_F(StyleManagerTest, WithoutAConfigurationRootTheDefaultsFileLivesInTheUsersDocuments) {
  StyleManager::ReleaseInstance();
  std::filesystem::remove(tree_.root() / "userroot/cfglog.ini");
  ConfigCopyHelper::ReleaseInstance();
  ASSERT_FALSE(ConfigCopyHelper::GetInstance()->isMoved());
  M()->SetLastQuoteListCommand(L"行情.列表.全功能");
  auto slashes = [](std::wstring s) {
    for (wchar_t& c : s)
      if (c == L'\\') c = L'/';
    return s;
  };
  const std::wstring native = slashes(M()->DefaultsFile());
  EXPECT_EQ(native, slashes(ConfigCopyHelper::GetInstance()->GetDocumentDir()) + L"/trade/config/defaultStyle.ini");
  EXPECT_TRUE(std::filesystem::exists(native));
  const std::wstring program = slashes(ConfigCopyHelper::GetInstallDir());
  EXPECT_NE(native.rfind(program, 0), 0u) << "written into the program folder";
  StyleManager::ReleaseInstance();
}

TEST_F(StyleManagerTest, ParametersAreSetAndReadByPath) {
  const std::wstring fresh = StyleManager::AddStyleParam(L"", L"nav", L"1");
  EXPECT_EQ(StyleManager::GetParamPath(fresh, L"params/nav"), L"1");
  const std::wstring again = StyleManager::AddStyleParam(L"<params><nav>0</nav><x>2</x></params>", L"nav", L"1");
  EXPECT_EQ(StyleManager::GetParamPath(again, L"params/nav"), L"1");
  EXPECT_EQ(StyleManager::GetParamPath(again, L"params\\x"), L"2");
  EXPECT_EQ(again.find(L"<nav>0"), std::wstring::npos);
  // A value that looks like markup stays a value.
  const std::wstring odd = StyleManager::AddStyleParam(L"junk", L"code", L"</code><nav>9</nav>");
  EXPECT_EQ(StyleManager::GetParamPath(odd, L"params/code"), L"</code><nav>9</nav>");
  EXPECT_EQ(StyleManager::GetParamPath(odd, L"params/nav"), L"");
  EXPECT_EQ(StyleManager::GetParamPath(L"", L"params/nav"), L"");
}

TEST_F(StyleManagerTest, BothNameFormsSwitchToTheSamePageAndRecordTheNodeForm) {
  EXPECT_EQ(M()->InvokeToStyle(L"行情.列表.全功能", L"<params><nav>1</nav></params>", false, false), 1);
  EXPECT_EQ(processor_->Events(L"COMMAND"), std::vector<std::wstring>{L"行情.列表.全功能"});
  EXPECT_EQ(M()->InvokeToStyle(L"行情_列表_全功能", L"<params><nav>2</nav></params>", false, false), 1);
  EXPECT_EQ(processor_->Events(L"COMMAND").back(), L"行情.列表.全功能");
  EXPECT_EQ(Styles(), (std::vector<std::wstring>{L"行情_综合屏", L"行情_列表_全功能", L"行情_列表_全功能"}));
  EXPECT_EQ(StyleManager::GetCurrentStyleNodeName(), L"行情_列表_全功能");
}

TEST_F(StyleManagerTest, TheSamePageWithEqualNavHotchartAndMultiReplacesTheCurrentEntry) {
  M()->InvokeToStyle(L"行情_列表_全功能", L"<params><nav>1</nav><hotchart>0</hotchart></params>", false, false);
  M()->InvokeToStyle(L"行情_列表_无K线", L"<params><nav>1</nav><multi></multi><v>new</v></params>", false, false);
  EXPECT_EQ(Styles(), (std::vector<std::wstring>{L"行情_综合屏", L"行情_列表_无K线"}));
  EXPECT_EQ(StyleManager::GetParamPath(M()->GetCurStyleParam(), L"params/v"), L"new");
  M()->InvokeToStyle(L"行情_简表_K线_盘口", L"<params><nav>1</nav></params>", false, false);
  M()->InvokeToStyle(L"行情_无简表_K线_无盘口", L"<params><nav>1</nav></params>", false, false);
  EXPECT_EQ(M()->History().size(), 3u);
  M()->InvokeToStyle(L"期权_简表_K线_盘口", L"<params><nav>1</nav></params>", false, false);
  M()->InvokeToStyle(L"期权_无简表_K线_盘口", L"<params><nav>1</nav></params>", false, false);
  EXPECT_EQ(M()->History().size(), 5u);  // option variants are never the same page
}

TEST_F(StyleManagerTest, HistoryKeepsTheHomeEntryAndTheFiveNewestPages) {
  const wchar_t* pages[] = {L"行情_列表_全功能", L"自选_K线", L"期权_列表_全功能", L"DIY_PAGE",
                            L"WEB_NEWS", L"交易_账户_K线_列表", L"模拟交易_交易_列表", L"行情_简表_K线_盘口"};
  for (const wchar_t* p : pages) M()->InvokeToStyle(p, L"", false, false);
  EXPECT_EQ(Styles(), (std::vector<std::wstring>{L"行情_综合屏", L"DIY_PAGE", L"WEB_NEWS", L"交易_账户_K线_列表",
                                                 L"模拟交易_交易_列表", L"行情_简表_K线_盘口"}));
}

TEST_F(StyleManagerTest, ARepeatedPageWithTheSameNavLeavesOnlyItsNewestEntry) {
  M()->InvokeToStyle(L"DIY_PAGE", L"<params><nav>4</nav></params>", false, false);
  M()->InvokeToStyle(L"WEB_NEWS", L"", false, false);
  M()->InvokeToStyle(L"DIY_PAGE", L"<params><nav>4</nav></params>", false, false);
  EXPECT_EQ(Styles(), (std::vector<std::wstring>{L"行情_综合屏", L"WEB_NEWS", L"DIY_PAGE"}));
}

TEST_F(StyleManagerTest, BarsStoreIntoTheEntryBeingLeftBeforeTheSwitch) {
  M()->InvokeToStyle(L"DIY_PAGE", L"<params><nav>4</nav></params>", false, false);
  EXPECT_EQ(caption_.seen, std::vector<UINT>{WM_STYLE_INVOKE});
  EXPECT_EQ(left_.seen, std::vector<UINT>{WM_STYLE_INVOKE});
  // The home entry (left) got both selections; the new entry has none.
  EXPECT_EQ(StyleManager::GetParamPath(M()->History().front().param, L"params/captionBtnName"), L"sel");
  EXPECT_EQ(StyleManager::GetParamPath(M()->GetCurStyleParam(), L"params/captionBtnName"), L"");
  EXPECT_EQ(processor_->calls.front().event, L"style_leave");
}

TEST_F(StyleManagerTest, GoingBackSwitchesWithoutLeaveEventOrInvokeNotice) {
  EXPECT_EQ(M()->RollbackStyle(), 1);  // only the home entry: nothing
  EXPECT_TRUE(processor_->calls.empty());
  M()->InvokeToStyle(L"DIY_PAGE", L"<params><nav>4</nav></params>", false, false);
  processor_->calls.clear();
  caption_.seen.clear();
  const std::wstring homeParam = M()->History().front().param;
  EXPECT_EQ(M()->RollbackStyle(), 1);
  EXPECT_EQ(processor_->Events(L"COMMAND"), std::vector<std::wstring>{L"行情.综合屏"});
  ASSERT_EQ(processor_->calls.size(), 2u);
  EXPECT_EQ(processor_->calls[1].event, L"style_back");
  EXPECT_EQ(processor_->calls[1].param, homeParam);
  EXPECT_EQ(caption_.seen, std::vector<UINT>{WM_STYLE_ROLLBACK});
  EXPECT_EQ(Styles(), std::vector<std::wstring>{L"行情_综合屏"});
}

TEST_F(StyleManagerTest, GoingBackSkipsPagesTheUserCannotSee) {
  bool guest = true, online = false;
  GetStyleManagerNeighbours().isCurrentGuestUser = [&] { return guest; };
  GetStyleManagerNeighbours().isTradeUserOnline = [&] { return online; };
  for (const wchar_t* p : {L"行情_列表_全功能", L"交易_账户_K线_列表", L"模拟交易_交易_列表", L"DIY_PAGE", L"WEB_NEWS"})
    M()->InvokeToStyle(p, L"", false, false);
  EXPECT_EQ(M()->RollbackStyle(), 1);
  EXPECT_EQ(Styles(), (std::vector<std::wstring>{L"行情_综合屏", L"行情_列表_全功能"}));
  EXPECT_EQ(bed_->switches.back(), L"行情_列表_全功能");  // a non-home page goes back through the service
}

TEST_F(StyleManagerTest, AFailedSwitchLeavesTheHistory) {
  processor_->accept = false;
  EXPECT_EQ(M()->InvokeToStyle(L"DIY_PAGE", L"", false, false), 0);
  EXPECT_EQ(M()->History().size(), 1u);
  env_->m_pEventProcessor.Release();
  EXPECT_EQ(M()->InvokeToStyle(L"DIY_PAGE", L"", false, false), 0);
  EXPECT_EQ(StyleManager::PostEvent(L"x", L"", L""), 0);
}

TEST_F(StyleManagerTest, RememberedStylesAreCheckedOnReadWhileTheFileKeepsItsValue) {
  SetIni(L"LastQuoteBriefListStyle", L"期货_行情_简表_全功能");
  SetIni(L"LastOwnListStyle", L"行情.列表.全功能");
  SetIni(L"LastQuoteListStyle", L"随便.什么");
  StyleManager::ReleaseInstance();
  EXPECT_EQ(M()->GetLastQuoteListBriefStyleCommand(), L"行情.无简表.K线.盘口");
  EXPECT_EQ(Ini(L"LastQuoteBriefListStyle"), L"期货_行情_简表_全功能");
  EXPECT_EQ(M()->GetLastToOwnListPageCommand(), L"自选.无K线");
  // The last quote list is never checked, but construction sets it from the list type.
  M()->SetLastQuoteListCommand(L"随便.什么");
  EXPECT_EQ(M()->GetLastQuoteListStyleCommand(), L"随便.什么");
  // The watch-list K-line page is read on every call.
  M()->SetLastToOwnBriefListPageCommand(L"自选.简表.K线.盘口");
  SetIni(L"LastOwnBriefListStyle", L"自选.无简表.K线.无盘口");
  EXPECT_EQ(M()->GetLastOwnBriefListCommand(), L"自选.无简表.K线.无盘口");
}

TEST_F(StyleManagerTest, PageTestsFollowTheShownPage) {
  struct Case {
    const wchar_t* page;
    bool withBrief, returnButton, fullKLine, noPankou;
  } const cases[] = {
      {L"行情_简表_K线_盘口", true, true, true, false},
      {L"行情_简表_K线_无盘口", false, true, false, true},
      {L"期权_简表_K线_盘口", true, false, true, false},
      {L"期权_无简表_K线_无盘口", false, false, false, true},
      {L"自选_无简表_K线_盘口", false, true, true, false},
      {L"行情_列表_全功能", false, false, false, false},
  };
  for (const Case& c : cases) {
    bed_->current = c.page;
    EXPECT_EQ(M()->IsStyleWithBriefList(), c.withBrief) << c.page;
    EXPECT_EQ(M()->IsShowRuturnButtonInKLine(), c.returnButton) << c.page;
    EXPECT_EQ(StyleManager::IsFullKLineType(), c.fullKLine) << c.page;
    EXPECT_EQ(StyleManager::IsStyleWithNoPankou(), c.noPankou) << c.page;
    EXPECT_EQ(StyleManager::IsMainKlineStyle(c.page), std::wstring(c.page).find(L"K线_") != std::wstring::npos);
  }
  bed_->current.clear();
  EXPECT_FALSE(StyleManager::IsCurrentStyleHomePage());
  env_->m_pCustomLayoutBed.Release();
  EXPECT_EQ(StyleManager::GetCurrentStyleNodeName(), L"");
  EXPECT_EQ(StyleManager::SwitchToStyle(L"DIY_PAGE", 0), 0);
}

TEST_F(StyleManagerTest, ListTypesAreRecordedFromTheShownPage) {
  bed_->current = L"行情_简表_K线_盘口";
  M()->RecordQuoteListStyleType();
  EXPECT_EQ(M()->GetQuoteListStyleType(), 1);
  EXPECT_EQ(Ini(L"QuoteListStyle"), L"1");
  bed_->current = L"行情_列表_全功能";
  M()->RecordQuoteListStyleType();
  EXPECT_EQ(Ini(L"QuoteListStyle"), L"0");
  EXPECT_EQ(M()->GetDefaultQuoteListStyleCommand(), L"行情.列表.全功能");
  bed_->current = L"自选_K线";
  M()->RecordOwnListStyleType();
  EXPECT_EQ(M()->GetDefaultOwnListStyleCommand(), L"自选.K线");
}

TEST_F(StyleManagerTest, BriefVariantsAreRelatedAcrossTheThreeKinds) {
  bed_->current = L"期权_简表_K线_无盘口";
  M()->ChangeBriefStyle2RelateToSame();
  EXPECT_EQ(Ini(L"LastOwnBriefListStyle"), L"自选.简表.K线.无盘口");
  EXPECT_EQ(Ini(L"LastQuoteBriefListStyle"), L"行情.简表.K线.无盘口");
  EXPECT_EQ(Ini(L"LastOptionBriefListStyle"), L"<none>");
}

TEST_F(StyleManagerTest, TheHiddenBriefListKeepsTheRememberedBriefForm) {
  M()->ShowCodeHideBriefList(true, false);
  bed_->current = L"行情_无简表_K线_盘口";
  M()->SetLastQuoteBriefListCommand(L"行情.简表.K线.盘口");
  M()->SetLastQuoteBriefListCommand(L"");
  EXPECT_EQ(Ini(L"LastQuoteBriefListStyle"), L"行情.简表.K线.盘口");
  M()->SetLastQuoteBriefListCommand(L"行情.无简表.K线.无盘口");
  M()->SetLastQuoteBriefListCommand(L"");
  EXPECT_EQ(Ini(L"LastQuoteBriefListStyle"), L"行情.无简表.K线.盘口");
}

TEST_F(StyleManagerTest, SwitchingToTheLastQuoteKLinePageKeepsNavWithoutAMarket) {
  M()->SetLastQuoteBriefListCommand(L"行情.简表.K线.盘口");
  EXPECT_TRUE(M()->SwitchToLastToQuoteBriefListPageStyle(L"<params><nav>7</nav><code>rb2405</code></params>"));
  EXPECT_EQ(M()->GetCurStyle(), L"行情_简表_K线_盘口");
  EXPECT_EQ(M()->GetCurNav(), L"7");
  EXPECT_TRUE(M()->SwitchToLastToOwnBriefListPageStyle(L""));
  EXPECT_EQ(M()->GetCurNav(), L"1");
}

TEST_F(StyleManagerTest, TheWebCodeCrossesThreadsUnderItsLockAndTheFrameHearsOfIt) {
  M()->SetMainframeWnd(caption_.m_hWnd);
  std::thread web([] {
    StyleManager::SyncPostEventSwitchCodeByWeb(MarketCode(113, "rb2405"));
    StyleManager::SyncPostEventShowYappo(true);
  });
  web.join();
  EXPECT_EQ(StyleManager::GetMarketCodeFromWebSwitchVariety(), MarketCode(113, "rb2405"));
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(caption_.seen, (std::vector<UINT>{1363, 1343}));
}

TEST_F(StyleManagerTest, TheNavigationBarFlagIsWrittenOnChange) {
  M()->SetShowNaviBar(false);
  EXPECT_EQ(Ini(L"ShowNaviBar"), L"0");
  EXPECT_EQ(frame_->m_nShowToolBarLeft, 0);
  StyleManager::ReleaseInstance();
  EXPECT_FALSE(M()->IsShowNaviBar());
}

TEST_F(StyleManagerTest, BackTargetsClearEachOther) {
  M()->SetBack2SimTradePage(true);
  M()->SetBack2FirmTradePage(true);
  EXPECT_FALSE(M()->GetBack2SimTradePage());
  M()->SetBack2MainPage(true);
  EXPECT_TRUE(M()->GetBack2FirmTradePage());
  EXPECT_TRUE(M()->GetBack2MainPage());
}

}  // namespace
