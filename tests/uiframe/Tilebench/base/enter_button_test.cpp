// The enter button: its state picture just left of the right-aligned caption.
#include "EnterButton.h"
#include "PaletteImages.h"
#include "SkinFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kGrey = RGB(99, 99, 99),
                   kWhite = RGB(255, 255, 255);

class EnterButtonTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    images->m_mapImagePaths[L"Yappo.IE4"] = skintest::MakeStrip(folder / "ie4.png", {kRed, kGreen, kBlue, kGrey}, 12, 12);
    parent = MakeParent();
    button = Make(new TEnterButton, L"enter", {100, 50, 220, 70}, parent);
    button->SetBackgroundColor(kWhite, TButton::kUnset, TButton::kUnset, TButton::kUnset, false);
    button->SetAlign(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    button->SetTextColor(RGB(0, 0, 0), TButton::kUnset, TButton::kUnset, TButton::kUnset);
    button->SetEnterImage(PaletteImages::GetPngGdiPlus(L"Yappo.IE4"));
  }
  skintest::Parent* parent = nullptr;
  TEnterButton* button = nullptr;
};

TEST_F(EnterButtonTest, PictureLeftOfTheCaptionByState) {
  button->SetText(L"进入");
  const struct {
    const char* name;
    bool hover, pressed, disabled;
    COLORREF cell;
  } cases[] = {
      {"enter_normal", false, false, false, kRed},
      {"enter_hover", true, false, false, kGreen},
      {"enter_pressed", true, true, false, kBlue},
      {"enter_disabled_hover", true, false, true, kGreen},  // the picture still follows hover
  };
  for (const auto& c : cases) {
    button->ResetBtnStatus();
    button->Enable(!c.disabled);
    if (c.hover) button->OnMouseMove(5, 5, 0);
    if (c.pressed) button->OnLButtonDown({5, 5});
    Paint(button);
    Save(c.name);
    const RECT r = button->GetEnterImageRect();
    ASSERT_LT(r.left, r.right) << c.name;
    EXPECT_GT(r.left, 0) << c.name;
    EXPECT_LT(r.left, 120 - 20) << c.name;
    // Left-aligned, centred vertically: a 12 x 12 cell from the rectangle's left.
    EXPECT_EQ(Pixel(100 + r.left + 6, 50 + 10), c.cell) << c.name;
    if (c.pressed) button->OnLButtonUp({500, 500});
  }
}

TEST_F(EnterButtonTest, EmptyCaptionDrawsNothing) {
  Paint(button);
  const RECT r = button->GetEnterImageRect();
  EXPECT_TRUE(IsRectEmpty(&r));
  for (int x = 100; x < 220; x += 3) ASSERT_EQ(Pixel(x, 60), kWhite) << x;
}

TEST_F(EnterButtonTest, WideCaptionPutsThePictureLeftOfTheButton) {
  button->SetText(L"一个比按钮宽得多的进入链接文字");
  Paint(button);
  EXPECT_LT(button->GetEnterImageRect().left, 0);
}

}  // namespace
