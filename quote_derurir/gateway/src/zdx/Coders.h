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


} // namespace domestic_derurir
