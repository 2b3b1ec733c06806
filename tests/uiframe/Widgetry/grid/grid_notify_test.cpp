// What the grid tells its owner element: the notification sequences of header clicks, column and row
// drags and keyboard moves, and the hand-off table left empty behind them.
#include "GridFixture.h"

namespace {

using gridtest::HostedGridTest;

class GridNotifyTest : public HostedGridTest {
 protected:
  void Click(int x, int y) {
    grid->OnLButtonDown({x, y});
    grid->OnLButtonUp({x, y});
  }
  // The next ticket the table hands out: 1 when the table is empty.
  int NextTicket() {
    CComPtr<IUnknown> probe(new CPackager<int>);
    const int ticket = env->DepositObject(probe);
    env->TakeObject(ticket);
    return ticket;
  }
};

TEST_F(GridNotifyTest, HeaderClicksSortDescendingAscendingThenNone) {
  MakeGrid(6, 4);
  struct Step {
    int wantSort;
    int wantAscending;
  } steps[] = {{2, 0}, {2, 1}, {-1, 0}, {2, 0}};
  for (const Step& s : steps) {
    Click(150, 10);
    EXPECT_EQ(grid->GetSortColumn(), s.wantSort);
    EXPECT_EQ(grid->GetSortAscending(), s.wantAscending);
  }
  EXPECT_EQ(owner->Joined(), "-2 0 2; -2 0 2; -2 0 2; -2 0 2");
  // Descending by text: row texts "5,2" .. "1,2" from the top.
  EXPECT_EQ(std::wstring(grid->GetItemText(1, 2).GetString()), L"5,2");
  EXPECT_EQ(NextTicket(), 1);
}

TEST_F(GridNotifyTest, ColumnDragMovesTheColumnAndReportsLogicalColumns) {
  MakeGrid(6, 4);
  grid->OnLButtonDown({90, 10});  // header of column 1
  grid->OnMouseMove(93, 10, MK_LBUTTON);
  EXPECT_FALSE(grid->IsColDragging());  // within the threshold
  grid->OnMouseMove(200, 10, MK_LBUTTON);
  EXPECT_TRUE(grid->IsColDragging());
  grid->OnLButtonUp({200, 10});  // over column 3
  std::vector<int> order;
  grid->GetColOrder(order);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(grid->GetSortColumn(), -1);  // a drag never sorts
  owner->log.clear();
  Click(70, 50);  // display column 1 is logical column 2
  EXPECT_EQ(owner->Joined(), "-2 2 2");
  EXPECT_EQ(NextTicket(), 1);
}

TEST_F(GridNotifyTest, ColumnDragLogsItsSequence) {
  MakeGrid(6, 4);
  grid->OnLButtonDown({90, 10});
  grid->OnMouseMove(200, 10, MK_LBUTTON);
  grid->OnLButtonUp({200, 10});
  EXPECT_EQ(owner->Joined(), "-2 0 1; 1139 0 0");
}

TEST_F(GridNotifyTest, KeyboardMovesPastTheLastRowWrapToTheTop) {
  MakeGrid(6, 4);
  grid->SetKeyMsgBack(true);
  grid->SetFocus();
  grid->SelectRowsOnFocus(4, 0, 1);
  struct Step {
    UINT key;
    int wantRow;
    const char* log;
  } steps[] = {
      {VK_DOWN, 5, "msg 1134 5 1; -2 5 0"},
      {VK_DOWN, 1, "1139 1 0; msg 1134 1 1; -2 1 0"},  // past the last row: back to the first data row
      {VK_UP, 5, "msg 1134 5 1; -2 5 0"},              // above the first: to the last
      {VK_HOME, 1, "1139 1 0; msg 1134 1 1; -2 1 0"},
      {VK_END, 5, "1139 1 0; msg 1134 5 1; -2 5 0"},
      {VK_RETURN, 5, "13 5 0 key"},
  };
  for (const Step& s : steps) {
    owner->log.clear();
    grid->OnKeyDown(s.key, 1, 0);
    grid->OnKeyUp(s.key, 1, 0);
    EXPECT_EQ(grid->GetFocusCell().row, s.wantRow) << s.key;
    EXPECT_EQ(grid->GetSelectRow(), s.wantRow) << s.key;
    EXPECT_EQ(owner->Joined(), s.log) << s.key;
  }
  EXPECT_EQ(NextTicket(), 1);
}

TEST_F(GridNotifyTest, RowDragsReportSourceAndTarget) {
  MakeGrid(6, 4);
  struct Case {
    const char* name;
    bool allow;
    int pressY, moveY, releaseY;
    const char* log;
  } cases[] = {
      {"onto a row", true, 50, 80, 110, "-2 2 1; msg 1141 2 5"},
      {"below the last row", true, 50, 150, 150, "-2 2 1; msg 1141 2 5"},
      {"onto the header", true, 70, 10, 10, "-2 3 1; msg 1141 3 1"},
      {"onto itself", true, 50, 55, 55, "-2 2 1"},
      {"refused", false, 50, 80, 110, "-2 2 1; msg 1142 0 0"},
  };
  for (const Case& c : cases) {
    grid->SetRowDrag(true, c.allow);
    owner->log.clear();
    grid->OnLButtonDown({70, c.pressY});
    grid->OnMouseMove(70, c.moveY, MK_LBUTTON);
    grid->OnLButtonUp({70, c.releaseY});
    EXPECT_EQ(owner->Joined(), c.log) << c.name;
    EXPECT_EQ(grid->GetDragSourceRow(), 0) << c.name;
  }
}

TEST_F(GridNotifyTest, TenThousandNotificationsLeaveTheTableEmpty) {
  MakeGrid(6, 4);
  for (int i = 0; i < 10000; ++i) {
    owner->takePackages = i % 3 != 0;  // every third one is never taken
    grid->SendMessageToParent(1, 1, GRID_NM_CLICK);
  }
  EXPECT_EQ(owner->log.size(), 10000u);
  EXPECT_EQ(NextTicket(), 1);
  // Without an owner nothing is deposited or sent.
  owner->log.clear();
  grid->SetContainerID(0);
  EXPECT_EQ(grid->SendMessageToParent(1, 1, GRID_NM_CLICK), 0);
  grid->SetRowDrag(true, false);
  grid->OnLButtonDown({70, 50});
  grid->OnMouseMove(70, 80, MK_LBUTTON);
  grid->OnLButtonUp({70, 80});
  EXPECT_TRUE(owner->log.empty());
  EXPECT_EQ(NextTicket(), 1);
}

TEST_F(GridNotifyTest, RightClicksAndShowRightMenu) {
  MakeGrid(6, 4);
  grid->OnRButtonDown({70, 50});
  grid->OnRButtonUp({70, 50});
  EXPECT_EQ(grid->GetSelectRow(), 2);
  grid->EnableShowRMenu(true);
  grid->OnRButtonDown({70, 90});
  grid->OnRButtonUp({70, 90});
  EXPECT_EQ(grid->GetSelectRow(), 2);  // the menu keeps the selection
  EXPECT_EQ(grid->GetFocusCell().row, 4);
  grid->OnRButtonUp({70, 190});
  EXPECT_EQ(owner->Joined(), "-5 2 1; -5 4 1; -5 -1 -1");
}

TEST_F(GridNotifyTest, FullTextTipOnlyForCutTextsOfColumnTwo) {
  MakeGrid(6, 4);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  wcscpy(lf.lfFaceName, L"Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  for (int c = 0; c < 4; ++c) grid->GetCell(1, c)->SetFontN(&font);
  grid->SetItemText(1, 2, L"a text far too long for sixty pixels");
  grid->SetItemText(1, 1, L"a text far too long for sixty pixels");
  EXPECT_TRUE(grid->ShowTextAllTip({1, 2}, CPoint(130, 30)));
  EXPECT_FALSE(grid->ShowTextAllTip({1, 1}, CPoint(70, 30)));
  grid->SetItemText(1, 2, L"ok");
  EXPECT_FALSE(grid->ShowTextAllTip({1, 2}, CPoint(130, 30)));
  grid->SetItemText(1, 2, L"a text far too long for sixty pixels");
  grid->OnLButtonDown({130, 30});
  EXPECT_FALSE(grid->ShowTextAllTip({1, 2}, CPoint(130, 30)));
}

}  // namespace
