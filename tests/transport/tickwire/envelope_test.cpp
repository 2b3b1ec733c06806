// Channels 1-3 against the loopback server: brace envelopes, containers, pushes, heartbeats and the
// one-request-in-flight flow.
#include "TickwireFixture.h"

using qpeer::Framing;
using qpeer::QuoteServer;

namespace {

class EnvelopeTest : public TickwireTest {};

TEST_F(EnvelopeTest, RequestAnswerCompressedBothWays) {
  QuoteServer server(Framing::Envelope);
  ConnectAndWait(L"127.0.0.1", server.Port(), 1);
  EXPECT_EQ(owner->Last(WM_QUOTE_TRANS_CONNECTED)->channel, 1);
  const std::string small(63, 's'), large(64, 'L');
  trans->Send(small.data(), 63, 7, 70, 1);
  trans->Send(large.data(), 64, 8, 80, 1);
  ASSERT_TRUE(WaitData(2));
  auto d = owner->Data();
  EXPECT_EQ(d[0].packId, 7);
  EXPECT_EQ(d[0].reserveVal, 70);
  EXPECT_EQ(d[0].body, small);
  EXPECT_GE(d[0].elapsed, 0);
  EXPECT_EQ(d[1].reserveVal, 80);
  EXPECT_EQ(d[1].body, large);
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].flags, 0x02);
  EXPECT_EQ(reqs[0].raw.size(), 1u + 6 + 63 + 1);
  EXPECT_EQ(reqs[1].flags, 0x06);
  EXPECT_EQ(reqs[1].body, large);  // the server inflated the item
}

TEST_F(EnvelopeTest, ChannelThreeFlagsAndEmptyRequest) {
  QuoteServer server(Framing::Envelope);
  server.OnRequest([](qpeer::Session&, const qpeer::Request&) {});
  ConnectAndWait(L"127.0.0.1", server.Port(), 3);
  trans->Send(std::string(64, 'x').data(), 64, 9, 0, 3);
  ASSERT_TRUE(server.WaitRequests(1));
  EXPECT_EQ(server.Requests()[0].flags, 0x86);
}

TEST_F(EnvelopeTest, ContainerPushAndSecondAnswerFindsNextRequestQueued) {
  QuoteServer server(Framing::Envelope);
  server.OnRequest([](qpeer::Session& s, const qpeer::Request& r) {
    if (r.packId != 7) return;
    const std::string inner = qpeer::Envelope(300, 0x10, "pushed") + qpeer::Envelope(7, 0, "answer") +
                              qpeer::Envelope(8, 0, "too early");
    s.Send(qpeer::Envelope(5000, 0, inner, true));
  });
  ConnectAndWait(L"127.0.0.1", server.Port(), 1);
  trans->Send("a", 1, 7, 71, 1);
  trans->Send("b", 1, 8, 81, 1);
  ASSERT_TRUE(WaitData(2));
  ASSERT_TRUE(server.WaitRequests(2));  // the second request went out after the first was answered
  PumpPending();
  auto d = owner->Data();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].packId, 300);
  EXPECT_EQ(d[0].reserveVal, 0);
  EXPECT_EQ(d[0].elapsed, 0);
  EXPECT_EQ(d[0].body, "pushed");
  EXPECT_EQ(d[1].packId, 7);
  EXPECT_EQ(d[1].reserveVal, 71);
}

TEST_F(EnvelopeTest, HeartbeatAnswersAndCancelledRequestsPublishNothing) {
  QuoteServer server(Framing::Envelope);
  server.OnRequest([](qpeer::Session& s, const qpeer::Request& r) {
    if (r.packId == 1050) return;
    s.Send(qpeer::Envelope(r.packId, 0, "x"));
  });
  ConnectAndWait(L"127.0.0.1", server.Port(), 3);
  auto s = server.LastSession();
  s->Send(qpeer::Envelope(1050, 0, ""));  // heartbeat answer on channel 3
  // A cancelled request in flight: its answer is consumed, the next one goes out and is published.
  server.OnRequest([](qpeer::Session&, const qpeer::Request&) {});
  QuoteReqPack* first = trans->Send("1", 1, 11, 1, 3);
  ASSERT_TRUE(server.WaitRequests(1));
  trans->Send("2", 1, 12, 2, 3);
  trans->Cancel(first, 3);
  trans->Cancel(reinterpret_cast<QuoteReqPack*>(0x1234), 3);  // held by nobody: ignored
  PumpPending();
  s->Send(qpeer::Envelope(11, 0, "late"));
  ASSERT_TRUE(server.WaitRequests(2));
  s->Send(qpeer::Envelope(12, 0, "second"));
  ASSERT_TRUE(WaitData(1));
  PumpPending();
  auto d = owner->Data();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].packId, 12);
  EXPECT_EQ(d[0].reserveVal, 2);
}

TEST_F(EnvelopeTest, BrokenEnvelopeClosesTheLinkOnce) {
  for (const std::string& bad : {std::string("garbage!"), qpeer::Envelope(5, 0, "abc").replace(10, 1, "X")}) {
    QuoteServer server(Framing::Envelope);
    const size_t before = owner->Errors(kQuoteConnectionLost);
    ConnectAndWait(L"127.0.0.1", server.Port(), 2);
    server.LastSession()->Send(bad);
    ASSERT_TRUE(WaitError(kQuoteConnectionLost, before + 1));
    PumpPending();
    EXPECT_EQ(owner->Errors(kQuoteConnectionLost), before + 1);
  }
}

TEST_F(EnvelopeTest, MalformedContainerKeepsWhatCameBefore) {
  QuoteServer server(Framing::Envelope);
  ConnectAndWait(L"127.0.0.1", server.Port(), 1);
  std::string inner = qpeer::Envelope(301, 0x10, "ok") + qpeer::Envelope(302, 0x10, "cut");
  inner.resize(inner.size() - 2);
  server.LastSession()->Send(qpeer::Envelope(5000, 0, inner) + qpeer::Envelope(303, 0x10, "next"));
  ASSERT_TRUE(WaitData(2));
  auto d = owner->Data();
  EXPECT_EQ(d[0].packId, 301);
  EXPECT_EQ(d[1].packId, 303);
  EXPECT_EQ(owner->Errors(kQuoteConnectionLost), 0u);
}

TEST_F(EnvelopeTest, DisconnectAndReleaseWithChannelsOpen) {
  QuoteServer a(Framing::Envelope), b(Framing::Header17);
  ConnectAndWait(L"127.0.0.1", a.Port(), 1);
  ConnectAndWait(L"127.0.0.1", b.Port(), 5);
  ConnectAndWait(L"127.0.0.1", b.Port(), 13);
  trans->Disconnect(1);
  trans->Disconnect(5);
  EXPECT_EQ(trans->Send("x", 1, 1, 1, 1), nullptr);
  EXPECT_EQ(trans->Send("x", 1, 1, 1, 5), nullptr);
  EXPECT_NE(trans->Send("x", 1, 1, 1, 13), nullptr);
  // TearDown releases with channel 13 open and channel 5 still stopping.
}

}  // namespace
