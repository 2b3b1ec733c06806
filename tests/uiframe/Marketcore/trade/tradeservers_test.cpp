// The trade server lists: reading the skeleton's TCP and HTTP lists, the current entries and indexes, the
// web services' base addresses, the start-up copy of the installation's skeleton, and the checks of a
// downloaded candidate with their log lines.
#include <gtest/gtest.h>

#include "TradeFixture.h"

namespace tradetest {
namespace {

using HTTP = CTradeServerManager::HTTP_SERVER_INFO;

TEST_F(TradeServerTest, ListsAreReadFromTheUserCopyInAnyOrder) {
  Write(CTradeServerManager::UserSkeletonPath(),
        Skeleton(Element("ctp_sim_quote_host", {"name=\"sq\" ip=\"10.0.0.5\" port=\"41\""}) +
                 Element("probe_host", {"name=\"p\" root=\"https://probe/\" locate=\"api/\" power=\"3\""}) +
                 Element("derurir_trade_host", {"name=\"主站\" ip=\"10.0.0.1\" port=\"7001\" root=\"https://t1/\" "
                                                "locate=\"trade\" power=\"2\"",
                                                "name=\"备站\" ip=\"h2.example\" port=\"7002\" root=\"https://t2/\" "
                                                "locate=\"trade2\""}) +
                 Element("ctp_trade_host", {"name=\"c\" ip=\"10.0.0.2\""})));
  std::vector<SERVER_HOST_INFO> tcp;
  ASSERT_EQ(M()->GetTcpServerList(CTradeServerManager::DERURIR_TRADE_HOST, tcp), 1);
  ASSERT_EQ(tcp.size(), 2u);
  EXPECT_EQ(tcp[0].name, L"主站");
  EXPECT_EQ(tcp[1].ip, L"h2.example");
  EXPECT_EQ(tcp[1].port, 7002);
  EXPECT_TRUE(tcp[1].valid);
  M()->GetTcpServerList(CTradeServerManager::CTP_TRADE_HOST, tcp);
  ASSERT_EQ(tcp.size(), 1u);
  EXPECT_EQ(tcp[0].port, 0) << "a missing port reads as 0";
  M()->GetTcpServerList(CTradeServerManager::CTP_SIM_QUOTE_HOST, tcp);
  EXPECT_EQ(tcp.size(), 1u) << "the last element is found although it stands first";
  EXPECT_EQ(M()->GetCurrentTcpServer(CTradeServerManager::CTP_QUOTE_HOST), nullptr);
  ASSERT_NE(M()->GetCurrentTcpServer(CTradeServerManager::DERURIR_TRADE_HOST), nullptr);

  // The same element is HTTP type 0 too.
  std::vector<HTTP> http;
  EXPECT_EQ(M()->GetHttpServerList(0, http), 2);
  EXPECT_EQ(http[0].power, 2);
  EXPECT_EQ(M()->GetHttpServerList(65, http), 1);
  EXPECT_EQ(http[0].root, L"https://probe/");
  EXPECT_EQ(M()->GetHttpServerList(1, http), 0);

  // The first entry makes the base address, whatever entry is current.
  EXPECT_EQ(M()->SetHttpServerIdx(0, 1), 1);
  EXPECT_EQ(M()->GetCurrentHttpServer(0)->name, L"备站");
  EXPECT_EQ(GetTradeServerAddr(0), L"https://t1/trade");
  EXPECT_EQ(GetTradeServerRootAddr(0), L"https://t1/");
  EXPECT_EQ(GetTradeServerLocateAddr(0), L"trade");
  EXPECT_EQ(GetTradeServerAddr(65), L"https://probe/api/");
  EXPECT_EQ(GetTradeServerAddr(1), L"");

  struct IdxCase {
    int type, index, result;
    const wchar_t* current;
  };
  for (const IdxCase& c : std::vector<IdxCase>{{0, 2, 0, L"备站"}, {0, -1, 0, L"备站"}, {0, 0, 1, L"主站"}}) {
    EXPECT_EQ(M()->SetHttpServerIdx(c.type, c.index), c.result) << c.index;
    EXPECT_EQ(M()->GetCurrentHttpServer(c.type)->name, c.current) << c.index;
  }
  EXPECT_EQ(M()->SetHttpServerIdx(1, 0), 0) << "empty list";
  EXPECT_EQ(M()->GetHttpServerByIdx(0, 2), nullptr);
  EXPECT_EQ(M()->GetCurrentHttpServer(99), nullptr) << "a type never seen";
  EXPECT_EQ(M()->GetHttpServerList(99, http), 0);
}

TEST_F(TradeServerTest, DerurirServerFallsBackToTheFirstEntry) {
  Write(CTradeServerManager::UserSkeletonPath(),
        Skeleton(Element("derurir_trade_host", {"ip=\"10.0.0.1\" port=\"7001\"", "ip=\"10.0.0.2\" port=\"7002\""})));
  struct Case {
    int index;
    const wchar_t* ip;
    int port;
  };
  for (const Case& c : std::vector<Case>{{0, L"10.0.0.1", 7001}, {1, L"10.0.0.2", 7002}, {5, L"10.0.0.1", 7001},
                                         {-1, L"10.0.0.1", 7001}}) {
    std::wstring ip;
    int port = 0;
    EXPECT_EQ(M()->GetDerurirServer("800001", c.index, ip, port), 1);
    EXPECT_EQ(ip, c.ip) << c.index;
    EXPECT_EQ(port, c.port) << c.index;
  }
  // An unreadable user copy keeps the lists as they are.
  Write(CTradeServerManager::UserSkeletonPath(), "<application><server>");
  EXPECT_EQ(M()->LoadTcpServerLists(), 0);
  std::wstring ip = L"kept";
  int port = 0;
  EXPECT_EQ(M()->GetDerurirServer("", 0, ip, port), 1);
  EXPECT_EQ(ip, L"10.0.0.1");

  Write(CTradeServerManager::UserSkeletonPath(), Skeleton(""));
  EXPECT_EQ(M()->LoadTcpServerLists(), 1);
  ip = L"kept";
  port = 9;
  EXPECT_EQ(M()->GetDerurirServer("", 0, ip, port), 0);
  EXPECT_EQ(ip, L"kept");
  EXPECT_EQ(port, 9);
}

TEST_F(TradeServerTest, StartUpCopiesTheInstallationsSkeletonOnlyWhenThereIsNone) {
  WriteProgram(Skeleton(Element("derurir_trade_host", {"ip=\"127.0.0.1\" port=\"17500\""})));
  EXPECT_EQ(GetTradeServerAddr(0), L"") << "hosts without root or locate";
  std::wstring ip;
  int port = 0;
  EXPECT_EQ(M()->GetDerurirServer("", 0, ip, port), 1);
  EXPECT_EQ(port, 17500);
  EXPECT_EQ(Read(CTradeServerManager::UserSkeletonPath()), Read(CTradeServerManager::InstallSkeletonPath()));

  Reset();
  Write(CTradeServerManager::UserSkeletonPath(), Skeleton(Element("derurir_trade_host", {"ip=\"10.1.1.1\" port=\"1\""})));
  EXPECT_EQ(M()->GetDerurirServer("", 0, ip, port), 1);
  EXPECT_EQ(ip, L"10.1.1.1") << "the user's copy is never overwritten";
}

TEST_F(TradeServerTest, ShippedSkeletonNamesTheDemoTradeServer) {
  std::ifstream in(std::filesystem::path(VZ_SOURCE_DIR) / "config/trade/config/skeleton.xml", std::ios::binary);
  ASSERT_TRUE(in);
  Write(CTradeServerManager::UserSkeletonPath(), std::string(std::istreambuf_iterator<char>(in), {}));
  std::wstring ip;
  int port = 0;
  ASSERT_EQ(M()->GetDerurirServer("", 0, ip, port), 1);
  EXPECT_EQ(ip, L"127.0.0.1");
  EXPECT_EQ(port, 17500);
}

TEST_F(TradeServerTest, CandidateChecksReportTheFirstFault) {
  M();
  const std::wstring path = CTradeServerManager::CandidateSkeletonPath();
  struct Case {
    const char* what;
    std::string doc;  // empty: no file
    bool tcp, http;
    std::wstring line;  // expected in the log after the checks
  };
  const std::vector<Case> cases = {
      {"complete", Skeleton(FullServer()), true, true, L"PreLoadTcpServerLists预读成功"},
      {"without the CTP elements", Skeleton(FullServer()), true, true, L"PreLoadHttpServerLists预读成功"},
      {"one HTTP element missing", Skeleton(FullServer(L"probe_host")), true, false,
       L"PreLoadHttpServerLists:文件[" + path + L"]无<probe_host>配置节点"},
      {"trade element without hosts", Skeleton(FullServer(L"", false)), false, false,
       L"PreLoadTcpServerLists:文件[" + path + L"] <derurir_trade_host>配置节点无host记录"},
      {"no server element", "<application><config/></application>", false, false,
       L"PreLoadTcpServerLists:文件[" + path + L"]无<server>配置节点"},
      {"no file", "", false, false, L"PreLoadHttpServerLists:load文件[" + path + L"]失败"},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    std::filesystem::remove(Native(path), ec);
    if (!c.doc.empty()) Write(path, c.doc);
    EXPECT_EQ(M()->PreLoadTcpServerLists(), c.tcp) << c.what;
    EXPECT_EQ(M()->PreLoadHttpServerLists(), c.http) << c.what;
    EXPECT_NE(Log().find(c.line), std::wstring::npos) << c.what;
  }
  // The checks leave the lists in memory alone.
  std::vector<SERVER_HOST_INFO> tcp;
  M()->GetTcpServerList(0, tcp);
  EXPECT_TRUE(tcp.empty());
}

}  // namespace
}  // namespace tradetest
