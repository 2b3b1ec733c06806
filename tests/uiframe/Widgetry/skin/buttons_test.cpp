// Element buttons: each state its strip cell at 100 % and 150 %, the click notification, and the tip.
#include "ElementButton.h"
#include "PaletteImages.h"
#include "SkinFixture.h"
#include "TradeTipWnd.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0), kWhite = RGB(255, 255, 255);

class ButtonTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    images->m_mapImagePaths[L"Btn3"] = skintest::MakeStrip(folder / "btn3.png", {kRed, kGreen, kBlue}, 16, 16);
    images->m_mapImagePaths[L"Btn4"] =
        skintest::MakeStrip(folder / "btn4.png", {kRed, kGreen, kBlue, kYellow}, 16, 16);
    parent = MakeParent();
  }
  void TearDown() override {
    CTradeTipWnd::CleanUp();
    SkinTest::TearDown();
  }
  TButtonP* MakeButton(RECT rc = {10, 10, 50, 30}) {
    auto* b = Make(new TButtonP, L"button", rc, parent);
    b->SetBackgroundColor(kWhite, TButton::kUnset, TButton::kUnset, TButton::kUnset, false);
    return b;
  }
  skintest::Parent* parent = nullptr;
};

TEST_F(ButtonTest, EachStateDrawsItsStripCell) {
  TButtonP* b = MakeButton();
  b->SetImage(PaletteImages::GetPngGdiPlus(L"Btn3"), TButton::kThreeCells);
  const struct {
    const char* name;
    bool hover, pressed, selected, single;
    COLORREF cell;
  } cases[] = {
      {"button_normal", false, false, false, false, kRed},
      {"button_hover", true, false, false, false, kGreen},
      {"button_pressed", true, true, false, false, kBlue},
      {"button_selected", false, false, true, false, kBlue},
      {"button_single_status", true, true, false, true, kRed},
  };
  for (const auto& c : cases) {
    b->ResetBtnStatus();
    b->SetSelected(c.selected);
    b->SetImageStatusSingle(c.single);
    if (c.hover) b->OnMouseMove(5, 5, 0);
    if (c.pressed) b->OnLButtonDown({5, 5});
    Paint(b);
    Save(c.name);
    EXPECT_EQ(Pixel(10 + 8, 10 + 8), c.cell) << c.name;
    EXPECT_EQ(Pixel(10 + 20, 10 + 8), kWhite) << c.name;  // right of the 16-pixel cell: background
    if (c.pressed) b->OnLButtonUp({100, 100});
  }
}

TEST_F(ButtonTest, FourCellStripAndScaleOf150Percent) {
  SetScale(2, 150);
  TButtonP* b = MakeButton();
  b->SetImage(PaletteImages::GetPngGdiPlus(L"Btn4"), TButton::kFourCells);
  b->SetImagePadding(2, 1);
  b->OnMouseMove(5, 5, 0);
  Paint(b);
  Save("button_hover_150");
  // A 16 x 16 cell is drawn 12 x 12 at the padding.
  EXPECT_EQ(Pixel(10 + 2, 10 + 1), kGreen);
  EXPECT_EQ(Pixel(10 + 13, 10 + 12), kGreen);
  EXPECT_EQ(Pixel(10 + 14, 10 + 6), kWhite);
  EXPECT_EQ(Pixel(10 + 6, 10 + 13), kWhite);
}

TEST_F(ButtonTest, ThreeCellImageOfAPlainButton) {
  // 100 pixels wide: cells of 33, the last pixel column never drawn.
  std::vector<COLORREF> columns(100, kYellow);
  for (int x = 0; x < 99; ++x) columns[x] = x < 33 ? kRed : x < 66 ? kGreen : kBlue;
  images->m_mapImagePaths[L"Plain3"] = skintest::MakeStrip(folder / "plain3.png", columns, 1, 20);
  auto* b = Make(new TButton, L"plain", {10, 40, 110, 60}, parent);
  b->SetBackgroundColor(kWhite, TButton::kUnset, TButton::kUnset, TButton::kUnset, false);
  b->SetImage(PaletteImages::GetPng(L"Plain3"), TButton::kThreeCells);
  b->SetImagePadding(4, 0);
  const struct {
    bool hover, pressed, selected;
    COLORREF cell;
  } cases[] = {{false, false, false, kRed}, {true, false, false, kGreen}, {true, true, false, kBlue},
               {false, false, true, kBlue}};
  for (const auto& c : cases) {
    b->ResetBtnStatus();
    b->SetSelected(c.selected);
    if (c.hover) b->OnMouseMove(5, 5, 0);
    if (c.pressed) b->OnLButtonDown({5, 5});
    Paint(b);
    EXPECT_EQ(Pixel(10 + 4, 50), c.cell);
    EXPECT_EQ(Pixel(10 + 4 + 32, 50), c.cell);
    EXPECT_EQ(Pixel(10 + 4 + 33, 50), kWhite);
    if (c.pressed) b->OnLButtonUp({500, 500});
  }
  Save("button_plain_three_cells");
}

TEST_F(ButtonTest, StateColoursFallBackToNormal) {
  TButtonP* b = MakeButton();
  b->SetBackgroundColor(kYellow, TButton::kUnset, kBlue, TButton::kUnset, false);
  const struct {
    bool hover, pressed, disabled;
    COLORREF expected;
  } cases[] = {{false, false, false, kYellow}, {true, false, false, kYellow}, {true, true, false, kBlue},
               {false, false, true, kYellow}};
  for (const auto& c : cases) {
    b->ResetBtnStatus();
    b->Enable(!c.disabled);
    if (c.hover) b->OnMouseMove(5, 5, 0);
    if (c.pressed) b->OnLButtonDown({5, 5});
    Paint(b);
    EXPECT_EQ(Pixel(30, 20), c.expected);
    if (c.pressed) b->OnLButtonUp({100, 100});
  }
}

TEST_F(ButtonTest, ClickNotifiesTheParentOnce) {
  TButtonP* b = MakeButton();
  const struct {
    const char* what;
    std::vector<POINT> downs, ups;
    bool doubleClick;
    size_t notices;
  } cases[] = {
      {"press and release inside", {{5, 5}}, {{6, 6}}, false, 1},
      {"release outside", {{5, 5}}, {{45, 5}}, false, 0},
      {"release without a press", {}, {{6, 6}}, false, 0},
      {"double click", {{5, 5}}, {{5, 5}, {5, 5}}, true, 2},
  };
  for (const auto& c : cases) {
    parent->seen.clear();
    b->ResetBtnStatus();
    for (POINT p : c.downs) b->OnLButtonDown(p);
    b->OnLButtonUp(c.ups[0]);
    if (c.doubleClick) {
      b->OnDBClick(TRUE, c.ups[1]);
      b->OnLButtonUp(c.ups[1]);
    }
    EXPECT_EQ(parent->Codes(), std::vector<UINT>(c.notices, 0)) << c.what;
    for (const auto& s : parent->seen) EXPECT_EQ(s.from, b->GetID()) << c.what;
    EXPECT_FALSE(b->GetStateFlags() & TButton::kStatePressed) << c.what;
  }
}

TEST_F(ButtonTest, HiddenButtonIgnoresPresses) {
  TButtonP* b = MakeButton();
  b->Show(FALSE, 0);
  EXPECT_EQ(b->OnLButtonDown({5, 5}), 0);
  EXPECT_EQ(b->OnLButtonUp({5, 5}), 0);
  EXPECT_TRUE(parent->Codes().empty());
}

TEST_F(ButtonTest, MovesDriveTheSharedTip) {
  TButtonP* b = MakeButton();
  CTradeTipWnd* tip = b->GetTipWnd();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip, CTradeTipWnd::GetInstance());
  EXPECT_STREQ(tip->GetBkKey().GetString(), L"Frame.Tip.Bk");
  tip->SetTipText(L"other\n");
  b->OnMouseMove(5, 5, 0);  // no tip text: the tip window is left alone
  EXPECT_STREQ(tip->GetTipText().GetString(), L"other\n");
  b->SetTipText(L"刷新数据\n");
  b->OnMouseMove(6, 6, 0);
  EXPECT_STREQ(tip->GetTipText().GetString(), L"刷新数据\n");
  Run(300);
  EXPECT_TRUE(tip->IsVisible());
  b->OnMouseLeave();
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));
}

}  // namespace
