// What the grid paints, read back pixel by pixel from an off-screen canvas; every case also leaves
// a picture under screens/.
#include <memory>

#include "GridFixture.h"
#include "SysDPI.h"

namespace {

using gridtest::Canvas;
using gridtest::GridRef;
using gridtest::MakeStoredGrid;

constexpr COLORREF kGridBk = RGB(40, 40, 40);
constexpr COLORREF kCellBk = RGB(250, 250, 250);
constexpr COLORREF kFixedBk = RGB(200, 210, 255);
constexpr COLORREF kLine = RGB(255, 0, 0);
constexpr COLORREF kFixLine = RGB(0, 160, 0);
constexpr COLORREF kFocus = RGB(0, 0, 255);
constexpr COLORREF kHover = RGB(255, 160, 0);
constexpr COLORREF kArrow = RGB(0, 200, 200);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class GridDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    font.CreateFontIndirect(&lf);
    lf.lfHeight = -10;
    arrowFont.CreateFontIndirect(&lf);
  }

  // 8 rows (1 header) x 4 columns of 60 x 20 in 300 x 200, coloured apart.
  CTGridCtrl* Make(int fixedCols = 0) {
    CTGridCtrl* g = MakeStoredGrid(8, 4, fixedCols);
    g->SetGridBkColor(kGridBk);
    g->SetTextBkColor(kCellBk);
    g->SetTextColor(kText);
    g->SetFixedBkColor(kFixedBk);
    g->SetFixedTextColor(kText);
    g->SetGridLineColor(kLine);
    g->SetFixLineClr(kFixLine);
    g->SetFocusLineColor(kFocus);
    g->SetHoverLineColor(kHover);
    g->SetArrowColor(kArrow);
    g->SetStaticFont(&font, &arrowFont);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 4; ++c) {
        _GV_ITEM item;
        item.row = r, item.col = c, item.mask = 0;
        item.nSpeState = 0, item.nSpeIndex = 0, item.pFont = &font;
        g->SetItem(&item);
      }
    return g;
  }

  // Pixels of a colour inside a rectangle (exclusive right and bottom).
  static int Count(Canvas& canvas, RECT rc, COLORREF colour) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += canvas.At(x, y) == colour;
    return n;
  }
  // Pixels near the arrow colour (the glyph is antialiased).
  static int CountCyan(Canvas& canvas, RECT rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const COLORREF c = canvas.At(x, y);
        n += GetRValue(c) < 140 && GetGValue(c) > 180 && GetBValue(c) > 180;
      }
    return n;
  }
  static int CountNot(Canvas& canvas, RECT rc, COLORREF colour) {
    return (rc.right - rc.left) * (rc.bottom - rc.top) - Count(canvas, rc, colour);
  }

  CFont font, arrowFont;
};

TEST_F(GridDrawTest, FillsAndGridLineModes) {
  struct Case {
    int lines;
    bool vertical;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    GridRef g(Make(1));
    g->SetGridLines(c.lines);
    Canvas canvas(300, 200);
    g->OnDraw(canvas.dc());
    canvas.Save("grid_lines_" + std::to_string(c.lines));
    EXPECT_EQ(canvas.At(130, 5), kFixedBk) << "header fill";
    EXPECT_EQ(canvas.At(30, 45), kFixedBk) << "fixed column fill";
    EXPECT_EQ(canvas.At(100, 45), kCellBk) << "data fill";
    EXPECT_EQ(canvas.At(260, 50), kCellBk) << "the last column stretches to the right edge";
    EXPECT_EQ(canvas.At(100, 180), kGridBk) << "below the rows";
    // Vertical data lines at each column's last pixel (x = 119), below the header.
    EXPECT_EQ(canvas.At(119, 45), c.vertical ? kLine : kCellBk) << "mode " << c.lines;
    // Row bottoms of the data rows run across whatever the mode (row 2 ends at y = 59).
    EXPECT_EQ(canvas.At(100, 59), kLine) << "mode " << c.lines;
    // Fixed cells frame themselves in the fixed line colour except in modes 0 and 1.
    EXPECT_EQ(canvas.At(59, 45), c.lines >= 2 ? kFixLine : kFixedBk) << "mode " << c.lines;
    // Texts set with SetItemText are drawn.
    EXPECT_GT(Count(canvas, {62, 41, 118, 58}, kText) + CountNot(canvas, {62, 41, 118, 58}, kCellBk), 0);
  }
}

TEST_F(GridDrawTest, TextOfACellNeverSetThroughSetItemIsDrawn) {
  GridRef g(MakeStoredGrid(3, 2));
  g->SetTextBkColor(kCellBk);
  g->SetTextColor(kText);
  g->SetGridBkColor(kGridBk);
  // Only the text and the font: the special state stays as construction left it.
  ASSERT_EQ(g->GetCell(1, 0)->GetSpeState(), -1);
  g->GetCell(1, 0)->SetFontN(&font);
  g->SetItemText(1, 0, L"WWW");
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_unset_special_state");
  EXPECT_GT(CountNot(canvas, {0, 20, 58, 38}, kCellBk), 10);
}

TEST_F(GridDrawTest, HoverAndSelectionLines) {
  GridRef g(Make());
  g->SetFocusLineType(2);
  g->HoverRows({3, 1}, FALSE);
  g->SelectRowsOnFocus(5, 0, 0);
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_hover_line");
  // Row 3 ends at y = 79, row 5 at y = 119; the lines run across the visible columns.
  EXPECT_EQ(canvas.At(10, 79), kHover);
  EXPECT_EQ(canvas.At(230, 79), kHover);
  EXPECT_EQ(canvas.At(10, 119), kFocus);
  EXPECT_EQ(canvas.At(10, 99), kLine);
  EXPECT_EQ(canvas.At(10, 70), kCellBk);

  // Focus line type 1 fills the whole highlighted row; the selection wins over the hover.
  GridRef h(Make());
  h->SetFocusLineType(1);
  h->HoverRows({3, 1}, FALSE);
  h->SelectRowsOnFocus(3, 0, 0);
  Canvas second(300, 200);
  h->OnDraw(second.dc());
  second.Save("grid_focus_type_1");
  EXPECT_EQ(second.At(10, 70), kFocus);
  EXPECT_EQ(second.At(290, 70), kFocus);  // the last column stretches to the right edge
}

TEST_F(GridDrawTest, SortArrowSitsAtTheRightOfARightAlignedHeader) {
  GridRef g(Make());
  for (int c = 0; c < 4; ++c) g->SetItemFormat(0, c, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  g->SetItemText(0, 2, L"Px");
  g->SortItems(2, FALSE);
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_sort_arrow_right");
  // Column 2 spans x 120..179; the arrow box is the last 10 px before the right margin.
  EXPECT_GT(CountCyan(canvas, {169, 0, 181, 19}), 3);
  EXPECT_EQ(CountCyan(canvas, {120, 0, 168, 19}), 0);
  // Text ends left of the arrow.
  EXPECT_GT(Count(canvas, {140, 0, 170, 19}, kText), 3);
  // Column 0 as the sort column never shows an arrow.
  GridRef h(Make());
  h->SortItems(0, TRUE);
  Canvas second(300, 200);
  h->OnDraw(second.dc());
  EXPECT_EQ(CountCyan(second, {0, 0, 60, 19}), 0);
}

TEST_F(GridDrawTest, NothingOutsideAPartialClip) {
  GridRef g(Make(1));
  g->SetFocusLineType(2);
  g->HoverRows({2, 1}, FALSE);
  Canvas canvas(300, 200);
  const RECT clip{70, 30, 150, 90};
  canvas.dc()->IntersectClipRect(&clip);
  int finished = 0;
  g->SetCallbackFunc(nullptr, reinterpret_cast<LPARAM>(&finished));
  g->SetFinishCallbackFunc([](LPARAM p) { return ++*reinterpret_cast<int*>(p); });
  g->OnDraw(canvas.dc());
  canvas.Save("grid_partial_clip");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(CountNot(canvas, {0, 0, 300, 30}, kMagenta), 0);
  EXPECT_EQ(CountNot(canvas, {0, 90, 300, 200}, kMagenta), 0);
  EXPECT_EQ(CountNot(canvas, {0, 30, 70, 90}, kMagenta), 0);
  EXPECT_EQ(CountNot(canvas, {150, 30, 300, 90}, kMagenta), 0);
  EXPECT_EQ(Count(canvas, clip, kMagenta), 0);

  // An empty clip draws nothing and calls nobody.
  Canvas empty(300, 200);
  const RECT none{10, 10, 10, 10};
  empty.dc()->IntersectClipRect(&none);
  g->OnDraw(empty.dc());
  EXPECT_EQ(finished, 1);
}

TEST_F(GridDrawTest, DoubleBufferedPaintStaysInsideATwoPieceRegion) {
  GridRef g(Make());
  Canvas canvas(300, 200);
  CRgn region, second;
  region.CreateRectRgn(60, 20, 120, 40);  // cell (1, 1)
  second.CreateRectRgn(180, 100, 240, 120);  // cell (5, 3)
  region.CombineRgn(&region, &second, RGN_OR);
  canvas.dc()->SelectClipRgn(&region);
  g->PaintOn(canvas.dc());
  canvas.Save("grid_two_piece_region");
  EXPECT_EQ(canvas.At(90, 30), kCellBk);
  EXPECT_EQ(canvas.At(200, 110), kCellBk);
  EXPECT_EQ(canvas.At(150, 70), kMagenta);  // inside the clip box, outside the region
  EXPECT_EQ(canvas.At(10, 10), kMagenta);
  EXPECT_EQ(CountNot(canvas, {120, 20, 180, 100}, kMagenta), 0);
}

TEST_F(GridDrawTest, InGridButtonsAtTheRightEdgeAndPaintingKeepsTheMouseMode) {
  CComPtr<CGlobalEnv> env = wtest::Environment();
  ASSERT_TRUE(env);
  CComPtr<IUnknown> savedDpi = env->m_pSysDPI;
  auto* dpi = new CSysDPI;  // mode 0: unscaled images
  env->m_pSysDPI = dpi;
  Gdiplus::Bitmap button(12, 12);
  Gdiplus::Bitmap hover(12, 12);
  {
    Gdiplus::Graphics(&button).Clear(Gdiplus::Color(255, 0, 128, 0));
    Gdiplus::Graphics(&hover).Clear(Gdiplus::Color(255, 128, 0, 128));
  }
  GridRef g(Make());
  for (int r = 1; r < 8; ++r) {
    CTGridCellBase* cell = g->GetCell(r, 3);
    cell->SetSpeState(SPE_IMAGE_RIGHT_BUTTON);
    cell->SetImage(&button);
    cell->SetImageHover(&hover);
    cell->SetImageHaveMouseStatus(1);
    cell->SetGapRight(4);
  }
  // The pointer rests on row 2's button.
  g->OnMouseMove(230, 50, 0);
  ASSERT_EQ(g->GetMouseMode(), 11);
  g->SetMouseMode(0);
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_in_cell_buttons");
  EXPECT_EQ(g->GetMouseMode(), 0);
  // Column 3 spans x 180..239: the 12-px button ends 4 px before the last pixel (x 223..234), centred
  // in the row (row 1: y 20..38 -> image rows 24..35 by the one-pixel drop).
  const COLORREF green = RGB(0, 128, 0), purple = RGB(128, 0, 128);
  EXPECT_EQ(canvas.At(224, 30), green);
  EXPECT_EQ(canvas.At(234, 30), green);
  EXPECT_EQ(canvas.At(222, 30), kCellBk);
  EXPECT_EQ(canvas.At(236, 30), kCellBk);
  EXPECT_EQ(canvas.At(228, 50), purple);  // the hovered one
  EXPECT_EQ(Count(canvas, {180, 20, 240, 39}, green), 12 * 12);
  env->m_pSysDPI = savedDpi;
}

TEST_F(GridDrawTest, CombinedHeaderCellsAndGroupCaptions) {
  GridRef g(Make());
  g->SetFixedRowCount(2);
  std::vector<THeadHideInfo> list(8 * 4);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 4; ++c) list[r * 4 + c].row = r, list[r * 4 + c].col = c;
  g->SetHideList(list, 2);
  g->SetFixedCellCombine(0, 1, 0, 1, L"Group", L"");
  g->SetFixedCellCombine(1, 1, 5, 0, L"Far", L"");  // its far corner lies in the data area: refused
  EXPECT_TRUE(g->CheckCellIsFix(0, 1));
  EXPECT_TRUE(g->CheckCellIsFix(0, 2));
  EXPECT_FALSE(g->CheckCellIsFix(1, 1));
  EXPECT_FALSE(g->CheckCellIsFix(0, 0));
  for (int c = 0; c < 4; ++c) g->SetItemText(0, c, c == 1 ? L"Group" : L"");
  g->SetSortColumn(1);
  std::map<int, CString> groups{{1, CString(L"Caption")}};
  g->SetGroupInfo(groups);
  EXPECT_TRUE(g->IsRowInGroupInfo(3));
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  canvas.Save("grid_combined_header");
  // "Group" is centred over columns 1 and 2 (x 60..179), on the grid background: text on both sides of
  // x = 120 and none near the columns' outer edges.
  EXPECT_GT(CountNot(canvas, {95, 1, 120, 17}, kGridBk), 0);
  EXPECT_GT(CountNot(canvas, {120, 1, 145, 17}, kGridBk), 0);
  EXPECT_EQ(CountNot(canvas, {62, 1, 90, 17}, kGridBk), 0);
  EXPECT_EQ(CountNot(canvas, {150, 1, 178, 17}, kGridBk), 0);
  EXPECT_EQ(CountCyan(canvas, {60, 0, 180, 19}), 0);  // a combined cell never shows the sort arrow
  // Row 3 (y 60..79) shows only its caption from x = 10: no cell text at the left edge.
  EXPECT_GT(CountNot(canvas, {10, 61, 80, 78}, kGridBk), 0);
  EXPECT_EQ(Count(canvas, {0, 61, 9, 78}, kText), 0);
}

}  // namespace
