// Reference-data hot paths beside their baselines: the treemap of 10,000 weights against the same layout
// with every row's ratio recomputed from the row (the textbook form); the parse of a 300 KB variety file
// into its tables against RapidJSON's parse of the same text alone.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <random>
#include <string>
#include <vector>

#include "Marketcore/refdata/QuoteVarietyData.h"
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

// A variety file of about 300 KB: many varieties, sessions, groups and display entries.
std::string VarietyFile() {
  std::string s = "{\"derurirTypes\":{\"datas\":[";
  auto sep = [](std::string& t, int i) { if (i) t += ","; };
  for (int i = 0; i < 1350; ++i) {
    sep(s, i);
    s += "{\"market\":" + std::to_string(113 + i % 5) + ",\"type\":" + std::to_string(i) +
         ",\"name\":\"\u54c1\u79cd" + std::to_string(i) + "\",\"code\":\"v" + std::to_string(i) + "\"}";
  }
  s += "]},\"nightCodes\":{\"datas\":[";
  for (int i = 0; i < 1350; ++i) {
    sep(s, i);
    s += "{\"market\":" + std::to_string(113 + i % 5) + ",\"type\":" + std::to_string(i) +
         ",\"tradeType\":1,\"name\":\"n\",\"code\":\"v" + std::to_string(i) +
         "\",\"tradeTime\":\"0900-1015,1030-1130,1330-1500,2100-0230\"}";
  }
  s += "]},\"sortIndex\":[";
  for (int g = 0; g < 40; ++g) {
    sep(s, g);
    s += "{\"tag\":\"\u6307\u6570" + std::to_string(g) + "\",\"k\":\"efi_" + std::to_string(g) + "\",\"p\":3,\"codes\":[";
    for (int i = 0; i < 30; ++i) {
      sep(s, i);
      s += "{\"m\":159,\"t\":1,\"c\":\"C" + std::to_string(g * 100 + i) + "FI\"}";
    }
    s += "]}";
  }
  s += "],\"hotChartIndex\":[{\"n\":\"\u54c1\u79cd\",\"codes\":[";
  for (int i = 0; i < 400; ++i) {
    sep(s, i);
    s += "{\"m\":159,\"c\":\"H" + std::to_string(i) + "FI\",\"n\":\"\u6caa\u94dc" + std::to_string(i) + "\"}";
  }
  s += "]}],\"holidays\":\"20250101,20250128,20250129\"}";
  return s;
}

void BM_VarietyFileParse300K(benchmark::State& state) {
  const std::string text = VarietyFile();
  for (auto _ : state) {
    DERURIR::VarietyTables t;
    benchmark::DoNotOptimize(DERURIR::QuoteVarietyData::ParseInto(text, t, true));
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_VarietyFileParse300K)->Unit(benchmark::kMillisecond);

// Baseline: the JSON parse alone, without building any table.
void BM_VarietyFileParse300KBaselineJsonOnly(benchmark::State& state) {
  const std::string text = VarietyFile();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(doc.IsObject());
  }
}
BENCHMARK(BM_VarietyFileParse300KBaselineJsonOnly)->Unit(benchmark::kMillisecond);

}  // namespace
