// The info-server skeleton update against the loopback peer: a changed digest brings the skeleton, which is
// installed (list reloaded, 1298 posted) only when the digest inside it matches; anything else keeps the
// local files and removes the downloads.
#include <thread>
#include <tuple>

#include "HttpFixture.h"
#include "HttpPeer.h"
#include "InfoServerFixture.h"
#include "Marketcore/QuoteLink.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeLog.h"
#include "TestWindow.h"

namespace infotest {
namespace {

const std::string kDigest = "0123456789abcdef0123456789abcdef";
const std::string kNewDigest = "fedcba9876543210fedcba9876543210";

int Count1298(HWND window) {
  int n = 0;
  for (const auto& [message, wParam, lParam] : Posted(window)) n += message == WM_QUOTE_NEW_MINE_SERVER;
  return n;
}

class SkeletonUpdateTest : public mctest::HttpPeerSuite<InfoServerTest> {
 protected:
  SkeletonUpdateTest() {
    GetMarketcoreHooks().getTradeServerAddr = [](int type) {
      return type == NewMineServerUpdateMgr::kConfigService ? mctest::Wide(peer->Url("/cfg/")) : std::wstring();
    };
    InstallMineServerHooks();
    window_ = MakeMessageWindow();
    WriteUser(Md5(), kDigest + "\r\n");
    WriteUser(Xml(), Skeleton({{"old", "1:192.0.2.1:80;"}}, kDigest));
  }
  ~SkeletonUpdateTest() override {
    GetMarketcoreHooks().getTradeServerAddr = nullptr;
    if (window_) DestroyWindow(window_);
  }

  static std::wstring Md5(bool level2 = false) { return MineServerMgr::Md5FileName(level2, false); }
  static std::wstring Xml(bool level2 = false) { return MineServerMgr::SkeletonFileName(level2, false); }
  static std::string Path(const std::wstring& name) { return "/cfg/" + std::string(name.begin(), name.end()); }
  static size_t Gets(const std::wstring& name) { return peer->RequestCount(Path(name)); }

  void Serve(const std::wstring& name, const std::string& body, int status = 200) {
    peer->Script(Path(name), peers::ScriptedAnswer{status, body, "text/plain", {}});
  }
  void RunCheck(bool level2 = false) {
    NewMineServerUpdateMgr* m = NewMineServerUpdateMgr::GetInstance();
    m->StartCheck(window_, level2, false);
    mctest::PumpUntil([m] { return m->PendingTasks() == 0; });
  }
  bool TempsGone(bool level2 = false) const {
    return !UserExists(Md5(level2) + L".tmp") && !UserExists(Xml(level2) + L".tmp");
  }
  std::string ListedName(bool level2 = false) const {
    const auto& list = MineServerMgr::GetInstance()->List(level2);
    return list.serAddr.empty() ? std::string() : list.serAddr[0].name;
  }

  HWND window_ = nullptr;
};

TEST_F(SkeletonUpdateTest, AChangedDigestInstallsTheVerifiedSkeletonAndPosts1298) {
  ASSERT_EQ(ListedName(), "old");
  // The lists are reloaded on the thread that started the check, never on the HTTP library's threads.
  std::vector<std::thread::id> reloads;
  const auto reload = GetMineServerHooks().reloadServers;
  GetMineServerHooks().reloadServers = [&](bool level2, bool gray) {
    reloads.push_back(std::this_thread::get_id());
    reload(level2, gray);
  };
  const std::string xml = Skeleton({{"new", "1:192.0.2.2:81;"}}, kNewDigest);
  Serve(Md5(), kNewDigest + "\r\n");
  Serve(Xml(), xml);
  RunCheck();
  EXPECT_EQ(ReadUser(Xml()), xml);
  EXPECT_EQ(ReadUser(Md5()), kNewDigest + "\r\n");
  EXPECT_TRUE(TempsGone());
  EXPECT_EQ(ListedName(), "new");
  EXPECT_EQ(Count1298(window_), 2) << "one notice per installed file";
  EXPECT_EQ(reloads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
  // The quote module learns that its old server is gone.
  EXPECT_EQ(QuoteServerMgr::GetInstance()->IsServerInCurrentMineServerList("192.0.2.1", 80, false), 0);

  // The same digest again: the skeleton is not fetched.
  const size_t xmlGets = Gets(Xml());
  RunCheck();
  EXPECT_EQ(Gets(Xml()), xmlGets);
  EXPECT_TRUE(TempsGone());
  EXPECT_EQ(Count1298(window_), 0);
}

TEST_F(SkeletonUpdateTest, DigestsCompareWithoutCaseOrBlanks) {
  std::string upper = kNewDigest;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  Serve(Md5(), "  " + upper + " \n");
  Serve(Xml(), Skeleton({{"new", "1:192.0.2.2:81;"}}, kNewDigest));
  RunCheck();
  EXPECT_EQ(ListedName(), "new");
  EXPECT_EQ(Count1298(window_), 2);

  // A local digest that differs only in case counts as equal: nothing more is fetched.
  const size_t xmlGets = Gets(Xml());
  Serve(Md5(), kNewDigest + "\n");
  RunCheck();
  EXPECT_EQ(Gets(Xml()), xmlGets);
}

TEST_F(SkeletonUpdateTest, RefusedOrFailedUpdatesKeepTheLocalFiles) {
  struct Case {
    const char* name;
    std::string digestLine;
    int digestStatus;
    std::string xml;
    int xmlStatus;
  };
  const Case cases[] = {
      {"digest inside the skeleton differs", kNewDigest + "\n", 200, Skeleton({{"new", "1:192.0.2.2:81;"}}, kDigest), 200},
      {"skeleton without a digest", kNewDigest + "\n", 200, Skeleton({{"new", "1:192.0.2.2:81;"}}), 200},
      {"skeleton not a document", kNewDigest + "\n", 200, "<application md5=\"" + kNewDigest + "\"", 200},
      {"skeleton download fails", kNewDigest + "\n", 200, "", 500},
      {"digest download fails", "", 404, Skeleton({{"new", "1:192.0.2.2:81;"}}, kNewDigest), 200},
      {"empty digest file", "\n", 200, Skeleton({{"new", "1:192.0.2.2:81;"}}), 200},
  };
  const std::string oldXml = ReadUser(Xml());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(Md5(), c.digestLine, c.digestStatus);
    Serve(Xml(), c.xml, c.xmlStatus);
    RunCheck();
    EXPECT_EQ(ReadUser(Md5()), kDigest + "\r\n");
    EXPECT_EQ(ReadUser(Xml()), oldXml);
    EXPECT_TRUE(TempsGone());
    EXPECT_EQ(ListedName(), "old");
    EXPECT_EQ(Count1298(window_), 0);
  }
}

TEST_F(SkeletonUpdateTest, AMissingLocalDigestAlwaysFetchesTheSkeleton) {
  ASSERT_EQ(ListedName(false), "old");
  // Not even the folder is there for the Level-2 kind's files.
  std::filesystem::remove_all(UserPath(Md5()).parent_path());
  ASSERT_FALSE(UserExists(Md5(true)));
  const std::string xml = Skeleton({{"l2", "1:192.0.2.5:85;"}}, kNewDigest);
  Serve(Md5(true), kNewDigest + "\n");
  Serve(Xml(true), xml);
  const size_t before = Gets(Xml(true));
  RunCheck(true);
  EXPECT_EQ(Gets(Xml(true)), before + 1);
  EXPECT_EQ(ReadUser(Xml(true)), xml);
  EXPECT_EQ(ListedName(true), "l2");
  EXPECT_EQ(ListedName(false), "old") << "the other kind is not touched";
  EXPECT_EQ(Count1298(window_), 2);
}

TEST_F(SkeletonUpdateTest, UnknownRequestNumbersAndUnloadingMidTransfer) {
  NewMineServerUpdateMgr::GetInstance()->OnWorkEnd(98765);
  EXPECT_EQ(NewMineServerUpdateMgr::GetInstance()->PendingTasks(), 0u);
  std::ifstream in(win::ToNativePath(CTradeLog::GetInstance()->CurrentPath()), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("NewMineServerUpdateMgr : OnWorkEnd:not find reqnum:(98765)"), std::string::npos);
  // Unloading with a transfer still running lets go of it without a call.
  Serve(Md5(), kNewDigest + "\n");
  NewMineServerUpdateMgr::GetInstance()->StartCheck(window_, false, false);
  EXPECT_EQ(NewMineServerUpdateMgr::GetInstance()->PendingTasks(), 1u);
  NewMineServerUpdateMgr::ReleaseInstance();
  mctest::Drain();
  EXPECT_EQ(ReadUser(Md5()), kDigest + "\r\n");
}

}  // namespace
}  // namespace infotest
