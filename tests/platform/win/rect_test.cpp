// Rectangle helpers: right and bottom edges excluded, empty results cleared.
#include "win/rect.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(Rect, IntersectAndUnion) {
  struct Case {
    RECT a, b;
    BOOL meets;
    RECT both, either;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching edges do not meet
      {{0, 0, 0, 0}, {2, 2, 4, 4}, FALSE, {0, 0, 0, 0}, {2, 2, 4, 4}},         // empty adds nothing
      {{5, 5, 1, 1}, {0, 0, 9, 9}, FALSE, {0, 0, 0, 0}, {0, 0, 9, 9}},         // inverted is empty
  };
  for (const Case& c : cases) {
    RECT r{7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.meets);
    EXPECT_TRUE(Same(r, c.both));
    UnionRect(&r, &c.a, &c.b);
    EXPECT_TRUE(Same(r, c.either));
  }
}

TEST(Rect, PointsOffsetsAndInflation) {
  RECT r;
  SetRect(&r, 1, 2, 5, 6);
  EXPECT_TRUE(PtInRect(&r, POINT{1, 2}));
  EXPECT_FALSE(PtInRect(&r, POINT{5, 3}));
  EXPECT_FALSE(PtInRect(&r, POINT{3, 6}));
  OffsetRect(&r, 10, -2);
  EXPECT_TRUE(Same(r, RECT{11, 0, 15, 4}));
  InflateRect(&r, 1, 2);
  EXPECT_TRUE(Same(r, RECT{10, -2, 16, 6}));
  EXPECT_FALSE(IsRectEmpty(&r));
  SetRectEmpty(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_TRUE(IsRectEmpty(nullptr));
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

}  // namespace
