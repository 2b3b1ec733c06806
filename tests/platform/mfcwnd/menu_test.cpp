// Menus: the entry table behind HMENU, CMenu's handle map, and
// TrackPopupMenu driven by keys and clicks: the chosen id returned or posted
// as WM_COMMAND, owner-drawn entries measured through the owner's CMenu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mfc/menu.h"
#include "mfc/wnd.h"
#include "ui/screen.h"

namespace {

#ifndef ERROR_INVALID_MENU_HANDLE
#define ERROR_INVALID_MENU_HANDLE 1401L
#endif

TEST(MenuData, EntriesStatesAndSubmenus) {
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(sub, MF_STRING, 30, L"Deep"));
  HMENU m = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(m, MF_STRING, 1, L"Open\tCtrl+O"));
  ASSERT_TRUE(AppendMenu(m, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"More"));
  ASSERT_TRUE(AppendMenu(m, MF_STRING | MF_GRAYED, 2, L"Close"));
  EXPECT_EQ(GetMenuItemCount(m), 4);
  struct Case {
    int pos;
    UINT id;
    HMENU sub;
  } positions[] = {{0, 1, nullptr}, {1, 0, nullptr}, {2, static_cast<UINT>(-1), sub}, {3, 2, nullptr}, {4, static_cast<UINT>(-1), nullptr}};
  for (const Case& c : positions) {
    EXPECT_EQ(GetMenuItemID(m, c.pos), c.id) << c.pos;
    EXPECT_EQ(GetSubMenu(m, c.pos), c.sub) << c.pos;
  }
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(m, 30, MF_BYCOMMAND), MF_STRING);  // by command: submenus are searched
  EXPECT_EQ(GetMenuState(m, 2, MF_BYPOSITION), (1u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(m, 99, MF_BYCOMMAND), static_cast<UINT>(-1));
  wchar_t buf[8];
  EXPECT_EQ(GetMenuString(m, 1, buf, 8, MF_BYCOMMAND), 7);  // cut to the buffer
  EXPECT_STREQ(buf, L"Open\tCt");
  EXPECT_EQ(GetMenuString(m, 1, nullptr, 0, MF_BYCOMMAND), 11);
  EXPECT_EQ(CheckMenuItem(m, 30, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(m, 30, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(m, 2, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND), MF_ENABLED);

  ASSERT_TRUE(ModifyMenu(m, 0, MF_BYPOSITION | MF_STRING, 5, L"Renamed"));
  EXPECT_EQ(GetMenuItemID(m, 0), 5u);
  ASSERT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_STRING, 6, L"First"));
  ASSERT_TRUE(InsertMenu(m, 99, MF_BYPOSITION | MF_STRING, 7, L"Last"));  // past the end: appended
  EXPECT_EQ(GetMenuItemID(m, 0), 6u);
  EXPECT_EQ(GetMenuItemID(m, 5), 7u);
  ASSERT_TRUE(RemoveMenu(m, 3, MF_BYPOSITION));  // the submenu entry: the submenu lives on
  EXPECT_TRUE(IsMenu(sub));
  ASSERT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Back"));
  ASSERT_TRUE(DestroyMenu(m));  // takes its submenus
  EXPECT_FALSE(IsMenu(sub));

  SetLastError(0);
  EXPECT_FALSE(AppendMenu(m, MF_STRING, 1, L"x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(GetMenuItemCount(m), -1);
  EXPECT_FALSE(DestroyMenu(m));
}

TEST(MenuData, DeleteMenuTakesTheSubmenu) {
  HMENU sub = CreatePopupMenu();
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");
  EXPECT_TRUE(DeleteMenu(m, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Gone"));  // a dead submenu is refused
  DestroyMenu(m);
}

TEST(MenuObject, HandleMapAndOwnership) {
  HMENU h;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    h = menu.m_hMenu;
    EXPECT_EQ(CMenu::FromHandle(h), &menu);
    menu.AppendMenu(MF_STRING, 9, L"\u5220\u9664");
    CString text;
    EXPECT_EQ(menu.GetMenuString(9, text, MF_BYCOMMAND), 2);
    EXPECT_EQ(text, CString(L"\u5220\u9664"));
    CMenu other;
    EXPECT_FALSE(other.Attach(h));  // one object per menu
  }
  EXPECT_FALSE(IsMenu(h));  // the object took its menu with it

  HMENU loose = CreatePopupMenu();
  CMenu* temp = CMenu::FromHandle(loose);
  EXPECT_EQ(temp->m_hMenu, loose);
  EXPECT_EQ(CMenu::FromHandlePermanent(loose), nullptr);
  CMenu::DeleteTempMap();
  EXPECT_TRUE(IsMenu(loose));  // temporary objects never destroy the menu
  CMenu attached;
  ASSERT_TRUE(attached.Attach(loose));
  EXPECT_EQ(attached.Detach(), loose);
  DestroyMenu(loose);
}

// The owner: records commands and drives the menu when it idles.
class COwnerWnd : public CWnd {
 public:
  std::string log;
  std::vector<std::function<void(HWND popup)>> onIdle;  // one step per idle time
  size_t step = 0;
  int idleCalls = 0;
  int initPopups = 0;

 protected:
  void OnCommandRange(UINT id) { log += "command" + std::to_string(id) + ";"; }
  LRESULT OnEnterIdle(WPARAM why, LPARAM popup) {
    ++idleCalls;
    EXPECT_EQ(why, static_cast<WPARAM>(MSGF_MENU));
    if (step < onIdle.size()) onIdle[step++](reinterpret_cast<HWND>(popup));
    return 0;
  }
  void OnInitMenuPopup(CMenu*, UINT, BOOL) { ++initPopups; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
  ON_COMMAND_RANGE(1, 100, OnCommandRange)
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

struct Tracking : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 30, L"Deep");
    menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, L"Open");
    AppendMenu(menu, MF_STRING, 2, L"\u4fdd\u5b58");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING | MF_GRAYED, 3, L"Close");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"More");
  }
  void TearDown() override { DestroyMenu(menu); }
  void PostKeys(std::initializer_list<WPARAM> keys) {
    for (WPARAM k : keys) owner.PostMessage(WM_KEYDOWN, k, 1);
  }
  COwnerWnd owner;
  HMENU menu = nullptr;
  HMENU sub = nullptr;
};

TEST_F(Tracking, KeysChooseOrDismiss) {
  struct Case {
    std::initializer_list<WPARAM> keys;
    UINT result;
  } cases[] = {
      {{VK_DOWN, VK_RETURN}, 1},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, 2},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},  // past the separator to a grayed entry: not chosen
      {{VK_UP, VK_RETURN, VK_DOWN, VK_RETURN}, 30},             // Enter opens the submenu
      {{VK_UP, VK_RIGHT, VK_LEFT, VK_ESCAPE}, 0},               // Left closes the submenu, Esc the menu
      {{VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_UP, VK_RETURN}, 2},  // Esc closes only the submenu
      {{VK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    PostKeys(c.keys);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 50, 60, 0, owner.m_hWnd, nullptr), static_cast<BOOL>(c.result));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));  // the menu took every key
    EXPECT_EQ(owner.log, "");  // TPM_RETURNCMD: no WM_COMMAND
  }
}

TEST_F(Tracking, TheChoiceIsPostedAsCommand) {
  PostKeys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 50, 60, 0, owner.m_hWnd, nullptr));
  EXPECT_EQ(owner.initPopups, 1);
  EXPECT_EQ(owner.log, "");  // posted, not sent
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(owner.log, "command2;");
  PostKeys({VK_ESCAPE});
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 50, 60, 0, owner.m_hWnd, nullptr));  // dismissed is no failure
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(owner.log, "command2;");
}

TEST_F(Tracking, ClicksOnThePopupAndOutsideIt) {
  CRect popupRect;
  owner.onIdle = {
      [&](HWND popup) {
        ::GetWindowRect(popup, &popupRect);
        ::PostMessage(popup, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
        ::PostMessage(popup, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));  // the first entry
      },
  };
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner.m_hWnd, nullptr), 1);
  EXPECT_EQ(popupRect.TopLeft(), CPoint(50, 60));
  EXPECT_GT(popupRect.Height(), 4 * 20);

  owner.step = 0;
  owner.onIdle = {[&](HWND) { owner.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 250)); }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner.m_hWnd, nullptr), 0);

  owner.step = 0;  // the right button chooses only with TPM_RIGHTBUTTON
  owner.onIdle = {[&](HWND popup) { ::PostMessage(popup, WM_RBUTTONUP, 0, MAKELPARAM(10, 5)); },
                  [&](HWND) { owner.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1); }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner.m_hWnd, nullptr), 0);
  owner.step = 0;
  owner.onIdle = {[&](HWND popup) { ::PostMessage(popup, WM_RBUTTONUP, 0, MAKELPARAM(10, 5)); }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 50, 60, 0, owner.m_hWnd, nullptr), 1);

  owner.step = 0;  // the popup windows are gone afterwards
  HWND seen = nullptr;
  owner.onIdle = {[&](HWND popup) {
    seen = popup;
    owner.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  }};
  TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner.m_hWnd, nullptr);
  EXPECT_NE(seen, nullptr);
  EXPECT_FALSE(::IsWindow(seen));
}

// The frame's menus are owned by a hidden child receiver window that takes
// the command (as the frame controls' message receiver does).
TEST_F(Tracking, AHiddenChildOwnerGetsTheCommand) {
  COwnerWnd receiver;
  ASSERT_TRUE(receiver.Create(nullptr, L"{receiver}", WS_CHILD, CRect(0, 0, 0, 0), &owner, 50001));
  receiver.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
  receiver.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 200, 100, 0, receiver.m_hWnd, nullptr));
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(receiver.log, "command1;");
  EXPECT_EQ(owner.log, "");
}

TEST_F(Tracking, PointingAtASubmenuEntryOpensIt) {
  // the fifth entry ("More") lies below four others; its submenu opens beside it
  int moreY = 0;
  HWND subWindow = nullptr;
  owner.onIdle = {[&](HWND popup) {
                    CRect rc;
                    ::GetWindowRect(popup, &rc);
                    moreY = rc.Height() - 2 - 5;  // inside the last entry, above the border
                    ::PostMessage(popup, WM_MOUSEMOVE, 0, MAKELPARAM(10, moreY));
                  },
                  [&](HWND popup) {
                    subWindow = popup;  // the deepest level is the submenu now
                    ::PostMessage(popup, WM_LBUTTONUP, 0, MAKELPARAM(10, 8));
                  }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner.m_hWnd, nullptr), 30);
  EXPECT_NE(subWindow, nullptr);
  EXPECT_EQ(owner.initPopups, 2);  // the menu and the submenu
}

TEST_F(Tracking, PopupsStayOnTheWorkArea) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  CRect top, nested;
  owner.onIdle = {[&](HWND popup) {
                    ::GetWindowRect(popup, &top);
                    PostKeys({VK_UP, VK_RIGHT});  // open "More" beside it
                  },
                  [&](HWND popup) {
                    ::GetWindowRect(popup, &nested);
                    PostKeys({VK_ESCAPE, VK_ESCAPE});
                  }};
  TrackPopupMenu(menu, TPM_RETURNCMD, work.right - 5, work.bottom - 5, 0, owner.m_hWnd, nullptr);
  // no room right or below: it opens to the left of and above the point
  EXPECT_EQ(top.BottomRight(), CPoint(work.right - 5, work.bottom - 5));
  // the submenu goes to the left of its parent
  EXPECT_EQ(nested.right, top.left);
  EXPECT_GE(nested.top, work.top);
  EXPECT_LE(nested.bottom, work.bottom);
}

TEST_F(Tracking, BadCallsFail) {
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0, 0, 0, owner.m_hWnd, nullptr));
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr));
  // a second menu while one is tracked
  BOOL nested = TRUE;
  owner.onIdle = {[&](HWND) {
    nested = TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner.m_hWnd, nullptr);
    EndMenu();
  }};
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner.m_hWnd, nullptr), 0);
  EXPECT_FALSE(nested);
}

// Owner-drawn entries: the owner's WM_MEASUREITEM reaches the CMenu that owns
// the entry's menu, found from the menu being tracked.
class COwnerDrawMenu : public CMenu {
 public:
  std::vector<UINT> measured;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
    measured.push_back(mis->itemID);
    mis->itemWidth = 150;
    mis->itemHeight = 30 + static_cast<UINT>(mis->itemData);
  }
};

TEST_F(Tracking, OwnerDrawnEntriesAreMeasuredByTheirMenuObject) {
  COwnerDrawMenu top, nested;
  ASSERT_TRUE(top.CreatePopupMenu());
  ASSERT_TRUE(nested.CreatePopupMenu());
  nested.AppendMenu(MF_OWNERDRAW, 41, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(1)));
  top.AppendMenu(MF_OWNERDRAW, 40, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(2)));
  top.AppendMenu(MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(nested.m_hMenu), nullptr);
  CRect popupRect;
  owner.onIdle = {[&](HWND popup) {
                    ::GetWindowRect(popup, &popupRect);
                    owner.PostMessage(WM_KEYDOWN, VK_UP, 1);
                    owner.PostMessage(WM_KEYDOWN, VK_RIGHT, 1);
                  },
                  [&](HWND) {
                    owner.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
                    owner.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
                  }};
  EXPECT_EQ(top.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 41);
  // the submenu entry is known by its handle; the nested one by its own menu object
  EXPECT_EQ(top.measured, (std::vector<UINT>{40, static_cast<UINT>(reinterpret_cast<UINT_PTR>(nested.m_hMenu))}));
  EXPECT_EQ(nested.measured, std::vector<UINT>{41});
  EXPECT_EQ(popupRect.Height(), 32 + 30 + 4);  // the measured heights plus the border
  EXPECT_EQ(popupRect.Width(), 150 + 4);
  top.DestroyMenu();  // takes the nested menu; its object lets go
  nested.Detach();
}

}  // namespace
