// Notifications a control sends its parent: reflected back to the control's
// own _REFLECT entries first; the parent's entries get what the control
// leaves (or what an _EX entry passes on). Commands whose update handler
// disables them are dropped.
#include <gtest/gtest.h>

#include <string>

#include "mfc/wnd.h"

namespace {

constexpr int kCtrlId = 300;
std::string g_log;

class CChildCtrl : public CWnd {
 protected:
  void OnChange() { g_log += "child-change;"; }
  BOOL OnUpdateEx() {
    g_log += "child-update;";
    return FALSE;  // the parent gets it too
  }
  void OnNotify7(NMHDR* hdr, LRESULT* result) {
    g_log += "child-notify" + std::to_string(hdr->code) + ";";
    *result = 70;
  }
  BOOL OnNotify8(NMHDR*, LRESULT*) {
    g_log += "child-notify8;";
    return FALSE;
  }
  void MeasureItem(LPMEASUREITEMSTRUCT mis) {
    g_log += "child-measure;";
    mis->itemHeight = 31;
  }
  void DrawItem(LPDRAWITEMSTRUCT dis) { g_log += "child-draw" + std::to_string(dis->itemID) + ";"; }
  void VScroll(UINT code, UINT pos) { g_log += "child-vscroll" + std::to_string(code) + "/" + std::to_string(pos) + ";"; }
  // answers its own brush for buttons and leaves the rest to the parent
  HBRUSH CtlColor(CDC* dc, UINT type) {
    g_log += "child-ctlcolor" + std::to_string(type) + ";";
    if (type != CTLCOLOR_BTN) return nullptr;
    dc->SetTextColor(RGB(1, 2, 3));
    return ownBrush;
  }
  DECLARE_MESSAGE_MAP()

 public:
  HBRUSH ownBrush = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
};

BEGIN_MESSAGE_MAP(CChildCtrl, CWnd)
  ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
  ON_CONTROL_REFLECT_EX(EN_UPDATE, OnUpdateEx)
  ON_NOTIFY_REFLECT(7, OnNotify7)
  ON_NOTIFY_REFLECT_EX(8, OnNotify8)
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_VSCROLL_REFLECT()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
 protected:
  void OnChange() { g_log += "parent-change;"; }
  void OnUpdate() { g_log += "parent-update;"; }
  void OnKill() { g_log += "parent-kill;"; }
  void OnNotifyAny(NMHDR* hdr, LRESULT* result) {
    g_log += "parent-notify" + std::to_string(hdr->code) + ";";
    *result = 90;
  }
  void OnMenuCmd() { g_log += "parent-command;"; }
  void OnLocked() { g_log += "parent-locked;"; }
  void OnUpdateLocked(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
  ON_EN_CHANGE(kCtrlId, OnChange)
  ON_EN_UPDATE(kCtrlId, OnUpdate)
  ON_EN_KILLFOCUS(kCtrlId, OnKill)
  ON_NOTIFY(7, kCtrlId, OnNotifyAny)
  ON_NOTIFY(8, kCtrlId, OnNotifyAny)
  ON_NOTIFY(9, kCtrlId, OnNotifyAny)
  ON_COMMAND(100, OnMenuCmd)
  ON_COMMAND(101, OnLocked)
  ON_UPDATE_COMMAND_UI(101, OnUpdateLocked)
END_MESSAGE_MAP()

struct Reflection : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, L"ctrl", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, kCtrlId));
    g_log.clear();
  }
  CParentWnd parent;
  CChildCtrl child;
};

TEST_F(Reflection, ControlNotificationsAreReflectedFirst) {
  struct Case {
    WORD code;
    const char* log;
  } cases[] = {
      {EN_CHANGE, "child-change;"},                  // the control keeps it
      {EN_UPDATE, "child-update;parent-update;"},    // _EX declined: the parent too
      {EN_KILLFOCUS, "parent-kill;"},                // not reflected: the parent's
  };
  for (const Case& c : cases) {
    g_log.clear();
    EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(kCtrlId, c.code), reinterpret_cast<LPARAM>(child.m_hWnd)), 1);
    EXPECT_EQ(g_log, c.log);
  }
}

TEST_F(Reflection, NotifyMessagesAreReflectedFirst) {
  struct Case {
    UINT code;
    const char* log;
    LRESULT result;
  } cases[] = {
      {7, "child-notify7;", 70},
      {8, "child-notify8;parent-notify8;", 90},
      {9, "parent-notify9;", 90},
      {10, "", 0},
  };
  for (const Case& c : cases) {
    g_log.clear();
    NMHDR hdr{child.m_hWnd, kCtrlId, c.code};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kCtrlId, reinterpret_cast<LPARAM>(&hdr)), c.result) << c.code;
    EXPECT_EQ(g_log, c.log);
  }
}

TEST_F(Reflection, OwnerDrawAndScrollMessagesReachTheControl) {
  MEASUREITEMSTRUCT mis{ODT_LISTBOX, kCtrlId, 0, 0, 0, 0};
  parent.SendMessage(WM_MEASUREITEM, kCtrlId, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(mis.itemHeight, 31u);
  DRAWITEMSTRUCT dis{ODT_BUTTON, kCtrlId, 4, ODA_DRAWENTIRE, 0, child.m_hWnd, nullptr, {0, 0, 1, 1}, 0};
  parent.SendMessage(WM_DRAWITEM, kCtrlId, reinterpret_cast<LPARAM>(&dis));
  parent.SendMessage(WM_VSCROLL, MAKEWPARAM(5, 17), reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(g_log, "child-measure;child-draw4;child-vscroll5/17;");
}

TEST_F(Reflection, ControlColoursComeFromTheControlFirst) {
  HDC dc = CreateCompatibleDC(nullptr);
  const LRESULT btn = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(btn), child.ownBrush);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));  // the control set up the parent's DC
  const LRESULT edit = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child.m_hWnd));
  EXPECT_NE(reinterpret_cast<HBRUSH>(edit), child.ownBrush);  // a NULL brush: the parent's default answers
  EXPECT_EQ(g_log, "child-ctlcolor3;child-ctlcolor1;");
  DeleteDC(dc);
}

TEST_F(Reflection, AControlWithoutObjectLeavesItToTheParent) {
  HWND plain = CreateWindowEx(0, AFX_WND, L"plain", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kCtrlId)), nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(kCtrlId, EN_CHANGE), reinterpret_cast<LPARAM>(plain));
  EXPECT_EQ(g_log, "parent-change;");
  DestroyWindow(plain);
}

TEST_F(Reflection, MenuCommandsAndDisabledCommands) {
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0), 1);
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(101, 0), 0), 1);  // taken, but not run
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(102, 0), 0), 0);
  EXPECT_EQ(g_log, "parent-command;");
}

}  // namespace
