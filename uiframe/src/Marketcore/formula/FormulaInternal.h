// Shared helpers of the formula library's sources.
#pragma once

#include <cstdarg>
#include <string>

#include "Lumberly/Logger.h"
#include "Marketcore/FormulaManager.h"
#include "fundamo/FormulaFile.h"

namespace formula_detail {

inline std::string Gbk(const char* utf8) { return fundamo::Utf8ToCp936(utf8); }

inline const std::string kNineTurn = Gbk("神奇九转");
inline const std::string kBasisFenshi = Gbk("QXC[分时]");

// A Windows-style path of the formula files to the native one.
std::string Native(const std::wstring& path);
FormulaPtr Own(FORMULA* f);
// The "FORMULA" logger at level 10000.
void WriteFormulaLog(const wchar_t* format, ...);
// Appends to "fundamo.log" in the current folder; at most 511 characters.
void WriteUpgradeLog(const char* format, ...);
void InitCalcLock();

}  // namespace formula_detail
