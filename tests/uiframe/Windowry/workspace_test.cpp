#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "Lumberly/Logger.h"
#include "MainPage.h"
#include "TestElements.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/clock.h"
#include "win/module.h"

namespace {

constexpr char kWorkspaces[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root default="main">
	<workspace name="main" path="config/Template/free/testpages.xml" uuid="" defaultstyle="abc"/>
</root>
)xml";

// Element class ids A1, B2, C3, D4 of the test element module; "{BAD}" nobody serves.
constexpr char kPages[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<workspace name="main" LogicalUUID="">
	<style name="abc" LogicalUUID="{8D1E4A27-0C6B-4F93-B5A8-2E7D19C3F046}" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="left" type="V" width="50%">
				<panel id="pa" type="H" height="50%"><element name="A" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000A1}" property="" event=""/></panel>
				<panel id="pb" type="H"><element name="B" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000B2}" property="" event=""/></panel>
			</panel>
			<panel id="right" type="V"><element name="C" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000C3}" property="" event=""/></panel>
		</panel>
	</style>
	<style name="bd" LogicalUUID="" layer="0" focus="" full_page="true">
		<panel id="root">
			<panel id="left" type="V" width="25%"><element name="B" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000B2}" property="" event=""/></panel>
			<panel id="right" type="V"><element name="D" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000D4}" property="" event=""/></panel>
		</panel>
	</style>
	<style name="bad" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="left" type="V" width="25%"><element name="B" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000B2}" property="" event=""/></panel>
			<panel id="right" type="V">
				<panel id="px" type="H" height="50%"><element name="X" param="" uuid="{BAD}" property="" event=""/></panel>
				<panel id="pd" type="H"><element name="D" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000D4}" property="" event=""/></panel>
			</panel>
		</panel>
	</style>
	<style name="twice" LogicalUUID="" layer="0" focus="" full_page="false">
		<panel id="root">
			<panel id="left" type="V" width="50%"><element name="A" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000A1}" property="" event=""/></panel>
			<panel id="right" type="V"><element name="A" param="" uuid="{7E57E1E0-0000-4000-8000-0000000000A1}" property="" event=""/></panel>
		</panel>
	</style>
</workspace>
)xml";

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    config.Write("config/Template/free/workspace.xml", kWorkspaces);
    config.Write("config/Template/free/testpages.xml", kPages);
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
    frame = page.frame;
    view = page.view;
    Lumberly::SetMemoryOutput(true);
  }
  void TearDown() override {
    Lumberly::SetMemoryOutput(false);
    page.Close();
    CComPtr<CGlobalEnv> env = wtest::Environment();
    env->m_pConfigOperator.Release();
    env->m_pModuleLoader.Release();
    pf::SetClock(nullptr);
  }
  CComPtr<CElementContainer> Element(const wchar_t* name) {
    CComPtr<CElementContainer> e;
    view->FindContainer(view->GetContainerIDByName(name), &e);
    return e;
  }
  RECT RectOf(const wchar_t* name) {
    RECT rc{};
    if (CComPtr<CElementContainer> e = Element(name)) e->GetContainerRect(&rc);
    return rc;
  }
  int Made(int kind) { return made(testelements::kKinds[kind].classId); }
  // The 1294 the switch posted to the main window: -1 when none.
  LPARAM TakeFullPageMessage() {
    MSG msg;
    LPARAM last = -1;
    while (PeekMessage(&msg, page.main->m_hWnd, WM_FULL_PAGE_STYLE, WM_FULL_PAGE_STYLE, PM_REMOVE)) last = msg.lParam;
    return last;
  }
  std::vector<std::wstring> SwitchLines() {
    std::vector<std::wstring> lines;
    for (const auto& r : Lumberly::TakeMemoryRecords())
      if (r.logger == L"CWorkspaceFrame::SetWorkspaceStyle") lines.push_back(r.text);
    return lines;
  }

  pf::ManualClock clock{5000};
  frametest::ShippedConfigCopy config;
  wtest::MainPage page;
  CWorkspaceFrame* frame = nullptr;
  CTestMainView* view = nullptr;
  testelements::MadeCountFn made = nullptr;
};

constexpr int kA = 4, kB = 5, kC = 6, kD = 7;

TEST_F(WorkspaceTest, DefaultStyleIsLaidOutInItsPanelsAndPainted) {
  ASSERT_EQ(frame->InitWorkspace(L"main"), 1);
  EXPECT_EQ(frame->GetWorkspaceName(), L"main");
  EXPECT_EQ(frame->GetCurrentStyle()->GetStyleName(), L"abc");
  RECT client{};
  view->GetClientRect(&client);
  // Panels keep a one-pixel seam to each side.
  const RECT a = RectOf(L"A"), b = RectOf(L"B"), c = RectOf(L"C");
  EXPECT_EQ(a.left, 1);
  EXPECT_EQ(a.top, 1);
  EXPECT_EQ(b.top, a.bottom + 1);
  EXPECT_EQ(c.left, a.right + 1);
  EXPECT_EQ(c.right, client.right - 1);
  EXPECT_NEAR(a.right, client.right / 2, 2);
  page.Pump();
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, (a.left + a.right) / 2, (a.top + a.bottom) / 2), RGB(220, 0, 0));
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, (b.left + b.right) / 2, (b.top + b.bottom) / 2), RGB(0, 200, 0));
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, (c.left + c.right) / 2, (c.top + c.bottom) / 2), RGB(0, 0, 220));
  SaveFromStartFolder(page.main->m_hWnd, "workspace_abc");
}

TEST_F(WorkspaceTest, StyleSwitchesHideMoveCreateAndComeBackWithoutRemaking) {
  int before[8] = {};
  for (int kind : {kA, kB, kC, kD}) before[kind] = Made(kind);
  ASSERT_EQ(frame->InitWorkspace(L"main"), 1);
  TakeFullPageMessage();
  SwitchLines();
  const RECT bBefore = RectOf(L"B");

  ASSERT_EQ(frame->SetWorkspaceStyle(L"bd"), 1);
  EXPECT_EQ(TakeFullPageMessage(), 1);  // a full-page style
  EXPECT_EQ(SwitchLines(), (std::vector<std::wstring>{L"Change Style to bd"}));
  struct Shown {
    const wchar_t* name;
    BOOL shown;
  };
  for (const Shown& s : {Shown{L"A", FALSE}, Shown{L"B", TRUE}, Shown{L"C", FALSE}, Shown{L"D", TRUE}})
    EXPECT_EQ(Element(s.name)->IsShow(), s.shown) << static_cast<char>(s.name[0]);
  EXPECT_NE(RectOf(L"B").right, bBefore.right);
  EXPECT_EQ(RectOf(L"D").left, RectOf(L"B").right + 1);
  const DWORD aId = view->GetContainerIDByName(L"A");

  ASSERT_EQ(frame->SetWorkspaceStyle(L"abc"), 1);
  EXPECT_EQ(TakeFullPageMessage(), 0);
  SwitchLines();
  for (const Shown& s : {Shown{L"A", TRUE}, Shown{L"B", TRUE}, Shown{L"C", TRUE}, Shown{L"D", FALSE}})
    EXPECT_EQ(Element(s.name)->IsShow(), s.shown) << static_cast<char>(s.name[0]);
  EXPECT_EQ(view->GetContainerIDByName(L"A"), aId);
  EXPECT_EQ(RectOf(L"B").right, bBefore.right);
  for (int kind : {kA, kB, kC, kD}) EXPECT_EQ(Made(kind) - before[kind], 1) << kind;

  // The style already shown: nothing happens, nothing is said.
  EXPECT_EQ(frame->SetWorkspaceStyle(L"abc"), 1);
  EXPECT_EQ(TakeFullPageMessage(), -1);
  EXPECT_TRUE(SwitchLines().empty());
  EXPECT_EQ(frame->SetWorkspaceStyle(L"nonesuch"), 0);
  page.Pump();
  SaveFromStartFolder(page.main->m_hWnd, "workspace_abc_again");
}

TEST_F(WorkspaceTest, SwitchFailingOnAnUnservedClassLeavesTheOldPage) {
  ASSERT_EQ(frame->InitWorkspace(L"main"), 1);
  TakeFullPageMessage();
  const RECT b = RectOf(L"B");
  EXPECT_EQ(frame->SetWorkspaceStyle(L"bad"), 0);
  EXPECT_EQ(frame->GetCurrentStyle()->GetStyleName(), L"abc");
  EXPECT_EQ(TakeFullPageMessage(), -1);
  for (const wchar_t* name : {L"A", L"B", L"C"}) EXPECT_TRUE(Element(name)->IsShow());
  EXPECT_EQ(RectOf(L"B").right, b.right);
  EXPECT_EQ(view->GetContainerIDByName(L"X"), 0u);
  EXPECT_EQ(view->GetContainerIDByName(L"D"), 0u);
  page.Pump();
  const RECT a = RectOf(L"A");
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, (a.left + a.right) / 2, (a.top + a.bottom) / 2), RGB(220, 0, 0));
}

TEST_F(WorkspaceTest, SecondNodeOfOneNameMovesTheElementMadeForTheFirst) {
  const int before = Made(kA);
  ASSERT_EQ(frame->InitWorkspace(L"main"), 1);
  ASSERT_EQ(frame->SetWorkspaceStyle(L"twice"), 1);
  RECT client{};
  view->GetClientRect(&client);
  EXPECT_EQ(RectOf(L"A").right, client.right - 1);  // placed last in the right panel
  EXPECT_EQ(Made(kA) - before, 1);
}

TEST_F(WorkspaceTest, SizeChangesPlaceTheElementsAgain) {
  ASSERT_EQ(frame->InitWorkspace(L"main"), 1);
  page.main->MoveWindow(0, 0, 1000, 700);
  page.Pump();
  RECT client{};
  view->GetClientRect(&client);
  EXPECT_EQ(RectOf(L"C").right, client.right - 1);
  EXPECT_NEAR(RectOf(L"B").bottom, client.bottom, 1);

  // (-1, 0): the frame's own client size.
  frame->GetCurrentStyle()->SetScreenSize(10, 10);
  EXPECT_EQ(frame->ResetClientSize(-1, 0), 1);
  EXPECT_EQ(RectOf(L"C").right, client.right - 1);
}

TEST_F(WorkspaceTest, LogicObjectsAreMadeOncePerStyleAndCanTakeInput) {
  ASSERT_EQ(frame->InitWorkspace(L"main"), 1);
  CComPtr<ILogicalBase> logic = frame->GetLogical(L"abc");
  ASSERT_TRUE(logic);
  EXPECT_EQ(frame->GetLogical(L"abc").p, logic.p);
  EXPECT_FALSE(frame->GetLogical(L"bd"));  // no logic class
  EXPECT_EQ(frame->GetStyleNameByLogical(logic), L"abc");
  EXPECT_EQ(logic->GetStyleName(), L"abc");
  CComPtr<ILogicalBase> stranger(new CLogicalBase);
  EXPECT_EQ(frame->GetStyleNameByLogical(stranger), L"");
  int handled = 5;
  EXPECT_EQ(logic->ProcessCmd(WM_USER, 0, 0, &handled), 1);
  EXPECT_EQ(handled, 0);

  // Without a current logic object every message is routed; one that refuses input stops it.
  EXPECT_EQ(frame->SetWorkspaceParam(nullptr), 0);
  struct Refuser : CLogicalBase {
    int ProcessSysCmd(UINT m, WPARAM, LPARAM, int* handled) override {
      if (m == WM_LBUTTONDOWN) *handled = 1;
      return m == WM_KEYUP ? 0 : 1;
    }
  };
  CComPtr<Refuser> refuser(new Refuser);
  frame->SetCurrentLogical(refuser);
  EXPECT_EQ(::SendMessage(view->m_hWnd, WM_KEYUP, 'A', 0), static_cast<LRESULT>(static_cast<LONG>(0x80004005)));
  EXPECT_EQ(::SendMessage(view->m_hWnd, WM_LBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(frame->SetWorkspaceParam(nullptr), 1);
  frame->SetCurrentLogical(nullptr);
}

}  // namespace
