// Input of the subscription-answer fuzz target: byte 0 picks the packet family (link and packet type),
// byte 1 the answer id, the rest is the body. Both picks are taken modulo their tables.
#pragma once

#include <cstdint>

namespace subfuzz {

struct Family {
  int serverType;
  int packetType;
};
constexpr Family kFamilies[] = {{4, 901}, {4, 515}, {8, 8115}, {5, 8115}, {8, 8544}, {11, 8544}, {4, 725},
                                {4, 737}, {4, 791}, {4, 812}, {8, 8111}, {11, 8111}, {5, 8111}};
constexpr int kFamilyCount = sizeof kFamilies / sizeof kFamilies[0];

constexpr uint8_t FamilyIndex(int serverType, int packetType) {
  for (uint8_t i = 0; i < kFamilyCount; ++i)
    if (kFamilies[i].serverType == serverType && kFamilies[i].packetType == packetType) return i;
  return 0;
}

}  // namespace subfuzz
