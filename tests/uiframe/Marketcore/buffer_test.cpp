#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Marketcore/Buffer.h"
#include "Marketcore/BufferReader.h"

namespace {

std::string Readable(const Buffer& b) { return std::string(b.peek(), b.readableBytes()); }

TEST(Buffer, DefaultSizesAndLittleEndianIntegers) {
  Buffer b;
  EXPECT_EQ(b.readableBytes(), 0u);
  EXPECT_EQ(b.writableBytes(), 1024u);
  EXPECT_EQ(b.prependableBytes(), 14u);
  b.appendInt32(1);
  EXPECT_EQ(Readable(b), std::string("\x01\x00\x00\x00", 4));
  b.appendInt16(-2);
  b.appendInt64(0x0102030405060708LL);
  b.appendInt8(-1);
  EXPECT_EQ(b.peekInt32(), 1);
  EXPECT_EQ(b.readInt32(), 1);
  EXPECT_EQ(b.readInt16(), -2);
  EXPECT_EQ(b.readInt64(), 0x0102030405060708LL);
  EXPECT_EQ(b.readInt8(), -1);
  EXPECT_EQ(b.readableBytes(), 0u);
  EXPECT_EQ(b.prependableBytes(), 14u);
}

TEST(Buffer, PrependAfterPartialReadLandsBeforeTheRest) {
  Buffer b;
  b.append("0123456789", 10);
  EXPECT_EQ(b.readInt32(), 0x33323130);
  ASSERT_TRUE(b.prependInt32(0x64636261));
  EXPECT_EQ(Readable(b), "abcd456789");
  EXPECT_EQ(b.prependableBytes(), 14u);
  // The room in front is all there is: 14 more bytes fit, a 15th does not.
  ASSERT_TRUE(b.prepend("ABCDEFGHIJKLMN", 14));
  EXPECT_EQ(b.prependableBytes(), 0u);
  EXPECT_FALSE(b.prependInt8(1));
  EXPECT_EQ(Readable(b), "ABCDEFGHIJKLMNabcd456789");
}

TEST(Buffer, ReadsPastTheDataAreRefused) {
  Buffer b;
  b.append("abc", 3);
  EXPECT_EQ(b.peekInt32(), 0);
  EXPECT_EQ(b.readInt32(), 0);
  EXPECT_EQ(b.readInt64(), 0);
  EXPECT_EQ(Readable(b), "abc");  // nothing consumed
  Buffer empty;
  EXPECT_EQ(empty.readInt8(), 0);
  EXPECT_EQ(empty.peekInt16(), 0);
  Buffer small(0);
  EXPECT_EQ(small.readInt64(), 0);
  EXPECT_FALSE(small.prepend("0123456789abcdef", 16));
}

TEST(Buffer, DrainingResetsIndexes) {
  Buffer b;
  b.append("ab", 2);
  EXPECT_EQ(b.readInt16(), 0x6261);
  EXPECT_EQ(b.prependableBytes(), 14u);
  b.append("abc", 3);
  b.readInt16();
  EXPECT_EQ(b.prependableBytes(), 16u);
  EXPECT_EQ(Readable(b), "c");
  b.retrieveUntil(b.peek() + 10);  // at or past the write position empties
  EXPECT_EQ(b.readableBytes(), 0u);
  EXPECT_EQ(b.prependableBytes(), 14u);
}

TEST(Buffer, GrowsOrMovesToMakeRoom) {
  Buffer b;
  const std::string big(2000, 'x');
  b.append(big);
  EXPECT_EQ(b.readableBytes(), 2000u);
  EXPECT_EQ(b.writableBytes(), 0u);  // grown to exactly write + n = 2014
  EXPECT_EQ(b.prependableBytes() + b.readableBytes() + b.writableBytes(), 2014u);

  Buffer c;
  c.append(std::string(1000, 'a'));
  c.retrieve(900);
  c.append(std::string(500, 'b'));  // 24 writable + 914 in front: moved, not grown
  EXPECT_EQ(c.prependableBytes(), 14u);
  EXPECT_EQ(c.prependableBytes() + c.readableBytes() + c.writableBytes(), 1038u);
  EXPECT_EQ(Readable(c), std::string(100, 'a') + std::string(500, 'b'));
}

TEST(Buffer, LinesStringsAndShrink) {
  Buffer b;
  b.append("no line", 7);
  EXPECT_EQ(b.findEOL(), nullptr);
  b.append("\nnext", 5);
  ASSERT_NE(b.findEOL(), nullptr);
  EXPECT_EQ(b.findEOL() - b.peek(), 7);
  EXPECT_EQ(b.retrieveAsString(3), "no ");
  EXPECT_EQ(b.retrieveAsString(100), "line\nnext");  // cut to what is there
  b.append(std::string(3000, 'z'));
  b.retrieve(2990);
  b.shrink(0);
  EXPECT_EQ(b.retrieveAllAsString(), std::string(10, 'z'));
  EXPECT_LT(b.internalCapacity(), 3000u);
  b.append("q", 1);
  b.unwrite(5);
  EXPECT_EQ(b.readableBytes(), 0u);
}

TEST(Buffer, CopyMoveSwap) {
  Buffer a;
  a.append("hello", 5);
  Buffer copy(a);
  EXPECT_EQ(Readable(copy), "hello");
  Buffer moved(std::move(a));
  EXPECT_EQ(Readable(moved), "hello");
  EXPECT_EQ(a.readableBytes(), 0u);  // NOLINT: a moved-from buffer holds nothing
  Buffer other;
  other.append("x", 1);
  other.swap(moved);
  EXPECT_EQ(Readable(other), "hello");
  EXPECT_EQ(Readable(moved), "x");
}

TEST(BufferReader, ReadsLittleEndianFields) {
  const unsigned char body[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x03, 0x00, 'a', 'b', 'c',
                                0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  BufferReader r(body, sizeof body);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  uint64_t u64 = 0;
  std::string text;
  ASSERT_TRUE(r.ReadUInt8(u8));
  ASSERT_TRUE(r.ReadUInt16(u16));
  ASSERT_TRUE(r.ReadUInt32(u32));
  ASSERT_TRUE(r.ReadString(text));
  ASSERT_TRUE(r.ReadUInt64(u64));
  EXPECT_EQ(u8, 0x01);
  EXPECT_EQ(u16, 0x0302);
  EXPECT_EQ(u32, 0x07060504u);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(u64, 0x8877665544332211ull);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_FALSE(r.Failed());
}

TEST(BufferReader, FailureSticks) {
  const unsigned char body[] = {0x05, 0x00, 'a', 'b', 0x01, 0x02, 0x03, 0x04};
  struct Case {
    const char* name;
    size_t size;
  } cases[] = {{"one byte short of a uint32", 3}, {"empty", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BufferReader r(body, c.size);
    uint32_t v = 7;
    EXPECT_FALSE(r.ReadUInt32(v));
    EXPECT_EQ(v, 7u);
    uint8_t b = 9;
    EXPECT_FALSE(r.ReadUInt8(b));  // would fit, but the reader has failed
    EXPECT_EQ(b, 9);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Remaining(), 0u);
  }
  // A string whose length runs past the end fails and leaves the text alone.
  const unsigned char shortString[] = {0x09, 0x00, 'a', 'b'};
  BufferReader r(shortString, sizeof shortString);
  std::string text = "kept";
  EXPECT_FALSE(r.ReadString(text));
  EXPECT_EQ(text, "kept");
  uint8_t b = 0;
  EXPECT_FALSE(r.ReadUInt8(b));
}

TEST(BufferReader, BlocksAndRawBytes) {
  std::string body(2 * 80 + 3, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i);
  BufferReader r(body.data(), body.size());
  char blocks[160];
  ASSERT_TRUE(r.ReadBlocks(blocks, 2));
  EXPECT_EQ(std::memcmp(blocks, body.data(), 160), 0);
  char tail[4] = {};
  EXPECT_FALSE(r.ReadBytes(tail, 4));
  EXPECT_TRUE(r.Failed());
  BufferReader big(body.data(), body.size());
  std::string sink(1, '\0');
  EXPECT_FALSE(big.ReadBlocks(sink.data(), 0xFFFFFFFFu));  // a huge count does not wrap
  BufferReader none(nullptr, 100);
  EXPECT_FALSE(none.ReadBytes(tail, 1));
}

}  // namespace
