// A quote record with an empty snapshot, for the quote list tests.
#pragma once

#include <cstring>
#include <memory>

#include "Marketcore/QuoteRecords.h"

namespace tbtest {

inline StockInfo Record(uint16_t market, const char* code, int decimals) {
  StockInfo s;
  s.market = market;
  std::strncpy(s.code, code, sizeof s.code - 1);
  s.decimals = decimals;
  s.snapshot = std::make_unique<StockSnapshot>();
  return s;
}

}  // namespace tbtest
