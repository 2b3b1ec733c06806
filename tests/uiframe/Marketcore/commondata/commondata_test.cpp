// The common data of single codes: the byte layouts of requests 745 and 734, and what answers 745, 734 and
// push 786 store in the code's quote record and whom they tell. Hostile bodies are dropped unstored and
// untold.
#include <array>
#include <cmath>

#include "CommonDataFixture.h"
#include "Marketcore/CommonDataPackets.h"
#include "Marketcore/CovertMarket.h"
#include "Marketcore/QuoteRecords.h"

namespace {

using namespace cdtest;

const MarketCode kShare{1, "600000"};
const MarketCode kSzShare{0, "000001"};
constexpr long kContainer = 0x4500;

class CommonDataRecordTest : public CommonDataTest {
 protected:
  CommonDataRecordTest() {
    AddCode(kShare.market, kShare.code, 1);
    AddCode(kSzShare.market, kSzShare.code, 1);
  }
  StockInfo* Stock(const MarketCode& c) { return QuoteCenter::GetInstance()->GetStock(c); }
  uint32_t Window() const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(QuoteCenter::GetInstance()->GetHWnd()));
  }
  static int32_t Number(const MarketCode& c) {
    const char kind = static_cast<char>(c.market);
    return CCovertMarket::ConvertMarketToInt(c.code.c_str(), kind);
  }
};

TEST_F(CommonDataRecordTest, Request745LaysOutItsThirtySixBytes) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  EXPECT_EQ(center->RequestCodeCommonData745(kContainer, kShare, 0x01020304, -2), kContainer);
  const auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].packetType, 745);
  EXPECT_EQ(s[0].tag, 0);
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_NEIPAN);
  Bytes want;
  Put(want, 22, 4);
  Put(want, 745, 2);
  Put(want, Window(), 4);
  Put(want, kContainer, 4);
  Put(want, 1, 1);
  PutText(want, "600000", 16);  // 6 characters, 10 zero bytes
  Put(want, 0xFE, 1);
  Put(want, 0x01020304, 4);
  EXPECT_EQ(s[0].packet, want);
}

TEST_F(CommonDataRecordTest, Request745IsRefusedForWhatThePackedFormCannotCarry) {
  struct Case {
    const char* why;
    MarketCode code;
  };
  const Case cases[] = {{"market 2", {2, "600000"}},
                        {"a futures market", {113, "rb2405"}},
                        {"an empty code", {1, ""}},
                        {"sixteen characters", {1, "6000006000006000"}},
                        {"nine characters, which the packed form cannot hold", {1, "600000600"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(QuoteCenter::GetInstance()->RequestCodeCommonData745(kContainer, c.code, 1, 1), 0);
    EXPECT_TRUE(TakeSent().empty());
  }
}

TEST_F(CommonDataRecordTest, Request734TagsItsSendRecordWithANewId) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  const uint16_t first = center->RequestQuote734(kContainer, "000001", 0);
  const uint16_t second = center->RequestQuote734(kContainer, "0123456789ABCDEFGH", 1);
  EXPECT_GE(first, 1025);
  EXPECT_EQ(second, first + 1);
  const auto s = TakeSent();
  ASSERT_EQ(s.size(), 2u);
  Bytes want;
  Put(want, 17, 4);
  Put(want, 734, 2);
  Put(want, Window(), 4);
  Put(want, kContainer, 4);
  Put(want, 0, 1);
  PutText(want, "000001", 16);
  EXPECT_EQ(s[0].packet, want);
  EXPECT_EQ(s[0].tag, first);
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_NEIPAN);
  ASSERT_EQ(s[1].packet.size(), common_data::k734RequestSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s[1].packet.data() + 15)), "0123456789ABCDE")
      << "cut to 15 characters and a NUL";
  EXPECT_EQ(center->RequestQuote734(kContainer, nullptr, 1), 0);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(CommonDataRecordTest, Answer745StoresTheRecordWholeAndTellsItsContainer) {
  const Bytes record = CommonRecord(40);
  Answer(QUOTE_SERVER_NEIPAN, 745, kContainer, Body745(1, "600000", record));
  ASSERT_TRUE(Stock(kShare)->commonData745);
  EXPECT_TRUE(std::equal(record.begin(), record.end(), Stock(kShare)->commonData745->begin()));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{kContainer, 745, 0}}));

  // A later answer overwrites the whole record.
  const Bytes again = CommonRecord(7);
  Answer(QUOTE_SERVER_NEIPAN, 745, kContainer, Body745(1, "600000", again));
  EXPECT_TRUE(std::equal(again.begin(), again.end(), Stock(kShare)->commonData745->begin()));

  // A code the dictionary does not know is only told.
  Answer(QUOTE_SERVER_NEIPAN, 745, 0x4600, Body745(1, "600999", record));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{kContainer, 745, 0}, {0x4600, 745, 0}}));
}

TEST_F(CommonDataRecordTest, Answer745WithoutItsRecordStillEndsTheWait) {
  QuoteRecvPacket p{QUOTE_SERVER_NEIPAN, 745, static_cast<int32_t>(kContainer), 0, 1, nullptr, 0};
  const Bytes body = Body745(0, "000001", Bytes(76, 1));
  p.body = reinterpret_cast<const char*>(body.data());
  p.bodyLength = static_cast<int32_t>(body.size());
  EXPECT_FALSE(CRequestCodeRecord::GetInstance()->ResolvePacket745(&p));
  EXPECT_FALSE(Stock(kSzShare)->commonData745);
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{kContainer, 745, 0}}));
}

TEST_F(CommonDataRecordTest, Push786PlacesTheFieldsOfItsMaskInAZeroedRecord) {
  struct Case {
    const char* why;
    uint32_t mask;
    std::vector<std::pair<size_t, size_t>> places;  // (place, width) in mask order
    size_t padding;
  };
  const Case cases[] = {
      {"bits 0 and 9: 4 bytes at 0, 8 at 57", 0x201, {{0, 4}, {57, 8}}, 0},
      {"bit 1 alone needs padding to 8 bytes", 0x2, {{4, 1}}, 7},
      {"bits 2 to 7", 0xFC, {{5, 8}, {13, 8}, {21, 8}, {29, 8}, {37, 8}, {45, 8}}, 0},
      {"bits 8, 10, 11 and unused high bits", 0xFFFFF000u | 0xD00, {{53, 4}, {65, 4}, {69, 8}}, 0},
      {"every bit", 0xFFF, {{0, 77}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Bytes fields, want(77, 0);
    uint8_t next = 1;
    for (const auto& [place, width] : c.places)
      for (size_t i = 0; i < width; ++i) {
        fields.push_back(next);
        want[place + i] = next++;
      }
    Stock(kShare)->commonData745.reset();
    Answer(QUOTE_SERVER_NEIPAN, 786, kContainer, Body786(Number(kShare), c.mask, fields, c.padding));
    ASSERT_TRUE(Stock(kShare)->commonData745);
    EXPECT_EQ(Bytes(Stock(kShare)->commonData745->begin(), Stock(kShare)->commonData745->end()), want);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{kContainer, 786, 0}}));
  }
}

TEST_F(CommonDataRecordTest, Answer734StoresBothValuesAndTheMark) {
  struct Case {
    const char* why;
    float a, b;
    int16_t length;
    std::string chars;
    bool stored;
    uint8_t flag;
  };
  const Case cases[] = {
      {"P1 marks the code", 1.5f, 2.25f, 2, "P1", true, 1},
      {"P0 marks the code", 3.0f, 4.0f, 3, "P0", true, 1},
      {"P2 does not", 1.0f, 1.0f, 2, "P2", true, 0},
      {"Q1 does not", 1.0f, 1.0f, 2, "Q1", true, 0},
      {"a text of one character is not read", 1.0f, 1.0f, 1, "", true, 0},
      {"value B 0 changes nothing", 1.0f, 0.0f, 2, "P1", false, 0},
      {"value A below 0 changes nothing", -1.0f, 1.0f, 2, "P1", false, 0},
      {"NaN changes nothing", std::nanf(""), 1.0f, 2, "P1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StockInfo* s = Stock(kShare);
    s->extension.reset();
    s->flag734 = 0;
    Answer(QUOTE_SERVER_NEIPAN, 734, kContainer, Body734(1, "600000", c.a, c.b, c.length, c.chars));
    EXPECT_EQ(s->flag734, c.flag);
    if (!c.stored) {
      EXPECT_FALSE(s->extension);
      EXPECT_TRUE(TakeNotices().empty());
      continue;
    }
    ASSERT_TRUE(s->extension);
    EXPECT_EQ(s->extension->value734A, static_cast<double>(c.a));
    EXPECT_EQ(s->extension->value734B, static_cast<double>(c.b));
    EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{kContainer, 734, 0}}));
  }
  // A code the dictionary does not know is dropped untold.
  Answer(QUOTE_SERVER_NEIPAN, 734, kContainer, Body734(1, "600999", 1, 1, 2, "P1"));
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(CommonDataRecordTest, HostileBodiesAreDroppedUnstoredAndUntold) {
  const Bytes head745 = Body745(1, "600000", {});
  Bytes longCode = Body734(1, "600000", 1, 1, 2, "P1");
  for (size_t i = 1; i < 21; ++i) longCode[i] = '6';  // no terminator in the code field
  struct Case {
    const char* why;
    int packetType;
    Bytes body;
  };
  const Case cases[] = {
      {"745 of 16 bytes", 745, Bytes(16, 1)},
      {"745 whose skipped values are cut", 745, Bytes(head745.begin(), head745.end() - 3)},
      {"786 of 3 bytes", 786, Bytes(3, 1)},
      {"786 without 8 bytes from its mask", 786, Body786(Number(kShare), 0, {}, 3)},
      {"786 whose mask announces more than it carries", 786, Body786(Number(kShare), 0xFFF, Bytes(76, 1))},
      {"786 with a code number that does not unpack", 786, Body786(-1, 0x1, Bytes(4, 1), 4)},
      {"734 cut in its text length", 734, Bytes(longCode.begin(), longCode.begin() + 30)},
      {"734 announcing two characters it lacks", 734, Body734(1, "600000", 1, 1, 2, "P")},
      {"734 with a 20-byte code of an unknown code", 734, longCode},
      {"an empty body", 745, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Answer(QUOTE_SERVER_NEIPAN, c.packetType, kContainer, c.body);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_FALSE(Stock(kShare)->commonData745);
    EXPECT_FALSE(Stock(kShare)->extension);
    EXPECT_EQ(Stock(kShare)->flag734, 0);
  }
}

}  // namespace
