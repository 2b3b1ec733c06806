// Pixel coverage of lines and shapes: the rules layouts count pixels by.
#include <gtest/gtest.h>

#include "GfxTestApp.h"

namespace {

using gfxtest::MemCanvas;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(Lines, OnePixelLineExcludesItsEndPoint) {
  struct Case {
    POINT from, to;
    POINT inked, notInked;
  };
  const Case cases[] = {
      {{2, 5}, {10, 5}, {9, 5}, {10, 5}},   // right
      {{10, 5}, {2, 5}, {3, 5}, {2, 5}},    // left: the start is drawn, the end not
      {{4, 1}, {4, 9}, {4, 8}, {4, 9}},     // down
      {{4, 9}, {4, 1}, {4, 2}, {4, 1}},     // up
      {{1, 1}, {8, 8}, {7, 7}, {8, 8}},     // diagonal
      {{1, 1}, {12, 5}, {1, 1}, {12, 5}},   // shallow
  };
  for (const Case& c : cases) {
    MemCanvas canvas(16, 12);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
    EXPECT_EQ(canvas.At(c.from.x, c.from.y), kRed);
    EXPECT_EQ(canvas.At(c.inked.x, c.inked.y), kRed);
    EXPECT_EQ(canvas.At(c.notInked.x, c.notInked.y), kWhite) << c.to.x << "," << c.to.y;
    POINT cur;
    GetCurrentPositionEx(canvas.dc, &cur);
    EXPECT_EQ(cur.x, c.to.x);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }
}

TEST(Lines, PolylineDrawsEverySegmentButTheLastPoint) {
  MemCanvas canvas(16, 16);
  const POINT pts[] = {{1, 1}, {10, 1}, {10, 10}, {1, 10}};
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  EXPECT_TRUE(Polyline(canvas.dc, pts, 4));
  EXPECT_EQ(canvas.At(10, 1), kBlue);  // corners inside the line are drawn
  EXPECT_EQ(canvas.At(10, 10), kBlue);
  EXPECT_EQ(canvas.At(2, 10), kBlue);
  EXPECT_EQ(canvas.At(1, 10), kWhite);
  EXPECT_FALSE(Polyline(canvas.dc, pts, 1));
  SelectObject(canvas.dc, old);
  DeleteObject(pen);
}

TEST(Lines, XorPenDrawnTwiceLeavesNothing) {
  MemCanvas canvas(16, 8);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  EXPECT_EQ(SetROP2(canvas.dc, R2_XORPEN), R2_COPYPEN);
  MoveToEx(canvas.dc, 0, 3, nullptr);
  LineTo(canvas.dc, 16, 3);
  EXPECT_EQ(canvas.At(5, 3), kBlack);
  MoveToEx(canvas.dc, 0, 3, nullptr);
  LineTo(canvas.dc, 16, 3);
  EXPECT_EQ(canvas.At(5, 3), kWhite);
  EXPECT_EQ(canvas.Image().pixel(5, 3) >> 24, 0xFFu);  // the alpha byte stays opaque
  SetROP2(canvas.dc, R2_NOP);
  MoveToEx(canvas.dc, 0, 3, nullptr);
  LineTo(canvas.dc, 16, 3);
  EXPECT_EQ(canvas.At(5, 3), kWhite);
  SelectObject(canvas.dc, old);
  DeleteObject(pen);
}

TEST(Rects, FillRectExcludesRightAndBottomEdges) {
  MemCanvas canvas(12, 12);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{2, 3, 7, 9};
  EXPECT_TRUE(FillRect(canvas.dc, &r, red));
  EXPECT_EQ(canvas.At(2, 3), kRed);
  EXPECT_EQ(canvas.At(6, 8), kRed);
  EXPECT_EQ(canvas.At(7, 8), kWhite);
  EXPECT_EQ(canvas.At(6, 9), kWhite);
  EXPECT_EQ(canvas.At(1, 3), kWhite);
  // A system colour index + 1 is a brush too.
  RECT small{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc, &small, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1)));
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_FALSE(FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(0x12345678)));
  RECT inverted{11, 11, 9, 9};
  EXPECT_TRUE(FillRect(canvas.dc, &inverted, red));
  EXPECT_EQ(canvas.At(10, 10), kWhite);
  DeleteObject(red);
}

TEST(Rects, RectangleCoverageWithPenAndBrush) {
  struct Case {
    int penStyle;
    POINT outline;        // drawn in the pen colour
    POINT fill;           // brush
    POINT outside;        // untouched
  };
  // Rectangle(2, 2, 10, 8): outline on x 2..9, y 2..7.
  const Case cases[] = {
      {PS_SOLID, {9, 7}, {8, 6}, {10, 7}},
      {PS_NULL, {-1, -1}, {8, 6}, {9, 7}},  // null pen: the fill ends a pixel short
  };
  for (const Case& c : cases) {
    MemCanvas canvas(14, 12);
    HPEN pen = CreatePen(c.penStyle, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    EXPECT_TRUE(Rectangle(canvas.dc, 2, 2, 10, 8));
    if (c.outline.x >= 0) {
      EXPECT_EQ(canvas.At(c.outline.x, c.outline.y), kRed);
      EXPECT_EQ(canvas.At(2, 2), kRed);
    } else {
      EXPECT_EQ(canvas.At(2, 2), kBlue);
    }
    EXPECT_EQ(canvas.At(c.fill.x, c.fill.y), kBlue);
    EXPECT_EQ(canvas.At(c.outside.x, c.outside.y), kWhite);
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

TEST(Rects, FrameFocusAndInvert) {
  MemCanvas canvas(12, 12);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 1, 9, 7};
  EXPECT_TRUE(FrameRect(canvas.dc, &r, red));
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(8, 6), kRed);
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  EXPECT_EQ(canvas.At(9, 6), kWhite);

  RECT f{0, 8, 12, 12};
  EXPECT_TRUE(DrawFocusRect(canvas.dc, &f));
  EXPECT_EQ(canvas.At(0, 8), kBlack);
  EXPECT_EQ(canvas.At(1, 8), kWhite);
  EXPECT_TRUE(DrawFocusRect(canvas.dc, &f));  // drawn twice: gone
  EXPECT_EQ(canvas.At(0, 8), kWhite);

  RECT inv{0, 0, 1, 1};
  EXPECT_TRUE(InvertRect(canvas.dc, &inv));
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  DeleteObject(red);
}

TEST(Rects, OriginsMoveLogicalCoordinates) {
  MemCanvas canvas(20, 20);
  HBRUSH red = CreateSolidBrush(kRed);
  POINT old;
  EXPECT_TRUE(SetViewportOrgEx(canvas.dc, 10, 10, &old));
  EXPECT_EQ(old.x, 0);
  EXPECT_TRUE(SetWindowOrgEx(canvas.dc, 2, 0, nullptr));
  RECT r{2, 0, 3, 1};  // device (10, 10)
  FillRect(canvas.dc, &r, red);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(GetPixel(canvas.dc, 2, 0), kRed);
  POINT p{2, 0};
  LPtoDP(canvas.dc, &p, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  DeleteObject(red);
}

TEST(Shapes, EllipseRoundRectPolygonStayInsideTheirBounds) {
  MemCanvas canvas(40, 30);
  HBRUSH brush = CreateSolidBrush(kBlue);
  HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
  EXPECT_TRUE(Ellipse(canvas.dc, 2, 2, 18, 14));
  EXPECT_EQ(canvas.At(10, 8), kBlue);
  EXPECT_EQ(canvas.At(2, 2), kWhite);  // corner outside the ellipse
  RECT ink = gfxtest::InkBox(canvas.Image(), kWhite);
  EXPECT_GE(ink.left, 2);
  EXPECT_LE(ink.right, 18);
  EXPECT_LE(ink.bottom, 14);

  EXPECT_TRUE(RoundRect(canvas.dc, 20, 2, 38, 14, 6, 6));
  EXPECT_EQ(canvas.At(29, 8), kBlue);
  EXPECT_EQ(canvas.At(20, 2), kWhite);
  EXPECT_EQ(canvas.At(29, 2), kBlack);  // the straight part of the outline

  const POINT tri[] = {{5, 28}, {15, 18}, {25, 28}};
  EXPECT_TRUE(Polygon(canvas.dc, tri, 3));
  EXPECT_EQ(canvas.At(15, 25), kBlue);
  EXPECT_EQ(canvas.At(6, 19), kWhite);
  SelectObject(canvas.dc, oldBrush);
  DeleteObject(brush);
  gfxtest::SaveScreen(canvas.Image(), "shapes");
}

TEST(Shapes, GradientFillRunsFromEdgeToEdge) {
  MemCanvas canvas(11, 4);
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {10, 4, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT g{0, 1};
  EXPECT_TRUE(GradientFill(canvas.dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 2), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(5, 2), RGB(127, 0, 0));
  EXPECT_EQ(canvas.At(9, 2), RGB(229, 0, 0));
  EXPECT_EQ(canvas.At(10, 2), kWhite);  // right edge excluded
  GRADIENT_RECT bad{0, 7};
  EXPECT_FALSE(GradientFill(canvas.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_V));
}

}  // namespace
