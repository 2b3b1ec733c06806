#include <gtest/gtest.h>

#include <string>

#include "BaseWindows.h"
#include "MainPage.h"
#include "ui/cursor.h"
#include "win/clock.h"

namespace {

class CKeyedWnd : public CTVXWnd {
 public:
  std::vector<UINT> keys;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_KEYDOWN) keys.push_back(static_cast<UINT>(w));
    return CTVXWnd::WindowProc(m, w, l);
  }
};

class CReturningDialog : public CTVXDialog {
 public:
  void Leave(int value) { SetReturnUserData(base::Any(value)); }
};

class BaseWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    ASSERT_TRUE(page.Open());
    page.env->m_pCommandCenter = new wtest::CommandRecorder;
  }
  void TearDown() override {
    page.env->m_pCommandCenter.Release();
    page.Close();
    pf::SetClock(nullptr);
  }
  pf::ManualClock clock{5000};
  wtest::MainPage page;
};

TEST_F(BaseWindowsTest, KeysReachTheWindowAndThePagesElements) {
  wtest::Probe* e = page.Make(L"focus", {0, 0, 100, 100});
  e->RegisterMessage(WM_KEYDOWN);
  e->SetFocus();
  CKeyedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"keyed", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  ::SendMessage(wnd.m_hWnd, WM_KEYDOWN, 'K', 0);
  page.Pump();
  EXPECT_EQ(wnd.keys, (std::vector<UINT>{'K'}));
  EXPECT_EQ(e->seen, (std::vector<std::string>{"key 75"}));
  EXPECT_EQ(wnd.PostContainerMessage(0, WM_USER, 1, 2), 1);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
  EXPECT_EQ(wnd.PostContainerMessage(e->GetID(), 2000, 1, 2), 1);
  page.Pump();
  EXPECT_EQ(e->seen.back(), "user 2000 1 2");
  wnd.DestroyWindow();
}

TEST_F(BaseWindowsTest, CapturedMouseFromOutsideAFrameReturnsTheFocusToTheMainWindow) {
  CRuntimeClass* cls = RUNTIME_CLASS(CTVXFrameWnd);
  auto* frame = static_cast<CTVXFrameWnd*>(cls->CreateObject());
  ASSERT_TRUE(frame->Create(nullptr, L"tool", WS_POPUP | WS_VISIBLE, CRect(600, 400, 700, 500)));
  frame->SetFocus();
  ::SetCursorPos(650, 450);
  ::SendMessage(frame->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), frame->m_hWnd);  // inside: nothing happens
  ::SetCursorPos(10, 10);
  ::SendMessage(frame->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), page.main->m_hWnd);
  frame->DestroyWindow();
}

TEST_F(BaseWindowsTest, DialogCarriesUserDataAndIndependentReturnCopies) {
  CReturningDialog dialog;
  EXPECT_TRUE(dialog.GetReturnUserData().IsEmpty());
  dialog.SetUserData(L"in");
  EXPECT_EQ(dialog.GetUserData(), CString(L"in"));
  dialog.Leave(42);
  base::Any first = dialog.GetReturnUserData();
  first = base::Any(7);
  ASSERT_NE(dialog.GetReturnUserData().Get<int>(), nullptr);
  EXPECT_EQ(*dialog.GetReturnUserData().Get<int>(), 42);
  EXPECT_EQ(dialog.SetParam(nullptr), 1);

  wtest::Probe* e = page.Make(L"target", {0, 0, 10, 10});
  e->RegisterMessage(WM_ELEMENT_BROADCAST);
  EXPECT_EQ(dialog.PostMessageW(e->GetID(), 2000, 3, 4), 1);
  EXPECT_EQ(dialog.SendBroadcaseCommand(21, 22), 1);
  page.Pump();
  EXPECT_EQ(e->seen, (std::vector<std::string>{"bcast 21 22", "user 2000 3 4"}));
}

TEST_F(BaseWindowsTest, RunTimeClassesCarryTheirNames) {
  const struct {
    CRuntimeClass* cls;
    const char* name;
  } classes[] = {{RUNTIME_CLASS(CBaseWnd), "CBaseWnd"},
                 {RUNTIME_CLASS(CTVXWnd), "CTVXWnd"},
                 {RUNTIME_CLASS(CTVXDialog), "CTVXDialog"},
                 {RUNTIME_CLASS(CTVXFrameWnd), "CTVXFrameWnd"}};
  for (const auto& c : classes) EXPECT_STREQ(c.cls->m_lpszClassName, c.name);
  EXPECT_NE(RUNTIME_CLASS(CTVXFrameWnd)->m_pfnCreateObject, nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CTVXDialog)->m_pfnCreateObject, nullptr);
}

}  // namespace
