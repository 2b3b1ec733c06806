// The quote links against scripted quote servers: connecting, logging on, moving down the server list,
// error 17, switch requests, drops and answers of an old connection.
#include "QuoteFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Marketcore/Md5.h"
#include "Marketcore/QuoteOperGetter.h"
#include "tickwire/QuoteTransOper.h"

using qpeer::ScriptedServer;
using qtest::Addr;
using qtest::Clock;

namespace {

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new qtest::ClockEnvironment);

qpeer::Script With(qpeer::Script rules) {
  for (auto& r : qpeer::HeartbeatRules()) rules.push_back(r);
  return rules;
}

// A listener whose accept queue is full: connects to it stay pending.
class HangingListener {
 public:
  HangingListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 0);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 3; ++i) {
      const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers_.push_back(c);
    }
    usleep(50000);
  }
  ~HangingListener() {
    for (int c : fillers_) close(c);
    close(fd_);
  }
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::vector<int> fillers_;
};

class LinksTest : public qtest::QuoteLinkTest {
 protected:
  // One scripted server per link kind that answers every logon.
  void StartAll() {
    quote = std::make_unique<ScriptedServer>(With({{321, {qpeer::Reply(321, "logged on")}}}));
    mds = std::make_unique<ScriptedServer>(
        With({{8001, {qpeer::Reply(8001, qpeer::Body8001(167))}},
              {8130, {qpeer::Reply(8130, qpeer::Body8130({{10, 20241216, {{1, {{2412160900u, 2412161130u}}}}}}))}},
              {8108, {qpeer::Reply(8108, qpeer::Body8108({{10, {{"CL", 20241216, {{0, 0, 900, 1130}}}}}}))}}}));
    fut = std::make_unique<ScriptedServer>(With({{8001, {qpeer::Reply(8001, qpeer::Body8001(513))}}}));
    hist = std::make_unique<ScriptedServer>(With({{1006, {qpeer::Reply(1006, std::string(38, '\x01'))}}}));
    fin = std::make_unique<ScriptedServer>(With({}));
    ext = std::make_unique<ScriptedServer>(With({}));
    dict = std::make_unique<ScriptedServer>(With({{188, {qpeer::Reply(188, "registered")}}}));
    WriteCloud(AllServers());
  }
  std::vector<qpeer::SkeletonServer> AllServers() const {
    return {{1, "Q1", Addr(quote->Port())}, {2, "G1", Addr(mds->Port())},  {3, "H1", Addr(hist->Port())},
            {4, "F1", Addr(fin->Port())},   {5, "M1", Addr(fin->Port())},  {7, "T1", Addr(fin->Port())},
            {8, "D1", Addr(fut->Port())},   {9, "E1", Addr(ext->Port())},  {10, "S1", Addr(dict->Port())}};
  }

  std::unique_ptr<ScriptedServer> quote, mds, fut, hist, fin, ext, dict;
};

TEST_F(LinksTest, EveryLinkConnectsAndLogsOn) {
  StartAll();
  HqModule* hq = Start();
  _USER_PASSPORT_INFO_ user;
  user.uid = "u1001";
  hq->SetUserPassInfo(user);
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] {
    return hq->IsLogin(QUOTE_SERVER_NEIPAN) && hq->IsLogin(QUOTE_SERVER_MDS) && hq->IsLogin(QUOTE_SERVER_DERURIR) &&
           hq->IsOnline(QUOTE_SERVER_HISTORY) && hq->IsOnline(QUOTE_SERVER_STOCKDICT) && !center->dictAnswers.empty() &&
           center->periodUpdates >= 2;
  }));
  // The decoder versions the logon answers announced.
  EXPECT_EQ(center->zdx[QUOTE_SERVER_DERURIR], 513);
  EXPECT_EQ(center->zdx[QUOTE_SERVER_MDS], 167);
  // 8109 went out on link 5 when it connected; on link 8 it is held back until the futures logon.
  EXPECT_EQ(mds->RequestsOf(8109).size(), 1u);
  EXPECT_TRUE(fut->RequestsOf(8109).empty());
  ASSERT_TRUE(hist->WaitRequestOf(1006));
  EXPECT_EQ(hist->RequestsOf(1006)[0].body.size(), 150u);
  EXPECT_TRUE(PumpUntil([&] { return TradeLogText().find("history inner ip ") != std::string::npos; }, 60000));
  // Without a passport token the code dictionary registers as the guest, and got its answer 188.
  EXPECT_EQ(center->dictUser, "guest");
  EXPECT_EQ(center->dictAnswers, std::vector<int>{188});
  // 8130 set the trading periods and the trading date, then 8108 (asked because it came on link 5).
  EXPECT_EQ(center->tradeDates[10], 20241216u);
  const MarketPeriod want{20241216, 20241216, 0, 0, 900, 1130, 0, 0};
  EXPECT_EQ((center->periods[{10, L"1"}]), std::vector<MarketPeriod>{want});
  EXPECT_EQ((center->periods[{10, L"CL"}]), std::vector<MarketPeriod>{want});
  EXPECT_NE(std::find(center->broadcasts.begin(), center->broadcasts.end(), std::pair<int, int>{57, 5}),
            center->broadcasts.end());
  // The info link waits for its server lists, which come with a later subsystem.
  EXPECT_EQ(hq->GetConnectedStatus(), 0);
  // Link 4 told the shell it logged on.
  EXPECT_NE(std::find(center->shell.begin(), center->shell.end(), std::pair<int, int>{17, 4}), center->shell.end());
}

TEST_F(LinksTest, RequestsBeforeLogonAreRefused) {
  StartAll();
  quote->SetScript(With({}));  // the logon stays unanswered
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsOnline(QUOTE_SERVER_NEIPAN) && hq->IsOnline(QUOTE_SERVER_DERURIR); }));
  ASSERT_TRUE(quote->WaitRequestOf(321, 1));
  QuotePacketWriter w;
  const auto pkt = w.Finish(8110, 0, 1);
  tagSendQuoteRequest2 r{pkt.data(), static_cast<uint16_t>(pkt.size()), 8110, 1, QUOTE_SERVER_NEIPAN};
  // Refused on link 4; its logon is already out on this connection, so no second one is started.
  EXPECT_FALSE(hq->RequestQuote(&r));
  EXPECT_EQ(quote->RequestsOf(321).size(), 1u);
  // On link 8 only the logon family passes before the futures logon.
  fut->SetScript(With({}));
  r.serverType = QUOTE_SERVER_DERURIR;
  if (!hq->IsLogin(QUOTE_SERVER_DERURIR)) {
    EXPECT_FALSE(hq->RequestQuote(&r));
    r.packetType = 8130;
    EXPECT_TRUE(hq->RequestQuote(&r));
  }
  // No link of a type: refused, and no link is made.
  r.serverType = QUOTE_SERVER_HISTORY_BACKEND;
  EXPECT_FALSE(hq->RequestQuote(&r));
  for (const auto& l : hq->Links()) EXPECT_NE(l.serverType, QUOTE_SERVER_HISTORY_BACKEND);
}

TEST_F(LinksTest, Error17StartsAGuestLogon) {
  StartAll();
  quote->SetScript(With({{321, {qpeer::Reply(321, "ok"), qpeer::ErrorAnswer(17, "log on again")}, 1},
                         {321, {qpeer::Reply(321, "ok")}}}));
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return quote->RequestsOf(321).size() >= 2; }));
  const auto logons = quote->RequestsOf(321);
  EXPECT_EQ(logons[1].body.substr(13, 5), "guest");
  EXPECT_TRUE(hq->IsLogin(QUOTE_SERVER_NEIPAN));
  // The error reached the message window and the log; the link was not changed.
  EXPECT_NE(TradeLogText().find("[HqModule]neipan, log on again"), std::string::npos);
  EXPECT_EQ(quote->Server().Connections(), 1u);
}

TEST_F(LinksTest, HungConnectMovesTwoPlacesDownTheList) {
  HangingListener hang;
  StartAll();
  // Three quote servers: the first never completes its connect.
  WriteCloud({{1, "A;B;C", "1:127.0.0.1:" + std::to_string(hang.Port()) + ";"},
              {2, "G1", Addr(mds->Port())},
              {3, "H1", Addr(hist->Port())},
              {4, "F1", Addr(fin->Port())},
              {5, "M1", Addr(fin->Port())},
              {8, "D1", Addr(fut->Port())},
              {9, "E1", Addr(ext->Port())},
              {10, "S1", Addr(dict->Port())}});
  QuoteServerMgr* servers = QuoteServerMgr::GetInstance();
  // Names A, B and C all picked the hanging address; point C at the good server.
  servers->GetSerAddrList()->serAddr[2].port = quote->Port();
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  PumpPending(100);
  auto linkOf = [&](int type) {
    for (const auto& l : hq->Links())
      if (l.serverType == type) return l;
    return HqModule::LinkInfo{};
  };
  EXPECT_EQ(linkOf(4).state, 1);  // connecting to index 0
  // A connect success that took longer than this attempt has existed belongs to an abandoned connection.
  auto* late = new RET_QUOTE_CONNECT_INFO;
  late->channel = QUOTE_SERVER_NEIPAN;
  late->connectMs = 5000;
  PostMessage(hq->GetSafeHwnd(), WM_QUOTE_TRANS_CONNECTED, 0, IQuoteTransOper::CreateQuoteTransOper()->PutAnswer(late));
  PumpPending(50);
  EXPECT_EQ(linkOf(4).state, 1);
  EXPECT_NE(TradeLogText().find("late connect of an abandoned connection ignored, type:4"), std::string::npos);
  Clock().Advance(3000);
  PumpPending(50);
  EXPECT_EQ(linkOf(4).state, 1);  // not yet: more than 3000 ms are needed
  Clock().Advance(1000);
  ASSERT_TRUE(PumpUntil([&] { return linkOf(4).index == 2; }, 60000));
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  EXPECT_EQ(linkOf(4).port, quote->Port());
}

TEST_F(LinksTest, DroppedLinkReconnectsAfterThreeSeconds) {
  StartAll();
  quote->SetScript(With({{321, {qpeer::Reply(321, "ok"), qpeer::Drop()}, 1}, {321, {qpeer::Reply(321, "ok")}}}));
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return quote->Server().Connections() >= 2 && hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  EXPECT_NE(TradeLogText().find("[HqModule]neipan server exception"), std::string::npos);
}

TEST_F(LinksTest, SwitchBitAsksForTheServerListOnceAMinute) {
  StartAll();
  ScriptedServer list(With({{2501, {qpeer::Reply(2501, qpeer::Body2501(0, true, 3, ""))}}}));
  WriteIpRange(list.Port());
  quote->SetScript(With({{321, {qpeer::Reply(321, "ok")}}, {753, {qpeer::Heartbeat(true)}}}));
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  Clock().Advance(10000);  // heartbeat 753, answered with the switch bit
  ASSERT_TRUE(TickUntil([&] { return list.RequestsOf(2501).size() >= 2; }));
  const auto reqs = list.RequestsOf(2501);
  EXPECT_EQ(reqs[0].wordB, 1);  // normal list first, then the gray list
  EXPECT_EQ(reqs[1].wordB, 2);
  EXPECT_TRUE(PumpUntil([&] { return hq->IsDelayServer(); }, 60000));
  EXPECT_EQ(hq->GetUserISPType(), 3);
  EXPECT_NE(TradeLogText().find("[HqModule]neipan server needed switch"), std::string::npos);
  EXPECT_NE(TradeLogText().find("[HqModule] 2501 return delay server"), std::string::npos);
  // The next switch within a minute does not ask again; the link stays up.
  Clock().Advance(10000);
  PumpPending(300);
  EXPECT_EQ(list.Server().Connections(), 1u);
  EXPECT_TRUE(hq->IsOnline(QUOTE_SERVER_NEIPAN));
}

TEST_F(LinksTest, AnswersOfAnOldConnectionAreDropped) {
  StartAll();
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_DERURIR) && hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  int serial = 0;
  for (const auto& l : hq->Links())
    if (l.serverType == QUOTE_SERVER_DERURIR) serial = l.serial;
  auto count8110 = [&] { return center->CountOf(QUOTE_SERVER_DERURIR, 8110) + center->CountOf(QUOTE_SERVER_NEIPAN, 8110); };
  IQuoteTransOper* trans = IQuoteTransOper::CreateQuoteTransOper();
  auto post = [&](int channel, int linkSerial) {
    auto* d = new RET_QUOTE_TRANS_MSG_DATA;
    d->channel = channel;
    d->packId = 8110;
    d->linkSerial = linkSerial;
    d->body = {1, 2, 3};
    PostMessage(hq->GetSafeHwnd(), WM_QUOTE_TRANS_DATA, 0, trans->PutAnswer(d));
  };
  post(QUOTE_SERVER_DERURIR, serial - 1);
  PumpPending(100);
  EXPECT_EQ(count8110(), 0u);
  EXPECT_NE(TradeLogText().find("package after offline 8, 8110, "), std::string::npos);
  // The same on link 4 is taken: its serial is not compared.
  post(QUOTE_SERVER_NEIPAN, serial - 1);
  post(QUOTE_SERVER_DERURIR, serial);
  ASSERT_TRUE(PumpUntil([&] { return count8110() == 2; }, 60000));
}

TEST_F(LinksTest, AChangedServerListRestartsEveryLink) {
  StartAll();
  ScriptedServer other(With({{321, {qpeer::Reply(321, "ok")}}}));
  // The normal list moves the quote link to another server; the gray list is the same as before.
  const std::string moved = qpeer::CloudSkeletonXml({{1, "Q2", Addr(other.Port())},
                                                     {2, "G1", Addr(mds->Port())},
                                                     {3, "H1", Addr(hist->Port())},
                                                     {4, "F1", Addr(fin->Port())},
                                                     {5, "M1", Addr(fin->Port())},
                                                     {9, "E1", Addr(ext->Port())}});
  ScriptedServer list(With({{2501, {qpeer::Reply(2501, qpeer::Body2501(0, false, 2, moved))}, 1},
                            {2501, {qpeer::Reply(2501, qpeer::Body2501(5, false, 2, ""))}}}));
  WriteIpRange(list.Port());
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  hq->RequestServerListPC(center->m_hWnd);
  ASSERT_TRUE(TickUntil([&] { return other.RequestsOf(321).size() >= 1 && hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  EXPECT_TRUE(HqModule::ListChanged());
  EXPECT_EQ(QuoteServerMgr::GetInstance()->GetSkeletonCloudMd5(false),
            GetMd5String(StringPiece(moved.data(), static_cast<int32_t>(moved.size()))));
  // The restart kept the user, so the links log on again at once.
  EXPECT_TRUE(hq->IsLogin(QUOTE_SERVER_DERURIR) || TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_DERURIR); }));
}

TEST_F(LinksTest, ModuleIdsRunFrom1025AndSkipTheFixedTagsWhenTheyWrap) {
  HqModule* hq = Start();
  EXPECT_EQ(hq->GenerateRequestID(), 1025);
  EXPECT_EQ(hq->GenerateRequestID(), 1026);
  uint16_t id = 0;
  for (int i = 1027; i <= 65535; ++i) id = hq->GenerateRequestID();
  EXPECT_EQ(id, 65535);
  EXPECT_EQ(hq->GenerateRequestID(), 1025);
}

TEST_F(LinksTest, ConnectedStatusSkipsTheServerListLink) {
  StartAll();
  HqModule* hq = Start(false);
  EXPECT_EQ(hq->GetConnectedStatus(), 0);
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] {
    for (const auto& l : hq->Links())
      if (l.serverType != QUOTE_SERVER_MINE && l.state != HqModule::kConnected) return false;
    return true;
  })) << DescribeLinks(hq) << " gray=" << QuoteServerMgr::GetInstance()->IsGrayUser() << " hqgray=" << hq->GrayUser();
  // Without a login application nothing logs on.
  EXPECT_FALSE(hq->IsLogin(QUOTE_SERVER_NEIPAN));
  EXPECT_TRUE(quote->RequestsOf(321).empty());
}

}  // namespace

namespace {

TEST_F(LinksTest, HostileAnswersAreDroppedAndTheLinksStayUp) {
  StartAll();
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] {
    return hq->IsLogin(QUOTE_SERVER_NEIPAN) && hq->IsLogin(QUOTE_SERVER_DERURIR) && hq->IsLogin(QUOTE_SERVER_MDS) &&
           center->periodUpdates >= 2;
  }));
  const int updatesBefore = center->periodUpdates;
  center->answerResults.clear();
  const uint32_t rightsBefore = hq->ReceivedRightsWord();
  std::string truncated8130 = qpeer::Body8130({{10, 20241216, {{1, {{2412160900u, 2412161130u}}}}}});
  truncated8130[0] = 2;  // two markets announced, one present
  std::string oversized8108 = qpeer::Body8108({{10, {{"CL", 20241216, {{0, 0, 900, 1130}}}}}});
  oversized8108[4 + 1] = '\x7F';  // variety count far past the body
  std::string corrupt8109 = qpeer::Body8109("m", "file");
  corrupt8109[corrupt8109.size() - 2] ^= 0x55;
  std::string huge8109 = qpeer::Body8109("m", "file");
  huge8109[7 + 33] = '\x7F';  // unpacked size 0x7F......: past the ceiling
  huge8109[7 + 33 + 3] = '\x7F';
  std::string past8109 = qpeer::Body8109("m", "file");
  past8109[7 + 33 + 4] = '\x70';  // packed size past the body
  struct Case {
    ScriptedServer* server;
    int packet;
    std::string body;
  } cases[] = {
      {fut.get(), 8534, qpeer::Body8534({{"a", 113, 1, 2}}).substr(0, 9)},        // entry cut short
      {fut.get(), 8535, qpeer::Body8535(77, {"x"}).substr(0, 44)},                 // entry list cut short
      {fut.get(), 8535, std::string(3, '\0')},                                      // shorter than the version
      {mds.get(), 8130, truncated8130},
      {mds.get(), 8108, oversized8108},
      {mds.get(), 8109, corrupt8109},
      {mds.get(), 8109, huge8109},
      {mds.get(), 8109, past8109},
      {mds.get(), 8148, std::string("\xFF\xFF\x01\x00", 4)},                      // count past the body
      {quote.get(), 778, std::string("\x01\x02", 2)},                              // no rights word
      {quote.get(), 3, std::string("\x02", 1)},                                    // K only
      {fut.get(), 60000, std::string(100, '\x5A')},                                // unknown type
      {hist.get(), 1006, std::string(20, '\x01')},                                 // too short for the address
  };
  for (const auto& c : cases) c.server->Server().Push(qpeer::Packet(c.packet, c.body));
  PumpPending(400);
  EXPECT_TRUE(hq->IsLogin(QUOTE_SERVER_NEIPAN));
  EXPECT_TRUE(hq->IsLogin(QUOTE_SERVER_DERURIR));
  EXPECT_TRUE(hq->IsLogin(QUOTE_SERVER_MDS));
  EXPECT_EQ(center->zdx[QUOTE_SERVER_DERURIR], 513);
  EXPECT_EQ(center->periodUpdates, updatesBefore);
  EXPECT_TRUE(center->units.empty());
  EXPECT_EQ(hq->ReceivedRightsWord(), rightsBefore);
  for (int packet : {8108, 8109, 8130})
    for (bool ok : center->answerResults[packet]) EXPECT_FALSE(ok) << packet;
  const std::string log = TradeLogText();
  EXPECT_NE(log.find("answer 8130 of link 5 dropped"), std::string::npos);
  EXPECT_NE(log.find("answer 8108 of link 5 dropped"), std::string::npos);
  EXPECT_NE(log.find("answer 8148 of link 5 dropped"), std::string::npos);
  // Logged once per kind.
  EXPECT_EQ(log.find("answer 8109 of link 5 dropped"), log.rfind("answer 8109 of link 5 dropped"));
  // A sound answer after them is still taken.
  fut->Server().Push(qpeer::Packet(8535, qpeer::Body8535(600, {"e"})));
  EXPECT_TRUE(PumpUntil([&] { return center->zdx[QUOTE_SERVER_DERURIR] == 600; }, 60000));
  EXPECT_EQ(quote->Server().Connections(), 1u);
  EXPECT_EQ(fut->Server().Connections(), 1u);
}

}  // namespace

namespace {

// The same script served on both framings, through the transport itself.
TEST(ScriptedServerTest, ServesAScriptOnBothFramings) {
  struct Case {
    qpeer::Framing framing;
    int channel;
  } cases[] = {{qpeer::Framing::Header17, 4}, {qpeer::Framing::Envelope, 2}};
  for (const auto& c : cases) {
    ScriptedServer server({{77, {qpeer::Reply(0, "abc")}}, {78, {qpeer::Silence()}}}, c.framing);
    IQuoteTransOper* trans = IQuoteTransOper::CreateQuoteTransOper();
    {
      OwnerWindow owner(trans);
      trans->RegisterWindow(owner.m_hWnd);
      trans->Connect(L"127.0.0.1", server.Port(), nullptr, c.channel);
      ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_QUOTE_TRANS_CONNECTED) == 1; }));
      const std::string packet = c.channel >= 4 ? qpeer::Request14(77, 9, 5) : std::string("q");
      trans->Send(packet.data(), static_cast<int>(packet.size()), 77, 5, c.channel);
      ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_QUOTE_TRANS_DATA) == 1; })) << c.channel;
      EXPECT_EQ(owner.Data()[0].packId, 77);
      EXPECT_EQ(owner.Data()[0].body, "abc");
      if (c.channel >= 4) {  // bytes 13-16 repeat the request id
        EXPECT_EQ(owner.Data()[0].reserveVal, 5);
      }
      EXPECT_EQ(server.RequestsOf(77).size(), 1u);
    }
    IQuoteTransOper::DestroyQuoteTransOper(trans);
  }
}

}  // namespace

// Servers that behave as the protocol allows but our own peers never do.
namespace {

// Waits in real time for `pred` without handling this thread's messages (what is queued stays queued).
bool WaitUnhandled(const std::function<bool()>& pred, int ms = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return pred();
}

int ShellCount(const qtest::CenterDouble& c, int command, int type) {
  return static_cast<int>(std::count(c.shell.begin(), c.shell.end(), std::pair<int, int>{command, type}));
}

TEST_F(LinksTest, Level2LinkAnswersItsRightsAnswerWithOneSecondLinkLogon) {
  StartAll();
  const std::string perms = qpeer::Body8534({{"fut", 113, 1, 2}});
  fut->SetScript(With({{8534, {qpeer::Reply(8534, perms)}}, {8001, {qpeer::Reply(8001, qpeer::Body8001(513))}}}));
  // Answers every 8534 with 8534, as the rights logon's answer says it may.
  ScriptedServer fut2(With({{8534, {qpeer::Reply(8534, perms)}}, {8535, {qpeer::Reply(8535, qpeer::Body8535(600))}}}));
  WriteCloud({{8, "L2", Addr(fut2.Port())}}, true);
  HqModule* hq = Start();
  _USER_PASSPORT_INFO_ user;
  user.uid = "u1001";
  user.level2Acct2 = "a2";
  user.level2Acct3 = "a3";
  hq->SetUserPassInfo(user);
  hq->StartQuoteConnect(false);
  // The 8535 answer logs link 11 on and reconnects link 8, which then logs on again.
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_DERURIR_LEVEL2) && hq->IsLogin(QUOTE_SERVER_DERURIR); }))
      << "8534 on link 11: " << fut2.RequestsOf(8534).size() << ", 8535: " << fut2.RequestsOf(8535).size();
  EXPECT_EQ(fut2.RequestsOf(8534).size(), 1u);
  const auto second = fut2.RequestsOf(8535);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].body.substr(0, 5), std::string("\x02\x05\x01\x00\x00", 5));
  EXPECT_EQ(second[0].body.substr(second[0].body.size() - 15), std::string("\x05\x00u1001\x02\x00" "a2\x02\x00" "a3", 15));
  EXPECT_EQ(center->zdx[QUOTE_SERVER_DERURIR_LEVEL2], 600);
  EXPECT_EQ(hq->Level2Permissions().count(113), 1u);
}

TEST_F(LinksTest, TwoServerListAnswersInOneReadAreBothStoredBeforeOneRestart) {
  StartAll();
  const std::string normal = qpeer::CloudSkeletonXml(AllServers());
  const std::string level2 = qpeer::CloudSkeletonXml({{8, "L2", Addr(fin->Port())}});
  // Both answers in one write: the second is queued before the first is handled.
  qpeer::PacketOpts first, gray;
  first.reserveVal = 1;
  gray.reserveVal = 2;
  ScriptedServer list(With({{2501,
                             {qpeer::Raw(qpeer::Packet(2501, qpeer::Body2501(0, false, 2, normal), first) +
                                         qpeer::Packet(2501, qpeer::Body2501(0, false, 2, level2), gray))},
                             1},
                            {2501, {qpeer::Silence()}}}));
  WriteIpRange(list.Port());
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  const int restartsBefore = ShellCount(*center, 21, QUOTE_SERVER_NEIPAN);
  hq->RequestServerListPC(center->m_hWnd);
  QuoteServerMgr* servers = QuoteServerMgr::GetInstance();
  const auto md5 = [](const std::string& s) { return GetMd5String(StringPiece(s.data(), static_cast<int32_t>(s.size()))); };
  ASSERT_TRUE(TickUntil([&] {
    return servers->GetSkeletonCloudMd5(true) == md5(level2) && ShellCount(*center, 21, QUOTE_SERVER_NEIPAN) > restartsBefore &&
           hq->IsLogin(QUOTE_SERVER_NEIPAN);
  })) << "level-2 list stored: " << (servers->GetSkeletonCloudMd5(true) == md5(level2));
  EXPECT_EQ(servers->GetSkeletonCloudMd5(false), md5(normal));
  ASSERT_EQ(servers->GetFutLevel2SerAddrList()->serAddr.size(), 1u);
  EXPECT_EQ(servers->GetFutLevel2SerAddrList()->serAddr[0].port, fin->Port());
  EXPECT_EQ(ShellCount(*center, 21, QUOTE_SERVER_NEIPAN), restartsBefore + 1);  // one restart for the pair
  EXPECT_EQ(quote->Server().Connections(), 2u);
}

TEST_F(LinksTest, ANoticeOfTheConnectionBeforeARestartLeavesTheFreshOneAlone) {
  StartAll();
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  // The server drops link 4; its notice is still queued when everything restarts.
  quote->Server().LastSession()->Close();
  const auto noticeQueued = [&] {
    MSG m;
    return PeekMessage(&m, hq->GetSafeHwnd(), WM_QUOTE_TRANS_ERROR, WM_QUOTE_TRANS_ERROR, PM_NOREMOVE) != FALSE;
  };
  ASSERT_TRUE(WaitUnhandled(noticeQueued));
  hq->StartQuoteConnect(true);
  ASSERT_TRUE(PumpUntil([&] { return !noticeQueued(); }));
  for (const auto& l : hq->Links()) {
    if (l.serverType == QUOTE_SERVER_NEIPAN) {
      EXPECT_NE(l.state, 0) << "the fresh connection was logged off";
    }
  }
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_NEIPAN); }));
  EXPECT_EQ(quote->Server().Connections(), 2u);
  const std::string log = TradeLogText();
  EXPECT_EQ(log.find("[HqModule]neipan server exception"), std::string::npos);
  EXPECT_NE(log.find("notice after offline 4, 1"), std::string::npos);
}

TEST_F(LinksTest, ADictionaryLinkThatCanNoLongerBeFramedIsClosedAndReconnected) {
  StartAll();
  // The registration's answer announces 100,000 body bytes and brings 10; heartbeats are still answered
  // (and taken as more of that body).
  const std::string cut = qpeer::Packet(188, std::string(100000, 'r')).substr(0, 17 + 10);
  dict->SetScript(With({{188, {qpeer::Raw(cut)}, 1}, {188, {qpeer::Reply(188, "registered")}}}));
  HqModule* hq = Start();
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] { return hq->IsOnline(QUOTE_SERVER_STOCKDICT) && dict->RequestsOf(188).size() == 1; }));
  bool back = false;
  for (int i = 0; i < 6 && !back; ++i) {  // heartbeat intervals of the dictionary link
    Clock().Advance(60000);
    back = TickUntil([&] { return dict->Server().Connections() == 2 && center->dictAnswers.size() == 1; }, 5);
  }
  ASSERT_TRUE(back) << DescribeLinks(hq);
  EXPECT_EQ(dict->Server().Connections(), 2u);
  EXPECT_EQ(dict->RequestsOf(188).size(), 2u);
  EXPECT_NE(TradeLogText().find("[HqModule]stockdict server exception"), std::string::npos);
}

TEST_F(LinksTest, TheDomesticLinkSendsOneLogonPerConnection) {
  StartAll();
  quote->SetScript(With({}));  // the logon stays unanswered
  HqModule* hq = Start();
  // As the quote center does when any link logs on: its subscriptions go out again, some on link 4.
  GetQuoteNeighbourHooks().refreshCodeRecordWhenQuoteConnected = [hq](int) {
    QuotePacketWriter w;
    const auto pkt = w.Finish(725, 0, 1);
    for (int i = 0; i < 3; ++i) {
      tagSendQuoteRequest2 r{pkt.data(), static_cast<uint16_t>(pkt.size()), 725, 1, QUOTE_SERVER_NEIPAN};
      EXPECT_FALSE(hq->RequestQuote(&r));
    }
  };
  hq->StartQuoteConnect(false);
  ASSERT_TRUE(TickUntil([&] {
    return hq->IsOnline(QUOTE_SERVER_NEIPAN) && hq->IsLogin(QUOTE_SERVER_MDS) && hq->IsLogin(QUOTE_SERVER_DERURIR);
  }));
  // Link 4's next heartbeat reaches the server after everything given to the link before it.
  const size_t beats = quote->RequestsOf(753).size();
  Clock().Advance(10000);
  ASSERT_TRUE(quote->WaitRequestOf(753, beats + 1));
  EXPECT_EQ(quote->RequestsOf(321).size(), 1u);
  EXPECT_EQ(quote->RequestsOf(725).size(), 0u);
}

}  // namespace
