// Field-list answers 8545 and 8546: the field-id table's conversions into the quote records, the notices
// of 8545, answers that stop at an unknown field id, and hostile bodies dropped.
#include <cmath>
#include <limits>

#include "FieldListScript.h"
#include "Marketcore/BufferReader.h"
#include "Marketcore/QuoteFieldReader.h"
#include "QuoteListFixture.h"

using namespace qltest;
using flscript::Field;
using flscript::I32;
using flscript::Record;
using flscript::Text16;
using flscript::U16;
using flscript::U32;
using flscript::U64;
using flscript::U8;

namespace {

class FieldListAnswerTest : public QuoteListTest {
 protected:
  bool Answer(uint16_t type, int32_t answerId, const Bytes& body) {
    QuoteRecvPacket p{};
    p.serverType = 8;
    p.packetType = type;
    p.requestId = answerId;
    p.count = 1;
    // A copy of exactly the body, so a read past it is seen.
    bodyCopy = body;
    p.body = bodyCopy.empty() ? nullptr : reinterpret_cast<const char*>(bodyCopy.data());
    p.bodyLength = static_cast<int32_t>(bodyCopy.size());
    return type == 8545 ? lists->ResolvePacket8545(&p) : lists->ResolvePacket8546(&p);
  }
  StockInfo& Stock(const char* code) { return *center->GetStock(MarketCode(113, code)); }
  Bytes bodyCopy;
};

// Reads one record of the given fields into a fresh instrument and hands it back.
StockInfo ReadOne(const std::vector<Field>& fields) {
  StockInfo s;
  s.snapshot = std::make_unique<StockSnapshot>();
  s.extendedQuote = std::make_unique<ExtendedQuoteRecord>();
  Bytes wire;
  for (const Field& f : fields) wire.insert(wire.end(), f.value.begin(), f.value.end());
  BufferReader r(wire.data(), wire.size());
  for (const Field& f : fields) quotefield::ReadQuoteField(r, f.id, &s);
  EXPECT_EQ(r.Remaining(), 0u) << "every value consumed";
  return s;
}

TEST(QuoteFieldTable, ConversionsOfTheFieldIds) {
  // Decimals first, then prices divided in single precision.
  StockInfo s = ReadOne({{72, U8(2)}, {11, U32(12345)}, {39, U32(12400)}, {12, U32(7)}, {40, U32(9)},
                         {63, U32(12345)}, {71, I32(-250)}, {70, I32(-250)}, {73, U8(0xFE)}});
  EXPECT_EQ(s.decimals, 2);
  EXPECT_FLOAT_EQ(s.priceDivisor, 100.0f);
  EXPECT_EQ(s.snapshot->bidPrice[0], static_cast<double>(12345.0f / 100.0f));
  EXPECT_NEAR(s.snapshot->bidPrice[0], 123.45, 1e-5);
  EXPECT_EQ(s.snapshot->askPrice[0], static_cast<double>(12400.0f / 100.0f));
  EXPECT_EQ(s.snapshot->bidVolume[0], 7);
  EXPECT_EQ(s.snapshot->askVolume[0], 9);
  EXPECT_EQ(s.snapshot->fieldList.field63, static_cast<double>(12345.0f / 100.0f / 10.0f));
  EXPECT_EQ(s.snapshot->fieldList.field71, static_cast<double>(-250.0f / 100.0f));
  EXPECT_DOUBLE_EQ(s.snapshot->fieldList.field70, -2.5);
  EXPECT_EQ(s.value73, -2);

  // Scaled volumes and the scaled 32-bit value.
  s = ReadOne({{56, I32(536870922)}, {59, I32(-536870922)}, {62, U32(1073741829)}});
  EXPECT_EQ(s.snapshot->fieldList.field56, 160);
  EXPECT_EQ(s.snapshot->fieldList.field59, -160);
  EXPECT_EQ(s.snapshot->fieldList.field62, 80);
  s = ReadOne({{60, I32(-536870922)}});
  EXPECT_EQ(s.snapshot->fieldList.field56, -160) << "60 fills the member of 56";

  // Second side level 5 is id 31/32; the depth block fills both sides in order.
  Bytes block;
  for (int i = 0; i < 10; ++i) block = flscript::Cat({block, U32(100 + i), U32(i + 1)});
  s = ReadOne({{31, U32(500)}, {32, U32(5)}, {41, block}});
  EXPECT_EQ(s.snapshot->bidPrice[4], 104.0);
  EXPECT_EQ(s.snapshot->bidVolume[4], 5);
  EXPECT_EQ(s.snapshot->askPrice[0], 105.0);
  EXPECT_EQ(s.snapshot->askVolume[4], 10) << "the block overwrote id 32";

  // Extended record: texts cut to their field, raw 8-byte values, 16-bit values, read-only ids.
  s = ReadOne({{165, Text16("ABCDEFGHIJKLMNOPQRST")}, {171, Text16(std::string(40, 'x'))}, {174, Text16("ok")},
               {152, U64(0x1122334455667788)}, {193, U16(0xFFFE)}, {58, U32(1)}, {61, U8(1)}, {191, U16(1)},
               {155, I32(-5)}, {190, U8(200)}, {150, U64(1ull << 60)}});
  EXPECT_STREQ(s.extendedQuote->field165, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(std::string(s.extendedQuote->field167), std::string(31, 'x'));
  EXPECT_STREQ(s.extendedQuote->field174, "ok");
  EXPECT_EQ(s.extendedQuote->field152, 0x1122334455667788u);
  EXPECT_EQ(s.extendedQuote->field193, -2);
  EXPECT_EQ(s.extendedQuote->field155, -5);
  EXPECT_EQ(s.extendedQuote->field190, 200);
  EXPECT_EQ(s.snapshot->fieldList.field150, std::ldexp(1.0, 60));
}

TEST(QuoteFieldTable, ConversionsToIntegersSaturate) {
  // A decimal count of -60 makes the divisor 0 in single precision: the quotients are infinite.
  StockInfo s = ReadOne({{72, U8(static_cast<uint8_t>(-60))}, {178, U64(5)}, {164, I32(-5)}});
  EXPECT_EQ(s.priceDivisor, 0.0f);
  EXPECT_EQ(s.snapshot->fieldList.field178, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(s.extendedQuote->field164, std::numeric_limits<int32_t>::min());
  s = ReadOne({{72, U8(0)}, {178, U64(static_cast<uint64_t>(-7))}, {164, I32(9)}});
  EXPECT_EQ(s.snapshot->fieldList.field178, -7);
  EXPECT_EQ(s.extendedQuote->field164, 9);
  EXPECT_EQ(quotefield::SaturateToInt64(std::nan("")), 0);
  EXPECT_EQ(quotefield::SaturateToInt32(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(quotefield::SaturateToInt32(3e9), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(quotefield::DecodeScaledVolume(std::numeric_limits<int32_t>::min()), -2147483648LL);
  EXPECT_EQ(quotefield::DecodeScaledVolume(0x7FFFFFFF), static_cast<int64_t>(0x1FFFFFFF) << 12);
}

TEST(QuoteFieldTable, UnknownIdsReadNothingAndRecordsMustExist) {
  for (uint16_t id : {0, 10, 21, 30, 42, 57, 64, 66, 149, 175, 177, 188, 189, 199, 0xFFFF})
    EXPECT_FALSE(quotefield::IsKnownField(id)) << id;
  const Bytes wire = U32(1);
  StockInfo s;
  s.snapshot = std::make_unique<StockSnapshot>();
  s.extendedQuote = std::make_unique<ExtendedQuoteRecord>();
  BufferReader r(wire.data(), wire.size());
  EXPECT_FALSE(quotefield::ReadQuoteField(r, 57, &s));
  EXPECT_EQ(r.Remaining(), 4u);
  s.extendedQuote.reset();
  EXPECT_FALSE(quotefield::ReadQuoteField(r, 11, &s)) << "no extended record: nothing";
  EXPECT_EQ(r.Remaining(), 4u);
  EXPECT_FALSE(quotefield::ReadQuoteField(r, 11, nullptr));
}

TEST_F(FieldListAnswerTest, Answer8545FillsTheRecordsAndTellsTheRecordedContainersOnce) {
  const std::vector<ContainerInfo8545> two = {{7, {{113, "rb2410"}}, {11}}, {9, {{113, "hc2410"}}, {12}}};
  const int32_t tag = lists->RequestQuote8545(5, two, 0);
  const Bytes body = flscript::Body8545({Record(113, "rb2410", {{72, U8(2)}, {11, U32(350012)}}),
                                        Record(113, "hc2410", {{72, U8(1)}, {12, U32(42)}, {165, Text16("hc")}})});
  ASSERT_TRUE(Answer(8545, tag, body));
  EXPECT_NEAR(Stock("rb2410").snapshot->bidPrice[0], 3500.12, 1e-3);
  EXPECT_EQ(Stock("hc2410").snapshot->bidVolume[0], 42);
  ASSERT_TRUE(Stock("hc2410").extendedQuote);
  EXPECT_STREQ(Stock("hc2410").extendedQuote->field165, "hc");
  EXPECT_EQ(Pump(), (std::vector<Notice>{{7, WM_QUOTE_NOTIFY, 8545, 0}, {9, WM_QUOTE_NOTIFY, 8545, 0}}));
  EXPECT_TRUE(lists->FieldListContainers().empty());
  ASSERT_TRUE(Answer(8545, tag, body));
  EXPECT_TRUE(Pump().empty()) << "a second identical answer posts nothing";
  EXPECT_TRUE(Answer(8545, 4444, flscript::Body8545({}))) << "an unrecorded answer id";
  EXPECT_TRUE(Pump().empty());
}

TEST_F(FieldListAnswerTest, Answer8546ModeZeroSharesOneFieldList) {
  const Bytes body = flscript::Body8546Shared(
      {72, 11, 12}, {{113, "rb2410", {U8(0), U32(3500), U32(12)}}, {113, "hc2410", {U8(0), U32(3300), U32(34)}}});
  ASSERT_TRUE(Answer(8546, 5, body));
  EXPECT_EQ(Stock("rb2410").snapshot->bidPrice[0], 3500.0);
  EXPECT_EQ(Stock("rb2410").snapshot->bidVolume[0], 12);
  EXPECT_EQ(Stock("hc2410").snapshot->bidPrice[0], 3300.0);
  EXPECT_EQ(Stock("hc2410").snapshot->bidVolume[0], 34);
  ASSERT_TRUE(Answer(8546, 5, flscript::Body8546(1, {Record(113, "ru2501", {{72, U8(0)}, {13, U32(14000)}})})));
  EXPECT_EQ(Stock("ru2501").snapshot->bidPrice[1], 14000.0);
  EXPECT_TRUE(Pump().empty()) << "8546 notifies nobody";
}

TEST_F(FieldListAnswerTest, AnUnknownFieldIdStopsTheAnswerAndAnUnheldCodeKeepsItInStep) {
  const int32_t tag = lists->RequestQuote8545(5, {{7, {{113, "rb2410"}}, {11}}}, 0);
  // Record 2 names id 57, whose width nobody knows: record 3 must not be misread.
  const Bytes body = flscript::Body8545({Record(113, "rb2410", {{72, U8(0)}, {12, U32(1)}}),
                                        Record(113, "hc2410", {{57, U32(2)}, {12, U32(2)}}),
                                        Record(113, "ru2501", {{72, U8(0)}, {12, U32(3)}})});
  EXPECT_FALSE(Answer(8545, tag, body));
  EXPECT_EQ(Stock("rb2410").snapshot->bidVolume[0], 1) << "values before the stop stay";
  EXPECT_EQ(Stock("hc2410").snapshot->bidVolume[0], 0);
  EXPECT_EQ(Stock("ru2501").snapshot->bidVolume[0], 0);
  EXPECT_TRUE(Pump().empty()) << "no notice for a body not read to its end";

  // An instrument the center does not hold (an empty code): its values are read and dropped.
  ASSERT_TRUE(Answer(8546, 5,
                     flscript::Body8546(1, {Record(113, "", {{72, U8(0)}, {12, U32(99)}, {165, Text16("zz")}}),
                                            Record(113, "ru2501", {{72, U8(0)}, {12, U32(3)}})})));
  EXPECT_EQ(Stock("ru2501").snapshot->bidVolume[0], 3);
  // Mode 0 with an unknown id reads no code at all.
  EXPECT_FALSE(Answer(8546, 5, flscript::Body8546Shared({12, 300}, {{113, "ru2501", {U32(4), U32(0)}}})));
  EXPECT_EQ(Stock("ru2501").snapshot->bidVolume[0], 3);
}

TEST_F(FieldListAnswerTest, HostileBodiesAreDropped) {
  const int32_t tag = lists->RequestQuote8545(5, {{7, {{113, "rb2410"}}, {11}}}, 0);
  const Bytes good8545 = flscript::Body8545({Record(113, "rb2410", {{72, U8(0)}, {41, Bytes(80, 1)}, {150, U64(3)}}),
                                            Record(113, "hc2410", {{171, Text16("abc")}, {12, U32(2)}})});
  const Bytes good8546 = flscript::Body8546Shared({72, 11, 165}, {{113, "rb2410", {U8(0), U32(3500), Text16("a")}}});
  // Every cut short of the whole body fails and posts nothing (a body under 4 bytes is an empty list);
  // the whole body succeeds.
  for (size_t n = 4; n < good8545.size(); ++n) EXPECT_FALSE(Answer(8545, tag, Cut(good8545, n))) << n;
  for (size_t n = 0; n < good8546.size(); ++n) EXPECT_FALSE(Answer(8546, 5, Cut(good8546, n))) << n;
  EXPECT_TRUE(Pump().empty());
  EXPECT_TRUE(Answer(8546, 5, good8546));
  EXPECT_TRUE(Answer(8545, tag, good8545));
  EXPECT_EQ(Pump().size(), 1u);
  struct Case {
    const char* name;
    uint16_t type;
    Bytes body;
  } cases[] = {
      {"8545 count beyond the records", 8545, I32(0x7FFFFFFF)},
      {"8545 field count beyond its ids", 8545, flscript::Cat({I32(1), U16(113), Text16("rb2410"), U16(0xFFFF)})},
      {"8545 code length beyond the body", 8545, flscript::Cat({I32(1), U16(113), U16(0xFFFF)})},
      {"8546 mode only", 8546, Bytes{0, 1}},
      {"8546 mode 0, ids cut", 8546, flscript::Cat({U8(0), U8(0), U16(1), U16(3), U16(11)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Answer(c.type, 777, c.body));
  }
  EXPECT_TRUE(Answer(8545, 777, I32(0))) << "an empty list";
  EXPECT_TRUE(Answer(8545, 777, I32(-5))) << "a negative count reads no record";
  QuoteRecvPacket none{};
  none.count = 1;
  EXPECT_FALSE(lists->ResolvePacket8545(&none));
  EXPECT_FALSE(lists->ResolvePacket8546(&none));
  EXPECT_FALSE(lists->ResolvePacket8545(nullptr));
}

TEST_F(FieldListAnswerTest, DispatchRoutesTheAnswers) {
  const int32_t tag = lists->RequestQuote8545(5, {{7, {{113, "rb2410"}}, {11}}}, 0);
  const Bytes body = flscript::Body8545({Record(113, "rb2410", {{72, U8(0)}, {14, U32(8)}})});
  QuoteRecvPacket p{};
  p.serverType = 8;
  p.packetType = 8545;
  p.requestId = tag;
  p.count = 1;
  p.body = reinterpret_cast<const char*>(body.data());
  p.bodyLength = static_cast<int32_t>(body.size());
  center->Dispatch(p);
  EXPECT_EQ(Stock("rb2410").snapshot->bidVolume[1], 8);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{7, WM_QUOTE_NOTIFY, 8545, 0}}));
  const Bytes body46 = flscript::Body8546Shared({72, 16}, {{113, "rb2410", {U8(0), U32(6)}}});
  p.packetType = 8546;
  p.body = reinterpret_cast<const char*>(body46.data());
  p.bodyLength = static_cast<int32_t>(body46.size());
  center->Dispatch(p);
  EXPECT_EQ(Stock("rb2410").snapshot->bidVolume[2], 6);
}

}  // namespace
