// The grid's model and layout without a host: column and row operations, orders, virtual cells,
// refused calls, hit tests, snapping and sorting.
#include <functional>

#include "GridFixture.h"

namespace {

using gridtest::GridRef;
using gridtest::MakeStoredGrid;

std::wstring Header(CTGridCtrl* g) {
  std::wstring out;
  for (int c = 0; c < g->GetColumnCount(); ++c) out += std::wstring(g->GetItemText(0, c).GetString()) + L"|";
  return out;
}

TEST(GridModel, ColumnInsertAndDeleteMoveSortAndFocus) {
  struct Case {
    const char* name;
    bool insert;
    int pos;           // insert position or deleted column
    int sort, focus;   // before
    int wantSort, wantFocus, wantCols;
    const wchar_t* header;
  } cases[] = {
      {"insert left of both", true, 2, 3, 4, 4, 5, 6, L"0,0|0,1|new|0,2|0,3|0,4|"},
      {"insert at the sort column", true, 3, 3, 3, 4, 3, 6, L"0,0|0,1|0,2|new|0,3|0,4|"},
      {"insert right of both", true, 5, 2, 2, 2, 2, 6, L"0,0|0,1|0,2|0,3|0,4|new|"},
      {"insert in the fixed columns", true, 0, 3, 3, 3, 3, 5, L"0,0|0,1|0,2|0,3|0,4|"},
      {"insert past the end", true, 6, 3, 3, 3, 3, 5, L"0,0|0,1|0,2|0,3|0,4|"},
      {"delete the sort column", false, 3, 3, 4, -1, 1, 4, L"0,0|0,1|0,2|0,4|"},
      {"delete left of the sort column", false, 1, 3, 4, 2, 1, 4, L"0,0|0,2|0,3|0,4|"},
      {"delete right of the sort column", false, 4, 3, 2, 3, 1, 4, L"0,0|0,1|0,2|0,3|"},
      {"delete out of range", false, 5, 3, 2, 3, 2, 5, L"0,0|0,1|0,2|0,3|0,4|"},
  };
  for (const Case& c : cases) {
    GridRef g(MakeStoredGrid(4, 5, 1));
    g->SetSortColumn(c.sort);
    g->SetFocusCell(1, c.focus);
    if (c.insert) g->InsertColumn(L"new", 50, DT_RIGHT, c.pos);
    else g->DeleteColumn(c.pos);
    EXPECT_EQ(g->GetSortColumn(), c.wantSort) << c.name;
    EXPECT_EQ(g->GetFocusCell().col, c.wantFocus) << c.name;
    EXPECT_EQ(g->GetColumnCount(), c.wantCols) << c.name;
    EXPECT_EQ(Header(g.p), c.header) << c.name;
  }
}

// A column is moved (taken out and put in again), and the sort arrow follows the column it sorts by.
TEST(GridModel, MovesKeepFixedAndUnmovableColumnsAndTheSortedColumn) {
  struct Case {
    const char* name;
    int fixedCols, cantMove, from, to;
    std::vector<int> order;
    int sortBefore, sortAfter;
  } cases[] = {
      {"right", 0, 0, 1, 3, {0, 2, 3, 4, 1}, 1, 4},
      {"left", 0, 0, 4, 0, {0, 4, 1, 2, 3}, 1, 2},
      {"into the unmovable area", 0, 2, 4, -1, {0, 1, 4, 2, 3}, 2, 3},
      {"into the fixed columns", 1, 0, 3, -1, {0, 3, 1, 2, 4}, 1, 2},
      {"moved right past the sorted column", 0, 0, 1, 3, {0, 2, 3, 4, 1}, 3, 2},
      {"moved left past the sorted column", 0, 0, 4, 1, {0, 1, 4, 2, 3}, 3, 4},
      {"a fixed column", 1, 0, 0, 2, {0, 1, 2, 3, 4}, 0, 0},
      {"an unmovable column", 0, 2, 1, 3, {0, 1, 2, 3, 4}, 1, 1},
      {"past the end", 0, 0, 1, 4, {0, 1, 2, 3, 4}, 1, 1},
      {"onto itself", 0, 0, 2, 1, {0, 1, 2, 3, 4}, 2, 2},
  };
  for (const Case& c : cases) {
    GridRef g(MakeStoredGrid(3, 5, c.fixedCols));
    g->SetColumnCantMoveCount(c.cantMove);
    g->SetSortColumn(c.sortBefore);
    const int sorted = g->GetRelativeSortColumn();
    g->SwapHeaderVColumn(c.from, c.to);
    EXPECT_EQ(g->GetRelativeSortColumn(), sorted) << c.name << ": the arrow stays on the sorted column";
    std::vector<int> order;
    g->GetColOrder(order);
    EXPECT_EQ(order, c.order) << c.name;
    EXPECT_EQ(g->GetSortColumn(), c.sortAfter) << c.name;
    // The cells follow the order: display column i shows logical column order[i].
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(std::wstring(g->GetItemText(1, i).GetString()), L"1," + std::to_wstring(c.order[i])) << c.name;
  }
  GridRef g(MakeStoredGrid(3, 5));
  g->SwapHeaderVColumn(1, 3);
  g->SetColumnCount(5);
  std::vector<int> order;
  g->GetColOrder(order);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// The owner's data of the virtual tests: text "r<row>c<col>" of the logical indices asked for.
int VirtualData(tagTGV_DISPINFO* info, LPARAM lParam) {
  auto* asked = reinterpret_cast<std::vector<std::pair<int, int>>*>(lParam);
  asked->emplace_back(info->item.row, info->item.col);
  info->item.strText.Format(L"r%dc%d", info->item.row, info->item.col);
  return 1;
}

TEST(GridModel, VirtualCellsMapDisplayToLogical) {
  std::vector<std::pair<int, int>> asked;
  CTGridCtrl* raw = new CTGridCtrl;
  raw->AddRef();
  GridRef g(raw);
  g->SetVirtualMode(TRUE);
  g->SetCallbackFunc(VirtualData, reinterpret_cast<LPARAM>(&asked));
  g->SetRowCount(5);
  g->SetColumnCount(3);
  g->SetFixedRowCount(1);
  std::vector<int> rows{0, 4, 3, 2, 1};
  g->SetRowOrder(rows);
  std::vector<int> cols{2, 0, 1};
  g->SetColOrder(cols);
  struct Case {
    int row, col;
    const wchar_t* text;
  } cases[] = {{0, 0, L"r0c2"}, {1, 0, L"r4c2"}, {2, 1, L"r3c0"}, {4, 2, L"r1c1"}};
  for (const Case& c : cases) {
    asked.clear();
    CTGridCellBase* cell = g->GetCell(c.row, c.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::wstring(cell->GetText().GetString()), c.text);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(rows[c.row], cols[c.col]));
  }
  // A grid's cell stays as it was when another grid is asked.
  std::vector<std::pair<int, int>> otherAsked;
  CTGridCtrl* otherRaw = new CTGridCtrl;
  otherRaw->AddRef();
  GridRef other(otherRaw);
  other->SetVirtualMode(TRUE);
  other->SetCallbackFunc(VirtualData, reinterpret_cast<LPARAM>(&otherAsked));
  other->SetRowCount(3);
  other->SetColumnCount(3);
  CTGridCellBase* mine = g->GetCell(1, 1);
  other->GetCell(2, 2);
  EXPECT_EQ(std::wstring(mine->GetText().GetString()), L"r4c0");
  // Virtual setters refuse: the owner holds the data.
  EXPECT_EQ(g->SetItemText(1, 1, L"x"), 0);
  _GV_ITEM item;
  item.row = 1, item.col = 1, item.mask = GVIF_TEXT;
  EXPECT_EQ(g->SetItem(&item), 0);
  // Row-order checks: wrong size or not a permutation changes nothing.
  for (std::vector<int> bad : {std::vector<int>{0, 1}, std::vector<int>{0, 1, 2, 3, 9}, std::vector<int>{0, 1, 1, 2, 3}}) {
    g->SetRowOrder(bad);
    std::vector<int> now;
    g->GetRowOrder(now);
    EXPECT_EQ(now, rows);
  }
  std::vector<int> badCols{0, 0, 1};
  g->SetColOrder(badCols);
  std::vector<int> nowCols;
  g->GetColOrder(nowCols);
  EXPECT_EQ(nowCols, cols);
}

TEST(GridModel, OutOfRangeCallsChangeNothing) {
  GridRef g(MakeStoredGrid(4, 3));
  const std::wstring before = Header(g.p);
  struct Case {
    const char* name;
    std::function<long long()> call;
    long long want;
  } cases[] = {
      {"GetCell row", [&] { return reinterpret_cast<long long>(g->GetCell(4, 0)); }, 0},
      {"GetCell col", [&] { return reinterpret_cast<long long>(g->GetCell(0, -1)); }, 0},
      {"InsertRow in header", [&] { return g->InsertRow(L"x", 0); }, -1},
      {"InsertRow past end", [&] { return g->InsertRow(L"x", 4); }, -1},
      {"InsertColumn past end", [&] { return g->InsertColumn(L"x", 10, 0, 4); }, -1},
      {"ChangeColumn out", [&] { return g->ChangeColumn(L"x", 10, 0, 3); }, -1},
      {"DeleteRow", [&] { return g->DeleteRow(4); }, 0},
      {"DeleteRow negative", [&] { return g->DeleteRow(-1); }, 0},
      {"DeleteColumn", [&] { return g->DeleteColumn(3); }, 0},
      {"SetRowHeight", [&] { return g->SetRowHeight(4, 10); }, 0},
      {"SetRowHeight negative", [&] { return g->SetRowHeight(1, -1); }, 0},
      {"GetRowHeight", [&] { return g->GetRowHeight(9); }, -1},
      {"SetColumnWidth", [&] { return g->SetColumnWidth(3, 10); }, 0},
      {"GetColumnWidth", [&] { return g->GetColumnWidth(-2); }, -1},
      {"GetColOrder", [&] { return g->GetColOrder(3); }, -1},
      {"SetItemText", [&] { return g->SetItemText(9, 0, L"x"); }, 0},
      {"SetItemData", [&] { return g->SetItemData(1, 1, 42); }, 0},
      {"GetItemData", [&] { return g->GetItemData(1, 1); }, 0},
      {"GetItemImage", [&] { return g->GetItemImage(1, 1); }, -1},
      {"SetCell", [&] { return g->SetCell(1, 7, nullptr); }, 0},
      {"GetItemState", [&] { return g->GetItemState(1, 9); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.want) << c.name;
  EXPECT_EQ(g->GetRowCount(), 4);
  EXPECT_EQ(g->GetColumnCount(), 3);
  EXPECT_EQ(Header(g.p), before);
  EXPECT_EQ(g->GetRowHeight(1), 20);

  CTGridCtrl* emptyRaw = new CTGridCtrl;
  emptyRaw->AddRef();
  GridRef empty(emptyRaw);
  EXPECT_EQ(empty->GetRowCount(), 0);
  EXPECT_EQ(empty->GetCell(0, 0), nullptr);
  EXPECT_FALSE(empty->GetCellFromPt(CPoint(5, 5)).IsValid());
}

TEST(GridModel, FixedRowsGrowTheGridAndMarkCells) {
  CTGridCtrl* raw = new CTGridCtrl(1, 2, 0, 0);
  raw->AddRef();
  GridRef g(raw);
  EXPECT_EQ(g->SetFixedRowCount(2), 1);
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_TRUE(g->GetCell(1, 1)->IsFixedRow());
  EXPECT_EQ(g->SetFixedRowCount(0), 1);
  EXPECT_FALSE(g->GetCell(1, 1)->IsFixed());
}

TEST(GridModel, CellFromPoint) {
  // 6 rows (1 header) x 4 columns (1 fixed), 20 x 60 each: 240 wide, 120 high.
  GridRef g(MakeStoredGrid(6, 4, 1));
  struct Case {
    int x, y;
    BOOL allowFixed;
    int row, col;
  } cases[] = {
      {5, 5, TRUE, 0, 0},      {59, 19, TRUE, 0, 0},    {60, 20, TRUE, 1, 1},   {119, 39, TRUE, 1, 1},
      {120, 40, TRUE, 2, 2},   {5, 25, TRUE, 1, 0},     {239, 119, TRUE, 5, 3}, {100, 120, TRUE, -2, 1},
      {100, 190, TRUE, -2, 1}, {240, 50, TRUE, 2, -1},  {241, 50, TRUE, -1, -1}, {5, 25, FALSE, -1, -1},
      {100, 5, FALSE, -1, 1},  {-1, 5, TRUE, -1, -1},   {100, -3, TRUE, -1, 1},
  };
  for (const Case& c : cases) {
    const CTCellID id = g->GetCellFromPt(CPoint(c.x, c.y), c.allowFixed);
    EXPECT_EQ(id.row, c.row) << c.x << "," << c.y << " fixed " << c.allowFixed;
    EXPECT_EQ(id.col, c.col) << c.x << "," << c.y << " fixed " << c.allowFixed;
  }
  // A row's last pixel belongs to that row, also after scrolling.
  GridRef tall(MakeStoredGrid(40, 3, 0, 200, 200));
  tall->OnVScroll(1);
  EXPECT_EQ(tall->GetScrollPos32(1), 20);
  EXPECT_EQ(tall->GetCellFromPt(CPoint(10, 39)).row, 2);
  EXPECT_EQ(tall->GetCellFromPt(CPoint(10, 40)).row, 3);
  RECT rc;
  ASSERT_TRUE(tall->GetCellRect(2, 0, &rc));
  EXPECT_EQ(rc.top, 20);
  EXPECT_EQ(rc.bottom, 39);
}

TEST(GridModel, ScrollSnapsAtTheMaximum) {
  struct Case {
    const char* name;
    int rows, rowHeight, request, wantPos, wantTopRow;
  } cases[] = {
      // 20 data rows of 20 px under a 20 px header in 200 px: 400 of content, 180 shown.
      {"past the maximum", 21, 20, 10000, 220, 12},
      {"at the maximum", 21, 20, 400, 220, 12},
      {"below the maximum", 21, 20, 100, 100, 6},
      // 25 px rows: 500 of content; the last 7 rows (175 px) fit, the snap keeps row starts.
      {"uneven fit", 21, 25, 999, 325, 14},
  };
  for (const Case& c : cases) {
    GridRef g(MakeStoredGrid(c.rows, 3, 0, 200, 200));
    for (int r = 1; r < c.rows; ++r) g->SetRowHeight(r, c.rowHeight);
    g->ResetScrollBars(1, 1);
    g->SetScrollPos32(1, c.request);
    g->CalcVisibleRange();
    EXPECT_EQ(g->GetScrollPos32(1), c.wantPos) << c.name;
    EXPECT_EQ(g->GetTopleftNonFixedCell().row, c.wantTopRow) << c.name;
  }
}

TEST(GridModel, PageDownAtTheEndGoesToTheTop) {
  // 40 data rows of 20 px under a 20 px header in 200 px: 9 rows per page, snapped maximum 620.
  GridRef g(MakeStoredGrid(41, 3, 0, 200, 200));
  struct Step {
    UINT code;
    int wantPos, wantTopRow;
  } steps[] = {
      {3, 180, 10}, {3, 360, 19}, {3, 540, 28},
      {3, 620, 32},  // the end is within a page: the snapped maximum, the last row fully shown
      {3, 0, 1},     // the last row is shown: paging down goes back to the top
      {7, 620, 32}, {2, 440, 23}, {0, 420, 22}, {1, 440, 23}, {6, 0, 1}, {0, 0, 1},
  };
  for (const Step& s : steps) {
    g->OnVScroll(s.code);
    EXPECT_EQ(g->GetScrollPos32(1), s.wantPos) << "code " << s.code;
    EXPECT_EQ(g->GetTopleftNonFixedCell().row, s.wantTopRow) << "code " << s.code;
    RECT rc;
    if (s.wantPos == 620) {
      ASSERT_TRUE(g->GetCellRect(40, 0, &rc));
      EXPECT_EQ(rc.bottom, 199);
    }
  }
}

TEST(GridModel, WheelStepsThreeRowsAndSkipsHiddenRows) {
  GridRef g(MakeStoredGrid(41, 3, 0, 200, 200));
  g->OnVScroll(11);
  EXPECT_EQ(g->GetScrollPos32(1), 60);
  EXPECT_EQ(g->GetTopleftNonFixedCell().row, 4);
  g->OnVScroll(12);
  EXPECT_EQ(g->GetScrollPos32(1), 0);
  for (int r = 1; r <= 3; ++r) g->SetRowHeight(r, 0);
  g->ResetScrollBars(1, 1);
  g->OnVScroll(11);
  EXPECT_EQ(g->GetScrollPos32(1), 60);  // rows 4..6
}

int DescendingText(LPARAM a, LPARAM b, LPARAM) { return CTGridCtrl::pfnCellTextCompare(a, b, 0); }

TEST(GridModel, StoredSortIsStableAndNumbersCompareAsNumbers) {
  GridRef g(MakeStoredGrid(7, 2));
  const wchar_t* keys[] = {L"b", L"a", L"b", L"a", L"c", L"b"};
  for (int r = 1; r <= 6; ++r) g->SetItemText(r, 0, keys[r - 1]);
  for (int r = 1; r <= 6; ++r) g->SetRowHeight(r, 20 + r);
  auto rowsOf = [&] {
    std::wstring out;
    for (int r = 1; r <= 6; ++r) out += std::wstring(g->GetItemText(r, 1).GetString()) + L" ";
    return out;
  };
  g->SortItems(0, TRUE);
  EXPECT_EQ(rowsOf(), L"2,1 4,1 1,1 3,1 6,1 5,1 ");
  EXPECT_EQ(g->GetRowHeight(1), 22);  // heights travel with their rows
  g->SortItems(0, FALSE);
  EXPECT_EQ(rowsOf(), L"5,1 1,1 3,1 6,1 2,1 4,1 ");
  // Sorting again by the same key never reshuffles equal rows.
  g->SortItems(0, FALSE);
  EXPECT_EQ(rowsOf(), L"5,1 1,1 3,1 6,1 2,1 4,1 ");
  // A cancelled sort leaves the order.
  g->SortItems(-1, FALSE);
  EXPECT_EQ(rowsOf(), L"5,1 1,1 3,1 6,1 2,1 4,1 ");
  EXPECT_EQ(g->GetSortColumn(), -1);
  EXPECT_TRUE(g->SortItems(DescendingText, 0, TRUE, 0, 1, -1));
  EXPECT_FALSE(g->SortItems(DescendingText, 5, TRUE, 0, 1, -1));

  struct Case {
    const wchar_t *a, *b;
    int want;
  } numeric[] = {
      {L"10", L"9", 1},
      {L"  -5", L"3", -1},
      {L"+7abc", L"7", 0},
      {L"abc", L"0", 0},
      {L"99999999999999999999999", L"9223372036854775806", 1},
      {L"-99999999999999999999999", L"-9223372036854775806", -1},
      {L"99999999999999999999999", L"99999999999999999999998", 0},
  };
  CTGridCell a, b;
  for (const Case& c : numeric) {
    a.SetText(c.a), b.SetText(c.b);
    EXPECT_EQ(CTGridCtrl::pfnCellNumericCompare(reinterpret_cast<LPARAM>(&a), reinterpret_cast<LPARAM>(&b), 0), c.want)
        << &c - numeric;
  }
}

TEST(GridModel, RedrawColumnsChecksItsIndexes) {
  GridRef g(MakeStoredGrid(8, 3));
  std::vector<RECT> sink;
  g->SetInvalidateSink(&sink);
  // Two data rows have flags; column 7 and -1 do not exist; flags past the list are not read.
  std::vector<TREFLESH_DATA> changed(2);
  changed[0].bChanged[0] = 1;  // row 1, column 1
  changed[1].bChanged[1] = 1;  // row 2, column 7: skipped
  g->RedrawColumns({1, 7, -1}, changed, 3, true);
  ASSERT_EQ(sink.size(), 1u);
  EXPECT_EQ(sink[0].top, 20);
  EXPECT_EQ(sink[0].left, 59);
  sink.clear();
  g->RedrawColumns({2, 9}, changed, 1, true);  // one column: every visible row
  EXPECT_EQ(sink.size(), 7u);
  g->SetInvalidateSink(nullptr);
}

TEST(GridModel, CellsAndRanges) {
  CTGridCell a, b;
  a.SetText(L"x");
  a.SetBorderClr(RGB(1, 2, 3));
  a.SetGapLeft(12);
  b.SetBorderClr(RGB(9, 9, 9));
  b = a;
  EXPECT_EQ(std::wstring(b.GetText().GetString()), L"x");
  EXPECT_EQ(b.GetBorderClr(), RGB(9, 9, 9));  // not copied
  EXPECT_EQ(a.GetAxisYLeftWidth(), 12);
  EXPECT_TRUE(CTGridCell().GetText().IsEmpty());
  EXPECT_EQ(CTGridCell().GetSpeState(), -1);
  EXPECT_EQ(CCellRange(2, 1, 4, 3).Count(), 9);
  const CCellRange none = CCellRange(0, 0, 2, 2).Intersect(CCellRange(3, 3, 5, 5));
  EXPECT_EQ(none, CCellRange(3, 3, 2, 2));
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(CCellRange().IsValid());
  EXPECT_FALSE(CTCellID().IsValid());
  CGridDefaultCell def;
  EXPECT_EQ(def.GetTextExtent(nullptr, nullptr).cx, 30);
  EXPECT_EQ(def.GetFormat(), 0x8824u);
}

}  // namespace
