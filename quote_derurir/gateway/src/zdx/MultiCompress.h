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

    // Sector quotes: single records always full, lists as for snapshots.
    static bool Compress(const CStdCacheBlockQt& r, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheBlockQt* recs, int32_t count, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheBlockQt* recs, const CStdCacheBlockQt* bases, const std::vector<int>& index,
                         OutputBuffer& out, uint16_t ver);
    // Sector overviews: the array form always writes the version-1 layout;
    // versions 2 to 160 write and read nothing.
    static bool Compress(const CStdCacheBlockOverView* recs, int32_t count, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheBlockOverView* recs, const CStdCacheBlockOverView* bases,
                         const std::vector<int>& index, OutputBuffer& out, uint16_t ver);

    // Extended quote, auction and volatility records: flag byte 0 with a
    // base, 1 without.
    static bool Compress(const CStdCacheQtEx& r, const CStdCacheQtEx* base, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheCAS& r, const CStdCacheCAS* base, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheVCM& r, const CStdCacheVCM* base, OutputBuffer& out, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheQtEx& r, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheCAS& r, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheVCM& r, uint16_t ver);

    // Order queue: a list message of one record (fixed layout below 163).
    static bool Compress(const CStdCacheBrokerQueue& r, const CStdCacheBrokerQueue* base, OutputBuffer& out,
                         uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheBrokerQueue& r, uint16_t ver);
    // Broker trace: with a base only the form bit 0 travels.
    static bool Compress(const CStdCacheBrokerTrace& r, const CStdCacheBrokerTrace* base, OutputBuffer& out,
                         uint16_t ver);
    static bool Compress(const CStdCacheBrokerTrace& r, OutputBuffer& out, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheBrokerTrace& r, uint16_t ver);

    // Fund flow and turnover (nothing at version 160 or below: Compress
    // appends nothing, Uncompress returns true untouched).
    static bool Compress(const CStdCacheDayFF& r, const CStdCacheDayFF* base, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheMarketTurnover& r, const CStdCacheMarketTurnover* base, OutputBuffer& out,
                         uint16_t ver);
    static bool Compress(const CStdCacheMinuteFF* recs, int32_t count, OutputBuffer& out, uint16_t ver);
    static bool Compress(const CStdCacheFFTrend* recs, int32_t count, OutputBuffer& out, uint16_t ver);
    static bool Compress(const std::vector<MultiStockMinuteFundFlow>& list, OutputBuffer& out, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheDayFF& r, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, CStdCacheMarketTurnover& r, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<CStdCacheMinuteFF>& list, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<CStdCacheFFTrend>& list, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<MultiStockMinuteFundFlow>& list, uint16_t ver);

    static bool Uncompress(const char* data, int32_t len, CStdCacheBlockQt& r, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<CStdCacheBlockQt>& list, std::vector<int>& index,
                           bool& isFull, uint16_t ver);
    static bool Uncompress(const char* data, int32_t len, std::vector<CStdCacheBlockOverView>& list,
                           std::vector<int>& index, bool& isFull, uint16_t ver);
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
