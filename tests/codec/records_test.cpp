#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Records.h"

namespace {

using Range = std::pair<size_t, size_t>;  // [from, to)

bool InRanges(const std::vector<Range>& ranges, size_t off) {
    for (auto [a, b] : ranges)
        if (off >= a && off < b) return true;
    return false;
}

struct RecordCase {
    std::string name;
    size_t size;
    std::function<uint8_t(const uint8_t*)> checksum;  // null: the class has none
    std::vector<Range> summed;
    std::function<bool(const uint8_t*, const uint8_t*)> equal;  // null: the class has none
    std::vector<Range> compared;  // from a zero record, bytes whose change makes it unequal
};

template <class T>
T From(const uint8_t* bytes) {
    T rec;
    std::memcpy(static_cast<void*>(&rec), bytes, sizeof(T));
    return rec;
}

template <class T>
std::function<uint8_t(const uint8_t*)> Sum() {
    return [](const uint8_t* b) { return From<T>(b).GetCheckSum(); };
}
template <class T>
std::function<bool(const uint8_t*, const uint8_t*)> Eq() {
    return [](const uint8_t* a, const uint8_t* b) { return From<T>(a) == From<T>(b); };
}

// Every byte but the key.
template <class T>
std::vector<Range> AfterKey() {
    return {{4, sizeof(T)}};
}

// The 6-byte header and the m_nValue1 of each of the ten items.
std::vector<Range> RankingSummed(size_t itemSize) {
    std::vector<Range> r{{0, 6}};
    for (size_t i = 0; i < 10; ++i) r.push_back({6 + i * itemSize + 2, 6 + i * itemSize + 6});
    return r;
}

std::vector<RecordCase> Cases() {
    // Texts compare as strings: from a zero record only their first byte counts.
    return {
        {"CFundFlow", sizeof(CFundFlow), [](const uint8_t* b) { return From<CFundFlow>(b).GetChecksum(); },
         {{32, 96}}, Eq<CFundFlow>(), {{32, 96}}},
        {"CMinKline", sizeof(CMinKline), Sum<CMinKline>(), {{4, 30}}, Eq<CMinKline>(), AfterKey<CMinKline>()},
        {"CRtMin", sizeof(CRtMin), Sum<CRtMin>(), AfterKey<CRtMin>(), Eq<CRtMin>(), AfterKey<CRtMin>()},
        {"CNewRtMin", sizeof(CNewRtMin), Sum<CNewRtMin>(), AfterKey<CNewRtMin>(), Eq<CNewRtMin>(),
         AfterKey<CNewRtMin>()},
        {"CRedGreenCol", sizeof(CRedGreenCol), Sum<CRedGreenCol>(), AfterKey<CRedGreenCol>(), Eq<CRedGreenCol>(),
         AfterKey<CRedGreenCol>()},
        {"CSimpleIndex", sizeof(CSimpleIndex), Sum<CSimpleIndex>(), AfterKey<CSimpleIndex>(), Eq<CSimpleIndex>(),
         AfterKey<CSimpleIndex>()},
        {"CIndexStat", sizeof(CIndexStat), Sum<CIndexStat>(), AfterKey<CIndexStat>(), Eq<CIndexStat>(),
         AfterKey<CIndexStat>()},
        {"CBlockStat", sizeof(CBlockStat), Sum<CBlockStat>(), AfterKey<CBlockStat>(), Eq<CBlockStat>(),
         AfterKey<CBlockStat>()},
        // Counts of the fund flow (bytes 8..40) are neither summed nor compared.
        {"CFundFlowMin", sizeof(CFundFlowMin), Sum<CFundFlowMin>(), {{4, 8}, {40, 104}}, Eq<CFundFlowMin>(),
         {{4, 8}, {40, 104}}},
        {"CMingXi", sizeof(CMingXi), Sum<CMingXi>(), {{8, 24}}, nullptr, {}},
        {"CTransaction", sizeof(CTransaction), Sum<CTransaction>(), {{4, 21}}, nullptr, {}},
        {"COrderRec", sizeof(COrderRec), Sum<COrderRec>(), {{4, 22}}, nullptr, {}},
        {"CPanKouYiDong", sizeof(CPanKouYiDong), Sum<CPanKouYiDong>(), {{0, 20}}, nullptr, {}},
        {"CPanKouYiDongNew", sizeof(CPanKouYiDongNew), Sum<CPanKouYiDongNew>(), {{0, 144}}, nullptr, {}},
        // key, market, byte1, code@6, name@29, text@52 (not compared), byte2@83
        {"CStockDict", sizeof(CStockDict), nullptr, {}, Eq<CStockDict>(), {{4, 7}, {29, 30}, {83, 84}}},
        // key, value1, texts@8,@31 (not compared), value2@54 .. value3@86
        {"CMajorIndex", sizeof(CMajorIndex), nullptr, {}, Eq<CMajorIndex>(), {{4, 8}, {54, 90}}},
        // key, value1, text@8, byte1@31, value2@32, floats@36
        {"CCqcxData", sizeof(CCqcxData), Sum<CCqcxData>(), AfterKey<CCqcxData>(), Eq<CCqcxData>(),
         {{4, 9}, {31, 68}}},
        {"CStaticValue", sizeof(CStaticValue), nullptr, {}, Eq<CStaticValue>(), {{4, 7}, {29, 31}, {53, 105}}},
        {"CSingleOrderCancelRankingItem", sizeof(CSingleOrderCancelRankingItem),
         Sum<CSingleOrderCancelRankingItem>(), {{0, 18}}, nullptr, {}},
        {"CConsolidatedOrderCancelRankingItem", sizeof(CConsolidatedOrderCancelRankingItem),
         Sum<CConsolidatedOrderCancelRankingItem>(), {{0, 10}}, nullptr, {}},
        // Items out of use (all, in a zero record) add nothing but still
        // compare; a byte of an item's m_nValue1 puts the item in use.
        {"CSingleOrderCancelRanking", sizeof(CSingleOrderCancelRanking), Sum<CSingleOrderCancelRanking>(),
         RankingSummed(18), Eq<CSingleOrderCancelRanking>(), {{0, 186}}},
        {"CConsolidatedOrderCancelRanking", sizeof(CConsolidatedOrderCancelRanking),
         Sum<CConsolidatedOrderCancelRanking>(), RankingSummed(10), Eq<CConsolidatedOrderCancelRanking>(),
         {{0, 106}}},
    };
}

// Sets one byte of a zero record at a time: the checksum must move exactly
// for the summed bytes and equality fail exactly for the compared ones.
TEST(RecordClasses, ChecksumsAndEqualityCoverExactlyTheirFields) {
    for (const RecordCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> zero(c.size, 0);
        for (size_t off = 0; off < c.size; ++off) {
            SCOPED_TRACE(off);
            std::vector<uint8_t> bumped = zero;
            bumped[off] = 1;
            if (c.checksum) {
                EXPECT_EQ(c.checksum(zero.data()), 0);
                EXPECT_EQ(c.checksum(bumped.data()), InRanges(c.summed, off) ? 1 : 0);
            }
            if (c.equal) {
                EXPECT_EQ(c.equal(zero.data(), bumped.data()), !InRanges(c.compared, off));
            }
        }
    }
}

TEST(RecordClasses, DefaultsAreZeroAndChecksumsWrapModulo256) {
    CPanKouYiDongNew alert;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&alert);
    for (size_t i = 0; i < sizeof alert; ++i) ASSERT_EQ(bytes[i], 0);
    // 128 text bytes of 3 plus a key byte of 0x80: 384 + 128 = 512 = 0 mod 256.
    std::memset(alert.m_szText, 3, sizeof alert.m_szText);
    alert.m_nKey = 0x80;
    EXPECT_EQ(alert.GetCheckSum(), 0);
    alert.m_nValue3 = 0x0101;
    EXPECT_EQ(alert.GetCheckSum(), 2);

    CMinKline k;
    k.m_nKey = 9, k.m_nValue5 = 3, k.m_xValue4 = 77;
    k.Clear();
    EXPECT_EQ(k.m_nKey, 0);
    EXPECT_TRUE(k == CMinKline());
}

TEST(RecordClasses, CompactIntegersCompareByValueButSumTheirRawWords) {
    CMinKline a, b;
    a.m_xValue1.SetRawData(0x00000010);  // 16
    b.m_xValue1.SetRawData(0x20000001);  // 1 * 16
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.GetCheckSum(), b.GetCheckSum());

    // Same for the fund flow inside a minute record.
    CFundFlowMin fa, fb;
    fa.m_FundFlow.m_xAmount2[3].SetRawData(0x00000010);
    fb.m_FundFlow.m_xAmount2[3].SetRawData(0x20000001);
    fb.m_FundFlow.m_nCount1[0] = 5;  // counts are not compared
    EXPECT_TRUE(fa == fb);

    CMingXi tick;
    tick.m_xVolume = -1;
    EXPECT_EQ(tick.GetVol(), 0xFFFFFFFFu);
    tick.m_xVolume.SetRawData(0x40000000 | 0x1000001);  // 0x100000100: keeps its low 32 bits
    EXPECT_EQ(tick.GetVol(), 0x100u);
}

TEST(RecordClasses, CopiesWorkAtAnyOffset) {
    CQtRec a;
    a.m_Static.m_nKey = 1;
    a.m_Dynamic.m_nMMPPrice[7] = 70;
    a.m_Dynamic.m_FundFlow.m_nCount2[3] = 9;
    a.m_Dynamic.m_xMMPVolume[2] = 5;
    CQtRec b(a), c;
    c = b;
    CDynamicValue moved;
    moved = std::move(c.m_Dynamic);
    EXPECT_EQ(c.m_Static.m_nKey, 1);
    EXPECT_EQ(+moved.m_nMMPPrice[7], 70);  // copied: packed arrays bind no references
    EXPECT_EQ(+moved.m_FundFlow.m_nCount2[3], 9);
    EXPECT_TRUE(moved == a.m_Dynamic);
    EXPECT_EQ(std::memcmp(&b, &a, sizeof a), 0);
}

TEST(RecordClasses, FloatsCompareAsFloats) {
    CMajorIndex a, b;
    a.m_fValue3 = 0.0f, b.m_fValue3 = -0.0f;
    EXPECT_TRUE(a == b);
    a.m_fValue3 = b.m_fValue3 = __builtin_nanf("");
    EXPECT_FALSE(a == b);
}

TEST(DynamicValue, EqualityAndChecksumsFollowTheirFieldSets) {
    CDynamicValue a, b;
    b.m_xValue8 = 5;  // neither compared nor summed
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetChecksum(true, false), b.GetChecksum(true, false));

    b = a;
    b.m_cByte1 = 1;  // compared, not summed
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetChecksum(true, true), b.GetChecksum(true, true));

    b = a;
    b.m_nMMPPrice[4] = 2;
    b.m_xMMPVolume[19] = 1;
    EXPECT_FALSE(b.IsEqualMMP(a));
    EXPECT_EQ(b.GetChecksum(false, false), 0);
    EXPECT_EQ(b.GetChecksum(true, false), 3);
    EXPECT_EQ(b.GetChecksum(true, true), 3);  // the second flag changes nothing

    // Every field outside the ladder is summed except m_cByte1, m_cByte2,
    // m_nValue11, m_cByte4 and m_xValue8; fund-flow counts are left out too.
    CDynamicValue z;
    auto* bytes = reinterpret_cast<uint8_t*>(&z);
    const size_t skipped[][2] = {{offsetof(CDynamicValue, m_cByte1), 2},
                                 {offsetof(CDynamicValue, m_nMMPPrice), 160},
                                 {offsetof(CDynamicValue, m_nValue11), 4},
                                 {offsetof(CDynamicValue, m_cByte4), 1},
                                 {offsetof(CDynamicValue, m_FundFlow), 32},
                                 {offsetof(CDynamicValue, m_xValue8), 4}};
    for (size_t off = 0; off < sizeof z; ++off) {
        bool skip = false;
        for (auto& s : skipped) skip |= off >= s[0] && off < s[0] + s[1];
        bytes[off] = 1;
        EXPECT_EQ(z.GetChecksum(false, false), skip ? 0 : 1) << off;
        bytes[off] = 0;
    }

    // The short checksum: the leading words and a handful of fields.
    CDynamicValue h;
    h.m_nValue6 = 1, h.m_nValue11 = 2, h.m_nMMPPrice[10] = 4, h.m_nMMPPrice[9] = 8, h.m_nMMPPrice[8] = 100;
    h.m_xValue5.SetRawData(16), h.m_xValue6.SetRawData(32), h.m_cByte3 = 64, h.m_nValue10 = 100;
    EXPECT_EQ(h.GetChecksumH(), 127);
}

TEST(DynamicValue, IsSimpleNeedsEveryCondition) {
    auto simple = [] {
        CDynamicValue d;
        d.m_nValue5 = 1;
        d.m_xMMPVolume[9] = 300;
        d.m_xMMPVolume[10].SetRawData(0x20000000 | (300 / 16));  // 18 * 16 = 288: not equal
        return d;
    };
    CDynamicValue d = simple();
    EXPECT_FALSE(d.IsSimple());
    d.m_xMMPVolume[10] = 300;
    EXPECT_TRUE(d.IsSimple());
    d.m_xMMPVolume[9].SetRawData(0x20000000 | 16), d.m_xMMPVolume[10] = 256;  // equal by value
    EXPECT_TRUE(d.IsSimple());

    struct Case {
        const char* what;
        std::function<void(CDynamicValue&)> change;
        bool simple;
    };
    const Case cases[] = {
        {"value1 base not zero", [](CDynamicValue& v) { v.m_xValue1 = 1; }, false},
        {"value1 exponent only", [](CDynamicValue& v) { v.m_xValue1.SetRawData(int(0x40000000)); }, true},
        {"value5 zero", [](CDynamicValue& v) { v.m_nValue5 = 0; }, false},
        {"both middle volumes zero", [](CDynamicValue& v) { v.m_xMMPVolume[9] = v.m_xMMPVolume[10] = 0; }, false},
        {"both middle volumes negative", [](CDynamicValue& v) { v.m_xMMPVolume[9] = v.m_xMMPVolume[10] = -4; },
         false},
        {"level 8 set", [](CDynamicValue& v) { v.m_xMMPVolume[8] = 1; }, true},
        {"levels 8 and 11 set",
         [](CDynamicValue& v) { v.m_xMMPVolume[8] = 1, v.m_xMMPVolume[11] = 2; }, false},
    };
    for (const Case& c : cases) {
        CDynamicValue v = simple();
        v.m_xMMPVolume[10] = 300;
        c.change(v);
        const CDynamicValue before = v;
        EXPECT_EQ(v.IsSimple(), c.simple) << c.what;
        EXPECT_EQ(std::memcmp(&before, &v, sizeof v), 0) << c.what;
    }
}

TEST(Rankings, ItemsOutOfUseCompareButAddNothing) {
    CSingleOrderCancelRanking a;
    a.m_nKey = 0x01010101, a.m_cByte1 = 2, a.m_cByte2 = 3;
    EXPECT_EQ(a.GetCheckSum(), 9);

    CSingleOrderCancelRanking b = a;
    b.m_Items[4].m_nValue2 = 50;  // not in use
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetCheckSum(), b.GetCheckSum());
    b.m_Items[4].m_nValue1 = 1;  // now in use: 1 + 50
    EXPECT_EQ(b.GetCheckSum(), 9 + 51);
    EXPECT_EQ(b.m_Items[4].GetCheckSum(), 51);

    CConsolidatedOrderCancelRanking c, d;
    d.m_Items[9].m_sValue1 = 7, d.m_Items[9].m_nValue1 = -1;  // bytes 7 + 4 * 255
    EXPECT_EQ(d.GetCheckSum(), uint8_t(7 + 4 * 255));
    EXPECT_FALSE(c == d);
}

TEST(OrderQueue, ResizeCopyCompareAndSum) {
    COrderQueue q;
    q.Resize(0);
    EXPECT_EQ(+q.m_pItems, nullptr);
    EXPECT_EQ(+q.m_nCount, 0);

    q.m_nKey = 0x7F, q.m_nValue1 = 1, q.m_nValue2 = 2, q.m_cByte1 = 3, q.m_nValue3 = 4;
    q.Resize(2);
    ASSERT_NE(+q.m_pItems, nullptr);
    EXPECT_EQ(+q.m_pItems[1].m_nVolume, 0);
    q.m_pItems[0] = {0x0102, 5};
    q.m_pItems[1] = {6, 7};
    EXPECT_EQ(q.GetCheckSum(), 1 + 2 + 3 + 4 + 3 + 5 + 6 + 7);  // the key is not summed

    COrderQueue copy(q);
    EXPECT_NE(+copy.m_pItems, +q.m_pItems);
    EXPECT_EQ(+copy.m_nKey, 0x7F);
    EXPECT_TRUE(copy == q);
    copy.m_pItems[1].m_cByte1 = 8;
    EXPECT_FALSE(copy == q);
    EXPECT_EQ(+q.m_pItems[1].m_cByte1, 7);

    COrderQueue other;
    other.m_nValue1 = 99;
    other = q;
    EXPECT_TRUE(other == q);
    other.m_nKey = 5, other.m_nValue3 = 6;  // headers are not compared
    EXPECT_TRUE(other == q);

    other = other;  // self-assignment keeps the items
    ASSERT_EQ(+other.m_nCount, 2);
    EXPECT_EQ(+other.m_pItems[0].m_nVolume, 0x0102);

    EXPECT_THROW(other.Resize(-1), std::bad_alloc);
    EXPECT_EQ(+other.m_pItems, nullptr);
    EXPECT_EQ(+other.m_nCount, 0);
    EXPECT_THROW(other.Resize(1 << 30), std::bad_alloc);  // 5 GiB of items
    EXPECT_EQ(+other.m_nCount, 0);
}

TEST(BlockMap, ResizeCopyCompareAndSum) {
    CBlockMap m;
    m.m_nId = 3;
    m.Resize(2);
    m.m_pData[0] = 255, m.m_pData[1] = 1;
    EXPECT_EQ(m.GetCheckSum(), 0);
    m.m_pData[0] = 0x1FF;
    EXPECT_EQ(m.GetCheckSum(), 0);
    m.m_pData[0] = 0x102;
    EXPECT_EQ(m.GetCheckSum(), 3);

    CBlockMap c(m);
    EXPECT_EQ(+c.m_nId, 3);
    EXPECT_NE(+c.m_pData, +m.m_pData);
    EXPECT_TRUE(c == m);
    c.m_nId = 4;  // not compared
    EXPECT_TRUE(c == m);
    c.m_pData[1] = 2;
    EXPECT_FALSE(c == m);
    c = c;
    EXPECT_EQ(c.m_pData[1], 2);
    c.Resize(1);
    EXPECT_FALSE(c == m);
    EXPECT_THROW(c.Resize(1 << 30), std::bad_alloc);  // 4 GiB
    EXPECT_EQ(+c.m_nSize, 0);
}

TEST(RawData, DeepCopiesAndEmptySides) {
    const uint8_t key[] = {1, 2, 3};
    const uint8_t value[] = {200, 100};
    CRawData r;
    r.SetKey(key, 3);
    r.SetValue(value, 2);
    EXPECT_EQ(r.GetCheckSum(), uint8_t(1 + 2 + 3 + 200 + 100));

    CRawData c(r);
    EXPECT_NE(+c.m_pKey, +r.m_pKey);
    EXPECT_TRUE(c == r);
    c.m_pValue[1] = 101;
    EXPECT_FALSE(c == r);

    c.SetKey(key, 0);  // empty even with a pointer
    EXPECT_EQ(+c.m_pKey, nullptr);
    EXPECT_EQ(+c.m_nKeyLen, 0);
    c.SetValue(nullptr, 5);
    EXPECT_EQ(+c.m_pValue, nullptr);
    EXPECT_EQ(+c.m_nValueLen, 0);
    EXPECT_TRUE(c == CRawData());
    EXPECT_EQ(c.GetCheckSum(), 0);
    EXPECT_THROW(c.SetValue(value, -1), std::bad_alloc);
    EXPECT_EQ(+c.m_nValueLen, 0);

    c = r;
    c = c;
    EXPECT_TRUE(c == r);

    // A long value: the block sum and the byte tail together.
    std::vector<uint8_t> big(1000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7 + 1);
    uint32_t expect = 0;
    for (uint8_t b : big) expect += b;
    CRawDataEx ex;
    ex.SetValue(big.data(), int(big.size()));
    EXPECT_EQ(ex.GetCheckSum(), uint8_t(expect));
    CRawDataEx ex2(ex);
    EXPECT_TRUE(ex2 == ex);
    CRawDataEx ex3;
    ex3 = ex2;
    EXPECT_NE(+ex3.m_pValue, +ex2.m_pValue);
    EXPECT_TRUE(ex3 == ex);
}

}  // namespace
