// Tick-detail subscriptions: which subscribe and stop requests leave, how the answers 515, 8115 and 8544
// merge into the caches (tables of expected ticks), who is told, and what hostile answers change (nothing).
#include "SubscriptionFixture.h"
#include "win/window.h"

namespace {

using namespace subtest;

const MarketCode kRebar{113, "rb2405"};
const MarketCode kShare{1, "600000"};
const MarketCode kCrude{101, "CL2409"};

using CodeDetailTest = SubscriptionTest;

CRequestCodeDetail* Detail() { return CRequestCodeDetail::GetInstance(); }

Bytes Body515(const MarketCode& code, const std::vector<std::array<int, 3>>& ticks /* hhmmss, price, volume */) {
  Bytes b{static_cast<uint8_t>(code.market)};
  PutCode(b, code.code, 23);
  PutI32(b, static_cast<int32_t>(ticks.size()));
  for (const auto& [hms, price, volume] : ticks) {
    b.push_back(static_cast<uint8_t>(hms / 10000));
    b.push_back(static_cast<uint8_t>(hms / 100 % 100));
    b.push_back(static_cast<uint8_t>(hms % 100));
    b.push_back(2);
    PutI32(b, price);
    PutI32(b, volume);
    b.push_back(7);
    b.push_back(0);
  }
  return b;
}

TEST_F(CodeDetailTest, SubscribeNormalisesTheCountAndPicksThePacketByMarket) {
  Detail()->RequestCodeDetails(0x100, kRebar, 50);
  Detail()->RequestCodeDetails(0x200, kCrude, 0);
  Detail()->RequestCodeDetails(0x300, kShare, 20);
  const auto s = TakeSent();
  ASSERT_EQ(s.size(), 3u);
  const int32_t id = Detail()->CodeRequestId(kRebar);
  EXPECT_GE(id, 20001);
  EXPECT_EQ(s[0].packetType, 8544);
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_DERURIR);
  EXPECT_EQ(s[0].I32(10), id) << "the header carries the code's request id";
  EXPECT_EQ(s[0].tag, id);
  EXPECT_EQ(s[0].I32(23), id);
  EXPECT_EQ(s[0].U8(48), 0) << "nothing held: a count, not a start";
  EXPECT_EQ(s[0].I32(49), 100) << "50 is raised to 100";
  EXPECT_EQ(s[1].packetType, 8115);
  EXPECT_EQ(s[1].serverType, QUOTE_SERVER_MDS);
  EXPECT_EQ(s[1].I32(61), 0) << "0 asks for the whole day";
  EXPECT_EQ(s[2].packetType, 901);
  EXPECT_EQ(s[2].serverType, QUOTE_SERVER_NEIPAN);
  EXPECT_EQ(s[2].U8(38), 1);
  EXPECT_EQ(s[2].I32(39), 0);
}

TEST_F(CodeDetailTest, SecondSubscriberSharesTheRequest) {
  Detail()->RequestCodeDetails(0x100, kRebar, 100);
  const int32_t id = Detail()->CodeRequestId(kRebar);
  TakeSent();
  // More ticks wanted: the same id asks again.
  Detail()->RequestCodeDetails(0x200, kRebar, 300);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].I32(23), id);
  EXPECT_EQ(s[0].I32(49), 300);
  // Fewer: only told that the ticks are there.
  Detail()->RequestCodeDetails(0x300, kRebar, 50);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 10000, 0}, {0x200, 10000, 0}, {0x300, 10000, 0}}));

  // A domestic code never asks twice.
  Detail()->RequestCodeDetails(0x400, kShare, 100);
  TakeSent();
  Detail()->RequestCodeDetails(0x500, kShare, 1000);
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x400, 10000, 0}, {0x500, 10000, 0}}));
}

TEST_F(CodeDetailTest, MovingAndCancellingStopExactlyOnce) {
  Detail()->RequestCodeDetails(0x100, kRebar, 100);
  const int32_t first = Detail()->CodeRequestId(kRebar);
  TakeSent();
  // The only subscriber moves: the old code is stopped before the new one is asked for.
  Detail()->RequestCodeDetails(0x100, kCrude, 100);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].packetType, 8544);
  EXPECT_EQ(s[0].U8(14), 0);
  EXPECT_EQ(s[1].packetType, 8115);
  EXPECT_EQ(Detail()->CodeRequestId(kCrude), first) << "the freed id is taken again";
  EXPECT_EQ(Detail()->CodeRequestId(kRebar), 0) << "a stopped code keeps no id";

  Detail()->RequestCodeDetails(0x200, kCrude, 100);
  TakeSent();
  Detail()->CancelRequestCodeDetails(0x100);
  EXPECT_TRUE(TakeSent().empty()) << "0x200 still holds the code";
  Detail()->CancelRequestCodeDetails(0x200);
  s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].U8(14), 0);
  EXPECT_EQ(Detail()->CodeRequestIdCount(), 0u);
}

TEST_F(CodeDetailTest, FuturesTicksMergeIntoTheirWindow) {
  Detail()->RequestCodeDetails(0x100, kRebar, 0);
  Detail()->RequestCodeDetails(0x200, kRebar, 0);
  TakeSent();
  TakeNotices();
  const int32_t id = Detail()->CodeRequestId(kRebar);
  auto batch = [&](int first, int n, int32_t date = 20240605) {
    return BodyTicks({{113, "rb2405", date, first, PackTicks(Ticks(date, HhMmSsAfter(90000, first), n, 37000 + first))}}, true);
  };
  int32_t count = 0;
  EXPECT_FALSE(Detail()->GetQuoteDetailNum(count, kRebar, 0)) << "nothing arrived yet";

  Answer(QUOTE_SERVER_DERURIR, 8544, id, batch(1, 100));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 8544, 0}, {0x200, 8544, 0}}));
  ASSERT_EQ(klines.size(), 1u);
  EXPECT_EQ(klines[0].key.period, 600);
  ASSERT_TRUE(Detail()->GetQuoteDetailNum(count, kRebar, 0));
  EXPECT_EQ(count, 100);

  struct Step {
    const char* name;
    int first, n;
    int32_t date;
    int wantFirst, wantLast;
  } steps[] = {
      {"overlap at the end", 90, 61, 20240605, 1, 150},
      {"inside", 10, 5, 20240605, 1, 150},
      {"gap", 170, 10, 20240605, 170, 179},
      {"next day", 180, 5, 20240606, 180, 184},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    Answer(QUOTE_SERVER_DERURIR, 8544, id, batch(st.first, st.n, st.date));
    const CodeDetailCache& c = Detail()->GetDetailCache(kRebar);
    EXPECT_EQ(c.first, st.wantFirst);
    EXPECT_EQ(c.last, st.wantLast);
    EXPECT_EQ(c.tradeDate, st.date);
    ASSERT_EQ(c.ticks.size(), size_t(st.wantLast - st.wantFirst + 1));
    // Tick k carries the time and price of server index k.
    for (int k = st.wantFirst; k <= st.wantLast; k += 17) {
      const QuoteDealDetail t = c.ticks[size_t(k - st.wantFirst)];
      const int32_t time = t.time, price = t.price, date = t.date;
      const uint8_t last = t.last;
      EXPECT_EQ(time, HhMmSsAfter(90000, k)) << k;
      EXPECT_EQ(price, 37000 + k) << k;
      EXPECT_EQ(date, st.date);
      EXPECT_EQ(last, 0);
    }
  }

  // An answer without records tells the subscribers of the code whose id it carries.
  TakeNotices();
  Answer(QUOTE_SERVER_DERURIR, 8544, id, BodyTicks({}, true));
  EXPECT_EQ(TakeNotices().size(), 2u);
  Answer(QUOTE_SERVER_DERURIR, 8544, id + 1, BodyTicks({}, true));
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(CodeDetailTest, VolumeViewFollowsTheCache) {
  Detail()->RequestCodeDetails(0x100, kRebar, 0);
  const int32_t id = Detail()->CodeRequestId(kRebar);
  // Volumes 1..10 (step 1), then 11 more ticks continuing the window.
  Answer(QUOTE_SERVER_DERURIR, 8544, id,
         BodyTicks({{113, "rb2405", 20240605, 1, PackTicks(Ticks(20240605, 90000, 10, 100))}}, true));
  EXPECT_EQ(Detail()->GetCurQuoteDetail(kRebar, 5).size(), 6u) << "volumes 5..10";
  Answer(QUOTE_SERVER_DERURIR, 8544, id,
         BodyTicks({{113, "rb2405", 20240605, 11, PackTicks(Ticks(20240605, 90010, 10, 200, 2))}}, true));
  // Views stay in step with the cache as it grows.
  EXPECT_EQ(Detail()->GetCurQuoteDetail(kRebar, 5).size(), 6u + 8u) << "new volumes 2, 4 .. 20: 6 .. 20 qualify";
  EXPECT_EQ(Detail()->GetCurQuoteDetail(kRebar, 10).size(), 1u + 6u);
  EXPECT_EQ(Detail()->GetCurQuoteDetail(kRebar, 0).size(), 20u);

  Detail()->ForceRefreshCodeDetails();
  int32_t count = 0;
  EXPECT_FALSE(Detail()->GetQuoteDetailNum(count, kRebar, 0));
  const auto s = TakeSent();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.back().packetType, 8544) << "refresh asks again";
  EXPECT_EQ(s.back().U8(48), 0) << "from nothing held";
}

TEST_F(CodeDetailTest, DomesticTicksAppendOnlyLaterTimes) {
  Detail()->RequestCodeDetails(0x100, kShare, 100);
  const int32_t id = Detail()->CodeRequestId(kShare);
  Answer(QUOTE_SERVER_NEIPAN, 901, id, Body515(kShare, {{93000, 1000, 5}, {93001, 1001, 6}}));
  Answer(QUOTE_SERVER_NEIPAN, 515, id, Body515(kShare, {{93001, 1001, 6}, {93002, 1002, 7}}));
  const auto& ticks = Detail()->GetCurQuoteDetail(kShare, 0);
  ASSERT_EQ(ticks.size(), 3u);
  const int wantTime[] = {93000, 93001, 93002};
  for (size_t i = 0; i < 3; ++i) {
    const QuoteDealDetail t = ticks[i];
    const int32_t time = t.time, date = t.date;
    const int64_t volume = t.volume;
    EXPECT_EQ(time, wantTime[i]);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(volume, int64_t(5 + i));
  }
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 515, 0}, {0x100, 515, 0}}));
  // A re-subscription asks from the last held time.
  Detail()->ResetCodeDetail(QUOTE_SERVER_NEIPAN);
  TakeSent();
  Answer(QUOTE_SERVER_NEIPAN, 518, id, Body515(kShare, {}));
  EXPECT_EQ(TakeNotices(), (std::vector<Notice>{{0x100, 515, 0}}));
}

TEST_F(CodeDetailTest, ReconnectionAsksForTheCodesOfThatLinkAgain) {
  Detail()->RequestCodeDetails(0x100, kRebar, 0);
  Detail()->RequestCodeDetails(0x200, kShare, 0);
  TakeSent();
  Detail()->ResetCodeDetail(QUOTE_SERVER_DERURIR);
  const auto s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].packetType, 8544);
  EXPECT_EQ(s[0].U8(14), 1);
}

TEST_F(CodeDetailTest, HostileTickAnswersChangeNothing) {
  Detail()->RequestCodeDetails(0x100, kRebar, 0);
  Detail()->RequestCodeDetails(0x200, kShare, 0);
  const int32_t id = Detail()->CodeRequestId(kRebar);
  const Bytes good = BodyTicks({{113, "rb2405", 20240605, 1, PackTicks(Ticks(20240605, 90000, 20, 100))}}, true);
  Answer(QUOTE_SERVER_DERURIR, 8544, id, good);
  TakeNotices();
  const std::vector<QuoteDealDetail> before = Detail()->GetCurQuoteDetail(kRebar, 0);

  const Bytes undecodable = BodyTicks({{113, "rb2405", 20240605, 21, PackTicks(Ticks(20240605, 90020, 5, 100))},
                                       {113, "rb2405", 20240605, 26, Bytes(7, 0xEE)}},
                                      true);
  struct Case {
    const char* name;
    int server, type;
    Bytes body;
  } cases[] = {
      {"8544 short", QUOTE_SERVER_DERURIR, 8544, Bytes(good.begin(), good.end() - 1)},
      {"8544 count past the end", QUOTE_SERVER_DERURIR, 8544, [&] { Bytes b = good; b[0] = 9; return b; }()},
      {"8544 negative length", QUOTE_SERVER_DERURIR, 8544, [&] { Bytes b = good; b[29] = 0xFF; b[30] = 0xFF; b[31] = 0xFF; b[32] = 0xFF; return b; }()},
      {"8544 second record does not decode", QUOTE_SERVER_DERURIR, 8544, undecodable},
      {"8115 read as 8544 layout", QUOTE_SERVER_DERURIR, 8115, good},
      {"515 count past the end", QUOTE_SERVER_NEIPAN, 515, [] { Bytes b = Body515(kShare, {{93000, 1, 1}}); b[24] = 2; return b; }()},
      {"515 header only", QUOTE_SERVER_NEIPAN, 515, Bytes(20, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.server, c.type, id, c.body);
    EXPECT_TRUE(TakeNotices().empty());
    const auto& now = Detail()->GetCurQuoteDetail(kRebar, 0);
    ASSERT_EQ(now.size(), before.size());
    EXPECT_EQ(std::memcmp(now.data(), before.data(), before.size() * sizeof(QuoteDealDetail)), 0);
  }
  EXPECT_TRUE(Detail()->GetCurQuoteDetail(kShare, 0).empty());
}

TEST_F(CodeDetailTest, SingleCodeRequestsStopThePreviousCode) {
  CRequestCodeDetailNew* n = CRequestCodeDetailNew::GetInstance();
  EXPECT_EQ(n->CurrentCode(), MarketCode(113, "rbm"));
  EXPECT_EQ(n->RequestCodeDetails1(0x100, "600000", 1, 0), 0x100);
  auto s = TakeSent();
  ASSERT_EQ(s.size(), 2u);
  // The start-up code rbm of market 113 is stopped first, on the futures link.
  EXPECT_EQ(s[0].packetType, 8115);
  EXPECT_EQ(s[0].U8(14), 0);
  EXPECT_EQ(s[0].I32(10), 0);
  EXPECT_EQ(s[0].I32(23), 1);
  EXPECT_EQ(s[0].Code(32, 16), "rbm");
  EXPECT_EQ(s[0].serverType, QUOTE_SERVER_DERURIR);
  EXPECT_EQ(s[1].packetType, 518);
  EXPECT_EQ(s[1].U8(38), 1);
  EXPECT_EQ(s[1].I32(10), 0x100);

  n->RequestCodeDetails1(0x100, "600001", 1, 30);
  s = TakeSent();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].packetType, 518);
  EXPECT_EQ(s[0].U8(38), 0) << "the domestic stop";
  EXPECT_EQ(s[1].U8(38), 2);
  EXPECT_EQ(s[1].I32(39), 30);

  EXPECT_EQ(n->RequestCodeDetailsNew(0x200, 1, "rb2405", 113, 1, 20240605093000LL, 250), 0x200);
  s = TakeSent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].packetType, 8544);
  EXPECT_GE(s[0].I32(10), 3001);
  EXPECT_EQ(s[0].I32(23), 0x200);
  EXPECT_EQ(s[0].tag, 0x200);
  EXPECT_EQ(n->RequestCodeDetailsNew(0x200, 1, nullptr, 113, 1, 0, 250), 0);
}

}  // namespace

namespace {

// A window subscriber: the notice arrives as a posted 1341 on this (the UI) thread.
class NoticeWindow : public CMessageTarget {
 public:
  NoticeWindow() { pf::CreateTargetWindow(this); }
  ~NoticeWindow() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QUOTE_NOTIFY) got.push_back({0, static_cast<unsigned>(wParam), static_cast<long>(lParam)});
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  std::vector<Notice> got;
};

TEST_F(CodeDetailTest, WindowSubscribersGetTheirNoticeAsAPostedMessage) {
  NoticeWindow w;
  const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(w.m_hWnd));
  Detail()->RequestCodeDetails(id, kRebar, 0);
  Answer(QUOTE_SERVER_DERURIR, 8544, Detail()->CodeRequestId(kRebar),
         BodyTicks({{113, "rb2405", 20240605, 1, PackTicks(Ticks(20240605, 90000, 2, 100))}}, true));
  EXPECT_TRUE(w.got.empty()) << "posted, not sent";
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(w.got, (std::vector<Notice>{{0, 8544, 0}}));
  EXPECT_TRUE(TakeNotices().empty()) << "a window is not a container";
}

}  // namespace
