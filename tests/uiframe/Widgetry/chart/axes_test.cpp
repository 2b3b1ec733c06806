// Axis layers: the value-axis step, the K-line time labels and their spacing,
// and the numbers and labels on a painted pane.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include "ChartAxes.h"
#include "ChartFixture.h"
#include "ChartPane.h"
#include "RenderAxisTitle.h"
#include "RenderWindow.h"

namespace {

std::vector<tagQuoteKLine> Days(int n, uint64_t stampStep = 0) {
  std::vector<tagQuoteKLine> bars(n);
  for (int i = 0; i < n; ++i) {
    const float p = 100.f + static_cast<float>((i * 37) % 23);
    bars[i].open = p;
    bars[i].close = p + 1;
    bars[i].high = p + 3;
    bars[i].low = p - 2;
    bars[i].volume = 100 + i;
    if (stampStep) {
      bars[i].stamp = 2024031100000000ull + static_cast<uint64_t>(i) * stampStep;
    } else {
      const uint64_t day = 1 + i % 28, month = 1 + (i / 28) % 12, year = 2020 + i / 336;
      bars[i].stamp = ((year * 100 + month) * 100 + day) * 1000000ull;
    }
  }
  return bars;
}

struct Fixture {
  explicit Fixture(int period, std::vector<tagQuoteKLine> bars) : layer(900, 500) {
    charttest::UseTestSkin();
    ctx.resources = &layer.res;
    pane = std::make_unique<ChartPane>(nullptr, RECT{0, 0, 900, 500}, &ctx);
    pane->AddGrid();
    pane->AddGrid()->SetIndicator("VOL", {ChartOutputLine{"VOL", 1, 0xFFFFFF, 1.f, true, std::vector<double>(bars.size(), 100)}});
    pane->SetBars(CodePeriod(113, period, "cu2505"), std::move(bars));
  }
  charttest::Layer layer;
  RenderContext ctx;
  std::unique_ptr<ChartPane> pane;
};

TEST(ValueAxis, ScaleSteps) {
  EXPECT_DOUBLE_EQ(ValueAxis::ScaleStep(0.0015, 4), 0.0004);
  EXPECT_DOUBLE_EQ(ValueAxis::ScaleStep(3, 4), 1);
  EXPECT_DOUBLE_EQ(ValueAxis::ScaleStep(1234, 10), 120);
  EXPECT_DOUBLE_EQ(ValueAxis::ScaleStep(0.0005, 4), 0.0001);
  EXPECT_DOUBLE_EQ(ValueAxis::ScaleStep(40, 4), 10);
}

TEST(TitleRow, AmountTexts) {
  struct Case {
    double x;
    const wchar_t* text;
  };
  const Case cases[] = {{12345, L"1.23万"},       {123456789, L"1.23亿"}, {9999.9999, L"10000"},
                        {-12345, L"-1.23万"},     {1.5e12, L"1.50万亿"},  {0, L"0"}};
  for (const Case& c : cases) EXPECT_EQ(RenderAxisTitle::FormatAmount(c.x), c.text) << c.x;
}

TEST(TitleRow, ItemsPastTheWidthAreDropped) {
  Fixture f(7, Days(50));
  RenderAxisTitle& title = f.pane->AxisTitle();
  title.SetBar(f.pane->Bars()[10], f.pane->Bars()[9], 100, 2);
  title.m_period = 7;
  title.m_availableWidth = 900;
  title.DrawTitleRow(&f.layer.target);
  ASSERT_EQ(title.m_items.size(), 9u);
  EXPECT_EQ(title.m_items[0].name, L"开");
  EXPECT_EQ(title.m_items[0].rect.left, 13);
  for (size_t i = 1; i < title.m_items.size(); ++i)
    EXPECT_EQ(title.m_items[i].rect.left, title.m_items[i - 1].rect.right + 15);
  f.layer.target.Clear(D2D1::ColorF(0xFFFFFF));
  title.m_availableWidth = title.m_items[2].rect.right;
  title.DrawTitleRow(&f.layer.target);
  const QRect ink = charttest::InkBox(f.layer.Image(), qRgb(255, 255, 255));
  EXPECT_LE(ink.right(), title.m_items[3].rect.left + 14 * 1 + 5) << "at most the name of the partly visible item";
}

TEST(TimeAxis, DayLabelsStartWithYearMonthAndKeepTheirDistance) {
  Fixture f(7, Days(700));
  TimeAxisLayout& axis = f.pane->GetGrid(0)->TimeAxis();
  axis.BuildPeriodLabels();
  const auto& labels = axis.MainLabels();
  ASSERT_GE(labels.size(), 2u);
  const tagQuoteKLine& first = f.pane->Bars()[f.pane->View().firstVisible];
  wchar_t want[16];
  swprintf(want, 16, L"%d/%02d", static_cast<int>(first.stamp / 10000000000ull),
           static_cast<int>(first.stamp / 100000000ull % 100));
  EXPECT_EQ(labels[0].text, want);
  for (size_t i = 2; i < labels.size(); ++i) EXPECT_GT(labels[i].x - labels[i - 1].x, 90) << i;

  // empty range: nothing
  Fixture none(7, {});
  none.pane->GetGrid(0)->TimeAxis().BuildPeriodLabels();
  EXPECT_TRUE(none.pane->GetGrid(0)->TimeAxis().MainLabels().empty());
}

TEST(TimeAxis, TickChartNeverLabels2300) {
  // one bar a minute from 22:50 on (ddHHmmss in the last eight digits, plus two sub-second digits)
  std::vector<tagQuoteKLine> bars = Days(40);
  for (int i = 0; i < 40; ++i) {
    const int minutes = 22 * 60 + 50 + i;
    const uint64_t hh = minutes / 60 % 24, mm = minutes % 60;
    bars[i].stamp = (((20240311ull * 100 + hh) * 100 + mm) * 100) * 100;
  }
  Fixture f(600, bars);
  TimeAxisLayout& axis = f.pane->GetGrid(0)->TimeAxis();
  axis.BuildPeriodLabels();
  ASSERT_FALSE(axis.MainLabels().empty());
  for (const auto& l : axis.MainLabels()) EXPECT_NE(l.text, L"23:00");
}

TEST(Axes, PaintedPaneShowsNumbersAndDates) {
  Fixture f(7, Days(300));
  f.pane->GetGrid(0)->SetLastPriceMarkShown(true);
  f.layer.target.Clear(D2D1::ColorF(0x101014));
  f.pane->Paint(&f.layer.target);
  const QImage& img = f.layer.Image();
  charttest::SaveScreen(img, "chart_axes");
  const RECT main = f.pane->GetGrid(0)->GetDrawRect(), vol = f.pane->GetGrid(1)->GetDrawRect();
  const QRgb bg = qRgb(0x10, 0x10, 0x14);
  EXPECT_FALSE(charttest::InkBox(img, bg, QRect(0, main.top, main.left - 2, main.bottom - main.top)).isEmpty())
      << "left numbers";
  EXPECT_FALSE(charttest::InkBox(img, bg, QRect(main.right + 2, main.top, 50, main.bottom - main.top)).isEmpty())
      << "right numbers";
  EXPECT_FALSE(charttest::InkBox(img, bg, QRect(vol.left, vol.bottom + 2, vol.right - vol.left, 16)).isEmpty())
      << "dates under the last grid";
}

}  // namespace
