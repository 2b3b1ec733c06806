#pragma once
// Record coders behind the message entry points (internal).
#include <deque>
#include <vector>

#include "BitStream.h"
#include "ZdxRecords.h"

namespace domestic_derurir {

using multicommon::CBitStream;
using multicommon::COutputBitStream;

// No single list decodes to more records than this.
inline constexpr size_t kMaxListRecords = size_t(1) << 20;

// Results: 0 done, -2 short read or unwritable value, -5 wrong end byte.
int CompressDayBars(COutputBitStream& s, const BaseRtMin* bars, uint32_t count, uint16_t ver);
int UncompressDayBars(CBitStream& s, std::vector<BaseRtMin>& out, uint16_t ver);
int CompressMinuteBars(COutputBitStream& s, const BaseRtMin* bars, uint16_t count, uint16_t ver);
int UncompressMinuteBars(CBitStream& s, std::vector<BaseRtMin>& out, uint16_t ver);

int CompressTicks(COutputBitStream& s, const CStdCacheMx* ticks, uint32_t count, uint32_t verMode);
int CompressTickRange(COutputBitStream& s, const std::deque<CStdCacheMx>& ticks, uint32_t first, uint32_t count,
                      uint32_t verMode);
int UncompressTicks(CBitStream& s, std::vector<CStdCacheMx>& out, uint32_t verMode);


// Snapshot bodies; `levels` 5 codes the five-level book (CStdCacheQt), 10
// the ten-level one (CStdCacheQtS). Readers of the difference form write
// into a record that already holds the base's content.
void WriteQuoteFull(COutputBitStream& s, const CStdCacheQt& r, int levels, uint16_t v);
void WriteQuoteDiff(COutputBitStream& s, const CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
void ReadQuoteFull(CBitStream& s, CStdCacheQt& r, int levels, uint16_t v);
void ReadQuoteDiff(CBitStream& s, CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
void WriteBookFull(COutputBitStream& s, const CStdCacheQt& r, int levels, uint16_t v);
void ReadBookFull(CBitStream& s, CStdCacheQt& r, int levels, uint16_t v);
void WriteBookDiff(COutputBitStream& s, const CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
void ReadBookDiff(CBitStream& s, CStdCacheQt& r, const CStdCacheQt& b, int levels, uint16_t v);
// Form bit, body and (from 163) the per-level tail. A difference without a
// base throws kShortRead.
int CompressQtSBody(COutputBitStream& s, const CStdCacheQtS& r, const CStdCacheQtS* base, uint16_t v);
int UncompressQtSBody(CBitStream& s, CStdCacheQtS& r, const CStdCacheQtS* base, uint16_t v);
// Extension field block after a snapshot stream (versions above 506).
template <class Rec>
void WriteExtensionFields(multicommon::OutputBuffer& out, const Rec& r, const Rec* base, uint16_t v);
void ReadExtensionFields(multicommon::CPackBuffer& in, CStdCacheQt& r);
void WriteExtField(multicommon::OutputBuffer& out, uint16_t id, const CStdCacheQt& r);
void ReadExtField(multicommon::CPackBuffer& in, uint16_t id, CStdCacheQt& r);

} // namespace domestic_derurir
