// The quote server lists, their selection rules, the developer test addresses and the speed-test states.
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "Marketcore/Md5.h"
#include "Marketcore/QuoteServerStateMgr.h"
#include "QuoteFixture.h"

namespace {

using qpeer::SkeletonServer;

class ServersTest : public qtest::QuoteLinkTest {
 protected:
  void WriteZ(const std::string& text) {
    WriteRootFile("config/zzzzzz.ini", text);
    ::chmod((tree.root() / "root/config/zzzzzz.ini").c_str(), 0600);
    ::chmod((tree.root() / "root/config").c_str(), 0700);
  }
  std::vector<SkeletonServer> AllKinds() {
    std::vector<SkeletonServer> s;
    for (int k : {1, 2, 3, 4, 5, 7, 8, 9, 10}) s.push_back({k, "N" + std::to_string(k), "1:10.0.0." + std::to_string(k) + ":900" + std::to_string(k % 10) + ";"});
    return s;
  }
};

TEST_F(ServersTest, ShippedSkeletonsGiveEveryKindItsList) {
  // The skeletons the program ships, taken as the user's copies.
  for (const char* f : {"skeleton_cloud.xml", "skeleton_cloud_l2.xml"}) {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/config/Template/free/" + f, std::ios::binary);
    WriteRootFile(std::string("config/Template/free/") + f, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::ifstream ip(std::string(VZ_SOURCE_DIR) + "/config/pc-iprange-skeleton.xml", std::ios::binary);
  WriteRootFile("config/pc-iprange-skeleton.xml", std::string(std::istreambuf_iterator<char>(ip), {}));
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  for (int kind : {1, 2, 3, 4, 5, 7, 8, 9, 10, 88}) {
    int index = 0;
    const QuoteServerAddrInfo& s = m->GetSelServer(kind, index, false);
    EXPECT_FALSE(s.host.empty()) << kind;
    EXPECT_GT(s.port, 0) << kind;
  }
  EXPECT_FALSE(m->GetIpRangeServerByRandom().host.empty());
  // Kinds outside the table select nothing.
  int index = 0;
  EXPECT_TRUE(m->GetSelServer(6, index, false).host.empty());
}

TEST_F(ServersTest, SelectionByIndexAndByName) {
  WriteCloud({{1, "A", "1:a:1;"}, {1, "B", "1:b:2;"}, {1, "C", "1:c:3;"}, {2, "C", "1:o:4;"}});
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  int index = 7;
  EXPECT_EQ(m->GetSelServer(1, index, false).host, "b");
  EXPECT_EQ(index, 1);
  index = -1;  // taken as unsigned
  m->GetSelServer(1, index, false);
  EXPECT_EQ(index, static_cast<int>(0xFFFFFFFFu % 3));
  // By name, with the selected name absent: only the first two names in name order are ever drawn.
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[m->GetSelServer(1, index, true).host];
  EXPECT_GT(seen["a"], 0);
  EXPECT_GT(seen["b"], 0);
  EXPECT_EQ(seen["c"], 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m->GetSelServer(2, index, true).host, "o");
  // A selected name that the lists have is always taken (the name kept is the one the last non-empty list
  // left, so every list here has C).
  m->SetSelectServerByName(L"C");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m->GetSelServer(1, index, true).host, "c");
  EXPECT_EQ(m->GetSerAddrList()->selIndex, 2);
}

TEST_F(ServersTest, WeightedPicksFollowTheWeights) {
  QuoteServerMgr::SetRandomSeed(12345);
  WriteCloud({});
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  std::string host;
  int port = 0;
  std::vector<QuoteServerAddrInfo> entries;
  int a = 0, b = 0;
  const int n = 8000;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(m->ChangeIpByPercent(L"1:a:1;3:b:2;", host, port, entries));
    (host == "a" ? a : b) += 1;
  }
  // Expected shares 1/4 and 3/4; four standard deviations of a binomial share is about 0.02.
  EXPECT_NEAR(static_cast<double>(a) / n, 0.25, 0.02);
  EXPECT_NEAR(static_cast<double>(b) / n, 0.75, 0.02);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].weight, 3);
  // A weight of 0 is never chosen.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(m->ChangeIpByPercent(L"10:a:1;0:b:2;", host, port, entries));
    EXPECT_EQ(host, "a");
    EXPECT_EQ(port, 1);
  }
}

TEST_F(ServersTest, AddressTextsAndHostileEntries) {
  WriteCloud({});
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  struct Case {
    const wchar_t* addrs;
    const char* host;
    int port;
  } cases[] = {
      {L"a;8080", "a", 8080},                 // no weights: the text before ";" and the number after it
      {L"a:8080", "", 0},                     // no ";": no server
      {L"5:h:0;", "", 0},                     // port 0 is nobody's
      {L"5:h:70000;", "", 0},                 // nor a port past 65535
      {L"5::80;", "", 0},                     // empty host
      {L"5:h:80", "", 0},                     // no closing ";"
      {L"1:x:1;bad;2:y:2;", "x", 1},         // reading stops at the malformed entry after x
  };
  for (const auto& c : cases) {
    std::string host;
    int port = -1;
    std::vector<QuoteServerAddrInfo> entries;
    m->ChangeIpByPercent(c.addrs, host, port, entries);
    EXPECT_EQ(host, c.host) << win::WideToMultiByte(c.addrs, CP_UTF8);
    EXPECT_EQ(port, c.port) << win::WideToMultiByte(c.addrs, CP_UTF8);
  }
  // A host name over 255 characters is cut; an IP-range host that long is refused.
  const std::wstring longHost(300, L'h');
  const auto cut = QuoteServerMgr::ParseWeightedAddrs(L"1:" + longHost + L":80;");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].host.size(), 255u);
  EXPECT_TRUE(QuoteServerMgr::ParseIPAndWeight(L"1:" + longHost + L";", 80).empty());
  EXPECT_TRUE(QuoteServerMgr::ParseIPAndWeight(L"1:a;", 0).empty());
  // Counts are capped.
  std::wstring many;
  for (int i = 0; i < 1000; ++i) many += L"1:h:80;";
  EXPECT_EQ(QuoteServerMgr::ParseWeightedAddrs(many).size(), QuoteServerMgr::Limits().maxEntriesPerList);
  // The IP-range list: "10:a;20:b" reads only a (the last entry lacks its ";").
  const auto ip = QuoteServerMgr::ParseIPAndWeight(L"10:a;20:b", 99);
  ASSERT_EQ(ip.size(), 1u);
  EXPECT_EQ(ip[0], (QuoteServerAddrInfo{"", "a", 99, 10}));
}

TEST_F(ServersTest, NameSeparatorsGiveOneServerEach) {
  WriteCloud({{1, "甲；乙:丙", "1:h:80;"}, {2, ";;", "1:g:81;"}});
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  const auto& list = m->GetSerAddrList()->serAddr;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, win::WideToMultiByte(L"甲", 936));
  EXPECT_EQ(list[2].name, win::WideToMultiByte(L"丙", 936));
  EXPECT_EQ(m->GetSerAddrList()->nameAddrs.size(), 3u);
  // A name of separators only is one token.
  EXPECT_EQ(m->GetGssSerAddrList()->serAddr.size(), 1u);
}

TEST_F(ServersTest, RefreshKeepsMissingKindsAndRefusesListsWithoutRequiredKinds) {
  WriteCloud(AllKinds());
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  ASSERT_EQ(m->GetSkeletonCloudMd5(false), "cloudmd5");
  auto kinds = AllKinds();
  kinds.pop_back();  // no dictionary group
  kinds[0].addrs = "1:10.9.9.9:9999;";
  const std::string xml = qpeer::CloudSkeletonXml(kinds);
  EXPECT_EQ(m->RefreshAndSaveSkeletonCloud(xml, false), 1);
  int index = 0;
  EXPECT_EQ(m->GetSelServer(1, index, false).host, "10.9.9.9");
  EXPECT_EQ(m->GetSelServer(10, index, false).host, "10.0.0.10");  // the old dictionary list stays
  EXPECT_EQ(m->GetSkeletonCloudMd5(false), GetMd5String(StringPiece(xml.data(), static_cast<int32_t>(xml.size()))));
  // The file was written as UTF-16LE with a byte-order mark and reads back the same.
  std::string bytes;
  win::ReadWholeFile((tree.root() / "root/config/Template/free/skeleton_cloud.xml").string(), bytes);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  QuoteServerMgr::ReleaseInstance();
  EXPECT_EQ(QuoteServerMgr::GetInstance()->GetSelServer(1, index, false).host, "10.9.9.9");

  // A list without message servers is refused and not saved, yet stays in memory with its MD5.
  kinds = AllKinds();
  kinds[4].addrs = "";  // the message group has no server
  kinds[0].addrs = "1:10.8.8.8:9998;";
  const std::string refused = qpeer::CloudSkeletonXml(kinds);
  m = QuoteServerMgr::GetInstance();
  EXPECT_EQ(m->RefreshAndSaveSkeletonCloud(refused, false), 0);
  EXPECT_EQ(m->GetSelServer(1, index, false).host, "10.8.8.8");
  EXPECT_NE(TradeLogText().find("m_SerList.serAddr.empty() || m_HisSerList.serAddr.empty() \t\t\t|| m_GssSerList"),
            std::string::npos);
  QuoteServerMgr::ReleaseInstance();
  EXPECT_EQ(QuoteServerMgr::GetInstance()->GetSelServer(1, index, false).host, "10.9.9.9");
  // Not XML at all: refused, nothing changes.
  EXPECT_EQ(QuoteServerMgr::GetInstance()->RefreshAndSaveSkeletonCloud("<appl", false), 0);
}

TEST_F(ServersTest, IpRangeRefresh) {
  WriteIpRange(4000);
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  ASSERT_EQ(m->IpRangeList().size(), 1u);
  EXPECT_EQ(m->RefreshAndSaveIpRangeSkeleton(qpeer::IpRangeSkeletonXml("3:10.1.1.1;4:10.1.1.2;", 5000, 9).c_str(), false),
            1);
  EXPECT_EQ(m->IpRangeVersion(), 9);
  EXPECT_EQ(m->IpRangeList().size(), 2u);
  // Without entries, without a port or not XML: refused, the list stays.
  EXPECT_EQ(m->RefreshAndSaveIpRangeSkeleton(qpeer::IpRangeSkeletonXml("nothing", 5000).c_str(), false), 0);
  EXPECT_EQ(m->RefreshAndSaveIpRangeSkeleton("<application><server ip=\"1:a;\" port=\"\"/></application>", false), 0);
  EXPECT_EQ(m->RefreshAndSaveIpRangeSkeleton("garbage", false), 0);
  EXPECT_EQ(m->IpRangeList().size(), 2u);
  QuoteServerMgr::ReleaseInstance();
  EXPECT_EQ(QuoteServerMgr::GetInstance()->IpRangeList().size(), 2u);
}

TEST_F(ServersTest, TestAddressOverridesOnlyFromAPrivateSettingsFile) {
  WriteCloud(AllKinds());
  WriteZ("[QuoteServer]\r\n1=10.0.0.1:9000\r\n2=10.0.0.2\r\n3=fe80::1:80\r\n[Timer]\r\n0=-5\r\n[Others]\r\nShowDebugDialog=1\r\n");
  QuoteServerMgr* m = QuoteServerMgr::GetInstance();
  TestPPManager* t = TestPPManager::GetInstance();
  int index = 0;
  EXPECT_EQ(m->GetSelServer(1, index, false), (QuoteServerAddrInfo{"test", "10.0.0.1", 9000, 0}));
  EXPECT_EQ(m->GetSelServer(1, index, true).host, "10.0.0.1");
  // Without a port, or with more than one ":", the empty record, though an address is set.
  EXPECT_TRUE(t->HasTestServerAddress(2));
  EXPECT_TRUE(m->GetSelServer(2, index, false).host.empty());
  EXPECT_TRUE(m->GetSelServer(3, index, false).host.empty());
  EXPECT_EQ(t->GetTestUploadStateTimer(), 1);
  EXPECT_FALSE(TestPPManager::GetUseDebugModel());
  WriteZ("[Others]\r\nShowDebugDialog=27486\r\n");
  EXPECT_TRUE(TestPPManager::GetUseDebugModel());
  EXPECT_EQ(t->GetTestUploadStateTimer(), 60);

  // A settings file others can write is not honoured.
  WriteZ("[QuoteServer]\r\n1=10.0.0.1:9000\r\n");
  ::chmod((tree.root() / "root/config/zzzzzz.ini").c_str(), 0666);
  EXPECT_FALSE(t->HasTestServerAddress(1));
  EXPECT_EQ(m->GetSelServer(1, index, false).host, "10.0.0.1");  // the list's own kind-1 server
  EXPECT_EQ(m->GetSelServer(1, index, false).name, "N1");
}

TEST_F(ServersTest, SpeedStates) {
  struct Case {
    int ms;
    const wchar_t* text;
  } cases[] = {{-1, L"未知"},          {0, L"快(0ms)"},        {99, L"快(99ms)"},       {100, L"较快(100ms)"},
               {299, L"较快(299ms)"}, {300, L"慢(300ms)"},     {999, L"慢(999ms)"},     {1000, L"非常慢(1000ms)"}};
  for (const auto& c : cases) EXPECT_EQ(QuoteServerStateMgr::GetDelayString(c.ms), c.text) << c.ms;

  WriteCloud({{1, "S1", "1:s1:1;"}, {1, "S2", "1:s2:2;"}});
  WriteRootFile("config/serverliststatus.ini", "[ServerListStatus]\r\nIsTested=TRUE\r\nCurrentServer=S2\r\nS1=35\r\n");
  WriteRootFile("config/autotestrun.ini", "[FirstAutoRun]\r\nStatus=0\r\nNameOfSpecialServer=,A,,B,\r\n");
  QuoteServerStateMgr* s = QuoteServerStateMgr::GetInstance();
  EXPECT_EQ(s->GetCurrentServerName(), L"S2");
  EXPECT_EQ(QuoteServerMgr::GetInstance()->GetSerAddrList()->selIndex, 1);
  EXPECT_EQ(s->GetServerState(L"S1"), 35);
  EXPECT_EQ(s->GetServerState(L"S9"), -1);
  EXPECT_EQ(s->GetVecSpecialServerName(), (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(s->IsFirstInstalled(), 0);
  s->SetServerState(L"S3", 12);
  EXPECT_EQ(s->SaveServerState(), 1);
  QuoteServerStateMgr::ReleaseInstance();

  // "true" in lower case is not tested: nothing is read from the file.
  WriteRootFile("config/serverliststatus.ini", "[ServerListStatus]\r\nIsTested=true\r\nS1=35\r\n");
  s = QuoteServerStateMgr::GetInstance();
  EXPECT_EQ(s->GetServerState(L"S1"), -1);
  EXPECT_EQ(s->GetCurrentServerName(), L"");
  EXPECT_EQ(s->SaveServerState(), 0);  // the flag is written, the empty map gives 0
  QuoteServerStateMgr::ReleaseInstance();
}

}  // namespace
