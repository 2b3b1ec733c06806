// libFuzzer target over the formula lexer, parser and compiler; what compiles is run over a few bars,
// and no output may carry a NaN or an infinity.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fundamo/Fundamo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fundamo::KLineColumns bars = [] {
    fundamo::KLineColumns b;
    for (int i = 0; i < 40; ++i) {
      const double c = 100 + (i % 7) * 3 - (i % 3) * 2;
      b.open.push_back(c - 1);
      b.high.push_back(i % 11 == 5 ? c : c + 2);
      b.low.push_back(i % 11 == 5 ? c : c - 2);
      b.close.push_back(i == 17 ? fundamo::kEmptyValue : c);
      b.vol.push_back(i % 5 == 0 ? 0 : 100 * i);
    }
    return b;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  fundamo::CMyLexer lexer;
  lexer.SetInputString(text.c_str());
  GSHELPER::CGSHelper helper;
  fundamo::CMyParser parser(&lexer, &helper);
  parser.SetFormulaName("SELF");
  for (const char* name : {"N", "M", "M1", "M2", "M3", "M4", "N1", "SHORT", "LONG", "MID"}) parser.AddConst(name, 5);
  std::string error;
  if (!parser.Parse()) {
    parser.GetErrInfo(error);
    if (error.empty()) std::abort();
    return 0;
  }
  helper.GetCalcMinLen();
  for (const auto& out : helper.Calc(bars)) {
    if (out.data.size() != bars.size()) std::abort();
    for (double v : out.data)
      if (!std::isfinite(v)) std::abort();
  }
  return 0;
}
