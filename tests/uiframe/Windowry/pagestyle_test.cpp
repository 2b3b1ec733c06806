#include <gtest/gtest.h>

#include "ElementEventProcessorBase.h"
#include "ElementFrameWnd.h"
#include "FrameFixture.h"
#include "Lumberly/Logger.h"
#include "MainPage.h"
#include "TestElements.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/clock.h"
#include "win/module.h"

namespace {

constexpr char kWorkspaces[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root default="popPage">
	<workspace name="popPage" path="config/Template/free/poppages.xml" uuid="" defaultstyle="ab"/>
	<workspace name="mainpageWndEmbed" path="config/Template/free/poppages.xml" uuid="" defaultstyle="bd"/>
</root>
)xml";

// Element class ids A1, B2, C3, D4 of the test element module; "{BAD}" nobody serves.
constexpr char kPages[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<workspace name="popPage" LogicalUUID="">
	<style name="ab" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="left" type="V" width="50%"><element name="A" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000A1}" property="" event=""/></panel>
			<panel id="right" type="V">
				<panel id="pb" type="H" height="50%"><element name="B" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000B2}" property="" event=""/></panel>
				<panel id="pn" type="H"><element name="N" param="" uuid="" property="" event=""/></panel>
			</panel>
		</panel>
	</style>
	<style name="bd" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="left" type="V" width="25%"><element name="B" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000B2}" property="" event=""/></panel>
			<panel id="right" type="V"><element name="D" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000D4}" property="" event=""/></panel>
		</panel>
	</style>
	<style name="bad" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="left" type="V" width="25%"><element name="C" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000C3}" property="" event=""/></panel>
			<panel id="right" type="V">
				<panel id="px" type="H" height="50%"><element name="X" param="" uuid="{BAD}" property="" event=""/></panel>
				<panel id="pd" type="H"><element name="D" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000D4}" property="" event=""/></panel>
			</panel>
		</panel>
	</style>
</workspace>
)xml";

class PageStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    config.Write("config/Template/free/workspace.xml", kWorkspaces);
    config.Write("config/Template/free/poppages.xml", kPages);
    CComPtr<CGlobalEnv> env = wtest::Environment();
    CComPtr<CConfigOperator> op(new CConfigOperator);
    ASSERT_EQ(op->OpenWorkspaceConfig((config.Free() / "workspace.xml").wstring().c_str(), nullptr), 1);
    env->m_pConfigOperator = op;
    CComPtr<CModuleLoaderManager> loader(new CModuleLoaderManager);
    ASSERT_TRUE(loader->AddMoudle(L"FrameTestElements.dll"));
    env->m_pModuleLoader = loader;
    made = reinterpret_cast<testelements::MadeCountFn>(
        GetProcAddress(LoadLibraryW(L"libFrameTestElements.so"), "TestElementsMade"));
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(page.Open({0, 0, 800, 600}));
    Lumberly::SetMemoryOutput(true);
  }
  void TearDown() override {
    Lumberly::SetMemoryOutput(false);
    wnd.reset();
    frame.reset();
    page.Close();
    CComPtr<CGlobalEnv> env = wtest::Environment();
    env->m_pConfigOperator.Release();
    env->m_pModuleLoader.Release();
    pf::SetClock(nullptr);
  }
  CElementContainerWnd* Open(const wchar_t* name = L"pop", qvWorkspaceDefine kind = qvWorkspaceDefine{}) {
    wnd = std::make_unique<CElementContainerWnd>();
    EXPECT_EQ(wnd->Create(RECT{10, 10, 410, 210}, page.view, 7, WS_CHILD | WS_VISIBLE, name, L"", L"", kind), 1);
    return wnd.get();
  }
  CComPtr<CElementContainer> Element(const wchar_t* name) {
    CComPtr<CElementContainer> e;
    wnd->FindContainer(wnd->GetContainerIDByName(name), &e);
    return e;
  }
  RECT RectOf(const wchar_t* name) {
    RECT rc{};
    if (CComPtr<CElementContainer> e = Element(name)) e->GetContainerRect(&rc);
    return rc;
  }
  int Made(int kind) { return made(testelements::kKinds[kind].classId); }
  std::vector<std::wstring> SwitchLines() {
    std::vector<std::wstring> lines;
    for (const auto& r : Lumberly::TakeMemoryRecords())
      if (r.logger == L"CElementContainerWnd::SetWorkspaceStyle") lines.push_back(r.text);
    return lines;
  }
  CComPtr<CWorkspaceStyleNode> Style(const wchar_t* name) {
    auto* op = dynamic_cast<CConfigOperator*>(wtest::Environment()->m_pConfigOperator.p);
    return op->GetWorkspace(L"popPage")->GetStyle(name, 0);
  }

  pf::ManualClock clock{5000};
  frametest::ShippedConfigCopy config;
  wtest::MainPage page;
  std::unique_ptr<CElementContainerWnd> wnd;
  std::unique_ptr<CElementFrameWnd> frame;
  testelements::MadeCountFn made = nullptr;
};

constexpr int kA = 4, kB = 5, kC = 6, kD = 7;

TEST_F(PageStyleTest, NameAndKindChooseTheWorkspace) {
  struct Case {
    const wchar_t* name;
    int kind;
    int wantKind;
    const wchar_t* workspace;
    const wchar_t* style;  // the default style shown, or null when the workspace is missing
  };
  const Case cases[] = {
      {L"pop", 0, 2, L"popPage", L"ab"},
      {L"trade_embed_wnd", 0, 3, L"mainpageWndEmbed", L"bd"},
      {L"trade_embed_wnd", 4, 4, L"mainpageWndEmbed", L"bd"},
      {L"pop", 4, 4, L"wndpage", nullptr},
      {L"pop", 7, 7, L"popPage", L"ab"},
  };
  for (const Case& c : cases) {
    Open(c.name, static_cast<qvWorkspaceDefine>(c.kind));
    EXPECT_EQ(wnd->GetWorkspaceType(), c.wantKind) << c.kind;
    EXPECT_EQ(wnd->GetWorkspaceName(), c.workspace);
    if (c.style)
      EXPECT_EQ(wnd->GetCurrentStyle()->GetStyleName(), c.style);
    else
      EXPECT_EQ(wnd->GetCurrentStyle(), nullptr);
    wnd.reset();
  }
  CElementContainerWnd refused;
  EXPECT_EQ(refused.Create(RECT{0, 0, 10, 10}, page.view, 1, WS_CHILD, L"x", nullptr, L"", qvWorkspacePopPage), 0);
  EXPECT_EQ(refused.Create(RECT{0, 0, 10, 10}, nullptr, 1, WS_CHILD, L"x", L"", L"", qvWorkspacePopPage), 0);
}

TEST_F(PageStyleTest, DefaultStyleFillsTheWindowAndReachesTheViewManager) {
  Open();
  page.Pump();
  const RECT a = RectOf(L"A"), b = RectOf(L"B");
  EXPECT_EQ(a.left, 1);
  EXPECT_NEAR(a.right, 200, 2);
  EXPECT_EQ(b.left, a.right + 1);
  EXPECT_NEAR(b.bottom, 100, 2);
  EXPECT_EQ(wnd->GetContainerIDByName(L"N"), 0u) << "a node without a class id is not made";
  CElementContainer* inView = nullptr;
  EXPECT_EQ(page.view->FindWndContainer(wnd->GetContainerIDByName(L"A"), &inView), 1);
  if (inView) inView->Release();
  EXPECT_EQ(wnd->GetCustomLayoutBedPtr().p, static_cast<IUnknown*>(Element(L"B").p)) << "the last element made";
  IUnknown* out = nullptr;
  EXPECT_EQ(wnd->GetCurrentStyleNode(&out), 0) << "the layout bed is no layout service";
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(uitest::ShownPixel(wnd->m_hWnd, 100, 100), RGB(220, 0, 0));
  EXPECT_EQ(uitest::ShownPixel(wnd->m_hWnd, 300, 50), RGB(0, 200, 0));
  SaveFromStartFolder(page.main->m_hWnd, "containerwnd_popPage");

  // Hiding and showing the window reach the style's elements, each before the next is told.
  wnd->ShowWindow(SW_HIDE);
  EXPECT_FALSE(Element(L"A")->IsShow());
  EXPECT_FALSE(Element(L"B")->IsShow());
  wnd->ShowWindow(SW_SHOW);
  EXPECT_TRUE(Element(L"A")->IsShow());
  EXPECT_TRUE(Element(L"B")->IsShow());

  // A resize lays the style out again.
  wnd->MoveWindow(10, 10, 600, 300);
  page.Pump();
  EXPECT_NEAR(RectOf(L"A").right, 300, 2);
  EXPECT_NEAR(RectOf(L"B").bottom, 150, 2);
}

TEST_F(PageStyleTest, SwitchesHideAndShowWithoutRemakingAndAFailedSwitchKeepsThePage) {
  const int before[8] = {0, 0, 0, 0, Made(kA), Made(kB), Made(kC), Made(kD)};
  Open();
  SwitchLines();
  ASSERT_EQ(wnd->SetWorkspaceStyle(Style(L"bd")), 1);
  EXPECT_EQ(SwitchLines(), std::vector<std::wstring>{L"Change Style to bd"});
  EXPECT_FALSE(Element(L"A")->IsShow());
  EXPECT_TRUE(Element(L"B")->IsShow());
  EXPECT_TRUE(Element(L"D")->IsShow());
  EXPECT_NEAR(RectOf(L"B").right, 100, 2);
  ASSERT_EQ(wnd->SetWorkspaceStyle(Style(L"ab")), 1);
  EXPECT_TRUE(Element(L"A")->IsShow());
  EXPECT_FALSE(Element(L"D")->IsShow());
  for (int kind : {kA, kB, kD}) EXPECT_EQ(Made(kind) - before[kind], 1) << kind;
  SwitchLines();
  EXPECT_EQ(wnd->SetWorkspaceStyle(Style(L"ab")), 1);
  EXPECT_TRUE(SwitchLines().empty()) << "the current style: nothing said";

  const RECT b = RectOf(L"B");
  EXPECT_EQ(wnd->SetWorkspaceStyle(Style(L"bad")), 0);
  EXPECT_EQ(wnd->GetCurrentStyle()->GetStyleName(), L"ab");
  EXPECT_TRUE(Element(L"A")->IsShow());
  EXPECT_TRUE(Element(L"B")->IsShow());
  EXPECT_EQ(RectOf(L"B").right, b.right);
  EXPECT_EQ(wnd->GetContainerIDByName(L"C"), 0u) << "made for the failed switch, then let go";
  EXPECT_EQ(Made(kC) - before[kC], 1);
  EXPECT_EQ(wnd->GetContainerIDByName(L"X"), 0u);
  EXPECT_EQ(wnd->SetWorkspaceStyle(L"nonesuch"), 0);
  EXPECT_EQ(wnd->SetWorkspaceStyle(L"bd"), 1) << "by name, in the default workspace";
  page.Pump();
  SaveFromStartFolder(page.main->m_hWnd, "containerwnd_bd");
}

TEST_F(PageStyleTest, FrameWindowsScrollTheirPage) {
  frame = std::make_unique<CElementFrameWnd>();
  ASSERT_EQ(frame->Create(RECT{20, 20, 420, 320}, page.view, 30, 0, L"pop", L"", L"", qvWorkspacePopPage), 1);
  frame->ShowWindow(SW_SHOW);
  frame->MoveWindow(20, 20, 400, 300);
  page.Pump();
  CElementContainerWndFrame* content = frame->GetContentFrame();
  ASSERT_NE(content, nullptr);
  CElementContainerWnd* inner = content->GetContainerWnd();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(content->m_hWnd), 31);
  EXPECT_EQ(::GetDlgCtrlID(inner->m_hWnd), 32);
  RECT rc{};
  inner->GetWindowRect(&rc);
  content->ScreenToClient(&rc);
  EXPECT_EQ(rc.right - rc.left, 400) << "no scroll-bar strip: the whole width";
  EXPECT_EQ(inner->GetCurrentStyle()->GetStyleName(), L"ab");
  const LONG top = rc.top;
  {
    RECT outer{}, in{};
    content->GetWindowRect(&outer);
    inner->GetWindowRect(&in);
    EXPECT_EQ(in.top, outer.top) << "placed at the content frame's client rectangle";
  }

  struct Step {
    WPARAM action;
    LPARAM amount;
    int want;
  };
  const Step steps[] = {{6, 190, 190}, {5, 2, 200}, {5, 1, 200}, {6, 200, 200}, {6, 10, 10},
                        {4, 2, 0},     {4, 1, 0},   {5, 1, 1},   {9, 1, 1}};
  for (const Step& s : steps) {
    ::SendMessage(frame->m_hWnd, WM_SCROLLBAR_STEP, s.action, s.amount);
    EXPECT_EQ(frame->GetScrollPosition(), s.want) << s.action << " " << s.amount;
  }
  inner->GetWindowRect(&rc);
  content->ScreenToClient(&rc);
  EXPECT_EQ(rc.top, top - 1) << "moved up by the scroll position";
  frame->DestroyWindow();
  EXPECT_EQ(frame->GetContentFrame(), nullptr);
}

TEST(WindowryEntry, ServesTheEventProcessorBaseByItsExactId) {
  using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);
  auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(LoadLibraryW(L"libWindowry.so"), "GetClassObject"));
  ASSERT_NE(get, nullptr);
  IUnknown* out = nullptr;
  EXPECT_EQ(get(&out, L"{6A232C3A-87AA-0237-0402-DBAD9FCCE1E0}"), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_NE(dynamic_cast<CElementEventProcessorBase*>(out), nullptr);
  EXPECT_EQ(get(&out, L"{6A232C3A-87AA-0237-0402-DBAD9FCCE1E0}"), static_cast<int>(E_FAIL)) << "*out already set";
  out->Release();
  out = nullptr;
  EXPECT_EQ(get(&out, L"{6a232c3a-87aa-0237-0402-dbad9fcce1e0}"), static_cast<int>(E_FAIL));
  EXPECT_EQ(get(nullptr, L"{6A232C3A-87AA-0237-0402-DBAD9FCCE1E0}"), static_cast<int>(E_FAIL));
  EXPECT_EQ(get(&out, nullptr), static_cast<int>(E_FAIL));
}

}  // namespace
