// The process-wide tip window (delay on the manual clock, size, monitor clamp, a destroyed window) and the
// insert-marker pop-up.
#include "Marketcore/GlobalConfig.h"
#include "PopUpWnd.h"
#include "SkinFixture.h"
#include "TradeTipWnd.h"
#include "ui/screen.h"

namespace {

class TipTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    images->m_mapColors[L"Frame.Tip.Bk"] = 0xFFFFF8DC;
    images->m_mapColors[L"Frame.Tip.Border"] = 0xFF404040;
    images->m_mapColors[L"Frame.Tip.Text"] = 0xFF000000;
    tip = CTradeTipWnd::GetInstance();
    ASSERT_TRUE(tip);
    ASSERT_TRUE(::IsWindow(tip->m_hWnd));
  }
  void TearDown() override {
    CTradeTipWnd::CleanUp();
    SkinTest::TearDown();
  }
  // The usual calling sequence of a control over an item with a tip.
  void Move(POINT p, const wchar_t* text) {
    tip->SetCurrentIndex(0);
    tip->SetTipText(text);
    tip->RelayEvent(WM_MOUSEMOVE, p, true, false);
    tip->SetCurrentIndex(-1);
  }
  SIZE Extent(const wchar_t* text) {
    HDC dc = ::GetDC(tip->m_hWnd);
    SIZE size{};
    ::GetTextExtentPoint32(dc, text, static_cast<int>(std::wcslen(text)), &size);
    ::ReleaseDC(tip->m_hWnd, dc);
    return size;
  }
  RECT Monitor(POINT p) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfo(::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
  }
  CTradeTipWnd* tip = nullptr;
};

TEST_F(TipTest, ShowsAfterItsDelayBesideThePoint) {
  Move({100, 100}, L"刷\n新数据\n");
  Run(290);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));
  Run(10);
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_TRUE(::IsWindowVisible(tip->m_hWnd));
  const SIZE line = Extent(L"新数据\n");
  const RECT r = tip->GetTipRect();
  EXPECT_EQ(r.left, 112);
  EXPECT_EQ(r.top, 108);
  EXPECT_EQ(r.right - r.left, line.cx + 12);
  EXPECT_EQ(r.bottom - r.top, 2 * line.cy + 8);
  uitest::Pump();
  uitest::SaveScreen(tip->m_hWnd, "tip_two_lines");
}

TEST_F(TipTest, ClampedAtTheMonitorEdge) {
  const RECT monitor = Monitor({100, 100});
  const POINT p{monitor.right - 20, monitor.bottom - 5};
  Move(p, L"盘口\n");
  Run(300);
  ASSERT_TRUE(tip->IsVisible());
  const SIZE line = Extent(L"盘口\n");
  const RECT r = tip->GetTipRect();
  EXPECT_EQ(r.left, p.x - line.cx - 12);
  EXPECT_EQ(r.top, monitor.bottom - line.cy - 9);
  EXPECT_LE(r.right, monitor.right);
}

TEST_F(TipTest, TextWithoutLineFeedCountsNoLine) {
  Move({50, 50}, L"abc");
  Run(300);
  const RECT r = tip->GetTipRect();
  EXPECT_EQ(r.bottom - r.top, 8);
  EXPECT_EQ(r.right - r.left, Extent(L"").cx + 12);
}

TEST_F(TipTest, MovesAndHides) {
  // The usual sequence: each move to a new point restarts the wait.
  Move({100, 100}, L"a\n");
  Run(300);
  ASSERT_TRUE(tip->IsVisible());
  Move({101, 100}, L"a\n");
  EXPECT_FALSE(tip->IsVisible());
  Run(300);
  EXPECT_TRUE(tip->IsVisible());
  // Over the same item (index kept): a new point clears shown, the window stays; a second move hides.
  tip->SetCurrentIndex(-1);
  Run(300);  // the paint takes the index
  tip->RelayEvent(WM_MOUSEMOVE, {120, 100}, true, false);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_TRUE(::IsWindowVisible(tip->m_hWnd));
  tip->RelayEvent(WM_MOUSEMOVE, {121, 100}, true, false);
  EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));
  // Hide while waiting: nothing shows.
  Move({130, 100}, L"b\n");
  tip->Hide();
  Run(600);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));
}

TEST_F(TipTest, ADestroyedWindowIsMadeAgainForTheSameObject) {
  CTradeTipWnd* held = tip;  // as the controls of every library hold it
  ::DestroyWindow(tip->m_hWnd);
  uitest::Pump();
  EXPECT_FALSE(held->IsVisible());
  held->RelayEvent(WM_MOUSEMOVE, {10, 10}, true, false);  // no window: nothing to time or show
  held->Hide();
  CTradeTipWnd* again = CTradeTipWnd::GetInstance();
  EXPECT_EQ(again, held);
  ASSERT_TRUE(::IsWindow(again->m_hWnd));
  Move({100, 100}, L"x\n");
  Run(300);
  EXPECT_TRUE(again->IsVisible());
}

using PopUpTest = skintest::SkinTest;

TEST_F(PopUpTest, ShowMoveHideAndFrame) {
  GlobalConfig::g_ClrGridSortInsertLine = RGB(255, 0, 0);
  CPopUpWnd marker;
  ASSERT_TRUE(marker.CreatePopUp(&host, FALSE));
  EXPECT_TRUE(marker.SetAlpha(100));  // not layered: nothing to set
  marker.ShowPopUp(10, 20, L"row", 40, 10);
  marker.ShowPopUp(30, 40, L"row", 40, 10);
  RECT r{};
  ::GetWindowRect(marker.m_hWnd, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_TRUE(::IsWindowVisible(marker.m_hWnd));
  ::UpdateWindow(marker.m_hWnd);
  uitest::Pump();
  uitest::SaveScreen(marker.m_hWnd, "insert_marker");
  HDC dc = ::GetDC(marker.m_hWnd);
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 39, 9), RGB(255, 0, 0));
  ::ReleaseDC(marker.m_hWnd, dc);
  // Hiding releases whatever holds the capture.
  ::SetCapture(host.m_hWnd);
  marker.HidePopUp();
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(marker.m_hWnd));
  EXPECT_FALSE(marker.IsShown());
  marker.HidePopUp();  // hidden already: nothing
}

TEST_F(PopUpTest, LayeredMarker) {
  CPopUpWnd marker;
  ASSERT_TRUE(marker.CreatePopUp(nullptr, TRUE));
  EXPECT_TRUE(::GetWindowLong(marker.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(marker.SetAlpha(128));
  marker.ShowPopUp(5, 5, L"", 2, 20);
  EXPECT_TRUE(marker.SetAlpha(200));  // shown: set at once
  marker.HidePopUp();
}

}  // namespace
