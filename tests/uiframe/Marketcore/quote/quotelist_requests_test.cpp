// Quote-list registry and request packets: byte layouts, one server request shared by the containers of
// a list, cancels only when no container needs a list, and lists sent again after a logon.
#include "Marketcore/CovertMarket.h"
#include "QuoteListFixture.h"

using namespace qltest;

namespace {

TEST(QuoteListPackets, BodiesByteForByte) {
  const uint32_t window = 0x1234;
  struct Case {
    const char* name;
    Bytes packet;
    uint16_t type;
    Bytes body;
  } cases[] = {
      {"8110 market", quotelist::Build8110(window, 10000, 1, 1, 0, quotelist::Payload8110Market(113)), 8110,
       {0x01, 1, 0, 0, 0, 0x10, 0x27, 0, 0, 0x00, 0x71}},
      {"8110 codes, a 16-character code cut to 15 and terminated",
       quotelist::Build8110(window, 7, 0, 1, 1, quotelist::Payload8110Codes({{113, "ABCDEFGHIJKLMNOP"}})), 8110,
       Cat({{0x00}, LE32({1, 7}), {0x01}, LE32({1}), {113},
            Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 0}})},
      {"8110 block", quotelist::Build8110(window, 9, 1, 1, 2, quotelist::Payload8110Block("MK0830")), 8110,
       Cat({{0x01}, LE32({1, 9}), {0x02}, Bytes{'M', 'K', '0', '8', '3', '0'}, Bytes(10, 0)})},
      {"718 two codes, 14 reserved bytes", quotelist::Build718(window, 5, 1, {11, 22}), 718,
       Cat({{0x01}, LE32({1}), {0x01}, LE32({5}), {0x02}, LE32({11, 22}), Bytes(14, 0)})},
      {"720 empty set", quotelist::BuildCodeSet(720, window, 3, {}), 720, {0, 0, 0, 0, 0}},
      {"724 two codes", quotelist::BuildCodeSet(724, window, 3, {7, 8}), 724, Cat({{1}, LE32({2, 7, 8})})},
      {"721", quotelist::Build721(window, 4, 1, 3, 7), 721, Cat({LE32({3, 7}), {1}})},
      {"731", quotelist::Build731(window, 4, 1, 0, 3000), 731, Cat({{0}, LE32({1, 4, 3000})})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.packet.size(), 14u);
    const QuoteRequestHeader h = QuoteRequestHeader::ReadFrom(c.packet.data());
    EXPECT_EQ(h.packetType, c.type);
    EXPECT_EQ(h.window, window);
    EXPECT_EQ(static_cast<size_t>(h.bodyLength), c.packet.size() - 14);
    EXPECT_EQ(Bytes(c.packet.begin() + 14, c.packet.end()), c.body);
  }
  // 718: the header's body length counts the reserved bytes (33 for two codes, 47 packet bytes).
  EXPECT_EQ(quotelist::Build718(window, 5, 1, {11, 22}).size(), 47u);
}

TEST(QuoteListItems, IdentityByTypeMarketAndPlate) {
  struct Case {
    QuoteListReqItem a, b;
    bool same;
  } cases[] = {
      {Item(2, 5, 7), Item(2, 9, 1), true},    // type 2 ignores market and plate
      {Item(1, 0, 7), Item(1, 0, 8), false},   // plates differ
      {Item(1, 3, 7), Item(1, 9, 7), true},    // type 1 ignores the market
      {Item(9, 0, 1), Item(9, 0, 2), true},    // type 9 is one item whatever the plate
      {Item(0, 113, 0), Item(0, 114, 0), false},
      {Item(0, 113, 5), Item(0, 113, 6), true},
      {Item(0, 0, 0), Item(1, 0, 0), false},
      {Item(1, 0, -1), Item(1, 0, 1), false},  // plates compare unsigned
  };
  for (const Case& c : cases) EXPECT_EQ(SameQuoteList(c.a, c.b), c.same) << c.a.reqType << "/" << c.b.reqType;
  EXPECT_TRUE(QuoteListReqItemLess{}(Item(1, 0, 1), Item(1, 0, -1)));
}

TEST_F(QuoteListTest, TwoContainersShareOneRequest) {
  const HWND first = MakeWindow(), second = MakeWindow();
  EXPECT_EQ(lists->RequestQuoteList(Id(first), Item(0, 113, 0)), 1);
  auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].packetType, 8110);
  EXPECT_EQ(out[0].server, 8);
  EXPECT_EQ(out[0].tag, 1025);
  EXPECT_EQ(out[0].HeaderId(), 10000);
  EXPECT_EQ(out[0].Body(), (Bytes{0x01, 1, 0, 0, 0, 0x10, 0x27, 0, 0, 0x00, 0x71}));
  EXPECT_TRUE(Pump().empty());

  EXPECT_EQ(lists->RequestQuoteList(Id(second), Item(0, 113, 0)), 0);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(second), WM_QUOTE_NOTIFY, 8110, 1}}));
  // A different market is a new list with the next id.
  lists->RequestQuoteList(Id(second), Item(0, 114, 0));
  out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].HeaderId(), 10001);
  EXPECT_EQ(out[0].tag, 1026);
}

TEST_F(QuoteListTest, StopCancelsOnlyListsNoContainerHolds) {
  const int32_t c1 = 501, c2 = 502;
  lists->RequestQuoteList(c1, Item(0, 113, 0));  // 10000
  lists->RequestQuoteList(c1, Item(2, 0, 0));    // 10001
  lists->RequestQuoteList(c2, Item(0, 113, 0));
  TakeSent();
  lists->StopQuoteList(c1, Item(0, 113, 0));
  auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u) << "the shared market list stays";
  EXPECT_EQ(out[0].HeaderId(), 10001);
  EXPECT_EQ(out[0].Body()[0], 0) << "push flag 0 cancels";
  EXPECT_EQ(out[0].Body()[9], 10) << "type 2 is kind 10";
  EXPECT_EQ(lists->RegisteredListCount(), 1u);
  EXPECT_EQ(lists->FindListContainers(Item(0, 113, 0), 10000), (std::set<int32_t>{c2}));

  lists->StopQuoteList(777, Item(0, 1, 0));  // registered nothing
  EXPECT_TRUE(TakeSent().empty());
  lists->StopQuoteList(c2, Item(0, 113, 0));
  out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].HeaderId(), 10000);
  EXPECT_EQ(lists->RegisteredListCount(), 0u);
}

TEST_F(QuoteListTest, ClearSendsOneCancelPerListAndKeepsCodeLists) {
  lists->RequestQuoteList(1, Item(0, 113, 0));
  lists->RequestQuoteList(2, Item(3, 0, 0));
  lists->RequestQuoteList(3, Item(4, 0, 0));
  lists->GetMarketCodeList(Item(3, 0, 0)) = {{113, "rb2410"}};
  TakeSent();
  lists->ClearQuoteListQueue();
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 3u);
  for (const SentPacket& p : out) EXPECT_EQ(p.Body()[0], 0);
  EXPECT_EQ(lists->RegisteredListCount(), 0u);
  EXPECT_EQ(lists->GetMarketCodeList(Item(3, 0, 0)).size(), 1u);
}

TEST_F(QuoteListTest, RequestBodiesOfTheItemTypes) {
  struct Case {
    int type;
    int server;  // 0: nothing sent
    uint8_t kind;
    size_t bodyLength;
  } cases[] = {{0, 8, 0, 11}, {2, 8, 10, 38}, {3, 8, 13, 38}, {4, 8, 2, 26}, {5, 5, 2, 26},
               {6, 5, 2, 26}, {7, 5, 2, 26},  {11, 5, 2, 26}, {1, 0, 0, 0},  {8, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(lists->SendQuoteListRequest(42, Item(c.type, 113, 0), 1), 1);
    const auto out = TakeSent();
    if (c.server == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].server, c.server);
    EXPECT_EQ(out[0].Body().size(), c.bodyLength);
    EXPECT_EQ(out[0].Body()[9], c.kind);
  }
  // Type 3: the six group markets, each with the value 5.
  lists->SendQuoteListRequest(42, Item(3, 0, 0), 1);
  const Bytes body = TakeSent().at(0).Body();
  const Bytes pairs(body.begin() + 10, body.end());
  Bytes want = LE32({6});
  for (int m : {113, 114, 115, 142, 220, 225}) want.insert(want.end(), {uint8_t(m), 0, 5, 0});
  EXPECT_EQ(pairs, want);
}

TEST_F(QuoteListTest, ListsRefusedWhileLoggedOffAreSentAfterTheLogon) {
  center->SetServerLogonStatus(8, false);
  lists->RequestQuoteList(1, Item(0, 113, 0));
  lists->RequestQuoteList(1, Item(5, 0, 0));  // server 5, logged on
  auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].server, 5);
  center->SetServerLogonStatus(8, true);
  lists->ResendAfterLogon(8);
  out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].server, 8);
  EXPECT_EQ(out[0].HeaderId(), 10000);
  EXPECT_EQ(out[0].Body()[0], 1);
  lists->ResendAfterLogon(5);
  out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].HeaderId(), 10001);
}

TEST_F(QuoteListTest, ASendTheLinkRefusedIsTriedAgainByTheNextContainer) {
  accept = false;
  lists->RequestQuoteList(1, Item(0, 113, 0));
  EXPECT_EQ(TakeSent().size(), 1u);
  accept = true;
  lists->RequestQuoteList(2, Item(0, 113, 0));
  EXPECT_EQ(TakeSent().size(), 1u) << "the list was never subscribed";
  lists->RequestQuoteList(3, Item(0, 113, 0));
  EXPECT_TRUE(TakeSent().empty()) << "now it is";
}

TEST_F(QuoteListTest, FavorSplitsFuturesAndOverseasCodes) {
  center->SetServerLogonStatus(8, false);
  EXPECT_EQ(lists->RequestQuote8110_Favor(9, 1, {{113, "rb2410"}}, 0), 0);
  EXPECT_TRUE(TakeSent().empty());
  center->SetServerLogonStatus(8, true);
  EXPECT_NE(lists->RequestQuote8110_Favor(9, 1, {}, 0), 0);
  auto out = TakeSent();
  ASSERT_EQ(out.size(), 2u) << "two cancels";
  EXPECT_EQ(out[0].server, 8);
  EXPECT_EQ(out[1].server, 5);
  for (const SentPacket& p : out) EXPECT_EQ(p.Body(), Cat({{0}, LE32({1, 9}), {1}, LE32({0})}));

  const int32_t tag = lists->RequestQuote8110_Favor(9, 1, {{113, "rb2410"}, {50, "CL"}}, 0);
  out = TakeSent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].tag, tag);
  EXPECT_EQ(out[0].Body()[0], 1);
  EXPECT_EQ(out[0].Body()[14], 113);
  EXPECT_EQ(out[1].Body()[14], 50);
}

TEST_F(QuoteListTest, IndustryIndexRequests) {
  EXPECT_EQ(lists->RequestQuote8110_IndustryIndex_Component(3, 1, MarketCode{160, "X1"}, 0), 0);
  EXPECT_EQ(lists->RequestQuote8110_IndustryIndex_Component(3, 1, MarketCode{159, ""}, 0), 0);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_NE(lists->RequestQuote8110_IndustryIndex(3, 1, 77), 0);
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Body(), Cat({{1}, LE32({77, 3}), {15}, Bytes(16, 0)}));
}

TEST_F(QuoteListTest, CodeListStoreReferences) {
  std::vector<MarketCode>& a = lists->GetMarketCodeList(Item(0, 104, 0));
  a = {{104, "A"}};
  CRequestQuoteList::ReleaseInstance();
  lists = CRequestQuoteList::GetInstance();
  EXPECT_EQ(&lists->GetMarketCodeList(Item(0, 104, 0)), &a) << "the store outlives the registry";
  std::vector<MarketCode>& plate = lists->GetMarketCodeList(Item(1, 0, 80));
  plate = {{1, "600000"}};
  lists->ClearPlateCodeList(Item(1, 0, 80));
  EXPECT_TRUE(plate.empty()) << "the cleared list is still the one handed out";
  EXPECT_EQ(&lists->GetMarketCodeList(Item(1, 0, 80)), &plate);
}

// ---- domestic code sets and plates

int32_t Packed(const MarketCode& c) { return CCovertMarket::ConvertMarketToInt(c.code.c_str(), char(c.market)); }

TEST_F(QuoteListTest, CodeSetsSendTheUnionOfAllRequesters) {
  const MarketCode a{0, "000001"}, b{1, "600000"}, c{1, "600036"};
  lists->RequestQuote720(11, 1, std::vector<MarketCode>{b, a});
  TakeSent();
  lists->RequestQuote720(12, 1, std::vector<MarketCode>{c, b});
  auto out = TakeSent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].server, 4);
  EXPECT_EQ(out[0].HeaderId(), 12);
  EXPECT_EQ(out[0].Body(), Cat({{1}, LE32({3, Packed(a), Packed(b), Packed(c)})}));
  // One requester leaves: the other's codes keep flowing, and the leaver is forgotten.
  lists->RequestQuote720(11, 0, std::vector<MarketCode>{});
  out = TakeSent();
  EXPECT_EQ(out.at(0).Body(), Cat({{1}, LE32({2, Packed(b), Packed(c)})}));
  EXPECT_EQ(lists->CodeSetRequesterCount(720), 1u);
  lists->RequestQuote720(12, 0, std::vector<MarketCode>{});
  EXPECT_EQ(TakeSent().at(0).Body(), (Bytes{0, 0, 0, 0, 0}));
  EXPECT_EQ(lists->CodeSetRequesterCount(720), 0u);
  // The three set types are kept apart.
  lists->RequestQuote724(11, 1, {a});
  lists->RequestQuote793(11, 1, {b});
  out = TakeSent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].packetType, 724);
  EXPECT_EQ(out[1].packetType, 793);
  EXPECT_EQ(out[1].Body(), Cat({{1}, LE32({1, Packed(b)})}));
  // Without the domestic logon nothing is sent or kept.
  center->SetServerLogonStatus(4, false);
  EXPECT_EQ(lists->RequestQuote720(13, 1, {c}), 0);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(lists->CodeSetRequesterCount(720), 0u);
}

TEST_F(QuoteListTest, Request718SplitsAtTheOneByteCount) {
  std::vector<int32_t> codes(600);
  for (int i = 0; i < 600; ++i) codes[i] = 1000 + i;
  lists->RequestQuote718(5, 1, codes);
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 3u);
  std::vector<int32_t> got;
  const size_t counts[] = {255, 255, 90};
  for (size_t k = 0; k < out.size(); ++k) {
    const Bytes body = out[k].Body();
    ASSERT_EQ(body[10], counts[k]);
    ASSERT_EQ(body.size(), 25 + 4 * counts[k]);
    for (size_t i = 0; i < counts[k]; ++i) {
      int32_t v;
      std::memcpy(&v, body.data() + 11 + 4 * i, 4);
      got.push_back(v);
    }
  }
  EXPECT_EQ(got, codes);
}

TEST_F(QuoteListTest, OneActive721AndPlateSubscription) {
  lists->RequestQuote721(21, 1, 1, 2);
  TakeSent();
  lists->RequestQuote721(22, 1, 3, 7);
  auto out = TakeSent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].HeaderId(), 21);
  EXPECT_EQ(out[0].tag, 21) << "721 is tagged with the caller's id";
  EXPECT_EQ(out[0].Body(), Cat({LE32({1, 2}), {0}}));
  EXPECT_EQ(out[1].Body(), Cat({LE32({3, 7}), {1}}));
  lists->RequestQuote721(22, 0, 0, 0);
  EXPECT_EQ(TakeSent().at(0).Body(), Cat({LE32({3, 7}), {0}}));

  EXPECT_EQ(lists->RequestQuote723(31, 2, 3000), 0);
  EXPECT_TRUE(TakeSent().empty());
  lists->RequestQuote723(31, 1, 3000);
  lists->RequestQuote723(32, 1, 3001);
  out = TakeSent();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].Body(), Cat({{0}, LE32({1, 31, 3000})}));
  EXPECT_EQ(out[2].Body(), Cat({{1}, LE32({1, 32, 3001})}));
}

TEST_F(QuoteListTest, DomesticSubscriptionsAreSentAgainAfterALogon) {
  const MarketCode a{1, "600000"};
  lists->RequestQuote720(11, 1, {a});
  lists->RequestQuote721(21, 1, 1, 2);
  lists->RequestQuote723(31, 1, 3000);
  TakeSent();
  lists->ResendAfterLogon(4);
  const auto out = TakeSent();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].packetType, 720);
  EXPECT_EQ(out[0].Body(), Cat({{1}, LE32({1, Packed(a)})}));
  EXPECT_EQ(out[1].packetType, 721);
  EXPECT_EQ(out[1].Body().back(), 1);
  EXPECT_EQ(out[2].packetType, 731);
  EXPECT_EQ(out[2].Body()[0], 1);
}

}  // namespace
