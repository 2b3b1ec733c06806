#pragma once
// Decoded records to the output records the caller reads (internal).
#include <cmath>
#include <limits>

#include "KeyedCoders.h"
#include "ListCompressIf.h"
#include "Series.h"

namespace vrq {

// 10000 for the keys of markets 10 and 12 (bit 31 set, bit 29 clear), else 1000.
inline double PriceScale(uint32_t key) {
    return (key & 0x80000000u) && !(key & 0x20000000u) ? 10000.0 : 1000.0;
}
inline float Price(uint32_t v, double scale) { return float(double(v) / scale); }
inline int64_t Big(uint32_t raw) { return CBigInt::Decode(raw); }

// Float to unsigned 64-bit, saturating: negative and NaN give 0.
inline uint64_t SaturateU64(double d) {
    if (!(d > 0)) return 0;
    if (d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return uint64_t(d);
}
// Float to signed 64-bit, saturating; NaN gives 0.
inline int64_t SaturateI64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(d);
}
// The compact value passed through a 32-bit float (only 24 bits survive).
inline uint64_t BigThroughFloat(uint32_t raw, double divisor = 1.0) {
    const float f = float(double(Big(raw)));
    return SaturateU64(double(f) / divisor);
}
inline float SignedOver(int32_t v, float n) { return float(v) / n; }

void Convert(const StockQtItem& in, SRawStockQtRec& out);
void Convert(const BlockQtItem& in, SRawBlockQtRec& out);
void Convert(const KeyedItem19& in, SRawTurnoverRec& out);
void Convert(const KeyedItem18& in, SRawPriceRec& out);
void Convert(const KeyedItem16& in, SRawChangeRec& out);
void Convert(const KeyedItem15& in, SRawRatioRec& out);
void Convert(const KeyedItem14& in, SRawVolumeSplitRec& out);
void Convert(const KeyedItem13& in, SRawStatsRec& out);

void Convert(const MinuteBarItem& in, double scale, SRawKLineRec& out);
void Convert(const FundFlowItem& in, SRawFlowRec& out);
void Convert(const DayKlineItem& in, uint8_t market, uint8_t type, SRawBarRec& out);

} // namespace vrq
