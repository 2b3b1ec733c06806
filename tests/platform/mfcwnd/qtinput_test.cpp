// Input from the window system (Qt test events on the widgets) reaching the
// message maps: clicks on a child window object, and Enter/Esc ending a modal
// dialog through the dialog manager.
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mfc/dialog.h"
#include "mfc/frame.h"
#include "ui/qt_seam.h"

namespace {

std::string g_log;

class CClickWnd : public CWnd {
 protected:
  void OnLButtonDown(UINT flags, CPoint p) {
    g_log += "down " + std::to_string(p.x) + "," + std::to_string(p.y) + (flags & MK_LBUTTON ? " L;" : ";");
  }
  void OnLButtonUp(UINT, CPoint p) { g_log += "up " + std::to_string(p.x) + "," + std::to_string(p.y) + ";"; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickWnd, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void Pump() {
  MSG msg;
  for (int i = 0; i < 5; ++i)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
}

TEST(QtInput, ClicksReachTheChildObjectInClientCoordinates) {
  g_log.clear();
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CClickWnd child;
  ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(20, 30, 120, 130), &top, 7));
  Pump();
  QTest::mouseClick(pf::ui::WidgetOf(top.m_hWnd), Qt::LeftButton, {}, QPoint(25, 45));
  Pump();
  EXPECT_EQ(g_log, "down 5,15 L;up 5,15;");
}

class CKeyDialog : public CDialog {
 public:
  explicit CKeyDialog(CWnd* parent) : CDialog(4300, parent) {}
  std::function<void(HWND)> press;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(WM_USER + 3);  // once the loop runs
    return TRUE;
  }
  LRESULT OnPress(WPARAM, LPARAM) {
    press(m_hWnd);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyDialog, CDialog)
  ON_MESSAGE(WM_USER + 3, OnPress)
END_MESSAGE_MAP()

TEST(QtInput, EnterAndEscapeFromTheKeyboardEndTheDialog) {
  PfDialogTemplate t{};
  t.head = DLGTEMPLATE{WS_POPUP | WS_CAPTION | DS_CENTER, 0, 0, 0, 0, 120, 60};
  pf::RegisterDialogTemplate(4300, t);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
  struct Case {
    Qt::Key key;
    INT_PTR result;
  } cases[] = {{Qt::Key_Return, IDOK}, {Qt::Key_Escape, IDCANCEL}};
  for (const Case& c : cases) {
    CKeyDialog dlg(&owner);
    dlg.press = [&](HWND h) { QTest::keyClick(pf::ui::WidgetOf(h), c.key); };
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
  }
}

}  // namespace
