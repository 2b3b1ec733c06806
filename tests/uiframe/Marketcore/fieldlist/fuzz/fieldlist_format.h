// Input of the field-list fuzz target: a run of answers, each a selector byte (low 3 bits: the packet of
// kPackets; high 5 bits: the answer id as an offset from the first send tag, so recorded requests are
// found), a uint16 body length and the body.
#pragma once

#include <cstdint>
#include <vector>

namespace fieldlistfuzz {

constexpr uint16_t kPackets[] = {8510, 8543, 8539, 8545, 8546, 8510, 8545, 8546};
constexpr int32_t kFirstTag = 1025;

inline void Append(std::vector<uint8_t>& out, uint8_t packetIndex, uint8_t tagOffset,
                   const std::vector<uint8_t>& body) {
  out.push_back(static_cast<uint8_t>((tagOffset << 3) | (packetIndex & 7)));
  out.push_back(static_cast<uint8_t>(body.size()));
  out.push_back(static_cast<uint8_t>(body.size() >> 8));
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace fieldlistfuzz
