// CRect arithmetic: the Windows edge rules (right and bottom outside) and the
// empty-rectangle cases of intersection and union.
#include "mfc/atltypes.h"

#include <gtest/gtest.h>

namespace {

TEST(CRect, PointsOnTheFarEdgesAreOutside) {
  const CRect r(10, 20, 30, 40);
  struct Case {
    CPoint p;
    BOOL in;
  } cases[] = {{{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 39}, FALSE}, {{29, 40}, FALSE}, {{9, 25}, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(r.PtInRect(c.p), c.in) << c.p.x << "," << c.p.y;
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
}

TEST(CRect, IntersectionAndUnion) {
  struct Case {
    CRect a, b, meet, join;
    BOOL overlaps;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, TRUE},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, FALSE},  // touching edges do not overlap
      {{0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, {0, 0, 10, 10}, FALSE},    // an empty one does not count
      {{4, 4, 4, 4}, {7, 7, 7, 9}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE},
  };
  for (const Case& c : cases) {
    CRect meet, join;
    EXPECT_EQ(meet.IntersectRect(&c.a, &c.b), c.overlaps);
    EXPECT_EQ(meet, c.meet);
    join.UnionRect(&c.a, &c.b);
    EXPECT_EQ(join, c.join);
    EXPECT_EQ(c.a & c.b, c.meet);
    EXPECT_EQ(c.a | c.b, c.join);
  }
}

TEST(CRect, MovesAndSizes) {
  CRect r(1, 2, 11, 22);
  r.OffsetRect(CPoint(5, -2));
  EXPECT_EQ(r, CRect(6, 0, 16, 20));
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(7, 2, 13, 16));
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 6, 14));
  CRect flipped(10, 10, 0, 0);
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
  EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-5), 7)), CPoint(-5, 7));
  EXPECT_EQ(CPoint(9, 9) - CPoint(4, 2), CSize(5, 7));
}

}  // namespace
