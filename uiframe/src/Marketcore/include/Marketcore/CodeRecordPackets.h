// Wire layouts of the quote-record and snapshot subscriptions: the requests 8111, 725, 812 and 791 and
// the answer bodies 725, 737, 812, 791 and 8111. Builders return whole packets (header included); a set
// larger than a packet can carry is split into several packets. Parsers read the whole body through a
// bounded reader first and hand back nothing when any count or length does not fit the bytes that follow.
//
// Thread affinity: none (pure functions).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

namespace code_record {

constexpr size_t kOptionRecordSize = 226;   // answer 725
constexpr size_t kQuoteRecordSize = 210;    // answer 737
constexpr size_t kIndexFutRecordSize = 178; // answer 812
constexpr size_t kBitRecordSize = 787;      // answer 791, decoded
constexpr size_t k8111RecordSize = 25;
constexpr size_t kMaxCodesPerByteCount = 255;  // 725, 812, 791 carry their count in one byte
constexpr size_t kMaxPacketSize = 0xFFFF;      // the send record's length is 16 bits

// The request-id field of every request: 0 for a code set, 1 for a snapshot.
constexpr int32_t kSetTraffic = 0;
constexpr int32_t kSnapshotTraffic = 1;

// Code-set request 8111: every code of `codes` (split into packets that fit kMaxPacketSize). An empty
// set still gives one packet (its flag byte 0), so the server drops what it pushed before.
std::vector<std::vector<uint8_t>> Build8111Set(uint32_t window, const std::vector<MarketCode>& codes);
// Snapshot request 8111 for one code: the snapshot id rides in the header's window field.
std::vector<uint8_t> BuildSnapshot8111(int32_t snapshotId, const MarketCode& code, uint8_t subscribe);
// 725 or 812 over packed code numbers; `flag` is 1 for a set, the subscribe flag for a snapshot.
std::vector<std::vector<uint8_t>> Build725(uint16_t packetType, uint32_t window, int32_t requestId, uint8_t flag,
                                           const std::vector<int32_t>& numbers);
std::vector<std::vector<uint8_t>> Build791(uint32_t window, int32_t requestId, uint8_t flag,
                                           const std::vector<int32_t>& numbers);
// The packed numbers of `codes` in order; codes that cannot be packed (-1) are left out.
std::vector<int32_t> PackCodeNumbers(const std::vector<MarketCode>& codes);

// Answers 725, 737, 812: one count byte, then that many fixed records; the body must hold exactly them.
// Points into the body; empty when the body does not fit.
struct FixedRecords {
  const uint8_t* first = nullptr;
  size_t count = 0;
  size_t size = 0;
  const uint8_t* at(size_t i) const { return first + i * size; }
};
bool ParseFixedRecords(const char* body, int32_t length, size_t recordSize, FixedRecords& out);

// Answer 791: the field-masked records expanded into zeroed 787-byte records.
using BitRecord = std::array<uint8_t, kBitRecordSize>;
bool Parse791(const char* body, int32_t length, std::vector<BitRecord>& out);
// Market (place 0) and code (place 5, cut at 16 bytes) of an expanded 791 record.
MarketCode BitRecordCode(const BitRecord& r);

// Answer 8111: {market; code[16]; int32 L; L bytes}. Points into the body.
struct Packed8111 {
  uint8_t market = 0;
  std::string code;
  const char* data = nullptr;
  int32_t length = 0;
};
bool Parse8111(const char* body, int32_t length, std::vector<Packed8111>& out);

// A NUL-padded code field that may lack its terminator.
std::string CodeField(const void* field, size_t width);

}  // namespace code_record
