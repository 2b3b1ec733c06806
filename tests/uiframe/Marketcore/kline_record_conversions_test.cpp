#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ListCompressIf.h"
#include "Marketcore/KLineRecordConversions.h"

namespace {

std::vector<uint8_t> Record(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return bytes;
}

TEST(KLineRecordConversions, FullTimes) {
  const std::pair<uint64_t, uint64_t> cases[] = {
      {20241216, 20241216180000ull},          {2412160931, 20241216093100ull},
      {241216093105ull, 20241216093105ull},   {20241216093105ull, 20241216093105ull},
      {99999999, 99999999180000ull},          {9999999999ull, 20999999999900ull},
  };
  for (auto [in, out] : cases) EXPECT_EQ(ToFullTime(in), out) << in;
}

TEST(KLineRecordConversions, ListCodecRecordsAndGroups) {
  SRawKLineRec r{};
  r.m_nStamp = 2412160931u;
  r.m_dOpen = 3500.5;
  r.m_dHigh = 3510;
  r.m_dLow = 3490;
  r.m_dClose = 3505.25;
  r.m_dExtra = 3501;
  r.m_nQuantity1 = 5000000000LL;
  r.m_dQuantity2 = 1.75e10;
  r.m_nQuantity3 = -1;
  r.m_nQuantity4 = 123456789012LL;
  r.m_nQuantity5 = 77;
  r.m_nQuantity6 = 0x1234567800000009LL;
  r.m_dNumber1 = 5;
  const tagQuoteKLine b = BarFromKLineRec(r);
  EXPECT_EQ(static_cast<uint32_t>(b.date), 2412160931u);
  EXPECT_EQ(b.stamp, 20241216093100ull);
  EXPECT_EQ(b.open, 3500.5f);
  EXPECT_EQ(b.close, 3505.25f);
  EXPECT_EQ(b.settlement, 3505.25f);  // the close stands in for the second price
  EXPECT_EQ(b.average, 3501.0f);
  EXPECT_EQ(b.volume, 5000000000ull);
  EXPECT_EQ(b.amount, 17500000000ull);
  EXPECT_EQ(b.extraOpenInterest, 0xFFFFFFFFLL);  // 32 bits at 72, zero at 76
  EXPECT_EQ(b.extraQuantity, 123456789012ull);
  EXPECT_EQ(b.reserved, 9);
  EXPECT_EQ(b.openInterest, 0u);
  EXPECT_EQ(b.firstDate, 0);

  for (double amount : {-5.0, std::nan(""), 1e30}) {
    r.m_dQuantity2 = amount;
    EXPECT_EQ(BarFromKLineRec(r).amount, amount > 0 ? std::numeric_limits<uint64_t>::max() : 0u) << amount;
  }

  SRawKLineRec two[2] = {r, r};
  two[1].m_nStamp = 2412160932u;
  std::vector<tagQuoteKLine> out(5);
  SRawGroup group{1, two, 2};
  BarsFromKLineRecs(out, group);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].stamp, 20241216093200ull);
  for (int count : {0, -3}) {
    SRawGroup empty{1, two, count};
    BarsFromKLineRecs(out, empty);
    EXPECT_EQ(out.size(), 2u);
  }
  SRawGroup noRecords{1, nullptr, 4};
  BarsFromKLineRecs(out, noRecords);
  EXPECT_EQ(out.size(), 2u);
}

TEST(KLineRecordConversions, EightyByteRecords) {
  std::vector<uint32_t> w(20, 0);
  w[0] = 20241216;
  for (int i = 1; i <= 5; ++i) w[i] = 3500 + i;
  w[6] = 1;  // volume 2^32 + 1 across words 6-7
  w[7] = 1;
  w[8] = 2;
  w[10] = 0xFFFFFFFFu;
  w[11] = 99;  // not used
  w[12] = 3;
  w[14] = 4;
  w[15] = 1;
  w[19] = 55;  // not used
  tagQuoteKLine b = BarFromMultiRecA(Record(w).data());
  EXPECT_EQ(b.date, 20241216);
  EXPECT_EQ(b.firstDate, 20241216);
  EXPECT_EQ(b.stamp, 20241216180000ull);
  EXPECT_EQ(b.open, 3501.0f);
  EXPECT_EQ(b.close, 3504.0f);
  EXPECT_EQ(b.average, 3505.0f);
  EXPECT_EQ(b.volume, (1ull << 32) + 1);
  EXPECT_EQ(b.amount, 2u);
  EXPECT_EQ(b.extraOpenInterest, 0xFFFFFFFFLL);
  EXPECT_EQ(b.extraQuantity, 3u);
  EXPECT_EQ(b.openInterest, (1ull << 32) + 4);
  EXPECT_EQ(b.settlement, 3504.0f);  // word 18 is 0: the close
  EXPECT_EQ(b.prevClose, 0.0f);
  w[18] = 35055;
  EXPECT_EQ(BarFromMultiRecA(Record(w).data()).settlement, 3505.5f);
}

TEST(KLineRecordConversions, NinetyTwoByteRecords) {
  std::vector<uint32_t> w(23, 0);
  w[0] = 2412160931u;
  for (int i = 3; i <= 7; ++i) w[i] = 100 + i;
  w[8] = 10;
  w[10] = 20;
  w[12] = 30;
  w[14] = 40;
  w[16] = 50;
  w[22] = 99;
  tagQuoteKLine b = BarFromMultiRecB(Record(w).data());
  EXPECT_EQ(b.stamp, 20241216093100ull);  // words 1-2 are 0: the full time of word 0
  EXPECT_EQ(b.open, 103.0f);
  EXPECT_EQ(b.close, 106.0f);
  EXPECT_EQ(b.average, 107.0f);
  EXPECT_EQ(b.volume, 10u);
  EXPECT_EQ(b.amount, 20u);
  EXPECT_EQ(b.extraOpenInterest, 30);
  EXPECT_EQ(b.extraQuantity, 40u);
  EXPECT_EQ(b.openInterest, 50u);
  EXPECT_EQ(b.settlement, 106.0f);
  EXPECT_EQ(b.prevClose, 99.0f);
  EXPECT_EQ(b.firstDate, 0);

  const uint64_t fine = 241216093105ull;
  w[1] = static_cast<uint32_t>(fine);
  w[2] = static_cast<uint32_t>(fine >> 32);
  w[20] = 7;
  b = BarFromMultiRecB(Record(w).data());
  EXPECT_EQ(b.stamp, 20241216093105ull);
  EXPECT_FLOAT_EQ(b.settlement, 0.7f);
}

}  // namespace
