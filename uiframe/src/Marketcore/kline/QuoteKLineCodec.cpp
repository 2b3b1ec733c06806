// Byte forms of the K-line bar and the cache file, written field by field in little-endian order.
#include <bit>
#include <cstring>
#include <type_traits>

#include "Marketcore/QuoteKLine.h"

namespace kline {
namespace {

template <typename T>
using UintOf = std::conditional_t<sizeof(T) == 8, uint64_t,
                                  std::conditional_t<sizeof(T) == 4, uint32_t,
                                                     std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;

template <typename U>
U SwapOnBigEndian(U u) {
  if constexpr (std::endian::native == std::endian::big && sizeof(U) > 1) {
    U r = 0;
    for (size_t i = 0; i < sizeof(U); ++i) r = static_cast<U>((r << 8) | ((u >> (8 * i)) & 0xFF));
    return r;
  }
  return u;
}

// One field in little-endian order; a plain load or store on a little-endian machine.
template <typename T>
void Put(uint8_t*& p, T value) {
  const UintOf<T> u = SwapOnBigEndian(std::bit_cast<UintOf<T>>(value));
  std::memcpy(p, &u, sizeof(u));
  p += sizeof(u);
}

template <typename T>
T Get(const uint8_t*& p) {
  UintOf<T> u;
  std::memcpy(&u, p, sizeof(u));
  p += sizeof(u);
  return std::bit_cast<T>(SwapOnBigEndian(u));
}

}  // namespace

void EncodeBar(const tagQuoteKLine& b, uint8_t* out) {
  uint8_t* p = out;
  Put(p, b.date);
  Put(p, b.stamp);
  Put(p, b.open);
  Put(p, b.high);
  Put(p, b.low);
  Put(p, b.close);
  Put(p, b.settlement);
  Put(p, b.average);
  Put(p, b.reserved);
  Put(p, b.volume);
  Put(p, b.amount);
  Put(p, b.openInterest);
  Put(p, b.extraQuantity);
  Put(p, b.extraOpenInterest);
  Put(p, b.customValue);
  Put(p, b.prevClose);
  Put(p, b.prevSettlement);
  Put(p, b.firstDate);
}

tagQuoteKLine DecodeBar(const uint8_t* in) {
  const uint8_t* p = in;
  tagQuoteKLine b;
  b.date = Get<int32_t>(p);
  b.stamp = Get<uint64_t>(p);
  b.open = Get<float>(p);
  b.high = Get<float>(p);
  b.low = Get<float>(p);
  b.close = Get<float>(p);
  b.settlement = Get<float>(p);
  b.average = Get<float>(p);
  b.reserved = Get<int32_t>(p);
  b.volume = Get<uint64_t>(p);
  b.amount = Get<uint64_t>(p);
  b.openInterest = Get<uint64_t>(p);
  b.extraQuantity = Get<uint64_t>(p);
  b.extraOpenInterest = Get<int64_t>(p);
  b.customValue = Get<int32_t>(p);
  b.prevClose = Get<float>(p);
  b.prevSettlement = Get<float>(p);
  b.firstDate = Get<int32_t>(p);
  return b;
}

void EncodeHeader(const KLineFileHeader& h, uint8_t* out) {
  uint8_t* p = out;
  Put(p, h.market);
  Put(p, h.period);
  std::memcpy(p, h.code, sizeof(h.code));
  p += sizeof(h.code);
  Put(p, h.firstDate);
  Put(p, h.firstTime);
  Put(p, h.lastDate);
  Put(p, h.lastTime);
  Put(p, h.prevClose);
  Put(p, h.prevSettlement);
  Put(p, h.extra);
  Put(p, h.precision);
  Put(p, h.count);
}

KLineFileHeader DecodeHeader(const uint8_t* in) {
  const uint8_t* p = in;
  KLineFileHeader h;
  h.market = Get<uint16_t>(p);
  h.period = Get<int16_t>(p);
  std::memcpy(h.code, p, sizeof(h.code));
  p += sizeof(h.code);
  h.firstDate = Get<uint32_t>(p);
  h.firstTime = Get<uint32_t>(p);
  h.lastDate = Get<uint32_t>(p);
  h.lastTime = Get<uint32_t>(p);
  h.prevClose = Get<uint32_t>(p);
  h.prevSettlement = Get<uint32_t>(p);
  h.extra = Get<uint32_t>(p);
  h.precision = Get<uint8_t>(p);
  h.count = Get<uint32_t>(p);
  return h;
}

std::string EncodeFile(const KLineFileHeader& header, const std::vector<tagQuoteKLine>& bars) {
  std::string out(kFixedFileBytes + kBarBytes * bars.size(), '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
  uint8_t* q = p;
  Put(q, kFileMagic);
  EncodeHeader(header, p + kHeaderOffset);
  q = p + kBarsOffset;
  for (const tagQuoteKLine& bar : bars) {
    EncodeBar(bar, q);
    q += kBarBytes;
  }
  Put(q, kFileMagic);
  return out;
}

ParseResult ParseFile(const uint8_t* data, size_t size, KLineFileHeader& header, std::vector<tagQuoteKLine>& bars) {
  if (data == nullptr || size < kBarsOffset) return ParseResult::kShort;
  const uint8_t* p = data;
  if (Get<uint32_t>(p) != kFileMagic) return ParseResult::kBadMagic;
  header = DecodeHeader(data + kHeaderOffset);
  const uint64_t n = header.count;
  if (n == 0 || n > kMaxFileBars || static_cast<uint64_t>(size) != kFixedFileBytes + kBarBytes * n) {
    return ParseResult::kBadSize;
  }
  bars.resize(static_cast<size_t>(n));
  const uint8_t* q = data + kBarsOffset;
  for (tagQuoteKLine& bar : bars) {
    bar = DecodeBar(q);
    q += kBarBytes;
  }
  return ParseResult::kOk;
}

}  // namespace kline
