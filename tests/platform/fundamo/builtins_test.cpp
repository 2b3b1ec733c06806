// The function table, drawing outputs, references to other formulas and to other periods, over small
// fixtures whose values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FundamoTestSupport.h"
#include "fundamo/Fundamo.h"

using fundamo::FormulaOutput;
using fundamo::kEmptyValue;
using fundamo_test::ExpectColumn;
using fundamo_test::Fixture;
using fundamo_test::Gbk;
using fundamo_test::Param;
using fundamo_test::RunFormula;

namespace {

constexpr double E = kEmptyValue;

TEST(FundamoBuiltIns, FunctionsGiveTheirColumns) {
  const double t = 1.0 / 3;
  struct Case {
    const char* text;
    std::vector<double> want;
  } cases[] = {
      {"X: SQRT(C-11);", {E, 0, 1, 0, std::sqrt(2), std::sqrt(3), std::sqrt(2), 2}},
      {"X: LN(C-11);", {E, E, 0, E, std::log(2), std::log(3), std::log(2), std::log(4)}},
      {"X: LOG(C*10-100);", {E, 1, std::log10(20), 1, std::log10(30), std::log10(40), std::log10(30), std::log10(50)}},
      {"X: EXP(C-C);", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"X: POW(C-10,2);", {0, 1, 4, 1, 9, 16, 9, 25}},
      {"X: MOD(C,4) + MOD(C,C-C)*0;", {E, E, E, E, E, E, E, E}},
      {"X: MOD(C,4);", {2, 3, 0, 3, 1, 2, 1, 3}},
      {"X: INTPART(C/4);", {2, 2, 3, 2, 3, 3, 3, 3}},
      {"X: FRACPART(C/4);", {.5, .75, 0, .75, .25, .5, .25, .75}},
      {"X: ROUND(C/4);", {3, 3, 3, 3, 3, 4, 3, 4}},
      {"X: ROUND(-C/4);", {-3, -3, -3, -3, -3, -4, -3, -4}},
      {"X: ROUND2(C/3,2);", {3.33, 3.67, 4, 3.67, 4.33, 4.67, 4.33, 5}},
      {"X: CEILING(C/4);", {3, 3, 3, 3, 4, 4, 4, 4}},
      {"X: FLOOR(-C/4);", {-3, -3, -3, -3, -4, -4, -4, -4}},
      {"X: SIGN(C-12);", {-1, -1, 0, -1, 1, 1, 1, 1}},
      {"X: REVERSE(C);", {-10, -11, -12, -11, -13, -14, -13, -15}},
      {"X: BETWEEN(C,11,13) + BETWEEN(C,13,11)*10;", {0, 11, 11, 11, 11, 0, 11, 0}},
      {"X: RANGE(C,11,13);", {0, 0, 1, 0, 0, 0, 0, 0}},
      {"X: IFF(C>12,1,2);", {2, 2, 2, 2, 1, 1, 1, 1}},
      {"X: LONGCROSS(C,12,1);", {0, 0, 0, 0, 1, 0, 0, 0}},
      {"X: LONGCROSS(C,11.5,2);", {0, 0, 1, 0, 0, 0, 0, 0}},
      {"X: EVERY(C>10,3);", {0, 0, 0, 1, 1, 1, 1, 1}},
      {"X: EXIST(C=12,2);", {0, 0, 1, 1, 0, 0, 0, 0}},
      {"X: FILTER(C>11,2);", {0, 0, 1, 0, 0, 1, 0, 0}},
      {"X: ISLASTBAR;", {0, 0, 0, 0, 0, 0, 0, 1}},
      {"X: BARPOS;", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"X: BARSLASTCOUNT(C>REF(C,1));", {0, 1, 2, 0, 1, 2, 0, 1}},
      {"X: BARSCOUNT(REF(C,2));", {E, E, 1, 2, 3, 4, 5, 6}},
      {"X: BACKSET(C=15,3);", {0, 0, 0, 0, 0, 1, 1, 1}},
      {"X: BACKSET(C>12 AND C<14,BARPOS);", {1, 1, 1, 1, 1, 1, 1, 0}},
      {"X: VALUEWHEN(C<REF(C,1),H);", {E, E, E, 12, 12, 12, 14, 14}},
      {"X: REFX(C,2);", {12, 11, 13, 14, 13, 15, E, E}},
      {"X: CONST(C);", {15, 15, 15, 15, 15, 15, 15, 15}},
      {"X: HHVBARS(C,3);", {0, 0, 0, 1, 0, 0, 1, 0}},
      {"X: LLVBARS(C,3);", {0, 1, 2, 0, 1, 2, 0, 1}},
      {"X: LLVBARS(C,0);", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"X: SUMBARS(V,300);", {E, 1, 2, 0, 1, 1, 1, 0}},
      {"X: MULAR(C,2);", {E, 110, 132, 132, 143, 182, 182, 195}},
      {"X: MULAR(C/10,0);", {1, 1.1, 1.32, 1.452, 1.8876, 2.64264, 3.435432, 5.1531480}},
      {"X: WMA(C,3);", {E, E, 68 / 6.0, 68 / 6.0, 73 / 6.0, 79 / 6.0, 80 / 6.0, 85 / 6.0}},
      {"X: DMA(C,0.5);", {10, 10.5, 11.25, 11.125, 12.0625, 13.03125, 13.015625, 14.0078125}},
      {"X: VAR(C,3);", {E, E, 1, t, 1, 7 * t, t, 1}},
      {"X: VARP(C,3);", {E, E, 2 * t, 2 * t / 3, 2 * t, 14 * t / 3, 2 * t / 3, 2 * t}},
      {"X: STDP(C,3);", {E, E, std::sqrt(2 * t), std::sqrt(2.0 / 9), std::sqrt(2 * t), std::sqrt(14.0 / 9),
                         std::sqrt(2.0 / 9), std::sqrt(2 * t)}},
      {"X: DEVSQ(C,3);", {E, E, 2, 2 * t, 2, 14 * t, 2 * t, 2}},
      {"X: AVEDEV(C,3);", {E, E, 2 * t, 4.0 / 9, 2 * t, 10.0 / 9, 4.0 / 9, 2 * t}},
      {"X: SLOPE(C,3);", {E, E, 1, 0, 0.5, 1.5, 0, 0.5}},
      {"X: FORCAST(C,3);", {E, E, 12, 34 * t, 12.5, 38 * t + 1.5, 40 * t, 14.5}},
      {"X: CAPITAL + COST(10) + ASKPRICE(1) + WINNER(C);", {E, E, E, E, E, E, E, E}},
      {"X: DRAWNULL;", {E, E, E, E, E, E, E, E}},
      {"X: C*0 + COLORRED + RGB(0,0,1)*0;", {255, 255, 255, 255, 255, 255, 255, 255}},
      {"X: RGB(1,2,3);", {0x030201, 0x030201, 0x030201, 0x030201, 0x030201, 0x030201, 0x030201, 0x030201}},
  };
  const auto bars = Fixture();
  for (const auto& c : cases) {
    const auto out = RunFormula(c.text, bars);
    ASSERT_EQ(out.size(), 1u) << c.text;
    ExpectColumn(c.want, out[0].data, c.text);
  }
}

TEST(FundamoBuiltIns, DatesTimesAndPeriod) {
  fundamo::KLineColumns b;
  b.close = {1, 2, 3};
  b.date = {20240105, 20240106, 20241231};
  b.time = {93500, 145900, 0};
  GSHELPER::CGSHelper helper;
  ASSERT_TRUE(fundamo::CompileFormula("YY:YEAR;MM:MONTH;DD:DAY;HH:HOUR;MI:MINUTE;WD:WEEKDAY;PP:PERIOD;", {}, helper));
  helper.SetPeriod(9);
  const auto out = helper.Calc(b);
  ASSERT_EQ(out.size(), 7u);
  ExpectColumn({2024, 2024, 2024}, out[0].data, "YEAR");
  ExpectColumn({1, 1, 12}, out[1].data, "MONTH");
  ExpectColumn({5, 6, 31}, out[2].data, "DAY");
  ExpectColumn({9, 14, 0}, out[3].data, "HOUR");
  ExpectColumn({35, 59, 0}, out[4].data, "MINUTE");
  ExpectColumn({5, 6, 2}, out[5].data, "WEEKDAY");  // Friday, Saturday, Tuesday
  ExpectColumn({9, 9, 9}, out[6].data, "PERIOD");
}

TEST(FundamoBuiltIns, DrawingOutputsCarryKindSeriesAndArguments) {
  const std::string text =
      "STICKLINE(C>O,C,O,3,0),COLORRED;"
      "DRAWTEXT(C=15,L*0.5,'top');"
      "DRAWTEXT(C>12,H,VAR2STR(C-12,1)),COLORFFA800;"
      "DRAWKLINE(H,O,L,C);"
      "PARTLINE(C,C>12,COLORRED,C<=12,COLORGREEN);"
      "DRAWTEXTFIX(ISLASTBAR,0.1,0.2,1,'x');"
      "FILLRECTREL(0,0,500,500,RGB(1,2,3));"
      "DRAWBAND(O,COLORRED,C,COLORGREEN);"
      "DRAWNUMBER(ISLASTBAR,C,MA(C,2));"
      "DRAWLINE(C=13,H,C=15,L,1);"
      "DRAWICON(C=14,H,2);"
      "POLYLINE(C>=13,C);"
      "DRAWHLINE(O);"
      "DRAWTEXTABS(10,20,'abs');";
  const auto out = RunFormula(text, Fixture());
  ASSERT_EQ(out.size(), 14u);
  for (const auto& o : out) EXPECT_EQ(o.name, "");

  EXPECT_EQ(out[0].drawKind, fundamo::kDrawStickLine);
  EXPECT_EQ(out[0].color, 0x0000FF);
  ExpectColumn({E, 11, 12, E, 13, 14, E, 15}, out[0].data, "stick top");
  ASSERT_EQ(out[0].extra.size(), 1u);
  ExpectColumn({E, 10, 11, E, 11, 13, E, 13}, out[0].extra[0], "stick bottom");
  EXPECT_EQ(out[0].params, (std::vector<double>{3, 0}));

  EXPECT_EQ(out[1].drawKind, fundamo::kDrawText);
  ExpectColumn({E, E, E, E, E, E, E, 7}, out[1].data, "text price");
  EXPECT_EQ(out[1].texts, std::vector<std::string>{"top"});

  EXPECT_EQ(out[2].drawKind, fundamo::kDrawTextSeries);
  EXPECT_EQ(out[2].color, 0x00A8FF);
  EXPECT_EQ(out[2].texts, (std::vector<std::string>{"", "", "", "", "1.0", "2.0", "1.0", "3.0"}));

  EXPECT_EQ(out[3].drawKind, fundamo::kDrawKLine);
  ExpectColumn(Fixture().high, out[3].data, "K high");
  ASSERT_EQ(out[3].extra.size(), 3u);
  ExpectColumn(Fixture().open, out[3].extra[0], "K open");
  ExpectColumn(Fixture().close, out[3].extra[2], "K close");

  EXPECT_EQ(out[4].drawKind, fundamo::kDrawPartLine);
  ExpectColumn(Fixture().close, out[4].data, "part line");
  ASSERT_EQ(out[4].extra.size(), 2u);
  ExpectColumn({0, 0, 0, 0, 1, 1, 1, 1}, out[4].extra[0], "first colour's bars");
  ExpectColumn({1, 1, 1, 1, 0, 0, 0, 0}, out[4].extra[1], "second colour's bars");
  EXPECT_EQ(out[4].colors, (std::vector<int>{0x0000FF, 0x00FF00}));

  EXPECT_EQ(out[5].drawKind, fundamo::kDrawTextFix);
  ExpectColumn({E, E, E, E, E, E, E, 1}, out[5].data, "fixed text bar");
  EXPECT_EQ(out[5].params, (std::vector<double>{0.1, 0.2, 1}));
  EXPECT_EQ(out[5].texts, std::vector<std::string>{"x"});

  EXPECT_EQ(out[6].drawKind, fundamo::kDrawFillRectRel);
  EXPECT_EQ(out[6].params, (std::vector<double>{0, 0, 500, 500}));
  EXPECT_EQ(out[6].colors, std::vector<int>{0x030201});

  EXPECT_EQ(out[7].drawKind, fundamo::kDrawBand);
  ExpectColumn(Fixture().open, out[7].data, "band 1");
  ExpectColumn(Fixture().close, out[7].extra.at(0), "band 2");
  EXPECT_EQ(out[7].colors, (std::vector<int>{0x0000FF, 0x00FF00}));

  EXPECT_EQ(out[8].drawKind, fundamo::kDrawNumber);
  ExpectColumn({E, E, E, E, E, E, E, 15}, out[8].data, "number price");
  ExpectColumn({E, E, E, E, E, E, E, 14}, out[8].extra.at(0), "number");

  EXPECT_EQ(out[9].drawKind, fundamo::kDrawLine);
  ExpectColumn({E, E, E, E, 14, E, 14, E}, out[9].data, "line start");
  ExpectColumn({E, E, E, E, E, E, E, 14}, out[9].extra.at(0), "line end");
  EXPECT_EQ(out[9].params, std::vector<double>{1});

  EXPECT_EQ(out[10].drawKind, fundamo::kDrawIcon);
  EXPECT_EQ(out[10].params, std::vector<double>{2});
  EXPECT_EQ(out[11].drawKind, fundamo::kDrawPolyline);
  ExpectColumn({E, E, E, E, 13, 14, 13, 15}, out[11].data, "polyline");
  EXPECT_EQ(out[12].drawKind, fundamo::kDrawHLine);
  EXPECT_EQ(out[13].drawKind, fundamo::kDrawTextAbs);
  EXPECT_EQ(out[13].params, (std::vector<double>{10, 20}));
  EXPECT_EQ(out[13].texts, std::vector<std::string>{"abs"});
}

// The nine-turn formula of the shipped set: 10 rising closes count 1..9 over the bars that formed the nine.
TEST(FundamoBuiltIns, NineTurnCountsAndMarksItsBars) {
  const std::string text = Gbk(
      "{买入结构}\nTA1:=C<REF(C,4);\nTN1:=BARSLASTCOUNT(TA1);\nTN1:=IF(TN1>0,IF(FRACPART(TN1/9)>0,round(FRACPART(TN1/"
      "9)*9),9),0);\nTJ11:=TN1=9;\nTJ13:=ISLASTBAR AND BETWEEN(TN1,5,9);\nTY1:=(BACKSET(TJ11>0,9) OR "
      "BACKSET(TJ13>0,TN1))*TN1;\nDRAWTEXT(TY1>0,L*0.99,VAR2STR(TY1,0)),COLORFFA800;\nDRAWTEXT(TN1=9,L*0.99,'9'),"
      "COLORRED;\n{卖出结构}\nTA2:=C>REF(C,4);\nTN2:=BARSLASTCOUNT(TA2);\nTN2:=IF(TN2>0,IF(FRACPART(TN2/9)>0,round("
      "FRACPART(TN2/9)*9),9),0);\nTJ21:=TN2=9;\nTJ23:=ISLASTBAR AND BETWEEN(TN2,5,9);\nTY2:=(BACKSET(TJ21>0,9) OR "
      "BACKSET(TJ23>0,TN2))*TN2;\nDRAWTEXT(TY2>0,H*1.001,VAR2STR(TY2,0)),COLORFFA800;\nDRAWTEXT(TN2=9,H*1.001,'9'),"
      "COLORGREEN;\n");
  fundamo::KLineColumns b;
  for (int i = 0; i < 14; ++i) {
    b.close.push_back(100 + i);
    b.high.push_back(101 + i);
    b.low.push_back(99 + i);
    b.open.push_back(100 + i);
  }
  const auto out = RunFormula(text, b);
  ASSERT_EQ(out.size(), 4u);
  for (int k = 0; k < 2; ++k)
    for (double v : out[static_cast<size_t>(k)].data) EXPECT_EQ(v, E) << "no falling structure";
  std::vector<std::string> want(14);
  for (int i = 4; i <= 12; ++i) want[static_cast<size_t>(i)] = std::to_string(i - 3);
  EXPECT_EQ(out[2].texts, want);
  EXPECT_EQ(out[3].color, 0x00FF00);
  std::vector<double> nine(14, E);
  nine[12] = 113 * 1.001;
  ExpectColumn(nine, out[3].data, "the nine");
  // Still forming on the last bar: counts of 5 and more show.
  b.close.resize(11), b.high.resize(11), b.low.resize(11), b.open.resize(11);
  const auto forming = RunFormula(text, b);
  std::vector<std::string> partial(11);
  for (int i = 4; i <= 10; ++i) partial[static_cast<size_t>(i)] = std::to_string(i - 3);
  EXPECT_EQ(forming[2].texts, partial);
}

class MapSource : public fundamo::FormulaSource {
 public:
  std::map<std::string, std::pair<std::string, std::vector<fundamo::FORMULA_PARA>>> formulas;
  int asked = 0;
  bool GetFormula(const std::string& name, std::string& src, std::vector<fundamo::FORMULA_PARA>& params) override {
    ++asked;
    auto it = formulas.find(name);
    if (it == formulas.end()) return false;
    src = it->second.first;
    params = it->second.second;
    return true;
  }
};

TEST(FundamoReferences, OtherFormulasRunWithTheirDefaultsAndCyclesAreRefused) {
  MapSource source;
  source.formulas["MAC"] = {"A: MA(C,N); B: C*2; HID:=C;", {Param("N", 2)}};
  source.formulas["P"] = {"X: Q.Y;", {}};
  source.formulas["Q"] = {"Y: R.Z + 1;", {}};
  source.formulas["R"] = {"Z: P.X;", {}};
  source.formulas["BAD"] = {"Z: C +;", {}};
  source.formulas["SELF"] = {"Z: SELF.Z;", {}};

  const auto out = RunFormula("X: MAC.A + mac.b; Y: REF(MAC.A,1);", Fixture(), {}, &source);
  ASSERT_EQ(out.size(), 2u);
  ExpectColumn({E, 32.5, 35.5, 33.5, 38, 41.5, 39.5, 44}, out[0].data, "MA(C,2)+C*2");
  ExpectColumn({E, E, 10.5, 11.5, 11.5, 12, 13.5, 13.5}, out[1].data, "shifted");
  EXPECT_EQ(source.asked, 1) << "one formula compiled once";

  struct Case {
    const char* text;
    const char* name;
    int column;
    const char* message;
  } cases[] = {
      {"X: MAC.HID;", "T", 4, "公式MAC没有输出: HID"},
      {"X: P.X;", "T", 4, "公式不能引用自身: P"},
      {"X: 1 + Q.Y;", "T", 8, "公式不能引用自身: Q"},
      {"X: SELF.Z;", "T", 4, "公式不能引用自身: SELF"},
      {"X: C; Y: T.X;", "T", 10, "公式不能引用自身: T"},
      {"X: BAD.Z;", "T", 4, "引用的公式BAD有错误: 缺少表达式"},
  };
  for (const auto& c : cases) {
    GSHELPER::CGSHelper helper;
    fundamo::ErrorInfo error;
    EXPECT_FALSE(fundamo::CompileFormula(c.text, {}, helper, &error, &source, c.name)) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_EQ(error.message, Gbk(c.message)) << c.text;
  }
}

// Weeks from Sunday to Saturday over January 2024 (the 1st a Monday).
class WeekSource : public fundamo::BarSource {
 public:
  bool give = true;
  bool GetPeriodBars(int period, fundamo::KLineColumns& bars) override {
    if (!give || period != 10) return false;
    bars = {};
    bars.date = {20240106, 20240113};
    bars.time = {0, 0};
    bars.close = {100, 200};
    bars.open = bars.high = bars.low = bars.vol = bars.close;
    return true;
  }
  bool SamePeriod(double d1, double, double d2, double, int period) override {
    EXPECT_EQ(period, 10);
    return static_cast<int>(d1) % 100 / 7 == static_cast<int>(d2) % 100 / 7;
  }
};

TEST(FundamoReferences, OtherPeriodsAlignToTheBarsOfTheirPeriod) {
  fundamo::KLineColumns days;
  for (int d = 1; d <= 10; ++d) {
    days.date.push_back(20240100 + d);
    days.time.push_back(0);
    days.close.push_back(d);
  }
  GSHELPER::CGSHelper helper;
  ASSERT_TRUE(fundamo::CompileFormula("X: C#WEEK; Y: MA(C,N)#WEEK + C;", {Param("N", 1)}, helper));
  WeekSource weeks;
  helper.SetPeriod(9);
  helper.SetBarSource(&weeks);
  auto out = helper.Calc(days);
  ASSERT_EQ(out.size(), 2u);
  ExpectColumn({100, 100, 100, 100, 100, 100, 200, 200, 200, 200}, out[0].data, "weekly close");
  ExpectColumn({101, 102, 103, 104, 105, 106, 207, 208, 209, 210}, out[1].data, "weekly MA(1) + daily close");
  EXPECT_TRUE(helper.SetConst("N", 2));
  out = helper.Calc(days);
  ExpectColumn({E, E, E, E, E, E, 157, 158, 159, 160}, out[1].data, "the parameter reaches the weekly part");
  weeks.give = false;
  out = helper.Calc(days);
  ExpectColumn(std::vector<double>(10, E), out[0].data, "no weekly bars");
  helper.SetBarSource(nullptr);
  out = helper.Calc(days);
  ExpectColumn(std::vector<double>(10, E), out[0].data, "no source");
}

}  // namespace
