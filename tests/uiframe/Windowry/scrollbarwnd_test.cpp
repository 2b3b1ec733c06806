#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GlobalEnv.h"
#include "ScrollbarWnd.h"
#include "SkinPalette.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "win/clock.h"
#include "win/timer.h"

namespace {

constexpr COLORREF kUp = RGB(200, 0, 0), kDown = RGB(0, 0, 200), kSpan = RGB(90, 90, 90), kThumb = RGB(0, 180, 0);
constexpr int kH = 200, kArrow = 14, kSpanH = 4;

// The bar's owner and parent: records what the bar tells it; optionally moves the bar as a list would.
struct Owner : CWnd {
  std::vector<std::pair<WPARAM, LPARAM>> steps;
  int leaves = 0, releases = 0, timers = 0;
  CScrollbarWnd* follow = nullptr;
  int position = 0, page = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_SCROLLBAR_STEP) {
      steps.emplace_back(w, l);
      if (follow && w == 5 && l == 2) follow->UpdateThumbPosition(position += page);
      return 0;
    }
    if (m == WM_SCROLLBAR_LEAVE) return ++leaves, 0;
    if (m == WM_SCROLLBAR_RELEASED) return ++releases, 0;
    if (m == WM_TIMER && w == 77) return ++timers, 0;
    return CWnd::WindowProc(m, w, l);
  }
};

class ScrollbarWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    skin.AddSolid(L"scroll_bar.UpArrow_window_big", kArrow, kArrow, kUp);
    skin.AddSolid(L"scroll_bar.DownArrow_window_big", kArrow, kArrow, kDown);
    skin.AddSolid(L"scroll_bar.VSPAN_window_big", kArrow, kSpanH, kSpan);
    skin.AddSolid(L"scroll_bar.VThumb1_window_big", kArrow, 4, RGB(0, 90, 0));
    skin.AddSolid(L"scroll_bar.VThumb2_window_big", kArrow, 4, kThumb);
    wtest::Environment()->m_pPalette = skin.palette.p;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, kH}, nullptr, 0));
  }
  void TearDown() override {
    bar.DestroyWindow();
    owner.DestroyWindow();
    uitest::Pump();
    wtest::Environment()->m_pPalette = nullptr;
    CScrollbarWnd::m_pUpArrow = CScrollbarWnd::m_pDownArrow = CScrollbarWnd::m_pSpan = nullptr;
    CScrollbarWnd::m_pThumb1 = CScrollbarWnd::m_pThumb2 = nullptr;
    uitest::Reset();
    pf::SetClock(nullptr);
  }
  void MakeBar(int height = kH, bool withOwner = true) {
    bar.InitVScrollBar(0);
    if (withOwner) bar.SetOwner(&owner);
    ASSERT_TRUE(bar.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, kArrow, height}, &owner, 100));
    bar.SetRowNumber(100);
    bar.SetPageSize(20);
    bar.SetThumbLength(30);
    bar.UpdateThumbPosition(0);
    uitest::Pump();
  }
  void Send(UINT m, int x, int y) { ::SendMessage(bar.m_hWnd, m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y)); }
  // Runs the clock forward in 10 ms steps, delivering timers as they fall due.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      clock.Advance(10);
      uitest::Pump();
    }
  }
  int Count(WPARAM w, LPARAM l) const {
    return static_cast<int>(std::count(owner.steps.begin(), owner.steps.end(), std::make_pair(w, l)));
  }

  pf::ManualClock clock{5000};
  wtest::SkinPalette skin;
  Owner owner;
  CScrollbarWnd bar;
};

TEST_F(ScrollbarWndTest, ThumbFollowsThePositionAndDraws) {
  MakeBar();
  EXPECT_EQ(bar.GetArrowHeight(), kArrow) << "taken from the up-arrow bitmap";
  struct Case {
    int rows, page, position, top;
  };
  const Case cases[] = {
      {100, 20, 0, kArrow},
      {100, 20, 79, kArrow + 79 * (kH - 2 * kArrow - 30) / 81},
      {100, 20, 80, kH - 30 - kArrow},
      {100, 20, 95, kH - 30 - kArrow},
      {10, 20, 0, kArrow},  // fewer rows than a page
      {10, 20, 5, kH - 30 - kArrow},
  };
  for (const Case& c : cases) {
    bar.SetRowNumber(c.rows);
    bar.SetPageSize(c.page);
    bar.UpdateThumbPosition(c.position);
    EXPECT_EQ(bar.GetThumbTop(), c.top) << c.rows << " " << c.page << " " << c.position;
  }
  bar.SetThumbLength(4);
  EXPECT_EQ(bar.GetThumbLength(), 10);
  bar.SetThumbLength(30);
  bar.SetRowNumber(100);
  bar.SetPageSize(20);
  bar.UpdateThumbPosition(40);
  uitest::Pump();
  const int top = bar.GetThumbTop();
  uitest::SaveScreen(owner.m_hWnd, "scrollbarwnd_thumb");
  EXPECT_EQ(uitest::ShownPixel(owner.m_hWnd, 5, 3), kUp);
  EXPECT_EQ(uitest::ShownPixel(owner.m_hWnd, 5, kH - 3), kDown);
  EXPECT_EQ(uitest::ShownPixel(owner.m_hWnd, 5, top - 3), kSpan);
  EXPECT_EQ(uitest::ShownPixel(owner.m_hWnd, 5, top + kSpanH + 2), kThumb);
  EXPECT_EQ(uitest::ShownPixel(owner.m_hWnd, 5, top + 30 - 1), kThumb);
  EXPECT_EQ(uitest::ShownPixel(owner.m_hWnd, 5, top + 30 + 3), kSpan);
}

TEST_F(ScrollbarWndTest, ArrowClickStepsOnceAndHeldArrowRepeats) {
  MakeBar();
  Send(WM_LBUTTONDOWN, 5, 5);
  Run(100);
  Send(WM_LBUTTONUP, 5, 5);
  uitest::Pump();
  EXPECT_EQ(owner.steps, (std::vector<std::pair<WPARAM, LPARAM>>{{4, 1}}));
  EXPECT_EQ(owner.releases, 1);

  owner.steps.clear();
  Run(500);
  EXPECT_TRUE(owner.steps.empty()) << "no repeat after the release";
  Send(WM_LBUTTONDOWN, 5, kH - 5);
  Run(1000);
  const int repeats = Count(5, 1);
  EXPECT_GE(repeats, 14);
  EXPECT_LE(repeats, 16);
  Send(WM_LBUTTONUP, 5, kH - 5);
  EXPECT_EQ(Count(5, 1), repeats + 1) << "one more on release over the arrow";

  // Released elsewhere: the pointer left the arrow, so repeats pause and the release adds nothing.
  owner.steps.clear();
  Send(WM_LBUTTONDOWN, 5, kH - 5);
  Run(300);
  Send(WM_MOUSEMOVE, 5, 100);
  const int before = static_cast<int>(owner.steps.size());
  Run(300);
  EXPECT_EQ(static_cast<int>(owner.steps.size()), before);
  Send(WM_LBUTTONUP, 5, 100);
  EXPECT_EQ(static_cast<int>(owner.steps.size()), before);
}

TEST_F(ScrollbarWndTest, PagingStopsWhenTheThumbPassesThePressPoint) {
  MakeBar();
  owner.follow = &bar;
  owner.page = 20;
  Send(WM_LBUTTONDOWN, 5, 120);
  Run(2000);
  Send(WM_LBUTTONUP, 5, 120);
  EXPECT_GT(bar.GetThumbTop(), 90) << "the thumb reached the press point";
  EXPECT_LE(bar.GetThumbTop(), 120);
  const int pages = Count(5, 2);
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 4);
}

TEST_F(ScrollbarWndTest, DraggingReportsPositionsAndShortBarsNeverDivideByZero) {
  MakeBar();
  Send(WM_LBUTTONDOWN, 5, kArrow + 5);
  ::SetCapture(bar.m_hWnd);
  Send(WM_MOUSEMOVE, 5, kArrow + 5 + 71);
  ASSERT_FALSE(owner.steps.empty());
  EXPECT_EQ(owner.steps.back().first, 6u);
  EXPECT_EQ(owner.steps.back().second, 71 * 81 / (kH - 2 * kArrow - 30));
  Send(WM_MOUSEMOVE, 5, kH * 3);
  EXPECT_EQ(bar.GetThumbTop(), kH - kArrow - 30) << "held between the arrows";
  EXPECT_EQ(owner.steps.back().second, 81);
  Send(WM_LBUTTONUP, 5, kH * 3);
  bar.DestroyWindow();

  // 40 pixels: no room for the thumb between the arrows.
  owner.steps.clear();
  bar.InitVScrollBar(0);
  ASSERT_TRUE(bar.Create(L"", WS_CHILD | WS_VISIBLE, RECT{20, 0, 20 + kArrow, 40}, &owner, 101));
  bar.SetRowNumber(100);
  bar.SetPageSize(20);
  bar.SetThumbLength(30);
  bar.UpdateThumbPosition(50);
  EXPECT_EQ(bar.GetThumbTop(), kArrow) << "the top limit wins";
  Send(WM_LBUTTONDOWN, 5, kArrow + 1);
  Send(WM_MOUSEMOVE, 5, 30);
  ASSERT_FALSE(owner.steps.empty());
  EXPECT_EQ(owner.steps.back(), std::make_pair(WPARAM{6}, LPARAM{0}));
  Send(WM_LBUTTONUP, 5, 30);
}

TEST_F(ScrollbarWndTest, LeaveReleaseAndPausedTimer) {
  MakeBar();
  owner.SetTimer(77, 100, nullptr);
  bar.SetTimerEvent(&owner, 77, 100);
  Run(300);
  EXPECT_EQ(owner.timers, 0) << "stopped while the bar is used";
  Send(WM_LBUTTONDOWN, 5, 100);
  Send(WM_LBUTTONUP, 5, 100);
  uitest::Pump();
  EXPECT_EQ(owner.releases, 1);
  Run(300);
  EXPECT_GE(owner.timers, 2) << "started again at release";
  ::SendMessage(bar.m_hWnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(owner.leaves, 1);
  owner.KillTimer(77);
}

TEST_F(ScrollbarWndTest, WithoutAnOwnerNothingIsDrawnOrSent) {
  MakeBar(kH, false);
  Send(WM_LBUTTONDOWN, 5, 5);
  Run(400);
  Send(WM_LBUTTONUP, 5, 5);
  ::SendMessage(bar.m_hWnd, WM_MOUSELEAVE, 0, 0);
  uitest::Pump();
  EXPECT_TRUE(owner.steps.empty());
  EXPECT_EQ(owner.releases + owner.leaves, 0);
  EXPECT_NE(uitest::ShownPixel(owner.m_hWnd, 5, 3), kUp);
  EXPECT_NE(uitest::ShownPixel(owner.m_hWnd, 5, 100), kSpan);
}

TEST_F(ScrollbarWndTest, APaletteThatWentTakesItsBitmapsAlong) {
  MakeBar();
  EXPECT_NE(CScrollbarWnd::m_pUpArrow, nullptr);
  wtest::Environment()->m_pPalette = nullptr;
  bar.Invalidate(FALSE);
  uitest::Pump();
  EXPECT_EQ(CScrollbarWnd::m_pUpArrow, nullptr) << "no pointer into a released cache is kept";
  EXPECT_EQ(CScrollbarWnd::m_pSpan, nullptr);
}

}  // namespace
