// Input of the quote-answer fuzz target: byte 0 picks the link, bytes 1-2 the packet type (both taken
// modulo their tables), the rest is the answer body.
#pragma once

#include <cstdint>

namespace quotefuzz {

constexpr int kLinks[] = {4, 5, 6, 7, 8, 10, 11, 14};
constexpr int kPackets[] = {3, 321, 738, 778, 8001, 8148, 1006, 2501, 8533, 8534, 8535, 4100, 8108, 8109, 8130, 102, 188};

constexpr uint8_t LinkIndex(int link) {
  for (uint8_t i = 0; i < sizeof kLinks / sizeof kLinks[0]; ++i)
    if (kLinks[i] == link) return i;
  return 0;
}
constexpr uint16_t PacketIndex(int packet) {
  for (uint16_t i = 0; i < sizeof kPackets / sizeof kPackets[0]; ++i)
    if (kPackets[i] == packet) return i;
  return 0;
}

}  // namespace quotefuzz
