// Writes the seed corpus of the formula parser fuzz target into the folder given: the language's corners and
// the sources of the shipped formulas (the shipped database beside the program, when built).
#include <fstream>
#include <string>

#include "SeedFormulas.h"
#include "fundamo/FormulaDb.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int i = 0;
  auto write = [&](const char* text) {
    std::ofstream f(std::string(argv[1]) + "/seed_" + std::to_string(i++) + ".txt", std::ios::binary);
    f << text;
  };
  for (const char* text : fundamo_fuzz::kSeedFormulas) write(text);
  const std::string shipped = std::string(VZ_BIN_DIR) + "/config/fcrpure.dat";
  FORMULA_SetDatabasePath(shipped.c_str());
  char err[1024] = {};
  if (void* list = FORMULA_DB_GetFormulaList(err, sizeof err)) {
    for (int k = 0; k < FORMULA_DB_GetCount(list); ++k) {
      fundamo::FORMULA* f = FORMULA_DB_GetFormula(list, k);
      if (f && f->src) write(f->src);
      fundamo::FreeFormulaRecord(f);
    }
  }
  return 0;
}
