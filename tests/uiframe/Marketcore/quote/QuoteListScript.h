// Scripted quote-list answers, packed with our own encoders: multi-field lists (answer 8110) and list-codec
// stock and block lists (answers 718 to 793). Shared by the scenario tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CacheRecords.h"
#include "MultiCompress.h"
#include "OutputBuffer.h"
#include "VrqEncoders.h"

namespace qlscript {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
inline Bytes WithLength(Bytes head, const Bytes& packed) {
  Put32(head, static_cast<int32_t>(packed.size()));
  head.insert(head.end(), packed.begin(), packed.end());
  return head;
}

// ---- multi-field lists

// A futures quote the version-513 list coder carries exactly: code, market, prices and volume.
inline domestic_derurir::CStdCacheQt Quote(const char* code, uint16_t market, int32_t last, int64_t volume) {
  domestic_derurir::CStdCacheQt r{};
  r.nDate = 20261217;
  r.nDate2 = 20261216;
  r.nTime = 93000;
  std::strncpy(r.szCode, code, sizeof r.szCode);
  r.wMarket = market;
  r.nRefPrice = last - 10;
  r.nOpen = last - 5;
  r.nHigh = last + 20;
  r.nLow = last - 30;
  r.nLast = last;
  r.llNum1 = volume;
  return r;
}

inline Bytes Take(multicommon::OutputBuffer& out) { return Bytes(out.At(0), out.At(0) + out.Length()); }

inline Bytes ZdxFull(const std::vector<domestic_derurir::CStdCacheQt>& recs, uint16_t ver) {
  multicommon::StackOutputBuffer<65536> out;
  if (!domestic_derurir::CMultiCompress::Compress(recs.data(), static_cast<int32_t>(recs.size()), out, ver))
    return {};
  return Take(out);
}

inline Bytes ZdxChanges(const std::vector<domestic_derurir::CStdCacheQt>& now,
                        const std::vector<domestic_derurir::CStdCacheQt>& base, const std::vector<int>& index,
                        uint16_t ver) {
  multicommon::StackOutputBuffer<65536> out;
  if (!domestic_derurir::CMultiCompress::Compress(now.data(), base.data(), index, out, ver)) return {};
  return Take(out);
}

// Answer 8110 bodies: reset flag, kind, market, packed length, packed data; kind 2 names a 16-byte block.
inline Bytes Body8110(uint8_t reset, uint8_t kind, uint8_t market, const Bytes& packed) {
  return WithLength(Bytes{reset, kind, market}, packed);
}
inline Bytes Body8110Block(uint8_t reset, const std::string& block16, const Bytes& packed) {
  Bytes head{reset, 2};
  Bytes code(16, 0);
  std::memcpy(code.data(), block16.data(), std::min<size_t>(16, block16.size()));
  head.insert(head.end(), code.begin(), code.end());
  return WithLength(head, packed);
}

// ---- list-codec lists

// A stock item keyed by its packed code, with a price per field the output converts.
inline vrq::StockQtItem Stock(int32_t key, int32_t price, int32_t volume) {
  vrq::StockQtItem it{};
  std::memcpy(it.b, &key, 4);
  for (int i = 0; i < 7; ++i) {
    const int32_t p = price + i;
    std::memcpy(it.b + 13 + 4 * i, &p, 4);
  }
  std::memcpy(it.b + 41, &volume, 4);
  return it;
}
inline vrq::BlockQtItem Block(int32_t key, int32_t price) {
  vrq::BlockQtItem it{};
  std::memcpy(it.b, &key, 4);
  for (int i = 0; i < 5; ++i) {
    const int32_t p = price + i;
    std::memcpy(it.b + 6 + 4 * i, &p, 4);
  }
  return it;
}

inline Bytes StocksFull(const std::vector<vrq::StockQtItem>& items) {
  return vrq_enc::Frame(vrq_enc::StockQtFull(items), false);
}
inline Bytes StocksChanged(const std::vector<std::pair<vrq::StockQtItem, vrq::StockQtItem>>& changes) {
  return vrq_enc::Frame(vrq_enc::StockQtChanges(changes), false);
}
inline Bytes BlocksFull(const std::vector<vrq::BlockQtItem>& items) {
  return vrq_enc::Frame(vrq_enc::BlockQtFull(items), false);
}

// 720, 724 and 793: stream key, reset flag, packed length, packed data.
inline Bytes BodyStream(int32_t key, uint8_t reset, const Bytes& packed) {
  Bytes head;
  Put32(head, key);
  head.push_back(reset);
  return WithLength(head, packed);
}
// 718: stream key, reset flag, n values, packed length, packed data.
inline Bytes Body718(int32_t key, uint8_t reset, const std::vector<int32_t>& values, const Bytes& packed) {
  Bytes head;
  Put32(head, key);
  head.push_back(reset);
  head.push_back(static_cast<uint8_t>(values.size()));
  for (int32_t v : values) Put32(head, v);
  return WithLength(head, packed);
}
// 721: four unused bytes, reset flag, list type, plate (the stream key), packed length, packed data.
inline Bytes Body721(uint8_t reset, int32_t listType, int32_t plate, const Bytes& packed) {
  Bytes head(4, 0);
  head.push_back(reset);
  Put32(head, listType);
  Put32(head, plate);
  return WithLength(head, packed);
}
// 723 and 731: five unused bytes, plate, packed length, packed data.
inline Bytes Body723(int32_t plate, const Bytes& packed) {
  Bytes head(5, 0);
  Put32(head, plate);
  return WithLength(head, packed);
}

}  // namespace qlscript
