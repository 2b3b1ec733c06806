#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitStream.h"

using namespace multicommon;

namespace {

// The written stream as a string of '0'/'1', cut after `bits` bits.
std::string Bits(OutputBuffer& out, int bits, uint32_t from = 0) {
    std::string s;
    for (int i = 0; i < bits; ++i) s += ((*out.At(from + i / 8) >> (7 - i % 8)) & 1) ? '1' : '0';
    return s;
}

std::string Field(uint64_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += ((v >> i) & 1) ? '1' : '0';
    return s;
}

struct CodeCase {
    CodeTable table;
    int32_t value;
    const int32_t* base;
    std::string expect;
};

int32_t kBase900 = 900;

} // namespace

TEST(CodeTables, WritesHandWorkedCodesAndReadsThemBack) {
    const std::vector<CodeCase> cases = {
        {kCodeTable18, 5, nullptr, "10" + Field(5, 8)},
        {kCodeTable18, 300, nullptr, "0" + Field(44, 12)},
        {kCodeTable18, 4352, nullptr, "110" + Field(0, 16)},
        {kCodeTable18, 69888, nullptr, "1110" + Field(0, 24)},
        {kCodeTable18, 16847104, nullptr, "1111" + Field(16847104, 32)},
        {kCodeTable18, -1, nullptr, "1111" + Field(0xFFFFFFFFu, 32)},
        {kCodeTable19, -3, nullptr, "00" + std::string("1101")},
        {kCodeTable19, -8, nullptr, "00" + std::string("1000")},
        {kCodeTable19, 8, nullptr, "01" + Field(0, 8)},
        {kCodeTable19, -9, nullptr, "01" + Field(0xFF, 8)},
        {kCodeTable19, 136, nullptr, "100" + Field(0, 12)},
        {kCodeTable19, 8423560, nullptr, "111" + Field(8423560, 32)},
        {kCodeTable19, -8423561, nullptr, "111" + Field(uint32_t(-8423561), 32)},
        {kCodeTable18, 1000, &kBase900, "10" + Field(100, 8)},
        {kCodeTable18, 800, &kBase900, "1111" + Field(800, 32)},
        {kCodeTable04, 1500, nullptr, "0" + Field(15, 4)},
        {kCodeTable04, 1501, nullptr, "1101" + Field(1501, 12)},
        {kCodeTable06, -3200, nullptr, "0" + Field(0x20, 6)},
        {kCodeTable06, 3200, nullptr, "10" + Field(0, 8)},
        {kCodeTable09, 6, nullptr, "100"},
        {kCodeTable17, 999999, nullptr, "00"},
        {kCodeTable28, 999999, nullptr, "1110"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expect);
        StackOutputBuffer<64> out;
        COutputBitStream w(out);
        int n = w.WriteCode(uint32_t(c.value), c.table, c.base);
        ASSERT_EQ(n, int(c.expect.size()));
        EXPECT_FALSE(w.Failed());
        EXPECT_EQ(Bits(out, n), c.expect);
        EXPECT_EQ(out.Length() % 4, 0u);

        CPackBuffer in;
        in.Write(out.At(0), out.Length());
        CBitStream r(in, CBitStream::Mode::Strict);
        EXPECT_EQ(r.ReadValue(c.table, c.base), c.value);
        EXPECT_EQ(r.Position(), n);
    }
}

TEST(CodeTables, NarrowEscapesRefuseValuesTheyCannotHold) {
    struct Case { CodeTable t; uint32_t value; bool fits; };
    const Case cases[] = {
        {kCodeTable02, 65535, true}, {kCodeTable02, 65536, false},
        {kCodeTable21, 70000, false}, {kCodeTable31, 0x10000, false},
        {kCodeTable33, (1u << 18) - 1, true}, {kCodeTable33, 1u << 18, false},
        {kCodeTable34, 0x12345, false},
    };
    for (const auto& c : cases) {
        StackOutputBuffer<64> out;
        COutputBitStream w(out);
        EXPECT_EQ(w.WriteCode(c.value, c.t) > 0, c.fits) << c.value;
        EXPECT_EQ(w.Failed(), !c.fits);
        if (!c.fits) {
            EXPECT_EQ(out.Length(), 0u);
        }
    }
    // The packed writer needs a 32-bit escape for anything outside the ranges.
    StackOutputBuffer<64> out;
    COutputBitStream w(out);
    EXPECT_EQ(w.WritePacked(PackInt64(100000), kCodeTable02), 0);
    EXPECT_TRUE(w.Failed());
}

TEST(BitStream, StreamsFillWholeGroupsAndFollowEachOther) {
    StackOutputBuffer<64> out;
    {
        COutputBitStream a(out);
        a.PutBit(true);
    }
    EXPECT_EQ(out.Length(), 4u);
    {
        COutputBitStream b(out);
        b.PutBits(0xFFFFFFFFu, 32);
        b.PutBit(true);
    }
    EXPECT_EQ(out.Length(), 12u);
    out.PutByte(0xAB);
    EXPECT_EQ(*out.At(0), 0x80);
    EXPECT_EQ(*out.At(8), 0x80);
    EXPECT_EQ(*out.At(12), 0xAB);

    CPackBuffer in;
    in.Write(out.At(0), out.Length());
    CBitStream r1(in, CBitStream::Mode::Strict);
    EXPECT_TRUE(r1.GetBit());
    EXPECT_EQ(in.Cursor(), 4u);
    CBitStream r2(in, CBitStream::Mode::Strict);
    EXPECT_EQ(r2.GetBits(32), 0xFFFFFFFFu);
    EXPECT_EQ(r2.GetBits(1), 1u);
    EXPECT_EQ(in.Cursor(), 12u);
    uint8_t tail = 0;
    in.Read(&tail, 1);
    EXPECT_EQ(tail, 0xAB);
}

TEST(BitStream, FieldsCrossingBytesRoundTrip) {
    StackOutputBuffer<16> out;
    COutputBitStream w(out);
    const std::pair<uint32_t, int> fields[] = {{5, 3}, {0x1FF, 9}, {0xDEADBEEF, 32}, {1, 1}, {0x2AAA, 14}, {0, 7}};
    for (auto [v, n] : fields) EXPECT_EQ(w.PutBits(v, n), n);
    EXPECT_EQ(w.PutBits(1, 0), 0);
    EXPECT_EQ(w.PutBits(1, 33), 0);
    CPackBuffer in;
    in.Write(out.At(0), out.Length());
    CBitStream r(in);
    for (auto [v, n] : fields) EXPECT_EQ(r.GetBits(n), v);
    EXPECT_EQ(r.GetBits(0), 0u);
}

TEST(BitStream, ShortReadsZeroFillOrThrowByMode) {
    const uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    {
        CPackBuffer in(bytes, 4);
        CBitStream r(in);
        EXPECT_EQ(r.GetBits(32), 0xFFFFFFFFu);
        EXPECT_EQ(r.GetBits(8), 0u);  // exhausted input reads as zeros
        EXPECT_EQ(r.Position(), 32);
        int32_t v;
        int bits;
        EXPECT_EQ(r.ReadCode(v, bits, kCodeTable18, 5), nullptr);
        EXPECT_EQ(bits, 0);
    }
    {
        CPackBuffer in(bytes, 4);
        CBitStream r(in, CBitStream::Mode::Strict);
        r.GetBits(30);
        EXPECT_THROW(r.GetBits(8), int);
        int32_t v;
        int bits;
        EXPECT_THROW(r.ReadCode(v, bits, kCodeTable18, 5), int);
    }
    {
        // A prefix that runs into an incomplete group is a short read.
        const uint8_t two[6] = {0, 0, 0, 0, 0xFF, 0xFF};
        CPackBuffer in(two, 6);
        CBitStream r(in);
        r.GetBits(32);
        int32_t v;
        int bits;
        EXPECT_THROW(r.ReadCode(v, bits, kCodeTable18, 5), int);
    }
}

// A claimed run must take the same groups and give the same bits as reading
// field by field, and a claim the data cannot cover must change nothing.
TEST(BitStream, ClaimedRunsMatchFieldByFieldReads) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(0x9D * (i + 1) ^ 0x5A);
    for (uint32_t len : {12u, 14u, 16u}) {
        for (int lead = 0; lead <= 40; lead += 3) {
            for (uint32_t run : {1u, 31u, 32u, 33u, 64u, 65u, 96u}) {
                SCOPED_TRACE(testing::Message() << "len " << len << " lead " << lead << " run " << run);
                CPackBuffer a(bytes, len), b(bytes, len);
                CBitStream fast(a, CBitStream::Mode::Strict), slow(b, CBitStream::Mode::Strict);
                for (int k = lead; k > 0; k -= 32) {
                    fast.GetBits(k > 32 ? 32 : k);
                    slow.GetBits(k > 32 ? 32 : k);
                }
                const uint64_t left = fast.BitsLeft();
                const uint32_t cursor = a.Cursor();
                if (!fast.Claim(run)) {
                    EXPECT_EQ(a.Cursor(), cursor);
                    EXPECT_EQ(fast.BitsLeft(), left);
                    EXPECT_THROW(for (uint32_t n = run; n > 0; n -= n > 32 ? 32 : n) slow.GetBits(n > 32 ? 32 : int(n)),
                                 int);
                    continue;
                }
                for (uint32_t n = run; n > 0;) {
                    if (n >= 64) {
                        const uint64_t hi = slow.GetBits(32);
                        ASSERT_EQ(fast.Take64(), (hi << 32) | slow.GetBits(32));
                        n -= 64;
                        continue;
                    }
                    const int w = n > 32 ? 32 : int(n);
                    ASSERT_EQ(fast.Take(w), slow.GetBits(w));
                    n -= uint32_t(w);
                }
                EXPECT_EQ(a.Cursor(), b.Cursor());
                EXPECT_EQ(fast.Position(), slow.Position());
                EXPECT_EQ(fast.BitsLeft(), slow.BitsLeft());
            }
        }
    }
    // 64-bit reads: high half first, and a zero-filling stream that runs out
    // halfway keeps the half it had.
    const uint8_t six[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CPackBuffer in(six, 8);
    CBitStream r(in);
    EXPECT_EQ(r.GetBits64(), 0x0102030405060708ull);
    CPackBuffer half(six, 4);
    CBitStream h(half);
    EXPECT_EQ(h.GetBits64(), 0x0102030400000000ull);
    CPackBuffer shortIn(six, 4);
    CBitStream st(shortIn, CBitStream::Mode::Strict);
    EXPECT_THROW(st.GetBits64(), int);
}

// Codes are read alike wherever they sit against the 4-byte groups,
// including prefixes that start in one group and end in the next.
TEST(CodeTables, CodesReadAtEveryGroupOffset) {
    const int32_t values[] = {0, 5, 255, 300, 4352, 70000, 0x7FFFFFFF};
    for (int lead = 0; lead < 48; ++lead) {
        StackOutputBuffer<128> out;
        {
            COutputBitStream w(out);
            for (int k = lead; k > 0; k -= 32) w.PutBits(0x55555555u, k > 32 ? 32 : k);
            for (int32_t v : values) w.WriteCode(uint32_t(v), kCodeTable18);
        }
        CPackBuffer in(out.At(0), out.Length());
        CBitStream r(in, CBitStream::Mode::Strict);
        for (int k = lead; k > 0; k -= 32) r.GetBits(k > 32 ? 32 : k);
        for (int32_t v : values) EXPECT_EQ(r.ReadValue(kCodeTable18), v) << "lead " << lead;
        EXPECT_EQ(in.Cursor(), out.Length());
    }
}

TEST(PackedInt, PacksAtTheExponentBoundaries) {
    struct Case { int64_t v; uint32_t e; int32_t m; int64_t back; };
    const Case cases[] = {
        {268435455, 0, 268435455, 268435455},
        {268435456, 1, 16777216, 268435456},
        {268435457, 1, 16777216, 268435456},
        {268435464, 1, 16777217, 268435472},
        {-268435457, 1, -16777216, -268435456},
        {1000000000000LL, 3, 244140625, 1000000000000LL},
        {0, 0, 0, 0},
        {-1, 0, -1, -1},
    };
    for (const auto& c : cases) {
        PackedInt64 p = PackInt64(c.v);
        EXPECT_EQ(p >> 29, c.e) << c.v;
        EXPECT_EQ(int32_t(p << 3) >> 3, c.m) << c.v;
        EXPECT_EQ(UnpackInt64(p), c.back) << c.v;
    }
    EXPECT_TRUE(PackedEquals(PackInt64(268435456), PackInt64(268435457)));
}

TEST(PackedInt, RelativeAndEscapedPackedValuesRoundTrip) {
    const int64_t values[] = {0, 5, -5, 300000, 268435455, 268435456, 1000000000000LL, -77777777777LL};
    const int64_t bases[] = {0, 1, 999999, -1000000000000LL};
    for (int64_t b : bases) {
        StackOutputBuffer<256> out;
        COutputBitStream w(out);
        for (int64_t v : values) w.WritePacked64(v, kCodeTable03, &b);
        for (int64_t v : values) w.WritePacked64(v, kCodeTable03);
        ASSERT_FALSE(w.Failed());
        CPackBuffer in;
        in.Write(out.At(0), out.Length());
        CBitStream r(in, CBitStream::Mode::Strict);
        for (int64_t v : values) EXPECT_EQ(r.ReadPacked64(kCodeTable03, &b), UnpackInt64(PackInt64(v))) << v << "/" << b;
        for (int64_t v : values) EXPECT_EQ(r.ReadPacked64(kCodeTable03), UnpackInt64(PackInt64(v))) << v;
    }
}

struct BigStub {
    int32_t raw = 0;
    int32_t GetRawData() const { return raw; }
    void SetRawData(int32_t r) { raw = r; }
};

TEST(PackedInt, DecodeBigIntFollowsThePackedRule) {
    StackOutputBuffer<64> out;
    COutputBitStream w(out);
    PackedInt64 base = PackInt64(1000);
    w.WritePacked(PackInt64(1010), kCodeTable01, &base);
    w.WritePacked(PackInt64(5000000000LL), kCodeTable01, &base);
    CPackBuffer in;
    in.Write(out.At(0), out.Length());
    CBitStream r(in);
    BigStub b{int32_t(base)}, o;
    r.DecodeBigInt(o, kCodeTable01, 4, &b);
    EXPECT_EQ(UnpackInt64(uint32_t(o.raw)), 1010);
    r.DecodeBigInt(o, kCodeTable01, 4, &b);
    EXPECT_EQ(o.raw, int32_t(PackInt64(5000000000LL)));
}

TEST(Signed, SignAndMagnitudeWithAndWithoutBase) {
    const int32_t values[] = {0, 1, -1, 7, -8, 100000, -100000, INT32_MAX, INT32_MIN + 1};
    const int32_t base = 50;
    StackOutputBuffer<256> out;
    COutputBitStream w(out);
    for (int32_t v : values) w.WriteSigned(v);
    for (int32_t v : values) w.WriteSigned(v, &base);
    CPackBuffer in;
    in.Write(out.At(0), out.Length());
    CBitStream r(in, CBitStream::Mode::Strict);
    for (int32_t v : values) EXPECT_EQ(r.ReadSigned(), v);
    for (int32_t v : values) EXPECT_EQ(r.ReadSigned(&base), v) << v;
}

TEST(TimeCoding, HandWorkedTimesAndDates) {
    StackOutputBuffer<64> out;
    COutputBitStream w(out);
    uint32_t b1 = 92959, b2 = 93000;
    WriteTime(w, 93000, &b1);
    EXPECT_EQ(Bits(out, w.Position()), "1" "10" + Field(1, 8));
    int p = w.Position();
    WriteTime(w, 92959, &b2);
    std::string all = Bits(out, w.Position());
    EXPECT_EQ(all.substr(p), "1" "1111" + Field(34199, 32));
    p = w.Position();
    WriteDate(w, 20231031, nullptr);
    all = Bits(out, w.Position());
    EXPECT_EQ(all.substr(p), "0" "1110" + Field(161143, 24));

    CPackBuffer in;
    in.Write(out.At(0), out.Length());
    CBitStream r(in, CBitStream::Mode::Strict);
    uint32_t t = 0, d = 0;
    ReadTime(r, t, &b1);
    EXPECT_EQ(t, 93000u);
    ReadTime(r, t, &b2);
    EXPECT_EQ(t, 92959u);
    ReadDate(r, d, nullptr);
    EXPECT_EQ(d, 20231031u);
}

TEST(TimeCoding, Helpers) {
    EXPECT_EQ(SecondsToHhmmss(86400), 0u);
    EXPECT_EQ(HhmmssToSeconds(240000), 0u);
    EXPECT_EQ(HhmmssToSeconds(93000), 34200u);
    EXPECT_EQ(SecondsToHhmmss(34199), 92959u);
    EXPECT_EQ(SecondsBetween(92959, 93001), 2);
    EXPECT_EQ(SecondsBetween(93001, 92959), 0);
    EXPECT_EQ(AddSeconds(235959, 2), 240001u);
}
