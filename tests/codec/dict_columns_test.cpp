#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BitsFixture.h"
#include "ListCompressObj.h"
#include "VrqEncoders.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

struct Codec {
    CListCompressObj* obj = static_cast<CListCompressObj*>(CListCompressIf::CreateInstance());
    ~Codec() { CListCompressIf::FreeInstance(obj); }
    CListCompressObj* operator->() { return obj; }
};

const char* C(const Bytes& b) { return reinterpret_cast<const char*>(b.data()); }

void LE(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Text(Bytes& b, const std::string& s) {
    LE(b, uint32_t(s.size()), 2);
    b.insert(b.end(), s.begin(), s.end());
}

// ---------------------------------------------------------------- slot 0

struct Entry {
    uint32_t key;
    std::string code, name, text;  // code and text travel for markets 10, 11 and 12 only
};

// Four skipped bytes, then the LZMA block of the count and the entries.
Bytes DictPacket(int32_t count, const std::vector<Entry>& entries, bool option, size_t cut = 0) {
    Bytes raw;
    LE(raw, uint32_t(count), 4);
    uint8_t n = 0;
    for (const Entry& e : entries) {
        LE(raw, e.key, 4);
        raw.push_back(++n);
        if (option) Text(raw, e.code);
        Text(raw, e.name);
        if (option) Text(raw, e.text);
        raw.push_back(uint8_t(0x80 + n));
    }
    raw.resize(raw.size() - cut);
    Bytes p = {0xDE, 0xAD, 0xBE, 0xEF};
    const Bytes block = vrq_enc::LzmaBlock(raw);
    p.insert(p.end(), block.begin(), block.end());
    return p;
}

std::vector<SRawCodeDictRec> Decode(Codec& c, const Bytes& p, uint8_t market) {
    SRawCodeDictRec* out = nullptr;
    int count = 0;
    if (!c->UncompressCodeDict(C(p), int(p.size()), market, &out, &count)) return {};
    return std::vector<SRawCodeDictRec>(out, out + count);
}

TEST(CodeDict, OrdinaryMarketsUnpackTheCodeFromTheKey) {
    Codec c;
    const std::string longName(30, 'N');
    const auto got = Decode(c, DictPacket(3, {{0x18000001, "", "PUFA", ""}, {0x048D1403, "", longName, ""},
                                              {0x00000040, "", "", ""}}, false), 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(+got[0].m_nKey, 0x18000001);
    EXPECT_EQ(+got[0].m_cMarket, 1);
    EXPECT_EQ(+got[0].m_cByte1, 1);
    EXPECT_STREQ(got[0].m_szCode, "600000");
    EXPECT_STREQ(got[0].m_szName, "PUFA");
    EXPECT_EQ(std::string(got[0].m_szText, 31), std::string(31, '\0'));
    EXPECT_EQ(+got[0].m_cByte2, 0x81);
    EXPECT_EQ(+got[0].m_nUnderlyingKey, 0);
    EXPECT_EQ(+got[0].m_cSide, 0);
    // A market-3 key still gives five characters; the slot's market stays.
    EXPECT_STREQ(got[1].m_szCode, "12345");
    EXPECT_EQ(+got[1].m_cMarket, 1);
    // An overlong name is cut to its field and the entry reads on.
    EXPECT_EQ(std::string(got[1].m_szName), std::string(22, 'N'));
    EXPECT_EQ(+got[1].m_cByte2, 0x82);
    EXPECT_STREQ(got[2].m_szCode, "000001");
    EXPECT_EQ(+got[2].m_cByte1, 3);
}

TEST(CodeDict, OptionMarketsDeriveTheUnderlyingAndTheSide) {
    struct Case {
        uint8_t market;
        std::string name;
        uint32_t underlying;
        char side;
    };
    const Case cases[] = {
        {10, "510050C2403M02500", 0x14401401, 'C'},  // 510050 of market 1
        {12, "159919P2403", 0x05664640, 'P'},        // 159919 of market 0
        {11, "IO2012-P-4000", 0x0000C001, 'P'},      // 000300 of market 1
        {11, "HO2012-C-2500", 0x00000581, 'C'},      // 000016 of market 1
        {11, "AB2012-C-5000", 0, 'C'},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Codec c;
        const std::string longText(40, 'T');
        const auto got = Decode(c, DictPacket(1, {{0x80989F39, "10002233", k.name, longText}}, true), k.market);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_STREQ(got[0].m_szCode, "10002233");  // read, not unpacked
        EXPECT_EQ(std::string(got[0].m_szName), k.name);
        EXPECT_EQ(std::string(got[0].m_szText), std::string(30, 'T'));
        EXPECT_EQ(uint32_t(got[0].m_nUnderlyingKey), k.underlying);
        EXPECT_EQ(+got[0].m_cSide, k.side);
        EXPECT_EQ(+got[0].m_cByte2, 0x81);
        EXPECT_EQ(+got[0].m_cMarket, k.market);
    }
}

TEST(CodeDict, EmptyAndShortPackets) {
    Codec c;
    SRawCodeDictRec* out = reinterpret_cast<SRawCodeDictRec*>(8);
    int count = 5;
    for (int32_t n : {0, -3}) {
        const Bytes p = DictPacket(n, {}, false);
        EXPECT_TRUE(c->UncompressCodeDict(C(p), int(p.size()), 1, &out, &count));
        EXPECT_EQ(out, reinterpret_cast<SRawCodeDictRec*>(8));  // left as the caller set them
        EXPECT_EQ(count, 5);
    }
    // The last entry lacks its final byte; a count beyond the entries fails too.
    for (const Bytes& p : {DictPacket(1, {{0x18000001, "", "A", ""}}, false, 1),
                           DictPacket(2, {{0x18000001, "", "A", ""}}, false)}) {
        EXPECT_FALSE(c->UncompressCodeDict(C(p), int(p.size()), 1, &out, &count));
        EXPECT_EQ(count, 5);
        EXPECT_EQ(c->LastError().code, -1);
    }
    const Bytes tiny = {1, 2, 3, 4, 0x5D};
    EXPECT_FALSE(c->UncompressCodeDict(C(tiny), int(tiny.size()), 1, &out, &count));
}

// ---------------------------------------------------------------- slot 1

uint32_t K(int i) { return EncodeStockCode(std::to_string(600000 + i).c_str(), 1); }

// A full packet: update flag 0, merge flag, the ids, then the rows given as
// their key and column bytes.
Bytes ColumnsFull(uint8_t merge, const std::vector<uint16_t>& ids, const std::vector<Bytes>& rows, bool lzma = false) {
    Bytes b{0, merge};
    LE(b, uint32_t(ids.size()), 2);
    for (uint16_t id : ids) LE(b, id, 2);
    LE(b, uint32_t(rows.size()), 2);
    for (const Bytes& r : rows) b.insert(b.end(), r.begin(), r.end());
    return vrq_enc::Frame(b, lzma);
}
Bytes Row(uint32_t key, std::initializer_list<std::pair<uint32_t, int>> values) {
    Bytes r;
    LE(r, key, 4);
    for (auto [v, n] : values) LE(r, v, n);
    return r;
}
// A change packet: each change is a key and its bit stream.
Bytes ColumnsChange(const std::vector<std::pair<uint32_t, CodeStream>>& changes) {
    Bytes b{1, 0};
    LE(b, uint32_t(changes.size()), 2);
    for (const auto& [key, bits] : changes) {
        LE(b, key, 4);
        const Bytes w = bits.Words();
        b.insert(b.end(), w.begin(), w.end());
    }
    return vrq_enc::Frame(b, false);
}

struct Quotes {
    SRawColumnQuote* rows = nullptr;
    int rowCount = -1;
    uint16_t* cols = nullptr;
    int colCount = -1;
    uint8_t full = 9;
    bool Run(Codec& c, const Bytes& p) {
        return c->UncompressColumnQuotes(C(p), int(p.size()), &rows, &rowCount, &cols, &colCount, &full);
    }
    std::vector<uint16_t> Columns() const { return {cols, cols + colCount}; }
};

TEST(ColumnQuotes, MergedFullPacketsKeepRowsByPositionAndAddColumns) {
    Codec c;
    Quotes q;
    const Bytes first = ColumnsFull(0, {0, 200, 10}, {Row(K(1), {{1000, 4}, {1, 1}}), Row(K(2), {{2000, 4}, {2, 1}}),
                                                   Row(K(3), {{3000, 4}, {3, 1}})}, true);
    ASSERT_TRUE(q.Run(c, first));
    EXPECT_EQ(q.full, 1);
    ASSERT_EQ(q.rowCount, 3);
    EXPECT_EQ(q.Columns(), (std::vector<uint16_t>{0, 200, 10}));  // packet order; 200 carries nothing
    EXPECT_EQ(+q.rows[2].m_cCol10, 3);

    // Two rows: the third is dropped, row 0 now holds K(2) and keeps column 10.
    const Bytes merge = ColumnsFull(1, {9, 8, 0}, {Row(K(2), {{50, 4}, {60, 4}, {2100, 4}}),
                                                  Row(K(1), {{70, 4}, {80, 4}, {1100, 4}})});
    ASSERT_TRUE(q.Run(c, merge));
    EXPECT_EQ(q.Columns(), (std::vector<uint16_t>{0, 8, 9, 10, 200}));
    ASSERT_EQ(q.rowCount, 2);
    EXPECT_EQ(uint32_t(q.rows[0].m_nKey), K(2));
    EXPECT_FLOAT_EQ(+q.rows[0].m_fCol0_6[0], 2.1f);
    EXPECT_EQ(+q.rows[0].m_nCol7_9[1], 60);
    EXPECT_EQ(+q.rows[0].m_nCol7_9[2], 50);
    EXPECT_EQ(+q.rows[0].m_cCol10, 1);
    EXPECT_EQ(+q.rows[1].m_cCol10, 2);

    // Columns in set order 0, 8, 9, 10; 200 has no presence bit. Column 8
    // adds to the held value, column 9 replaces it.
    CodeStream k1, k2;
    k1.Bit(1).Small(5).Bit(1).H4(300).Bit(1).H4(200).Bit(1).Raw(0xAB, 8);
    k2.Bit(0).Bit(0).Bit(0).Bit(0);
    ASSERT_TRUE(q.Run(c, ColumnsChange({{K(1), k1}, {K(2), k2}})));
    EXPECT_EQ(q.full, 0);
    ASSERT_EQ(q.rowCount, 2);
    EXPECT_EQ(uint32_t(q.rows[0].m_nKey), K(1));
    EXPECT_FLOAT_EQ(+q.rows[0].m_fCol0_6[0], 1.105f);
    EXPECT_EQ(+q.rows[0].m_nCol7_9[1], 380);
    EXPECT_EQ(+q.rows[0].m_nCol7_9[2], 200);
    EXPECT_EQ(+q.rows[0].m_cCol10, 0xAB);
    EXPECT_EQ(uint32_t(q.rows[1].m_nKey), K(2));
    EXPECT_FLOAT_EQ(+q.rows[1].m_fCol0_6[0], 2.1f);
    EXPECT_EQ(q.colCount, 5);

    // The dropped row's key is unknown now.
    EXPECT_FALSE(q.Run(c, ColumnsChange({{K(3), CodeStream()}})));
    EXPECT_EQ(c->LastError().message, "Unknow stock '600003' vectData.size()=2");
    // No row changed: null and 0 for rows and columns alike.
    ASSERT_TRUE(q.Run(c, ColumnsChange({})));
    EXPECT_EQ(q.rows, nullptr);
    EXPECT_EQ(q.rowCount, 0);
    EXPECT_EQ(q.cols, nullptr);
    EXPECT_EQ(q.colCount, 0);
}

TEST(ColumnQuotes, EmptyColumnSetsRepeatsAndColumnsWithoutCodebook) {
    Codec c;
    Quotes q;
    EXPECT_FALSE(q.Run(c, ColumnsChange({{K(1), CodeStream()}})));
    EXPECT_EQ(c->LastError().message, "vectData.size() == 0");

    ASSERT_TRUE(q.Run(c, ColumnsFull(0, {}, {Row(K(1), {}), Row(K(2), {})})));
    ASSERT_EQ(q.rowCount, 2);
    EXPECT_EQ(q.colCount, 0);
    // Without columns a change is its key alone.
    const Bytes keysOnly = {0, 1, 0, 2, 0, 0x81, 0, 0, 0x18, 0x41, 0, 0, 0x18};  // 600002, 600001
    ASSERT_TRUE(q.Run(c, keysOnly));
    ASSERT_EQ(q.rowCount, 2);
    EXPECT_EQ(uint32_t(q.rows[0].m_nKey), K(2));
    EXPECT_EQ(uint32_t(q.rows[1].m_nKey), K(1));

    // Without the merge flag the ids stand as sent, repeats included.
    const std::vector<uint16_t> ids = {23, 24, 26, 58, 59, 71, 0, 0};
    ASSERT_TRUE(q.Run(c, ColumnsFull(0, ids, {Row(K(1), {{5, 4}, {6, 4}, {7, 4}, {0x01020304, 4}, {1234000, 4},
                                                         {9, 1}, {111, 4}, {222, 4}})})));
    EXPECT_EQ(q.Columns(), ids);
    ASSERT_EQ(q.rowCount, 1);
    EXPECT_EQ(+q.rows[0].m_nCol19_23[4], 5);
    EXPECT_FLOAT_EQ(+q.rows[0].m_fCol0_6[0], 0.222f);

    // 23 and 24 are cleared by their presence bit alone; 58 takes 32 raw
    // bits, 71 eight; both changes of column 0 start from the held 222.
    CodeStream k;
    k.Bit(1).Bit(1).Bit(0).Bit(1).Raw(0xA1B2C3D4, 32).Bit(0).Bit(1).Raw(0x7F, 8).Bit(1).Small(1).Bit(1).Small(2);
    ASSERT_TRUE(q.Run(c, ColumnsChange({{K(1), k}})));
    ASSERT_EQ(q.rowCount, 1);
    const SRawColumnQuote& r = q.rows[0];
    EXPECT_EQ(+r.m_nCol19_23[4], 0);
    EXPECT_FLOAT_EQ(+r.m_fCol24, 0.0f);
    EXPECT_FLOAT_EQ(+r.m_fCol26, 0.007f);
    EXPECT_EQ(Bytes(r.m_cCol58, r.m_cCol58 + 4), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
    EXPECT_FLOAT_EQ(+r.m_fCol59, 1234.0f);
    EXPECT_EQ(+r.m_cCol71_74[0], 0x7F);
    EXPECT_FLOAT_EQ(+r.m_fCol0_6[0], 0.224f);
}

} // namespace
