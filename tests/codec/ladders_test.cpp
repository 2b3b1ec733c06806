#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "BitsFixture.h"
#include "ListCompressIf.h"
#include "BigInt.h"

namespace {

const uint32_t kKey = EncodeStockCode("600000", 1);

using Stream = CodeStream;

std::vector<uint8_t> Body(const Stream& w) {
    std::vector<uint8_t> b{uint8_t(kKey), uint8_t(kKey >> 8), uint8_t(kKey >> 16), uint8_t(kKey >> 24)};
    const auto words = w.Words();
    b.insert(b.end(), words.begin(), words.end());
    return b;
}

struct Level {
    float price;
    int64_t volume;
    uint32_t orders;
    uint8_t flag;
};

void ExpectLadder(const SRawQueueItem* got, int count, const std::vector<Level>& want) {
    ASSERT_EQ(count, int(want.size()));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(+got[i].m_fPrice, want[i].price);
        EXPECT_EQ(+got[i].m_nVolume, want[i].volume);
        EXPECT_EQ(+got[i].m_nOrders, want[i].orders);
        EXPECT_EQ(+got[i].m_cFlag, want[i].flag);
    }
}

struct Book {
    CListCompressIf* codec = CListCompressIf::CreateInstance();
    SRawQueuePair out{};
    ~Book() {
        std::free(out.m_pDesc);
        std::free(out.m_pAsc);
        CListCompressIf::FreeInstance(codec);
    }
    bool Decode(const std::vector<uint8_t>& body) {
        return codec->UncompressQueuePair(reinterpret_cast<const char*>(body.data()), int(body.size()), &out);
    }
};

// A full book, then merges of both kinds on top of it.
TEST(QueuePair, FullLaddersThenMergesAndReplacements) {
    Book book;
    Stream a;
    a.Bit(1)  // summary
        .Price(100).Bits("110").Raw(500, 12).Count(1).Count(2)
        .Price(101).Bits("110").Raw(0, 12).Count(1).Count(1);
    a.Bit(1).Bit(0).Count(2)  // descending, full: 105 then 104 (against the first level)
        .Price(105).Hundreds(300).Count(1).Bit(1)
        .Step(-1).Hundreds(100).Count(3).Bit(0);
    a.Bit(1).Bit(0).Count(1).Price(106).Hundreds(200).Count(1).Bit(0);
    ASSERT_TRUE(book.Decode(Body(a)));
    EXPECT_EQ(uint32_t(book.out.m_nKey), kKey);
    EXPECT_FLOAT_EQ(+book.out.m_fDescPrice, 0.1f);
    EXPECT_EQ(+book.out.m_nDescVolume, 500);
    EXPECT_EQ(+book.out.m_sDescLevels, 1);
    EXPECT_EQ(+book.out.m_nDescOrders, 2u);
    EXPECT_FLOAT_EQ(+book.out.m_fAscPrice, 0.101f);
    EXPECT_EQ(+book.out.m_nAscOrders, 1u);
    ExpectLadder(book.out.m_pDesc, book.out.m_nDescCount, {{0.105f, 300, 1, 1}, {0.104f, 100, 3, 0}});
    ExpectLadder(book.out.m_pAsc, book.out.m_nAscCount, {{0.106f, 200, 1, 0}});

    // Descending merge (walked 104, 105): new 103, 104 changed, 105 removed.
    // Ascending replacement: keep position 0, then a new 108.
    Stream b;
    b.Bit(0);
    b.Bit(1).Bit(1).Bit(0).Bit(1)
        .Bit(1).Price(103).Hundreds(400).Count(2).Bit(1).Bit(1)
        .Bit(1).Step(1).Hundreds(200).Count(1).Bit(1).Bit(1)
        .Bit(0).Step(2).Bit(0);
    b.Bit(1).Bit(1).Bit(1).Bits("101").Bit(0).Bit(1).Price(108).Hundreds(100).Count(1).Bit(1);
    ASSERT_TRUE(book.Decode(Body(b)));
    EXPECT_EQ(+book.out.m_nDescVolume, 500);  // summary kept
    ExpectLadder(book.out.m_pDesc, book.out.m_nDescCount, {{0.104f, 300, 4, 1}, {0.103f, 400, 2, 1}});
    ExpectLadder(book.out.m_pAsc, book.out.m_nAscCount, {{0.106f, 200, 1, 0}, {0.108f, 100, 1, 1}});

    // A merge without entries keeps the side; removing a price that is not
    // held changes nothing.
    Stream c;
    c.Bit(0).Bit(1).Bit(1).Bit(0).Bit(0);
    c.Bit(1).Bit(1).Bit(0).Bit(1).Bit(0).Price(107).Bit(0);
    ASSERT_TRUE(book.Decode(Body(c)));
    ExpectLadder(book.out.m_pDesc, book.out.m_nDescCount, {{0.104f, 300, 4, 1}, {0.103f, 400, 2, 1}});
    ExpectLadder(book.out.m_pAsc, book.out.m_nAscCount, {{0.106f, 200, 1, 0}, {0.108f, 100, 1, 1}});

    // A replacement naming a third held level that does not exist fails and
    // leaves the caller's record as it was.
    const SRawQueuePair before = book.out;
    Stream d;
    d.Bit(0).Bit(0).Bit(1).Bit(1).Bit(1).Bits("01").Raw(0, 4).Bit(0).Bit(0).Bit(0);
    EXPECT_FALSE(book.Decode(Body(d)));
    EXPECT_EQ(std::memcmp(&before, &book.out, sizeof before), 0);

    // Only the key: nothing else changes.
    Stream e;
    const std::vector<uint8_t> keyOnly(Body(e));
    ASSERT_EQ(keyOnly.size(), 4u);
    ASSERT_TRUE(book.Decode(keyOnly));
    ExpectLadder(book.out.m_pAsc, book.out.m_nAscCount, {{0.106f, 200, 1, 0}, {0.108f, 100, 1, 1}});
    EXPECT_EQ(+book.out.m_nDescVolume, 500);
}

// An ascending merge walks the side as held, and the first price of a
// merge list is absolute again while the held first price is 0.
TEST(QueuePair, AscendingMergeKeepsOrderAndRestartsAtPriceZero) {
    Book book;
    Stream a;
    a.Bit(0).Bit(0);
    a.Bit(1).Bit(0).Count(2).Price(10).Hundreds(100).Count(1).Bit(0).Step(5).Hundreds(100).Count(1).Bit(0);
    ASSERT_TRUE(book.Decode(Body(a)));

    Stream b;
    b.Bit(0).Bit(0);
    b.Bit(1).Bit(1).Bit(0).Bit(1)
        .Bit(1).Price(0).Hundreds(100).Count(1).Bit(0).Bit(1)    // price 0: absolute
        .Bit(1).Price(12).Hundreds(200).Count(1).Bit(1).Bit(1)   // absolute again
        .Bit(1).Step(3).Hundreds(300).Count(1).Bit(0).Bit(0);   // 15: held, volume 100 + 300
    ASSERT_TRUE(book.Decode(Body(b)));
    ExpectLadder(book.out.m_pAsc, book.out.m_nAscCount,
                 {{0.0f, 100, 1, 0}, {0.010f, 100, 1, 0}, {0.012f, 200, 1, 1}, {0.015f, 400, 2, 0}});
}

}  // namespace
