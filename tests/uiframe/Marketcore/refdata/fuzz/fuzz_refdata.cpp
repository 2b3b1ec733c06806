// The first byte picks the parser; the rest is the downloaded or stored file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Marketcore/refdata/QuoteHotChartData.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/TradeDayData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      DERURIR::VarietyTables tables;
      DERURIR::QuoteVarietyData::ParseInto(text, tables, (data[0] & 0x80) == 0);
      break;
    }
    case 1:
      TradeDayData::AddTradeDaysFromText(text);
      TradeDayData::ClearTradeDaysForTest();
      break;
    case 2: {
      DERURIR::QuoteHotChartData hot;
      hot.ReadText(text);
      break;
    }
  }
  return 0;
}
