// Scroll-bar style texts: sizes and paddings by DPI mode and request, colours by skin, and that the kit's
// attribute parser takes the text as built.
#include <gtest/gtest.h>

#include <string>

#include "../../../uiframe/src/Popbench/ScrollStyles.h"
#include "Marketcore/ColorConfig.h"
#include "PopbenchFixture.h"
#include "dui/UIlib.h"

namespace {

class ScrollStylesTest : public popbenchtest::PopbenchTest {
 protected:
  void Dpi(int mode, int scale, int first) {
    dpi_->m_nScaleMode = mode;
    dpi_->m_nScalePercent = scale;
    dpi_->m_nFirstScalePercent = first;
  }
  static bool Has(const CString& text, const std::wstring& part) {
    return std::wstring(text.GetString()).find(part) != std::wstring::npos;
  }
};

TEST_F(ScrollStylesTest, SizesFollowTheRequestAndTheDpiMode) {
  using Builder = CString (*)(bool&);
  const struct {
    int mode, scale, first;
    bool scaled;
    Builder builder;
    const wchar_t *size, *padding;
  } cases[] = {
      {2, 150, 100, true, GetVScrollStyle, L"width=&quot;18&quot;", L"trumbPadding=&quot;3,3,3,3&quot;"},
      {2, 150, 100, true, GetHScrollStyle, L"height=&quot;18&quot;", L"3,3,3,3"},
      {2, 150, 100, true, GetVScrollStyleThin, L"width=&quot;15&quot;", L"3,3,3,3"},
      {2, 150, 100, false, GetVScrollStyleGray, L"width=&quot;12&quot;", L"2,2,2,2"},
      {0, 150, 100, true, GetHScrollStyleGray, L"height=&quot;12&quot;", L"2,2,2,2"},  // mode 0 formats with 100
      {1, 150, 200, true, GetVScrollStyle, L"width=&quot;24&quot;", L"4,4,4,4"},       // mode 1: the first percent
      {1, 100, 200, true, GetVScrollStyle, L"width=&quot;12&quot;", L"2,2,2,2"},       // scale percent gates
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.scale << " " << c.first << " " << c.scaled);
    Dpi(c.mode, c.scale, c.first);
    bool scaled = c.scaled;
    const CString text = c.builder(scaled);
    EXPECT_TRUE(Has(text, c.size)) << QString::fromWCharArray(text.GetString()).toStdString();
    EXPECT_TRUE(Has(text, c.padding));
  }
}

TEST_F(ScrollStylesTest, WhiteSkinGetsTheLightSetAndGrayTheSameTextAsBlack) {
  Dpi(0, 100, 100);
  bool no = false;
  ASSERT_TRUE(ColorConfig::GetInstance()->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_WHITE));
  EXPECT_TRUE(Has(GetHScrollStyleGray(no), L"bkcolor=&quot;0xFFFAFAFA&quot;"));
  CString thin = GetVScrollStyleThin(no);
  EXPECT_EQ(thin.Replace(L"width=&quot;10&quot;", L"width=&quot;12&quot;"), 1);
  EXPECT_EQ(thin, GetVScrollStyle(no)) << "the thin white text is the standard one at another size";
  ASSERT_TRUE(ColorConfig::GetInstance()->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_BLACK));
  const CString black[] = {GetVScrollStyleThin(no), GetVScrollStyleGray(no), GetVScrollStyle(no)};
  EXPECT_TRUE(Has(black[0], L"bkcolor=&quot;0xFF292929&quot;"));
  EXPECT_TRUE(Has(black[1], L"bkcolor=&quot;0xFF1F1F1F&quot;"));
  EXPECT_TRUE(Has(black[2], L"bordercolor=&quot;0xFF242424&quot;"));
  ASSERT_TRUE(ColorConfig::GetInstance()->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_GRAY));
  EXPECT_EQ(GetVScrollStyleThin(no), black[0]);
  EXPECT_EQ(GetVScrollStyleGray(no), black[1]);
  EXPECT_EQ(GetVScrollStyle(no), black[2]);
}

TEST_F(ScrollStylesTest, TheKitAppliesTheTextToAScrollBar) {
  Dpi(2, 150, 100);
  bool scaled = true;
  DuiLib::CScrollBarUI bar;
  bar.SetHorizontal(false);
  bar.ApplyAttributeList(GetVScrollStyle(scaled));
  EXPECT_EQ(bar.GetFixedWidth(), 18);
  EXPECT_FALSE(bar.GetShowButton1());
  EXPECT_FALSE(bar.GetShowButton2());
}

}  // namespace
