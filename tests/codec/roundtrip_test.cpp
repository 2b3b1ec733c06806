#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ListCompressObj.h"
#include "VrqEncoders.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

struct Codec {
    CListCompressObj* obj = static_cast<CListCompressObj*>(CListCompressIf::CreateInstance());
    ~Codec() { CListCompressIf::FreeInstance(obj); }
    CListCompressObj* operator->() { return obj; }
};

uint32_t Key(int i) { return EncodeStockCode(std::to_string(600000 + i).c_str(), 1); }

StockQtItem Stock(std::mt19937& rng, int i, uint8_t category) {
    StockQtItem it{};
    for (auto& b : it.b) b = uint8_t(rng());
    it.Set32(0, Key(i));
    it.b[kStockCategory] = category;
    for (size_t off : {41, 45, 49, 58, 102, 106, 110, 114, 118, 126}) it.Set32(off, CBigInt::Encode(int64_t(rng() % 100000000)));
    it.b[53] = uint8_t(int8_t(rng() % 4) - 1);
    return it;
}

// Changes of every kind: small steps, escapes, big jumps, untouched fields.
StockQtItem Step(std::mt19937& rng, StockQtItem it) {
    // The change form carries the fields at 118 to 130 only for the categories that have them.
    const bool extra = HasExtraFields(it.b[kStockCategory]);
    for (size_t off : {13, 17, 21, 29, 33, 37, 54, 82, 86, 90, 94, 98, 122, 130, 134, 138, 150, 162, 174, 178})
        if (rng() % 2 && (extra || (off != 122 && off != 130))) it.Set32(off, it.U32(off) + uint32_t(int32_t(rng() % 41) - 20) * (rng() % 5 == 0 ? 100000 : 1));
    for (size_t off : {41, 45, 49, 58, 102, 106, 110, 114, 118, 126})
        if (rng() % 2 && (extra || off < 118))
            it.Set32(off, CBigInt::Encode(CBigInt::Decode(it.U32(off)) + int64_t(rng() % 2000) - 1000));
    if (rng() % 2) it.b[53] = uint8_t(int8_t(rng() % 4) - 1);
    if (rng() % 3 == 0) it.b[183] ^= 0x5A;
    return it;
}

BlockQtItem Block(std::mt19937& rng, int i) {
    BlockQtItem it{};
    for (auto& b : it.b) b = uint8_t(rng());
    it.Set32(0, Key(i));
    for (size_t off : {26, 30, 38, 58, 62}) it.Set32(off, CBigInt::Encode(int64_t(rng() % 10000000) - 5000000));
    return it;
}

BlockQtItem Step(std::mt19937& rng, BlockQtItem it) {
    for (size_t off : {6, 10, 14, 18, 22, 34, 42, 46, 50, 54, 66, 70, 74, 78, 82, 86, 90, 94, 98, 102})
        if (rng() % 2) it.Set32(off, it.U32(off) + uint32_t(int32_t(rng() % 2001) - 1000));
    for (size_t off : {26, 30, 38, 58, 62})
        if (rng() % 2) it.Set32(off, CBigInt::Encode(CBigInt::Decode(it.U32(off)) + int64_t(rng() % 2000) - 1000));
    return it;
}

template <class Out, class Item>
void ExpectSame(const Out* got, const Item& want) {
    Out expect;
    Convert(want, expect);
    const auto* a = reinterpret_cast<const uint8_t*>(got);
    const auto* b = reinterpret_cast<const uint8_t*>(&expect);
    size_t at = 0;
    while (at < sizeof(Out) && a[at] == b[at]) ++at;
    EXPECT_EQ(at, sizeof(Out)) << "first difference at output byte " << at;
}

} // namespace

TEST(RoundTrip, StockQuoteListFullAndChanges) {
    for (bool lzma : {false, true}) {
        std::mt19937 rng(7);
        Codec c;
        std::vector<StockQtItem> items;
        for (int i = 0; i < 300; ++i) items.push_back(Stock(rng, i, uint8_t(i % 13)));
        for (int i = 0; i < 300; i += 7) std::memset(items[size_t(i)].b + 134, 0, 52);  // records without the tail
        const Bytes fullPacket = vrq_enc::Frame(vrq_enc::StockQtFull(items), lzma);
        SRawStockQtRec* out = nullptr;
        int count = 0;
        uint8_t full = 0;
        ASSERT_TRUE(c->UncompressStockQtList(C(fullPacket), int(fullPacket.size()), &out, &count, &full));
        ASSERT_EQ(count, 300);
        EXPECT_EQ(full, 1);
        for (int i = 0; i < count; ++i) ExpectSame(out + i, items[size_t(i)]);
        for (int round = 0; round < 5; ++round) {
            std::vector<std::pair<StockQtItem, StockQtItem>> changes;
            std::vector<size_t> touched;
            for (int k = 0; k < 60; ++k) {
                const size_t at = rng() % items.size();
                const StockQtItem now = Step(rng, items[at]);
                changes.push_back({items[at], now});
                items[at] = now;
                touched.push_back(at);
            }
            const Bytes packet = vrq_enc::Frame(vrq_enc::StockQtChanges(changes), lzma);
            ASSERT_TRUE(c->UncompressStockQtList(C(packet), int(packet.size()), &out, &count, &full));
            EXPECT_EQ(full, 0);
            ASSERT_EQ(count, 60);
            // A record changed twice is handed out twice, in its final state.
            for (int i = 0; i < count; ++i) ExpectSame(out + i, items[touched[size_t(i)]]);
        }
    }
}

TEST(RoundTrip, BlockQuoteListFullAndChanges) {
    for (bool lzma : {false, true}) {
        std::mt19937 rng(11);
        Codec c;
        std::vector<BlockQtItem> items;
        for (int i = 0; i < 100; ++i) items.push_back(Block(rng, i));
        const Bytes fullPacket = vrq_enc::Frame(vrq_enc::BlockQtFull(items), lzma);
        SRawBlockQtRec* out = nullptr;
        int count = 0;
        uint8_t full = 0;
        ASSERT_TRUE(c->UncompressBlockQtList(C(fullPacket), int(fullPacket.size()), &out, &count, &full));
        ASSERT_EQ(count, 100);
        for (int i = 0; i < count; ++i) ExpectSame(out + i, items[size_t(i)]);
        std::vector<std::pair<BlockQtItem, BlockQtItem>> changes;
        std::vector<size_t> touched;
        for (int k = 0; k < 40; ++k) {
            const size_t at = rng() % 5;  // the same records more than once
            const BlockQtItem now = Step(rng, items[at]);
            changes.push_back({items[at], now});
            items[at] = now;
            touched.push_back(at);
        }
        const Bytes packet = vrq_enc::Frame(vrq_enc::BlockQtChanges(changes), lzma);
        ASSERT_TRUE(c->UncompressBlockQtList(C(packet), int(packet.size()), &out, &count, &full));
        ASSERT_EQ(count, 40);
        for (int i = 0; i < count; ++i) ExpectSame(out + i, items[touched[size_t(i)]]);
    }
}

TEST(RoundTrip, MinuteBarGroups) {
    std::mt19937 rng(3);
    std::vector<vrq_enc::MinuteGroup> groups;
    for (int g = 0; g < 4; ++g) {
        vrq_enc::MinuteGroup grp{int32_t(g == 3 ? 0x80000001u : Key(g)), g % 2 == 1, g >= 2, g == 2, {}};
        const int32_t k = grp.f10 ? 10 : 1;
        uint32_t hhmm = 930;
        int32_t date = 20240102;
        for (int i = 0; i < 50; ++i) {
            if (i == 25) date = 20240105, hhmm = 930;
            hhmm = hhmm % 100 == 59 ? hhmm + 41 : hhmm + 1;
            MinuteBarItem b{};
            b.stamp = MinuteStamp(date, hhmm);
            const int32_t open = 10000 + int32_t(rng() % 50);
            b.open = open * k, b.high = (open + 5) * k, b.low = (open - 3) * k, b.close = (open + 1) * k;
            b.extra = grp.f1 ? 5000 + i * 3 : b.close * 10 + int32_t(rng() % 7) - 3;
            for (auto& q : b.quantity) q = CBigInt::Encode(int64_t(rng() % 70000));
            if (grp.f3) {
                b.number1 = int32_t(rng() % 200);
            } else if (grp.f1) {
                b.number1 = int32_t(rng() % 200), b.number2 = int32_t(rng() % 200);
            } else {
                b.number1 = b.low + 2, b.number2 = b.high - 2;
            }
            grp.bars.push_back(b);
        }
        groups.push_back(grp);
    }
    for (bool lzma : {false, true}) {
        Codec c;
        const Bytes packet = vrq_enc::Frame(vrq_enc::KLineGroups(groups), lzma);
        SRawGroup* out = nullptr;
        int count = 0;
        ASSERT_TRUE(c->UncompressKLineGroups(C(packet), int(packet.size()), &out, &count));
        ASSERT_EQ(count, 4);
        for (int g = 0; g < 4; ++g) {
            ASSERT_EQ(int32_t(out[g].m_nCount), 50);
            EXPECT_EQ(int32_t(out[g].m_nKey), groups[size_t(g)].key);
            const auto* recs = static_cast<const SRawKLineRec*>(out[g].m_pRecords);
            for (int i = 0; i < 50; ++i) {
                SRawKLineRec want;
                Convert(groups[size_t(g)].bars[size_t(i)], PriceScale(uint32_t(groups[size_t(g)].key)), want);
                EXPECT_EQ(std::memcmp(&recs[i], &want, sizeof want), 0) << g << "/" << i;
            }
        }
        const auto* first = static_cast<const SRawKLineRec*>(out[0].m_pRecords);
        EXPECT_EQ(uint32_t(first[0].m_nStamp), MinuteStamp(20240102, 931));
    }
}

// Every prefix and every single-byte flip of real packets decodes or fails
// cleanly; the sanitizers catch anything else.
TEST(Hostile, TruncationAndByteFlipSweeps) {
    std::mt19937 rng(5);
    std::vector<StockQtItem> items;
    for (int i = 0; i < 8; ++i) items.push_back(Stock(rng, i, 10));
    std::vector<std::pair<StockQtItem, StockQtItem>> changes;
    for (int i = 0; i < 8; ++i) changes.push_back({items[size_t(i)], Step(rng, items[size_t(i)])});
    const Bytes full = vrq_enc::Frame(vrq_enc::StockQtFull(items), false);
    const Bytes change = vrq_enc::Frame(vrq_enc::StockQtChanges(changes), false);
    const Bytes packed = vrq_enc::Frame(vrq_enc::StockQtChanges(changes), true);
    std::vector<vrq_enc::MinuteGroup> groups{{int32_t(Key(1)), false, false, false, {}}};
    for (int i = 0; i < 6; ++i) {
        MinuteBarItem b{};
        b.stamp = MinuteStamp(20240102, 931 + uint32_t(i));
        b.open = b.high = b.low = b.close = 1000 + i;
        b.extra = b.close * 10;
        b.number1 = b.low, b.number2 = b.high;
        groups[0].bars.push_back(b);
    }
    const Bytes bars = vrq_enc::Frame(vrq_enc::KLineGroups(groups), false);
    auto feed = [&](const Bytes& p) {
        Codec c;
        SRawStockQtRec* out;
        int count;
        uint8_t f;
        c->UncompressStockQtList(C(full), int(full.size()), &out, &count, &f);
        for (int slot = 0; slot < 3; ++slot) {
            c->UncompressStockQtList(C(p), int(p.size()), &out, &count, &f);
            SRawGroup* g;
            c->UncompressKLineGroups(C(p), int(p.size()), &g, &count);
            SRawBlockQtRec* b;
            c->UncompressBlockQtList(C(p), int(p.size()), &b, &count, &f);
        }
        SRawDepthQuote depth;
        c->UncompressDepthQuote(C(p), int(p.size()), &depth);
        SRawFundFlowPeriod period;
        c->UncompressFundFlowPeriod(C(p), int(p.size()), &period);
        SRawQueuePair pair{};
        if (c->UncompressQueuePair(C(p), int(p.size()), &pair)) std::free(pair.m_pDesc), std::free(pair.m_pAsc);
        SRawKeyFlags flags{};
        if (c->UncompressKeyFlags(C(p), int(p.size()), &flags)) std::free(flags.m_pItems);
        SRawSideTick* ticks;
        c->UncompressSideTicks(C(p), int(p.size()), &ticks, &count);
        SRawColumnQuote* rows;
        uint16_t* cols;
        int colCount;
        c->UncompressColumnQuotes(C(p), int(p.size()), &rows, &count, &cols, &colCount, &f);
        SRawCodeDictRec* dict;
        c->UncompressCodeDict(C(p), int(p.size()), 11, &dict, &count);
    };
    for (const Bytes* p : {&full, &change, &packed, &bars}) {
        for (size_t n = 1; n < p->size(); n += (p->size() > 400 ? 7 : 1)) feed(Bytes(p->begin(), p->begin() + long(n)));
        for (size_t i = 0; i < p->size(); i += (p->size() > 400 ? 5 : 1)) {
            Bytes flipped = *p;
            flipped[i] ^= uint8_t(1u << (i % 8));
            feed(flipped);
        }
    }
}
