// Reference-data hot paths beside their baselines: the treemap of 10,000 weights against the same layout
// with every row's ratio recomputed from the row (the textbook form).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Marketcore/refdata/TreeMap.h"

namespace {

std::vector<float> Weights(size_t n) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> dist(0.5f, 500.0f);
  std::vector<float> w(n);
  for (float& v : w) v = dist(rng);
  return w;
}

void BM_TreeMap10k(benchmark::State& state) {
  const std::vector<float> w = Weights(10000);
  for (auto _ : state) {
    std::vector<ViewRect> out;
    getTreeMap(out, w, 1600, 900, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TreeMap10k);

// Baseline: the same loop through the public helpers, each ratio test walking the whole row.
void BM_TreeMap10kBaselineRowRescan(benchmark::State& state) {
  const std::vector<float> w = Weights(10000);
  for (auto _ : state) {
    std::vector<float> values = w;
    normalized(values, 1600.0f * 900.0f);
    std::vector<std::vector<ViewRect>> rows;
    std::vector<float> row;
    Container c(0, 0, 1600, 900);
    for (float v : values) {
      if (isImprovesRatio(row, v, c.getShortestEdge())) {
        row.push_back(v);
        continue;
      }
      rows.push_back(c.getCoordinates(row));
      c = c.cutArea(sumArray(row));
      row.assign(1, v);
    }
    rows.push_back(c.getCoordinates(row));
    std::vector<ViewRect> out;
    flattenTreeMap(std::move(rows), out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TreeMap10kBaselineRowRescan);

}  // namespace
