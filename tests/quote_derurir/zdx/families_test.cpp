// Sector quotes and overviews, extended quotes, auctions, volatility
// interruptions, order queues, broker traces, fund flows, turnover and the
// ranking lists: bodies, messages and the codec object's slots.
#include <gtest/gtest.h>

#include <cstring>

#include "BitStream.h"
#include "MultiCompressIf.h"
#include "PackedInt.h"
#include "ZdxTestData.h"

using namespace domestic_derurir;
using namespace zdxtest;
using multicommon::PackInt64;
using multicommon::StackOutputBuffer;
using multicommon::UnpackInt64;

namespace {

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

template <class Fn>
Bytes Msg(Fn&& write) {
    StackOutputBuffer<8192> out;
    EXPECT_TRUE(write(out));
    return Take(out);
}

CStdCacheBlockQt Sector(int seed) {
    CStdCacheBlockQt r{};
    r.nDate = 20231031;
    r.nDate2 = 20231030;
    r.nTime = 93000 + seed;
    std::snprintf(r.szCode, 16, "BK%04d", seed);
    std::snprintf(r.szText2, 32, "sector %d", seed);
    r.wMarket = uint16_t(10 + seed % 3);
    r.nRefPrice = 5000 + seed;
    r.nOpen = 5010;
    r.nHigh = 5100;
    r.nLow = 4990;
    r.nLast = 5050 + seed;
    r.pkNumA = PackInt64(123456789 + seed);
    r.pkNumB = PackInt64(-5);
    r.byNum = uint8_t(seed);
    r.nNum1 = 262143;
    r.nNum3 = seed;
    r.pkNum1 = PackInt64(1000);
    r.pkNum5 = PackInt64(-77);
    r.pkNum10 = PackInt64(int64_t(1) << 40);
    r.nPrice2 = 300;
    r.nPrice6 = 290 - seed;
    return r;
}

#define SAME(a, b, f) EXPECT_EQ(a.f, b.f) << #f
void ExpectSector(const CStdCacheBlockQt& a, const CStdCacheBlockQt& b) {
    SAME(a, b, nDate); SAME(a, b, nDate2); SAME(a, b, nTime); SAME(a, b, nRefPrice); SAME(a, b, nOpen);
    SAME(a, b, nHigh); SAME(a, b, nLow); SAME(a, b, nLast); SAME(a, b, pkNumA); SAME(a, b, pkNumB);
    SAME(a, b, byNum); SAME(a, b, nNum1); SAME(a, b, nNum3); SAME(a, b, pkNum1); SAME(a, b, pkNum5);
    SAME(a, b, pkNum10); SAME(a, b, nPrice2); SAME(a, b, nPrice6); SAME(a, b, wMarket);
    EXPECT_STREQ(a.szCode, b.szCode);
    EXPECT_STREQ(a.szText2, b.szText2);
}

} // namespace

TEST(Sector, SingleAndListRoundTripsAndTheCostOfNoChange) {
    const CStdCacheBlockQt one = Sector(1);
    Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(one, o, 1); });
    ASSERT_EQ(m[0], 0);
    EXPECT_EQ(std::string(C(m) + 1), "sector 1");
    CStdCacheBlockQt got{};
    got.wMarket = one.wMarket;  // a single quote does not carry its identity
    std::strcpy(got.szCode, one.szCode);
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, 1));
    ExpectSector(got, one);

    std::vector<CStdCacheBlockQt> recs = {Sector(0), Sector(1), Sector(2)};
    m = Msg([&](auto& o) { return CMultiCompress::Compress(recs.data(), 3, o, 1); });
    std::vector<CStdCacheBlockQt> list;
    std::vector<int> idx;
    bool full = false;
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), list, idx, full, 1));
    ASSERT_EQ(list.size(), 3u);
    ExpectSector(list[2], recs[2]);
    // Unchanged but 3 s later: 32 bits of change bits and time step.
    std::vector<CStdCacheBlockQt> later = recs;
    later[1].nTime += 3;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(later.data(), recs.data(), {1}, o, 1); });
    const size_t head = 1 + 1 + 4 + 1 + 1 + std::strlen(recs[1].szCode) + 1 + std::strlen(recs[1].szText2);
    EXPECT_EQ(m.size(), head + 4);
    later[1].nLast -= 7;
    later[1].pkNum3 = PackInt64(5);
    std::strcpy(later[1].szText2, "renamed");
    m = Msg([&](auto& o) { return CMultiCompress::Compress(later.data(), recs.data(), {1}, o, 1); });
    idx.clear();
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), list, idx, full, 1));
    EXPECT_FALSE(full);
    EXPECT_EQ(idx, std::vector<int>{1});
    ExpectSector(list[1], later[1]);
    EXPECT_EQ(list[1].pkNum3, later[1].pkNum3);
}

TEST(Sector, OverviewLayoutsByVersion) {
    std::vector<CStdCacheBlockOverView> recs(2);
    for (int i = 0; i < 2; ++i) {
        std::snprintf(recs[i].szCode, 16, "OV%d", i);
        std::snprintf(recs[i].szText, 32, "overview %d", i);
        recs[i].wMarket = 3;
        recs[i].wNum = uint16_t(40 + i);
        recs[i].pkNumA = PackInt64(99999 * (i + 1));
        recs[i].nChange1 = i ? -12 : 0;
        recs[i].nNum1 = 4000 + i;
        recs[i].byNum = uint8_t(7 + i);
        recs[i].nChange2 = 3;
    }
    for (uint16_t v : {uint16_t(1), uint16_t(161), uint16_t(513)}) {
        SCOPED_TRACE(v);
        const Bytes full = Msg([&](auto& o) { return CMultiCompress::Compress(recs.data(), nullptr, {0, 1}, o, v); });
        std::vector<CStdCacheBlockOverView> list;
        std::vector<int> idx;
        bool isFull = false;
        ASSERT_TRUE(CMultiCompress::Uncompress(C(full), int(full.size()), list, idx, isFull, v));
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].nChange1, -12);
        EXPECT_EQ(list[0].nChange1, 0);
        EXPECT_EQ(list[1].byNum, 8);
        EXPECT_EQ(list[1].pkNumA, recs[1].pkNumA);
        EXPECT_STREQ(list[1].szText, "overview 1");
        EXPECT_EQ(list[1].wNum, v >= 161 ? 41 : 0);
        std::vector<CStdCacheBlockOverView> next = recs;
        next[1].nChange1 = 5;
        next[1].nNum1 = 4100;
        next[1].wNum = 2;
        const Bytes upd = Msg([&](auto& o) { return CMultiCompress::Compress(next.data(), recs.data(), {1}, o, v); });
        idx.clear();
        ASSERT_TRUE(CMultiCompress::Uncompress(C(upd), int(upd.size()), list, idx, isFull, v));
        EXPECT_FALSE(isFull);
        EXPECT_EQ(list[1].nChange1, 5);
        EXPECT_EQ(list[1].nNum1, 4100);
        EXPECT_EQ(list[1].wNum, v >= 161 ? 2 : 0);
    }
    // Versions 2 to 160 carry nothing; the array form is the first layout.
    StackOutputBuffer<64> none;
    EXPECT_TRUE(CMultiCompress::Compress(recs.data(), nullptr, {0}, none, 100));
    EXPECT_EQ(none.Length(), 0u);
    const Bytes arr = Msg([&](auto& o) { return CMultiCompress::Compress(recs.data(), 2, o, 513); });
    std::vector<CStdCacheBlockOverView> list;
    std::vector<int> idx;
    bool isFull;
    ASSERT_TRUE(CMultiCompress::Uncompress(C(arr), int(arr.size()), list, idx, isFull, 1));
    EXPECT_EQ(list[1].nNum1, 4001);
}

namespace {
CStdCacheQtEx Extended(int seed) {
    CStdCacheQtEx r{};
    r.byKind = uint8_t(seed % 4);
    std::memcpy(r.szCurrency, seed % 2 ? "CNY" : "HKD", 3);
    r.nTime = 150000 + seed;
    std::memcpy(r.szClass, "03", 2);
    r.chFlag1 = 'Y';
    r.chFlag2 = 'N';
    r.chFlag3 = r.chFlag4 = r.chFlag5 = r.chFlag6 = 'Y';
    r.chFlag7 = 'N';
    r.chFlag8 = 'C';
    r.chFlag9 = 'E';
    r.nDate1 = 20231031;
    r.nDate2 = 20241231;
    std::memcpy(r.szTag, "TAG1", 4);
    r.nNum1 = 100 + seed;
    r.nNum4 = 7;
    r.nNum5 = -3;
    r.nDate3 = 20230101;
    r.byNum = 9;
    std::strcpy(r.szName, seed % 2 ? "sixbyt" : "a longer name");
    r.nNum6 = 66;
    r.pkNumA = PackInt64(1000000 + seed);
    return r;
}
void ExpectExtended(const CStdCacheQtEx& a, const CStdCacheQtEx& b) {
    EXPECT_EQ(0, std::memcmp(a.szCurrency, b.szCurrency, 3));
    EXPECT_EQ(0, std::memcmp(a.szClass, b.szClass, 2));
    EXPECT_EQ(0, std::memcmp(a.szTag, b.szTag, 4));
    EXPECT_EQ(0, std::memcmp(a.szName, b.szName, 16));
    SAME(a, b, byKind); SAME(a, b, nTime); SAME(a, b, chFlag1); SAME(a, b, chFlag2); SAME(a, b, chFlag7);
    SAME(a, b, chFlag8); SAME(a, b, chFlag9); SAME(a, b, nDate1); SAME(a, b, nDate2); SAME(a, b, nDate3);
    SAME(a, b, nNum1); SAME(a, b, nNum4); SAME(a, b, nNum5); SAME(a, b, nNum6); SAME(a, b, byNum);
    SAME(a, b, pkNumA);
}
} // namespace

TEST(Extended, QuoteCasAndVcmRoundTripInBothLayouts) {
    for (uint16_t v : {uint16_t(1), uint16_t(161), uint16_t(162), uint16_t(163), uint16_t(164), uint16_t(513)}) {
        SCOPED_TRACE(v);
        const CStdCacheQtEx b = Extended(0), r = Extended(1);
        Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(b, nullptr, o, v); });
        EXPECT_EQ(m[0], 1);  // no base
        CStdCacheQtEx got{};
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, v));
        ExpectExtended(got, b);
        m = Msg([&](auto& o) { return CMultiCompress::Compress(r, &b, o, v); });
        EXPECT_EQ(m[0], 0);
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, v));
        ExpectExtended(got, r);  // a shorter name over a longer one

        CStdCacheCAS cb{}, cr{};
        cb.chSide = 'B';
        cb.pkQty = PackInt64(5000);
        cb.nPrice1 = 10;
        cr = cb;
        cr.chSide = 'S';
        cr.pkQty = PackInt64(7000);
        cr.nPrice3 = -4;
        CStdCacheCAS cg;
        m = Msg([&](auto& o) { return CMultiCompress::Compress(cb, nullptr, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), cg, v));
        m = Msg([&](auto& o) { return CMultiCompress::Compress(cr, &cb, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), cg, v));
        EXPECT_EQ(cg.chSide, 'S');
        EXPECT_EQ(cg.pkQty, cr.pkQty);
        EXPECT_EQ(cg.nPrice3, -4);
        EXPECT_EQ(cg.nPrice1, 10);

        CStdCacheVCM vb{}, vr{};
        vr.nDate = 20231031;
        vr.nTime1 = 100000;
        vr.nTime2 = 100500;
        vr.nPrice2 = 77;
        CStdCacheVCM vg{};
        m = Msg([&](auto& o) { return CMultiCompress::Compress(vr, &vb, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), vg, v));
        EXPECT_EQ(vg.nTime2, 100500);
        EXPECT_EQ(vg.nPrice2, 77);
        m = Msg([&](auto& o) { return CMultiCompress::Compress(vb, nullptr, o, v); });
        if (v >= 162) {
            EXPECT_EQ(m, (Bytes{1, 0xC0, 0, 0, 0}));  // form bit, then "all zero"
        }
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), vg, v));
        EXPECT_EQ(vg.nTime2, 0);
    }
}

TEST(Extended, NewerLayoutCodesLettersAndCurrencies) {
    CStdCacheQtEx r = Extended(1);
    std::memcpy(r.szCurrency, "ABC", 3);
    r.chFlag1 = 'Q';  // not a flag letter: arrives as 'Y'
    std::memcpy(r.szClass, "07", 2);
    CStdCacheQtEx got{};
    Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(r, nullptr, o, 162); });
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, 162));
    EXPECT_EQ(0, std::memcmp(got.szCurrency, "XXX", 3));
    EXPECT_EQ(got.chFlag1, 'Y');
    EXPECT_EQ(0, std::memcmp(got.szClass, "01", 2));
    m = Msg([&](auto& o) { return CMultiCompress::Compress(r, nullptr, o, 164); });
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, 164));
    EXPECT_EQ(0, std::memcmp(got.szCurrency, "ABC", 3));
    // A name of 16 bytes cannot travel in the newer layout: refused.
    std::memset(r.szName, 'n', 16);
    StackOutputBuffer<256> out;
    EXPECT_FALSE(CMultiCompress::Compress(r, nullptr, out, 162));
    EXPECT_EQ(out.Length(), 0u);
}

TEST(Broker, QueueFixedAndCodedLayouts) {
    CStdCacheBrokerQueue q{};
    q.chFlagA = 'Y';
    q.chFlagB = 'N';
    q.byCountA = 2;
    q.byCountB = 1;
    q.entryA[0] = {'S', 2};
    q.entryA[1] = {'B', 16383};
    q.entryB[0] = {'B', 12};
    // 8 + 8 + 6 + 6 + 3 x 22 = 94 bits in 12 bytes behind the pack flag.
    Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(q, nullptr, o, 162); });
    EXPECT_EQ(m.size(), 13u);
    CStdCacheBrokerQueue got{};
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, 162));
    EXPECT_EQ(got.entryA[1].wBroker, 16383);
    EXPECT_EQ(got.chFlagB, 'N');
    for (uint16_t v : {uint16_t(163), uint16_t(513)}) {
        CStdCacheBrokerQueue b = q, r = q;
        r.entryA[1].chSide = 'S';  // side changed, broker not: two bits
        r.entryB[39] = {'B', 99};
        m = Msg([&](auto& o) { return CMultiCompress::Compress(r, &b, o, v); });
        got = b;
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, v));
        EXPECT_EQ(got.entryA[1].chSide, 'S');
        EXPECT_EQ(got.entryA[1].wBroker, 16383);
        EXPECT_EQ(got.entryB[39].wBroker, 99);
    }
    // Counts above the 40 entries a side holds: refused both ways.
    q.byCountA = 41;
    StackOutputBuffer<256> out;
    EXPECT_FALSE(CMultiCompress::Compress(q, nullptr, out, 162));
    EXPECT_FALSE(CMultiCompress::Compress(q, nullptr, out, 163));
    Bytes bad = PackBits(Field('Y', 8) + Field('Y', 8) + Field(63, 6) + Field(0, 6));
    bad.insert(bad.begin(), 0);
    EXPECT_FALSE(CMultiCompress::Uncompress(C(bad), int(bad.size()), got, 162));
}

TEST(Broker, TraceCapsItemsAndConverts) {
    CStdCacheBrokerTrace t{};
    t.byInfo1 = 5;
    for (int i = 0; i < 150; ++i) t.mapA[1].insert({i, uint8_t(i % 4), -i});
    for (int i = 0; i < 100; ++i) t.mapA[2].insert({1000 + i, 1, i});
    t.mapA[3].insert({1, 1, 1});
    t.mapB[0].insert({123, 2, 7});
    t.mapB[0].insert({-7, 3, 8});
    Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(t, o, 1); });
    CStdCacheBrokerTrace got{};
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, 1));
    EXPECT_EQ(got.byInfo1, 5);
    EXPECT_EQ(got.mapA[1].size(), 150u);
    EXPECT_EQ(got.mapA[2].size(), 50u);
    EXPECT_EQ(got.mapA.count(3), 0u);
    EXPECT_EQ(got.mapB[0].size(), 2u);
    // With a base only byInfo1 changes.
    CStdCacheBrokerTrace other{};
    other.byInfo1 = 9;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(other, &t, o, 1); });
    EXPECT_EQ(m.size(), 6u);
    ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, 1));
    EXPECT_EQ(got.byInfo1, 9);
    EXPECT_EQ(got.mapB[0].size(), 2u);

    Codec c(1);
    SRawMultiBQTrace flat;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(t, o, 1); });
    ASSERT_TRUE(c.p->UncompressSRawMultiBQTrace(C(m), int(m.size()), &flat));
    ASSERT_EQ(flat.listB.size(), 1u);
    EXPECT_EQ(flat.listB[0].byLevel, 1);
    ASSERT_EQ(flat.listB[0].items.size(), 2u);
    EXPECT_STREQ(flat.listB[0].items[0].szBroker, "00123");  // set order: nNum1 unsigned
    EXPECT_STREQ(flat.listB[0].items[1].szBroker, "-0007");
    // More keys than six bits can announce are refused.
    for (int k = 0; k < 64; ++k) other.mapA[uint8_t(k)];
    StackOutputBuffer<256> out;
    EXPECT_FALSE(CMultiCompress::Compress(other, out, 1));
}

TEST(Broker, QueueLevelsOfTheFlatRecord) {
    Codec c(163);
    CStdCacheBrokerQueue q{};
    q.byCountA = 5;
    const BrokerQueueEntry a[5] = {{'S', 2}, {'B', 10}, {'B', 11}, {'S', 3}, {'B', 12}};
    std::copy(a, a + 5, q.entryA);
    q.byCountB = 2;
    q.entryB[0] = {'B', 7};
    q.entryB[1] = {'S', 0};
    const Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(q, nullptr, o, 163); });
    SRawMultiBaseBQ flat;
    flat.listB.push_back({1, {1, 2}});  // replaced by the call
    ASSERT_TRUE(c.p->UncompressSRawMultiBaseBQ(C(m), int(m.size()), &flat));
    ASSERT_EQ(flat.listA.size(), 3u);
    EXPECT_EQ(flat.listA[0].byLevel, 1);
    EXPECT_TRUE(flat.listA[0].brokers.empty());
    EXPECT_EQ(flat.listA[1].byLevel, 3);
    EXPECT_EQ(flat.listA[1].brokers, (std::vector<uint16_t>{10, 11}));
    EXPECT_EQ(flat.listA[2].brokers, std::vector<uint16_t>{12});
    EXPECT_TRUE(flat.listB.empty());
}

namespace {
FundFlowGroup Group(int k) {
    return {100 * k - 50, -k, PackInt64(1000 * k), PackInt64(-2000 * k), PackInt64(int64_t(k) << 35), PackInt64(k)};
}
MinuteFundFlowColumns ToColumnsForTest(const CStdCacheMinuteFF& m) {
    MinuteFundFlowColumns c{};
    c.nNum = m.nNum;
    for (int g = 0; g < 4; ++g) {
        c.anNum1[g] = m.groups[g].nNum1;
        c.anNum2[g] = m.groups[g].nNum2;
        c.apkNum1[g] = m.groups[g].pkNum1;
        c.apkNum2[g] = m.groups[g].pkNum2;
        c.apkNum3[g] = m.groups[g].pkNum3;
        c.apkNum4[g] = m.groups[g].pkNum4;
    }
    return c;
}
void ExpectGroups(const FundFlowGroup (&a)[4], const FundFlowGroup (&b)[4]) {
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(a[g].nNum1, b[g].nNum1);
        EXPECT_EQ(a[g].nNum2, b[g].nNum2);
        EXPECT_EQ(UnpackInt64(a[g].pkNum3), UnpackInt64(b[g].pkNum3));
        EXPECT_EQ(UnpackInt64(a[g].pkNum2), UnpackInt64(b[g].pkNum2));
    }
}
} // namespace

TEST(FundFlow, DayTurnoverAndListsRoundTripFrom161) {
    CStdCacheDayFF d{}, d2{};
    for (int g = 0; g < 4; ++g) {
        d.groups[g] = Group(g + 1);
        d.nNumA[g] = 12345 * g;
        d.nNumB[g] = -g;
    }
    d2 = d;
    d2.groups[2].nNum1 += 5;
    d2.nNumA[3] = 1;
    CStdCacheMarketTurnover t{}, t2{};
    t.itemA = {20231031, 150000, PackInt64(1), PackInt64(2), PackInt64(int64_t(1) << 40)};
    t.itemB = {20231030, 93000, 0, 0, 0};
    t2 = t;
    t2.itemA.nTime = 150003;
    t2.itemB.pkNum2 = PackInt64(-9);
    for (uint16_t v : {uint16_t(160), uint16_t(161), uint16_t(513)}) {
        SCOPED_TRACE(v);
        StackOutputBuffer<512> out;
        ASSERT_TRUE(CMultiCompress::Compress(d, nullptr, out, v));
        if (v == 160) {
            EXPECT_EQ(out.Length(), 0u);
            CStdCacheDayFF untouched{};
            const char one = 0;
            EXPECT_TRUE(CMultiCompress::Uncompress(&one, 1, untouched, v));
            continue;
        }
        Bytes m = Take(out);
        CStdCacheDayFF got{};
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, v));
        ExpectGroups(got.groups, d.groups);
        m = Msg([&](auto& o) { return CMultiCompress::Compress(d2, &d, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), got, v));
        ExpectGroups(got.groups, d2.groups);
        EXPECT_EQ(got.nNumA[3], 1);
        EXPECT_EQ(got.nNumB[2], -2);

        CStdCacheMarketTurnover tg{};
        m = Msg([&](auto& o) { return CMultiCompress::Compress(t, nullptr, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), tg, v));
        m = Msg([&](auto& o) { return CMultiCompress::Compress(t2, &t, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), tg, v));
        EXPECT_EQ(tg.itemA.nDate, 20231031);
        EXPECT_EQ(tg.itemA.nTime, 150003);
        EXPECT_EQ(UnpackInt64(tg.itemA.pkNum3), int64_t(1) << 40);
        EXPECT_EQ(UnpackInt64(tg.itemB.pkNum2), -9);

        std::vector<CStdCacheMinuteFF> mins(30);
        for (int i = 0; i < 30; ++i) {
            for (int g = 0; g < 4; ++g) mins[i].groups[g] = Group(g + i % 5);
            mins[i].nNum = 930 + i;
        }
        m = Msg([&](auto& o) { return CMultiCompress::Compress(mins.data(), 30, o, v); });
        std::vector<CStdCacheMinuteFF> back;
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), back, v));
        ASSERT_EQ(back.size(), 30u);
        ExpectGroups(back[29].groups, mins[29].groups);
        EXPECT_EQ(back[29].nNum, 959);

        std::vector<MultiStockMinuteFundFlow> ins(2);
        std::strcpy(ins[1].szCode, "600000");
        ins[1].byMarket = 1;
        for (const auto& mm : mins) ins[1].vecItems.push_back(ToColumnsForTest(mm));
        m = Msg([&](auto& o) { return CMultiCompress::Compress(ins, o, v); });
        std::vector<MultiStockMinuteFundFlow> insBack;
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), insBack, v));
        ASSERT_EQ(insBack.size(), 2u);
        EXPECT_TRUE(insBack[0].vecItems.empty());
        ASSERT_EQ(insBack[1].vecItems.size(), 30u);
        EXPECT_EQ(insBack[1].vecItems[7].anNum1[2], mins[7].groups[2].nNum1);
        EXPECT_STREQ(insBack[1].szCode, "600000");
    }
}

namespace {

// The producer of ranking lists lives elsewhere; this writes the layout the
// decoder accepts.
struct RankWriter {
    Bytes body;
    void Header(uint8_t mode, uint32_t n) {
        body = {mode, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    }
    template <class Fn>
    void Entry(uint8_t market, const char* code, Fn&& fields) {
        body.push_back(market);
        body.push_back(uint8_t(std::strlen(code)));
        body.insert(body.end(), code, code + std::strlen(code));
        StackOutputBuffer<512> out;
        multicommon::COutputBitStream s(out);
        fields(s);
        const Bytes b = Take(out);
        body.insert(body.end(), b.begin(), b.end());
    }
    Bytes Message() const {
        Bytes m = {0};
        m.insert(m.end(), body.begin(), body.end());
        return m;
    }
};

void FFFull(multicommon::COutputBitStream& s, int seed) {
    s.PutBit(true);
    for (int i = 0; i < 16; ++i) s.WritePacked(PackInt64(1000 * i + seed), multicommon::kCodeTable18);
    s.WritePacked(PackInt64(int64_t(seed) << 33), multicommon::kCodeTable18);
    s.WriteCode(uint32_t(seed), multicommon::kCodeTable18);
    s.WriteCode(7, multicommon::kCodeTable18);
}

} // namespace

TEST(Ranking, FundFlowListWholeThenUpdates) {
    Codec c(161);
    RankWriter w;
    w.Header(0, 3);
    for (int i = 0; i < 3; ++i) {
        const std::string code = "60000" + std::to_string(i);
        w.Entry(1, code.c_str(), [&](auto& s) { FFFull(s, i); });
    }
    Bytes m = w.Message();
    SRawListMultiFFItem* items = nullptr;
    int count = 0;
    bool full = false;
    ASSERT_TRUE(c.p->UncompressSRawListMultiFFItemArray(C(m), int(m.size()), &items, &count, &full));
    ASSERT_EQ(count, 3);
    EXPECT_TRUE(full);
    // Group order of the flat record: 0, 2, 1, 3 within each group of four.
    EXPECT_EQ(+items[2].llGroup[1][1], 6002);
    EXPECT_EQ(+items[2].llGroup[1][2], 5002);
    EXPECT_EQ(+items[2].llNum17, int64_t(2) << 33);
    // Update of entry 1 against the cache: value 3 more, one count 2 less.
    w.Header(1, 1);
    w.Entry(1, "600001", [&](auto& s) {
        s.PutBit(false);
        for (int i = 0; i < 16; ++i) s.WritePacked(PackInt64(i == 0 ? 3 : 0), multicommon::kCodeTable19);
        s.WritePacked(0, multicommon::kCodeTable19);
        s.WriteCode(uint32_t(-2), multicommon::kCodeTable19);
        s.WriteCode(0, multicommon::kCodeTable19);
    });
    m = w.Message();
    ASSERT_TRUE(c.p->UncompressSRawListMultiFFItemArray(C(m), int(m.size()), &items, &count, &full));
    ASSERT_EQ(count, 1);
    EXPECT_FALSE(full);
    EXPECT_EQ(+items[0].llGroup[0][0], 4);
    EXPECT_EQ(+items[0].nNum1, -1);
    // An update naming an unknown instrument fails and empties the cache.
    w.Header(1, 1);
    w.Entry(1, "999999", [&](auto& s) { FFFull(s, 0); });
    m = w.Message();
    EXPECT_FALSE(c.p->UncompressSRawListMultiFFItemArray(C(m), int(m.size()), &items, &count, &full));
    w.Header(1, 0);
    m = w.Message();
    EXPECT_FALSE(c.p->UncompressSRawListMultiFFItemArray(C(m), int(m.size()), &items, &count, &full));
}

TEST(Ranking, BuyinListScalesItsSecondValue) {
    Codec c(513);
    RankWriter w;
    w.Header(0, 1);
    w.Entry(2, "000001", [&](auto& s) {
        s.PutBit(true);
        for (int g = 0; g < 4; ++g) {
            s.WriteCode(uint32_t(10 + g), multicommon::kCodeTable18);
            for (int32_t x : {12345, -2, 3}) s.WriteCode(uint32_t(x), multicommon::kCodeTable19);
        }
        s.WriteCode(42, multicommon::kCodeTable18);
    });
    const Bytes m = w.Message();
    SRawListMultiBuyinRankItem* items = nullptr;
    int count = 0;
    bool full = false;
    ASSERT_TRUE(c.p->UncompressSRawListMultiBuyinRankItemArray(C(m), int(m.size()), &items, &count, &full));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(+items[0].groups[3].nGroupA, 13);
    EXPECT_EQ(+items[0].groups[0].fGroupB, float(1.2345));
    EXPECT_EQ(+items[0].groups[0].nGroupC, -2);
    EXPECT_EQ(+items[0].nNum, 42);
    // Version 160: nothing is done, the outputs stay as they were.
    Codec old(160);
    count = -1;
    EXPECT_TRUE(old.p->UncompressSRawListMultiBuyinRankItemArray(C(m), int(m.size()), &items, &count, &full));
    EXPECT_EQ(count, -1);
}

TEST(CodecObject, SingleRecordSlotsKeepTheirBase) {
    Codec c(513);
    // Sector quote, extended quote, CAS and VCM through their slots.
    const CStdCacheBlockQt sq = Sector(4);
    Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(sq, o, 513); });
    CRawMultiBlockQt bq;
    ASSERT_TRUE(c.p->UncompressCRawMultiBlockQt(C(m), int(m.size()), &bq));
    EXPECT_EQ(+bq.nNumLow4, 0);
    EXPECT_EQ(+bq.llNum1, 1000);
    EXPECT_STREQ(bq.szText2, "sector 4");
    CRawMultiCAS cas;
    EXPECT_EQ(cas.chSide, ' ');
    CStdCacheCAS ca{};
    ca.chSide = ' ';
    ca.nPrice2 = 8;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(ca, nullptr, o, 513); });
    ASSERT_TRUE(c.p->UncompressCRawMultiCAS(C(m), int(m.size()), &cas));
    EXPECT_EQ(cas.chSide, ' ');
    EXPECT_EQ(+cas.llQty, 0);
    EXPECT_EQ(+cas.nPrice2, 8);
    CStdCacheQtEx ex = Extended(1), ex2 = ex;
    ex2.nNum6 = 67;
    CRawMultiQtEx flat;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(ex, nullptr, o, 513); });
    ASSERT_TRUE(c.p->UncompressCRawMultiQtEx(C(m), int(m.size()), &flat));
    m = Msg([&](auto& o) { return CMultiCompress::Compress(ex2, &ex, o, 513); });
    ASSERT_TRUE(c.p->UncompressCRawMultiQtEx(C(m), int(m.size()), &flat));
    EXPECT_EQ(+flat.nNum6, 67);
    EXPECT_EQ(+flat.llNumA, 1000001);
    EXPECT_EQ(0, std::memcmp(flat.szName, "sixbyt", 6));
    // Day fund flow and keyed turnover.
    CStdCacheDayFF d{};
    d.nNumA[0] = 12345;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(d, nullptr, o, 513); });
    SRawMultiDayFF day;
    ASSERT_TRUE(c.p->UncompressSRawMultiDayFF(C(m), int(m.size()), &day));
    EXPECT_EQ(+day.pairs[0].fNumA, float(1.2345));
    CStdCacheMarketTurnover t{};
    t.itemB.pkNum1 = PackInt64(int64_t(1) << 32 | 1);
    m = Msg([&](auto& o) { return CMultiCompress::Compress(t, nullptr, o, 513); });
    SRawMarketTurnover to;
    ASSERT_TRUE(c.p->UncompressSRawMarketTurnover(C(m), int(m.size()), &to, 3, "SH"));
    EXPECT_EQ(+to.itemB.llNum1, UnpackInt64(t.itemB.pkNum1));
    CStdCacheMarketTurnover t2 = t;
    t2.itemA.pkNum2 = PackInt64(5);
    m = Msg([&](auto& o) { return CMultiCompress::Compress(t2, &t, o, 513); });
    ASSERT_TRUE(c.p->UncompressSRawMarketTurnover(C(m), int(m.size()), &to, 3, "SH"));
    EXPECT_EQ(+to.itemA.llNum2, 5);
    // The same difference for a pair never seen applies to a default record.
    ASSERT_TRUE(c.p->UncompressSRawMarketTurnover(C(m), int(m.size()), &to, 4, "SZ"));
    EXPECT_EQ(+to.itemB.llNum1, UnpackInt64(t.itemB.pkNum1) - UnpackInt64(t.itemB.pkNum1));
}

TEST(CodecObject, ListSlotsOfTheNewFamilies) {
    Codec c(161);
    std::vector<CStdCacheBlockQt> sq = {Sector(0), Sector(1)};
    Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(sq.data(), 2, o, 161); });
    CRawMultiBlockQt* bq = nullptr;
    int count = 0;
    bool full = false;
    ASSERT_TRUE(c.p->UncompressCRawMultiBlockQtArray(C(m), int(m.size()), &bq, &count, &full));
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(bq[1].szCode, "BK0001");
    std::vector<CStdCacheBlockOverView> ov(1);
    std::strcpy(ov[0].szCode, "OV");
    ov[0].nChange2 = -4;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(ov.data(), nullptr, {0}, o, 161); });
    SRawBlockOverview* items = nullptr;
    ASSERT_TRUE(c.p->UncompressSRawBlockOverviewArray(C(m), int(m.size()), &items, &count, &full));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(+items[0].nChange2, -4);
    std::vector<CStdCacheMinuteFF> mins(3);
    mins[2].nNum = 5;
    m = Msg([&](auto& o) { return CMultiCompress::Compress(mins.data(), 3, o, 161); });
    SRawMultiMinuteFF* mf = nullptr;
    ASSERT_TRUE(c.p->UncompressSRawMultiMinuteFFArray(C(m), int(m.size()), &mf, &count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(+mf[2].nNum, 5);
    std::vector<MultiStockMinuteFundFlow> ins(1);
    std::strcpy(ins[0].szCode, "0123456789abcdefXYZ");  // 19 bytes: the flat code keeps 16
    ins[0].vecItems.resize(2);
    ins[0].vecItems[1].apkNum3[2] = PackInt64(33);
    m = Msg([&](auto& o) { return CMultiCompress::Compress(ins, o, 161); });
    RawMultiStockMinuteFundFlow* sf = nullptr;
    ASSERT_TRUE(c.p->UncompressRawMultiStockMinuteFundFlowArray(C(m), int(m.size()), &sf, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(0, std::memcmp(sf[0].szCode, "0123456789abcdef", 16));
    ASSERT_EQ(+sf[0].items.count, 2);
    EXPECT_EQ(+sf[0].items.items[1].llNum3[2], 33);
}

TEST(FamiliesHostile, TruncationsFailAndFlipsNeverCrash) {
    std::vector<std::pair<int, Bytes>> msgs;  // slot, message
    const uint16_t v = 513;
    const CStdCacheBlockQt sq = Sector(2);
    msgs.push_back({19, Msg([&](auto& o) { return CMultiCompress::Compress(sq, o, v); })});
    const CStdCacheQtEx ex = Extended(1);
    msgs.push_back({9, Msg([&](auto& o) { return CMultiCompress::Compress(ex, nullptr, o, v); })});
    CStdCacheBrokerQueue q{};
    q.byCountA = 3;
    msgs.push_back({13, Msg([&](auto& o) { return CMultiCompress::Compress(q, nullptr, o, v); })});
    CStdCacheBrokerTrace t{};
    for (int i = 0; i < 20; ++i) t.mapA[uint8_t(i % 3)].insert({i * 1000, 1, i});
    msgs.push_back({12, Msg([&](auto& o) { return CMultiCompress::Compress(t, o, v); })});
    CStdCacheDayFF d{};
    d.groups[1] = Group(3);
    msgs.push_back({6, Msg([&](auto& o) { return CMultiCompress::Compress(d, nullptr, o, v); })});
    std::vector<CStdCacheMinuteFF> mins(4);
    mins[3].groups[0] = Group(2);
    msgs.push_back({4, Msg([&](auto& o) { return CMultiCompress::Compress(mins.data(), 4, o, v); })});
    std::vector<CStdCacheBlockQt> list = {Sector(0), Sector(1)};
    msgs.push_back({15, Msg([&](auto& o) { return CMultiCompress::Compress(list.data(), 2, o, v); })});
    auto feed = [&](Codec& c, int slot, const Bytes& m, size_t len) {
        const char* p = C(m);
        int count = 0;
        bool full = false;
        switch (slot) {
        case 19: { CRawMultiBlockQt o; return c.p->UncompressCRawMultiBlockQt(p, int(len), &o); }
        case 9: { CRawMultiQtEx o; return c.p->UncompressCRawMultiQtEx(p, int(len), &o); }
        case 13: { SRawMultiBaseBQ o; return c.p->UncompressSRawMultiBaseBQ(p, int(len), &o); }
        case 12: { SRawMultiBQTrace o; return c.p->UncompressSRawMultiBQTrace(p, int(len), &o); }
        case 6: { SRawMultiDayFF o; return c.p->UncompressSRawMultiDayFF(p, int(len), &o); }
        case 4: { SRawMultiMinuteFF* o; return c.p->UncompressSRawMultiMinuteFFArray(p, int(len), &o, &count); }
        default: { CRawMultiBlockQt* o; return c.p->UncompressCRawMultiBlockQtArray(p, int(len), &o, &count, &full); }
        }
    };
    for (const auto& [slot, m] : msgs) {
        Codec c(v);
        ASSERT_TRUE(feed(c, slot, m, m.size())) << slot;
        for (size_t len = 1; len < m.size(); ++len) EXPECT_FALSE(feed(c, slot, m, len)) << slot << " cut " << len;
        for (size_t i = 0; i < m.size(); ++i) {
            Bytes f = m;
            f[i] ^= 0xA5;
            feed(c, slot, f, f.size());
        }
    }
}

TEST(Families, EveryVersionBoundaryAndBothSidesOfThePackingStage) {
    for (uint16_t v : BoundaryVersions()) {
        SCOPED_TRACE(v);
        for (int n : {3, 120}) {
            std::vector<CStdCacheBlockQt> sq;
            for (int i = 0; i < n; ++i) sq.push_back(Sector(i));
            const Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(sq.data(), n, o, v); });
            EXPECT_EQ(m[0], n == 120 ? 1 : 0);
            std::vector<CStdCacheBlockQt> list;
            std::vector<int> idx;
            bool full;
            ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), list, idx, full, v));
            ASSERT_EQ(list.size(), size_t(n));
            ExpectSector(list[n - 1], sq[n - 1]);

            std::vector<CStdCacheMinuteFF> mins(size_t(n) * 3);
            for (size_t i = 0; i < mins.size(); ++i) mins[i].groups[i % 4] = Group(int(i % 9));
            const Bytes mf = Msg([&](auto& o) { return CMultiCompress::Compress(mins.data(), int(mins.size()), o, v); });
            std::vector<CStdCacheMinuteFF> back;
            if (v <= 160) {
                EXPECT_TRUE(mf.empty());  // nothing is written below 161
            } else {
                ASSERT_TRUE(CMultiCompress::Uncompress(C(mf), int(mf.size()), back, v));
                EXPECT_EQ(mf[0], n == 120 ? 1 : 0);
                ASSERT_EQ(back.size(), mins.size());
                ExpectGroups(back.back().groups, mins.back().groups);
            }
        }
        std::vector<CStdCacheFFTrend> trend(4);
        trend[3].nNum = -8;
        const Bytes tm = Msg([&](auto& o) { return CMultiCompress::Compress(trend.data(), 4, o, v); });
        std::vector<CStdCacheFFTrend> tb;
        if (v > 160) {
            ASSERT_TRUE(CMultiCompress::Uncompress(C(tm), int(tm.size()), tb, v));
            ASSERT_EQ(tb.size(), 4u);
            EXPECT_EQ(tb[3].nNum, -8);
        }
        const CStdCacheQtEx eb = Extended(2), er = Extended(3);
        CStdCacheQtEx eg{};
        Bytes m = Msg([&](auto& o) { return CMultiCompress::Compress(eb, nullptr, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), eg, v));
        m = Msg([&](auto& o) { return CMultiCompress::Compress(er, &eb, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), eg, v));
        ExpectExtended(eg, er);
        CStdCacheBrokerQueue qb{}, qr{};
        qb.byCountA = 40;
        for (int i = 0; i < 40; ++i) qb.entryA[i] = {i % 2 ? 'B' : 'S', uint16_t(i * 300)};
        qr = qb;
        qr.entryA[7].wBroker = 1;
        CStdCacheBrokerQueue qg{};
        m = Msg([&](auto& o) { return CMultiCompress::Compress(qb, nullptr, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), qg, v));
        m = Msg([&](auto& o) { return CMultiCompress::Compress(qr, &qb, o, v); });
        ASSERT_TRUE(CMultiCompress::Uncompress(C(m), int(m.size()), qg, v));
        EXPECT_EQ(qg.entryA[7].wBroker, 1);
        EXPECT_EQ(qg.entryA[39].wBroker, 39 * 300);
    }
}

TEST(FundFlow, UnchangedGroupsCostTwoHundredFortyBits) {
    std::vector<CStdCacheMinuteFF> one(1), two(2);
    for (int g = 0; g < 4; ++g) one[0].groups[g] = Group(g + 2);
    two[0] = two[1] = one[0];
    const Bytes a = Msg([&](auto& o) { return CMultiCompress::Compress(one.data(), 1, o, 161); });
    const Bytes b = Msg([&](auto& o) { return CMultiCompress::Compress(two.data(), 2, o, 161); });
    // The form bit, 24 values of "10" and eight zero bits, and nNum: 251 bits.
    EXPECT_EQ(b.size() - a.size(), 32u);
}
