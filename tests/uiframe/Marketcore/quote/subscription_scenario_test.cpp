// Replayed answer sequences through the quote center with its market units and code table: snapshots
// 8111 and 791, records 737 and ticks 8544 leave correctly scaled records (tables of expected fields),
// post 1341 to the containers that hold the codes, and survive a reconnection with the subscriptions sent
// again. A hostile push leaves every stored field as it was.
#include "CenterFixture.h"
#include "SubscriptionFixture.h"

namespace {

using namespace subtest;

const MarketCode kRebar{113, "rb2405"};
const MarketCode kMeal{140, "m2405"};
const MarketCode kShare{1, "600000"};

class SubscriptionScenario : public SubscriptionTestOn<ctest::CenterTest> {
 protected:
  void SetUp() override {
    SubscriptionTestOn<ctest::CenterTest>::SetUp();
    LoadUnits();
    AddCode(113, "rb2405", 5, "螺纹2405");
    AddCode(140, "m2405", 7, "豆粕2405");
    AddCode(1, "600000", 1, "浦发银行");
  }
  const StockSnapshot& Quote(const MarketCode& c) {
    StockInfo* s = QuoteCenter::GetInstance()->GetStock(c);
    EXPECT_NE(s, nullptr);
    return *s->snapshot;
  }
};

struct Expected {
  MarketCode code;
  double preClose, open, high, low, last;
  int64_t volume;
};

void ExpectQuote(const StockSnapshot& q, const Expected& e) {
  SCOPED_TRACE(e.code.code);
  EXPECT_DOUBLE_EQ(q.preClose, e.preClose);
  EXPECT_DOUBLE_EQ(q.open, e.open);
  EXPECT_DOUBLE_EQ(q.high, e.high);
  EXPECT_DOUBLE_EQ(q.low, e.low);
  EXPECT_DOUBLE_EQ(q.last, e.last);
  EXPECT_EQ(q.volume, e.volume);
}

TEST_F(SubscriptionScenario, SnapshotsRecordsAndTicksLandScaledAndAnnounced) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->RequestCodeRecord(0x100, {kRebar, kMeal, kShare});
  center->RequestSnapshot(0x200, kRebar);
  center->RequestCodeDetailsTick(0x300, kRebar, 0);
  TakeNotices();
  TakeSent();

  // 8111 of the futures link: prices in units of the market's float base (2 for rb, 3 for m).
  const auto rbBase = Snapshot(113, "rb2405", 37250);
  Answer(QUOTE_SERVER_DERURIR, 8111, 0,
         Body8111({{113, "rb2405", Pack(rbBase)}, {140, "m2405", Pack(Snapshot(140, "m2405", 3120))}}));
  const Expected after8111[] = {
      {kRebar, 372.30, 372.40, 372.80, 372.10, 372.50, 1200},
      {kMeal, 3.100, 3.110, 3.150, 3.080, 3.120, 1200},
  };
  for (const Expected& e : after8111) ExpectQuote(Quote(e.code), e);
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 8111, 0}}));

  // A snapshot push (answer id 1) updates the record in place and goes to the snapshot holder.
  const StockSnapshot* before = &Quote(kRebar);
  auto next = Snapshot(113, "rb2405", 37260);
  next.llNum1 = 1250;
  Answer(QUOTE_SERVER_DERURIR, 8111, 1, Body8111({{113, "rb2405", Pack(next, &rbBase)}}));
  EXPECT_EQ(&Quote(kRebar), before);
  ExpectQuote(Quote(kRebar), {kRebar, 372.40, 372.50, 372.90, 372.20, 372.60, 1250});
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x200, 8111, 0}}));

  // 791: decimals byte and exponent with the code, five prices, the 64-bit volume of the second group.
  Bytes b791;
  PutI32(b791, 0b101 | 1 << 4 | 0x1F << 5);
  PutI32(b791, 1 << 5);
  b791.push_back(0);
  b791.push_back(1);
  b791.push_back(1);
  PutCode(b791, "600000", 16);
  b791.push_back(2);  // decimals
  b791.push_back(2);  // exponent
  for (int32_t p : {1050, 1052, 1080, 1041, 1066}) PutI32(b791, p);
  PutI32(b791, 880000);
  PutI32(b791, 0);
  Answer(QUOTE_SERVER_NEIPAN, 791, 0, b791);
  ExpectQuote(Quote(kShare), {kShare, 10.50, 10.52, 10.80, 10.41, 10.66, 880000});
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 737, 0}}));

  // 737: prices as floats.
  QuoteRecord r{};
  r.market = 1;
  std::memcpy(r.code, "600000", 6);
  r.preClose = 10.5f;
  r.open = 10.5f;
  r.high = 10.75f;
  r.low = 10.25f;
  r.last = 10.625f;
  r.volume = 900000;
  Bytes b737{1};
  b737.resize(1 + sizeof r);
  std::memcpy(&b737[1], &r, sizeof r);
  Answer(QUOTE_SERVER_NEIPAN, 737, 0, b737);
  ExpectQuote(Quote(kShare), {kShare, 10.5, 10.5, 10.75, 10.25, 10.625, 900000});
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 737, 0}}));

  // 8544 ticks for the tick subscriber.
  const int32_t id = CRequestCodeDetail::GetInstance()->CodeRequestId(kRebar);
  Answer(QUOTE_SERVER_DERURIR, 8544, id,
         BodyTicks({{113, "rb2405", 20240605, 1, PackTicks(Ticks(20240605, 90000, 3, 37250, 4))}}, true));
  const std::vector<QuoteDealDetail> ticks = center->GetCurQuoteDetail(kRebar, 0);
  ASSERT_EQ(ticks.size(), 3u);
  const int32_t wantTime[] = {90000, 90001, 90002}, wantPrice[] = {37250, 37251, 37252};
  const int64_t wantVolume[] = {4, 8, 12};
  for (size_t i = 0; i < 3; ++i) {
    const QuoteDealDetail t = ticks[i];
    const int32_t date = t.date, time = t.time, price = t.price, oi = t.valueA;
    const int64_t volume = t.volume;
    EXPECT_EQ(date, 20240605);
    EXPECT_EQ(time, wantTime[i]);
    EXPECT_EQ(price, wantPrice[i]);
    EXPECT_EQ(volume, wantVolume[i]);
    EXPECT_EQ(oi, int32_t(1000 + i));
  }
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x300, 8544, 0}}));
}

TEST_F(SubscriptionScenario, HostilePushLeavesTheStoredQuote) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->RequestCodeRecord(0x100, {kRebar, kMeal});
  TakeNotices();
  const auto base = Snapshot(113, "rb2405", 37250);
  Answer(QUOTE_SERVER_DERURIR, 8111, 0, Body8111({{113, "rb2405", Pack(base)}}));
  const StockSnapshot kept = Quote(kRebar);
  TakeNotices();
  // The first record is good, the second undecodable: nothing is stored, nobody is told.
  Answer(QUOTE_SERVER_DERURIR, 8111, 0,
         Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 39999), &base)}, {140, "m2405", Bytes(5, 0xFF)}}));
  EXPECT_TRUE(TakeNotices().empty());
  ExpectQuote(Quote(kRebar), {kRebar, kept.preClose, kept.open, kept.high, kept.low, kept.last, kept.volume});
}

TEST_F(SubscriptionScenario, ReconnectionSendsTheSubscriptionsAgain) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  center->RequestCodeRecord(0x100, {kRebar, kShare});
  center->RequestSnapshot(0x200, kMeal);
  center->RequestCodeDetailsTick(0x300, kRebar, 0);
  TakeSent();
  // What the quote module calls when the futures link has logged on again.
  GetQuoteNeighbourHooks().refreshCodeRecordWhenQuoteConnected(QUOTE_SERVER_DERURIR);
  GetQuoteNeighbourHooks().resetCodeDetail(QUOTE_SERVER_DERURIR);
  const auto s = TakeSent();
  std::vector<std::pair<int, int>> got;
  for (const Sent& x : s) got.emplace_back(x.packetType, x.serverType);
  const std::vector<std::pair<int, int>> want = {
      {8111, 8}, {8111, 11}, {791, 4}, {725, 4}, {812, 4}, {8111, 5},  // every set
      {8111, 8},                                                       // the futures snapshot
      {8544, 8},                                                       // the futures ticks
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(s[6].I32(6), CRequestCodeRecord::GetInstance()->SnapshotId(kMeal));
}

}  // namespace
