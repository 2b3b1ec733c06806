// The watch-list element made by its class id, in a host window: the tab model, the rows of a group with
// the quote center's records, a push that re-sorts and repaints, header sorting and multi-select.
#include <cstring>
#include <filesystem>
#include <string>

#include "ElementClassRegistry.h"
#include "GridFixture.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/SkinDrawing.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/PassUserMgr.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "OwnChoiceList.h"
#include "SkinFixture.h"
#include "SkinServices.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

std::string Gbk(const wchar_t* text) { return win::WideToMultiByte(text, 936); }

class OwnChoiceListTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    host.MoveWindow(0, 0, 760, 300);
    ColorConfig::GetInstance();
    // The colours of the shipped black skin, as the program loads them at start-up.
    images->m_mapBlackColors.clear(), images->m_mapGrayColors.clear(), images->m_mapWhiteColors.clear();
    ASSERT_TRUE(LoadSkinColors(images, CLIENT_SKIN_COLOR_BLACK, std::filesystem::path(VZ_SOURCE_DIR).wstring()));
    GlobalConfig::ChangeGlobalColor(CLIENT_SKIN_COLOR_BLACK);
    SkinDrawing::Install();
    GetSkinDrawingHooks().makeFonts(*images,
                                    {{L"CommonFont.ChineseCharacters.Grid.Normal", L"Noto Sans CJK SC", 12},
                                     {L"CommonFont.Numbers.Grid.Normal", L"DejaVu Sans", 12},
                                     {L"CommonFont.Grid.Arrow.Normal", L"DejaVu Sans", 10}},
                                    false);
    GetWatchListHooks().needToHide = [](const MarketCode&) { return false; };
    for (int i = 0; i < 8; ++i) {
      const std::string code = "rb25" + std::to_string(10 + i);
      StockInfo* s = QuoteCenter::GetInstance()->MarketList(113)->AddStockItem(MarketCode(113, code));
      std::strncpy(s->name, ("RB" + std::to_string(i)).c_str(), sizeof s->name - 1);
      s->decimals = 0;
      s->snapshot = std::make_unique<StockSnapshot>();
      s->snapshot->preSettlement = 3500;
      s->snapshot->last = 3400 + (i * 37) % 200;
      s->snapshot->change = s->snapshot->last - 3500;
      s->snapshot->volume = 1000 + i;
    }
  }
  void TearDown() override {
    SkinTest::TearDown();
    GetWatchListHooks() = WatchListHooks();
    DERURIR::OwnChoiceInterface::ReleaseInstance();
    PassUserMgr::ReleaseInstance();
    QuoteCenter::ReleaseInstance();
    QuoteReqInfo::ReleaseInstance();
  }
  // Groups of the local list: the default group and further ones, each with codes of market 113.
  static void SetGroups(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) {
    std::vector<DERURIR::GroupItem> items;
    for (const auto& [name, codes] : groups) {
      DERURIR::GroupItem g;
      g.name = name;
      for (const auto& c : codes) g.stockList.emplace_back(113, c);
      items.push_back(g);
    }
    DERURIR::OwnChoiceInterface::GetInstance()->GetLocal()->SetData(items);
  }
  // A passport account (the guest sees no group tabs).
  static void LogIn() {
    PassUserMgr::GetInstance()->ChangeUserInfo(USER_LOGON_ACCOUNT, L"u1", L"demo", 0, L"", L"", L"", L"", L"", L"ut",
                                               L"ct", L"", L"", L"", 0, L"", L"0");
  }
  ECOwnChoiceList* MakeList() {
    auto* list = dynamic_cast<ECOwnChoiceList*>(CreateElementByClassId(ECOwnChoiceList::kClassId));
    EXPECT_NE(list, nullptr);
    if (!list) return nullptr;
    list->SetLayoutFile(LayoutFile());
    list = Make(list, L"OwnList", {0, 0, 760, 300}, nullptr);
    list->OnShow(TRUE);
    return list;
  }
  std::unique_ptr<gridtest::Canvas> Draw(ECOwnChoiceList* list, const std::string& name) {
    auto canvas = std::make_unique<gridtest::Canvas>(760, 300);
    list->GetGrid()->OnDraw(canvas->dc());
    canvas->Save(name);
    return canvas;
  }
  std::wstring LayoutFile() const { return (folder / "defaultStyle.ini").wstring(); }
  static StockInfo* Stock(int i) {
    return QuoteCenter::GetInstance()->GetStock(MarketCode(113, "rb25" + std::to_string(10 + i)));
  }
};

TEST(ChoiceTabIndex, MapsTabsToGroupsByTheStripLength) {
  const struct {
    int count, tab, group, code;
    bool groupTab, last;
  } cases[] = {{8, 0, 0, 2, true, false},   {8, 1, 0, 0, true, false},   {8, 2, -1, -1, false, false},
               {8, 3, 1, 3, true, false},   {8, 6, 4, 6, true, false},   {8, 7, -1, -1, false, true},
               {4, 1, 0, 0, true, false},   {4, 3, -1, -1, false, true}, {3, 0, -1, -1, false, false},
               {3, 1, -1, -1, false, false}};
  for (const auto& c : cases) {
    ECChoiceTabIndex t;
    t.SetTabCount(c.count);
    t.SetTab(c.tab);
    EXPECT_EQ(t.GetGroupIndex(), c.group) << c.count << "/" << c.tab;
    EXPECT_EQ(t.GetGroupCode(), c.code) << c.count << "/" << c.tab;
    EXPECT_EQ(t.IsGroupTab(), c.groupTab) << c.count << "/" << c.tab;
    EXPECT_EQ(t.IsLastTab(), c.last) << c.count << "/" << c.tab;
  }
  ECChoiceTabIndex t;
  t.SetTab(7);
  t.SetTabCount(5);
  EXPECT_EQ(t.GetTab(), 4);
  t.SetTabCount(0);
  EXPECT_EQ(t.GetTab(), -1);
  EXPECT_TRUE(t.IsLastTab());
}

TEST_F(OwnChoiceListTest, TabsOfTheGroupsAndRowsOfTheCurrentTabWithLivePrices) {
  LogIn();
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510", "rb2511", "rb2512", "rb2513"}},
             {Gbk(L"黑色"), {"rb2514", "rb2515"}}});
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  ASSERT_EQ(list->TabTitles().size(), 5u);
  EXPECT_EQ(list->TabTitles()[0], CString(L"默认自选(4)"));
  EXPECT_EQ(list->TabTitles()[2], CString(L"我的持仓"));
  EXPECT_EQ(list->TabTitles()[3], CString(L"黑色(2)"));
  EXPECT_EQ(list->TabTitles()[4], CString(L"最近浏览"));
  EXPECT_EQ(list->Rows().size(), 4u);
  // Header, four rows and the "add" row of a group tab.
  EXPECT_EQ(list->GetGrid()->GetRowCountTotals(), 6);
  EXPECT_EQ(list->GetGrid()->GetColumnCount(), 27);
  EXPECT_EQ(list->GetGrid()->GetItemText(0, 12), CString(L"保证金/手"));
  EXPECT_EQ(list->GetGrid()->GetItemText(2, 1), CString(L"rb2511"));
  EXPECT_EQ(list->GetGrid()->GetItemText(2, 3), CString(L"3437"));

  // A push of the subscription (broadcast 33) shows the new price.
  Stock(1)->snapshot->last = 3555;
  Stock(1)->snapshot->change = 55;
  list->OnBroadcastCommand(33, 1);
  EXPECT_EQ(list->GetGrid()->GetItemText(2, 3), CString(L"3555"));
  Draw(list, "ownchoice_list_rows");

  list->SelectTab(3);
  EXPECT_EQ(list->GetCurrentGroupName(), Gbk(L"黑色"));
  ASSERT_EQ(list->Rows().size(), 2u);
  EXPECT_EQ(list->GetRowCode(1).code, "rb2515");
  EXPECT_EQ(list->GetRowCode(2).code, "") << "out of range";
  list->SelectTab(4);
  EXPECT_TRUE(list->Rows().empty()) << "nothing viewed yet";
  EXPECT_EQ(list->GetGrid()->GetRowCountTotals(), 1) << "no add row outside the group tabs";
  // The empty history shows its placeholder instead of the grid.
  RECT rc{};
  list->GetGrid()->GetDrawRect(&rc);
  EXPECT_EQ(rc.bottom - rc.top, 0);
  EXPECT_FALSE(list->HistoryPlaceholder().IsRectEmpty());
  list->SelectTab(0);
  list->GetGrid()->GetDrawRect(&rc);
  EXPECT_EQ(rc.bottom - rc.top, 300 - 25) << "below the tab strip";
  EXPECT_TRUE(list->HistoryPlaceholder().IsRectEmpty());
}

TEST_F(OwnChoiceListTest, AGuestSeesNoGroupTabsEvenWithSeveralGroups) {
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510"}}, {Gbk(L"黑色"), {"rb2514"}}});
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->TabTitles(), (std::vector<CString>{L"默认自选(1)", L"自选期货(1)", L"我的持仓", L"最近浏览"}));
  list->SelectTab(3);
  EXPECT_TRUE(list->TabIndex().IsLastTab());
  EXPECT_EQ(list->BuildBatchOperations(), (std::vector<std::wstring>{L"加入自选", L"删除浏览记录", L"多图同列"}));
}

TEST_F(OwnChoiceListTest, HeaderSortFollowsPushesAndKeepsTheSelectedContract) {
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510", "rb2511", "rb2512", "rb2513", "rb2514", "rb2515"}}});
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  CTGridCtrl* grid = list->GetGrid();
  ASSERT_TRUE(grid->SortItems(3, FALSE));  // as a header click on "最新" asks
  EXPECT_EQ(list->GetSortColumn(), 3);
  for (int r = 2; r <= 6; ++r) EXPECT_GE(_wtof(grid->GetItemText(r - 1, 3)), _wtof(grid->GetItemText(r, 3))) << r;
  Draw(list, "ownchoice_list_sorted");
  // The lowest contract jumps to the top after a push.
  const CString lowest = grid->GetItemText(6, 1);
  const int entry = list->DisplayOrder()[5];
  Stock(entry)->snapshot->last = 3900;
  list->OnBroadcastCommand(33, 0);
  EXPECT_EQ(grid->GetItemText(1, 1), lowest);
  // Back to the source order by the row-number column.
  ASSERT_TRUE(grid->SortItems(0, TRUE));
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid->GetItemText(r, 1), CString(("rb25" + std::to_string(9 + r)).c_str()));
}

TEST_F(OwnChoiceListTest, MultiSelectChecksContractsAndOffersTheBatchOperationsOfTheTab) {
  LogIn();
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510", "rb2511", "rb2512"}}, {Gbk(L"黑色"), {"rb2514"}}});
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  for (int row : {1, 3}) {
    tagNM_TGRIDVIEW nm;
    nm.hdr.code = 1135;  // the check box of a row
    nm.iRow = row;
    list->OnGridNotify(&nm);
  }
  EXPECT_TRUE(list->IsMultipleChoose());
  EXPECT_EQ(list->GetCheckedIds(), (std::vector<int>{0, 2}));
  auto ops = list->BuildBatchOperations();
  EXPECT_EQ(ops, (std::vector<std::wstring>{L"复制自选至,>", L"移动自选至,>", L"替换合约,>", L"删除自选", L"置顶",
                                             L"多图同列"}));
  Draw(list, "ownchoice_list_multiselect");
  // A change of tab leaves the mode.
  list->SelectTab(4);
  EXPECT_FALSE(list->IsMultipleChoose());
  EXPECT_EQ(list->BuildBatchOperations(), (std::vector<std::wstring>{L"加入自选分组,>", L"删除浏览记录", L"多图同列"}));
  list->SelectTab(2);
  EXPECT_EQ(list->BuildBatchOperations(), (std::vector<std::wstring>{L"多图同列"}));
}

TEST_F(OwnChoiceListTest, AnOlderStoredOrderGetsTheNewColumnsLastAndTheFixedColumnsFirst) {
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510"}}});
  // 23 columns of an older layout, "最新" and "涨跌幅" swapped, the code column stored before the row number.
  std::wstring stored = L"1,0,2,4,3";
  for (int c = 5; c < 23; ++c) stored += L"," + std::to_wstring(c);
  WritePrivateProfileStringW(L"headerSeq", L"100", stored.c_str(), LayoutFile().c_str());
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  std::vector<int> order;
  list->GetGrid()->GetColOrder(order);
  std::vector<int> expected = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 12, 14, 15, 16};
  EXPECT_EQ(order, expected);
  // A move by the user is written back as the whole order.
  list->SaveColumnOrder();
  wchar_t text[1001] = {};
  GetPrivateProfileStringW(L"headerSeq", L"100", L"", text, 1000, LayoutFile().c_str());
  EXPECT_EQ(std::wstring(text).substr(0, 10), L"0,1,2,4,3,");
}

TEST_F(OwnChoiceListTest, ANarrowRowNumberColumnIsWidenedOnTheFirstRunOnly) {
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510"}}});
  WritePrivateProfileStringW(L"headerColWidth", L"100", L"0|40,3|120,", LayoutFile().c_str());
  ECOwnChoiceList* first = MakeList();
  ASSERT_TRUE(first && first->GetGrid());
  EXPECT_EQ(first->GetGrid()->GetColumnWidth(0), 59);
  EXPECT_EQ(first->GetGrid()->GetColumnWidth(3), 120);
  EXPECT_EQ(GetPrivateProfileIntW(L"ECOwnChoiceList", L"ResetOrderWidth", 0, LayoutFile().c_str()), 1);
  wchar_t text[1001] = {};
  GetPrivateProfileStringW(L"headerColWidth", L"100", L"", text, 1000, LayoutFile().c_str());
  EXPECT_EQ(std::wstring(text), L"0|59,3|120,");
  WritePrivateProfileStringW(L"headerColWidth", L"100", L"0|40,", LayoutFile().c_str());
  ECOwnChoiceList* later = MakeList();
  ASSERT_TRUE(later && later->GetGrid());
  EXPECT_EQ(later->GetGrid()->GetColumnWidth(0), 40);
}

TEST_F(OwnChoiceListTest, DraggedRowMovesInItsGroupOnlyWhileUnsorted) {
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510", "rb2511", "rb2512"}}});
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  const auto groupCodes = [] {
    std::vector<std::string> out;
    for (const MarketCode& c : DERURIR::OwnChoiceInterface::GetInstance()->GetLocal()->GetData()[0].stockList)
      out.push_back(c.code);
    return out;
  };
  list->OnUserMessage(1141, 3, 1);  // grid row 3 dropped on grid row 1
  EXPECT_EQ(groupCodes(), (std::vector<std::string>{"rb2512", "rb2510", "rb2511"}));
  EXPECT_FALSE(list->MoveRow(0, 3)) << "outside the rows";
  list->LoadRows();
  ASSERT_TRUE(list->GetGrid()->SortItems(3, FALSE));
  EXPECT_EQ(list->GetGrid()->GetItemText(0, 0), CString(L"恢复>"));
  list->OnUserMessage(1141, 1, 3);
  EXPECT_EQ(groupCodes(), (std::vector<std::string>{"rb2512", "rb2510", "rb2511"})) << "a sorted list does not move rows";
}

TEST_F(OwnChoiceListTest, DeletingTheSelectedContractAsksFirst) {
  SetGroups({{DERURIR::DefaultGroupName(), {"rb2510", "rb2511", "rb2512"}}});
  std::vector<std::wstring> asked;
  int answer = 0;
  GetWatchListHooks().dlgMessageBox = [&](HWND, const std::wstring& text, const std::wstring& caption) {
    asked.push_back(text + L"/" + caption);
    return answer;
  };
  ECOwnChoiceList* list = MakeList();
  ASSERT_TRUE(list && list->GetGrid());
  tagNM_TGRIDVIEW nm;
  nm.hdr.code = 0;  // a plain click on grid row 2
  nm.iRow = 2;
  CComPtr<CPackager<tagNM_TGRIDVIEW>> package = new CPackager<tagNM_TGRIDVIEW>;
  package->m_data = nm;
  list->OnMessage1137(0, env->DepositObject(package), nullptr);
  ASSERT_EQ(list->GetSelectedRow(), 1);
  const auto count = [] { return DERURIR::OwnChoiceInterface::GetInstance()->GetLocal()->GetData()[0].stockList.size(); };
  list->OnMenuCommand(202);
  EXPECT_EQ(count(), 3u) << "cancelled";
  answer = 1;
  list->OnMenuCommand(202);
  EXPECT_EQ(count(), 2u);
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"确认删除自选？/提示", L"确认删除自选？/提示"}));
}

}  // namespace
