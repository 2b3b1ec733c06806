// Editing user formulas: name checks, test compiles, saving, deleting, change detection; export and import.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FormulaTree.h"
#include "Marketcore/TextConv.h"

using formulatest::FormulaTree;
using formulatest::Gbk;
using formulatest::Name;

namespace {

FORMULA_PARA Param(const char* name, double def) {
  FORMULA_PARA p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.maxvalue = 100;
  p.defvalue = def;
  return p;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FormulaEditing, NamesAndDisplayNamesAreChecked) {
  FormulaTree tree(false);
  FormulaManager* fm = tree.Start();
  struct Case {
    const wchar_t* name;
    const wchar_t* des;
    bool ok;
    const wchar_t* first;  // the message's first line
  } cases[] = {
      {L"MACD", L"", true, L""},
      {L"指数平均", L"", true, L""},
      {L"一一一一一一一一", L"", true, L""},  // U+4E00 counts once
      {L"指数平均线", L"", false, L"公式缩写超过最大长度，请重新输入。"},
      {L"ABCDEFGHI", L"", false, L"公式缩写超过最大长度，请重新输入。"},
      {L"X", L"十个中文字十个中文字", true, L""},
      {L"X", L"十二个中文字十二个中文", false, L"公式全名超过最大长度，请重新输入。"},
      {L"1X", L"", false, L"公式命名不正确:应该以字母,下划线或汉字开头且不包含非法字符"},
      {L"A-B", L"", false, L"公式命名不正确:应该以字母,下划线或汉字开头且不包含非法字符"},
  };
  for (const auto& c : cases) {
    std::wstring error = L"kept";
    EXPECT_EQ(fm->CheckValid(error, 0, c.name, c.des), c.ok) << WideToUtf8(c.name);
    EXPECT_EQ(c.ok ? error : error.substr(0, error.find(L'\n')), c.ok ? L"kept" : c.first) << WideToUtf8(c.name);
  }
}

TEST(FormulaEditing, TestFormulaKeepsEachTypesOutputRules) {
  FormulaTree tree(false);
  FormulaManager* fm = tree.Start();
  std::vector<FORMULA_PARA> params = {Param("N", 5)};
  struct Case {
    int type;
    const char* src;
    bool ok;
    const wchar_t* error;
  } cases[] = {
      {0, "", false, L"请编写公式!"},
      {0, "A:MA(C,N);B:C;", true, L""},
      {0, "A:MA(C,N", false, L"第1行,第9列: 缺少右括号"},
      {1, "C>MA(C,N);", true, L""},
      {1, "A:C;B:O;", false, L"条件选股公式输出只能有一个!"},
      {2, "ENTERLONG:CROSS(C,MA(C,N));EXITSHORT:C<O;", true, L""},
      {2, "X:=C;", true, L""},
      {2, "enterlong:C>O;", false, L"交易系统公式输出只能是ENTERLONG,EXITLONG,ENTERSHORT,EXITSHORT中的一个!"},
  };
  for (const auto& c : cases) {
    std::wstring error;
    EXPECT_EQ(fm->TestFormula(error, c.type, "T", "", c.src, 0, 0, params), c.ok) << c.src;
    if (!c.ok) {
      EXPECT_EQ(error, c.error) << c.src;
    }
  }
}

TEST(FormulaEditing, SavingDeletingAndChanges) {
  FormulaTree tree;
  FormulaManager* fm = tree.Start();
  const auto file = tree.user / "data/ownindicator.data";
  std::vector<FORMULA_PARA> params = {Param("N", 5)};
  int updated = -1;
  std::wstring error;
  // A new formula: a fresh id, the user mark, the file written.
  auto made = fm->SaveFormula2Database(updated, -1, error, 0, "MYF", Gbk("我的指标"), "A:MA(C,N);", 2, 1,
                                       Gbk("自动"), params, "", "");
  ASSERT_TRUE(made) << WideToUtf8(error.c_str());
  EXPECT_EQ(updated, 0);
  EXPECT_EQ(made->fid, 1001);
  EXPECT_EQ(made->ynum, 0);
  EXPECT_STREQ(made->flag, "[U]");
  EXPECT_NE(ReadAll(file).find("\"name\":\"MYF\""), std::string::npos);
  // Editing it under a new name: the same record, refilled; the old name leaves the map.
  auto edited = fm->SaveFormula2Database(updated, made->fid, error, 0, "MYG", "", "A:MA(C,N)*2;", 2, 1, "20,80",
                                         params, "", "");
  ASSERT_EQ(edited, made);
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(edited->ynum, 2);
  EXPECT_FALSE(fm->FindFormula("MYF", 2));
  EXPECT_EQ(fm->FindFormula("MYG", 2), made);
  EXPECT_FALSE(fm->IsFormulaChange(0, "MYG", "", "A:MA(C,N)*2;", 2, 1, "20 80", params, "", ""));
  EXPECT_TRUE(fm->IsFormulaChange(0, "MYG", "", "A:MA(C,N)*3;", 2, 1, "20 80", params, "", ""));
  EXPECT_TRUE(fm->IsFormulaChange(0, "MYG", "", "A:MA(C,N)*2;", 2, 1, "20 81", params, "", ""));
  std::vector<FORMULA_PARA> other = {Param("N", 6)};
  EXPECT_TRUE(fm->IsFormulaChange(0, "MYG", "", "A:MA(C,N)*2;", 2, 1, Gbk("自动"), other, "", ""));
  // A system formula: not under its own name; under another it becomes a new user formula.
  const int macd = fm->FindFormula("MACD", 1)->fid;
  EXPECT_FALSE(fm->SaveFormula2Database(updated, macd, error, 0, "MACD", "", "A:C;", 2, 1, "", params, "", ""));
  EXPECT_EQ(error, L"系统内置指标暂不支持修改");
  auto copy = fm->SaveFormula2Database(updated, macd, error, 0, "MACD2", "", "A:C;", 2, 1, "", params, "", "");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->fid, 1002);
  EXPECT_TRUE(fm->FindFormula("MACD", 1));
  // A rejected source changes nothing.
  EXPECT_FALSE(fm->SaveFormula2Database(updated, -1, error, 0, "BAD", "", "A:C +;", 2, 1, "", params, "", ""));
  EXPECT_FALSE(fm->FindFormula("BAD", 0));
  // Deleting: by id of a system formula refused; by name, then the file no longer names it.
  EXPECT_FALSE(fm->DeleteCustomFormula(macd));
  EXPECT_TRUE(fm->DeleteCustomFormula(made->fid));
  EXPECT_FALSE(fm->FindFormula("MYG", 2));
  EXPECT_EQ(ReadAll(file).find("MYG"), std::string::npos);
  EXPECT_FALSE(fm->DeleteCustomFormula(FormulaPtr()));
  // Saved formulas come back at the next start with their ids.
  FormulaManager::ReleaseInstance();
  fm = tree.Start();
  ASSERT_TRUE(fm->FindFormula("MACD2", 2));
  EXPECT_EQ(fm->FindFormula("MACD2", 2)->fid, 1002);
  std::vector<FORMULA_PARA> none;
  EXPECT_EQ(fm->MakeFormula("N", 0, 0, "", 0, "", {}, "", "", "", none, -1)->fid, 1003);
}

TEST(FormulaEditing, ExportAndImport) {
  FormulaTree tree;
  FormulaManager* fm = tree.Start();
  const std::wstring out = win::FromNativePath((tree.user / "export.json").string());
  std::vector<FORMULA_PARA> params = {Param("N", 5)};
  auto a = fm->MakeFormula("NEWA", 0, 5, Gbk("指数平均线(副图)"), 1, "X:C;", {}, "[U]", "", "", params, -1);
  auto b = fm->MakeFormula("NEWB", 0, 2, "", 1, "X:O;", {}, "[U]", "", "", params, -1);
  auto clash = fm->MakeFormula("MACD", 0, 2, "", 1, "X:O;", {}, "[U]", "", "", params, -1);
  EXPECT_FALSE(fm->ExportFormula2File(out, FormulaPtr()));
  ASSERT_TRUE(fm->ExportFormula2File(out, std::vector<FormulaPtr>{a, b, FormulaPtr()}));
  const std::string text = ReadAll(tree.user / "export.json");
  EXPECT_EQ(text.rfind("{\"num\":2,\"formulaArray\":[{\"name\":\"NEWB\"", 0), 0u) << "sub-type 2 first";
  std::vector<FormulaPtr> clashes;
  EXPECT_TRUE(fm->ImportFormulaFromFile(out, clashes));
  EXPECT_TRUE(clashes.empty());
  EXPECT_FALSE(fm->FindFormula("NEWA", 0)) << "import only checks";
  ASSERT_TRUE(fm->ExportFormula2File(out, std::vector<FormulaPtr>{a, clash}));
  EXPECT_FALSE(fm->ImportFormulaFromFile(out, clashes));
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(Name(clashes[0].get()), "MACD");
  clashes.clear();
  EXPECT_FALSE(fm->ImportFormulaFromFile(out + L".missing", clashes));
  EXPECT_TRUE(clashes.empty());
}

}  // namespace
