// Lists, the list with editable cells and the drop-down choice, driven by
// posted mouse and key messages. Pictures go to screens/.
#include <gtest/gtest.h>

#include <algorithm>

#include "DuiTestApp.h"
#include "win/windowpos.h"

using namespace DuiLib;

namespace {

int Count(const std::vector<std::string>& notes, const std::string& note) {
  return int(std::count(notes.begin(), notes.end(), note));
}

constexpr char kListSkin[] = R"(<Window size="320,200"><VerticalLayout bkcolor="#FFFFFFFF">
  <List name="list" itemselectedbkcolor="#FF2050A0" itemselectedtextcolor="#FFFFFFFF" itemhotbkcolor="#FFE0E0E0">
    <ListHeaderItem text="A" width="60" height="24"/>
    <ListHeaderItem text="B" width="100"/>
    <ListHeaderItem text="C" width="80"/>
  </List>
</VerticalLayout></Window>)";

struct ListFixture {
  explicit ListFixture(int rows) : w(kListSkin) {
    w.onNotify = [this](TNotifyUI& n) {
      if (n.sType == DUI_MSGTYPE_ITEMSELECT) selects.emplace_back(int(n.wParam), int(n.lParam));
    };
    hwnd = w.Open(320, 200);
    list = static_cast<CListUI*>(w.Find(L"list"));
    for (int i = 0; i < rows; ++i) {
      auto* e = new CListTextElementUI;
      e->SetFixedHeight(20);
      CDuiString t;
      for (int c = 0; c < 3; ++c) {
        t.Format(L"%d.%d", i, c);
        e->SetText(c, t);
      }
      list->Add(e);
    }
    duitest::Pump();
  }
  ~ListFixture() {
    if (hwnd) DestroyWindow(hwnd);
  }
  POINT Mid(int row) const {
    const RECT rc = list->GetItemAt(row)->GetPos();
    return POINT{rc.left + 20, (rc.top + rc.bottom) / 2};
  }
  duitest::TestWindow w;
  HWND hwnd = nullptr;
  CListUI* list = nullptr;
  std::vector<std::pair<int, int>> selects;
};

TEST(ListTest, ClicksAndKeysSelectWithPreviousIndexAndKeepTheRowInView) {
  ListFixture f(30);
  ASSERT_TRUE(f.list);
  ASSERT_EQ(f.list->GetListInfo()->nColumns, 3);
  EXPECT_EQ(f.list->GetListInfo()->rcColumn[1].right - f.list->GetListInfo()->rcColumn[1].left, 100);

  const POINT p = f.Mid(2);
  duitest::Click(f.hwnd, p.x, p.y);
  EXPECT_EQ(f.list->GetCurSel(), 2);
  EXPECT_EQ(Count(f.w.notes, "itemclick:"), 1);  // from the element
  duitest::Key(f.hwnd, VK_DOWN);
  duitest::Key(f.hwnd, VK_UP);
  duitest::Key(f.hwnd, VK_UP);
  EXPECT_EQ(f.selects, (std::vector<std::pair<int, int>>{{2, -1}, {3, 2}, {2, 3}, {1, 2}}));

  // End selects the last row and scrolls it into view.
  duitest::Key(f.hwnd, VK_END);
  EXPECT_EQ(f.list->GetCurSel(), 29);
  const RECT last = f.list->GetItemAt(29)->GetPos();
  const RECT body = f.list->GetList()->GetPos();
  EXPECT_LE(last.bottom, body.bottom);
  EXPECT_GE(last.top, body.top);
  EXPECT_GT(f.list->GetScrollPos().cy, 0);
  duitest::SaveScreen(f.hwnd, "list_end");
  // The selected row paints in the list's selected colour, the others not.
  EXPECT_EQ(duitest::Pixel(f.hwnd, last.right - 30, last.top + 2), RGB(0x20, 0x50, 0xA0));
  const RECT before = f.list->GetItemAt(28)->GetPos();
  EXPECT_NE(duitest::Pixel(f.hwnd, before.right - 30, before.top + 2), RGB(0x20, 0x50, 0xA0));

  // Removing rows keeps the selection on its row or clears it with that row.
  f.list->RemoveAt(0);
  EXPECT_EQ(f.list->GetCurSel(), 28);
  f.list->RemoveAt(28);
  EXPECT_EQ(f.list->GetCurSel(), -1);
  EXPECT_FALSE(f.list->SelectItem(99));
}

TEST(ListTest, ContainerRowsReportTheirOwnClicksAndHeaderDragResizesColumns) {
  ListFixture f(0);
  for (int i = 0; i < 3; ++i) {
    auto* row = new CListContainerElementUI;
    CDuiString name;
    name.Format(L"item%d", i);
    row->SetName(name);
    row->SetAttribute(L"dpi_height", L"25");
    row->SetAttribute(L"setchildrenpos", L"false");
    auto* label = new CLabelUI;
    label->SetText(L"x");
    row->Add(label);
    f.list->Add(row);
  }
  duitest::Pump();
  const POINT p = f.Mid(1);
  duitest::Click(f.hwnd, p.x, p.y);
  EXPECT_EQ(Count(f.w.notes, "itemclick:item1"), 1);
  PostMessage(f.hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(f.Mid(2).x, f.Mid(2).y));
  PostMessage(f.hwnd, WM_RBUTTONUP, 0, MAKELPARAM(f.Mid(2).x, f.Mid(2).y));
  duitest::Pump();
  EXPECT_EQ(Count(f.w.notes, "itemrclick:item2"), 1);
  EXPECT_EQ(f.list->GetCurSel(), 2);

  // Dragging the first column's right edge by 30 pixels widens it.
  const RECT col = f.list->GetListInfo()->rcColumn[0];
  duitest::MouseDown(f.hwnd, col.right - 2, col.top + 5);
  duitest::MouseMove(f.hwnd, col.right + 28, col.top + 5);
  duitest::MouseUp(f.hwnd, col.right + 28, col.top + 5);
  EXPECT_EQ(f.list->GetListInfo()->rcColumn[0].right - f.list->GetListInfo()->rcColumn[0].left, 90);
  EXPECT_EQ(f.list->GetListInfo()->rcColumn[1].left, f.list->GetListInfo()->rcColumn[0].right);
}

TEST(ListExTest, CellEditorOpensOnACellAndReportsItsKeys) {
  duitest::TestWindow w(R"(<Window size="320,200"><VerticalLayout bkcolor="#FFFFFFFF">
    <ListEx name="grid"><ListHeaderItem text="name" width="100"/><ListHeaderItem text="value" width="100"/></ListEx>
  </VerticalLayout></Window>)");
  std::vector<std::pair<int, int>> cellClicks;
  w.onNotify = [&](TNotifyUI& n) {
    if (n.sType == L"listitemclick") cellClicks.emplace_back(int(n.wParam), int(n.lParam));
  };
  HWND hwnd = w.Open(320, 200);
  auto* grid = static_cast<CListExUI*>(w.Find(L"grid"));
  ASSERT_TRUE(grid && grid->InitListCtrl());
  for (int i = 0; i < 3; ++i) {
    auto* e = new CListTextExtElementUI;
    e->SetFixedHeight(25);
    e->SetText(0, L"n");
    e->SetText(1, L"1.00");
    grid->Add(e);
  }
  duitest::Pump();
  const RECT cell = grid->GetCellRect(1, 1);
  duitest::Click(hwnd, cell.left + 10, (cell.top + cell.bottom) / 2);
  EXPECT_EQ(cellClicks, (std::vector<std::pair<int, int>>{{1, 1}}));

  grid->OnListItemClicked(1, 1);
  duitest::Pump();
  CEditUI* edit = grid->GetEditUI();
  ASSERT_TRUE(edit->IsVisible());
  EXPECT_EQ(edit->GetName(), CDuiString(L"ListEx_Edit"));
  EXPECT_EQ(edit->GetPos().left, cell.left);
  EXPECT_EQ(edit->GetPos().top, cell.top);
  EXPECT_EQ(grid->GetEditRow(), 1);
  EXPECT_EQ(grid->GetEditColumn(), 1);
  EXPECT_EQ(edit->GetText(), CDuiString(L"1.00"));

  const HWND editor = GetFocus();
  ASSERT_TRUE(editor && editor != hwnd);
  PostMessage(editor, WM_CHAR, L'7', 1);  // replaces the selected text
  duitest::Pump();
  duitest::Key(editor, VK_RIGHT);  // caret at the end: leaves the cell
  duitest::Key(editor, VK_LEFT);   // caret inside: moves the caret only
  duitest::Key(editor, VK_HOME);
  duitest::Key(editor, VK_LEFT);
  duitest::Key(editor, VK_RETURN);
  EXPECT_EQ(Count(w.notes, "vkright:ListEx_Edit"), 1);
  EXPECT_EQ(Count(w.notes, "vkleft:ListEx_Edit"), 1);
  EXPECT_EQ(Count(w.notes, "return:ListEx_Edit"), 1);
  duitest::SaveScreen(hwnd, "listex_edit");
  grid->HideEditCtrl(true);
  auto* row = static_cast<CListTextElementUI*>(grid->GetItemAt(1));
  EXPECT_EQ(CDuiString(row->GetText(1)), CDuiString(L"7"));
  EXPECT_FALSE(edit->IsVisible());

  // A read-only column does not open.
  grid->SetColumnEditable(0, false);
  grid->OnListItemClicked(0, 0);
  EXPECT_FALSE(grid->IsEditing());
  DestroyWindow(hwnd);
}

constexpr char kComboSkin[] = R"(<Window size="300,240"><VerticalLayout bkcolor="#FFFFFFFF">
  <Combo name="combo" height="26" width="160" itemselectedbkcolor="#FF2050A0">
    <ListLabelElement text="排队价" height="30"/>
    <ListLabelElement text="对手价" height="30"/>
    <ListLabelElement text="市价" height="30"/>
    <ListLabelElement text="最新价" height="30"/>
  </Combo>
  <Button name="other" height="30"/>
</VerticalLayout></Window>)";

TEST(ComboTest, DropDownOpensSelectsWithMouseAndKeysAndClosesOnFocusLoss) {
  duitest::TestWindow w(kComboSkin);
  std::vector<std::pair<int, int>> selects;
  w.onNotify = [&](TNotifyUI& n) {
    if (n.sType == DUI_MSGTYPE_ITEMSELECT) selects.emplace_back(int(n.wParam), int(n.lParam));
  };
  HWND hwnd = w.Open(300, 240);
  auto* combo = static_cast<CComboUI*>(w.Find(L"combo"));
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->GetCount(), 4);
  EXPECT_TRUE(combo->GetText().IsEmpty());

  // Mouse: open, pick the third item, the pop-up closes.
  duitest::Click(hwnd, 40, 13);
  HWND drop = combo->GetDropWindow();
  ASSERT_TRUE(drop);
  EXPECT_TRUE(IsWindowVisible(drop));
  RECT dropRc{};
  GetWindowRect(drop, &dropRc);
  POINT below{0, 26};
  ClientToScreen(hwnd, &below);
  EXPECT_EQ(dropRc.top, below.y);
  EXPECT_EQ(dropRc.right - dropRc.left, 160);
  EXPECT_EQ(dropRc.bottom - dropRc.top, 4 * 30 + 2);
  duitest::Click(drop, 30, 1 + 2 * 30 + 15);
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->GetText(), CDuiString(L"市价"));
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_FALSE(IsWindow(drop));
  duitest::SaveScreen(hwnd, "combo_picked");

  // Keys in the pop-up move the choice; Return closes it.
  duitest::Click(hwnd, 40, 13);
  drop = combo->GetDropWindow();
  ASSERT_TRUE(drop);
  duitest::Key(drop, VK_DOWN);
  duitest::Key(drop, VK_DOWN);  // already the last: no change
  duitest::SaveScreen(drop, "combo_drop");
  EXPECT_EQ(duitest::Pixel(drop, 100, 1 + 3 * 30 + 10), RGB(0x20, 0x50, 0xA0));
  duitest::Key(drop, VK_RETURN);
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(combo->GetText(), CDuiString(L"最新价"));

  // Focus elsewhere closes it without a pick; the elements are back in the combo.
  duitest::Click(hwnd, 40, 13);
  drop = combo->GetDropWindow();
  ASSERT_TRUE(drop);
  SetFocus(hwnd);
  duitest::Pump();
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_FALSE(IsWindow(drop));
  EXPECT_EQ(combo->GetItemAt(0)->GetManager(), &w.Pm());
  EXPECT_EQ(combo->GetItemAt(0)->GetParent(), combo);

  // Keys on the closed combo step through the items.
  combo->SetFocus();
  duitest::Key(hwnd, VK_UP);
  EXPECT_EQ(selects, (std::vector<std::pair<int, int>>{{2, -1}, {3, 2}, {2, 3}}));
  combo->RemoveAll();
  EXPECT_EQ(combo->GetCurSel(), -1);
  DestroyWindow(hwnd);
}

}  // namespace
