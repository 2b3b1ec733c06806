// Answer bodies of the subscription packets, built with our own encoders (the multi-field codec for the
// packed snapshots and ticks): shared by the scenario tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "MultiCompress.h"
#include "OutputBuffer.h"

namespace subtest {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kZdxVersion = 513;

// ---- answer bodies, built with our own encoders ----

inline void PutI32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
inline void PutCode(Bytes& b, const std::string& code, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < code.size() ? static_cast<uint8_t>(code[i]) : 0);
}
inline Bytes Take(multicommon::OutputBuffer& out) { return Bytes(out.At(0), out.At(0) + out.Length()); }

// A futures snapshot of one code, prices as integers with `decimals` places (the server's form).
inline domestic_derurir::CStdCacheQtS Snapshot(uint16_t market, const std::string& code, int32_t last,
                                               int32_t date = 20240605, int32_t time = 93000) {
  domestic_derurir::CStdCacheQtS r{};
  r.nDate = date;
  r.nTime = time;
  std::strncpy(r.szCode, code.c_str(), sizeof r.szCode - 1);
  r.wMarket = market;
  r.nRefPrice = last - 20;
  r.nOpen = last - 10;
  r.nHigh = last + 30;
  r.nLow = last - 40;
  r.nLast = last;
  r.llNum1 = 1200;
  return r;
}

inline Bytes Pack(const domestic_derurir::CStdCacheQtS& r, const domestic_derurir::CStdCacheQtS* base = nullptr) {
  multicommon::StackOutputBuffer<4096> out;
  if (!domestic_derurir::CMultiCompress::Compress(r, base, out, kZdxVersion)) return {};
  return Take(out);
}

// Body of answer 8111: {market; code[16]; int32 L; L bytes} per record.
inline Bytes Body8111(const std::vector<std::tuple<uint16_t, std::string, Bytes>>& records) {
  Bytes b;
  PutI32(b, static_cast<int32_t>(records.size()));
  for (const auto& [market, code, data] : records) {
    b.push_back(static_cast<uint8_t>(market));
    PutCode(b, code, 16);
    PutI32(b, static_cast<int32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
  }
  return b;
}

// hhmmss `seconds` after hhmmss `from`.
inline int32_t HhMmSsAfter(int32_t from, int seconds) {
  const int total = from / 10000 * 3600 + from / 100 % 100 * 60 + from % 100 + seconds;
  return total / 3600 * 10000 + total / 60 % 60 * 100 + total % 60;
}

inline std::vector<domestic_derurir::CStdCacheMx> Ticks(int32_t date, int32_t fromTime, int n, int32_t price,
                                                       int64_t volumeStep = 1) {
  std::vector<domestic_derurir::CStdCacheMx> v;
  for (int i = 0; i < n; ++i) {
    domestic_derurir::CStdCacheMx t{};
    t.nDate = date;
    t.nTime = HhMmSsAfter(fromTime, i);
    t.nPrice = price + i;
    t.llVolume = (i + 1) * volumeStep;
    t.nNum1 = 1000 + i;
    v.push_back(t);
  }
  return v;
}

inline Bytes PackTicks(const std::vector<domestic_derurir::CStdCacheMx>& ticks) {
  multicommon::StackOutputBuffer<4096> out;
  if (!domestic_derurir::CMultiCompress::Compress(ticks.data(), static_cast<int32_t>(ticks.size()), out,
                                                  (uint32_t(kZdxVersion) << 16) | 2))
    return {};
  return Take(out);
}

// Body of answers 8544 (with its unread byte) and 8115.
struct TickRecord {
  uint16_t market;
  std::string code;
  int32_t tradeDate;
  int32_t firstIndex;
  Bytes data;
};
inline Bytes BodyTicks(const std::vector<TickRecord>& records, bool is8544) {
  Bytes b;
  PutI32(b, static_cast<int32_t>(records.size()));
  for (const TickRecord& r : records) {
    b.push_back(static_cast<uint8_t>(r.market));
    PutCode(b, r.code, 16);
    PutI32(b, r.tradeDate);
    if (is8544) b.push_back(0);
    PutI32(b, r.firstIndex);
    PutI32(b, static_cast<int32_t>(r.data.size()));
    b.insert(b.end(), r.data.begin(), r.data.end());
  }
  return b;
}

}  // namespace subtest
