// The K-line bar every chart, store and cache file shares, the cache file header, the instrument-and-period
// key, and their little-endian byte forms. The original program was 32-bit: on disk the bar is 96 bytes
// (a 64-bit field at offset 4) and the header 69 packed bytes. In memory both keep natural alignment, so
// their fields can be used freely; only the codec below knows the byte layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

struct tagQuoteKLine {
  int32_t date = 0;       // yyyymmdd, or yymmddHHMM for intraday periods
  uint64_t stamp = 0;     // yyyymmddHHMMSS; bars are ordered and merged by it
  float open = 0;
  float high = 0;
  float low = 0;
  float close = 0;
  float settlement = 0;
  float average = 0;      // the leading line for a leading index
  int32_t reserved = 0;
  uint64_t volume = 0;
  uint64_t amount = 0;
  uint64_t openInterest = 0;
  uint64_t extraQuantity = 0;
  int64_t extraOpenInterest = 0;
  int32_t customValue = 0;
  float prevClose = 0;
  float prevSettlement = 0;
  int32_t firstDate = 0;  // first day of a week/month/quarter/year bar; else equal to `date`

  bool operator==(const tagQuoteKLine&) const = default;
};
// The byte form holds every field, in this order, with no gaps.
static_assert(sizeof(tagQuoteKLine::date) + sizeof(tagQuoteKLine::stamp) + 6 * sizeof(float) +
                  sizeof(tagQuoteKLine::reserved) + sizeof(tagQuoteKLine::volume) + sizeof(tagQuoteKLine::amount) +
                  sizeof(tagQuoteKLine::openInterest) + sizeof(tagQuoteKLine::extraQuantity) +
                  sizeof(tagQuoteKLine::extraOpenInterest) + sizeof(tagQuoteKLine::customValue) +
                  sizeof(tagQuoteKLine::prevClose) + sizeof(tagQuoteKLine::prevSettlement) +
                  sizeof(tagQuoteKLine::firstDate) ==
              96);

struct KLineFileHeader {
  uint16_t market = 0;
  int16_t period = 0;
  char code[32] = {};
  uint32_t firstDate = 0;
  uint32_t firstTime = 0;
  uint32_t lastDate = 0;
  uint32_t lastTime = 0;
  uint32_t prevClose = 0;
  uint32_t prevSettlement = 0;
  uint32_t extra = 0;
  uint8_t precision = 0;
  uint32_t count = 0;

  bool operator==(const KLineFileHeader&) const = default;
};
static_assert(sizeof(KLineFileHeader::market) + sizeof(KLineFileHeader::period) + sizeof(KLineFileHeader::code) +
                  7 * sizeof(uint32_t) + sizeof(KLineFileHeader::precision) + sizeof(KLineFileHeader::count) ==
              69);

// An instrument with a K-line period, ordered market, code, then period, so all periods of a code lie
// together.
struct CodePeriod {
  uint16_t market = 0;
  int32_t period = 0;
  std::string code;

  CodePeriod() = default;
  CodePeriod(uint16_t m, int32_t p, std::string c) : market(m), period(p), code(std::move(c)) {}
  bool operator==(const CodePeriod& o) const { return market == o.market && period == o.period && code == o.code; }
  bool operator<(const CodePeriod& o) const {
    return std::tie(market, code, period) < std::tie(o.market, o.code, o.period);
  }
};

namespace kline {

inline constexpr uint32_t kFileMagic = 0x2A2B3CD7u;
inline constexpr size_t kBarBytes = 96;
inline constexpr size_t kHeaderBytes = 69;
inline constexpr size_t kHeaderOffset = 4;
inline constexpr size_t kBarsOffset = kHeaderOffset + kHeaderBytes;  // 73
inline constexpr size_t kFixedFileBytes = kBarsOffset + 4;            // 77: both magics and the header
// Files claiming more bars are refused rather than allocated (day bars of a century are ~25,000).
inline constexpr uint32_t kMaxFileBars = 1'000'000;

void EncodeBar(const tagQuoteKLine& bar, uint8_t* out);
tagQuoteKLine DecodeBar(const uint8_t* in);
void EncodeHeader(const KLineFileHeader& header, uint8_t* out);
KLineFileHeader DecodeHeader(const uint8_t* in);

// The whole file: magic, header, bars, magic.
std::string EncodeFile(const KLineFileHeader& header, const std::vector<tagQuoteKLine>& bars);
enum class ParseResult { kOk, kShort, kBadMagic, kBadSize };
// Parses a file image. The header is filled whenever the leading magic matches (even when the size is
// then refused); the bars only on kOk. The trailing magic is not checked.
ParseResult ParseFile(const uint8_t* data, size_t size, KLineFileHeader& header, std::vector<tagQuoteKLine>& bars);

}  // namespace kline
