// Simple label element: notifications to the parent (press, click, held repeats on the manual clock, keys),
// image and text layout, the count badge, drawing (PNG).
#include "SimpleLabel.h"
#include "SkinFixture.h"

namespace {

constexpr COLORREF kIcon = RGB(0, 160, 0), kBk = RGB(30, 30, 90), kBadge = RGB(230, 40, 40);

class LabelTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    colors->m_mapBitmaps[L"label.icon"] = skintest::MakeStrip(folder / "icon.bmp", {kIcon}, 10, 10);
    parent = MakeParent();
  }
  // A label of 100 x 20 at (20, 40).
  CSimpleLabel* MakeLabel(const wchar_t* text) {
    auto* label = Make(new CSimpleLabel, L"label", {20, 40, 120, 60}, parent);
    label->SetText(std::wstring(text));
    return label;
  }
  skintest::Parent* parent = nullptr;
};

TEST_F(LabelTest, PressHoldAndReleaseNotifyTheParent) {
  using L = CSimpleLabel;
  const struct {
    const char* what;
    bool repeat, disabled;
    ULONGLONG hold;
    std::vector<UINT> codes;
  } cases[] = {
      {"held with repeat", true, false, 720,
       {L::kCodePress, L::kCodeClick, L::kCodeRepeat, L::kCodeRepeat, L::kCodeRepeat, L::kCodeRepeatEnd}},
      {"quick release with repeat", true, false, 400, {L::kCodePress, L::kCodeClick}},
      {"held without repeat", false, false, 900, {L::kCodePress, L::kCodeClick}},
      {"disabled", true, true, 900, {L::kCodePress}},
  };
  for (const auto& c : cases) {
    CSimpleLabel* label = MakeLabel(L"买入");
    label->SetLongTimePressDownFlag(c.repeat);
    label->Enable(!c.disabled);
    parent->seen.clear();
    const ULONGLONG start = clock.NowMs();
    label->OnLButtonDown({10, 10});
    Run(c.hold);
    label->OnLButtonUp({10, 10});
    EXPECT_EQ(parent->Codes(), c.codes) << c.what;
    if (c.codes.size() > 2) {
      // The first repeat after 500 ms, then every 100 ms.
      EXPECT_EQ(parent->seen[2].at - start, 500u) << c.what;
      EXPECT_EQ(parent->seen[3].at - start, 600u) << c.what;
    }
    for (const auto& s : parent->seen) EXPECT_EQ(s.from, label->GetID()) << c.what;
    EXPECT_TRUE(label->GetTimers().empty()) << c.what;
  }
}

TEST_F(LabelTest, EnterAndTabAreReported) {
  CSimpleLabel* label = MakeLabel(L"x");
  label->OnKeyDown(13, 1, 0);
  label->OnKeyDown(9, 1, 0);
  label->OnKeyDown(65, 1, 0);
  EXPECT_EQ(parent->Codes(), (std::vector<UINT>{101, 102}));
}

TEST_F(LabelTest, MissingImageKeysTakeTheNormalKey) {
  CSimpleLabel* label = MakeLabel(L"x");
  EXPECT_EQ(label->SetImage(nullptr, L"K2", L"K3", L"K4"), 0);
  EXPECT_EQ(label->SetImage(L"K1", nullptr, L"K3", nullptr), 1);
}

TEST_F(LabelTest, ImageBesideTheText) {
  CSimpleLabel* label = MakeLabel(L"");
  label->SetImage(L"label.icon", nullptr, nullptr, nullptr);
  label->SetBkColor(kBk);
  const struct {
    const char* what;
    int align, pos;
    const wchar_t* text;
    LONG imageLeft;
  } cases[] = {
      // An empty text, left aligned, image left: the text box moves right by gap + image width.
      {"left, image left, empty text", CSimpleLabel::kLeft, CSimpleLabel::kImageLeft, L"", 0},
      {"left, image right, empty text", CSimpleLabel::kLeft, CSimpleLabel::kImageRight, L"", 100 + 4},
      {"centre, image right, empty text", CSimpleLabel::kCenter, CSimpleLabel::kImageRight, L"", 50 - 7 + 4},
      {"right, image right, empty text", CSimpleLabel::kRight, CSimpleLabel::kImageRight, L"", 90},
      // A text wider than the label with the image left of it: the image's left is clamped to 0.
      {"right, image left, wide text", CSimpleLabel::kRight, CSimpleLabel::kImageLeft,
       L"一个比标签宽得多的很长很长的标签文字", 0},
  };
  for (const auto& c : cases) {
    label->SetText(std::wstring(c.text));
    label->SetAlign(c.align);
    label->SetImagePos({10, 10}, 4, c.pos);
    Paint(label);
    const RECT image = label->GetImageRect();
    EXPECT_EQ(image.left, c.imageLeft) << c.what;
    EXPECT_EQ(image.top, 5) << c.what;
    EXPECT_EQ(image.right - image.left, 10) << c.what;
    if (!*c.text && c.imageLeft + 10 <= 100) {  // else the text covers it
      EXPECT_EQ(Pixel(20 + c.imageLeft + 5, 40 + 10), kIcon) << c.what;
    }
  }
  label->SetText(std::wstring());
  label->SetAlign(CSimpleLabel::kLeft);
  label->SetImagePos({10, 10}, 4, CSimpleLabel::kImageLeft);
  Paint(label);
  EXPECT_EQ(label->GetTextBox().left, 14);
  EXPECT_EQ(label->GetTextBox().right, 114);
}

TEST_F(LabelTest, BadgeBox) {
  const struct {
    const wchar_t* text;
    RECT expected;
  } cases[] = {{L"99+", {5, 2, 34, 14}}, {L"99", {10, 2, 30, 14}}, {L"7", {10, 2, 30, 14}}};
  for (const auto& c : cases) {
    const RECT box = CSimpleLabel::CircleTipBox({10, 2, 30, 14}, c.text);
    EXPECT_TRUE(EqualRect(&box, &c.expected));
  }
}

TEST_F(LabelTest, DrawsTextImageAndBadge) {
  CSimpleLabel* label = MakeLabel(L"自选");
  LOGFONTW lf{};
  lf.lfHeight = -12;
  std::wcscpy(lf.lfFaceName, L"宋体");
  label->SetFont(lf);
  label->SetBkColor(kBk);
  label->SetTextColor(RGB(255, 255, 255));
  label->SetImage(L"label.icon", nullptr, nullptr, nullptr);
  label->SetImagePos({10, 10}, 4, CSimpleLabel::kImageRight);
  label->SetShowCircleTip(1);
  label->SetCircleTipPos({70, 2, 90, 14});
  label->SetCircleTipColor(kBadge, RGB(255, 255, 255));
  label->SetCircleTipText(L"99+");
  Paint(label);
  Save("label_text_image_badge");
  EXPECT_EQ(Pixel(20 + 2, 40 + 18), kBk);
  const RECT image = label->GetImageRect();
  EXPECT_EQ(Pixel(20 + image.left + 5, 40 + 10), kIcon);
  EXPECT_EQ(Pixel(20 + 65 + 2, 40 + 8), kBadge);  // the pill's left circle, widened for "99+"
  // Some text pixels are drawn between the label's middle and the image.
  int bright = 0;
  for (int x = 20 + 30; x < 20 + image.left; ++x)
    for (int y = 40 + 2; y < 40 + 18; ++y)
      if (const COLORREF p = Pixel(x, y); GetRValue(p) + GetGValue(p) + GetBValue(p) > 400) ++bright;
  EXPECT_GT(bright, 5);
}

TEST_F(LabelTest, HoverAndLeave) {
  CSimpleLabel* label = MakeLabel(L"x");
  label->OnMouseMove(5, 5, 0);
  EXPECT_EQ(label->GetStatus(), CSimpleLabel::kHover);
  EXPECT_EQ(label->GetImageState(), 1);
  label->OnMouseLeave();
  EXPECT_EQ(label->GetStatus(), CSimpleLabel::kNormal);
  EXPECT_EQ(label->GetImageState(), 0);
}

TEST_F(LabelTest, CreateButtonMakesANamedShownChild) {
  CComPtr<CSimpleLabel> label;
  _CONTAINER_INFO info;
  info.hHostWnd = host.m_hWnd;
  info.nWidth = 40, info.nHeight = 20;
  info.pszName = L"page";
  _CONTAINER_INFO* pinfo = &info;
  CreateButton(label, parent, pinfo, L"确定", L"ok", nullptr);
  ASSERT_TRUE(label);
  made.emplace_back(label.p);
  EXPECT_STREQ(label->GetContainerName(), L"page_ok");
  EXPECT_EQ(label->GetParentID(), parent->GetID());
  EXPECT_TRUE(label->IsShow());
  std::wstring text;
  label->GetText(text);
  EXPECT_EQ(text, L"确定");
}

}  // namespace
