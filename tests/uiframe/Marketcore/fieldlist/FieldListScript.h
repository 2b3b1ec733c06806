// Scripted answers of the option, field-list and extra-information requests, built field by field: the
// inverse of the parsers. Shared by the scenario tests and the fuzz seeds.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace flscript {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline Bytes U8(uint8_t v) { return Bytes{v}; }
inline Bytes U16(uint16_t v) { Bytes b; Put(b, v, 2); return b; }
inline Bytes U32(uint32_t v) { Bytes b; Put(b, v, 4); return b; }
inline Bytes I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
inline Bytes U64(uint64_t v) { Bytes b; Put(b, v, 8); return b; }
inline Bytes Text16(const std::string& t) {
  Bytes b = U16(static_cast<uint16_t>(t.size()));
  b.insert(b.end(), t.begin(), t.end());
  return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}
inline Bytes Fixed(const std::string& t, size_t width) {
  Bytes b(width, 0);
  std::memcpy(b.data(), t.data(), std::min(width, t.size()));
  return b;
}

// ---- 8545 and 8546

// One field id with its value as the wire carries it.
struct Field {
  uint16_t id;
  Bytes value;
};

// FieldValueRecord: market, code, the ids, then the values in the same order.
inline Bytes Record(int16_t market, const std::string& code, const std::vector<Field>& fields) {
  Bytes b = Cat({U16(static_cast<uint16_t>(market)), Text16(code), U16(static_cast<uint16_t>(fields.size()))});
  for (const Field& f : fields) b = Cat({b, U16(f.id)});
  for (const Field& f : fields) b = Cat({b, f.value});
  return b;
}
inline Bytes Body8545(const std::vector<Bytes>& records) {
  Bytes b = I32(static_cast<int32_t>(records.size()));
  for (const Bytes& r : records) b = Cat({b, r});
  return b;
}
// Mode other than 0: whole records.
inline Bytes Body8546(uint8_t mode, const std::vector<Bytes>& records) {
  Bytes b = Cat({U8(0), U8(mode), U16(static_cast<uint16_t>(records.size()))});
  for (const Bytes& r : records) b = Cat({b, r});
  return b;
}
// Mode 0: one id list, then per code its market, code and values.
struct Row {
  int16_t market;
  std::string code;
  std::vector<Bytes> values;
};
inline Bytes Body8546Shared(const std::vector<uint16_t>& ids, const std::vector<Row>& rows) {
  Bytes b = Cat({U8(0), U8(0), U16(static_cast<uint16_t>(rows.size())), U16(static_cast<uint16_t>(ids.size()))});
  for (uint16_t id : ids) b = Cat({b, U16(id)});
  for (const Row& r : rows) {
    b = Cat({b, U16(static_cast<uint16_t>(r.market)), Text16(r.code)});
    for (const Bytes& v : r.values) b = Cat({b, v});
  }
  return b;
}

// ---- 8510

inline Bytes Body8510Types(uint8_t reset, const std::vector<std::pair<uint16_t, std::string>>& types) {
  Bytes b = Cat({U8(reset), U8(14), U8(0), U32(static_cast<uint32_t>(types.size()))});
  for (const auto& [type, name] : types) b = Cat({b, U16(type), Text16(name)});
  return b;
}
inline Bytes Body8510NoChain(uint8_t reset) { return Cat({U8(reset), U8(14), U8(1), U32(0)}); }
inline Bytes Body8510Chain(uint8_t reset, const Bytes& packed) { return Cat({U8(reset), U8(14), U8(2), U32(0), packed}); }
inline Bytes Body8510Kind22(uint8_t reset, const Bytes& packed) { return Cat({U8(reset), U8(22), U8(0), U32(0), packed}); }

// ---- 8543

struct Underlying {
  uint16_t first;
  std::string uniqueId;
  std::string second;
  uint16_t secondMember;
  int32_t a, b;
};
inline Bytes Body8543(int32_t target, const std::vector<Underlying>& list) {
  Bytes b = Cat({I32(target), U16(static_cast<uint16_t>(list.size()))});
  for (const Underlying& u : list)
    b = Cat({b, U16(u.first), Fixed(u.uniqueId, 32), Fixed(u.second, 32), U16(u.secondMember), I32(u.a), I32(u.b)});
  return b;
}

// ---- 8539

inline Bytes Deflate(const Bytes& plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Bytes out(size);
  if (compress(out.data(), &size, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) return {};
  out.resize(size);
  return out;
}
// `data` is the value and the content as they are before packing.
inline Bytes Body8539(uint8_t type, const std::string& name, const Bytes& data, bool compressed) {
  Bytes b = Cat({U8(type), U8(1), Fixed(name, 33), U8(compressed ? 1 : 0)});
  if (!compressed) return Cat({b, data});
  const Bytes packed = Deflate(data);
  return Cat({b, U32(static_cast<uint32_t>(packed.size())), U32(static_cast<uint32_t>(data.size())), packed});
}

}  // namespace flscript
