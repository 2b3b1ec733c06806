// Layout geometry: fixed, stretch, min/max, padding, inset, float and the
// dpi_ attributes, at 100 % and 150 %.
#include <gtest/gtest.h>

#include "DuiTestApp.h"

using namespace DuiLib;

namespace {

struct Built {
  CPaintManagerUI pm;
  CControlUI* root = nullptr;
  RECT Pos(LPCTSTR name) { return pm.FindControl(name)->GetPos(); }
};

// Builds the skin and lays it out into a w x h area at the given DPI.
std::unique_ptr<Built> Lay(const wchar_t* xml, int w, int h, int dpi = 100) {
  auto b = std::make_unique<Built>();
  b->pm.SetDPIScale(dpi);
  CDialogBuilder builder;
  b->root = builder.Create(xml, nullptr, nullptr, &b->pm);
  EXPECT_NE(b->root, nullptr);
  EXPECT_TRUE(builder.GetErrors().empty());
  b->pm.AttachDialog(b->root);
  b->root->SetPos(RECT{0, 0, w, h});
  return b;
}

void ExpectRect(const RECT& rc, int l, int t, int r, int b) {
  EXPECT_EQ(rc.left, l);
  EXPECT_EQ(rc.top, t);
  EXPECT_EQ(rc.right, r);
  EXPECT_EQ(rc.bottom, b);
}

TEST(Layout, VerticalSharesTheRestAmongStretchedChildren) {
  auto b = Lay(LR"(<VerticalLayout inset="10,5,10,5" childpadding="4">
      <Control name="fixed" height="30"/>
      <Control name="s1"/>
      <Control name="s2" padding="2,3,4,5"/>
      <Control name="narrow" width="50" height="10"/></VerticalLayout>)",
               200, 150);
  // 140 high inside; fixed 30 + 10 + paddings 8 + 3 gaps of 4 = 60; 80 left for two.
  ExpectRect(b->Pos(L"fixed"), 10, 5, 190, 35);
  ExpectRect(b->Pos(L"s1"), 10, 39, 190, 79);
  ExpectRect(b->Pos(L"s2"), 12, 86, 186, 126);
  ExpectRect(b->Pos(L"narrow"), 10, 135, 60, 145);
}

TEST(Layout, MinAndMaxBoundStretchedChildrenAndTheRestIsSharedAgain) {
  auto b = Lay(LR"(<HorizontalLayout>
      <Control name="capped" maxwidth="20"/>
      <Control name="free"/>
      <Control name="floor" minwidth="150"/></HorizontalLayout>)",
               300, 40);
  // Equal shares would be 100: the cap keeps 20, the floor takes 150, "free" the remaining 130.
  ExpectRect(b->Pos(L"capped"), 0, 0, 20, 40);
  ExpectRect(b->Pos(L"floor"), 150, 0, 300, 40);
  EXPECT_EQ(b->Pos(L"free").right - b->Pos(L"free").left, 130);
}

TEST(Layout, FloatChildrenSitAtTheirOwnPlace) {
  auto b = Lay(LR"(<VerticalLayout inset="5,5,5,5">
      <Control name="flow" height="20"/>
      <Control name="float" float="true" pos="30,40,80,60"/>
      <Control name="next" height="20"/></VerticalLayout>)",
               200, 200);
  ExpectRect(b->Pos(L"float"), 35, 45, 85, 65);
  // Floats take no room in the flow.
  ExpectRect(b->Pos(L"next"), 5, 25, 195, 45);
}

TEST(Layout, DpiAttributesScaleAndPlainOnesDoNot) {
  const wchar_t* xml = LR"(<HorizontalLayout>
      <Control name="plain" width="40" padding="4,0,0,0"/>
      <Control name="scaled" dpi_width="40" dpi_padding="4,0,0,0"/>
      <Label name="label" dpi_textpadding="2,0,2,0" dpi_font="11" dpi_height="20"/></HorizontalLayout>)";
  for (int dpi : {100, 150}) {
    SCOPED_TRACE(dpi);
    auto b = Lay(xml, 400, 50, dpi);
    ExpectRect(b->Pos(L"plain"), 4, 0, 44, 50);
    const int pad = dpi == 150 ? 6 : 4, w = dpi == 150 ? 60 : 40;
    ExpectRect(b->Pos(L"scaled"), 44 + pad, 0, 44 + pad + w, 50);
    auto* label = static_cast<CLabelUI*>(b->pm.FindControl(L"label"));
    EXPECT_EQ(label->GetTextPadding().left, dpi == 150 ? 3 : 2);
    EXPECT_EQ(label->GetFont(), dpi == 150 ? 2011 : 11);
    EXPECT_EQ(label->GetFixedHeight(), dpi == 150 ? 30 : 20);
    EXPECT_EQ(b->pm.ScaleValue(7), dpi == 150 ? 11 : 7);  // MulDiv rounds halves up
  }
}

TEST(Layout, AutoWidthLabelsFollowTheirText) {
  auto b = Lay(LR"(<HorizontalLayout><Label name="auto" autocalcwidth="true" textpadding="3,0,5,0" text="合约"/>
      <Control name="rest"/></HorizontalLayout>)",
               400, 30);
  auto* label = static_cast<CLabelUI*>(b->pm.FindControl(L"auto"));
  const int shortWidth = label->EstimateTextWidth();
  EXPECT_GT(shortWidth, 10);
  EXPECT_EQ(b->Pos(L"auto").right, shortWidth + 8);
  label->SetText(L"合约合约合约");
  EXPECT_GT(label->EstimateTextWidth(), shortWidth * 2);
  b->root->SetPos(RECT{0, 0, 400, 30});
  EXPECT_EQ(b->Pos(L"rest").left, label->EstimateTextWidth() + 8);
}

TEST(Layout, TabShowsOneChildAndReportsTheChange) {
  auto b = Lay(LR"(<TabLayout name="tabs"><Control name="p0"/><Control name="p1"/><Control name="p2"/></TabLayout>)",
               100, 100);
  auto* tabs = static_cast<CTabLayoutUI*>(b->pm.FindControl(L"tabs"));
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_TRUE(b->pm.FindControl(L"p0")->IsVisible());
  EXPECT_FALSE(b->pm.FindControl(L"p1")->IsVisible());
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  struct Sink : INotifyUI {
    std::vector<std::pair<WPARAM, LPARAM>>* seen;
    void Notify(TNotifyUI& m) override {
      if (m.sType == DUI_MSGTYPE_TABSELECT) seen->emplace_back(m.wParam, m.lParam);
    }
  } sink;
  sink.seen = &seen;
  b->pm.AddNotifier(&sink);
  EXPECT_TRUE(tabs->SelectItem(2));
  EXPECT_TRUE(tabs->SelectItem(2));  // no change, no notification
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_TRUE(b->pm.FindControl(L"p2")->IsVisible());
  EXPECT_FALSE(b->pm.FindControl(L"p0")->IsVisible());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::pair<WPARAM, LPARAM>{2, 0}));
  b->pm.RemoveNotifier(&sink);
}

TEST(Layout, OverflowShowsTheScrollBarAndScrollingMovesChildren) {
  auto b = Lay(LR"(<VerticalLayout name="list" vscrollbar="true" scrollstepsize="10">
      <Control name="a" height="60"/><Control name="b" height="60"/><Control name="c" height="60"/></VerticalLayout>)",
               100, 100);
  auto* list = static_cast<CContainerUI*>(b->pm.FindControl(L"list"));
  b->root->SetPos(RECT{0, 0, 100, 100});  // again, now that the bar shows
  ASSERT_TRUE(list->GetVerticalScrollBar()->IsVisible());
  EXPECT_EQ(list->GetScrollRange().cy, 80);
  EXPECT_EQ(b->Pos(L"a").right, 100 - list->GetVerticalScrollBar()->GetFixedWidth());
  list->LineDown();
  EXPECT_EQ(b->Pos(L"a").top, -10);
  list->EndDown();
  EXPECT_EQ(b->Pos(L"c").bottom, 100);
  list->SetScrollPos(SIZE{0, 1000});
  EXPECT_EQ(list->GetScrollPos().cy, 80);
}

// A bar that appears in the first layout pass takes its room at once, and a click on the rail pages by
// what the view shows: less the insets and the bar across it.
TEST(Layout, BarsTakeTheirRoomAtOnceAndTheRailPagesByTheView) {
  auto b = Lay(LR"(<VerticalLayout name="list" vscrollbar="true" hscrollbar="true" inset="4,6,4,6">
      <Control name="a" width="300" height="200"/><Control name="b" height="200"/></VerticalLayout>)",
               100, 120);
  auto* list = static_cast<CContainerUI*>(b->pm.FindControl(L"list"));
  CScrollBarUI* v = list->GetVerticalScrollBar();
  CScrollBarUI* h = list->GetHorizontalScrollBar();
  ASSERT_TRUE(v->IsVisible() && h->IsVisible());
  EXPECT_LE(v->GetPos().right, 100);
  EXPECT_LE(h->GetPos().bottom, 120);
  EXPECT_EQ(b->Pos(L"b").right, 100 - 4 - v->GetFixedWidth());
  const int view = 120 - 6 - 6 - h->GetFixedHeight();
  const struct {
    bool below;
    int expected;
  } clicks[] = {{true, view}, {true, 2 * view}, {false, view}};
  for (const auto& c : clicks) {
    const RECT thumb = v->GetThumbRect();
    TEventUI e;
    e.Type = UIEVENT_BUTTONDOWN;
    e.ptMouse = {(thumb.left + thumb.right) / 2, c.below ? thumb.bottom + 1 : thumb.top - 1};
    v->DoEvent(e);
    e.Type = UIEVENT_BUTTONUP;
    v->DoEvent(e);
    EXPECT_EQ(list->GetScrollPos().cy, std::min<int>(c.expected, list->GetScrollRange().cy));
  }
  list->PageRight();
  EXPECT_EQ(list->GetScrollPos().cx, std::min<int>(100 - 4 - 4 - v->GetFixedWidth(), list->GetScrollRange().cx));
}

}  // namespace
