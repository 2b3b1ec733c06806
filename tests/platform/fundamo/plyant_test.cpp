// The editor's lexer covers every byte with a token of a kind; output descriptions of a formula.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FundamoTestSupport.h"
#include "fundamo/Plyant.h"

using fundamo_test::Gbk;

namespace {

TEST(FundamoPlyant, TokensCoverTheLineWithKinds) {
  const std::string line = Gbk("趋势:MA(C,5)+MACD.DIF {x} AND 'a', COLORRED;@");
  const intptr_t h = LexInit();
  SetLexString(h, line.c_str());
  std::vector<std::pair<int, std::string>> tokens;
  size_t covered = 0;
  for (int kind; (kind = YYLex(h)) != fundamo::kPlyEnd;) {
    ASSERT_EQ(static_cast<size_t>(YYLeng(h)), std::string(YYText(h)).size());
    covered += static_cast<size_t>(YYLeng(h));
    if (kind != fundamo::kPlyBlank) tokens.emplace_back(kind, YYText(h));
  }
  LexUninit(h);
  EXPECT_EQ(covered, line.size());
  const std::vector<std::pair<int, std::string>> want = {
      {fundamo::kPlyName, Gbk("趋势")}, {fundamo::kPlyOperator, ":"},     {fundamo::kPlyFunction, "MA"},
      {fundamo::kPlyOperator, "("},     {fundamo::kPlyData, "C"},         {fundamo::kPlyOperator, ","},
      {fundamo::kPlyNumber, "5"},       {fundamo::kPlyOperator, ")"},     {fundamo::kPlyOperator, "+"},
      {fundamo::kPlyName, "MACD"},      {fundamo::kPlyOperator, "."},     {fundamo::kPlyMember, "DIF"},
      {fundamo::kPlyComment, "{x}"},    {fundamo::kPlyKeyword, "AND"},    {fundamo::kPlyString, "'a'"},
      {fundamo::kPlyOperator, ","},     {fundamo::kPlyKeyword, "COLORRED"}, {fundamo::kPlyOperator, ";"},
      {fundamo::kPlyBad, "@"},
  };
  EXPECT_EQ(tokens, want);
}

TEST(FundamoPlyant, OutputInfoDescribesEveryOutput) {
  fundamo::FORMULA* f = fundamo::NewFormulaRecord();
  f->src = fundamo::DupText("A:C,COLORRED,LINETHICK2; X:=C; C*2, NODRAW; STICKLINE(C>O,C,O,1,0);");
  fundamo::OUTPUT_INFO_LIST* list = FORMULA_CORE_GetOutputInfo(f);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->end - list->begin, 3);
  EXPECT_STREQ(list->begin[0]->name, "A");
  EXPECT_EQ(list->begin[0]->color, 0x0000FF);
  EXPECT_EQ(list->begin[0]->width, 2);
  EXPECT_STREQ(list->begin[1]->name, "<UNNAMED>");
  EXPECT_EQ(list->begin[1]->kind, 100);
  FORMULA_CORE_ReleaseOutputInfo(list);
  std::free(f->src);
  f->src = fundamo::DupText("A:C+;");
  EXPECT_EQ(FORMULA_CORE_GetOutputInfo(f), nullptr);
  fundamo::FreeFormulaRecord(f);
}

}  // namespace
