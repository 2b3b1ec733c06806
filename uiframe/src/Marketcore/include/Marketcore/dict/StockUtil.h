// Conversions between exchange-form instrument identifiers (prefixes such as "SHFE|", suffixes such as
// "ST") and the local MarketCode, and between the numeric and display codes of market 220. Stateless.
#pragma once

#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

class StockUtil {
 public:
  static bool startsWith(const std::string& text, const std::string& prefix);
  static bool endsWith(const std::string& text, const std::string& suffix);
  static MarketCode dealStockToLocal(std::string identifier);
  static std::string dealStockToWeb(std::string code, int market);
  static std::string dealZJSCodeToLocal(std::string code);
  static std::string dealZJSCodeToWeb(std::string code);
  static std::string get_instr_code_by_name(std::string name, int market);
  static std::string get_instrument_name_by_code(int market, std::string code);
  // Appends the pieces between separators; k separators give k + 1 pieces.
  static void split(std::vector<std::string>& out, const std::string& text, char separator);
};
