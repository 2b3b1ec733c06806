// The engine's calculation calls over packed bar records, with the caller's data callbacks for other periods and
// the same-period test.
#pragma once

#include <cstdint>
#include <vector>

#include "fundamo/FormulaDb.h"

namespace fundamo {

#pragma pack(push, 1)
struct ENGINE_DATETIME {
  uint16_t year;
  uint8_t month, day, hour, minute, second;
};
// One bar as the engine takes it (note close before low).
struct ENGINE_BAR {
  ENGINE_DATETIME time;
  float open, high, close, low;
  double amount, volume, extra;
  int32_t reserved;
};
// What the same-period request (kind 2^21) hands the data callback as its context.
struct ENGINE_CONTEXT {
  char reserved[16];
  ENGINE_DATETIME first;
  int32_t period;
  ENGINE_DATETIME second;
};
// One output line as the engine hands it: the output at index, with its attributes.
struct ENGINE_OUTPUT {
  int32_t index;
  const FormulaOutput* output;
  int32_t lineType;
  int32_t color;
  int32_t width;
};
struct TAG_FORMULA_EXTRA_CONST {
  char name[50];
  double value;
};
#pragma pack(pop)
static_assert(sizeof(ENGINE_DATETIME) == 7 && sizeof(ENGINE_BAR) == 51 && sizeof(ENGINE_CONTEXT) == 34 &&
                  sizeof(ENGINE_OUTPUT) == 24,
              "engine records are packed");

inline constexpr int kRequestBars = 1;
inline constexpr int kRequestSamePeriod = 1 << 21;

// The data callback: kind, engine period, market, code, four unused values, the result, one unused value and the
// engine context; returns data it made (freed through the release callback) or null.
using FormulaDataCallback = void* (*)(int kind, unsigned long period, unsigned char market, const char* code, int,
                                      int, int, int, int* result, int, void* context);
using FormulaReleaseCallback = void (*)(void* data, int kind);

// Bar date as the charts keep it (yyyymmdd, or yyMMddHHmm for intraday bars, which needs all 32 bits unsigned)
// to the engine's date-time.
ENGINE_DATETIME DateTimeOfBarDate(uint32_t value);

}  // namespace fundamo

extern "C" {

intptr_t FORMULA_CORE_Create_Use_KLine_Data_Formula(fundamo::FormulaDataCallback data,
                                                    fundamo::FormulaReleaseCallback release, const char* folder,
                                                    int tradeDate, unsigned long period, unsigned char market,
                                                    const char* code, fundamo::ENGINE_DATETIME first,
                                                    fundamo::ENGINE_DATETIME last, const fundamo::ENGINE_BAR* bars,
                                                    int count, fundamo::FORMULA* formula, int* extra);
// Nonzero (the number of outputs) when the formula ran; outputInfo gets the calculation's output word.
int FORMULA_CORE_Exec_Formula(intptr_t h, int* outputInfo, char* err, fundamo::FORMULA* formula);
int FORMULA_CORE_Exec_Formula_ExtraConst(intptr_t h, int* outputInfo, char* err, fundamo::FORMULA* formula,
                                         const std::vector<fundamo::TAG_FORMULA_EXTRA_CONST>& consts);
// Fills the next output; false after the last.
bool FORMULA_CORE_GetNextOutput(intptr_t h, int runResult, fundamo::ENGINE_OUTPUT* record);
void FORMULA_CORE_Destroy(intptr_t h);
// Bars the formula needs before its first value; 0 when it does not compile.
int FORMULA_CORE_GetCalcMinLen(fundamo::FORMULA* formula, unsigned long period);
// Bit set of the outside data the source names: 1 chip distribution, 2 finance, 4 live quote, 8 index bars.
int GetFormulaDataType(fundamo::FORMULA* formula, char* data, int n);
// Whether the source uses functions that look at later bars (REFX, BACKSET, CONST, FILTER, ISLASTBAR).
bool GetFurtureFuncType(fundamo::FORMULA* formula, char* data, int n);

}  // extern "C"
