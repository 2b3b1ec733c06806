// The unthemed answers of the theme wrapper, the cover window's show count, placement and colour, the cover
// manager, and the blank host dialog that ignores Enter and Escape.
#include "CoverWnd.h"
#include "SkinFixture.h"
#include "VisualStylesXP.h"
#include "ui/layered.h"
#include "win/windowpos.h"

namespace {

TEST(VisualStylesTest, WithoutAThemeServiceEveryCallAnswersUnthemed) {
  CVisualStylesXP& xp = XPStyle();
  EXPECT_FALSE(xp.IsLoaded());
  RECT rc{0, 0, 10, 10};
  EXPECT_EQ(xp.OpenThemeData(nullptr, L"COMBOBOX"), nullptr);
  EXPECT_EQ(xp.GetWindowTheme(nullptr), nullptr);
  EXPECT_EQ(xp.GetThemeSysColorBrush(nullptr, 5), nullptr);
  EXPECT_EQ(xp.DrawThemeBackground(nullptr, nullptr, 6, 1, &rc, nullptr), E_FAIL);
  EXPECT_EQ(xp.CloseThemeData(nullptr), E_FAIL);
  int value = 7;
  EXPECT_EQ(xp.GetThemeInt(nullptr, 1, 1, 1, &value), E_FAIL);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(xp.GetThemeSysColor(nullptr, 5), 0xFFFFFFu);
  EXPECT_FALSE(xp.IsAppThemed());
  EXPECT_FALSE(xp.IsThemeActive());
  EXPECT_FALSE(xp.IsThemePartDefined(nullptr, 1, 1));
  EXPECT_EQ(xp.GetThemeSysSize(nullptr, 1), 0);
  EXPECT_EQ(xp.GetThemeAppProperties(), 0u);
  xp.SetThemeAppProperties(3);
  // A second call goes through the cached stand-in and answers the same.
  EXPECT_EQ(xp.DrawThemeBackground(nullptr, nullptr, 10, 1, &rc, nullptr), E_FAIL);
  EXPECT_FALSE(xp.UseVisualStyles());
  EXPECT_FALSE(CVisualStylesXP().UseVisualStyles());
}

class CoverTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 40, 30, 200, 120, nullptr, nullptr);
    ASSERT_TRUE(::IsWindow(frame.m_hWnd));
    env->m_hMainFrameWnd = frame.m_hWnd;
  }
  void TearDown() override {
    CoverManager::GetInstance()->HideWnd();
    env->m_hMainFrameWnd = nullptr;
    if (frame.m_hWnd) frame.DestroyWindow();
    SkinTest::TearDown();
  }
  static RECT WindowRect(HWND w) {
    RECT rc{};
    ::GetWindowRect(w, &rc);
    return rc;
  }
  CWnd frame;
};

TEST_F(CoverTest, ShowsOnceAndHidesWhenEveryShowWasMatched) {
  CCoverWnd cover(frame.m_hWnd);
  ASSERT_TRUE(::IsWindow(cover.m_hWnd));
  EXPECT_EQ(cover.GetExStyle() & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  EXPECT_FALSE(::IsWindowVisible(cover.m_hWnd));
  cover.HideWnd();  // never shown: the count stays at 0
  EXPECT_EQ(cover.GetShowCount(), 0);

  EXPECT_EQ(cover.ShowWnd(), cover.m_hWnd);
  EXPECT_EQ(cover.ShowWnd(), nullptr);
  EXPECT_EQ(cover.GetShowCount(), 2);
  const RECT shown = WindowRect(cover.m_hWnd);
  EXPECT_EQ(shown.left, 40);
  EXPECT_EQ(shown.top, 30);
  EXPECT_EQ(shown.right, 240);
  EXPECT_EQ(shown.bottom, 150);
  cover.HideWnd();
  EXPECT_TRUE(::IsWindowVisible(cover.m_hWnd));
  cover.HideWnd();
  EXPECT_FALSE(::IsWindowVisible(cover.m_hWnd));
  cover.HideWnd();
  EXPECT_EQ(cover.GetShowCount(), 0);

  // The covered window moved: the cover follows on request.
  ::MoveWindow(frame.m_hWnd, 10, 20, 100, 60, TRUE);
  cover.ShowWnd();
  cover.ResetWndPosition();
  const RECT moved = WindowRect(cover.m_hWnd);
  EXPECT_EQ(moved.left, 10);
  EXPECT_EQ(moved.bottom, 80);
}

TEST_F(CoverTest, PaintsItsDarkColour) {
  CCoverWnd cover;  // over the main frame of the environment
  ASSERT_TRUE(cover.ShowWnd());
  ::UpdateWindow(cover.m_hWnd);
  uitest::Pump();
  uitest::SaveScreen(cover.m_hWnd, "cover_window");
  HDC dc = ::GetDC(cover.m_hWnd);
  EXPECT_EQ(::GetPixel(dc, 5, 5), RGB(29, 31, 38));
  EXPECT_EQ(::GetPixel(dc, 199, 119), RGB(29, 31, 38));
  ::ReleaseDC(cover.m_hWnd, dc);
}

TEST_F(CoverTest, ManagerHoldsTheLastCoverAndDestroysItOnHide) {
  CoverManager* manager = CoverManager::GetInstance();
  manager->HideWnd();  // nothing held: nothing happens
  EXPECT_EQ(manager->GetCover(), nullptr);
  HWND first = manager->ShowWnd(nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ(::GetWindow(first, GW_OWNER), frame.m_hWnd);
  HWND second = manager->ShowWnd(frame.m_hWnd);
  ASSERT_TRUE(second);
  EXPECT_FALSE(::IsWindow(first));  // the earlier cover went with its object
  manager->HideWnd();
  EXPECT_FALSE(::IsWindow(second));
  EXPECT_EQ(manager->GetCover(), nullptr);
}

TEST_F(CoverTest, BlankHostDialogIgnoresEnterAndEscape) {
  CBkDlg dlg;
  ASSERT_TRUE(dlg.Create(&host));
  EXPECT_EQ(::GetParent(dlg.m_hWnd), host.m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
    MSG msg{dlg.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    dlg.PreTranslateMessage(&msg);
    uitest::Pump();
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd)) << key;
  }
  ::SendMessage(dlg.m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_EQ(::SendMessage(dlg.m_hWnd, WM_ERASEBKGND, 0, 0), 1);
  dlg.DestroyWindow();
}

}  // namespace
