// Mouse and keyboard input from Qt's events (QTest) and from posted
// messages, as the window procedure sees them.
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "UiTestApp.h"

using namespace uitest;

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    top = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{100, 50, 300, 250}, nullptr, 0, true);
    child = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{20, 20, 80, 80}, top, 0, true);
    Pump();
    Log().clear();
  }
  void TearDown() override { Reset(); }
  HWND top = nullptr;
  HWND child = nullptr;
};

constexpr std::initializer_list<UINT> kButtons = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                                  WM_RBUTTONUP, WM_MOUSEMOVE};

TEST_F(Input, MouseMoveIsHitTestedGivenACursorAndQueuedInClientCoordinates) {
  QTest::mouseMove(Widget(top), QPoint(10, 15));
  Pump();
  EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}));
  const auto seen = Log();
  EXPECT_EQ(seen[0].lp, MAKELPARAM(110, 65));  // screen coordinates for the hit test
  EXPECT_EQ(seen[1].lp, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(seen[2].lp, MAKELPARAM(10, 15));
  EXPECT_EQ(seen[2].wp, 0u);
}

TEST_F(Input, ClicksInTheChildGoToTheChild) {
  QTest::mouseClick(Widget(top), Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
  Pump();
  const auto clicks = Only({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].hwnd, child);
  EXPECT_EQ(clicks[0].lp, MAKELPARAM(10, 20));
  EXPECT_EQ(clicks[0].wp, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(clicks[1].wp, static_cast<WPARAM>(MK_SHIFT));
  // WM_SETCURSOR goes before the press; the default asks the parent first.
  const auto order = Messages(nullptr, {WM_NCHITTEST});
  EXPECT_EQ(order.front(), static_cast<UINT>(WM_SETCURSOR));
}

TEST_F(Input, QtEventsAndPostedMessagesReachTheProcedureAlike) {
  QTest::mousePress(Widget(top), Qt::RightButton, {}, QPoint(150, 120));
  QTest::mouseRelease(Widget(top), Qt::RightButton, {}, QPoint(150, 120));
  Pump();
  const auto fromQt = Only({WM_RBUTTONDOWN, WM_RBUTTONUP});
  Log().clear();
  PostMessage(top, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 120));
  PostMessage(top, WM_RBUTTONUP, 0, MAKELPARAM(150, 120));
  Pump();
  const auto posted = Only({WM_RBUTTONDOWN, WM_RBUTTONUP});
  ASSERT_EQ(fromQt.size(), 2u);
  ASSERT_EQ(posted.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(fromQt[i].hwnd, posted[i].hwnd);
    EXPECT_EQ(fromQt[i].msg, posted[i].msg);
    EXPECT_EQ(fromQt[i].wp, posted[i].wp);
    EXPECT_EQ(fromQt[i].lp, posted[i].lp);
  }
}

TEST_F(Input, DoubleClicksNeedTheClassStyle) {
  HWND plain = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{100, 100, 150, 150}, top);
  struct Case {
    QPoint at;
    HWND expectedWindow;
    UINT expectedSecond;
  } cases[] = {{QPoint(30, 30), child, WM_LBUTTONDBLCLK}, {QPoint(120, 120), plain, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    Log().clear();
    // What the window system delivers: a click, then the second press as a double click, then its release.
    QTest::mouseClick(Widget(top), Qt::LeftButton, {}, c.at);
    QTest::mouseDClick(Widget(top), Qt::LeftButton, {}, c.at);
    QTest::mouseRelease(Widget(top), Qt::LeftButton, {}, c.at);
    Pump();
    std::vector<UINT> seen;
    for (const Seen& s : Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})) {
      EXPECT_EQ(s.hwnd, c.expectedWindow);
      seen.push_back(s.msg);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.expectedSecond, WM_LBUTTONUP}));
  }
}

TEST_F(Input, CaptureTakesEveryMouseMessageInItsOwnCoordinates) {
  EXPECT_EQ(SetCapture(child), nullptr);
  EXPECT_EQ(GetCapture(), child);
  QTest::mouseMove(Widget(top), QPoint(150, 5));  // outside the child
  Pump();
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE}));  // no hit test, no cursor question under capture
  EXPECT_EQ(Log()[0].hwnd, child);
  EXPECT_EQ(Log()[0].lp, MAKELPARAM(130, static_cast<WORD>(-15)));
  Log().clear();
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(Messages(child), (std::vector<UINT>{WM_CAPTURECHANGED}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, MouseLeaveComesOnceAfterTracking) {
  QTest::mouseMove(Widget(top), QPoint(30, 30));
  Pump();
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, child, 0};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Log().clear();
  QTest::mouseMove(Widget(top), QPoint(31, 31));  // still inside: nothing
  QTest::mouseMove(Widget(top), QPoint(150, 150));  // into the parent
  QTest::mouseMove(Widget(top), QPoint(30, 30));    // and back: tracking has ended
  QTest::mouseMove(Widget(top), QPoint(150, 150));
  Pump();
  EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
  EXPECT_EQ(Only({WM_MOUSELEAVE}).front().hwnd, child);
  // Tracking a window the mouse is not over leaves at once.
  Log().clear();
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Pump();
  EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(Input, MouseHoverComesOnceAfterTheMouseRests) {
  QTest::mousePress(Widget(top), Qt::LeftButton, {}, QPoint(40, 45));
  QTest::mouseRelease(Widget(top), Qt::LeftButton, {}, QPoint(40, 45));
  Pump();
  TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER, child, 20};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  QMouseEvent move(QEvent::MouseMove, QPointF(41, 45), QPointF(141, 95), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Widget(top), &move);
  Log().clear();
  for (int i = 0; i < 6000 && Only({WM_MOUSEHOVER}).empty(); ++i) {  // a minute at most
    QTest::qWait(10);
    Pump();
  }
  const auto hovers = Only({WM_MOUSEHOVER});
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_EQ(hovers[0].hwnd, child);
  EXPECT_EQ(hovers[0].lp, MAKELPARAM(21, 25));
  QTest::qWait(50);
  Pump();
  EXPECT_EQ(Only({WM_MOUSEHOVER}).size(), 1u);  // tracking ended with it
}

TEST_F(Input, WheelCarriesDeltaAndScreenCoordinatesAndBubblesToTheParent) {
  QWheelEvent wheel(QPointF(30, 30), QPointF(130, 80), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(Widget(child), &wheel);
  Pump();
  const auto wheels = Only({WM_MOUSEWHEEL});
  ASSERT_EQ(wheels.size(), 2u);  // the child's default hands it to the parent
  EXPECT_EQ(wheels[0].hwnd, child);
  EXPECT_EQ(wheels[1].hwnd, top);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wp), WHEEL_DELTA);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(wheels[0].wp), MK_CONTROL);
  EXPECT_EQ(wheels[0].lp, MAKELPARAM(130, 80));
}

TEST_F(Input, KeysGoToTheFocusWithCharactersAfterTheDown) {
  SetFocus(child);
  Log().clear();
  QTest::keyClick(Widget(top), Qt::Key_A);
  Pump();
  const auto keys = Only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  ASSERT_EQ(keys.size(), 3u);
  for (const Seen& s : keys) EXPECT_EQ(s.hwnd, child);
  EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(keys[0].wp, static_cast<WPARAM>('A'));
  EXPECT_EQ(keys[0].lp & 0xFFFF, 1);            // repeat count
  EXPECT_EQ(keys[0].lp & (1 << 30), 0);         // was up before
  EXPECT_EQ(keys[1].msg, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(keys[1].wp, static_cast<WPARAM>('a'));
  EXPECT_EQ(keys[2].msg, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(static_cast<DWORD>(keys[2].lp) & 0xC0000000u, 0xC0000000u);  // was down, going up
}

TEST_F(Input, KeyTableAndFlags) {
  SetFocus(top);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    UINT msg;
    WPARAM vk;
    bool extended;
    std::vector<WPARAM> chars;
  } cases[] = {
      {Qt::Key_Return, {}, WM_KEYDOWN, VK_RETURN, false, {'\r'}},
      {Qt::Key_Escape, {}, WM_KEYDOWN, VK_ESCAPE, false, {0x1B}},
      {Qt::Key_Left, {}, WM_KEYDOWN, VK_LEFT, true, {}},
      {Qt::Key_Delete, {}, WM_KEYDOWN, VK_DELETE, true, {}},
      {Qt::Key_F5, {}, WM_KEYDOWN, VK_F1 + 4, false, {}},
      {Qt::Key_5, Qt::KeypadModifier, WM_KEYDOWN, VK_NUMPAD0 + 5, false, {'5'}},
      {Qt::Key_X, Qt::AltModifier, WM_SYSKEYDOWN, 'X', false, {}},
      {Qt::Key_PageDown, {}, WM_KEYDOWN, VK_NEXT, true, {}},
  };
  for (const Case& c : cases) {
    Log().clear();
    QTest::keyPress(Widget(top), c.key, c.mods);
    Pump();
    const auto downs = Only({WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_FALSE(downs.empty()) << c.key;
    const Seen& d = downs.back();
    EXPECT_EQ(d.msg, c.msg) << c.key;
    EXPECT_EQ(d.wp, c.vk) << c.key;
    EXPECT_EQ((d.lp >> 24) & 1, c.extended ? 1 : 0) << c.key;
    std::vector<WPARAM> chars;
    for (const Seen& s : Only({WM_CHAR})) chars.push_back(s.wp);
    if (c.mods != Qt::AltModifier) {
      EXPECT_EQ(chars, c.chars) << c.key;
    }
    QTest::keyRelease(Widget(top), c.key, c.mods);
    Pump();
  }
}

TEST_F(Input, AutoRepeatSetsThePreviousStateBitAndGetKeyStateFollowsTheQueue) {
  SetFocus(top);
  SHORT stateInDown = 0, stateInUp = 0;
  SetHandler(top, [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_KEYDOWN) stateInDown = GetKeyState(VK_SHIFT);
    if (msg == WM_KEYUP) stateInUp = GetKeyState(VK_SHIFT);
    return false;
  });
  QKeyEvent first(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(Widget(top), &first);
  QApplication::sendEvent(Widget(top), &again);
  QApplication::sendEvent(Widget(top), &up);
  Pump();
  const auto keys = Only({WM_KEYDOWN, WM_KEYUP});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].lp & (1 << 30), 0);
  EXPECT_NE(keys[1].lp & (1 << 30), 0);  // a repeat: the key was already down
  EXPECT_EQ(keys[2].msg, static_cast<UINT>(WM_KEYUP));
  EXPECT_LT(stateInDown, 0);  // down while the downs are handled, though Qt delivered all three first
  EXPECT_GE(stateInUp, 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Input, DisabledWindowsTakeNoInput) {
  EnableWindow(top, FALSE);
  QTest::mouseClick(Widget(top), Qt::LeftButton, {}, QPoint(150, 150));
  QTest::keyClick(Widget(top), Qt::Key_A);
  Pump();
  EXPECT_TRUE(Only(kButtons).empty());
  EXPECT_TRUE(Only({WM_KEYDOWN, WM_CHAR}).empty());
  EnableWindow(top, TRUE);
}

TEST_F(Input, CaptionAndBordersAnswerTheHitTest) {
  HWND frame = MakeWindow(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, RECT{400, 400, 500, 500});
  SetHandler(frame, [](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
    if (msg != WM_NCHITTEST) return false;
    *r = DefWindowProc(h, msg, wp, lp);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(h, &p);
    if (*r == HTCLIENT && p.y < 20) *r = HTCAPTION;  // a drawn caption
    return true;
  });
  Pump();
  struct Case {
    QPoint at;
    UINT msg;
    WPARAM hit;
  } cases[] = {{QPoint(50, 10), WM_NCLBUTTONDOWN, HTCAPTION},
               {QPoint(1, 50), WM_NCLBUTTONDOWN, HTLEFT},
               {QPoint(98, 98), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT},
               {QPoint(50, 50), WM_LBUTTONDOWN, MK_LBUTTON}};
  for (const Case& c : cases) {
    Log().clear();
    QTest::mousePress(Widget(frame), Qt::LeftButton, {}, c.at);
    QTest::mouseRelease(Widget(frame), Qt::LeftButton, {}, c.at);
    Pump();
    const auto downs = Only({WM_NCLBUTTONDOWN, WM_LBUTTONDOWN}, frame);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].msg, c.msg);
    EXPECT_EQ(downs[0].wp, c.hit);
  }
}

}  // namespace
