#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "HttpFixture.h"
#include "Marketcore/CMEProtocol.h"

namespace {

using mctest::PumpUntil;

constexpr char kQuery[] = "/agreementSvc/useragreement/queryStatus";
constexpr char kSign[] = "/agreementSvc/useragreement/sign";

struct Answers {
  std::vector<RspInfo> got;
  void On(const RspInfo& info) { got.push_back(info); }
};

class CmeProtocolTest : public mctest::HttpPeerTest {
 protected:
  CmeProtocolTest() {
    CCMEProtocol::ReleaseInstance();
    MarketcoreHooks& h = GetMarketcoreHooks();
    h.getHttpServerByIdx = [this](int type, int index) { return type == 57 && index == 0 ? address_ : std::wstring(); };
    h.getHttpCommonHeader = [] { return std::wstring(L"X-Client: unit"); };
    h.getLastPassportUser = [this](PassportUserInfo& u) {
      u = user_;
      return hasUser_;
    };
    h.setCMEMarketSignInfo = [this](const std::string& uid, bool s) { prefs_.push_back(uid + "=" + (s ? "1" : "0")); };
    h.postBroadcastCommand = [this](int cmd, int arg) { broadcasts_.push_back(cmd * 100 + arg); };
    h.reconnectQuoteServer = [this](int type) { reconnects_.push_back(type); };
    user_.uid = L"u7";
    user_.name = L"trader";
    user_.ctoken = L"ct-1";
    user_.utoken = L"ut-1";
    user_.guest = false;
    address_ = Base();
    CCMEProtocol::GetInstance()->RegistDataReceiveCallback(CCMEProtocol::kQueryStatus,
                                                            CCMEProtocol::Callback(&answers_, &Answers::On), false);
  }
  ~CmeProtocolTest() override { CCMEProtocol::ReleaseInstance(); }

  void Status(const std::string& body) { peer->Script(kQuery, {200, body, "application/json", {}}); }
  void AwaitAnswers(size_t n) {
    PumpUntil([&] { return answers_.got.size() >= n; });
  }

  mctest::UserRoot root_;
  PassportUserInfo user_;
  bool hasUser_ = true;
  std::wstring address_;
  Answers answers_;
  std::vector<std::string> prefs_;
  std::vector<int> broadcasts_;
  std::vector<int> reconnects_;
};

TEST_F(CmeProtocolTest, QuerySendsTokensAndFillsTheCache) {
  Status(R"({"code":0,"message":"好","data":{"uid":"u7","status":1}})");
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  EXPECT_FALSE(p->IsSignedUser("u7"));
  EXPECT_EQ(p->QueryStatus(true), 1);
  AwaitAnswers(1);
  const auto rec = peer->Recorded(kQuery);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].method, "POST");
  EXPECT_EQ(rec[0].body, R"({"source":"futurepc","ctoken":"ct-1","utoken":"ut-1"})");
  EXPECT_EQ(rec[0].Header("x-client"), "unit");
  EXPECT_TRUE(p->IsSignedUser("u7"));
  EXPECT_EQ(prefs_, std::vector<std::string>{"u7=1"});
  EXPECT_EQ(broadcasts_, std::vector<int>{8400});
  EXPECT_EQ(reconnects_, std::vector<int>{5});
  ASSERT_EQ(answers_.got.size(), 1u);
  EXPECT_EQ(answers_.got[0].resultCode, 0);
  EXPECT_EQ(answers_.got[0].message, L"好");
  EXPECT_EQ(answers_.got[0].requestId, 1);
  EXPECT_EQ(answers_.got[0].extra2, 1);
}

TEST_F(CmeProtocolTest, StatusValuesAndAnnouncing) {
  struct Case {
    int status;
    bool announce;
    bool cached;
    const char* pref;
    bool announced;
  };
  const Case cases[] = {
      {1, false, true, "u7=1", false},
      {0, true, false, "u7=0", false},
      {2, true, false, "u7=1", false},
  };
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  size_t n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.status);
    prefs_.clear();
    broadcasts_.clear();
    reconnects_.clear();
    Status(R"({"code":0,"data":{"uid":"u7","status":)" + std::to_string(k.status) + "}}");
    p->QueryStatus(k.announce);
    AwaitAnswers(++n);
    EXPECT_EQ(p->IsSignedUser("u7"), k.cached);
    EXPECT_EQ(prefs_, std::vector<std::string>{k.pref});
    EXPECT_EQ(broadcasts_.empty(), !k.announced);
    EXPECT_EQ(reconnects_.empty(), !k.announced);
  }
  EXPECT_FALSE(p->IsSignedUser("never"));
}

TEST_F(CmeProtocolTest, NoPassportUserSendsNothing) {
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  hasUser_ = false;
  EXPECT_EQ(p->QueryStatus(true), 0);
  hasUser_ = true;
  user_.guest = true;
  EXPECT_EQ(p->QueryStatus(true), 0);
  user_.guest = false;
  user_.name = L"guest";
  EXPECT_EQ(p->SignCME("a", "b", "c"), 0);
}

TEST_F(CmeProtocolTest, FailuresAndIncompleteAnswersStoreNothing) {
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  peer->Script(kQuery, {500, "oops", "text/plain", {}});
  p->QueryStatus(true);
  AwaitAnswers(1);
  EXPECT_EQ(answers_.got[0].resultCode, -1);
  EXPECT_EQ(answers_.got[0].message, L"数据转换生成错误！");
  for (const char* body : {R"({"code":3,"message":"m"})", R"({"code":0,"data":{"status":1}})",
                           R"({"data":{"uid":"u7","status":"1"}})"}) {
    SCOPED_TRACE(body);
    Status(body);
    p->QueryStatus(true);
    AwaitAnswers(answers_.got.size() + 1);
  }
  EXPECT_EQ(answers_.got[1].resultCode, 3);
  EXPECT_EQ(answers_.got[3].resultCode, -1);  // "code" missing
  EXPECT_TRUE(prefs_.empty());
  EXPECT_TRUE(broadcasts_.empty());
  EXPECT_FALSE(p->IsSignedUser("u7"));
}

TEST_F(CmeProtocolTest, ConcurrentRequestsGetTheirOwnIds) {
  Status(R"({"code":0,"data":{"uid":"u7","status":1}})");
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  EXPECT_EQ(p->QueryStatus(false), 1);
  EXPECT_EQ(p->QueryStatus(false), 2);  // the first still runs: a second object
  AwaitAnswers(2);
  EXPECT_EQ(p->QueryStatus(false), 3);
  AwaitAnswers(3);
  std::vector<int> ids;
  for (const RspInfo& r : answers_.got) ids.push_back(r.requestId);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST_F(CmeProtocolTest, SignatureBodyAndDefaultAddress) {
  peer->Script(kSign, {200, R"({"code":0,"message":"ok","data":{}})", "application/json", {}});
  Answers signs;
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  p->RegistDataReceiveCallback(CCMEProtocol::kSignCME, CCMEProtocol::Callback(&signs, &Answers::On), false);
  address_.clear();  // no server table entry: the built-in address, here pointed at the peer
  GetWebServiceSettings().agreementAddress = Base();
  EXPECT_EQ(p->SignCME("张三", "trader", "SH"), 1);
  PumpUntil([&] { return !signs.got.empty(); });
  EXPECT_EQ(peer->Recorded(kSign).back().body,
            R"({"source":"futurepc","ctoken":"ct-1","utoken":"ut-1","name":"张三","career":"trader","area":"SH"})");
  EXPECT_EQ(signs.got[0].message, L"ok");
  EXPECT_FALSE(p->IsSignedUser("u7"));  // a signature is known only from the next query
}

TEST_F(CmeProtocolTest, UnregisteringRemovesOneCopy) {
  Status(R"({"code":0,"data":{"uid":"u7","status":0}})");
  CCMEProtocol* p = CCMEProtocol::GetInstance();
  Answers twice;
  const CCMEProtocol::Callback cb(&twice, &Answers::On);
  p->RegistDataReceiveCallback(CCMEProtocol::kQueryStatus, cb, false);
  p->RegistDataReceiveCallback(CCMEProtocol::kQueryStatus, cb, false);
  p->RegistDataReceiveCallback(CCMEProtocol::kQueryStatus, CCMEProtocol::Callback(&twice, &Answers::On), true);
  p->RegistDataReceiveCallback(7, cb, true);  // a kind without a list
  p->QueryStatus(false);
  AwaitAnswers(1);
  EXPECT_EQ(twice.got.size(), 1u);
}

}  // namespace
