// The chart window on the offscreen platform, driven by window messages:
// paint through the render windows, the cross-hair with its labels, zoom by
// wheel and keys, drag, a new tick, and resizing to nothing and back.
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "ChartAxes.h"
#include "D2DWnd.h"
#include "UiTestApp.h"
#include "win/input.h"

namespace {

std::vector<tagQuoteKLine> DayBars(int n) {
  std::vector<tagQuoteKLine> bars(n);
  double p = 3500;
  uint32_t seed = 5;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double step = ((seed >> 16) % 41) - 20.0;
    tagQuoteKLine& b = bars[i];
    b.open = static_cast<float>(p);
    b.close = static_cast<float>(p + step);
    b.high = std::max(b.open, b.close) + (seed >> 8) % 9;
    b.low = std::min(b.open, b.close) - (seed >> 4) % 9;
    b.volume = 1000 + (seed >> 20) % 5000;
    const uint64_t day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 2020 + i / 336;
    b.stamp = ((year * 100 + month) * 100 + day) * 1000000ull;
    b.date = static_cast<int32_t>((year * 100 + month) * 100 + day);
    p += step;
  }
  return bars;
}

const QImage& Backing(HWND h) { return *pf::ui::BackingImage(h); }

// The pointer goes through Qt, as a user's would, so the window sees it enter and leave.
void MouseMove(HWND h, int x, int y) {
  QTest::mouseMove(pf::ui::WidgetOf(h), QPoint(x, y));
  uitest::Pump();
}
void Click(HWND h, int x, int y) {
  QTest::mouseClick(pf::ui::WidgetOf(h), Qt::LeftButton, {}, QPoint(x, y));
  uitest::Pump();
}

void Repaint(CD2DWnd& wnd) {
  wnd.Invalidate(FALSE);
  wnd.UpdateWindow();
  uitest::Pump();
}

struct ChartWindow {
  ChartWindow() {
    charttest::UseTestSkin();
    EXPECT_TRUE(wnd.Create(nullptr, 0, RECT{0, 0, 900, 560}, 6));
    wnd.Manager().SetResetState(false);
    wnd.KLineWindow()->Pane()->SetTipInAxisTitle(true);
    wnd.KLineWindow()->SetData(CodePeriod(113, 7, "cu2505"), DayBars(600));
    Repaint(wnd);
  }
  ~ChartWindow() { wnd.DestroyWindow(); }
  ChartPane& Pane() { return *wnd.KLineWindow()->Pane(); }
  CD2DWnd wnd;
};

TEST(ChartWindow, PaintsCandlesVolumeAndCrossHairThroughMessages) {
  ChartWindow c;
  ChartPane& pane = c.Pane();
  const RECT main = pane.GetGrid(0)->GetDrawRect();
  const QRgb bg = qRgb(0x10, 0x10, 0x14);
  EXPECT_FALSE(charttest::InkBox(Backing(c.wnd), bg, QRect(main.left + 2, main.top + 2, main.right - main.left - 4,
                                                           main.bottom - main.top - 4))
                   .isEmpty());
  const RECT vol = pane.GetGrid(1)->GetDrawRect();
  EXPECT_FALSE(charttest::InkBox(Backing(c.wnd), bg, QRect(vol.left + 2, vol.top + 2, vol.right - vol.left - 4,
                                                           vol.bottom - vol.top - 4))
                   .isEmpty())
      << "volume sticks";

  // pointer over the main grid, click: the cross-hair shows with its labels
  const int x = (main.left + main.right) / 2, y = (main.top + main.bottom) / 2;
  MouseMove(c.wnd, x, y);
  Click(c.wnd, x, y);
  Repaint(c.wnd);
  EXPECT_TRUE(c.wnd.IsCrossShow());
  uitest::SaveScreen(c.wnd, "chart_window_crosshair");
  const QImage& img = Backing(c.wnd);
  EXPECT_EQ(img.pixel(main.left - 3, y - 8), qRgb(0x2C, 0x5E, 0xA8)) << "left value label";
  EXPECT_EQ(img.pixel(main.right + 3, y - 8), qRgb(0x2C, 0x5E, 0xA8)) << "right value label";

  // outside the data area the labels go
  MouseMove(c.wnd, main.right + 20, main.top + 5);
  Repaint(c.wnd);
  EXPECT_NE(Backing(c.wnd).pixel(main.left - 3, y - 8), qRgb(0x2C, 0x5E, 0xA8));

  // keys: Left steps, Up and Down zoom
  MouseMove(c.wnd, x, y);
  const int before = pane.CrossHair().Index();
  c.wnd.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(pane.CrossHair().Index(), before - 1);
  const double width = pane.View().barWidth;
  c.wnd.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_GT(pane.View().barWidth, width);
  c.wnd.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  c.wnd.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_LT(pane.View().barWidth, width);
}

TEST(ChartWindow, WheelDragTickAndResize) {
  ChartWindow c;
  ChartPane& pane = c.Pane();
  const RECT main = pane.GetGrid(0)->GetDrawRect();
  const int x = (main.left + main.right) / 2, y = (main.top + main.bottom) / 2;
  POINT screen{x, y};
  ::ClientToScreen(c.wnd, &screen);
  const double width = pane.View().barWidth;
  c.wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(screen.x, screen.y));
  EXPECT_LT(pane.View().barWidth, width) << "wheel down zooms out";

  // drag right by 3.5 bars: three older bars come in, no cross-hair
  const int last = pane.View().lastVisible;
  const int dx = static_cast<int>(3.5 * pane.View().barWidth);
  QWidget* w = pf::ui::WidgetOf(c.wnd);
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(x, y));
  uitest::Pump();
  QTest::mouseMove(w, QPoint(x + dx, y));
  uitest::Pump();
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(x + dx, y));
  uitest::Pump();
  EXPECT_EQ(pane.View().lastVisible, last - 3);
  EXPECT_FALSE(c.wnd.IsCrossShow());

  // a tick raises the last bar: the picture changes where it is drawn
  pane.ShowNewest();
  tagQuoteKLine bar = pane.Bars().back();
  const float top = bar.high;
  bar.close = bar.high = top + 120;
  c.wnd.KLineWindow()->UpdateLastBar(bar);
  Repaint(c.wnd);
  EXPECT_GE(pane.GetGrid(0)->MainView().topValue, top + 120);
  uitest::SaveScreen(c.wnd, "chart_window_tick");

  // to nothing and back
  c.wnd.MoveWindow(0, 0, 0, 0);
  Repaint(c.wnd);
  c.wnd.MoveWindow(0, 0, 700, 400);
  Repaint(c.wnd);
  EXPECT_EQ(Backing(c.wnd).width(), 700);
  const RECT again = pane.GetGrid(0)->GetDrawRect();
  EXPECT_FALSE(charttest::InkBox(Backing(c.wnd), qRgb(0x10, 0x10, 0x14),
                                 QRect(again.left + 2, again.top + 2, again.right - again.left - 4, 60))
                   .isEmpty());
}

TEST(ChartWindow, DataReadyMessageReloadsOnTheNextTick) {
  ChartWindow c;
  // a contract without quote data: the chart stays empty and nothing breaks
  c.wnd.SetCode(CodePeriod(113, 1, "cu2505"));
  EXPECT_TRUE(c.Pane().Bars().empty());
  c.wnd.SendMessage(1341, 8104, 0);
  c.wnd.SendMessage(WM_TIMER, 1002, 0);
  Repaint(c.wnd);
  EXPECT_TRUE(c.Pane().Bars().empty());
  EXPECT_EQ(c.Pane().GetCodePeriod().period, 1);
  // keys and wheel on an empty chart
  c.wnd.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  c.wnd.SendMessage(WM_KEYDOWN, VK_UP, 0);
  c.wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(100, 100));
  Repaint(c.wnd);
}

TEST(ChartWindow, OneMinuteChartSaved) {
  ChartWindow c;
  std::vector<tagQuoteKLine> bars = DayBars(400);
  for (size_t i = 0; i < bars.size(); ++i) {
    const uint64_t minutes = 9 * 60 + i;
    bars[i].stamp = ((20261217ull * 100 + minutes / 60 % 24) * 100 + minutes % 60) * 100;
  }
  c.wnd.KLineWindow()->SetData(CodePeriod(113, 1, "cu2505"), bars);
  Repaint(c.wnd);
  uitest::SaveScreen(c.wnd, "chart_window_1min");
  const auto& labels = c.Pane().GetGrid(0)->TimeAxis().PeriodLabels();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels[0].text, L"2026/12");
}

}  // namespace
