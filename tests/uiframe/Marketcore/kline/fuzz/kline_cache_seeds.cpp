// Writes cache files made by the encoder into the corpus folder given as the only argument.
#include <fstream>
#include <string>
#include <vector>

#include "Marketcore/QuoteKLine.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (int n : {1, 2, 7}) {
    KLineFileHeader header;
    header.market = 113;
    header.period = static_cast<int16_t>(n == 7 ? 7 : 1);
    header.code[0] = 'r';
    header.code[1] = 'b';
    header.precision = 2;
    header.count = static_cast<uint32_t>(n);
    std::vector<tagQuoteKLine> bars(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      bars[i].stamp = 20240102090000ull + 100ull * i;
      bars[i].date = static_cast<int32_t>(bars[i].stamp / 1000000);
      bars[i].close = 3500.0f + i;
      bars[i].volume = 1ull << (32 + i);
    }
    std::ofstream(std::string(argv[1]) + "/seed_" + std::to_string(n), std::ios::binary)
        << kline::EncodeFile(header, bars);
  }
  return 0;
}
