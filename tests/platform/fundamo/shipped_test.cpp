// The shipped formula database: every formula compiles and keeps to its type's output rules, and the
// indicators with their default parameters match values that a separate numpy script computes over the same bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FundamoTestSupport.h"
#include "fundamo/FormulaDb.h"
#include "fundamo/Fundamo.h"

using fundamo_test::Gbk;

namespace {

const std::string kShipped = std::string(VZ_BIN_DIR) + "/config/fcrpure.dat";

fundamo::KLineColumns Bars(int count) {
  fundamo::KLineColumns b;
  unsigned long long state = 987654321;
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>((state >> 33) % 10000) / 10000.0;
  };
  double close = 3000;
  for (int i = 0; i < count; ++i) {
    const bool flat = (i / 20) % 9 == 4;
    const double open = close;
    if (!flat) close = std::round((close + (next() - 0.49) * 40) * 5) / 5;
    b.open.push_back(flat ? close : open);
    b.high.push_back(flat ? close : std::max(open, close) + std::round(next() * 10 * 5) / 5);
    b.low.push_back(flat ? close : std::min(open, close) - std::round(next() * 10 * 5) / 5);
    b.close.push_back(close);
    b.vol.push_back(i % 37 == 5 ? 0 : std::round(next() * 5000) + 1);
  }
  return b;
}

std::map<std::string, std::vector<double>> Reference(const fundamo::KLineColumns& bars) {
  return fundamo_test::RunReferenceScript(FUNDAMO_PYTHON, FUNDAMO_SHIPPED_SCRIPT, bars);
}

std::vector<fundamo::FORMULA_PARA> ParamsOf(const fundamo::FORMULA* f) {
  std::vector<fundamo::FORMULA_PARA> params;
  for (int i = 0; i < f->paracount; ++i) {
    fundamo::FORMULA_PARA p = f->paraArray[i];
    fundamo::SetUserParaToDefault(&p);
    params.push_back(p);
  }
  return params;
}

TEST(FundamoShipped, EveryFormulaCompilesAndKeepsItsTypesOutputs) {
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, kShipped.c_str());
  ASSERT_NE(h, 0) << err;
  FORMULA_SetDatabasePath(kShipped.c_str());
  EXPECT_EQ(FORMULA_DB_GetDBVersion(), 20);
  void* list = FORMULA_DB_GetFormulaList(err, sizeof err);
  ASSERT_NE(list, nullptr) << err;
  ASSERT_GT(FORMULA_DB_GetCount(list), 100);
  const std::set<std::string> trading = {"ENTERLONG", "EXITLONG", "ENTERSHORT", "EXITSHORT"};
  std::set<std::string> names;
  for (int i = 0; i < FORMULA_DB_GetCount(list); ++i) {
    fundamo::FORMULA* f = FORMULA_DB_GetFormula(list, i);
    ASSERT_NE(f, nullptr);
    names.insert(std::to_string(f->type) + ":" + f->name);
    GSHELPER::CGSHelper helper;
    fundamo::CMyLexer lexer;
    lexer.SetInputString(f->src);
    fundamo::CMyParser parser(&lexer, &helper);
    parser.SetFormulaName(f->name);
    for (const auto& p : ParamsOf(f)) parser.AddParam(p);
    std::string error;
    EXPECT_TRUE(parser.Parse()) << f->name;
    if (f->type == 1) {
      EXPECT_EQ(parser.GetOutputNames().size(), 1u) << f->name;
    }
    if (f->type == 2) {
      for (const auto& o : parser.GetOutputNames()) EXPECT_TRUE(trading.count(o)) << f->name << " " << o;
    }
    EXPECT_NE(std::string(f->flag ? f->flag : "").find("[S]"), std::string::npos) << f->name;
    fundamo::FreeFormulaRecord(f);
  }
  // What the database upgrades take from the shipped file.
  for (const char* want : {"0:VOLTV", "0:DDX", "0:DDY", "0:DDZ", "0:ZJQS", "0:BOLL副图", "0:ZJBY", "0:CYC", "0:ZCW",
                           "0:BTX", "2:CCI", "0:NDB", "0:GJPZ", "0:TRIX", "0:DMI", "0:DMI_QL", "0:TJCJL", "1:A_004",
                           "1:B_001", "1:WR卖出", "2:DMI", "0:ATR", "0:ENE", "0:PB", "3:K210", "0:主力阵地",
                           "0:期现差", "0:持仓量", "0:DKX", "0:DKX副图", "0:ADL", "0:ADR", "0:分时港股通净额",
                           "0:沪股通持股变化", "0:深股通持股变化", "0:NVI", "0:PVI", "0:FSZJ", "0:资金博弈_L2",
                           "1:JDDF", "1:C_116", "2:VR", "2:MA"})
    EXPECT_TRUE(names.count(Gbk(want))) << want;
  FORMULA_Uninit();
  FORMULA_DB_CloseDatabase(h);
}

TEST(FundamoShipped, IndicatorsMatchAnIndependentComputation) {
  const auto bars = Bars(700);
  const auto reference = Reference(bars);
  ASSERT_FALSE(reference.empty()) << "the reference script gave nothing (python3 with numpy needed)";
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, kShipped.c_str());
  ASSERT_NE(h, 0) << err;
  std::set<std::string> formulas;
  for (const auto& r : reference) formulas.insert(r.first.substr(0, r.first.find('.')));
  int compared = 0;
  std::set<std::string> matched;
  for (const auto& name : formulas) {
    fundamo::FORMULA* f = GetFormulaFromDBWithOpenHandle(name.c_str(), 0, h, err);
    ASSERT_NE(f, nullptr) << name;
    GSHELPER::CGSHelper helper;
    fundamo::ErrorInfo error;
    ASSERT_TRUE(fundamo::CompileFormula(f->src, ParamsOf(f), helper, &error)) << name << ": " << error.message;
    for (const auto& out : helper.Calc(bars)) {
      auto it = reference.find(name + "." + out.name);
      if (it == reference.end()) continue;
      matched.insert(it->first);
      ASSERT_EQ(it->second.size(), out.data.size()) << it->first;
      int failures = 0;
      for (size_t i = 0; i < out.data.size() && failures < 3; ++i) {
        const double want = it->second[i], got = out.data[i];
        if (std::isnan(want)) {
          EXPECT_EQ(got, fundamo::kEmptyValue) << it->first << " bar " << i;
          failures += got != fundamo::kEmptyValue;
          continue;
        }
        const bool close = std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
        EXPECT_TRUE(close) << it->first << " bar " << i << ": " << got << " against " << want;
        failures += !close;
        ++compared;
      }
    }
    fundamo::FreeFormulaRecord(f);
  }
  for (const auto& r : reference) EXPECT_TRUE(matched.count(r.first)) << "no output for " << r.first;
  EXPECT_GT(compared, 50000);
  FORMULA_DB_CloseDatabase(h);
}

}  // namespace
