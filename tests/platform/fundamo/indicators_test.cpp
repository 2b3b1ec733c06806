// The usual indicators, written in the formula language, against values that a separate numpy script
// computes over the same bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FundamoTestSupport.h"
#include "fundamo/Fundamo.h"

using fundamo_test::Param;

namespace {

// A random walk with flat stretches (equal highs and lows, unchanged closes) so that the zero
// denominators of KDJ and RSI occur.
fundamo::KLineColumns Bars(int count) {
  fundamo::KLineColumns b;
  unsigned long long state = 12345;
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>((state >> 33) % 10000) / 10000.0;
  };
  double close = 3000;
  for (int i = 0; i < count; ++i) {
    const bool flat = (i / 15) % 7 == 3;
    const double open = close;
    if (!flat) close = std::round((close + (next() - 0.49) * 40) * 5) / 5;
    const double high = flat ? close : std::max(open, close) + std::round(next() * 10 * 5) / 5;
    const double low = flat ? close : std::min(open, close) - std::round(next() * 10 * 5) / 5;
    b.open.push_back(flat ? close : open);
    b.high.push_back(high);
    b.low.push_back(low);
    b.close.push_back(close);
    b.vol.push_back(std::round(next() * 5000) + 1);
  }
  return b;
}

std::map<std::string, std::vector<double>> Reference(const fundamo::KLineColumns& bars) {
  return fundamo_test::RunReferenceScript(FUNDAMO_PYTHON, FUNDAMO_REFERENCE_SCRIPT, bars);
}

TEST(FundamoIndicators, MatchAnIndependentComputation) {
  const auto bars = Bars(400);
  const auto reference = Reference(bars);
  ASSERT_FALSE(reference.empty()) << "the reference script gave nothing (python3 with numpy needed)";

  struct Indicator {
    const char* text;
    std::vector<fundamo::FORMULA_PARA> params;
  } indicators[] = {
      {"MA5:MA(CLOSE,M1);MA10:MA(CLOSE,M2);MA20:MA(CLOSE,M3);MA60:MA(CLOSE,M4);",
       {Param("M1", 5), Param("M2", 10), Param("M3", 20), Param("M4", 60)}},
      {"EMA12:EMA(CLOSE,12); SMA7_2:SMA(CLOSE,7,2);", {}},
      {"VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,M1);MAVOL2:MA(VOLUME,M2);", {Param("M1", 5), Param("M2", 10)}},
      {"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
       {Param("SHORT", 12), Param("LONG", 26), Param("MID", 9)}},
      {"RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
       {Param("N", 9), Param("M1", 3), Param("M2", 3)}},
      {"LC:=REF(CLOSE,1);RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;", {Param("N1", 6)}},
      {"BOLL:MA(CLOSE,M);UB:BOLL+2*STD(CLOSE,M);LB:BOLL-2*STD(CLOSE,M);", {Param("M", 20)}},
  };
  int compared = 0, emptyBars = 0;
  for (const auto& ind : indicators) {
    GSHELPER::CGSHelper helper;
    fundamo::ErrorInfo error;
    ASSERT_TRUE(fundamo::CompileFormula(ind.text, ind.params, helper, &error)) << ind.text << ": " << error.message;
    for (const auto& out : helper.Calc(bars)) {
      auto it = reference.find(out.name);
      ASSERT_NE(it, reference.end()) << out.name;
      ASSERT_EQ(it->second.size(), out.data.size()) << out.name;
      int failures = 0;
      for (size_t i = 0; i < out.data.size() && failures < 5; ++i) {
        const double want = it->second[i];
        const double got = out.data[i];
        if (std::isnan(want)) {
          EXPECT_EQ(got, fundamo::kEmptyValue) << out.name << " bar " << i;
          failures += got != fundamo::kEmptyValue;
          ++emptyBars;
          continue;
        }
        // Relative, with a floor of 1 for values that pass through zero (MACD, J).
        const bool close = std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
        EXPECT_TRUE(close) << out.name << " bar " << i << ": " << got << " against " << want;
        failures += !close;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 7000);
  EXPECT_GT(emptyBars, 100);  // warm-up bars and the flat stretches
}

}  // namespace
