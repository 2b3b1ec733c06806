#include "TextHelpers.h"

#include <iomanip>
#include <locale>
#include <sstream>

std::string DoubleToString(double value, int decimals) {
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown user locale leaves the classic one.
  }
  out << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << value;
  return out.str();
}

void ReplaceInText(std::string& text, int start, const std::string& find, const std::string& replacement, bool all) {
  if (start == -1 || static_cast<size_t>(start) >= text.size()) return;
  if (all && find.empty()) return;
  size_t at = text.find(find, static_cast<size_t>(start));
  while (at != std::string::npos) {
    text.replace(at, find.size(), replacement);
    if (!all) return;
    at = text.find(find, at + replacement.size());
  }
}

void ReplaceFirstInText(std::string& text, int start, const std::string& find, const std::string& replacement) {
  ReplaceInText(text, start, find, replacement, false);
}
