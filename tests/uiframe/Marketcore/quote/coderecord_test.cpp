// Quote-record and snapshot subscriptions: which code sets and snapshot requests leave, when; and what the
// pushes 8111, 791, 725, 737 and 812 reach. Hostile and truncated pushes are dropped without a notice.
#include "Marketcore/CovertMarket.h"
#include "SubscriptionFixture.h"

namespace {

using namespace subtest;

const MarketCode kRebar{113, "rb2405"};
const MarketCode kMeal{114, "m2409"};
const MarketCode kShare{1, "600000"};
// A market-8 code in the form its packed number gives back.
const MarketCode kIndexFut{8, "962406"};
const MarketCode kOption{10, "10006001"};
const MarketCode kCrude{101, "CL2409"};

using CodeRecordTest = SubscriptionTest;

// The codes of a sent 8111 set packet.
std::vector<std::string> CodesOf8111(const Sent& s) {
  std::vector<std::string> codes;
  for (int32_t i = 0; i < s.I32(19); ++i) codes.push_back(s.Code(23 + 25 * static_cast<size_t>(i) + 9, 16));
  return codes;
}

TEST_F(CodeRecordTest, TwoContainersOfOneCodeShareOneRequest) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  const uint32_t first = r->RequestCodeRecord(0x100, {kRebar});
  EXPECT_GE(first, 1025u);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].packetType, 8111);
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_DERURIR);
  EXPECT_EQ(s[0].I32(10), 0) << "a code set carries 0 in its request-id field";
  EXPECT_EQ(CodesOf8111(s[0]), std::vector<std::string>{"rb2405"});
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 8111, 1}}));

  const uint32_t second = r->RequestCodeRecord(0x200, {kRebar});
  EXPECT_EQ(second, first + 1);
  EXPECT_TRUE(TakeSent().empty()) << "the set did not change";
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x200, 8111, 1}}));

  // Cancelling one keeps the code requested and the other's pushes flowing.
  r->CancelRequestQuoteRecord(first, 0x100);
  EXPECT_TRUE(TakeSent().empty());
  Answer(QUOTE_SERVER_DERURIR, 8111, 0, Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 37250))}}));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x200, 8111, 0}}));

  r->CancelRequestQuoteRecord(second, 0x200);
  s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].U8(14), 0) << "the shrunk (empty) set is sent";
  EXPECT_EQ(s[0].I32(19), 0);
  EXPECT_EQ(r->RecordRequestCount(), 0u);
}

TEST_F(CodeRecordTest, CodesAreSplitIntoTheSetsOfTheirServers) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x300, {kRebar, kShare, kIndexFut, kOption, kCrude, kMeal});
  struct Want {
    int packetType, serverType;
  };
  const Want order[] = {{8111, QUOTE_SERVER_DERURIR}, {791, QUOTE_SERVER_NEIPAN}, {725, QUOTE_SERVER_NEIPAN},
                        {812, QUOTE_SERVER_NEIPAN}, {8111, QUOTE_SERVER_MDS}};
  const auto s = TakeSent();
  ASSERT_EQ(s.size(), std::size(order));
  for (size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].packetType, order[i].packetType);
    EXPECT_EQ(s[i].serverType, order[i].serverType);
  }
  EXPECT_EQ(CodesOf8111(s[0]), (std::vector<std::string>{"rb2405", "m2409"}));
  EXPECT_EQ(s[1].U8(23), 1) << "one domestic code number";
  EXPECT_EQ(CodesOf8111(s[4]), std::vector<std::string>{"CL2409"});
  // One notice per kind, in ascending order.
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x300, 737, 1}, {0x300, 812, 1}, {0x300, 8111, 1}}));
}

TEST_F(CodeRecordTest, CancelByContainerAndReconnection) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x400, {kRebar});
  r->RequestCodeRecord(0x400, {kMeal});
  r->RequestCodeRecord(0x500, {kShare});
  r->RequestSnapshot(0x600, kMeal);
  r->RequestSnapshot(0x600, kShare);
  TakeSent();

  // A reconnection of the futures link sends every set again, and the futures snapshots.
  r->RefreshCodeRecordWhenQuoteConnnected(QUOTE_SERVER_DERURIR);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 6u + 1u);
  EXPECT_EQ(CodesOf8111(s[0]), (std::vector<std::string>{"rb2405", "m2409"}));
  EXPECT_EQ(s[6].packetType, 8111);
  EXPECT_EQ(s[6].I32(10), 1) << "snapshot traffic";
  EXPECT_EQ(s[6].Code(32, 16), "m2409");

  // Id 0 with a container drops every request of that container.
  r->CancelRequestQuoteRecord(0, 0x400);
  s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].I32(19), 0);
  EXPECT_EQ(r->RecordRequestCount(), 1u);
  // An unknown id other than 0 does nothing.
  r->CancelRequestQuoteRecord(99999, 0x500);
  EXPECT_EQ(r->RecordRequestCount(), 1u);
}

TEST_F(CodeRecordTest, SnapshotsAreSharedAndStoppedByTheirLastHolder) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  EXPECT_EQ(r->RequestSnapshot(0x700, kRebar), 1);
  const int32_t id = r->SnapshotId(kRebar);
  EXPECT_GE(id, 10000);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].I32(6), id) << "the snapshot id rides in the window field";
  EXPECT_EQ(s[0].I32(23), id);
  EXPECT_EQ(s[0].tag, id);
  EXPECT_EQ(s[0].U8(14), 1);

  EXPECT_EQ(r->RequestSnapshot(0x800, kRebar), 0);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x800, 8111, 1}}));

  // A push with answer id 1 goes to the snapshot holders.
  Answer(QUOTE_SERVER_DERURIR, 8111, 1, Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 37250))}}));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x700, 8111, 0}, {0x800, 8111, 0}}));
  ASSERT_EQ(klines.size(), 1u);
  EXPECT_EQ(klines[0].key.period, 7);
  EXPECT_EQ(klines[0].kind, 8111);

  r->StopRequestSnapshot(0x700);
  EXPECT_TRUE(TakeSent().empty());
  r->StopRequestSnapshot(0x800);
  s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].U8(14), 0);
  EXPECT_EQ(s[0].I32(6), id);
  EXPECT_EQ(r->SnapshotCodeCount(), 0u);

  // Market 8 has no snapshot request, but the code is registered.
  EXPECT_EQ(r->RequestSnapshot(0x900, kIndexFut), 1);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_GT(r->SnapshotId(kIndexFut), id);
}

TEST_F(CodeRecordTest, DecodersLiveUntilTheirLinkLogsOnAgain) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x100, {kRebar, kMeal});
  TakeNotices();
  const auto base = Snapshot(113, "rb2405", 37250);
  Answer(QUOTE_SERVER_DERURIR, 8111, 0,
         Body8111({{113, "rb2405", Pack(base)}, {114, "m2409", Pack(Snapshot(114, "m2409", 3120))}}));
  EXPECT_EQ(r->DecoderCount(QUOTE_SERVER_DERURIR), 2u);
  // A difference against the kept base decodes.
  Answer(QUOTE_SERVER_DERURIR, 8111, 0, Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 37260), &base)}}));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 8111, 0}, {0x100, 8111, 0}}));
  // The Level-2 rights answer of the futures link starts its decoders afresh.
  Answer(QUOTE_SERVER_DERURIR, 8534, 0, Bytes(6, 0));
  EXPECT_EQ(r->DecoderCount(QUOTE_SERVER_DERURIR), 0u);

  // So does its connect answer; a whole one (38 bytes or more) also brings the decoder version.
  QuoteCenter* center = QuoteCenter::GetInstance();
  auto connect = [&](size_t size, uint16_t version) {
    Bytes b(size, 0);
    b[3] = static_cast<uint8_t>(version);
    b[4] = static_cast<uint8_t>(version >> 8);
    return b;
  };
  Answer(QUOTE_SERVER_DERURIR, 8111, 0, Body8111({{113, "rb2405", Pack(base)}}));
  EXPECT_EQ(r->DecoderCount(QUOTE_SERVER_DERURIR), 1u);
  Answer(QUOTE_SERVER_DERURIR, 8001, 0, connect(37, 600));
  EXPECT_EQ(r->DecoderCount(QUOTE_SERVER_DERURIR), 0u);
  EXPECT_EQ(center->GetZdxVersion(QUOTE_SERVER_DERURIR), kZdxVersion) << "37 bytes carry no version";
  Answer(QUOTE_SERVER_DERURIR_LEVEL2, 8001, 0, connect(38, 514));
  EXPECT_EQ(center->GetZdxVersion(QUOTE_SERVER_DERURIR), 514) << "kind 11 writes the futures slot";
  EXPECT_EQ(center->GetZdxVersion(QUOTE_SERVER_MDS), kZdxVersion);
}

TEST_F(CodeRecordTest, HostileAndTruncatedPushesAreDroppedWhole) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x100, {kRebar, kMeal, kShare, kIndexFut, kOption});
  TakeNotices();
  const Bytes good = Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 37250))},
                               {114, "m2409", Pack(Snapshot(114, "m2409", 3120))}});
  Bytes garbage = Body8111({{113, "rb2405", Pack(Snapshot(113, "rb2405", 37250))}, {114, "m2409", Bytes(9, 0xFF)}});
  Bytes zeroLength = Body8111({{113, "rb2405", {}}});
  struct Case {
    const char* name;
    int server, type;
    Bytes body;
  } cases[] = {
      {"8111 one byte short", QUOTE_SERVER_DERURIR, 8111, Bytes(good.begin(), good.end() - 1)},
      {"8111 count past the end", QUOTE_SERVER_DERURIR, 8111, [&] { Bytes b = good; b[0] = 3; return b; }()},
      {"8111 length past the end", QUOTE_SERVER_DERURIR, 8111, [&] { Bytes b = good; b[21] = 0x7F; return b; }()},
      {"8111 second record does not decode", QUOTE_SERVER_DERURIR_LEVEL2, 8111, garbage},
      {"8111 empty record", QUOTE_SERVER_DERURIR, 8111, zeroLength},
      {"791 short", QUOTE_SERVER_NEIPAN, 791, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 1, 1}},
      {"791 masks only", QUOTE_SERVER_NEIPAN, 791, Bytes(7, 0)},
      {"725 tail", QUOTE_SERVER_NEIPAN, 725, [] { Bytes b(1 + 226 + 10, 0); b[0] = 1; return b; }()},
      {"737 count too big", QUOTE_SERVER_NEIPAN, 737, [] { Bytes b(1 + 210, 0); b[0] = 2; return b; }()},
      {"812 count byte only", QUOTE_SERVER_NEIPAN, 812, Bytes{1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.server, c.type, 0, c.body);
    EXPECT_TRUE(TakeNotices().empty());
  }
  EXPECT_TRUE(klines.empty());
  // The link is still usable afterwards.
  Answer(QUOTE_SERVER_DERURIR, 8111, 0, Body8111({{114, "m2409", Pack(Snapshot(114, "m2409", 3121))}}));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 8111, 0}}));
}

TEST_F(CodeRecordTest, DomesticPushesReachTheirContainers) {
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x100, {kShare});
  r->RequestCodeRecord(0x200, {kIndexFut});
  TakeNotices();
  // 791: one record with market and code only.
  Bytes b791;
  PutI32(b791, 0b101);
  PutI32(b791, 0);
  b791.push_back(0);
  b791.push_back(1);
  b791.push_back(1);
  PutCode(b791, "600000", 17);
  Answer(QUOTE_SERVER_NEIPAN, 791, 0, b791);
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 737, 0}}));
  // 737: market at 0, code from 5.
  Bytes b737(1 + 210, 0);
  b737[0] = 1;
  b737[1] = 1;
  std::memcpy(&b737[1 + 5], "600000", 6);
  Answer(QUOTE_SERVER_NEIPAN, 737, 0, b737);
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 737, 0}}));
  // 812: the packed code number first.
  const char kind = 8;
  const int32_t number = CCovertMarket::ConvertMarketToInt(kIndexFut.code.c_str(), kind);
  ASSERT_NE(number, -1);
  Bytes b812(1 + 178, 0);
  b812[0] = 1;
  std::memcpy(&b812[1], &number, 4);
  Answer(QUOTE_SERVER_NEIPAN, 812, 0, b812);
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x200, 812, 0}}));
}

}  // namespace

namespace {

TEST_F(CodeRecordTest, AgreementMarketsWaitForTheSignedAgreement) {
  GetQuoteNeighbourHooks().isCMEMarketSignedNeeded = [] { return true; };
  GetQuoteSubscriptionNeighbours().isCurrentGuestUser = [] { return false; };
  CRequestCodeRecord* r = CRequestCodeRecord::GetInstance();
  r->RequestCodeRecord(0x100, {kCrude});
  EXPECT_TRUE(TakeSent().empty()) << "market 101 is left out of the overseas set";
  EXPECT_EQ(r->RequestSnapshot(0x200, kCrude), 0) << "the snapshot send reports the refusal";
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_GE(r->SnapshotId(kCrude), 10000) << "the code stays registered for a later send";

  // Without the agreement box every market may be asked for.
  GetQuoteNeighbourHooks().isCMEMarketSignedNeeded = [] { return false; };
  r->UpdateCodeRecordSets(false);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_MDS);
  r->ForceRequestAllSnapShot();
  s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].I32(6), r->SnapshotId(kCrude));
  GetQuoteNeighbourHooks().isCMEMarketSignedNeeded = nullptr;
}

}  // namespace
