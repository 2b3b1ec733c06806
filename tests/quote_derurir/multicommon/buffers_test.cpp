#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "OutputBuffer.h"
#include "PackBuffer.h"

using namespace multicommon;

TEST(PackBuffer, GrowsFromEightKilobytesAndShrinksAfterARead) {
    CPackBuffer b;
    std::vector<uint8_t> bytes(100, 7);
    b.Write(bytes.data(), 100);
    EXPECT_EQ(b.Capacity(), 8192u);
    uint8_t one;
    b.Read(&one, 1);
    EXPECT_EQ(b.Capacity(), 128u);
    EXPECT_EQ(b.Remaining(), 99u);
    std::vector<uint8_t> big(20000, 1);
    b.Write(big.data(), big.size());
    EXPECT_EQ(b.Capacity(), 32768u);
    EXPECT_EQ(b.Reserve(10), 0u);
}

TEST(PackBuffer, ShortReadsThrowAndChangeNothing) {
    CPackBuffer b;
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    b.Write(bytes, 6);
    EXPECT_EQ(b.ReadLE<uint16_t>(), 0x0201);
    uint8_t dst[8] = {};
    EXPECT_THROW(b.Read(dst, 5), int);
    EXPECT_EQ(b.Cursor(), 2u);
    EXPECT_EQ(b.SkipWord(), 4u);
    EXPECT_THROW(b.SkipWord(), int);
    EXPECT_EQ(b.Remaining(), 0u);
    CPackBuffer empty;
    EXPECT_EQ(empty.Remaining(), 0u);
    EXPECT_THROW(empty.Read(dst, 1), int);
}

TEST(PackBuffer, QueueModeConsumesFromTheFront) {
    CPackBuffer b;
    b.SetReadMode(false);
    const uint8_t bytes[4] = {9, 8, 7, 6};
    b.Write(bytes, 4);
    uint8_t x[2];
    b.Read(x, 2);
    EXPECT_EQ(x[0], 9);
    EXPECT_EQ(b.Remaining(), 2u);
    b.Read(x, 2);
    EXPECT_EQ(x[1], 6);
    EXPECT_EQ(b.SkipWord(), 0u);
}

TEST(PackBuffer, LimitAndExternalDataAreNeverExceeded) {
    CPackBuffer b;
    b.SetLimit(16384);
    std::vector<uint8_t> big(16385, 0);
    EXPECT_THROW(b.Write(big.data(), big.size()), std::length_error);
    EXPECT_EQ(b.Length(), 0u);
    const uint8_t ext[4] = {1, 2, 3, 4};
    CPackBuffer e(ext, 4);
    EXPECT_THROW(e.Write(ext, 1), std::length_error);
    uint8_t d[4];
    e.Read(d, 4);
    EXPECT_EQ(d[3], 4);
}

TEST(OutputBuffer, GrowsToPowersOfTwoAndLeavesTheStack) {
    StackOutputBuffer<4> out;
    out.PutU32(0x04030201);
    EXPECT_FALSE(out.OnHeap());
    out.PutByte(5);
    EXPECT_TRUE(out.OnHeap());
    EXPECT_EQ(out.Capacity(), 8u);
    out.PutU64(0x0D0C0B0A09080706ull);
    EXPECT_EQ(out.Capacity(), 16u);
    for (uint32_t i = 0; i < out.Length(); ++i) EXPECT_EQ(*out.At(i), i + 1);
    out.Resize(4096);
    EXPECT_EQ(out.Capacity(), 4096u);
    out.Resize(5);
    EXPECT_EQ(out.Length(), 5u);
}
