#pragma once
// 64-bit numbers kept in 32 bits: a 3-bit exponent of 16 over a 29-bit
// two's-complement mantissa.
#include <cstdint>

namespace multicommon {

using PackedInt64 = uint32_t;

inline constexpr int64_t kPackedMinExact = -(int64_t(1) << 28);
inline constexpr int64_t kPackedMaxExact = (int64_t(1) << 28) - 1;

void PackInt64(PackedInt64& packed, int64_t value);
inline PackedInt64 PackInt64(int64_t value) {
    PackedInt64 p;
    PackInt64(p, value);
    return p;
}
int64_t UnpackInt64(PackedInt64 packed);
inline bool PackedEquals(PackedInt64 a, PackedInt64 b) { return UnpackInt64(a) == UnpackInt64(b); }

// HHMMSS <-> seconds of the day; out-of-range arguments give 0.
uint32_t HhmmssToSeconds(uint32_t hhmmss);
uint32_t SecondsToHhmmss(uint32_t seconds);
// Seconds from one HHMMSS time to a later one; 0 when `to` is earlier.
int SecondsBetween(uint32_t from, uint32_t to);
// HHMMSS plus seconds; the hour is not wrapped at 24.
uint32_t AddSeconds(uint32_t time, uint32_t seconds);

} // namespace multicommon
