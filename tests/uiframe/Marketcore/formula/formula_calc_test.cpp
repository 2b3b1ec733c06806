// Calculation through the library: bars to engine records, the period check, the registry of live results,
// minimum lengths, the same-period test and the source scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FormulaTree.h"

using formulatest::FormulaTree;

namespace {

std::vector<tagQuoteKLine> Bars(int n) {
  std::vector<tagQuoteKLine> bars(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto& b = bars[static_cast<size_t>(i)];
    b.date = 20240101 + i % 28;
    b.close = static_cast<float>(100 + std::sin(i * 0.3) * 5);
    b.open = b.close - 1;
    b.high = b.close + 2;
    b.low = b.close - 2;
    b.volume = 1000 + static_cast<uint64_t>(i);
  }
  return bars;
}

FORMULA* Record(const char* src) {
  FORMULA* f = fundamo::NewFormulaRecord();
  f->src = fundamo::DupText(src);
  return f;
}

TEST(FormulaCalc, ResultsLiveUntilReleasedOnce) {
  FormulaTree tree;
  FormulaManager* fm = tree.Start();
  auto macd = fm->FindFormula("MACD", 1);
  ASSERT_TRUE(macd);
  const auto bars = Bars(120);
  STK_FORMULA_EXTRA_KLINE_DATA extra;
  extra.values.assign(bars.size(), 7);
  char code[] = "X";
  auto* list = fm->GetFormulaCalcData(0, macd->name, code, 0, 9, 0, bars.data(), static_cast<int>(bars.size()),
                                      macd.get(), &extra);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 3u);
  const FORMULA_OUTPUT_EX* last = list->back();
  EXPECT_EQ(last->outputInfo, 3);
  EXPECT_EQ(last->output.lineType, fundamo::kLineColorStick);
  ASSERT_NE(last->output.output, nullptr);
  EXPECT_EQ(last->output.output->name, "MACD");
  EXPECT_EQ(last->output.output->data.size(), bars.size());
  // The same as compiling the source directly over the same closes.
  GSHELPER::CGSHelper helper;
  std::vector<FORMULA_PARA> params(macd->paraArray, macd->paraArray + macd->paracount);
  for (auto& p : params) fundamo::SetUserParaToDefault(&p);
  ASSERT_TRUE(fundamo::CompileFormula(macd->src, params, helper));
  fundamo::KLineColumns columns;
  for (const auto& b : bars) columns.close.push_back(b.close);
  EXPECT_EQ(helper.Calc(columns)[2].data, last->output.output->data);
  {
    auto held = MakeFormulaOutputPtr(list);
  }  // released here
  ReleaseFormulaCalcData(list);  // a second release does nothing
  ReleaseFormulaCalcData(nullptr);
}

TEST(FormulaCalc, PeriodCheckAndRefusals) {
  FormulaTree tree(false);
  FormulaManager* fm = tree.Start();
  const auto bars = Bars(30);
  char code[] = "X";
  FORMULA* chip = Record("X:Winner(C)+C;");
  auto* day = fm->GetFormulaCalcData(0, nullptr, code, 0, 9, 0, bars.data(), 30, chip, nullptr);
  ASSERT_NE(day, nullptr);
  ReleaseFormulaCalcData(day);
  EXPECT_EQ(fm->GetFormulaCalcData(0, nullptr, code, 0, 3, 0, bars.data(), 30, chip, nullptr), nullptr);
  FORMULA* plain = Record("X:C;");
  EXPECT_EQ(fm->GetFormulaCalcData(0, nullptr, code, 0, 9, 0, bars.data(), 0, plain, nullptr), nullptr);
  EXPECT_EQ(fm->GetFormulaCalcData(0, nullptr, code, 0, 9, 0, nullptr, 30, plain, nullptr), nullptr);
  EXPECT_EQ(fm->GetFormulaCalcData(0, nullptr, code, 0, 9, 0, bars.data(), 30, nullptr, nullptr), nullptr);
  FORMULA* broken = Record("X:C+;");
  EXPECT_EQ(fm->GetFormulaCalcData(0, nullptr, code, 0, 9, 0, bars.data(), 30, broken, nullptr), nullptr);
  for (FORMULA* f : {chip, plain, broken}) fundamo::FreeFormulaRecord(f);
}

TEST(FormulaCalc, MinimumLengthsAndSourceScans) {
  FormulaTree tree(false);
  FormulaManager* fm = tree.Start();
  struct Case {
    const char* src;
    int minLen;
    bool gbxx, hq, index, jbzz;
  } cases[] = {
      {"X:MA(C,20);", 21, false, false, false, false},
      {"X:MA(C,20)+CAPITAL;", 121, true, false, false, false},
      {"X:MA(C,150)+CAPITAL;", 301, true, false, false, false},
      {"X:ASKPRICE(1)+FINANCE(3)+INDEXC;", 102, true, true, true, true},
  };
  for (const auto& c : cases) {
    FORMULA* f = Record(c.src);
    EXPECT_EQ(fm->GetFormulaCalcMinLen(f, 9), c.minLen) << c.src;
    EXPECT_EQ(fm->IsNeedGbxxData(f), c.gbxx) << c.src;
    EXPECT_EQ(fm->IsNeedHqData(f), c.hq) << c.src;
    EXPECT_EQ(fm->IsNeedIndexKLineData(f), c.index) << c.src;
    EXPECT_EQ(fm->IsNeedJbzzData(f), c.jbzz) << c.src;
    fundamo::FreeFormulaRecord(f);
  }
  EXPECT_EQ(fm->GetFormulaCalcMinLen(nullptr, 9), 1);
  FORMULA* pfin = Record("X:PFIN(3)+pfin ( 12 )+PFINX(4)+pfin();");
  std::vector<CFormulaDataCell> cells;
  fm->GetFormulaDataTypeList(pfin, cells);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].items, (std::vector<int32_t>{3, 12}));
  EXPECT_EQ(cells[0].second, 1);
  fundamo::FreeFormulaRecord(pfin);

  const auto t = fundamo::DateTimeOfBarDate(2301051030u);
  EXPECT_EQ(t.year, 2023);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 103000);
  EXPECT_EQ(fundamo::DateTimeOfBarDate(20230105).hour, 0);
}

TEST(FormulaCalc, DataCallbackKinds) {
  int result = -1;
  EXPECT_EQ(FormulaCalcDataCallback(4, 9, 0, "X", 0, 0, 0, 0, &result, 0, nullptr), nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(FormulaCalcDataCallback(3, 9, 0, "X", 0, 0, 0, 0, &result, 0, nullptr), nullptr);
  EXPECT_EQ(result, 0);
  // An instrument without bars or snapshot: no bars; a quote record of zeros; its instrument record.
  result = -1;
  EXPECT_EQ(FormulaCalcDataCallback(1, 9, 0, "NOSUCH", 0, 0, 0, 0, &result, 0, nullptr), nullptr);
  EXPECT_EQ(result, 0);
  auto* quote = static_cast<uint8_t*>(FormulaCalcDataCallback(8, 9, 0, "NOSUCH", 0, 0, 0, 0, &result, 0, nullptr));
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(result, 1);
  // Zeros but for the trade direction, 'S' when the last price (0) is not above the best bid (0).
  EXPECT_EQ(std::count(quote, quote + 1195, 0) + std::count(quote + 1196, quote + 1460, 0), 1459);
  EXPECT_TRUE(quote[1195] == 0 || quote[1195] == 'S');
  FormulaCalcReleaseCallback(quote, 8);
  result = -1;
  auto* instrument =
      static_cast<uint8_t*>(FormulaCalcDataCallback(64, 9, 7, "NOSUCH", 0, 0, 0, 0, &result, 0, nullptr));
  ASSERT_NE(instrument, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(instrument + 11), "NOSUCH");
  EXPECT_EQ(instrument[203], 7);
  FormulaCalcReleaseCallback(instrument, 64);
  fundamo::ENGINE_CONTEXT context{};
  context.first = fundamo::DateTimeOfBarDate(20240101);
  context.second = fundamo::DateTimeOfBarDate(20240106);
  context.period = 10;
  EXPECT_EQ(FormulaCalcDataCallback(1 << 21, 10, 0, "X", 0, 0, 0, 0, &result, 0, &context), nullptr);
  EXPECT_EQ(result, 1);
  context.second = fundamo::DateTimeOfBarDate(20240107);
  FormulaCalcDataCallback(1 << 21, 10, 0, "X", 0, 0, 0, 0, &result, 0, &context);
  EXPECT_EQ(result, 0);
  FormulaCalcReleaseCallback(nullptr, 8);
}

TEST(FormulaCalc, SamePeriodTest) {
  struct Case {
    int d1, t1, d2, t2, period;
    bool same;
  } cases[] = {
      {20240102, 93100, 20240102, 93900, 3, true},  {20240102, 93900, 20240102, 94000, 3, false},
      {20240102, 93100, 20240103, 93100, 3, false}, {20240102, 93100, 20240102, 145900, 1, true},
      {20240106, 0, 20240107, 0, 10, false},        {20240101, 0, 20240106, 0, 10, true},
      {20241228, 0, 20250103, 0, 10, false},        {20241229, 0, 20250104, 0, 10, true},
      {20240131, 0, 20240101, 0, 11, true},         {20240331, 0, 20240101, 0, 12, true},
      {20240401, 0, 20240101, 0, 12, false},        {20240401, 0, 20241231, 0, 14, true},
      {20240401, 0, 20250101, 0, 16, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormulaManager::IsSamePeriod(c.d1, c.t1, c.d2, c.t2, c.period, 0, "X"), c.same)
        << c.d1 << " " << c.t1 << " " << c.d2 << " " << c.t2 << " " << c.period;
}

}  // namespace
