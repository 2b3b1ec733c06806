// The single list control: fixture rows of two lines through the draw delegate in a skinned window,
// driven by posted mouse, wheel and key messages; scrolling bounds, wrap-around keys, drag, the special
// button row and the empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DSingleListUI.h"
#include "KitServices.h"

using namespace DuiLib;

namespace {

constexpr DWORD kSelArgb = 0xFFFFC800u, kHoverArgb = 0xFF2040C0u;
constexpr COLORREF kSel = RGB(255, 200, 0), kHover = RGB(32, 64, 192);

std::vector<std::wstring> g_names;

void DrawCell(CellInfo_Item* cell) {
  if (cell->nRow < 0 || cell->nRow >= int(g_names.size())) return;
  cell->clrBk = RGB(255, 255, 255);
  cell->clrText = RGB(0, 0, 0);
  cell->nFormat = DT_LEFT | DT_SINGLELINE;
  if (cell->nFieldId == 0) cell->strText = g_names[size_t(cell->nRow)].c_str();
  else cell->strText.Format(L"%d", cell->nRow * 100 + cell->nFieldId);
}

class SingleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.palette->m_mapColors = {{L"GridItemBk.Press", kSelArgb}, {L"GridItemBk.Hover", kHoverArgb},
                                     {L"Custom.Widget.Bk", 0xFF808080u}, {L"FrameLine", 0xFFDDDDDDu}};
    g_names.clear();
    for (int i = 0; i < 10; ++i) g_names.push_back(L"合约" + std::to_wstring(i));
  }
  void TearDown() override {
    if (hwnd) DestroyWindow(hwnd);
    duitest::Pump();
    window.reset();
  }
  void Open(int height, int rows) {
    window = std::make_unique<duitest::TestWindow>(
        "<Window size=\"300," + std::to_string(height) +
        "\"><VerticalLayout><SingleList name=\"list\" bkcolor=\"#FF00FF00\"/></VerticalLayout></Window>");
    window->create = [](LPCTSTR cls) -> CControlUI* {
      return std::wstring(cls) == L"SingleList" ? new DSingleListUI : nullptr;
    };
    window->onNotify = [this](TNotifyUI& n) {
      if (!list || n.pSender != list || !n.lParam) return;
      const int* r = reinterpret_cast<const int*>(n.lParam);
      notes.push_back(duitest::Utf8(n.sType) + "(" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                      std::to_string(r[3]) + ")");
    };
    hwnd = window->Open(300, height, nullptr, 0, 0);
    ASSERT_TRUE(hwnd);
    list = static_cast<DSingleListUI*>(window->Find(L"list"));
    ASSERT_NE(list, nullptr);
    list->SetPerLineHeight(11);
    list->SetColWidths({{80, 0}, {60, 0}});
    list->RegistDrawCallback(DSingleListUI::DrawDelegate(&DrawCell));
    list->SetRowCount(rows);
    list->ResetScrollBars(true);
    list->SetFocus();  // keys go to the focused control
    list->Invalidate();
    duitest::Pump();
  }
  COLORREF At(int x, int y) const { return duitest::Pixel(hwnd, x, y); }

  kittest::KitServices services;
  std::unique_ptr<duitest::TestWindow> window;
  HWND hwnd = nullptr;
  DSingleListUI* list = nullptr;
  std::vector<std::string> notes;
};

TEST_F(SingleListTest, ScrollBoundsAndWrapAroundKeys) {
  Open(110, 10);
  EXPECT_EQ(list->GetRowHeight(0), 22);
  // A zero width takes the rest of the line.
  const auto widths = list->GetColWidths();
  EXPECT_EQ(widths[0][1], 300 - 13 - 80);
  EXPECT_EQ(list->GetVirtualWidth(), 60);

  // End: the bottom-most position shows rows 5 to 9 whole.
  duitest::Key(hwnd, VK_END);
  EXPECT_EQ(list->GetVScrollPos(), 110);
  EXPECT_EQ(list->GetSelectedRow(), 9);
  const DCellRange vis = list->GetVisibleNonFixedCellRange();
  EXPECT_EQ(vis.minRow, 5);
  EXPECT_EQ(vis.maxRow, 9);
  // Down on the last row wraps to row 0 at the top; Up on row 0 wraps back to the bottom.
  notes.clear();
  duitest::Key(hwnd, VK_DOWN);
  EXPECT_EQ(list->GetSelectedRow(), 0);
  EXPECT_EQ(list->GetVScrollPos(), 0);
  duitest::Key(hwnd, VK_UP);
  EXPECT_EQ(list->GetSelectedRow(), 9);
  EXPECT_EQ(list->GetVScrollPos(), 110);
  // Each release of a navigation key gives one click for the selected row.
  EXPECT_EQ(notes, (std::vector<std::string>{"mousewheel(0,0,0)", "griditemclick(0,0,0)", "mousewheel(0,0,0)",
                                             "griditemclick(9,0,0)"}));
  // Down from the middle steps one row and keeps it visible.
  list->SetSelectedRow(3, false);
  duitest::Key(hwnd, VK_HOME);
  duitest::Key(hwnd, VK_DOWN);
  duitest::Key(hwnd, VK_DOWN);
  EXPECT_EQ(list->GetSelectedRow(), 2);
  for (int i = 0; i < 4; ++i) duitest::Key(hwnd, VK_DOWN);
  EXPECT_EQ(list->GetSelectedRow(), 6);
  EXPECT_TRUE(list->IsCellVisible(6));
  // Enter goes to the owner as a key.
  duitest::Key(hwnd, VK_RETURN);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "griditemsystemkeydown(6,0,13)");
  // The wheel steps one row.
  list->ScrollToline(0);
  PostMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(50, 50));
  duitest::Pump();
  EXPECT_EQ(list->GetVScrollPos(), 22);
  EXPECT_EQ(notes.back(), "mousewheel(0,0,0)");
}

TEST_F(SingleListTest, SelectionHoverAndRowsInPixels) {
  Open(100, 10);
  // At the top of a 100-pixel view: rows 0 to 3 drawn, the 12 pixels below in the list background.
  duitest::Click(hwnd, 150, 22 + 5);
  EXPECT_EQ(list->GetSelectedRow(), 1);
  EXPECT_EQ(notes.back(), "griditemclick(1,0,0)");
  duitest::MouseMove(hwnd, 150, 66 + 5);
  EXPECT_EQ(list->GetHoverRow(), 3);
  duitest::SaveScreen(hwnd, "singlelist_rows");
  EXPECT_EQ(At(200, 22 + 5), kSel);
  EXPECT_EQ(At(200, 66 + 5), kHover);
  EXPECT_EQ(At(200, 5), RGB(255, 255, 255));
  EXPECT_EQ(At(200, 94), RGB(128, 128, 128));
  // A right press selects and says so.
  PostMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 49));
  PostMessage(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(150, 49));
  duitest::Pump();
  EXPECT_EQ(list->GetSelectedRow(), 2);
  EXPECT_EQ(notes.back(), "griditemrclick(2,0,0)");
}

TEST_F(SingleListTest, DragSpecialButtonAndEmptyList) {
  Open(220, 6);
  list->SetDrag(true, true);
  duitest::MouseDown(hwnd, 150, 22 + 5);
  duitest::MouseMove(hwnd, 150, 40);
  duitest::MouseUp(hwnd, 150, 66 + 5);
  EXPECT_EQ(notes.back(), "drag(1,3,0)");
  // Dropped on itself: the press clicks, the release says nothing more.
  duitest::MouseDown(hwnd, 150, 22 + 5);
  duitest::MouseUp(hwnd, 150, 22 + 6);
  EXPECT_EQ(notes.back(), "griditemclick(1,0,0)");
  // Below all rows: the last data row.
  duitest::MouseDown(hwnd, 150, 5);
  duitest::MouseUp(hwnd, 150, 200);
  EXPECT_EQ(notes.back(), "drag(0,5,0)");
  list->SetDrag(true, false);
  duitest::MouseDown(hwnd, 150, 5);
  duitest::MouseUp(hwnd, 150, 66 + 5);
  EXPECT_EQ(notes.back(), "dragdisable(-1,0,0)");
  list->SetDrag(false, true);

  // The special button row after five data rows.
  list->SetSpecialBtnText(L"添加合约", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  list->SetSpecialBtnRect(CRect(10, 2, 120, 20));
  list->SetAddChoiceBtnMode(1);
  EXPECT_EQ(list->GetDataNum(), 5);
  list->Invalidate();
  duitest::Pump();
  duitest::SaveScreen(hwnd, "singlelist_special");
  const int y = 5 * 22 + 10;
  notes.clear();
  duitest::MouseDown(hwnd, 60, y);
  duitest::MouseUp(hwnd, 60, y + 60);  // released off the button
  duitest::Click(hwnd, 60, y);
  EXPECT_EQ(notes, (std::vector<std::string>{"addchoice(0,0,0)"}));
  EXPECT_NE(list->GetSelectedRow(), 5);
  list->SetAddChoiceBtnMode(2);  // the empty picture mode ignores the button
  notes.clear();
  duitest::Click(hwnd, 60, y);
  EXPECT_TRUE(notes.empty());

  // An empty list: no rows, an empty range, keys do nothing.
  list->SetSpecialBtnText(L"", 0);
  list->SetRowCount(0);
  list->ResetScrollBars(true);
  const DCellRange vis = list->GetVisibleNonFixedCellRange();
  EXPECT_EQ(vis.minRow, 0);
  EXPECT_EQ(vis.maxRow, -1);
  duitest::Key(hwnd, VK_DOWN);
  duitest::Key(hwnd, VK_UP);
  EXPECT_EQ(list->GetSelectedRow(), -1);
}

}  // namespace
