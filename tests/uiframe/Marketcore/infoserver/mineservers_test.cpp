// The info-server address lists: names and weighted picks read from the skeleton files, the selections, the
// membership test, the reload, and the start-up copy of the installation's skeleton.
#include <map>

#include "InfoServerFixture.h"
#include "Marketcore/MarketInfoV2.h"
#include "win/codepage.h"

namespace infotest {
namespace {

const wchar_t* Normal() { return MineServerMgr::SkeletonFileName(false, false); }
const wchar_t* Level2() { return MineServerMgr::SkeletonFileName(true, false); }

class MineServersTest : public InfoServerTest {
 protected:
  static MineServerMgr* M() { return MineServerMgr::GetInstance(); }
};

TEST_F(MineServersTest, EachNameOfAHostGetsAWeightedPickAndKeepsEveryAddress) {
  QuoteServerMgr::SetRandomSeed(7);
  WriteUser(Normal(), Skeleton({{"A;B", "1:192.0.2.1:80;3:192.0.2.2:81;"}}));
  const QuoteServerAddrList& list = M()->List(false);
  ASSERT_EQ(list.serAddr.size(), 2u);
  EXPECT_EQ(list.serAddr[0].name, "A");
  EXPECT_EQ(list.serAddr[1].name, "B");
  const std::vector<QuoteServerAddrInfo> both = {{"", "192.0.2.1", 80, 1}, {"", "192.0.2.2", 81, 3}};
  EXPECT_EQ(list.nameAddrs.at(L"A"), both);
  EXPECT_EQ(list.nameAddrs.at(L"B"), both);
  for (const auto& a : list.serAddr) EXPECT_EQ(a.weight, 0);

  // The second address is three times as likely.
  std::map<std::string, int> picks;
  for (int i = 0; i < 400; ++i) {
    M()->ReLoadNewMineServer(false, false);
    ++picks[M()->List(false).serAddr[0].host];
  }
  EXPECT_GT(picks["192.0.2.2"], 240);
  EXPECT_LT(picks["192.0.2.2"], 360);
  EXPECT_EQ(picks["192.0.2.1"] + picks["192.0.2.2"], 400);
}

TEST_F(MineServersTest, NamesAreSplitTrimmedAndConvertedToCodePage936) {
  WriteUser(Normal(), Skeleton({{"  资讯一 ", "1:192.0.2.1:80;"},
                                {"甲；乙：丙", "1:192.0.2.3:82;"},
                                {"", "1:192.0.2.4:83;"},
                                {"空地址", ""},
                                {"零权重", "0:192.0.2.5:84;"},
                                {"坏条目", "1:192.0.2.6:85;2:192.0.2.7"}}));
  const QuoteServerAddrList& list = M()->List(false);
  std::vector<std::wstring> names;
  for (const auto& [name, addrs] : list.nameAddrs) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"丙", L"乙", L"坏条目", L"甲", L"资讯一"}));
  ASSERT_EQ(list.serAddr.size(), 5u);
  EXPECT_EQ(list.serAddr[0].name, "\xD7\xCA\xD1\xB6\xD2\xBB");  // 资讯一 in code page 936
  // The malformed second entry and what follows it are skipped.
  EXPECT_EQ(list.nameAddrs.at(L"坏条目").size(), 1u);
  EXPECT_EQ(list.serAddr[4].host, "192.0.2.6");
}

TEST_F(MineServersTest, SelectionByIndexByNameAndAtRandom) {
  WriteUser(Normal(), Skeleton({{"A", "1:192.0.2.1:80;"}, {"B", "1:192.0.2.2:81;"}, {"C", "1:192.0.2.3:82;"}}));
  int index = 7;
  EXPECT_EQ(M()->GetSelNewMineServer(index, false, false).host, "192.0.2.2");
  EXPECT_EQ(index, 1);

  EXPECT_EQ(M()->SetSelectServerByName(L"C"), 2);
  EXPECT_EQ(M()->SelectedName(), L"C");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(M()->GetSelNewMineServer(index, true, false).host, "192.0.2.3");

  // A name that is not listed selects the first entry.
  EXPECT_EQ(M()->SetSelectServerByName(L"Z"), 0);
  EXPECT_EQ(M()->SelectedName(), L"A");
  EXPECT_EQ(M()->List(false).selIndex, 0);

  // An empty Level-2 list gives the empty record either way.
  EXPECT_EQ(M()->GetSelNewMineServer(index, false, true), QuoteServerAddrInfo{});
  EXPECT_EQ(M()->GetSelNewMineServer(index, true, true), QuoteServerAddrInfo{});
}

TEST_F(MineServersTest, MembershipAndTheQuoteServerListsRoute) {
  WriteUser(Level2(), Skeleton({{"L2", "1:192.0.2.9:90;1:192.0.2.10:91;"}}));
  EXPECT_EQ(M()->IsServerInCurrentMineServerList("192.0.2.10", 91, true), 1);
  EXPECT_EQ(M()->IsServerInCurrentMineServerList("192.0.2.10", 90, true), 0);
  EXPECT_EQ(M()->IsServerInCurrentMineServerList("192.0.2.10", 91, false), 0);

  // Through the quote server lists once the hooks are in.
  InstallMineServerHooks();
  QuoteServerMgr* servers = QuoteServerMgr::GetInstance();
  EXPECT_EQ(servers->IsServerInCurrentMineServerList("192.0.2.9", 90, true), 1);
  EXPECT_EQ(servers->IsServerInCurrentMineServerList("192.0.2.9", 90, false), 0);
  int index = 0;
  EXPECT_EQ(servers->GetSelNewMineServer(index, false, true).name, "L2");
}

TEST_F(MineServersTest, ReloadReadsTheGivenKindAndKeepsTheOldListWhenNothingLoads) {
  WriteUser(Normal(), Skeleton({{"A", "1:192.0.2.1:80;"}}));
  ASSERT_EQ(M()->List(false).serAddr.size(), 1u);
  WriteUser(MineServerMgr::SkeletonFileName(false, true), Skeleton({{"G", "1:192.0.2.8:88;"}}));
  EXPECT_EQ(M()->ReLoadNewMineServer(false, true), 1);
  ASSERT_EQ(M()->List(false).serAddr.size(), 1u);
  EXPECT_EQ(M()->List(false).serAddr[0].name, "G");

  // Neither copy loads: the list stays.
  std::filesystem::remove(UserPath(Normal()));
  EXPECT_EQ(M()->ReLoadNewMineServer(false, false), 1);
  EXPECT_EQ(M()->List(false).serAddr[0].name, "G");
  // A document without "application": the group stays and the list is built from it again.
  WriteUser(Normal(), "<other/>");
  M()->ReLoadNewMineServer(false, false);
  EXPECT_EQ(M()->List(false).serAddr[0].name, "G");
  EXPECT_TRUE(M()->List(true).serAddr.empty());
}

TEST_F(MineServersTest, GrayUsersReadTheirOwnFiles) {
  WriteUser(Normal(), Skeleton({{"N", "1:192.0.2.1:80;"}}));
  WriteUser(MineServerMgr::SkeletonFileName(false, true), Skeleton({{"G", "1:192.0.2.8:88;"}}));
  std::filesystem::create_directories(std::filesystem::path(win::ToNativePath(root_)) / "config");
  std::ofstream(std::filesystem::path(win::ToNativePath(root_)) / "config/grayConfig.ini") << "[PC]\nIsGrayUser=1\n";
  ASSERT_TRUE(MineServerMgr::ReadGrayFlag());
  EXPECT_EQ(M()->List(false).serAddr.at(0).name, "G");
}

TEST_F(MineServersTest, AMissingUserCopyIsFilledFromTheInstallationAtStart) {
  const std::wstring level2Gray = MineServerMgr::SkeletonFileName(true, true);
  const std::wstring normalGray = MineServerMgr::SkeletonFileName(false, true);
  std::filesystem::create_directories(std::filesystem::path(win::ToNativePath(root_)) / "config");
  std::ofstream(std::filesystem::path(win::ToNativePath(root_)) / "config/grayConfig.ini") << "[PC]\nIsGrayUser=1\n";
  const std::string shipped = Skeleton({{"S", "1:192.0.2.20:100;"}});
  WriteProgram(level2Gray, shipped);
  WriteProgram(normalGray, shipped);
  WriteUser(normalGray, Skeleton({{"U", "1:192.0.2.21:101;"}}));
  EXPECT_EQ(M()->List(true).serAddr.at(0).name, "S");
  EXPECT_EQ(ReadUser(level2Gray), shipped);
  EXPECT_EQ(M()->List(false).serAddr.at(0).name, "U") << "an existing user copy is never overwritten";
}

// A first start with the shipped installation copies: both load (no failure line) and list no server.
TEST_F(MineServersTest, TheShippedSkeletonsLoadQuietly) {
  for (const wchar_t* name : {Normal(), Level2()}) {
    std::ifstream in(std::filesystem::path(VZ_SOURCE_DIR) / "config/Template/free" / win::WideToMultiByte(name, CP_UTF8),
                     std::ios::binary);
    ASSERT_TRUE(in) << win::WideToMultiByte(name, CP_UTF8);
    WriteProgram(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  EXPECT_TRUE(M()->List(false).serAddr.empty());
  EXPECT_TRUE(M()->List(true).serAddr.empty());
  EXPECT_TRUE(UserExists(Normal()));
  std::ifstream log(win::ToNativePath(CTradeLog::GetInstance()->CurrentPath()), std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_EQ(text.find("MineServerMgr"), std::string::npos) << text;
}

TEST_F(MineServersTest, HostileSkeletonsAreCapped) {
  std::vector<Host> hosts;
  for (int i = 0; i < 400; ++i) hosts.push_back({"H" + std::to_string(i), "1:192.0.2.1:80;"});
  hosts.push_back({"Long", "1:" + std::string(300, 'h') + ":80;"});
  WriteUser(Normal(), Skeleton(hosts));
  EXPECT_EQ(M()->Group(false).hosts.size(), QuoteServerMgr::Limits().maxHostsPerGroup);
  EXPECT_LE(M()->List(false).serAddr.size(), QuoteServerMgr::Limits().maxEntriesPerList);

  SERVER_GROUP_DEFINE group;
  group.name = L"kept";
  EXPECT_FALSE(MineServerMgr::ParseSkeletonCloudText(L"<x><server/></x>", group));
  EXPECT_FALSE(MineServerMgr::ParseSkeletonCloudText(L"<application", group));
  EXPECT_EQ(group.name, L"kept");
  EXPECT_TRUE(MineServerMgr::ParseSkeletonCloudText(L"<application><server type=\"1\" name=\"a\"/>"
                                                    L"<server type=\"2\" name=\"b\"><host name=\"x\"/></server>"
                                                    L"</application>",
                                                    group));
  EXPECT_EQ(group.type, 2) << "the last server element wins";
  EXPECT_EQ(group.hosts.size(), 1u);
}

}  // namespace
}  // namespace infotest
