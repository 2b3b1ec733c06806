// The virtual list: views only for visible slots, re-binding while
// scrolling, clicks and keys by row, count changes, driven by posted
// mouse and key messages. Pictures go to screens/.
#include <gtest/gtest.h>

#include <set>

#include "DuiTestApp.h"

using namespace DuiLib;

namespace {

constexpr int kRowH = 20;

class TestList : public DListEx {
 public:
  int count = 0;
  bool rowEvents = false;  // row views raise their own click (event="true")
  const wchar_t* hotColor = nullptr;  // "hotbkcolor" of the row views
  int created = 0;
  std::vector<int> filled;
  std::vector<std::string> calls;

  int GetItemCount() override { return count; }
  CControlUI* CreateItemView() override {
    ++created;
    auto* row = new CHorizontalLayoutUI;
    row->SetFixedHeight(kRowH);
    if (rowEvents) row->SetAttribute(L"event", L"true");
    if (hotColor) row->SetAttribute(L"hotbkcolor", hotColor);
    auto* label = new CLabelUI;
    label->SetName(L"cell");
    row->Add(label);
    return row;
  }
  void UpdateItemView(CControlUI* view, int index) override {
    filled.push_back(index);
    EXPECT_LT(index, count);
    CDuiString text;
    text.Format(L"row %d", index);
    static_cast<CContainerUI*>(view)->GetItemAt(0)->SetText(text);
    view->SetBkColor(index == GetCurSel() ? 0xFF3060C0 : (index % 2 ? 0xFFF0F0F0 : 0xFFFFFFFF));
  }
  void OnItemClick(int index) override {
    calls.push_back("click " + std::to_string(index));
    DListEx::OnItemClick(index);
  }
  void OnItemActivate(int index) override {
    calls.push_back("activate " + std::to_string(index));
    DListEx::OnItemActivate(index);
  }
  void OnItemRClick(int index) override {
    calls.push_back("rclick " + std::to_string(index));
    DListEx::OnItemRClick(index);
  }
};

struct ListFixture {
  explicit ListFixture(int rows, bool rowEvents = false, const wchar_t* hotColor = nullptr)
      : w(R"(<Window size="300,210"><VerticalLayout><TestList name="list"/></VerticalLayout></Window>)") {
    w.create = [rows, rowEvents, hotColor](LPCTSTR cls) -> CControlUI* {
      if (std::wstring(cls) != L"TestList") return nullptr;
      auto* l = new TestList;
      l->count = rows;
      l->rowEvents = rowEvents;
      l->hotColor = hotColor;
      return l;
    };
    hwnd = w.Open(300, 210);
    list = static_cast<TestList*>(w.Find(L"list"));
  }
  ~ListFixture() {
    if (hwnd) DestroyWindow(hwnd);
  }
  // Window point inside the visible row `index`.
  POINT At(int index) const {
    const RECT pos = list->GetItemView(index)->GetPos();
    return POINT{pos.left + 30, (pos.top + pos.bottom) / 2};
  }
  duitest::TestWindow w;
  HWND hwnd = nullptr;
  TestList* list = nullptr;
};

TEST(DListExTest, TenThousandRowsMakeOnlyVisibleViewsAndScrollRebindsThem) {
  ListFixture f(10000);
  ASSERT_TRUE(f.list);
  const int slots = (210 + kRowH - 1) / kRowH;  // 11 slots, the last one partly shown
  EXPECT_EQ(f.list->GetVisibleCount(), slots);
  EXPECT_EQ(f.list->created, slots);
  ASSERT_FALSE(f.list->filled.empty());
  EXPECT_EQ(*std::max_element(f.list->filled.begin(), f.list->filled.end()), slots - 1);
  ASSERT_TRUE(f.list->GetVerticalScrollBar()->IsVisible());
  EXPECT_EQ(f.list->GetScrollRange().cy, 10000 * kRowH - 210);

  // Keys scroll by rows once the list has the focus.
  duitest::Click(f.hwnd, 30, 5);
  f.list->filled.clear();
  duitest::Key(f.hwnd, VK_DOWN);
  EXPECT_EQ(f.list->GetFirstVisibleIndex(), 1);
  EXPECT_EQ(f.list->GetScrollPos().cy, kRowH);
  duitest::Key(f.hwnd, VK_NEXT);
  EXPECT_EQ(f.list->GetScrollPos().cy, kRowH + 10 * kRowH);  // ten whole rows per page
  duitest::Key(f.hwnd, VK_END);
  EXPECT_EQ(f.list->GetFirstVisibleIndex(), 9989);
  EXPECT_EQ(f.list->GetVisibleCount(), 11);
  // Re-binding fills only the rows that came into view, never a row outside the count.
  for (int r : f.list->filled) EXPECT_TRUE(r >= 0 && r < 10000) << r;
  EXPECT_EQ(f.list->created, slots);

  // The wheel scrolls the view, not the selection.
  duitest::MouseMove(f.hwnd, 30, 30);
  PostMessage(f.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(130, 130));
  duitest::Pump();
  EXPECT_EQ(f.list->GetFirstVisibleIndex(), 9988);

  // A click selects the row under the pointer, scrolled position included.
  const POINT p = f.At(9990);
  duitest::Click(f.hwnd, p.x, p.y);
  EXPECT_EQ(f.list->GetCurSel(), 9990);
  EXPECT_EQ(f.list->calls.back(), "click 9990");
  EXPECT_EQ(f.list->GetHotItem(), 9990);
  duitest::SaveScreen(f.hwnd, "dlistex_end");
  // The current row is refilled in its colour.
  const RECT rc = f.list->GetItemView(9990)->GetPos();
  EXPECT_EQ(duitest::Pixel(f.hwnd, rc.right - 5, rc.top + 3), RGB(0x30, 0x60, 0xC0));
}

// A row view with a hover colour shows it while the pointer is anywhere over
// the row, its children included, and only then.
TEST(DListExTest, RowHoverColourFollowsThePointer) {
  ListFixture f(50, false, L"0xFFFFC000");
  auto rowPixel = [&](int index) {
    const RECT rc = f.list->GetItemView(index)->GetPos();
    return duitest::Pixel(f.hwnd, rc.right - 5, rc.top + 3);
  };
  const COLORREF hot = RGB(0xFF, 0xC0, 0x00), odd = RGB(0xF0, 0xF0, 0xF0), even = RGB(0xFF, 0xFF, 0xFF);
  EXPECT_EQ(rowPixel(2), even);
  POINT p = f.At(2);
  duitest::MouseMove(f.hwnd, p.x, p.y);
  EXPECT_EQ(rowPixel(2), hot);
  EXPECT_EQ(rowPixel(1), odd);
  EXPECT_EQ(rowPixel(3), odd);
  p = f.At(3);
  duitest::MouseMove(f.hwnd, p.x, p.y);
  EXPECT_EQ(rowPixel(2), even);
  EXPECT_EQ(rowPixel(3), hot);
  duitest::SaveScreen(f.hwnd, "dlistex_hover");
  PostMessage(f.hwnd, WM_MOUSELEAVE, 0, 0);
  duitest::Pump();
  EXPECT_EQ(rowPixel(3), odd);
}

TEST(DListExTest, ShrinkingTheCountClampsScrollAndClearsALostSelection) {
  ListFixture f(500);
  f.list->SelectItem(450);
  f.list->EnsureVisible(450);
  duitest::Pump();
  EXPECT_GT(f.list->GetFirstVisibleIndex(), 430);

  EXPECT_EQ(f.list->GetCurSel(), 450);
  // Rows are not keyed: any count change drops the current row, even one still in range.
  f.list->count = 499;
  f.list->InvalidateList();
  duitest::Pump();
  EXPECT_EQ(f.list->GetCurSel(), -1);
  f.list->SelectItem(450);

  f.list->count = 20;
  f.list->filled.clear();
  f.list->InvalidateList();
  duitest::Pump();
  EXPECT_EQ(f.list->GetCurSel(), -1);
  EXPECT_EQ(f.list->GetFirstVisibleIndex(), 9);  // 20 rows of 20 in 210 pixels: bottom at 400
  for (int r : f.list->filled) EXPECT_LT(r, 20);
  EXPECT_FALSE(f.list->filled.empty());

  f.list->count = 3;
  f.list->InvalidateList();
  duitest::Pump();
  EXPECT_FALSE(f.list->GetVerticalScrollBar()->IsVisible());
  EXPECT_EQ(f.list->GetFirstVisibleIndex(), 0);
  EXPECT_EQ(f.list->GetVisibleCount(), 3);
  // Below the last row nothing is hit.
  EXPECT_EQ(f.list->HitTestItem(POINT{30, 100}), -1);
  f.list->count = 0;
  f.list->InvalidateList();
  duitest::Pump();
  EXPECT_EQ(f.list->GetVisibleCount(), 0);
  EXPECT_FALSE(f.list->SelectItem(0));
}

TEST(DListExTest, RowsWithTheirOwnEventsReportClickDoubleClickRightClickAndHover) {
  for (bool rowEvents : {false, true}) {
    SCOPED_TRACE(rowEvents ? "event rows" : "plain rows");
    ListFixture f(30, rowEvents);
    const POINT p = f.At(2);
    duitest::Click(f.hwnd, p.x, p.y);
    PostMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessage(f.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    duitest::Pump();
    const POINT q = f.At(4);
    duitest::MouseMove(f.hwnd, q.x, q.y);
    EXPECT_EQ(f.list->GetHotItem(), 4);
    PostMessage(f.hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(q.x, q.y));
    PostMessage(f.hwnd, WM_RBUTTONUP, 0, MAKELPARAM(q.x, q.y));
    duitest::Pump();
    // The press and release of a double click are one more click for event rows.
    std::vector<std::string> want{"click 2", "activate 2", "rclick 4"};
    if (rowEvents) want.insert(want.begin() + 2, "click 2");
    EXPECT_EQ(f.list->calls, want);
    duitest::Key(f.hwnd, VK_RETURN);
    EXPECT_EQ(f.list->calls.back(), "activate 2");
    int selects = 0;
    for (auto& n : f.w.notes) selects += n == "itemselect:list";
    EXPECT_EQ(selects, 1);
  }
}

}  // namespace
