// Shapes the overlays and drawing tools hand to a grid.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "ChartPane.h"
#include "RenderWindow.h"

namespace {

struct Fixture {
  Fixture() : layer(200, 120) {
    ctx.resources = &layer.res;
    pane = std::make_unique<ChartPane>(nullptr, RECT{0, 0, 200, 120}, &ctx);
    grid = pane->AddGrid();
  }
  charttest::Layer layer;
  RenderContext ctx;
  std::unique_ptr<ChartPane> pane;
  ChartGrid* grid;
};

TEST(ChartShape, FramedRectangleFillsOnePixelInside) {
  for (unsigned char fill : {0, 1}) {
    Fixture f;
    ChartShape s;
    s.kind = 301;
    s.points = {10.5, 10.5, 40.5, 30.5};
    s.color = 0x00FF00;
    s.color2 = 0xFF0000;
    s.fill = fill;
    f.grid->DrawMarker(&f.layer.target, s);
    EXPECT_EQ(f.layer.At(10, 20), qRgb(255, 0, 0)) << "frame";
    EXPECT_EQ(f.layer.At(25, 20), fill ? qRgb(0, 255, 0) : qRgb(255, 255, 255));
    EXPECT_EQ(f.layer.At(11, 20), fill ? qRgb(0, 255, 0) : qRgb(255, 255, 255)) << "fill reaches the frame";
  }
}

TEST(ChartShape, OpacityTextSizeAndShortShapes) {
  Fixture f;
  ChartShape rect;
  rect.kind = 300;
  rect.points = {0, 0, 20, 20};
  rect.color = 0x000000;
  rect.fill = 1;
  rect.opacity = 0.5f;
  f.grid->DrawMarker(&f.layer.target, rect);
  EXPECT_NEAR(qRed(f.layer.At(5, 5)), 128, 2);

  // a text at 24: only for that call
  const float before = f.layer.res.GetDefaultFontSize();
  ChartShape text;
  text.kind = 400;
  text.points = {30, 30, 190, 70};
  text.width = 24;
  text.text = L"Ag";
  text.color = 0x0000FF;
  f.grid->DrawMarker(&f.layer.target, text);
  EXPECT_EQ(f.layer.res.GetDefaultFontSize(), before);
  const QRect ink = charttest::InkBox(f.layer.Image(), qRgb(255, 255, 255), QRect(25, 25, 170, 60));
  EXPECT_GE(ink.left(), 29) << "line type 0 starts at p0 (antialiased ink may touch the pixel before)";
  EXPECT_GT(ink.height(), 14) << "drawn at 24";

  // too few points for the kind: nothing, no read past the end
  Fixture g;
  for (int kind : {0, 100, 200, 300, 301, 400, 500, 600}) {
    ChartShape s;
    s.kind = kind;
    s.points = kind == 200 || kind == 500 || kind == 600 ? std::vector<double>{} : std::vector<double>{5, 5};
    s.color = 0xFF0000;
    s.fill = 1;
    g.grid->DrawMarker(&g.layer.target, s);
  }
  EXPECT_TRUE(charttest::InkBox(g.layer.Image(), qRgb(255, 255, 255)).isEmpty());
}

}  // namespace
