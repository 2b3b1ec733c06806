// Squarified treemap: the worked layouts, the thin-container rule, guards against bad weights and the
// bounds of a large layout.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Marketcore/refdata/TreeMap.h"

namespace {

struct Layout {
  const char* name;
  std::vector<float> weights;
  float width, height, x, y;
  std::vector<ViewRect> want;
};

TEST(TreeMap, LaysOutTheWorkedExamples) {
  const std::vector<Layout> cases = {
      {"one weight fills the area", {3}, 100, 50, 10, 20, {{10, 20, 100, 50}}},
      {"two equal weights in a square: top half, bottom half", {1, 1}, 100, 100, 0, 0,
       {{0, 0, 100, 50}, {0, 50, 100, 50}}},
      // Wide: a column at the left edge first; the rest alternates with the shorter side.
      {"wide rectangle",
       {6, 6, 4, 3, 2, 2, 1},
       600,
       400,
       0,
       0,
       {{0, 0, 300, 200},
        {0, 200, 300, 200},
        {300, 0, 171.4286f, 233.3333f},
        {471.4286f, 0, 128.5714f, 233.3333f},
        {300, 233.3333f, 120, 166.6667f},
        {420, 233.3333f, 120, 166.6667f},
        {540, 233.3333f, 60, 166.6667f}}},
      {"tall rectangle starts with a strip along the top", {1, 1}, 50, 200, 0, 0,
       {{0, 0, 50, 100}, {0, 100, 50, 100}}},
      // The shorter side truncates to 0: every ratio is infinite, ties join, all in one strip.
      {"thin container keeps one row", {1, 2, 1}, 0.5f, 100, 0, 0,
       {{0, 0, 0.125f, 100}, {0.125f, 0, 0.25f, 100}, {0.375f, 0, 0.125f, 100}}},
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ViewRect> out;
    getTreeMap(out, c.weights, c.width, c.height, c.x, c.y);
    ASSERT_EQ(out.size(), c.want.size());
    for (size_t i = 0; i < out.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(out[i].x, c.want[i].x, 0.01);
      EXPECT_NEAR(out[i].y, c.want[i].y, 0.01);
      EXPECT_NEAR(out[i].width, c.want[i].width, 0.01);
      EXPECT_NEAR(out[i].height, c.want[i].height, 0.01);
    }
  }
}

TEST(TreeMap, AppendsAndLeavesOutAloneWithoutWeights) {
  std::vector<ViewRect> out = {{1, 2, 3, 4}};
  getTreeMap(out, {}, 100, 100, 0, 0);
  ASSERT_EQ(out.size(), 1u);
  getTreeMap(out, {1}, 10, 10, 0, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].width, 3);
  EXPECT_EQ(out[1].width, 10);
}

TEST(TreeMap, BadWeightsGiveEmptyCellsNotNaN) {
  const std::vector<std::vector<float>> cases = {{0, 1, -1}, {0, 0}, {-2}, {NAN, 1}, {1, 0, 1}};
  for (const auto& w : cases) {
    std::vector<ViewRect> out;
    getTreeMap(out, w, 100, 60, 0, 0);
    ASSERT_EQ(out.size(), w.size());
    float area = 0;
    for (const ViewRect& r : out) {
      EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height));
      area += r.width * r.height;
    }
    bool anyPositive = false;
    for (float v : w) anyPositive |= v > 0;
    EXPECT_NEAR(area, anyPositive ? 6000 : 0, 1);
  }
  std::vector<ViewRect> out;
  getTreeMap(out, {1, 2}, 0, 60, 5, 5);  // empty area
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].width, 0);
}

TEST(TreeMap, TenThousandItemsStayInsideAndKeepTheirAreas) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(0.5f, 500.0f);
  std::vector<float> w(10000);
  for (float& v : w) v = dist(rng);
  const float W = 1600, H = 900, X = 30, Y = 40;
  std::vector<ViewRect> out;
  getTreeMap(out, w, W, H, X, Y);  // iterative: no deep stack even under the sanitizers
  ASSERT_EQ(out.size(), w.size());
  double sum = 0, total = 0;
  for (float v : w) sum += v;
  const float tol = 0.5f;
  for (size_t i = 0; i < out.size(); ++i) {
    const ViewRect& r = out[i];
    ASSERT_GE(r.x, X - tol) << i;
    ASSERT_GE(r.y, Y - tol) << i;
    ASSERT_LE(r.x + r.width, X + W + tol) << i;
    ASSERT_LE(r.y + r.height, Y + H + tol) << i;
    ASSERT_GE(r.width, 0) << i;
    ASSERT_GE(r.height, 0) << i;
    total += double(r.width) * r.height;
    EXPECT_NEAR(double(r.width) * r.height, w[i] / sum * W * H, W * H * 1e-4) << i;
  }
  EXPECT_NEAR(total, double(W) * H, double(W) * H * 1e-3);
}

TEST(TreeMap, RatioHelpers) {
  std::vector<float> row = {60000, 60000};
  EXPECT_FLOAT_EQ(calculateRatio(row, 400), 1.5f);
  EXPECT_TRUE(isImprovesRatio(row, 0, 0));  // tie at infinity joins
  std::vector<float> empty;
  EXPECT_TRUE(isImprovesRatio(empty, 5, 10));
  std::vector<float> v = {1, 3};
  normalized(v, 8);
  EXPECT_FLOAT_EQ(v[0], 2);
  EXPECT_FLOAT_EQ(v[1], 6);
  EXPECT_EQ(Container(0, 0, 10, 4).getShortestEdge(), 4);
  const Container rest = Container(0, 0, 10, 4).cutArea(8);
  EXPECT_FLOAT_EQ(rest.x, 2);
  EXPECT_FLOAT_EQ(rest.width, 8);
}

}  // namespace
