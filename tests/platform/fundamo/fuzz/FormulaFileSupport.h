// Records from formula-file entries, for the import fuzz target and its seeds.
#pragma once

#include <cstdlib>
#include <cstring>

#include "fundamo/FormulaFile.h"

namespace fundamo_fuzz {

inline fundamo::FORMULA* MakeRecord(const fundamo::FormulaFileEntry& e) {
  fundamo::FORMULA* f = fundamo::NewFormulaRecord();
  f->fid = e.fid;
  f->type = e.type;
  f->subtype = e.subtype;
  f->drawtype = e.drawtype;
  std::strncpy(f->name, e.name.c_str(), sizeof f->name - 1);
  std::strncpy(f->des, e.des.c_str(), sizeof f->des - 1);
  f->src = fundamo::DupText(e.src.c_str());
  f->paramtip = fundamo::DupText(e.paramtip.c_str());
  f->help = fundamo::DupText(e.help.c_str());
  f->flag = fundamo::DupText(e.flag.c_str());
  f->ynum = static_cast<int>(e.yArray.size());
  for (size_t i = 0; i < e.yArray.size() && i < 14; ++i) f->yArray[i] = e.yArray[i];
  f->paracount = static_cast<int>(e.params.size());
  if (!e.params.empty()) {
    f->paraArray = static_cast<fundamo::FORMULA_PARA*>(std::malloc(sizeof(fundamo::FORMULA_PARA) * e.params.size()));
    std::memcpy(f->paraArray, e.params.data(), sizeof(fundamo::FORMULA_PARA) * e.params.size());
  }
  return f;
}

}  // namespace fundamo_fuzz
