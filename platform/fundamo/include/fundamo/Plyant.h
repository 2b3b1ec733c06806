// The formula lexer for editors: every byte of a text falls into one token, so running lengths give offsets.
// Kinds 1, 2, 4, 5 and 11 can name a function or a formula.
#pragma once

#include <cstdint>

#include "fundamo/FormulaDb.h"

namespace fundamo {

enum PlyantKind : int {
  kPlyEnd = 0,
  kPlyName = 1,        // a name the formula defines or another formula's name
  kPlyFunction = 2,    // a built-in function
  kPlyNumber = 3,
  kPlyData = 4,        // quote data (OPEN, CLOSE, ...)
  kPlyMember = 5,      // the output name after "."
  kPlyString = 6,
  kPlyComment = 7,
  kPlyOperator = 8,
  kPlyBlank = 9,
  kPlyBad = 10,
  kPlyKeyword = 11,    // AND, OR, NOT, line types, colours, LINETHICKn
};

// One output line of a formula as the indicator settings describe it.
#pragma pack(push, 1)
struct OUTPUT_INFO {
  char name[100];  // "<UNNAMED>" for an unnamed output
  int32_t kind;    // line type; 100 no line settings
  int32_t color;   // 0x00BBGGRR, -1 none
  int32_t width;
};
#pragma pack(pop)
static_assert(sizeof(OUTPUT_INFO) == 112, "packed");

struct OUTPUT_INFO_LIST {
  OUTPUT_INFO** begin;
  OUTPUT_INFO** end;
};

}  // namespace fundamo

extern "C" {

intptr_t LexInit();
void SetLexString(intptr_t h, const char* text);
int YYLex(intptr_t h);
int YYLeng(intptr_t h);
const char* YYText(intptr_t h);
void LexUninit(intptr_t h);

// The outputs of a formula compiled with its parameters; null when it does not compile.
fundamo::OUTPUT_INFO_LIST* FORMULA_CORE_GetOutputInfo(fundamo::FORMULA* f);
void FORMULA_CORE_ReleaseOutputInfo(fundamo::OUTPUT_INFO_LIST* list);

}  // extern "C"
