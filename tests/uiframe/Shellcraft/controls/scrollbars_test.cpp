#include <algorithm>

#include "ControlPage.h"
#include "ScrollBars.h"
#include "SkinPalette.h"

namespace {

constexpr COLORREF kUp[3] = {RGB(200, 0, 0), RGB(220, 100, 100), RGB(120, 0, 0)};
constexpr COLORREF kDown[3] = {RGB(0, 0, 200), RGB(100, 100, 220), RGB(0, 0, 120)};
constexpr COLORREF kSpan = RGB(90, 90, 90);
constexpr COLORREF kCap[3] = {RGB(0, 150, 0), RGB(0, 200, 0), RGB(0, 100, 0)};
constexpr COLORREF kBody[3] = {RGB(0, 160, 0), RGB(0, 210, 0), RGB(0, 110, 0)};
constexpr COLORREF kGrip = RGB(230, 230, 0);

class ScrollBars : public ctest::ControlPage {
 protected:
  void SetUp() override {
    ControlPage::SetUp();
    // Vertical, skin 0: three states side by side.
    skin.AddStates(L"scroll_bar.UpArrow", 12, 12, kUp[0], kUp[1], kUp[2]);
    skin.AddStates(L"scroll_bar.DownArrow", 12, 12, kDown[0], kDown[1], kDown[2]);
    skin.AddSolid(L"scroll_bar.VSPAN", 12, 4, kSpan);
    skin.AddStates(L"scroll_bar.VThumb1", 12, 4, kCap[0], kCap[1], kCap[2]);
    skin.AddStates(L"scroll_bar.VThumb2", 12, 2, kBody[0], kBody[1], kBody[2]);
    skin.AddSolid(L"scroll_bar.bot", 36, 6, kGrip);
    // Horizontal, skin 0: arrows side by side, thumb parts stacked.
    skin.AddStates(L"scroll_bar.LeftArrow", 12, 12, kUp[0], kUp[1], kUp[2]);
    skin.AddStates(L"scroll_bar.RightArrow", 12, 12, kDown[0], kDown[1], kDown[2]);
    skin.AddSolid(L"scroll_bar.HSPAN", 4, 12, kSpan);
    skin.Add(L"scroll_bar.HThumb1", 4, 36, [](int, int y) { return kCap[y / 12]; });
    skin.Add(L"scroll_bar.HThumb2", 1, 36, [](int, int y) { return kBody[y / 12]; });
    skin.AddSolid(L"scroll_bar.HBot", 36, 6, kGrip);
    wtest::Environment()->m_pPalette = skin.palette.p;
  }
  void TearDown() override {
    ControlPage::TearDown();
    wtest::Environment()->m_pPalette = nullptr;
  }
  CVerticalScrollbar* Vertical(int height = 200) {
    auto* bar = Make<CVerticalScrollbar>(L"vbar", {200, 0, 212, height}, panel);
    bar->InitVScrollBar(0);
    bar->SetRowNumber(100);
    bar->SetPageSize(20);
    return bar;
  }
  CHorizontalScrollbar* Horizontal() {
    auto* bar = Make<CHorizontalScrollbar>(L"hbar", {0, 170, 100, 182}, panel);
    bar->InitHScrollBar(0);
    bar->SetColumnNumber(23);
    bar->SetPageSize(16);
    return bar;
  }
  std::vector<LPARAM> Posted(UINT m) {
    uitest::Pump();
    return panel->Values(m);
  }

  wtest::SkinPalette skin;
};

TEST_F(ScrollBars, HorizontalThumbFollowsThePosition) {
  CHorizontalScrollbar* bar = Horizontal();
  EXPECT_EQ(bar->GetThumbLength(), 76 * 16 / 23);
  EXPECT_EQ(bar->GetHeight(), 12) << "the skin's arrow height";
  struct Case {
    int position, result, offset;
  };
  const Case cases[] = {
      {0, 1, 12}, {5, 1, 12 + static_cast<int>(76.0 / 23 * 5)}, {10, 1, 100 - 52 - 12},  // held by the arrow
      {22, 1, 100 - 52 - 12}, {-1, 0, 100 - 52 - 12},
      {24, 0, 100 - 52 - 12}, {23, 1, 100 - 52 - 12},  // past the end: held between the arrows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar->UpdateThumbPos(c.position), c.result) << c.position;
    EXPECT_EQ(bar->GetThumbOffset(), c.offset) << c.position;
  }
  bar->SetColumnNumber(0);
  EXPECT_EQ(bar->UpdateThumbPos(0), 0) << "no count";
}

TEST_F(ScrollBars, VerticalThumbFollowsThePosition) {
  CVerticalScrollbar* bar = Vertical();
  EXPECT_EQ(bar->GetThumbLength(), 176 * 20 / 100);
  EXPECT_EQ(bar->GetWidth(), 12);
  struct Case {
    int position, offset;
  };
  const Case cases[] = {{0, 12}, {50, 12 + 50 * 176 / 100}, {79, 12 + 79 * 176 / 100}, {80, 200 - 35 - 12},
                        {100, 200 - 35 - 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(bar->UpdateThumbPos(c.position), 1);
    EXPECT_EQ(bar->GetThumbOffset(), c.offset) << c.position;
  }
  bar->SetPageSize(200);
  EXPECT_EQ(bar->GetThumbLength(), 4) << "a page over the count: the first thumb bitmap's height";
}

TEST_F(ScrollBars, HorizontalArrowStepsAndRepeatsUpToTheLastPage) {
  CHorizontalScrollbar* bar = Horizontal();
  bar->UpdateThumbPos(21);
  Mouse(WM_LBUTTONDOWN, 95, 176);
  Mouse(WM_LBUTTONUP, 95, 176);
  EXPECT_EQ(Posted(1345), std::vector<LPARAM>{22});
  EXPECT_EQ(panel->notes.back().wParam, 2u);
  EXPECT_EQ(bar->GetCurrentPosition(), 22);

  panel->notes.clear();
  bar->UpdateThumbPos(0);
  Mouse(WM_LBUTTONDOWN, 95, 176);
  Run(2000);
  EXPECT_EQ(Posted(1345), (std::vector<LPARAM>{1, 2, 3, 4, 5, 6, 7})) << "repeats stop at count - page";
  Mouse(WM_LBUTTONUP, 95, 176);
  EXPECT_EQ(Posted(1345).back(), 8) << "the release still steps while below count - 1";
}

TEST_F(ScrollBars, VerticalHeldArrowRepeatsOnTheElementTimer) {
  Vertical();
  Mouse(WM_LBUTTONDOWN, 205, 195);
  Run(1000);
  const std::vector<LPARAM> held = Posted(1344);
  // Element timers ride the 100 ms window timer: the 50 ms repeat steps once a tick after the delay.
  EXPECT_GE(held.size(), 6u);
  EXPECT_LE(held.size(), 8u);
  for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i], static_cast<LPARAM>(i + 1));
  Mouse(WM_LBUTTONUP, 205, 195);
  EXPECT_EQ(Posted(1344).size(), held.size() + 1) << "one more at release over the arrow";
  EXPECT_EQ(panel->notes.back().wParam, 1u);

  panel->notes.clear();
  Mouse(WM_LBUTTONDOWN, 205, 195);
  Run(500);
  Mouse(WM_MOUSEMOVE, 205, 100);
  const size_t before = Posted(1344).size();
  Run(500);
  EXPECT_EQ(Posted(1344).size(), before) << "paused while the pointer is off the arrow";
  Mouse(WM_LBUTTONUP, 205, 100);
  EXPECT_EQ(Posted(1344).size(), before) << "released elsewhere: nothing";
}

TEST_F(ScrollBars, DraggingTheThumbNeverPassesTheLastPage) {
  CVerticalScrollbar* bar = Vertical();
  Mouse(WM_LBUTTONDOWN, 205, 20);
  Mouse(WM_MOUSEMOVE, 205, 60);
  ASSERT_FALSE(Posted(1344).empty());
  EXPECT_EQ(Posted(1344).back(), (12 + 40 - 12) * 100 / 176);
  Mouse(WM_MOUSEMOVE, 205, 190);
  Mouse(WM_MOUSEMOVE, 205, 400);
  const std::vector<LPARAM> all = Posted(1344);
  EXPECT_EQ(all.back(), 80);
  EXPECT_EQ(*std::max_element(all.begin(), all.end()), 80);
  // Mouse moves of a pressed bar are forwarded to the parent in its coordinates.
  const std::vector<LPARAM> moves = Posted(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.front(), MAKELPARAM(205, 60));
  Mouse(WM_LBUTTONUP, 205, 400);
  EXPECT_EQ(bar->GetThumbOffset(), 200 - 12 - 35);
  panel->notes.clear();
  Mouse(WM_MOUSEMOVE, 205, 100);
  EXPECT_TRUE(Posted(WM_MOUSEMOVE).empty()) << "released: no more forwarding";
}

TEST_F(ScrollBars, ShortBarsDragWithoutDividingByZero) {
  CVerticalScrollbar* v = Vertical(24);  // no track at all
  Mouse(WM_LBUTTONDOWN, 205, 12);
  Mouse(WM_MOUSEMOVE, 205, 30);
  Mouse(WM_LBUTTONUP, 205, 30);
  EXPECT_GE(v->GetThumbOffset(), 0);
  auto* h = Make<CHorizontalScrollbar>(L"short", {0, 100, 24, 112}, panel);
  h->InitHScrollBar(0);
  h->SetColumnNumber(23);
  h->SetPageSize(16);
  Mouse(WM_LBUTTONDOWN, 12, 105);
  Mouse(WM_MOUSEMOVE, 40, 105);
  Mouse(WM_LBUTTONUP, 40, 105);
  SUCCEED() << "UBSan reports any division by zero";
}

TEST_F(ScrollBars, OnlyTheVerticalBarChecksThatItIsActive) {
  CVerticalScrollbar* v = Vertical();
  CHorizontalScrollbar* h = Horizontal();
  panel->Show(FALSE, TRUE);
  EXPECT_EQ(v->OnLButtonDown({5, 195}), 1);
  EXPECT_EQ(wnd->GetCaptureObject(), nullptr) << "the hidden vertical bar ignores the press";
  EXPECT_EQ(h->OnLButtonDown({95, 5}), 1);
  EXPECT_EQ(wnd->GetCaptureObject(), h);
  h->OnLButtonUp({95, 5});
}

TEST_F(ScrollBars, BarsDrawTheirSkinByState) {
  CVerticalScrollbar* v = Vertical();
  CHorizontalScrollbar* h = Horizontal();
  v->UpdateThumbPos(50);
  h->UpdateThumbPos(5);
  Paint();
  const int top = v->GetThumbOffset();
  struct Case {
    int x, y;
    COLORREF want;
  };
  const Case still[] = {
      {205, 5, kUp[0]},        {205, 195, kDown[0]},        {205, 12 + 3, kSpan},
      {205, top + 1, kCap[0]}, {205, top + 6, kBody[0]},    {205, top + 35 / 2, kGrip},
      {5, 176, kUp[0]},        {95, 176, kDown[0]},         {h->GetThumbOffset() + 1, 176, kCap[0]},
      {h->GetThumbOffset() + 6, 181, kBody[0]}, {h->GetThumbOffset() + 52 / 2, 173, kGrip},
      {50, 160, RGB(240, 240, 240)},
  };
  for (const Case& c : still) EXPECT_EQ(Pixel(c.x, c.y), c.want) << c.x << "," << c.y;
  uitest::SaveScreen(wnd->m_hWnd, "shellcraft_scrollbars");

  Mouse(WM_MOUSEMOVE, 205, 5);
  EXPECT_EQ(Pixel(205, 5), kUp[1]) << "hover";
  Mouse(WM_LBUTTONDOWN, 205, 5);
  EXPECT_EQ(Pixel(205, 5), kUp[2]) << "pressed";
  Mouse(WM_LBUTTONUP, 205, 5);
  ::SendMessage(wnd->m_hWnd, WM_MOUSELEAVE, 0, 0);
  uitest::Pump();
  EXPECT_EQ(Pixel(205, 5), kUp[0]) << "leaving resets the states";

  // Without a skin the horizontal bar draws nothing. (The vertical one answers its paint with 0, which
  // ends the window's paint cycle, so it is hidden here.)
  v->Show(FALSE, TRUE);
  CComPtr<CTVPalette> empty(new CTVPalette);
  wtest::Environment()->m_pPalette = empty.p;
  HDC dc = ::GetDC(wnd->m_hWnd);
  const RECT bar{0, 170, 100, 182};
  ::FillRect(dc, &bar, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::ReleaseDC(wnd->m_hWnd, dc);
  Paint();
  EXPECT_EQ(Pixel(50, 176), RGB(255, 255, 255)) << "no skin: the bar draws nothing over what was there";
}

TEST_F(ScrollBars, OneStateSkinsStretchTheirBitmaps) {
  skin.AddSolid(L"scroll_bar.UpArrowTip", 12, 12, kUp[0]);
  skin.AddSolid(L"scroll_bar.DownArrowTip", 12, 12, kDown[0]);
  skin.AddSolid(L"scroll_bar.VSPANTip", 3, 3, kSpan);
  skin.AddSolid(L"scroll_bar.VThumbTip1", 10, 3, kCap[0]);
  skin.AddSolid(L"scroll_bar.VThumbTip2", 10, 2, kBody[0]);
  auto* bar = Make<CVerticalScrollbar>(L"tip", {200, 0, 212, 200}, panel);
  bar->InitVScrollBar(1);
  bar->SetRowNumber(100);
  bar->SetPageSize(20);
  bar->UpdateThumbPos(30);
  Paint();
  const int top = bar->GetThumbOffset();
  EXPECT_EQ(top, 12 + 30 * 176 / 100);
  struct Case {
    int x, y;
    COLORREF want;
  };
  const Case cases[] = {{205, 5, kUp[0]},        {205, 195, kDown[0]},       {205, 14, kSpan},
                        {201, top + 1, kCap[0]}, {210, top + 1, kCap[0]},    {200, top + 1, kSpan},
                        {205, top + 20, kBody[0]}, {205, top + 34, kBody[0]}, {205, top + 36, kSpan}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.want) << c.x << "," << c.y;
  uitest::SaveScreen(wnd->m_hWnd, "shellcraft_scrollbar_tip");
}

}  // namespace
