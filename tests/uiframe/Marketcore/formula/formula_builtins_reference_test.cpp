// The formulas the library makes in code, with their default parameters, against values that the separate numpy
// script of the engine's tests computes over the same bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "FormulaTree.h"

using formulatest::FormulaTree;
using formulatest::Gbk;

namespace {

TEST(FormulaBuiltIns, MatchAnIndependentComputation) {
  FormulaTree tree(false);
  FormulaManager* fm = tree.Start();
  fundamo::KLineColumns bars;
  double close = 3000;
  unsigned long long state = 42;
  for (int i = 0; i < 500; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double r = static_cast<double>((state >> 33) % 10000) / 10000.0;
    const bool flat = (i / 25) % 8 == 3;
    const double open = close;
    if (!flat) close = std::round((close + (r - 0.49) * 30) * 5) / 5;
    bars.open.push_back(flat ? close : open);
    bars.high.push_back(flat ? close : std::max(open, close) + std::round(r * 40) / 5);
    bars.low.push_back(flat ? close : std::min(open, close) - std::round((1 - r) * 40) / 5);
    bars.close.push_back(close);
    bars.vol.push_back(std::round(r * 3000) + 1);
  }
  const auto reference = fundamo_test::RunReferenceScript(FUNDAMO_PYTHON, FUNDAMO_SHIPPED_SCRIPT, bars, "builtins");
  ASSERT_FALSE(reference.empty()) << "the reference script gave nothing (python3 with numpy needed)";
  std::set<std::string> checked;
  int compared = 0;
  for (const auto& group : fm->GetSubType2FormulasMapSystem()) {
    for (const auto& entry : group.second) {
      const FORMULA* f = entry.second.get();
      std::vector<FORMULA_PARA> params(f->paraArray, f->paraArray + f->paracount);
      GSHELPER::CGSHelper helper;
      ASSERT_TRUE(fundamo::CompileFormula(f->src, params, helper)) << entry.first;
      for (const auto& out : helper.Calc(bars)) {
        auto it = reference.find(entry.first + "." + out.name);
        if (it == reference.end() || out.drawKind != fundamo::kDrawNone) continue;
        checked.insert(it->first);
        int failures = 0;
        for (size_t i = 0; i < out.data.size() && failures < 3; ++i) {
          const double want = it->second[i], got = out.data[i];
          const bool ok = std::isnan(want) ? got == fundamo::kEmptyValue
                                           : std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
          EXPECT_TRUE(ok) << it->first << " bar " << i << ": " << got << " against " << want;
          failures += !ok;
          compared += !std::isnan(want);
        }
      }
    }
  }
  for (const char* name : {"DDGZ.主力资金", "SDGZ.散户资金", "多空趋势[主].趋势线", "多空趋势[副].趋势线",
                           "EXPMA[副].EXP6", "QXC.平均期现差", "QXC[分时].期现差"})
    EXPECT_TRUE(checked.count(Gbk(name))) << name;
  EXPECT_GT(compared, 5000);
}

}  // namespace
