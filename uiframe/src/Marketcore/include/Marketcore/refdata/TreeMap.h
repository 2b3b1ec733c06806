// Squarified treemap: divides a rectangle into one cell per weight, areas proportional to the weights and
// shapes close to squares. Weights are laid out in the given order. Single-precision arithmetic throughout.
// Pure functions; any thread.
#pragma once

#include <vector>

#define TREEMAP_API __attribute__((visibility("default")))

struct TREEMAP_API ViewRect {
  float x = 0, y = 0, width = 0, height = 0;
  ViewRect() = default;
  ViewRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
};

// The rectangle still to be filled.
struct TREEMAP_API Container {
  float x = 0, y = 0, width = 0, height = 0;
  Container() = default;
  Container(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  // The row laid along the shorter side: a column at the left edge when width >= height, else a strip
  // along the top edge.
  std::vector<ViewRect> getCoordinates(std::vector<float>& row) const;
  // What is left after a row of this area is cut off.
  Container cutArea(float area) const;
  float getShortestEdge() const;
};

// Appends one rectangle per weight to `out` (not cleared). Note width and height come before x and y.
// Non-positive weights get empty cells; a non-positive total gives every weight an empty cell at (x, y).
TREEMAP_API void getTreeMap(std::vector<ViewRect>& out, std::vector<float> values, float width, float height,
                            float x, float y);
// Consumes `values`; runs in a loop, so its depth does not grow with the number of weights.
TREEMAP_API void squarify(std::vector<float>& values, std::vector<float>& row, Container& container,
                          std::vector<std::vector<ViewRect>>& rows);
TREEMAP_API void flattenTreeMap(std::vector<std::vector<ViewRect>> rows, std::vector<ViewRect>& out);
TREEMAP_API bool isImprovesRatio(std::vector<float>& row, float nextValue, float length);
// Worst aspect ratio of the row laid along a side of `length`; infinite when it is undefined.
TREEMAP_API float calculateRatio(std::vector<float>& row, int length);
TREEMAP_API float sumArray(std::vector<float> values);
TREEMAP_API void normalized(std::vector<float>& values, float total);
