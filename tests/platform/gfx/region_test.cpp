// Regions and clipping: combining, normalising, clipping drawing.
#include <gtest/gtest.h>

#include "GfxTestApp.h"

namespace {

using gfxtest::MemCanvas;

TEST(Regions, CombineModes) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 0, 15, 10);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int result;
    POINT in, notIn;
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {7, 5}, {2, 5}},   {RGN_OR, SIMPLEREGION, {14, 5}, {15, 5}},
      {RGN_XOR, COMPLEXREGION, {2, 5}, {7, 5}},  {RGN_DIFF, SIMPLEREGION, {4, 5}, {5, 5}},
      {RGN_COPY, SIMPLEREGION, {0, 0}, {10, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.result) << c.mode;
    EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out, c.notIn.x, c.notIn.y)) << c.mode;
  }
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
  EXPECT_EQ(OffsetRgn(a, 3, 4), SIMPLEREGION);
  RECT box;
  GetRgnBox(a, &box);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.bottom, 14);
  for (HRGN r : {a, b, out}) DeleteObject(r);
}

TEST(Regions, NegativeAndEmptySizes) {
  // Edges given the wrong way round are swapped; zero size is empty.
  HRGN swapped = CreateRectRgn(10, 10, 2, 4);
  RECT box;
  EXPECT_EQ(GetRgnBox(swapped, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 4);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
  HRGN empty = CreateRectRgn(5, 5, 5, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(box.right, 0);
  HRGN ellipse = CreateEllipticRgn(20, 20, 0, 0);
  EXPECT_TRUE(PtInRegion(ellipse, 10, 10));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  HRGN round = CreateRoundRectRgn(0, 0, 20, 20, 8, 8);
  EXPECT_TRUE(PtInRegion(round, 10, 0));
  EXPECT_FALSE(PtInRegion(round, 0, 0));
  const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  HRGN poly = CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(poly, 2, 2));
  EXPECT_FALSE(PtInRegion(poly, 8, 8));
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
  for (HRGN r : {swapped, empty, ellipse, round, poly}) EXPECT_TRUE(DeleteObject(r));
}

TEST(Clipping, DrawingStaysInsideTheClip) {
  MemCanvas c(20, 20);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HRGN rgn = CreateEllipticRgn(0, 0, 20, 20);
  EXPECT_EQ(SelectClipRgn(c.dc, rgn), COMPLEXREGION);
  DeleteObject(rgn);  // the DC keeps its own copy
  EXPECT_EQ(ExcludeClipRect(c.dc, 8, 8, 12, 12), COMPLEXREGION);
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, red);
  EXPECT_EQ(c.At(10, 3), RGB(255, 0, 0));
  EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(c.At(10, 10), RGB(255, 255, 255));
  EXPECT_FALSE(PtVisible(c.dc, 10, 10));
  EXPECT_TRUE(PtVisible(c.dc, 10, 3));
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc, got), 1);
  EXPECT_FALSE(PtInRegion(got, 10, 10));
  // Removing the clip.
  EXPECT_EQ(SelectClipRgn(c.dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(c.dc, got), 0);
  FillRect(c.dc, &all, red);
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
  // Clip rectangles are logical; regions are device coordinates.
  SetViewportOrgEx(c.dc, 5, 5, nullptr);
  IntersectClipRect(c.dc, 0, 0, 2, 2);
  RECT box;
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 2);
  EXPECT_TRUE(RectVisible(c.dc, &box));
  RECT outside{3, 3, 4, 4};
  EXPECT_FALSE(RectVisible(c.dc, &outside));
  DeleteObject(got);
  DeleteObject(red);
}

TEST(Clipping, FillAndFrameRegions) {
  MemCanvas c(20, 20);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HRGN rgn = CreateRectRgn(2, 2, 12, 12);
  EXPECT_TRUE(FrameRgn(c.dc, rgn, blue, 2, 2));
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(c.At(3, 6), RGB(0, 0, 255));
  EXPECT_EQ(c.At(4, 6), RGB(255, 255, 255));
  EXPECT_EQ(c.At(12, 6), RGB(255, 255, 255));
  EXPECT_TRUE(FillRgn(c.dc, rgn, blue));
  EXPECT_EQ(c.At(6, 6), RGB(0, 0, 255));
  DeleteObject(rgn);
  DeleteObject(blue);
}

}  // namespace
