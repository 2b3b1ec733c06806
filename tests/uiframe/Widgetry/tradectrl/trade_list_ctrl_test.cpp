// The skinned trade list in a small host window, driven by posted mouse and key messages: header clicks
// that sort (descending first), header drag and resize, key selection over 1,000 rows, row and column check
// boxes with the header's three states, cell styles and the selected row in pixels, the empty list, the
// skinned bars and what happens when the list goes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalEnv.h"
#include "Palette.h"
#include "SkinTradeListCtrl.h"
#include "SysDPI.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "win/input.h"
#include "win/message.h"

namespace {

constexpr COLORREF kCell = RGB(250, 250, 250), kBack = RGB(240, 240, 200), kGrid = RGB(10, 200, 10),
                   kHighlight = RGB(0, 121, 213);
constexpr int kHeaderH = 22, kRowH = 22;

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class TradeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = wtest::Environment();
    ASSERT_TRUE(env);
    host = uitest::MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 420, 300});
    ASSERT_TRUE(host);
    uitest::SetHandler(host, [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (m == WM_NOTIFY) codes.push_back(reinterpret_cast<NMHDR*>(l)->code);
      (void)w;
      return false;
    });
    list = std::make_unique<CSkinTradeListCtrlEx>();
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE, {10, 10, 390, 260}, CWnd::FromHandle(host), 1301));
    list->SetCellColor(kCell);
    list->SetBackGroundColor(kBack);
    list->SetGridLineColor(kGrid);
  }
  void TearDown() override {
    list.reset();
    uitest::Reset();
    env->m_pSysDPI.Release();
  }
  // Columns: code (text), price (number), volume (number).
  void Columns() {
    list->InsertColumnEx(0, L"合约", 0, 100, 0, SORT_TYPE_TEXT);
    list->InsertColumnEx(1, L"价格", 1, 100, 1, SORT_TYPE_NUMBER);
    list->InsertColumnEx(2, L"数量", 1, 80, 2, SORT_TYPE_NUMBER);
  }
  void Rows(const std::vector<std::vector<std::wstring>>& rows) {
    for (const auto& r : rows) {
      const int i = list->InsertItem(list->GetItemCount(), r[0]);
      for (size_t c = 1; c < r.size(); ++c) list->SetItemTextEx(i, static_cast<int>(c), r[c]);
    }
  }
  std::vector<std::wstring> Column(int col) const {
    std::vector<std::wstring> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, col));
    return out;
  }
  void Click(HWND wnd, int x, int y) {
    ::PostMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    ::PostMessage(wnd, WM_LBUTTONUP, 0, At(x, y));
    uitest::Pump();
  }
  void Drag(HWND wnd, POINT from, POINT to) {
    ::PostMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
    ::PostMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, At((from.x + to.x) / 2, to.y));
    ::PostMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, At(to.x, to.y));
    ::PostMessage(wnd, WM_LBUTTONUP, 0, At(to.x, to.y));
    uitest::Pump();
  }
  void Key(UINT vk) {
    ::PostMessage(list->m_hWnd, WM_KEYDOWN, vk, 1);
    uitest::Pump();
  }
  COLORREF Shown(int x, int y) {
    list->RedrawWindow();
    uitest::Pump();
    return uitest::ShownPixel(host, x, y);
  }
  HWND HeaderWnd() { return list->Header().m_hWnd; }

  CComPtr<CGlobalEnv> env;
  HWND host = nullptr;
  std::unique_ptr<CSkinTradeListCtrlEx> list;
  std::vector<UINT> codes;
};

TEST_F(TradeListTest, HeaderClicksSortDescendingFirstThenAscendingAndOtherColumnsStartAgain) {
  Columns();
  Rows({{L"rb2505", L"3500", L"10"}, {L"cu2505", L"12.5", L"3"}, {L"al2505", L"abc", L"7"},
        {L"zn2505", L"12.5004", L"1"}});
  TRADE_LIST_ITEM_DATA_EX red;
  red.clrText = RGB(230, 0, 0);
  list->SetItemTextEx(0, 0, L"rb2505", &red);

  Click(HeaderWnd(), 150, 10);  // price
  EXPECT_EQ(list->GetSortColumn(), 1);
  EXPECT_FALSE(list->IsAscending());
  EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"3500", L"12.5", L"12.5004", L"abc"}))
      << "numbers within 0.001 are equal (stable), a text that is no number counts as 0";
  Click(HeaderWnd(), 150, 10);
  EXPECT_TRUE(list->IsAscending());
  EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"abc", L"12.5", L"12.5004", L"3500"}));
  Click(HeaderWnd(), 50, 10);  // code: another column starts descending again
  EXPECT_FALSE(list->IsAscending());
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"zn2505", L"rb2505", L"cu2505", L"al2505"}));
  // the style record follows its row through the display map
  ASSERT_NE(list->GetItemDataEx(1, 0), nullptr);
  EXPECT_EQ(list->GetItemDataEx(1, 0)->clrText, RGB(230, 0, 0));
  EXPECT_EQ(list->GetTrueShowRow(1), 0);
  EXPECT_EQ(list->Header().GetColumnState(0), -1);
  EXPECT_EQ(list->Header().GetColumnState(1), 0);
}

TEST_F(TradeListTest, CombinedSortAppendsTheTimeToTheDate) {
  list->InsertColumnEx(0, L"日期", 0, 100, 0, SORT_TYPE_TEXT);
  list->InsertColumnEx(1, L"时间", 0, 100, 1, SORT_TYPE_TEXT);
  Rows({{L"20240102", L"09:00"}, {L"20240101", L"14:00"}, {L"20240102", L"10:30"}});
  list->SetUseComboSort(TRUE);
  list->SetDateColumn(0);
  list->SetTimeColumn(1);
  list->Sort(0, TRUE);
  EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"14:00", L"09:00", L"10:30"}));
  list->Sort(1, TRUE);
  EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"09:00", L"10:30", L"14:00"}));
}

TEST_F(TradeListTest, ThousandRowsKeysMoveTheSelectionAndScrollWholeRows) {
  Columns();
  for (int i = 0; i < 1000; ++i) {
    const int r = list->InsertItem(i, L"rb" + std::to_wstring(2500 + i));
    list->SetItemTextEx(r, 1, std::to_wstring(3000 + i % 97));
  }
  ASSERT_EQ(list->GetItemCount(), 1000);
  const int perPage = list->GetCountPerPage();
  EXPECT_EQ(perPage, (250 - kHeaderH) / kRowH);
  Click(list->m_hWnd, 50, kHeaderH + kRowH * 2 + 5);
  EXPECT_EQ(list->GetSelectRow(), 2);
  EXPECT_EQ(list->GetSelectedShowRow(), 2);
  struct Step {
    UINT key;
    int selected;
    int top;
  } steps[] = {{VK_DOWN, 3, 0},
               {VK_END, 999, 1000 - perPage},
               {VK_UP, 998, 1000 - perPage},
               {VK_HOME, 0, 0},
               {VK_NEXT, perPage, 1},
               {VK_PRIOR, 0, 0}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(list->GetNextSelected(-1), s.selected) << "key " << s.key;
    EXPECT_EQ(list->GetNextSelected(s.selected), -1) << "one selected row";
    EXPECT_EQ(list->GetTopIndex(), s.top) << "key " << s.key;
  }
  // sorting 1,000 rows by a number column keeps every row's records with it
  list->Sort(1, FALSE);
  for (int i = 0; i + 1 < 1000; ++i)
    ASSERT_GE(std::stoi(list->GetItemText(i, 1)), std::stoi(list->GetItemText(i + 1, 1)));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(list->GetItemData(i), i);
  const int record = list->GetTrueShowRow(0);
  EXPECT_EQ(list->GetItemText(0, 0), L"rb" + std::to_wstring(2500 + record));
}

TEST_F(TradeListTest, HeaderDividerDragResizesAndTitleDragMovesTheColumn) {
  Columns();
  Rows({{L"rb2505", L"3500", L"10"}});
  Drag(HeaderWnd(), {100, 10}, {140, 10});  // divider after column 0
  EXPECT_EQ(list->GetColumnWidth(0), 140);
  RECT cell;
  ASSERT_TRUE(list->GetSubItemRect(0, 1, &cell));
  EXPECT_EQ(cell.left, 140);
  Drag(HeaderWnd(), {300, 10}, {30, 10});  // volume title onto the code column
  EXPECT_EQ(list->Header().GetOrderArray(), (std::vector<int>{2, 0, 1}));
  ASSERT_TRUE(list->GetSubItemRect(0, 0, &cell));
  EXPECT_EQ(cell.left, 80);
  EXPECT_TRUE(std::find(codes.begin(), codes.end(), LVN_COLUMNCLICK) == codes.end())
      << "drags are not clicks";
  // a click beyond the last column is consumed
  list->Sort(1, TRUE);
  Click(HeaderWnd(), 370, 10);
  EXPECT_EQ(list->GetSortColumn(), 1);
  EXPECT_TRUE(list->IsAscending());
}

TEST_F(TradeListTest, RowBoxesToggleWithoutSelectingAndTheHeaderShowsThreeStates) {
  list->SetBeHaveCheckBox(TRUE);
  Columns();
  Rows({{L"a", L"1", L"1"}, {L"b", L"2", L"2"}, {L"c", L"3", L"3"}});
  const int boxY = kHeaderH + kRowH / 2;
  Click(list->m_hWnd, 6, boxY);
  EXPECT_TRUE(list->GetCheck(0));
  EXPECT_EQ(list->GetNextSelected(-1), -1) << "a box click does not select";
  EXPECT_EQ(list->Header().GetCheckBtnCheck(), 2);
  Click(list->m_hWnd, 6, boxY + kRowH);
  Click(list->m_hWnd, 6, boxY + 2 * kRowH);
  EXPECT_EQ(list->Header().GetCheckBtnCheck(), 1);
  Click(list->m_hWnd, 60, boxY + kRowH);  // off the box: selects
  EXPECT_EQ(list->GetNextSelected(-1), 1);
  EXPECT_TRUE(list->GetCheck(1));
  // the header's box: partly -> unchecks every row, unchecked -> checks every row
  list->SetCheck(2, FALSE);
  list->AdjustHeadCtrlCheckState();
  EXPECT_EQ(list->Header().GetCheckBtnCheck(), 2);
  Click(HeaderWnd(), 5, kHeaderH / 2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list->GetCheck(i));
  Click(HeaderWnd(), 5, kHeaderH / 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list->GetCheck(i));
  EXPECT_EQ(list->GetSortColumn(), -1) << "a box click does not sort";
  EXPECT_EQ(Shown(10 + 2 + 6, 10 + kHeaderH + kRowH / 2), RGB(0, 0, 0)) << "the tick of a checked row";
  uitest::SaveScreen(host, "trade_list_checks");
}

TEST_F(TradeListTest, ColumnBoxesInTheHeaderExcludeOneAnother) {
  Columns();
  list->SetBeHaveCheckBox(FALSE);
  list->SetExtendedStyle(LVS_EX_CHECKBOXES);
  const std::vector<SCbColFlag> flags = {{1, 1, 0}, {2, 1, 0}};
  list->InitCheckboxCols(flags);
  list->InitHeaderCheckboxCols(flags);
  Rows({{L"a", L"1", L"1"}, {L"b", L"2", L"2"}});
  EXPECT_EQ(list->GetCheckBoxFlag(5, 1).nCol, -1) << "a missing row gives the shared empty flag";
  Click(HeaderWnd(), 240, kHeaderH / 2);  // box of column 2, centred
  int state = -1;
  list->Header().GetCheckBtnCheck(2, state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(list->GetCheckBoxFlag(0, 2).nCheck, 1);
  EXPECT_EQ(list->GetCheckBoxFlag(1, 2).nCheck, 1);
  Click(HeaderWnd(), 150, kHeaderH / 2);  // column 1's box clears column 2 in header and rows
  list->Header().GetCheckBtnCheck(2, state);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(list->GetCheckBoxFlag(0, 1).nCheck, 1);
  EXPECT_EQ(list->GetCheckBoxFlag(0, 2).nCheck, 0);
  EXPECT_EQ(list->GetSortColumn(), -1);
  // a click on a cell box toggles that cell only
  Click(list->m_hWnd, 150, kHeaderH + kRowH + kRowH / 2);
  EXPECT_EQ(list->GetCheckBoxFlag(1, 1).nCheck, 0);
  EXPECT_EQ(list->GetCheckBoxFlag(0, 1).nCheck, 1);
}

TEST_F(TradeListTest, CellStylesSelectionAndPlainPixelsAtBothScales) {
  Columns();
  Rows({{L"rb2505", L"3500", L"10"}, {L"cu2505", L"", L"3"}});
  TRADE_LIST_ITEM_DATA_EX own;
  own.clrBk = RGB(255, 220, 0);
  list->SetItemTextEx(1, 1, L"", &own);
  EXPECT_EQ(list->SetItemTextEx(0, 9, L"x"), 0) << "a column beyond the header";
  EXPECT_EQ(list->GetItemDataEx(0, 9), nullptr);
  for (int percent : {100, 150}) {
    CComPtr<CSysDPI> dpi(new CSysDPI);
    dpi->m_nScalePercent = dpi->m_nFirstScalePercent = percent;
    env->m_pSysDPI = dpi;
    list->SetItemSelected(0, FALSE);
    const int row1 = 10 + kHeaderH + kRowH + kRowH / 2;
    EXPECT_EQ(Shown(10 + 150, row1), RGB(255, 220, 0)) << percent << "%: the cell's own background";
    EXPECT_EQ(Shown(10 + 96, row1 + 4), kCell) << percent << "%: the row colour elsewhere";
    EXPECT_EQ(Shown(10 + 50, 10 + kHeaderH + kRowH - 1), kGrid) << percent << "%: plain pixels, no scaling";
    EXPECT_EQ(Shown(10 + 200, 10 + 200), kBack) << percent << "%: the empty area";
    list->SetItemSelected(1, TRUE);
    EXPECT_EQ(Shown(10 + 150, row1), kHighlight) << percent << "%: a selected row ignores the cell colour";
    list->SetItemSelected(1, FALSE);
    uitest::SaveScreen(host, "trade_list_" + std::to_string(percent));
  }
}

TEST_F(TradeListTest, NoColumnsOrNoRowsPaintTheEmptyList) {
  EXPECT_EQ(Shown(10 + 100, 10 + 100), kBack);
  EXPECT_EQ(list->GetSelectRow(), -1);
  Key(VK_DOWN);
  Click(list->m_hWnd, 50, 50);
  Click(HeaderWnd(), 50, 10);
  Columns();
  EXPECT_EQ(Shown(10 + 100, 10 + 100), kBack);
  uitest::SaveScreen(host, "trade_list_empty");
  // owner-data lists keep no records of their own
  CSkinTradeListCtrlEx owner;
  ASSERT_TRUE(owner.Create(WS_CHILD | LVS_OWNERDATA, {0, 0, 100, 100}, CWnd::FromHandle(host), 1302));
  EXPECT_EQ(owner.InsertItem(0, L"x"), -1);
  EXPECT_EQ(owner.GetItemDataEx(0, 0), nullptr);
}

TEST_F(TradeListTest, SkinBarsScrollTheListAndGoWithIt) {
  Columns();
  for (int i = 0; i < 200; ++i) list->InsertItem(i, std::to_wstring(i));
  list->Init();
  list->PositionScrollBars(TRUE, TRUE);
  CSkinVerticleScrollbar& v = list->VerticalBar();
  RECT rc;
  v.GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 14);
  EXPECT_EQ(rc.bottom - rc.top, 250 + 14) << "the vertical bar covers the corner";
  const HWND vBar = v.m_hWnd, hBar = list->HorizontalBar().m_hWnd;
  // one click on the down arrow: one line, sent on release
  const int downArrowY = (rc.bottom - rc.top) - 14 - 5;
  Click(vBar, 7, downArrowY);
  EXPECT_EQ(list->GetTopIndex(), 1);
  Click(vBar, 7, 100);  // in the track below the thumb: a page
  EXPECT_EQ(list->GetTopIndex(), 1 + list->GetCountPerPage());
  const int beforeWheel = list->GetTopIndex();
  ::PostMessage(list->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  uitest::Pump();
  EXPECT_EQ(list->GetTopIndex(), beforeWheel + list->GetCountPerPage() + 3) << "a page by the bar, three lines by the list";
  Key(VK_END);
  const int track = (rc.bottom - rc.top) - 2 * 14 - 14;
  EXPECT_EQ(v.ThumbPos() + v.ThumbLength(), track) << "at the end the thumb touches the second arrow";
  uitest::SaveScreen(host, "trade_list_bars");
  // the list goes first: its bars go with it and nothing posted to them lands on a freed list
  ::PostMessage(vBar, WM_LBUTTONDOWN, MK_LBUTTON, At(7, 100));
  list.reset();
  uitest::Pump();
  EXPECT_FALSE(::IsWindow(vBar));
  EXPECT_FALSE(::IsWindow(hBar));
}

TEST_F(TradeListTest, SkinsNeedThePaletteFont) {
  Columns();
  Rows({{L"rb2505", L"3500", L"10"}});
  CComPtr<CTVPalette> palette(new CTVPalette);
  env->m_pPalette = palette;
  SetListStyleBlackColor(*list);
  EXPECT_EQ(Shown(10 + 40, 10 + kHeaderH + 4), kCell) << "no font, no change";
  palette->m_mapFontAlias[L"Trade.GridCtrl.Item"] = TVFontInfo{-12, 400, 0, false, L"Arial"};
  SetListStyleBlackColor(*list);
  EXPECT_EQ(Shown(10 + 40, 10 + 25 + 4), RGB(13, 13, 13)) << "dark cells under a 25-pixel header";
  EXPECT_EQ(Shown(10 + 5, 10 + 3), RGB(13, 13, 13)) << "dark header";
  uitest::SaveScreen(host, "trade_list_black");
  palette->m_mapColorAlias[L"Trade.BuySell.Common.LineColor"] = RGB(1, 2, 3);
  SetListStyleWhiteColor(*list);
  EXPECT_EQ(Shown(10 + 40, 10 + 25 + 4), RGB(255, 255, 255));
  EXPECT_EQ(Shown(10 + 50, 10 + 25 + 25 - 1), RGB(1, 2, 3));
  CSkinTradeListCtrlEx frame(TradeListBuild::Frame);
  ASSERT_TRUE(frame.Create(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, CWnd::FromHandle(host), 1303));
  frame.SetCellColor(RGB(0, 0, 0));
  SetListStyleWhiteColor(frame);
  frame.InsertColumnEx(0, L"x", 0, 60, 0, SORT_TYPE_TEXT);
  frame.InsertItem(0, L"");
  frame.RedrawWindow();
  uitest::Pump();
  EXPECT_EQ(uitest::ShownPixel(host, 30, 25 + 4), RGB(250, 250, 250)) << "the frame library's light skin";
  frame.DestroyWindow();
  env->m_pPalette.Release();
}

}  // namespace

namespace {

TEST(PlainTradeList, SummaryMenuChoicesReachTheParentAndSortingOffIgnoresTitles) {
  CComPtr<CGlobalEnv> env = wtest::Environment();
  HWND host = uitest::MakeWindow(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
  std::vector<std::pair<UINT, LPARAM>> summaries;
  uitest::SetHandler(host, [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m >= 1611 && m <= 1613) summaries.push_back({m, l});
    return false;
  });
  CTradeListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, {0, 0, 280, 180}, CWnd::FromHandle(host), 1501));
  list.InsertColumnEx(0, L"日期", 0, 100, 0, SORT_TYPE_TEXT);
  list.InsertItem(0, L"20240102");
  list.InsertItem(1, L"20240101");

  HMENU plain = list.BuildContextMenu();
  EXPECT_EQ(::GetMenuItemCount(plain), 1) << "no name: export only";
  ::DestroyMenu(plain);
  list.SetListName(L"股票历史委托");
  list.SetSortIndex(2);
  HMENU menu = list.BuildContextMenu();
  ASSERT_EQ(::GetMenuItemCount(menu), 3);
  HMENU summary = ::GetSubMenu(menu, 2);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(::GetMenuItemCount(summary), 2);
  EXPECT_FALSE(::GetMenuState(summary, 15, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(::GetMenuState(summary, 16, MF_BYCOMMAND) & MF_CHECKED);
  ::DestroyMenu(menu);

  list.SendMessage(WM_COMMAND, 15, 0);
  list.SendMessage(WM_COMMAND, 12, 0);
  list.SendMessage(WM_COMMAND, 11, 0);
  EXPECT_EQ(summaries, (std::vector<std::pair<UINT, LPARAM>>{{1611, 1}, {1613, 2}}));

  list.EnableSortList(FALSE);
  ::PostMessage(list.Header().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
  ::PostMessage(list.Header().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(40, 10));
  uitest::Pump();
  EXPECT_EQ(list.GetSortColumn(), -1);
  EXPECT_EQ(list.GetItemText(0, 0), L"20240102");
  list.DestroyWindow();
  uitest::Reset();
}

}  // namespace
