#pragma once
// Fuzz input: byte 0 picks the protocol version; then packets, each as a
// slot byte, a 16-bit little-endian length and the packet bytes.
#include <cstdint>

namespace zdxfuzz {
inline constexpr uint16_t kVersions[] = {1,   160, 161, 162, 163, 164, 500, 501, 502, 503, 504,
                                         505, 506, 507, 508, 509, 510, 511, 512, 513};
inline constexpr int kVersionCount = sizeof kVersions / sizeof kVersions[0];
} // namespace zdxfuzz
