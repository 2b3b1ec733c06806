// The user formula database: first-run copy, upgrades from fixture databases at older versions with their
// backups, rollback of a failed run, and a damaged database replaced by the shipped one.
#include <gtest/gtest.h>

#include <fstream>

#include "FormulaTree.h"

using formulatest::FormulaTree;
using formulatest::Gbk;
using formulatest::Name;

namespace {

// Opens the tree's user database (a copy of the shipped one made here when asked) to shape a fixture.
struct Fixture {
  explicit Fixture(FormulaTree& tree, bool copy = true) {
    if (copy) std::filesystem::copy_file(tree.program / "config/fcrpure.dat", tree.UserDb());
    char err[1024] = {};
    h = FORMULA_DB_OpenDatabaseByFullpath(err, tree.UserDb().c_str());
    EXPECT_NE(h, 0) << err;
  }
  ~Fixture() { FORMULA_DB_CloseDatabase(h); }
  void Version(int v) { EXPECT_TRUE(FORMULA_DB_ModifyVersion(v, h)); }
  void Delete(const char* name, int type = 0) {
    char err[1024] = {};
    EXPECT_TRUE(DeleteFormulaFromDBWithOpenHandleByName(Gbk(name).c_str(), type, h, err)) << name;
  }
  intptr_t h = 0;
};

int StoredVersion(FormulaTree& tree) {
  FORMULA_SetDatabasePath(tree.UserDb().c_str());
  return FORMULA_DB_GetDBVersion();
}

bool Holds(FormulaTree& tree, const char* name, int type = 0) {
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, tree.UserDb().c_str());
  const bool found = FORMULA_DB_IsExistFormula(h, type, Gbk(name).c_str()) != 0;
  FORMULA_DB_CloseDatabase(h);
  return found;
}

TEST(FormulaDatabase, FirstRunCopiesTheShippedDatabaseAndAddsItsTables) {
  FormulaTree tree;
  tree.Start();
  EXPECT_EQ(StoredVersion(tree), 20);
  EXPECT_FALSE(std::filesystem::exists(tree.program / "fcbak")) << "no step ran";
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, tree.UserDb().c_str());
  EXPECT_TRUE(IsExistDatabaseElement(h, 0, "dec", err, sizeof err));
  // The unique index on (type, name) compares names without regard to case.
  EXPECT_NE(FORMULA_DB_ExecQuery("INSERT INTO formula (fid, type, name) VALUES (99999, 0, 'macd');", h, err,
                                 sizeof err),
            0);
  FORMULA_DB_CloseDatabase(h);
}

TEST(FormulaDatabase, AVersion7DatabaseRunsSteps7To19WithBackups) {
  FormulaTree tree;
  {
    Fixture db(tree);
    db.Version(7);
    db.Delete("BTX");
    db.Delete("K210", 3);
    db.Delete("深股通持股变化");
  }
  // A backup that exists already is kept.
  tree.tree.WriteFile("prog/fcbak/tvxfcr_9to10.dat", "older");
  tree.Start();
  EXPECT_EQ(StoredVersion(tree), 20);
  for (int v = 7; v < 20; ++v)
    EXPECT_TRUE(std::filesystem::exists(tree.program / "fcbak" /
                                        ("tvxfcr_" + std::to_string(v) + "to" + std::to_string(v + 1) + ".dat")))
        << v;
  std::ifstream kept(tree.program / "fcbak/tvxfcr_9to10.dat");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "older");
  EXPECT_TRUE(Holds(tree, "BTX"));
  EXPECT_TRUE(Holds(tree, "K210", 3));
  EXPECT_TRUE(Holds(tree, "深股通持股变化"));
  EXPECT_TRUE(std::filesystem::exists(tree.tree.root() / "fundamo.log"));
}

TEST(FormulaDatabase, AVersion0DatabaseReshapesTheMovingAverages) {
  FormulaTree tree;
  {
    Fixture db(tree);
    db.Version(0);
    char err[1024] = {};
    FORMULA* ma = GetFormulaFromDBWithOpenHandle("MA", 0, db.h, err);
    ASSERT_NE(ma, nullptr);
    std::snprintf(ma->name, sizeof ma->name, "ma");
    ma->paracount = 4;
    const double defaults[] = {5, 10, 20, 60};
    for (int i = 0; i < 4; ++i) {
      std::snprintf(ma->paraArray[i].name, sizeof ma->paraArray[i].name, "M%d", i + 1);
      ma->paraArray[i].defvalue = defaults[i];
      fundamo::SetUserParaToDefault(&ma->paraArray[i]);
    }
    ASSERT_TRUE(SaveFormulaToDBWithOpenHandle(ma, err, db.h)) << err;
    for (const char* name : {"ma1", "MA2", "MA3"}) {  // no "MA4": step 0 stops after MA3
      ma->fid = -1;
      std::snprintf(ma->name, sizeof ma->name, "%s", name);
      ma->paracount = 1;
      ASSERT_TRUE(SaveFormulaToDBWithOpenHandle(ma, err, db.h)) << err;
    }
    fundamo::FreeFormulaRecord(ma);
  }
  FormulaManager* fm = tree.Start();
  EXPECT_EQ(StoredVersion(tree), 20);
  EXPECT_FALSE(Holds(tree, "ma1"));
  EXPECT_FALSE(Holds(tree, "MA2"));
  char err[1024] = {};
  const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, tree.UserDb().c_str());
  FORMULA* ma = GetFormulaFromDBWithOpenHandle("ma", 0, h, err);
  FORMULA_DB_CloseDatabase(h);
  ASSERT_NE(ma, nullptr);
  ASSERT_EQ(ma->paracount, 10);
  const double want[] = {5, 10, 20, 30, 60, 120, 250, 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(double{ma->paraArray[i].defvalue}, want[i]) << i;
    EXPECT_EQ(double{ma->paraArray[i].maxvalue}, 999) << i;
  }
  EXPECT_STREQ(ma->paraArray[5].name, "M6");
  EXPECT_EQ(double{ma->paraArray[5].uservalue[0]}, 120) << "the old fourth parameter's 60 follows the new default";
  EXPECT_EQ(double{ma->paraArray[4].uservalue[0]}, 60) << "45 became 60";
  EXPECT_EQ(std::string(ma->paramtip).substr(0, std::string(Gbk("K线的第一条")).size()), Gbk("K线的第一条"));
  fundamo::FreeFormulaRecord(ma);
  EXPECT_TRUE(fm->FindFormula("ma", 1));
}

TEST(FormulaDatabase, AFailedStepRollsTheWholeRunBack) {
  FormulaTree tree;
  {
    Fixture db(tree);
    db.Version(15);
    db.Delete("主力阵地");
  }
  {
    // The shipped database lacks what step 15 takes.
    char err[1024] = {};
    const intptr_t h = FORMULA_DB_OpenDatabaseByFullpath(err, (tree.program / "config/fcrpure.dat").c_str());
    DeleteFormulaFromDBWithOpenHandleByName(Gbk("期现差").c_str(), 0, h, err);
    FORMULA_DB_CloseDatabase(h);
  }
  tree.Start();
  EXPECT_EQ(StoredVersion(tree), 15);
  EXPECT_FALSE(Holds(tree, "主力阵地")) << "rolled back with the step";
  EXPECT_TRUE(std::filesystem::exists(tree.program / "fcbak/tvxfcr_15to16.dat"));
}

TEST(FormulaDatabase, DamagedOrEmptyUserDatabasesAreReplacedByTheShippedOne) {
  for (const std::string& bytes : {std::string("this is not a formula database, only text"), std::string()}) {
    FormulaTree tree;
    tree.tree.WriteFile("prog/tvxfcr.dat", bytes);
    FormulaManager* fm = tree.Start();
    EXPECT_EQ(StoredVersion(tree), 20) << bytes.size();
    EXPECT_TRUE(fm->FindFormula("MACD", 1)) << bytes.size();
    EXPECT_EQ(std::filesystem::exists(tree.program / "tvxfcr.dat.damaged"), !bytes.empty());
  }
  // Without a shipped database nothing is made, and only the built-in formulas exist.
  FormulaTree bare(false);
  bare.tree.WriteFile("prog/tvxfcr.dat", "garbage");
  FormulaManager* fm = bare.Start();
  EXPECT_FALSE(fm->FindFormula("MACD", 1));
  EXPECT_TRUE(fm->FindFormula("PA", 1));
}

}  // namespace
