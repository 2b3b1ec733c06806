#include <gtest/gtest.h>

#include "BitsFixture.h"
#include "Internal.h"

using namespace vrq;

namespace {

// The value an entry gives for a data field, as the kinds are defined.
int64_t Expected(const CodeEntry& e, uint32_t d) {
    const int n = e.dataBits;
    const int64_t k = int32_t(e.value);
    auto sign = [&] {
        if (((d >> (n - 1)) & 1) == 0) return int64_t(d) + k;
        return int64_t(d) - (int64_t(1) << n) - k;
    };
    switch (e.kind) {
    case 'C': return k;
    case 'D': return int64_t(d) + k;
    case 'H': return (int64_t(d) + k) * 100;
    case 'I': return sign();
    case 'h': return sign() * 100;
    case 'O': return d;
    }
    return 0;
}

int32_t Decode(const CodeEntry& e, uint32_t d, bool& escaped, CodeTable t) {
    BitWriter w;
    w.Put(e.code, e.length);
    if (e.dataBits) w.Put(d, e.dataBits);
    const auto words = w.Words();
    CPackBuffer buf;
    buf.Write(words.data(), uint32_t(words.size()));
    CBitStream s(buf);
    BitReader r(s);
    return r.Value(t, &escaped);
}

} // namespace

TEST(Codebooks, EveryEntryDecodesAtItsBoundsAndEscape) {
    for (const NamedCodebook& nb : kAllCodebooks) {
        int escapes = 0;
        for (int i = 0; i < nb.table.count; ++i) {
            const CodeEntry& e = nb.table.entries[i];
            escapes += e.kind == 'O';
            std::vector<uint32_t> fields = {0};
            if (e.dataBits) {
                const uint32_t max = e.dataBits == 32 ? 0xFFFFFFFFu : (1u << e.dataBits) - 1;
                fields.push_back(max);
                if (e.dataBits > 1) {
                    fields.push_back(1u << (e.dataBits - 1));
                    fields.push_back((1u << (e.dataBits - 1)) - 1);
                }
            }
            for (uint32_t d : fields) {
                bool escaped = false;
                const int32_t v = Decode(e, d, escaped, nb.table);
                EXPECT_EQ(int64_t(v), int64_t(int32_t(uint32_t(Expected(e, d))))) << nb.name << " entry " << i << " data " << d;
                EXPECT_EQ(escaped, e.kind == 'O') << nb.name;
            }
        }
        EXPECT_EQ(escapes, 1) << nb.name;
        // Prefix-free: no code is the start of another.
        for (int i = 0; i < nb.table.count; ++i)
            for (int j = 0; j < nb.table.count; ++j) {
                const CodeEntry &a = nb.table.entries[i], &b = nb.table.entries[j];
                if (i != j && a.length <= b.length) {
                    EXPECT_NE(a.code, b.code >> (b.length - a.length)) << nb.name << " " << i << "/" << j;
                }
            }
    }
}

TEST(Codebooks, RangesMatchTheirNames) {
    struct Case {
        CodeTable t;
        int entry;
        int64_t low, high;  // first and last value of the non-negative side
    };
    const Case cases[] = {
        {CB_D4_D6_D8_D16_O32, 1, 16, 79},           {CB_I12_I16_I24_O32, 2, 34816, 8423423},
        {CB_H4_H7_H10_D8_D12_D16_O32, 0, 100, 1600}, {CB_H4_H7_H10_D8_D12_D16_O32, 2, 14500, 116800},
        {CB_C0_C1_C2_D4_D6_D10_O32, 5, 83, 1106},   {CB_D8_D16_D24_O32_S16, 2, 65792, 16843007},
        {CB_h6_h8_h12_I12_I16_I24_O32, 1, 3200, 15900}, {CB_C0_I2_I4_I8_I16_O32, 4, 138, 32905},
        {CB_C3_C6_I4_I8_O18, 3, 16, 143},           {CB_C1_C3_C2_D4_D8_O16, 4, 20, 275},
    };
    for (const Case& c : cases) {
        const CodeEntry& e = c.t.entries[c.entry];
        const bool sign = e.kind == 'I' || e.kind == 'h';
        const uint32_t top = sign ? (1u << (e.dataBits - 1)) - 1 : (1u << e.dataBits) - 1;
        bool esc;
        EXPECT_EQ(Decode(e, 0, esc, c.t), c.low);
        EXPECT_EQ(Decode(e, top, esc, c.t), c.high);
    }
    // The negative side of a signed entry with offset k starts at -1-k.
    bool esc;
    EXPECT_EQ(Decode(CB_I4_I6_I8_I16_O32[1], 0x3F, esc, CB_I4_I6_I8_I16_O32), -9);
    EXPECT_EQ(Decode(CB_I4_I6_I8_I16_O32[0], 0xF, esc, CB_I4_I6_I8_I16_O32), -1);
}

TEST(Codebooks, ExhaustedStreamReadsNoEntry) {
    CPackBuffer buf;
    buf.SetReadMode(true);
    CBitStream s(buf);
    BitReader r(s);
    bool esc = true;
    EXPECT_EQ(r.Value(CB_C1_D7_D12_D16_O32, &esc), 0);
    EXPECT_FALSE(esc);
    EXPECT_EQ(r.Diff(CB_I4_I6_I8_I16_O32, 77), 77);
    EXPECT_EQ(r.BigBase(CB_I16_I24_I28_O32, 0x123), 0u);  // no entry leaves a zero compact integer
}
