// The leading-index list: its file, the membership test with the quote-record conditions, and the
// digest-checked update against the loopback peer, whose completions arrive through this thread's loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CenterFixture.h"
#include "HttpFixture.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/refdata/LingxianManager.h"
#include "Marketcore/refdata/RefListHooks.h"

namespace {

constexpr char kOld[] = "SH000300 SZ399001\n";
constexpr char kNew[] = "SH000016\r\nSH000905\tIS000001\n";

class LingxianTest : public mctest::HttpPeerSuite<ctest::CenterTest> {
 protected:
  LingxianTest() {
    GetMarketcoreHooks().getTradeServerAddr = [](int type) {
      return type == 64 ? mctest::Wide(peer->Url("/skel")) : std::wstring();
    };
    MarketRuleNeighbours& rules = GetMarketRuleNeighbours();
    rules.leadingListSize = nullptr;
    rules.leadingListHas = nullptr;
    InstallRefListHooks();
    M()->ReloadForTest();  // this test's root: no list yet
    // Folder names match without case: made first, "Data" is the name the quote center's files share.
    std::filesystem::create_directories(std::filesystem::path(root_) / "Data");
    QuoteCenter::GetInstance();  // the membership test reads records only once the center exists
  }
  ~LingxianTest() override {
    M()->ReloadForTest();  // ends what is still running
    GetMarketcoreHooks() = MarketcoreHooks{};
    GetWebServiceSettings() = WebServiceSettings{};
    GetMarketRuleNeighbours().leadingListSize = nullptr;
    GetMarketRuleNeighbours().leadingListHas = nullptr;
  }
  static LingxianManager* M() { return LingxianManager::GetInstance(); }
  std::filesystem::path Data(const char* name) const { return std::filesystem::path(root_) / "Data" / name; }
  void WriteData(const char* name, const std::string& text) const {
    std::filesystem::create_directories(Data(name).parent_path());
    std::ofstream(Data(name), std::ios::binary) << text;
  }
  std::string ReadData(const char* name) const {
    std::ifstream in(Data(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void ServeList(const std::string& list, const std::string& digest, int digestStatus = 200) {
    peer->Script("/skel/config/hsindex_data_backlist.txt", peers::ScriptedAnswer{200, list, "text/plain", {}});
    peer->Script("/skel/sum/filesumpc.ini", peers::ScriptedAnswer{digestStatus, digest, "text/plain", {}});
  }
  static std::string DigestFile(const std::string& md5) {
    return "[md5]\r\nother.txt=abc\r\nhsindex_data_backlist.txt=" + md5 + "\r\n";
  }
  void RunCheck() {
    M()->CheckMD5UpdateInfo();
    mctest::PumpUntil([] { return M()->PendingDownloads() == 0; });
  }
  size_t ListGets() const { return peer->RequestCount("/skel/config/hsindex_data_backlist.txt"); }
  bool TempGone() const { return !std::filesystem::exists(Data("hsindex_data_backlist_tmp.txt")); }
  // The list as seen through the membership test, for codes with records of the right kinds.
  std::vector<bool> Members() {
    AddCode(1, "000300", 1);
    AddCode(0, "399001", 5);
    AddCode(1, "000016", 1);
    AddCode(1, "000905", 1);
    AddCode(2, "000001", 3);
    std::vector<bool> out;
    for (const MarketCode& c : {MarketCode(1, "000300"), MarketCode(0, "399001"), MarketCode(1, "000016"),
                                MarketCode(1, "000905"), MarketCode(2, "000001")})
      out.push_back(M()->IsInList(c));
    return out;
  }

};

TEST(LingxianParseTest, TokensNeedAKnownCaseSensitivePrefix) {
  const auto list = LingxianManager::ParseList("SH000300 sh600000 X\tIS000001\r\nSZ  SZ399001 HK00700 SHA\n");
  EXPECT_EQ(list, (std::set<MarketCode>{{1, "000300"}, {2, "000001"}, {0, ""}, {0, "399001"}, {1, "A"}}));
  EXPECT_TRUE(LingxianManager::ParseList(" \n\t").empty());
}

TEST_F(LingxianTest, MembershipNeedsARecordOfTheRightKindAndTheRuleFallsBackWithoutAList) {
  WriteData("hsindex_data_backlist.txt", "SH000300 SZ399001 SZ000002 IS000001 SH600000\n");
  M()->ReloadForTest();
  ASSERT_TRUE(M()->HasList());
  AddCode(1, "000300", 1);
  AddCode(0, "399001", 5);
  AddCode(0, "000002", 1);  // named by the file, but a stock-market record of the wrong kind
  AddCode(2, "000001", 9);
  AddCode(1, "600000", 2);
  struct Case {
    MarketCode code;
    bool in;
  } cases[] = {{{1, "000300"}, true}, {{0, "399001"}, true}, {{0, "000002"}, false}, {{2, "000001"}, true},
               {{1, "600000"}, false}, {{1, "000905"}, false}, {{113, "000300"}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(M()->IsInList(c.code), c.in) << c.code.code;
    EXPECT_EQ(IsLinXianZhishu(c.code), c.in) << c.code.code;
  }
  // An empty list hands the rule back to its built-in table.
  WriteData("hsindex_data_backlist.txt", "sh000300\n");
  M()->ReloadForTest();
  EXPECT_FALSE(M()->HasList());
  EXPECT_EQ(IsLinXianZhishu(MarketCode(1, "000300")), IsBuiltInLeadingIndex(MarketCode(1, "000300")));
}

TEST_F(LingxianTest, AChangedDigestBringsTheListWhichIsInstalledWhenItMatches) {
  WriteData("hsindex_data_backlist.txt", kOld);
  M()->ReloadForTest();
  EXPECT_EQ(Members(), (std::vector<bool>{true, true, false, false, false}));
  ServeList(kNew, DigestFile(peers::HttpPeer::Md5Hex(kNew)));
  const size_t gets = ListGets();
  M()->CheckMD5UpdateInfo();
  // Nothing is handled inside the call: the end of each download comes through this thread's loop.
  EXPECT_EQ(M()->PendingDownloads(), 1u);
  EXPECT_EQ(ReadData("hsindex_data_backlist.txt"), kOld);
  mctest::PumpUntil([] { return M()->PendingDownloads() == 0; });
  EXPECT_EQ(ListGets(), gets + 1);
  EXPECT_EQ(ReadData("hsindex_data_backlist.txt"), kNew);
  EXPECT_EQ(Members(), (std::vector<bool>{false, false, true, true, true}));
  EXPECT_TRUE(TempGone());

  // The same digest again: only the digest file is fetched.
  RunCheck();
  EXPECT_EQ(ListGets(), gets + 1);
}

TEST_F(LingxianTest, DigestsCompareWithoutRegardToCase) {
  std::string upper = peers::HttpPeer::Md5Hex(kNew);
  for (char& c : upper) c = static_cast<char>(toupper(c));
  ServeList(kNew, DigestFile(upper));
  RunCheck();
  EXPECT_EQ(ReadData("hsindex_data_backlist.txt"), kNew);
  const size_t gets = ListGets();
  RunCheck();  // the installed list now matches the upper-case digest
  EXPECT_EQ(ListGets(), gets);
}

TEST_F(LingxianTest, RefusedUpdatesKeepTheListAndItsFile) {
  struct Case {
    const char* name;
    std::string digestFile;
    int digestStatus;
    bool listAsked;
  } cases[] = {
      {"digest of other bytes", DigestFile(peers::HttpPeer::Md5Hex("other")), 200, true},
      {"digest file without the key", "[md5]\r\nother.txt=abc\r\n", 200, true},
      {"digest download fails", DigestFile(peers::HttpPeer::Md5Hex(kNew)), 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData("hsindex_data_backlist.txt", kOld);
    M()->ReloadForTest();
    ServeList(kNew, c.digestFile, c.digestStatus);
    const size_t gets = ListGets();
    RunCheck();
    EXPECT_EQ(ListGets(), gets + (c.listAsked ? 1 : 0));
    EXPECT_EQ(ReadData("hsindex_data_backlist.txt"), kOld);
    EXPECT_EQ(Members(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(TempGone());
  }
}

TEST_F(LingxianTest, NoKeyAndNoLocalListAskForNothingMore) {
  ServeList(kNew, "[other]\r\nx=1\r\n");
  const size_t gets = ListGets();
  RunCheck();
  EXPECT_EQ(ListGets(), gets);
  EXPECT_FALSE(M()->HasList());
}

TEST_F(LingxianTest, WithoutAServiceAddressTheSettingServes) {
  GetMarketcoreHooks().getTradeServerAddr = [](int) { return std::wstring(); };
  GetWebServiceSettings().leadingIndexBase = mctest::Wide(peer->Url("/fallback"));
  peer->Script("/fallback/sum/filesumpc.ini", peers::ScriptedAnswer{200, "[md5]\r\n", "text/plain", {}});
  const size_t gets = peer->RequestCount("/fallback/sum/filesumpc.ini");
  RunCheck();
  EXPECT_EQ(peer->RequestCount("/fallback/sum/filesumpc.ini"), gets + 1);
}

}  // namespace
