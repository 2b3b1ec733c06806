// Wire layouts of the tick-detail requests 901/518, 8115 and 8544 and of their answers 515/518/901, 8115
// and 8544. Builders return whole packets; parsers check every count and length against the bytes that
// follow and hand back nothing for a body that does not fit.
//
// Thread affinity: none (pure functions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace code_detail {

constexpr size_t kDomesticTickSize = 14;  // DetailRecord of answers 515/518/901
constexpr size_t k8115RecordSize = 42;
constexpr size_t k8544RecordSize = 38;

// 901 or 518: market, code (23-byte field), mode and a parameter.
std::vector<uint8_t> Build901(uint16_t packetType, uint32_t window, int32_t requestId, const MarketCode& code,
                              uint8_t mode, int32_t parameter);

struct Record8115 {
  int32_t first = 1;  // the registry's request id, or 1
  MarketCode code;
  int32_t tradeDate = 0;
  uint8_t incremental = 0;
  int32_t startDate = 0;
  int32_t startTime = 0;
  int32_t count = 0;
};
std::vector<uint8_t> Build8115(uint32_t window, int32_t requestId, uint8_t subscribe,
                               const std::vector<Record8115>& records);

struct Record8544 {
  int32_t owner = 0;
  MarketCode code;
  uint8_t startFlag = 0;
  int64_t startOrCount = 0;
  int32_t count = 0;
};
std::vector<uint8_t> Build8544(uint32_t window, int32_t requestId, uint8_t flag,
                               const std::vector<Record8544>& records);

// Answers 515/518/901: market, code, int32 n and n 14-byte records (pointing into the body). A count of 0
// or less is a valid answer without ticks.
struct DomesticTicks {
  uint8_t market = 0;
  std::string code;
  int32_t count = 0;
  const uint8_t* records = nullptr;
};
bool Parse515(const char* body, int32_t length, DomesticTicks& out);

// One record of answers 8115 and 8544: packed ticks of one code.
struct PackedTicks {
  uint8_t market = 0;
  std::string code;
  int32_t tradeDate = 0;
  int32_t firstIndex = 0;
  const char* data = nullptr;
  int32_t length = 0;
};
// `with8544Byte`: the 8544 record has one unread byte after the trading date.
bool ParsePackedTicks(const char* body, int32_t length, bool with8544Byte, std::vector<PackedTicks>& out);

}  // namespace code_detail
