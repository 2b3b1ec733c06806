// The LZMA stage of list messages: one pass into a growing output gives what a decode restarted into
// each doubled buffer gave, bytes and failures alike, and keeps the cap.
#include <gtest/gtest.h>
#include <lzma/LzmaDec.h>

#include <cstdlib>
#include <optional>

#include "Envelope.h"
#include "OutputBuffer.h"
#include "ZdxRecords.h"

using namespace domestic_derurir;
using Bytes = std::vector<uint8_t>;

namespace {

void* Alloc(void*, size_t n) { return n ? std::malloc(n) : nullptr; }
void Free(void*, void* p) { std::free(p); }
ISzAlloc g_alloc = {Alloc, Free};

// The former stage: the whole stream decoded again into a buffer twice the size, until it fits.
std::optional<Bytes> Restarted(const Bytes& in, uint32_t cap) {
    if (in.size() <= LZMA_PROPS_SIZE) return std::nullopt;
    const SizeT n = in.size();
    Bytes out(std::min<size_t>(n, cap));
    for (;;) {
        CLzmaDec dec;
        LzmaDec_Construct(&dec);
        if (LzmaDec_AllocateProbs(&dec, in.data(), LZMA_PROPS_SIZE, &g_alloc) != SZ_OK) return std::nullopt;
        LzmaDec_Init(&dec);
        dec.dic = out.data();
        dec.dicBufSize = out.size();
        SizeT srcLen = n - LZMA_PROPS_SIZE;
        ELzmaStatus status;
        const SRes res =
            LzmaDec_DecodeToDic(&dec, out.size(), in.data() + LZMA_PROPS_SIZE, &srcLen, LZMA_FINISH_ANY, &status);
        const SizeT produced = dec.dicPos;
        if (res == SZ_OK && status == LZMA_STATUS_NEEDS_MORE_INPUT && srcLen == n - LZMA_PROPS_SIZE && dec.code == 0 &&
            dec.remainLen == 0)
            status = LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK;
        LzmaDec_FreeProbs(&dec, &g_alloc);
        if (res != SZ_OK) return std::nullopt;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK) {
            out.resize(produced);
            return out;
        }
        if (status != LZMA_STATUS_NOT_FINISHED || out.size() >= cap) return std::nullopt;
        out.resize(std::min<size_t>(out.size() * 2, cap));
    }
}

std::optional<Bytes> OnePass(const Bytes& in, uint32_t cap) {
    Bytes out;
    try {
        LzmaExpand(out, in.data(), uint32_t(in.size()), cap);
    } catch (const CZdxException&) {
        EXPECT_TRUE(out.empty());
        return std::nullopt;
    }
    return out;
}

// Bar-like rows: repetitive enough to expand many times over.
Bytes Rows(size_t n) {
    Bytes b;
    uint32_t x = 11;
    for (size_t i = 0; b.size() < n; ++i) {
        x = x * 1103515245u + 12345u;
        const uint8_t row[16] = {uint8_t(i & 0x0F), 0, 0x31, 0x09, uint8_t(x >> 30), 0, 2, 0,
                                 0xE8, 0x03, 0, 0, uint8_t(i % 5), 0, 0, 0};
        b.insert(b.end(), row, row + 16);
    }
    b.resize(n);
    return b;
}

TEST(LzmaStage, SameBytesAndSameFailuresAsARestartedDecode) {
    const Bytes raw = Rows(300000);
    multicommon::StackOutputBuffer<64> packed;
    ASSERT_TRUE(LzmaAppend(packed, raw.data(), uint32_t(raw.size())));  // no end mark, as the codec writes it
    const Bytes stream(packed.At(0), packed.At(0) + packed.Length());
    ASSERT_GT(raw.size(), stream.size() * 16);  // several doublings from the stream's own size
    struct Case {
        const char* name;
        Bytes in;
        uint32_t cap;
    };
    const uint32_t size = uint32_t(raw.size());
    std::vector<Case> cases = {
        {"whole", stream, 64u << 20},
        {"exactly at the cap", stream, size},
        {"one byte short", stream, size - 1},
        {"props only", Bytes(stream.begin(), stream.begin() + LZMA_PROPS_SIZE + 1), 64u << 20},
        {"bad props", Bytes{0xFF, 0, 0, 1, 0, 0, 1, 2, 3}, 64u << 20},
    };
    for (size_t cut : {size_t(6), size_t(12), stream.size() / 2, stream.size() - 1})
        cases.push_back({"truncated", Bytes(stream.begin(), stream.begin() + cut), 64u << 20});
    for (size_t at : {size_t(5), size_t(9), stream.size() / 3, stream.size() - 2}) {
        Bytes bad = stream;
        bad[at] ^= 0x5A;
        cases.push_back({"damaged", bad, 64u << 20});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> want = Restarted(c.in, c.cap);
        const std::optional<Bytes> got = OnePass(c.in, c.cap);
        ASSERT_EQ(got.has_value(), want.has_value());
        if (got) {
          EXPECT_TRUE(*got == *want);
        }
    }
    // Without an end mark the stream ends with its input: a cap of exactly its size is enough.
    EXPECT_TRUE(OnePass(stream, size) == raw);
    EXPECT_FALSE(OnePass(stream, size - 1));
}

}  // namespace
