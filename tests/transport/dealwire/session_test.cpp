// The trade transport against the loopback trade server: key exchange, business packs both ways,
// pushes, reconnection, proxies, speed tests, and every fault of a hostile server closing the link.
#include <atomic>

#include "DealwireFixture.h"
#include <rapidjson/document.h>

#include "DemoTrade.h"
#include "QuoteServer.h"

using tpeer::ClientPack;
using tpeer::TradeServer;
using tpeer::TradeServerOptions;
using tpeer::TradeSession;

namespace {

const std::string kLogin = R"({"MessageID":"10001","Password":"demo800001","UserID":"800001"})";

TradeServerOptions Bits(int bits) {
  TradeServerOptions o;
  o.rsaBits = bits;
  return o;
}

size_t CountType(const std::vector<ClientPack>& packs, uint8_t type) {
  size_t n = 0;
  for (const auto& p : packs) n += p.type == type;
  return n;
}

class SessionTest : public DealwireTest {};

TEST_F(SessionTest, KeyExchangeAndRoundTripWith1024And2048BitKeys) {
  for (int bits : {1024, 2048}) {
    SCOPED_TRACE(bits);
    owner->records.clear();
    TradeServer server(Bits(bits));
    ASSERT_TRUE(ConnectAndWait("800001", server.Port(), 77));
    const Record* c = owner->Last(WM_TRADE_TRANS_CONNECTED);
    EXPECT_EQ(c->packType, 97);
    EXPECT_EQ(c->requestId, 77);
    EXPECT_EQ(c->account, "800001");

    const auto packs = server.Packs();
    ASSERT_GE(packs.size(), 2u);
    EXPECT_EQ(packs[0].type, 96);
    EXPECT_EQ(packs[0].packId, 77);
    EXPECT_EQ(packs[0].raw.size(), 82u);
    EXPECT_EQ(packs[1].type, 97);
    EXPECT_EQ(packs[1].packId, 77);
    EXPECT_EQ(tpeer::GetLe32(packs[1].content.data()), bits / 8);

    // The first request carries pack id 0; the answer comes back by id, then a push.
    ASSERT_TRUE(Send("800001", kLogin, 10001, 0));
    ASSERT_TRUE(WaitData(1));
    server.Push(5, R"({"messageID":40001})");
    ASSERT_TRUE(WaitData(2));
    const auto data = owner->Of(WM_TRADE_TRANS_DATA);
    EXPECT_EQ(data[0].data, kLogin);
    EXPECT_EQ(data[0].requestId, 0);
    EXPECT_FALSE(data[0].push);
    EXPECT_EQ(data[0].account, "800001");
    EXPECT_EQ(data[1].data, R"({"messageID":40001})");
    EXPECT_TRUE(data[1].push);
    EXPECT_EQ(data[1].requestId, 0);
    EXPECT_EQ(server.Bodies(), std::vector<std::string>{kLogin});
    trans->DisconnectTradeServer("800001");
  }
}

TEST_F(SessionTest, PacksSplitAcrossReadsOrCoalescedInOneAreAllDelivered) {
  TradeServer server;
  server.OnBusiness([](TradeSession& s, int32_t packId, const std::string& body) {
    const auto key = s.Key();
    const std::string answer = tpeer::ServerBusiness(1, packId, body, *key);
    if (packId == 1) {
      s.SendSplit(answer, 7);  // one pack in many reads
    } else {
      // Answer, push and heartbeat answer in one write.
      s.Send(answer + tpeer::ServerBusiness(2, 900, "push-" + body, *key) + tpeer::Heartbeat(0));
    }
    return std::string();
  });
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  const std::string big(20000, 'b');
  ASSERT_TRUE(Send("800001", big, 30001, 1));
  ASSERT_TRUE(WaitData(1));
  ASSERT_TRUE(Send("800001", "two", 30002, 2));
  ASSERT_TRUE(WaitData(3));
  const auto data = owner->Of(WM_TRADE_TRANS_DATA);
  EXPECT_EQ(data[0].data, big);
  EXPECT_EQ(data[1].data, "two");
  EXPECT_EQ(data[1].requestId, 2);
  EXPECT_EQ(data[2].data, "push-two");
  EXPECT_TRUE(data[2].push);
  PumpPending();
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_ERROR), 0u);
}

TEST_F(SessionTest, LinkDroppedByTheServerIsReportedOnceAndConnectsAgain) {
  TradeServer server;
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  server.LastSession()->Close();
  ASSERT_TRUE(WaitError(SERVER_EXCEPTION_ERROR_TYPE));
  const Record* e = owner->Last(WM_TRADE_TRANS_ERROR);
  EXPECT_EQ(e->stage, kStageLinkLost);
  EXPECT_EQ(e->account, "800001");

  // The same com thread connects again and carries requests.
  ASSERT_TRUE(ConnectAndWait("800001", server.Port(), 2));
  EXPECT_EQ(server.Connections(), 2u);
  ASSERT_TRUE(Send("800001", "after", 30001, 3));
  ASSERT_TRUE(WaitData(1));
  EXPECT_EQ(owner->Last(WM_TRADE_TRANS_DATA)->data, "after");

  // After a disconnect a new thread does the same.
  trans->DisconnectTradeServer("800001");
  EXPECT_FALSE(Send("800001", "gone", 30001, 4));
  ASSERT_TRUE(ConnectAndWait("800001", server.Port(), 3));
  PumpPending();
  EXPECT_EQ(owner->Errors(SERVER_EXCEPTION_ERROR_TYPE), 1u);
}

TEST_F(SessionTest, HostileServerBytesCloseTheLinkWithAnErrorNotice) {
  using Make = std::function<std::string(const tpeer::DesKey&)>;
  auto bigHeader = [](const tpeer::DesKey&) {
    std::string h = tpeer::Heartbeat(0);
    tpeer::PutLe32(h, 40, 100 << 20);  // 100 MiB announced
    return h.substr(0, 50);
  };
  auto inflateMismatch = [](const tpeer::DesKey& key) {
    std::string inner(37, '\0');
    tpeer::PutLe32(inner, 33, 4);
    inner += "abcd";
    return tpeer::Pack(1, 1, 500, tpeer::Des(true, key, tpeer::Deflate(inner)), 1);  // size word lies
  };
  auto unknownId = [](const tpeer::DesKey& key) { return tpeer::ServerBusiness(1, 4242, "x", key); };
  auto unknownType = [](const tpeer::DesKey&) { return tpeer::Pack(9, 1, 0, {}); };
  auto secondKey = [](const tpeer::DesKey&) { return tpeer::PublicKeyAnswer(1, "QUJD"); };
  auto garbage = [](const tpeer::DesKey&) { return tpeer::Pack(2, 1, 64, std::string(13, 'g'), 1); };
  const struct {
    const char* name;
    Make make;
  } cases[] = {
      {"content size beyond the cap", bigHeader}, {"inflated size disagrees with the size word", inflateMismatch},
      {"answer to no request", unknownId},        {"unknown pack type", unknownType},
      {"public key after the handshake", secondKey}, {"push that does not decipher", garbage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    owner->records.clear();
    TradeServer server;
    server.OnBusiness([&](TradeSession& s, int32_t, const std::string&) {
      s.Send(c.make(*s.Key()));
      return std::string();
    });
    ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
    ASSERT_TRUE(Send("800001", "go", 30001, 1));
    ASSERT_TRUE(WaitError(SERVER_EXCEPTION_ERROR_TYPE));
    EXPECT_EQ(owner->Last(WM_TRADE_TRANS_ERROR)->stage, kStageLinkLost);
    EXPECT_TRUE(PollUntil([&] { return server.LastSession()->Closed(); }));
    EXPECT_EQ(owner->Count(WM_TRADE_TRANS_DATA), 0u);
    trans->DisconnectTradeServer("800001");
  }
}

TEST_F(SessionTest, FailedKeyExchangeIsReportedAsFailureNeverAsConnected) {
  using Hook = std::function<bool(TradeSession&, const ClientPack&)>;
  const struct {
    const char* name;
    Hook hook;
    int pack;
    int stage;
    std::wstring text;
  } cases[] = {
      {"handshake refused",
       [](TradeSession& s, const ClientPack& p) { return p.type == 97 && s.Send(tpeer::HandshakeAnswer(p.packId, 5)); },
       97, kStageKeyExchange, L""},
      {"public key block cut short",
       [](TradeSession& s, const ClientPack& p) {
         return p.type == 96 && s.Send(tpeer::Pack(96, p.packId, 20, std::string(20, '\0')));
       },
       96, kStagePublicKey, L""},
      {"public key claims more text than it has",
       [](TradeSession& s, const ClientPack& p) {
         std::string block = tpeer::KeyBlock("QUJD");
         tpeer::PutLe32(block, 0, 400);
         return p.type == 96 && s.Send(tpeer::Pack(96, p.packId, 32, block));
       },
       96, kStagePublicKey, L""},
      {"public key not a key",
       [](TradeSession& s, const ClientPack& p) { return p.type == 96 && s.Send(tpeer::PublicKeyAnswer(p.packId, "bm90IGEga2V5")); },
       97, kStageKeyExchange, L"encrypt key failed"},
      {"handshake answer cut short",
       [](TradeSession& s, const ClientPack& p) {
         return p.type == 97 && s.Send(tpeer::Pack(97, p.packId, 31, std::string(31, '\0')));
       },
       97, kStageKeyExchange, L""},
      {"verdict before any key was sent",
       [](TradeSession& s, const ClientPack& p) { return p.type == 96 && s.Send(tpeer::HandshakeAnswer(p.packId, 0)); },
       0, kStageTcp, L"connect failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    owner->records.clear();
    TradeServer server;
    server.OnRawPack(c.hook);
    EXPECT_FALSE(ConnectAndWait("800001", server.Port(), 55));
    PumpPending();
    EXPECT_EQ(owner->Count(WM_TRADE_TRANS_CONNECTED), 0u);
    const Record* e = owner->Last(WM_TRADE_TRANS_ERROR);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, CONNECT_ERROR_TYPE);
    EXPECT_EQ(e->pack, c.pack);
    EXPECT_EQ(e->requestId, 55);
    EXPECT_EQ(e->stage, c.stage);
    EXPECT_EQ(e->text, c.text);
    EXPECT_EQ(owner->Errors(SERVER_EXCEPTION_ERROR_TYPE), 0u);  // never was an established link
    EXPECT_TRUE(PollUntil([&] { return server.LastSession()->Closed(); }));
    trans->DisconnectTradeServer("800001");
  }
}

TEST_F(SessionTest, InterfaceRefusesBadArgumentsAndHandsEachRecordOutOnce) {
  EXPECT_FALSE(trans->RequestTradeServer(reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), "800001", "x", 1, 1, 2, 1));
  EXPECT_FALSE(trans->RequestTradeServer(owner->m_hWnd, "", "x", 1, 1, 2, 1));
  EXPECT_FALSE(trans->RequestTradeServer(owner->m_hWnd, "800001", nullptr, 1, 1, 2, 1));
  EXPECT_FALSE(trans->RequestTradeServer(owner->m_hWnd, "800001", "x", 0, 1, 2, 1));
  EXPECT_FALSE(trans->RequestTradeServer(owner->m_hWnd, "800009", "x", 1, 1, 2, 1));  // no com thread
  EXPECT_FALSE(trans->SetNotifyWnd(nullptr));

  trans->ConnectTradeServer("800001", owner->m_hWnd, L"127.0.0.1", 0, nullptr, 31);
  ASSERT_TRUE(WaitError(CONNECT_ERROR_TYPE));
  EXPECT_EQ(owner->Last(WM_TRADE_TRANS_ERROR)->text, L"server config is not exist");
  EXPECT_EQ(owner->Last(WM_TRADE_TRANS_ERROR)->requestId, 31);
  EXPECT_FALSE(Send("800001", "x", 1, 1));  // no thread was made

  auto* a = new RET_TRANS_MSG_DATA;
  auto* b = new RET_TRANS_MSG_DATA;
  const int32_t ia = trans->RegisterMsgData(a);
  const int32_t ib = trans->RegisterMsgData(b);
  EXPECT_NE(ia, ib);
  CUnknown* got = trans->GetMsgData(ia);
  EXPECT_EQ(got, a);
  EXPECT_EQ(trans->GetMsgData(ia), nullptr);
  got->Release();
  trans->GetMsgData(ib)->Release();

  trans.reset();  // flushes the log
  const std::string log = ReadTransLog();
  EXPECT_NE(log.find("FindTradeComThread failed, 800009"), std::string::npos);
  EXPECT_NE(log.find("RequestTradeServer failed empty"), std::string::npos);
}

TEST_F(SessionTest, ProxiesGetCredentialsOnlyWhereTheirKindUsesThem) {
  TradeServer server;
  std::mutex m;
  std::vector<std::string> requests;
  qpeer::ScriptedProxy http([&](int fd) -> uint16_t {
    std::string req, line;
    while (qpeer::ScriptedProxy::ReadUntil(fd, line, '\n') && line != "\r\n" && !line.empty()) {
      req += line;
      line.clear();
    }
    {
      std::lock_guard lock(m);
      requests.push_back(req);
    }
    qpeer::ScriptedProxy::WriteAll(fd, "HTTP/1.1 200 Connection established\r\n\r\n");
    return server.Port();
  });
  qpeer::ScriptedProxy socks4([&](int fd) -> uint16_t {
    std::string req;
    const uint16_t port = qpeer::GrantSocks4a(fd, &req);
    std::lock_guard lock(m);
    requests.push_back(req);
    return port;
  });
  auto proxy = [](int type, uint16_t port, const wchar_t* user) {
    TRANS_PROXY_INFO p{};
    p.nProxyType = type;
    std::wcscpy(p.szHost, L"127.0.0.1");
    p.nPort = port;
    std::wcscpy(p.szUser, user);
    std::wcscpy(p.szPassword, L"s3cret-pw");
    return p;
  };
  const TRANS_PROXY_INFO withUser = proxy(1, http.Port(), L"trader");
  const TRANS_PROXY_INFO noUser = proxy(1, http.Port(), L"");
  const TRANS_PROXY_INFO socks = proxy(2, socks4.Port(), L"trader");
  ASSERT_TRUE(ConnectAndWait("a1", server.Port(), 1, &withUser));
  ASSERT_TRUE(ConnectAndWait("a2", server.Port(), 2, &noUser));
  ASSERT_TRUE(ConnectAndWait("a3", server.Port(), 3, &socks));
  std::lock_guard lock(m);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].find("Proxy-Authorization: Basic dHJhZGVyOnMzY3JldC1wdw=="), std::string::npos);  // trader:s3cret-pw
  EXPECT_EQ(requests[1].find("Authorization"), std::string::npos);
  EXPECT_EQ(requests[2].find("s3cret"), std::string::npos);
  EXPECT_EQ(requests[2].find("trader"), std::string::npos);
}

TEST_F(SessionTest, NoPasswordOrKeyReachesTheLog) {
  TradeServer server;
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  ASSERT_TRUE(Send("800001", kLogin, 10001, 0));
  ASSERT_TRUE(WaitData(1));
  const auto key = server.LastSession()->Key();
  ASSERT_TRUE(key.has_value());
  trans.reset();
  const std::string log = ReadTransLog();
  EXPECT_NE(log.find("shake hand success"), std::string::npos);
  EXPECT_EQ(log.find("demo800001"), std::string::npos);
  EXPECT_EQ(log.find(std::string(key->begin(), key->end())), std::string::npos);
}

TEST_F(SessionTest, DemoServerAnswersTheLogonStepsOfItsAccounts) {
  tpeer::DemoTrade demo;
  ASSERT_TRUE(demo.LoadAccounts(std::string(VZ_SOURCE_DIR) + "/config/trade/DemoTradeAccounts.ini"));
  TradeServer server;
  server.OnBusiness([&](TradeSession&, int32_t, const std::string& body) { return demo.Answer(body); });
  ASSERT_TRUE(ConnectAndWait("800001", server.Port()));
  unsigned id = 0;
  auto ask = [&](const std::string& body) {
    const size_t before = owner->Count(WM_TRADE_TRANS_DATA);
    EXPECT_TRUE(Send("800001", body, 1, id++));
    EXPECT_TRUE(WaitData(before + 1));
    rapidjson::Document d;
    d.Parse(owner->Last(WM_TRADE_TRANS_DATA)->data.c_str());
    EXPECT_TRUE(d.IsObject());
    return d;
  };
  const std::string common = R"("BrokerID":"9999","UserID":"800001","InvestorID":"800001")";
  auto msg = [&](const char* id, const std::string& extra = {}) {
    return std::string(R"({"MessageID":")") + id + "\"" + extra + "," + common + "}";
  };

  EXPECT_EQ(ask(msg("30003"))["resultCode"].GetInt(), -1);  // not logged on yet
  EXPECT_EQ(ask(msg("10001", R"(,"Password":"wrong")"))["resultCode"].GetInt(), 3);
  rapidjson::Document login = ask(msg("10001", R"(,"Password":"demo800001")"));
  ASSERT_EQ(login["resultCode"].GetInt(), 0);
  EXPECT_EQ(login["messageID"].GetInt(), 10001);
  ASSERT_EQ(login["data"].Size(), 1u);
  EXPECT_EQ(login["data"][0]["FrontID"].GetInt(), 1);
  EXPECT_TRUE(login["data"][0]["Token"].IsString());
  EXPECT_EQ(std::string(ask(msg("30003"))["data"][0]["InvestorID"].GetString()), "800001");
  EXPECT_EQ(ask(msg("30008"))["data"].Size(), 0u);  // not confirmed yet
  EXPECT_EQ(ask(msg("30015"))["resultCode"].GetInt(), 0);
  EXPECT_TRUE(ask(msg("30008"))["data"][0]["ConfirmDate"].IsString());
  EXPECT_EQ(ask(msg("30007"))["data"][0]["Content"].IsString(), true);
}

TEST_F(SessionTest, SpeedTestTimesOneHeartbeat) {
  TradeServer server;
  trans->TestServerSpeed(owner->m_hWnd, L"127.0.0.1", server.Port(), nullptr, 64);
  ASSERT_TRUE(PumpUntil([&] { return owner->Count(WM_TRADE_TRANS_SPEED) == 1; }));
  const Record* r = owner->Last(WM_TRADE_TRANS_SPEED);
  EXPECT_EQ(r->speedContext, 64);
  EXPECT_EQ(r->speedPort, server.Port());
  const Record* c = owner->Last(WM_TRADE_TRANS_CONNECTED);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->packType, 0);
  EXPECT_EQ(c->requestId, 64);
  const auto packs = server.Packs();
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].type, 15);
  EXPECT_EQ(packs[0].packId, 64);
  EXPECT_EQ(CountType(packs, 96), 0u);
}

TEST_F(SessionTest, SpeedTestWhoseServerClosesFailsAtOnce) {
  TradeServer server;
  server.OnRawPack([](TradeSession& s, const ClientPack&) {
    s.Close();
    return true;
  });
  trans->TestServerSpeed(owner->m_hWnd, L"127.0.0.1", server.Port(), nullptr, 8);
  ASSERT_TRUE(WaitError(SERVER_EXCEPTION_ERROR_TYPE));
  const Record* e = owner->Last(WM_TRADE_TRANS_ERROR);
  EXPECT_EQ(e->text, L"test server speed exception 0");
  EXPECT_EQ(e->requestId, 8);
  EXPECT_EQ(e->account, "");
  PumpPending();
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_SPEED), 0u);
  EXPECT_EQ(owner->Count(WM_TRADE_TRANS_ERROR), 1u);  // the thread ended with its first error
}

}  // namespace
