// Answers 8110 of the futures and overseas servers, scripted with our own multi-field encoder: full lists
// and pushes stored in the quote center and announced to the containers, one decoder per stream, logon
// resets, and hostile answers dropped without touching what was stored.
#include <cmath>

#include "QuoteListFixture.h"
#include "QuoteListScript.h"

using namespace qltest;
using namespace qlscript;
using domestic_derurir::CStdCacheQt;

namespace {

constexpr uint16_t kVersion = 513;

class QuoteList8110Test : public QuoteListTest {
 protected:
  void SetUp() override {
    QuoteListTest::SetUp();
    center->SetZdxVersionFromConnect(8, kVersion);
    center->SetZdxVersionFromConnect(5, kVersion);
    base = {Quote("rb2410", 113, 3500, 100), Quote("hc2410", 113, 3300, 50), Quote("ru2501", 113, 14000, 7)};
  }

  // Hands one answer to the parser, as the dispatch does; returns its result and the full flag.
  std::pair<bool, uint8_t> Answer(int server, int32_t answerId, const Bytes& body) {
    QuoteRecvPacket p{};
    p.serverType = static_cast<uint8_t>(server);
    p.packetType = 8110;
    p.requestId = answerId;
    p.count = 1;
    p.body = body.empty() ? nullptr : reinterpret_cast<const char*>(body.data());
    p.bodyLength = static_cast<int32_t>(body.size());
    uint8_t full = 0xEE;
    const bool ok = lists->ResolvePacket8110(&p, &full);
    return {ok, full};
  }

  std::vector<MarketCode> Codes(const std::vector<CStdCacheQt>& recs) {
    std::vector<MarketCode> out;
    for (const CStdCacheQt& r : recs) out.emplace_back(r.wMarket, r.szCode);
    return out;
  }

  // The stored quote of a code against the record it was built from: the raw last price, and the
  // display price scaled by the instrument's decimals.
  void ExpectStored(const CStdCacheQt& r) {
    SCOPED_TRACE(r.szCode);
    StockInfo* s = center->GetStock(MarketCode(r.wMarket, r.szCode));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->multiImage);
    EXPECT_EQ(s->multiImage->last, static_cast<uint32_t>(r.nLast));
    EXPECT_EQ(s->multiImage->high, static_cast<uint32_t>(r.nHigh));
    EXPECT_EQ(s->multiImage->volume, r.llNum1);
    ASSERT_TRUE(s->snapshot);
    EXPECT_DOUBLE_EQ(s->snapshot->last, r.nLast / std::pow(10.0, s->snapshot->decimals));
    EXPECT_DOUBLE_EQ(s->snapshot->high, r.nHigh / std::pow(10.0, s->snapshot->decimals));
  }

  std::vector<CStdCacheQt> base;
};

TEST_F(QuoteList8110Test, FullListThenPushesReachTheStoreAndTheContainers) {
  const HWND w = MakeWindow();
  lists->RequestQuoteList(Id(w), Item(0, 113, 0));
  TakeSent();
  auto [ok, full] = Answer(8, 10000, Body8110(1, 0, 113, ZdxFull(base, kVersion)));
  ASSERT_TRUE(ok);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(lists->GetMarketCodeList(Item(0, 113, 0)), Codes(base));
  for (const CStdCacheQt& r : base) ExpectStored(r);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 8110, 1}}));

  // Two pushes, each against the list the decoder kept.
  std::vector<CStdCacheQt> now = base;
  now[1].nLast += 7;
  now[1].nHigh = now[1].nLast + 50;
  std::tie(ok, full) = Answer(8, 10000, Body8110(0, 0, 113, ZdxChanges(now, base, {1}, kVersion)));
  ASSERT_TRUE(ok);
  EXPECT_EQ(full, 0);
  std::vector<CStdCacheQt> later = now;
  later[2].nLast -= 3;
  later[2].llNum1 += 5;
  std::tie(ok, full) = Answer(8, 10000, Body8110(0, 0, 113, ZdxChanges(later, now, {2}, kVersion)));
  ASSERT_TRUE(ok);
  for (const CStdCacheQt& r : later) ExpectStored(r);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(w), WM_QUOTE_NOTIFY, 8110, 0}, {Id(w), WM_QUOTE_NOTIFY, 8110, 0}}));
  EXPECT_EQ(lists->GetMarketCodeList(Item(0, 113, 0)), Codes(base)) << "changes leave the stored list";
}

TEST_F(QuoteList8110Test, TwoSubscribersShareAStreamAndOneLeavingKeepsTheOtherFed) {
  const HWND a = MakeWindow(), b = MakeWindow();
  lists->RequestQuoteList(Id(a), Item(0, 113, 0));
  lists->RequestQuoteList(Id(b), Item(0, 113, 0));
  EXPECT_EQ(TakeSent().size(), 1u);
  Pump();
  ASSERT_TRUE(Answer(8, 10000, Body8110(1, 0, 113, ZdxFull(base, kVersion))).first);
  auto seen = Pump();
  EXPECT_EQ(seen.size(), 2u);
  lists->StopQuoteList(Id(a), Item(0, 113, 0));
  EXPECT_TRUE(TakeSent().empty()) << "b still holds the list";
  std::vector<CStdCacheQt> now = base;
  now[0].nLast += 1;
  ASSERT_TRUE(Answer(8, 10000, Body8110(0, 0, 113, ZdxChanges(now, base, {0}, kVersion))).first);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{Id(b), WM_QUOTE_NOTIFY, 8110, 0}}));
  ExpectStored(now[0]);
  // The last holder leaves: the request is cancelled and its decoder freed.
  lists->StopQuoteList(Id(b), Item(0, 113, 0));
  EXPECT_EQ(TakeSent().size(), 1u);
  EXPECT_EQ(lists->DecoderCount(8), 0u);
}

TEST_F(QuoteList8110Test, StreamsWithoutADecoderAreDroppedUntilAFullList) {
  const Bytes fullList = ZdxFull(base, kVersion);
  std::vector<CStdCacheQt> now = base;
  now[0].nLast += 1;
  const Bytes change = ZdxChanges(now, base, {0}, kVersion);
  EXPECT_FALSE(Answer(8, 4242, Body8110(0, 0, 113, fullList)).first) << "reset flag 0, no decoder";
  const StockInfo* none = center->GetStock(MarketCode(113, "rb2410"));
  EXPECT_TRUE(!none || !none->multiImage) << "nothing stored";
  EXPECT_TRUE(Answer(8, 4242, Body8110(1, 0, 113, fullList)).first);
  EXPECT_TRUE(Answer(8, 4242, Body8110(0, 0, 113, change)).first);
  // A logon of the futures server drops its decoders: the next change waits for a full list.
  lists->ClearBlockDecoders();
  lists->ClearStreamDecoders();
  lists->ClearCodeListDecoders();
  EXPECT_FALSE(Answer(8, 4242, Body8110(0, 0, 113, change)).first);
  // The overseas tables are their own.
  EXPECT_TRUE(Answer(5, 4242, Body8110(1, 0, 113, fullList)).first);
  lists->ClearStreamDecoders();
  EXPECT_EQ(lists->DecoderCount(5), 1u);
  lists->ClearWpStreamDecoders();
  EXPECT_EQ(lists->DecoderCount(5), 0u);
  // Other servers are not this parser's business.
  EXPECT_TRUE(Answer(4, 4242, Body8110(1, 0, 113, fullList)).first);
}

TEST_F(QuoteList8110Test, AnswerKindsFillTheirItemsLists) {
  const Bytes fullList = ZdxFull(base, kVersion);
  const HWND block = MakeWindow(), direct = MakeWindow();
  lists->RequestQuoteList(Id(block), Item(5, 0, 0));  // "MK0604", id 10000
  TakeSent();
  Pump();
  struct Case {
    const char* name;
    int server;
    int32_t answerId;
    Bytes body;
    QuoteListReqItem item;
    std::vector<Notice> notices;
  } cases[] = {
      {"block MK0604 to the registry's containers", 5, 10000, Body8110Block(1, "MK0604", fullList), Item(5, 0, 0),
       {{Id(block), WM_QUOTE_NOTIFY, 8110, 1}}},
      {"block code of 16 characters without a terminator", 8, 10000, Body8110Block(1, "ABCDEFGHIJKLMNOP", fullList),
       Item(1, 0, 0), {{10000, WM_QUOTE_NOTIFY, 8110, 1}}},
      {"industry index under the answer id", 8, 7001, Body8110(1, 15, 0, fullList), Item(9, 0, 7001),
       {{7001, WM_QUOTE_NOTIFY, 8110, 1}}},
      {"main contracts, group 3", 8, Id(direct), Body8110(1, 10, 3, fullList), Item(2, 0, 0),
       {{Id(direct), WM_QUOTE_NOTIFY, 8110, 1}}},
      {"night codes", 8, Id(direct), Body8110(1, 13, 0, fullList), Item(3, 0, 0),
       {{Id(direct), WM_QUOTE_NOTIFY, 8110, 1}}},
      {"watch list", 8, Id(direct), Body8110(1, 1, 0, fullList), Item(8, 0, 0),
       {{Id(direct), WM_QUOTE_NOTIFY, 8110, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lists->GetMarketCodeList(c.item).clear();
    ASSERT_TRUE(Answer(c.server, c.answerId, c.body).first);
    EXPECT_EQ(lists->GetMarketCodeList(c.item), Codes(base));
    EXPECT_EQ(Pump(), c.notices);
  }
}

TEST_F(QuoteList8110Test, RelatedContractsAreStoredUnderTheLastInstrumentsMarketType) {
  lists->GetMarketCodeList(Item(1, 0, 0)).clear();  // the store lives for the process
  ASSERT_TRUE(Answer(8, 61, Body8110(1, 4, 0, ZdxFull(base, kVersion))).first);
  const StockInfo* last = center->GetStock(MarketCode(113, "ru2501"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(lists->GetRelatedMarketCodeList(MarketType(113, last->marketType)), Codes(base));
  EXPECT_TRUE(lists->GetMarketCodeList(Item(1, 0, 0)).empty()) << "not stored as a plate";
}

TEST_F(QuoteList8110Test, ReservedWatchListIdsAreNotPostedTo) {
  ASSERT_TRUE(Answer(8, 1280, Body8110(1, 1, 0, ZdxFull(base, kVersion))).first);
  EXPECT_TRUE(Pump().empty());
  EXPECT_EQ(lists->GetMarketCodeList(Item(8, 0, 0)), Codes(base));
}

TEST_F(QuoteList8110Test, CombinedMarketList104And246) {
  std::vector<CStdCacheQt> m104{Quote("A1", 104, 100, 1)}, m246{Quote("B1", 246, 200, 1), Quote("B2", 246, 300, 1)};
  ASSERT_TRUE(Answer(8, 50, Body8110(1, 0, 104, ZdxFull(m104, kVersion))).first);
  ASSERT_TRUE(Answer(8, 51, Body8110(1, 0, 246, ZdxFull(m246, kVersion))).first);
  const std::vector<MarketCode> want{{104, "A1"}, {246, "B1"}, {246, "B2"}};
  EXPECT_EQ(lists->GetMarketCodeList(Item(0, 104, 0)), want);
  m104.push_back(Quote("A2", 104, 150, 1));
  ASSERT_TRUE(Answer(8, 50, Body8110(1, 0, 104, ZdxFull(m104, kVersion))).first);
  EXPECT_EQ(lists->GetMarketCodeList(Item(0, 104, 0)),
            (std::vector<MarketCode>{{104, "A1"}, {104, "A2"}, {246, "B1"}, {246, "B2"}}));
}

TEST_F(QuoteList8110Test, OverseasMarket246IsToldOnlyToFrameIdsAndRegisteredContainers) {
  const Bytes m246 = ZdxFull({Quote("B1", 246, 200, 1)}, kVersion);
  ASSERT_TRUE(Answer(5, 777, Body8110(1, 0, 246, m246)).first);
  EXPECT_TRUE(Pump().empty()) << "777 is no registered request, no window and no multiple of 256";
  ASSERT_TRUE(Answer(5, 512, Body8110(1, 0, 246, m246)).first);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{512, WM_QUOTE_NOTIFY, 8110, 1}}));
  // The same answer of market 104 is told to its id like any other.
  ASSERT_TRUE(Answer(5, 777, Body8110(1, 0, 104, ZdxFull({Quote("A1", 104, 100, 1)}, kVersion))).first);
  EXPECT_EQ(Pump(), (std::vector<Notice>{{777, WM_QUOTE_NOTIFY, 8110, 1}}));
}

TEST_F(QuoteList8110Test, HostileAnswersAreDroppedAndChangeNothing) {
  const HWND w = MakeWindow();
  lists->RequestQuoteList(Id(w), Item(0, 113, 0));
  const Bytes fullList = ZdxFull(base, kVersion);
  ASSERT_TRUE(Answer(8, 10000, Body8110(1, 0, 113, fullList)).first);
  Pump();
  std::vector<CStdCacheQt> now = base;
  now[0].nLast += 9;
  const Bytes change = ZdxChanges(now, base, {0}, kVersion);
  Bytes overLong = Body8110(0, 0, 113, change);
  overLong[3] += 1;  // the packed length claims one byte more than follows
  Bytes negative = Body8110(0, 0, 113, change);
  negative[6] = 0x80;
  Bytes garbage = Body8110(0, 0, 113, Bytes(40, 0xA5));
  Bytes blockCut = Body8110Block(1, "MK0604", fullList);
  blockCut.resize(20);
  const struct {
    const char* name;
    Bytes body;
  } cases[] = {
      {"empty", {}},
      {"six bytes", {1, 0, 113, 1, 0, 0}},
      {"head only", {0, 0, 113, 0, 0, 0, 0}},
      {"length beyond the body", overLong},
      {"negative length", negative},
      {"block head cut", blockCut},
      {"packed data the decoder refuses", garbage},
      {"truncated change", Cut(Body8110(0, 0, 113, change), Body8110(0, 0, 113, change).size() - 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Answer(8, 10000, c.body).first);
    for (const CStdCacheQt& r : base) ExpectStored(r);
    EXPECT_EQ(lists->GetMarketCodeList(Item(0, 113, 0)), Codes(base));
    EXPECT_TRUE(Pump().empty());
  }
  // A full list renews the stream after the failures.
  ASSERT_TRUE(Answer(8, 10000, Body8110(1, 0, 113, ZdxFull(now, kVersion))).first);
  ExpectStored(now[0]);
}

}  // namespace
