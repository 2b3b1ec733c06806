// The virtual grid: which cells the display callback is asked for, sorting
// through the callback, column resize, click records, keys and scrolling,
// driven by posted mouse and key messages. Pictures go to screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "DuiTestApp.h"
#include "gfx/afxgdi.h"

using namespace DuiLib;

namespace {

constexpr int kRowH = 20;
constexpr int kColW = 80;

// A window with one grid filling it: a header row, `rows` rows in all
// (header included), five columns; every ask of the callback is recorded.
struct GridFixture {
  explicit GridFixture(int rows) : w(R"(<Window size="420,300"><VerticalLayout><DGrid name="grid"/></VerticalLayout></Window>)") {
    w.create = [](LPCTSTR cls) -> CControlUI* {
      return std::wstring(cls) == L"DGrid" ? new DGridCtrl : nullptr;
    };
    w.onNotify = [this](TNotifyUI& n) {
      if (n.pSender != grid || n.sType.Find(L"grid") != 0) return;
      const auto* rec = reinterpret_cast<const DGridNotify*>(n.lParam);
      records.push_back({duitest::Utf8(n.sType), rec->code, rec->row, rec->col});
      raw.push_back(*rec);
      wparams.push_back(int(n.wParam));
    };
    hwnd = w.Open(420, 300);
    grid = static_cast<DGridCtrl*>(w.Find(L"grid"));
    grid->Create(RECT{0, 0, 500, 300}, nullptr, 0, 0x50010020, 1, 3);
    grid->SetDefCellHeight(kRowH);
    grid->SetVirtualMode(TRUE);
    grid->SetListMode(TRUE);
    grid->SetGridLines(3);
    grid->SetColumnCount(5);
    for (int c = 0; c < 5; ++c) grid->SetColumnWidth(c, kColW);
    grid->SetRowCount(rows);
    grid->SetFixedRowCount(1);
    grid->SetCallbackFunc(&GridFixture::Cell, reinterpret_cast<LPARAM>(this));
    grid->SetSortCallbackFunc(&GridFixture::Sort, reinterpret_cast<LPARAM>(this));
    Repaint();
  }

  ~GridFixture() {
    if (hwnd) DestroyWindow(hwnd);
  }

  static BOOL Cell(tagDGV_DISPINFO* info, LPARAM param) {
    auto* f = reinterpret_cast<GridFixture*>(param);
    f->asked.emplace_back(info->row, info->col);
    f->askedOutside += info->row >= f->grid->GetRowCount() || info->col >= f->grid->GetColumnCount();
    if (f->onCell) f->onCell(info);
    info->text.Format(info->row == 0 ? L"H%d" : L"%d.%d", info->row == 0 ? info->col : info->row, info->col);
    return TRUE;
  }
  static bool Sort(LPARAM param) {
    auto* f = reinterpret_cast<GridFixture*>(param);
    f->sorts.emplace_back(f->grid->GetRelativeSortColumn(), f->grid->GetSortAscending() == TRUE);
    if (f->sortThrows) throw std::runtime_error("bad rows");
    return true;
  }

  void Repaint() {
    asked.clear();
    grid->Invalidate();
    duitest::Pump();
  }
  std::set<int> AskedRows() const {
    std::set<int> rows;
    for (auto& a : asked) rows.insert(a.first);
    return rows;
  }
  // Window point of the middle of a cell.
  POINT Mid(int row, int col) const {
    RECT rc{};
    grid->GetCellRect(row, col, &rc);
    const RECT pos = grid->GetPos();
    return POINT{pos.left + (rc.left + rc.right) / 2, pos.top + (rc.top + rc.bottom) / 2};
  }

  struct Record {
    std::string type;
    int code, row, col;
    bool operator==(const Record&) const = default;
  };

  duitest::TestWindow w;
  HWND hwnd = nullptr;
  DGridCtrl* grid = nullptr;
  std::vector<std::pair<int, int>> asked;
  int askedOutside = 0;
  std::function<void(tagDGV_DISPINFO*)> onCell;
  std::vector<std::pair<int, bool>> sorts;
  bool sortThrows = false;
  std::vector<Record> records;
  std::vector<DGridNotify> raw;
  std::vector<int> wparams;
};

// A solid square picture for the names the test gives; counts the asks.
struct IconResolver {
  explicit IconResolver(COLORREF color) {
    CPaintManagerUI::SetImageResolver([this, color](const CDuiString& name, bool) -> HBITMAP {
      if (name != CDuiString(L"grid.icon")) return nullptr;
      ++asks;
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bi.bmiHeader.biWidth = 12;
      bi.bmiHeader.biHeight = -12;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
      auto* px = static_cast<DWORD*>(bits);
      for (int i = 0; i < 144; ++i) px[i] = 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
      return bmp;
    });
  }
  ~IconResolver() { CPaintManagerUI::SetImageResolver(nullptr); }
  int asks = 0;
};

std::ostream& operator<<(std::ostream& os, const GridFixture::Record& r) {
  return os << r.type << "(" << r.code << "," << r.row << "," << r.col << ")";
}

TEST(GridTest, OnlyVisibleCellsAreAskedForAndScrollingStaysConsistent) {
  GridFixture f(10000);
  ASSERT_TRUE(f.hwnd);
  const RECT client = f.grid->GetClientRect();
  const int fullRows = (client.bottom - kRowH) / kRowH;  // data rows wholly inside
  // The header and the first screenful, nothing more.
  std::set<int> rows = f.AskedRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(*rows.begin(), 0);
  EXPECT_GE(*rows.rbegin(), fullRows);
  EXPECT_LE(*rows.rbegin(), fullRows + 1);
  EXPECT_LE(f.asked.size(), size_t((fullRows + 2) * 5));
  EXPECT_EQ(f.askedOutside, 0);

  // The bar's range is what is left of the virtual height below the view.
  CScrollBarUI* bar = f.grid->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetScrollRange(), f.grid->GetVirtualHeight() - client.bottom);
  EXPECT_EQ(f.grid->GetVirtualHeight(), 10000 * kRowH);

  // Scrolling to a line: the top row, the asked rows and the hit test agree.
  f.grid->ScrollToline(5000);
  f.Repaint();
  EXPECT_EQ(f.grid->GetTopleftNonFixedCell().row, 5000);
  rows = f.AskedRows();
  EXPECT_EQ(*rows.begin(), 0);
  rows.erase(0);
  EXPECT_EQ(*rows.begin(), 5000);
  EXPECT_LE(*rows.rbegin(), 5000 + fullRows);
  EXPECT_EQ(f.grid->GetCellFromPt(POINT{10, kRowH + 5}), DCellID(5000, 0));
  const DCellRange vis = f.grid->GetVisibleNonFixedCellRange();
  EXPECT_EQ(vis.minRow, 5000);
  EXPECT_EQ(vis.maxRow, *rows.rbegin());

  // Line steps through the bar's owner move by one row; the end clamps to the range.
  f.grid->LineDown();
  EXPECT_EQ(f.grid->GetTopleftNonFixedCell().row, 5001);
  f.grid->ScrollToline(9999);
  EXPECT_EQ(bar->GetScrollPos(), bar->GetScrollRange());
  f.Repaint();
  EXPECT_EQ(*f.AskedRows().rbegin(), 9999);
  EXPECT_EQ(f.askedOutside, 0);

  // Through the kit bar and the wheel: a click on the rail below the thumb
  // pages down by the rows below the header (the last row shown becomes the
  // first) and back, a wheel notch steps one row; the top row
  // follows the bar.
  f.grid->ScrollToline(1);
  const int page = f.grid->GetClientRect().bottom - kRowH;
  const RECT thumb = bar->GetThumbRect();
  duitest::Click(f.hwnd, (thumb.left + thumb.right) / 2, thumb.bottom + 20);
  EXPECT_EQ(bar->GetScrollPos(), page);
  EXPECT_EQ(f.grid->GetTopleftNonFixedCell().row, 1 + page / kRowH);
  const POINT mid = f.Mid(f.grid->GetTopleftNonFixedCell().row, 1);
  PostMessage(f.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(mid.x + 100, mid.y + 100));
  duitest::Pump();
  EXPECT_EQ(bar->GetScrollPos(), page + kRowH);
  EXPECT_EQ(f.grid->GetTopleftNonFixedCell().row, 2 + page / kRowH);
  f.grid->PageUp();
  EXPECT_EQ(bar->GetScrollPos(), kRowH);

  // Shrinking below the view: the position comes back into range and only
  // existing rows are asked for.
  f.grid->SetRowCount(6);
  f.Repaint();
  EXPECT_EQ(f.grid->GetScrollPos().cy, 0);
  EXPECT_EQ(f.AskedRows(), (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(f.askedOutside, 0);
}

TEST(GridTest, CellsGoneDuringAPaintAreNotAskedFor) {
  GridFixture f(200);
  // The page's data shrinks while the grid is painting (the first data cell's callback).
  bool shrunk = false;
  f.onCell = [&](tagDGV_DISPINFO* info) {
    if (!shrunk && info->row == 1) {
      shrunk = true;
      f.grid->SetRowCount(4);
      f.grid->SetColumnCount(2);
    }
  };
  f.Repaint();
  ASSERT_TRUE(shrunk);
  EXPECT_EQ(f.askedOutside, 0);
  for (auto& a : f.asked) {
    if (a.first == 0 || (a.first == 1 && a.second == 0)) continue;  // asked before the shrink
    EXPECT_LT(a.first, 4);
    EXPECT_LT(a.second, 2);
  }
  f.onCell = nullptr;
  f.Repaint();
  EXPECT_EQ(f.AskedRows(), (std::set<int>{0, 1, 2, 3}));
}

TEST(GridTest, HeaderClicksSortThroughTheCallback) {
  GridFixture f(50);
  struct Step {
    int col;
    std::pair<int, bool> expected;  // relative column, ascending
  };
  // A new column starts ascending; the sorted column turns round.
  const Step steps[] = {{2, {2, true}}, {2, {2, false}}, {2, {2, true}}, {0, {0, true}}, {4, {4, true}}};
  for (const Step& s : steps) {
    const POINT p = f.Mid(0, s.col);
    duitest::Click(f.hwnd, p.x, p.y);
    ASSERT_FALSE(f.sorts.empty());
    EXPECT_EQ(f.sorts.back(), s.expected) << "column " << s.col;
  }
  EXPECT_EQ(f.sorts.size(), std::size(steps));
  EXPECT_EQ(f.grid->GetSortColumn(), 4);

  // Fixed columns are not counted in the relative column.
  f.grid->SetFixedColumnCount(1);
  const POINT p3 = f.Mid(0, 3);
  duitest::Click(f.hwnd, p3.x, p3.y);
  EXPECT_EQ(f.sorts.back(), std::make_pair(2, true));

  // Press on one header and release on another: no sort.
  const size_t before = f.sorts.size();
  const POINT a = f.Mid(0, 1), b = f.Mid(0, 2);
  duitest::MouseDown(f.hwnd, a.x, a.y);
  duitest::MouseUp(f.hwnd, b.x, b.y);
  EXPECT_EQ(f.sorts.size(), before);
}

TEST(GridTest, AThrowingSortCallbackLeavesTheGridUsable) {
  GridFixture f(50);
  f.sortThrows = true;
  const POINT h = f.Mid(0, 1);
  duitest::Click(f.hwnd, h.x, h.y);
  ASSERT_EQ(f.sorts.size(), 1u);
  EXPECT_EQ(f.grid->GetSortColumn(), 1);
  // Still paints, selects and notifies.
  f.Repaint();
  EXPECT_FALSE(f.asked.empty());
  const POINT c = f.Mid(3, 2);
  duitest::Click(f.hwnd, c.x, c.y);
  EXPECT_EQ(f.grid->GetSelectedRow(), 3);
  ASSERT_FALSE(f.records.empty());
  EXPECT_EQ(f.records.back(), (GridFixture::Record{"griditemclick", GVN_CLICK, 3, 2}));
  // The next sort runs again.
  f.sortThrows = false;
  duitest::Click(f.hwnd, h.x, h.y);
  EXPECT_EQ(f.sorts.size(), 2u);

  // A sort that drops rows under a scrolled view and a selection past the
  // new end: selection cleared, view back in range, only live rows asked for.
  f.grid->ScrollToline(40);
  f.grid->SetSelectedRow(45);
  f.onCell = nullptr;
  f.grid->SetSortCallbackFunc(
      [](LPARAM param) {
        reinterpret_cast<GridFixture*>(param)->grid->SetRowCount(3);
        return true;
      },
      reinterpret_cast<LPARAM>(&f));
  EXPECT_TRUE(f.grid->SortItems(2, FALSE));
  EXPECT_EQ(f.grid->GetSelectedRow(), -1);
  EXPECT_EQ(f.grid->GetScrollPos().cy, 0);
  f.Repaint();
  EXPECT_EQ(f.AskedRows(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(f.askedOutside, 0);
}

TEST(GridTest, ClickResizeAndKeyRecords) {
  GridFixture f(100);
  f.grid->SetColumnWidth(4, 40);  // leaves room right of the last column
  const RECT pos = f.grid->GetPos();
  // Left, right and double click on data cells.
  POINT p = f.Mid(2, 1);
  duitest::Click(f.hwnd, p.x, p.y);
  EXPECT_EQ(f.grid->GetSelectedRow(), 2);
  EXPECT_EQ(f.grid->GetFocusCell(), DCellID(2, 1));
  p = f.Mid(4, 3);
  PostMessage(f.hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
  PostMessage(f.hwnd, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  duitest::Pump();
  EXPECT_EQ(f.grid->GetSelectedRow(), 4);
  p = f.Mid(5, 0);
  PostMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  PostMessage(f.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  duitest::Pump();
  // A click below the last column hits nothing.
  duitest::Click(f.hwnd, pos.left + 4 * kColW + 40 + 10, p.y);

  // Dragging the border between columns 0 and 1 to the right by 40.
  const int border = pos.left + kColW - 1, y = pos.top + kRowH / 2;
  duitest::MouseDown(f.hwnd, border, y);
  duitest::MouseUp(f.hwnd, border + 40, y);
  EXPECT_EQ(f.grid->GetColumnWidth(0), kColW + 40);
  EXPECT_EQ(f.grid->GetColumnWidth(1), kColW);
  // A press on a border and release in place changes nothing and says nothing.
  const int border2 = pos.left + 2 * kColW + 40 - 1;
  duitest::MouseDown(f.hwnd, border2, y);
  duitest::MouseUp(f.hwnd, border2, y);

  const std::vector<GridFixture::Record> expected = {
      {"griditemclick", GVN_CLICK, 2, 1},
      {"griditemrclick", GVN_RCLICK, 4, 3},
      {"griditemdbclick", GVN_DBLCLK, 5, 0},
      {"gridcolsizechange", GVN_COLSIZECHANGE, 0, 0},
  };
  EXPECT_EQ(f.records, expected);
  EXPECT_EQ(f.sorts.size(), 0u);  // the border drag is not a header click

  // Keys move the selected (focus) row and keep it in view.
  struct KeyCase {
    UINT vk;
    int row;
  };
  const int page = (f.grid->GetClientRect().bottom - kRowH) / kRowH;
  const KeyCase keys[] = {{VK_DOWN, 3}, {VK_UP, 2}, {VK_UP, 1}, {VK_UP, 1},   {VK_NEXT, 1 + page},
                          {VK_END, 99}, {VK_DOWN, 99}, {VK_HOME, 1}, {VK_PRIOR, 1}};
  p = f.Mid(2, 1);
  duitest::Click(f.hwnd, p.x, p.y);
  for (const KeyCase& k : keys) {
    duitest::Key(f.hwnd, k.vk);
    EXPECT_EQ(f.grid->GetSelectedRow(), k.row) << "key " << k.vk;
    EXPECT_EQ(f.grid->GetFocusCell().row, k.row);
    const DCellRange vis = f.grid->GetVisibleNonFixedCellRange();
    EXPECT_TRUE(k.row >= vis.minRow && k.row <= vis.maxRow) << "key " << k.vk;
  }
  // The selection goes when its row does.
  f.grid->SetSelectedRow(80);
  f.grid->SetRowCount(50);
  EXPECT_EQ(f.grid->GetSelectedRow(), -1);
}

TEST(GridTest, PaintsHeaderSelectionHoverAndSortArrow) {
  GridFixture f(30);
  f.grid->m_crSelLineBk = RGB(255, 0, 0);
  f.grid->m_crHoverLineBk = RGB(0, 0, 255);
  f.grid->SetFixedBkColor(RGB(0, 200, 0));
  f.grid->m_crSortArrow = RGB(0, 0, 0);
  f.grid->SetSortColumn(1);
  f.grid->SetSortAscending(TRUE);
  f.grid->SetSelectedRow(2);
  const POINT hover = f.Mid(4, 3);
  duitest::MouseMove(f.hwnd, hover.x, hover.y);
  EXPECT_EQ(f.grid->GetHoverRow(), 4);
  f.Repaint();
  duitest::SaveScreen(f.hwnd, "dui_grid");
  duitest::Picture pic(f.hwnd);
  const RECT pos = f.grid->GetPos();
  auto at = [&](int row, int col, int dx, int dy) {
    RECT rc{};
    f.grid->GetCellRect(row, col, &rc);
    return pic.At(pos.left + rc.left + dx, pos.top + rc.top + dy);
  };
  EXPECT_EQ(at(0, 0, 70, 3), RGB(0, 200, 0));        // header background
  EXPECT_EQ(at(2, 4, 70, 3), RGB(255, 0, 0));        // the whole selected row
  EXPECT_EQ(at(2, 0, 70, 3), RGB(255, 0, 0));
  EXPECT_EQ(at(4, 0, 70, 3), RGB(0, 0, 255));        // hovered row
  EXPECT_EQ(at(3, 0, 70, 3), RGB(255, 255, 255));    // plain row
  EXPECT_EQ(at(0, 1, kColW - 9, kRowH / 2), RGB(0, 0, 0));  // the arrow's middle
  EXPECT_EQ(at(0, 2, kColW - 9, kRowH / 2), RGB(0, 200, 0));  // no arrow on other columns
  // Leaving the grid clears the hover.
  duitest::MouseMove(f.hwnd, 1000, 1000);
  EXPECT_EQ(f.grid->GetHoverRow(), -1);

  // With the skin's arrow font the arrow is a glyph in the arrow colour, descending now.
  CFont arrow;
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  ASSERT_TRUE(arrow.CreateFontIndirect(&lf));
  f.grid->m_crSortArrow = RGB(200, 0, 200);
  f.grid->SetSortArrowFont(&arrow);
  f.grid->SetSortAscending(FALSE);
  f.Repaint();
  duitest::SaveScreen(f.hwnd, "dui_grid_arrow_font");
  duitest::Picture glyph(f.hwnd);
  RECT head{};
  f.grid->GetCellRect(0, 1, &head);
  bool seen = false;
  for (int y = head.top; y < head.bottom; ++y)
    for (int x = head.right - 14; x < head.right - 2; ++x) seen = seen || glyph.At(pos.left + x, pos.top + y) == RGB(200, 0, 200);
  EXPECT_TRUE(seen);
  f.grid->SetSortArrowFont(nullptr);
}

TEST(GridTest, IconsHoverTextsAndTheSpecialButtonNotify) {
  IconResolver icons(RGB(255, 0, 0));
  GridFixture f(30);
  f.grid->m_crHoverTextBk = RGB(255, 255, 0);
  f.grid->SetColumnNeedShowHoverText({2});
  f.onCell = [&](tagDGV_DISPINFO* info) {
    if (info->row == 3 && info->col == 1) {
      info->image = L"grid.icon";
      info->imageLeft = 30;
    }
    if (info->row == 0 && info->col == 4) {
      info->image = L"grid.icon";
      info->imageLeft = 2;
    }
  };
  // The fixture writes its text after onCell: wrap it so that cell (5, 2) ends up long.
  f.grid->SetCallbackFunc(
      [](tagDGV_DISPINFO* info, LPARAM param) {
        GridFixture::Cell(info, param);
        if (info->row == 5 && info->col == 2) info->text = L"a text far too long for its eighty pixels";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&f));
  f.Repaint();
  const RECT pos = f.grid->GetPos();
  RECT cell{};
  f.grid->GetCellRect(3, 1, &cell);
  EXPECT_EQ(duitest::Pixel(f.hwnd, pos.left + cell.left + 36, pos.top + (cell.top + cell.bottom) / 2), RGB(255, 0, 0));

  // An icon press notifies the icon, not the row click; a header icon does not sort.
  duitest::Click(f.hwnd, pos.left + cell.left + 36, pos.top + (cell.top + cell.bottom) / 2);
  EXPECT_EQ(f.grid->GetSelectedRow(), 3);
  f.grid->GetCellRect(0, 4, &cell);
  duitest::Click(f.hwnd, pos.left + cell.left + 8, pos.top + (cell.top + cell.bottom) / 2);
  EXPECT_TRUE(f.sorts.empty());

  // The header of a hover-text column carries the mark.
  f.Repaint();
  ASSERT_NE(f.grid->GetCell(0, 2), nullptr);
  EXPECT_TRUE(f.grid->GetCell(0, 2)->GetState() & GVIS_HOVERTEXT);
  EXPECT_FALSE(f.grid->GetCell(0, 1)->GetState() & GVIS_HOVERTEXT);

  // Hovering the cut cell shows its whole text over the next cell; a click there is a hover-text click.
  const POINT cut = f.Mid(5, 2);
  duitest::MouseMove(f.hwnd, cut.x, cut.y);
  f.grid->GetCellRect(5, 3, &cell);
  const POINT over{pos.left + cell.left + 20, pos.top + cell.top + 3};
  EXPECT_EQ(duitest::Pixel(f.hwnd, over.x, over.y), RGB(255, 255, 0));
  duitest::SaveScreen(f.hwnd, "dui_grid_hovertext");
  duitest::MouseMove(f.hwnd, over.x, over.y);  // onto the shown text: it stays
  duitest::Click(f.hwnd, over.x, over.y);
  EXPECT_EQ(f.grid->GetSelectedRow(), 5);
  // A short cell hides it.
  const POINT plain = f.Mid(5, 0);
  duitest::MouseMove(f.hwnd, plain.x, plain.y);
  EXPECT_EQ(duitest::Pixel(f.hwnd, over.x, over.y), f.grid->m_crSelLineBk);

  // The special button row: never asked of the callback nor selected; press and release on it clicks.
  f.grid->SetSpecialBtnModel(1);
  f.grid->SetSpecialBtnText(L"more >", DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  f.grid->SetSpecialBtnPadding(RECT{0, 4, 16, 0}, 114);
  f.grid->ScrollToline(29);
  f.Repaint();
  EXPECT_EQ(f.AskedRows().count(29), 0u);
  duitest::SaveScreen(f.hwnd, "dui_grid_special");
  const RECT btn = f.grid->GetSpecialBtnRect();
  ASSERT_FALSE(btn.right <= btn.left);
  const POINT in{pos.left + (btn.left + btn.right) / 2, pos.top + (btn.top + btn.bottom) / 2};
  duitest::MouseDown(f.hwnd, in.x, in.y);
  duitest::MouseUp(f.hwnd, in.x, in.y - 40);  // released off the button: nothing
  duitest::Click(f.hwnd, pos.left + btn.left - 30, in.y);  // the row beside the button: nothing
  EXPECT_NE(f.grid->GetSelectedRow(), 29);
  duitest::Click(f.hwnd, in.x, in.y);

  const std::vector<GridFixture::Record> expected = {
      {"gridiconclick", GVN_ICONCLICK, 3, 1},
      {"gridiconclick", GVN_ICONCLICK, 0, 4},
      {"gridhovertextclick", GVN_HOVERTEXTCLICK, 5, 2},
      {"gridspecialclick", GVN_SPECIALCLICK, 29, 0},
  };
  EXPECT_EQ(f.records, expected);
  EXPECT_EQ(f.wparams.back(), 1526);

  // A skin change drops the pictures so they are asked for again.
  const int before = icons.asks;
  f.grid->ScrollToline(1);
  f.grid->SetBmpArray();
  f.Repaint();
  EXPECT_GT(icons.asks, before);
}

TEST(GridTest, HeaderDragMovesColumnsWithinTheAllowedRange) {
  GridFixture f(20);
  f.grid->SetSwapColumnByUser(true);
  f.grid->SetColumnCantMoveCount(1);
  f.grid->SetColumnWidth(1, 50);
  f.grid->SetSortColumn(1);
  f.Repaint();
  auto drag = [&](int from, int to) {
    const POINT a = f.Mid(0, from), b = f.Mid(0, to);
    duitest::MouseDown(f.hwnd, a.x, a.y);
    duitest::MouseMove(f.hwnd, a.x + (b.x > a.x ? 10 : -10), a.y);
    duitest::MouseUp(f.hwnd, b.x, b.y);
  };
  drag(1, 3);  // the narrow column and its sort mark travel
  EXPECT_EQ(f.grid->GetColumnWidth(3), 50);
  EXPECT_EQ(f.grid->GetColumnWidth(1), kColW);
  EXPECT_EQ(f.grid->GetSortColumn(), 3);
  drag(3, 0);  // column 0 stays: it lands at 1
  EXPECT_EQ(f.grid->GetColumnWidth(1), 50);
  drag(0, 2);  // the fixed-in-place column does not move
  EXPECT_EQ(f.grid->GetColumnWidth(1), 50);
  f.grid->SetSwapColumnByUser(false);
  drag(1, 4);
  EXPECT_EQ(f.grid->GetColumnWidth(1), 50);
  ASSERT_EQ(f.raw.size(), 2u);
  EXPECT_EQ(f.records[0].type, "gridheaderSort");
  EXPECT_EQ((std::pair{f.raw[0].col, f.raw[0].toCol}), (std::pair{1, 3}));
  EXPECT_EQ((std::pair{f.raw[1].col, f.raw[1].toCol}), (std::pair{3, 1}));
  EXPECT_TRUE(f.sorts.empty());  // drags are not sort clicks
}

TEST(GridTest, SelectionFollowsItsRowKeyAcrossCountChanges) {
  GridFixture f(11);
  static std::vector<int> ids;
  ids.clear();
  for (int i = 0; i < 10; ++i) ids.push_back(100 + i);
  f.grid->SetRowKeyCallbackFunc(
      [](int row, CDuiString* key, LPARAM) {
        if (row < 1 || row > int(ids.size())) return false;
        key->Format(L"%d", ids[size_t(row - 1)]);
        return true;
      },
      0);
  f.grid->SetSelectedRow(5);  // id 104
  ids.insert(ids.begin(), {1, 2, 3});
  f.grid->SetRowCount(int(ids.size()) + 1);
  EXPECT_EQ(f.grid->GetSelectedRow(), 8);
  // A sort that reorders the rows keeps the same id selected.
  f.grid->SetSortCallbackFunc(
      [](LPARAM) {
        std::reverse(ids.begin(), ids.end());
        return true;
      },
      0);
  f.grid->SortItems(1, TRUE);
  EXPECT_EQ(f.grid->GetSelectedRow(), int(ids.size()) - 8 + 1);
  // The row gone: no selection.
  ids.erase(std::find(ids.begin(), ids.end(), 104));
  f.grid->SetRowCount(int(ids.size()) + 1);
  EXPECT_EQ(f.grid->GetSelectedRow(), -1);
  // Without keys a count change clears the selection.
  f.grid->SetRowKeyCallbackFunc(nullptr, 0);
  f.grid->SetSelectedRow(2);
  f.grid->SetRowCount(5);
  EXPECT_EQ(f.grid->GetSelectedRow(), -1);
}

}  // namespace
