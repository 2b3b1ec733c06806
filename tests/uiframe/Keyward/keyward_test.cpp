// The hot-key services over a stand-in wizard class: the road of key messages, showing, owners.
#include <gtest/gtest.h>

#include "../../../uiframe/src/Keyward/CKeyward.h"
#include "../../../uiframe/src/Keyward/KeyboardWizard.h"
#include "TestEnvironment.h"
#include "mfc/dialog.h"
#include "win/message.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

namespace {

constexpr wchar_t kKeywardId[] = L"{67E50538-1126-769d-D90B-1EC3B70393F8}";
constexpr wchar_t kAddChoiceId[] = L"{C1926EEC-EEDC-2DB0-2E44-8318C482B2E1}";

struct Seen {
  UINT message;
  WPARAM wParam;
};

// Records what reaches the wizard window and what the service asks of it.
class TestWizard : public CDialog {
 public:
  TestWizard() { ++alive; }
  ~TestWizard() override { --alive; }
  static inline std::vector<Seen> seen;
  static inline std::vector<std::string> calls;
  static inline int alive = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_IME_COMPOSITION || message == WM_WIZARD_HIDE)
      seen.push_back({message, wParam});
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

KeyboardWizardClass TestClass() {
  KeyboardWizardClass c;
  c.make = []() -> CDialog* { return new TestWizard; };
  c.setAddMode = [](CDialog*, bool on) { TestWizard::calls.push_back(on ? "add" : "normal"); };
  c.setFocusBack = [](CDialog*, HWND) { TestWizard::calls.push_back("focus"); };
  c.show = [](CDialog* w, int, int x, int, HWND) {
    TestWizard::calls.push_back("show " + std::to_string(x));
    w->ShowWindow(SW_SHOWNA);
  };
  c.showAt = [](CDialog* w, const RECT& r, bool) {
    TestWizard::calls.push_back("showAt " + std::to_string(r.left));
    w->ShowWindow(SW_SHOWNA);
  };
  c.setChoiceList = [](CDialog*, int group, bool temp) {
    TestWizard::calls.push_back("list " + std::to_string(group) + (temp ? " temp" : ""));
  };
  return c;
}

HWND OwnerWindow() {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{WS_POPUP | DS_SETFONT, 0, 0, 0, 0, 120, 160};
  pf::RegisterDialogTemplate(kWizardTemplate, t);
  return frametest::TestWindow(L"KeywardTestOwner", DefWindowProc);
}

template <class Interface>
CComPtr<Interface> Make(const wchar_t* id) {
  IUnknown* made = nullptr;
  EXPECT_EQ(GetClassObject(&made, id), S_OK);
  CComPtr<Interface> service;
  service.Attach(dynamic_cast<Interface*>(made));
  return service;
}

class KeywardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(frametest::ProcessEnvironment(), nullptr);
    RegisterKeyboardWizardClass(L"CSmartKeyboardDlg", TestClass());
    RegisterKeyboardWizardClass(L"CAddChoiceSmartkeyBoardDlg", TestClass());
    TestWizard::seen.clear();
    TestWizard::calls.clear();
  }
  void TearDown() override {
    frametest::ProcessEnvironment()->m_hWizardOwnerWnd = nullptr;
    for (HWND h : owners_) DestroyWindow(h);
    UnregisterKeyboardWizardClass(L"CSmartKeyboardDlg");
    UnregisterKeyboardWizardClass(L"CAddChoiceSmartkeyBoardDlg");
    EXPECT_EQ(TestWizard::alive, 0);
  }
  HWND NewOwner() {
    owners_.push_back(OwnerWindow());
    return owners_.back();
  }
  std::vector<HWND> owners_;
};

TEST(KeywardModule, ServesBothExactClassIds) {
  IUnknown* out = nullptr;
  EXPECT_EQ(GetClassObject(&out, L"{67e50538-1126-769d-d90b-1ec3b70393f8}"), E_FAIL);
  EXPECT_EQ(GetClassObject(&out, nullptr), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(Make<IKeyward>(kKeywardId), nullptr);
  EXPECT_NE(Make<IAddChoiceKeyBoardManager>(kAddChoiceId), nullptr);
}

TEST_F(KeywardTest, WithoutOwnerOrWizardClassNothingIsForwarded) {
  auto keyward = Make<IKeyward>(kKeywardId);
  EXPECT_EQ(keyward->InitObject(), 0);  // the mapping table is not built
  EXPECT_EQ(keyward->ProcessKeyMessage(WM_KEYDOWN, 'A', 0), 0);
  EXPECT_EQ(keyward->ShowWizard(1, 0, 10, 10), 0);
  frametest::ProcessEnvironment()->m_hWizardOwnerWnd = NewOwner();
  UnregisterKeyboardWizardClass(L"CSmartKeyboardDlg");
  EXPECT_EQ(keyward->ProcessKeyMessage(WM_KEYDOWN, 'A', 0), 0);
  RegisterKeyboardWizardClass(L"CSmartKeyboardDlg", TestClass());
  EXPECT_EQ(keyward->ProcessKeyMessage(WM_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(keyward->ReleaseObject(), 1);
  EXPECT_EQ(keyward->ReleaseObject(), 1);
}

TEST_F(KeywardTest, KeyMessagesOfTheMainViewReachTheWizard) {
  frametest::ProcessEnvironment()->m_hWizardOwnerWnd = NewOwner();
  auto keyward = Make<IKeyward>(kKeywardId);
  struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool reaches;
  };
  const Step steps[] = {
      {WM_KEYUP, 'Z', 0, false},                   // the key-down flag is shared by every caller
      {WM_CHAR, 'x', 0, false},                    // no key-down before it
      {WM_KEYDOWN, 'A', 0, true},  {WM_CHAR, 'a', 0, true},
      {WM_KEYDOWN, 'B', 0, true},  {WM_KEYUP, 'B', 0, false}, {WM_CHAR, 'b', 0, false},  // after a key-up
      {WM_IME_COMPOSITION, 0, 0, false},                                              // no result string
      {WM_IME_COMPOSITION, 0, 0x800, true},
      {WM_MOUSEMOVE, 0, 0, false},
  };
  for (const Step& s : steps) {
    TestWizard::seen.clear();
    EXPECT_EQ(keyward->ProcessKeyMessage(s.message, s.wParam, s.lParam), 1) << s.message;
    EXPECT_EQ(TestWizard::seen.size(), s.reaches ? 1u : 0u) << s.message << " " << s.wParam;
  }
  TestWizard::seen.clear();
  EXPECT_EQ(keyward->ProcessKeyMessage(WM_LBUTTONDOWN, 0, 0), 1);
  ASSERT_EQ(TestWizard::seen.size(), 1u);
  EXPECT_EQ(TestWizard::seen[0].message, WM_WIZARD_HIDE);
  EXPECT_EQ(TestWizard::calls, (std::vector<std::string>{"normal", "normal"}));
  keyward->ReleaseObject();
}

TEST_F(KeywardTest, TheSameCharacterHandedOnTwiceReachesTheWizardOnce) {
  frametest::ProcessEnvironment()->m_hWizardOwnerWnd = NewOwner();
  auto keyward = Make<IKeyward>(kKeywardId);
  PostMessage(owners_[0], WM_CHAR, 'a', 0);
  MSG msg{};
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  for (int i = 0; i < 2; ++i) {
    keyward->ProcessKeyMessage(WM_KEYDOWN, 'A', 0);
    keyward->ProcessKeyMessage(WM_CHAR, msg.wParam, 0);
  }
  int chars = 0;
  for (const Seen& s : TestWizard::seen) chars += s.message == WM_CHAR;
  EXPECT_EQ(chars, 1);
  keyward->ReleaseObject();
}

TEST_F(KeywardTest, ShowingSwitchesTheModeAndRebuildsForAnotherOwner) {
  frametest::ProcessEnvironment()->m_hWizardOwnerWnd = NewOwner();
  auto keyward = Make<IKeyward>(kKeywardId);
  EXPECT_EQ(keyward->ShowWizard(0, 1, 5, 6), 1);
  EXPECT_EQ(keyward->ShowWizardInAddMode(1, 1, 7, 8, nullptr), 1);
  EXPECT_EQ(TestWizard::calls, (std::vector<std::string>{"focus", "normal", "show 5", "focus", "add", "show 7"}));
  keyward->ReleaseObject();

  TestWizard::calls.clear();
  auto add = Make<IAddChoiceKeyBoardManager>(kAddChoiceId);
  EXPECT_EQ(add->IsWizardVisible(), 0);
  EXPECT_EQ(add->ShowWizard(RECT{3, 0, 50, 20}, 1, 2, true, nullptr), 1);
  EXPECT_EQ(add->IsWizardVisible(), 1);
  EXPECT_EQ(TestWizard::alive, 1);
  EXPECT_EQ(add->ShowWizard(RECT{4, 0, 50, 20}, 0, 0, false, nullptr), 1);  // same owner: kept
  EXPECT_EQ(TestWizard::alive, 1);
  EXPECT_EQ(add->IsWizardVisible(), 1);
  EXPECT_EQ(add->ShowWizard(RECT{9, 0, 50, 20}, 0, 1, false, NewOwner()), 1);  // another owner: rebuilt
  EXPECT_EQ(TestWizard::alive, 1);
  EXPECT_EQ(TestWizard::calls, (std::vector<std::string>{"list 2 temp", "focus", "normal", "showAt 3", "list 0", "focus",
                                                          "normal", "showAt 4", "list 1", "focus", "normal", "showAt 9"}));
  EXPECT_EQ(add->ReleaseObject(), 1);
  EXPECT_EQ(add->IsWizardVisible(), 0);
}

}  // namespace
