// Bodies of the quote-list requests: 8110 of the futures and overseas servers, and the code-set and plate
// subscriptions 718, 720/724/793, 721 and 731 of the domestic server.
#include <algorithm>

#include "Marketcore/RequestQuoteList.h"

namespace quotelist {

const uint8_t kFuturesGroup[6] = {113, 114, 115, 142, 220, 225};

namespace {

void PutI32(Bytes& b, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
void PutI16(Bytes& b, int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  b.push_back(static_cast<uint8_t>(u));
  b.push_back(static_cast<uint8_t>(u >> 8));
}
// A 16-byte code field: at most 15 characters, so the server always finds a terminator.
void PutCode16(Bytes& b, const std::string& code) {
  const size_t n = std::min<size_t>(code.size(), 15);
  b.insert(b.end(), code.begin(), code.begin() + static_cast<std::ptrdiff_t>(n));
  b.insert(b.end(), 16 - n, 0);
}

}  // namespace

Bytes Build8110(uint32_t window, int32_t id, uint8_t push, int32_t constant, uint8_t kind, const Bytes& payload) {
  QuotePacketWriter w;
  w.U8(push);
  w.I32(constant);
  w.I32(id);
  w.U8(kind);
  w.Bytes(payload.data(), payload.size());
  return w.Finish(8110, window, id);
}

Bytes Payload8110Market(uint8_t market) { return Bytes{market}; }

Bytes Payload8110Codes(const std::vector<MarketCode>& codes) {
  Bytes b;
  b.reserve(4 + 17 * codes.size());
  PutI32(b, static_cast<int32_t>(codes.size()));
  for (const MarketCode& c : codes) {
    b.push_back(static_cast<uint8_t>(c.market));
    PutCode16(b, c.code);
  }
  return b;
}

Bytes Payload8110Block(const std::string& block) {
  Bytes b;
  PutCode16(b, block);
  return b;
}

Bytes Payload8110Pairs(const std::vector<std::pair<int16_t, int16_t>>& pairs) {
  Bytes b;
  PutI32(b, static_cast<int32_t>(pairs.size()));
  for (const auto& [market, value] : pairs) {
    PutI16(b, market);
    PutI16(b, value);
  }
  return b;
}

Bytes Build718(uint32_t window, int32_t id, uint8_t push, const std::vector<int32_t>& codes) {
  QuotePacketWriter w;
  w.U8(push);
  w.I32(1);
  w.U8(1);
  w.I32(id);
  w.U8(static_cast<uint8_t>(codes.size()));
  for (int32_t c : codes) w.I32(c);
  w.Zeros(14);
  return w.Finish(718, window, id);
}

Bytes BuildCodeSet(uint16_t packetType, uint32_t window, int32_t id, const std::vector<int32_t>& codes) {
  QuotePacketWriter w;
  w.U8(codes.empty() ? 0 : 1);
  w.I32(static_cast<int32_t>(codes.size()));
  for (int32_t c : codes) w.I32(c);
  return w.Finish(packetType, window, id);
}

Bytes Build721(uint32_t window, int32_t id, uint8_t push, int32_t first, int32_t second) {
  QuotePacketWriter w;
  w.I32(first);
  w.I32(second);
  w.U8(push);
  return w.Finish(721, window, id);
}

Bytes Build731(uint32_t window, int32_t id, int32_t value, uint8_t push, int32_t plate) {
  QuotePacketWriter w;
  w.U8(push);
  w.I32(value);
  w.I32(id);
  w.I32(plate);
  return w.Finish(731, window, id);
}

}  // namespace quotelist
