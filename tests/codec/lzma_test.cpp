// The LZMA stage: one pass into a growing output gives what a decode restarted into each doubled
// buffer gave, bytes and failures alike, and keeps the cap.
#include <gtest/gtest.h>
#include <lzma/LzmaDec.h>

#include <cstdlib>
#include <optional>

#include "Internal.h"
#include "VrqEncoders.h"

using namespace vrq;
using Bytes = std::vector<uint8_t>;

namespace {

void* Alloc(void*, size_t n) { return n ? std::malloc(n) : nullptr; }
void Free(void*, void* p) { std::free(p); }
ISzAlloc g_alloc = {Alloc, Free};

// The former stage: the whole block decoded again into a buffer twice the size, until it fits.
std::optional<Bytes> Restarted(const Bytes& block, size_t cap) {
    if (block.size() <= LZMA_PROPS_SIZE) return std::nullopt;
    Bytes out(std::min(block.size(), cap));
    for (;;) {
        SizeT destLen = out.size(), srcLen = block.size() - LZMA_PROPS_SIZE;
        ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
        if (LzmaDecode(out.data(), &destLen, block.data() + LZMA_PROPS_SIZE, &srcLen, block.data(), LZMA_PROPS_SIZE,
                       LZMA_FINISH_ANY, &status, &g_alloc) != SZ_OK)
            return std::nullopt;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
            out.resize(destLen);
            return out;
        }
        if (status != LZMA_STATUS_NOT_FINISHED || out.size() >= cap) return std::nullopt;
        out.resize(std::min(out.size() * 2, cap));
    }
}

std::optional<Bytes> OnePass(const Bytes& block, size_t cap) {
    Bytes out;
    try {
        if (!UncompressLzmaBlock(block.data(), int(block.size()), out, cap)) return std::nullopt;
    } catch (const CVrqException&) {
        EXPECT_TRUE(out.empty());
        return std::nullopt;
    }
    return out;
}

// Quote-like rows: repetitive enough to expand many times over.
Bytes Rows(size_t n) {
    Bytes b;
    uint32_t x = 7;
    for (size_t i = 0; b.size() < n; ++i) {
        x = x * 1103515245u + 12345u;
        const uint8_t row[16] = {uint8_t(i & 0x0F), 0, 0x60, 0x00, uint8_t(x >> 30), 0, 1, 0,
                                 0x10, 0x27, 0, 0, uint8_t(i % 7), 0, 0, 0};
        b.insert(b.end(), row, row + 16);
    }
    b.resize(n);
    return b;
}

TEST(LzmaStage, SameBytesAndSameFailuresAsARestartedDecode) {
    const Bytes raw = Rows(300000);
    const Bytes block = vrq_enc::LzmaBlock(raw);
    ASSERT_GT(raw.size(), block.size() * 16);  // several doublings from the block's own size
    struct Case {
        const char* name;
        Bytes block;
        size_t cap;
    };
    std::vector<Case> cases = {
        {"whole", block, kMaxUnpacked},
        {"a byte to spare", block, raw.size() + 1},
        {"exactly at the cap", block, raw.size()},
        {"cap below the block", block, 3},
        {"props only", Bytes(block.begin(), block.begin() + LZMA_PROPS_SIZE + 1), kMaxUnpacked},
        {"bad props", Bytes{0xFF, 0, 0, 1, 0, 0, 1, 2, 3}, kMaxUnpacked},
    };
    for (size_t cut : {size_t(6), size_t(12), block.size() / 2, block.size() - 1})
        cases.push_back({"truncated", Bytes(block.begin(), block.begin() + cut), kMaxUnpacked});
    for (size_t at : {size_t(5), size_t(9), block.size() / 3, block.size() - 2}) {
        Bytes bad = block;
        bad[at] ^= 0x5A;
        cases.push_back({"damaged", bad, kMaxUnpacked});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> want = Restarted(c.block, c.cap);
        const std::optional<Bytes> got = OnePass(c.block, c.cap);
        ASSERT_EQ(got.has_value(), want.has_value());
        if (got) {
          EXPECT_TRUE(*got == *want);
        }
    }
    EXPECT_TRUE(OnePass(block, kMaxUnpacked) == raw);
    // The end mark is read only while there is room left: a full cap refuses the block.
    EXPECT_TRUE(OnePass(block, raw.size() + 1) == raw);
    EXPECT_FALSE(OnePass(block, raw.size()));
}

TEST(LzmaStage, AReusedBufferStartsAtItsOwnSize) {
    const Bytes raw = Rows(5000);
    const Bytes block = vrq_enc::LzmaBlock(raw);
    for (size_t start : {size_t(1), size_t(4999), size_t(5000), size_t(70000)}) {
        Bytes out(start, 0xEE);
        ASSERT_TRUE(UncompressLzmaBlock(block.data(), int(block.size()), out));
        EXPECT_TRUE(out == raw) << start;
    }
}

}  // namespace
