#include "Marketcore/dict/DictFieldReaders.h"

#include <algorithm>
#include <cstring>

#include "Marketcore/BufferReader.h"
#include "Marketcore/TextConv.h"

namespace {

// A short text cut to `keep` bytes into a zero-filled field of `fieldSize` bytes.
bool ReadTextField(BufferReader& r, char* field, size_t fieldSize, size_t keep) {
  uint8_t n = 0;
  if (!r.ReadUInt8(n)) return false;
  const uint8_t* at = r.Current();
  if (!r.Skip(n)) return false;
  std::memset(field, 0, fieldSize);
  std::memcpy(field, at, std::min<size_t>(n, keep));
  return true;
}

bool ReadUtf8Name(BufferReader& r, char* field, size_t fieldSize, size_t keep) {
  uint8_t n = 0;
  if (!r.ReadUInt8(n)) return false;
  const uint8_t* at = r.Current();
  if (!r.Skip(n)) return false;
  const std::string gbk = Utf8ToGbk(std::string(reinterpret_cast<const char*>(at), n).c_str());
  std::memset(field, 0, fieldSize);
  std::memcpy(field, gbk.data(), std::min(gbk.size(), keep));
  return true;
}

// Runs one reader over [cursor, end) and moves the cursor only when it succeeded.
template <class Read>
bool OverCursor(const uint8_t*& cursor, const uint8_t* end, Read read) {
  if (!cursor || !end || end < cursor) return false;
  BufferReader r(cursor, static_cast<size_t>(end - cursor));
  if (!read(r)) return false;
  cursor += r.Offset();
  return true;
}

}  // namespace

bool ReadStockDictField(StockDictFileItem& e, BufferReader& r, uint8_t type) {
  switch (type) {
    case 1: return r.ReadUInt64(e.interID);
    case 2: return r.ReadUInt64(e.seqID);
    case 3: return r.ReadUInt8(e.valid);
    case 4: return r.ReadUInt16(e.market);
    case 5: return ReadTextField(r, e.code, sizeof e.code, 31);
    case 6: return ReadUtf8Name(r, e.name, sizeof e.name, 63);
    case 7: return ReadTextField(r, e.pinyin, sizeof e.pinyin, 15);
    case 8: return r.ReadInt16(e.type);
    case 9: return r.ReadInt16(e.flag);
    case 11: return r.ReadInt32(e.stockID);
    case 13: return r.ReadUInt16(e.status);
    case 14: return r.ReadUInt16(e.exttype);
    default: return true;  // no wire form
  }
}

bool ReadAliasField(InternalDetails::AliasInfo& e, BufferReader& r, uint8_t type) {
  switch (type) {
    case 1: return r.ReadUInt64(e.id);
    case 2: return r.ReadUInt64(e.seqID);
    case 3: return r.ReadUInt64(e.extra);
    case 4: return r.ReadUInt8(e.valid);
    case 5: return r.ReadUInt16(e.market);
    case 6: return ReadTextField(r, e.code, sizeof e.code, 31);
    case 7: return ReadUtf8Name(r, e.name, sizeof e.name, 63);
    case 8: {
      // The first 16 bytes of the spelling field; type 9 fills the 4 after them.
      char spell[16];
      if (!ReadTextField(r, spell, sizeof spell, 15)) return false;
      std::memcpy(e.spell, spell, sizeof spell);
      return true;
    }
    case 9: {
      uint32_t v = 0;
      if (!r.ReadUInt32(v)) return false;
      for (int i = 0; i < 4; ++i) e.spell[16 + i] = static_cast<char>(v >> (8 * i));
      return true;
    }
    default: return true;
  }
}

bool ReadFieldTypeList(std::vector<uint8_t>& out, const uint8_t*& cursor, const uint8_t* end) {
  return OverCursor(cursor, end, [&](BufferReader& r) {
    uint8_t n = 0;
    if (!r.ReadUInt8(n)) return false;
    std::vector<uint8_t> types(n);
    if (!r.ReadBytes(types.data(), n)) return false;
    out = std::move(types);
    return true;
  });
}

bool ReadShortText(std::string& out, const uint8_t*& cursor, const uint8_t* end) {
  return OverCursor(cursor, end, [&](BufferReader& r) {
    uint8_t n = 0;
    if (!r.ReadUInt8(n)) return false;
    const uint8_t* at = r.Current();
    if (!r.Skip(n)) return false;
    out.assign(reinterpret_cast<const char*>(at), n);
    return true;
  });
}

bool ReadStockDictField(StockDictFileItem& item, const uint8_t*& cursor, const uint8_t* end, uint8_t type) {
  return OverCursor(cursor, end, [&](BufferReader& r) { return ReadStockDictField(item, r, type); });
}

bool ReadAliasField(InternalDetails::AliasInfo& item, const uint8_t*& cursor, const uint8_t* end, uint8_t type) {
  return OverCursor(cursor, end, [&](BufferReader& r) { return ReadAliasField(item, r, type); });
}
