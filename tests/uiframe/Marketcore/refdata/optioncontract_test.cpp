// Option contract and variety details against the loopback peer: stored answers and their messages,
// refused answers, and a newer request cancelling the running one.
#include "HttpFixture.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/refdata/OptionContractDetails.h"
#include "Marketcore/refdata/RefDataHooks.h"

namespace {

class OptionContractTest : public mctest::HttpPeerTest {
 protected:
  OptionContractTest() {
    OptionContractDetails::ReleaseInstance();
    GetMarketcoreHooks().getTradeServerAddr = [](int kind) { return kind == 51 ? Url("/opt") : std::wstring(); };
    GetRefDataHooks().postMsgToWndOrContainer = [this](long target, unsigned msg) { posted_.emplace_back(target, msg); };
  }
  ~OptionContractTest() override {
    OptionContractDetails::ReleaseInstance();
    GetMarketcoreHooks() = MarketcoreHooks{};
    GetRefDataHooks() = RefDataHooks{};
  }
  static OptionContractDetails* D() { return OptionContractDetails::GetInstance(); }
  void AwaitPosts(size_t n) {
    mctest::PumpUntil([&] { return posted_.size() >= n || done_; });
  }
  // Runs the loop until everything queued so far, and the peer's answers, are through.
  void Settle(const std::string& path, size_t requests) {
    ASSERT_TRUE(peer->WaitForRequests(path, requests, std::chrono::seconds(60)));
    for (int i = 0; i < 20; ++i) mctest::Drain();
  }
  std::vector<std::pair<long, unsigned>> posted_;
  bool done_ = false;
};

TEST_F(OptionContractTest, ContractDetailsAreStoredAndAnnounced) {
  peer->Script("/opt/getOptionContractInfo", peers::ScriptedAnswer{200,
      R"({"code":10000,"msg":"ok","data":{"contractMonth":"2509","endDate":"20250908","exercisePrice":"3000",
          "lastTradeDate":"20250907","optionType":"看涨","remainingPeriod":12}})", "application/json", {}});
  const size_t before = peer->RequestCount("/opt/getOptionContractInfo");
  const int id = D()->GetOptionContractInfo(7, "m2509-C-3000", 114);
  EXPECT_GE(id, 1000);
  AwaitPosts(1);
  ASSERT_EQ(posted_, (std::vector<std::pair<long, unsigned>>{{7, 1386}}));
  const ContractInfo& c = D()->GetContractInfo(MarketCode(114, "m2509-C-3000"));
  EXPECT_EQ(c.contractMonth, L"2509");
  EXPECT_EQ(c.optionType, L"看涨");
  EXPECT_EQ(c.remainingPeriod, L"");  // a number, not a text
  const auto rec = peer->Recorded("/opt/getOptionContractInfo");
  ASSERT_EQ(rec.size(), before + 1);
  EXPECT_EQ(rec.back().query, "contract=m2509-C-3000&futureMarketId=114");
  EXPECT_EQ(D()->PendingContractRequests(), 0u);
}

TEST_F(OptionContractTest, RefusedAnswersStoreNothing) {
  const char* answers[] = {R"({"code":10000,"data":[1]})", R"({"code":500,"msg":"busy","data":{"endDate":"x"}})",
                           "not json"};
  size_t requests = peer->RequestCount("/opt/getOptionContractInfo");
  for (const char* body : answers) {
    peer->Script("/opt/getOptionContractInfo", peers::ScriptedAnswer{200, body, "application/json", {}});
    D()->GetOptionContractInfo(7, MarketCode(114, "x"));
    Settle("/opt/getOptionContractInfo", ++requests);
    EXPECT_TRUE(posted_.empty()) << body;
    EXPECT_TRUE(D()->GetContractInfo(MarketCode(114, "x")).endDate.empty()) << body;
  }
  EXPECT_EQ(D()->PendingContractRequests(), 3u);  // refused requests stay pending
}

TEST_F(OptionContractTest, VarietiesMergeAndAnEmptyListIsAnnounced) {
  peer->Script("/opt/getOptionVarietyInfo", peers::ScriptedAnswer{200,
      R"({"code":10000,"data":[{"securityCode":"m","tradeUnit":"10"},{"securityCode":"m","tradeUnit":"20"},
          {"securityCode":"c","tradeUnit":"5"}]})", "application/json", {}});
  D()->GetOptionVarietyInfo(9);
  AwaitPosts(1);
  EXPECT_EQ(D()->GetOptionVarietyInfo(CString(L"m")).tradeUnit, L"20");  // the last element wins
  peer->Script("/opt/getOptionVarietyInfo", peers::ScriptedAnswer{200, R"({"code":10000,"data":[]})", "application/json", {}});
  D()->GetOptionVarietyInfo(10);
  AwaitPosts(2);
  EXPECT_EQ(posted_.back(), (std::pair<long, unsigned>{10, 1387}));
  EXPECT_EQ(D()->GetOptionVarietyInfo(CString(L"c")).tradeUnit, L"5");  // never cleared

  EXPECT_TRUE(D()->GetContractVarietyInfo(MarketCode(114, "m2509-C-3000")).tradeUnit.empty());  // no contract table
  GetRefDataHooks().optionContractVariety = [](const std::wstring& c) { return c == L"m2509-C-3000" ? L"m" : L""; };
  EXPECT_EQ(D()->GetContractVarietyInfo(MarketCode(0, "m2509-C-3000")).tradeUnit, L"20");
  EXPECT_TRUE(D()->GetContractVarietyInfo(MarketCode(114, "unknown")).tradeUnit.empty());
}

TEST_F(OptionContractTest, ANewerRequestCancelsTheRunningOne) {
  peer->Script("/opt/getOptionContractInfo", peers::ScriptedAnswer{200,
      R"({"code":10000,"data":{"endDate":"e"}})", "application/json", {}});
  D()->GetOptionContractInfo(1, MarketCode(114, "a"));
  D()->GetOptionContractInfo(2, MarketCode(114, "b"));
  AwaitPosts(1);
  for (int i = 0; i < 10; ++i) mctest::Drain();
  EXPECT_EQ(posted_, (std::vector<std::pair<long, unsigned>>{{2, 1386}}));
}

}  // namespace
