// The trading check box in a host window: image and caption placed by alignment and image position,
// clicks that toggle and notify only when released inside, and the statuses without an image.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "TradeCheckbox.h"
#include "win/message.h"

namespace {

constexpr COLORREF kOn = RGB(0, 160, 0), kOff = RGB(200, 0, 0);

class TradeCheckboxTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    parent = MakeParent();
    box = Make(new CTradeCheckbox, L"check", {20, 40, 120, 60}, parent);
    for (auto [bmp, color] : {std::pair{&on, kOn}, std::pair{&off, kOff}}) {
      CDC* screen = CDC::FromHandle(::GetDC(host.m_hWnd));
      bmp->CreateCompatibleBitmap(screen, 13, 13);
      CDC mem;
      mem.CreateCompatibleDC(screen);
      CBitmap* old = mem.SelectObject(bmp);
      mem.FillSolidRect(0, 0, 13, 13, color);
      mem.SelectObject(old);
      ::ReleaseDC(host.m_hWnd, screen->m_hDC);
    }
    LOGFONTW lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    box->SetFont(lf);
    box->SetText(L"自动开平");
  }
  void Click(POINT down, POINT up) {
    box->OnLButtonDown(down);
    box->OnLButtonUp(up);
    uitest::Pump();
  }
  skintest::Parent* parent = nullptr;
  CTradeCheckbox* box = nullptr;
  CBitmap on, off;
};

TEST_F(TradeCheckboxTest, NoImageNoCaptionAndNullImagesAreRefused) {
  EXPECT_EQ(box->GetCheck(), CTradeCheckbox::Unchecked);
  EXPECT_FALSE(box->SetImage(CTradeCheckbox::Checked, nullptr));
  Paint(box);
  EXPECT_EQ(Pixel(20 + 50, 40 + 10), RGB(0, 0, 0)) << "only the black background";
  box->SetImage(CTradeCheckbox::Checked, &on);
  box->SetImage(CTradeCheckbox::Unchecked, &off);
  box->SetDispColor(static_cast<CLIENT_SKIN_COLOR>(1), 2);
  Paint(box);
  EXPECT_EQ(Pixel(20 + 50, 40 + 10), RGB(0, 0, 0)) << "style 2: no images";
}

TEST_F(TradeCheckboxTest, ImageAndCaptionFollowAlignmentAndPosition) {
  box->SetImage(CTradeCheckbox::Checked, &on);
  box->SetImage(CTradeCheckbox::Unchecked, &off);
  struct Case {
    CTradeCheckbox::HAlign align;
    CTradeCheckbox::ImagePos pos;
  } cases[] = {{CTradeCheckbox::Center, CTradeCheckbox::ImageBefore},
               {CTradeCheckbox::Center, CTradeCheckbox::ImageAfter},
               {CTradeCheckbox::Left, CTradeCheckbox::ImageBefore},
               {CTradeCheckbox::Left, CTradeCheckbox::ImageAfter},
               {CTradeCheckbox::Right, CTradeCheckbox::ImageAfter}};
  for (const Case& c : cases) {
    box->SetAlign(c.align);
    box->SetImagePos(5, c.pos);
    Paint(box);
    const RECT img = box->GetImageRect(), cap = box->GetCaptionRect();
    const int w = cap.right - cap.left;
    int x = 0;
    if (c.align == CTradeCheckbox::Center)
      x = c.pos == CTradeCheckbox::ImageBefore ? 50 - (w + 5 + 13) / 2 : 50 - (w + 13 + 5) / 2 + w + 5;
    else if (c.align == CTradeCheckbox::Left)
      x = c.pos == CTradeCheckbox::ImageBefore ? 0 : w + 5;
    else
      x = 100 - 13;
    EXPECT_EQ(img.left, x) << c.align << "/" << c.pos;
    EXPECT_EQ(img.top, (20 - 13) / 2);
    if (c.pos == CTradeCheckbox::ImageBefore) EXPECT_EQ(cap.left, img.right + 5) << c.align;
    else EXPECT_EQ(cap.right + 5, img.left) << c.align;
    EXPECT_EQ(Pixel(20 + img.left + 6, 40 + img.top + 6), kOff) << c.align << "/" << c.pos;
  }
  uitest::SaveScreen(host.m_hWnd, "trade_checkbox");
}

TEST_F(TradeCheckboxTest, ClicksToggleAndNotifyOnlyWhenReleasedInside) {
  box->SetImage(CTradeCheckbox::Checked, &on);
  Click({10, 10}, {150, 10});
  EXPECT_EQ(box->GetCheck(), CTradeCheckbox::Unchecked);
  EXPECT_TRUE(parent->Codes().empty());
  Click({10, 10}, {12, 12});
  EXPECT_EQ(box->GetCheck(), CTradeCheckbox::Checked);
  ASSERT_EQ(parent->Codes(), std::vector<UINT>{0});
  EXPECT_EQ(parent->seen[0].from, box->GetID());
  Paint(box);
  EXPECT_EQ(Pixel(20 + box->GetImageRect().left + 6, 40 + 10), kOn);
  box->SetCheck(static_cast<CTradeCheckbox::CheckStatus>(2));
  Click({10, 10}, {12, 12});
  EXPECT_EQ(box->GetCheck(), CTradeCheckbox::Unchecked);
  box->Enable(FALSE);
  EXPECT_FALSE(box->OnLButtonUp({12, 12}));
  EXPECT_EQ(box->GetCheck(), CTradeCheckbox::Unchecked);
}

}  // namespace
