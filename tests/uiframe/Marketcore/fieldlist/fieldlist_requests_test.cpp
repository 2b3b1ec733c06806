// Option, field-list and extra-information requests: byte layouts, the header fields of each packet, and
// the tables through which their answers find them.
#include "FieldListScript.h"
#include "Marketcore/ListRequests.h"
#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/OptionFieldPackets.h"
#include "Marketcore/UniqueIdCodes.h"
#include "QuoteListFixture.h"

using namespace qltest;
using flscript::Fixed;
using flscript::Text16;
using flscript::U16;

namespace {

TEST(FieldListPackets, BodiesByteForByte) {
  const uint32_t w = 0x4321;
  const std::vector<ContainerInfo8545> two = {
      {7, {{113, "rb2410"}, {220, "ABCDEFGHIJKLMNOPQRST"}}, {11, 12}},
      {9, {}, {}},
  };
  struct Case {
    const char* name;
    Bytes packet;
    uint16_t type;
    int32_t requestId;
    Bytes body;
  } cases[] = {
      {"8510 kind 14", optionfield::Build8510Option(w, 1030, 1, 0x5000, 113, "10", "IO"), 8510, 1030,
       Cat({{1}, LE32({1, 0x5000}), {14}, U16(113), Text16("10"), Text16("IO")})},
      {"8510 variety form", optionfield::Build8510Variety(w, 1031, 0x5000, 220), 8510, 1031,
       Cat({{5}, LE32({1, 0x5000}), {14}, U16(220), Text16("0"), {0, 0}})},
      {"8510 kind 22", optionfield::Build8510WithMS(w, 1032, 0, 77, 114, "1,10,IO,0"), 8510, 1032,
       Cat({{0}, LE32({1, 77}), {22}, U16(114), {4}, Text16("1,10,IO,0")})},
      {"8543 MS form", optionfield::Build8543(w, 1033, -2, 0x0102, 0x0304, 2), 8543, 1033,
       Cat({LE32({-2}), {0x02, 0x01, 0x04, 0x03, 2}})},
      {"8545, a 20-character code sent as its first 16 bytes, a short one zero-padded",
       optionfield::Build8545(w, 1034, 5, two), 8545, 1034,
       Cat({{5}, LE32({1, 2}), LE32({7}), U16(2), U16(11), U16(12), LE32({2}), U16(113), Fixed("rb2410", 16),
            U16(220), Fixed("ABCDEFGHIJKLMNOP", 16), LE32({9}), U16(0), LE32({0})})},
      {"8546 texts", optionfield::Build8546(w, 66, 0, 66, 15, {"SHFE|rb2410", "0"}, {72, 11}), 8546, 66,
       Cat({{0}, LE32({1, 66}), {15}, U16(2), U16(72), U16(11), U16(2), Text16("SHFE|rb2410"), Text16("0")})},
      {"8539", optionfield::Build8539(w, 1035, 4, 2, "abc", 1), 8539, 1035,
       Cat({{4, 2}, Bytes{'a', 'b', 'c'}, Bytes(30, 0), {1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.packet.size(), 14u);
    const QuoteRequestHeader h = QuoteRequestHeader::ReadFrom(c.packet.data());
    EXPECT_EQ(h.packetType, c.type);
    EXPECT_EQ(h.window, w);
    EXPECT_EQ(h.requestId, c.requestId);
    EXPECT_EQ(static_cast<size_t>(h.bodyLength), c.packet.size() - 14);
    EXPECT_EQ(Bytes(c.packet.begin() + 14, c.packet.end()), c.body);
  }
  EXPECT_EQ(optionfield::Build8539(w, 1, 4, 2, "abc", 1).size(), 14u + 36u);
  EXPECT_EQ(optionfield::ComposeOptionText(false, "10", "IO"), "1,10,IO,0");
  EXPECT_EQ(optionfield::ComposeOptionText(true, "10", "IO"), "0,10,IO,0");
}

TEST(UniqueIdCodes, ExchangePrefixBothWays) {
  struct Case {
    MarketCode code;
    std::string text;
  } cases[] = {{{113, "rb2410"}, "SHFE|rb2410"}, {{114, "m2501"}, "DCE|m2501"},   {{115, "SR501"}, "CZCE|SR501"},
               {{220, "IF2412"}, "CFFEX|IF2412"}, {{142, "sc2501"}, "INE|sc2501"}, {{225, "si2501"}, "GFEX|si2501"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertMarketCode2UniqueID(c.code), c.text);
    EXPECT_EQ(GetMarketCodeFromUniqueID(c.text), c.code) << c.text;
  }
  EXPECT_EQ(ConvertMarketCode2UniqueID({1, "600000"}), "600000") << "no exchange id";
  EXPECT_EQ(GetMarketCodeFromUniqueID("600000"), MarketCode(0, "600000"));
  EXPECT_EQ(GetMarketCodeFromUniqueID("NOPE|x"), MarketCode(0, ""));
  EXPECT_EQ(GetMarketCodeFromUniqueID(""), MarketCode(0, ""));
}

class FieldListRequestTest : public QuoteListTest {
 protected:
  void SetUp() override {
    QuoteListTest::SetUp();
    GetOptionFieldHooks().seriesOptionsOpen = [this] { return seriesOpen; };
  }
  void TearDown() override {
    GetOptionFieldHooks() = {};
    QuoteListTest::TearDown();
  }
  bool seriesOpen = false;
};

TEST_F(FieldListRequestTest, HeadersCarryTheCallerOrTheCenterAndTheTag) {
  const uint32_t centerWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(center->GetHWnd()));
  const std::vector<ContainerInfo8545> one = {{7, {{113, "rb2410"}}, {11}}};
  struct Case {
    const char* name;
    std::function<int32_t()> send;
    uint16_t type;
    bool centerWindowField;  // else the caller's id
    bool callerIdField;      // else the send tag
  } cases[] = {
      {"8110_Option", [&] { return lists->RequestQuote8110_Option(0x700, 1, 113, "3", "SHFE|rb2410", 0); }, 8510,
       false, false},
      {"8110_OptionVariety", [&] { return lists->RequestQuote8110_OptionVariety(0x700, 113, 0); }, 8510, false, false},
      {"8510_OptionWithMS", [&] { return lists->RequestQuote8510_OptionWithMS(0x700, 1, 113, "3", "x", 0); }, 8510,
       false, false},
      {"8543_Option", [&] { return lists->RequestQuote8543_Option(0x700, 1, 2, 3); }, 8543, false, false},
      {"8543_OptionMS", [&] { return lists->RequestQuote8543_OptionMS(0x700, 1, 2, 3); }, 8543, false, false},
      {"8545", [&] { return lists->RequestQuote8545(1, one, 0); }, 8545, true, false},
      {"8546 codes", [&] { return lists->RequestQuote8546(1, 0x700, 1, std::vector<MarketCode>{{113, "a"}}, {11}, 0); },
       8546, true, true},
      {"8546 texts", [&] { return lists->RequestQuote8546(1, 0x700, 2, std::vector<std::string>{"a"}, {11}, 0); },
       8546, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t tag = c.send();
    const auto out = TakeSent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(tag, 1024);
    EXPECT_EQ(out[0].tag, tag);
    EXPECT_EQ(out[0].server, 8);
    EXPECT_EQ(out[0].packetType, c.type);
    const QuoteRequestHeader h = QuoteRequestHeader::ReadFrom(out[0].packet.data());
    EXPECT_EQ(h.window, c.centerWindowField ? centerWindow : 0x700u);
    EXPECT_EQ(h.requestId, c.callerIdField ? 0x700 : tag);
  }
  const uint32_t extra = lists->RequestQuoteListExtraInfo(5, 1, "md5", 0);
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  const QuoteRequestHeader h = QuoteRequestHeader::ReadFrom(out[0].packet.data());
  EXPECT_EQ(h.window, 0u);
  EXPECT_EQ(static_cast<uint32_t>(h.requestId), extra);
  EXPECT_EQ(out[0].Body(), Cat({{5, 1}, Fixed("md5", 33), {0}}));
}

TEST_F(FieldListRequestTest, AnswerTablesRecordWhatTheAnswersNeed) {
  accept = false;  // a refused send keeps its entry all the same
  const int32_t option = lists->RequestQuote8110_Option(0x700, 1, 113, "266", "SHFE|rb2410", 0);
  const int32_t ms = lists->RequestQuote8510_OptionWithMS(0x800, 1, 114, "7", "DCE|m2501", 0);
  const int32_t variety = lists->RequestQuote8110_OptionVariety(0x900, 220, 0);
  const int32_t plain = lists->RequestQuote8543_Option(1, 1, 2, 3);
  const int32_t underlying = lists->RequestQuote8543_OptionMS(1, 1, 2, 3);
  EXPECT_EQ(lists->OptionRequests(),
            (std::map<int32_t, CRequestQuoteList::OptionRequest>{{option, {0x700, 113, 266 & 0xFF, "SHFE|rb2410"}},
                                                                 {ms, {0x800, 114, 7, "DCE|m2501"}}}));
  EXPECT_EQ(lists->OptionVarieties(), (std::map<int32_t, uint16_t>{{variety, 220}}));
  EXPECT_EQ(lists->PendingUnderlyingRequests(), (std::set<int32_t>{underlying}));
  EXPECT_NE(plain, underlying);

  const std::vector<ContainerInfo8545> two = {{7, {{113, "rb2410"}}, {11}}, {9, {{113, "hc2410"}}, {12}}};
  TakeSent();
  EXPECT_EQ(lists->RequestQuote8545(5, {}, 0), 0);
  EXPECT_TRUE(TakeSent().empty()) << "no containers, nothing sent";
  EXPECT_NE(lists->RequestQuote8545(1, two, 0), 0);
  EXPECT_EQ(TakeSent().size(), 1u);
  EXPECT_TRUE(lists->FieldListContainers().empty()) << "only mode 5 records its containers";
  const int32_t tag = lists->RequestQuote8545(5, two, 0);
  EXPECT_EQ(lists->FieldListContainers(), (std::map<int32_t, std::vector<int32_t>>{{tag, {7, 9}}}));
}

TEST_F(FieldListRequestTest, ComposedTextFollowsTheSeriesSwitchAndCodesTravelAsUniqueIds) {
  for (bool open : {false, true}) {
    seriesOpen = open;
    lists->RequestQuote8510_OptionWithMS(0x700, 1, 113, "10", "IO", 0);
    const auto out = TakeSent();
    ASSERT_EQ(out.size(), 1u);
    const Bytes body = out[0].Body();
    const std::string expected = open ? "0,10,IO,0" : "1,10,IO,0";
    EXPECT_EQ(Bytes(body.end() - static_cast<long>(expected.size()) - 2, body.end()), Text16(expected));
  }
  lists->RequestQuote8546(0, 0x700, 15, std::vector<MarketCode>{{113, "rb2410"}, {220, "IF2412"}}, {11}, 0);
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Body(),
            Cat({{0}, LE32({1, 0x700}), {15}, U16(1), U16(11), U16(2), Text16("SHFE|rb2410"), Text16("CFFEX|IF2412")}));
}

TEST_F(FieldListRequestTest, QuoteCenterForwardsEveryForm) {
  center->RequestQuote8110_Option(0x700, 1, 113, "3", "x", 0);
  center->RequestQuote8110_OptionVariety(0x700, 113, 0);
  center->RequestQuote8510_OptionWithMS(0x700, 1, 113, "3", "x", 0);
  center->RequestQuote8543_Option(0x700, 1, 2, 3);
  center->RequestQuote8543_OptionMS(0x700, 1, 2, 3);
  center->RequestQuote8545(5, {{7, {{113, "rb2410"}}, {11}}}, 0);
  center->RequestQuote8546(1, 0x700, 1, std::vector<MarketCode>{{113, "a"}}, {11}, 0);
  center->RequestQuote8546(1, 0x700, 2, std::vector<std::string>{"a"}, {11}, 0);
  center->RequestQuoteListExtraInfo(8, 1, "x", 0);
  std::vector<int> types;
  for (const SentPacket& p : TakeSent()) types.push_back(p.packetType);
  EXPECT_EQ(types, (std::vector<int>{8510, 8510, 8510, 8543, 8543, 8545, 8546, 8546, 8539}));
}

TEST_F(FieldListRequestTest, ListRequestFunctionsReachTheCenter) {
  EXPECT_NE(RequestQuote8546_OwnChoice(1, 0x700, {{113, "rb2410"}}, {11}, 0), 0);
  EXPECT_NE(RequestQuote8546_IndexConponent(1, 0x700, {{220, "IF2412"}}, {11}, 0), 0);
  EXPECT_NE(RequestQuote8546_Market(1, 0x700, {113}, {11}, 0), 0);
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 3u);
  // Own choice: the codes' unique ids; index components: the ids as texts; markets: the decimal number.
  EXPECT_EQ(out[0].Body(), Cat({{1}, LE32({1, 0x700}), {1}, U16(1), U16(11), U16(1), Text16("SHFE|rb2410")}));
  EXPECT_EQ(out[1].Body(), Cat({{1}, LE32({1, 0x700}), {15}, U16(1), U16(11), U16(1), Text16("CFFEX|IF2412")}));
  EXPECT_EQ(out[2].Body(), Cat({{1}, LE32({1, 0x700}), {0}, U16(1), U16(11), U16(1), Text16("113")}));
}

}  // namespace
