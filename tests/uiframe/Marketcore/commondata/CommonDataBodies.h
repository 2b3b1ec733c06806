// Answer bodies of the common-data, abnormal-move and index-component packets, built field by field the
// way the servers lay them out: shared by the tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Marketcore/MarketChangeEventData.h"

namespace cdtest {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(Bytes& b, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}
inline void PutCounted(Bytes& b, const std::string& text) {
  Put(b, text.size(), 2);
  b.insert(b.end(), text.begin(), text.end());
}
inline void PutFloat(Bytes& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Put(b, v, 4);
}

// A 77-byte common-data record whose byte i is `seed` + i.
inline Bytes CommonRecord(uint8_t seed) {
  Bytes r(77);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(seed + i);
  return r;
}

// Answer 745: market, code[16], two skipped values, then `record` (any length).
inline Bytes Body745(uint8_t market, const std::string& code, const Bytes& record) {
  Bytes b;
  Put(b, market, 1);
  PutText(b, code, 16);
  Put(b, 0x11111111, 4);
  Put(b, 0x22222222, 4);
  b.insert(b.end(), record.begin(), record.end());
  return b;
}

// Push 786: the packed code, two skipped values, the mask and the fields of its bits in order, then
// `padding` zero bytes (the reader asks for 8 bytes from the mask).
inline Bytes Body786(int32_t number, uint32_t mask, const Bytes& fields, size_t padding = 0) {
  Bytes b;
  Put(b, static_cast<uint32_t>(number), 4);
  Put(b, 7, 4);
  Put(b, 9, 4);
  Put(b, mask, 4);
  b.insert(b.end(), fields.begin(), fields.end());
  b.insert(b.end(), padding, 0);
  return b;
}

// Answer 734: market, code[20], two floats, the text length and up to two characters.
inline Bytes Body734(uint8_t market, const std::string& code, float a, float b, int16_t textLength,
                     const std::string& chars) {
  Bytes out;
  Put(out, market, 1);
  PutText(out, code, 20);
  PutFloat(out, a);
  PutFloat(out, b);
  Put(out, static_cast<uint16_t>(textLength), 2);
  out.insert(out.end(), chars.begin(), chars.end());
  return out;
}

// Answer 8536: four unread bytes, the mode, the total, two unread bytes, the count and the entries.
inline Bytes Body8536(uint8_t mode, uint32_t total, const std::vector<CacheQtEvent>& events) {
  Bytes b;
  Put(b, 0xA5A5A5A5, 4);
  Put(b, mode, 1);
  Put(b, total, 4);
  Put(b, 0, 2);
  Put(b, events.size(), 2);
  for (const CacheQtEvent& e : events) {
    Put(b, e.kind, 8);  // the 64-bit kind as two 32-bit halves, low first
    Put(b, e.number16, 2);
    Put(b, static_cast<uint32_t>(e.number32), 4);
    Put(b, static_cast<uint32_t>(e.time), 4);
    PutCounted(b, e.text1);
    Put(b, e.market, 2);
    PutCounted(b, e.code);
    Put(b, static_cast<uint32_t>(e.extra1), 4);
    Put(b, static_cast<uint32_t>(e.extra2), 4);
    PutCounted(b, e.text2);
    PutCounted(b, e.value);
  }
  return b;
}

inline CacheQtEvent Event(uint64_t kind, uint16_t market, const std::string& code, const std::string& value,
                          int32_t time = 93005) {
  CacheQtEvent e;
  e.kind = kind;
  e.number16 = 3;
  e.number32 = -4;
  e.time = time;
  e.text1 = "t1";
  e.market = market;
  e.code = code;
  e.extra1 = 11;
  e.extra2 = -12;
  e.text2 = "t2";
  e.value = value;
  return e;
}

// One record of an index-component block: the index and its components (market, code).
struct IndexRecord {
  uint16_t market;
  std::string code;
  std::vector<std::pair<uint16_t, std::string>> components;
};
inline Bytes ComponentBlock(const std::vector<IndexRecord>& records) {
  Bytes b;
  for (const IndexRecord& r : records) {
    Put(b, r.market, 2);
    PutText(b, r.code, 16);
    Put(b, r.components.size(), 2);
    for (const auto& [market, code] : r.components) {
      Put(b, market, 2);
      PutText(b, code, 14);
      Put(b, 0xDEADBEEF, 4);
      Put(b, 0x1234, 2);
    }
  }
  return b;
}

// The keyed file: magic, count, MD5 length and text, block length and block, magic.
inline Bytes KeyedFile(int32_t count, const std::string& md5, const Bytes& block, int32_t magic = 0x01343C45) {
  Bytes f;
  Put(f, 0x01343C45, 4);
  Put(f, static_cast<uint32_t>(count), 4);
  Put(f, md5.size(), 4);
  f.insert(f.end(), md5.begin(), md5.end());
  Put(f, block.size(), 4);
  f.insert(f.end(), block.begin(), block.end());
  Put(f, static_cast<uint32_t>(magic), 4);
  return f;
}

}  // namespace cdtest
