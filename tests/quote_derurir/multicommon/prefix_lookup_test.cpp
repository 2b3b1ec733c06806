// The prefix lookup must give exactly what the first-match search over the
// table gives: same entry, value, bits consumed, groups taken and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BitStream.h"

using namespace multicommon;

namespace {

#define MC_REF(n, count) CodeTable(kCodeTable##n),
const CodeTable kAllTables[] = {MC_CODE_TABLES(MC_REF)};
#undef MC_REF

// First entry among table[0..count) whose prefix starts the 16 bits `look`.
int LinearFirstMatch(const CodeEntry* table, int count, uint32_t look) {
    for (int i = 0; i < count; ++i)
        if (table[i].length <= 16 && table[i].code == (look >> (16 - table[i].length))) return i;
    return -1;
}

struct BitWriter {
    std::vector<uint8_t> bytes;
    int bits = 0;
    void Put(uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((v >> i) & 1u) bytes.back() |= uint8_t(0x80u >> (bits % 8));
            ++bits;
        }
    }
};

struct Outcome {
    int entry = -2;
    int32_t value = 0;
    int bits = 0;
    int position = 0;
    uint32_t cursor = 0;
    bool threw = false;
    bool operator==(const Outcome&) const = default;
};

// Skips `lead` bits, then reads one code from `table`.
Outcome ReadOne(const std::vector<uint8_t>& data, size_t n, int lead, const CodeEntry* table, int count,
                CBitStream::Mode mode) {
    CPackBuffer in(data.data(), uint32_t(n));
    CBitStream r(in, mode);
    Outcome o;
    try {
        for (int k = lead; k > 0; k -= 32) r.GetBits(k > 32 ? 32 : k);
        int32_t v = -7;
        int b = -7;
        const CodeEntry* e = r.ReadCode(v, b, table, count);
        o.entry = e ? int(e - table) : -1;
        o.value = v;
        o.bits = b;
    } catch (int) {
        o.threw = true;
    }
    o.position = r.Position();
    o.cursor = in.Cursor();
    return o;
}

} // namespace

TEST(PrefixLookup, AgreesWithTheSearchForEveryLookAndCount) {
    for (const CodeTable& t : kAllTables) {
        ASSERT_TRUE(InCodePool(t.entries));
        for (uint32_t look = 0; look < 0x10000; ++look) {
            const int linear = LinearFirstMatch(t.entries, t.count, look);
            // Every prefix here has at most six bits: the lookup answers all.
            ASSERT_EQ(PrefixEntry(t.entries, t.count, look), linear) << "look " << look;
        }
        // A shorter count sees only the first entries; the lookup may leave a
        // case to the search but never answers it wrongly.
        for (int count = 0; count < t.count; ++count)
            for (uint32_t look = 0; look < 0x10000; look += 0x100) {
                const int part = PrefixEntry(t.entries, count, look);
                if (part >= 0) {
                    ASSERT_EQ(part, LinearFirstMatch(t.entries, count, look));
                }
            }
        // A pointer into the middle of a table starts no table: always the search.
        for (int k = 1; k < t.count; ++k)
            for (uint32_t look = 0; look < 0x10000; look += 0x400)
                EXPECT_EQ(PrefixEntry(t.entries + k, t.count - k, look), -1);
    }
}

// Each entry's code at every bit offset across two groups, with the data
// cut at every byte, read from the pool table and from a copy outside the
// pool (searched): both modes must agree in every detail, failures included.
TEST(PrefixLookup, ReadsMatchTheSearchAtEveryOffsetAndLength) {
    for (const CodeTable& t : kAllTables) {
        const std::vector<CodeEntry> copy(t.entries, t.entries + t.count);
        ASSERT_FALSE(InCodePool(copy.data()));
        for (int i = 0; i < t.count; ++i) {
            const CodeEntry& e = t.entries[i];
            for (int lead = 0; lead < 64; ++lead) {
                BitWriter w;
                for (int k = lead; k > 0; k -= 32) w.Put(0xA5C3A5C3u, k > 32 ? 32 : k);
                w.Put(e.code, e.length);
                if (e.dataBits > 0) w.Put(0xDEADBEEFu, e.dataBits);
                w.Put(0x96696996u, 32);
                for (size_t n = 0; n <= w.bytes.size(); ++n) {
                    for (auto mode : {CBitStream::Mode::Strict, CBitStream::Mode::ZeroFill}) {
                        const Outcome fast = ReadOne(w.bytes, n, lead, t.entries, t.count, mode);
                        const Outcome slow = ReadOne(w.bytes, n, lead, copy.data(), t.count, mode);
                        ASSERT_EQ(fast, slow) << "entry " << i << " lead " << lead << " bytes " << n;
                        if (n == w.bytes.size()) {
                            ASSERT_EQ(fast.entry, i);
                            ASSERT_EQ(fast.bits, e.length + e.dataBits);
                        }
                    }
                }
            }
        }
    }
}

TEST(PrefixLookup, CodeMatchingNoEntryFailsAsBefore) {
    // Table 21 leaves the prefix 11111 unused.
    const std::vector<uint8_t> data(16, 0xFF);
    const std::vector<CodeEntry> copy(kCodeTable21, kCodeTable21 + 6);
    for (int lead : {0, 3, 30, 32}) {
        const Outcome strict = ReadOne(data, data.size(), lead, kCodeTable21, 6, CBitStream::Mode::Strict);
        EXPECT_TRUE(strict.threw);
        EXPECT_EQ(strict, ReadOne(data, data.size(), lead, copy.data(), 6, CBitStream::Mode::Strict));
        const Outcome zero = ReadOne(data, data.size(), lead, kCodeTable21, 6, CBitStream::Mode::ZeroFill);
        EXPECT_FALSE(zero.threw);
        EXPECT_EQ(zero.entry, -1);
        EXPECT_EQ(zero.bits, 0);
        EXPECT_EQ(zero.position, lead);
        EXPECT_EQ(zero, ReadOne(data, data.size(), lead, copy.data(), 6, CBitStream::Mode::ZeroFill));
    }
}
