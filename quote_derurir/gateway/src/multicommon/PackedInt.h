#pragma once
// 64-bit numbers kept in 32 bits: a 3-bit exponent of 16 over a 29-bit
// two's-complement mantissa.
#include <cstdint>

namespace multicommon {

using PackedInt64 = uint32_t;

inline constexpr int64_t kPackedMinExact = -(int64_t(1) << 28);
inline constexpr int64_t kPackedMaxExact = (int64_t(1) << 28) - 1;

// Inline: the decoders pack and unpack every volume they read.
inline void PackInt64(PackedInt64& packed, int64_t v) {
    uint32_t e = 0;
    while ((v < kPackedMinExact || v > kPackedMaxExact) && e < 7) {
        int64_t r = v % 16;
        v /= 16;
        if (r >= 8) ++v;
        else if (r <= -8) --v;
        ++e;
    }
    packed = (e << 29) | (static_cast<uint32_t>(v) & 0x1FFFFFFFu);
}
inline PackedInt64 PackInt64(int64_t value) {
    PackedInt64 p;
    PackInt64(p, value);
    return p;
}
inline int64_t UnpackInt64(PackedInt64 packed) {
    uint32_t e = packed >> 29;
    int64_t m = static_cast<int32_t>(packed << 3) >> 3;
    // Multiply rather than shift: the mantissa may be negative.
    for (uint32_t i = 0; i < e; ++i) m *= 16;
    return m;
}
inline bool PackedEquals(PackedInt64 a, PackedInt64 b) { return UnpackInt64(a) == UnpackInt64(b); }

// HHMMSS <-> seconds of the day; out-of-range arguments give 0.
uint32_t HhmmssToSeconds(uint32_t hhmmss);
uint32_t SecondsToHhmmss(uint32_t seconds);
// Seconds from one HHMMSS time to a later one; 0 when `to` is earlier.
int SecondsBetween(uint32_t from, uint32_t to);
// HHMMSS plus seconds; the hour is not wrapped at 24.
uint32_t AddSeconds(uint32_t time, uint32_t seconds);

} // namespace multicommon
