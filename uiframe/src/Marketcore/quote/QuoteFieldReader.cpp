// The field-id table of the field-list answers. The first depth side is the bid side of the quote record,
// the second the ask side; ids without a place of their own in the record fill the record's field-list
// values.
#include "Marketcore/QuoteFieldReader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Marketcore/BufferReader.h"
#include "Marketcore/QuoteRecords.h"

namespace quotefield {

namespace {

// Prices arrive as unsigned integers scaled by the instrument's divisor; the division is in single
// precision, as the server's figures are meant to be shown.
double Price(uint32_t raw, float divisor) { return static_cast<double>(static_cast<float>(raw) / divisor); }
double SignedPrice(int32_t raw, float divisor) { return static_cast<double>(static_cast<float>(raw) / divisor); }

// A text16 value into a fixed field of `size` bytes, at most size - 1 characters, zero-filled.
bool ReadText(BufferReader& r, char* field, size_t size) {
  std::string text;
  if (!r.ReadString(text)) return false;
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
  return true;
}

bool Raw8(BufferReader& r, uint64_t& out) { return r.ReadUInt64(out); }

// The depth members of ids 11 to 40: {is second side, level index, is volume}; level -1 outside.
struct DepthSlot {
  bool second;
  int level;
  bool volume;
};
DepthSlot DepthOf(uint16_t id) {
  if (id >= 11 && id <= 20) return {false, (id - 11) / 2, (id - 11) % 2 == 1};
  if (id >= 31 && id <= 40) return {true, (40 - id) / 2, id % 2 == 0};
  return {false, -1, false};
}

uint64_t* ExtendedRaw8(ExtendedQuoteRecord& e, uint16_t id) {
  switch (id) {
    case 152: return &e.field152;
    case 153: return &e.field153;
    case 154: return &e.field154;
    case 156: return &e.field156;
    case 157: return &e.field157;
    case 158: return &e.field158;
    case 159: return &e.field159;
    case 160: return &e.field160;
    case 161: return &e.field161;
    case 162: return &e.field162;
    case 168: return &e.field168;
    case 182: return &e.field182;
    case 183: return &e.field183;
    case 184: return &e.field184;
    case 185: return &e.field185;
    case 186: return &e.field186;
    case 187: return &e.field187;
    case 195: return &e.field195;
    case 196: return &e.field196;
    case 197: return &e.field197;
    case 198: return &e.field198;
    default: return nullptr;
  }
}

double* PlainPrice(QuoteFieldValues& v, uint16_t id) {
  switch (id) {
    case 51: return &v.field51;
    case 52: return &v.field52;
    case 53: return &v.field53;
    case 54: return &v.field54;
    case 55: return &v.field55;
    case 65: return &v.field65;
    case 67: return &v.field67;
    case 68: return &v.field68;
    case 69: return &v.field69;
    default: return nullptr;
  }
}

}  // namespace

bool IsKnownField(uint16_t id) {
  if (DepthOf(id).level >= 0) return true;
  switch (id) {
    case 41: case 43:
    case 51: case 52: case 53: case 54: case 55: case 56: case 58: case 59: case 60: case 61: case 62: case 63:
    case 65: case 67: case 68: case 69: case 70: case 71: case 72: case 73:
    case 150: case 151: case 152: case 153: case 154: case 155: case 156: case 157: case 158: case 159:
    case 160: case 161: case 162: case 163: case 164: case 165: case 166: case 167: case 168: case 169:
    case 170: case 171: case 172: case 173: case 174: case 178: case 179: case 180: case 181: case 182:
    case 183: case 184: case 185: case 186: case 187: case 190: case 191: case 192: case 193: case 194:
    case 195: case 196: case 197: case 198:
      return true;
    default:
      return false;
  }
}

int64_t DecodeScaledVolume(int32_t value) {
  const int64_t m = value < 0 ? -static_cast<int64_t>(value) : value;
  const int k = static_cast<int>((m >> 29) & 3);
  const int64_t v = k != 0 ? static_cast<int64_t>(static_cast<uint64_t>(m & 0x1FFFFFFF) << (4 * k)) : m;
  return value < 0 ? -v : v;
}

int32_t DecodeScaled32(uint32_t value) {
  const uint32_t k = value >> 30;
  if (k == 0) return static_cast<int32_t>(value);
  return static_cast<int32_t>((value & 0x3FFFFFFFu) << (4 * k));
}

int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int64_t SaturateToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

bool ReadDepthBlock(BufferReader& r, StockInfo* info) {
  if (!info || !info->snapshot) return false;
  StockSnapshot& q = *info->snapshot;
  const float divisor = info->priceDivisor;
  bool ok = true;
  for (int side = 0; side < 2; ++side) {
    for (int level = 0; level < 5; ++level) {
      uint32_t price = 0, volume = 0;
      if (r.ReadUInt32(price)) (side == 0 ? q.bidPrice : q.askPrice)[level] = Price(price, divisor);
      else ok = false;
      if (r.ReadUInt32(volume)) (side == 0 ? q.bidVolume : q.askVolume)[level] = static_cast<int32_t>(volume);
      else ok = false;
    }
  }
  return ok;
}

bool ReadQuoteField(BufferReader& r, uint16_t id, StockInfo* info) {
  if (!info || !info->snapshot || !info->extendedQuote || !IsKnownField(id)) return false;
  StockSnapshot& q = *info->snapshot;
  QuoteFieldValues& v = q.fieldList;
  ExtendedQuoteRecord& e = *info->extendedQuote;
  const float divisor = info->priceDivisor;

  if (const DepthSlot d = DepthOf(id); d.level >= 0) {
    uint32_t raw = 0;
    if (!r.ReadUInt32(raw)) return false;
    if (d.volume)
      (d.second ? q.askVolume : q.bidVolume)[d.level] = static_cast<int32_t>(raw);
    else
      (d.second ? q.askPrice : q.bidPrice)[d.level] = Price(raw, divisor);
    return true;
  }
  if (double* price = PlainPrice(v, id)) {
    uint32_t raw = 0;
    if (!r.ReadUInt32(raw)) return false;
    *price = Price(raw, divisor);
    return true;
  }
  if (uint64_t* raw8 = ExtendedRaw8(e, id)) return Raw8(r, *raw8);

  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  switch (id) {
    case 41:
    case 43:
      return ReadDepthBlock(r, info);
    case 63:
      if (!r.ReadUInt32(u32)) return false;
      v.field63 = static_cast<double>(static_cast<float>(u32) / divisor / 10.0f);
      return true;
    case 71:
      if (!r.ReadUInt32(u32)) return false;
      v.field71 = SignedPrice(static_cast<int32_t>(u32), divisor);
      return true;
    case 70:
      if (!r.ReadUInt32(u32)) return false;
      v.field70 = static_cast<int32_t>(u32) / 100.0;
      return true;
    case 56:
    case 60:
      if (!r.ReadUInt32(u32)) return false;
      v.field56 = DecodeScaledVolume(static_cast<int32_t>(u32));
      return true;
    case 59:
      if (!r.ReadUInt32(u32)) return false;
      v.field59 = DecodeScaledVolume(static_cast<int32_t>(u32));
      return true;
    case 62:
      if (!r.ReadUInt32(u32)) return false;
      v.field62 = DecodeScaled32(u32);
      return true;
    case 150: {
      uint64_t raw = 0;
      if (!r.ReadUInt64(raw)) return false;
      v.field150 = static_cast<double>(raw);
      return true;
    }
    case 178: {
      int64_t raw = 0;
      if (!r.ReadInt64(raw)) return false;
      const float f = static_cast<float>(static_cast<double>(raw));
      v.field178 = SaturateToInt64(static_cast<double>(f / divisor));
      return true;
    }
    case 179: return Raw8(r, v.field179);
    case 180: return Raw8(r, v.field180);
    case 181: return Raw8(r, v.field181);
    case 72: {
      int8_t decimals = 0;
      if (!r.ReadInt8(decimals)) return false;
      info->decimals = decimals;
      info->priceDivisor = static_cast<float>(std::pow(10.0, decimals));
      return true;
    }
    case 73: {
      int8_t raw = 0;
      if (!r.ReadInt8(raw)) return false;
      info->value73 = raw;
      return true;
    }
    case 151:
      return r.ReadBytes(e.field151, sizeof e.field151);
    case 155: case 163: case 166: case 169: {
      int32_t raw = 0;
      if (!r.ReadInt32(raw)) return false;
      (id == 155 ? e.field155 : id == 163 ? e.field163 : id == 166 ? e.field166 : e.field169) = raw;
      return true;
    }
    case 164: {
      int32_t raw = 0;
      if (!r.ReadInt32(raw)) return false;
      e.field164 = SaturateToInt32(static_cast<double>(static_cast<float>(raw) / divisor));
      return true;
    }
    case 165:
    case 170:
      return ReadText(r, e.field165, sizeof e.field165);
    case 174:
      return ReadText(r, e.field174, sizeof e.field174);
    case 167:
    case 171:
      return ReadText(r, e.field167, sizeof e.field167);
    case 172: case 173: case 190:
      if (!r.ReadUInt8(u8)) return false;
      (id == 172 ? e.field172 : id == 173 ? e.field173 : e.field190) = u8;
      return true;
    case 192: case 193: case 194:
      if (!r.ReadUInt16(u16)) return false;
      (id == 192 ? e.field192 : id == 193 ? e.field193 : e.field194) = static_cast<int16_t>(u16);
      return true;
    case 58:
      return r.ReadUInt32(u32);
    case 61:
      return r.ReadUInt8(u8);
    case 191:
      return r.ReadUInt16(u16);
    default:
      return false;
  }
}

}  // namespace quotefield
