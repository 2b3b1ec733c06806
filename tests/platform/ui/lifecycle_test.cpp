// Creating, showing, sizing and closing windows: the message sequences the
// window procedure sees, and the widget that follows.
#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "UiTestApp.h"

using namespace uitest;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void TearDown() override { Reset(); }
};

TEST_F(Lifecycle, VisibleTopLevelWindowIsCreatedShownActivatedAndPainted) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{20, 30, 220, 130});
  ASSERT_TRUE(h);
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                             WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE,
                                             WM_SETFOCUS, WM_WINDOWPOSCHANGED}));
  const Seen size = Only({WM_SIZE}, h).front();
  EXPECT_EQ(size.wp, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(size.lp, MAKELPARAM(200, 100));
  EXPECT_EQ(Only({WM_MOVE}, h).front().lp, MAKELPARAM(20, 30));
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);

  QWidget* w = Widget(h);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->geometry(), QRect(20, 30, 200, 100));

  Log().clear();
  Pump();
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_EQ(ShownPixel(h, 5, 5), RGB(255, 255, 255));
}

TEST_F(Lifecycle, VisibleChildIsShownThroughTheShowSequenceAndItsParentsAreTold) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND mid = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{10, 10, 150, 150}, top);
  Pump();
  Log().clear();
  HWND child = CreateWindowEx(0, L"VzUiTest", L"child", WS_CHILD | WS_VISIBLE, 5, 6, 40, 30, mid,
                              reinterpret_cast<HMENU>(9), nullptr, nullptr);  // destroyed with its parent
  ASSERT_TRUE(child);
  // The show step of the child sees itself visible and placed; nothing activates.
  EXPECT_EQ(Messages(nullptr, {WM_NCCREATE, WM_NCCALCSIZE}),
            (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY, WM_PARENTNOTIFY, WM_SHOWWINDOW,
                               WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  const std::vector<Seen> notes = Only({WM_PARENTNOTIFY});
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].hwnd, mid);
  EXPECT_EQ(notes[1].hwnd, top);
  for (const Seen& n : notes) {
    EXPECT_EQ(n.wp, MAKEWPARAM(WM_CREATE, 9));
    EXPECT_EQ(n.lp, reinterpret_cast<LPARAM>(child));
  }
  const Seen show = Only({WM_SHOWWINDOW}, child).front();
  EXPECT_EQ(show.wp, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(Messages(child, {WM_NCCREATE, WM_NCCALCSIZE}),
            (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_TRUE(IsWindowVisible(child));
  ASSERT_TRUE(Widget(child));
  EXPECT_EQ(Widget(child)->geometry(), QRect(5, 6, 40, 30));
  Log().clear();
  Pump();
  EXPECT_EQ(Messages(child), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));

  // A hidden child is not shown; one with WS_EX_NOPARENTNOTIFY tells nobody.
  Log().clear();
  HWND hidden = MakeWindow(WS_CHILD, RECT{0, 0, 10, 10}, top);
  EXPECT_EQ(Messages(nullptr, {WM_NCCREATE, WM_NCCALCSIZE}),
            (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}));
  EXPECT_FALSE(IsWindowVisible(hidden));
  Log().clear();
  MakeWindow(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top, WS_EX_NOPARENTNOTIFY);
  EXPECT_EQ(Messages(nullptr, {WM_NCCREATE, WM_NCCALCSIZE}),
            (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
}

TEST_F(Lifecycle, HiddenWindowsStaySurfacelessUntilShown) {
  HWND h = MakeWindow(WS_POPUP, RECT{0, 0, 50, 50});
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{5, 5, 25, 25}, h);
  EXPECT_EQ(Widget(h), nullptr);
  EXPECT_EQ(Widget(child), nullptr);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  Log().clear();
  EXPECT_FALSE(ShowWindow(h, SW_SHOWNA));
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  ASSERT_TRUE(Widget(h));
  ASSERT_TRUE(Widget(child));
  EXPECT_EQ(Widget(child)->parentWidget(), Widget(h));
  EXPECT_FALSE(Widget(child)->isWindow());  // alien inside the top-level's native window
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetActiveWindow(), nullptr);  // SW_SHOWNA

  Log().clear();
  EXPECT_TRUE(ShowWindow(h, SW_HIDE));
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(Only({WM_SHOWWINDOW}, h).front().wp, static_cast<WPARAM>(FALSE));
  EXPECT_FALSE(Widget(h)->isVisible());
}

TEST_F(Lifecycle, MovingAndSizingSendPositionThenMoveAndSize) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  Pump();
  struct Case {
    RECT to;
    std::vector<UINT> expected;
  } cases[] = {
      {{10, 10, 110, 110}, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {{10, 10, 160, 130}, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {{0, 0, 10, 10}, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
      {{0, 0, 10, 10}, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
  };
  for (const Case& c : cases) {
    Log().clear();
    EXPECT_TRUE(MoveWindow(h, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, TRUE));
    EXPECT_EQ(Messages(h, {WM_GETMINMAXINFO}), c.expected);
    EXPECT_EQ(Widget(h)->geometry(), QRect(c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top));
  }
  // The procedure may change the position on its way.
  SetHandler(h, [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
    if (msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->cx = 77;
    return false;
  });
  SetWindowPos(h, nullptr, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER);
  RECT rc{};
  GetClientRect(h, &rc);
  EXPECT_EQ(rc.right, 77);
  EXPECT_EQ(Widget(h)->width(), 77);
}

TEST_F(Lifecycle, MinMaxInfoClampsTheSize) {
  HWND h = MakeWindow(WS_POPUP | WS_THICKFRAME, RECT{0, 0, 100, 100});
  SetHandler(h, [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
    if (msg != WM_GETMINMAXINFO) return false;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
    mmi->ptMinTrackSize = {50, 60};
    mmi->ptMaxTrackSize = {400, 300};
    return true;
  });
  MoveWindow(h, 0, 0, 10, 10, TRUE);
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right - rc.left, 50);
  EXPECT_EQ(rc.bottom - rc.top, 60);
  MoveWindow(h, 0, 0, 1000, 1000, TRUE);
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right - rc.left, 400);
  EXPECT_EQ(rc.bottom - rc.top, 300);
}

TEST_F(Lifecycle, CloseFromTheWindowSystemEndsInDestroy) {
  HWND h = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, h);
  Pump();
  Log().clear();
  QWidget* w = Widget(h);
  ASSERT_TRUE(w);
  w->close();  // the window system's close button
  Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(Messages(nullptr, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY}));
  EXPECT_EQ(Log()[Log().size() - 1].hwnd, h);  // the parent's WM_NCDESTROY comes last
  EXPECT_EQ(Widget(h), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(Lifecycle, ProcedureMayRefuseToClose) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40});
  SetHandler(h, [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    *r = 0;
    return msg == WM_CLOSE;
  });
  PostMessage(h, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(IsWindow(h));
  EXPECT_TRUE(Widget(h)->isVisible());
}

TEST_F(Lifecycle, ProcedureMayDestroyItsWindowWhileQtDeliversToIt) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 60});
  Pump();
  SetHandler(h, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_NCHITTEST) return false;
    DestroyWindow(w);  // from inside the widget's own mouse event
    *r = HTCLIENT;
    return true;
  });
  QPointer<QWidget> widget = Widget(h);
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(10, 10));
  Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_TRUE(widget.isNull());  // deleted once Qt was done with it
}

TEST_F(Lifecycle, ZeroSizeWindowsNeverPaintAndStillHandOutDCs) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 0, 0});
  ASSERT_TRUE(h);
  Pump();
  EXPECT_TRUE(Only({WM_PAINT}, h).empty());
  HDC dc = GetDC(h);
  EXPECT_TRUE(dc);
  EXPECT_EQ(ReleaseDC(h, dc), 1);
  EXPECT_EQ(ReleaseDC(h, dc), 0);  // the second release fails
  MoveWindow(h, 0, 0, 30, 20, TRUE);
  Pump();
  EXPECT_EQ(Only({WM_PAINT}, h).size(), 1u);
}

TEST_F(Lifecycle, MaximizeAndRestoreComeBackToTheNormalPlace) {
  HWND h = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 110, 110});
  Log().clear();
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  ASSERT_FALSE(Only({WM_SIZE}, h).empty());
  EXPECT_EQ(Only({WM_SIZE}, h).back().wp, static_cast<WPARAM>(SIZE_MAXIMIZED));
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.right, 110);
}

// The frame the window system draws stays on the screen when maximized, whichever way the window
// gets there, and restoring brings back the normal place.
TEST_F(Lifecycle, MaximizedFramedWindowFillsTheWorkAreaWithItsFrameOnTheScreen) {
  const RECT normal{40, 50, 340, 250};
  const struct {
    const char* name;
    std::vector<int> shows;  // from hidden
    bool pumpBetween;
  } cases[] = {{"shown, then maximized", {SW_SHOW, SW_MAXIMIZE}, true},
               {"shown maximized", {SW_SHOWMAXIMIZED}, true},
               {"shown minimized, then maximized", {SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED}, true},
               // The system's report of the first state comes after the second was asked.
               {"shown minimized and maximized at once", {SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = MakeWindow(WS_OVERLAPPEDWINDOW, normal);
    for (int show : c.shows) {
      ShowWindow(h, show);
      if (c.pumpBetween) Pump();
    }
    Pump();
    ASSERT_TRUE(IsZoomed(h));
    QWidget* w = Widget(h);
    ASSERT_TRUE(w);
    const QRect work = w->screen()->availableGeometry();
    ASSERT_NE(w->frameGeometry(), w->geometry());  // the platform draws a frame
    EXPECT_EQ(w->frameGeometry(), work);
    RECT rc{};
    GetWindowRect(h, &rc);
    EXPECT_EQ(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), w->geometry());
    const std::vector<Seen> sizes = Only({WM_SIZE}, h);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wp, static_cast<WPARAM>(SIZE_MAXIMIZED));
    EXPECT_EQ(sizes.back().lp, MAKELPARAM(w->width(), w->height()));
    SaveScreen(h, "maximized_framed");

    ShowWindow(h, SW_RESTORE);
    Pump();
    EXPECT_FALSE(IsZoomed(h));
    GetWindowRect(h, &rc);
    EXPECT_EQ(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), QRect(40, 50, 300, 200));
    EXPECT_EQ(w->geometry(), QRect(40, 50, 300, 200));
    DestroyWindow(h);
    Log().clear();
  }
}

TEST_F(Lifecycle, ExtendedStylesBecomeWindowFlags) {
  struct Case {
    DWORD style, ex;
    Qt::WindowFlags want, notWanted;
  } cases[] = {
      {WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, Qt::WindowStaysOnTopHint | Qt::Tool | Qt::FramelessWindowHint, {}},
      {WS_OVERLAPPEDWINDOW, 0, Qt::Window, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint},
      {WS_POPUP, WS_EX_NOACTIVATE, Qt::WindowDoesNotAcceptFocus, {}},
  };
  for (const Case& c : cases) {
    HWND h = MakeWindow(c.style | WS_VISIBLE, RECT{0, 0, 30, 30}, nullptr, c.ex);
    const Qt::WindowFlags f = Widget(h)->windowFlags();
    EXPECT_EQ(f & c.want, c.want) << c.ex;
    EXPECT_FALSE(f & c.notWanted) << c.ex;
  }
  // Topmost later, through the z-order.
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 30, 30});
  SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(Widget(h)->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(Widget(h)->isVisible());
}

TEST_F(Lifecycle, TreeAndZOrderFollowTheWindowManager) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, top);
  HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{25, 25, 75, 75}, top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);  // the newest child is on top
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{30, 30}), b);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{30, 30}), a);
  // Qt stacks the widgets the same way: the topmost child is found first.
  EXPECT_EQ(Widget(top)->childAt(30, 30), Widget(a));
  POINT p{1, 2};
  ClientToScreen(b, &p);
  EXPECT_EQ(p.x, 26);
  EXPECT_EQ(p.y, 27);
  EXPECT_TRUE(IsChild(top, b));
  EXPECT_EQ(SetParent(b, nullptr), top);
  EXPECT_FALSE(IsChild(top, b));
  EXPECT_TRUE(Widget(b)->isWindow());
}

}  // namespace
