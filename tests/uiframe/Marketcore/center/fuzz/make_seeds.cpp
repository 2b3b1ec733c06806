// Writes seeds for fuzz_quotecenter into the folder given: a market unit, a period text and one record of
// each raw kind with plausible prices.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ListCompressIf.h"
#include "Marketcore/QuoteRecords.h"
#include "RawRecords.h"

namespace {

void Write(const std::string& folder, const std::string& name, char selector, const void* body, size_t size) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.put(selector);
  out.write(static_cast<const char*>(body), static_cast<std::streamsize>(size));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const std::string unit =
      "<root md5_key=\"m\"><market><id>113</id><name>A</name><item><id>5</id><float_base>2</float_base>"
      "<share_board_lot>10</share_board_lot><decimal>2</decimal></item></market></root>";
  Write(dir, "unit", 0, unit.data(), unit.size());
  const std::string periods = "md5=x\n[SH]\ntime=23|1|0915-0925|0930-1130,1300-1457,1505-1530\n[OTHER]\n"
                              "time=-1|-1|0915-0925|0930-1130\n";
  Write(dir, "periods", 1, periods.data(), periods.size());
  SRawStockQtRec stock{};
  stock.m_nKey = 0x0B12D687;
  stock.m_fPrice1[4] = 10.5f;
  stock.m_nQuantity1[0] = 100;
  Write(dir, "stock", 2, &stock, sizeof stock);
  QUOTERECBIT bit{};
  bit.market = 1;
  std::memcpy(bit.code, "600000", 6);
  bit.exponent = 2;
  bit.last = 1050;
  bit.book[0].bidVolume = (1u << 29) | 5u;
  Write(dir, "bit", 4, &bit, sizeof bit);
  QuoteRecord rec{};
  rec.market = 8;
  std::memcpy(rec.code, "IF2401", 6);
  rec.last = 3500.2f;
  Write(dir, "record", 5, &rec, sizeof rec);
  domestic_derurir::CRawMultiQtS fut{};
  std::memcpy(fut.szCode, "rb2405", 6);
  fut.byMarket = 113;
  fut.nLast = 367000;
  fut.nRefPrice = 365000;
  Write(dir, "futures", 0x18, &fut, sizeof fut);
  CRawMultiQtS wp{};
  std::memcpy(wp.code, "HSI", 3);
  wp.market = 100;
  wp.last = 1700000;
  Write(dir, "overseas", 9, &wp, sizeof wp);
  return 0;
}
