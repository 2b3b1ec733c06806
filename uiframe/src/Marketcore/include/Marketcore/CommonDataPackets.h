// Wire layouts of the common-data requests 745 and 734 and of the answers 745, 734 and the push 786.
// Builders return whole packets (header included); parsers read through one bounded reader and hand back
// nothing when the body does not hold what it announces.
//
// Thread affinity: none (pure functions).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace common_data {

// The common data of a stock-market code, stored exactly as received (StockInfo::commonData745).
constexpr size_t kCommonDataSize = 77;
using CommonData745 = std::array<uint8_t, kCommonDataSize>;

constexpr size_t k745RequestSize = 36;
constexpr size_t k734RequestSize = 31;
constexpr size_t kMaxRequestCode = 15;

// Request 745; empty when refused (market other than 0 or 1, code empty or longer than 15 characters, or
// a code the packed form cannot hold).
std::vector<uint8_t> Build745(uint32_t window, int32_t container, const MarketCode& code, int32_t value,
                              signed char flag);
// Request 734: the code is cut to 15 characters; the tag travels in the send record, not in the packet.
std::vector<uint8_t> Build734(uint32_t window, int32_t container, const char* code, uint8_t market);

struct Answer745 {
  MarketCode code;
  bool hasRecord = false;  // false: fewer than 77 bytes followed the head
  CommonData745 record{};
};
// False when the body is 16 bytes or shorter or its head (market, code, two skipped values) does not fit.
bool Parse745(const char* body, int32_t length, Answer745& out);

struct Push786 {
  int32_t number = 0;  // the packed code
  uint32_t mask = 0;
  CommonData745 record{};  // the present fields at their places, the rest zero
};
// False when the head does not fit or a field the mask announces runs past the body.
bool Parse786(const char* body, int32_t length, Push786& out);
// Width and place in CommonData745 of the field of each mask bit 0 to 11.
struct MaskField {
  uint8_t width;
  uint8_t place;
};
inline constexpr MaskField k786Fields[12] = {{4, 0},  {1, 4},  {8, 5},  {8, 13}, {8, 21}, {8, 29},
                                             {8, 37}, {8, 45}, {4, 53}, {8, 57}, {4, 65}, {8, 69}};

struct Answer734 {
  MarketCode code;
  float valueA = 0;
  float valueB = 0;
  int16_t textLength = 0;
  char first = 0, second = 0;  // read only when textLength is at least 2
};
// False when the body does not hold the fixed part, or announces two characters it does not carry.
bool Parse734(const char* body, int32_t length, Answer734& out);
// "P0" or "P1" in the text marks the stock (StockInfo::flag734).
bool Has734Mark(const Answer734& a);

}  // namespace common_data
