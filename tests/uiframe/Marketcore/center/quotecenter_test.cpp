#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <fstream>
#include <vector>

#include "CenterFixture.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/TradeCoperation.h"
#include "win/clock.h"
#include "win/message.h"
#include "win/profile.h"
#include "win/window.h"

namespace {

using ctest::CenterTest;

pf::ManualClock& Clock() {
  static pf::ManualClock clock(5000000);
  return clock;
}

class ClockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { pf::SetClock(&Clock()); }
  void TearDown() override { pf::SetClock(nullptr); }
};
const auto* const kClock = ::testing::AddGlobalTestEnvironment(new ClockEnvironment);

// A plain window that records what is posted to it.
class Sink : public CMessageTarget {
 public:
  Sink() { pf::CreateTargetWindow(this); }
  ~Sink() override {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= 700 && message < 20000) got.push_back({message, wParam, lParam});
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  struct Msg {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Msg> got;
};

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

TEST(QuoteCenterIds, CounterStartsAbove1024AndWraps) {
  QuoteCenter::SetReqIDCounter(0);
  EXPECT_EQ(QuoteCenter::GenReqID(), 1025u);
  EXPECT_EQ(QuoteCenter::GenReqID(), 1026u);
  QuoteCenter::SetReqIDCounter(4294967294u);
  EXPECT_EQ(QuoteCenter::GenReqID(), 4294967295u);
  EXPECT_EQ(QuoteCenter::GenReqID(), 0u);
  EXPECT_EQ(QuoteCenter::GenReqID(), 1025u);
}

TEST_F(CenterTest, HiddenWindowAndQuoteModuleHooks) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  ASSERT_NE(c->GetHWnd(), nullptr);
  EXPECT_TRUE(IsWindow(c->GetHWnd()));
  QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  ASSERT_TRUE(h.quoteCenterWindow && h.genReqID && h.quoteRecvProc && h.setZdxVersion);
  EXPECT_EQ(h.quoteCenterWindow(), c->GetHWnd());
  // 8535 of kinds 8 and 11 fill their slots; the connect answer writes kind 5's or the futures slot.
  h.setZdxVersion(11, 511);
  EXPECT_EQ(c->GetZdxVersion(QUOTE_SERVER_DERURIR_LEVEL2), 511);
  EXPECT_EQ(c->GetZdxVersion(QUOTE_SERVER_DERURIR), 0);
  c->SetZdxVersionFromConnect(11, 509);
  EXPECT_EQ(c->GetZdxVersion(QUOTE_SERVER_DERURIR), 509);
  c->SetZdxVersionFromConnect(5, 300);
  EXPECT_EQ(c->GetZdxVersion(QUOTE_SERVER_MDS), 300);
  EXPECT_EQ(c->GetZdxVersion(QUOTE_SERVER_HISTORY), 0);
  HWND w = c->GetHWnd();
  QuoteCenter::ReleaseInstance();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(h.quoteRecvProc);
}

TEST_F(CenterTest, TradeStartupMakesAndReleasesTheCenter) {
  GetTradeStartupHooks() = {};
  InstallQuoteCenterStartup();
  TradeStartupHooks& t = GetTradeStartupHooks();
  ASSERT_TRUE(t.createQuoteCenter && t.createMarketInfo);
  EXPECT_TRUE(t.createQuoteCenter());
  EXPECT_TRUE(t.createMarketInfo());
  EXPECT_TRUE(QuoteCenter::IsInstanced());
  for (const auto& release : t.releaseOthers) release();
  EXPECT_FALSE(QuoteCenter::IsInstanced());
  EXPECT_FALSE(MarketInfoV2::IsInstanced());
  GetTradeStartupHooks() = {};
}

TEST_F(CenterTest, ServerClockAdvancesFromTheTickCount) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  EXPECT_FALSE(c->IsTimeUdated());
  EXPECT_GT(c->GetServerDate(), 20000000);
  c->SetServerDataTime(20240105, 93000);
  Clock().Advance(61500);
  int date = 0, time = 0;
  c->GetServerDateTime(date, time);
  EXPECT_EQ(date, 20240105);
  EXPECT_EQ(time, 93101);
  EXPECT_TRUE(c->IsTimeUdated());
  // Past midnight the date of the clock moves on; the stored date does not.
  c->SetServerDataTime(20240105, 235959);
  Clock().Advance(2000);
  c->GetServerDateTime(date, time);
  EXPECT_EQ(date, 20240106);
  EXPECT_EQ(c->GetServerDate(), 20240105);
}

TEST_F(CenterTest, DispatchOfTheServerTimeAndUnknownPackets) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  c->SetServerDataTime(20240101, 100000);
  QuoteRecvPacket p{};
  p.packetType = 8002;
  p.count = 1;
  EXPECT_EQ(c->QuoteRecvProc(0, reinterpret_cast<intptr_t>(&p)), 0);  // no data: unchanged
  EXPECT_EQ(c->GetServerDate(), 20240101);
  unsigned char body[8];
  for (int i = 0; i < 4; ++i) body[i] = static_cast<unsigned char>(20240105u >> (8 * i));
  for (int i = 0; i < 4; ++i) body[4 + i] = static_cast<unsigned char>(93000u >> (8 * i));
  p.body = reinterpret_cast<const char*>(body);
  p.bodyLength = 7;  // short: dropped
  c->QuoteRecvProc(0, reinterpret_cast<intptr_t>(&p));
  EXPECT_EQ(c->GetServerDate(), 20240101);
  p.bodyLength = 8;
  c->QuoteRecvProc(0, reinterpret_cast<intptr_t>(&p));
  EXPECT_EQ(c->GetServerDate(), 20240105);
  EXPECT_EQ(c->GetServerTime(), 93000);
  p.packetType = 9999;
  EXPECT_EQ(c->QuoteRecvProc(0, reinterpret_cast<intptr_t>(&p)), 0);
  EXPECT_EQ(c->QuoteRecvProc(0, 0), 0);
  EXPECT_EQ(c->QuoteRecvErrProc(0, 0), 0);
}

// An 8130 answer: count, then per market {market, trade date, variety count, per variety {number, period
// count, per period {start yymmddHHMM, end yymmddHHMM}}}.
std::string TradeDates(uint32_t count, uint8_t market, uint32_t date) {
  std::string b;
  const auto put = [&b](uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(count, 4);
  put(market, 1);
  put(date, 4);
  put(1, 2);
  put(5, 1);
  put(1, 1);
  put(2401042100u, 4);
  put(2401050230u, 4);
  return b;
}

TEST_F(CenterTest, TradeDateAnswersFillTheMarketInformationAndTruncatedOnesChangeNothing) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  QuoteRecvPacket p{};
  p.serverType = QUOTE_SERVER_DERURIR;
  p.packetType = 8130;
  p.count = 1;
  const std::string good = TradeDates(1, 113, 20240105);
  p.body = good.data();
  p.bodyLength = static_cast<int32_t>(good.size());
  c->Dispatch(p);
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  EXPECT_EQ(info->GetMarketTradeDate(113), 20240105u);
  MarketPeriodInfo periods;
  ASSERT_EQ(info->GetMarketPeriod(periods, 113, L"5"), 1);
  EXPECT_EQ(periods.totalMinutes, 330);
  // Two markets announced, one present: the whole answer is dropped.
  const std::string cut = TradeDates(2, 114, 20240108);
  p.body = cut.data();
  p.bodyLength = static_cast<int32_t>(cut.size());
  c->Dispatch(p);
  EXPECT_EQ(info->GetMarketTradeDate(114), 0u);
  EXPECT_EQ(info->GetMarketTradeDate(113), 20240105u);
}

TEST_F(CenterTest, DeliveryToWindowsContainersAndBroadcasts) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  Sink live;
  Sink view;
  std::vector<std::pair<long, int>> exdata;
  std::vector<unsigned> broadcasts;
  // Without a main view: containers and broadcasts cannot be reached.
  GetQuoteCenterNeighbours().mainViewWindow = [] { return HWND{}; };
  EXPECT_EQ(c->PostMsgToWndOrContainer(0x1200, WM_QUOTE_NOTIFY, 720, 1), 0);
  EXPECT_EQ(c->PostBroadcastCommand(33, 1), 0);
  GetQuoteCenterNeighbours().mainViewWindow = [&] { return view.m_hWnd; };
  GetQuoteCenterNeighbours().postExDataMessage = [&](HWND v, long id, int msg, unsigned, long) {
    EXPECT_EQ(v, view.m_hWnd);
    exdata.push_back({id, msg});
    return 1;
  };
  GetQuoteCenterNeighbours().postViewBroadcast = [&](HWND, unsigned command, long) {
    broadcasts.push_back(command);
    return 1;
  };
  const long liveId = static_cast<long>(reinterpret_cast<intptr_t>(live.m_hWnd));
  EXPECT_EQ(c->PostMsgToWndOrContainer(liveId, WM_QUOTE_NOTIFY, 720, 1), 1);
  EXPECT_EQ(c->PostMsgToWndOrContainer(0x1200, WM_QUOTE_NOTIFY, 720, 1), 1);
  EXPECT_EQ(c->PostBroadcastCommand(33, 1), 1);
  // Kind-4 market 8 posts 737, another kind-4 market 812, everything else 8111.
  c->PostQuoteRecordMsgToWndOrContainer("IF2401", 8, liveId);
  c->PostQuoteRecordMsgToWndOrContainer("600000", 1, liveId);
  c->PostQuoteRecordMsgToWndOrContainer("rb2405", 113, liveId);
  Pump();
  ASSERT_EQ(live.got.size(), 4u);
  EXPECT_EQ(live.got[0].message, WM_QUOTE_NOTIFY);
  EXPECT_EQ(live.got[0].wParam, 720u);
  EXPECT_EQ(live.got[1].message, 737u);
  EXPECT_EQ(live.got[2].message, 812u);
  EXPECT_EQ(live.got[3].message, 8111u);
  EXPECT_EQ(live.got[3].wParam, 0u);
  ASSERT_EQ(exdata.size(), 1u);
  EXPECT_EQ(exdata[0].first, 0x1200);
  EXPECT_EQ(broadcasts, std::vector<unsigned>{33});
}

TEST_F(CenterTest, HotContractArrivalsReachEachRequesterOnce) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  Sink a;
  std::vector<long> containers;
  GetQuoteCenterNeighbours().mainViewWindow = [&] { return a.m_hWnd; };
  GetQuoteCenterNeighbours().postExDataMessage = [&](HWND, long id, int msg, unsigned, long) {
    EXPECT_EQ(msg, static_cast<int>(WM_HOT_CONTRACT_QUOTE));
    containers.push_back(id);
    return 1;
  };
  GetQuoteCenterNeighbours().postViewBroadcast = [](HWND, unsigned, long) { return 1; };
  c->RequestHotContractQuote(0x3300, {MarketCode(113, "rb2405"), MarketCode(113, "cu2405")}, 1);
  c->RequestHotContractQuote(0x3400, {MarketCode(113, "cu2405")}, 1);
  c->PostHotContractQuoteRecv({MarketCode(113, "rb2405"), MarketCode(113, "cu2405"), MarketCode(114, "m2405")});
  EXPECT_EQ(containers, (std::vector<long>{0x3300, 0x3400}));
  EXPECT_EQ(c->HotContractRegistrations().count(MarketCode(114, "m2405")), 0u);
}

TEST_F(CenterTest, SharedSubscriptionsKeepTheirRequesters) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  Sink view;
  Sink second;
  std::vector<unsigned> broadcasts;
  GetQuoteCenterNeighbours().mainViewWindow = [&] { return view.m_hWnd; };
  GetQuoteCenterNeighbours().postViewBroadcast = [&](HWND, unsigned command, long) {
    broadcasts.push_back(command);
    return 1;
  };
  const std::vector<MarketCode> codes = {MarketCode(113, "rb2405"), MarketCode(140, "m2405")};
  EXPECT_NE(c->RequestDIYOwnChoiceQuote(0x5100, codes, 1), 0u);
  EXPECT_TRUE(broadcasts.empty());  // new codes: the subscription is sent
  EXPECT_NE(c->RequestDIYOwnChoiceQuote(0x5200, codes, 1), 0u);
  EXPECT_EQ(broadcasts, std::vector<unsigned>{88});  // all known: the held data is announced
  EXPECT_EQ(c->DiyRegistrations().at(codes[0]), (std::vector<int32_t>{0x5100, 0x5200}));
  c->RequestDIYOwnChoiceQuote(0x5100, codes, 0);
  EXPECT_EQ(c->DiyRegistrations().size(), 2u);
  EXPECT_EQ(c->RequestDIYOwnChoiceQuote(0x5200, codes, 0), 0u);
  EXPECT_TRUE(c->DiyRegistrations().empty());

  // Heat maps: a second requester is told at once that data is held.
  QuoteCenter::HeatmapRequesters(0).clear();
  const int first = 0x7700;
  const int secondId = static_cast<int>(reinterpret_cast<intptr_t>(second.m_hWnd));
  c->RequestHeatmapIndustry(first, false);
  c->RequestHeatmapIndustry(secondId, false);
  Pump();
  ASSERT_EQ(second.got.size(), 1u);
  EXPECT_EQ(second.got[0].message, WM_QUOTE_NOTIFY);
  EXPECT_EQ(second.got[0].wParam, 8110u);
  EXPECT_EQ(second.got[0].lParam, 5376);
  c->StopRequestHeatmapIndustry(first);
  c->StopRequestHeatmapIndustry(0x1234);  // never registered: nothing changes
  EXPECT_EQ(QuoteCenter::HeatmapRequesters(0), std::set<int32_t>{secondId});
  c->StopRequestHeatmapIndustry(secondId);
  EXPECT_TRUE(QuoteCenter::HeatmapRequesters(0).empty());
}

TEST_F(CenterTest, LogonStateAndCallAuctionSetting) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  EXPECT_FALSE(c->IsServerLogon(8));
  c->SetServerLogonStatus(8, true);
  EXPECT_TRUE(c->IsServerLogon(8));
  c->SetServerLogonStatus(8, false);
  EXPECT_FALSE(c->IsServerLogon(8));

  const auto ini = tree_.root() / "userroot/data/config/Jihejingjia.ini";
  EXPECT_EQ(c->GetJhjjType(), JHJJ_AUTO);  // missing file
  std::vector<std::wstring> events;
  GetQuoteCenterNeighbours().recordEvent = [&](int event, const std::wstring& text) {
    EXPECT_EQ(event, 204);
    events.push_back(text);
  };
  c->SetJhjjType(JHJJ_HIDE);
  EXPECT_EQ(events, std::vector<std::wstring>{L"hq.jingjia.status.close"});
  QuoteCenter::ReleaseInstance();
  EXPECT_EQ(QuoteCenter::GetInstance()->GetJhjjType(), JHJJ_HIDE);
  QuoteCenter::GetInstance()->SetJhjjType(static_cast<JhjjType>(4));
  EXPECT_EQ(QuoteCenter::GetInstance()->GetJhjjType(), 4);
  QuoteCenter::ReleaseInstance();
  WritePrivateProfileStringW(L"config", L"type", L"Show", ini.wstring().c_str());
  EXPECT_EQ(QuoteCenter::GetInstance()->GetJhjjType(), JHJJ_SHOW);
  QuoteCenter::ReleaseInstance();
  WritePrivateProfileStringW(L"config", L"type", L"none", ini.wstring().c_str());
  EXPECT_EQ(QuoteCenter::GetInstance()->GetJhjjType(), JHJJ_AUTO);
  wchar_t check[8] = {};
  GetPrivateProfileStringW(L"Check", L"pathCheck", L"", check, 8, ini.wstring().c_str());
  EXPECT_STREQ(check, L"1");
}

TEST_F(CenterTest, ClickSelectionKeepsTheClickedCode) {
  QuoteCenter* c = QuoteCenter::GetInstance();
  GetQuoteCenterNeighbours().convertMainContinuousToMainContract = [](const MarketCode& in, MarketCode& out) {
    if (in.code != "rb888") return false;
    out = MarketCode(in.market, "rb2405");
    return true;
  };
  DERURIR::VZSelectParam p;
  p.code = L"rb888";
  p.market = 113;
  p.value3 = 7;
  c->SetClickActionSelectedCode(p);
  EXPECT_EQ(c->GetClickActionSelectedCode().code, L"rb2405");
  EXPECT_EQ(c->GetClickActionSelectedCode().value3, 7);
  EXPECT_EQ(c->GetClickActionTradeNoCode(), L"rb888");
}

}  // namespace
