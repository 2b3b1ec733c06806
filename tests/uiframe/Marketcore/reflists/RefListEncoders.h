// Encoders of the answers and files the reference lists read: assist-line answers (1081, 5312, 5315), the
// cross-period list (8537), the list filter and market variety payloads and the MD5-tagged data file.
// Shared by the tests and the fuzz seed writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reflists {

using Bytes = std::vector<uint8_t>;

struct Writer {
  Bytes b;
  Writer& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Writer& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Writer& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Writer& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Writer& Raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Writer& Text(const std::string& s) { return U16(static_cast<uint16_t>(s.size())).Raw(s); }
};

// ---- 1081: assist day bars ----
struct AssistBar {
  uint32_t date;
  int32_t open, high, low, close;
};
struct AssistItem {
  uint8_t places;
  uint32_t market;
  std::string code;
  std::vector<AssistBar> bars;
};
inline Bytes Body1081(const std::vector<AssistItem>& items) {
  Writer w;
  w.U16(static_cast<uint16_t>(items.size()));
  for (const AssistItem& it : items) {
    w.U8(it.places).U16(static_cast<uint16_t>(it.bars.size())).U32(it.market).Text(it.code);
    for (const AssistBar& b : it.bars) w.U32(b.date).I32(b.open).I32(b.high).I32(b.low).I32(b.close);
  }
  return w.b;
}

// ---- 5312: decimal places per code; `ids` lists the fields of a row ----
struct DecimalRow {
  std::string text;  // dotted
  uint8_t places;
};
inline Bytes Body5312(const std::vector<uint8_t>& ids, const std::vector<DecimalRow>& rows, uint16_t check = 1) {
  Writer w;
  w.U16(0).U8(2).U8(static_cast<uint8_t>(ids.size()));
  for (uint8_t id : ids) w.U8(id);
  w.U16(check).U16(static_cast<uint16_t>(rows.size()));
  for (const DecimalRow& r : rows)
    for (uint8_t id : ids) {
      if (id == 1) w.Text(r.text);
      if (id == 3) w.U8(r.places);
    }
  return w.b;
}

// ---- 5315: minute values per code ----
struct ValueRow {
  std::string text;  // dotted
  std::vector<int32_t> values;
};
inline Bytes Body5315(const std::vector<ValueRow>& rows) {
  Writer w;
  w.U16(0).U8(2).U8(1).U8(4).U16(static_cast<uint16_t>(rows.size()));
  for (const ValueRow& r : rows) {
    w.Text(r.text).U16(0).U16(static_cast<uint16_t>(r.values.size())).U32(0);
    for (int32_t v : r.values) w.I32(v);
  }
  return w.b;
}

// ---- 8537: the contracts a continuous code stood for ----
struct CrossRecord {
  std::string contract;  // barred
  std::string second;
  uint32_t date;
};
inline Bytes Body8537(const std::string& continuous, const std::vector<CrossRecord>& records) {
  Writer w;
  w.Text(continuous).U32(static_cast<uint32_t>(records.size()));
  for (const CrossRecord& r : records) w.Text(r.contract).Text(r.second).U32(r.date);
  return w.b;
}

// ---- list filter payload: groups of items of 22-byte entries ----
struct FilterEntry {
  uint16_t market;
  std::string code;  // at most 16 bytes
  uint16_t value;
  uint16_t type;
};
struct FilterItem {
  std::string name, title;  // title in UTF-8
  std::vector<FilterEntry> entries;
};
struct FilterGroup {
  uint8_t kind;
  std::vector<FilterItem> items;
};
inline Bytes ListFilterPayload(const std::vector<FilterGroup>& groups) {
  Writer w;
  for (const FilterGroup& g : groups) {
    w.U8(g.kind).U16(static_cast<uint16_t>(g.items.size()));
    for (const FilterItem& it : g.items) {
      w.Text(it.name).Text(it.title).U16(static_cast<uint16_t>(it.entries.size()));
      for (const FilterEntry& e : it.entries) {
        w.U16(e.market);
        std::string code = e.code.substr(0, 16);
        code.resize(16, '\0');
        w.Raw(code).U16(e.value).U16(e.type);
      }
    }
  }
  return w.b;
}

// ---- market variety payload ----
struct Variety {
  uint16_t type, second;
  std::string code, name;  // name in UTF-8
};
struct VarietyMarket {
  uint16_t market;
  std::vector<Variety> varieties;
};
inline Bytes MarketVarietyPayload(const std::vector<VarietyMarket>& markets) {
  Writer w;
  for (const VarietyMarket& m : markets) {
    w.U16(m.market).U16(static_cast<uint16_t>(m.varieties.size()));
    for (const Variety& v : m.varieties) w.U16(v.type).U16(v.second).Text(v.code).Text(v.name);
  }
  return w.b;
}

// ---- the MD5-tagged data file ----
constexpr uint32_t kTaggedMagic = 0x01343C45;
inline Bytes TaggedFile(int32_t count, const std::string& digest, const Bytes& data) {
  Writer w;
  w.U32(kTaggedMagic).I32(count).I32(static_cast<int32_t>(digest.size())).Raw(digest);
  w.I32(static_cast<int32_t>(data.size()));
  w.b.insert(w.b.end(), data.begin(), data.end());
  w.U32(kTaggedMagic);
  return w.b;
}

}  // namespace reflists
