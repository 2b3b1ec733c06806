// The chart window's drawing kit: text formats and measuring, sprite frames,
// the pending-bitmap protocol, and the shapes it composes.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <cstdio>

#include "ChartFixture.h"
#include "UiTestApp.h"

namespace {

using charttest::InkBox;
using charttest::Layer;
const D2D1_COLOR_F kRed = D2D1::ColorF(0xFF0000);
const QRgb kWhite = qRgb(255, 255, 255);

// A strip of `frames` coloured frames, `w` x `h`, written as a PNG.
std::string WriteStrip(const std::string& name, int w, int h, int frames) {
  QImage img(w, h, QImage::Format_ARGB32);
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255)};
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) img.setPixel(x, y, colours[(x * frames / w) % 3]);
  QDir().mkpath(QStringLiteral("fixtures"));
  const std::string path = "fixtures/" + name + ".png";
  img.save(QString::fromStdString(path));
  return path;
}

TEST(D2DResources, DefaultFormatNeverWrapsAndAlignmentIsSetPerCall) {
  Layer layer(300, 120);
  const std::wstring text = L"open high low close";
  // a narrow box: the shared format keeps one line; an explicit size wraps
  layer.res.DrawTextInRect(nullptr, kRed, text, D2D1::RectF(10, 0, 60, 40), 0);
  layer.res.DrawTextInRect(&layer.target, kRed, text, D2D1::RectF(10, 40, 60, 120), 0, 12.f);
  const QImage& img = layer.Image();
  charttest::SaveScreen(img, "d2dres_wrap");
  const QRect oneLine = InkBox(img, kWhite, QRect(0, 0, 300, 40));
  const QRect wrapped = InkBox(img, kWhite, QRect(0, 40, 300, 80));
  EXPECT_GT(oneLine.right(), 100) << "not wrapped, never clipped";
  EXPECT_LT(oneLine.height(), 20);
  EXPECT_GT(wrapped.height(), 30) << "wrapped into several lines";
  EXPECT_LT(wrapped.right(), 70);

  // centred, then a left call on the same shared format: left again
  Layer again(200, 60);
  again.res.DrawTextInRect(&again.target, kRed, L"VOL", D2D1::RectF(0, 0, 200, 30), 1);
  again.res.DrawTextInRect(&again.target, kRed, L"VOL", D2D1::RectF(0, 30, 200, 60), 0);
  const QRect centred = InkBox(again.Image(), kWhite, QRect(0, 0, 200, 30));
  const QRect left = InkBox(again.Image(), kWhite, QRect(0, 30, 200, 30));
  EXPECT_NEAR(centred.center().x(), 100, 2);
  EXPECT_LE(left.left(), 2);
}

TEST(D2DResources, MeasuringTrailingBlanksAndSizes) {
  Layer layer(10, 10);
  const D2D1_SIZE_F plain = layer.res.MeasureTextLayout(nullptr, L"MA5");
  const D2D1_SIZE_F blank = layer.res.MeasureTextLayout(nullptr, L"MA5 ");
  EXPECT_GT(blank.width, plain.width);
  EXPECT_EQ(layer.res.MeasureTextTight(nullptr, L"MA5 ").width, layer.res.MeasureTextTight(nullptr, L"MA5").width);
  EXPECT_EQ(plain.width, std::ceil(plain.width)) << "whole DIPs";
  EXPECT_GT(plain.height, 10.f);
  EXPECT_EQ(layer.res.MeasureTextLayout(nullptr, L"").width, 0.f);

  EXPECT_FALSE(layer.res.SetDefaultFontSize(0));
  EXPECT_EQ(layer.res.GetDefaultFontSize(), 12.f);
  ASSERT_TRUE(layer.res.SetDefaultFontSize(24.f));
  EXPECT_GT(layer.res.MeasureTextLayout(nullptr, L"MA5").width, plain.width * 1.6f);
  layer.res.ResetTextFormat();
  EXPECT_EQ(layer.res.MeasureTextLayout(nullptr, L"MA5").width, plain.width);

  D2DResources scaled(150);
  EXPECT_EQ(scaled.GetDefaultFontSize(), 18.f);
  EXPECT_GT(layer.res.MeasureText(nullptr, L"3456.0", 20.f).width, layer.res.MeasureText(nullptr, L"3456.0").width);
}

TEST(D2DResources, SpriteFramesAndCentredFrames) {
  const std::string strip = WriteStrip("strip50", 50, 10, 3);
  // frames of a 50-px strip of three: 0..16, 16..33, 33..50
  struct Case {
    int frame;
    QRgb colour;
  };
  for (const Case& c : {Case{0, qRgb(255, 0, 0)}, Case{1, qRgb(0, 160, 0)}, Case{2, qRgb(0, 0, 255)}}) {
    Layer layer(40, 20);
    layer.res.DrawBitmap(nullptr, strip, D2D1::RectF(0, 0, 17, 10), c.frame, 3);
    EXPECT_EQ(layer.At(8, 5), c.colour) << c.frame;
  }
  Layer wide(40, 20);
  wide.res.DrawBitmap(nullptr, strip, D2D1::RectF(0, 0, 16, 10), 0, 3);
  EXPECT_EQ(wide.At(15, 5), qRgb(255, 0, 0)) << "frame 0 is source 0..16";

  const std::string square = WriteStrip("square40", 40, 40, 1);
  for (const auto& [dpi, size] : {std::pair{100, 40}, std::pair{150, 30}}) {
    Layer layer(100, 100, dpi);
    layer.res.DrawBitmapCentered(nullptr, square, D2D1::Point2F(50, 50), 0, 1);
    const QRect ink = InkBox(layer.Image(), kWhite);
    EXPECT_EQ(ink.width(), size) << dpi;
    EXPECT_EQ(ink.height(), size) << dpi;
    EXPECT_EQ(ink.left(), 50 - size / 2) << dpi;
  }

  // natural size when a width or height is 0
  Layer natural(100, 100);
  natural.res.DrawBitmapAt(nullptr, square, 5, 5, 0, 70);
  EXPECT_EQ(InkBox(natural.Image(), kWhite), QRect(5, 5, 40, 40));
}

TEST(D2DResources, PendingBitmapsAndEmptyPaths) {
  Layer layer(40, 40);
  layer.res.DrawBitmap(nullptr, "", D2D1::RectF(0, 0, 10, 10));
  EXPECT_EQ(layer.res.PendingCount(), 0u);
  layer.res.DrawBitmap(nullptr, "fixtures\\missing.png", D2D1::RectF(0, 0, 10, 10));
  layer.res.DrawBitmap(nullptr, "fixtures\\missing.png", D2D1::RectF(0, 0, 10, 10));
  EXPECT_EQ(layer.res.PendingCount(), 1u) << "listed once";
  EXPECT_FALSE(layer.res.CheckPendingBitmaps());
  EXPECT_EQ(InkBox(layer.Image(), kWhite), QRect());
}

TEST(D2DResources, ShapesLinesAndPolylines) {
  Layer layer(80, 60);
  std::vector<D2D1_POINT_2F> one{D2D1::Point2F(5, 5)};
  layer.res.DrawPolyline(nullptr, kRed, one, 1.f);
  EXPECT_EQ(InkBox(layer.Image(), kWhite), QRect()) << "one point draws nothing";

  Layer dotted(80, 60);
  dotted.res.DrawRect(nullptr, kRed, D2D1::RectF(10.5f, 10.5f, 60.5f, 40.5f), false, 1.f, -1);
  int redTop = 0;
  for (int x = 10; x <= 60; ++x) redTop += dotted.At(x, 10) == qRgb(255, 0, 0);
  EXPECT_GT(redTop, 10);
  EXPECT_LT(redTop, 35) << "a dotted outline, not solid";
  dotted.res.DrawRect(&dotted.target, kRed, D2D1::RectF(20, 20, 30, 30), true, 1.f, -1);
  EXPECT_EQ(dotted.At(25, 25), qRgb(255, 0, 0));

  // a point is one pixel
  Layer point(20, 20);
  point.res.DrawPoint(nullptr, kRed, D2D1::Point2F(5.5f, 5.5f));
  EXPECT_EQ(InkBox(point.Image(), kWhite), QRect(5, 5, 1, 1));

  // an arc from (10,30) to (50,30) of radius 20, large, drawn antialiased
  Layer arc(60, 60);
  arc.target.SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  arc.res.DrawArc(nullptr, kRed, D2D1::Point2F(10, 30), D2D1::Point2F(50, 30), 20.f, 1, 2.f, 0);
  const QRect ink = InkBox(arc.Image(), kWhite);
  charttest::SaveScreen(arc.Image(), "d2dres_arc");
  EXPECT_NEAR(ink.left(), 9, 1);
  EXPECT_NEAR(ink.right(), 50, 1);
  EXPECT_TRUE(ink.top() <= 11 || ink.bottom() >= 49) << "a half circle on one side";

  Layer tri(40, 40);
  const D2D1_POINT_2F pts[3] = {D2D1::Point2F(0, 0), D2D1::Point2F(20, 0), D2D1::Point2F(0, 20)};
  tri.res.FillTriangle(nullptr, kRed, pts, 0.5f);
  EXPECT_NEAR(qGreen(tri.At(3, 3)), 128, 2);
  tri.res.DrawLine(&tri.target, kRed, D2D1::Point2F(30, 0), D2D1::Point2F(30, 40), 1.f);
  EXPECT_EQ(tri.At(29, 20), qRgb(255, 0, 0)) << "the shared brush is opaque again";
}

}  // namespace
