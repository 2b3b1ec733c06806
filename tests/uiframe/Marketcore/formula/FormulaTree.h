// A program folder and a user folder of their own for each test, with the shipped formula database and
// catalogue copied in on request, and the current folder inside the tree (the upgrade log is written there).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "FundamoTestSupport.h"
#include "Marketcore/FormulaManager.h"
#include "TempTree.h"
#include "win/path.h"

namespace formulatest {

using fundamo_test::Gbk;

class FormulaTree {
 public:
  explicit FormulaTree(bool shipped = true) {
    program = tree.MakeDir("prog");
    user = tree.MakeDir("user");
    tree.MakeDir("prog/config");
    if (shipped) {
      for (const char* f : {"fcrpure.dat", "formula", "formula.default"})
        std::filesystem::copy_file(std::string(VZ_BIN_DIR) + "/config/" + f, program / "config" / f);
    }
    char cwd[4096] = {};
    saved = getcwd(cwd, sizeof cwd) ? cwd : "";
    chdir(tree.root().c_str());
    SetFormulaFolders({win::FromNativePath(program.string()), win::FromNativePath(user.string())});
    FormulaManager::ReleaseInstance();
  }
  ~FormulaTree() {
    FormulaManager::ReleaseInstance();
    SetFormulaFolders({});
    if (!saved.empty()) chdir(saved.c_str());
  }
  FormulaManager* Start() { return FormulaManager::GetInstance(); }
  std::filesystem::path UserDb() const { return program / "tvxfcr.dat"; }

  mctest::TempTree tree;
  std::filesystem::path program, user;
  std::string saved;
};

inline std::string Name(const FORMULA* f) { return std::string(f->name, strnlen(f->name, sizeof f->name)); }

}  // namespace formulatest
