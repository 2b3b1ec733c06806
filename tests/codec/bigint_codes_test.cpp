#include <gtest/gtest.h>

#include <string>

#include "BigInt.h"

TEST(CBigInt, EncodesAtTheEdgesOfTheExactRange) {
    struct Case {
        long long value;
        uint32_t raw;
        long long decoded;
    };
    const Case cases[] = {
        {268435455, 0x0FFFFFFF, 268435455},      {268435456, 0x21000000, 268435456},
        {268435463, 0x21000000, 268435456},      {268435464, 0x21000001, 268435472},
        {-268435456, 0x10000000, -268435456},    {-268435457, 0x3F000000, -268435456},
        {-268435464, 0x3EFFFFFF, -268435472},    {1LL << 62, 0xE0000000, 0},
        {0, 0, 0},                               {-1, 0x1FFFFFFF, -1},
    };
    for (const Case& c : cases) {
        CBigInt b(c.value);
        EXPECT_EQ(uint32_t(b.GetRawData()), c.raw) << c.value;
        EXPECT_EQ(b.GetValue(), c.decoded) << c.value;
        EXPECT_EQ((long long)b, c.decoded);
    }
}

TEST(CBigInt, ComparesValuesAndDoesArithmetic) {
    CBigInt a, b;
    a.SetRawData(0x00000010);
    b.SetRawData(0x20000001);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.GetRawData(), b.GetRawData());
    CBigInt c(100);
    c += 28;
    EXPECT_EQ(c.GetValue(), 128);
    EXPECT_EQ((c / 3).GetValue(), 42);
    EXPECT_EQ((CBigInt(-7) / 2).GetValue(), -3);
    EXPECT_EQ((c / 0).GetValue(), 0);  // never a trap
    CBigInt big;
    big.SetRawData(int32_t(0xF0000000));  // most negative base at the top exponent
    EXPECT_EQ((big / -1).GetValue(), CBigInt(-big.GetValue()).GetValue());
}

TEST(CodeKeys, PackAndUnpackTheGivenCodes) {
    struct Case {
        const char* code;
        uint8_t market;
        uint32_t key;
        const char* back;
        uint8_t backMarket;
    };
    const Case cases[] = {
        {"600000", 1, 0x18000001, "600000", 1},  {"000001", 0, 0x00000040, "000001", 0},
        {"BK0001", 90, 0x0000402D, "BK0001", 90}, {"MK0791", 63, 0x01E4403F, "MK0791", 63},
        {"12345", 3, 0x048D1403, "12345", 3},    {"IO2012-C-4000", 11, 0xB4C00FA0, "IO2012-C-4000", 11},
        {"HO2203-P-2500", 11, 0xB88609C4, "HO2203-P-2500", 11},
        {"10002233", 10, 0x80989F39, "10002233", 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeStockCode(c.code, c.market), c.key) << c.code;
        char text[16];
        uint8_t market = 0;
        EXPECT_NE(DecodeStockCode(c.key, text, market), -1);
        EXPECT_STREQ(text, c.back);
        EXPECT_EQ(market, c.backMarket);
    }
}

TEST(CodeKeys, RefusesWhatCannotBePacked) {
    EXPECT_EQ(EncodeStockCode("1234567", 1), 0xFFFFFFFFu);
    EXPECT_EQ(EncodeStockCode("IO1312-C-4000", 11), 0xFFFFFFFFu);  // year before 14
    EXPECT_EQ(EncodeStockCode("IO2013-C-4000", 11), 0xFFFFFFFFu);  // month 13
    EXPECT_EQ(EncodeStockCode("IO20", 11), 0xFFFFFFFFu);
    EXPECT_EQ(EncodeSpecialCode("1", 9), 0xFFFFFFFFu);
    char text[16];
    uint8_t market = 0;
    EXPECT_EQ(DecodeStockCode(0xE0000000u, text, market), -1);
    EXPECT_EQ(DecodeStockCode(0xA0000000u | (2u << 18), text, market), -1);
    // A slot of 15 ends the text early, whatever the market.
    EXPECT_NE(DecodeStockCode((1u << 26) | (15u << 22) | 3u, text, market), -1);
    EXPECT_STREQ(text, "1");
}

TEST(CVrqException, KeepsCodeAndMessageWithAnEmptyBaseText) {
    try {
        throw CVrqException(2, "vectData.size() == 0");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "");
        const auto& v = dynamic_cast<const CVrqException&>(e);
        EXPECT_EQ(v.Code(), 2);
        EXPECT_EQ(v.Message(), "vectData.size() == 0");
    }
}
