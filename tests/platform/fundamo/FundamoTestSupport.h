// Small helpers shared by the formula engine tests.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fundamo/Fundamo.h"

namespace fundamo_test {

inline std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

inline fundamo::FORMULA_PARA Param(const char* name, double value, double minvalue = 0, double maxvalue = 1000) {
  fundamo::FORMULA_PARA p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.minvalue = minvalue;
  p.maxvalue = maxvalue;
  p.defvalue = value;
  fundamo::SetUserParaToDefault(&p);
  return p;
}

// Compiles (expecting success) and runs a formula over the bars.
inline std::vector<fundamo::FormulaOutput> RunFormula(const std::string& text, const fundamo::KLineColumns& bars,
                                                      const std::vector<fundamo::FORMULA_PARA>& params = {},
                                                      fundamo::FormulaSource* source = nullptr) {
  GSHELPER::CGSHelper helper;
  fundamo::ErrorInfo error;
  EXPECT_TRUE(fundamo::CompileFormula(text, params, helper, &error, source)) << text << ": " << error.message;
  return helper.Calc(bars);
}

// Eight bars with a dip, for values worked out by hand.
inline fundamo::KLineColumns Fixture() {
  fundamo::KLineColumns b;
  b.close = {10, 11, 12, 11, 13, 14, 13, 15};
  b.high = {11, 12, 13, 12, 14, 15, 14, 16};
  b.low = {9, 10, 11, 10, 12, 13, 12, 14};
  b.open = {10, 10, 11, 12, 11, 13, 14, 13};
  b.vol = {100, 200, 0, 300, 100, 200, 100, 400};
  return b;
}

inline void ExpectColumn(const std::vector<double>& want, const std::vector<double>& got, const std::string& what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == fundamo::kEmptyValue) {
      EXPECT_EQ(got[i], fundamo::kEmptyValue) << what << " bar " << i;
    } else {
      EXPECT_NEAR(got[i], want[i], 1e-12) << what << " bar " << i;
    }
  }
}

// Runs a reference script (python with numpy) over the bars and reads its series by name; names are turned
// into code page 936. Empty when the script gives nothing.
inline std::map<std::string, std::vector<double>> RunReferenceScript(const std::string& python,
                                                                     const std::string& script,
                                                                     const fundamo::KLineColumns& bars,
                                                                     const std::string& argument = {}) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("fundamo_bars_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     std::to_string(reinterpret_cast<uintptr_t>(&bars)) + ".txt");
  {
    std::ofstream f(path);
    f.precision(17);
    for (size_t i = 0; i < bars.size(); ++i)
      f << bars.open[i] << ' ' << bars.high[i] << ' ' << bars.low[i] << ' ' << bars.close[i] << ' ' << bars.vol[i]
        << '\n';
  }
  std::map<std::string, std::vector<double>> out;
  FILE* pipe = popen((python + " " + script + " " + path.string() + " " + argument).c_str(), "r");
  if (!pipe) return out;
  std::string text;
  char buffer[65536];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  pclose(pipe);
  std::filesystem::remove(path);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, word;
    words >> name;
    auto& values = out[Gbk(name)];
    while (words >> word) values.push_back(std::strtod(word.c_str(), nullptr));
  }
  return out;
}

}  // namespace fundamo_test
