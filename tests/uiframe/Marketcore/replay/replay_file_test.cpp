// The replay file reader against our own encoder: header fields, carried fields, the standing book, and
// hostile bodies that must be refused or cut short without reading past what arrived.
#include <gtest/gtest.h>

#include "Marketcore/MarketReplayFile.h"
#include "ReplayEncoder.h"

using namespace replaytest;

namespace {

constexpr int32_t kDate = 20230301;

Day SmallDay() {
  Day d;
  d.dataTime = 20230301150000ull;
  d.decimals = 1;
  d.periods = {{20230228, 2100, 20230301, 230}, {kDate, 900, kDate, 1015}};
  return d;
}

MarketReplayFile::Result Read(const std::string& body, ReplayFileHeader& header, std::vector<BaseQt>& out) {
  const std::vector<uint8_t> bytes = Bytes(body);
  return MarketReplayFile::ReadFileContent(bytes.data(), bytes.size(), header, out);
}

}  // namespace

TEST(ReplayFile, HeaderFieldsAndCarriedBytesComeThrough) {
  Day d = SmallDay();
  d.dataTime = 0x123456789ABCull;  // all 48 bits
  d.snaps = {At(kDate, 90000).Set(6, 1)};
  ReplayFileHeader h;
  std::vector<BaseQt> records;
  ASSERT_EQ(Read(EncodeBody(d), h, records), MarketReplayFile::Result::kOk);
  EXPECT_EQ(h.lead[0], 0x5A);
  EXPECT_EQ(h.lead[1], 0xA5);
  EXPECT_EQ(h.dataTime, 0x123456789ABCull);
  EXPECT_EQ(h.completeDay, 1);
  EXPECT_EQ(h.priceDecimals, 1);
  EXPECT_EQ(h.spare, 0x77);
  EXPECT_EQ(h.tail[5], 6);
  ASSERT_EQ(h.UsedPeriods().size(), 2u);
  EXPECT_EQ(h.UsedPeriods()[0], (ReplayFilePeriod{20230228, 2100, 20230301, 230}));
}

TEST(ReplayFile, PeriodListEndsAtFirstDateBelowTwentyMillionOrAfterEight) {
  Day d = SmallDay();
  d.periods = {{kDate, 900, kDate, 1000}, {19991231, 1000, kDate, 1100}, {kDate, 1300, kDate, 1400}};
  ReplayFileHeader h;
  const std::string body = EncodeBody(d);
  ASSERT_TRUE(MarketReplayFile::ReadHeader(reinterpret_cast<const uint8_t*>(body.data()), body.size(), h));
  EXPECT_EQ(h.UsedPeriods().size(), 1u);
  // A negative start date reads as a large unsigned one and counts.
  d.periods.assign(8, Period{-5, 900, kDate, 1000});
  const std::string eight = EncodeBody(d);
  ASSERT_TRUE(MarketReplayFile::ReadHeader(reinterpret_cast<const uint8_t*>(eight.data()), eight.size(), h));
  EXPECT_EQ(h.UsedPeriods().size(), 8u);
}

TEST(ReplayFile, RecordsCarryWhatTheirTagsDoNotName) {
  Day d = SmallDay();
  d.snaps = {
      At(kDate, 90000).Set(1, 0).Set(2, 1001).Set(3, 1002).Set(4, 1003).Set(5, 1004).Set(6, 1005)
          .Set(7, Packed(1LL << 40)).Set(8, Packed(123456789)).Set(9, Packed(9)).Set(10, Packed(10))
          .Set(11, Packed(-11)).Set(12, 2).Set(13, Packed(-13)).Set(14, 10055).Set(15, Packed(15000))
          .Set(16, 16).Set(17, Packed(17000)).Set(18, 10040).Set(19, 1100).Set(20, 900).Set(21, 7),
      // Only the last price and the volume change; the top byte of the time word is dropped.
      At(kDate, 0xAB000000u | 90001u).Set(6, 1006).Set(7, Packed(500)),
      // Unknown tags read nothing and change nothing; the tag after them still lands.
      At(kDate, 90002).Set(0, 0).Set(22, 0).Set(255, 0).Set(3, 999),
  };
  ReplayFileHeader h;
  std::vector<BaseQt> r;
  ASSERT_EQ(Read(EncodeBody(d), h, r), MarketReplayFile::Result::kOk);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].volume, 1LL << 40);
  EXPECT_EQ(r[0].amount, 123456789.0);
  EXPECT_EQ(r[0].count11, -11);
  EXPECT_EQ(r[0].openInterestChange, -13);
  EXPECT_EQ(r[0].direction, 2);
  EXPECT_EQ(r[0].openClose, 7);
  EXPECT_EQ(r[0].average, 10055u);
  EXPECT_EQ(r[0].preSettlement, 10040u);
  EXPECT_EQ(r[1].time, 90001);
  BaseQt expected = r[0];
  expected.time = 90001;
  expected.last = 1006;
  expected.volume = 500;
  EXPECT_EQ(r[1], expected);
  expected.time = 90002;
  expected.open = 999;
  EXPECT_EQ(r[2], expected);
}

TEST(ReplayFile, BookLevelsStandAcrossRecords) {
  Day d = SmallDay();
  d.snaps = {
      At(kDate, 90000).Ask(4001, 1).Ask(4002, 2).Ask(4003, 3).Bid(4000, 4).Bid(3999, 5),
      At(kDate, 90001),  // no changes: the same book
      At(kDate, 90002).Remove(4001, true).Ask(4003, 30).Bid(3998, 6),
      // A removal on the wrong side: the decoding ends here, the records before it stay.
      At(kDate, 90003).Remove(4002, false),
      At(kDate, 90004),
  };
  ReplayFileHeader h;
  std::vector<BaseQt> r;
  EXPECT_EQ(Read(EncodeBody(d), h, r), MarketReplayFile::Result::kBadBookChange);
  ASSERT_EQ(r.size(), 3u);
  const std::vector<uint32_t> prices(r[0].bookPrice, r[0].bookPrice + 10);
  EXPECT_EQ(prices, (std::vector<uint32_t>{0, 0, 4003, 4002, 4001, 4000, 3999, 0, 0, 0}));
  const std::vector<int64_t> volumes(r[0].bookVolume, r[0].bookVolume + 10);
  EXPECT_EQ(volumes, (std::vector<int64_t>{0, 0, 3, 2, 1, 4, 5, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint32_t>(r[1].bookPrice, r[1].bookPrice + 10), prices);
  EXPECT_EQ(std::vector<uint32_t>(r[2].bookPrice, r[2].bookPrice + 10),
            (std::vector<uint32_t>{0, 0, 0, 4003, 4002, 4000, 3999, 3998, 0, 0}));
  EXPECT_EQ(r[2].bookVolume[3], 30);
}

TEST(ReplayFile, OnlyTheFiveBestLevelsOfEachSideShow) {
  Day d = SmallDay();
  Snap s = At(kDate, 90000);
  for (uint32_t p = 1; p <= 7; ++p) s.Ask(5000 + p, p).Bid(5000 - p, p);
  d.snaps = {s};
  ReplayFileHeader h;
  std::vector<BaseQt> r;
  ASSERT_EQ(Read(EncodeBody(d), h, r), MarketReplayFile::Result::kOk);
  EXPECT_EQ(std::vector<uint32_t>(r[0].bookPrice, r[0].bookPrice + 10),
            (std::vector<uint32_t>{5005, 5004, 5003, 5002, 5001, 4999, 4998, 4997, 4996, 4995}));
}

// Hostile bodies: each is refused or cut short; none reads beyond what it holds.
TEST(ReplayFile, HostileBodiesAreRefusedOrCutShort) {
  Day d = SmallDay();
  d.snaps = {At(kDate, 90000).Set(6, 1).Bid(10, 1), At(kDate, 90001).Set(6, 2)};
  const std::string good = EncodeBody(d);
  const std::string stream = EncodeStream(d.snaps);
  std::string wrongPacked = good;
  wrongPacked[13] ^= 1;
  std::string corrupt = good;
  for (size_t i = 153 + 2; i < corrupt.size(); ++i) corrupt[i] = static_cast<char>(0xFF);
  std::string huge = EncodeHeader(d, 0xFFFFFFF0u, 0);
  std::string truncatedStream = stream.substr(0, stream.size() - 3);
  std::string manyRecords = stream;
  manyRecords[0] = manyRecords[1] = manyRecords[2] = manyRecords[3] = static_cast<char>(0xFF);
  struct Case {
    const char* name;
    std::string body;
    MarketReplayFile::Result result;
    size_t records;
  } cases[] = {
      {"short body", good.substr(0, 152), MarketReplayFile::Result::kShortBody, 0},
      {"header only, sizes 0", EncodeHeader(d, 0, 0), MarketReplayFile::Result::kBadSizes, 0},
      {"compressed size off by one", wrongPacked, MarketReplayFile::Result::kBadSizes, 0},
      {"body longer than the header says", good + "x", MarketReplayFile::Result::kBadSizes, 0},
      {"decompressed size over the cap", huge, MarketReplayFile::Result::kTooLarge, 0},
      {"damaged compressed stream", corrupt, MarketReplayFile::Result::kUncompressFailed, 0},
      {"stream cut in the second record", EncodeBodyWithStream(d, truncatedStream), MarketReplayFile::Result::kTruncated, 1},
      {"record count far beyond the stream", EncodeBodyWithStream(d, manyRecords), MarketReplayFile::Result::kTruncated, 2},
      {"empty stream", EncodeBodyWithStream(d, std::string(1, '\0')), MarketReplayFile::Result::kTruncated, 0},
  };
  for (const Case& c : cases) {
    ReplayFileHeader h;
    std::vector<BaseQt> r;
    EXPECT_EQ(Read(c.body, h, r), c.result) << c.name;
    EXPECT_EQ(r.size(), c.records) << c.name;
  }
  ReplayFileHeader h;
  std::vector<BaseQt> r;
  EXPECT_EQ(MarketReplayFile::ReadFileContent(nullptr, 0, h, r), MarketReplayFile::Result::kNoData);
}

TEST(ReplayFile, TheCapIsASetting) {
  Day d = SmallDay();
  d.snaps = {At(kDate, 90000).Set(6, 1)};
  const std::string body = EncodeBody(d);
  const uint32_t saved = GetReplaySettings().maxUnpackedBytes;
  GetReplaySettings().maxUnpackedBytes = 8;
  ReplayFileHeader h;
  std::vector<BaseQt> r;
  EXPECT_EQ(Read(body, h, r), MarketReplayFile::Result::kTooLarge);
  GetReplaySettings().maxUnpackedBytes = saved;
  EXPECT_EQ(Read(body, h, r), MarketReplayFile::Result::kOk);
}

TEST(ReplayFile, ASyntheticDayDecodesWhole) {
  const Day d = SyntheticDay(3000);
  ReplayFileHeader h;
  std::vector<BaseQt> r;
  ASSERT_EQ(Read(EncodeBody(d), h, r), MarketReplayFile::Result::kOk);
  ASSERT_EQ(r.size(), 3000u);
  EXPECT_EQ(r.front().time, 90000);
  EXPECT_LT(r.back().time, 150000);
  EXPECT_GT(r.back().volume, r.front().volume);
}
