// The replay file reader: header, decompression under a size cap, and the record stream.
#include "Marketcore/MarketReplayFile.h"

#include <algorithm>
#include <functional>
#include <map>

#include "Marketcore/BufferReader.h"
#include "Marketcore/QuoteRequests.h"
#include "Marketcore/TradeLog.h"
#include "BigInt.h"

ReplaySettings& GetReplaySettings() {
  static ReplaySettings settings;
  return settings;
}

std::vector<ReplayFilePeriod> ReplayFileHeader::UsedPeriods() const {
  std::vector<ReplayFilePeriod> used;
  for (const ReplayFilePeriod& p : periods) {
    if (static_cast<uint32_t>(p.startDate) < 20000000u) break;
    used.push_back(p);
  }
  return used;
}

bool MarketReplayFile::ReadHeader(const uint8_t* data, size_t length, ReplayFileHeader& h) {
  if (!data || length < ReplayFileHeader::kSize) return false;
  BufferReader r(data, ReplayFileHeader::kSize);
  uint32_t low = 0;
  uint16_t high = 0;
  r.ReadBytes(h.lead, 2);
  r.ReadUInt32(low);
  r.ReadUInt16(high);
  h.dataTime = static_cast<uint64_t>(high) << 32 | low;
  r.ReadUInt8(h.completeDay);
  r.ReadUInt32(h.unpackedSize);
  r.ReadUInt32(h.packedSize);
  r.ReadUInt8(h.priceDecimals);
  r.ReadUInt8(h.spare);
  for (ReplayFilePeriod& p : h.periods) {
    r.ReadInt32(p.startDate);
    r.ReadInt32(p.startTime);
    r.ReadInt32(p.endDate);
    r.ReadInt32(p.endTime);
  }
  r.ReadBytes(h.tail, sizeof h.tail);
  return !r.Failed() && r.Remaining() == 0;
}

namespace {

// 2 + 6 + 1 + 4 + 4 + 1 + 1 + 8 periods of 16 + 6
static_assert(2 + 6 + 1 + 4 + 4 + 1 + 1 + ReplayFileHeader::kMaxPeriods * 16 + 6 == ReplayFileHeader::kSize);

// The smallest record: 8 time bytes, the tag count and the book change count.
constexpr size_t kMinRecordBytes = 10;

// Volumes stay in their packed 32-bit form, as the service sends them.
using AskSide = std::map<uint32_t, uint32_t>;
using BidSide = std::map<uint32_t, uint32_t, std::greater<uint32_t>>;

uint32_t Raw32(BufferReader& r) {
  uint32_t v = 0;
  r.ReadUInt32(v);
  return v;
}
int64_t Packed(BufferReader& r) { return CBigInt::Decode(Raw32(r)); }

void ReadField(BufferReader& r, uint8_t tag, BaseQt& q) {
  switch (tag) {
    case 1: r.ReadUInt8(q.closingFlag); break;
    case 2: q.preClose = Raw32(r); break;
    case 3: q.open = Raw32(r); break;
    case 4: q.high = Raw32(r); break;
    case 5: q.low = Raw32(r); break;
    case 6: q.last = Raw32(r); break;
    case 7: q.volume = Packed(r); break;
    case 8: q.amount = static_cast<double>(Packed(r)); break;
    case 9: q.quantity9 = Packed(r); break;
    case 10: q.quantity10 = Packed(r); break;
    case 11: q.count11 = static_cast<int32_t>(static_cast<uint32_t>(Packed(r))); break;
    case 12: r.ReadUInt8(q.direction); break;
    case 13: q.openInterestChange = static_cast<int32_t>(static_cast<uint32_t>(Packed(r))); break;
    case 14: q.average = Raw32(r); break;
    case 15: q.openInterest = Packed(r); break;
    case 16: q.value16 = Raw32(r); break;
    case 17: q.preOpenInterest = Packed(r); break;
    case 18: q.preSettlement = Raw32(r); break;
    case 19: q.limitUp = Raw32(r); break;
    case 20: q.limitDown = Raw32(r); break;
    case 21: r.ReadUInt8(q.openClose); break;
    default: break;  // unknown tags carry no value
  }
}

template <class Side>
bool ApplyChange(Side& side, uint32_t price, bool remove, uint32_t volume) {
  if (remove) return side.erase(price) == 1;
  side[price] = volume;
  return true;
}

void RebuildBook(const AskSide& asks, const BidSide& bids, BaseQt& q) {
  int level = 0;
  for (auto it = asks.begin(); it != asks.end() && level < 5; ++it, ++level) {
    q.bookPrice[4 - level] = it->first;
    q.bookVolume[4 - level] = CBigInt::Decode(it->second);
  }
  level = 0;
  for (auto it = bids.begin(); it != bids.end() && level < 5; ++it, ++level) {
    q.bookPrice[5 + level] = it->first;
    q.bookVolume[5 + level] = CBigInt::Decode(it->second);
  }
}

}  // namespace

MarketReplayFile::Result MarketReplayFile::ReadRecordStream(const uint8_t* data, size_t length,
                                                            std::vector<BaseQt>& records) {
  BufferReader r(data, length);
  uint32_t count = 0;
  if (!r.ReadUInt32(count)) return Result::kTruncated;
  records.reserve(records.size() + std::min<size_t>(count, r.Remaining() / kMinRecordBytes));
  AskSide asks;
  BidSide bids;
  BaseQt q;
  for (uint32_t n = 0; n < count; ++n) {
    std::fill(std::begin(q.bookPrice), std::end(q.bookPrice), 0u);
    std::fill(std::begin(q.bookVolume), std::end(q.bookVolume), int64_t{0});
    int32_t date = 0;
    uint32_t time = 0;
    uint8_t tagCount = 0;
    r.ReadInt32(date);
    r.ReadUInt32(time);
    r.ReadUInt8(tagCount);
    uint8_t tags[255];
    r.ReadBytes(tags, tagCount);
    for (uint8_t t = 0; t < tagCount && !r.Failed(); ++t) ReadField(r, tags[t], q);
    uint8_t changes = 0;
    if (!r.ReadUInt8(changes)) return Result::kTruncated;
    for (uint8_t c = 0; c < changes; ++c) {
      uint32_t price = 0, volume = 0;
      uint8_t flags = 0;
      r.ReadUInt32(price);
      r.ReadUInt8(flags);
      const bool remove = (flags & 2) != 0;
      if (!remove) r.ReadUInt32(volume);
      if (r.Failed()) return Result::kTruncated;
      const bool ok = (flags & 1) ? ApplyChange(asks, price, remove, volume) : ApplyChange(bids, price, remove, volume);
      if (!ok) return Result::kBadBookChange;
    }
    RebuildBook(asks, bids, q);
    q.date = date;
    q.time = static_cast<int32_t>(time & 0xFFFFFFu);
    records.push_back(q);
  }
  return Result::kOk;
}

MarketReplayFile::Result MarketReplayFile::ReadFileContent(const uint8_t* data, size_t length,
                                                           ReplayFileHeader& header, std::vector<BaseQt>& records) {
  if (!data) return Result::kNoData;
  if (!ReadHeader(data, length, header)) return Result::kShortBody;
  if (header.packedSize != length - ReplayFileHeader::kSize || header.unpackedSize == 0) return Result::kBadSizes;
  if (header.unpackedSize > GetReplaySettings().maxUnpackedBytes) return Result::kTooLarge;
  std::vector<uint8_t> stream(header.unpackedSize);
  unsigned long produced = header.unpackedSize;
  if (doGeneralUncompress(stream.data(), &produced, data + ReplayFileHeader::kSize, header.packedSize) != 0) {
    CTradeLog::GetInstance()->TradeLog(L"MarketReplayFile::ReadFileContent Uncompress failed");
    return Result::kUncompressFailed;
  }
  // Only what the stream really held is read; a shorter stream ends as a truncated one.
  return ReadRecordStream(stream.data(), std::min<size_t>(produced, stream.size()), records);
}
