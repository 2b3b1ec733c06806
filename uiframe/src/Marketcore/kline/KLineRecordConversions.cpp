// Conversions of decoded K-line records into bars.
#include "Marketcore/KLineRecordConversions.h"

#include <cmath>
#include <limits>

#include "ListCompressIf.h"

namespace {

uint32_t Word(const uint8_t* record, int index) {
  const uint8_t* p = record + 4 * index;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Words(const uint8_t* record, int low) {
  return static_cast<uint64_t>(Word(record, low)) | static_cast<uint64_t>(Word(record, low + 1)) << 32;
}

float Price(uint32_t word) { return static_cast<float>(word); }

// A tenth of the word, or the fallback when the word is 0.
float TenthOr(uint32_t word, float fallback) { return word != 0 ? static_cast<float>(word / 10.0) : fallback; }

// A double amount as an unsigned 64-bit integer: NaN and negatives give 0, values past the range saturate
// (a plain conversion of those is undefined).
uint64_t AmountOf(double value) {
  if (!(value > 0)) return 0;
  if (value >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}

}  // namespace

uint64_t ToFullTime(uint64_t v) {
  if (v < 100000000ull) return v * 1000000 + 180000;
  if (v <= 9999999999ull) return (v + 200000000000ull) * 100;
  if (v <= 999999999999ull) return v + 20000000000000ull;
  return v;
}

tagQuoteKLine BarFromKLineRec(const SRawKLineRec& r) {
  tagQuoteKLine bar;
  bar.date = static_cast<int32_t>(r.m_nStamp);
  bar.stamp = ToFullTime(r.m_nStamp);
  bar.open = static_cast<float>(r.m_dOpen);
  bar.high = static_cast<float>(r.m_dHigh);
  bar.low = static_cast<float>(r.m_dLow);
  bar.close = static_cast<float>(r.m_dClose);
  bar.settlement = static_cast<float>(r.m_dClose);
  bar.average = static_cast<float>(r.m_dExtra);
  bar.volume = static_cast<uint64_t>(r.m_nQuantity1);
  bar.amount = AmountOf(r.m_dQuantity2);
  bar.extraOpenInterest = static_cast<int64_t>(static_cast<uint32_t>(r.m_nQuantity3));  // 32 bits, 76 stays 0
  bar.extraQuantity = static_cast<uint64_t>(r.m_nQuantity4);
  bar.reserved = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r.m_nQuantity6)));
  return bar;
}

void BarsFromKLineRecs(std::vector<tagQuoteKLine>& out, const SRawGroup& group) {
  if (group.m_nCount <= 0 || group.m_pRecords == nullptr) return;
  const auto* records = static_cast<const SRawKLineRec*>(group.m_pRecords);
  out.resize(static_cast<size_t>(group.m_nCount));
  for (size_t i = 0; i < out.size(); ++i) out[i] = BarFromKLineRec(records[i]);
}

tagQuoteKLine BarFromMultiRecA(const uint8_t* w) {
  tagQuoteKLine bar;
  bar.date = static_cast<int32_t>(Word(w, 0));
  bar.stamp = ToFullTime(Word(w, 0));
  bar.firstDate = bar.date;
  bar.open = Price(Word(w, 1));
  bar.high = Price(Word(w, 2));
  bar.low = Price(Word(w, 3));
  bar.close = Price(Word(w, 4));
  bar.average = Price(Word(w, 5));
  bar.volume = Words(w, 6);
  bar.amount = Words(w, 8);
  bar.extraOpenInterest = Word(w, 10);
  bar.extraQuantity = Words(w, 12);
  bar.openInterest = Words(w, 14);
  bar.settlement = TenthOr(Word(w, 18), bar.close);
  return bar;
}

tagQuoteKLine BarFromMultiRecB(const uint8_t* w) {
  tagQuoteKLine bar;
  bar.date = static_cast<int32_t>(Word(w, 0));
  const uint64_t fine = Words(w, 1);
  bar.stamp = ToFullTime(fine != 0 ? fine : Word(w, 0));
  bar.open = Price(Word(w, 3));
  bar.high = Price(Word(w, 4));
  bar.low = Price(Word(w, 5));
  bar.close = Price(Word(w, 6));
  bar.average = Price(Word(w, 7));
  bar.volume = Words(w, 8);
  bar.amount = Words(w, 10);
  bar.extraOpenInterest = Word(w, 12);
  bar.extraQuantity = Words(w, 14);
  bar.openInterest = Words(w, 16);
  bar.settlement = TenthOr(Word(w, 20), bar.close);
  bar.prevClose = Price(Word(w, 22));
  return bar;
}
