// Any bytes as a K-line cache file: refused, or read back so that encoding it again gives the same bytes
// (all but the trailing magic, which the reader does not check).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Marketcore/QuoteKLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KLineFileHeader header;
  std::vector<tagQuoteKLine> bars;
  if (kline::ParseFile(data, size, header, bars) != kline::ParseResult::kOk) return 0;
  if (bars.size() != header.count) std::abort();
  const std::string again = kline::EncodeFile(header, bars);
  if (again.size() != size || std::memcmp(again.data(), data, size - 4) != 0) std::abort();
  return 0;
}
