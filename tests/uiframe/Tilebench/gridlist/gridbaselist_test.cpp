// The grid list base: a quote list of fixture instruments in a skinned window with the palette's colours,
// hover and header sort driven by posted messages and seen in pixels; fonts and row heights by DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DGridBaseList.h"
#include "KitServices.h"

using namespace DuiLib;

namespace {

constexpr DWORD kBk = 0xFF101010u, kHover = 0xFF2040C0u, kPress = 0xFF806000u, kRed = 0xFFFF3030u,
                kGreen = 0xFF20C020u, kText = 0xFFD0D0D0u, kLine = 0xFF404040u;

COLORREF Rgb(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

struct Quote {
  std::wstring name;
  double last, change;
};

class TestQuoteList : public DGridBaseList {
 public:
  std::vector<Quote> rows = {{L"沪铜2501", 71230, 120}, {L"沪铝2501", 20110, -35}, {L"沪锌2501", 25400, 0},
                             {L"沪金2502", 612.5, 3.2}};
  void DoInit() override {
    DGridBaseList::DoInit();
    ApplyFontSize();
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetColumnCount(3);
    for (int c = 0; c < 3; ++c) m_pGrid->SetColumnWidth(c, 120, false);
    m_pGrid->SetRowCount(int(rows.size()) + 1);
    m_pGrid->SetRowHeight(GetRowHeight());
    m_pGrid->ChangeGridColumnWidthRatio(GetWidthRatio());
  }
  bool GetCellInfo(DGridCellInfo* cell) override {
    if (cell->row == 0) {
      static const wchar_t* titles[] = {L"名称", L"最新", L"涨跌"};
      cell->text = titles[cell->col];
      return true;
    }
    const size_t i = size_t(cell->row - 1);
    if (i >= rows.size()) return false;
    const Quote& q = rows[i];
    const bool selected = (cell->state & GLIS_SELECTED) != 0;
    cell->padding = RECT{8, 0, 8, 0};
    cell->textColor = selected ? m_clrItemText[2] : m_clrItemText[0];
    switch (cell->col) {
      case 0: cell->text = q.name.c_str(); break;
      case 1:
        cell->text.Format(L"%.1f", q.last);
        cell->format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        cell->textColor = GetSignColor(0, q.change, selected);
        break;
      default:
        cell->text.Format(L"%+.1f", q.change);
        cell->format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        cell->textColor = GetSignColor(0, q.change, selected);
        break;
    }
    return true;
  }
};

class GridBaseListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palette->m_mapColors = {{L"Custom.Widget.Bk", kBk},          {L"FrameLine", kLine},
                            {L"GridItemBk.Hover", kHover},        {L"GridItemBk.Press", kPress},
                            {L"GridItemText.Normal", kText},      {L"GridItemText.Press", kText},
                            {L"GridHeaderText.Normal", kText},    {L"Grid.Up.Text.Hightlight.Red", kRed},
                            {L"Grid.Dn.Text.Hightlight.Green", kGreen}, {L"GridHeaderBk.Hover", kBk},
                            {L"GridHeaderBk.Press", kBk},         {L"GridHeaderSortArrow", kText}};
  }
  void TearDown() override {
    if (hwnd) DestroyWindow(hwnd);
    duitest::Pump();
    window.reset();
  }
  void Open() {
    window = std::make_unique<duitest::TestWindow>(
        R"(<Window size="400,200"><VerticalLayout><QuoteGrid name="list"/></VerticalLayout></Window>)");
    window->create = [](LPCTSTR cls) -> CControlUI* {
      return std::wstring(cls) == L"QuoteGrid" ? new TestQuoteList : nullptr;
    };
    // The list sorts its rows when the grid reports a header click, as the quote lists do.
    window->onNotify = [this](TNotifyUI& n) {
      if (!list || n.pSender != list->GetGrid() || n.sType != CDuiString(L"gridheaderSort")) return;
      const auto* rec = reinterpret_cast<const DGridNotify*>(n.lParam);
      sorts.emplace_back(rec->col, rec->value == 1);
      const bool asc = rec->value == 1;
      const int col = rec->col;
      std::stable_sort(list->rows.begin(), list->rows.end(), [&](const Quote& a, const Quote& b) {
        const double x = col == 2 ? a.change : a.last, y = col == 2 ? b.change : b.last;
        return asc ? x < y : x > y;
      });
    };
    hwnd = window->Open(400, 200);
    ASSERT_TRUE(hwnd);
    list = static_cast<TestQuoteList*>(window->Find(L"list"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetGrid(), nullptr);
    duitest::Pump();
  }
  POINT At(int row, int col, int dx, int dy) const {
    RECT rc{};
    list->GetGrid()->GetCellRect(row, col, &rc);
    const RECT pos = list->GetGrid()->GetPos();
    return POINT{pos.left + rc.left + dx, pos.top + rc.top + dy};
  }
  bool CellHas(int row, int col, COLORREF color) const {
    return kittest::AreaHas(hwnd, kittest::CellInWindow(list->GetGrid(), row, col), color);
  }

  kittest::KitServices services;
  CComPtr<CGlobalEnv>& env = services.env;
  CComPtr<CARPalette>& palette = services.palette;
  CComPtr<CSysDPI>& dpi = services.dpi;
  std::unique_ptr<duitest::TestWindow> window;
  HWND hwnd = nullptr;
  TestQuoteList* list = nullptr;
  std::vector<std::pair<int, bool>> sorts;
};

TEST_F(GridBaseListTest, ShowsQuotesInTheSkinWithHoverAndHeaderSort) {
  Open();
  DGridList* grid = list->GetGrid();
  EXPECT_EQ(grid->GetRowHeight(1), 25);
  EXPECT_EQ(duitest::Pixel(hwnd, At(1, 0, 3, 3).x, At(1, 0, 3, 3).y), Rgb(kBk));
  EXPECT_TRUE(CellHas(1, 1, Rgb(kRed)));
  EXPECT_TRUE(CellHas(2, 2, Rgb(kGreen)));
  EXPECT_TRUE(CellHas(3, 1, Rgb(kText)));
  // Hover row 3 from a posted move.
  const POINT h = At(3, 0, 30, 10);
  duitest::MouseMove(hwnd, h.x, h.y);
  EXPECT_EQ(duitest::Pixel(hwnd, At(3, 0, 3, 3).x, At(3, 0, 3, 3).y), Rgb(kHover));
  duitest::SaveScreen(hwnd, "gridbaselist_hover");
  // A click selects it in the press colour.
  duitest::Click(hwnd, At(2, 0, 30, 10).x, At(2, 0, 30, 10).y);
  duitest::MouseMove(hwnd, 1000, 1000);
  EXPECT_EQ(duitest::Pixel(hwnd, At(2, 1, 3, 3).x, At(2, 1, 3, 3).y), Rgb(kPress));

  // Header sort: descending first, the list reorders, the falling instrument goes last.
  const POINT head = At(0, 2, 40, 10);
  duitest::Click(hwnd, head.x, head.y);
  ASSERT_EQ(sorts.size(), 1u);
  EXPECT_EQ(sorts[0], std::make_pair(2, false));
  duitest::Pump();
  EXPECT_EQ(list->rows.back().name, L"沪铝2501");
  EXPECT_TRUE(CellHas(4, 2, Rgb(kGreen)));
  EXPECT_FALSE(CellHas(1, 2, Rgb(kGreen)));
  duitest::SaveScreen(hwnd, "gridbaselist_sorted");
  duitest::Click(hwnd, head.x, head.y);
  EXPECT_EQ(sorts.back(), std::make_pair(2, true));
  duitest::Pump();
  EXPECT_TRUE(CellHas(1, 2, Rgb(kGreen)));
}

TEST_F(GridBaseListTest, FontIdsAndRowHeightFollowTheDpiState) {
  struct Case {
    int mode, percent;
    int text, number, static2, rowHeight;
  } cases[] = {
      {0, 100, 43, 40, 46, 25},
      {1, 125, 2043, 2040, 2046, 31},
      {0, 125, 2043, 2040, 2046, 25},  // system DPI above 100, scaling off
      {2, 150, 2043, 2040, 2046, 38},
  };
  for (const Case& c : cases) {
    dpi->m_nScaleMode = c.mode;
    dpi->m_nScalePercent = dpi->m_nFirstScalePercent = c.percent;
    TestQuoteList l;
    l.ApplyFontSize();
    EXPECT_EQ(l.GetTextFont(), c.text) << c.percent;
    EXPECT_EQ(l.GetHeaderFont(), c.text);
    EXPECT_EQ(l.GetNumberFont(), c.number);
    EXPECT_EQ(l.GetStaticFont(1), c.static2);
    EXPECT_EQ(l.GetRowHeight(), c.rowHeight);
    EXPECT_FLOAT_EQ(l.GetWidthRatio(), 1.0f);
    EXPECT_EQ(l.GetCellFontById(5, 1), l.GetNumberFont());
    EXPECT_EQ(l.GetCellFontById(49, 1), l.GetTextFont());
    EXPECT_EQ(l.GetCellFontById(90, 7), 7);
  }
  // Sign colours: a fresh change wins, the selection only changes the settled colours.
  TestQuoteList l;
  l.m_clrTextRed = 1, l.m_clrTextGreen = 2, l.m_clrPressRed = 3, l.m_clrPressGreen = 4, l.m_clrItemText[0] = 5,
  l.m_clrItemText[2] = 6;
  EXPECT_EQ(l.GetSignColor(1, -1, true), 1u);
  EXPECT_EQ(l.GetSignColor(-1, 1, false), 2u);
  EXPECT_EQ(l.GetSignColor(0, 1, true), 3u);
  EXPECT_EQ(l.GetSignColor(0.000001, -1, true), 4u);
  EXPECT_EQ(l.GetSignColor(0, 0.00001, false), 5u);
  EXPECT_EQ(l.GetSignColor(0, 0, true), 6u);
}

TEST_F(GridBaseListTest, WithoutAPaletteTheGridKeepsItsColours) {
  env->m_pARPalette.Release();
  Open();
  EXPECT_EQ(duitest::Pixel(hwnd, At(1, 0, 3, 3).x, At(1, 0, 3, 3).y), RGB(255, 255, 255));
}

}  // namespace
