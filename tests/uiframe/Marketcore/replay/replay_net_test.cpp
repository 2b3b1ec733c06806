// The replay download service against the loopback HTTP peer: the address it asks for, the completion
// message in each outcome, the day handed to the player, and the capped downloader pool.
#include <optional>

#include "Marketcore/ServiceHooks.h"
#include "ReplayFixture.h"
#include "http/HttpFixture.h"
#include "win/window.h"

using namespace replaytest;

namespace {

constexpr int32_t D = 20230105;
const MarketCode kRb(113, "rb2305");

struct Notice {
  long target;
  unsigned message;
  unsigned wParam;
  long lParam;
};

Day SmallDay() {
  Day d;
  d.dataTime = 20230105150000ull;
  d.periods = {{D, 900, D, 1015}, {D, 1030, D, 1130}};
  d.snaps = {At(D, 90010).Set(7, Packed(3)).Set(6, 100), At(D, 90020).Set(7, Packed(5)).Set(6, 101)};
  return d;
}

std::vector<Notice> g_windowNotices;

LRESULT RecordingProc(HWND wnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_MARKET_REPLAY_NOTIFY)
    g_windowNotices.push_back({static_cast<long>(reinterpret_cast<intptr_t>(wnd)), message, static_cast<unsigned>(w),
                               static_cast<long>(l)});
  return DefWindowProc(wnd, message, w, l);
}

HWND MakeRequesterWindow() {
  static const ATOM atom = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = L"ReplayRequesterTest";
    return RegisterClass(&wc);
  }();
  (void)atom;
  return CreateWindowEx(0, L"ReplayRequesterTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

}  // namespace

class ReplayNet : public ReplayTest {
 protected:
  static void SetUpTestSuite() {
    ReplayTest::SetUpTestSuite();
    peer_ = new peers::HttpPeer();
    ASSERT_TRUE(peer_->Start());
  }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }

  ReplayNet() {
    // The downloads run on real time; only the player's clock is manual.
    pf::SetClock(nullptr);
    base_ = mctest::Wide(peer_->Url("/replay/"));
    GetMarketcoreHooks().getHttpServerByIdx = [this](int type, int index) {
      return type == 58 && index == 0 ? base_ : std::wstring();
    };
    GetReplayNetNeighbours().postMsgToWndOrContainer = [this](long target, unsigned message, unsigned w, long l) {
      notices_.push_back({target, message, w, l});
    };
    GetReplayNetNeighbours().isConnectedToInternet = [this] { return online_; };
    SetServerTime(20230106, 101112);
  }
  ~ReplayNet() override { GetMarketcoreHooks().getHttpServerByIdx = nullptr; }

  void AwaitNotices(size_t count) {
    mctest::PumpUntil([&] { return notices_.size() >= count; });
  }
  void Script(const std::string& file, const std::string& body, int status = 200) {
    peers::ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = "application/octet-stream";
    peer_->Script("/replay/" + file, answer);
  }

  static inline peers::HttpPeer* peer_ = nullptr;
  std::wstring base_;
  std::vector<Notice> notices_;
  bool online_ = true;
};

TEST_F(ReplayNet, AddressIsTheServiceBaseThenDateThenEncodedFileName) {
  MarketReplayNet* net = MarketReplayNet::GetInstance();
  base_ = L"https://replay.example/free/book_detail/1/";
  EXPECT_EQ(net->BuildRequestUrl(MarketCode(220, "IF2303"), 20230301),
            L"https://replay.example/free/book_detail/1/20230301/IF2303_220.dat");
  // The code goes into the path percent-encoded, so it cannot change the path or add a query.
  EXPECT_EQ(net->BuildRequestUrl(MarketCode(113, "a b/../?x#"), 20230301),
            L"https://replay.example/free/book_detail/1/20230301/a%20b%2F..%2F%3Fx%23_113.dat");
  base_.clear();
  EXPECT_EQ(net->BuildRequestUrl(kRb, 20230105), GetReplaySettings().defaultBaseAddress + L"20230105/rb2305_113.dat");
  EXPECT_EQ(net->RequestGetMarketReplayFile(7, MarketCode(113, ""), D), 0);
}

TEST_F(ReplayNet, AnArrivedDayGoesToThePlayerAndTheRequesterHears) {
  Script("20230105/rb2305_113.dat", EncodeBody(SmallDay()));
  MarketReplayNet* net = MarketReplayNet::GetInstance();
  const int id = net->RequestGetMarketReplayFile(77, kRb, D);
  EXPECT_GE(id, 1024);
  AwaitNotices(1);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].target, 77);
  EXPECT_EQ(notices_[0].message, WM_MARKET_REPLAY_NOTIFY);
  EXPECT_EQ(notices_[0].wParam, 0u);
  EXPECT_EQ(notices_[0].lParam, 1);
  MarketReplayMgr* player = MarketReplayMgr::GetInstance();
  EXPECT_EQ(player->GetCodeAndDate2ReplayDetail(kRb, D).size(), 2u);
  EXPECT_EQ(player->GetReplayDatePeriod(kRb, D).size(), 2u);
  int date = 0, time = 0;
  ASSERT_TRUE(player->GetCodeAndDateRequestDateTime(kRb, D, date, time));
  EXPECT_EQ(date, 20230106);
  EXPECT_EQ(net->PendingCount(), 0u);
  EXPECT_EQ(net->IdleCount(), 1u);
  EXPECT_EQ(net->BusyCount(), 0u);
  // The idle downloader serves the next request, and ids keep counting.
  const int again = net->RequestGetMarketReplayFile(77, kRb, D);
  EXPECT_EQ(again, id + 1);
  EXPECT_EQ(net->IdleCount(), 0u);
  EXPECT_EQ(net->BusyCount(), 1u);
  AwaitNotices(2);
  EXPECT_EQ(net->IdleCount(), 1u);
}

TEST_F(ReplayNet, EachOutcomeHasItsNotice) {
  Day empty = SmallDay();
  empty.snaps.clear();
  Script("20230105/empty_113.dat", EncodeHeader(empty, 0, 0));
  Day bad = SmallDay();
  bad.snaps.insert(bad.snaps.begin(), At(D, 90000).Remove(5, true));
  Script("20230105/bad_113.dat", EncodeBody(bad));
  Script("20230105/gone_113.dat", "", 404);
  struct Case {
    const char* code;
    bool online;
    unsigned wParam;
    long lParam;
  } cases[] = {
      {"empty", true, 1, 0},   // a header without records arrived
      {"bad", true, 1, 0},     // the first record is broken: nothing came through
      {"gone", true, 1, 0},    // the transfer failed, online
      {"gone", false, 0, 0},   // the transfer failed, offline
  };
  for (const Case& c : cases) {
    online_ = c.online;
    notices_.clear();
    ASSERT_NE(MarketReplayNet::GetInstance()->RequestGetMarketReplayFile(5, MarketCode(113, c.code), D), 0);
    AwaitNotices(1);
    EXPECT_EQ(notices_[0].wParam, c.wParam) << c.code << c.online;
    EXPECT_EQ(notices_[0].lParam, c.lParam) << c.code << c.online;
  }
  // An arrived file is stored even without records; a failed transfer stores nothing.
  EXPECT_EQ(MarketReplayMgr::GetInstance()->GetReplayDatePeriod(MarketCode(113, "empty"), D).size(), 2u);
  EXPECT_TRUE(MarketReplayMgr::GetInstance()->GetReplayDatePeriod(MarketCode(113, "gone"), D).empty());
}

TEST_F(ReplayNet, TwoRequestsForOneDayCompleteTwice) {
  Script("20230105/rb2305_113.dat", EncodeBody(SmallDay()));
  MarketReplayNet* net = MarketReplayNet::GetInstance();
  const int a = net->RequestGetMarketReplayFile(1, kRb, D);
  const int b = net->RequestGetMarketReplayFile(2, kRb, D);
  EXPECT_NE(a, b);
  EXPECT_EQ(net->BusyCount(), 2u);
  AwaitNotices(2);
  EXPECT_EQ(notices_[0].lParam + notices_[1].lParam, 2);
  EXPECT_EQ(notices_[0].target + notices_[1].target, 3);
}

TEST_F(ReplayNet, ARefreshIsStoredButAnsweredNowhere) {
  Script("20230105/rb2305_113.dat", EncodeBody(SmallDay()));
  MarketReplayMgr* player = MarketReplayMgr::GetInstance();
  player->SetQuoteDataKey(113, "rb2305", D);
  player->RefreshData();
  MarketReplayNet* net = MarketReplayNet::GetInstance();
  mctest::PumpUntil([&] { return net->PendingCount() == 0; });
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(player->GetCodeAndDate2ReplayDetail(kRb, D).size(), 2u);
}

TEST_F(ReplayNet, ThePoolIsCappedAndReleasedWithTransfersInFlight) {
  const size_t saved = GetReplaySettings().maxDownloaders;
  GetReplaySettings().maxDownloaders = 2;
  base_ = mctest::Wide(peer_->Url("/drip?ms=20&f="));  // answers that never end
  MarketReplayNet* net = MarketReplayNet::GetInstance();
  EXPECT_NE(net->RequestGetMarketReplayFile(1, kRb, D), 0);
  EXPECT_NE(net->RequestGetMarketReplayFile(2, kRb, D + 1), 0);
  EXPECT_EQ(net->RequestGetMarketReplayFile(3, kRb, D + 2), 0);
  EXPECT_EQ(net->BusyCount(), 2u);
  EXPECT_TRUE(peer_->WaitForRequests("/drip", 2, std::chrono::seconds(60)));
  // Released while both run: their transfers stop, nobody is told, nothing leaks.
  MarketReplayNet::ReleaseInstance();
  mctest::Drain();
  EXPECT_TRUE(notices_.empty());
  GetReplaySettings().maxDownloaders = saved;
}

TEST_F(ReplayNet, WithoutTheTradeSideAWindowStillGetsItsNotice) {
  Script("20230105/rb2305_113.dat", EncodeBody(SmallDay()));
  GetReplayNetNeighbours().postMsgToWndOrContainer = nullptr;
  HWND window = MakeRequesterWindow();
  ASSERT_TRUE(window);
  g_windowNotices.clear();
  const long id = static_cast<long>(reinterpret_cast<intptr_t>(window));
  ASSERT_NE(MarketReplayNet::GetInstance()->RequestGetMarketReplayFile(id, kRb, D), 0);
  mctest::PumpUntil([&] { return !g_windowNotices.empty(); });
  EXPECT_EQ(g_windowNotices[0].target, id);
  EXPECT_EQ(g_windowNotices[0].wParam, 0u);
  EXPECT_EQ(g_windowNotices[0].lParam, 1);
  DestroyWindow(window);
}
