// The trade list base with the position grid and the header hover grid: a page of fixture positions in a
// skinned window, driven by posted mouse messages and the skin-changed message, checked in pixels; the
// comparison, colour and header-width rules on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DListBase.h"
#include "DPositionList.h"
#include "KitServices.h"
#include "Marketcore/GlobalConfig.h"
#include "gfx/atlimage.h"
#include "win/profile.h"

using namespace DuiLib;
using namespace GlobalConfig;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kHover = RGB(0, 0, 255), kSelected = RGB(255, 200, 0),
                   kHeader = RGB(200, 200, 200), kRed = RGB(230, 0, 0), kGreen = RGB(0, 150, 0),
                   kLine = RGB(120, 120, 120), kPlain = RGB(10, 10, 10);
constexpr COLORREF kCells[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255)};  // normal, hover, pressed

struct Position {
  std::wstring code;
  int qty;
  double profit;
};

// A position page: code, quantity, profit by sign, and the settings column last.
class TestPositions : public DListBase {
 public:
  explicit TestPositions(bool hoverHeader) : hoverHeader(hoverHeader) {}
  bool hoverHeader;
  std::vector<Position> rows = {{L"cu2501", 3, 1250.5}, {L"al2501", 1, -320}, {L"zn2501", 7, 0},
                                {L"au2502", 2, 88}, {L"ag2502", 5, -15.25}};
  std::vector<std::pair<int, bool>> sorts;

  void CreateGrid() override {
    if (hoverHeader) m_pGrid = new DHeaderHoverList;
    else m_pGrid = new DPositionList;
    m_pGrid->SetName(L"ECPositionListCtrl");
  }
  void DoInit() override {
    m_pGrid->SetGridLines(3);
    m_pGrid->SetColumnCount(4);
    m_pGrid->SetFixedRowCount(1);
    m_pGrid->SetRowCount(int(rows.size()) + 1);
    const int widths[] = {110, 80, 110, 60};
    for (int c = 0; c < 4; ++c) m_pGrid->SetColumnWidth(c, widths[c]);
    m_pGrid->SetSwapColumnByUser(true);
    m_pGrid->SetColumnCantMoveCount(1);
    if (hoverHeader) m_pGrid->SetColumnNeedShowHoverText({1});
    Add(m_pGrid);
  }
  bool DrawGridItem(tagDGV_DISPINFO* info) override {
    static const wchar_t* titles[] = {L"合约", L"持仓", L"浮动盈亏", L""};
    if (info->row == 0) {
      info->text = titles[info->col];
      if (hoverHeader && info->col == 1) info->tipIconWidth = 12;
      return true;
    }
    const size_t i = size_t(info->row - 1);
    if (i >= rows.size()) return false;
    const Position& p = rows[i];
    switch (info->col) {
      case 0: info->text = p.code.c_str(); break;
      case 1: info->text.Format(L"%d", p.qty); break;
      case 2:
        info->text.Format(L"%.2f", p.profit);
        SetFgColorByValue(info, p.profit);
        break;
      default: break;
    }
    return true;
  }
  bool SortItem(int column, bool ascending) override {
    sorts.emplace_back(column, ascending);
    auto text = [column](const Position& p) {
      CString t;
      if (column == 0) t = p.code.c_str();
      else if (column == 1) t.Format(L"%d", p.qty);
      else t.Format(L"%.2f", p.profit);
      return t;
    };
    const SORT_TYPE type = column == 0 ? SORT_TYPE_TEXT : SORT_TYPE_NUMBER;
    std::stable_sort(rows.begin(), rows.end(), [&](const Position& a, const Position& b) {
      return ascending ? OnCompareItems(text(a), text(b), type) : OnCompareItems(text(b), text(a), type);
    });
    m_pGrid->Invalidate();
    return true;
  }
};

std::wstring MakeStrip(const std::filesystem::path& file) {
  ATL::CImage image;
  image.Create(48, 16, 32, ATL::CImage::createAlphaChannel);
  for (int x = 0; x < 48; ++x)
    for (int y = 0; y < 16; ++y) {
      auto* p = static_cast<BYTE*>(image.GetPixelAddress(x, y));
      const COLORREF c = kCells[x / 16];
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 255;
    }
  EXPECT_EQ(image.Save(file.wstring().c_str()), S_OK);
  return file.wstring();
}

class TradeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tradelist_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    palette->m_mapImagePaths[L"OwnChoice.Setting"] = MakeStrip(folder / "setting.png");
    g_ClrGridItemBkNormal = kWhite;
    g_ClrGridHoverLineBk_Trade = kHover;
    g_ClrGridSelectedLineBk_Trade = kSelected;
    g_ClrGridHeaderBorderNormal = kHeader;
    g_ClrGridHeaderBkPress = kHeader;
    g_ClrFrameLine = kLine;
    g_ClrGridHeaderSortArrow = RGB(0, 0, 0);
    g_ClrQuoteHighlightTextRed = kRed;
    g_ClrQuoteHighlightTextGreen = kGreen;
    g_ClrQuoteRedPress = kRed;
    g_ClrQuoteGreenPress = kGreen;
    g_ClrPankouDataValueText = kPlain;
  }
  void TearDown() override {
    if (hwnd) DestroyWindow(hwnd);
    duitest::Pump();
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Open(bool hoverHeader) {
    window = std::make_unique<duitest::TestWindow>(
        R"(<Window size="420,220"><VerticalLayout><Positions name="page" ctrlposition="2"/></VerticalLayout></Window>)");
    window->create = [hoverHeader](LPCTSTR cls) -> CControlUI* {
      return std::wstring(cls) == L"Positions" ? new TestPositions(hoverHeader) : nullptr;
    };
    window->onNotify = [this](TNotifyUI& n) {
      if (!page || n.pSender != page->GetGrid()) return;
      std::string note = duitest::Utf8(n.sType);
      if (n.lParam && n.sType.Find(L"grid") == 0 && n.sType != CDuiString(DUI_MSGTYPE_GRIDITEMTOOLTPCLICK)) {
        const auto* rec = reinterpret_cast<const DGridNotify*>(n.lParam);
        note += "(" + std::to_string(rec->code) + "," + std::to_string(rec->row) + "," + std::to_string(rec->col) + ")";
      }
      notes.push_back(note);
    };
    hwnd = window->Open(420, 220);
    ASSERT_TRUE(hwnd);
    page = static_cast<TestPositions*>(window->Find(L"page"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetGrid(), nullptr);
    // The frame's skin-changed message recolours the grid from the skin's values.
    PostMessage(hwnd, DListBase::kSkinChangedMessage, 0, 0);
    duitest::Pump();
  }
  // Window point of a cell's pixel at (dx, dy) from its corner.
  POINT At(int row, int col, int dx, int dy) const {
    RECT rc{};
    page->GetGrid()->GetCellRect(row, col, &rc);
    const RECT pos = page->GetGrid()->GetPos();
    return POINT{pos.left + rc.left + dx, pos.top + rc.top + dy};
  }
  POINT Mid(int row, int col) const {
    RECT rc{};
    page->GetGrid()->GetCellRect(row, col, &rc);
    return At(row, col, (rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2);
  }
  // Whether any pixel of the cell has the colour (text colours).
  bool CellHas(int row, int col, COLORREF color) const {
    return kittest::AreaHas(hwnd, kittest::CellInWindow(page->GetGrid(), row, col), color, 2);
  }

  kittest::KitServices services;
  CComPtr<CARPalette>& palette = services.palette;
  CComPtr<CSysDPI>& dpi = services.dpi;
  std::filesystem::path folder;
  std::unique_ptr<duitest::TestWindow> window;
  HWND hwnd = nullptr;
  TestPositions* page = nullptr;
  std::vector<std::string> notes;
};

TEST_F(TradeListTest, PositionListShowsRowsWithHoverSortAndTheSettingsButton) {
  Open(false);
  DGridCtrl* grid = page->GetGrid();
  EXPECT_EQ(page->GetCtrlPosition(), 2);
  EXPECT_TRUE(grid->GetVirtualMode());
  EXPECT_TRUE(grid->GetListMode());
  // Header in the header colour, rows in the item colour, profits coloured by sign.
  EXPECT_EQ(duitest::Pixel(hwnd, At(0, 0, 3, 3).x, At(0, 0, 3, 3).y), kHeader);
  EXPECT_EQ(duitest::Pixel(hwnd, At(1, 0, 100, 3).x, At(1, 0, 100, 3).y), kWhite);
  EXPECT_TRUE(CellHas(1, 2, kRed));
  EXPECT_TRUE(CellHas(2, 2, kGreen));
  EXPECT_TRUE(CellHas(3, 2, kPlain));
  // Vertical lines between data columns, none at the end of the settings column.
  EXPECT_EQ(duitest::Pixel(hwnd, At(2, 0, 109, 5).x, At(2, 0, 109, 5).y), kLine);
  EXPECT_NE(duitest::Pixel(hwnd, At(2, 3, 59, 5).x, At(2, 3, 59, 5).y), kLine);

  // Hover through posted moves.
  const POINT r3 = Mid(3, 1);
  duitest::MouseMove(hwnd, r3.x, r3.y);
  EXPECT_EQ(grid->GetHoverRow(), 3);
  EXPECT_EQ(duitest::Pixel(hwnd, At(3, 0, 100, 3).x, At(3, 0, 100, 3).y), kHover);
  duitest::SaveScreen(hwnd, "tradelist_position_hover");

  // Header clicks sort through the page: ascending profits put the loss first, then descending the gain.
  const POINT h2 = Mid(0, 2);
  duitest::Click(hwnd, h2.x, h2.y);
  ASSERT_EQ(page->sorts.size(), 1u);
  EXPECT_EQ(page->sorts[0], std::make_pair(2, true));
  duitest::Pump();
  EXPECT_TRUE(CellHas(1, 2, kGreen));
  EXPECT_EQ(page->rows.front().code, L"al2501");
  duitest::Click(hwnd, h2.x, h2.y);
  EXPECT_EQ(page->sorts.back(), std::make_pair(2, false));
  duitest::Pump();
  EXPECT_TRUE(CellHas(1, 2, kRed));
  duitest::SaveScreen(hwnd, "tradelist_position_sorted");

  // The settings picture sits in the last header cell: normal, hover (with its tip), pressed.
  const RECT area = static_cast<DPositionList*>(grid)->GetSettingArea();
  ASSERT_GT(area.right, area.left);
  const RECT pos = grid->GetPos();
  const POINT icon{pos.left + (area.left + area.right) / 2, pos.top + (area.top + area.bottom) / 2};
  EXPECT_EQ(duitest::Pixel(hwnd, icon.x, icon.y), kCells[0]);
  duitest::MouseMove(hwnd, icon.x, icon.y);
  EXPECT_EQ(duitest::Pixel(hwnd, icon.x, icon.y), kCells[1]);
  EXPECT_EQ(grid->GetHoverRow(), -1);
  EXPECT_EQ(window->Pm().GetToolTipText(), CDuiString(L"列表设置"));
  duitest::MouseDown(hwnd, icon.x, icon.y);
  EXPECT_EQ(duitest::Pixel(hwnd, icon.x, icon.y), kCells[2]);
  duitest::MouseUp(hwnd, icon.x, icon.y);
  // Pressed inside and released outside, or the other way round: nothing.
  duitest::MouseDown(hwnd, icon.x, icon.y);
  duitest::MouseUp(hwnd, icon.x, icon.y + 60);
  duitest::MouseDown(hwnd, icon.x, icon.y + 60);
  duitest::MouseUp(hwnd, icon.x, icon.y);
  // A data cell of the last column is not a cell: nothing is selected or told.
  const int selected = grid->GetSelectedRow();
  const POINT last = Mid(2, 3);
  duitest::Click(hwnd, last.x, last.y);
  EXPECT_EQ(grid->GetSelectedRow(), selected);

  // The settings column cannot be dragged, nor can a column be dropped onto it.
  const POINT h3 = At(0, 3, 4, 5), h1 = Mid(0, 1);
  duitest::MouseDown(hwnd, h1.x, h1.y);
  duitest::MouseMove(hwnd, h1.x + 20, h1.y);
  duitest::MouseUp(hwnd, h3.x, h3.y);
  EXPECT_EQ(grid->GetColumnWidth(3), 60);
  EXPECT_EQ(grid->GetColumnWidth(2), 80);  // the quantity column went to the last movable place

  const std::vector<std::string> expected = {"gridiconclick(1136,0,3)", "gridheaderSort(1151,0,1)"};
  std::vector<std::string> grids;
  for (auto& n : notes)
    if (n.find("grid") == 0 && n.find("griditemclick") != 0) grids.push_back(n);
  EXPECT_EQ(grids, expected);
}

TEST_F(TradeListTest, HeaderHoverListShowsNoRowWhileOnTheTipIcon) {
  Open(true);
  auto* grid = static_cast<DHeaderHoverList*>(page->GetGrid());
  grid->AddTipText(L"委托价并非最终成交价，实际成交价请在", false);
  grid->AddTipText(L"成交列表", true);
  ASSERT_EQ(grid->TipSegments().size(), 2u);
  const POINT row = Mid(2, 1);
  duitest::MouseMove(hwnd, row.x, row.y);
  EXPECT_EQ(grid->GetHoverRow(), 2);
  ASSERT_NE(grid->GetCell(0, 1), nullptr);
  EXPECT_TRUE(grid->GetCell(0, 1)->GetState() & GVIS_HOVERTEXT);
  EXPECT_EQ(grid->GetCell(0, 1)->GetTipIconWidth(), 12);
  // On the icon (the tip window is another library's and absent): no row stays hovered.
  RECT rc{};
  grid->GetCellRect(0, 1, &rc);
  const POINT icon{grid->GetPos().left + rc.right - 12, grid->GetPos().top + rc.top + 5};
  duitest::MouseMove(hwnd, icon.x, icon.y);
  EXPECT_EQ(grid->GetHoverRow(), -1);
  duitest::MouseMove(hwnd, row.x, row.y);
  EXPECT_EQ(grid->GetHoverRow(), 2);
  // A header without the mark never shows a tip: its row hover goes the same way as the header's.
  const POINT plain = Mid(0, 2);
  duitest::MouseMove(hwnd, plain.x, plain.y);
  EXPECT_EQ(grid->GetHoverRow(), -1);
  grid->OnToolTipClick();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "griditemtooltpclick");
}

TEST(TradeListRules, ComparisonsAndValueColours) {
  struct Case {
    const wchar_t *a, *b;
    SORT_TYPE type;
    bool less;
  } cases[] = {
      {L"950", L"1,200", SORT_TYPE_NUMBER, true},   {L"1,200", L"950", SORT_TYPE_NUMBER, false},
      {L"9000", L"1.5万", SORT_TYPE(2), true},        {L"3000万", L"2亿", SORT_TYPE(2), true},
      {L"1万亿", L"9999亿", SORT_TYPE(2), false},     {L"abc", L"ABD", SORT_TYPE_TEXT, true},
      {L"abc", L"ABC", SORT_TYPE_TEXT, false},       {L"5", L"5", SORT_TYPE_NUMBER, false},
      {L"2亿", L"2亿", SORT_TYPE(2), false},          {L"1", L"2", SORT_TYPE(7), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DListBase::OnCompareItems(c.a, c.b, c.type), c.less) << duitest::Utf8(c.a) << " " << duitest::Utf8(c.b);

  g_ClrQuoteHighlightTextRed = kRed;
  g_ClrQuoteHighlightTextGreen = kGreen;
  g_ClrQuoteRedPress = RGB(1, 2, 3);
  g_ClrQuoteGreenPress = RGB(4, 5, 6);
  g_ClrPankouDataValueText = kPlain;
  TestPositions page(false);
  EXPECT_EQ(page.GetFgColorByValue(0.00001, false), kPlain);
  EXPECT_EQ(page.GetFgColorByValue(-0.00001, true), kPlain);
  EXPECT_EQ(page.GetFgColorByValue(0.5, false), kRed);
  EXPECT_EQ(page.GetFgColorByValue(0.5, true), RGB(1, 2, 3));
  EXPECT_EQ(page.GetFgColorByValue(-0.5, true), RGB(4, 5, 6));
  // The callbacks without a list do nothing; the skin message is never marked handled.
  EXPECT_EQ(DListBase::GridCallbackDrawItem(nullptr, 0), FALSE);
  EXPECT_FALSE(DListBase::SortGridData(0));
  bool handled = true;
  page.MessageHandler(DListBase::kSkinChangedMessage, 0, 0, handled);
  EXPECT_FALSE(handled);
  page.SetAttribute(L"ctrlposition", L"1");
  page.SetAttribute(L"ctrlposition", L"3");
  page.SetAttribute(L"CtrlPosition", L"2");  // not this attribute: the layout's
  EXPECT_EQ(page.GetCtrlPosition(), 1);
}

TEST_F(TradeListTest, HeaderWidthsPersistUnscaled) {
  dpi->m_nScaleMode = 2;
  dpi->m_nScalePercent = 150;
  const std::filesystem::path ini = folder / "style.ini";
  {
    std::ofstream out(ini);
    out << "[headerColWidth]\n603=x|y,0|72,1|101,,2|64,5|,7,\n-4=1|10,\n";
  }
  TestPositions page(false);
  const CString path(ini.wstring().c_str());
  page.LoadHeaderColWidth(603, path);
  // 72 and 64 scale exactly; 101 x 1.5 truncates to 151; "x|y" gave column 0 first, overwritten.
  EXPECT_EQ(page.ColumnWidths(), (std::map<int, int>{{0, 108}, {1, 151}, {2, 96}}));
  page.LoadHeaderColWidth(-4, path);
  EXPECT_EQ(page.ColumnWidths(), (std::map<int, int>{{1, 15}}));
  page.ColumnWidths() = {{0, 108}, {1, 151}, {2, 96}};
  page.SaveHeaderColWidth(700, path);
  page.SaveHeaderColWidth(0, path);
  page.SaveHeaderColWidth(-4, path);
  wchar_t buffer[200] = {};
  GetPrivateProfileStringW(L"headerColWidth", L"700", L"", buffer, 200, path);
  EXPECT_EQ(std::wstring(buffer), L"0|72,1|100,2|64,");
  GetPrivateProfileStringW(L"headerColWidth", L"-4", L"", buffer, 200, path);
  EXPECT_EQ(std::wstring(buffer), L"1|10,");
  GetPrivateProfileStringW(L"headerColWidth", L"0", L"none", buffer, 200, path);
  EXPECT_EQ(std::wstring(buffer), L"none");

  // Widths the page keeps elsewhere: the same text, no file.
  page.SaveCustomHeaderColWidth(603);
  EXPECT_EQ(page.GetCustomHeaderColWidth(603), CString(L"0|72,1|100,2|64,"));
  page.SetCustomHeaderColWidth(605, L"3|20,");
  EXPECT_EQ(page.ColumnWidths(), (std::map<int, int>{{3, 30}}));
  page.SetCustomHeaderColWidth(605, L"");
  EXPECT_EQ(page.GetCustomHeaderColWidth(605), CString(L"3|20,"));
  page.SaveCustomHeaderColWidth(0);
  EXPECT_EQ(page.GetCustomHeaderColWidth(0), CString());
  EXPECT_EQ(page.GetMainFlagOffsetX(), 98);  // 65 x 150 % rounded
}

}  // namespace
