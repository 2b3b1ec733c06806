// Encoders of the history K-line answers (1065/1072) the tests, the fuzz seeds and the benchmarks feed
// to the K-line request class: the 52-byte head, then 84-byte day or 76-byte minute records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/QuoteKLine.h"

namespace klinetest {

using Bytes = std::vector<uint8_t>;

inline void PutAt(Bytes& b, size_t at, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

struct AnswerHead {
  int period = 7;
  int16_t count = -1;  // -1: the number of bars
  uint32_t ref1 = 0, ref2 = 0, ref3 = 0;
  uint8_t precision = 2;
  uint16_t market = 113;
  std::string code = "rb2405";
};

// Day records (always for 1072; 1065 for periods 7 to 12) carry the bar time in A (1065) or B (1072).
inline Bytes EncodeHistoryAnswer(int packetType, const AnswerHead& h, const std::vector<tagQuoteKLine>& bars) {
  const bool day = packetType == 1072 || (h.period >= 7 && h.period <= 12);
  const size_t rec = day ? 84 : 76;
  Bytes b(52 + rec * bars.size(), 0);
  b[1] = static_cast<uint8_t>(h.period);
  PutAt(b, 3, static_cast<uint16_t>(h.count < 0 ? static_cast<int16_t>(bars.size()) : h.count), 2);
  PutAt(b, 17, h.ref1, 4);
  PutAt(b, 21, h.ref2, 4);
  PutAt(b, 25, h.ref3, 4);
  b[29] = h.precision;
  PutAt(b, 30, h.market, 4);
  std::memcpy(b.data() + 36, h.code.data(), std::min<size_t>(h.code.size(), 15));
  for (size_t i = 0; i < bars.size(); ++i) {
    const tagQuoteKLine& k = bars[i];
    const size_t r = 52 + i * rec;
    const auto price = [&](size_t at, float v) { PutAt(b, r + at, static_cast<uint32_t>(v), 4); };
    if (day) {
      PutAt(b, r + 0, static_cast<uint32_t>(packetType == 1072 ? k.firstDate : k.date), 4);
      PutAt(b, r + 4, static_cast<uint32_t>(packetType == 1072 ? k.date : 0), 4);
      price(8, k.prevSettlement);
      price(12, k.prevClose);
      price(16, k.open);
      price(20, k.high);
      price(24, k.low);
      price(28, k.close);
      PutAt(b, r + 32, k.volume, 8);
      PutAt(b, r + 40, k.amount, 8);
      PutAt(b, r + 56, k.extraQuantity, 8);
      PutAt(b, r + 64, k.openInterest, 8);
      price(80, k.settlement);
    } else {
      PutAt(b, r + 0, static_cast<uint32_t>(k.date), 4);
      price(8, k.open);
      price(12, k.high);
      price(16, k.low);
      price(20, k.close);
      PutAt(b, r + 24, k.volume, 8);
      PutAt(b, r + 32, k.amount, 8);
      PutAt(b, r + 48, k.extraQuantity, 8);
      PutAt(b, r + 56, k.openInterest, 8);
      price(72, k.average);
    }
  }
  return b;
}

struct Minute {
  uint32_t time;
  uint32_t open, high, low, close;
  uint64_t volume;
};

// Answer 1061: unused byte, date, count, decimals, R1, R2, market, counted code, 80-byte records.
inline Bytes Body1061(uint32_t date, uint16_t market, const std::string& code, const std::vector<Minute>& bars,
               uint8_t places = 2, uint32_t r1 = 0, uint32_t r2 = 0, int32_t count = -1) {
  Bytes b(1 + 4 + 4 + 1 + 12 + 2, 0);
  PutAt(b, 1, date, 4);
  PutAt(b, 5, count < 0 ? bars.size() : static_cast<uint32_t>(count), 4);
  b[9] = places;
  PutAt(b, 10, r1, 4);
  PutAt(b, 14, r2, 4);
  PutAt(b, 18, market, 4);
  PutAt(b, 22, code.size(), 2);
  b.insert(b.end(), code.begin(), code.end());
  for (const Minute& m : bars) {
    const size_t at = b.size();
    b.resize(at + 80, 0);
    PutAt(b, at, m.time, 4);
    PutAt(b, at + 4, m.open, 4);
    PutAt(b, at + 8, m.high, 4);
    PutAt(b, at + 12, m.low, 4);
    PutAt(b, at + 16, m.close, 4);
    PutAt(b, at + 24, m.volume, 8);
    PutAt(b, at + 32, m.volume * 10, 8);
  }
  return b;
}

inline tagQuoteKLine Bar(uint32_t time, float close, uint64_t volume = 10) {
  tagQuoteKLine b;
  b.date = static_cast<int32_t>(time);
  b.firstDate = b.date;
  b.open = b.high = b.low = b.close = close;
  b.volume = volume;
  b.amount = volume * 100;
  return b;
}

}  // namespace klinetest
