#include <gtest/gtest.h>

#include <cstring>

#include "BitsFixture.h"
#include "Convert.h"
#include "Extras.h"
#include "KeyedList.h"
#include "ListCompressObj.h"
#include "VrqEncoders.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }
int L(const Bytes& b) { return int(b.size()); }

struct Codec {
    CListCompressObj* obj = static_cast<CListCompressObj*>(CListCompressIf::CreateInstance());
    ~Codec() { CListCompressIf::FreeInstance(obj); }
    CListCompressObj* operator->() { return obj; }
};

// Key, then the given int32 values, as a full item of `n` bytes.
template <size_t N>
RawItem<N> Item(uint32_t key, std::initializer_list<std::pair<size_t, uint32_t>> fields = {}) {
    RawItem<N> it{};
    it.Set32(0, key);
    for (auto [off, v] : fields) it.Set32(off, v);
    return it;
}

Bytes Slot18Full(const std::vector<KeyedItem18>& items) {
    Bytes b{0, uint8_t(items.size()), 0};
    for (const auto& it : items) b.insert(b.end(), it.b, it.b + 28);
    return b;
}

} // namespace

// The bits 0, 101, 110 00101010, 0 0011 give the third byte 0x30.
TEST(KeyFlagsPacket, DecodesTheGivenBytes) {
    const Bytes body = {0x01, 0, 0, 0, 0x02, 0x03, 0, 0, 0, 0x5C, 0x54, 0x30, 0x00};
    KeyFlagsHeader h;
    std::vector<KeyFlagItem> items;
    ASSERT_TRUE(DecodeKeyFlagsPacket(C(body), L(body), h, items));
    EXPECT_EQ(h.key, 1);
    EXPECT_EQ(h.byte, 2);
    EXPECT_EQ(uint32_t(h.price), 3u);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(+items[0].flags, 5);
    EXPECT_EQ(uint32_t(items[0].key), 42u);
    EXPECT_EQ(int32_t(items[0].amount), 400);
}

TEST(KeyFlags, KeepsTheLastDecreaseAndDropsMarkedEntries) {
    KeyFlagsState st;
    KeyFlagsHeader h{1, 0, 1000};
    MergeKeyFlags(st, h, {{0, 7, 100}, {0, 8, 50}});
    MergeKeyFlags(st, h, {{1, 7, 20}, {1, 7, 30}});
    ASSERT_TRUE(st.hasLast);
    EXPECT_EQ(uint32_t(st.last.key), 7u);
    EXPECT_EQ(int32_t(st.last.amount), 50);
    EXPECT_EQ(int32_t(st.entries.at(7).amount), 50);
    MergeKeyFlags(st, h, {{1, 7, 50}, {2, 8, 0}});
    EXPECT_EQ(st.entries.count(7), 0u);
    EXPECT_EQ(int32_t(st.last.amount), 100);
    SRawKeyFlags out{};
    Convert(st, out);
    ASSERT_EQ(int32_t(out.m_nCount), 2);  // the last decrease, then key 8 marked
    EXPECT_EQ(uint32_t(out.m_pItems[0].m_nKey), 7u);
    EXPECT_EQ(+out.m_pItems[1].m_cFlags, 2);
    MergeKeyFlags(st, h, {});
    Convert(st, out);
    EXPECT_EQ(int32_t(out.m_nCount), 1);
    std::free(out.m_pItems);
}

TEST(KeyedList, AppliesTheGivenSlot18Change) {
    KeptList<KeyedItem18> kept;
    std::vector<uint32_t> changed;
    uint8_t full = 9;
    Bytes packet = {0};
    const Bytes body = Slot18Full({Item<28>(0x18000001, {{4, 10}, {8, 20}})});
    packet.insert(packet.end(), body.begin(), body.end());
    ASSERT_TRUE(DecodeKeyedList(C(packet), L(packet), kept, changed, full, 4, Item18Format()));
    EXPECT_EQ(full, 1);
    const Bytes change = {0, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x18, 0x8C, 0x00, 0x00, 0x00};
    ASSERT_TRUE(DecodeKeyedList(C(change), L(change), kept, changed, full, 4, Item18Format()));
    EXPECT_EQ(full, 0);
    ASSERT_EQ(changed, std::vector<uint32_t>{0});
    EXPECT_EQ(kept.items[0].I32(4), 13);
    EXPECT_EQ(kept.items[0].I32(8), 20);
}

TEST(KeyedList, ReportsEveryFailureAsThePacketDictates) {
    KeptList<KeyedItem18> kept;
    std::vector<uint32_t> changed;
    uint8_t full = 0;
    auto run = [&](const Bytes& p) { return DecodeKeyedList(C(p), L(p), kept, changed, full, 4, Item18Format()); };
    auto code = [&](const Bytes& p) -> std::pair<int, std::string> {
        try {
            run(p);
        } catch (const CVrqException& e) {
            return {e.Code(), e.Message()};
        } catch (int v) {
            return {v, ""};
        }
        return {0, ""};
    };
    EXPECT_EQ(code({0, 1, 0, 0}), std::make_pair(2, std::string("vectData.size() == 0")));
    EXPECT_EQ(code({0}), std::make_pair(-1, std::string()));          // no update flag
    EXPECT_EQ(code({0, 0, 2, 0, 1}), std::make_pair(-1, std::string()));  // short records
    EXPECT_EQ(code({1, 0x5D, 0, 0, 1, 0, 0}), std::make_pair(1, std::string("res != 0")));
    EXPECT_EQ(code({1, 0x5D, 0, 0, 1}), std::make_pair(1, std::string("intPacketSize <= LZMA_PROPS_SIZE")));
    EXPECT_FALSE(run({1}));  // an LZMA block of no bytes
    EXPECT_EQ(code(vrq_enc::Frame({}, true)), std::make_pair(1, std::string("vectUncompressdData.size() == 0")));

    // Two records share a key; changes go to the first. A missing key in the
    // third change leaves the first two applied.
    Bytes full2 = {0};
    const Bytes body = Slot18Full({Item<28>(0x18000001), Item<28>(0x18000001), Item<28>(5)});
    full2.insert(full2.end(), body.begin(), body.end());
    ASSERT_TRUE(run(full2));
    const Bytes plus3 = {0x8C, 0, 0, 0};
    Bytes changes = {0, 1, 3, 0};
    for (uint32_t key : {0x18000001u, 0x18000001u, 0x18000002u}) {
        for (int i = 0; i < 4; ++i) changes.push_back(uint8_t(key >> (8 * i)));
        changes.insert(changes.end(), plus3.begin(), plus3.end());
    }
    changed.clear();
    EXPECT_EQ(code(changes), std::make_pair(2, std::string("Unknow stock '600000' vectData.size()=3")));
    EXPECT_EQ(kept.items[0].I32(4), 6);
    EXPECT_EQ(kept.items[1].I32(4), 0);
    EXPECT_EQ(changed, (std::vector<uint32_t>{0, 0}));
}

TEST(Slots, TurnEveryFailureIntoFalseWithoutThrowing) {
    Codec c;
    SRawStockQtRec* out = reinterpret_cast<SRawStockQtRec*>(1);
    int count = 7;
    uint8_t full = 5;
    EXPECT_FALSE(c->UncompressStockQtList(nullptr, 3, &out, &count, &full));
    const Bytes change = {0, 1, 0, 0};
    EXPECT_FALSE(c->UncompressStockQtList(C(change), L(change), &out, &count, &full));
    EXPECT_EQ(c->LastError().code, 2);
    EXPECT_EQ(count, 7);  // out-parameters untouched on failure
    const Bytes empty = {0, 0, 0, 0};
    ASSERT_TRUE(c->UncompressStockQtList(C(empty), L(empty), &out, &count, &full));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(full, 1);
    EXPECT_FALSE(c->UncompressStockQtList(C(change), L(change), &out, &count, &full));  // still no record held
    EXPECT_EQ(c->LastError().message, "vectData.size() == 0");
    const Bytes shortBody = {0};
    EXPECT_FALSE(c->UncompressStockQtList(C(shortBody), L(shortBody), &out, &count, &full));
    EXPECT_EQ(c->LastError().code, -1);
    SRawGroup* groups = nullptr;
    EXPECT_FALSE(c->UncompressKLineGroups(C(shortBody), L(shortBody), &groups, &count));
    SRawCodeDictRec* dict = reinterpret_cast<SRawCodeDictRec*>(1);
    EXPECT_FALSE(c->UncompressCodeDict(C(shortBody), L(shortBody), 1, &dict, &count));
    CListCompressIf::FreeInstance(nullptr);
}

TEST(ColumnList, DecodesTheGivenFullPacketAndChanges) {
    ColumnState st;
    std::vector<uint32_t> changed;
    uint8_t full = 0;
    const Bytes packet = {0, 0, 0, 2, 0, 0, 0, 0x0A, 0, 0x01, 0, 0x01, 0, 0, 0x18, 0x10, 0x27, 0, 0, 0x05};
    ASSERT_TRUE(DecodeColumnList(C(packet), L(packet), st, changed, full));
    EXPECT_EQ(full, 1);
    EXPECT_EQ(st.columns, (std::vector<uint16_t>{0, 10}));
    ASSERT_EQ(st.rows.size(), 1u);
    std::array<uint8_t, kColumnRowSize> expect{};
    StoreU32(expect.data(), 0x18000001);
    StoreU32(expect.data() + 30, 10000);
    expect[70] = 5;
    EXPECT_EQ(st.rows[0], expect);
    // Column 0 grows by 3, column 10 becomes the raw byte 9.
    Bytes change = {0, 1, 0, 1, 0, 0x01, 0, 0, 0x18};
    const Bytes bits = BitWriter().Put("1").Put("0").Put(3, 4).Put("1").Put(9, 8).Words();
    change.insert(change.end(), bits.begin(), bits.end());
    ASSERT_TRUE(DecodeColumnList(C(change), L(change), st, changed, full));
    EXPECT_EQ(full, 0);
    EXPECT_EQ(LoadU32(st.rows[0].data() + 30), 10003u);
    EXPECT_EQ(st.rows[0][70], 9);
    SRawColumnQuote q;
    Convert(st.rows[0].data(), q);
    EXPECT_FLOAT_EQ(+q.m_fCol0_6[0], 10.003f);
    EXPECT_EQ(+q.m_cCol10, 9);
    EXPECT_EQ(ColumnDefTable[39].offset, 203);
    EXPECT_EQ(ColumnDefTable[74].offset, 326);
    EXPECT_EQ(ColumnDefTable[123].offset, 527);
}

TEST(GroupedOutputs, BarLayoutsFollowMarketAndType) {
    DayKlineItem it{20240105, 1000, 2000, 3000, 4000, CBigInt::Encode(12345), CBigInt::Encode(99)};
    SRawBarRec o;
    Convert(it, 1, 2, o);
    EXPECT_EQ(int32_t(o.m_nDate), 20240105);
    EXPECT_FLOAT_EQ(+o.m_fOpen, 1);
    EXPECT_FLOAT_EQ(+o.m_fClose, 4);
    EXPECT_FLOAT_EQ(+o.m_fHigh, 2);
    EXPECT_FLOAT_EQ(+o.m_fLow, 3);
    EXPECT_EQ(int32_t(o.m_nVolume), 12345);
    EXPECT_DOUBLE_EQ(+o.m_dAmount, 99);
    Convert(it, 90, 2, o);
    EXPECT_EQ(int32_t(o.m_nVolume), 123);
    Convert(it, 1, 5, o);
    EXPECT_EQ(int32_t(o.m_nVolume), 123);
    Convert(it, 10, 0, o);
    EXPECT_FLOAT_EQ(+o.m_fOpen, 0.1f);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&o);
    EXPECT_EQ(LoadU32(raw), 20240105u);  // date at 0, floats at 4..19, volume at 20, amount at 24
    float close;
    std::memcpy(&close, raw + 8, 4);
    EXPECT_FLOAT_EQ(close, 0.4f);
}

TEST(KeyedOutputs, PricesFollowTheKeyAndSaturate) {
    auto item = Item<186>(0x18000001, {{13, 12345}, {54, 5000}});
    SRawStockQtRec o;
    Convert(item, o);
    EXPECT_FLOAT_EQ(+o.m_fPrice1[0], 12.345f);
    item.Set32(0, 0x80000001);  // market 10
    item.b[11] = 10;
    Convert(item, o);
    EXPECT_FLOAT_EQ(+o.m_fPrice1[0], 1.2345f);
    EXPECT_FLOAT_EQ(+o.m_fValue1, 5.0f);  // category 10: always by 1000
    item.Set32(13, 0x80000000u);
    item.Set32(0, 1);
    Convert(item, o);
    EXPECT_FLOAT_EQ(+o.m_fPrice1[0], 2147483.648f);
    auto block = Item<106>(1, {{38, CBigInt::Encode(-500)}, {58, CBigInt::Encode(1LL << 40)}});
    SRawBlockQtRec b;
    Convert(block, b);
    EXPECT_EQ(uint64_t(b.m_nQuantity2), 0u);  // negative through float saturates to 0
    EXPECT_EQ(uint64_t(b.m_nQuantity3[0]), uint64_t(1) << 40);
}
