#include "Marketcore/refdata/TreeMap.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Row statistics kept as values join, so each ratio test is constant time even when a thin container
// sends thousands of values into one row. The sum is accumulated in index order, as sumArray does.
struct RowStats {
  float sum = 0, min = 0, max = 0;
  bool empty = true;
  RowStats With(float v) const {
    if (empty) return {v, v, v, false};
    return {sum + v, std::min(min, v), std::max(max, v), false};
  }
};

float Ratio(const RowStats& s, int length) {
  const float l2 = static_cast<float>(static_cast<int64_t>(length) * length);
  const float s2 = s.sum * s.sum;
  if (s.empty || !(s2 > 0) || !(s.min > 0) || !(l2 > 0)) return kInf;
  return std::max(l2 * s.max / s2, s2 / (l2 * s.min));
}

RowStats StatsOf(const std::vector<float>& row) {
  RowStats s;
  for (float v : row) s = s.With(v);
  return s;
}

// Side length of a row of area `s` laid against an edge of `edge`; an empty edge gives an empty row.
float Thickness(float s, float edge) { return edge > 0 ? s / edge : 0.0f; }

}  // namespace

std::vector<ViewRect> Container::getCoordinates(std::vector<float>& row) const {
  const float s = sumArray(row);
  std::vector<ViewRect> rects;
  rects.reserve(row.size());
  if (width >= height) {
    const float c = Thickness(s, height);
    float yk = y;
    for (float v : row) {
      const float h = c > 0 ? v / c : 0.0f;
      rects.emplace_back(x, yk, c, h);
      yk += h;
    }
  } else {
    const float c = Thickness(s, width);
    float xk = x;
    for (float v : row) {
      const float w = c > 0 ? v / c : 0.0f;
      rects.emplace_back(xk, y, w, c);
      xk += w;
    }
  }
  return rects;
}

Container Container::cutArea(float area) const {
  if (width >= height) {
    const float c = Thickness(area, height);
    return {x + c, y, width - c, height};
  }
  const float c = Thickness(area, width);
  return {x, y + c, width, height - c};
}

float Container::getShortestEdge() const { return std::min(height, width); }

float sumArray(std::vector<float> values) {
  float s = 0;
  for (float v : values) s += v;
  return s;
}

void normalized(std::vector<float>& values, float total) {
  const float sum = sumArray(values);
  if (!(sum > 0)) return;
  for (float& v : values) v = total / sum * v;
}

float calculateRatio(std::vector<float>& row, int length) { return Ratio(StatsOf(row), length); }

bool isImprovesRatio(std::vector<float>& row, float nextValue, float length) {
  if (row.empty()) return true;
  const int l = static_cast<int>(length);
  const RowStats s = StatsOf(row);
  return Ratio(s, l) >= Ratio(s.With(nextValue), l);
}

void squarify(std::vector<float>& values, std::vector<float>& row, Container& container,
              std::vector<std::vector<ViewRect>>& rows) {
  RowStats stats = StatsOf(row);
  size_t next = 0;
  while (next < values.size()) {
    const float v = values[next];
    const int length = static_cast<int>(container.getShortestEdge());
    const RowStats with = stats.With(v);
    if (stats.empty || Ratio(stats, length) >= Ratio(with, length)) {
      row.push_back(v);
      stats = with;
      ++next;
      continue;
    }
    rows.push_back(container.getCoordinates(row));
    container = container.cutArea(sumArray(row));
    row.clear();
    stats = RowStats{};
  }
  values.clear();
  rows.push_back(container.getCoordinates(row));
}

void flattenTreeMap(std::vector<std::vector<ViewRect>> rows, std::vector<ViewRect>& out) {
  for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
}

void getTreeMap(std::vector<ViewRect>& out, std::vector<float> values, float width, float height, float x,
                float y) {
  if (values.empty()) return;
  for (float& v : values)
    if (!(v > 0)) v = 0;  // also turns NaN into 0
  const float sum = sumArray(values);
  if (!(sum > 0) || !(width > 0) || !(height > 0)) {
    out.insert(out.end(), values.size(), ViewRect(x, y, 0, 0));
    return;
  }
  const float factor = width * height / sum;
  for (float& v : values) v *= factor;
  std::vector<float> row;
  Container container(x, y, width, height);
  std::vector<std::vector<ViewRect>> rows;
  squarify(values, row, container, rows);
  flattenTreeMap(std::move(rows), out);
}
