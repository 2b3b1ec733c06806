// The seam the window layer draws through: DCs on its images, clipped to
// the update region, and the Qt objects behind bitmaps, regions and icons.
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include "GfxTestApp.h"

namespace {

using gfxtest::PixelAt;

struct Surface {
  Surface(int w, int h) : image(w, h, QImage::Format_RGB32) {
    image.fill(Qt::white);
    dc = pf::gfx::CreateSurfaceDC(&image);
  }
  ~Surface() { pf::gfx::DeleteSurfaceDC(dc); }
  QImage image;
  HDC dc;
};

TEST(Surface, DrawsIntoTheCallersImageWithinTheUpdateRegion) {
  Surface s(64, 48);
  ASSERT_NE(s.dc, nullptr);
  pf::gfx::SetSurfaceClip(s.dc, QRegion(10, 10, 20, 20));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 64, 48};
  EXPECT_TRUE(FillRect(s.dc, &all, red));
  pf::gfx::EndSurfacePainting(s.dc);
  EXPECT_EQ(PixelAt(s.image, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.image, 29, 29), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.image, 30, 30), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(s.image, 9, 15), RGB(255, 255, 255));

  // The application's own clip only narrows the update region.
  HRGN wide = CreateRectRgn(0, 0, 15, 48);
  EXPECT_EQ(SelectClipRgn(s.dc, wide), SIMPLEREGION);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_TRUE(FillRect(s.dc, &all, blue));
  EXPECT_EQ(PixelAt(s.image, 14, 20), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(s.image, 15, 20), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.image, 5, 20), RGB(255, 255, 255));

  // Without the update region the application's clip alone applies.
  pf::gfx::ClearSurfaceClip(s.dc);
  EXPECT_TRUE(FillRect(s.dc, &all, blue));
  EXPECT_EQ(PixelAt(s.image, 5, 20), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(s.image, 40, 20), RGB(255, 255, 255));
  DeleteObject(wide);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(Surface, TwoDcsOnOneImageBothDraw) {
  Surface s(16, 16);
  HDC second = pf::gfx::CreateSurfaceDC(&s.image);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT left{0, 0, 8, 16}, right{8, 0, 16, 16};
  EXPECT_TRUE(FillRect(s.dc, &left, red));
  EXPECT_TRUE(FillRect(second, &right, green));
  EXPECT_TRUE(FillRect(s.dc, &right, red));
  EXPECT_EQ(PixelAt(s.image, 12, 3), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(s.image, 3, 3), RGB(255, 0, 0));
  EXPECT_TRUE(pf::gfx::DeleteSurfaceDC(second));
  DeleteObject(red);
  DeleteObject(green);
}

TEST(Surface, ReleasedTwiceAndForeignDcsAreRefused) {
  QImage image(8, 8, QImage::Format_RGB32);
  HDC dc = pf::gfx::CreateSurfaceDC(&image);
  ASSERT_NE(dc, nullptr);
  EXPECT_FALSE(DeleteDC(dc));  // window DCs go back through the window layer
  EXPECT_TRUE(pf::gfx::DeleteSurfaceDC(dc));
  EXPECT_FALSE(pf::gfx::DeleteSurfaceDC(dc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  RECT r{0, 0, 4, 4};
  EXPECT_FALSE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));

  HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(pf::gfx::DeleteSurfaceDC(mem));
  EXPECT_TRUE(DeleteDC(mem));

  QImage null;
  EXPECT_EQ(pf::gfx::CreateSurfaceDC(&null), nullptr);
  EXPECT_EQ(pf::gfx::CreateSurfaceDC(nullptr), nullptr);
  QImage indexed(8, 8, QImage::Format_Indexed8);
  EXPECT_EQ(pf::gfx::CreateSurfaceDC(&indexed), nullptr);
}

TEST(Surface, QtObjectsBehindHandles) {
  QImage picture(5, 4, QImage::Format_ARGB32);
  picture.fill(qRgba(10, 20, 30, 255));
  HBITMAP bmp = pf::gfx::MakeBitmap(picture);
  ASSERT_NE(pf::gfx::BitmapImage(bmp), nullptr);
  EXPECT_EQ(pf::gfx::BitmapImage(bmp)->size(), QSize(5, 4));
  EXPECT_EQ(PixelAt(*pf::gfx::BitmapImage(bmp), 4, 3), RGB(10, 20, 30));
  BITMAP info{};
  EXPECT_EQ(GetObject(bmp, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 4);

  const QRegion shape = QRegion(0, 0, 10, 10) | QRegion(20, 0, 5, 5);
  HRGN rgn = pf::gfx::MakeRegion(shape);
  EXPECT_EQ(pf::gfx::RegionOf(rgn), shape);
  RECT box;
  EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 25);
  EXPECT_TRUE(pf::gfx::RegionOf(reinterpret_cast<HRGN>(bmp)).isEmpty());

  HICON icon = pf::gfx::MakeIcon(picture, QPoint(2, 1), true);
  QPoint hot;
  const QImage* img = pf::gfx::IconImage(icon, &hot);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->size(), QSize(5, 4));
  EXPECT_EQ(hot, QPoint(2, 1));
  EXPECT_EQ(pf::gfx::IconImage(reinterpret_cast<HICON>(rgn)), nullptr);
  EXPECT_EQ(pf::gfx::BitmapImage(reinterpret_cast<HBITMAP>(icon)), nullptr);

  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DeleteObject(rgn));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(pf::gfx::BitmapImage(bmp), nullptr);
}

}  // namespace
