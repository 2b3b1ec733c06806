// Formulas over a small bar fixture: values, empty values, attributes, parameters and errors.
#include <gtest/gtest.h>

#include <cmath>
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

TEST(FundamoEngine, FormulasGiveTheirColumns) {
  const double third = 1.0 / 3;
  struct Case {
    const char* text;
    std::vector<double> want;
  } cases[] = {
      {"X: C;", {10, 11, 12, 11, 13, 14, 13, 15}},
      {"x: close;", {10, 11, 12, 11, 13, 14, 13, 15}},
      {"X: MA(C,3);", {E, E, 11, 34 * third, 12, 38 * third, 40 * third, 14}},
      {"X: EMA(C,3);", {10, 10.5, 11.25, 11.125, 12.0625, 13.03125, 13.015625, 14.0078125}},
      {"X: SMA(C,2,1);", {10, 10.5, 11.25, 11.125, 12.0625, 13.03125, 13.015625, 14.0078125}},
      {"X: REF(C,1);", {E, 10, 11, 12, 11, 13, 14, 13}},
      {"X: REF(C,0);", {10, 11, 12, 11, 13, 14, 13, 15}},
      {"X: HHV(H,3);", {11, 12, 13, 13, 14, 15, 15, 16}},
      {"X: LLV(L,0);", {9, 9, 9, 9, 9, 9, 9, 9}},
      {"X: SUM(C,2);", {10, 21, 23, 23, 24, 27, 27, 28}},
      {"X: SUM(V,0);", {100, 300, 300, 600, 700, 900, 1000, 1400}},
      {"X: SUM(REF(C,1),2);", {E, 10, 21, 23, 23, 24, 27, 27}},
      {"X: COUNT(C>REF(C,1),3);", {0, 1, 2, 2, 2, 2, 2, 2}},
      {"X: CROSS(C,12);", {0, 0, 0, 0, 1, 0, 0, 0}},
      {"X: IF(C>12,1,-1);", {-1, -1, -1, -1, 1, 1, 1, 1}},
      {"X: BARSLAST(C<REF(C,1));", {E, E, E, 0, 1, 2, 0, 1}},
      {"X: STD(C,3);", {E, E, 1, std::sqrt(third), 1, std::sqrt(7 * third), std::sqrt(third), 1}},
      {"X: ABS(C-12);", {2, 1, 0, 1, 1, 2, 1, 3}},
      {"X: MAX(C,H-1.5);", {10, 11, 12, 11, 13, 14, 13, 15}},
      {"X: MIN(C,12);", {10, 11, 12, 11, 12, 12, 12, 12}},
      // Windows read per bar.
      {"X: REF(C,BARSLAST(C<REF(C,1)));", {E, E, E, 11, 11, 11, 13, 13}},
      {"X: HHV(H,BARSLAST(C<REF(C,1))+1);", {E, E, E, 12, 14, 15, 14, 16}},
      {"X: LLV(L,REF(C,1)-9);", {E, 10, 10, 10, 10, 10, 10, 12}},
      {"X: SUM(C,IF(C>12,2,0));", {10, 21, 33, 44, 24, 27, 27, 28}},
      {"X: COUNT(C>11,IF(C>12,2,0));", {0, 0, 1, 1, 1, 2, 2, 2}},
      {"X: SUM(REF(C,1),C-C+2) + HHV(L,C-C+100);", {E, 10 + 10, 21 + 11, 23 + 11, 23 + 12, 24 + 13, 27 + 13, 27 + 14}},
      // Precedence and logic.
      {"X: 1+2*3-4/2;", {5, 5, 5, 5, 5, 5, 5, 5}},
      {"X: -C+1;", {-9, -10, -11, -10, -12, -13, -12, -14}},
      {"X: 2*(3+1);", {8, 8, 8, 8, 8, 8, 8, 8}},
      {"X: 10-4-3;", {3, 3, 3, 3, 3, 3, 3, 3}},
      {"X: 2*3>5 AND 1<0 OR 1;", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"X: C>=13 && C<=14;", {0, 0, 0, 0, 1, 1, 1, 0}},
      {"X: C=11 || C<>C;", {0, 1, 0, 1, 0, 0, 0, 0}},
      {"X: NOT(C>12) + NOT 0;", {2, 2, 2, 2, 1, 1, 1, 1}},
      {"A:=C+1; {a comment} X: a*2", {22, 24, 26, 24, 28, 30, 28, 32}},
      // Empty values: division by zero, too few bars, comparisons with an empty value.
      {"X: C/(C-C);", {E, E, E, E, E, E, E, E}},
      {"X: V/C*0+1/V;", {0.01, 0.005, E, 1.0 / 300, 0.01, 0.005, 0.01, 0.0025}},
      {"X: REF(C,1)>0;", {0, 1, 1, 1, 1, 1, 1, 1}},
      {"X: REF(C,1)*0+IF(C/(C-C),1,2);", {E, 2, 2, 2, 2, 2, 2, 2}},
      {"X: REF(C,20);", {E, E, E, E, E, E, E, E}},
      {"X: OPI;", {E, E, E, E, E, E, E, E}},
  };
  const auto bars = Fixture();
  for (const auto& c : cases) {
    const auto out = RunFormula(c.text, bars);
    ASSERT_EQ(out.size(), 1u) << c.text;
    ExpectColumn(c.want, out[0].data, c.text);
  }
}

TEST(FundamoEngine, MissingInputBarsStayEmptyWithoutNaN) {
  auto bars = Fixture();
  bars.close[4] = kEmptyValue;
  bars.close[5] = std::nan("");
  const auto out = RunFormula("A: MA(C,3); B: EMA(C,3); D: C-REF(C,1); F: HHV(C,2);", bars);
  ASSERT_EQ(out.size(), 4u);
  ExpectColumn({E, E, 11, 34.0 / 3, E, E, E, E}, out[0].data, "MA");
  ExpectColumn({10, 10.5, 11.25, 11.125, E, E, 12.0625, 13.53125}, out[1].data, "EMA carries over the gap");
  ExpectColumn({E, 1, 1, -1, E, E, E, 2}, out[2].data, "difference");
  ExpectColumn({10, 11, 12, 12, 11, E, 13, 15}, out[3].data, "HHV skips empty bars");
  for (const auto& o : out)
    for (double v : o.data) EXPECT_FALSE(std::isnan(v)) << o.name;
}

TEST(FundamoEngine, OutputsCarryNamesAndAttributes) {
  const std::string text = Gbk("A: C, COLORRED, LINETHICK3; B: C, COLORFFA800, DOTLINE; 成交量: VOL, VOLSTICK;"
                               "M: C, COLORSTICK, colorcyan; HH := C; N: HH, NODRAW; C*2;");
  GSHELPER::CGSHelper helper;
  fundamo::CMyLexer lexer;
  lexer.SetInputString(text.c_str());
  fundamo::CMyParser parser(&lexer, &helper);
  ASSERT_TRUE(parser.Parse());
  const std::vector<std::string> names = {"A", "B", Gbk("成交量"), "M", "N", ""};
  EXPECT_EQ(parser.GetOutputNames(), names);
  const auto out = helper.Calc(Fixture());
  ASSERT_EQ(out.size(), 6u);
  struct Want {
    int lineType, color, width;
  } want[] = {{fundamo::kLinePolyline, 0x0000FF, 3}, {fundamo::kLineDotLine, 0x00A8FF, 1},
              {fundamo::kLineVolStick, -1, 1},     {fundamo::kLineColorStick, 0xFFFF00, 1},
              {fundamo::kLineNoDraw, -1, 1},       {fundamo::kLinePolyline, -1, 1}};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].name, names[i]);
    EXPECT_EQ(out[i].lineType, want[i].lineType) << i;
    EXPECT_EQ(out[i].color, want[i].color) << i;
    EXPECT_EQ(out[i].width, want[i].width) << i;
  }
  EXPECT_EQ(out[2].data[3], 300);
  EXPECT_EQ(out[5].data[7], 30);
}

TEST(FundamoEngine, ParametersKeepToTheirRangeAndRecomputeWithoutCompiling) {
  GSHELPER::CGSHelper helper;
  ASSERT_TRUE(fundamo::CompileFormula("X: MA(C,N); Y: REF(C,N-1);", {Param("N", 3, 2, 5)}, helper));
  const auto bars = Fixture();
  ExpectColumn({E, E, 11, 34.0 / 3, 12, 38.0 / 3, 40.0 / 3, 14}, helper.Calc(bars)[0].data, "N=3");
  EXPECT_EQ(helper.GetCalcMinLen(), 3);
  EXPECT_TRUE(helper.SetConst("n", 1));  // below the range: 2
  ExpectColumn({E, 10.5, 11.5, 11.5, 12, 13.5, 13.5, 14}, helper.Calc(bars)[0].data, "N=2");
  ExpectColumn({E, 10, 11, 12, 11, 13, 14, 13}, helper.Calc(bars)[1].data, "REF by N-1");
  EXPECT_TRUE(helper.SetConst("N", 50));  // above: 5
  EXPECT_EQ(helper.GetCalcMinLen(), 5);
  EXPECT_FALSE(helper.SetConst("M", 1));

  // Constants declared as the editor does, all 0: compiles, and windows of 0 bars give empty values.
  GSHELPER::CGSHelper editor;
  fundamo::CMyLexer lexer;
  lexer.SetInputString("X: MA(C,M1)+EMA(C,M2);");
  fundamo::CMyParser parser(&lexer, &editor);
  parser.AddConst("M1", 0);
  parser.AddConst("m2", 0);
  ASSERT_TRUE(parser.Parse());
  ExpectColumn(std::vector<double>(8, E), editor.Calc(bars)[0].data, "zero windows");
}

TEST(FundamoEngine, RecalculatingIntoAKeptListReplacesEverything) {
  GSHELPER::CGSHelper wide, narrow;
  ASSERT_TRUE(fundamo::CompileFormula("A: C, COLORRED, LINETHICK2, STICK; B: O; D: H;", {}, wide));
  ASSERT_TRUE(fundamo::CompileFormula("REF(C,1);", {}, narrow));
  std::vector<FormulaOutput> kept;
  wide.Calc(Fixture(), kept);
  ASSERT_EQ(kept.size(), 3u);
  auto shorter = Fixture();
  for (auto* column : {&shorter.close, &shorter.open, &shorter.high}) column->resize(3);
  narrow.Calc(shorter, kept);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, "");
  EXPECT_EQ(kept[0].color, -1);
  EXPECT_EQ(kept[0].width, 1);
  EXPECT_EQ(kept[0].lineType, fundamo::kLinePolyline);
  ExpectColumn({E, 10, 11}, kept[0].data, "shorter bars");
  // The wide formula again after the narrow one: outputs given back are reused with every field refilled.
  wide.Calc(Fixture(), kept);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].name, "A");
  EXPECT_EQ(kept[0].width, 2);
  EXPECT_EQ(kept[2].name, "D");
  ExpectColumn(Fixture().high, kept[2].data, "D after reuse");
  narrow.Calc(shorter, kept);
  narrow.Clear();
  narrow.Calc(shorter, kept);
  EXPECT_TRUE(kept.empty());
}

TEST(FundamoEngine, EqualSubexpressionsAreComputedOnce) {
  // Same values whether the repeated REF is shared or not; sharing must not mix up windows.
  const auto out = RunFormula("A: REF(C,1)+REF(C,1)*REF(C,1); B: MA(C,2)-MA(C,3); D: REF(C,2);", Fixture());
  ExpectColumn({E, 110, 132, 156, 132, 182, 210, 182}, out[0].data, "A");
  ExpectColumn({E, E, 0.5, 11.5 - 34.0 / 3, 0, 13.5 - 38.0 / 3, 13.5 - 40.0 / 3, 0}, out[1].data, "B");
  ExpectColumn({E, E, 10, 11, 12, 11, 13, 14}, out[2].data, "D");
}

TEST(FundamoEngine, ErrorsGiveLineColumnAndText) {
  struct Case {
    std::string text;
    int line, column;
    const char* message;  // UTF-8
  } cases[] = {
      {"X: MA(C,3", 1, 10, "缺少右括号"},
      {"X: C +;", 1, 7, "缺少表达式"},
      {"X: FOO(C);", 1, 4, "未知的函数: FOO"},
      {"X: C;\n  Y: QQ + 1;", 2, 6, "未知的名字: QQ"},
      {"X: C\nY: O;", 2, 1, "缺少分号"},
      {"X: MA(C);", 1, 4, "函数MA的参数个数不对,应为2个"},
      {"X: MA(C, C);", 1, 10, "函数MA的第2个参数必须是常数"},
      {"X: MA;", 1, 4, "函数缺少参数: MA"},
      {"X: X + 1;", 1, 4, "公式不能引用自身: X"},
      {"MYF: REF(myf, 1);", 1, 10, "公式不能引用自身: MYF"},
      {"X: C; x: O;", 1, 7, "重复定义: X"},
      {"C: O;", 1, 1, "名字已被使用: C"},
      {"{ never closed", 1, 1, "注释没有结束"},
      {"X: 'abc", 1, 4, "字符串没有结束"},
      {"X: 'abc';", 1, 4, "此处不能用字符串"},
      {"X: C, COLORPINK;", 1, 7, "未知的线型或颜色: COLORPINK"},
      {"X: C, 3;", 1, 7, "逗号后应为线型或颜色"},
      {"X: C" + Gbk("；"), 1, 5, "非法字符"},
      {Gbk("趋势:") + "C @ 1;", 1, 6, "非法字符"},
      {"X: OTHER.Y;", 1, 4, "未知的公式: OTHER"},
      {"X: C#FORTNIGHT;", 1, 5, "未知的周期: FORTNIGHT"},
      {"X: C.;", 1, 6, "点号后应为公式的输出名"},
      {"X: STICKLINE(C>O,C,O,1,0)+1;", 1, 4, "绘图函数只能单独成句: STICKLINE"},
      {"X: VAR2STR(C,1);", 1, 4, "VAR2STR只能用作绘图函数的文字"},
      {"DRAWTEXT(C>O,C,C);", 1, 16, "函数DRAWTEXT的第3个参数应为文字"},
      {"STICKLINE(C>O,C,O,C,0);", 1, 19, "函数STICKLINE的第4个参数必须是常数"},
      {"PARTLINE(C,C>O);", 1, 1, "函数PARTLINE的参数个数不对,应为3个"},
      {"X: SQRT(C,2);", 1, 4, "函数SQRT的参数个数不对,应为1个"},
      {"X: WMA(C,C);", 1, 10, "函数WMA的第2个参数必须是常数"},
      {"X: SAR;", 1, 4, "函数缺少参数: SAR"},
      {"X: " + std::string(500, '(') + "C" + std::string(500, ')') + ";", 1, 204, "表达式嵌套太深"},
      {"X: C" + [] { std::string s; for (int i = 0; i < 100000; ++i) s += "+C"; return s; }() + ";", 1, 2003,
       "表达式嵌套太深"},
      {"X: " + std::string(300, '-') + "C;", 1, 203, "表达式嵌套太深"},
  };
  for (const auto& c : cases) {
    GSHELPER::CGSHelper helper;
    fundamo::CMyLexer lexer;
    lexer.SetInputString(c.text.c_str());
    fundamo::CMyParser parser(&lexer, &helper);
    parser.SetFormulaName("myf");
    EXPECT_FALSE(parser.Parse()) << c.text;
    EXPECT_FALSE(helper.HasProgram()) << c.text;
    const auto& e = parser.GetError();
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.column, c.column) << c.text;
    EXPECT_EQ(e.message, Gbk(c.message)) << c.text;
  }

  GSHELPER::CGSHelper helper;
  fundamo::CMyLexer lexer;
  lexer.SetInputString("X: C;\n  Y: QQ + 1;");
  fundamo::CMyParser parser(&lexer, &helper);
  std::string text = "old";
  ASSERT_FALSE(parser.Parse());
  parser.GetErrInfo(text);
  EXPECT_EQ(text, Gbk("第2行,第6列: 未知的名字: QQ"));
  lexer.SetInputString("X: C;");
  ASSERT_TRUE(parser.Parse());
  parser.GetErrInfo(text);
  EXPECT_EQ(text, "");
}

TEST(FundamoEngine, LongFormulasReuseTheirWorkColumns) {
  // 400 statements, each reading the one before: few columns live at once whatever the length.
  std::string text = "A0:=C;";
  for (int i = 1; i <= 400; ++i)
    text += "A" + std::to_string(i) + ":=REF(A" + std::to_string(i - 1) + ",0)+MA(C,2)-MA(C,2)+1;";
  text += "X: A400; Y: A200 - C;";
  GSHELPER::CGSHelper helper;
  ASSERT_TRUE(fundamo::CompileFormula(text, {}, helper));
  EXPECT_LE(helper.GetWorkColumnCount(), 8);
  const auto bars = Fixture();
  const auto out = helper.Calc(bars);
  ASSERT_EQ(out.size(), 2u);
  ExpectColumn({E, 411, 412, 411, 413, 414, 413, 415}, out[0].data, "X");
  ExpectColumn({E, 200, 200, 200, 200, 200, 200, 200}, out[1].data, "Y keeps A200 alive");
}

TEST(FundamoEngine, LongChainsWithinTheLimitCompile) {
  std::string text = "X: 0";
  for (int i = 0; i < 300; ++i) text += "+C-C+1";
  const auto out = RunFormula(text + ";", Fixture());
  ASSERT_EQ(out.size(), 1u);
  ExpectColumn(std::vector<double>(8, 300), out[0].data, "long chain");
}

TEST(FundamoEngine, ColumnsCountCharactersNotBytes) {
  const std::string text = Gbk("移动平均: MA(C,3);\n成交量: 未知 + 1;");
  GSHELPER::CGSHelper helper;
  fundamo::ErrorInfo error;
  ASSERT_FALSE(fundamo::CompileFormula(text, {}, helper, &error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.column, 6);
  EXPECT_EQ(error.message, Gbk("未知的名字: 未知"));
}

TEST(FundamoEngine, EmptyTextCompilesToNoOutputs) {
  GSHELPER::CGSHelper helper;
  ASSERT_TRUE(fundamo::CompileFormula(" { only a comment } ;", {}, helper));
  EXPECT_TRUE(helper.Calc(Fixture()).empty());
  EXPECT_TRUE(helper.Calc(fundamo::KLineColumns{}).empty());
  ASSERT_TRUE(fundamo::CompileFormula("X: MA(C,5);", {}, helper));
  const auto out = helper.Calc(fundamo::KLineColumns{});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].data.empty());
}

TEST(FundamoEngine, NamesReferenceLinesAndParameterDefaults) {
  struct {
    std::string name;
    bool valid;
  } names[] = {{"MA", true},      {"_x1", true},  {Gbk("趋势线"), true}, {"1MA", false}, {"", false},
               {"MA-1", false},   {"A B", false}, {Gbk("，X"), false},   {"x" + Gbk("量") + "2", true}};
  for (const auto& n : names) EXPECT_EQ(fundamo::IsSymbol(n.name.c_str()), n.valid) << n.name;

  double y[4] = {};
  EXPECT_EQ(fundamo::Str2YPos("20,50; 80 -1.5", y, 4), 4);
  EXPECT_EQ(y[0], 20);
  EXPECT_EQ(y[3], -1.5);
  EXPECT_EQ(fundamo::Str2YPos("1,2,3", y, 2), 2);
  EXPECT_EQ(fundamo::Str2YPos("", y, 2), 0);

  auto p = Param("N", 9);
  p.uservalue[7] = 3;
  fundamo::SetUserParaToDefault(&p);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(double{p.uservalue[i]}, 9) << i;
  EXPECT_TRUE(GSHELPER::CGSHelper::IsNullValue(kEmptyValue));
  EXPECT_FALSE(GSHELPER::CGSHelper::IsNullValue(1e300));
  EXPECT_TRUE(GSHELPER::CGSHelper::IsZero(-9e-6));
  EXPECT_FALSE(GSHELPER::CGSHelper::IsZero(1e-5));
}

}  // namespace
