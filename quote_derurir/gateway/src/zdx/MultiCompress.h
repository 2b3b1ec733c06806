#pragma once
// Packed message entry points. Compress appends one message to an output
// buffer and returns false (appending nothing) when a value does not fit its
// code. Uncompress returns false for any message it cannot decode; no
// exception leaves either.
#include <deque>
#include <vector>

#include "OutputBuffer.h"
#include "ZdxRecords.h"

namespace domestic_derurir {

using multicommon::OutputBuffer;

class ZDX_API CMultiCompress {
public:
    // Largest expansion of a packed list body that a receiver accepts.
    static constexpr uint32_t kMaxExpanded = 64u << 20;

    static bool Compress(const BaseRtMin* bars, int32_t count, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheMx* ticks, int32_t count, OutputBuffer& out, uint32_t verMode);
    static bool Compress(const std::deque<CStdCacheMx>& ticks, uint32_t first, uint32_t count, OutputBuffer& out,
                         uint32_t verMode);
    static bool Compress(const std::vector<SStockMultiMin>& list, OutputBuffer& out, uint16_t ver);
    static bool Compress(const std::vector<SStockMultiDayKLine>& list, OutputBuffer& out, uint16_t ver);

    // Snapshots: the base overloads write flag 1 (a null base gives a full
    // body); Uncompress takes the caller's record as the base.
    static bool Compress(const CStdCacheQt& r, const CStdCacheQt* base, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheQt& r, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheQtS& r, const CStdCacheQtS* base, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheQtS& r, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheQt* recs, int32_t count, OutputBuffer& out, uint16_t ver);
    // Records recs[i] for each i of `index`, against bases[i] when given.
    static bool Compress(const CStdCacheQt* recs, const CStdCacheQt* bases, const std::vector<int>& index,
                         OutputBuffer& out, uint16_t ver);

    static bool Uncompress(const char* data, int32_t len, CStdCacheQt& r, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheQtS& r, uint16_t ver);
    // Full list (isFull true) or updates of entries found by market and code.
    static bool Uncompress(const char* data, int32_t len, std::vector<CStdCacheQt>& list, std::vector<int>& index,
                           bool& isFull, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<BaseRtMin>& out, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<CStdCacheMx>& out, uint32_t verMode);
    static bool Uncompress(const char* data, int32_t len, std::vector<SStockMultiMin>& out, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<SStockMultiDayKLine>& out, uint16_t ver);
};

} // namespace domestic_derurir
