#include <gtest/gtest.h>

#include "WatchFixture.h"
#include "WatchListFiles.h"

namespace {

using namespace wltest;
using DERURIR::GroupItem;
using DERURIR::OwnChoiceInterface;

class WatchFilesTest : public WatchTest {
 protected:
  static OwnChoiceInterface* Restart() {
    OwnChoiceInterface::ReleaseInstance();
    OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
    manager->RefreshOwnChoice();
    manager->LoadGroupInfo();
    manager->LoadFilterType();
    return manager;
  }
  static std::vector<GroupItem> Sample() {
    GroupItem def{"1", DERURIR::DefaultGroupName(), "4", Codes({"p1", "a1", "b1"}), Codes({"p1"})};
    GroupItem metals{"", Gbk("有色"), "", Codes({"cu2601", "al2601"}), {}};
    return {def, metals};
  }
  std::vector<fs::path> Damaged(const std::string& uid) const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(UserFile(uid).parent_path()))
      if (entry.path().filename().string().find("SelfSelectNew.ini.damaged") == 0) out.push_back(entry.path());
    return out;
  }
};

TEST_F(WatchFilesTest, AUsersListComesBackAfterARestart) {
  LogIn(L"alice", L"u7");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->GetLocal()->SetData(Sample());
  ASSERT_TRUE(manager->DoSaveGroupInfo(false));
  manager = Restart();
  EXPECT_EQ(manager->GetLocal()->GetData(), Sample());
  EXPECT_EQ(manager->GetRemote()->GetData(), Sample());
  EXPECT_EQ(manager->GetOld()->GetData(), Sample());
  EXPECT_EQ(rec_.broadcasts.back(), BC_WATCHLIST_GROUPS_LOADED);
}

TEST_F(WatchFilesTest, GroupsWhoseNamesDifferByCaseKeepTheirOwnCodes) {
  LogIn(L"alice", L"u7");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  const std::vector<GroupItem> groups{GroupItem{"1", DERURIR::DefaultGroupName(), "1", {}, {}},
                                      GroupItem{"", "Metal", "", Codes({"cu"}), {}},
                                      GroupItem{"", "metal", "", Codes({"al"}), {}}};
  manager->GetLocal()->SetData(groups);
  ASSERT_TRUE(manager->DoSaveGroupInfo(false));
  manager = Restart();
  EXPECT_EQ(manager->GetLocal()->GetData(), groups);
  CString text;
  EXPECT_FALSE(manager->GetLocal()->AddGroup_PC("a,b", text, nullptr));
  EXPECT_FALSE(manager->GetLocal()->AddGroup_PC("a=b", text, nullptr));
  EXPECT_EQ(rec_.notices.size(), 2u);
}

TEST_F(WatchFilesTest, AUserWithoutAFolderStartsEmptyAndAsksTheService) {
  LogIn(L"bob", L"u8");
  OwnChoiceInterface* manager = Restart();
  EXPECT_FALSE(manager->LoadGroupInfo());
  EXPECT_EQ(manager->GetLocal()->GetSelectGroupCount(), 0);
  EXPECT_FALSE(fs::exists(UserFile("u8")));
}

TEST_F(WatchFilesTest, ADamagedFileIsKeptAsideAndTheLastGoodCopyServes) {
  LogIn(L"alice", L"u7");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->GetLocal()->SetData(Sample());
  ASSERT_TRUE(manager->DoSaveGroupInfo(false));
  const std::string good = Bytes(UserFile("u7"));
  // A write cut short: half the file, an odd byte count.
  std::ofstream(UserFile("u7"), std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 2 + 1);
  manager = Restart();
  EXPECT_EQ(manager->GetLocal()->GetData(), Sample());
  const auto damaged = Damaged("u7");
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(Bytes(damaged[0]).size(), good.size() / 2 + 1);
  EXPECT_EQ(Bytes(UserFile("u7")), good);
}

TEST_F(WatchFilesTest, ADamagedFileWithoutAGoodCopyGivesAnEmptyListAndStaysOnDisk) {
  LogIn(L"carol", L"u9");
  fs::create_directories(UserFile("u9").parent_path());
  std::ofstream(UserFile("u9"), std::ios::binary) << "garbage that is no watch list";
  OwnChoiceInterface* manager = Restart();
  EXPECT_EQ(manager->GetLocal()->GetSelectGroupCount(), 0);
  ASSERT_EQ(Damaged("u9").size(), 1u);
  EXPECT_EQ(Bytes(Damaged("u9")[0]), "garbage that is no watch list");
  // A second damaged file never replaces the first one kept aside.
  std::ofstream(UserFile("u9"), std::ios::binary) << "more garbage";
  Restart();
  EXPECT_EQ(Damaged("u9").size(), 2u);
}

TEST_F(WatchFilesTest, FileFormsThatLoad) {
  // Written by the profile functions of an older terminal: keys of renamed groups linger; an entry
  // with a dot in its code is skipped; old market-8 codes become market 220.
  LogIn(L"alice", L"u7");
  const std::wstring path = UserFile("u7").wstring();
  fs::create_directories(UserFile("u7").parent_path());
  std::ofstream(UserFile("u7"), std::ios::binary) << std::string("\xFF\xFE", 2);
  const std::wstring def = GbkToWString(DERURIR::DefaultGroupName().c_str());
  WritePrivateProfileStringW(L"SelfSelect", L"GroupList", (def + L",B").c_str(), path.c_str());
  WritePrivateProfileStringW(L"SelfSelect", L"TopStock", L"113.x", path.c_str());
  WritePrivateProfileStringW(L"GroupStock", def.c_str(), L"113.y,113.x,,113.a.b,8.04110609", path.c_str());
  WritePrivateProfileStringW(L"GroupStock", L"B", L"114.z", path.c_str());
  WritePrivateProfileStringW(L"GroupStock", L"Old", L"114.q", path.c_str());
  WritePrivateProfileStringW(L"GroupVersion", def.c_str(), L"1,7", path.c_str());
  WritePrivateProfileStringW(L"GroupVersion", L"B", L",", path.c_str());
  WritePrivateProfileStringW(L"Uploaded", L"Uploaded", L"1", path.c_str());
  OwnChoiceInterface* manager = Restart();
  const auto& groups = manager->GetLocal()->GetData();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].gid, "1");
  EXPECT_EQ(groups[0].ver, "7");
  EXPECT_EQ(groups[0].stockList,
            (std::vector<MarketCode>{C("x"), C("y"), MarketCode(220, "IF2606")}));
  EXPECT_EQ(groups[1].gid, "");
  EXPECT_EQ(groups[1].stockList, (std::vector<MarketCode>{C("z", 114)}));
}

TEST_F(WatchFilesTest, TheGuestListKeepsOnlyLiveCodes) {
  LogIn(L"", L"");
  const fs::path guest = Root() / "trade/config/GuestChoice.ini";
  fs::create_directories(guest.parent_path());
  WritePrivateProfileStringW(L"Guest", L"Choice", L"a1#113;dead1#113;b1#114", guest.wstring().c_str());
  WritePrivateProfileStringW(L"Guest", L"Horder", L"b1#114;dead1#113", guest.wstring().c_str());
  OwnChoiceInterface* manager = Restart();
  DERURIR::SelfSelectData* list = manager->GetLocal();
  ASSERT_EQ(list->Kind(), DERURIR::SELECT_TYPE_GUEST);
  ASSERT_EQ(list->GetSelectGroupCount(), 1);
  EXPECT_EQ(list->GetData()[0].stockList, (std::vector<MarketCode>{C("b1", 114), C("a1")}));
  EXPECT_EQ(list->GetData()[0].topList, (std::vector<MarketCode>{C("b1", 114)}));

  EXPECT_TRUE(list->AddStock_PC(0, C("c1"), nullptr));
  manager = Restart();
  EXPECT_TRUE(manager->CheckInOwnList(C("c1")));
  EXPECT_EQ(manager->GetChoiceTabCount(), 4);
}

TEST_F(WatchFilesTest, TheGuestsContractsAreOfferedOnceAfterLogin) {
  LogIn(L"", L"");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->GetGuest()->SetData({GroupItem{"0", DERURIR::DefaultGroupName(), "0", Codes({"g1", "u1"}), {}}});
  manager->DoSaveGroupInfo(true);
  LogIn(L"alice", L"u7");
  manager->RefreshOwnChoice();
  manager->GetLocal()->SetData({GroupItem{"1", DERURIR::DefaultGroupName(), "1", Codes({"u1"}), {}}});
  rec_.offerAnswer = 1;
  EXPECT_TRUE(manager->CheckSyncLocalChoice(nullptr));
  ASSERT_EQ(rec_.offers.size(), 1u);
  EXPECT_EQ(rec_.offers[0], L"\u60a8\u7684\u672c\u5730\u67091\u4e2a\u81ea\u9009\u80a1\uff0c\u662f\u5426\u52a0\u5165\u81ea\u9009?");
  EXPECT_EQ(manager->GetLocal()->GetData()[0].stockList, Codes({"u1", "g1"}));
  EXPECT_EQ(manager->GetGuest()->GetSelectGroupCount(), 0);
  EXPECT_FALSE(manager->CheckSyncLocalChoice(nullptr));
  EXPECT_EQ(rec_.offers.size(), 1u);
}

TEST_F(WatchFilesTest, RecentlyViewedKeepsFiftyNewestFirst) {
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  for (int i = 0; i < 51; ++i) manager->AddRecentlyView(C(("r" + std::to_string(i)).c_str()));
  manager->AddRecentlyView(C("r10"));
  manager->AddRecentlyView(C(""));
  ASSERT_EQ(manager->GetRecentlyView().size(), 50u);
  EXPECT_EQ(manager->GetRecentlyView().front(), C("r10"));
  EXPECT_EQ(manager->GetRecentlyView().back(), C("r1"));
  EXPECT_EQ(rec_.frameCommands.back(), (std::pair<int, LPARAM>(BC_RECENTLY_VIEWED_ADDED, 1)));

  const size_t before = rec_.broadcasts.size();
  manager->DeleteRecentlyView(C("absent"));
  EXPECT_EQ(rec_.broadcasts.size(), before);
  manager->DeleteRecentlyView(std::vector<MarketCode>{});
  EXPECT_EQ(rec_.broadcasts.back(), BC_RECENTLY_VIEWED_DELETED);

  // A file of sixty entries loads whole; the next add keeps sixty.
  std::wstring value;
  for (int i = 0; i < 60; ++i) value += (i ? L";" : L"") + std::wstring(L"f") + std::to_wstring(i) + L"#113";
  value += L";nomarket";
  WritePrivateProfileStringW(L"Recent", L"Recent", value.c_str(), (Root() / "trade/config/Recently.ini").wstring().c_str());
  OwnChoiceInterface::ReleaseInstance();
  manager = OwnChoiceInterface::GetInstance();
  ASSERT_EQ(manager->GetRecentlyView().size(), 61u);
  EXPECT_EQ(manager->GetRecentlyView().back(), C("nomarket", 0));
  manager->AddRecentlyView(C("new"));
  EXPECT_EQ(manager->GetRecentlyView().size(), 61u);
  manager->ClearRecentlyView();
  OwnChoiceInterface::ReleaseInstance();
  EXPECT_TRUE(OwnChoiceInterface::GetInstance()->GetRecentlyView().empty());
}

TEST_F(WatchFilesTest, FiltersPerUserWithTheirTip) {
  LogIn(L"alice", L"u7");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->RefreshOwnChoice();
  std::vector<int> flags{1, 0, 1, 0, 1};
  manager->SetFilterType(flags);
  EXPECT_EQ(manager->GetFilterTip(), CString(L"\u5df2\u7b5b\u9009\uff1a\u671f\u8d27\u3001\u80a1\u8f6c\u3001\u5176\u4ed6"));
  EXPECT_EQ(manager->CurrentFilterStatus(""), 1);
  EXPECT_EQ(manager->CurrentFilterStatus("u7"), 1);
  EXPECT_EQ(manager->CurrentFilterStatus("nobody"), 0);
  manager = Restart();
  EXPECT_EQ(manager->GetFilterType(), flags);

  WritePrivateProfileStringW(L"SelfSelect", L"Filter", L"5|0,-1|0,1|0|0,3|0,x",
                             (Root() / "config/User/u7/SelfSelectFilter.ini").wstring().c_str());
  manager->LoadFilterType();
  EXPECT_EQ(manager->GetFilterType(), (std::vector<int>{1, 1, 1, 0, 1}));
  std::vector<int> none{0, 0, 0, 0, 0};
  manager->SetFilterType(none);
  EXPECT_EQ(manager->GetFilterTip(), CString(L"\u5df2\u7b5b\u9009\uff1a"));
}

TEST_F(WatchFilesTest, TabsNavigationAndPositions) {
  LogIn(L"alice", L"u7");
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  manager->GetLocal()->SetData({GroupItem{"1", DERURIR::DefaultGroupName(), "1", {}, {}},
                                GroupItem{"", "A", "", {}, {}}, GroupItem{"", "B", "", {}, {}}});
  EXPECT_EQ(manager->GetChoiceTabCount(), 6);
  CString text;
  bool system = false;
  ASSERT_TRUE(manager->GetChoiceNameGroup(5, text, system));
  EXPECT_EQ(text, CString(L"\u6700\u8fd1\u6d4f\u89c8"));
  EXPECT_TRUE(system);
  EXPECT_FALSE(manager->GetChoiceNameGroup(6, text, system));
  EXPECT_EQ(manager->GetChoiceTabIndex(L"B", false), 4);
  EXPECT_EQ(manager->GetChoiceTabIndex(L"\u6700\u8fd1\u6d4f\u89c8", false), -1);
  EXPECT_EQ(manager->GetChoiceTabIndex(L"\u6700\u8fd1\u6d4f\u89c8", true), 5);

  std::vector<MarketCode> nav = Codes({"n1", "n2", "n3"});
  manager->SaveTempCodelist(nav);
  EXPECT_EQ(manager->GetAdjacentTempCode(C("n1"), -1), C("n3"));
  EXPECT_EQ(manager->GetAdjacentTempCode(C("n1"), 4), C("n2"));
  EXPECT_EQ(manager->GetAdjacentTempCode(C("zz"), 1), C("zz"));
  EXPECT_EQ(manager->GetTimerQuery(), 600000);
  EXPECT_EQ(manager->GetTimerUpdate(), 480000);

  EXPECT_EQ(manager->GetPositionCount(), 0);
  GetWatchListHooks().positionInstruments = [] { return std::vector<std::string>{"rb2601", "cu2601", "rb2601"}; };
  GetWatchListHooks().codeOfInstrument = [](const std::string& id) { return MarketCode(113, id); };
  EXPECT_EQ(manager->GetPositionCount(), 2);
}

TEST(WatchListFileCheck, OnlyCompleteFilesPass) {
  DERURIR::WatchListIni ini;
  ini.Add(L"SelfSelect", L"GroupList", L"a");
  ini.Add(L"Uploaded", L"Uploaded", L"1");
  const std::string whole = ini.Bytes();
  EXPECT_TRUE(DERURIR::IsCompleteUserFile(whole));
  for (size_t cut = 0; cut < whole.size(); ++cut)
    EXPECT_FALSE(DERURIR::IsCompleteUserFile(whole.substr(0, cut))) << "cut at " << cut;
  EXPECT_FALSE(DERURIR::IsCompleteUserFile(whole.substr(2)));
}

}  // namespace
