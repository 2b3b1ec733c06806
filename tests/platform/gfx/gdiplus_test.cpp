// GDI+ over the DC layer: antialiased paths only when smoothing asks for it,
// images with source rectangles, text in a layout box, bitmap pixels.
#include "gfx/gdiplus.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "GfxTestApp.h"
#include "gfx/atlimage.h"
#include "gfx/surface.h"

namespace {

using gfxtest::MemCanvas;
using namespace Gdiplus;
constexpr COLORREF kWhite = RGB(255, 255, 255);

bool Grey(COLORREF c) { return c != kWhite && c != RGB(0, 0, 0); }

// Pixels along a diagonal edge that are neither background nor ink.
int PartlyCovered(const MemCanvas& c, int w, int h) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += Grey(c.At(x, y));
  return n;
}

TEST(GdiPlus, SmoothingDecidesAntialiasing) {
  for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
    MemCanvas canvas(40, 40);
    Graphics g(canvas.dc);
    ASSERT_EQ(g.GetLastStatus(), Ok);
    g.SetSmoothingMode(mode);
    GraphicsPath path;
    const PointF tri[] = {{2, 2}, {37, 8}, {10, 37}};
    path.AddPolygon(tri, 3);
    SolidBrush black(Color(255, 0, 0, 0));
    EXPECT_EQ(g.FillPath(&black, &path), Ok);
    EXPECT_EQ(canvas.At(15, 15), RGB(0, 0, 0));
    if (mode == SmoothingModeAntiAlias) {
      EXPECT_GT(PartlyCovered(canvas, 40, 40), 20);
      gfxtest::SaveScreen(canvas.Image(), "gdiplus_antialiased_path");
    } else {
      EXPECT_EQ(PartlyCovered(canvas, 40, 40), 0);
    }
  }
}

TEST(GdiPlus, OnePixelLinesSitOnPixelCentres) {
  // GDI+ puts pixel centres on integer coordinates: a one-pixel horizontal
  // line at y = 5 fills row 5 alone, even antialiased.
  MemCanvas canvas(20, 10);
  Graphics g(canvas.dc);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  Pen pen(Color(255, 255, 0, 0), 1.0f);
  EXPECT_EQ(g.DrawLine(&pen, 2, 5, 15, 5), Ok);
  EXPECT_EQ(canvas.At(8, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(8, 4), kWhite);
  EXPECT_EQ(canvas.At(8, 6), kWhite);
  // A rectangle fill at integer edges covers whole pixels without smoothing.
  g.SetSmoothingMode(SmoothingModeNone);
  SolidBrush blue(Color(255, 0, 0, 255));
  g.FillRectangle(&blue, 2, 7, 4, 2);
  EXPECT_EQ(canvas.At(2, 7), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(5, 8), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(6, 8), kWhite);
  EXPECT_EQ(canvas.At(5, 9), kWhite);
}

TEST(GdiPlus, GraphicsFollowsTheDcOriginAndClip) {
  MemCanvas canvas(20, 20);
  SetViewportOrgEx(canvas.dc, 5, 5, nullptr);
  IntersectClipRect(canvas.dc, 0, 0, 4, 4);
  Graphics g(canvas.dc);
  SolidBrush red(Color(255, 255, 0, 0));
  g.FillRectangle(&red, 0, 0, 10, 10);
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(8, 8), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(9, 9), kWhite);  // the DC's clip
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  // Its own clip and transform come on top, and GDI calls in between are unaffected.
  g.TranslateTransform(1, 0);
  g.SetClip(Rect(0, 0, 1, 1));
  SolidBrush green(Color(255, 0, 255, 0));
  g.FillRectangle(&green, 0, 0, 4, 4);
  EXPECT_EQ(canvas.At(6, 5), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(7, 5), RGB(255, 0, 0));
  RECT r{0, 1, 1, 2};
  FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.At(5, 6), RGB(0, 0, 0));
}

TEST(GdiPlus, BitmapPixelsLockBitsAndDrawImage) {
  Bitmap bmp(4, 2, PixelFormat32bppARGB);
  ASSERT_EQ(bmp.GetLastStatus(), Ok);
  EXPECT_EQ(bmp.SetPixel(0, 0, Color(128, 255, 0, 0)), Ok);
  Color c;
  EXPECT_EQ(bmp.GetPixel(0, 0, &c), Ok);
  EXPECT_EQ(c.GetA(), 128);
  EXPECT_NEAR(c.GetR(), 255, 1);
  EXPECT_EQ(bmp.GetPixel(9, 9, &c), InvalidParameter);

  BitmapData data{};
  Rect all(0, 0, 4, 2);
  ASSERT_EQ(bmp.LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
  EXPECT_EQ(data.Stride, 16);
  EXPECT_EQ(bmp.LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
  auto* px = static_cast<uint32_t*>(data.Scan0);
  EXPECT_EQ(px[0] >> 24, 128u);
  px[4 + 3] = 0xFF00FF00;  // row 1, column 3: opaque green
  EXPECT_EQ(bmp.UnlockBits(&data), Ok);

  // Part of the bitmap into a rectangle of the DC.
  MemCanvas canvas(10, 10);
  Graphics g(canvas.dc);
  EXPECT_EQ(g.DrawImage(&bmp, Rect(2, 2, 4, 4), 3, 1, 1, 1, UnitPixel), Ok);
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(1, 1), kWhite);
  EXPECT_EQ(g.DrawImage(nullptr, 0, 0), InvalidParameter);

  // Drawing onto the image itself.
  {
    Graphics onImage(&bmp);
    SolidBrush blue(Color(255, 0, 0, 255));
    EXPECT_EQ(onImage.FillRectangle(&blue, 0, 0, 1, 1), Ok);
  }
  EXPECT_EQ(bmp.GetPixel(0, 0, &c), Ok);
  EXPECT_EQ(c.GetValue(), 0xFF0000FFu);

  HBITMAP h = nullptr;
  EXPECT_EQ(bmp.GetHBITMAP(Color(255, 255, 255, 255), &h), Ok);
  EXPECT_EQ(gfxtest::PixelAt(*pf::gfx::BitmapImage(h), 3, 1), RGB(0, 255, 0));
  DeleteObject(h);
}

TEST(GdiPlus, ImagesFromFilesAndHbitmaps) {
  QTemporaryDir dir;
  QImage picture(3, 3, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 0, 255, 255));
  const QString png = dir.filePath("i.png");
  ASSERT_TRUE(picture.save(png));
  Image* img = Image::FromFile(png.toStdWString().c_str());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->GetLastStatus(), Ok);
  EXPECT_EQ(img->GetWidth(), 3u);
  delete img;
  QFile file(png);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  Image* fromBytes = Image::FromMemory(reinterpret_cast<const BYTE*>(bytes.constData()), bytes.size());
  EXPECT_EQ(fromBytes->GetLastStatus(), Ok);
  EXPECT_EQ(fromBytes->GetHeight(), 3u);
  delete fromBytes;
  const BYTE junk[] = {1, 2, 3, 4};
  Image* notAPicture = Image::FromMemory(junk, sizeof junk);
  EXPECT_EQ(notAPicture->GetLastStatus(), UnknownImageFormat);
  delete notAPicture;
  Image missing(L"/no/such.png");
  EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
  EXPECT_EQ(missing.GetWidth(), 0u);

  MemCanvas canvas(2, 2);
  RECT r{0, 0, 2, 2};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(canvas.dc, &r, red);
  DeleteObject(red);
  Bitmap* fromGdi = Bitmap::FromHBITMAP(canvas.bitmap, nullptr);
  Color c;
  EXPECT_EQ(fromGdi->GetPixel(1, 1, &c), Ok);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
  EXPECT_EQ(fromGdi->GetPixelFormat(), PixelFormat32bppRGB);
  delete fromGdi;
}

TEST(GdiPlus, StringsInALayoutBox) {
  MemCanvas canvas(200, 60);
  Graphics g(canvas.dc);
  g.SetTextRenderingHint(TextRenderingHintAntiAlias);
  Font font(L"微软雅黑", 12.0f, FontStyleRegular, UnitPixel);
  ASSERT_EQ(font.GetLastStatus(), Ok);
  StringFormat format;
  format.SetAlignment(StringAlignmentCenter);
  format.SetLineAlignment(StringAlignmentCenter);
  const RectF box(20, 10, 160, 40);
  SolidBrush black(Color(255, 0, 0, 0));
  EXPECT_EQ(g.DrawString(L"最新价 3521", -1, &font, box, &format, &black), Ok);
  RectF measured;
  EXPECT_EQ(g.MeasureString(L"最新价 3521", -1, &font, box, &format, &measured), Ok);
  const RECT ink = gfxtest::InkBox(canvas.Image(), kWhite);
  ASSERT_GT(ink.right, ink.left);
  // Centred: the ink's middle is the box's middle, within a pixel or two.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30.0, 3.0);
  EXPECT_LE(ink.right - ink.left, measured.Width + 1);
  gfxtest::SaveScreen(canvas.Image(), "gdiplus_string");

  // Fonts from a GDI font keep its pixel size.
  HFONT hf = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  Font fromGdi(canvas.dc, hf);
  EXPECT_EQ(fromGdi.GetSize(), 16.0f);
  EXPECT_EQ(fromGdi.GetUnit(), UnitPixel);
  EXPECT_EQ(fromGdi.GetStyle() & FontStyleBold, FontStyleBold);
  DeleteObject(hf);
  Font points(L"Arial", 9.0f);  // points at 96 dots per inch
  EXPECT_FLOAT_EQ(points.PixelSize(), 12.0f);
}

TEST(GdiPlus, GradientBrushRunsBetweenItsColours) {
  MemCanvas canvas(101, 4);
  Graphics g(canvas.dc);
  LinearGradientBrush brush(Rect(0, 0, 100, 4), Color(255, 0, 0, 0), Color(255, 255, 255, 255),
                            LinearGradientModeHorizontal);
  g.FillRectangle(&brush, 0, 0, 100, 4);
  EXPECT_LT(GetRValue(canvas.At(2, 1)), 20);
  EXPECT_NEAR(GetRValue(canvas.At(50, 1)), 128, 10);
  EXPECT_GT(GetRValue(canvas.At(97, 1)), 235);
}

TEST(GdiPlus, BitmapOverCallersPixelsFillsACImage) {
  // The usual way into a DIB: a GDI+ bitmap over the CImage's bits.
  Bitmap source(2, 1, PixelFormat32bppARGB);
  source.SetPixel(0, 0, Color(255, 10, 20, 30));
  source.SetPixel(1, 0, Color(128, 200, 0, 0));
  CImage img;
  ASSERT_TRUE(img.Create(2, -1, 32, CImage::createAlphaChannel));
  {
    Bitmap over(2, 1, img.GetPitch(), PixelFormat32bppARGB, static_cast<BYTE*>(img.GetBits()));
    ASSERT_EQ(over.GetLastStatus(), Ok);
    Graphics g(&over);
    g.SetCompositingMode(CompositingModeSourceCopy);
    EXPECT_EQ(g.DrawImage(&source, 0, 0, 2, 1), Ok);
    BitmapData data{};
    ASSERT_EQ(over.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(static_cast<uint32_t*>(data.Scan0)[1] >> 24, 128u);
    over.UnlockBits(&data);
  }
  // Straight alpha in the CImage's bytes, as the ARGB format says.
  const auto* px = static_cast<const BYTE*>(img.GetPixelAddress(1, 0));
  EXPECT_NEAR(px[2], 200, 1);
  EXPECT_EQ(px[3], 128);
  EXPECT_EQ(img.GetPixel(0, 0), RGB(10, 20, 30));
  Bitmap bad(2, 1, 4, PixelFormat32bppARGB, static_cast<BYTE*>(img.GetBits()));  // stride too small
  EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
}

TEST(GdiPlus, PathsStartWhereTheirFirstPieceStarts) {
  struct Case {
    const char* name;
    void (*build)(GraphicsPath&);
  };
  const Case cases[] = {
      {"line", [](GraphicsPath& p) { p.AddLine(10.0f, 12.0f, 20.0f, 30.0f); }},
      {"arc", [](GraphicsPath& p) { p.AddArc(10.0f, 12.0f, 10.0f, 10.0f, 180.0f, 90.0f); }},
      {"bezier", [](GraphicsPath& p) { p.AddBezier({10, 12}, {12, 20}, {15, 25}, {20, 30}); }},
  };
  for (const Case& c : cases) {
    GraphicsPath path(FillModeWinding);  // setting the fill mode first must not add a point
    c.build(path);
    RectF b;
    path.GetBounds(&b);
    EXPECT_GE(b.X, 10.0f) << c.name;
    EXPECT_GE(b.Y, 12.0f) << c.name;
  }
}

TEST(GdiPlus, StartupTokens) {
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  EXPECT_NE(token, 0u);
  GdiplusShutdown(token);
  in.GdiplusVersion = 3;
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), UnsupportedGdiplusVersion);
}

}  // namespace
