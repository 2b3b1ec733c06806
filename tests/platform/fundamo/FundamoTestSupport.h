// Small helpers shared by the formula engine tests.
#pragma once

#include <iconv.h>

#include <string>
#include <vector>

#include "fundamo/Fundamo.h"

namespace fundamo_test {

inline std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

inline fundamo::FORMULA_PARA Param(const char* name, double value, double minvalue = 0, double maxvalue = 1000) {
  fundamo::FORMULA_PARA p{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.minvalue = minvalue;
  p.maxvalue = maxvalue;
  p.defvalue = value;
  fundamo::SetUserParaToDefault(&p);
  return p;
}

}  // namespace fundamo_test
