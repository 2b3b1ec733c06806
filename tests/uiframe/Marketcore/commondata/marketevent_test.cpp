// Abnormal-move events over the futures link: the byte layout of request 8536, the backlog paging, and
// what each kind of answer does to the event store. Answers of an older generation, entries the user may
// not see and hostile bodies change nothing they should not.
#include "CommonDataFixture.h"
#include "Marketcore/QuoteDataList.h"

namespace {

using namespace cdtest;

const MarketCode kRebar{113, "rb2405"};
const MarketCode kMeal{114, "m2409"};
const MarketCode kMainCont{113, "rb888"};
const MarketCode kHidden{115, "SR409"};
constexpr unsigned kBar = 0x7700;
constexpr unsigned kGeneration = 3;

class MarketEventTest : public CommonDataTest {
 protected:
  MarketEventTest() {
    for (const MarketCode& c : {kRebar, kMeal, kMainCont, kHidden}) AddCode(c.market, c.code, 5);
    MarketEventNeighbours& n = GetMarketEventNeighbours();
    n.isMainOrSubMainContinuous = [](const MarketCode& c) { return c == kMainCont; };
    n.isCode2Hide = [](const std::string& code) { return code == kHidden.code; };
  }
  CRequestMarketEvent* Events() { return CRequestMarketEvent::GetInstance(); }
  const std::vector<CacheQtEvent>& Stored() { return MarketChangeEventData::GetInstance()->GetMarketChangeDatas(); }
  // The bottom bar's two opening requests.
  void Open() {
    QuoteCenter* center = QuoteCenter::GetInstance();
    center->RequestQuote8536(kBar, market_event::kBacklogMarkets, {0}, 0, 0, 0, 0, kGeneration);
    center->RequestQuote8536(kBar, market_event::kBacklogMarkets, {0}, 0, 150, 0, 1, kGeneration);
    TakeSent();
  }
  // (start, count) of each page request sent since the last look.
  std::vector<std::pair<uint32_t, int32_t>> Pages() {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (const Sent& s : TakeSent()) {
      EXPECT_EQ(s.packetType, 8536);
      EXPECT_EQ(s.packet.at(14), 5) << "request kind";
      EXPECT_EQ(s.packet.at(19), 1) << "select";
      EXPECT_EQ(static_cast<uint32_t>(s.I32(10)), kGeneration);
      out.emplace_back(static_cast<uint32_t>(s.I32(20)), s.I32(24));
    }
    return out;
  }
  void Answer8536(uint8_t mode, uint32_t total, const std::vector<CacheQtEvent>& events,
                  int32_t generation = kGeneration) {
    Answer(QUOTE_SERVER_DERURIR, 8536, generation, Body8536(mode, total, events));
  }
  static std::vector<std::string> Codes(const std::vector<CacheQtEvent>& events) {
    std::vector<std::string> out;
    for (const CacheQtEvent& e : events) out.push_back(e.code);
    return out;
  }
};

TEST_F(MarketEventTest, RequestLaysOutMarketsTimesKinds) {
  const uint32_t window =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(QuoteCenter::GetInstance()->GetHWnd()));
  const uint16_t id = QuoteCenter::GetInstance()->RequestQuote8536(kBar, {220, 113}, {0, 7}, -1, 40, 150, 1, 9);
  EXPECT_GE(id, 1025);
  const auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].packetType, 8536);
  EXPECT_EQ(s[0].tag, id) << "a request kind other than 0 tags the send record";
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_DERURIR);
  Bytes body;
  Put(body, 1, 1);
  Put(body, 0, 4);
  Put(body, 0xFF, 1);
  Put(body, 40, 4);
  Put(body, 150, 4);
  Put(body, 1, 1);
  Put(body, 4, 2);
  for (const char* text : {"14417920", "14417927", "7405568", "7405575"}) PutCounted(body, text);
  Bytes want;
  Put(want, body.size(), 4);
  Put(want, 8536, 2);
  Put(want, window, 4);
  Put(want, 9, 4);  // the generation rides in the request-number field
  want.insert(want.end(), body.begin(), body.end());
  EXPECT_EQ(s[0].packet, want);
  EXPECT_EQ(Events()->Requester(), kBar);
  EXPECT_EQ(Events()->Generation(), 9u);

  // Request kind 0 goes out untagged; an empty kinds list sends nothing.
  QuoteCenter::GetInstance()->RequestQuote8536(kBar, {220}, {0}, 0, 0, 0, 0, 9);
  const auto untagged = TakeSent();
  ASSERT_EQ(untagged.size(), 1u);
  EXPECT_EQ(untagged[0].tag, 0);
  EXPECT_EQ(untagged[0].packet.size(), 14u + 17u + 2u + 8u) << "one text: 14417920";
  EXPECT_EQ(QuoteCenter::GetInstance()->RequestQuote8536(kBar, {220}, {}, 0, 0, 0, 0, 9), 0);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(MarketEventTest, BacklogIsFetchedInPagesFromTheNewestEnd) {
  struct Case {
    uint32_t total;
    std::vector<std::pair<uint32_t, int32_t>> pages;
  };
  const Case cases[] = {{400, {{250, 150}, {100, 150}, {0, 100}}},
                        {150, {{0, 150}}},
                        {151, {{1, 150}, {0, 1}}},
                        {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Open();
    Answer8536(1, c.total, {Event(1, 113, "rb2405", "523")});
    std::vector<std::pair<uint32_t, int32_t>> pages = Pages();
    // Each page answer carries the remaining count (or 0) and asks for the next page.
    for (size_t i = 0; i < c.pages.size(); ++i) {
      Answer8536(0, i % 2 ? 0 : static_cast<uint32_t>(Events()->Remaining()), {Event(2, 114, "m2409", "-310")});
      for (const auto& p : Pages()) pages.push_back(p);
    }
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(Events()->Remaining(), 0);
    EXPECT_EQ(Stored().size(), 1 + c.pages.size());
    EXPECT_EQ(Stored().back().code, "rb2405") << "older pages go in front";
  }
}

TEST_F(MarketEventTest, AnswersReplaceAppendOrPrependByTheirMode) {
  Open();
  MarketChangeEventData* store = MarketChangeEventData::GetInstance();
  const CacheQtEvent first = Event(7, 113, "rb2405", "352000", 93005);
  Answer8536(1, 2, {first});
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0], first) << "every field is carried in order";
  EXPECT_EQ(Pages(), (std::vector<std::pair<uint32_t, int32_t>>{{0, 2}}));
  const uint32_t v = store->GetVersion();

  // A new event at the live end: a total other than the remaining count and not 0.
  Answer8536(0, 57, {Event(11, 114, "m2409", "800")});
  EXPECT_EQ(Codes(Stored()), (std::vector<std::string>{"rb2405", "m2409"}));
  EXPECT_EQ(store->GetVersion(), v + 1);
  EXPECT_TRUE(Pages().empty()) << "no paging on a live event";

  // The page (total 0) goes in front.
  Answer8536(0, 0, {Event(3, 114, "m2409", "120"), Event(4, 113, "rb2405", "130")});
  EXPECT_EQ(Codes(Stored()), (std::vector<std::string>{"m2409", "rb2405", "rb2405", "m2409"}));

  // A complete answer replaces everything, also with no entries.
  Answer8536(1, 0, {});
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(store->GetVersion(), v + 3);
}

TEST_F(MarketEventTest, OnlyEntriesTheUserMaySeeAreKept) {
  Open();
  Answer8536(1, 0,
             {Event(1, 113, "rb2405", "1"), Event(1, 113, "zz9999", "2"), Event(1, 113, "rb888", "3"),
              Event(1, 115, "SR409", "4"), Event(1, 114, "m2409", "5")});
  EXPECT_EQ(Codes(Stored()), (std::vector<std::string>{"rb2405", "m2409"}))
      << "unknown, continuous and hidden codes are dropped; the rest keep their order";
  EXPECT_LT(QuoteCenter::GetInstance()->MarketList(113)->FindStockIndex("zz9999"), 0)
      << "an unknown code gets no quote record";
}

TEST_F(MarketEventTest, AnswersOfAnotherGenerationChangeNothing) {
  Open();
  Answer8536(1, 400, {Event(1, 113, "rb2405", "1")});
  Pages();
  const int32_t remaining = Events()->Remaining();
  const uint32_t version = MarketChangeEventData::GetInstance()->GetVersion();
  Answer8536(1, 999, {Event(2, 114, "m2409", "1")}, kGeneration - 1);
  Answer8536(0, 0, {Event(2, 114, "m2409", "1")}, kGeneration + 1);
  EXPECT_EQ(MarketChangeEventData::GetInstance()->GetVersion(), version);
  EXPECT_EQ(Events()->Remaining(), remaining);
  EXPECT_TRUE(Pages().empty());
}

TEST_F(MarketEventTest, HostileAnswersAreDroppedWhole) {
  Open();
  Answer8536(1, 0, {Event(1, 113, "rb2405", "1")});
  const uint32_t version = MarketChangeEventData::GetInstance()->GetVersion();
  const Bytes good = Body8536(0, 0, {Event(2, 114, "m2409", "5"), Event(1, 113, "rb2405", "6")});
  Bytes longText = good;
  longText[13 + 4 + 4 + 2 + 4 + 4] = 0xFF;  // the first entry's text claims 255+ bytes
  Bytes manyEntries = good;
  manyEntries[11] = 0xFF;  // 65,535 entries announced
  manyEntries[12] = 0xFF;
  struct Case {
    const char* why;
    Bytes body;
  };
  const Case cases[] = {{"cut inside the head", Bytes(good.begin(), good.begin() + 12)},
                        {"cut inside the last entry", Bytes(good.begin(), good.end() - 1)},
                        {"a text longer than the body", longText},
                        {"more entries than bytes", manyEntries},
                        {"an empty body", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Answer(QUOTE_SERVER_DERURIR, 8536, kGeneration, c.body);
    EXPECT_EQ(MarketChangeEventData::GetInstance()->GetVersion(), version);
    EXPECT_TRUE(TakeSent().empty());
  }
  EXPECT_EQ(Codes(Stored()), std::vector<std::string>{"rb2405"});
}

TEST_F(MarketEventTest, AHugeTotalPagesWithoutGoingNegative) {
  Open();
  Answer8536(1, 0xFFFFFFF0u, {});
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].second, 150);
  EXPECT_GT(Events()->Remaining(), 0);
}

}  // namespace
