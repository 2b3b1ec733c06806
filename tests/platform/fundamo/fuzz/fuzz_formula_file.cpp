// libFuzzer target over the formula-file import: what reads must write back and read again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FormulaFileSupport.h"
#include "fundamo/FormulaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<fundamo::FormulaFileEntry> entries;
  if (!fundamo::ReadFormulaFile(text, entries)) {
    if (!entries.empty()) std::abort();  // a refused file adds nothing
    return 0;
  }
  std::vector<fundamo::FORMULA*> records;
  for (const auto& e : entries) records.push_back(fundamo_fuzz::MakeRecord(e));
  const std::string again = fundamo::WriteFormulaFile(1, {records.begin(), records.end()});
  std::vector<fundamo::FormulaFileEntry> reread;
  if (!fundamo::ReadFormulaFile(again, reread) || reread.size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& a = entries[i];
    const auto& b = reread[i];
    if (a.fid != b.fid || a.type != b.type || a.params.size() != b.params.size() || a.yArray.size() != b.yArray.size())
      std::abort();
    if (std::string(records[i]->src ? records[i]->src : "") != b.src) std::abort();
  }
  for (auto* r : records) fundamo::FreeFormulaRecord(r);
  return 0;
}
