// The whole page: the real start-up over the shipped configuration, the host's main frame with the
// workspace frame and main view, and a four-panel default page of test elements. The page is laid out at
// two sizes, checked by pixels and saved as pictures; the close button saves the placement; the release is
// clean under ASan/LSan.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FrameFixture.h"
#include "MainFrame.h"
#include "TestElements.h"
#include "UiTestApp.h"
#include "ViewManager.h"
#include "WorkspaceFrame.h"
#include "mfc/winapp.h"
#include "win/profile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStartFolder = fs::current_path();

void Save(HWND hwnd, const std::string& name) {
  const fs::path here = fs::current_path();
  fs::current_path(kStartFolder);
  uitest::SaveScreen(hwnd, name);
  fs::current_path(here);
}

// The shipped module list with the test element module after it.
constexpr char kModules[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<ModuleRoot>
	<Module File="Layoutstore.dll"/>
	<Module File="Artbin.dll"/>
	<Module File="Oddments.dll"/>
	<Module File="Marketcore.dll"/>
	<Module File="Keyward.dll"/>
	<Module File="Relaydesk.dll"/>
	<Module File="Popbench.dll"/>
	<Module File="Popdeck.dll"/>
	<Module File="Barsmith.dll"/>
	<Module File="Signalworks.dll"/>
	<Module File="Windowry.dll"/>
	<Module File="FrameTestElements.dll"/>
</ModuleRoot>
)xml";

// The main workspace with a default page of four panels, each holding one test element.
constexpr char kMainWorkspace[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<workspace name="main" LogicalUUID="{3B0F6C2E-51A4-4D8E-9C1B-7E2A90D4F615}">
	<style name="quote" LogicalUUID="{8D1E4A27-0C6B-4F93-B5A8-2E7D19C3F046}" layer="0" focus="QuoteList" full_page="false">
		<action method="show" style="quote" operation="focus" param="QuoteList"/>
		<panel id="root">
			<panel id="left" type="V" width="70%" minwidth="200">
				<panel id="list" type="H" height="60%">
					<element name="QuoteList" param="MARKET=SHFE" uuid="{5C2B7E10-9A4D-4E61-8F37-B06D2C1A9E84}" property="" event="QuoteListEvents"/>
				</panel>
				<panel id="chart" type="H" height="40%">
					<element name="MinuteChart" param="" uuid="{A47E02D9-6B3C-4F18-9D25-E8C1B70F3A62}" property="" event="ChartEvents"/>
				</panel>
			</panel>
			<panel id="right" type="V" width="30%" maxwidth="400">
				<panel id="ticket" type="H" height="180px">
					<element name="OrderTicket" param="" uuid="{E2914C6F-7D0A-4B3E-A158-3F6B92D07C41}" property="" event=""/>
				</panel>
				<panel id="positions" type="H">
					<element name="Positions" param="" uuid="{0F6D3B92-C8E1-4A57-B24D-91A7E53C6F08}" property="" event=""/>
				</panel>
			</panel>
		</panel>
	</style>
	<style name="trade" LogicalUUID="{8D1E4A27-0C6B-4F93-B5A8-2E7D19C3F046}" layer="1" focus="OrderTicket" full_page="true" frame_color="Frame.EmbeddedTrade.Border">
		<panel id="root">
			<panel id="tabs" type="H" height="100%">
				<element name="TradeTabs" param="TABSTYLE=1;SUB_COUNT=2;TABNAME_1='下单';STYLENAME_1='main:quote';TABNAME_2='持仓';STYLENAME_2='main:trade'" uuid="{65724182-A1C7-2761-15F5-95CBA4C3AAD2}" property="" event="TabEvents"/>
			</panel>
		</panel>
	</style>
</workspace>
)xml";

struct Placed {
  const wchar_t* name;
  int kind;  // index into the test element kinds
};
constexpr Placed kDefaultPage[] = {{L"QuoteList", 0}, {L"MinuteChart", 1}, {L"OrderTicket", 2}, {L"Positions", 3}};

void Pump() {
  for (int i = 0; i < 3; ++i) uitest::Pump();
}

TEST(MainWindowTest, DefaultPageIsLaidOutAtEachSizeAndTheCloseButtonSavesThePlacement) {
  frametest::ShippedConfigCopy config;
  config.Write("config/Template/free/modules.xml", kModules);
  config.Write("config/Template/free/main.xml", kMainWorkspace);
  CComPtr<CGlobalEnv> env = frametest::StartEnvironment(true);
  ASSERT_TRUE(env);

  {
    CWinApp app(L"Pivotapp");
    pivotapp::CMainFrame* frame = pivotapp::CreateMainFrame(app, L"main", false);
    ASSERT_NE(frame, nullptr);
    Pump();
    EXPECT_EQ(env->m_hMainFrameWnd, frame->m_hWnd);
    EXPECT_EQ(env->m_hWizardOwnerWnd, frame->m_hWnd);
    EXPECT_TRUE(env->m_pMainCommandCenter);
    CViewManager* view = CViewManager::FromEnvironment();
    ASSERT_NE(view, nullptr);
    auto* workspace = dynamic_cast<CWorkspaceFrame*>(CWnd::FromHandlePermanent(env->m_hWorkspaceFrameWnd));
    ASSERT_NE(workspace, nullptr);
    ASSERT_TRUE(workspace->GetCurrentStyle());
    EXPECT_EQ(workspace->GetCurrentStyle()->GetStyleName(), L"quote");

    for (const SIZE size : {SIZE{1000, 600}, SIZE{1920, 1080}}) {
      const std::string label = std::to_string(size.cx) + "x" + std::to_string(size.cy);
      SCOPED_TRACE(label);
      frame->ShowWindow(SW_RESTORE);
      frame->MoveWindow(0, 0, size.cx, size.cy);
      Pump();
      RECT client{};
      view->GetClientRect(&client);
      EXPECT_EQ(client.right, size.cx);
      EXPECT_EQ(client.bottom, size.cy);
      for (const Placed& p : kDefaultPage) {
        RECT panel{};
        ASSERT_TRUE(workspace->GetCurrentStyle()->GetElementByName(p.name)->GetElementRect(panel));
        CComPtr<CElementContainer> element;
        ASSERT_TRUE(view->FindContainer(view->GetContainerIDByName(p.name), &element));
        RECT placed{};
        element->GetContainerRect(&placed);
        EXPECT_TRUE(EqualRect(&placed, &panel)) << static_cast<char>(p.name[0]);
        EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, (panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2),
                  testelements::kKinds[p.kind].colour)
            << static_cast<char>(p.name[0]);
      }
      Save(frame->m_hWnd, "mainwindow_" + label);
    }

    // Closing with exit kind 1: the command center saves the placement without the exit question (the
    // question has its own tests), and the frame closes with its page.
    ::SendMessage(frame->m_hWnd, WM_CLOSE, 0, 1);
    Pump();
    EXPECT_EQ(env->m_hMainViewWnd, nullptr);
    const std::wstring ini = (config.Root() / "config" / "user" / "commonconfig.ini").wstring();
    wchar_t saved[64] = {};
    GetPrivateProfileStringW(L"WndSize", L"DlgClient", L"", saved, 64, ini.c_str());
    EXPECT_STREQ(saved, L"1920,1080");
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessage(&msg);
  }
  EXPECT_EQ(env->ReleaseObject(), 1);
}

}  // namespace
