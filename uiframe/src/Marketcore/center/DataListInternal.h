// Helpers shared by the quote record list's sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct tagTradeStockName;

namespace datalist {

// Copies at most `maxLength` bytes of `text` (stopping at a zero) into `field`, terminated.
void CopyText(char* field, size_t size, const char* text, size_t maxLength);
// The text of a fixed field that need not hold a terminating zero.
std::string FieldText(const char* field, size_t width);
// The trade code table's entry; false (and `out` zeroed) when the table is missing or does not know it.
bool LookupTradeCode(const std::string& code, int market, tagTradeStockName& out);
int PricePercentMode();
// The unit figures of a code: float base (2 when not found) and decimals (2 unless the unit says).
void UnitOf(uint16_t market, const std::string& code, int32_t& floatBase, int32_t& decimals);

}  // namespace datalist
