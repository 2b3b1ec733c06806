// Heartbeats and time-outs of the trade transport, on a clock the tests move by hand.
#include "DealwireFixture.h"
#include "ManualClockTest.h"

using tpeer::ClientPack;
using tpeer::TradeServer;
using tpeer::TradeSession;

namespace {

pf::ManualClock& g_clock = TestClock();
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new ManualClockEnvironment);

class TimersTest : public DealwireTest {
 protected:
  // One heartbeat period. A period that passed before the engine armed its timer (it arms it as the
  // link comes up, on its own thread) needs a little more time; small steps never reach a second tick.
  static bool NextHeartbeat(TradeServer& server, size_t n) {
    g_clock.Advance(6000);
    for (int i = 0; i < 8; ++i) {
      if (server.WaitPacksOfType(15, n, 2000)) return true;
      g_clock.Advance(1000);
    }
    return server.WaitPacksOfType(15, n, 30000);
  }
};

TEST_F(TimersTest, HeartbeatsKeepTheLinkAndFiveUnansweredCloseIt) {
  TradeServer server;
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  for (size_t i = 1; i <= 6; ++i) ASSERT_TRUE(NextHeartbeat(server, i)) << "heartbeat " << i;
  for (const auto& p : server.Packs()) {
    if (p.type == 15) {
      EXPECT_EQ(p.raw, tpeer::Heartbeat(0));
    }
  }
  PumpPending();
  EXPECT_EQ(owner->Errors(SERVER_EXCEPTION_ERROR_TYPE), 0u);

  server.SetAnswerHeartbeats(false);
  for (size_t i = 7; i <= 10; ++i)  // four missing answers are tolerated
    ASSERT_TRUE(NextHeartbeat(server, i)) << "heartbeat " << i;
  PumpPending();
  EXPECT_EQ(owner->Errors(SERVER_EXCEPTION_ERROR_TYPE), 0u);
  ASSERT_TRUE(AdvanceUntil(6000, [&] { return owner->Errors(SERVER_EXCEPTION_ERROR_TYPE) == 1; }, 5));
  EXPECT_EQ(owner->Last(WM_TRADE_TRANS_ERROR)->text, L"timeout in sending heartpack");
}

TEST_F(TimersTest, HeartbeatBeforeTheLoginAnswerLeavesTheLoginRequestAwaited) {
  // Both the first request and every heartbeat use pack id 0: the server answers the heartbeat first.
  TradeServer server;
  std::atomic<bool> loginSeen{false};
  std::shared_ptr<TradeSession> session;
  server.OnRawPack([&](TradeSession& s, const ClientPack& p) {
    if (p.type == 1) {
      loginSeen = true;
      return true;  // held back
    }
    if (p.type == 15 && loginSeen) {
      s.Send(tpeer::Heartbeat(0) + tpeer::ServerBusiness(1, 0, "login answer", *s.Key()));
      return true;
    }
    return false;
  });
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  ASSERT_TRUE(Send("800001", "login", 10001, 0));
  ASSERT_TRUE(PollUntil([&] { return loginSeen.load(); }));
  ASSERT_TRUE(AdvanceUntil(6000, [&] { return owner->Count(WM_TRADE_TRANS_DATA) == 1; }, 5));
  EXPECT_EQ(owner->Last(WM_TRADE_TRANS_DATA)->data, "login answer");
  EXPECT_EQ(owner->Last(WM_TRADE_TRANS_DATA)->requestId, 0);
  PumpPending();
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_ERROR), 0u);
}

TEST_F(TimersTest, UnansweredKeyExchangeFailsAfterThirtySeconds) {
  TradeServer server;
  server.SetAnswerPublicKey(false);
  trans->ConnectTradeServer("800001", owner->m_hWnd, L"127.0.0.1", server.Port(), nullptr, 12);
  ASSERT_TRUE(server.WaitPacksOfType(96, 1));
  // Let the engine's request timer start before the clock moves.
  ASSERT_TRUE(PollUntil([&] { return server.Packs().size() == 1; }));
  PumpPending();
  g_clock.Advance(27000);
  PumpPending();
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_ERROR), 0u);
  ASSERT_TRUE(AdvanceUntil(3000, [&] { return owner->Errors(CONNECT_ERROR_TYPE) == 2; }, 10));
  const auto errors = owner->Of(WM_TRADE_TRANS_ERROR);
  EXPECT_EQ(errors[0].text, L"wait server public key pack timeout");
  EXPECT_EQ(errors[0].pack, 96);
  EXPECT_EQ(errors[0].requestId, 12);
  EXPECT_EQ(errors[0].stage, kStagePublicKey);
  EXPECT_EQ(errors[1].text, L"connect failed");
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_CONNECTED), 0u);
}

TEST_F(TimersTest, UnansweredRequestsTimeOutAndThreeInARowCloseTheLink) {
  TradeServer server;
  server.OnBusiness([](TradeSession&, int32_t packId, const std::string& body) {
    return packId == 9 ? body : std::string();  // only request 9 is answered
  });
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  ASSERT_TRUE(Send("800001", "a", 30001, 1));
  ASSERT_TRUE(Send("800001", "b", 30002, 2));
  ASSERT_TRUE(server.WaitPacksOfType(1, 2));
  ASSERT_TRUE(AdvanceUntil(3000, [&] { return owner->Errors(RECV_PACK_TIMEOUT_ERROR_TYPE) == 2; }, 30));
  const Record* e = owner->Last(WM_TRADE_TRANS_ERROR);
  EXPECT_EQ(e->text, L"recv response pkg timeout");
  EXPECT_EQ(e->pack, 30002);
  EXPECT_EQ(e->requestId, 2);
  // A matched answer resets the count: two more time-outs leave the link up.
  ASSERT_TRUE(Send("800001", "answered", 30003, 9));
  ASSERT_TRUE(WaitData(1));
  ASSERT_TRUE(Send("800001", "c", 30001, 3));
  ASSERT_TRUE(Send("800001", "d", 30001, 4));
  ASSERT_TRUE(server.WaitPacksOfType(1, 5));
  ASSERT_TRUE(AdvanceUntil(3000, [&] { return owner->Errors(RECV_PACK_TIMEOUT_ERROR_TYPE) == 4; }, 30));
  PumpPending();
  EXPECT_EQ(owner->Errors(SERVER_EXCEPTION_ERROR_TYPE), 0u);
  // The third in a row closes it.
  ASSERT_TRUE(Send("800001", "e", 30001, 5));
  ASSERT_TRUE(server.WaitPacksOfType(1, 6));
  ASSERT_TRUE(AdvanceUntil(3000, [&] { return owner->Errors(SERVER_EXCEPTION_ERROR_TYPE) == 1; }, 30));
  EXPECT_EQ(owner->Errors(RECV_PACK_TIMEOUT_ERROR_TYPE), 5u);
}

TEST_F(TimersTest, UnansweredSpeedTestEndsWithAnErrorAfterTwelveSeconds) {
  TradeServer server;
  server.SetAnswerHeartbeats(false);
  trans->TestServerSpeed(owner->m_hWnd, L"127.0.0.1", server.Port(), nullptr, 3);
  ASSERT_TRUE(server.WaitPacksOfType(15, 1));
  ASSERT_TRUE(AdvanceUntil(3000, [&] { return owner->Errors(SERVER_EXCEPTION_ERROR_TYPE) == 1; }, 10));
  const Record* e = owner->Last(WM_TRADE_TRANS_ERROR);
  EXPECT_EQ(e->text, L"test server speed exception 0");
  EXPECT_EQ(e->requestId, 3);
  PumpPending();
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_SPEED), 0u);
}

}  // namespace
