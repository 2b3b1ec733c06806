// The info link of the quote module against scripted servers: it connects to the address its skeleton lists,
// carries the info-server requests and answers, and when the skeleton update (served by the loopback HTTP
// peer) no longer lists its server, it leaves it for the new one.
#include "HttpFixture.h"
#include "HttpPeer.h"
#include "Marketcore/MineServerMgr.h"
#include "Marketcore/MinePackets.h"
#include "Marketcore/NewMineServerUpdateMgr.h"
#include "Marketcore/RequestMine.h"
#include "QuoteFixture.h"

using qpeer::ScriptedServer;
using qtest::Addr;

namespace {

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new qtest::ClockEnvironment);

qpeer::Script With(qpeer::Script rules) {
  for (auto& r : qpeer::HeartbeatRules()) rules.push_back(r);
  return rules;
}

std::string Skeleton(const std::string& name, uint16_t port, const std::string& md5) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><application md5=\"" + md5 +
         "\"><server type=\"14\" name=\"info\"><host key=\"0\" name=\"" + name + "\" addrs=\"" + Addr(port) +
         "\" power=\"1\"/></server></application>";
}

class InfoLinkTest : public qtest::QuoteLinkTest {
 protected:
  static void SetUpTestSuite() {
    http = new peers::HttpPeer();
    ASSERT_TRUE(http->Start());
  }
  static void TearDownTestSuite() {
    delete http;
    http = nullptr;
  }
  void TearDown() override {
    NewMineServerUpdateMgr::ReleaseInstance();
    MineServerMgr::ReleaseInstance();
    CRequestMine::ReleaseInstance();
    GetMineDataHooks() = {};
    qtest::QuoteLinkTest::TearDown();
  }

  void StartServers() {
    other = std::make_unique<ScriptedServer>(With({{321, {qpeer::Reply(321, "logged on")}},
                                                   {1006, {qpeer::Reply(1006, std::string(38, '\x01'))}},
                                                   {188, {qpeer::Reply(188, "registered")}},
                                                   {8001, {qpeer::Reply(8001, qpeer::Body8001(167))}}}));
    fut = std::make_unique<ScriptedServer>(With({{8001, {qpeer::Reply(8001, qpeer::Body8001(513))}}}));
    const qpeer::Script infoScript = With({{4100, {qpeer::Reply(4100, std::string(38, '\x01'))}},
                                           {4200, {qpeer::Reply(4200, NewsAnswer())}}});
    infoA = std::make_unique<ScriptedServer>(infoScript);
    infoB = std::make_unique<ScriptedServer>(infoScript);
    WriteCloud({{1, "Q1", Addr(other->Port())},
                {2, "G1", Addr(other->Port())},
                {3, "H1", Addr(other->Port())},
                {4, "F1", Addr(other->Port())},
                {5, "M1", Addr(other->Port())},
                {7, "T1", Addr(other->Port())},
                {8, "D1", Addr(fut->Port())},
                {9, "E1", Addr(other->Port())},
                {10, "S1", Addr(other->Port())}});
    WriteRootFile("config/Template/free/skeleton_cloud_future_zxfw.xml", Skeleton("A", infoA->Port(), "aaaa"));
    WriteRootFile("config/Template/free/skeleton_cloud_future_zxfw.md5.txt", "aaaa\r\n");
  }

  static std::string NewsAnswer() {
    mine::Payload p;
    p.I32(1).I32(1).U8(0).U64(42);
    std::vector<uint8_t> payload = p.Bytes();
    payload.insert(payload.end(), 100, 'n');
    const auto tail = mine::Payload().I32(20241216).I32(93000000).I32(20241216).I32(93000).Bytes();
    payload.insert(payload.end(), tail.begin(), tail.end());
    const auto body = mine::EncodeAnswer(mine::kSubNewsList, 2, payload);
    return std::string(body.begin(), body.end());
  }

  HqModule* StartModule() {
    HqModule* hq = Start();
    InstallMineServerHooks();
    GetMarketcoreHooks().getTradeServerAddr = [](int type) {
      return type == NewMineServerUpdateMgr::kConfigService ? mctest::Wide(http->Url("/cfg/")) : std::wstring();
    };
    _USER_PASSPORT_INFO_ user;
    user.uid = "u1001";
    hq->SetUserPassInfo(user);
    hq->StartQuoteConnect(false);
    return hq;
  }

  std::unique_ptr<ScriptedServer> other, fut, infoA, infoB;
  static inline peers::HttpPeer* http = nullptr;
};

TEST_F(InfoLinkTest, TheInfoLinkConnectsToItsSkeletonCarriesRequestsAndFollowsAnUpdate) {
  StartServers();
  // The configuration service still has the skeleton the terminal holds.
  http->Script("/cfg/skeleton_cloud_future_zxfw.md5.txt", peers::ScriptedAnswer{200, "aaaa\n", "text/plain", {}});
  HqModule* hq = StartModule();
  ASSERT_TRUE(TickUntil([&] { return hq->IsLogin(QUOTE_SERVER_MINE); })) << DescribeLinks(hq);
  EXPECT_EQ(infoA->RequestsOf(4100).size(), 1u);
  EXPECT_TRUE(infoB->RequestsOf(4100).empty());
  EXPECT_TRUE(TickUntil([] { return NewMineServerUpdateMgr::GetInstance()->PendingTasks() == 0; }));

  // A home-news request leaves on the info link; its answer comes back through the module.
  std::vector<int32_t> stored;
  GetMineDataHooks().addZixunData = [&](int32_t value, const uint8_t*, size_t, int32_t count) {
    stored.push_back(value * 100 + count);
    return true;
  };
  ASSERT_NE(CRequestMine::GetInstance()->RequestHomeNewsSortDate(77, {1, 2, 3, 4, 5}, 6, 54, "news"), 0u);
  ASSERT_TRUE(infoA->WaitRequestOf(4200));
  const qpeer::Request request = infoA->RequestsOf(4200)[0];
  ASSERT_GE(request.body.size(), 22u);
  const auto payload = mine::Payload().I32(1).I32(2).I32(3).I32(4).I32(5).U16(6).Bytes();
  EXPECT_EQ(request.body.substr(request.body.size() - 22), std::string(payload.begin(), payload.end()));
  EXPECT_NE(request.body.find("news"), std::string::npos);
  ASSERT_TRUE(TickUntil([&] { return center->CountOf(QUOTE_SERVER_MINE, 4200) == 1; }));
  for (const auto& r : center->received) {
    if (r.packetType != 4200) continue;
    QuoteRecvPacket p{};
    p.serverType = static_cast<uint8_t>(r.serverType);
    p.packetType = 4200;
    p.count = 1;
    p.body = r.body.data();
    p.bodyLength = static_cast<int32_t>(r.body.size());
    int count = 0;
    EXPECT_TRUE(CRequestMine::GetInstance()->ResolveMQPacket(&p, count));
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(stored, std::vector<int32_t>{101});

  // The service now lists server B only: the update installs it, posts 1298, and the module leaves A.
  http->Script("/cfg/skeleton_cloud_future_zxfw.md5.txt", peers::ScriptedAnswer{200, "bbbb\n", "text/plain", {}});
  http->Script("/cfg/skeleton_cloud_future_zxfw.xml",
               peers::ScriptedAnswer{200, Skeleton("B", infoB->Port(), "BBBB"), "text/xml", {}});
  qtest::Clock().Advance(31000);
  NewMineServerUpdateMgr::GetInstance()->StartCheck(hq->GetSafeHwnd(), false, false);
  ASSERT_TRUE(TickUntil([&] { return !infoB->RequestsOf(4100).empty() && hq->IsLogin(QUOTE_SERVER_MINE); }, 30))
      << DescribeLinks(hq);
  EXPECT_EQ(MineServerMgr::GetInstance()->IsServerInCurrentMineServerList("127.0.0.1", infoA->Port(), false), 0);
}

}  // namespace
