// Kit windows end to end: notifications from posted input, focus and Tab,
// control timers on the test clock, modal runs, hit-testing and lifetimes.
#include <gtest/gtest.h>

#include "DuiTestApp.h"
#include "win/clock.h"
#include "win/paint.h"
#include "win/timer.h"
#include "win/windowpos.h"

using namespace DuiLib;
using duitest::TestWindow;

namespace {

const char* kButtons = R"(<Window size="300,100" caption="0,0,0,30">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Label name="title" height="30" text="title"/>
    <HorizontalLayout name="row" height="40">
      <Button name="a" width="100"/><Button name="b" width="100"/><Button name="c" width="100"/>
    </HorizontalLayout>
    <Control/>
  </VerticalLayout></Window>)";

std::vector<std::string> Only(const std::vector<std::string>& notes, std::initializer_list<const char*> types) {
  std::vector<std::string> out;
  for (const auto& n : notes)
    for (const char* t : types)
      if (n.rfind(std::string(t) + ":", 0) == 0) out.push_back(n);
  return out;
}

TEST(Window, SizeComesFromTheSkinAndWindowInitComesOnceAfterTheFirstLayout) {
  auto* w = new TestWindow(kButtons);
  w->deleteOnFinal = true;
  int finals = 0;
  w->finalCounter = &finals;
  HWND h = w->Open(0, 0);
  ASSERT_TRUE(h);
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_EQ(rc.bottom - rc.top, 100);
  EXPECT_EQ(w->initWindowCalls, 1);
  SetWindowPos(h, nullptr, 0, 0, 320, 120, SWP_NOMOVE | SWP_NOZORDER);
  duitest::Pump();
  InvalidateRect(h, nullptr, FALSE);
  duitest::Pump();
  EXPECT_EQ(Only(w->notes, {"windowinit"}), std::vector<std::string>{"windowinit:root"});
  EXPECT_FALSE(Only(w->notes, {"windowsize"}).empty());
  EXPECT_EQ(w->Find(L"c")->GetPos().right, 300);  // laid out again at the new size
  DestroyWindow(h);
  EXPECT_EQ(finals, 1);
}

TEST(Window, ClickNeedsPressAndReleaseOnTheSameButtonAndHoverComesInOrder) {
  TestWindow w(kButtons);
  HWND h = w.Open(300, 100);
  ASSERT_TRUE(h);
  duitest::MouseMove(h, 50, 50);   // a
  duitest::MouseMove(h, 150, 50);  // b
  duitest::MouseDown(h, 150, 50);
  duitest::MouseUp(h, 250, 50);  // released over c
  duitest::Click(h, 250, 50);
  PostMessage(h, WM_MOUSELEAVE, 0, 0);
  duitest::Pump();
  EXPECT_EQ(Only(w.notes, {"mouseenter", "mouseleave", "click"}),
            (std::vector<std::string>{"mouseenter:a", "mouseleave:a", "mouseenter:b", "mouseleave:b",
                                      "mouseenter:c", "click:c", "mouseleave:c"}));
  DestroyWindow(h);
}

TEST(Window, OneSelectChangedPerGroupChange) {
  TestWindow w(R"(<Window><HorizontalLayout>
      <Option name="o1" group="g" width="50"/><Option name="o2" group="g" width="50"/>
      <Option name="o3" group="g" width="50"/><CheckBox name="chk" width="50"/></HorizontalLayout></Window>)");
  HWND h = w.Open(200, 40);
  ASSERT_TRUE(h);
  duitest::Click(h, 25, 20);
  duitest::Click(h, 75, 20);
  duitest::Click(h, 75, 20);  // already chosen: nothing changes
  duitest::Click(h, 175, 20);
  duitest::Click(h, 175, 20);
  EXPECT_EQ(Only(w.notes, {"selectchanged"}),
            (std::vector<std::string>{"selectchanged:o1", "selectchanged:o2", "selectchanged:chk",
                                      "selectchanged:chk"}));
  EXPECT_FALSE(static_cast<COptionUI*>(w.Find(L"o1"))->IsSelected());
  EXPECT_TRUE(static_cast<COptionUI*>(w.Find(L"o2"))->IsSelected());
  EXPECT_FALSE(static_cast<CCheckBoxUI*>(w.Find(L"chk"))->GetCheck());
  DestroyWindow(h);
}

TEST(Window, TabMovesFocusInTreeOrderWithKillBeforeSet) {
  TestWindow w(kButtons);
  HWND h = w.Open(300, 100);
  ASSERT_TRUE(h);
  SetFocus(h);
  duitest::Key(h, VK_TAB);
  duitest::Key(h, VK_TAB);
  duitest::Key(h, VK_TAB);
  duitest::Key(h, VK_TAB);  // wraps
  EXPECT_EQ(Only(w.notes, {"setfocus", "killfocus"}),
            (std::vector<std::string>{"setfocus:a", "killfocus:a", "setfocus:b", "killfocus:b", "setfocus:c",
                                      "killfocus:c", "setfocus:a"}));
  duitest::Key(h, VK_SPACE);  // the focused button clicks
  EXPECT_EQ(Only(w.notes, {"click"}), std::vector<std::string>{"click:a"});
  DestroyWindow(h);
}

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::SetClock(&clock); }
  void TearDown() override { pf::SetClock(nullptr); }
  void Advance(int ms, int step = 10) {
    for (int t = 0; t < ms; t += step) {
      clock.Advance(ULONGLONG(step));
      duitest::Pump();
    }
  }
  pf::ManualClock clock{1000};
};

TEST_F(ClockTest, PressContinueRepeatsWhileHeldAfterTheDelay) {
  TestWindow w(R"(<Window><HorizontalLayout><Button name="plus" presscontinue="true"/></HorizontalLayout></Window>)");
  HWND h = w.Open(100, 40);
  ASSERT_TRUE(h);
  duitest::MouseDown(h, 50, 20);
  Advance(450);
  EXPECT_TRUE(Only(w.notes, {"presscontinue"}).empty());
  Advance(300);  // 750 ms held: ticks at 500, 600, 700
  EXPECT_EQ(Only(w.notes, {"presscontinue"}).size(), 3u);
  duitest::MouseUp(h, 50, 20);
  Advance(500);
  EXPECT_EQ(Only(w.notes, {"presscontinue"}).size(), 3u);
  EXPECT_EQ(Only(w.notes, {"click"}), std::vector<std::string>{"click:plus"});
  DestroyWindow(h);
}

TEST_F(ClockTest, ControlTimersDieWithTheirControlAndLeaveWindowTimersAlone) {
  TestWindow w(R"(<Window><VerticalLayout name="root"><Control name="t1"/><Control name="t2"/></VerticalLayout></Window>)");
  HWND h = w.Open(100, 100);
  ASSERT_TRUE(h);
  auto* root = static_cast<CContainerUI*>(w.Find(L"root"));
  CControlUI* t1 = w.Find(L"t1");
  CControlUI* t2 = w.Find(L"t2");
  int t1Ticks = 0, t2Ticks = 0, windowTicks = 0;
  t1->OnEvent([&](TEventUI& e) { if (e.Type == UIEVENT_TIMER && e.wParam == 1) ++t1Ticks; return true; });
  t2->OnEvent([&](TEventUI& e) { if (e.Type == UIEVENT_TIMER && e.wParam == 1) ++t2Ticks; return true; });
  ASSERT_TRUE(t1->SetTimer(1, 100));
  ASSERT_TRUE(t2->SetTimer(1, 100));  // the same id on another control is another timer
  // The window's own timer with an id of its own keeps going beside them.
  struct Counter : IMessageFilterUI {
    int* ticks;
    LRESULT MessageHandler(UINT msg, WPARAM wp, LPARAM, bool& handled) override {
      if (msg == WM_TIMER && wp == 1) {
        ++*ticks;
        handled = true;
      }
      return 0;
    }
  } counter;
  counter.ticks = &windowTicks;
  w.Pm().AddMessageFilter(&counter);
  ASSERT_TRUE(SetTimer(h, 1, 100, nullptr));
  Advance(250);
  EXPECT_EQ(t1Ticks, 2);
  EXPECT_EQ(t2Ticks, 2);
  EXPECT_EQ(windowTicks, 2);
  root->Remove(t1);
  Advance(300);
  EXPECT_EQ(t1Ticks, 2);
  EXPECT_EQ(t2Ticks, 5);
  EXPECT_EQ(windowTicks, 5);
  KillTimer(h, 1);
  w.Pm().RemoveMessageFilter(&counter);
  DestroyWindow(h);
}

TEST(Window, ShowModalReturnsTheCloseCodeWithTheOwnerDisabledMeanwhile) {
  for (bool selfDeleting : {false, true}) {
    SCOPED_TRACE(selfDeleting);
    TestWindow owner(kButtons);
    HWND ho = owner.Open(300, 100);
    ASSERT_TRUE(ho);
    auto* modal = new TestWindow(kButtons);
    int finals = 0;
    modal->finalCounter = &finals;
    modal->deleteOnFinal = selfDeleting;
    HWND hm = modal->Create(ho, L"modal", WS_POPUP, 0, 0, 0, 0, 0);
    ASSERT_TRUE(hm);
    bool ownerWasDisabled = false;
    modal->onKey = [&](WPARAM key) -> LRESULT {
      if (key != VK_ESCAPE) return FALSE;
      ownerWasDisabled = !IsWindowEnabled(ho);
      modal->Close(7);
      return TRUE;
    };
    PostMessage(hm, WM_KEYDOWN, VK_ESCAPE, 1);
    const UINT code = modal->ShowModal();
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(ho));
    EXPECT_FALSE(IsWindow(hm));
    duitest::Pump();
    EXPECT_EQ(finals, 1);
    if (!selfDeleting) delete modal;
    DestroyWindow(ho);
  }
}

// A key the window leaves alone reaches its key handling once, though the loop offered it first.
TEST(Window, ModalLoopOffersAWindowsOwnKeysOnce) {
  TestWindow modal(kButtons);
  HWND hm = modal.Create(nullptr, L"modal", WS_POPUP, 0, 0, 0, 0, 0);
  ASSERT_TRUE(hm);
  std::vector<WPARAM> keys;
  modal.onKey = [&](WPARAM key) -> LRESULT {
    keys.push_back(key);
    if (key == VK_ESCAPE) modal.Close(3);
    return key == VK_ESCAPE;
  };
  PostMessage(hm, WM_KEYDOWN, VK_RETURN, 1);
  PostMessage(hm, WM_KEYDOWN, VK_RETURN, 1);
  PostMessage(hm, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(modal.ShowModal(), 3u);
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_RETURN, VK_RETURN, VK_ESCAPE}));
}

TEST(Window, ModalLoopEndsWhenTheOwnerGoes) {
  auto* owner = new TestWindow(kButtons);
  HWND ho = owner->Open(300, 100);
  TestWindow modal(kButtons);
  HWND hm = modal.Create(ho, L"modal", WS_POPUP, 0, 0, 0, 0, 0);
  ASSERT_TRUE(hm);
  PostMessage(ho, WM_CLOSE, 0, 0);  // closing the owner destroys the window it owns
  EXPECT_EQ(modal.ShowModal(), 0u);
  EXPECT_FALSE(IsWindow(hm));
  EXPECT_FALSE(IsWindow(ho));
  delete owner;
}

TEST(Window, HandlersMayDeleteTheSenderOrTheWholeWindow) {
  // The click handler removes the button that raised it: deleted after the message.
  {
    TestWindow w(kButtons);
    HWND h = w.Open(300, 100);
    w.onNotify = [&](TNotifyUI& m) {
      if (m.sType == DUI_MSGTYPE_CLICK) static_cast<CContainerUI*>(w.Find(L"row"))->Remove(m.pSender);
    };
    duitest::Click(h, 50, 50);
    duitest::Pump();
    EXPECT_EQ(w.Find(L"a"), nullptr);
    duitest::Click(h, 50, 50);  // b moved under the mouse after the re-layout
    EXPECT_EQ(Only(w.notes, {"click"}), (std::vector<std::string>{"click:a", "click:b"}));
    DestroyWindow(h);
  }
  // The click handler destroys the window, which deletes itself.
  {
    auto* w = new TestWindow(kButtons);
    w->deleteOnFinal = true;
    int finals = 0;
    w->finalCounter = &finals;
    HWND h = w->Open(300, 100);
    w->onNotify = [h](TNotifyUI& m) {
      if (m.sType == DUI_MSGTYPE_CLICK) DestroyWindow(h);
    };
    duitest::Click(h, 150, 50);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(finals, 1);
  }
}

TEST(Window, WheelContextMenuTooltipAndAsyncNotifications) {
  TestWindow w(R"(<Window><HorizontalLayout>
      <VerticalLayout name="list" width="100" vscrollbar="true" scrollstepsize="10">
        <Control height="80"/><Control height="80"/></VerticalLayout>
      <Button name="tip" width="100" tooltip="说明" menu="true"/></HorizontalLayout></Window>)");
  HWND h = w.Open(200, 100, nullptr, 0, 0);
  ASSERT_TRUE(h);
  auto* list = static_cast<CContainerUI*>(w.Find(L"list"));
  // The wheel goes to the control under the pointer (screen coordinates), and on to its parent, as a line
  // step in the low word, the delta in the high word; the key state is left out of wParam.
  std::vector<WPARAM> wheels;
  list->GetItemAt(0)->OnEvent([&](TEventUI& e) {
    if (e.Type == UIEVENT_SCROLLWHEEL) wheels.push_back(e.wParam);
    return true;
  });
  const struct {
    short delta;
    WORD line;
    int pos;
  } turns[] = {{-WHEEL_DELTA, SB_LINEDOWN, 10}, {-WHEEL_DELTA, SB_LINEDOWN, 20}, {WHEEL_DELTA, SB_LINEUP, 10}};
  for (const auto& t : turns) {
    wheels.clear();
    PostMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WORD(t.delta)), MAKELPARAM(50, 50));
    duitest::Pump();
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(LOWORD(wheels[0]), t.line) << t.delta;
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0]), t.delta);
    EXPECT_EQ(list->GetScrollPos().cy, t.pos) << t.delta;
  }
  // A step without a delta (as a derived control may hand one on) scrolls by its low word alone.
  TEventUI down;
  down.Type = UIEVENT_SCROLLWHEEL;
  down.wParam = SB_LINEDOWN;
  list->DoEvent(down);
  EXPECT_EQ(list->GetScrollPos().cy, 20);
  // Context menu on a control that asks for one.
  PostMessage(h, WM_CONTEXTMENU, WPARAM(h), MAKELPARAM(150, 50));
  duitest::Pump();
  EXPECT_EQ(Only(w.notes, {"menu"}), std::vector<std::string>{"menu:tip"});
  // The hover time passed over a control with a tooltip.
  duitest::MouseMove(h, 150, 50);
  PostMessage(h, WM_MOUSEHOVER, 0, MAKELPARAM(150, 50));
  duitest::Pump();
  EXPECT_EQ(w.Pm().GetToolTipText(), CDuiString(L"说明"));
  duitest::MouseMove(h, 50, 50);
  EXPECT_TRUE(w.Pm().GetToolTipText().IsEmpty());
  // Asynchronous notifications wait for the message being handled.
  std::vector<std::string> order;
  w.onNotify = [&](TNotifyUI& m) {
    if (m.sType == DUI_MSGTYPE_CLICK) {
      w.Pm().SendNotify(m.pSender, L"later", 0, 0, true);
      order.push_back("click done");
    } else if (m.sType == L"later") {
      order.push_back("later");
    }
  };
  duitest::Click(h, 150, 50);
  EXPECT_EQ(order, (std::vector<std::string>{"click done", "later"}));
  DestroyWindow(h);
}

TEST(Window, SeparatorDragResizesAndReportsDragFinish) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    TestWindow w(std::string(R"(<Window><HorizontalLayout>
        <HorizontalLayout name="side" width="100" sepwidth="4" minwidth="60" bkcolor="#FFDDDDDD" sepimm=")") +
                 (immediate ? "true" : "false") + R"("/><Control/></HorizontalLayout></Window>)");
    HWND h = w.Open(300, 60);
    ASSERT_TRUE(h);
    duitest::MouseDown(h, 98, 30);
    PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 30));
    PostMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));  // below the minimum: ignored
    duitest::Pump();
    duitest::MouseUp(h, 128, 30);
    EXPECT_EQ(w.Find(L"side")->GetFixedWidth(), 130);
    EXPECT_EQ(w.Find(L"side")->GetPos().right, 130);
    EXPECT_EQ(Only(w.notes, {"dragfinish"}), std::vector<std::string>{"dragfinish:side"});
    DestroyWindow(h);
  }
}

TEST(Window, HoverRepaintsOnlyTheControlsThatChanged) {
  TestWindow w(kButtons);
  HWND h = w.Open(300, 100);
  ASSERT_TRUE(h);
  pf::MouseOver(h);
  SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  UpdateWindow(h);
  SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(150, 50));  // from a to b
  RECT dirty{};
  GetUpdateRect(h, &dirty, FALSE);
  const RECT a = w.Find(L"a")->GetPos(), b = w.Find(L"b")->GetPos();
  EXPECT_EQ(dirty.left, a.left);
  EXPECT_EQ(dirty.right, b.right);
  EXPECT_EQ(dirty.top, a.top);
  EXPECT_EQ(dirty.bottom, a.bottom);
  DestroyWindow(h);
}

// A plain layout with a hover colour shows it while the pointer is over any of its children; the part of
// the layout no child covers is repainted as the pointer moves from row to row.
TEST(Window, LayoutHoverColourCoversItsChildren) {
  TestWindow w(R"(<Window size="200,100"><VerticalLayout bkcolor="#FFFFFFFF">
      <HorizontalLayout name="r1" height="40" inset="20,0,0,0" hotbkcolor="#FF2060A0"><Label text="one"/></HorizontalLayout>
      <HorizontalLayout name="r2" height="40" inset="20,0,0,0" hotbkcolor="#FF2060A0"><Label text="two"/></HorizontalLayout>
      <Control/></VerticalLayout></Window>)");
  HWND h = w.Open(200, 100);
  ASSERT_TRUE(h);
  const COLORREF hot = RGB(0x20, 0x60, 0xA0), plain = RGB(0xFF, 0xFF, 0xFF);
  EXPECT_EQ(static_cast<CContainerUI*>(w.Find(L"r1"))->GetHotBkColor(), 0xFF2060A0u);
  EXPECT_EQ(duitest::Pixel(h, 5, 20), plain);
  duitest::MouseMove(h, 100, 20);
  EXPECT_EQ(duitest::Pixel(h, 5, 20), hot);
  EXPECT_EQ(duitest::Pixel(h, 5, 60), plain);
  duitest::MouseMove(h, 100, 60);
  EXPECT_EQ(duitest::Pixel(h, 5, 20), plain);
  EXPECT_EQ(duitest::Pixel(h, 5, 60), hot);
  duitest::MouseMove(h, 100, 90);
  EXPECT_EQ(duitest::Pixel(h, 5, 60), plain);
  DestroyWindow(h);
}

TEST(Window, CaptionSizeBoxAndMinimumSize) {
  TestWindow w(R"(<Window size="300,100" caption="0,0,0,30" sizebox="4,4,4,4" mininfo="200,80"><VerticalLayout>
      <HorizontalLayout height="30"><Label name="t"/><Button name="x" width="30"/></HorizontalLayout>
      <Control/></VerticalLayout></Window>)");
  HWND h = w.Open(300, 100, nullptr, 100, 100);
  ASSERT_TRUE(h);
  struct Case {
    int x, y;
    LRESULT hit;
  };
  MINMAXINFO info{};
  SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 80);
  for (const Case& c : {Case{100, 15, HTCAPTION}, Case{285, 15, HTCLIENT}, Case{100, 60, HTCLIENT},
                        Case{1, 50, HTLEFT}, Case{298, 98, HTBOTTOMRIGHT}, Case{150, 1, HTTOP}}) {
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(100 + c.x, 100 + c.y)), c.hit) << c.x << "," << c.y;
  }
  DestroyWindow(h);
}

TEST(Window, CenterWindowCentresOnTheOwner) {
  TestWindow owner(R"(<Window size="400,300"><Control/></Window>)");
  HWND ho = owner.Open(10, 10, nullptr, 200, 100);
  TestWindow child(R"(<Window size="100,50"><Control/></Window>)");
  HWND hc = child.Create(ho, L"c", WS_POPUP, 0, 0, 0, 0, 0);  // sized by its skin
  ASSERT_TRUE(hc);
  child.CenterWindow();
  RECT rc{};
  GetWindowRect(hc, &rc);
  EXPECT_EQ(rc.left, 200 + (400 - 100) / 2);
  EXPECT_EQ(rc.top, 100 + (300 - 50) / 2);
  EXPECT_EQ(rc.right - rc.left, 100);
  DestroyWindow(hc);
  DestroyWindow(ho);
}

}  // namespace
