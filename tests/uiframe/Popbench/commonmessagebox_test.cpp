// The common message box through the factory: captions of each button set, every closing path, one box
// per identical record, the text layout, the skin styles, and what it draws.
#include <gtest/gtest.h>

#include "../../../uiframe/src/Popbench/DlgCommonMessageBox.h"
#include "Marketcore/ColorConfig.h"
#include "PopbenchFixture.h"

namespace {

using popbenchtest::Middle;
using popbenchtest::PostClick;
using Param = CommonParam::CommonDialogBoxParam;

class CommonMessageBoxTest : public popbenchtest::PopbenchTest {
 protected:
  Param Record(const wchar_t* text, UINT type = 0, const wchar_t* buttons = L"确定, 取消", int style = 0) {
    Param p;
    p.hParent = owner_;
    p.strContent = text;
    p.strTitle = L"提示";
    p.nBtnType = type;
    p.nStyle = style;
    p.strBtnText = buttons;
    p.nBtnWidth = 70;
    return p;
  }
  CDlgCommonMessageBox* Open(const Param& p) {
    CDialog* box = OpenCommonMessageBox(p);
    return dynamic_cast<CDlgCommonMessageBox*>(box);
  }
  int S(int n) const { return dpi_->Scale(n); }
};

TEST_F(CommonMessageBoxTest, ButtonSetsTakeTheirCaptionsOrTheDefaults) {
  const struct {
    UINT type;
    const wchar_t* buttons;
    const wchar_t *a, *b, *c;
  } cases[] = {
      {0, L"确定, 取消", L"确定", L"", L""},  // two pieces for a one-button set
      {0, L"知道了", L"知道了", L"", L""},
      {1, L"确定, 取消", L" 取消", L"确定", L""},  // pieces are not trimmed
      {1, L"", L"确定", L"取消", L""},
      {3, L"甲,乙,丙", L"丙", L"乙", L"甲"},
      {3, L"是,否", L"是", L"否", L"取消"},
      {4, L"是,否", L"否", L"是", L""},
      {4, L"a,,b,c", L"否", L"是", L""},  // empty pieces dropped: three pieces
      {2, L"x,y", L"确定", L"取消", L""},
      {9, L"x", L"确定", L"取消", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " buttons " << QString::fromWCharArray(c.buttons).toStdString());
    CDlgCommonMessageBox* box = Open(Record(L"内容", c.type, c.buttons));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(CDlgCommonMessageBox::kButtonA), CString(c.a));
    EXPECT_EQ(box->Caption(CDlgCommonMessageBox::kButtonB), CString(c.b));
    EXPECT_EQ(box->Caption(CDlgCommonMessageBox::kButtonC), CString(c.c));
    const RECT a = box->HitRect(CDlgCommonMessageBox::kButtonA);
    const RECT b = box->HitRect(CDlgCommonMessageBox::kButtonB);
    const RECT cc = box->HitRect(CDlgCommonMessageBox::kButtonC);
    EXPECT_EQ(a.right - a.left, S(70));
    EXPECT_EQ(::IsRectEmpty(&b), *c.b == 0);
    if (*c.b) {
      EXPECT_EQ(b.right + S(5), a.left);
    }
    if (*c.c) {
      EXPECT_EQ(cc.left, S(16));
    }
    box->DestroyWindow();
  }
}

TEST_F(CommonMessageBoxTest, EveryClosingPathDestroysTheBoxAndFreesItsRecord) {
  enum How { kA, kB, kC, kCloseBox, kEnter, kEscape, kRelease };
  for (How how : {kA, kB, kC, kCloseBox, kEnter, kEscape, kRelease}) {
    SCOPED_TRACE(int(how));
    const Param p = Record(L"三个按钮", 3, L"甲,乙,丙");
    CDlgCommonMessageBox* box = Open(p);
    ASSERT_NE(box, nullptr);
    const HWND h = box->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(Open(p), nullptr) << "an identical box is already open";
    switch (how) {
      case kA: PostClick(h, Middle(box->HitRect(1)), Middle(box->HitRect(1))); break;
      case kB: PostClick(h, Middle(box->HitRect(2)), Middle(box->HitRect(2))); break;
      case kC: PostClick(h, Middle(box->HitRect(3)), Middle(box->HitRect(3))); break;
      case kCloseBox: PostClick(h, Middle(box->HitRect(0)), Middle(box->HitRect(0))); break;
      case kEnter: PostMessage(h, WM_KEYDOWN, VK_RETURN, 0); break;
      case kEscape: PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0); break;
      case kRelease: PostMessage(h, WM_DIALOG_RELEASE, 0, 0); break;
    }
    Drain();
    EXPECT_FALSE(IsWindow(h));
    // Forgotten on destroy: the same record opens a new box.
    CDlgCommonMessageBox* again = Open(p);
    ASSERT_NE(again, nullptr);
    again->DestroyWindow();
  }
}

TEST_F(CommonMessageBoxTest, PressAndReleaseOnDifferentItemsClosesNothingAndOtherKeysAreIgnored) {
  CDlgCommonMessageBox* box = Open(Record(L"两个按钮", 1));
  ASSERT_NE(box, nullptr);
  const HWND h = box->GetSafeHwnd();
  PostClick(h, Middle(box->HitRect(1)), Middle(box->HitRect(2)));
  PostMessage(h, WM_KEYDOWN, 'A', 0);
  Drain();
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(box->Pressed(), CDlgCommonMessageBox::kButtonA) << "stays drawn pressed until the next press";
  EXPECT_EQ(box->Hovered(), CDlgCommonMessageBox::kButtonB);
  // A press outside the items and below the title bar is no drag and no click.
  PostClick(h, {5, 100}, {5, 100});
  Drain();
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(box->Pressed(), CDlgCommonMessageBox::kNone);
  box->DestroyWindow();
}

TEST_F(CommonMessageBoxTest, AnotherParameterTypeIsRefusedAndLeavesNothingToHit) {
  CDlgCommonMessageBox* box = Open(Record(L"内容"));
  ASSERT_NE(box, nullptr);
  CComPtr<CPackager<int>> wrong(new CPackager<int>);
  EXPECT_FALSE(box->SetParam(wrong));
  EXPECT_FALSE(box->SetParam(nullptr));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(::IsRectEmpty(&box->HitRect(i))) << i;
  const HWND h = box->GetSafeHwnd();
  PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
  Drain();
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(CommonMessageBoxTest, TextLayoutCentresShortTextWrapsLongTextAndGrowsTheBox) {
  CDlgCommonMessageBox* shortBox = Open(Record(L"第一段\n\n第二段"));
  ASSERT_NE(shortBox, nullptr);
  EXPECT_EQ(shortBox->Lines().size(), 2u) << "the blank paragraph vanishes";
  EXPECT_GT(shortBox->TextOrigin().x, S(20)) << "unbroken text is centred";
  EXPECT_EQ(shortBox->BoxSize().cx, S(300));
  SavePicture(shortBox->GetSafeHwnd(), "popbench_common_message_box_short");
  shortBox->DestroyWindow();

  CString longText;
  for (int i = 0; i < 40; ++i) longText += L"交易所系统繁忙请稍后再试";
  CDlgCommonMessageBox* longBox = Open(Record(longText, 3, L"取消,否,是"));
  ASSERT_NE(longBox, nullptr);
  const SIZE size = longBox->BoxSize();
  EXPECT_GT(size.cx, S(300));
  EXPECT_EQ((size.cx - S(300)) % S(12), 0);
  EXPECT_EQ((size.cx - S(300)) / S(12) * S(8), size.cy - S(200)) << "grows in steps of 12 by 8";
  EXPECT_EQ(longBox->TextOrigin().x, S(20)) << "broken text is left-aligned";
  const int lines = int(longBox->Lines().size());
  EXPECT_GT(lines, 1);
  EXPECT_LE(lines * S(22) - S(6), size.cy - S(56) - S(52)) << "all lines fit the text area";
  CString joined;
  for (const CString& line : longBox->Lines()) joined += line;
  EXPECT_EQ(joined, longText) << "nothing lost at the breaks";
  RECT window{};
  GetWindowRect(longBox->GetSafeHwnd(), &window);
  EXPECT_EQ(window.right - window.left, size.cx);
  SavePicture(longBox->GetSafeHwnd(), "popbench_common_message_box_long");
  longBox->DestroyWindow();
}

TEST_F(CommonMessageBoxTest, StylesAndSkinsChooseTheirColours) {
  // The palette's colours of a column, as the box reads them under the skin now loaded.
  auto column = [&](const wchar_t* suffix) {
    const DWORD argb = skin_->GetColor(std::wstring(L"Popup.Background") + suffix);
    return COLORREF(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
  };
  ASSERT_TRUE(ColorConfig::GetInstance()->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_BLACK));
  CDlgCommonMessageBox* plain = Open(Record(L"黑色", 0));
  CDlgCommonMessageBox* white = Open(Record(L"白色", 0, L"确定", 2));
  CDlgCommonMessageBox* sim = Open(Record(L"模拟", 1, L"取消,确定", 1));
  ASSERT_TRUE(plain && white && sim);
  EXPECT_EQ(plain->Background(), column(L".Black"));
  EXPECT_EQ(white->Background(), column(L".White")) << "style 2 reads the white column on any skin";
  EXPECT_EQ(sim->PrimaryFrame(0), RGB(58, 165, 253));
  EXPECT_EQ(plain->PrimaryFrame(2), RGB(216, 82, 37));
  SavePicture(plain->GetSafeHwnd(), "popbench_common_message_box_black");
  SavePicture(white->GetSafeHwnd(), "popbench_common_message_box_style2_on_black");
  SavePicture(sim->GetSafeHwnd(), "popbench_common_message_box_sim");
  // The skin notice repaints in the new skin.
  ASSERT_TRUE(ColorConfig::GetInstance()->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_WHITE));
  factory_->NotifyClientSkinChange();
  Drain();
  EXPECT_EQ(plain->Background(), column(L".White"));
  SavePicture(plain->GetSafeHwnd(), "popbench_common_message_box_white");
  for (auto* box : {plain, white, sim}) box->DestroyWindow();
}

}  // namespace
