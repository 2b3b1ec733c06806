// Investor trading rights: the enciphered request to the trade-center service on a loopback peer, the
// answer's exchange, option and special-variety rights, the opening status, and the per-account file of
// confirmed varieties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpPeer.h"
#include "Marketcore/Digests.h"
#include "Marketcore/InvestorTradeRight.h"
#include "Marketcore/SQLiteWrapper.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeSideHooks.h"
#include "MessagePump.h"
#include "TradeFixture.h"

namespace {

const char kPath[] = "/rights/selectInvestorSpecTradeRightUnified";

class TradeRightsTest : public tradetest::TradeServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.Start());
    Write(CTradeServerManager::UserSkeletonPath(),
          tradetest::Skeleton("<option_open><host name=\"r\" root=\"" + peer_.Url("/") + "\" locate=\"rights/\"/>"
                              "</option_open>\n"));
    M();
    InvestorTradeRight::ReleaseInstance();
    GetTradeRightHooks().exchangeIdByMarket = [](int market, bool option) {
      switch (market) {
        case 113: return std::string("SHFE");
        case 114: return std::string("DCE");
        case 140: return std::string(option ? "DCE" : "DCEOption");
        default: return std::string();
      }
    };
    GetTradeSideHooks().token = [] { return std::string("tok"); };
    GetMarketcoreHooks().postBroadcastCommand = [this](int command, int) { broadcasts_.push_back(command); };
  }
  void TearDown() override {
    InvestorTradeRight::ReleaseInstance();
    GetTradeRightHooks() = {};
    GetTradeSideHooks() = {};
    GetMarketcoreHooks() = {};
  }
  static InvestorTradeRight* R() { return InvestorTradeRight::GetInstance(); }

  // Requests the rights of `account` against `answer` and waits for the completion.
  void Fetch(const std::string& account, const std::string& answer) {
    peers::ScriptedAnswer a;
    a.body = answer;
    peer_.Script(kPath, a);
    R()->RequestTradeRight(account);
    ASSERT_TRUE(PumpUntil([] { return !R()->InFlight(); }, 60000));
  }

  peers::HttpPeer peer_;
  std::vector<int> broadcasts_;
};

TEST_F(TradeRightsTest, BeforeAnyRequestExchangesAreOpenAndVarietiesClosed) {
  EXPECT_TRUE(R()->IsOpenExchangeTradeRight("800001", 113));
  EXPECT_FALSE(R()->IsOpenSpecialAuthVarietyRight("800001", 140, "m", true));
  R()->AddSpecialAuthVarietyConfirm("800001", MarketCode(114, "i"));
  EXPECT_FALSE(R()->IsSpecialAuthVarietyConfirm("800001", MarketCode(114, "i"))) << "a confirmation is ignored";
  EXPECT_FALSE(R()->IsOpenOptionTradeRight()) << "no trading account";
}

TEST_F(TradeRightsTest, TheRequestIsEncipheredAndTheAnswerSetsTheRights) {
  Fetch("800001", R"({"result":{"authority":{
      "exchanges":[{"exchange":"shfe","exchangeAuthority":"0"},{"exchange":"shfe","exchangeAuthority":"1"},
                   {"exchange":"DCE","exchangeAuthority":"0"}],
      "options":[{"exchange":"dce","openConditions":[{"specialVarietyCode":"mOpt","hasOpenedSpecialRight":"0"},
                                                     {"specialVarietyCode":"dceOpt","hasOpenedSpecialRight":"1"}]},
                 {"exchange":"shfe"}],
      "derurir":[{"exchange":"dce","openConditions":[{"specialVarietyCode":"i","hasOpenedSpecialRight":"1"}]}]},
      "function":{"openStatus":1}}})");
  const std::vector<peers::RecordedRequest> sent = peer_.Recorded(kPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  rapidjson::Document wrapper;
  wrapper.Parse(sent[0].body.c_str());
  ASSERT_TRUE(wrapper.IsObject() && wrapper.HasMember("RequestBody")) << sent[0].body;
  const std::string plain =
      AESEncrypt::DecryptJsonData(wrapper["RequestBody"].GetString(), GetAccountServiceSettings().accountKey);
  EXPECT_EQ(plain, R"({"token":"tok","investorId":"800001","deviceId":"","brokerId":"7070","sessionId":""})");

  EXPECT_FALSE(R()->IsOpenExchangeTradeRight("800001", 113)) << "the first shfe entry decides";
  EXPECT_TRUE(R()->IsOpenExchangeTradeRight("800001", 114)) << "exchange names are matched exactly";
  EXPECT_TRUE(R()->IsOpenExchangeTradeRight("800002", 113)) << "another account's question";
  EXPECT_FALSE(R()->IsOpenSpecialAuthVarietyRight("800001", 140, "m", true)) << "mOpt 0 stands first";
  EXPECT_TRUE(R()->IsOpenSpecialAuthVarietyRight("800001", 140, "c", true)) << "the whole exchange is open";
  EXPECT_FALSE(R()->IsOpenSpecialAuthVarietyRight("800001", 113, "cu", true)) << "no conditions array";
  EXPECT_TRUE(R()->IsOpenSpecialAuthVarietyRight("800001", 114, "i", false));
  EXPECT_FALSE(R()->IsOpenSpecialAuthVarietyRight("800001", 114, "j", false));
  EXPECT_EQ(R()->OpenStatus(), 1);
  EXPECT_TRUE(broadcasts_.empty()) << "open status 1 without a logged-on account tells nobody";

  // An answer without "function" keeps the opening status; one without "authority" stores nothing.
  broadcasts_.clear();
  Fetch("800001", R"({"result":{"other":1}})");
  EXPECT_TRUE(R()->IsOpenExchangeTradeRight("800001", 113));
  EXPECT_EQ(broadcasts_, std::vector<int>{81});
  Fetch("800001", "not json");
  EXPECT_EQ(R()->OpenStatus(), 1);
  // A failed transfer is silent.
  broadcasts_.clear();
  peer_.Stop();
  R()->RequestTradeRight("800001");
  ASSERT_TRUE(PumpUntil([] { return !R()->InFlight(); }, 60000));
  EXPECT_TRUE(broadcasts_.empty());
}

TEST_F(TradeRightsTest, ConfirmedVarietiesAreKeptPerAccountOnDisk) {
  Fetch("800001", R"({"result":{}})");
  const MarketCode i(114, "i");
  EXPECT_FALSE(R()->IsSpecialAuthVarietyConfirm("800001", i));
  R()->AddSpecialAuthVarietyConfirm("800001", i);
  R()->AddSpecialAuthVarietyConfirm("800001", i);
  EXPECT_TRUE(R()->IsSpecialAuthVarietyConfirm("800001", i));
  EXPECT_FALSE(R()->IsSpecialAuthVarietyConfirm("800001", MarketCode(113, "i")));

  // A new request empties the map; the next check reloads it from the file.
  InvestorTradeRight::ReleaseInstance();
  Fetch("800001", R"({"result":{}})");
  EXPECT_TRUE(R()->IsSpecialAuthVarietyConfirm("800001", i));
  CppSQLite3DB db;
  db.Open(win::ToNativePath(R()->GetTradeAuthorityDBFileName("800001")).c_str());
  EXPECT_EQ(db.RunScalarQuery("SELECT COUNT(*) FROM SpecialAuthorityTable"), 2) << "the table has no key";

  Fetch("800002", R"({"result":{}})");
  EXPECT_FALSE(R()->IsSpecialAuthVarietyConfirm("800002", i)) << "each account has its own file";
  EXPECT_FALSE(R()->IsSpecialAuthVarietyConfirm("800001", i)) << "only the held account is answered";
}

}  // namespace
