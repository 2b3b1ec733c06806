// Bars from the other record layouts K-line answers arrive in: the list codec's K-line records (answers
// 1015 and 3020), the multi-field decoders' 80- and 92-byte K-line records (8103, 8104, 8542) and the
// 80-byte records of answers 1061 and 1115. No price is scaled: each value is copied in its record's unit.
//
// Thread affinity: any thread (pure functions).
#pragma once

#include <cstdint>
#include <vector>

#include "Marketcore/QuoteKLine.h"

struct SRawKLineRec;
struct SRawGroup;

// The full time yyyymmddHHMMSS of a date (day at 18:00:00), yymmddHHMM, yymmddHHMMSS or full value.
uint64_t ToFullTime(uint64_t value);

tagQuoteKLine BarFromKLineRec(const SRawKLineRec& record);
// Resizes `out` to the group's record count and converts each record; a group without records (count 0
// or less, or no record array) leaves `out` as it was.
void BarsFromKLineRecs(std::vector<tagQuoteKLine>& out, const SRawGroup& group);
// An 80-byte record of twenty little-endian 32-bit words.
tagQuoteKLine BarFromMultiRecA(const uint8_t* record80);
// A 92-byte record of twenty-three little-endian 32-bit words.
tagQuoteKLine BarFromMultiRecB(const uint8_t* record92);
