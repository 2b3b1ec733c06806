// Encoders of the domestic and continued-history K-line answers (1046, 1027, 1115, 1170, 1071, 1070) for the
// tests and the fuzz seeds; and a JSON answer of the custom-period service.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KLineAnswers.h"

namespace klinetest {

class BodyWriter {
 public:
  BodyWriter& U8(uint8_t v) { return Put(v, 1); }
  BodyWriter& U16(uint16_t v) { return Put(v, 2); }
  BodyWriter& U32(uint32_t v) { return Put(v, 4); }
  BodyWriter& U64(uint64_t v) { return Put(v, 8); }
  BodyWriter& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
  BodyWriter& F64(double v) { return U64(std::bit_cast<uint64_t>(v)); }
  BodyWriter& Text(const std::string& s) {
    U16(static_cast<uint16_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  BodyWriter& Fixed(const std::string& s, size_t width) {
    const size_t at = b.size();
    b.resize(at + width, 0);
    std::memcpy(b.data() + at, s.data(), std::min(s.size(), width - 1));
    return *this;
  }
  Bytes b;

 private:
  BodyWriter& Put(uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

struct StockBar {
  uint32_t time;
  float open, close, high, low;
  uint64_t volume;
  double amount;
};

// Answer 1046: period at 1, twelve kept bytes at 8, format at 20, count at 21, market at 23, code at 29,
// records of 36 (format 1) or 56 (format 3) bytes from 45.
inline Bytes Body1046(int period, uint8_t format, uint16_t market, const std::string& code,
                      const std::vector<StockBar>& bars, int count = -1) {
  BodyWriter w;
  w.U8(0).U8(static_cast<uint8_t>(period));
  w.b.resize(8, 0);
  for (uint8_t i = 0; i < 12; ++i) w.U8(static_cast<uint8_t>(0xA0 + i));
  w.U8(format).U16(static_cast<uint16_t>(count < 0 ? bars.size() : static_cast<size_t>(count)));
  w.U32(market).U16(0);
  w.Fixed(code, 16);
  for (const StockBar& s : bars) {
    w.U32(s.time).F32(s.open).F32(s.close).F32(s.high).F32(s.low).U64(s.volume).F64(s.amount);
    if (format == 3) w.b.resize(w.b.size() + 20, 0);
  }
  return w.b;
}

// Answer 1027: market, code in 23 bytes, period, count, 32-byte records with cumulative volumes.
// A count of INT32_MIN: the number of bars.
inline Bytes Body1027(uint16_t market, const std::string& code, int period, const std::vector<StockBar>& bars,
                      int32_t count = INT32_MIN) {
  BodyWriter w;
  w.U8(static_cast<uint8_t>(market));
  w.Fixed(code, 23);
  w.U8(static_cast<uint8_t>(period)).U32(static_cast<uint32_t>(count == INT32_MIN ? static_cast<int32_t>(bars.size()) : count));
  for (const StockBar& s : bars)
    w.U32(s.time).F32(s.open).F32(s.close).F32(s.high).F32(s.low).U32(static_cast<uint32_t>(s.volume)).F64(s.amount);
  return w.b;
}

// Answer 1115: date, count, decimals, two unused words, market, counted code, 80-byte records.
inline Bytes Body1115(uint32_t date, uint16_t market, const std::string& code, const std::vector<Minute>& bars,
                      uint8_t places = 2, int32_t count = -1) {
  Bytes b = Body1061(date, market, code, bars, places, 0, 0, count);
  b.erase(b.begin());  // 1061 leads with an unused byte; 1115 with the date
  return b;
}

struct ContinueBar {
  uint32_t time, first;
  int32_t open, high, low, close;
  uint64_t volume, amount;
  uint32_t settle;
  uint64_t interest, quantity;
};

// Answer 1170: a leading byte, period, unused, precision, R1..R3, unused, count, market, counted code,
// 72-byte records.
inline Bytes Body1170(int period, uint16_t market, const std::string& code, const std::vector<ContinueBar>& bars,
                      int count = -1) {
  BodyWriter w;
  w.U8(0).U8(static_cast<uint8_t>(period)).U8(0).U8(2).U32(11).U32(12).U32(13).U32(0);
  w.U16(static_cast<uint16_t>(count < 0 ? bars.size() : static_cast<size_t>(count))).U32(market).Text(code);
  for (const ContinueBar& c : bars) {
    w.U32(c.first).U32(c.time).U32(7).U32(8).U32(static_cast<uint32_t>(c.open)).U32(static_cast<uint32_t>(c.high));
    w.U32(static_cast<uint32_t>(c.low)).U32(static_cast<uint32_t>(c.close)).U64(c.volume).U64(c.amount);
    w.U32(c.settle).U64(c.interest).U64(c.quantity).U32(0);
  }
  return w.b;
}

// Answer 1071: leading byte, two unused, precision, count, R1..R3, market, an unused text, the code,
// 64-byte records.
inline Bytes Body1071(uint16_t market, const std::string& code, const std::vector<ContinueBar>& bars, int count = -1) {
  BodyWriter w;
  w.U8(0).U8(0).U8(0).U8(2).U16(static_cast<uint16_t>(count < 0 ? bars.size() : static_cast<size_t>(count)));
  w.U32(11).U32(12).U32(13).U32(market).Text("main").Text(code);
  for (const ContinueBar& c : bars) {
    w.U32(c.time).U32(7).U32(8).U32(static_cast<uint32_t>(c.open)).U32(static_cast<uint32_t>(c.high));
    w.U32(static_cast<uint32_t>(c.low)).U32(static_cast<uint32_t>(c.close)).U64(c.volume).U64(c.amount);
    w.U64(c.quantity).U32(c.settle).U64(c.interest);
  }
  return w.b;
}

struct MonthRecord {
  std::string code1, code2;
  uint32_t a, b;
};
// Answer 1070: an unused word, the count, then per record two counted texts and two words.
inline Bytes Body1070(const std::vector<MonthRecord>& records, int count = -1) {
  BodyWriter w;
  w.U32(0).U16(static_cast<uint16_t>(count < 0 ? records.size() : static_cast<size_t>(count)));
  for (const MonthRecord& r : records) w.Text(r.code1).Text(r.code2).U32(r.a).U32(r.b);
  return w.b;
}

// The custom-period service's answer with the given bar texts.
inline std::string CustomPeriodJson(const std::vector<std::string>& klines, int scale = 2,
                                    const std::string& lastRTime = "2024-01-05 10:30:00") {
  std::string s = R"({"rc":0,"rt":17,"data":{"market":113,"code":"rb2405","decimal":2,"scale":)" +
                  std::to_string(scale) + R"(,"lastRTime":")" + lastRTime + R"(","klines":[)";
  for (size_t i = 0; i < klines.size(); ++i) s += (i ? ",\"" : "\"") + klines[i] + "\"";
  return s + "]}}";
}

}  // namespace klinetest
