// Writes the seed corpus of the formula-file import target: exports of the shipped formulas (the shipped database
// beside the program, when built) and of the parser seeds, one formula a file and all in one.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FormulaFileSupport.h"
#include "SeedFormulas.h"
#include "fundamo/FormulaFile.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::vector<fundamo::FORMULA*> records;
  int n = 0;
  for (const char* text : fundamo_fuzz::kSeedFormulas) {
    fundamo::FormulaFileEntry e;
    e.name = "SEED" + std::to_string(n++);
    e.src = text;
    e.flag = "[U]";
    e.subtype = n % 16;
    fundamo::FORMULA_PARA p{};
    std::strncpy(p.name, "N", sizeof p.name - 1);
    p.maxvalue = 100;
    p.defvalue = 5;
    e.params.push_back(p);
    e.yArray = {20, 80};
    records.push_back(fundamo_fuzz::MakeRecord(e));
  }
  const std::string shipped = std::string(VZ_BIN_DIR) + "/config/fcrpure.dat";
  FORMULA_SetDatabasePath(shipped.c_str());
  char err[1024] = {};
  if (void* list = FORMULA_DB_GetFormulaList(err, sizeof err))
    for (int i = 0; i < FORMULA_DB_GetCount(list); i += 7) records.push_back(FORMULA_DB_GetFormula(list, i));
  int i = 0;
  for (auto* r : records) {
    std::ofstream f(std::string(argv[1]) + "/file_" + std::to_string(i++) + ".json", std::ios::binary);
    f << fundamo::WriteFormulaFile(1, {r});
  }
  std::ofstream all(std::string(argv[1]) + "/file_all.json", std::ios::binary);
  all << fundamo::WriteFormulaFile(3, {records.begin(), records.end()});
  for (auto* r : records) fundamo::FreeFormulaRecord(r);
  return 0;
}
