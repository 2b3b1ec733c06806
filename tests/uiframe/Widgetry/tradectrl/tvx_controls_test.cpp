// The base-family list and header: a key reaches both the control and the main view; a captured mouse
// message from outside the control returns the keyboard to the main window, one from inside does not.
// The library's application object answers as the class library's defaults do.
#include <gtest/gtest.h>

#include <vector>

#include "GlobalEnv.h"
#include "TVXControls.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "WidgetryApp.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

namespace {

TEST(TVXControls, KeysReachTheMainViewAndOutsideMouseReturnsTheFocus) {
  CComPtr<CGlobalEnv> env = wtest::Environment();
  ASSERT_TRUE(env);
  CWidgetryApp app;
  EXPECT_TRUE(app.InitInstance());
  HWND mainWnd = uitest::MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  HWND view = uitest::MakeWindow(WS_CHILD | WS_VISIBLE, {0, 0, 400, 40}, mainWnd);
  std::vector<WPARAM> viewKeys;
  uitest::SetHandler(view, [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN) viewKeys.push_back(w);
    return false;
  });
  const HWND oldView = env->m_hMainViewWnd;
  env->m_hMainViewWnd = view;
  CWnd* main = CWnd::FromHandle(mainWnd);
  CWinThread* thread = AfxGetThread();
  ASSERT_NE(thread, nullptr);
  CWnd* oldMain = thread->m_pMainWnd;
  thread->m_pMainWnd = main;
  {
    CTVXListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, {10, 50, 300, 250}, main, 7));
    list.InsertColumn(0, L"合约", 0, 100);
    for (int i = 0; i < 5; ++i) list.InsertItem(i, L"r" + std::to_wstring(i));
    EXPECT_EQ(list.SetParam(nullptr), 1);
    EXPECT_EQ(list.PostContainerMessage(0, WM_USER, 0, 0), 1) << "even for element id 0";

    list.SetFocus();
    ::PostMessage(list.m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
    uitest::Pump();
    EXPECT_EQ(list.GetNextSelected(-1), 0) << "the list handles its key";
    EXPECT_EQ(viewKeys, (std::vector<WPARAM>{VK_DOWN})) << "and the main view gets it too";

    struct Case {
      POINT cursor;
      bool focusReturns;
    } cases[] = {{{100, 100}, false}, {{390, 290}, true}};
    for (const Case& c : cases) {
      list.SetFocus();
      uitest::Pump();
      ::SetCursorPos(c.cursor.x, c.cursor.y);
      ::PostMessage(list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
      uitest::Pump();
      EXPECT_EQ(::GetFocus() == mainWnd, c.focusReturns) << c.cursor.x;
    }
    CTVXHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE, {10, 10, 200, 30}, main, 8));
    ::PostMessage(header.m_hWnd, WM_KEYUP, VK_F1, 1);
    uitest::Pump();
    header.DestroyWindow();
  }
  thread->m_pMainWnd = oldMain;
  env->m_hMainViewWnd = oldView;
  app.ExitInstance();
  uitest::Reset();
}

}  // namespace
