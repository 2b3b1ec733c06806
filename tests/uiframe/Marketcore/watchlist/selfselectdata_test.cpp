#include <gtest/gtest.h>

#include "Marketcore/watchlist/SelfSelectData.h"
#include "Marketcore/QuoteRecords.h"
#include "WatchFixture.h"

namespace {

using namespace wltest;
using DERURIR::GroupItem;
using DERURIR::SelfSelectData;

class GroupStoreTest : public WatchTest {
 protected:
  // An edit list: changes stay in memory, so the store is seen alone.
  SelfSelectData List(std::initializer_list<const char*> extraGroups) {
    SelfSelectData list(DERURIR::SELECT_TYPE_EDIT);
    std::vector<GroupItem> groups(1);
    groups[0].name = DERURIR::DefaultGroupName();
    for (const char* name : extraGroups) groups.push_back(GroupItem{"", name, "", {}, {}});
    list.SetData(groups);
    return list;
  }
  static std::vector<std::string> Names(const SelfSelectData& list) {
    std::vector<std::string> names;
    for (const GroupItem& g : list.GetData()) names.push_back(g.name);
    return names;
  }
};

TEST_F(GroupStoreTest, GroupEditsKeepTheDefaultGroupFirstAndNamesUnique) {
  SelfSelectData list = List({"A", "B", "C", "D"});
  CString text;
  EXPECT_FALSE(list.AddGroup_PC("A", text, nullptr));
  EXPECT_FALSE(list.AddGroup_PC("with blank", text, nullptr));
  ASSERT_EQ(rec_.notices.size(), 2u);
  EXPECT_EQ(rec_.notices[0], L"\u5df2\u5b58\u5728\u76f8\u540c\u540d\u79f0\u7684\u81ea\u9009\u5206\u7ec4");
  EXPECT_EQ(rec_.notices[1], L"\u5206\u7ec4\u540d\u4e2d\u5305\u542b\u975e\u6cd5\u5b57\u7b26");
  EXPECT_TRUE(text.IsEmpty());

  EXPECT_FALSE(list.DelGroup_PC(0));
  EXPECT_FALSE(list.DelGroup_PC(DERURIR::DefaultGroupName()));
  EXPECT_FALSE(list.MoveUpGroup_PC(1));
  EXPECT_FALSE(list.MoveTopGroup_PC(1));
  EXPECT_FALSE(list.MoveDownGroup_PC(4));
  EXPECT_TRUE(list.MoveTopGroup_PC(4));
  EXPECT_EQ(Names(list), (std::vector<std::string>{DERURIR::DefaultGroupName(), "D", "A", "B", "C"}));
  EXPECT_TRUE(list.MoveDownGroup_PC(1));
  EXPECT_TRUE(list.MoveUpGroup_PC("C"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{DERURIR::DefaultGroupName(), "A", "D", "C", "B"}));
  EXPECT_TRUE(list.ReNameGroup_PC("D", "E"));
  EXPECT_TRUE(list.DelGroup_PC("E"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{DERURIR::DefaultGroupName(), "A", "C", "B"}));
  EXPECT_EQ(list.GetGroupNameList()[0], Gbk("默认自选"));
  EXPECT_EQ(list.GetGroupNameByIndex(0), Gbk("自选股"));
}

TEST_F(GroupStoreTest, TheHundredAndFiftiethGroupIsTheLast) {
  SelfSelectData list = List({});
  CString text;
  for (int i = 1; i < 149; ++i) ASSERT_TRUE(list.AddGroup_PC("g" + std::to_string(i), text, nullptr));
  EXPECT_TRUE(list.AddGroup_PC("g149", text, nullptr));
  EXPECT_FALSE(list.AddGroup_PC("g150", text, nullptr));
  EXPECT_EQ(text, GbkToCString(Gbk("分组最多150个").c_str()));
  EXPECT_TRUE(rec_.notices.empty());
  EXPECT_EQ(list.GetSelectGroupCount(), 150);
}

TEST_F(GroupStoreTest, AddsGoAfterThePinsAndStopAtAThousand) {
  SelfSelectData list = List({"A"});
  std::vector<GroupItem> groups = list.GetData();
  groups[0].stockList = Codes({"X", "Y", "P", "Q"});
  groups[0].topList = Codes({"X", "Y"});
  list.SetData(groups);
  EXPECT_TRUE(list.AddStock_PC(0, C("Z"), nullptr));
  EXPECT_EQ(list.GetData()[0].stockList, Codes({"X", "Y", "Z", "P", "Q"}));
  EXPECT_FALSE(list.AddStock_PC(0, C("Z"), nullptr));
  EXPECT_TRUE(list.AddStock_PC("A", C("M"), nullptr));
  EXPECT_TRUE(list.AddStock_PC("A", Codes({"N", "M", "O"}), nullptr));
  EXPECT_EQ(list.GetData()[1].stockList, Codes({"M", "N", "O"}));

  std::vector<MarketCode> many;
  for (int i = 0; i < 999; ++i) many.push_back(C(("c" + std::to_string(i)).c_str()));
  groups = list.GetData();
  groups[1].stockList = many;
  list.SetData(groups);
  EXPECT_TRUE(list.AddStock_PC(1, Codes({"n1", "n2", "n3"}), nullptr));
  EXPECT_EQ(list.GetData()[1].stockList.size(), 1000u);
  EXPECT_EQ(rec_.notices.size(), 1u);
  EXPECT_FALSE(list.AddStock_PC(1, C("n4"), nullptr));
  EXPECT_FALSE(list.MoveStock_PC(DERURIR::DefaultGroupName(), "A", C("P")));
  EXPECT_EQ(rec_.notices.size(), 3u);
}

TEST_F(GroupStoreTest, DragAndDropMovesPins) {
  struct Case {
    const char* moved;
    const char* target;
    std::vector<MarketCode> stocks;
    std::vector<MarketCode> tops;
  };
  const Case cases[] = {
      {"R", "X", Codes({"R", "X", "Y", "P", "Q"}), Codes({"R", "X", "Y"})},
      {"X", "Q", Codes({"Y", "P", "Q", "X", "R"}), Codes({"Y"})},
      {"X", "Y", Codes({"Y", "X", "P", "Q", "R"}), Codes({"Y", "X"})},
      {"P", "Y", Codes({"X", "P", "Y", "Q", "R"}), Codes({"X", "P", "Y"})},
      {"Q", "P", Codes({"X", "Y", "Q", "P", "R"}), Codes({"X", "Y"})},
  };
  for (const Case& c : cases) {
    SelfSelectData list = List({});
    std::vector<GroupItem> groups = list.GetData();
    groups[0].stockList = Codes({"X", "Y", "P", "Q", "R"});
    groups[0].topList = Codes({"X", "Y"});
    list.SetData(groups);
    EXPECT_TRUE(list.MoveStock_PC(0, C(c.moved), C(c.target))) << c.moved << " onto " << c.target;
    EXPECT_EQ(list.GetData()[0].stockList, c.stocks) << c.moved << " onto " << c.target;
    EXPECT_EQ(list.GetData()[0].topList, c.tops) << c.moved << " onto " << c.target;
  }
}

TEST_F(GroupStoreTest, PinsAreRepairedAndOnlyTheDefaultGroupPins) {
  SelfSelectData list = List({"A"});
  std::vector<GroupItem> groups = list.GetData();
  groups[0].stockList = Codes({"A1", "C1", "B1"});
  groups[0].topList = Codes({"B1", "Z1", "A1"});
  groups[1].stockList = Codes({"K", "L"});
  list.SetData(groups);
  EXPECT_EQ(list.GetData()[0].topList, Codes({"B1", "A1"}));
  EXPECT_EQ(list.GetData()[0].stockList, Codes({"B1", "A1", "C1"}));

  EXPECT_TRUE(list.TopStock_PC("A", C("L")));
  EXPECT_EQ(list.GetData()[1].stockList, Codes({"L", "K"}));
  EXPECT_FALSE(list.IsInTopList(C("L")));
  EXPECT_TRUE(list.TopStock_PC(0, C("C1")));
  EXPECT_TRUE(list.IsInTopList(C("C1")));
  EXPECT_TRUE(list.UnTopStock_PC(0, C("B1")));
  EXPECT_EQ(list.GetData()[0].stockList, Codes({"C1", "A1", "B1"}));
  EXPECT_FALSE(list.DelStock_PC(0, C("Z1")));
  EXPECT_TRUE(list.DelStock_PC(0, C("C1")));
  EXPECT_EQ(list.GetData()[0].topList, Codes({"A1"}));

  EXPECT_TRUE(list.ReplaceStock(DERURIR::DefaultGroupName(), C("A1"), C("B1"), false));
  EXPECT_EQ(list.GetData()[0].stockList, Codes({"B1"}));
  EXPECT_EQ(list.GetData()[0].topList, Codes({"B1"}));
  EXPECT_FALSE(list.ReplaceStock(DERURIR::DefaultGroupName(), Codes({"Q", "B1"}), Codes({"B1"})));
  EXPECT_TRUE(list.ReplaceStock(DERURIR::DefaultGroupName(), Codes({"B1", "Q"}), Codes({"B1"})));

  groups = list.GetData();
  groups[0].name = "other";
  list.SetData(groups);
  EXPECT_FALSE(list.IsInTopList(C("B1")));
}

TEST_F(GroupStoreTest, BetweenGroupsAndAcrossAllGroups) {
  SelfSelectData list = List({"A", "B"});
  std::vector<GroupItem> groups = list.GetData();
  groups[1].stockList = Codes({"X", "Y", "Z"});
  groups[2].stockList = Codes({"Y"});
  list.SetData(groups);
  EXPECT_FALSE(list.MoveStock_PC("A", "A", C("X")));
  EXPECT_FALSE(list.MoveStock_PC("A", "B", C("Y")));
  EXPECT_TRUE(list.MoveStock_PC("A", "A", Codes({"X"})));
  EXPECT_EQ(list.GetData()[1].stockList, Codes({"Y", "Z", "X"}));
  EXPECT_TRUE(list.MoveStock_PC("A", "B", C("Z")));
  EXPECT_EQ(list.GetData()[2].stockList, Codes({"Y", "Z"}));
  EXPECT_TRUE(list.DelStockAll_PC(C("Y")));
  EXPECT_FALSE(list.IsInGroup(1, C("Y")));
  EXPECT_FALSE(list.IsInGroup(2, C("Y")));
  EXPECT_TRUE(list.ClearStock_PC("B", false));
  EXPECT_TRUE(list.GetData()[2].stockList.empty());
}

TEST_F(GroupStoreTest, OnlyTheUsersOwnListIsSavedWithTheUnconfirmedMark) {
  LogIn(L"alice", L"u100");
  auto* manager = DERURIR::OwnChoiceInterface::GetInstance();
  DERURIR::SelfSelectData* local = manager->GetLocal();
  ASSERT_EQ(local->Kind(), DERURIR::SELECT_TYPE_LOCAL);
  local->SetData({GroupItem{"1", DERURIR::DefaultGroupName(), "3", {}, {}}});
  fs::create_directories(UserFile("u100").parent_path());
  EXPECT_TRUE(manager->GetTemp()->AddStock_PC(0, C("T1"), nullptr) == false);  // the edit list has no group
  manager->CopyTempGroupInfo();
  EXPECT_TRUE(manager->GetTemp()->AddStock_PC(0, C("T1"), nullptr));
  EXPECT_FALSE(fs::exists(UserFile("u100")));
  EXPECT_TRUE(manager->CheckChoiceOperationChange());

  EXPECT_TRUE(local->AddStock_PC(0, C("L1"), nullptr));
  ASSERT_TRUE(fs::exists(UserFile("u100")));
  const std::string bytes = Bytes(UserFile("u100"));
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  wchar_t value[32] = {};
  GetPrivateProfileStringW(L"Uploaded", L"Uploaded", L"", value, 32, UserFile("u100").wstring().c_str());
  EXPECT_STREQ(value, L"0");
  GetPrivateProfileStringW(L"GroupStock", GbkToWString(DERURIR::DefaultGroupName().c_str()).c_str(), L"", value, 32,
                           UserFile("u100").wstring().c_str());
  EXPECT_STREQ(value, L"113.L1");
}

}  // namespace

namespace {

TEST(WatchListFilter, CategoriesAdmitTheirInstruments) {
  using DERURIR::SelfSelectData;
  StockInfo thirdBoard;
  thirdBoard.kind = 81;
  thirdBoard.subType = 49;
  StockInfo ordinary;
  ordinary.kind = 81;
  ordinary.subType = 48;
  struct Row {
    std::vector<int> flags;
    MarketCode code;
    const StockInfo* entry;
    bool shown;
  };
  const Row rows[] = {
      {{1, 0, 0, 0, 0}, MarketCode(113, "rb2601"), nullptr, true},
      {{1, 0, 0, 0, 0}, MarketCode(157, "x"), nullptr, true},
      {{0, 0, 0, 0, 0}, MarketCode(158, "x"), nullptr, true},
      {{1, 0, 0, 0, 0}, MarketCode(1, "000001"), nullptr, false},
      {{0, 1, 0, 0, 0}, MarketCode(1, "000001"), nullptr, true},
      {{0, 1, 0, 0, 0}, MarketCode(0, "830001"), &thirdBoard, false},
      {{0, 0, 1, 0, 0}, MarketCode(0, "830001"), &thirdBoard, true},
      {{0, 1, 0, 0, 0}, MarketCode(0, "830001"), &ordinary, true},
      {{0, 0, 0, 0, 1}, MarketCode(113, "rb2601"), nullptr, false},
      {{0, 0, 0, 0, 1}, MarketCode(106, "x"), nullptr, false},
      {{}, MarketCode(113, "rb2601"), nullptr, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(SelfSelectData::IsShowMarketCode(row.flags, row.code, row.entry), row.shown)
        << row.code.market << " " << row.code.code << " flags " << row.flags.size();
}

}  // namespace
