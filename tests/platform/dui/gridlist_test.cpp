// The quote-style grid list: a table of fixture instruments through the cell
// callback, hover and sort seen in pixels, logical columns after a header
// drag, row drag, icon, key and special-row records. Pictures go to screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DuiTestApp.h"

using namespace DuiLib;

namespace {

constexpr int kRowH = 22;
constexpr COLORREF kHot = RGB(0, 0, 255);
constexpr COLORREF kSel = RGB(255, 200, 0);
constexpr COLORREF kBar = RGB(0, 160, 0);

struct Quote {
  std::wstring name;
  double price;
  double change;
};

// Columns: 0 name, 1 price (red up, green down), 2 volume with a unit, 3 value bar of the price.
struct ListFixture {
  ListFixture() : w(R"(<Window size="460,260"><VerticalLayout><DGridList name="grid"/></VerticalLayout></Window>)") {
    quotes = {{L"铜2501", 71230, 120}, {L"铝2501", 20110, -35}, {L"锌2501", 25400, 0},
              {L"金2502", 612.5, 3.2}, {L"银2502", 7600, -12}, {L"螺纹2501", 3320, 8}};
    w.create = [](LPCTSTR cls) -> CControlUI* {
      return std::wstring(cls) == L"DGridList" ? new DGridList : nullptr;
    };
    w.onNotify = [this](TNotifyUI& n) {
      if (n.pSender != grid || !n.lParam) return;  // the kit's own focus notes carry no record
      const auto* rec = reinterpret_cast<const DGridNotify*>(n.lParam);
      notes.push_back(duitest::Utf8(n.sType) + "(" + std::to_string(rec->row) + "," + std::to_string(rec->col) + "," +
                      std::to_string(rec->value) + ")");
    };
    hwnd = w.Open(460, 260);
    grid = static_cast<DGridList*>(w.Find(L"grid"));
    grid->Create(RECT{0, 0, 460, 260}, nullptr, 0, 0, 1, 3);
    grid->SetGridLines(1);
    grid->SetColumnCount(4);
    grid->SetFixedRowCount(1);
    for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, 100, false);
    grid->SetRowCount(int(quotes.size()) + 1);
    grid->SetRowHeight(kRowH);
    grid->SetItemHotColor(0xFF000000u | kHotArgb);
    grid->SetItemSelectedColor(0xFFFFC800u);
    grid->SetCellInfoCallback(&ListFixture::Cell, reinterpret_cast<LPARAM>(this));
    grid->SetSortCallbackFunc(&ListFixture::Sort, reinterpret_cast<LPARAM>(this));
    Repaint();
  }
  ~ListFixture() {
    if (hwnd) DestroyWindow(hwnd);
  }
  static constexpr DWORD kHotArgb = 0x0000FF;

  static BOOL Cell(DGridCellInfo* cell, LPARAM param) {
    auto* f = reinterpret_cast<ListFixture*>(param);
    f->asked.push_back({cell->row, cell->col, cell->state});
    if (f->onCell) f->onCell(cell);
    if (cell->row == 0) {
      static const wchar_t* titles[] = {L"名称", L"最新", L"成交量", L"强度"};
      cell->text = titles[cell->col];
      return TRUE;
    }
    const size_t i = size_t(cell->row - 1);
    if (i >= f->quotes.size()) return FALSE;
    const Quote& q = f->quotes[i];
    cell->padding = RECT{4, 0, 4, 0};
    switch (cell->col) {
      case 0: cell->text = q.name.c_str(); break;
      case 1:
        cell->text.Format(L"%.1f", q.price);
        cell->format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        cell->textColor = q.change > 0 ? 0xFFFF0000u : q.change < 0 ? 0xFF008000u : 0;
        break;
      case 2:
        cell->text.Format(L"%.2f", q.price / 100.0);
        cell->unit = GLUNIT_WAN;
        cell->format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        break;
      case 3:
        cell->decoration = GLDECO_VALUEBAR;
        cell->barRatio = q.price / 80000.0;
        cell->borderColor = 0xFF00A000u;
        break;
    }
    return TRUE;
  }
  static bool Sort(LPARAM param) {
    auto* f = reinterpret_cast<ListFixture*>(param);
    const bool asc = f->grid->GetSortAscending() == TRUE;
    f->sorts.push_back({f->grid->LogicalColumn(f->grid->GetSortColumn()), asc});
    std::stable_sort(f->quotes.begin(), f->quotes.end(),
                     [asc](const Quote& a, const Quote& b) { return asc ? a.price < b.price : a.price > b.price; });
    return true;
  }

  void Repaint() {
    asked.clear();
    grid->Invalidate();
    duitest::Pump();
  }
  POINT Mid(int row, int display) const {
    RECT rc{};
    grid->GetCellRect(row, display, &rc);
    const RECT pos = grid->GetPos();
    return POINT{pos.left + (rc.left + rc.right) / 2, pos.top + (rc.top + rc.bottom) / 2};
  }
  POINT At(int row, int display, int dx, int dy) const {
    RECT rc{};
    grid->GetCellRect(row, display, &rc);
    const RECT pos = grid->GetPos();
    return POINT{pos.left + rc.left + dx, pos.top + rc.top + dy};
  }

  struct Asked {
    int row, col;
    UINT state;
  };
  duitest::TestWindow w;
  HWND hwnd = nullptr;
  DGridList* grid = nullptr;
  std::vector<Quote> quotes;
  std::vector<Asked> asked;
  std::function<void(DGridCellInfo*)> onCell;
  std::vector<std::pair<int, bool>> sorts;
  std::vector<std::string> notes;
};

TEST(GridListTest, ShowsTheTableWithHoverAndSortsByHeader) {
  ListFixture f;
  ASSERT_TRUE(f.hwnd);
  // Hover row 2: the callback sees the bit and the row takes the hot colour.
  const POINT hover = f.Mid(2, 0);
  duitest::MouseMove(f.hwnd, hover.x, hover.y);
  f.Repaint();
  bool sawHover = false;
  for (auto& a : f.asked) sawHover = sawHover || (a.row == 2 && (a.state & GLIS_HOVER));
  EXPECT_TRUE(sawHover);
  duitest::SaveScreen(f.hwnd, "dui_gridlist_hover");
  {
    duitest::Picture pic(f.hwnd);
    const POINT p = f.At(2, 0, 95, 2);
    EXPECT_EQ(pic.At(p.x, p.y), kHot);
    const POINT q = f.At(3, 0, 95, 2);
    EXPECT_EQ(pic.At(q.x, q.y), RGB(255, 255, 255));
    // The value bar of row 1 (71230 of 80000) reaches far; row 4's (612.5) does not.
    const POINT bar1 = f.At(1, 3, 60, kRowH / 2), bar4 = f.At(4, 3, 60, kRowH / 2);
    EXPECT_EQ(pic.At(bar1.x, bar1.y), kBar);
    EXPECT_NE(pic.At(bar4.x, bar4.y), kBar);
  }

  // A header click: "gridheaderSort" with the column and direction (a new column starts descending),
  // then the sort callback; the second click turns it round.
  duitest::MouseMove(f.hwnd, 1000, 1000);
  const POINT h = f.Mid(0, 3);
  duitest::Click(f.hwnd, h.x, h.y);
  ASSERT_EQ(f.sorts.size(), 1u);
  EXPECT_EQ(f.sorts[0], std::make_pair(3, false));
  EXPECT_EQ(f.notes.back(), "gridheaderSort(0,3,0)");
  f.Repaint();
  duitest::SaveScreen(f.hwnd, "dui_gridlist_sorted");
  {
    // Descending by price: the longest bar on row 1, the shortest on row 6.
    duitest::Picture pic(f.hwnd);
    const POINT top = f.At(1, 3, 60, kRowH / 2), last = f.At(6, 3, 60, kRowH / 2);
    EXPECT_EQ(pic.At(top.x, top.y), kBar);
    EXPECT_NE(pic.At(last.x, last.y), kBar);
  }
  EXPECT_EQ(f.quotes.front().name, L"铜2501");
  duitest::Click(f.hwnd, h.x, h.y);
  EXPECT_EQ(f.sorts.back(), std::make_pair(3, true));
  EXPECT_EQ(f.quotes.front().name, L"金2502");
  // Columns kept from sorting, and cancel on the third click.
  f.grid->SetHeaderColNotSort({0});
  const POINT h0 = f.Mid(0, 0);
  duitest::Click(f.hwnd, h0.x, h0.y);
  EXPECT_EQ(f.sorts.size(), 2u);
  f.grid->SetColumnSortCancel(true);
  duitest::Click(f.hwnd, h.x, h.y);
  EXPECT_EQ(f.grid->GetSortColumn(), -1);
  EXPECT_EQ(f.notes.back(), "gridheaderSort(0,-1,0)");
}

TEST(GridListTest, LogicalColumnsRowDragIconsKeysAndSpecialRows) {
  ListFixture f;
  // Header drag of display column 1 to 3: cells and records keep logical columns.
  f.grid->SetSwapColumnByUser(true);
  f.grid->SetColumnCantMoveCount(1);
  f.grid->SetColumnWidth(1, 60, false);
  const POINT a = f.Mid(0, 1), b = f.Mid(0, 3);
  duitest::MouseDown(f.hwnd, a.x, a.y);
  duitest::MouseMove(f.hwnd, a.x + 10, a.y);
  duitest::MouseUp(f.hwnd, b.x, b.y);
  EXPECT_EQ(f.notes.back(), "gridheaderexchange(0,1,0)");
  const std::vector<listHeader> seq = f.grid->GetColumeSeqWidth();
  EXPECT_EQ(seq, (std::vector<listHeader>{{0, 100}, {2, 100}, {3, 100}, {1, 60}}));
  f.Repaint();
  const POINT price = f.Mid(1, 3);
  duitest::Click(f.hwnd, price.x, price.y);
  EXPECT_EQ(f.notes.back(), "griditemclick(1,1,0)");
  // The order comes back from a saved sequence; a width change is kept before the ratio.
  f.grid->ChangeGridColumnWidthRatio(1.5f);
  EXPECT_EQ(f.grid->GetColumnWidth(3), 90);
  f.grid->SetColumnSeqWidth({{0, 100}, {1, 80}, {2, 100}, {3, 100}});
  EXPECT_EQ(f.grid->LogicalColumn(1), 1);
  EXPECT_EQ(f.grid->GetColumnWidth(1), 120);
  f.grid->ChangeGridColumnWidthRatio(1.0f);

  // Row drag: press on row 2, drop on row 5.
  f.grid->SetDrag(true, true);
  const POINT r2 = f.Mid(2, 0), r5 = f.Mid(5, 0);
  duitest::MouseDown(f.hwnd, r2.x, r2.y);
  duitest::MouseMove(f.hwnd, r2.x, r2.y + kRowH);
  duitest::MouseUp(f.hwnd, r5.x, r5.y);
  EXPECT_EQ(f.notes.back(), "drag(2,-1,5)");
  // Dropped on itself: nothing; not allowed: "dragdisable" on the first move.
  const size_t before = f.notes.size();
  duitest::MouseDown(f.hwnd, r2.x, r2.y);
  duitest::MouseUp(f.hwnd, r2.x, r2.y);
  EXPECT_EQ(f.notes.size(), before + 1);  // the press still clicks the row
  f.grid->SetDrag(true, false);
  duitest::MouseDown(f.hwnd, r2.x, r2.y);
  duitest::MouseUp(f.hwnd, r5.x, r5.y);
  EXPECT_EQ(f.notes.back(), "dragdisable(-1,0,0)");
  f.grid->SetDrag(false, true);

  // An icon on the name cell of row 3: a press gives "gridiconclick" with the icon kind.
  f.onCell = [](DGridCellInfo* cell) {
    if (cell->row == 3 && cell->col == 0) {
      cell->image2 = L"file='missing.png'";  // unresolvable: neither drawn nor clickable
      cell->image1 = L"grid.list.icon";
      cell->iconOffset = 70;
    }
  };
  CPaintManagerUI::SetImageResolver([](const CDuiString& name, bool) -> HBITMAP {
    if (name != CDuiString(L"grid.list.icon")) return nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 10;
    bi.bmiHeader.biHeight = -10;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::fill_n(static_cast<DWORD*>(bits), 100, 0xFFFF00FFu);
    return bmp;
  });
  f.Repaint();
  const POINT icon = f.At(3, 0, 4 + 70 + 5, kRowH / 2);
  EXPECT_EQ(duitest::Pixel(f.hwnd, icon.x, icon.y), RGB(255, 0, 255));
  duitest::Click(f.hwnd, icon.x, icon.y);
  CPaintManagerUI::SetImageResolver(nullptr);
  EXPECT_EQ(f.notes.back(), "gridiconclick(3,0,1)");
  EXPECT_EQ(f.grid->GetSelectedRow(), 3);

  // Keys: a move gives "griditemusermsg" then the key; Return only the key.
  f.notes.clear();
  duitest::Key(f.hwnd, VK_DOWN);
  duitest::Key(f.hwnd, VK_RETURN);
  EXPECT_EQ(f.notes, (std::vector<std::string>{"griditemusermsg(4,0," + std::to_string(VK_DOWN) + ")",
                                               "griditemsystemkeydown(4,0," + std::to_string(VK_DOWN) + ")",
                                               "griditemsystemkeydown(4,0,13)"}));
  EXPECT_FALSE(f.grid->IsKeyDown());  // released

  // One special row at the end: asked through column 0 only, never selected.
  f.quotes.push_back({L"更多", 0, 0});
  f.grid->SetRowCount(int(f.quotes.size()) + 1);
  f.grid->SetSpecialRowCount(1);
  f.Repaint();
  const int special = f.grid->GetRowCount() - 1;
  EXPECT_TRUE(f.grid->IsSpecialRow(special));
  for (auto& q : f.asked) {
    if (q.row == special) {
      EXPECT_EQ(q.col, 0);
    }
  }
  duitest::Key(f.hwnd, VK_END);
  EXPECT_EQ(f.grid->GetSelectedRow(), special - 1);
  f.grid->SetSelectRow(special);
  EXPECT_EQ(f.grid->GetSelectedRow(), -1);
}

TEST(GridListTest, AnEmptyListShowsTheAddPictureThatAsksForChoices) {
  ListFixture f;
  CPaintManagerUI::SetImageResolver([](const CDuiString& name, bool) -> HBITMAP {
    if (name != CDuiString(L"grid.add")) return nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 40;
    bi.bmiHeader.biHeight = -40;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::fill_n(static_cast<DWORD*>(bits), 1600, 0xFF00C0C0u);
    return bmp;
  });
  f.quotes.clear();
  f.grid->SetRowCount(1);
  f.grid->SetAddChoiceBtn(L"grid.add", 0xFF404040u);
  f.grid->SetAddChoiceModel(1);  // an add row of the list's own: no picture
  f.Repaint();
  EXPECT_TRUE(f.grid->GetAddChoiceRect().right == f.grid->GetAddChoiceRect().left);
  f.grid->SetAddChoiceModel(2);
  f.Repaint();
  duitest::SaveScreen(f.hwnd, "dui_gridlist_addchoice");
  const RECT r = f.grid->GetAddChoiceRect();
  ASSERT_GT(r.right, r.left);
  const RECT pos = f.grid->GetPos();
  const POINT mid{pos.left + (r.left + r.right) / 2, pos.top + (r.top + r.bottom) / 2};
  EXPECT_EQ(duitest::Pixel(f.hwnd, mid.x, mid.y), RGB(0, 192, 192));
  bool headerAsked = false;  // the header stays without data rows
  for (auto& a : f.asked) headerAsked = headerAsked || (a.row == 0 && a.col == 3);
  EXPECT_TRUE(headerAsked);
  duitest::MouseDown(f.hwnd, mid.x, mid.y);
  duitest::MouseUp(f.hwnd, mid.x + 100, mid.y);  // released off it: nothing
  duitest::Click(f.hwnd, mid.x, mid.y);
  CPaintManagerUI::SetImageResolver(nullptr);
  ASSERT_FALSE(f.notes.empty());
  EXPECT_EQ(f.notes.back(), "addchoice(-1,-1,0)");
  EXPECT_EQ(std::count(f.notes.begin(), f.notes.end(), "addchoice(-1,-1,0)"), 1);
}

TEST(GridListTest, RowsShrinkingInsideTheCallbackAreNotAskedFor) {
  ListFixture f;
  bool shrunk = false;
  f.onCell = [&](DGridCellInfo* cell) {
    if (!shrunk && cell->row == 1) {
      shrunk = true;
      f.quotes.resize(2);
      f.grid->SetRowCount(3);
    }
  };
  f.Repaint();
  ASSERT_TRUE(shrunk);
  for (auto& a : f.asked) EXPECT_LT(a.row, 3);
}

}  // namespace
