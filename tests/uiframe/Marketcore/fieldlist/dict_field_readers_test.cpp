// The code dictionary's item field readers: a field-type list drives the values of each item, unknown
// types read nothing, texts are cut to their fields, and no reader passes the end of the body.
#include <gtest/gtest.h>

#include <cstring>

#include "Marketcore/dict/DictFieldReaders.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Le64(uint64_t v) {
  Bytes b;
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}
Bytes Short(const std::string& t) {
  Bytes b{static_cast<uint8_t>(t.size())};
  b.insert(b.end(), t.begin(), t.end());
  return b;
}

// Reads one item of `types` from `wire` with the instrument reader; the cursor's final offset in `used`.
StockDictFileItem ReadItem(const Bytes& types, const Bytes& wire, size_t* used = nullptr) {
  StockDictFileItem item{};
  const uint8_t* cursor = wire.data();
  for (uint8_t t : types) EXPECT_TRUE(ReadStockDictField(item, cursor, wire.data() + wire.size(), t)) << +t;
  if (used) *used = static_cast<size_t>(cursor - wire.data());
  return item;
}

TEST(DictFieldReaders, SchemaDrivesTheItem) {
  const Bytes answer = {4, 3, 5, 4, 1};
  const uint8_t* cursor = answer.data();
  std::vector<uint8_t> types;
  ASSERT_TRUE(ReadFieldTypeList(types, cursor, answer.data() + answer.size()));
  EXPECT_EQ(types, (std::vector<uint8_t>{3, 5, 4, 1}));
  EXPECT_EQ(cursor, answer.data() + answer.size());

  const Bytes wire = Cat({{2}, {'A', 'B'}, {7, 0}, Le64(0x0102030405060708)});
  // Type 3 reads the first byte; 5 the text; 4 the 16-bit value; 1 eight bytes.
  size_t used = 0;
  const StockDictFileItem item = ReadItem({5, 4, 1}, Cat({Short("AB"), {7, 0}, Le64(0x0102030405060708)}), &used);
  EXPECT_STREQ(item.code, "AB");
  EXPECT_EQ(item.market, 7);
  EXPECT_EQ(item.interID, 0x0102030405060708u);
  EXPECT_EQ(used, 3u + 2u + 8u);
  EXPECT_EQ(ReadItem({3}, wire).valid, 2);
}

TEST(DictFieldReaders, TextsAreCutToTheirFields) {
  const std::string forty(40, 'x');
  StockDictFileItem item = ReadItem({5, 7}, Cat({Short(forty), Short(forty)}));
  EXPECT_EQ(std::string(item.code), std::string(31, 'x'));
  EXPECT_EQ(std::string(item.pinyin, strnlen(item.pinyin, sizeof item.pinyin)), std::string(15, 'x'));
  item = ReadItem({6}, Short("\xE4\xB8\xAD"));  // one character in UTF-8, two bytes in code page 936
  EXPECT_STREQ(item.name, "\xD6\xD0");

  InternalDetails::AliasInfo alias{};
  const Bytes wire = Cat({Short(forty), {0x11, 0x22, 0x33, 0x44}, Short("spell")});
  const uint8_t* cursor = wire.data();
  const uint8_t* end = wire.data() + wire.size();
  ASSERT_TRUE(ReadAliasField(alias, cursor, end, 6));
  ASSERT_TRUE(ReadAliasField(alias, cursor, end, 9));
  ASSERT_TRUE(ReadAliasField(alias, cursor, end, 8));
  EXPECT_EQ(std::string(alias.code), std::string(31, 'x'));
  EXPECT_STREQ(alias.spell, "spell");
  EXPECT_EQ(static_cast<uint8_t>(alias.spell[16]), 0x11);
  EXPECT_EQ(static_cast<uint8_t>(alias.spell[19]), 0x44) << "type 8 leaves the bytes of type 9";
  EXPECT_EQ(cursor, end);
}

TEST(DictFieldReaders, UnknownTypesReadNothing) {
  size_t used = 0;
  const StockDictFileItem item = ReadItem({12, 10, 4, 0, 200}, {9, 0}, &used);
  EXPECT_EQ(item.market, 9) << "type 4 reads from where type 12 left the cursor";
  EXPECT_EQ(used, 2u);
  InternalDetails::AliasInfo alias{};
  const Bytes wire = {1, 2};
  const uint8_t* cursor = wire.data();
  EXPECT_TRUE(ReadAliasField(alias, cursor, wire.data() + 2, 10));
  EXPECT_EQ(cursor, wire.data());
}

TEST(DictFieldReaders, NoReadPassesTheEnd) {
  struct Case {
    const char* name;
    Bytes wire;
    uint8_t type;
  } cases[] = {
      {"eight bytes, seven there", Bytes(7, 1), 1}, {"short text longer than the body", {5, 'a', 'b'}, 5},
      {"name with no length", {}, 6},               {"int32 cut", {1, 2, 3}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StockDictFileItem item{};
    InternalDetails::AliasInfo alias{};
    // A copy of exactly the bytes, so a read past them is seen.
    const auto copy = std::make_unique<uint8_t[]>(c.wire.size() + 1);
    if (!c.wire.empty()) std::memcpy(copy.get(), c.wire.data(), c.wire.size());
    const uint8_t* cursor = copy.get();
    const uint8_t* end = copy.get() + c.wire.size();
    EXPECT_FALSE(ReadStockDictField(item, cursor, end, c.type));
    EXPECT_EQ(cursor, copy.get()) << "the cursor stays";
    EXPECT_FALSE(ReadAliasField(alias, cursor, end, c.type == 11 ? 9 : c.type == 6 ? 7 : c.type == 5 ? 6 : 1));
    EXPECT_EQ(cursor, copy.get());
  }
  std::vector<uint8_t> types{9};
  const Bytes list = {3, 1, 2};
  const uint8_t* cursor = list.data();
  EXPECT_FALSE(ReadFieldTypeList(types, cursor, list.data() + list.size()));
  EXPECT_EQ(types, (std::vector<uint8_t>{9})) << "unchanged";
  std::string text = "kept";
  EXPECT_FALSE(ReadShortText(text, cursor, list.data() + 1));
  EXPECT_EQ(text, "kept");
  const uint8_t* none = nullptr;
  EXPECT_FALSE(ReadShortText(text, none, none));
}

}  // namespace
