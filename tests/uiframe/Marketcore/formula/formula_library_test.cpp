// Start-up of the formula library: built-in formulas, database formulas with their corrections and filter,
// user formulas and ids, lookups, the catalogue, lists and descriptions.
#include <gtest/gtest.h>

#include <fstream>

#include "FormulaTree.h"

using formulatest::FormulaTree;
using formulatest::Gbk;
using formulatest::Name;

namespace {

TEST(FormulaLibrary, BuiltInsExistWithoutAnyDatabase) {
  FormulaTree tree(false);
  FormulaManager* fm = tree.Start();
  struct {
    const char* name;
    int subtype, fid, drawtype;
  } want[] = {{"神奇九转", 0, 506, 0}, {"多空趋势[主]", 2, 500, 0}, {"多空趋势[副]", 2, 501, 1}, {"DDGZ", 3, 503, 1},
              {"SDGZ", 3, 504, 1},    {"PA", 4, 502, 1},          {"QXC", 4, 505, 1},          {"QXC[分时]", 4, 505, 1},
              {"VOL/PA", 4, 511, 1},  {"EXPMA[副]", 5, 510, 1}};
  for (const auto& w : want) {
    auto f = fm->FindFormula(Gbk(w.name), w.subtype, 1);
    ASSERT_TRUE(f) << w.name;
    EXPECT_EQ(f->fid, w.fid) << w.name;
    EXPECT_EQ(f->drawtype, w.drawtype) << w.name;
    EXPECT_STREQ(f->flag, "[S]");
    // Every built-in source compiles with its parameters.
    std::wstring error;
    std::vector<FORMULA_PARA> params(f->paraArray, f->paraArray + f->paracount);
    EXPECT_TRUE(fm->TestFormula(error, 0, Name(f.get()), "", f->src, 0, 0, params)) << w.name;
  }
  EXPECT_EQ(Name(fm->FindFormula(505, 0).get()), "QXC");
  auto sdgz = fm->FindFormula("SDGZ", 1);
  ASSERT_EQ(sdgz->paracount, 2);
  EXPECT_EQ(double{sdgz->paraArray[1].uservalue[19]}, 5);
  EXPECT_TRUE(fm->IsSysNineIndicator(fm->FindFormula(Gbk("神奇九转"), 1)));
  EXPECT_TRUE(fm->IsDerurirBasisIndicator(Gbk("QXC[分时]")));
  EXPECT_FALSE(fm->IsDerurirBasisIndicatorFenshi("QXC"));
  EXPECT_TRUE(fm->GetName2FmlMapSystemBySubType(99).empty());
  EXPECT_EQ(fm->GetSubType2FormulasMapSystem().count(99), 1u);
  std::vector<FORMULA_PARA> none;
  auto made = fm->MakeFormula("X", 0, 0, "", 0, "X:C;", std::vector<double>(15, 1.0), "[U]", "", "", none, -1);
  EXPECT_EQ(made->fid, 1001);
  EXPECT_EQ(made->ynum, 14);
  EXPECT_EQ(made->paraArray, nullptr);
}

TEST(FormulaLibrary, DatabaseFormulasAreFilteredAndCorrected) {
  FormulaTree tree;
  FormulaManager* fm = tree.Start();
  EXPECT_TRUE(std::filesystem::exists(tree.UserDb()));
  auto maccl = fm->FindFormula("MACCL", 1);
  ASSERT_TRUE(maccl);
  EXPECT_EQ(std::string(maccl->des), Gbk("平均持仓量"));
  EXPECT_FALSE(fm->FindFormula(Gbk("持仓量"), 1));
  EXPECT_TRUE(fm->FindFormula(Gbk("BOLL[副]"), 1));
  EXPECT_TRUE(fm->FindFormula(Gbk("DKX[副]"), 1));
  EXPECT_EQ(std::string(fm->FindFormula("BOLL", 1)->des), Gbk("布林线"));
  EXPECT_FALSE(fm->FindFormula("DDX", 1)) << "filtered";
  EXPECT_FALSE(fm->FindFormula(Gbk("主力阵地"), 1)) << "filtered";
  auto vol = fm->FindFormula("VOL", 1);
  EXPECT_EQ(vol->paracount, 3);
  EXPECT_EQ(double{vol->paraArray[2].uservalue[0]}, 0) << "corrected parameters keep user values 0";
  EXPECT_EQ(fm->FindFormula("EXPMA", 1)->paracount, 6);
  auto mtm = fm->FindFormula("MTM", 1);
  EXPECT_EQ(mtm->ynum, 1);
  EXPECT_NE(std::string(mtm->src).find("MAMTM"), std::string::npos);
  const std::string csi = fm->FindFormula("CSI", 1)->src;
  EXPECT_EQ(csi.find("csi1"), std::string::npos);
  EXPECT_NE(csi.find("EMACSI"), std::string::npos);
  EXPECT_EQ(fm->FindFormula("CCI", 1)->ynum, 2);
  EXPECT_EQ(fm->FindFormula("CCI", 1)->yArray[0], -100);
  // Every accepted database formula compiles as corrected.
  for (const auto& group : fm->GetSubType2FormulasMapSystem())
    for (const auto& entry : group.second) {
      std::wstring error;
      std::vector<FORMULA_PARA> params(entry.second->paraArray, entry.second->paraArray + entry.second->paracount);
      EXPECT_TRUE(fm->TestFormula(error, 0, entry.first, "", entry.second->src, 0, 0, params)) << entry.first;
    }
  // The function table without the index, finance, professional-finance and sector categories.
  const auto& info = fm->GetFuncInfoMap();
  EXPECT_TRUE(info.count("MA"));
  EXPECT_TRUE(info.count("STICKLINE"));
  EXPECT_FALSE(info.count("INDEXC"));
  EXPECT_FALSE(info.count("FINANCE"));
  EXPECT_FALSE(info.count("WINNER"));
  // The catalogue from the compound file.
  FUNCTION fn;
  ASSERT_TRUE(fm->GetFunction("MA", fn));
  EXPECT_EQ(fn.des, Gbk("简单移动平均"));
  EXPECT_EQ(fm->GetFuncUsage(":="), L"名称:=表达式");
  const auto& classes = fm->GetFuncCatalogList();
  ASSERT_GE(classes.size(), 3u);
  EXPECT_EQ(classes.front().name, L"所有函数");
  for (const auto& c : classes) EXPECT_NE(c.name, L"财务函数");
  bool operators = false;
  for (const auto& c : classes) operators = operators || c.name == L"操作符函数";
  EXPECT_TRUE(operators);
  EXPECT_EQ(classes.front().funcs.at(L"MA"), L"MA 简单移动平均");
  EXPECT_TRUE(fm->GetKeyWordMap().count("AND"));
  EXPECT_FALSE(fm->GetKeyWordMap().count("MA")) << "function section words are not keywords";
  CString type;
  fm->GetFunctionTypeDes(11, type);
  EXPECT_EQ(type, L"绘图函数");
  fm->GetFunctionTypeDes(20, type);
  EXPECT_EQ(type, L"绘图函数");
}

TEST(FormulaLibrary, UserFormulasRaiseTheIdCounterAndLookupsPreferSystem) {
  FormulaTree tree;
  std::string records;
  for (int fid : {1005, 1002, 1010})
    records += std::string(records.empty() ? "" : ",") + "{\"name\":\"U" + std::to_string(fid) + "\",\"fid\":" +
               std::to_string(fid) + ",\"subtype\":" + std::to_string(fid % 3) + ",\"flag\":\"[U]\"}";
  records += ",{\"name\":\"PA\",\"fid\":1003,\"subtype\":2,\"flag\":\"[S]\"}";
  tree.tree.WriteFile("user/data/ownindicator.data", "{\"num\":3,\"formulaArray\":[" + records + "]}");
  FormulaManager* fm = tree.Start();
  std::vector<FORMULA_PARA> none;
  EXPECT_EQ(fm->MakeFormula("N", 0, 0, "", 0, "", {}, "", "", "", none, -1)->fid, 1011);
  EXPECT_EQ(fm->FindFormula("PA", 0)->fid, 502) << "system first";
  EXPECT_EQ(fm->FindFormula("PA", 2)->fid, 1003);
  EXPECT_FALSE(fm->IsSystemFormula("U1005"));
  EXPECT_TRUE(fm->IsSystemFormula(std::string("PA")));
  EXPECT_TRUE(fm->IsSystemFormula(fm->FindFormula("PA", 2))) << "by record: its flag decides";
  EXPECT_EQ(fm->FindFormula(1010, 1), nullptr);
  EXPECT_EQ(fm->FindFormula(1010, 0)->fid, 1010);
}

TEST(FormulaLibrary, ListsFlagsAndDescriptions) {
  FormulaTree tree;
  FormulaManager* fm = tree.Start();
  CString text = L"untouched";
  std::vector<FORMULA*>* list = fm->GetFormulaList(text);
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->size(), 100u);
  fm->ReleaseFormulaList(list);
  std::vector<FORMULA*>* marked = fm->GetFormulaListByFlag('C', text);
  ASSERT_NE(marked, nullptr);
  for (FORMULA* f : *marked) EXPECT_NE(std::string(f->flag).find('C'), std::string::npos);
  fm->ReleaseFormulaList(marked);
  EXPECT_EQ(fm->GetFormulaListByFlag('Q', text), nullptr);
  EXPECT_EQ(text, L"untouched");
  auto* keys = fm->GetFormulaListToKeyBoard(text);
  ASSERT_NE(keys, nullptr);
  bool found = false;
  for (auto* k : *keys) found = found || (k->name == L"MACD" && k->text == L"平滑异同平均线[指标]");
  EXPECT_TRUE(found);
  fm->ReleaseFormulaList(keys);

  CString t = L"x";
  fm->GetFormulaTypeDes(3, t);
  EXPECT_EQ(t, L"五彩k线");
  fm->GetFormulaTypeDes(4, t);
  EXPECT_EQ(t, L"五彩k线");
  fm->GetFormulaSubTypeDes(6, t);
  EXPECT_EQ(t, L"图表型");
  fm->GetFormulaSubTypeDes(16, t);
  EXPECT_EQ(t, L"图表型");
  EXPECT_EQ(fm->GetSupportSubTypeList().size(), 13u);

  FORMULA* f = fundamo::NewFormulaRecord();
  f->flag = fundamo::DupText("[S][C][D][C]");
  FormulaManager::SetFormulaFlag(f, 'c', false);
  EXPECT_STREQ(f->flag, "[S][D]");
  FormulaManager::SetFormulaFlag(f, 'C', true);
  FormulaManager::SetFormulaFlag(f, 'C', true);
  EXPECT_STREQ(f->flag, "[S][D][C]");
  FORMULA* copy = nullptr;
  fm->CloneTagFormulaRelptr(copy, f);
  EXPECT_STREQ(copy->flag, f->flag);
  EXPECT_NE(copy->flag, f->flag);
  EXPECT_EQ(copy->paraArray, nullptr);
  fm->ReleaseFormulaPtr(copy, true);
  fm->ReleaseFormulaPtr(f, true);

  // Default marks: "CCI" marked once, "MACD" (not in the lower-case list) not.
  ASSERT_TRUE(fm->RevertDefaultFormulaList(text));
  list = fm->GetFormulaList(text);
  for (FORMULA* r : *list) {
    const std::string flag = r->flag ? r->flag : "";
    if (Name(r) == "CCI" && r->type == 0) {
      EXPECT_EQ(flag, "[S][C]");
    }
    if (Name(r) == "MACD" && r->type == 0) {
      EXPECT_EQ(flag.find("[C]"), std::string::npos);
    }
  }
  fm->ReleaseFormulaList(list);
}

}  // namespace
