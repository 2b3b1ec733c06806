#include "DictFixture.h"
#include "Marketcore/dict/DictPackets.h"
#include "Marketcore/dict/RequestStockDict.h"

using dicttest::Item;

namespace {

uint32_t U32(const std::vector<unsigned char>& p, size_t at) {
  return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
}
uint16_t U16(const std::vector<unsigned char>& p, size_t at) { return static_cast<uint16_t>(p[at] | p[at + 1] << 8); }

TEST(DictPacketsTest, RegistrationLayouts) {
  dictpkt::ClientVersion v;
  v.part[0] = 9, v.part[1] = 8, v.part[2] = 7, v.part[3] = 6;
  const auto p101 = dictpkt::Build101(v, 0x1234, 77);
  ASSERT_EQ(p101.size(), 164u);
  EXPECT_EQ(U32(p101, 0), 150u);
  EXPECT_EQ(U16(p101, 4), 101);
  EXPECT_EQ(U32(p101, 6), 0x1234u);
  EXPECT_EQ(U32(p101, 10), 77u);
  const unsigned char* b = p101.data() + 14;
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(b[4], 6);
  EXPECT_EQ(U32(p101, 14 + 9), 100u);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 13), "guest");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 49), "guest");

  const auto p102 = dictpkt::Build102(v, 0xAABBCCDD, "", 0, 5);
  ASSERT_EQ(p102.size(), 14u + 89u);
  EXPECT_EQ(U32(p102, 14 + 13), 0xAABBCCDDu);
  EXPECT_EQ(U16(p102, 14 + 86), 0);
  EXPECT_EQ(p102.back(), 0);  // the length 0 and one 0 byte
  const auto p102t = dictpkt::Build102(v, 0, "tok", 0, 5);
  EXPECT_EQ(p102t.size(), 14u + 89u + 3u);
  EXPECT_EQ(std::string(p102t.begin() + 14 + 88, p102t.begin() + 14 + 91), "tok");

  const auto p188 = dictpkt::Build188(v, 1, "alice", "second", "0|0*0|0", "", 0, 5);
  ASSERT_EQ(p188.size(), 14u + 152u);  // ends with the length 0 alone
  EXPECT_STREQ(reinterpret_cast<const char*>(p188.data() + 14 + 13), "guest");  // no token: guest
  EXPECT_STREQ(reinterpret_cast<const char*>(p188.data() + 14 + 86), "0|0*0|0");
  const auto p188t = dictpkt::Build188(v, 1, std::string(40, 'u'), "second", "c", "tk", 0, 5);
  ASSERT_EQ(p188t.size(), 14u + 152u + 3u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(p188t.data() + 14 + 13)), 31u);
  EXPECT_STREQ(reinterpret_cast<const char*>(p188t.data() + 14 + 49), "second");
  EXPECT_EQ(U16(p188t, 14 + 150), 2);
  EXPECT_EQ(p188t.back(), 0);
  // A token that cannot fit a packet of 16-bit length is refused rather than cut.
  EXPECT_TRUE(dictpkt::Build188(v, 1, "u", "s", "c", std::string(70000, 't'), 0, 5).empty());
}

TEST(DictPacketsTest, CheckRequestAnd8132Layouts) {
  const std::vector<MarketDictCheckInfo> checks{{113, 0x0102030405060708ULL, 7, 0xFFFFFFFFFFFFFFFFULL}, {114, 0, 0, 0}};
  const auto p = dictpkt::BuildCheckRequest(104, 1, checks, dictpkt::DictFieldIds(), 9, 1);
  ASSERT_EQ(p.size(), 14u + 3u + 44u + 1u + 12u);
  EXPECT_EQ(p[14], 1);
  EXPECT_EQ(U16(p, 15), 2);
  EXPECT_EQ(U16(p, 17), 113);
  EXPECT_EQ(p[19], 0x08);
  EXPECT_EQ(U32(p, 27), 7u);
  EXPECT_EQ(p[31], 0xFF);
  EXPECT_EQ(p[14 + 3 + 44], 12);
  EXPECT_EQ(p.back(), 14);

  const auto r = dictpkt::Build8132(4321);
  const std::vector<unsigned char> body{0x01, 0x0B, 2, 6, 0, 0, 0, 113, 114, 220, 115, 142, 225};
  ASSERT_EQ(r.size(), 27u);
  EXPECT_EQ(U32(r, 0), 13u);
  EXPECT_EQ(U32(r, 6), 0u);
  EXPECT_EQ(std::vector<unsigned char>(r.begin() + 14, r.end()), body);

  dictpkt::Md5Item719 item;
  item.kind = 1;
  std::memcpy(item.md5, "0123456789abcdef0123456789abcdef", 32);
  const auto m = dictpkt::Build719({item}, 0, 8);
  ASSERT_EQ(m.size(), 14u + 4u + 37u);
  EXPECT_EQ(U32(m, 0), 41u);
  EXPECT_TRUE(dictpkt::Build719({}, 0, 8).empty());
}

dictpkt::DictAnswer SampleAnswer() {
  dictpkt::DictAnswer a;
  a.resultType = 0;
  for (uint32_t f : dictpkt::DictFieldIds()) a.fields.push_back(static_cast<uint8_t>(f));
  StockDictFileItem x = Item(113, 0x1111, "rb2505", 7);
  dictwire::CopyText(x.name, sizeof x.name, Utf8ToGbk("螺纹钢2505"));
  x.stockID = -5;
  x.exttype = 3;
  a.blocks.push_back({113, 0, 7, 2, {x, Item(113, 0x2222, "rb2510", 7, false)}});
  a.blocks.push_back({114, 0, 3, 0, {}});
  return a;
}

TEST(DictPacketsTest, DictAnswerRoundTrip) {
  const auto bytes = dictpkt::EncodeDictAnswer(SampleAnswer());
  dictpkt::DictAnswer got;
  ASSERT_TRUE(dictpkt::ParseDictAnswer(bytes.data(), bytes.size(), got));
  ASSERT_EQ(got.blocks.size(), 2u);
  ASSERT_EQ(got.blocks[0].entries.size(), 2u);
  const StockDictFileItem& x = got.blocks[0].entries[0];
  EXPECT_EQ(x.interID, 0x1111u);
  EXPECT_EQ(GbkToWString(x.name), L"螺纹钢2505");
  EXPECT_EQ(x.stockID, -5);
  EXPECT_EQ(x.exttype, 3);
  EXPECT_EQ(got.blocks[0].entries[1].valid, 0);
  EXPECT_EQ(got.blocks[1].market, 114);
}

TEST(DictPacketsTest, FieldsWithoutWireFormTakeNoBytes) {
  dictpkt::DictAnswer a;
  a.fields = {1, 10, 12, 0, 5};
  a.blocks.push_back({113, 0, 1, 1, {Item(113, 42, "ag2506")}});
  const auto bytes = dictpkt::EncodeDictAnswer(a);
  dictpkt::DictAnswer got;
  ASSERT_TRUE(dictpkt::ParseDictAnswer(bytes.data(), bytes.size(), got));
  EXPECT_EQ(got.blocks[0].entries[0].interID, 42u);
  EXPECT_STREQ(got.blocks[0].entries[0].code, "ag2506");
}

TEST(DictPacketsTest, HostileAnswersAreRefused) {
  const auto good = dictpkt::EncodeDictAnswer(SampleAnswer());
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  auto with = [&](size_t at, unsigned char v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  const size_t blockAt = 2 + 12 + 2;  // resultType, k, fields, m
  auto hugeCount = good;
  for (int i = 0; i < 4; ++i) hugeCount[blockAt + 11 + i] = 0xFF;
  auto manyBlocks = with(2 + 12, 0xFF);
  manyBlocks[2 + 12 + 1] = 0xFF;
  dictpkt::DictAnswer blank;
  blank.fields = {10};
  blank.blocks.push_back({113, 0, 1, 0, {}});
  auto zeroWidth = dictpkt::EncodeDictAnswer(blank);
  zeroWidth[3 + 2 + 11] = 0xFF;  // count of blank entries
  const Case cases[] = {{"resultType 2", with(0, 2)},
                        {"no fields", with(1, 0)},
                        {"negative field count", with(1, 0x80)},
                        {"21 bytes", std::vector<unsigned char>(good.begin(), good.begin() + 21)},
                        {"cut in an entry", std::vector<unsigned char>(good.begin(), good.end() - 3)},
                        {"count beyond the data", hugeCount},
                        {"blocks beyond the data", manyBlocks},
                        {"entries of no bytes", zeroWidth}};
  for (const Case& c : cases) {
    dictpkt::DictAnswer got;
    EXPECT_FALSE(dictpkt::ParseDictAnswer(c.bytes.data(), c.bytes.size(), got)) << c.what;
  }
}

TEST(DictPacketsTest, MainContractAnswer) {
  const std::vector<MarketCode> a{{113, "rb2505"}, {114, std::string(16, 'x')}}, b{{113, "rbM"}, {114, "m"}};
  auto bytes = dictpkt::Encode8132(2, a, b);
  uint8_t kind = 0;
  std::vector<MarketCode> f, s;
  ASSERT_TRUE(dictpkt::Parse8132(bytes.data(), bytes.size(), kind, f, s));
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(f, a);
  EXPECT_EQ(s, b);
  EXPECT_FALSE(dictpkt::Parse8132(bytes.data(), bytes.size() - 1, kind, f, s));
  bytes[2] = 0xFF, bytes[3] = 0xFF, bytes[4] = 0xFF, bytes[5] = 0xFF;  // r = -1
  EXPECT_FALSE(dictpkt::Parse8132(bytes.data(), bytes.size(), kind, f, s));
}

TEST(DictPacketsTest, Md5CheckAnswer) {
  std::vector<dictpkt::Item719> items(2);
  items[0].kind = 2, items[0].md5 = "abc", items[0].unpackedLength = 5, items[0].packed = {1, 2, 3};
  items[1].kind = 7, items[1].packed = {};
  const auto bytes = dictpkt::Encode719(items);
  std::vector<dictpkt::Item719> got;
  ASSERT_TRUE(dictpkt::Parse719(bytes.data(), bytes.size(), got));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].md5, "abc");
  EXPECT_EQ(got[0].packed, items[0].packed);
  std::vector<unsigned char> none(60, 0);  // n = 0
  EXPECT_TRUE(dictpkt::Parse719(none.data(), none.size(), got));
  EXPECT_TRUE(got.empty());
  auto bigPacked = bytes;
  bigPacked[4 + 4 + 33 + 4] = 0xFF;  // packed length beyond the data
  EXPECT_FALSE(dictpkt::Parse719(bigPacked.data(), bigPacked.size(), got));
}

TEST(DictPacketsTest, RequestIdsStayAboveTheFixedIds) {
  for (int i = 0; i < 70000; ++i) {
    const uint32_t id = CRequestStockDict::NewRequestId();
    ASSERT_GE(id, 1024u);
    ASSERT_LE(id, 0xFFFFu);
  }
}

}  // namespace
