// The quote center's K-line bar as the reference data reads and adjusts it: 96 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagQuoteKLine {
  uint32_t date = 0;  // yyyyMMdd, or yyMMddHHmm for intraday bars
  int32_t reserved0[2] = {};
  float open = 0;
  float high = 0;
  float low = 0;
  float close = 0;
  int32_t reserved1[3] = {};
  double volume = 0;
  unsigned char reserved2[48] = {};
};
static_assert(sizeof(tagQuoteKLine) == 96);
static_assert(offsetof(tagQuoteKLine, open) == 12 && offsetof(tagQuoteKLine, close) == 24);
static_assert(offsetof(tagQuoteKLine, volume) == 40);
