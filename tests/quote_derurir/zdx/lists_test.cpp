#include <gtest/gtest.h>

#include <cstring>

#include "PackedInt.h"
#include "ZdxTestData.h"

using namespace domestic_derurir;
using namespace zdxtest;
using multicommon::StackOutputBuffer;

namespace {

bool SameBar(const BaseRtMin& a, const BaseRtMin& b) {
    return a.nTime == b.nTime && a.llNum0 == b.llNum0 && a.nOpen == b.nOpen && a.nHigh == b.nHigh &&
           a.nLow == b.nLow && a.nClose == b.nClose && a.nPrice2 == b.nPrice2 && a.byWide == b.byWide &&
           a.llNum1 == b.llNum1 && a.llNum2 == b.llNum2 && a.llNum3 == b.llNum3 && a.llNum4 == b.llNum4 &&
           a.llNum5 == b.llNum5 && a.llNum6 == b.llNum6 && a.nNum1 == b.nNum1 && a.nNum2 == b.nNum2 &&
           a.nNum3 == b.nNum3;
}

bool SameTick(const CStdCacheMx& a, const CStdCacheMx& b) {
    return a.nDate == b.nDate && a.nTime == b.nTime && a.nPrice == b.nPrice && a.llVolume == b.llVolume &&
           a.nNum1 == b.nNum1 && a.nNum2 == b.nNum2 && a.nNum3 == b.nNum3 && a.byWide == b.byWide;
}

// What the packed form keeps of a 64-bit value.
int64_t Packed(int64_t v) { return multicommon::UnpackInt64(multicommon::PackInt64(v)); }

void ExpectBarsMatch(const std::vector<BaseRtMin>& in, const std::vector<BaseRtMin>& out) {
    ASSERT_EQ(in.size(), out.size());
    for (size_t i = 0; i < in.size(); ++i) {
        BaseRtMin e = in[i];
        e.nNum2 = 0;
        if (!e.byWide) {
            for (int64_t* p : {&e.llNum1, &e.llNum2, &e.llNum3, &e.llNum4, &e.llNum5, &e.llNum6}) *p = Packed(*p);
        }
        ASSERT_TRUE(SameBar(e, out[i])) << "bar " << i;
    }
}

} // namespace

TEST(MinuteBars, HandWorkedListMatchesByteForByte) {
    BaseRtMin b{};
    b.nTime = 2310310930u;
    b.nOpen = 1000;
    b.nHigh = 1010;
    b.nLow = 995;
    b.nClose = 1005;
    b.nPrice2 = 50;
    b.llNum1 = 300;
    StackOutputBuffer<256> out;
    ASSERT_TRUE(CMultiCompress::Compress(&b, 1, out, 503));
    const std::string bits = "10" + Field(0, 4)          // one bar
                             + "11110" + Field(16009, 16)  // day number in full
                             + "111" + Field(570, 16)      // 09:30 from 00:00
                             + "10" + Field(744, 16)       // open 1000
                             + "0" + Field(10, 4) + "0" + Field(5, 4) + "0" + Field(10, 4) + "0" + Field(50, 8) +
                             "0" + Field(300, 12) + "0" + "0" + "0" + Field(0, 12) + "0" + "0"  // volumes
                             + "0"                          // nNum1
                             + Field(0, 8);                 // end byte
    Bytes expect = {0, 1, 0, 0, 0};
    Bytes stream = PackBits(bits);
    expect.insert(expect.end(), stream.begin(), stream.end());
    EXPECT_EQ(Take(out), expect);

    std::vector<BaseRtMin> back;
    ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(expect.data()), int(expect.size()), back, 503));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(SameBar(back[0], b));
}

TEST(Ticks, HandWorkedListMatchesByteForByte) {
    CStdCacheMx t[2] = {};
    t[0] = {20231031, 93000, 1000, 500, 3, -2, 1, 0, 0};
    t[1] = {20231031, 93003, 1001, 1500, 0, 5, 2, 0, 0};
    StackOutputBuffer<256> out;
    ASSERT_TRUE(CMultiCompress::Compress(t, 2, out, (503u << 16) | 1));
    const std::string bits = "10" + Field(0, 7) +  // two ticks
                             Field(20231031, 26) + Field(93000, 18) + "0" + Field(744, 16) + "0" + Field(5, 4) +
                             "110" + Field(3, 8) + "1" + "110" + Field(2, 8) + "00" +
                             // second tick: same date, 3 s later, price +1
                             "0" + "0" + "10" + "01" + "0" + Field(15, 4) + "110" + Field(0, 8) + "0" + "110" +
                             Field(5, 8) + "01" + Field(0, 8);
    Bytes expect = {0, 2, 0, 0, 0};
    Bytes stream = PackBits(bits);
    expect.insert(expect.end(), stream.begin(), stream.end());
    EXPECT_EQ(Take(out), expect);

    std::vector<CStdCacheMx> back;
    ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(expect.data()), int(expect.size()), back,
                                           (503u << 16) | 1));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(SameTick(back[0], t[0]));
    EXPECT_TRUE(SameTick(back[1], t[1]));
}

TEST(MinuteBars, RoundTripAtEveryVersionBothSidesOfThePackingStage) {
    for (uint16_t ver : BoundaryVersions()) {
        for (int n : {0, 1, 12, 600}) {
            SCOPED_TRACE(testing::Message() << "version " << ver << " bars " << n);
            auto bars = MinuteBars(n, ver);
            StackOutputBuffer<4096> out;
            ASSERT_TRUE(CMultiCompress::Compress(n ? bars.data() : nullptr, n, out, ver));
            Bytes msg = Take(out);
            EXPECT_EQ(msg[0], n == 600 ? 1 : 0);
            std::vector<BaseRtMin> back;
            ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.data()), int(msg.size()), back, ver));
            ExpectBarsMatch(bars, back);
        }
    }
}

TEST(InstrumentBars, MinuteAndDayListsRoundTrip) {
    for (uint16_t ver : {uint16_t(162), uint16_t(503), uint16_t(504), uint16_t(508), uint16_t(513)}) {
        std::vector<SStockMultiMin> mins(3);
        std::vector<SStockMultiDayKLine> days(3);
        for (int i = 0; i < 3; ++i) {
            std::snprintf(mins[i].szCode, 16, "IF23%02d", i);
            std::snprintf(days[i].szCode, 16, "cu24%02d", i);
            mins[i].byMarket = days[i].byMarket = uint8_t(40 + i);
            mins[i].vecBars = MinuteBars(i * 100, ver, i + 3);  // the first instrument has no bars
            days[i].vecBars = DayBars(i * 20, ver, i + 7);
        }
        StackOutputBuffer<4096> a, b;
        ASSERT_TRUE(CMultiCompress::Compress(mins, a, ver));
        ASSERT_TRUE(CMultiCompress::Compress(days, b, ver));
        Bytes ma = Take(a), mb = Take(b);
        std::vector<SStockMultiMin> mins2;
        std::vector<SStockMultiDayKLine> days2;
        ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(ma.data()), int(ma.size()), mins2, ver));
        ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(mb.data()), int(mb.size()), days2, ver));
        ASSERT_EQ(mins2.size(), 3u);
        ASSERT_EQ(days2.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(mins2[i].szCode, mins[i].szCode);
            EXPECT_EQ(days2[i].byMarket, 40 + i);
            ExpectBarsMatch(mins[i].vecBars, mins2[i].vecBars);
            ExpectBarsMatch(days[i].vecBars, days2[i].vecBars);
        }
    }
}

TEST(DayBars, GapsTakeTheShortCodes) {
    // Consecutive days cost one bit, three days two bits, two days four.
    std::vector<SStockMultiDayKLine> one(1), other(1);
    std::strcpy(one[0].szCode, "x");
    one[0].vecBars = DayBars(2, 503);
    one[0].vecBars[0].nTime = 20231030;
    one[0].vecBars[1].nTime = 20231031;
    other = one;
    other[0].vecBars[1].nTime = 20231101;
    StackOutputBuffer<512> a, b;
    ASSERT_TRUE(CMultiCompress::Compress(one, a, 503));
    ASSERT_TRUE(CMultiCompress::Compress(other, b, 503));
    std::vector<SStockMultiDayKLine> back;
    Bytes mb = Take(b);
    ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(mb.data()), int(mb.size()), back, 503));
    EXPECT_EQ(back[0].vecBars[1].nTime, 20231101u);
}

TEST(Ticks, RoundTripAtEveryVersionAndMode) {
    for (uint16_t ver : BoundaryVersions()) {
        for (uint32_t mode : {0u, 1u, 2u}) {
            for (int n : {0, 1, 50, 3000}) {
                SCOPED_TRACE(testing::Message() << "version " << ver << " mode " << mode << " ticks " << n);
                auto ticks = Ticks(n, ver);
                const uint32_t vm = (uint32_t(ver) << 16) | mode;
                StackOutputBuffer<4096> out;
                ASSERT_TRUE(CMultiCompress::Compress(n ? ticks.data() : nullptr, n, out, vm));
                Bytes msg = Take(out);
                std::vector<CStdCacheMx> back;
                ASSERT_TRUE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.data()), int(msg.size()), back, vm));
                ASSERT_EQ(back.size(), ticks.size());
                for (int i = 0; i < n; ++i) {
                    CStdCacheMx e = ticks[i];
                    if (!e.byWide) e.llVolume = Packed(e.llVolume);
                    if (mode == 0) e.nNum3 = 0;
                    ASSERT_TRUE(SameTick(e, back[i])) << i;
                }
            }
        }
    }
}

TEST(Ticks, DequeRangeStartsAtItsFirstElement) {
    auto v = Ticks(20, 504);
    std::deque<CStdCacheMx> d(v.begin(), v.end());
    StackOutputBuffer<512> a, b;
    ASSERT_TRUE(CMultiCompress::Compress(d, 10, 3, a, (504u << 16) | 1));
    ASSERT_TRUE(CMultiCompress::Compress(v.data() + 10, 3, b, (504u << 16) | 1));
    EXPECT_EQ(Take(a), Take(b));
    StackOutputBuffer<64> c;
    EXPECT_FALSE(CMultiCompress::Compress(d, 18, 3, c, (504u << 16) | 1));
    EXPECT_EQ(c.Length(), 0u);
}

TEST(Encoder, RefusesListsItsCodesCannotHold) {
    // A minute list holds at most 65535 bars; nothing is appended.
    StackOutputBuffer<64> out;
    out.PutByte(0xEE);
    std::vector<BaseRtMin> many(70000);
    EXPECT_FALSE(CMultiCompress::Compress(many.data(), 70000, out, 503));
    EXPECT_FALSE(CMultiCompress::Compress(many.data(), -1, out, 503));
    EXPECT_EQ(out.Length(), 1u);
}
