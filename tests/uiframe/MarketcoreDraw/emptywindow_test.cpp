// The frame overlay window drawn offscreen: it covers the frame window, paints its colour, swallows
// activation, and its shows and hides nest.
#include <gtest/gtest.h>

#include <filesystem>

#include "DrawFixture.h"
#include "Marketcore/EmptyWindow.h"
#include "gfx/gdi.h"
#include "ui/layered.h"
#include "win/input.h"
#include "win/message.h"
#include "win/paint.h"
#include "win/windowpos.h"

namespace {

void Pump() {
  MSG msg;
  for (int round = 0; round < 5; ++round)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

class EmptyWindowTest : public drawtest::EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    // One frame for the program: the overlay is owned by it and would go with it, as on the original.
    static HWND frame = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = DefWindowProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = L"VzFrameForOverlay";
      RegisterClass(&wc);
      return CreateWindowEx(0, L"VzFrameForOverlay", L"frame", WS_POPUP | WS_VISIBLE, 40, 30, 320, 200, nullptr,
                            nullptr, nullptr, nullptr);
    }();
    frame_ = frame;
    ASSERT_TRUE(frame_);
    SetWindowPos(frame_, nullptr, 40, 30, 320, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    SetActiveWindow(frame_);
    env_->m_hMainFrameWnd = frame_;
    Pump();
  }
  void TearDown() override {
    CEmptyWindow& overlay = CEmptyWindow::GetInstance();
    while (overlay.ShowCount() > 0) overlay.HideWnd();
    EnvironmentTest::TearDown();
  }

  HWND frame_ = nullptr;
};

TEST_F(EmptyWindowTest, CoversTheFrameAndPaintsItsColour) {
  CEmptyWindow& overlay = CEmptyWindow::GetInstance();
  HWND hwnd = overlay.GetSafeHwnd();
  ASSERT_TRUE(hwnd);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetParent(hwnd), frame_);  // owned by the frame

  EXPECT_EQ(overlay.ShowWnd(), hwnd);
  Pump();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  EXPECT_EQ(rc.left, 40);
  EXPECT_EQ(rc.top, 30);
  EXPECT_EQ(rc.right, 360);
  EXPECT_EQ(rc.bottom, 230);
  EXPECT_EQ(SendMessage(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame_), 0), MA_NOACTIVATE);
  EXPECT_EQ(SendMessage(hwnd, WM_ERASEBKGND, 0, 0), TRUE);

  // Its own picture: the overlay colour over the whole client area, corners included.
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  for (POINT p : {POINT{0, 0}, POINT{319, 199}, POINT{160, 100}}) EXPECT_EQ(GetPixel(dc, p.x, p.y), 0x261F1Du);
  ReleaseDC(hwnd, dc);
  // The fixture changed the current folder: the picture goes to the build folder's screens/.
  const auto screens = std::filesystem::path(VZ_BIN_DIR).parent_path() / "screens";
  std::filesystem::create_directories(screens);
  EXPECT_TRUE(pf::ui::SaveWindowPicture(hwnd, (screens / "frame_overlay.png").wstring()));
  EXPECT_TRUE(pf::ui::SaveWindowPicture(frame_, (screens / "frame_under_overlay.png").wstring()));

  // The frame moves: the overlay follows on request.
  SetWindowPos(frame_, nullptr, 100, 80, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  overlay.ResetWndPosition();
  GetWindowRect(hwnd, &rc);
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.right, 300);
}

TEST_F(EmptyWindowTest, ShowsAndHidesNest) {
  CEmptyWindow& overlay = CEmptyWindow::GetInstance();
  HWND hwnd = overlay.GetSafeHwnd();
  overlay.HideWnd();  // without a show: the count stays 0
  EXPECT_EQ(overlay.ShowCount(), 0);
  EXPECT_EQ(overlay.ShowWnd(), hwnd);
  EXPECT_EQ(overlay.ShowWnd(), nullptr);  // already shown
  EXPECT_EQ(overlay.ShowCount(), 2);
  overlay.HideWnd();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  overlay.HideWnd();
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(overlay.ShowCount(), 0);

  env_->m_hMainFrameWnd = nullptr;  // no frame to cover: nothing shown
  EXPECT_EQ(overlay.ShowWnd(), nullptr);
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

}  // namespace
