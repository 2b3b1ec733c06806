// Scroll bar elements: thumb geometry, drawing (PNG), auto-repeat on the manual clock, drag and paging.
#include "HScrollbar.h"
#include "SkinFixture.h"
#include "VScrollbar.h"

namespace {

constexpr COLORREF kArrow = RGB(200, 0, 0), kTrack = RGB(230, 230, 230), kThumb = RGB(0, 0, 200),
                   kFlatBk = RGB(240, 240, 240), kFlatThumb = RGB(90, 90, 90);

class ScrollTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // Style 0: three-cell strips 12 pixels a cell.
    const std::pair<const wchar_t*, std::vector<COLORREF>> bitmaps[] = {
        {L"scroll_bar.UpArrow", {kArrow, kArrow, kArrow}},    {L"scroll_bar.DownArrow", {kArrow, kArrow, kArrow}},
        {L"scroll_bar.LeftArrow", {kArrow, kArrow, kArrow}},  {L"scroll_bar.RightArrow", {kArrow, kArrow, kArrow}},
        {L"scroll_bar.VSPAN", {kTrack}},                      {L"scroll_bar.HSPAN", {kTrack}},
        {L"scroll_bar.VThumb1", {kThumb, kThumb, kThumb}},    {L"scroll_bar.VThumb2", {kThumb, kThumb, kThumb}},
        {L"scroll_bar.HThumb1", {kThumb}},                    {L"scroll_bar.HThumb2", {kThumb}},
    };
    for (const auto& [key, cells] : bitmaps) {
      const std::wstring name(key);
      const bool thumbTop = name.find(L"VThumb1") != std::wstring::npos;
      colors->m_mapBitmaps[key] = skintest::MakeStrip(folder / (std::string(name.begin(), name.end()) + ".bmp"), cells,
                                                      12, thumbTop ? 4 : 12);
    }
    images->m_mapColors[L"ScrollBar.Bk"] = 0xFFF0F0F0;
    images->m_mapColors[L"ScrollBar.Thumb.Bk.Normal"] = 0xFF5A5A5A;
    images->m_mapColors[L"ScrollBar.Thumb.Bk.Hover"] = 0xFF000000;
    parent = MakeParent();
  }

  // A bar of 12 x 224 at (100, 8): track 200 between two 12-pixel arrows.
  CVScrollbar* MakeV(int style, int rows, int page, int height = 224) {
    auto* bar = Make(new CVScrollbar, L"list_VScrollBar", {100, 8, 112, 8 + height}, parent);
    bar->InitVScrollBar(style);
    bar->SetRowNumber(rows);
    bar->SetPageSize(page);
    bar->UpdateThumbPos(0);
    return bar;
  }
  std::vector<LPARAM> Rows() {
    uitest::Pump();
    return parent->Values(CVScrollbar::kNotifyMessage);
  }
  skintest::Parent* parent = nullptr;
};

TEST_F(ScrollTest, ThumbLengthAndPlace) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  EXPECT_EQ(bar->GetArrowHeight(), 12);
  EXPECT_EQ(bar->GetThumbLength(), 20);
  const struct {
    int row, top, accepted;
  } cases[] = {{45, 12 + 90, 1}, {90, 224 - 20 - 12, 1}, {0, 12, 1}, {-1, 12, 0}, {101, 12, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(bar->UpdateThumbPos(c.row), c.accepted) << c.row;
    EXPECT_EQ(bar->GetThumbTop(), c.top) << c.row;
  }
  // A thumb shorter than the thumb-top picture is drawn at that height.
  bar->SetRowNumber(1000);
  bar->SetPageSize(1);
  EXPECT_EQ(bar->GetThumbLength(), 4);
}

TEST_F(ScrollTest, DrawsSkinAndNoThumbWhenThePageHoldsAllRows) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  bar->UpdateThumbPos(45);
  Paint(bar);
  Save("vscroll_style0_row45");
  EXPECT_EQ(Pixel(106, 8 + 5), kArrow);
  EXPECT_EQ(Pixel(106, 8 + 60), kTrack);
  EXPECT_EQ(Pixel(106, 8 + 102 + 10), kThumb);
  EXPECT_EQ(Pixel(106, 8 + 224 - 5), kArrow);

  bar->SetRowNumber(5);  // the page holds every row
  bar->UpdateThumbPos(0);
  Paint(bar);
  Save("vscroll_style0_no_thumb");
  for (int y = 8 + 12; y < 8 + 212; y += 7) ASSERT_EQ(Pixel(106, y), kTrack) << y;
}

TEST_F(ScrollTest, FlatStyleDrawsColoursWithoutBitmaps) {
  CVScrollbar* bar = MakeV(1, 100, 50, 120);
  Paint(bar);
  Save("vscroll_flat");
  EXPECT_EQ(Pixel(100 + 6, 8 + 10), kFlatThumb);
  EXPECT_EQ(Pixel(100 + 6, 8 + 110), kFlatBk);
}

TEST_F(ScrollTest, HeldDownArrowRepeatsOnTheManualClock) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  const ULONGLONG pressed = clock.NowMs();
  bar->OnLButtonDown({5, 224 - 5});
  Run(240);
  EXPECT_TRUE(Rows().empty());  // the delay
  Run(110);                      // 250 ms hand over to timer 1, steps at 300 and 350
  std::vector<LPARAM> rows = Rows();
  ASSERT_EQ(rows, (std::vector<LPARAM>{1, 2}));
  EXPECT_EQ(parent->seen[0].at - pressed, 300u);
  EXPECT_EQ(parent->seen[1].at - pressed, 350u);
  // Off the arrow the steps pause; back on it they resume.
  bar->OnMouseMove(5, 100, 0);
  Run(200);
  EXPECT_EQ(Rows().size(), 2u);
  bar->OnMouseMove(5, 224 - 5, 0);
  Run(100);
  EXPECT_EQ(Rows().size(), 4u);
  // The release over the arrow adds the last step; then nothing more.
  bar->OnLButtonUp({5, 224 - 5});
  Run(200);
  rows = Rows();
  EXPECT_EQ(rows, (std::vector<LPARAM>{1, 2, 3, 4, 5}));
  EXPECT_EQ(bar->GetCurrentPosition(), 5);
  EXPECT_TRUE(bar->GetTimers().empty());
}

TEST_F(ScrollTest, QuickClickStepsOnceOnRelease) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  bar->OnLButtonDown({5, 224 - 5});
  Run(100);
  bar->OnLButtonUp({5, 224 - 5});
  Run(400);
  EXPECT_EQ(Rows(), (std::vector<LPARAM>{1}));
  // A click on the up arrow at row 1 goes to 0; at row 0 it sends nothing.
  for (int i = 0; i < 2; ++i) {
    bar->OnLButtonDown({5, 5});
    bar->OnLButtonUp({5, 5});
  }
  EXPECT_EQ(Rows(), (std::vector<LPARAM>{1, 0}));
}

TEST_F(ScrollTest, HeldPageDownStopsWhenTheThumbPassesThePoint) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  bar->OnLButtonDown({5, 90});  // below the thumb (12..32)
  Run(1000);
  bar->OnLButtonUp({5, 90});
  const std::vector<LPARAM> rows = Rows();
  ASSERT_FALSE(rows.empty());
  // Row 30 puts the thumb at 72..92, over the point: paging stops there.
  EXPECT_EQ(rows, (std::vector<LPARAM>{10, 20, 30}));
  EXPECT_EQ(bar->GetCurrentPosition(), 30);
}

TEST_F(ScrollTest, DragToTheBottomReportsTheLastPage) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  bar->OnLButtonDown({5, 20});
  bar->OnMouseMove(5, 150, 0);
  bar->OnMouseMove(5, 400, 0);  // clamped to the track
  bar->OnLButtonUp({5, 400});
  const std::vector<LPARAM> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (142 - 12) * 100 / 200);  // the thumb moved 130 pixels from 12
  EXPECT_EQ(rows[1], 90);
  EXPECT_EQ(bar->GetThumbTop(), 224 - 20 - 12);
  // While captured the moves went on to the parent as 512 in its coordinates.
  const std::vector<LPARAM> moves = parent->Values(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0], (150 + 8) * 65536 + (5 + 100));
}

TEST_F(ScrollTest, EmptyTrackDividesNothing) {
  CVScrollbar* bar = MakeV(0, 100, 10, 24);  // the arrows take all the height
  EXPECT_EQ(bar->UpdateThumbPos(50), 1);
  bar->OnLButtonDown({5, 12});
  bar->OnMouseMove(5, 13, 0);
  bar->OnLButtonUp({5, 13});
  Paint(bar);
  SUCCEED();
}

TEST_F(ScrollTest, ReleasedBarLeavesNoTimerWithTheHost) {
  CVScrollbar* bar = MakeV(0, 100, 10);
  bar->OnLButtonDown({5, 224 - 5});
  ASSERT_FALSE(bar->GetTimers().empty());
  ASSERT_EQ(host.timerUsers, 1);
  bar->ReleaseObject();
  const auto& route = host.routes[WM_TIMER];
  EXPECT_EQ(std::find(route.begin(), route.end(), bar), route.end());
  EXPECT_EQ(host.timerUsers, 0);
  Run(500);
  EXPECT_TRUE(Rows().empty());
}

class HScrollTest : public ScrollTest {
 protected:
  CHScrollbar* MakeH(int style, int columns, int page) {
    auto* bar = Make(new CHScrollbar, L"grid_GridCtrl_HScroll", {20, 200, 220, 212}, parent);
    bar->InitHScrollBar(style);
    bar->SetColumnNumber(columns);
    bar->SetPageSize(page);
    bar->UpdateThumbPos(0, true);
    return bar;
  }
};

TEST_F(HScrollTest, ThumbLengthPlaceAndDrawing) {
  CHScrollbar* bar = MakeH(0, 23, 16);
  EXPECT_EQ(bar->GetArrowWidth(), 12);
  EXPECT_EQ(bar->GetThumbLength(), 122);
  EXPECT_EQ(bar->UpdateThumbPos(22, true), 1);
  EXPECT_EQ(bar->GetThumbX(), 200 - 122 - 12);
  EXPECT_EQ(bar->UpdateThumbPos(24, true), 0);
  Paint(bar);
  Save("hscroll_style0_col22");
  EXPECT_EQ(Pixel(20 + 5, 205), kArrow);
  EXPECT_EQ(Pixel(20 + 30, 205), kTrack);
  // The cap and middle hold three cells stacked, a third of their height each.
  EXPECT_EQ(Pixel(20 + 66 + 60, 202), kThumb);
  EXPECT_EQ(Pixel(20 + 66 + 60, 206), kTrack);
}

TEST_F(HScrollTest, HeldRightArrowStepsUntilTheLastPage) {
  CHScrollbar* bar = MakeH(0, 23, 16);
  const ULONGLONG pressed = clock.NowMs();
  bar->OnLButtonDown({195, 5});
  Run(1000);
  uitest::Pump();
  const std::vector<LPARAM> columns = parent->Values(CHScrollbar::kNotifyMessage);
  ASSERT_EQ(columns, (std::vector<LPARAM>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(parent->seen.front().at - pressed, 300u);
  bar->OnLButtonUp({195, 5});  // still below columns - 1: one more
  uitest::Pump();
  EXPECT_EQ(parent->Values(CHScrollbar::kNotifyMessage).back(), 8);
}

TEST_F(HScrollTest, FlatStyleDrawsWithoutBitmaps) {
  CHScrollbar* bar = MakeH(1, 40, 10);
  Paint(bar);
  Save("hscroll_flat");
  EXPECT_EQ(Pixel(20 + 10, 200 + 6), kFlatThumb);
  EXPECT_EQ(Pixel(20 + 150, 200 + 6), kFlatBk);
}

}  // namespace
