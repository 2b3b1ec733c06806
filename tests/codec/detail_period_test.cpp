#include <gtest/gtest.h>

#include <cstring>

#include "BitsFixture.h"
#include "Extras.h"
#include "ListCompressObj.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

struct Codec {
    CListCompressIf* obj = CListCompressIf::CreateInstance();
    ~Codec() { CListCompressIf::FreeInstance(obj); }
    CListCompressIf* operator->() { return obj; }
};

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

// Difference flag, seven header bytes, category, header byte, then the bits.
Bytes DetailPacket(uint8_t diff, uint8_t header, uint8_t category, uint8_t headerByte, const CodeStream& s) {
    Bytes b{diff};
    b.insert(b.end(), 7, header);
    b.push_back(category);
    b.push_back(headerByte);
    const Bytes words = s.Words();
    b.insert(b.end(), words.begin(), words.end());
    return b;
}

CodeStream& S12(CodeStream& s, uint32_t v) { return s.Bits("10").Raw(v, 8); }  // D8_D12_D16_D24_S12, 0..255

void ExpectSide(const SRawDepthSide& side, const std::vector<float>& prices, const std::vector<int64_t>& volumes,
                const std::vector<int32_t>& orders, const std::vector<uint8_t>& flags) {
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const bool used = size_t(i) < prices.size();
        EXPECT_FLOAT_EQ(+side.m_fPrice[i], used ? prices[i] : 0.0f);
        EXPECT_EQ(+side.m_nVolume[i], used ? volumes[i] : 0);
        EXPECT_EQ(+side.m_nOrders[i], used ? orders[i] : 0);
        EXPECT_EQ(+side.m_cFlag[i], used ? flags[i] : 0);
    }
}

// Category 0: the four characters lead the stream; every field by the
// shortest entry except one escape.
TEST(DepthQuote, FullFormOfCategoryZero) {
    CodeStream s;
    s.Bit(1).Raw('A', 8).Bit(0).Bit(1).Raw('B', 8).Bit(0);
    s.Raw(0x12345678, 32);
    s.Price(200).Step(-2).Small(5).Small(3).Bits("1111").Raw(777, 32);  // 200, 198, 203, 195, escape 777
    s.Wide(-5).S24(4000);
    s.Count(2).Price(199).Hundreds(300).Count(1).Bit(1).Step(-1).Hundreds(100).Count(5).Bit(0);
    s.Count(1).Price(201).Hundreds(200).Count(1).Bit(1);
    s.Raw(3, 2);                    // state 2
    s.S24(10).S24(20).H4(700);      // quantities 4, 5, 3
    s.Bits("00").Raw(0xFD, 8);      // number3 -3
    s.S24(30).Step(2).S24(40);      // quantity9, number4 = price3 - 2, quantity10
    S12(s, 50).Bits("0").Raw(4, 12);  // short1 50, number5 256 + 4
    s.Step(1).S24(60);              // number6 = price2 + 1, quantity11
    S12(s, 7).Bits("110").Raw(0, 16);  // short2 7, number7 4352

    Codec c;
    SRawDepthQuote o;
    std::memset(&o, 0xCC, sizeof o);
    const Bytes p = DetailPacket(0, 0x11, 0, 0x55, s);
    ASSERT_TRUE(c->UncompressDepthQuote(C(p), int(p.size()), &o));
    EXPECT_EQ(std::string(o.m_szText, 4), "A.B.");
    EXPECT_EQ(+o.m_cCategory, 0);
    EXPECT_EQ(+o.m_nStamp, 0x12345678);
    EXPECT_EQ(Bytes(o.m_cHeader, o.m_cHeader + 7), Bytes(7, 0x11));
    EXPECT_EQ(+o.m_cHeaderByte, 0x55);
    const float prices[5] = {0.2f, 0.198f, 0.203f, 0.195f, 0.777f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(+o.m_fPrice[i], prices[i]) << i;
    EXPECT_DOUBLE_EQ(+o.m_dQuantity1, -5.0);
    EXPECT_EQ(+o.m_nQuantity2, 4000);
    ExpectSide(o.m_Desc, {0.199f, 0.198f}, {300, 100}, {1, 5}, {1, 0});
    ExpectSide(o.m_Asc, {0.201f}, {200}, {1}, {1});
    EXPECT_EQ(+o.m_cState, 2);
    EXPECT_EQ(+o.m_nQuantity3_6[0], 700);
    EXPECT_EQ(+o.m_nQuantity3_6[1], 10);
    EXPECT_EQ(+o.m_nQuantity3_6[2], 20);
    EXPECT_EQ(+o.m_nQuantity3_6[3], 0);  // no extra fields in category 0
    EXPECT_FLOAT_EQ(+o.m_fNumber1, 0.0f);
    EXPECT_EQ(+o.m_nQuantity7_8[0], 0);
    // Prices go out as unsigned words, so -3 becomes a large price.
    EXPECT_FLOAT_EQ(+o.m_fNumber2_3[1], float(4294967293.0 / 1000.0));
    EXPECT_EQ(+o.m_nQuantity9, 30);
    EXPECT_FLOAT_EQ(+o.m_fNumber4, 0.193f);
    EXPECT_EQ(+o.m_nQuantity10, 40);
    EXPECT_EQ(+o.m_sShort1, 50);
    EXPECT_EQ(+o.m_nNumber5, 260);
    EXPECT_FLOAT_EQ(+o.m_fNumber6, 0.204f);
    EXPECT_EQ(+o.m_nQuantity11, 60);
    EXPECT_EQ(+o.m_sShort2, 7);
    EXPECT_EQ(+o.m_nNumber7, 4352);
}

// Category 8 carries the extra fields; its difference form is applied to
// the held record, ladders merged through their empty entries.
TEST(DepthQuote, ExtraFieldsAndTheDifferenceForm) {
    CodeStream f;
    f.Raw(100, 32).Price(100).Step(0).Small(0).Small(0).Small(0);  // every price 100
    f.Wide(1000).S24(0);
    f.Count(2).Price(99).Hundreds(100).Count(1).Bit(0).Step(-1).Hundreds(100).Count(1).Bit(0);
    f.Count(1).Price(101).Hundreds(100).Count(1).Bit(0);
    f.Raw(1, 2).S24(1).S24(2).H4(300);
    f.S24(6).Price(11).Bit(1).H4(500).S24(8).Price(12);  // quantity6, number1, -500, quantity8, number2
    f.Bits("00").Raw(5, 8).S24(9).Step(0).S24(10);
    S12(f, 0);
    S12(f, 20).Step(0).S24(11);
    S12(f, 0);
    S12(f, 30);
    const Bytes full = DetailPacket(0, 0x22, 8, 0x44, f);

    Codec c;
    SRawDepthQuote first, o;
    ASSERT_TRUE(c->UncompressDepthQuote(C(full), int(full.size()), &first));
    EXPECT_EQ(+first.m_nQuantity3_6[3], 6);
    EXPECT_FLOAT_EQ(+first.m_fNumber1, 0.011f);
    EXPECT_EQ(+first.m_nQuantity7_8[0], -500);
    EXPECT_EQ(+first.m_nQuantity7_8[1], 8);
    EXPECT_FLOAT_EQ(+first.m_fNumber2_3[0], 0.012f);
    EXPECT_EQ(+first.m_nNumber7, 30);

    CodeStream d;
    d.Bit(1).Bits("00");                                  // stamp + 3
    d.Bit(1).Step(1).Bit(0).Bit(1).Bits("1111").Raw(5000, 32).Bit(0).Bit(0);  // price0 + 1, price2 escaped
    d.Bit(1).Near(2).Bit(0);                              // quantity1 + 2
    // Descending: merge in 97 below 99 and 98; the eighteen empty entries
    // walk first, so the side would grow to 21 and keeps its first 20.
    d.Bit(0).Bit(1).Bit(1).Price(97).Hundreds(200).Count(3).Bit(1).Bit(0);
    // Ascending: replace with two levels, the held first one and a new 110.
    d.Bit(1).Bits("101").Bit(0).Bit(1).Price(110).Hundreds(100).Count(1).Bit(0);
    d.Raw(0, 2);                                          // state -1
    d.Bit(1).H4(100).Bit(0).Bit(1).H4(200);               // quantity4 + 100, quantity5 kept, quantity3 = 200
    d.Bit(0).Bit(1).Price(77).Bit(1).Bit(1).H4(300).Bit(0).Bit(0);  // number1 77, quantity7 -300
    d.Bit(1).Bits("00").Raw(0xFF, 8);                     // number3 - 1
    d.Bit(0).Bit(1).Step(2).Bit(1).Hundreds(100);         // number4 + 2, quantity10 + 100
    d.Bit(1).Tiny(-1);                                    // short1 0 - 1 in 16 bits
    d.Bit(0).Bit(0).Bit(0).Bit(0).Bit(1).Tiny(3);         // number7 + 3
    const Bytes change = DetailPacket(1, 0x09, 8, 0x66, d);
    ASSERT_TRUE(c->UncompressDepthQuote(C(change), int(change.size()), &o));
    EXPECT_EQ(+o.m_nStamp, 103);
    EXPECT_EQ(+o.m_cHeader[6], 0x09);
    EXPECT_EQ(+o.m_cHeaderByte, 0x66);
    const float prices[5] = {0.101f, 0.1f, 5.0f, 0.1f, 0.1f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(+o.m_fPrice[i], prices[i]) << i;
    EXPECT_DOUBLE_EQ(+o.m_dQuantity1, 1002.0);
    ExpectSide(o.m_Desc, {0.099f, 0.098f, 0.097f}, {100, 100, 200}, {1, 1, 3}, {0, 0, 1});
    ExpectSide(o.m_Asc, {0.101f, 0.110f}, {100, 100}, {1, 1}, {0, 0});
    EXPECT_EQ(+o.m_cState, -1);
    EXPECT_EQ(+o.m_nQuantity3_6[0], 200);
    EXPECT_EQ(+o.m_nQuantity3_6[1], 101);
    EXPECT_EQ(+o.m_nQuantity3_6[2], 2);
    EXPECT_EQ(+o.m_nQuantity3_6[3], 6);
    EXPECT_FLOAT_EQ(+o.m_fNumber1, 0.077f);
    EXPECT_EQ(+o.m_nQuantity7_8[0], -300);
    EXPECT_EQ(+o.m_nQuantity7_8[1], 8);
    EXPECT_FLOAT_EQ(+o.m_fNumber2_3[0], 0.012f);
    EXPECT_FLOAT_EQ(+o.m_fNumber2_3[1], 0.004f);
    EXPECT_EQ(+o.m_nQuantity9, 9);
    EXPECT_FLOAT_EQ(+o.m_fNumber4, 0.102f);
    EXPECT_EQ(+o.m_nQuantity10, 110);
    EXPECT_EQ(+o.m_sShort1, -1);
    EXPECT_EQ(+o.m_nNumber5, 20);
    EXPECT_FLOAT_EQ(+o.m_fNumber6, 0.1f);
    EXPECT_EQ(+o.m_nQuantity11, 11);
    EXPECT_EQ(+o.m_nNumber7, 33);

    // A body too short for its header fails and leaves both records alone.
    const SRawDepthQuote before = o;
    const Bytes shortBody(full.begin(), full.begin() + 5);
    EXPECT_FALSE(c->UncompressDepthQuote(C(shortBody), int(shortBody.size()), &o));
    EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0);
    // Flag 0 decodes a whole record again, whatever is held.
    ASSERT_TRUE(c->UncompressDepthQuote(C(full), int(full.size()), &o));
    EXPECT_EQ(std::memcmp(&first, &o, sizeof o), 0);
}

// Markets 10 and 12 quote in ten-thousandths.
TEST(DepthQuote, CategoryTenScalesByTenThousand) {
    CodeStream s;
    s.Raw(0, 32).Price(200);
    Codec c;
    SRawDepthQuote o;
    const Bytes p = DetailPacket(0, 0, 10, 0, s);
    ASSERT_TRUE(c->UncompressDepthQuote(C(p), int(p.size()), &o));
    EXPECT_FLOAT_EQ(+o.m_fPrice[0], 0.02f);
    EXPECT_EQ(std::string(o.m_szText, 4), std::string(4, '\0'));  // no characters outside category 0
}

// ---------------------------------------------------------------- slot 10

Bytes PeriodPacket(uint8_t diff, const CodeStream& s) {
    Bytes b{diff};
    const Bytes words = s.Words();
    b.insert(b.end(), words.begin(), words.end());
    return b;
}

double Pair(int block, int cls, int member) { return 1000.0 * block + 10 * cls + member - 20; }

TEST(FundFlowPeriod, FullThenDifferencesMoveAllFourBlocks) {
    CodeStream f;
    for (int b = 0; b < 4; ++b) {
        for (int cls = 0; cls < 4; ++cls)
            for (int m = 0; m < 2; ++m) f.Wide(int(Pair(b, cls, m)));
        f.Wide(500 + b);
    }
    for (uint32_t b = 0; b < 3; ++b) f.Bits("0").Raw(b + 1, 6);
    f.Bits("111").Raw(0x00018003, 32);  // small[3]: low 16 bits of the escape
    f.Bits("11").Raw(0x21000001, 32);   // total: the escape is a raw compact word
    for (uint32_t i = 0; i < 4; ++i) f.S24(i + 1);
    for (uint32_t i = 0; i < 4; ++i) f.Bits("10").Raw(i, 16);
    for (uint32_t i = 0; i < 4; ++i) f.Count(i + 1);
    for (uint32_t i = 0; i < 4; ++i) f.Count(10 + i);

    Codec c;
    SRawFundFlowPeriod o;
    const Bytes full = PeriodPacket(0, f);
    ASSERT_TRUE(c->UncompressFundFlowPeriod(C(full), int(full.size()), &o));
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        for (int cls = 0; cls < 4; ++cls)
            for (int m = 0; m < 2; ++m) EXPECT_DOUBLE_EQ(+o.m_Blocks[b].m_dPair[2 * cls + m], Pair(b, cls, m));
        EXPECT_DOUBLE_EQ(+o.m_Blocks[b].m_dExtra, 500 + b);
        EXPECT_EQ(+o.m_Blocks[b].m_nSmall, b < 3 ? uint32_t(b + 1) : 0x8003u);  // widened without sign
    }
    EXPECT_DOUBLE_EQ(+o.m_dTotal, 268435472.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(+o.m_nLarge1[i], i + 1);
        EXPECT_EQ(+o.m_nLarge2[i], 4096 + i);
        EXPECT_EQ(+o.m_nCount1[i], uint32_t(i + 1));
        EXPECT_EQ(+o.m_nCount2[i], uint32_t(10 + i));
    }

    CodeStream d;
    d.Bit(0).Bit(1).Bits("111").Raw(7000, 32);  // class 0: second replaced by the escape
    d.Bit(0).Bit(0);
    d.Bit(1).Bits("100").Raw(500 - 136, 12).Bit(0);  // class 2: first + 500
    d.Bit(0).Bit(0);
    d.Bit(1).Near(3);                                // extra + 3
    d.Bit(1).Bits("10").Raw(7, 3).Bit(0).Bit(1).Bits("0").Bit(1).Bits("10").Raw(1, 3);  // small -1, +0, +1
    d.Bit(1).Near(-1);  // total - 1 rounds back to the held compact value
    d.Bit(1).H4(200).Bit(0).Bit(0).Bit(0);                                // large1[0] + 200
    d.Bit(0).Bit(0).Bit(0).Bit(1).Bits("11111").Raw(CBigInt::Encode(-5), 32);  // large2[3] escaped
    d.Bit(1).Count(1).Bit(0).Bit(0).Bit(0);                               // count1[0] + 1
    d.Bit(0).Bit(0).Bit(0).Bit(1).Bits("1111").Raw(99, 32);              // count2[3] escaped
    const Bytes change = PeriodPacket(1, d);
    ASSERT_TRUE(c->UncompressFundFlowPeriod(C(change), int(change.size()), &o));
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        // Blocks 1 to 3 move by the difference block 0 made.
        EXPECT_DOUBLE_EQ(+o.m_Blocks[b].m_dPair[1], 1000.0 * b + 7000);
        EXPECT_DOUBLE_EQ(+o.m_Blocks[b].m_dPair[4], 1000.0 * b + 500);
        EXPECT_DOUBLE_EQ(+o.m_Blocks[b].m_dExtra, 503 + b);
        for (int k : {0, 2, 3, 5, 6, 7}) EXPECT_DOUBLE_EQ(+o.m_Blocks[b].m_dPair[k], Pair(b, k / 2, k % 2)) << k;
    }
    EXPECT_EQ(+o.m_Blocks[0].m_nSmall, 0u);
    EXPECT_EQ(+o.m_Blocks[1].m_nSmall, 2u);
    EXPECT_EQ(+o.m_Blocks[2].m_nSmall, 3u);
    EXPECT_EQ(+o.m_Blocks[3].m_nSmall, 0x8004u);
    EXPECT_DOUBLE_EQ(+o.m_dTotal, 268435472.0);
    EXPECT_EQ(+o.m_nLarge1[0], 201);
    EXPECT_EQ(+o.m_nLarge1[1], 2);
    EXPECT_EQ(+o.m_nLarge2[3], -5);
    EXPECT_EQ(+o.m_nCount1[0], 2u);
    EXPECT_EQ(+o.m_nCount2[3], 99u);

    // All presence bits 0: nothing moves.
    const SRawFundFlowPeriod before = o;
    const Bytes idle = PeriodPacket(1, CodeStream().Raw(0, 32).Raw(0, 32));
    ASSERT_TRUE(c->UncompressFundFlowPeriod(C(idle), int(idle.size()), &o));
    EXPECT_EQ(std::memcmp(&before, &o, sizeof o), 0);
}

struct PeriodBits {
    CPackBuffer buf;
    CBitStream stream;
    BitReader r;
    explicit PeriodBits(const CodeStream& s) : stream(buf), r(stream) {
        const Bytes words = s.Words();
        buf.Write(words.data(), uint32_t(words.size()));
    }
};

// A held value beyond the exact compact range is rounded first; the new
// value and the change follow from that rounded base.
TEST(FundFlowPeriod, HeldValuesRoundAsCompactIntegers) {
    FundFlowPeriodRec base{};
    base.block[0].pair[0][0] = 268435457.0;  // held as 268435456
    base.block[1].pair[0][0] = 1.0;
    FundFlowPeriodRec rec = base;
    PeriodBits in(CodeStream().Bit(1).Bits("01").Raw(0, 8));  // + 8, rounds up to 268435472
    DecodeFundFlowPeriodDiff(in.r, base, rec, 4);
    EXPECT_DOUBLE_EQ(rec.block[0].pair[0][0], 268435472.0);
    EXPECT_DOUBLE_EQ(rec.block[1].pair[0][0], 17.0);
    EXPECT_DOUBLE_EQ(rec.block[2].pair[0][0], 16.0);
}

// Before version 2 neither form reads the large values and counts.
TEST(FundFlowPeriod, VersionOneLeavesTheLaterFields) {
    CodeStream f;
    for (int i = 0; i < 36; ++i) f.Wide(i);
    for (int i = 0; i < 4; ++i) f.Bits("0").Raw(1, 6);
    f.Wide(9).S24(5).S24(5);
    FundFlowPeriodRec rec{};
    rec.large1[0] = 77;
    rec.count2[3] = 78;
    PeriodBits full(f);
    DecodeFundFlowPeriodFull(full.r, rec, 1);
    EXPECT_DOUBLE_EQ(rec.block[3].extra, 35.0);
    EXPECT_DOUBLE_EQ(rec.total, 9.0);
    EXPECT_EQ(rec.large1[0], 77);

    CodeStream d;
    for (int i = 0; i < 14; ++i) d.Bit(0);
    d.Bit(1).H4(200).Bit(1).Count(1);
    const FundFlowPeriodRec base = rec;
    PeriodBits diff(d);
    DecodeFundFlowPeriodDiff(diff.r, base, rec, 1);
    EXPECT_EQ(rec.large1[0], 77);
    EXPECT_EQ(rec.count2[3], 78u);
    EXPECT_EQ(std::memcmp(&base, &rec, sizeof rec), 0);
}

} // namespace
