// The skeleton's `config` switches, and its update cycle against two loopback configuration hosts: an
// unchanged digest, a new skeleton swapped in with its digest, a failed server followed by its backup, and
// a candidate that fails its check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HttpPeer.h"
#include "MessagePump.h"
#include "TradeFixture.h"

namespace tradetest {
namespace {

const char kXml[] = "/curcfg/pc/main/skeleton.xml";
const char kMd5[] = "/curcfg/pc/main/skeleton.md5";

std::string Document(const std::string& config, const std::string& server) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application>\n<config>\n" + config + "</config>\n<server>\n" +
         server + "</server>\n</application>\n";
}

TEST_F(TradeServerTest, ConfigSwitchesAreReadWithTheirDefaults) {
  Write(CTradeServerManager::UserSkeletonPath(),
        Document("<derurir_brokerid value=\"8888\"/>\n"
                 "<support_dce value=\"0\" index=\"1\"/><support_gfex value=\"1\" type=\"1\" index=\"0\"/>"
                 "<option_depth_virtual value=\"-5\"/><option_price_risk buy_tick=\"2\"/>\n"
                 "<derurir_hotline value=\"111;222\"/>\n"
                 "<stockTableInvalidTime value=\"7200\"/><probe_config http_slow_time=\"0\" trade_probe_open=\"1\"/>\n",
                 FullServer()));
  CTradeServerManager* m = M();
  EXPECT_EQ(m->GetBrokerID(), "8888");
  EXPECT_FALSE(m->IsSupportExchange(114));
  EXPECT_TRUE(m->IsExchangeIndexSupport(114));
  EXPECT_TRUE(m->IsSupportExchange(113)) << "an exchange never named counts as supported";
  EXPECT_TRUE(m->IsExchangeIndexSupport(113));
  EXPECT_FALSE(m->IsSupportGfexOption()) << "option type 1";
  EXPECT_EQ(m->GetOptionDepthVirtualValue(), 20);
  int bt = -1, bp = -1, st = -1, sp = -1;
  EXPECT_TRUE(m->GetOptionPriceRisk(bt, bp, st, sp));
  EXPECT_EQ(bt, 2);
  EXPECT_EQ(m->GetServiceHotline(), (std::vector<std::string>{"111", "222"}));
  EXPECT_EQ(m->GetReloginStockTableInvalidTime(), 7200);
  EXPECT_EQ(m->GetProbeHttpSlowTimeMs(), 3000);
  EXPECT_TRUE(m->IsTradeProbeOpen());
  CString flag, msg;
  m->GetDerurirMaintainInfo(flag, msg);
  EXPECT_EQ(flag, L"0");
  EXPECT_FALSE(m->GetCashInTime().empty());

  // A later load without the elements: defaults where the key resets itself, the last value elsewhere.
  Write(CTradeServerManager::UserSkeletonPath(), Document("", FullServer()));
  m->LoadConfigInfo();
  EXPECT_EQ(m->GetBrokerID(), "7070");
  EXPECT_EQ(m->GetServiceHotline().size(), 1u) << "one default entry";
  EXPECT_EQ(m->GetReloginStockTableInvalidTime(), 3600);
  EXPECT_FALSE(m->GetOptionPriceRisk(bt, bp, st, sp));
  EXPECT_TRUE(m->IsSupportExchange(114)) << "the support map is emptied";
  EXPECT_TRUE(m->IsExchangeIndexSupport(114)) << "the index map keeps its entries";
  EXPECT_TRUE(m->IsTradeProbeOpen()) << "unchanged";
}

class SkeletonCycleTest : public TradeServerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.Start());
    ASSERT_TRUE(backup_.Start());
    GetTradeProxySettings().skeletonHost = Wide(main_.Url(""));
    GetTradeProxySettings().skeletonBackupHost = Wide(backup_.Url(""));
    Write(CTradeServerManager::UserSkeletonPath(), Document("<derurir_brokerid value=\"1111\"/>\n", FullServer()));
    ASSERT_EQ(M()->GetBrokerID(), "1111");
  }
  static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
  static void Serve(peers::HttpPeer& peer, const char* path, const std::string& body, int status = 200) {
    peers::ScriptedAnswer a;
    a.status = status;
    a.body = body;
    a.contentType = "text/plain";
    peer.Script(path, a);
  }
  // Runs one cycle as the receive-data window's timer does and waits until it is idle again.
  // `pending`: downloads left when it ends (a digest that asks for a skeleton no server can give stays).
  void Cycle(size_t requests, size_t pending = 0) {
    M()->ResetSkeletonMD5ServerAddrParam();
    M()->CheckSkeletonMD5UpdateInfo();
    ASSERT_TRUE(PollUntil(
        [&] { return main_.RequestCount(kMd5) + main_.RequestCount(kXml) + backup_.RequestCount(kXml) +
                         backup_.RequestCount(kMd5) >= requests && M()->PendingDownloads() == pending; },
        60000));
    PumpPending();
  }
  static std::string Md5File() { return Read(CTradeServerManager::SkeletonMD5Path()); }
  static bool TempExists(const char* name) {
    return std::filesystem::exists(Native(CTradeServerManager::TradePath() + L"config\\" + Wide(name)));
  }

  peers::HttpPeer main_, backup_;
};

TEST_F(SkeletonCycleTest, AnUnchangedDigestFetchesNothing) {
  Write(CTradeServerManager::SkeletonMD5Path(), "abc\n");
  Serve(main_, kMd5, "abc\n");
  Cycle(1);
  EXPECT_EQ(main_.RequestCount(kXml), 0u);
  EXPECT_FALSE(TempExists("skeleton_tmp.md5")) << "the downloaded digest is deleted";
  EXPECT_EQ(M()->GetBrokerID(), "1111");
}

TEST_F(SkeletonCycleTest, ANewDigestSwapsInTheCheckedSkeletonAndItsDigest) {
  Serve(main_, kMd5, "new-digest\n");
  Serve(main_, kXml, Document("<derurir_brokerid value=\"2222\"/>\n", FullServer()));
  Cycle(2);
  EXPECT_EQ(M()->GetBrokerID(), "2222") << "reloaded";
  EXPECT_EQ(Md5File(), "new-digest\n");
  EXPECT_NE(Read(CTradeServerManager::UserSkeletonPath()).find("2222"), std::string::npos);

  // The same digest next time: nothing more is fetched.
  Cycle(3);
  EXPECT_EQ(main_.RequestCount(kXml), 1u);
}

TEST_F(SkeletonCycleTest, AFailedServerIsFollowedByItsBackupWithoutTheDigest) {
  Write(CTradeServerManager::SkeletonMD5Path(), "old\n");
  Serve(main_, kMd5, "new\n");
  Serve(main_, kXml, "gone", 404);
  Serve(backup_, kXml, Document("<derurir_brokerid value=\"3333\"/>\n", FullServer()));
  Cycle(3);
  EXPECT_EQ(M()->GetBrokerID(), "3333");
  EXPECT_EQ(Md5File(), "old\n") << "the digest record went with the failure";
  EXPECT_TRUE(M()->SkeletonServers()[0].valid == false);
}

TEST_F(SkeletonCycleTest, ACandidateThatFailsItsCheckIsNeverCopied) {
  Serve(main_, kMd5, "new\n");
  Serve(main_, kXml, Document("<derurir_brokerid value=\"4444\"/>\n", FullServer(L"probe_host")));
  Serve(backup_, kXml, "<application><server/></application>");
  Cycle(3);
  EXPECT_EQ(M()->GetBrokerID(), "1111");
  EXPECT_EQ(Read(CTradeServerManager::UserSkeletonPath()).find("4444"), std::string::npos);
  EXPECT_EQ(Md5File(), "");
  EXPECT_NE(Log().find(L"预读配置文件失败"), std::wstring::npos);
  // Both skeleton servers are spent for the process; the next cycle only fetches the digest.
  Cycle(4, 1);
  EXPECT_EQ(main_.RequestCount(kXml) + backup_.RequestCount(kXml), 2u);
}

}  // namespace
}  // namespace tradetest
