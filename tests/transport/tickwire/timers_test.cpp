// Heartbeats and request time-outs, on a clock the tests move by hand.
#include "TickwireFixture.h"
#include "ManualClockTest.h"

using qpeer::Framing;
using qpeer::QuoteServer;

namespace {

pf::ManualClock& g_clock = TestClock();
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new ManualClockEnvironment);

class TimersTest : public TickwireTest {};

TEST_F(TimersTest, MissedHeartbeatsCloseOnceAndTheNextLinkStartsAtZero) {
  QuoteServer server(Framing::Header17);
  server.OnRequest([](qpeer::Session&, const qpeer::Request&) {});  // heartbeats go unanswered
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  for (size_t i = 1; i <= 4; ++i) {
    g_clock.Advance(10000);
    ASSERT_TRUE(server.WaitRequests(i));
    EXPECT_EQ(server.Requests().back().packId, 753);
  }
  EXPECT_EQ(server.Requests()[0].raw, qpeer::Request14(753, 0, 0));
  ASSERT_TRUE(AdvanceUntil(10000, [&] { return owner->Errors(kQuoteConnectionLost) == 1; }, 5));
  EXPECT_EQ(server.Requests().size(), 4u);

  // A new link whose heartbeats are answered stays up through many ticks.
  server.OnRequest([&](qpeer::Session& s, const qpeer::Request& r) { server.DefaultAnswer(s, r); });
  ConnectAndWait(L"127.0.0.1", server.Port(), 4);
  for (size_t i = 1; i <= 6; ++i) {
    g_clock.Advance(10000);
    ASSERT_TRUE(WaitData(i));
    EXPECT_EQ(owner->Data().back().packId, 753);
  }
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 1u);
}

TEST_F(TimersTest, UnansweredEnvelopeRequestTimesOut) {
  QuoteServer server(Framing::Envelope);
  server.OnRequest([](qpeer::Session&, const qpeer::Request&) {});
  ConnectAndWait(L"127.0.0.1", server.Port(), 2);
  trans->Send("q", 1, 9, 90, 2);
  ASSERT_TRUE(server.WaitRequests(1));
  ASSERT_TRUE(AdvanceUntil(3000, [&] { return owner->Errors(kQuoteResponseTimeout) == 1; }, 60));
  const Answer* e = owner->Last(WM_QUOTE_TRANS_ERROR);
  EXPECT_EQ(e->text, L"recv response pkg timeout");
  EXPECT_EQ(e->packId, 9);
  EXPECT_EQ(e->reserveVal, 90);
  ASSERT_TRUE(WaitError(kQuoteConnectionLost));
  PumpPending();
  EXPECT_EQ(owner->Errors(kQuoteResponseTimeout), 1u);
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 1u);
}

TEST_F(TimersTest, IdleChannelOneSendsHeartbeatAndDropsItsAnswer) {
  QuoteServer server(Framing::Envelope);
  ConnectAndWait(L"127.0.0.1", server.Port(), 1);
  g_clock.Advance(60000);
  ASSERT_TRUE(server.WaitRequests(1));
  EXPECT_EQ(server.Requests()[0].packId, 5061);
  EXPECT_EQ(server.Requests()[0].body, std::string("\x01\x00\x00\x00", 4));
  trans->Send("after", 5, 20, 200, 1);
  ASSERT_TRUE(WaitData(1));
  EXPECT_EQ(owner->Data()[0].packId, 20);
  EXPECT_EQ(owner->Data()[0].reserveVal, 200);
}

}  // namespace
