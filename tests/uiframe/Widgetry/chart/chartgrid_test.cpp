// Chart grid and pane: value ranges of the awkward series, the transforms,
// candle pixels, and a whole pane saved for a look.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChartFixture.h"
#include "ChartPane.h"
#include "ChartStyle.h"
#include "RenderWindow.h"

namespace {

tagQuoteKLine Bar(double o, double h, double l, double c, uint64_t stamp = 0, uint64_t volume = 100) {
  tagQuoteKLine b;
  b.open = static_cast<float>(o);
  b.high = static_cast<float>(h);
  b.low = static_cast<float>(l);
  b.close = static_cast<float>(c);
  b.stamp = stamp;
  b.volume = volume;
  return b;
}

std::vector<tagQuoteKLine> Walk(int n, double start = 3500) {
  std::vector<tagQuoteKLine> bars;
  double p = start;
  uint32_t seed = 7;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double step = ((seed >> 16) % 41) - 20.0;
    const double o = p, c = p + step;
    const double h = std::max(o, c) + ((seed >> 8) % 9), l = std::min(o, c) - ((seed >> 4) % 9);
    bars.push_back(Bar(o, h, l, c, 20240101000000ull + i, 1000 + (seed >> 20) % 5000));
    p = c;
  }
  return bars;
}

struct PaneFixture {
  PaneFixture(int w = 800, int h = 500) : layer(w, h) {
    ctx.resources = &layer.res;
    ctx.highLowMarks = false;
    pane = std::make_unique<ChartPane>(nullptr, RECT{0, 0, w, h}, &ctx);
    pane->AddGrid();
    pane->AddGrid();
  }
  ChartGrid& Main() { return *pane->GetGrid(0); }
  charttest::Layer layer;
  RenderContext ctx;
  std::unique_ptr<ChartPane> pane;
};

TEST(ChartGridRange, AwkwardSeriesScaleWithoutPoison) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<tagQuoteKLine> bars;
    double lowAtMost, highAtLeast;
  };
  const Case cases[] = {
      {"empty", {}, -1, 1},
      {"one bar", {Bar(10, 10, 10, 10)}, 9.9, 10.1},
      {"all equal", {Bar(5, 5, 5, 5), Bar(5, 5, 5, 5), Bar(5, 5, 5, 5)}, 4.95, 5.05},
      {"flat at zero", {Bar(0, 0, 0, 0)}, -1, 1},
      {"high below low", {Bar(10, 8, 12, 11), Bar(11, 13, 10, 12)}, 8, 13},
      {"non-finite bar", {Bar(10, 12, 9, 11), Bar(nan, nan, nan, nan), Bar(11, 1e39, 10, 12)}, 9, 12},
  };
  for (const Case& c : cases) {
    PaneFixture f;
    f.pane->SetBars(CodePeriod(1, 7, "rb2501"), c.bars);
    const ChartViewState& v = f.Main().MainView();
    EXPECT_TRUE(std::isfinite(v.topValue) && std::isfinite(v.bottomValue)) << c.what;
    EXPECT_GT(v.topValue, v.bottomValue) << c.what;
    EXPECT_LE(v.bottomValue, c.lowAtMost) << c.what;
    EXPECT_GE(v.topValue, c.highAtLeast) << c.what;
    EXPECT_LT(v.topValue - v.bottomValue, 50) << c.what << ": no bogus value widened the range";
    const double y = f.Main().ValueToY(c.lowAtMost);
    EXPECT_TRUE(std::isfinite(y)) << c.what;
  }
}

TEST(ChartGridRange, FlatRangeBeforeHeadroomAndSubGridRules) {
  PaneFixture f;
  f.pane->SetBars(CodePeriod(1, 7, "rb2501"), {Bar(10, 10, 10, 10)});
  // 9.9 .. 10.1 plus headroom of a and b pixels
  const ChartViewState& v = f.Main().MainView();
  const RECT area = f.Main().GetDrawRect();
  const double a = 3, b = 18 + 3, D = a + b, H = area.bottom - area.top;
  const double E = 0.2 * D / (H - D);
  EXPECT_NEAR(v.upperBound, 10.1 + E * a / D, 1e-6);
  EXPECT_NEAR(v.lowerBound, 9.9 - E * b / D, 1e-6);

  ChartGrid& sub = *f.pane->GetGrid(1);
  struct Case {
    std::vector<double> values;
    int type;
    double upper, lower;
  };
  const Case cases[] = {
      {{0, 0}, 0, 1, 0},
      {{-3, -3}, 0, 1, 0},
      {{2, 4}, 0, 4 + 2 * 0.025f, 2},
      {{0, 4}, 0, 4 + 4 * 0.025f, 0},
      {{-2, 2}, 0, 2 + 4 * 0.025f, -2 - 4 * 0.025f},
      {{2, 4}, 1, 4 + 4 * 0.025f, 0},  // a stick line pulls the range to zero
      {{5e-7, 4}, 0, 4 + 4 * 0.025f, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    sub.SetIndicator("X", {ChartOutputLine{"x", c.type, 0xFFFFFF, 1.f, true, c.values}});
    f.pane->SetBars(CodePeriod(1, 7, "c" + std::to_string(n++)), {Bar(10, 11, 9, 10), Bar(10, 11, 9, 10)});
    EXPECT_NEAR(sub.MainView().upperBound, c.upper, 1e-6) << c.values[0] << "," << c.values[1];
    EXPECT_NEAR(sub.MainView().lowerBound, c.lower, 1e-6) << c.values[0] << "," << c.values[1];
  }
  // reference lines at 20 and 80 widen 30..60 to 16..96
  sub.SetIndicator("RSI", {ChartOutputLine{"r", 0, 0xFFFFFF, 1.f, true, {30, 60}}}, 0, {20, 80});
  double lo, hi;
  sub.GetValueRange(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 16);
  EXPECT_DOUBLE_EQ(hi, 96);
}

TEST(ChartGridTransforms, IndexXAndValueY) {
  PaneFixture f;
  f.pane->SetBars(CodePeriod(1, 7, "rb2501"), Walk(50));
  ChartGrid& g = f.Main();
  const RECT area = g.GetDrawRect();
  // round trip of bar centres
  for (int i = g.MainView().firstVisible; i <= g.MainView().lastVisible; ++i)
    EXPECT_EQ(g.XToIndex(static_cast<int>(g.IndexToX(i))), i);
  EXPECT_NEAR(g.ValueToY(g.MainView().topValue), area.top, 1e-9);
  EXPECT_NEAR(g.ValueToY(g.MainView().bottomValue), area.bottom, 1e-9);
  EXPECT_NEAR(g.YToValue(area.bottom), g.MainView().bottomValue, 1e-6);

  // reversed axis: the lower bound at the top
  f.ctx.axisReverse = 1;
  f.pane->RecalcVisibleRange();
  EXPECT_NEAR(g.ValueToY(g.MainView().lowerBound), area.top, 1e-9);
  f.ctx.axisReverse = 0;

  // logarithmic axis: 0 takes the linear formula, the bottom edge maps back
  f.ctx.klineAxisType = 1;
  f.pane->RecalcVisibleRange();
  ASSERT_TRUE(g.IsLogAxis());
  EXPECT_TRUE(std::isfinite(g.ValueToY(0)));
  EXPECT_NEAR(g.YToValue(area.bottom), g.MainView().bottomValue, 1e-6);
}

TEST(ChartGridPaint, CandleBodiesAndWicksLandOnTheirColumn) {
  PaneFixture f(400, 300);
  std::vector<tagQuoteKLine> bars = {Bar(100, 120, 90, 110), Bar(110, 115, 95, 100), Bar(100, 118, 92, 100)};
  f.pane->SetBars(CodePeriod(1, 7, "rb2501"), bars);
  ChartGrid& g = f.Main();
  f.layer.target.Clear(D2D1::ColorF(0x000000));
  g.DrawCandles(&f.layer.target);
  const QImage& img = f.layer.Image();
  charttest::SaveScreen(img, "chart_candles");
  const int d = static_cast<int>(g.MainView().barWidth / 3);
  const QRgb black = qRgb(0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    const int X = static_cast<int>(g.IndexToX(i));
    // a row inside the body's filled part: the close edge of the rising bar, the middle of the falling one
    const int row = i == 0 ? static_cast<int>(g.ValueToY(bars[i].close)) : static_cast<int>(g.ValueToY(105));
    int first = -1, last = -1;
    for (int x = X - d - 3; x <= X + d + 1; ++x) {
      if (img.pixel(x, row) != black) {
        if (first < 0) first = x;
        last = x;
      }
    }
    EXPECT_EQ(first + last, 2 * (X - 1)) << i;
    EXPECT_EQ(last - first + 1, 2 * d + 1) << i;
    const int yHigh = static_cast<int>(g.ValueToY(bars[i].high)) + 1;
    EXPECT_NE(img.pixel(X - 1, yHigh), black) << "wick of bar " << i;
    EXPECT_EQ(img.pixel(X, yHigh), black) << "wick is one column wide";
  }
  // the rising hollow candle keeps its inside in the hollow colour; falling is solid
  const int X0 = static_cast<int>(g.IndexToX(0));
  EXPECT_EQ(img.pixel(X0 - 1, static_cast<int>(g.ValueToY(105))), qRgb(0, 0, 0)) << "hollow inside (black skin)";
  const int X1 = static_cast<int>(g.IndexToX(1));
  EXPECT_EQ(img.pixel(X1 - 1, static_cast<int>(g.ValueToY(105))), qRgb(0x43, 0xBC, 0x7C));
}

TEST(ChartPaneView, ZoomScrollResizeAndTicks) {
  PaneFixture f;
  f.pane->SetBars(CodePeriod(1, 7, "rb2501"), Walk(2000));
  const ChartViewState& v = f.pane->View();
  EXPECT_EQ(v.lastVisible, 1999);
  const int visible = v.lastVisible - v.firstVisible + 1;
  f.pane->ZoomOut();
  EXPECT_GT(v.lastVisible - v.firstVisible + 1, visible);
  EXPECT_EQ(v.lastVisible, 1999) << "zoom keeps the newest bar";
  for (int i = 0; i < 40; ++i) f.pane->ZoomIn();
  EXPECT_TRUE(f.pane->IsAtMaxZoom());
  f.pane->Scroll(-100);
  EXPECT_EQ(v.lastVisible, 1899);
  f.pane->Scroll(-100000);
  EXPECT_EQ(v.firstVisible, 0);
  f.pane->Scroll(100000);
  EXPECT_EQ(v.lastVisible, 1999);

  // a tick replaces the last bar; a new stamp appends and the view follows
  tagQuoteKLine last = f.pane->Bars().back();
  last.close = last.high = last.high + 50;
  f.pane->UpdateLastBar(last);
  EXPECT_EQ(f.pane->Bars().size(), 2000u);
  EXPECT_GE(f.Main().MainView().topValue, last.high);
  last.stamp += 1;
  f.pane->UpdateLastBar(last);
  EXPECT_EQ(v.lastVisible, 2000);

  // down to nothing and back
  RECT none{0, 0, 0, 0};
  f.pane->SetPaneRect(&none);
  f.pane->RecalcVisibleRange();
  EXPECT_TRUE(std::isfinite(f.Main().MainView().topValue));
  RECT back{0, 0, 800, 500};
  f.pane->SetPaneRect(&back);
  f.pane->ShowNewest();
  EXPECT_GT(f.pane->View().lastVisible - f.pane->View().firstVisible, 10);
}

TEST(ChartPanePaint, DayChartWithVolumeSaved) {
  charttest::UseTestSkin();
  PaneFixture f(900, 520);
  f.ctx.highLowMarks = true;
  std::vector<tagQuoteKLine> bars = Walk(160);
  std::vector<double> ma5(bars.size(), DBL_MAX), vol(bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    vol[i] = static_cast<double>(bars[i].volume);
    if (i >= 4) {
      double s = 0;
      for (size_t k = i - 4; k <= i; ++k) s += bars[k].close;
      ma5[i] = s / 5;
    }
  }
  f.Main().SetIndicator("MA", {ChartOutputLine{"MA5", 0, 0xF0C040, 1.f, true, ma5}});
  f.pane->GetGrid(1)->SetIndicator("VOL", {ChartOutputLine{"VOL", 1, 0xFFFFFF, 1.f, true, vol}});
  f.Main().SetLastPriceMarkShown(true);
  f.pane->SetBars(CodePeriod(1, 7, "rb2501"), bars);
  f.layer.target.Clear(D2D1::ColorF(0x101014));
  f.pane->Paint(&f.layer.target);
  const QImage& img = f.layer.Image();
  charttest::SaveScreen(img, "chart_day_pane");
  // something of each grid was drawn
  const RECT main = f.Main().GetDrawRect(), sub = f.pane->GetGrid(1)->GetDrawRect();
  EXPECT_FALSE(charttest::InkBox(img, qRgb(0x10, 0x10, 0x14), QRect(main.left + 2, main.top + 2, main.right - main.left - 4,
                                                                    main.bottom - main.top - 4))
                   .isEmpty());
  EXPECT_FALSE(charttest::InkBox(img, qRgb(0x10, 0x10, 0x14),
                                 QRect(sub.left + 2, sub.top + 2, sub.right - sub.left - 4, sub.bottom - sub.top - 4))
                   .isEmpty());
  EXPECT_FALSE(f.Main().LocalHighs().empty());
}

}  // namespace
