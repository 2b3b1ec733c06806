#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "HttpFixture.h"
#include "Marketcore/CodeConfigDataMgr.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/Digests.h"
#include "Marketcore/ServiceHooks.h"

namespace {

using mctest::PumpUntil;

constexpr char kPath[] = "/api/appconfig/commonData/";  // the service path is followed by "/?"

std::string SwitchEnvelope(const std::string& data) { return R"({"status":1,"msg":"","data":)" + data + "}"; }

class CommonConfigTest : public mctest::HttpPeerTest {
 protected:
  CommonConfigTest() {
    MarketcoreHooks& h = GetMarketcoreHooks();
    h.getTradeServerAddr = [](int type) { return type == 38 ? Base() : std::wstring(); };
    h.getHttpCommonHeader = [] { return std::wstring(L"X-Client: unit\r\nX-Ver: 1.0"); };
    h.getLastPassportUser = [this](PassportUserInfo& u) {
      u = user_;
      return true;
    };
    h.getTradeAccount = [this] { return account_; };
    h.relatedStockMd5 = [] { return std::string("rs"); };
    h.overseasMarketMd5 = [] { return std::string("om"); };
    h.riskLevelConfigMd5 = [] { return std::string("rl"); };
    h.riskLevelResultConfigMd5 = [] { return std::string("rr"); };
    h.tradeNoticeMd5 = [] { return std::string("tn"); };
    h.waipanCodeMd5 = [] { return std::string(); };
    h.switchToDict = [this](bool on) { dictSwitches_.push_back(on); };
    h.parseRelatedStocks = [this](const rapidjson::Value&) { handed_.push_back("relatedStocks"); };
    h.parseOverseasMarket = [this](const rapidjson::Value&) { handed_.push_back("overseasMarketConfigs"); };
    h.parseRiskLevelConfig = [this](const rapidjson::Value&) { handed_.push_back("riskLevelConfigs"); };
    h.parseRiskLevelResult = [this](const rapidjson::Value&) { handed_.push_back("riskLevelResultConfigs"); };
    h.parseWaipanCode = [this](const rapidjson::Value&) { handed_.push_back("waipanCodeConfigs"); };
    h.parseTradeNotice = [this](const rapidjson::Value&) { handed_.push_back("tradeNoticeConfigs"); };
    user_.uid = L"u100";
    user_.name = L"trader";
    user_.guest = false;
  }

  void Answer(const std::string& body, int status = 200) { peer->Script(kPath, {status, body, "application/json", {}}); }

  // Runs a switch request to its end (HasRequestSwitchConfig turns true then, also on failure).
  void RunSwitchRequest() {
    CommonConfigInterface* c = CommonConfigInterface::GetInstance();
    c->RequestSwitchConfig();
    EXPECT_FALSE(c->HasRequestSwitchConfig());
    PumpUntil([&] { return c->HasRequestSwitchConfig(); });
  }

  std::string SwitchFile() const { return root_.Read("config/configcommonswitch.xml"); }
  std::string LastQuery() const { return peer->Recorded(kPath).back().query; }

  mctest::UserRoot root_;
  PassportUserInfo user_;
  std::wstring account_ = L"8800123";
  std::vector<bool> dictSwitches_;
  std::vector<std::string> handed_;
};

TEST_F(CommonConfigTest, BundleRequestSendsQueryBodyAndHeaders) {
  Answer(R"({"status":1,"msg":"","data":{
    "waipanCodeConfigs":{},"relatedStocks":{},"riskLevelResultConfigs":{},"overseasMarketConfigs":{},
    "riskLevelConfigs":{},"tradeNoticeConfigs":{},"unknown":{}}})");
  CommonConfigInterface* c = CommonConfigInterface::GetInstance();
  EXPECT_EQ(c->RequestCommonConfig(), 0);
  PumpUntil([&] { return handed_.size() == 5; });

  const std::string query =
      "stockMd5=rs&switchMd5=switchMd5&codeMd5=codeMd5&overseasMarketMd5=om&riskLevelConfigMd5=rl"
      "&riskLevelResultConfigMd5=rr&tradeNoticeMd5=tn&waipanCodeMd5=";
  const auto rec = peer->Recorded(kPath);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].method, "POST");
  EXPECT_EQ(rec[0].query, query);
  EXPECT_EQ(rec[0].body, query);
  EXPECT_EQ(rec[0].Header("x-client"), "unit");
  EXPECT_EQ(rec[0].Header("x-ver"), "1.0");
  EXPECT_EQ(rec[0].Header("userid"), "u100");
  EXPECT_EQ(rec[0].Header("tradeid"), AESEncrypt::EncryptStringData("8800123", "VzTerminalTrdKey"));
  // Handed over in the table's order; the trade notices only by their own request.
  EXPECT_EQ(handed_, (std::vector<std::string>{"relatedStocks", "overseasMarketConfigs", "riskLevelConfigs",
                                                "riskLevelResultConfigs", "waipanCodeConfigs"}));
}

TEST_F(CommonConfigTest, GuestAndNoAccountSendNoUserHeaders) {
  user_.guest = true;
  account_.clear();
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":0}}})"));
  RunSwitchRequest();
  const auto r = peer->Recorded(kPath).back();
  EXPECT_EQ(r.query, "switchMd5=switchMd5");
  EXPECT_EQ(r.headers.count("userid"), 0u);
  EXPECT_EQ(r.headers.count("tradeid"), 0u);
}

TEST_F(CommonConfigTest, SwitchAnswerUpdatesSwitchesAndWritesTheFile) {
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"msg":"","data":{"expire":1,"md5":"sw-2",
      "entity":{"ctp_is_open":1,"qiQuan_l2":-1,"probeOpen":"1","codeTable_open":1}}}})"));
  RunSwitchRequest();
  CommonConfigInterface* c = CommonConfigInterface::GetInstance();
  EXPECT_TRUE(c->IsOpenTradeCTP());
  EXPECT_TRUE(c->IsShowOptionL2());  // -1 is "not zero"
  EXPECT_FALSE(c->IsProbeOpen());    // a text is not a number: unchanged
  EXPECT_TRUE(c->IsShowLargeOrderSift());
  EXPECT_TRUE(dictSwitches_.empty());  // codeTable_open unchanged

  const std::string file = SwitchFile();
  EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u) << file;
  const std::regex element(
      "<CommonSwitch md5=\"sw-2\" localtest=\"false\" shouYe_rlt=\"0\" xiangQing_rlt=\"0\" shouYe_rlt_fs=\"0\" "
      "xiangQing_rlt_fs=\"0\" hq_mjkx_zdyzhq=\"1\" hq_glqq=\"0\" hq_l2mm=\"0\" qiQuan_l2=\"-1\" hq_ddsx=\"1\" "
      "hx_show_appLine=\"0\" ctp_is_open=\"1\" ctp_is_open_independent=\"1\" seriesOptionsOpen=\"0\" "
      "zixun_newServer=\"1\" toolbox_open=\"1\" exportdata_open=\"1\" simCloudOrder_open=\"1\" codeTable_open=\"1\" "
      "tjxq_menu_open=\"0\" tjxq_top_open=\"0\" arbitrageOpen=\"0\" probeOpen=\"0\" tradeProbeOpen=\"0\" ?/>");
  EXPECT_TRUE(std::regex_search(file, element)) << file;
  EXPECT_NE(file.find("<application>"), std::string::npos);

  // The next request sends the new version; a fresh instance reads the file back.
  RunSwitchRequest();
  EXPECT_EQ(LastQuery(), "switchMd5=sw-2");
  CommonConfigInterface::ReleaseInstance();
  c = CommonConfigInterface::GetInstance();
  EXPECT_TRUE(c->IsOpenTradeCTP());
  EXPECT_TRUE(c->IsShowOptionL2());
}

TEST_F(CommonConfigTest, ExpiredWithoutEntityKeepsSwitchesButRewritesFile) {
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":1,"md5":"only-md5"}}})"));
  RunSwitchRequest();
  EXPECT_NE(SwitchFile().find("md5=\"only-md5\""), std::string::npos);
  EXPECT_FALSE(CommonConfigInterface::GetInstance()->IsOpenTradeCTP());

  // Not expired: nothing applied, nothing written.
  const std::string before = SwitchFile();
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":0,"md5":"x","entity":{"ctp_is_open":1}}}})"));
  RunSwitchRequest();
  EXPECT_FALSE(CommonConfigInterface::GetInstance()->IsOpenTradeCTP());
  EXPECT_EQ(SwitchFile(), before);
}

TEST_F(CommonConfigTest, DictionarySwitchesOncePerChange) {
  const std::string off = SwitchEnvelope(
      R"({"switchConfigs":{"status":1,"data":{"expire":1,"md5":"a","entity":{"codeTable_open":0}}}})");
  Answer(off);
  RunSwitchRequest();
  RunSwitchRequest();  // the same value again
  EXPECT_EQ(dictSwitches_, std::vector<bool>{false});
  EXPECT_FALSE(CommonConfigInterface::GetInstance()->IsUseNewUniStockDict());
}

TEST_F(CommonConfigTest, FailuresStillEndTheSwitchRequest) {
  for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
           {500, "server error"},
           {200, "not json"},
           {200, R"({"status":0,"msg":"busy"})"},
           {200, R"({"status":1,"data":{"switchConfigs":{"status":0,"msg":"no"}}})"},
           {200, R"({"status":1,"data":{"switchConfigs":{"status":1,"data":[1]}}})"},
           {200, R"({"status":1})"},
       }) {
    SCOPED_TRACE(body);
    Answer(body, status);
    RunSwitchRequest();
    EXPECT_FALSE(CommonConfigInterface::GetInstance()->IsOpenTradeCTP());
  }
  EXPECT_EQ(SwitchFile(), "");
}

TEST_F(CommonConfigTest, RunningRequestIsNotDoubled) {
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":0}}})"));
  const size_t before = peer->RequestCount(kPath);
  CommonConfigInterface* c = CommonConfigInterface::GetInstance();
  c->RequestSwitchConfig();
  c->RequestSwitchConfig();
  PumpUntil([&] { return c->HasRequestSwitchConfig(); });
  mctest::Drain();
  EXPECT_EQ(peer->RequestCount(kPath), before + 1);
}

TEST_F(CommonConfigTest, SwitchFileIsReadWithItsRules) {
  root_.Write("config/configcommonswitch.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<application><CommonSwitch md5=\"file-md5\" "
              "ctp_is_open=\"2\" hq_ddsx=\"abc\" qiQuan_l2=\"-1\"/></application>");
  CommonConfigInterface* c = CommonConfigInterface::GetInstance();
  EXPECT_TRUE(c->IsOpenTradeCTP());
  EXPECT_FALSE(c->IsShowLargeOrderSift());  // not a number: 0
  EXPECT_FALSE(c->IsSupportCustomAndSecondPeriod());  // missing: 0, not the default
  EXPECT_TRUE(c->IsSupportDIYPage());  // toolbox_open missing: stays 1
  EXPECT_TRUE(c->IsShowOptionL2());
  EXPECT_FALSE(c->IsProbeOpen());
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":0}}})"));
  RunSwitchRequest();
  EXPECT_EQ(LastQuery(), "switchMd5=file-md5");
}

TEST_F(CommonConfigTest, FileWithoutTheElementKeepsTheLiteralVersion) {
  root_.Write("config/configcommonswitch.xml", "<?xml version=\"1.0\"?><application/>");
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":0}}})"));
  RunSwitchRequest();
  EXPECT_EQ(LastQuery(), "switchMd5=switchMd5");
}

TEST_F(CommonConfigTest, DiyPageStatusFollowsOnlyWhenAsked) {
  Answer(SwitchEnvelope(R"({"switchConfigs":{"status":1,"data":{"expire":1,"entity":{"toolbox_open":0}}}})"));
  RunSwitchRequest();
  CommonConfigInterface* c = CommonConfigInterface::GetInstance();
  EXPECT_FALSE(c->IsSupportDIYPage());
  EXPECT_TRUE(c->IsSupportDIYPageStatus());
  c->SetSuppotDIYPageStatus();
  EXPECT_FALSE(c->IsSupportDIYPageStatus());
}

TEST_F(CommonConfigTest, TradeNoticeRequestHandsOnlyItsPart) {
  Answer(R"({"status":1,"data":{"tradeNoticeConfigs":{},"switchConfigs":{"status":1,"data":{"expire":1,
      "entity":{"ctp_is_open":1}}}}})");
  CommonConfigInterface::GetInstance()->RequestTradeNotice();
  PumpUntil([&] { return !handed_.empty(); });
  EXPECT_EQ(LastQuery(), "tradeNoticeMd5=tn");
  EXPECT_EQ(peer->Recorded(kPath).back().body, "tradeNoticeMd5=tn");
  EXPECT_EQ(handed_, std::vector<std::string>{"tradeNoticeConfigs"});
  EXPECT_FALSE(CommonConfigInterface::GetInstance()->IsOpenTradeCTP());
}

TEST_F(CommonConfigTest, BundleReplacesCodeConfiguration) {
  Answer(R"({"status":1,"data":{"codeConfigs":{"status":1,"data":{"md5":"cc-9","expire":1,"entity":{
      "qiHuoCods":[{"code":"rb","market":"113","type":"5","precision":"0"}]}}},"waipanCodeConfigs":{}}})");
  CommonConfigInterface::GetInstance()->RequestCommonConfig();
  PumpUntil([&] { return !handed_.empty(); });
  EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetCodeConfigMd5(), "cc-9");
  EXPECT_EQ(CodeConfigDataMgr::GetInstance()->GetDecimal(113, 5), 0);
  EXPECT_EQ(root_.Read("data/codeconfig.json").rfind("{\"md5\":\"cc-9\"", 0), 0u);
}

}  // namespace
