#include "Marketcore/CommonDataPackets.h"

#include <cstring>
#include <iterator>

#include "Marketcore/BufferReader.h"
#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/QuoteLink.h"

namespace common_data {

namespace {

constexpr bool FieldsFit() {
  size_t end = 0;
  for (const MaskField& f : k786Fields) {
    if (f.place != end) return false;  // the fields tile the record in mask order
    end = f.place + f.width;
  }
  return end == kCommonDataSize;
}
static_assert(FieldsFit());

}  // namespace

std::vector<uint8_t> Build745(uint32_t window, int32_t container, const MarketCode& code, int32_t value,
                              signed char flag) {
  if (code.market > 1 || code.code.empty() || code.code.size() > kMaxRequestCode) return {};
  const char kind = static_cast<char>(code.market);
  if (CCovertMarket::ConvertMarketToInt(code.code.c_str(), kind) == -1) return {};
  QuotePacketWriter w;
  w.U8(static_cast<uint8_t>(code.market));
  w.FixedText(code.code, 16, kMaxRequestCode);
  w.U8(static_cast<uint8_t>(flag));
  w.I32(value);
  return w.Finish(745, window, container);
}

std::vector<uint8_t> Build734(uint32_t window, int32_t container, const char* code, uint8_t market) {
  QuotePacketWriter w;
  w.U8(market);
  w.FixedText(code ? std::string(code, strnlen(code, kMaxRequestCode)) : std::string(), 16, kMaxRequestCode);
  return w.Finish(734, window, container);
}

bool Parse745(const char* body, int32_t length, Answer745& out) {
  out = {};
  if (!body || length <= 16) return false;
  BufferReader r(body, static_cast<size_t>(length));
  uint8_t market = 0;
  char code[16];
  uint32_t skipped = 0;
  r.ReadUInt8(market);
  r.ReadBytes(code, sizeof code);
  r.ReadUInt32(skipped);
  r.ReadUInt32(skipped);
  if (r.Failed()) return false;
  out.code = MarketCode(market, code_record::CodeField(code, sizeof code));
  out.hasRecord = r.ReadBytes(out.record.data(), kCommonDataSize);
  return true;
}

bool Parse786(const char* body, int32_t length, Push786& out) {
  out = {};
  if (!body || length < 4) return false;
  BufferReader r(body, static_cast<size_t>(length));
  uint32_t skipped = 0;
  r.ReadInt32(out.number);
  r.ReadUInt32(skipped);
  r.ReadUInt32(skipped);
  // The mask is 32 bits, but the reader asks for 8 bytes from it: the smallest push carries them.
  if (r.Failed() || r.Remaining() < 8) return false;
  r.ReadUInt32(out.mask);
  for (size_t bit = 0; bit < std::size(k786Fields); ++bit)
    if (out.mask & (1u << bit)) r.ReadBytes(out.record.data() + k786Fields[bit].place, k786Fields[bit].width);
  return !r.Failed();
}

bool Parse734(const char* body, int32_t length, Answer734& out) {
  out = {};
  if (!body || length <= 0) return false;
  BufferReader r(body, static_cast<size_t>(length));
  uint8_t market = 0;
  char code[20];
  r.ReadUInt8(market);
  r.ReadBytes(code, sizeof code);
  uint32_t a = 0, b = 0;
  r.ReadUInt32(a);
  r.ReadUInt32(b);
  r.ReadInt16(out.textLength);
  if (r.Failed()) return false;
  std::memcpy(&out.valueA, &a, 4);
  std::memcpy(&out.valueB, &b, 4);
  out.code = MarketCode(market, code_record::CodeField(code, sizeof code));
  if (out.textLength >= 2) {
    uint8_t c1 = 0, c2 = 0;
    r.ReadUInt8(c1);
    r.ReadUInt8(c2);
    if (r.Failed()) return false;
    out.first = static_cast<char>(c1);
    out.second = static_cast<char>(c2);
  }
  return true;
}

bool Has734Mark(const Answer734& a) {
  return a.textLength >= 2 && a.first == 'P' && (a.second == '0' || a.second == '1');
}

}  // namespace common_data
