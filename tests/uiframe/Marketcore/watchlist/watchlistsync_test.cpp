#include <gtest/gtest.h>

#include "HttpFixture.h"
#include "WatchFixture.h"
#include "TestCa.h"
#include "WatchListPeer.h"

namespace {

using namespace wltest;
using DERURIR::GroupItem;
using DERURIR::OwnChoiceInterface;
using peers::WatchFault;
using peers::WatchGroup;

const char kUt[] = "ut-demo";

class WatchSyncTest : public WatchTest {
 protected:
  WatchSyncTest() : peer_(WideToUtf8(GetWatchListServiceSettings().appKey.c_str())) {
    EXPECT_TRUE(peer_.Start());
    const std::wstring root = L"http://127.0.0.1:" + std::to_wstring(peer_.Port());
    GetWatchListHooks().serviceRoot = [root] { return root; };
    GetWatchListHooks().serviceLocate = [] { return std::wstring(L"/"); };
    peer_.AddUser(kUt, "u42");
    WatchGroup def;
    def.gid = "1";
    def.name = peers::WatchListPeer::DefaultGroupUtf8();
    def.codes = {"113$p1", "113$a1", "113$b1"};
    def.tops = {"113$p1"};
    def.history[1] = def.codes;
    WatchGroup metals{"2", "\xe6\x9c\x89\xe8\x89\xb2", 1, {"113$cu2601"}, {}, 1, {{1, {"113$cu2601"}}}};
    peer_.SetGroups(kUt, {def, metals});
  }
  ~WatchSyncTest() override {
    OwnChoiceInterface::ReleaseInstance();
    peer_.Stop();
  }

  // Logs in the peer's user on a computer that has no list of theirs yet, and waits for the download.
  OwnChoiceInterface* LogInAndLoad() {
    LogIn(L"demo", L"u42", L"ut-demo");
    OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
    manager->RefreshOwnChoice();
    manager->LoadGroupInfo();
    Settle(manager);
    return manager;
  }
  static void Settle(OwnChoiceInterface* manager) {
    mctest::PumpUntil([&] { return manager->PendingRequests() == 0; });
  }
  std::wstring Uploaded() const {
    wchar_t value[8] = {};
    GetPrivateProfileStringW(L"Uploaded", L"Uploaded", L"", value, 8, UserFile("u42").wstring().c_str());
    return value;
  }
  std::vector<std::string> PeerCodes(size_t group) const { return peer_.Groups(kUt).at(group).codes; }

  peers::WatchListPeer peer_;
};

TEST_F(WatchSyncTest, ANewComputerDownloadsTheList) {
  OwnChoiceInterface* manager = LogInAndLoad();
  const auto& groups = manager->GetLocal()->GetData();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, DERURIR::DefaultGroupName());
  EXPECT_EQ(groups[0].stockList, Codes({"p1", "a1", "b1"}));
  EXPECT_EQ(groups[0].topList, Codes({"p1"}));
  EXPECT_EQ(groups[1].name, Gbk("有色"));
  EXPECT_EQ(manager->GetRemote()->GetData(), groups);
  EXPECT_EQ(Uploaded(), L"1");
  const auto bodies = peer_.Bodies("ggandstkhdfallpt");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], "{}");
}

TEST_F(WatchSyncTest, LocalEditsGoUpAsAdditionsAndDeletions) {
  OwnChoiceInterface* manager = LogInAndLoad();
  DERURIR::SelfSelectData* local = manager->GetLocal();
  EXPECT_TRUE(local->AddStock_PC(Gbk("有色"), Codes({"al2601", "zn2601"}), nullptr));
  Settle(manager);
  EXPECT_EQ(peer_.Bodies("asmglot").back(),
            R"({"allreq":[{"gid":"2","name":"有色","scs":"113$zn2601,113$al2601"}]})");
  EXPECT_EQ(PeerCodes(1), (std::vector<std::string>{"113$al2601", "113$zn2601", "113$cu2601"}));
  EXPECT_TRUE(local->DelStock_PC(0, C("a1")));
  Settle(manager);
  EXPECT_EQ(PeerCodes(0), (std::vector<std::string>{"113$p1", "113$b1"}));
  // The service put the additions first, the list appended them: until the update timer sends the
  // whole list the two differ, and the file says so.
  EXPECT_EQ(Uploaded(), L"0");
  manager->RequestUpdateAll_PC(false);
  Settle(manager);
  EXPECT_EQ(PeerCodes(1), (std::vector<std::string>{"113$cu2601", "113$al2601", "113$zn2601"}));
  EXPECT_EQ(manager->GetLocal()->GetData(), manager->GetRemote()->GetData());
  EXPECT_EQ(Uploaded(), L"1");

  // A renamed group: the new name goes up as a new group, then the old one is removed.
  EXPECT_TRUE(local->ReNameGroup_PC(Gbk("有色"), Gbk("金属")));
  manager->RequestUploadAll("");
  Settle(manager);
  const auto groups = peer_.Groups(kUt);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].name, "\xe9\x87\x91\xe5\xb1\x9e");
  EXPECT_EQ(groups[1].codes, (std::vector<std::string>{"113$cu2601", "113$al2601", "113$zn2601"}));
  EXPECT_EQ(manager->GetLocal()->GetData(), manager->GetRemote()->GetData());
}

TEST_F(WatchSyncTest, EditsOnBothSidesAreBothKept) {
  OwnChoiceInterface* manager = LogInAndLoad();
  peer_.EditElsewhere(kUt, peers::WatchListPeer::DefaultGroupUtf8(), {"113$e1"});
  EXPECT_TRUE(manager->GetLocal()->AddStock_PC(0, C("l1"), nullptr));
  Settle(manager);
  manager->RequestGroupInfo_PC();  // the query timer
  Settle(manager);
  const auto& def = manager->GetLocal()->GetData()[0];
  EXPECT_NE(std::find(def.stockList.begin(), def.stockList.end(), C("l1")), def.stockList.end());
  EXPECT_NE(std::find(def.stockList.begin(), def.stockList.end(), C("e1")), def.stockList.end());
  EXPECT_EQ(def.stockList.front(), C("p1"));
  const auto codes = PeerCodes(0);
  EXPECT_TRUE(std::find(codes.begin(), codes.end(), "113$l1") != codes.end());
  EXPECT_TRUE(std::find(codes.begin(), codes.end(), "113$e1") != codes.end());
}

TEST_F(WatchSyncTest, AnOfflineEditMeetsAnEditElsewhereThroughTheFullUpdate) {
  OwnChoiceInterface* manager = LogInAndLoad();
  peer_.InjectFault("asmglot", WatchFault::kRefuse);
  EXPECT_TRUE(manager->GetLocal()->AddStock_PC(0, C("l1"), nullptr));
  Settle(manager);
  EXPECT_EQ(Uploaded(), L"0");
  peer_.EditElsewhere(kUt, peers::WatchListPeer::DefaultGroupUtf8(), {"113$e1"});
  manager->RequestUpdateAll_PC(false);  // the update timer
  Settle(manager);
  const auto& def = manager->GetLocal()->GetData()[0];
  EXPECT_EQ(def.stockList, Codes({"p1", "l1", "a1", "b1", "e1"}));
  EXPECT_EQ(manager->GetLocal()->GetData(), manager->GetRemote()->GetData());
  EXPECT_EQ(Uploaded(), L"1");
}

TEST_F(WatchSyncTest, ALostAnswerLosesNothingAcrossARestart) {
  OwnChoiceInterface* manager = LogInAndLoad();
  peer_.InjectFault("asmglot", WatchFault::kLoseAnswer);
  EXPECT_TRUE(manager->GetLocal()->AddStock_PC(Gbk("有色"), C("ni2601"), nullptr));
  Settle(manager);
  EXPECT_EQ(peer_.LostAnswers(), 1);
  EXPECT_EQ(Uploaded(), L"0");
  EXPECT_TRUE(manager->GetLocal()->IsInGroup(1, C("ni2601")));

  OwnChoiceInterface::ReleaseInstance();
  manager = OwnChoiceInterface::GetInstance();
  manager->RefreshOwnChoice();
  manager->LoadGroupInfo();
  Settle(manager);
  EXPECT_EQ(peer_.Requests("ushdfallpt"), 1);
  EXPECT_TRUE(manager->GetLocal()->IsInGroup(1, C("ni2601")));
  EXPECT_EQ(PeerCodes(1), (std::vector<std::string>{"113$ni2601", "113$cu2601"}));
  EXPECT_EQ(Uploaded(), L"1");
}

TEST_F(WatchSyncTest, AStalledServiceLeavesTheListAsItWas) {
  OwnChoiceInterface* manager = LogInAndLoad();
  peer_.InjectFault("dslotmg", WatchFault::kStall);
  EXPECT_TRUE(manager->GetLocal()->DelStock_PC(0, C("b1")));
  mctest::PumpUntil([&] { return peer_.Requests("dslotmg") == 1; });
  // The link dies with the request in flight.
  peer_.Stop();
  Settle(manager);
  EXPECT_FALSE(manager->GetLocal()->IsInGroup(0, C("b1")));
  EXPECT_NE(manager->GetLocal()->GetData(), manager->GetRemote()->GetData());
  EXPECT_EQ(Uploaded(), L"0");
}

TEST_F(WatchSyncTest, TheGuestNeverTalksToTheService) {
  LogIn(L"Guest", L"");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->RefreshOwnChoice();
  manager->GetLocal()->SetData({GroupItem{"0", DERURIR::DefaultGroupName(), "0", {}, {}}});
  EXPECT_TRUE(manager->GetLocal()->AddStock_PC(0, C("g1"), nullptr));
  manager->RequestGroupInfo_PC();
  manager->RequestUpdateAll_PC(true);
  EXPECT_EQ(manager->RequestCheckGroupName_PC(nullptr, DERURIR::SELECT_TYPE_LOCAL, "x", "", 0), 0);
  EXPECT_EQ(manager->PendingRequests(), 0u);
  EXPECT_EQ(peer_.Requests("ggandstkhdfallpt") + peer_.Requests("ushdfallpt") + peer_.Requests("asmglot"), 0);
}

TEST_F(WatchSyncTest, AGroupNameIsCheckedBeforeTheGroupIsMade) {
  OwnChoiceInterface* manager = LogInAndLoad();
  std::vector<std::pair<HWND, LPARAM>> results;
  GetWatchListHooks().postCheckNameResult = [&](HWND w, LPARAM refused) { results.emplace_back(w, refused); };
  HWND asking = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(manager->RequestCheckGroupName_PC(asking, DERURIR::SELECT_TYPE_LOCAL, Gbk("有色"), "", 0), 1);
  Settle(manager);
  EXPECT_EQ(results.back(), (std::pair<HWND, LPARAM>(asking, 1)));
  EXPECT_FALSE(manager->m_strCheckNameError.IsEmpty());
  EXPECT_EQ(manager->RequestCheckGroupName_PC(asking, DERURIR::SELECT_TYPE_LOCAL, "a b", "", 0), 0);
  EXPECT_EQ(manager->RequestCheckGroupName_PC(asking, DERURIR::SELECT_TYPE_LOCAL, Gbk("能源"), "", 0), 1);
  Settle(manager);
  EXPECT_EQ(results.back(), (std::pair<HWND, LPARAM>(asking, 0)));
  ASSERT_EQ(peer_.Groups(kUt).size(), 3u);
  EXPECT_EQ(manager->GetLocal()->GetData()[2].gid, peer_.Groups(kUt)[2].gid);
}

TEST_F(WatchSyncTest, TheFrequencyConfigurationSetsTheIntervals) {
  peer_.SetFrequencyConfig(R"({"QInterval":"60","UInterval":"900"})");
  std::vector<WPARAM> changed;
  GetWatchListHooks().postIntervalChanged = [&](WPARAM which) { changed.push_back(which); };
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  mctest::PumpUntil([&] { return manager->GetTimerQuery() == 60000; });
  EXPECT_EQ(manager->GetTimerUpdate(), 480000);
  EXPECT_EQ(changed, (std::vector<WPARAM>{66}));
}

// The same service behind TLS, its certificate signed by a CA the test trusts.
class WatchSyncTlsTest : public WatchSyncTest {
 protected:
  WatchSyncTlsTest() {
    peer_.Stop();
    EXPECT_TRUE(peer_.Start(true));
    caFile_ = (tree_.root() / "ca.pem").string();
    EXPECT_TRUE(peer_.Ca()->WriteCaPem(caFile_));
    netfetch::Settings settings = netfetch::GetSettings();
    settings.caFile = caFile_;
    netfetch::SetSettings(settings);
    const std::wstring root = L"https://127.0.0.1:" + std::to_wstring(peer_.TlsPort());
    GetWatchListHooks().serviceRoot = [root] { return root; };
  }
  ~WatchSyncTlsTest() override { netfetch::SetSettings(netfetch::Settings{}); }
  std::string caFile_;
};

TEST_F(WatchSyncTlsTest, TheListSyncsOverTls) {
  OwnChoiceInterface* manager = LogInAndLoad();
  ASSERT_EQ(manager->GetLocal()->GetSelectGroupCount(), 2);
  EXPECT_TRUE(manager->GetLocal()->AddStock_PC(0, C("t1"), nullptr));
  Settle(manager);
  const auto codes = PeerCodes(0);
  EXPECT_NE(std::find(codes.begin(), codes.end(), "113$t1"), codes.end());
}

// Answers fed straight to the merge, one row per rule.
class MergeRulesTest : public WatchTest {
 protected:
  MergeRulesTest() {
    LogIn(L"demo", L"u42");
    manager_ = OwnChoiceInterface::GetInstance();
    manager_->RefreshOwnChoice();
  }
  void Lists(std::vector<GroupItem> local, std::vector<GroupItem> server) {
    manager_->GetLocal()->SetData(local);
    manager_->GetRemote()->SetData(server);
  }
  static rapidjson::Document Json(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    return doc;
  }
  OwnChoiceInterface* manager_ = nullptr;
};

TEST_F(MergeRulesTest, AnswerRules) {
  const GroupItem a{"7", "A", "3", Codes({"x", "y"}), {}};
  struct Row {
    const char* what;
    std::vector<GroupItem> local, server;
    int kind;  // 1 query, 2 full update, 3 addition, 4 deletion
    const char* answer;
    std::vector<GroupItem> wantLocal, wantServer;
  };
  const std::vector<Row> rows = {
      {"query, same ver keeps the local codes", {a}, {a}, 1,
       R"({"state":0,"data":{"grpstkInfos":[{"gid":"7","name":"A","ver":"3","scs":"113$q"}]}})", {a}, {a}},
      {"query, new ver replaces", {a}, {a}, 1,
       R"({"state":0,"data":{"grpstkInfos":[{"gid":"7","name":"A","ver":"4","scs":"113$q,8$04110609"}]}})",
       {GroupItem{"7", "A", "4", {C("q"), MarketCode(220, "IF2606")}, {}}},
       {GroupItem{"7", "A", "4", {C("q"), MarketCode(220, "IF2606")}, {}}}},
      {"query, refused by the service", {a}, {a}, 1, R"({"state":5,"message":"busy"})", {a}, {a}},
      {"full update accepted takes gid and ver", {a}, {GroupItem{"7", "A", "2", Codes({"x"}), {}}}, 2,
       R"({"state":0,"data":{"allresp":[{"ret":"1","name":"A","gid":"7","ver":"9"}]}})",
       {GroupItem{"7", "A", "9", Codes({"x", "y"}), {}}}, {GroupItem{"7", "A", "9", Codes({"x", "y"}), {}}}},
      {"addition -12 copies the missing codes to the server list", {a}, {GroupItem{"7", "A", "3", Codes({"x"}), {}}}, 3,
       R"({"state":0,"data":{"allresp":[{"ret":"-12","name":"A"}]}})", {a},
       {GroupItem{"7", "A", "3", Codes({"y", "x"}), {}}}},
      {"deletion -13 drops codes the local list lacks", {GroupItem{"7", "A", "3", Codes({"x"}), {}}}, {a}, 4,
       R"({"state":0,"data":{"allresp":[{"ret":"-13","name":"A"}]}})", {GroupItem{"7", "A", "3", Codes({"x"}), {}}},
       {GroupItem{"7", "A", "3", Codes({"x"}), {}}}},
      {"deletion of a group removed locally", {}, {a}, 4,
       R"({"state":0,"data":{"allresp":[{"ret":"1","name":"A","gid":"7","ver":"4"}]}})", {}, {}},
      {"addition of a new group", {GroupItem{"", "B", "", Codes({"z"}), {}}}, {}, 3,
       R"({"state":0,"data":{"allresp":[{"ret":"1","name":"B","gid":"12","ver":"1","scs":"113$z"}]}})",
       {GroupItem{"12", "B", "1", Codes({"z"}), {}}}, {GroupItem{"12", "B", "1", Codes({"z"}), {}}}},
  };
  for (const Row& row : rows) {
    Lists(row.local, row.server);
    const rapidjson::Document doc = Json(row.answer);
    DERURIR::ReqInfo info;
    if (row.kind == 1) manager_->ParseGroupInfo_PC(doc, info);
    if (row.kind == 2) manager_->ParseUpdateAll_PC(doc, info);
    if (row.kind == 3) manager_->ParseUploadAll_Add(doc, info);
    if (row.kind == 4) manager_->ParseUploadAll_Delete(doc, info);
    EXPECT_EQ(manager_->GetLocal()->GetData(), row.wantLocal) << row.what;
    EXPECT_EQ(manager_->GetRemote()->GetData(), row.wantServer) << row.what;
  }
}

TEST_F(MergeRulesTest, AQueryAnswerNeverOverwritesEditsMadeWhileItWasOut) {
  const GroupItem a{"7", "A", "3", Codes({"x", "y"}), {}};
  Lists({GroupItem{"7", "A", "3", Codes({"n", "x", "y"}), {}}}, {a});
  const rapidjson::Document doc =
      Json(R"({"state":0,"data":{"grpstkInfos":[{"gid":"7","name":"A","ver":"4","scs":"113$r,113$x,113$y"}]}})");
  manager_->ParseGroupInfo_PC(doc, DERURIR::ReqInfo());
  EXPECT_EQ(manager_->GetLocal()->GetData()[0].stockList, Codes({"n", "x", "y", "r"}));
  EXPECT_EQ(manager_->GetRemote()->GetData()[0].stockList, Codes({"r", "x", "y"}));
}

TEST_F(MergeRulesTest, UploadsWorkedOutFromTheLists) {
  std::vector<GroupItem> adds, dels;
  const std::vector<GroupItem> local{GroupItem{"7", "A", "3", Codes({"x", "y", "z"}), {}},
                                     GroupItem{"", "N", "", Codes({"n1", "n2"}), {}}};
  const std::vector<GroupItem> server{GroupItem{"7", "A", "3", Codes({"x", "w"}), {}},
                                      GroupItem{"8", "B", "2", Codes({"b"}), {}}};
  manager_->arrangeAddData("", adds, local, server);
  manager_->arrangeDeleteData("", dels, local, server);
  EXPECT_EQ(adds, (std::vector<GroupItem>{GroupItem{"7", "A", "", Codes({"z", "y"}), {}},
                                           GroupItem{"", "N", "", Codes({"n2", "n1"}), {}}}));
  EXPECT_EQ(dels, (std::vector<GroupItem>{GroupItem{"7", "A", "", Codes({"w"}), {}}, server[1]}));
  adds.clear();
  manager_->arrangeAddData("N", adds, local, server);
  EXPECT_EQ(adds.size(), 1u);
}

TEST_F(MergeRulesTest, FrequencyConfigurationRules) {
  std::vector<WPARAM> changed;
  GetWatchListHooks().postIntervalChanged = [&](WPARAM which) { changed.push_back(which); };
  struct Row {
    const char* text;
    int query;
    std::vector<WPARAM> posted;
  };
  const Row rows[] = {{R"({"QInterval":"59"})", 600, {}},
                      {R"({"QInterval":"900"})", 600, {}},
                      {R"({"QInterval":"60"})", 60, {66}},
                      {R"({"QInterval":"600"})", 600, {}},
                      {R"({"QInterval":300})", 600, {}}};
  for (const Row& row : rows) {
    changed.clear();
    EXPECT_EQ(manager_->ParseFreqencyConfig_PC(row.text), 1) << row.text;
    EXPECT_EQ(manager_->GetTimerQuery(), row.query * 1000) << row.text;
    EXPECT_EQ(changed, row.posted) << row.text;
  }
  EXPECT_EQ(manager_->ParseFreqencyConfig_PC("  \r\n"), 0);
  EXPECT_EQ(manager_->ParseFreqencyConfig_PC("not json"), 0);

  GetWatchListHooks().serviceRoot = [] { return std::wstring(L"https://table"); };
  GetWatchListHooks().serviceLocate = [] { return std::wstring(L"/own/"); };
  const char kTwo[] = R"({"Domains":[{"Priority":"0.3","Myfavor":{"Domain":"https://a"}},)"
                      R"({"Priority":"1.0","Myfavor":{"Domain":"https://b"}},{"Priority":"x"}]})";
  struct Draw {
    const char* text;
    int draw;
    const wchar_t* address;
  };
  const Draw draws[] = {{kTwo, 10, L"https://a/own/"},
                        {kTwo, 45, L"https://b/own/"},
                        {R"({"Domains":[{"Priority":"0.2","Myfavor":{"Domain":"https://c"}}]})", 50, L"https://c/own/"}};
  for (const Draw& d : draws) {
    OwnChoiceInterface::ResetServiceDomain();
    GetWatchListHooks().randomPercent = [&] { return d.draw; };
    manager_->ParseFreqencyConfig_PC(d.text);
    EXPECT_EQ(manager_->GetOwnChoiceServerAddr(), d.address) << d.draw;
  }
  OwnChoiceInterface::ResetServiceDomain();
  EXPECT_EQ(manager_->GetOwnChoiceServerAddr(), L"https://table/own/");
}

TEST(WatchWireCodes, ListsSplitAsTheServiceWritesThem) {
  EXPECT_EQ(OwnChoiceInterface::CodesFromWire("113$a,,114$b,nodollar,1$$c$d"),
            (std::vector<MarketCode>{C("a"), C("b", 114)}));
  EXPECT_EQ(OwnChoiceInterface::CodesToWire(Codes({"a", "b"}), true), "113$b,113$a");
}

}  // namespace
