// Shadow frames from the factory: their rectangle around the owner as it moves and resizes, the sizing
// zones (10-pixel corners, 7-pixel edges) and the resize commands they post, nothing when maximised.
#include <gtest/gtest.h>

#include <vector>

#include "../../../uiframe/src/Popbench/DlgShadow.h"
#include "PopbenchFixture.h"

namespace {

std::vector<WPARAM> g_commands;
LRESULT OwnerProc(HWND h, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_SYSCOMMAND) {
    g_commands.push_back(w);
    return 0;
  }
  return DefWindowProc(h, message, w, l);
}

class ShadowTest : public popbenchtest::PopbenchTest {
 protected:
  void SetUp() override {
    popbenchtest::PopbenchTest::SetUp();
    if (HasFatalFailure()) return;
    dialog_ = frametest::TestWindow(L"PopbenchShadowOwner", OwnerProc, WS_POPUP | WS_THICKFRAME, 400, 300);
    ASSERT_TRUE(dialog_);
    SetWindowPos(dialog_, nullptr, 100, 120, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
    g_commands.clear();
  }
  void TearDown() override {
    if (factory_) factory_->DestroyModelessDialog(101, 0);
    if (dialog_) DestroyWindow(dialog_);
    popbenchtest::PopbenchTest::TearDown();
  }
  static RECT Grown(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    InflateRect(&r, kShadowBand, kShadowBand);
    return r;
  }
  HWND dialog_ = nullptr;
};

TEST_F(ShadowTest, TheFrameSurroundsItsOwnerThroughMovesAndSizes) {
  CDialog* shadow = ShowShadowAround(factory_, 101, dialog_);
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(dynamic_cast<CDlgShadow*>(shadow), nullptr);
  EXPECT_EQ(factory_->FindModelessDialog(101, 0), shadow) << "cached under its id";
  EXPECT_EQ(GetWindow(shadow->GetSafeHwnd(), GW_OWNER), dialog_);
  EXPECT_TRUE(IsWindowVisible(shadow->GetSafeHwnd()));
  const struct {
    int x, y, w, h;
  } steps[] = {{100, 120, 400, 300}, {250, 60, 400, 300}, {250, 60, 640, 200}, {0, 0, 120, 90}};
  for (const auto& s : steps) {
    SetWindowPos(dialog_, nullptr, s.x, s.y, s.w, s.h, SWP_NOZORDER);
    EXPECT_EQ(ShowShadowAround(factory_, 101, dialog_), shadow) << "the same frame follows";
    RECT got{};
    GetWindowRect(shadow->GetSafeHwnd(), &got);
    const RECT want = Grown(dialog_);
    EXPECT_TRUE(EqualRect(&got, &want)) << s.x << "," << s.y << " " << s.w << "x" << s.h << ": " << got.left << ","
                                        << got.top << "-" << got.right << "," << got.bottom;
  }
  // Without layered windows the frame stays unrendered and the window is not made layered.
  auto* frame = dynamic_cast<CDlgShadow*>(shadow);
  EXPECT_EQ(frame->Rendered(), (GetWindowLongPtr(shadow->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0);
}

TEST_F(ShadowTest, PressesInTheBandStartTheMatchingResizeOfTheOwner) {
  CDialog* shadow = ShowShadowAround(factory_, 101, dialog_);
  ASSERT_NE(shadow, nullptr);
  const HWND h = shadow->GetSafeHwnd();
  RECT c{};
  GetClientRect(h, &c);
  const struct {
    POINT at;
    ShadowZone zone;
    WPARAM command;
  } cases[] = {
      {{8, 2}, kZoneTopLeft, 0xF004},       {{12, 2}, kZoneTop, 0xF003},
      {{2, c.bottom / 2}, kZoneLeft, 0xF001}, {{c.right - 3, c.bottom / 2}, kZoneRight, 0xF002},
      {{c.right - 9, 3}, kZoneTopRight, 0xF005}, {{3, c.bottom - 9}, kZoneBottomLeft, 0xF007},
      {{c.right - 2, c.bottom - 2}, kZoneBottomRight, 0xF008}, {{c.right / 2, c.bottom - 3}, kZoneBottom, 0xF006},
      {{c.right / 2, c.bottom / 2}, kZoneNone, 0},
  };
  auto* frame = dynamic_cast<CDlgShadow*>(shadow);
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.at.x << "," << k.at.y);
    g_commands.clear();
    PostMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(k.at.x, k.at.y));
    PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(k.at.x, k.at.y));
    PostMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(k.at.x, k.at.y));
    Drain();
    Drain();  // the command the press posts lands behind the first marker
    EXPECT_EQ(frame->Zone(), k.zone);
    if (k.command) {
      ASSERT_EQ(g_commands.size(), 1u);
      EXPECT_EQ(g_commands[0], k.command);
    } else {
      EXPECT_TRUE(g_commands.empty());
    }
  }
  // A maximised owner takes no resize from its frame.
  ShowWindow(dialog_, SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(dialog_));
  g_commands.clear();
  PostMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  Drain();
  Drain();
  EXPECT_EQ(frame->Zone(), kZoneNone);
  EXPECT_TRUE(g_commands.empty());
}

}  // namespace
