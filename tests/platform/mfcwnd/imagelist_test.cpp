// Image lists: a strip cut into images, the mask colour made transparent,
// drawing with and without the background, at half strength, removal.
#include <gtest/gtest.h>

#include "mfc/imagelist.h"

namespace {

struct Canvas {
  Canvas(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void Fill(RECT rc, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

constexpr COLORREF kMagenta = RGB(255, 0, 255);

TEST(ImageList, MaskColourBecomesTransparent) {
  // two 16 x 16 images: red with a magenta top-left quarter, then blue
  Canvas source(36, 16);  // 4 extra columns: a partial image, dropped
  source.Fill({0, 0, 16, 16}, RGB(255, 0, 0));
  source.Fill({0, 0, 8, 8}, kMagenta);
  source.Fill({16, 0, 32, 16}, RGB(0, 0, 255));
  SelectObject(source.dc, source.old);  // a bitmap is added while no DC holds it

  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 5));
  EXPECT_FALSE(list.Create(16, 16, ILC_COLOR32, 0, 0));
  EXPECT_EQ(list.Add(source.bitmap, kMagenta), 0);
  EXPECT_EQ(list.GetImageCount(), 2);
  EXPECT_EQ(list.Add(source.bitmap, CLR_NONE), 2);
  EXPECT_EQ(list.GetImageCount(), 4);

  Canvas target(64, 16);
  EXPECT_TRUE(list.Draw(target.dc, 0, POINT{0, 0}, ILD_TRANSPARENT));
  EXPECT_TRUE(list.Draw(target.dc, 1, POINT{16, 0}, ILD_BLEND50 | ILD_TRANSPARENT));
  EXPECT_TRUE(list.Draw(target.dc, 2, POINT{32, 0}, ILD_TRANSPARENT));  // added without a mask
  list.SetBkColor(RGB(0, 255, 0));
  EXPECT_TRUE(list.Draw(target.dc, 0, POINT{48, 0}, ILD_NORMAL));  // the background under the hole
  struct Case {
    int x, y;
    COLORREF colour;
  } cases[] = {
      {2, 2, RGB(255, 255, 255)},  // the masked quarter shows the canvas
      {12, 12, RGB(255, 0, 0)},
      {20, 4, RGB(127, 127, 255)},  // blue at half strength over white
      {34, 2, kMagenta},
      {50, 2, RGB(0, 255, 0)},
      {60, 12, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    const COLORREF got = GetPixel(target.dc, c.x, c.y);
    EXPECT_NEAR(GetRValue(got), GetRValue(c.colour), 2) << c.x << "," << c.y;
    EXPECT_NEAR(GetGValue(got), GetGValue(c.colour), 2) << c.x << "," << c.y;
    EXPECT_NEAR(GetBValue(got), GetBValue(c.colour), 2) << c.x << "," << c.y;
  }
}

TEST(ImageList, RemovalAndBadInput) {
  Canvas source(48, 8);
  source.Fill({16, 0, 32, 8}, RGB(0, 0, 255));
  SelectObject(source.dc, source.old);
  CImageList list;
  EXPECT_EQ(list.Add(source.bitmap, CLR_NONE), -1);  // no list yet
  ASSERT_TRUE(list.Create(16, 8, ILC_COLOR32, 0, 1));
  EXPECT_EQ(list.Add(static_cast<HBITMAP>(nullptr), CLR_NONE), -1);
  ASSERT_EQ(list.Add(source.bitmap, CLR_NONE), 0);
  EXPECT_TRUE(list.Remove(0));  // the blue one moves to index 0
  EXPECT_EQ(list.GetImageCount(), 2);
  Canvas target(16, 8);
  EXPECT_TRUE(list.Draw(target.dc, 0, POINT{0, 0}, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(target.dc, 4, 4), RGB(0, 0, 255));
  EXPECT_FALSE(list.Draw(target.dc, 2, POINT{0, 0}, ILD_TRANSPARENT));
  EXPECT_FALSE(list.Draw(target.dc, -1, POINT{0, 0}, ILD_TRANSPARENT));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_TRUE(list.Remove(-1));
  EXPECT_EQ(list.GetImageCount(), 0);
  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_FALSE(list.DeleteImageList());
}

}  // namespace
