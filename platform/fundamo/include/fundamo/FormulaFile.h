// The formula file: a compact JSON text of formula records, used for the user's formulas and for export and
// import. Names and flags are UTF-8 there, the other texts Base64 of their code page 936 bytes.
#pragma once

#include <string>
#include <vector>

#include "fundamo/FormulaDb.h"

namespace fundamo {

// One formula as a file holds it (texts code page 936).
struct FormulaFileEntry {
  std::string name, des, src, paramtip, help, flag;
  int fid = -1;
  int type = 0;
  int subtype = 0;
  int drawtype = 0;
  std::vector<FORMULA_PARA> params;  // user values not stored: left 0
  std::vector<double> yArray;
};

// The text of a file holding the records in the order given; groups is written as "num".
std::string WriteFormulaFile(int groups, const std::vector<const FORMULA*>& formulas);
// False for empty text, a syntax error or anything but blanks after the root value; out is then untouched.
bool ReadFormulaFile(const std::string& text, std::vector<FormulaFileEntry>& out);

std::string Base64Encode(const std::string& bytes);
// False when text is not Base64.
bool Base64Decode(const std::string& text, std::string& bytes);
std::string Cp936ToUtf8(const std::string& text);
std::string Utf8ToCp936(const std::string& text);

}  // namespace fundamo
