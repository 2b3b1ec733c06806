#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "MultiCompressIf.h"
#include "PackedInt.h"
#include "ZdxTestData.h"

using namespace domestic_derurir;
using namespace zdxtest;
using multicommon::PackInt64;
using multicommon::StackOutputBuffer;

namespace {

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

// Book of S levels per side, best levels next to the split; prices rise with
// the slot number below version 162 and fall from then on.
template <class Rec>
void SetBook(Rec& r, int S, uint16_t v, int bids, int asks, int32_t bestBid, int32_t bestAsk, int volSeed) {
    int32_t* p = S == 5 ? r.nBook5Price : r.nBook10Price;
    uint32_t* vol = S == 5 ? r.pkBook5Vol : r.pkBook10Vol;
    std::memset(p, 0, sizeof(int32_t) * 2 * S);
    std::memset(vol, 0, sizeof(uint32_t) * 2 * S);
    if (v < 162) bids = asks = S;
    for (int k = 0; k < bids; ++k) {
        const int slot = v < 162 ? S - 1 - k : S + k;
        p[slot] = bestBid - k - (k > 2 ? 3 : 0);
        vol[slot] = PackInt64(100 * (volSeed + k + 1));
    }
    for (int k = 0; k < asks; ++k) {
        const int slot = v < 162 ? S + k : S - 1 - k;
        p[slot] = bestAsk + k + (k == 3 ? 40 : 0);
        vol[slot] = PackInt64(37 * (volSeed + 2 * k + 1));
    }
    if (S == 5) {
        r.byBook5CountA = uint8_t(bids);
        r.byBook5CountB = uint8_t(asks);
    } else {
        r.byBook10CountA = uint8_t(bids);
        r.byBook10CountB = uint8_t(asks);
    }
}

// A snapshot holding only what version v carries, with values the packed
// forms keep exactly.
template <class Rec>
Rec Snapshot(uint16_t v, int seed, int S) {
    Rec r{};
    r.nDate = 20231031;
    r.nDate2 = 20231030 - seed % 3;
    r.nTime = 93000 + seed * 7 % 60;
    r.byInfo2 = uint8_t(v < 501 ? 2 : 77 + seed);
    if (v >= 501) r.wInfo1 = uint16_t(500 + seed);
    if (v >= 513) r.byInfo3 = 9;
    if (v >= 503) {
        r.wMarket = 258;
        r.nNum11 = 65535 - seed;
    }
    r.byWide = v >= 504 && seed % 2;
    if (v >= 505) {
        r.llRawD[0] = -5;
        r.llRawD[3] = std::bit_cast<int64_t>(2.5 + seed);
        r.llRawA[0] = int64_t(1) << 50;
        r.llRawA[2] = std::bit_cast<int64_t>(-0.25);
    }
    if (v >= 506) {
        r.llRawB1 = 1.5;
        r.dRawB6 = -3e9 - seed;
        for (int i = 0; i < 5; ++i) r.nPriceC[i] = 2000 + i * i * 30 - seed;
    }
    if (v >= 507) r.byKind = uint8_t(seed % 2 ? 2 : 1);
    if (v >= 510) r.byInfo5 = 3;
    if (v >= 511) {
        r.wInfo6 = 6;
        r.wInfo8 = 60000;
        r.llRawE[5] = -1;
        r.llRawC[1] = 0.125;
        r.wInfo4 = 44;
    }
    r.nRefPrice = 1000 + seed;
    r.nOpen = 1002 + seed;
    r.nHigh = 1010 + 2 * seed;
    r.nLow = 990;
    r.nLast = 1005 + seed;
    const int64_t big = r.byWide ? (int64_t(1) << 45) + seed : 0;
    r.llNum1 = 3000 + 100 * seed + big;
    r.llNum2 = 123456 * (seed + 1);
    r.llNum3 = 77000000 + seed;
    r.llNum4 = 44 + big;
    r.llNum5 = 9900;
    r.chState = int8_t(seed % 4 - 1);
    r.llNum6 = seed % 3 == 0 ? 0 : -4000 * seed;
    r.llNum7 = 1;
    r.llNum8 = 250000000;
    r.nPriceA = 7;
    for (int i = 0; i < 4; ++i) r.nPriceB[i] = 1000 * i + seed;
    if (v >= 162) {
        r.pkNum9 = PackInt64(4 + seed);
        r.pkNum10 = PackInt64(-10);
    }
    if (v >= 507) {
        r.nExt97 = 97 + seed;
        if (r.byKind == 2) {
            r.adExt82[4] = 8.5;
            r.dExt83 = 1.0 / (seed + 1);
            r.dExt85 = 85;
            r.nExt86 = -86;
            r.dExt90 = 3100;
            r.dwExt94 = 94;
            r.dwExt95 = 31234;
            r.adwExt99[1] = 99;
            r.byExt103 = 2;
            std::strcpy(r.szExt96, "510050");
            std::strcpy(r.szExt105, "underlying");
            r.wExt106 = 1;
            if (v >= 509) r.byExt124 = 124;
            if (v >= 512) r.byExt129 = 129;
        }
    }
    const int bestBid = r.nLast - (seed % 2), bestAsk = r.nLast + 1 - (seed % 2);
    SetBook(r, S, v, S - seed % 3, S - seed % 2, bestBid, bestAsk, seed);
    if constexpr (std::is_same_v<Rec, CStdCacheQtS>) {
        if (v >= 163)
            for (int i = 0; i < 20; ++i) r.dwBook10Extra[i] = uint32_t(i * 37) << 22;
    }
    return r;
}

// What a receiver holds after decoding r: the ten-level tail keeps the top
// ten bits in bits 0..9, and a book below 162 is always full.
// Levels outside the tail keep what the receiver held (`prior`).
template <class Rec>
Rec Expected(Rec r, uint16_t v, const Rec& prior = Rec{}) {
    if constexpr (std::is_same_v<Rec, CStdCacheQtS>) {
        if (v >= 163) {
            const int from = 10 - r.byBook10CountB, to = r.byBook10CountA + 9;
            for (int i = 0; i < 20; ++i)
                r.dwBook10Extra[i] = i >= from && i <= to ? r.dwBook10Extra[i] >> 22 : prior.dwBook10Extra[i];
        }
    }
    return r;
}

#define ZDX_QT_FIELDS(X)                                                                                           \
    X(nDate) X(nDate2) X(byKind) X(nTime) X(wMarket) X(wInfo1) X(byInfo2) X(byInfo3) X(nRefPrice) X(nOpen) X(nHigh) \
    X(nLow) X(nLast) X(nPriceA) X(byWide) X(llNum1) X(llNum2) X(llNum3) X(llNum4) X(llNum5) X(llNum6) X(llNum7)     \
    X(llNum8) X(byBook5CountA) X(byBook5CountB) X(byBook10CountA) X(byBook10CountB) X(chState) X(pkNum9)           \
    X(pkNum10) X(nNum11) X(nExt97) X(wInfo4) X(dwExt94) X(dwExt95) X(dwExt100) X(byExt103) X(byExt104) X(wExt106)  \
    X(byExt124) X(byExt129) X(byInfo5) X(wInfo6) X(wInfo7) X(wInfo8) X(nExt86)

// Occupied book slots of a book at version v.
void ExpectSameBook(const int32_t* pa, const uint32_t* va, const int32_t* pb, const uint32_t* vb, int S, int cA,
                    int cB, uint16_t v, const std::string& where) {
    const int lo = S - (v < 162 ? cA : cB), hi = S + (v < 162 ? cB : cA);
    for (int k = lo; k < hi; ++k) {
        EXPECT_EQ(pa[k], pb[k]) << where << " price slot " << k;
        EXPECT_EQ(va[k], vb[k]) << where << " volume slot " << k;
    }
}

// Compares everything; with `v` set, the books only over the slots the
// second record occupies (a difference leaves the others to the receiver).
template <class Rec>
void ExpectSame(const Rec& a, const Rec& b, const std::string& where, int v = -1) {
    if (v >= 0) {
        ExpectSameBook(a.nBook5Price, a.pkBook5Vol, b.nBook5Price, b.pkBook5Vol, 5, b.byBook5CountA,
                       b.byBook5CountB, uint16_t(v), where);
        ExpectSameBook(a.nBook10Price, a.pkBook10Vol, b.nBook10Price, b.pkBook10Vol, 10, b.byBook10CountA,
                       b.byBook10CountB, uint16_t(v), where);
        Rec x = a;
        std::memcpy(x.nBook5Price, b.nBook5Price, sizeof x.nBook5Price);
        std::memcpy(x.pkBook5Vol, b.pkBook5Vol, sizeof x.pkBook5Vol);
        std::memcpy(x.nBook10Price, b.nBook10Price, sizeof x.nBook10Price);
        std::memcpy(x.pkBook10Vol, b.pkBook10Vol, sizeof x.pkBook10Vol);
        return ExpectSame(x, b, where);
    }
#define X(f) EXPECT_EQ(a.f, b.f) << where << " field " #f;
    ZDX_QT_FIELDS(X)
#undef X
    auto bytes = [&](const void* x, const void* y, size_t n, const char* name) {
        EXPECT_EQ(std::memcmp(x, y, n), 0) << where << " field " << name;
    };
#define B(f) bytes(&a.f, &b.f, sizeof a.f, #f);
    B(nBook5Price) B(pkBook5Vol) B(nBook10Price) B(pkBook10Vol) B(dwBook10Extra) B(nPriceB) B(llRawA) B(llRawB1)
    B(llRawB2) B(dRawB3) B(dRawB4) B(dRawB5) B(dRawB6) B(llRawC) B(llRawD) B(nPriceC) B(adExt82) B(dExt83) B(dExt84)
    B(dExt85) B(dExt87) B(dExt88) B(dExt89) B(dExt90) B(dExt91) B(dExt92) B(dExt93) B(adwExt99) B(szExt98)
    B(szExt96) B(szExt101) B(szExt102) B(szExt105) B(llRawE) B(szCode) B(szText)
#undef B
}

template <class Rec>
Bytes Pack1(const Rec& r, const Rec* base, uint16_t v, bool baseOverload = true) {
    StackOutputBuffer<8192> out;
    const bool ok = baseOverload ? CMultiCompress::Compress(r, base, out, v) : CMultiCompress::Compress(r, out, v);
    EXPECT_TRUE(ok) << "version " << v;
    return Take(out);
}

} // namespace

TEST(Snapshot, HandWorkedFullBodyMatchesByteForByte) {
    CStdCacheQt r{};
    r.nDate = 20231031;
    r.nDate2 = 20231030;
    r.nTime = 93000;
    r.byInfo2 = 1;
    r.nRefPrice = 1000;
    r.nOpen = 1002;
    r.nHigh = 1010;
    r.nLow = 998;
    r.nLast = 1005;
    r.llNum1 = 300;
    r.llNum3 = 5000;
    const int32_t prices[10] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010};
    for (int k = 0; k < 10; ++k) {
        r.nBook5Price[k] = prices[k];
        r.pkBook5Vol[k] = PackInt64(100 * (k + 1));
    }
    r.byBook5CountA = r.byBook5CountB = 5;
    r.chState = 0;
    r.nPriceA = 7;
    const Bytes msg = Pack1(r, static_cast<const CStdCacheQt*>(nullptr), 161, false);

    std::string bits = "1"  // full body
                       + Field(20231031, 26) + Field(20231030, 26) + Field(93000, 18) + "01"  // dates, time, byInfo2
                       + "0" + Field(744, 16)                                               // ref 1000
                       + "0" + Field(2, 4) + "0" + Field(8, 4) + "0" + Field(4, 4) + "0" + Field(7, 4)  // OHLC
                       + "110" + Field(300, 12)                                             // llNum1
                       + "00" + Field(0, 16)                                                // llNum2
                       + "110" + Field(648, 16)                                             // llNum3 5000
                       + "0"                                                                // counts: full
                       + "01" + "00" + Field(8, 4) + "0";  // one gap (pair 8), anchor at the last price, step 2
    for (int k = 0; k < 10; ++k) bits += "10" + Field(k + 1, 4);  // volumes in hundreds
    bits += "110" + Field(0, 12)                                 // llNum4
            + "10" + Field(0, 4)                                 // llNum5
            + "01"                                               // chState 0
            + "1" + "10" + Field(0, 4)                           // llNum6 0
            + "110" + Field(0, 12) + "110" + Field(0, 12)        // llNum7, llNum8
            + "10" + Field(7, 8);                                // nPriceA
    for (int i = 0; i < 4; ++i) bits += "10" + Field(0, 8);    // nPriceB
    Bytes expect = {0};
    const Bytes stream = PackBits(bits);
    expect.insert(expect.end(), stream.begin(), stream.end());
    EXPECT_EQ(msg, expect);

    CStdCacheQt back{};
    ASSERT_TRUE(CMultiCompress::Uncompress(C(expect), int(expect.size()), back, 161));
    ExpectSame(back, r, "golden");
}

template <class Rec>
void RoundTripAllVersions(int S) {
    for (uint16_t v : BoundaryVersions()) {
        for (int seed = 0; seed < 6; ++seed) {
            const std::string where = "v" + std::to_string(v) + " seed " + std::to_string(seed);
            const Rec base = Snapshot<Rec>(v, seed, S);
            // Full, through both overloads.
            for (bool overload : {true, false}) {
                const Bytes msg = Pack1(base, static_cast<const Rec*>(nullptr), v, overload);
                Rec got{};
                ASSERT_TRUE(CMultiCompress::Uncompress(C(msg), int(msg.size()), got, v)) << where;
                ExpectSame(got, Expected(base, v), where + " full");
            }
            // Differences against the decoded base: equal, volumes only,
            // moved prices, other counts, and a wholly new book.
            const Rec held = Expected(base, v);
            for (int change = 0; change < 6; ++change) {
                Rec r = Snapshot<Rec>(v, seed + (change == 5 ? 2 : 0), S);  // same wide state
                r.nTime = base.nTime + change;
                if (change == 1) (S == 5 ? r.pkBook5Vol : r.pkBook10Vol)[S] = PackInt64(777);
                if (change == 2) SetBook(r, S, v, S, S, r.nLast + 1, r.nLast + 2, seed);
                if (change == 3) SetBook(r, S, v, 1, S - 1, r.nLast - 1, r.nLast, seed + 3);
                if (change == 4) SetBook(r, S, v, 0, 0, 0, 0, 0);
                r.nLast += change == 5 ? 3 : 0;
                const Bytes msg = Pack1(r, &held, v);
                Rec got = held;
                ASSERT_TRUE(CMultiCompress::Uncompress(C(msg), int(msg.size()), got, v)) << where;
                ExpectSame(got, Expected(r, v, held), where + " change " + std::to_string(change), v);
                // And back again (an empty book to a full one, and so on).
                Rec later = base;
                later.nTime = r.nTime + 1;
                const Bytes again = Pack1(later, &got, v);
                Rec back = got;
                ASSERT_TRUE(CMultiCompress::Uncompress(C(again), int(again.size()), back, v)) << where;
                ExpectSame(back, Expected(later, v, got), where + " back " + std::to_string(change), v);
            }
        }
    }
}

TEST(Snapshot, FiveLevelRoundTripsAtEveryVersion) { RoundTripAllVersions<CStdCacheQt>(5); }
TEST(Snapshot, TenLevelRoundTripsAtEveryVersion) { RoundTripAllVersions<CStdCacheQtS>(10); }

TEST(Snapshot, UnchangedRecordCostsLittleAndShiftedBooksStayExact) {
    const uint16_t v = 163;
    CStdCacheQt b = Snapshot<CStdCacheQt>(v, 2, 5);
    const Bytes same = Pack1(b, &b, v);
    const Bytes full = Pack1(b, static_cast<const CStdCacheQt*>(nullptr), v);
    EXPECT_LT(same.size(), full.size() / 2);
    // Every level moves one step: a shift pattern or an edit list, never a
    // mismatch.
    for (int shift = -3; shift <= 3; ++shift) {
        CStdCacheQt r = b;
        for (int k = 0; k < 10; ++k)
            if (r.nBook5Price[k]) r.nBook5Price[k] += shift;
        const Bytes msg = Pack1(r, &b, v);
        CStdCacheQt got = b;
        ASSERT_TRUE(CMultiCompress::Uncompress(C(msg), int(msg.size()), got, v));
        ExpectSame(got, r, "shift " + std::to_string(shift));
    }
}

TEST(Snapshot, ExtensionBlockNamesOnlyWhatApplies) {
    // Kind 1 at 512: the block is 1, count 1, id 97 and its four bytes.
    CStdCacheQt r = Snapshot<CStdCacheQt>(512, 0, 5);
    ASSERT_EQ(r.byKind, 1);
    Bytes msg = Pack1(r, static_cast<const CStdCacheQt*>(nullptr), 512);
    const Bytes tail(msg.end() - 9, msg.end());
    EXPECT_EQ(tail, (Bytes{1, 1, 0, 97, 0, uint8_t(r.nExt97), 0, 0, 0}));
    // A difference in which only a field without comparator changed ends
    // with the single byte 0; one in which 83 and 106 changed names 83, 106.
    CStdCacheQt b = Snapshot<CStdCacheQt>(512, 1, 5);
    CStdCacheQt only85 = b;
    only85.dExt85 = 1e6;
    msg = Pack1(only85, &b, 512);
    EXPECT_EQ(msg.back(), 0);
    CStdCacheQt two = b;
    two.dExt83 = -two.dExt83;
    two.wExt106 = 77;
    msg = Pack1(two, &b, 512);
    Bytes want = {1, 2, 0, 83, 0, 106, 0};
    for (int i = 0; i < 8; ++i) want.push_back(uint8_t(std::bit_cast<uint64_t>(two.dExt83) >> (8 * i)));
    want.insert(want.end(), {77, 0});
    EXPECT_EQ(Bytes(msg.end() - 17, msg.end()), want);
    CStdCacheQt got = b;
    ASSERT_TRUE(CMultiCompress::Uncompress(C(msg), int(msg.size()), got, 512));
    EXPECT_EQ(got.wExt106, 77);
    EXPECT_EQ(got.dExt85, b.dExt85);  // not carried by differences
    // +0 against -0 is no change; NaN always is.
    CStdCacheQt z = b, nan = b;
    z.dExt84 = -b.dExt84;
    nan.dExt84 = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Pack1(z, &b, 512).back(), 0);
    CStdCacheQt nanBase = nan;
    EXPECT_NE(Pack1(nan, &nanBase, 512).back(), 0);
    // Arrays compare by bytes: -0 in adExt82, or bytes after the NUL of a
    // code, make the field travel.
    CStdCacheQt arr = b, text = b;
    arr.adExt82[0] = -b.adExt82[0];
    text.szExt96[15] = 'x';
    for (const CStdCacheQt* r : {&arr, &text}) {
        const Bytes m = Pack1(*r, &b, 512);
        EXPECT_EQ(Bytes(m.end() - (r == &arr ? 45 : 21), m.end() - (r == &arr ? 40 : 16)),
                  (Bytes{1, 1, 0, uint8_t(r == &arr ? 82 : 96), 0}));
    }
}

TEST(Snapshot, DifferenceWithoutBaseIsRefused) {
    CStdCacheQt b = Snapshot<CStdCacheQt>(507, 1, 5);
    CStdCacheQt r = b;
    r.nLast += 1;
    Bytes msg = Pack1(r, &b, 507);
    msg[0] = 0;  // says "no base" while the body is a difference
    CStdCacheQt got = b;
    EXPECT_FALSE(CMultiCompress::Uncompress(C(msg), int(msg.size()), got, 507));
    EXPECT_EQ(got.nLast, b.nLast);
}

TEST(SnapshotList, FullListSelectionAndRawBlock) {
    int packed = 0;
    for (uint16_t v : {uint16_t(161), uint16_t(502), uint16_t(505), uint16_t(513)}) {
        std::vector<CStdCacheQt> recs;
        for (int i = 0; i < 40; ++i) {
            CStdCacheQt r = Snapshot<CStdCacheQt>(v, i % 6, 5);
            std::snprintf(r.szCode, 16, "IF24%02d", i);
            r.wMarket = uint16_t(v >= 503 ? 40 + i % 2 : 0);
            if (v >= 500 && v <= 504) r.llRawA[1] = std::bit_cast<int64_t>(double(i));
            recs.push_back(r);
        }
        StackOutputBuffer<4096> out;
        ASSERT_TRUE(CMultiCompress::Compress(recs.data(), int(recs.size()), out, v));
        Bytes msg = Take(out);
        packed += msg[0];
        std::vector<CStdCacheQt> list;
        std::vector<int> idx;
        bool full = false;
        ASSERT_TRUE(CMultiCompress::Uncompress(C(msg), int(msg.size()), list, idx, full, v));
        ASSERT_TRUE(full);
        ASSERT_EQ(list.size(), 40u);
        for (int i = 0; i < 40; ++i) ExpectSame(list[i], recs[i], "list " + std::to_string(v));
        // Update entries 3 and 1, in that order.
        std::vector<CStdCacheQt> next = recs;
        next[3].nLast += 2;
        next[1].llNum1 += 100;
        StackOutputBuffer<4096> upd;
        ASSERT_TRUE(CMultiCompress::Compress(next.data(), recs.data(), {3, 1}, upd, v));
        msg = Take(upd);
        idx.clear();
        ASSERT_TRUE(CMultiCompress::Uncompress(C(msg), int(msg.size()), list, idx, full, v));
        EXPECT_FALSE(full);
        EXPECT_EQ(idx, (std::vector<int>{3, 1}));
        ExpectSame(list[3], next[3], "update");
        ExpectSame(list[1], next[1], "update");
        // An update for an instrument the receiver lacks.
        std::vector<CStdCacheQt> other(1, next[0]);
        std::strcpy(other[0].szCode, "XX");
        StackOutputBuffer<1024> miss;
        ASSERT_TRUE(CMultiCompress::Compress(other.data(), recs.data(), {0}, miss, v));
        msg = Take(miss);
        EXPECT_FALSE(CMultiCompress::Uncompress(C(msg), int(msg.size()), list, idx, full, v));
    }
    EXPECT_GT(packed, 0);  // the larger lists went through the LZMA stage
}

TEST(SnapshotList, CodecObjectHandsOutChangedEntriesInOrder) {
    Codec c(513);
    std::vector<CStdCacheQt> recs;
    for (int i = 0; i < 5; ++i) {
        recs.push_back(Snapshot<CStdCacheQt>(513, i, 5));
        std::snprintf(recs.back().szCode, 16, "%06d", 600000 + i);
    }
    StackOutputBuffer<4096> out;
    ASSERT_TRUE(CMultiCompress::Compress(recs.data(), 5, out, 513));
    Bytes msg = Take(out);
    CRawMultiQt* items = nullptr;
    int count = 0;
    bool full = false;
    ASSERT_TRUE(c.p->UncompressCRawMultiQtArray(C(msg), int(msg.size()), &items, &count, &full));
    ASSERT_EQ(count, 5);
    EXPECT_TRUE(full);
    EXPECT_STREQ(items[2].szCode, "600002");
    EXPECT_EQ(+items[4].byMarket, 2);  // 258 keeps its low byte
    std::vector<CStdCacheQt> next = recs;
    next[3].nLast += 1;
    next[1].nLast += 1;
    StackOutputBuffer<4096> upd;
    ASSERT_TRUE(CMultiCompress::Compress(next.data(), recs.data(), {3, 1}, upd, 513));
    msg = Take(upd);
    ASSERT_TRUE(c.p->UncompressCRawMultiQtArray(C(msg), int(msg.size()), &items, &count, &full));
    ASSERT_EQ(count, 2);
    EXPECT_FALSE(full);
    EXPECT_EQ(+items[0].nLast, next[3].nLast);
    EXPECT_EQ(+items[1].nLast, next[1].nLast);
    // A failed decode empties the cache: the same update now has no base.
    EXPECT_FALSE(c.p->UncompressCRawMultiQtArray(C(msg), 3, &items, &count, &full));
    EXPECT_FALSE(c.p->UncompressCRawMultiQtArray(C(msg), int(msg.size()), &items, &count, &full));
}

TEST(SnapshotFlat, ConversionRules) {
    Codec c(512);
    CStdCacheQt r = Snapshot<CStdCacheQt>(512, 1, 5);
    std::memset(r.szText, 'T', 32);
    r.pkNum9 = PackInt64(4);
    r.pkNum10 = PackInt64(10);
    const Bytes msg = Pack1(r, static_cast<const CStdCacheQt*>(nullptr), 512);
    CRawMultiQt q;
    // szText is never coded: the flat record shows what the cache holds.
    ASSERT_TRUE(c.p->UncompressCRawMultiQt(C(msg), int(msg.size()), &q));
    EXPECT_EQ(+q.dNumRatio, 2.5);
    EXPECT_EQ(+q.nExt97, r.nExt97);  // kind 2
    EXPECT_EQ(+q.byExt129, 129);
    EXPECT_EQ(+q.llBook5Vol[5], multicommon::UnpackInt64(r.pkBook5Vol[5]));
    CStdCacheQt k1 = Snapshot<CStdCacheQt>(512, 0, 5);
    const Bytes m1 = Pack1(k1, static_cast<const CStdCacheQt*>(nullptr), 512);
    ASSERT_TRUE(c.p->UncompressCRawMultiQt(C(m1), int(m1.size()), &q));
    EXPECT_EQ(+q.nExt97, 0);  // kind 1: no option fields, nExt97 included
    EXPECT_EQ(+q.dNumRatio, -10.0 / 4.0);
    CStdCacheQtS s = Snapshot<CStdCacheQtS>(512, 3, 10);
    const Bytes ms = Pack1(s, static_cast<const CStdCacheQtS*>(nullptr), 512);
    CRawMultiQtS qs;
    ASSERT_TRUE(c.p->UncompressCRawMultiQtS(C(ms), int(ms.size()), &qs));
    EXPECT_EQ(+qs.nBook10Price[10], s.nBook10Price[10]);
    EXPECT_EQ(+qs.dwBook10Extra[10], s.dwBook10Extra[10] >> 22);
}

TEST(SnapshotHostile, TruncationsFailAndFlipsNeverCrash) {
    for (uint16_t v : {uint16_t(161), uint16_t(163), uint16_t(513)}) {
        const CStdCacheQtS b = Snapshot<CStdCacheQtS>(v, 1, 10);
        CStdCacheQtS r = Snapshot<CStdCacheQtS>(v, 2, 10);
        const Bytes msgs[] = {Pack1(b, static_cast<const CStdCacheQtS*>(nullptr), v), Pack1(r, &b, v)};
        for (const Bytes& msg : msgs) {
            for (size_t len = 1; len < msg.size(); ++len) {
                CStdCacheQtS got = b;
                EXPECT_FALSE(CMultiCompress::Uncompress(C(msg), int(len), got, v)) << v << " cut at " << len;
            }
            for (size_t i = 0; i < msg.size(); ++i) {
                Bytes m = msg;
                m[i] ^= 0x5A;
                CStdCacheQtS got = b;
                CMultiCompress::Uncompress(C(m), int(m.size()), got, v);
            }
        }
    }
}
