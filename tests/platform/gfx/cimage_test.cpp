// ATL CImage: PNG load with straight alpha, premultiply, Draw blends.
#include "gfx/atlimage.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "GfxTestApp.h"

namespace {

using gfxtest::MemCanvas;

TEST(CImageTest, LoadsPngWithStraightAlphaAndDrawsBlended) {
  QTemporaryDir dir;
  QImage picture(4, 2, QImage::Format_ARGB32);
  picture.fill(qRgba(255, 0, 0, 255));
  picture.setPixel(1, 0, qRgba(0, 0, 255, 128));  // half-transparent blue
  picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
  const std::wstring png = dir.filePath("a.png").toStdWString();
  ASSERT_TRUE(picture.save(QString::fromStdWString(png)));

  CImage img;
  EXPECT_TRUE(img.IsNull());
  ASSERT_EQ(img.Load(png.c_str()), S_OK);
  EXPECT_FALSE(img.IsNull());
  EXPECT_EQ(img.GetWidth(), 4);
  EXPECT_EQ(img.GetHeight(), 2);
  EXPECT_EQ(img.GetBPP(), 32);
  EXPECT_TRUE(img.HasAlphaChannel());
  // Straight alpha as decoded: colour bytes untouched by alpha.
  const auto* half = static_cast<const BYTE*>(img.GetPixelAddress(1, 0));
  EXPECT_EQ(half[0], 255);  // B
  EXPECT_EQ(half[3], 128);  // A

  // The caller premultiplies, as it would on the original platform.
  for (int y = 0; y < img.GetHeight(); ++y) {
    auto* row = static_cast<BYTE*>(img.GetBits()) + y * img.GetPitch();
    for (int x = 0; x < img.GetWidth(); ++x) {
      BYTE* p = row + x * 4;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<BYTE>(p[k] * p[3] / 255);
    }
  }
  MemCanvas canvas(8, 4);
  RECT all{0, 0, 8, 4};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(canvas.dc, &all, green);
  DeleteObject(green);
  EXPECT_TRUE(img.Draw(canvas.dc, 1, 1));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  const COLORREF mixed = canvas.At(2, 1);
  EXPECT_NEAR(GetGValue(mixed), 127, 2);
  EXPECT_NEAR(GetBValue(mixed), 128, 2);
  EXPECT_EQ(canvas.At(3, 1), RGB(0, 255, 0));  // transparent pixel leaves the background

  const std::wstring out = dir.filePath("b.png").toStdWString();
  EXPECT_EQ(img.Save(out.c_str()), S_OK);
  EXPECT_EQ(img.Save(dir.filePath("b.xyz").toStdWString().c_str()), E_FAIL);
  CImage again;
  EXPECT_EQ(again.Load(out.c_str()), S_OK);
  EXPECT_EQ(again.GetWidth(), 4);

  CImage none;
  EXPECT_EQ(none.Load(L"/no/such/file.png"), E_FAIL);
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(none.Draw(canvas.dc, 0, 0));
}

TEST(CImageTest, CreateDrawIntoAndDetach) {
  CImage img;
  ASSERT_TRUE(img.Create(6, 6, 32));
  EXPECT_FALSE(img.HasAlphaChannel());
  HDC dc = img.GetDC();
  HDC nested = img.GetDC();
  EXPECT_EQ(dc, nested);
  RECT r{0, 0, 3, 3};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
  img.ReleaseDC();
  img.ReleaseDC();
  EXPECT_EQ(img.GetPixel(1, 1), RGB(255, 0, 0));
  img.SetPixel(5, 5, RGB(1, 2, 3));
  EXPECT_EQ(img.GetPixel(5, 5), RGB(1, 2, 3));
  EXPECT_EQ(img.GetPixel(9, 9), CLR_INVALID);

  MemCanvas canvas(10, 10);
  EXPECT_TRUE(img.BitBlt(canvas.dc, 2, 2));
  EXPECT_EQ(canvas.At(3, 3), RGB(255, 0, 0));
  img.SetTransparentColor(static_cast<LONG>(RGB(0, 0, 0)));
  RECT all{0, 0, 10, 10};
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(img.Draw(canvas.dc, 0, 0));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));  // black was the key

  HBITMAP taken = img.Detach();
  EXPECT_TRUE(img.IsNull());
  EXPECT_EQ(GetObjectType(taken), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_TRUE(DeleteObject(taken));
  EXPECT_FALSE(img.Create(0, 5, 32));
  EXPECT_FALSE(img.Create(5, 5, 8));
}

}  // namespace
