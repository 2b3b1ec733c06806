#include <gtest/gtest.h>
#include <lzma/LzmaEnc.h>

#include <cstdlib>

#include "MultiCompressIf.h"
#include "ZdxTestData.h"

using namespace domestic_derurir;
using namespace zdxtest;
using multicommon::StackOutputBuffer;

namespace {

std::vector<std::pair<std::string, Bytes>> Messages() {
    std::vector<std::pair<std::string, Bytes>> m;
    for (uint16_t ver : {uint16_t(503), uint16_t(513)}) {
        for (int n : {3, 400}) {
            StackOutputBuffer<4096> a, b;
            auto bars = MinuteBars(n, ver);
            auto ticks = Ticks(n, ver);
            CMultiCompress::Compress(bars.data(), n, a, ver);
            CMultiCompress::Compress(ticks.data(), n, b, (uint32_t(ver) << 16) | 2);
            m.push_back({"bars" + std::to_string(ver) + "/" + std::to_string(n), Take(a)});
            m.push_back({"ticks" + std::to_string(ver) + "/" + std::to_string(n), Take(b)});
        }
        std::vector<SStockMultiDayKLine> days(2);
        days[1].vecBars = DayBars(5, ver);
        StackOutputBuffer<4096> c;
        CMultiCompress::Compress(days, c, ver);
        m.push_back({"days" + std::to_string(ver), Take(c)});
    }
    return m;
}

bool Decode(const std::string& kind, const Bytes& msg, size_t len, uint16_t ver) {
    const char* p = reinterpret_cast<const char*>(msg.data());
    if (kind.rfind("bars", 0) == 0) {
        std::vector<BaseRtMin> out;
        return CMultiCompress::Uncompress(p, int(len), out, ver);
    }
    if (kind.rfind("ticks", 0) == 0) {
        std::vector<CStdCacheMx> out;
        return CMultiCompress::Uncompress(p, int(len), out, (uint32_t(ver) << 16) | 2);
    }
    std::vector<SStockMultiDayKLine> out;
    return CMultiCompress::Uncompress(p, int(len), out, ver);
}

} // namespace

TEST(Hostile, EveryTruncationFails) {
    for (const auto& [kind, msg] : Messages()) {
        const uint16_t ver = kind.find("513") != std::string::npos ? 513 : 503;
        ASSERT_TRUE(Decode(kind, msg, msg.size(), ver)) << kind;
        const size_t step = msg.size() > 600 ? 7 : 1;
        for (size_t len = 1; len < msg.size(); len += step)
            ASSERT_FALSE(Decode(kind, msg, len, ver)) << kind << " cut at " << len;
    }
}

TEST(Hostile, FlippedBytesNeverCrash) {
    for (const auto& [kind, msg] : Messages()) {
        const uint16_t ver = kind.find("513") != std::string::npos ? 513 : 503;
        for (size_t i = 0; i < msg.size(); i += (msg.size() > 600 ? 5 : 1)) {
            for (uint8_t mask : {0x01, 0x80, 0xFF}) {
                Bytes m = msg;
                m[i] ^= mask;
                Decode(kind, m, m.size(), ver);
            }
        }
    }
}

TEST(Hostile, HugeCountsAndBombsAreRefused) {
    // A count of 2^32-1 with a stream that says "many bars" and nothing more.
    Bytes msg = {0, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes body = PackBits("1110" + Field(0xFFFF, 16));
    msg.insert(msg.end(), body.begin(), body.end());
    std::vector<BaseRtMin> out;
    EXPECT_FALSE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.data()), int(msg.size()), out, 503));
    // An instrument list that claims four billion instruments.
    std::vector<SStockMultiMin> ins;
    EXPECT_FALSE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.data()), 5, ins, 503));
    // A packed body that is no LZMA stream, and one with only the flag.
    Bytes lz = {1, 0x5D, 0, 0x40, 0, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(lz.data()), int(lz.size()), out, 503));
    EXPECT_FALSE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(lz.data()), 1, out, 503));
    EXPECT_FALSE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(lz.data()), 4, out, 503));
}

namespace {
void* Alloc(void*, size_t n) { return std::malloc(n); }
void Free(void*, void* p) { std::free(p); }
} // namespace

TEST(Hostile, LzmaExpansionStopsAtItsCap) {
    // A few kilobytes that expand to more than the receiver accepts.
    const size_t big = CMultiCompress::kMaxExpanded + (size_t(1) << 20);
    std::vector<uint8_t> zeros(big, 0);
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 1;
    props.dictSize = 1 << 16;
    ISzAlloc alloc = {Alloc, Free};
    Bytes msg(1 + LZMA_PROPS_SIZE + (1 << 20));
    SizeT destLen = msg.size() - 1 - LZMA_PROPS_SIZE, propsLen = LZMA_PROPS_SIZE;
    ASSERT_EQ(LzmaEncode(msg.data() + 1 + LZMA_PROPS_SIZE, &destLen, zeros.data(), zeros.size(), &props,
                         msg.data() + 1, &propsLen, 0, nullptr, &alloc, &alloc),
              SZ_OK);
    msg.resize(1 + LZMA_PROPS_SIZE + destLen);
    msg[0] = 1;
    std::vector<BaseRtMin> out;
    EXPECT_FALSE(CMultiCompress::Uncompress(reinterpret_cast<const char*>(msg.data()), int(msg.size()), out, 503));
    EXPECT_TRUE(out.empty());
}
