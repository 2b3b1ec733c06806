// Readers of the requests the demo server serves (8110, 8111, 8544, 720/724/793, the K-line requests 1065,
// 1072, 8542, 8104, 8103 and 1061), as pure functions over
// the request body: every read is bounded, a body cut short gives nothing, code fields without a zero are
// cut at 16 bytes, and counts are capped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DemoMarket.h"

namespace qpeer {

inline constexpr uint32_t kDemoMaxCodes = 4096;

struct ListRequest {
  uint8_t push = 0;
  int32_t id = 0;
  uint8_t kind = 0;
  std::string payload;  // the bytes after the kind
};
std::optional<ListRequest> ParseListRequest(const std::string& body);

// The contracts a list request names: a market (kind 0), codes (1), a block (2: the main contracts),
// varieties (4), the main (10) or night-trading main (13) contracts of a market group. Sorted, no repeats;
// nothing for other kinds. `market` is the byte the answer carries. Nothing when the payload is cut short.
struct ListContracts {
  std::vector<int> members;
  uint8_t market = 0;
  std::string block;
};
std::optional<ListContracts> ContractsOfList(const DemoMarket& m, uint8_t kind, const std::string& payload);

struct CodeRecord {
  int32_t id = 0;
  uint8_t market = 0;
  std::string code;
};
struct CodeRequest {
  uint8_t flag = 0;
  std::vector<CodeRecord> codes;
};
// 8111: flag, 1, count, 25-byte records {id, 1, market, code}.
std::optional<CodeRequest> ParseCodeRequest(const std::string& body);

struct TickCode {
  uint8_t market = 0;
  std::string code;
  uint8_t startFlag = 0;
  int64_t startOrCount = 0;
};
struct TickRequest {
  uint8_t flag = 0;
  std::vector<TickCode> codes;
};
// 8544: flag, 1, count, 38-byte records {owner, 1, market, code, start flag, int64, count}.
std::optional<TickRequest> ParseTickRequest(const std::string& body);

// 720, 724, 793: non-empty flag, count, code numbers.
std::optional<std::vector<uint32_t>> ParseCodeSetRequest(const std::string& body);

// 1065 and 1072: record kind, 1, 1, 0, period, end-time kind, start, end, count, market, 16, code.
struct KLineRequest {
  uint16_t recordKind = 0;
  uint8_t period = 0;
  uint8_t endKind = 0;
  uint32_t start = 0, end = 0;
  int32_t count = 0;
  uint16_t market = 0;
  std::string code;
};
std::optional<KLineRequest> ParseKLineRequest(const std::string& body);

// 8542: flag, 1, 1, subscriber, count, 31-byte keys {market, code, today period type, has-reference,
// uint64 reference time or bars wanted, bar number}.
struct TodayBarsKey {
  uint8_t market = 0;
  std::string code;
  uint8_t period = 0;
  uint8_t hasReference = 0;
  uint64_t reference = 0;
  uint32_t number = 0;
};
struct TodayBarsRequest {
  uint8_t flag = 0;
  uint32_t subscriber = 0;
  std::vector<TodayBarsKey> keys;
};
std::optional<TodayBarsRequest> ParseTodayBarsRequest(const std::string& body);

// 8104 (overseas link): flag, 1, 1, subscriber, count, 27-byte keys {market, code, series, 16-bit today
// period type, index of the newest bar held}. Like 8103, the count may name more keys than follow.
struct OverseasTodayKey {
  uint8_t market = 0;
  std::string code;
  int32_t series = 0;
  uint16_t period = 0;
  int32_t index = 0;
};
struct OverseasTodayRequest {
  uint8_t flag = 0;
  uint32_t subscriber = 0;
  std::vector<OverseasTodayKey> keys;
};
std::optional<OverseasTodayRequest> ParseOverseasTodayRequest(const std::string& body);

// 8103: flag, 1, 1, subscriber, count, 25-byte codes {market, code, series, index of the newest bar held}.
// The count may name more codes than follow (the terminal leaves out codes too long for the field): the
// codes that fit are read.
struct MinuteLineCode {
  uint8_t market = 0;
  std::string code;
  int32_t series = 0;
  int32_t index = 0;
};
struct MinuteLineRequest {
  uint8_t flag = 0;
  uint32_t subscriber = 0;
  std::vector<MinuteLineCode> codes;
};
std::optional<MinuteLineRequest> ParseMinuteLineRequest(const std::string& body);

// 1061: kind, flag, inner version, 0, date, day number, market, counted code (at most 64 bytes).
struct TrendRequest {
  uint16_t kind = 0;
  uint8_t flag = 0;
  uint32_t date = 0;
  uint32_t day = 0;
  uint16_t market = 0;
  std::string code;
};
std::optional<TrendRequest> ParseTrendRequest(const std::string& body);

}  // namespace qpeer
