// Wire layouts of the info-server data ("MQ" packets): the request packet 4180/4190/4200 and the answer
// bodies 4170/4180/4190/4200 with the payloads of each sub-type. Builders return whole packets; parsers
// read through bounded readers and hand back views into the body only when every count and length fits
// the bytes that follow (the answer's own length included).
//
// Thread affinity: none (pure functions).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace mine {

constexpr size_t kRequestPayloadOffset = 73;
constexpr size_t kQueueNameSize = 32;
constexpr size_t kAnswerPayloadOffset = 27;
constexpr int32_t kAnswerLengthBias = 19;  // the answer's length field counts 19 bytes before the payload

// Record sizes of the stores the answers feed.
constexpr size_t kCQCXStockRecordSize = 70;
constexpr size_t kCQCXFundRecordSize = 108;
constexpr size_t kFinancialHSRecordSize = 349;
constexpr size_t kFinancialSBRecordSize = 137;
constexpr size_t kDerurirInfoRecordSize = 97;
// The news-list fields checked on its first record reach up to this offset.
constexpr size_t kNewsRecordCheckedSize = 124;

// Sub-types of the answers.
enum SubType : int32_t {
  kSubPlates = 4,
  kSubCQCXTotals = 10,
  kSubDerurirInfo = 17,
  kSubNewsList = 54,
  kSubNewsDigest = 55,
  kSubCQCXStock = 85,
  kSubCQCXFund = 87,
  kSubFinancialCode = 89,
  kSubFinancialHS = 91,
  kSubFinancialSB = 93,
};

// One request: header (window at 6; at 10 the window again for 4190 and 4200, else 0), kind, queue name
// (at most 31 bytes, zero-terminated), the three sizes, sub-type, the three flag fields (1, 1, 10 for 4190)
// and the payload.
std::vector<uint8_t> BuildRequest(uint16_t packetType, uint32_t window, int32_t kind, const std::string& queue,
                                  int32_t subType, const std::vector<uint8_t>& payload);

// The little-endian payload of a request under construction.
class Payload {
 public:
  Payload& U8(uint8_t v);
  Payload& U16(uint16_t v);
  Payload& I32(int32_t v);
  Payload& U64(uint64_t v);
  // A 16-byte code field holding at most 15 bytes and its terminator.
  Payload& Code(const std::string& code);
  // "list": a uint8 count, then the field numbers (at most 255).
  Payload& List(const std::vector<uint8_t>& fields);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The common frame of an answer; `payload` points into the body.
struct Answer {
  int32_t length = 0;  // the length field (payload + 19)
  int32_t subType = 0;
  int16_t marker = 0;  // 2 first piece of a full refresh, 0 more pieces follow
  const uint8_t* body = nullptr;
  size_t bodySize = 0;
  const uint8_t* payload = nullptr;
  size_t payloadSize = 0;
};
// False for a null body, a length field below 19, or a payload that runs past the body.
bool ParseAnswer(const char* body, int32_t bodyLength, Answer& out);

// Fixed records inside a payload.
struct Records {
  const uint8_t* first = nullptr;
  int32_t count = 0;
  size_t size = 0;
  const uint8_t* at(size_t i) const { return first + i * size; }
};

// 10: int32 count (> 0), then the records.
bool ParseCQCXTotals(const Answer& a, Records& out);
// 85 and 87: code[16], market, list, int32 count (> 0), records.
struct CodeRecords {
  MarketCode code;
  std::vector<uint8_t> fields;
  Records records;
};
bool ParseCQCXCode(const Answer& a, size_t recordSize, CodeRecords& out);
// 89: code[16], market, flag (not 0), list, one 349-byte record.
struct FinancialOfCode {
  MarketCode code;
  uint8_t flag = 0;
  std::vector<uint8_t> fields;
  std::array<uint8_t, kFinancialHSRecordSize> record{};
};
bool ParseFinancialCode(const Answer& a, FinancialOfCode& out);
// 91 and 93: list, int32 count (> 0), records.
bool ParseFinancialTables(const Answer& a, size_t recordSize, std::vector<uint8_t>& fields, Records& out);

// 54 and 55: int32 value at body offset 27, count (> 0) at 31, records from 36 to the payload's end.
struct NewsItems {
  int32_t value = 0;
  int32_t count = 0;
  const uint8_t* records = nullptr;
  size_t bytes = 0;
};
bool ParseNewsItems(const Answer& a, NewsItems& out);
// 54 adds the checks of its first record: a positive id, dates between 20000000 and 21000000 at 108 and
// 116, a time not above 239999999 at 112 and below 240000 at 120.
bool ParseNewsList(const Answer& a, NewsItems& out);

// 4190: market at body offset 28, kind at 27, count at 46, records of 97 bytes from 50. `records` is
// empty when the sub-type is not 17 or the count is 0.
struct DerurirInfo {
  int32_t subType = 0;
  uint8_t market = 0;
  uint8_t kind = 0;
  Records records;
};
bool ParseDerurirInfo(const char* body, int32_t bodyLength, DerurirInfo& out);

// Encoders of answer bodies (the scripted peer, the tests and the fuzz seeds): the frame around a payload.
std::vector<uint8_t> EncodeAnswer(int32_t subType, int16_t marker, const std::vector<uint8_t>& payload);

}  // namespace mine
