// The trade grid's extended selected row: cells in the upper half, buttons in the lower half, and the
// button clicks reported to the owner.
#include "GridFixture.h"
#include "TradeGridCtrl.h"

namespace {

using gridtest::Canvas;

constexpr COLORREF kGridBk = RGB(30, 30, 30);
constexpr COLORREF kCellBk = RGB(250, 250, 250);
constexpr COLORREF kBtnBk = RGB(0, 90, 200);
constexpr COLORREF kBtnBorder = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class TradeGridTest : public gridtest::HostedGridTest {
 protected:
  CTradeGridCtrl* Make(int width) {
    CTradeGridCtrl* g = MakeGridOf<CTradeGridCtrl>(12, 10, 0, width, 250);
    g->SetGridBkColor(kGridBk);
    g->SetTextBkColor(kCellBk);
    g->SetGridLineColor(RGB(128, 128, 128));
    g->SetRowHeight(3, 25);
    g->ResetScrollBars(1, 1);
    g->CalcVisibleRange();
    std::vector<SelectLineBtnInfo> btns(3);
    for (int i = 0; i < 3; ++i) {
      btns[i].nID = 7 + i;
      btns[i].strText = L"Btn";
      btns[i].crBk = kBtnBk;
      btns[i].crBorder = kBtnBorder;
      btns[i].crText = RGB(255, 255, 255);
    }
    g->SetSelectedLineBtnInfoList(btns);
    return g;
  }
};

TEST_F(TradeGridTest, SelectedRowCarriesButtonsInItsLowerHalf) {
  CTradeGridCtrl* g = Make(600);
  g->SelectRowsOnFocus(3, 0, 0);
  Canvas canvas(600, 250);
  g->OnDraw(canvas.dc());
  canvas.Save("trade_grid_selected_row");
  // Row 3 spans y 60..84 (25 px): cells 60..72, buttons 72..84.
  const auto& btns = g->GetSelectedLineBtnInfoList();
  const RECT want[] = {{522, 72, 600, 84}, {445, 72, 523, 84}, {368, 72, 446, 84}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(btns[i].rcBtn.left, want[i].left) << i;
    EXPECT_EQ(btns[i].rcBtn.top, want[i].top) << i;
    EXPECT_EQ(btns[i].rcBtn.right, want[i].right) << i;
    EXPECT_EQ(btns[i].rcBtn.bottom, want[i].bottom) << i;
  }
  EXPECT_EQ(canvas.At(530, 72), kBtnBorder);  // the frame's top edge
  EXPECT_EQ(canvas.At(530, 78), kBtnBk);
  EXPECT_EQ(canvas.At(599, 78), kBtnBorder);  // its right edge, at the visible rectangle's right
  EXPECT_EQ(canvas.At(10, 50), kCellBk);      // an ordinary row
  EXPECT_EQ(canvas.At(10, 78), kGridBk);      // the selected row shows the grid background
  EXPECT_EQ(canvas.At(0, 70), kRed);          // the red frame's left edge
  // A row scrolled out of view has no frame and no buttons drawn.
  CTradeGridCtrl* h = Make(600);
  h->SelectRowsOnFocus(11, 0, 0);
  h->SetRowHeight(11, 0);
  Canvas empty(600, 250);
  h->OnDraw(empty.dc());
  int red = 0;
  for (int y = 0; y < 250; ++y) red += empty.At(0, y) == kRed;
  EXPECT_EQ(red, 0);
}

TEST_F(TradeGridTest, ButtonClickIsReportedAndLeavesTheSelection) {
  CTradeGridCtrl* g = Make(600);
  g->SelectRowsOnFocus(3, 0, 0);
  Canvas canvas(600, 250);
  g->OnDraw(canvas.dc());
  g->OnLButtonDown({460, 80});  // the second button
  g->OnLButtonUp({460, 80});
  EXPECT_EQ(owner->Joined(), "1142 3 8");
  EXPECT_EQ(g->GetSelectRow(), 3);
  // Hovering a button gives it the hover look on the next paint.
  g->OnMouseMove(530, 80, 0);
  EXPECT_EQ(g->GetSelectedLineBtnInfoList()[0].nHoverState, 1);
  g->OnMouseMove(10, 200, 0);
  EXPECT_EQ(g->GetSelectedLineBtnInfoList()[0].nHoverState, 0);
}

}  // namespace
