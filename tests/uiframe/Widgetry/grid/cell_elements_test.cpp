// In-cell elements: the bitmap button row's drawing and hit boxes, the risk tip's text and image,
// and the grid handing a custom-drawn cell's paint and press to its element.
#include "GridCellElements.h"
#include "GridFixture.h"

namespace {

using gridtest::Canvas;
using gridtest::GridRef;

// A solid bitmap of w x h.
void MakeBitmap(CBitmap& bmp, int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  bmp.Attach(pf::gfx::MakeBitmap(image));
}

struct Clicks {
  std::vector<std::pair<int, int>> seen;
  void OnClick(int row, int button) { seen.emplace_back(row, button); }
};

TEST(GridCellElements, ButtonRowHitsAndDraws) {
  CBitmap pause, resume, modify, del, selected;
  MakeBitmap(pause, 10, 10, Qt::red);
  MakeBitmap(resume, 10, 10, Qt::green);
  MakeBitmap(modify, 10, 10, Qt::blue);
  MakeBitmap(selected, 12, 12, Qt::yellow);
  Clicks clicks;
  TGridCombiBtns btns;
  btns.SetPauseBtn(2, &pause, nullptr);
  btns.SetResumeBtn(20, &resume, nullptr);
  btns.SetModifyBtn(40, &modify, nullptr);
  btns.SetDeleteBtn(60, nullptr, &selected);  // no normal bitmap: never drawn normally, never hit
  btns.SetLButtonDown(vex::delegate<void(int, int)>(&clicks, &Clicks::OnClick));
  btns.SetRunning(false);
  const CRect cell(100, 40, 199, 59);  // 20 px high: buttons at y 45..54
  struct Case {
    int x, y;
    int wantButton;  // -1: nothing
  } cases[] = {{125, 50, 0}, {105, 50, -1}, {145, 50, 1}, {145, 58, 1}, {145, 42, -1}, {165, 50, -1}, {131, 50, -1}};
  for (const Case& c : cases) {
    clicks.seen.clear();
    btns.OnLButtonDown(7, cell, CPoint(c.x, c.y));
    if (c.wantButton < 0) {
      EXPECT_TRUE(clicks.seen.empty()) << c.x << "," << c.y;
    } else {
      ASSERT_EQ(clicks.seen.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(clicks.seen[0], std::make_pair(7, c.wantButton));
    }
  }
  Canvas canvas(300, 100);
  btns.DrawItem(nullptr, canvas.dc(), cell, false, 7, 0);
  canvas.Save("grid_cell_buttons");
  EXPECT_EQ(canvas.At(125, 50), RGB(0, 255, 0));  // resume in first place
  EXPECT_EQ(canvas.At(105, 50), RGB(255, 0, 255));
  EXPECT_EQ(canvas.At(145, 45), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(165, 50), RGB(255, 0, 255));
  Canvas sel(300, 100);
  btns.DrawItem(nullptr, sel.dc(), cell, true, 7, 0);
  EXPECT_EQ(sel.At(165, 50), RGB(255, 255, 0));  // the selected-row bitmap at its own size
}

TEST(GridCellElements, GridHandsCustomCellsToTheirElement) {
  struct Recorder : TGridElement {
    std::vector<std::string> seen;
    void DrawItem(CTGridCellBase*, CDC*, CRect rc, bool, int row, int col) override {
      seen.push_back("draw " + std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(rc.left));
    }
    void OnLButtonDown(int row, CRect, CPoint pt) override {
      seen.push_back("down " + std::to_string(row) + " " + std::to_string(pt.x));
    }
    void OnMouseMove(int, CRect, CPoint) override {}
  } element;
  GridRef g(gridtest::MakeStoredGrid(4, 3));
  CTGridCellBase* cell = g->GetCell(2, 1);
  cell->SetSpeState(SPE_CUSTOMDRAW);
  cell->SetGridElement(&element);
  Canvas canvas(300, 200);
  g->OnDraw(canvas.dc());
  g->OnLButtonDown({70, 50});
  EXPECT_EQ(element.seen, (std::vector<std::string>{"draw 2,1 60", "down 2 70"}));

  TGridRiskTip tip;
  int asked = -1;
  struct Tips {
    int* asked;
    CString Get(int row) { return *asked = row, CString(L"risk"); }
  } tips{&asked};
  tip.SetCallBack(vex::delegate<CString(int)>(&tips, &Tips::Get));
  tip.OnMouseMove(3, CRect(0, 40, 120, 59), CPoint(60, 50));
  EXPECT_EQ(asked, 3);
  asked = -1;
  tip.OnMouseMove(3, CRect(0, 40, 120, 59), CPoint(20, 50));  // outside the tip area
  EXPECT_EQ(asked, -1);
}

}  // namespace
