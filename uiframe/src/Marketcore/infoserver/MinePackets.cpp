#include "Marketcore/MinePackets.h"

#include <algorithm>
#include <cstring>

#include "Marketcore/BufferReader.h"
#include "Marketcore/CodeRecordPackets.h"
#include "Marketcore/QuoteLink.h"

namespace mine {

namespace {

void PutLE(std::vector<uint8_t>& out, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t I32At(const uint8_t* p) {
  int32_t v = 0;
  BufferReader(p, 4).ReadInt32(v);
  return v;
}

BufferReader PayloadReader(const Answer& a) { return BufferReader(a.payload, a.payloadSize); }

bool ReadList(BufferReader& r, std::vector<uint8_t>& fields) {
  uint8_t n = 0;
  if (!r.ReadUInt8(n)) return false;
  fields.resize(n);
  return r.ReadBytes(fields.data(), n);
}

bool ReadCode(BufferReader& r, MarketCode& code) {
  char field[16];
  uint8_t market = 0;
  if (!r.ReadBytes(field, sizeof field) || !r.ReadUInt8(market)) return false;
  code = MarketCode(market, code_record::CodeField(field, sizeof field));
  return true;
}

// int32 count (> 0) and that many records, all within the reader.
bool ReadRecords(BufferReader& r, size_t recordSize, Records& out) {
  int32_t count = 0;
  if (!r.ReadInt32(count) || count < 1) return false;
  const uint8_t* first = r.Current();
  if (!r.Skip(static_cast<size_t>(count) * recordSize)) return false;
  out = Records{first, count, recordSize};
  return true;
}

bool InDateRange(int32_t d) { return d >= 20000000 && d <= 21000000; }

}  // namespace

Payload& Payload::U8(uint8_t v) {
  bytes_.push_back(v);
  return *this;
}
Payload& Payload::U16(uint16_t v) {
  PutLE(bytes_, v, 2);
  return *this;
}
Payload& Payload::I32(int32_t v) {
  PutLE(bytes_, static_cast<uint32_t>(v), 4);
  return *this;
}
Payload& Payload::U64(uint64_t v) {
  PutLE(bytes_, v, 8);
  return *this;
}
Payload& Payload::Code(const std::string& code) {
  const size_t n = std::min<size_t>(code.size(), 15);
  bytes_.insert(bytes_.end(), code.begin(), code.begin() + static_cast<std::ptrdiff_t>(n));
  bytes_.insert(bytes_.end(), 16 - n, 0);
  return *this;
}
Payload& Payload::List(const std::vector<uint8_t>& fields) {
  const size_t n = std::min<size_t>(fields.size(), 255);
  bytes_.push_back(static_cast<uint8_t>(n));
  bytes_.insert(bytes_.end(), fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(n));
  return *this;
}

std::vector<uint8_t> BuildRequest(uint16_t packetType, uint32_t window, int32_t kind, const std::string& queue,
                                  int32_t subType, const std::vector<uint8_t>& payload) {
  const bool derurir = packetType == 4190;
  const int32_t size = static_cast<int32_t>(kRequestPayloadOffset + payload.size());
  QuotePacketWriter w;
  w.I32(kind);
  w.FixedText(queue, kQueueNameSize, kQueueNameSize - 1);
  w.I32(size - 54);
  w.I32(0);
  w.I32(size - static_cast<int32_t>(kRequestPayloadOffset));
  w.I32(subType);
  w.U8(derurir ? 1 : 0);
  w.U16(derurir ? 1 : 0);
  w.I32(derurir ? 10 : 0);
  w.Bytes(payload.data(), payload.size());
  const bool windowTwice = derurir || packetType == 4200;
  return w.Finish(packetType, window, windowTwice ? static_cast<int32_t>(window) : 0);
}

bool ParseAnswer(const char* body, int32_t bodyLength, Answer& out) {
  if (!body || bodyLength < static_cast<int32_t>(kAnswerPayloadOffset)) return false;
  const auto* at = reinterpret_cast<const uint8_t*>(body);
  BufferReader r(at, static_cast<size_t>(bodyLength));
  Answer a;
  int16_t marker = 0;
  r.Skip(4);
  r.ReadInt32(a.length);
  r.Skip(8);
  r.ReadInt32(a.subType);
  r.Skip(1);
  r.ReadInt16(marker);
  if (r.Failed() || a.length < kAnswerLengthBias) return false;
  const size_t payload = static_cast<size_t>(a.length - kAnswerLengthBias);
  if (payload > static_cast<size_t>(bodyLength) - kAnswerPayloadOffset) return false;
  a.marker = marker;
  a.body = at;
  a.bodySize = static_cast<size_t>(bodyLength);
  a.payload = at + kAnswerPayloadOffset;
  a.payloadSize = payload;
  out = a;
  return true;
}

bool ParseCQCXTotals(const Answer& a, Records& out) {
  BufferReader r = PayloadReader(a);
  return ReadRecords(r, kCQCXStockRecordSize, out);
}

bool ParseCQCXCode(const Answer& a, size_t recordSize, CodeRecords& out) {
  BufferReader r = PayloadReader(a);
  CodeRecords c;
  if (!ReadCode(r, c.code) || !ReadList(r, c.fields) || !ReadRecords(r, recordSize, c.records)) return false;
  out = std::move(c);
  return true;
}

bool ParseFinancialCode(const Answer& a, FinancialOfCode& out) {
  BufferReader r = PayloadReader(a);
  FinancialOfCode f;
  if (!ReadCode(r, f.code) || !r.ReadUInt8(f.flag) || f.flag == 0 || !ReadList(r, f.fields) ||
      !r.ReadBytes(f.record.data(), f.record.size()))
    return false;
  out = std::move(f);
  return true;
}

bool ParseFinancialTables(const Answer& a, size_t recordSize, std::vector<uint8_t>& fields, Records& out) {
  BufferReader r = PayloadReader(a);
  std::vector<uint8_t> f;
  Records records;
  if (!ReadList(r, f) || !ReadRecords(r, recordSize, records)) return false;
  fields = std::move(f);
  out = records;
  return true;
}

bool ParseNewsItems(const Answer& a, NewsItems& out) {
  // value (4), count (4), one byte, then the records.
  constexpr size_t kRecordsAt = 9;
  if (a.payloadSize < kRecordsAt) return false;
  NewsItems n;
  n.value = I32At(a.payload);
  n.count = I32At(a.payload + 4);
  if (n.count < 1) return false;
  n.records = a.payload + kRecordsAt;
  n.bytes = a.payloadSize - kRecordsAt;
  out = n;
  return true;
}

bool ParseNewsList(const Answer& a, NewsItems& out) {
  NewsItems n;
  if (!ParseNewsItems(a, n) || n.bytes < kNewsRecordCheckedSize) return false;
  BufferReader r(n.records, kNewsRecordCheckedSize);
  int64_t id = 0;
  int32_t date1 = 0, time1 = 0, date2 = 0, time2 = 0;
  r.ReadInt64(id);
  r.Skip(100);
  r.ReadInt32(date1);
  r.ReadInt32(time1);
  r.ReadInt32(date2);
  r.ReadInt32(time2);
  if (r.Failed() || id <= 0 || !InDateRange(date1) || time1 > 239999999 || !InDateRange(date2) || time2 >= 240000)
    return false;
  out = n;
  return true;
}

bool ParseDerurirInfo(const char* body, int32_t bodyLength, DerurirInfo& out) {
  Answer a;
  if (!ParseAnswer(body, bodyLength, a) || a.length < 1) return false;
  DerurirInfo d;
  d.subType = a.subType;
  if (a.subType == kSubDerurirInfo) {
    // kind, market, ..., count at body offset 46, records from 50: all inside the payload.
    BufferReader r(a.payload, a.payloadSize);
    int32_t count = 0;
    r.ReadUInt8(d.kind);
    r.ReadUInt8(d.market);
    r.Skip(46 - 29);
    r.ReadInt32(count);
    if (r.Failed() || count < 0) return false;
    if (count > 0) {
      const uint8_t* first = r.Current();
      if (!r.Skip(static_cast<size_t>(count) * kDerurirInfoRecordSize)) return false;
      d.records = Records{first, count, kDerurirInfoRecordSize};
    }
  }
  out = d;
  return true;
}

std::vector<uint8_t> EncodeAnswer(int32_t subType, int16_t marker, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> body(kAnswerPayloadOffset, 0);
  const auto put = [&body](size_t at, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) body[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(4, static_cast<uint32_t>(static_cast<int32_t>(payload.size()) + kAnswerLengthBias), 4);
  put(16, static_cast<uint32_t>(subType), 4);
  put(21, static_cast<uint16_t>(marker), 2);
  body.insert(body.end(), payload.begin(), payload.end());
  return body;
}

}  // namespace mine
