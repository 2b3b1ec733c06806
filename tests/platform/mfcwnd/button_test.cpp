// The push button control: a click is a press and a release over the button, reported once to the
// parent; a font is kept; an owner-drawn button is drawn by its own DrawItem through reflection, with
// the pressed state in the record.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/gdi.h"
#include "mfc/button.h"

namespace {

class Parent : public CWnd {
 public:
  int clicks = 0;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && LOWORD(w) == 7) ++clicks;
    return CWnd::WindowProc(m, w, l);
  }
};

class Drawn : public CButton {
 public:
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(dis->CtlID, 7u);
    EXPECT_EQ(dis->rcItem.right, 80);
    states.push_back(dis->itemState & (ODS_SELECTED | ODS_DISABLED));
  }
};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0)); }
  void TearDown() override { parent.DestroyWindow(); }
  static void Mouse(CWnd& b, UINT m, int x, int y) { b.SendMessage(m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); }
  Parent parent;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOverTheButton) {
  CButton b;
  ASSERT_TRUE(b.Create(L"OK", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &parent, 7));
  const struct {
    int upX;
    int clicks;
  } cases[] = {{5, 1}, {200, 0}};
  for (const auto& c : cases) {
    parent.clicks = 0;
    Mouse(b, WM_LBUTTONDOWN, 5, 5);
    EXPECT_TRUE(b.GetState() & BST_PUSHED);
    Mouse(b, WM_MOUSEMOVE, c.upX, 5);
    EXPECT_EQ((b.GetState() & BST_PUSHED) != 0, c.clicks == 1);
    Mouse(b, WM_LBUTTONUP, c.upX, 5);
    EXPECT_FALSE(b.GetState() & BST_PUSHED);
    EXPECT_EQ(parent.clicks, c.clicks) << c.upX;
  }
  Mouse(b, WM_LBUTTONUP, 5, 5);  // a release without a press
  EXPECT_EQ(parent.clicks, 0);
  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  b.SetFont(font);
  EXPECT_EQ(reinterpret_cast<HFONT>(b.SendMessage(WM_GETFONT)), font);
}

TEST_F(ButtonTest, OwnerDrawnButtonsDrawThemselvesWithTheirState) {
  Drawn b;
  ASSERT_TRUE(b.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &parent, 7));
  b.UpdateWindow();
  Mouse(b, WM_LBUTTONDOWN, 5, 5);
  b.UpdateWindow();
  Mouse(b, WM_LBUTTONUP, 5, 5);
  b.EnableWindow(FALSE);
  b.UpdateWindow();
  ASSERT_GE(b.states.size(), 3u);
  EXPECT_EQ(b.states.front(), 0u);
  EXPECT_EQ(b.states[b.states.size() - 2], static_cast<UINT>(ODS_SELECTED));
  EXPECT_EQ(b.states.back(), static_cast<UINT>(ODS_DISABLED));
  EXPECT_EQ(parent.clicks, 1);
}

}  // namespace
