#include "Marketcore/CodeRecordPackets.h"

#include <cstring>

#include "Marketcore/BufferReader.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/QuoteLink.h"

namespace code_record {

namespace {

// Where each field of a 791 record lands in the expanded record: width and place, per mask bit.
struct BitField {
  uint16_t width;
  uint16_t place;
};

constexpr BitField kGroup1[32] = {
    {1, 0},   {4, 1},   {17, 5},  {4, 22},  {1, 26},  {4, 27},  {4, 31},  {4, 35},  {4, 39},  {4, 43},  {4, 47},
    {26, 51}, {130, 51}, {260, 51}, {520, 51}, {4, 571}, {4, 575}, {4, 579}, {4, 583}, {4, 587}, {1, 591}, {4, 592},
    {4, 596}, {4, 600}, {4, 604}, {4, 608}, {4, 612}, {4, 616}, {4, 620}, {4, 624}, {4, 628}, {2, 632}};
constexpr BitField kGroup2[29] = {
    {4, 634}, {4, 638}, {4, 642}, {2, 646}, {4, 648}, {8, 652}, {8, 660}, {8, 668}, {16, 676}, {24, 692},
    {4, 716}, {4, 720}, {4, 724}, {4, 728}, {4, 732}, {2, 736}, {2, 738}, {2, 740}, {1, 742}, {4, 743},
    {2, 747}, {2, 749}, {4, 751}, {4, 755}, {4, 759}, {4, 763}, {8, 767}, {8, 775}, {4, 783}};

constexpr bool FieldsFit() {
  for (const BitField& f : kGroup1)
    if (f.place + f.width > kBitRecordSize) return false;
  for (const BitField& f : kGroup2)
    if (f.place + f.width > kBitRecordSize) return false;
  return true;
}
static_assert(FieldsFit());

void CodeRecord8111(QuotePacketWriter& w, int32_t first, const MarketCode& code) {
  w.I32(first);
  w.I32(1);
  w.U8(static_cast<uint8_t>(code.market));
  w.FixedText(code.code, 16, 15);
}

// Splits `items` into runs of at most `per` (one empty run for an empty list).
template <class T, class F>
std::vector<std::vector<uint8_t>> Chunked(const std::vector<T>& items, size_t per, F build) {
  std::vector<std::vector<uint8_t>> packets;
  size_t at = 0;
  do {
    const size_t n = std::min(per, items.size() - at);
    packets.push_back(build(items.begin() + static_cast<ptrdiff_t>(at), n));
    at += n;
  } while (at < items.size());
  return packets;
}

}  // namespace

std::string CodeField(const void* field, size_t width) {
  const char* p = static_cast<const char*>(field);
  return std::string(p, strnlen(p, width));
}

std::vector<std::vector<uint8_t>> Build8111Set(uint32_t window, const std::vector<MarketCode>& codes) {
  constexpr size_t per = (kMaxPacketSize - 23) / k8111RecordSize;
  return Chunked(codes, per, [&](auto it, size_t n) {
    QuotePacketWriter w;
    w.U8(n > 0 ? 1 : 0);
    w.I32(1);
    w.I32(static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) CodeRecord8111(w, 1, *(it + static_cast<ptrdiff_t>(i)));
    return w.Finish(8111, window, kSetTraffic);
  });
}

std::vector<uint8_t> BuildSnapshot8111(int32_t snapshotId, const MarketCode& code, uint8_t subscribe) {
  QuotePacketWriter w;
  w.U8(subscribe);
  w.I32(1);
  w.I32(1);
  CodeRecord8111(w, snapshotId, code);
  return w.Finish(8111, static_cast<uint32_t>(snapshotId), kSnapshotTraffic);
}

std::vector<std::vector<uint8_t>> Build725(uint16_t packetType, uint32_t window, int32_t requestId, uint8_t flag,
                                           const std::vector<int32_t>& numbers) {
  return Chunked(numbers, kMaxCodesPerByteCount, [&](auto it, size_t n) {
    QuotePacketWriter w;
    w.U8(flag);
    w.U8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) w.I32(*(it + static_cast<ptrdiff_t>(i)));
    return w.Finish(packetType, window, requestId);
  });
}

std::vector<std::vector<uint8_t>> Build791(uint32_t window, int32_t requestId, uint8_t flag,
                                           const std::vector<int32_t>& numbers) {
  return Chunked(numbers, kMaxCodesPerByteCount, [&](auto it, size_t n) {
    QuotePacketWriter w;
    w.U8(flag);
    w.U32(0xFFFFFFFFu);
    w.U32(0x0FFFFFFFu);
    w.U8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) w.I32(*(it + static_cast<ptrdiff_t>(i)));
    return w.Finish(791, window, requestId);
  });
}

std::vector<int32_t> PackCodeNumbers(const std::vector<MarketCode>& codes) {
  std::vector<int32_t> out;
  out.reserve(codes.size());
  for (const MarketCode& c : codes) {
    const char kind = static_cast<char>(c.market);
    const int n = CCovertMarket::ConvertMarketToInt(c.code.c_str(), kind);
    if (n != -1) out.push_back(n);
  }
  return out;
}

bool ParseFixedRecords(const char* body, int32_t length, size_t recordSize, FixedRecords& out) {
  out = {};
  if (!body || length <= 1 || recordSize == 0) return false;
  const size_t bytes = static_cast<size_t>(length) - 1;
  const uint8_t n = static_cast<uint8_t>(body[0]);
  // The count byte must name exactly the records that follow.
  if (n == 0 || bytes % recordSize != 0 || bytes / recordSize != n) return false;
  out.first = reinterpret_cast<const uint8_t*>(body) + 1;
  out.count = n;
  out.size = recordSize;
  return true;
}

bool Parse791(const char* body, int32_t length, std::vector<BitRecord>& out) {
  out.clear();
  if (!body || length < 8) return false;
  BufferReader r(body, static_cast<size_t>(length));
  uint32_t mask1 = 0, mask2 = 0;
  uint8_t spare = 0, n = 0;
  r.ReadUInt32(mask1);
  r.ReadUInt32(mask2);
  r.ReadUInt8(spare);
  r.ReadUInt8(n);
  if (r.Failed() || n == 0) return false;
  std::vector<BitRecord> records(n);
  for (BitRecord& rec : records) {
    rec.fill(0);
    for (int bit = 0; bit < 32; ++bit)
      if (mask1 & (1u << bit)) r.ReadBytes(rec.data() + kGroup1[bit].place, kGroup1[bit].width);
    for (int bit = 0; bit < 29; ++bit)
      if (mask2 & (1u << bit)) r.ReadBytes(rec.data() + kGroup2[bit].place, kGroup2[bit].width);
    if (r.Failed()) return false;
  }
  out = std::move(records);
  return true;
}

MarketCode BitRecordCode(const BitRecord& r) { return MarketCode(r[0], CodeField(r.data() + 5, 16)); }

bool Parse8111(const char* body, int32_t length, std::vector<Packed8111>& out) {
  out.clear();
  if (!body || length <= 0) return false;
  BufferReader r(body, static_cast<size_t>(length));
  int32_t n = 0;
  if (!r.ReadInt32(n) || n < 0) return false;
  // Each record takes at least 21 bytes: a count beyond that cannot be true.
  if (static_cast<size_t>(n) > r.Remaining() / 21) return false;
  std::vector<Packed8111> records(static_cast<size_t>(n));
  for (Packed8111& rec : records) {
    char code[16];
    r.ReadUInt8(rec.market);
    r.ReadBytes(code, sizeof code);
    r.ReadInt32(rec.length);
    if (r.Failed() || rec.length < 0) return false;
    rec.code = CodeField(code, sizeof code);
    rec.data = reinterpret_cast<const char*>(r.Current());
    if (!r.Skip(static_cast<size_t>(rec.length))) return false;
  }
  out = std::move(records);
  return true;
}

}  // namespace code_record
