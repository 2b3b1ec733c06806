// The trade-center road against the loopback HTTP peer: the bank transfer history request (enciphered
// body, path, header), pooled objects, and answers stored only with status 1.
#include "DerurirHarness.h"
#include "HttpPeer.h"
#include "MessagePump.h"
#include "Marketcore/ReqHttpToJson.h"

using namespace DERURIR;

namespace {

class TradeCenterRoad : public DerurirHarness {
 protected:
  void SetUp() override {
    DerurirHarness::SetUp();
    ASSERT_TRUE(peer.Start());
    const std::string base = peer.Url("");
    GetDerurirSettings().tradeCenterBase = std::wstring(base.begin(), base.end());
    if (!GetDerurirSettings().tradeCenterBase.empty() && GetDerurirSettings().tradeCenterBase.back() == L'/')
      GetDerurirSettings().tradeCenterBase.pop_back();
    GetDerurirHooks().postToTarget = [this](uintptr_t target, unsigned msg, uintptr_t w, intptr_t l) {
      posted.push_back({target, msg, w, l});
    };
    GetDerurirHooks().deviceId = [] { return std::wstring(L"DEV"); };
  }
  void Answer(const std::string& body) {
    peers::ScriptedAnswer a;
    a.body = body;
    peer.Script("/tradeCenter/bankTransferWeb/bankTransfer/selectTransfer", a);
  }
  bool WaitIdle(size_t n) { return PumpUntil([&] { return engine->IdleHttpObjects() >= n; }, 60000); }

  struct Posted {
    uintptr_t target;
    unsigned msg;
    uintptr_t w;
    intptr_t l;
  };
  peers::HttpPeer peer;
  std::vector<Posted> posted;
};

}  // namespace

TEST_F(TradeCenterRoad, TransferHistoryIsStoredOnlyForStatusOne) {
  Answer(R"({"status":1,"result":[{"BankId":"1","BrokerId":"7070","PlateSerial":3,"TradeAmount":1000,"TradeCode":"202001"},{"BankId":"2","TradeAmount":12.5}]})");
  const int task = engine->Request_FutureBankTransferList(77, "20250101", "20250131");
  EXPECT_GE(task, 1024);
  ASSERT_TRUE(WaitIdle(1));
  ASSERT_EQ(engine->m_bankTransferList.size(), 2u);
  EXPECT_EQ(engine->m_bankTransferList[0].TradeAmount, 1000.0);
  EXPECT_EQ(engine->m_bankTransferList[1].TradeAmount, 12.5);
  EXPECT_STREQ(engine->m_bankTransferList[0].BrokerID, "7070");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].target, 77u);
  EXPECT_EQ(posted[0].msg, 1316u);
  EXPECT_EQ(posted[0].w, 30028u);
  EXPECT_EQ(posted[0].l, task);
  const auto requests = peer.Recorded("/tradeCenter/bankTransferWeb/bankTransfer/selectTransfer");
  ASSERT_FALSE(requests.empty());
  const auto& r = requests.back();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.Header("deviceid"), "DEV");
  EXPECT_EQ(r.Header("products"), "vz");
  rapidjson::Document body;
  body.Parse(r.body.c_str());
  ASSERT_TRUE(body.IsObject() && body.HasMember("RequestBody") && body["RequestBody"].IsString());
  EXPECT_EQ(body.MemberCount(), 1u);

  // Another status stores nothing, posts nothing, and still gives the object back to the pool.
  Answer(R"({"status":0,"result":[{"BankId":"9"}]})");
  engine->Request_FutureBankTransferList(77, "20250101", "20250131");
  ASSERT_TRUE(WaitIdle(1));
  EXPECT_TRUE(engine->m_bankTransferList.empty());
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(TradeCenterRoad, TwoRequestsAtOnceUseTwoObjectsThatBothReturn) {
  Answer(R"({"status":1,"result":[]})");
  engine->Request_FutureBankTransferList(1, "20250101", "20250131");
  engine->Request_FutureBankTransferList(2, "20250101", "20250131");
  ASSERT_TRUE(WaitIdle(2));
  EXPECT_EQ(engine->IdleHttpObjects(), 2u);
}
