// The command center: the command table from its file, named commands reaching the business-function
// message, the frame messages it handles, and the main window's placement saved and restored.
#include <gtest/gtest.h>

#include <fstream>

#include "../../../uiframe/src/Relaydesk/TradeCmdExeProcessor.h"
#include "../../../uiframe/src/Relaydesk/TradeCommandCenter.h"
#include "FrameFixture.h"
#include "GlobalContext.h"
#include "SysDPI.h"
#include "TestEnvironment.h"
#include "win/message.h"
#include "win/profile.h"
#include "win/window.h"
#include "win/windowpos.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

namespace {

constexpr wchar_t kCenterId[] = L"{7C1B3A8C-F12D-9fb2-CF8D-57E150CFADC9}";

struct Received {
  WPARAM wParam;
  std::wstring name;
};
std::vector<Received> g_functions;

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_RUN_FUNCTION_BY_ID) {
    CComPtr<IUnknown> object = frametest::ProcessEnvironment()->TakeObject(static_cast<int>(l));
    auto* name = dynamic_cast<CSmartString*>(object.p);
    g_functions.push_back({w, name ? name->m_strText : L"<none>"});
    return 1;
  }
  return DefWindowProc(h, m, w, l);
}

void SetClientType(int type) {
  CComPtr<CPackager<int>> value(new CPackager<int>);
  value->m_data = type;
  frametest::ProcessEnvironment()->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, __FILE__, __LINE__, value);
}

class CommandCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = frametest::ProcessEnvironment();
    ASSERT_NE(env_, nullptr);
    frame_ = frametest::TestWindow(L"RelaydeskTestFrame", FrameProc, WS_OVERLAPPEDWINDOW, 640, 480);
    env_->m_hMainFrameWnd = frame_;
    SetClientType(0);
    g_functions.clear();
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, kCenterId), S_OK);
    center_.Attach(dynamic_cast<CTradeCommandCenter*>(made));
    ASSERT_NE(center_, nullptr);
  }
  void TearDown() override {
    center_->WaitIdle();
    center_.Release();
    CTradeCmdExeProcessor::ReleaseInstance();
    env_->m_pSysDPI.Release();
    env_->m_pCustomLayoutBed.Release();
    env_->m_hMainFrameWnd = nullptr;
    DestroyWindow(frame_);
  }
  int Handle(UINT message, WPARAM w, LPARAM l, int* handled) { return center_->HandleFrameMessage(message, w, l, handled); }
  std::wstring Ini(const wchar_t* section, const wchar_t* key) {
    wchar_t buffer[64] = {};
    GetPrivateProfileStringW(section, key, L"<none>", buffer, 64, GetCommonConfigPath().c_str());
    return buffer;
  }
  void WriteIni(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileStringW(section, key, value, GetCommonConfigPath().c_str());
  }
  void UseDpiPercent(int percent) {
    CComPtr<CSysDPI> dpi(new CSysDPI);
    dpi->m_nScaleMode = 2;
    dpi->m_nScalePercent = percent;
    dpi->m_nFirstScalePercent = percent;
    env_->m_pSysDPI = dpi.p;
  }
  RECT Rect() {
    RECT r{};
    GetWindowRect(frame_, &r);
    return r;
  }

  frametest::ShippedConfigCopy config_;
  CGlobalEnv* env_ = nullptr;
  HWND frame_ = nullptr;
  CComPtr<CTradeCommandCenter> center_;
};

TEST(CommandCenterModule, ServesItsExactClassIdOnly) {
  IUnknown* out = nullptr;
  EXPECT_EQ(GetClassObject(&out, L"{7c1b3a8c-f12d-9fb2-cf8d-57e150cfadc9}"), E_FAIL);
  EXPECT_EQ(GetClassObject(&out, nullptr), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

TEST_F(CommandCenterTest, CommandTableIsReadFromItsFileAndOnlyGrows) {
  CTradeCmdExeProcessor* table = CTradeCmdExeProcessor::GetInstance();
  const auto write = [](const std::string& items) {
    std::ofstream("config/CommandExcuteInfo.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ROOT>" << items << "<Other NAME=\"x\"/></ROOT>\n";
  };
  write(R"(<CommandItem NAME="A" PARAMID="12" EVENTNAME="ea" HOTKEY_TYPE=" 7" HOTKEY_DESC="d" HOTKEY_SHORTCUT="F5"/>)"
        R"(<CommandItem NAME="A" PARAMID="0" EVENTNAME="second"/>)"
        R"(<CommandItem NAME="B" PARAMID="13"/><CommandItem NAME="C" PARAMID="-1"/>)"
        R"(<CommandItem NAME="D" PARAMID=""/>)");
  table->Reload();
  CommandRecord a;
  ASSERT_TRUE(table->FindCommand(L"A", &a));
  EXPECT_EQ(a.m_spEventName->m_data, L"ea");
  EXPECT_EQ(a.m_nHotkeyType, 7);
  EXPECT_EQ(a.m_strShortcut, L"F5");
  EXPECT_EQ(a.m_strDesc, L"d");
  EXPECT_FALSE(table->FindCommand(L"B", nullptr));
  EXPECT_FALSE(table->FindCommand(L"C", nullptr));
  CommandRecord d;
  ASSERT_TRUE(table->FindCommand(L"D", &d));  // no EVENTNAME: still a command, with empty text
  EXPECT_EQ(d.m_spEventName->m_data, L"");
  EXPECT_FALSE(table->FindCommand(L"a", nullptr));
  write(R"(<CommandItem NAME="A" PARAMID="0" EVENTNAME="changed"/><CommandItem NAME="E" PARAMID="1"/>)");
  EXPECT_EQ(Handle(WM_RELOAD_COMMANDS, 0, 0, nullptr), 1);
  ASSERT_TRUE(table->FindCommand(L"A", &a));
  EXPECT_EQ(a.m_spEventName->m_data, L"ea");
  EXPECT_EQ(table->CommandCount(), 3u);
  std::ofstream("config/CommandExcuteInfo.xml") << "<NOTROOT/>";
  EXPECT_FALSE(table->LoadCommandFile(kCommandFile));
  EXPECT_EQ(table->CommandCount(), 3u);
}

TEST_F(CommandCenterTest, ANamedCommandReachesTheBusinessFunctionMessage) {
  EXPECT_EQ(Handle(WM_FRAME_READY, 0, 0, nullptr), 1);  // loads the shipped table
  center_->WaitIdle();
  EXPECT_EQ(CTradeCmdExeProcessor::GetInstance()->CommandCount(), 5u);
  for (const wchar_t* name : {L"期货.自选.全功能", L"不存在"}) {
    CComPtr<CSmartString> text(new CSmartString(name));
    int handled = 0;
    EXPECT_EQ(Handle(WM_RUN_COMMAND, 0, env_->DepositObject(text), &handled), 1);
    EXPECT_EQ(handled, 1);
  }
  ASSERT_EQ(g_functions.size(), 1u);  // the unknown name runs nothing
  EXPECT_EQ(g_functions[0].wParam, 0u);
  EXPECT_EQ(g_functions[0].name, L"期货.自选.全功能");
  // A ticket that holds no name, or none at all.
  CComPtr<CPackager<int>> other(new CPackager<int>);
  EXPECT_EQ(Handle(WM_RUN_COMMAND, 0, env_->DepositObject(other), nullptr), 0);
  EXPECT_EQ(Handle(WM_RUN_COMMAND, 0, 999, nullptr), 0);
  EXPECT_EQ(CTradeCmdExeProcessor::GetInstance()->ExecuteCommand(L"", nullptr), 0);
}

TEST_F(CommandCenterTest, FrameMessages) {
  struct Case {
    UINT message;
    WPARAM wParam;
    int result;
    int handled;
  };
  for (const Case& c : {Case{WM_SIZE, 0, 1, 0}, Case{WM_KEYDOWN, 'A', 1, 0}, Case{WM_COMMAND_CENTER_PREPARE, 0, 1, 1},
                        Case{WM_RUN_FUNCTION_BY_ID, 5, 1, 1}, Case{WM_EXECUTE_NAMED_FUNCTION, 0, 1, 1},
                        Case{WM_REGISTER_BOSS_KEY, 0, 1, 1}, Case{WM_REINITIALISE, 0, 0, 1},
                        Case{WM_CHECK_CONFIG_RIGHTS, 0, 1, 1}, Case{1265, 0, 0, 1}, Case{WM_PAINT, 0, 0, 0}}) {
    int handled = -1;
    EXPECT_EQ(Handle(c.message, c.wParam, 0, &handled), c.result) << c.message;
    EXPECT_EQ(handled, c.handled) << c.message;
  }
  EXPECT_EQ(Handle(WM_PAINT, 0, 0, nullptr), 1);
  // Tickets handed to the missing registry are not left behind.
  CComPtr<CSmartString> name(new CSmartString(L"f"));
  const int ticket = env_->DepositObject(name);
  Handle(WM_EXECUTE_NAMED_FUNCTION, ticket, 0, nullptr);
  EXPECT_EQ(env_->TakeObject(ticket), nullptr);
  // Re-initialise: the CTP client does nothing; with the custom-layout service the table is loaded again.
  SetClientType(1);
  EXPECT_EQ(Handle(WM_REINITIALISE, 0, 0, nullptr), 1);
  SetClientType(0);
  env_->m_pCustomLayoutBed = new CUnknown;
  EXPECT_EQ(Handle(WM_REINITIALISE, 0, 0, nullptr), 1);
  center_->WaitIdle();
  EXPECT_EQ(CTradeCmdExeProcessor::GetInstance()->CommandCount(), 5u);
}

TEST_F(CommandCenterTest, PlacementIsSavedOnCloseAndRestoredScaledAndClamped) {
  UseDpiPercent(150);
  SetWindowPos(frame_, nullptr, 0, 0, 1500, 900, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(frame_, &client);
  int handled = -1;
  EXPECT_EQ(Handle(WM_CLOSE, 0, 0, &handled), 1);  // no exit dialog yet: the close goes on
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(Ini(L"WndSize", L"DlgClient"),
            std::to_wstring(static_cast<int>(client.right / 1.5f)) + L"," + std::to_wstring(static_cast<int>(client.bottom / 1.5f)));
  EXPECT_EQ(Ini(L"DlgClient", L"IsZoomed"), L"0");
  EXPECT_FALSE(IsWindowVisible(frame_));

  WriteIni(L"WndSize", L"DlgClient", L"1000,600");
  center_->RestorePlacement(0);
  RECT r = Rect();
  EXPECT_EQ(r.right - r.left, 1500);
  EXPECT_EQ(r.bottom - r.top, 900);
  EXPECT_FALSE(IsZoomed(frame_));
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(r.left, work.left);
  EXPECT_GE(r.top, work.top);

  struct Case {
    const wchar_t* size;
    const wchar_t* zoomed;
    const wchar_t* restore;
    bool maximised;
  };
  for (const Case& c : {Case{L"0,500", L"0", L"", true}, Case{L"800", L"0", L"", true},
                        Case{L"800,600,1", L"0", L"", true}, Case{L"5000,4000", L"0", L"", true},
                        Case{L"800,600", L"1", L"800,500", true}, Case{L"800,600", L"1", L"-800,-500", true},
                        Case{L"800,600", L"1", L"9000,9000", true}}) {
    ShowWindow(frame_, SW_SHOWNORMAL);
    SetWindowPos(frame_, nullptr, 0, 0, 300, 200, SWP_NOZORDER);
    WriteIni(L"WndSize", L"DlgClient", c.size);
    WriteIni(L"DlgClient", L"IsZoomed", c.zoomed);
    WriteIni(L"DlgClient", L"RestoreSize", c.restore);
    center_->RestorePlacement(0);
    EXPECT_EQ(IsZoomed(frame_) != 0, c.maximised) << c.size << " " << c.restore;
    // Un-maximised, the window is inside the work area at a positive size.
    ShowWindow(frame_, SW_RESTORE);
    r = Rect();
    EXPECT_GT(r.right - r.left, 0) << c.restore;
    EXPECT_GT(r.bottom - r.top, 0) << c.restore;
    EXPECT_GE(r.left, work.left) << c.restore;
    EXPECT_LE(r.right, work.right) << c.restore;
    EXPECT_LE(r.bottom, work.bottom) << c.restore;
    if (std::wstring(c.restore) == L"800,500") {
      EXPECT_EQ(r.right - r.left, 1200);  // 800 at 150 %
      EXPECT_EQ(r.bottom - r.top, 750);
    }
  }
}

TEST_F(CommandCenterTest, ExitKindsAndClients) {
  // Kind 2 of the standard client saves nothing.
  EXPECT_EQ(Handle(WM_FRAME_EXIT, 0, 2, nullptr), 1);
  EXPECT_EQ(Ini(L"WndSize", L"DlgClient"), L"<none>");
  // The CTP client saves its own keys, maximised or not.
  SetClientType(1);
  ShowWindow(frame_, SW_SHOWMAXIMIZED);
  EXPECT_EQ(Handle(WM_FRAME_EXIT, 0, 3, nullptr), 1);
  EXPECT_EQ(Ini(L"DlgClientCTP", L"IsZoomed"), L"1");
  EXPECT_NE(Ini(L"WndSizeCTP", L"DlgClientCTP"), L"<none>");
  EXPECT_EQ(Ini(L"WndSize", L"DlgClient"), L"<none>");
  // The standard client without its main window cancels after saving.
  SetClientType(0);
  env_->m_hMainFrameWnd = nullptr;
  int handled = -1;
  EXPECT_EQ(Handle(WM_CLOSE, 0, 0, &handled), 0);
  EXPECT_EQ(handled, 1);
}

}  // namespace
