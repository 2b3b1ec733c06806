// The combo's drop window with a stand-in owner element: opening selects the owner's item, keys move and
// pick, Escape and outside presses close without a pick, a press on the frame keeps it open, the list is
// framed by one pixel, and an owner released while the window is open closes it and lets the capture go.
#include <gtest/gtest.h>

#include <vector>

#include "SkinFixture.h"
#include "TradeDropWnd.h"
#include "ui/cursor.h"
#include "win/input.h"
#include "win/message.h"

namespace {

// What a combo does with its drop window: owns it, hears picks, and destroys it when released.
struct Owner : CElementContainer {
  CTradeDropWnd* drop = nullptr;
  std::vector<int> picks;
  int ReleaseObject() override {
    delete drop;
    drop = nullptr;
    return CElementContainer::ReleaseObject();
  }
};

void Picked(CElementContainer* owner, int index) { static_cast<Owner*>(owner)->picks.push_back(index); }

class DropWndTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    owner = Make(new Owner, L"combo", {10, 10, 130, 32}, nullptr);
    owner->drop = new CTradeDropWnd;
    ASSERT_TRUE(owner->drop->CreateDrop());
    owner->drop->SetParentContainer(owner);
    owner->drop->SetDropListSelected(&Picked);
    owner->drop->List().SetDropListColor(RGB(51, 51, 51), RGB(255, 255, 255), RGB(250, 250, 250), RGB(0, 121, 213));
    owner->drop->List().SetSelectColorFontChange(1);
    owner->drop->SetDropListColor(RGB(200, 0, 0));
  }
  void Open(int items, int height, int selection) {
    CTradeDropWnd* d = owner->drop;
    for (int i = 0; i < items; ++i) d->AddString(L"项" + std::to_wstring(i));
    d->SetItemHeight(0, 18);
    d->SetOwnerSelection(selection);
    d->MoveWindow(50, 60, 120, height);
    d->ShowWindow(SW_SHOWNOACTIVATE);
    d->SetCaptureWnd();
    uitest::Pump();
  }
  void Post(UINT m, WPARAM w, int x, int y) {
    ::PostMessage(owner->drop->m_hWnd, m, w, MAKELPARAM(x, y));
    uitest::Pump();
  }
  bool Shown() { return owner->drop && ::IsWindowVisible(owner->drop->m_hWnd); }
  Owner* owner = nullptr;
};

TEST_F(DropWndTest, OpensOnTheOwnersItemKeysMoveAndEnterPicks) {
  Open(10, 182, 3);
  CTradeDropList& list = owner->drop->List();
  EXPECT_EQ(list.GetCurSel(), 3);
  RECT rc;
  list.GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 118) << "one-pixel frame on both sides";
  EXPECT_EQ(uitest::ShownPixel(owner->drop->m_hWnd, 0, 50), RGB(200, 0, 0)) << "the frame";
  uitest::SaveScreen(owner->drop->m_hWnd, "drop_wnd_open");
  Post(WM_KEYDOWN, VK_DOWN, 0, 0);
  Post(WM_KEYDOWN, VK_DOWN, 0, 0);
  Post(WM_KEYDOWN, VK_UP, 0, 0);
  EXPECT_EQ(list.GetCurSel(), 4);
  Post(WM_KEYDOWN, VK_RETURN, 0, 0);
  EXPECT_EQ(owner->picks, std::vector<int>{4});
  EXPECT_FALSE(Shown());
  EXPECT_EQ(list.GetCount(), 0) << "every close empties the list";
}

TEST_F(DropWndTest, EscapeAndOutsidePressesCloseWithoutAPickTheFrameDoesNot) {
  Open(10, 182, 0);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 0, 90);  // the frame
  EXPECT_TRUE(Shown());
  EXPECT_EQ(::GetCapture(), owner->drop->m_hWnd);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, -20, 90);  // outside
  EXPECT_FALSE(Shown());
  Open(10, 182, 0);
  Post(WM_KEYDOWN, VK_ESCAPE, 0, 0);
  EXPECT_FALSE(Shown());
  Open(10, 182, 0);
  // the pointer is where the posted messages say (moves the window system makes follow the real pointer)
  ::SetCursorPos(50 + 30, 60 + 1 + 18 * 6 + 5);
  Post(WM_MOUSEMOVE, 0, 30, 1 + 18 * 6 + 5);
  EXPECT_EQ(owner->drop->List().GetCurSel(), 6);
  Post(WM_LBUTTONUP, 0, 30, 1 + 18 * 6 + 5);
  EXPECT_EQ(owner->picks, std::vector<int>{6}) << "only the release over an item picks";
  Open(25, 182, 24);
  EXPECT_EQ(owner->drop->List().GetBottomIndex(), 24) << "the owner's item near the end is in view";
  Post(WM_KEYDOWN, VK_DOWN, 0, 0);
  EXPECT_EQ(owner->drop->List().GetCurSel(), 24);
}

TEST_F(DropWndTest, AnOwnerReleasedWhileOpenClosesItAndLetsTheCaptureGo) {
  Open(10, 182, 2);
  const HWND wnd = owner->drop->m_hWnd;
  ASSERT_EQ(::GetCapture(), wnd);
  ::PostMessage(wnd, WM_KEYDOWN, VK_RETURN, 0);  // already on its way
  owner->ReleaseObject();
  uitest::Pump();
  EXPECT_FALSE(::IsWindow(wnd));
  EXPECT_NE(::GetCapture(), wnd);
  EXPECT_TRUE(owner->picks.empty());
}

}  // namespace
