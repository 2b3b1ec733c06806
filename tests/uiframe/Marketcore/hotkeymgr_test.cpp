// The hot-key table against its file: defaults, bindings read from and written to
// "\trade\config\defaultHotkey.ini", matchers with their special cases, display text, restoring.
#include <gtest/gtest.h>

#include "Marketcore/HotkeyMgr.h"
#include "http/ConfigFixture.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"
#include "win/profile.h"

namespace {

class HotkeyMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(root_.root() / "trade/config"); }
  void TearDown() override {
    HotkeyMgr::ReleaseInstance();
    Key(WM_KEYUP, 0xA2);
  }
  std::wstring Ini() const { return (root_.root() / "trade/config/defaultHotkey.ini").wstring(); }
  // A window of the thread is given a key message: the thread's key state follows it.
  static void Key(UINT message, WPARAM vk) {
    struct Sink : CMessageTarget {
      LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override { return DefWindowProc(m_hWnd, m, w, l); }
    } sink;
    HWND window = pf::CreateTargetWindow(&sink);
    SendMessage(window, message, vk, 0);
    DestroyWindow(window);
  }
  std::wstring Value(const wchar_t* section, const wchar_t* key) const {
    wchar_t buffer[64] = {};
    GetPrivateProfileStringW(section, key, L"<none>", buffer, 64, Ini().c_str());
    return buffer;
  }

  mctest::UserRoot root_;
};

TEST_F(HotkeyMgrTest, DefaultsWithoutAFileAndTheirDisplayText) {
  HotkeyMgr* mgr = HotkeyMgr::GetInstance();
  struct Case {
    EHotKeyType type;
    uint32_t key, modifiers;
    const wchar_t* text;
  };
  const Case cases[] = {
      {kBossKey, 90, 1, L"Alt + Z"},
      {kAddOwnChoice, 83, 1, L"Alt + S"},
      {kDeleteOwnChoice, 46, 0, L"Delete"},
      {kSwitchNextCode, 34, 0, L"Page Down"},
      {kKLineMoveLeftWholePage, 37, 2, L"Ctrl + Left"},
      {kKLineMoveRightHalfPage, 39, 4, L"Shift + Right"},
      {kKLineSwitchKIndicatorMain, 219, 0, L"["},
      {kSimulateTrade, 220, 0, L"\\"},
      {kSwitch2MarketStock, 55, 1, L"Alt + 7"},
      {kMultiGraphInLine, 77, 2, L"Ctrl + M"},
      {kShowQuickTradeDlg, 123, 0, L"F12"},
      {kBack2List, 27, 0, L"Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(mgr->GetHotKey(c.type).nKey, c.key);
    EXPECT_EQ(mgr->GetHotKey(c.type).nModifiers, c.modifiers);
    EXPECT_EQ(mgr->GetHotKeyString(c.type), c.text);
  }
  EXPECT_EQ(mgr->GetHotKeyMap().size(), 41u);
  EXPECT_EQ(mgr->GetSwitchScrollType(), 1);
  EXPECT_EQ(mgr->GetHotKey(static_cast<EHotKeyType>(4)).nKey, 232u);  // never loaded
  EXPECT_EQ(mgr->GetHotKeyString(static_cast<EHotKeyType>(4)), L"");
  mgr->SetHotKey(kBossKey, {0, 0});
  EXPECT_EQ(mgr->GetHotKeyString(kBossKey), L"");
  mgr->SetHotKey(kBossKey, {90, 7});
  EXPECT_EQ(mgr->GetHotKeyString(kBossKey), L"Ctrl + Shift + Alt + Z");
}

TEST_F(HotkeyMgrTest, BindingsComeFromTheFileKeyByKey) {
  WritePrivateProfileStringW(L"kBossKey", L"Char", L"66", Ini().c_str());
  WritePrivateProfileStringW(L"kBossKey", L"Flags", L"2", Ini().c_str());
  WritePrivateProfileStringW(L"kShowF10", L"Flags", L"4", Ini().c_str());  // key stays the default
  WritePrivateProfileStringW(L"kSwitchScrollType", L"Char", L"2", Ini().c_str());
  HotkeyMgr* mgr = HotkeyMgr::GetInstance();
  EXPECT_TRUE(mgr->IsBossKey(66, 2));
  EXPECT_FALSE(mgr->IsBossKey(90, 1));
  EXPECT_TRUE(mgr->IsShowF10Key(121, 4));
  EXPECT_EQ(mgr->GetSwitchScrollType(), 2);
}

TEST_F(HotkeyMgrTest, MatchersAndTheirSpecialCases) {
  HotkeyMgr* mgr = HotkeyMgr::GetInstance();
  EXPECT_TRUE(mgr->IsAddOwnChoiceKey(45, 2));  // Insert, whatever the modifiers
  EXPECT_TRUE(mgr->IsAddOwnChoiceKey(83, 1));
  EXPECT_FALSE(mgr->IsAddOwnChoiceKey(83, 0));
  EXPECT_TRUE(mgr->IsSwitch2FenshiKey(112, 0));
  EXPECT_FALSE(mgr->IsSwitch2FenshiKey(112, 2));

  EXPECT_TRUE(mgr->IsSWitchKLineType(13, 7));
  EXPECT_TRUE(mgr->IsSWitchKLineType(116, 2));  // the argument is not looked at
  Key(WM_KEYDOWN, 0xA2);                        // left Ctrl held
  ASSERT_TRUE(GetKeyState(0x11) & 0x8000);
  EXPECT_FALSE(mgr->IsSWitchKLineType(116, 0));
  EXPECT_FALSE(mgr->IsBrowseFenshi(114, 0));
  Key(WM_KEYUP, 0xA2);
  EXPECT_TRUE(mgr->IsBrowseFenshi(114, 2));

  EXPECT_TRUE(mgr->IsAxisReverseKey(115, 0));
  mgr->SetHotKey(kTradeDraw, {115, 0});
  EXPECT_FALSE(mgr->IsAxisReverseKey(115, 0));
  mgr->SetHotKey(kTradeDraw, {115, 1});  // different modifiers: no clash
  EXPECT_TRUE(mgr->IsAxisReverseKey(115, 0));
  EXPECT_TRUE(mgr->IsMultiPeroidKey(120, 0));
  mgr->SetHotKey(kShowF10, {120, 0});
  EXPECT_FALSE(mgr->IsMultiPeroidKey(120, 0));
}

TEST_F(HotkeyMgrTest, StoringWritesSectionsAndRestoringDeletesTheFile) {
  HotkeyMgr* mgr = HotkeyMgr::GetInstance();
  mgr->SetHotKey(kTradeToolBar, {85, 2});
  EXPECT_EQ(Value(L"kTradeToolBar", L"Char"), L"85");
  EXPECT_EQ(Value(L"kTradeToolBar", L"Flags"), L"2");
  EXPECT_EQ(Value(L"kBossKey", L"Char"), L"<none>");
  mgr->SaveAllKeyInfo();
  EXPECT_EQ(Value(L"kBossKey", L"Char"), L"90");
  EXPECT_EQ(Value(L"kMultiPeroid", L"Flags"), L"0");

  HotkeyMgr::ReleaseInstance();
  mgr = HotkeyMgr::GetInstance();
  EXPECT_TRUE(mgr->IsTradeToolBar(85, 2));

  mgr->RecoverHotkey();
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  EXPECT_TRUE(mgr->IsTradeToolBar(84, 1));
}

TEST(HotkeyModifiers, ConvertBetweenTheEditControlAndTheTable) {
  struct Case {
    unsigned short in, toRegister, toControl;
  };
  const Case cases[] = {{4, 1, 1}, {1, 4, 4}, {10, 2, 10}, {5, 5, 5}, {2, 2, 2}, {0, 0, 0}, {12, 1, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(HotkeyMgr::ModifiersHotKeyCtrl2RegisterHotKey(c.in), c.toRegister) << c.in;
    EXPECT_EQ(HotkeyMgr::ModifiersRegisterHotKey2HotKeyCtrl(c.in), c.toControl) << c.in;
  }
}

}  // namespace
