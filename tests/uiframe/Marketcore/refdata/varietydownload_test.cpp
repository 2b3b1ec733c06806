// The variety download against the loopback peer: a changed digest brings the data file, which is
// installed only when it matches; a matching digest downloads nothing more; failures keep the old files.
#include <filesystem>

#include "HttpFixture.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/refdata/QuoteVarietyManager.h"
#include "VarietyFixture.h"

namespace {

constexpr char kOld[] = R"({"derurirTypes": {"datas": [{"market": 113, "type": 1, "name": "old", "code": "cu"}]},
 "hotChartIndex": [{"n": "行业", "codes": [{"m": 159, "c": "OLDFI", "n": "x"}]}]})";
constexpr char kNew[] = R"({"derurirTypes": {"datas": [{"market": 114, "type": 1, "name": "new", "code": "m"}]},
 "hotChartIndex": [{"n": "行业", "codes": [{"m": 159, "c": "NEWFI", "n": "y"}]}]})";

class DownloadTest : public mctest::HttpPeerSuite<reftest::VarietyTest> {
 protected:
  DownloadTest() {
    EXPECT_TRUE(Load(kOld));
    root_.Write("trade/config/derurir_app_peizhi_md5.txt", peers::HttpPeer::Md5Hex(kOld) + "\n");
    GetMarketcoreHooks().getTradeServerAddr = [](int type) {
      return type == 26 ? mctest::Wide(peer->Url("/cfg/")) : std::wstring();
    };
    GetMarketcoreHooks().postBroadcastCommand = [this](int c, int) { broadcasts_ += c == 68; };
    Manager().SetPeizhiUpdate(false);
  }
  static QuoteVarietyManager& Manager() { return QuoteVarietyManager::GetInstance(); }
  void RunCheck() {
    Manager().CheckDerurirAppPeizhiMD5UpdateInfo();
    mctest::PumpUntil([] { return Manager().PendingTasks() == 0; });
  }
  std::string Installed(const char* name) const { return root_.Read(std::string("trade/config/") + name); }
  bool TempsGone() const {
    return !std::filesystem::exists(root_.root() / "trade/config/derurir_app_peizhi_tmp.txt") &&
           !std::filesystem::exists(root_.root() / "trade/config/derurir_app_peizhi_md5_tmp.txt");
  }
  void Serve(const std::string& body, const std::string& digestLine) {
    peer->Script("/cfg/derurir_app_peizhi.txt", peers::ScriptedAnswer{200, body, "text/plain", {}});
    peer->Script("/cfg/derurir_app_peizhi_md5.txt", peers::ScriptedAnswer{200, digestLine, "text/plain", {}});
  }

  int broadcasts_ = 0;
};

TEST_F(DownloadTest, InstallsAVerifiedFileAndRefreshes) {
  const std::string digest = peer->ScriptFileWithDigest("/cfg/derurir_app_peizhi.txt", "/cfg/derurir_app_peizhi_md5.txt", kNew);
  const size_t dataGets = peer->RequestCount("/cfg/derurir_app_peizhi.txt");
  RunCheck();
  EXPECT_EQ(peer->RequestCount("/cfg/derurir_app_peizhi.txt"), dataGets + 1);
  EXPECT_EQ(Installed("derurir_app_peizhi.txt"), kNew);
  EXPECT_EQ(Installed("derurir_app_peizhi_md5.txt"), digest + "\r\n");
  EXPECT_TRUE(TempsGone());
  EXPECT_TRUE(Manager().IsPeizhiUpdate());
  EXPECT_EQ(broadcasts_, 1);
  // The live refresh takes the index lists; the variety lists wait for the user configuration's re-read.
  const auto t = Data()->Snapshot();
  EXPECT_EQ(t.m_vecHotChartIndustryIndex, (std::vector<MarketCode>{{159, "NEWFI"}}));
  EXPECT_EQ(t.m_mapDerurirTypes.count(113), 1u);

  // Same digest again: only the digest file is fetched.
  RunCheck();
  EXPECT_EQ(peer->RequestCount("/cfg/derurir_app_peizhi.txt"), dataGets + 1);
  EXPECT_TRUE(TempsGone());
}

TEST_F(DownloadTest, DigestCaseAndBlanksDoNotMatter) {
  std::string upper = peers::HttpPeer::Md5Hex(kNew);
  for (char& c : upper) c = static_cast<char>(toupper(c));
  Serve(kNew, upper + "  \n");
  RunCheck();
  EXPECT_EQ(Installed("derurir_app_peizhi.txt"), kNew);
  EXPECT_TRUE(Manager().IsPeizhiUpdate());
}

TEST_F(DownloadTest, RefusedDownloadsKeepTheInstalledFiles) {
  struct Case {
    const char* name;
    std::string body;
    std::string digestLine;
    int dataStatus;
  };
  const std::string badJson = "{\"derurirTypes\": [";
  const Case cases[] = {
      {"digest mismatch", kNew, peers::HttpPeer::Md5Hex("something else") + "\n", 200},
      {"verified but not a document", badJson, peers::HttpPeer::Md5Hex(badJson) + "\n", 200},
      {"data download fails", kNew, peers::HttpPeer::Md5Hex(kNew) + "\n", 500},
  };
  const std::string oldDigest = Installed("derurir_app_peizhi_md5.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer->Script("/cfg/derurir_app_peizhi.txt", peers::ScriptedAnswer{c.dataStatus, c.body, "text/plain", {}});
    peer->Script("/cfg/derurir_app_peizhi_md5.txt", peers::ScriptedAnswer{200, c.digestLine, "text/plain", {}});
    RunCheck();
    EXPECT_EQ(Installed("derurir_app_peizhi.txt"), kOld);
    EXPECT_EQ(Installed("derurir_app_peizhi_md5.txt"), oldDigest);
    EXPECT_TRUE(TempsGone());
    EXPECT_FALSE(Manager().IsPeizhiUpdate());
    EXPECT_EQ(broadcasts_, 0);
  }
}

TEST_F(DownloadTest, NoInstalledDigestDownloadsTheData) {
  std::filesystem::remove(root_.root() / "trade/config/derurir_app_peizhi_md5.txt");
  peer->ScriptFileWithDigest("/cfg/derurir_app_peizhi.txt", "/cfg/derurir_app_peizhi_md5.txt", kOld);
  RunCheck();
  EXPECT_TRUE(Manager().IsPeizhiUpdate());
  EXPECT_FALSE(Installed("derurir_app_peizhi_md5.txt").empty());
}

TEST_F(DownloadTest, WithoutAServiceAddressTheCheckFailsQuietly) {
  GetMarketcoreHooks().getTradeServerAddr = nullptr;
  RunCheck();
  EXPECT_EQ(Installed("derurir_app_peizhi.txt"), kOld);
  EXPECT_FALSE(Manager().IsPeizhiUpdate());
}

}  // namespace
