// The cross-hair: selection and scrolling, keys, the label texts, and labels
// only over the data area.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "ChartPane.h"
#include "RenderWindow.h"
#include "win/input.h"

namespace {

std::vector<tagQuoteKLine> Bars(int n) {
  std::vector<tagQuoteKLine> bars(n);
  for (int i = 0; i < n; ++i) {
    const float p = 100.f + (i % 7);
    bars[i].open = p;
    bars[i].close = p + ((i % 3) - 1);
    bars[i].high = p + 2;
    bars[i].low = p - 2;
    const uint64_t day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 2020 + i / 336;
    bars[i].stamp = ((year * 100 + month) * 100 + day) * 1000000ull;
  }
  return bars;
}

struct Fixture {
  Fixture() : layer(800, 500) {
    charttest::UseTestSkin();
    ctx.resources = &layer.res;
    ctx.highLowMarks = false;
    pane = std::make_unique<ChartPane>(nullptr, RECT{0, 0, 800, 500}, &ctx);
    pane->AddGrid();
    pane->AddGrid();
    pane->SetBars(CodePeriod(1, 7, "rb2501"), Bars(500));
  }
  charttest::Layer layer;
  RenderContext ctx;
  std::unique_ptr<ChartPane> pane;
};

TEST(ChartCrossHair, SetIndexClampsAndScrolls) {
  Fixture f;
  ChartCrossHair& c = f.pane->CrossHair();
  const int shown = f.pane->View().lastVisible - f.pane->View().firstVisible;
  c.SetIndex(-5);
  EXPECT_EQ(c.Index(), 0);
  EXPECT_EQ(f.pane->View().firstVisible, 0);
  EXPECT_EQ(f.pane->View().lastVisible - f.pane->View().firstVisible, shown);
  EXPECT_TRUE(c.IsIndexMode());
  c.SetIndex(500 + 3);
  EXPECT_EQ(c.Index(), 499);
  EXPECT_EQ(f.pane->View().lastVisible, 499);
}

TEST(ChartCrossHair, KeysShowStepAndZoom) {
  Fixture f;
  ChartCrossHair& c = f.pane->CrossHair();
  ASSERT_FALSE(c.IsVisible());
  f.pane->OnKeyDown(VK_LEFT, 0);
  EXPECT_TRUE(c.IsVisible()) << "the first Left shows the cross-hair on its bar";
  const int start = c.Index();
  EXPECT_EQ(start, f.pane->View().firstVisible) << "the pointer never moved: the first visible bar";
  c.SetIndex(499);
  f.pane->OnKeyDown(VK_LEFT, 0);
  f.pane->OnKeyDown(VK_LEFT, 0);
  EXPECT_EQ(c.Index(), 497);
  f.pane->OnKeyDown(VK_RIGHT, 0);
  EXPECT_EQ(c.Index(), 498);
  const double width = f.pane->View().barWidth;
  f.pane->OnKeyDown(VK_UP, 0);
  EXPECT_GT(f.pane->View().barWidth, width);
  EXPECT_GE(c.Index(), f.pane->View().firstVisible);
  EXPECT_LE(c.Index(), f.pane->View().lastVisible) << "zoom keeps the selected bar in view";
  f.pane->OnKeyDown(VK_DOWN, 0);
  f.pane->OnKeyDown(VK_DOWN, 0);
  EXPECT_LT(f.pane->View().barWidth, width);
  // Ctrl+Left pages to older bars
  const int last = f.pane->View().lastVisible;
  f.pane->OnKeyDown(VK_LEFT, 2);
  EXPECT_LT(f.pane->View().lastVisible, last);
}

TEST(ChartCrossHair, BarTimeTexts) {
  struct Case {
    uint64_t t;
    int period;
    const wchar_t* text;
  };
  const Case cases[] = {
      {20240311093000ull, 0, L"03/11 09:30"},
      {20240311000000ull, 7, L"2024/03/11 周一"},
      {20240101000000ull, 8, L"2024/01/01 周一"},
      {20240229000000ull, 7, L"2024/02/29 周四"},
      {20240311093015ull, 501, L"03/11 09:30:15"},
      {20240311093000ull, 5, L"2024/03/11 09:30"},
      {2024031123000000ull, 600, L"23:00:00"},
      {2024031133000000ull, 600, L"03:00:00"},  // above 30,000,000: the hours lose 30
  };
  for (const Case& c : cases) EXPECT_EQ(ChartCrossHair::BarTimeText(c.t, c.period), c.text) << c.t;
}

TEST(ChartCrossHair, LabelsOnlyOverTheDataArea) {
  Fixture f;
  const RECT main = f.pane->GetGrid(0)->GetDrawRect();
  const QRgb bg = qRgb(255, 255, 255);
  // outside every grid: nothing
  f.pane->OnMouseMove(main.right + 30, main.top + 40);
  f.layer.target.Clear(D2D1::ColorF(0xFFFFFF));
  f.pane->PaintOverlays(&f.layer.target);
  EXPECT_TRUE(charttest::InkBox(f.layer.Image(), bg).isEmpty());

  // inside the main grid, shown: lines and the three labels
  const int x = (main.left + main.right) / 2, y = (main.top + main.bottom) / 2;
  f.pane->OnMouseMove(x, y);
  f.pane->OnLButtonDown(x, y);
  f.pane->OnLButtonUp(x, y);
  ASSERT_TRUE(f.pane->CrossHair().IsVisible()) << "a click without a drag toggles it";
  f.layer.target.Clear(D2D1::ColorF(0x101014));
  f.pane->Paint(&f.layer.target);
  f.pane->PaintOverlays(&f.layer.target);
  const QImage& img = f.layer.Image();
  charttest::SaveScreen(img, "chart_crosshair");
  double cx, cy;
  f.pane->CrossHair().GetPosition(cx, cy);
  const QRgb bgDark = qRgb(0x10, 0x10, 0x14);
  EXPECT_FALSE(charttest::InkBox(img, bgDark, QRect(main.left - 56, y - 12, 55, 24)).isEmpty()) << "left value label";
  EXPECT_FALSE(charttest::InkBox(img, bgDark, QRect(main.right + 1, y - 12, 55, 24)).isEmpty()) << "right value label";
  const RECT last = f.pane->GetGrid(1)->GetDrawRect();
  EXPECT_FALSE(charttest::InkBox(img, bgDark, QRect(static_cast<int>(cx) - 50, last.bottom, 100, 20)).isEmpty())
      << "date label under the bottom grid";
  f.pane->OnMouseLeave();
  EXPECT_FALSE(f.pane->CrossHair().IsVisible());
  EXPECT_FALSE(f.pane->CrossHairOn());
}

TEST(ChartCrossHair, DragScrollsWithoutToggling) {
  Fixture f;
  const RECT main = f.pane->GetGrid(0)->GetDrawRect();
  const int y = (main.top + main.bottom) / 2, x = (main.left + main.right) / 2;
  const int last = f.pane->View().lastVisible;
  const double w = f.pane->View().barWidth;
  f.pane->OnLButtonDown(x, y);
  f.pane->OnMouseMove(x + static_cast<int>(2.5 * w), y);
  f.pane->OnLButtonUp(x + static_cast<int>(2.5 * w), y);
  EXPECT_EQ(f.pane->View().lastVisible, last - 2) << "2.5 bar widths to the right: two older bars";
  EXPECT_FALSE(f.pane->CrossHair().IsVisible());
}

}  // namespace
