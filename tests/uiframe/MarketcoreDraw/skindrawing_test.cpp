// The skin's fonts and images: made from font.xml and the image list on start-up and skin switches,
// published as GlobalConfig's fonts and images, kept valid across switches and freed with the palette.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "Marketcore/GlobalConfig.h"
#include "Marketcore/SkinDrawing.h"

namespace {

LOGFONTW LogFontOf(CFont* font) {
  LOGFONTW lf{};
  EXPECT_TRUE(font);
  if (font) font->GetLogFont(&lf);
  return lf;
}

class SkinDrawingTest : public drawtest::EnvironmentTest {};

TEST_F(SkinDrawingTest, FontsComeFromTheFontFileSectionOfTheSettings) {
  config_.Write("config/user/appstyles.xml",
                "<style_root><style name=\"default\" client_skin_font=\"Song\" grid_font=\"large\"/></style_root>");
  ColorConfig::GetInstance();
  using namespace GlobalConfig;
  LOGFONTW lf = LogFontOf(g_pFontText);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(std::wstring(lf.lfFaceName), L"宋体");
  EXPECT_EQ(LogFontOf(g_pFontTextBold).lfWeight, 700);
  EXPECT_EQ(LogFontOf(g_pFontTextUnderline).lfUnderline, 1);
  EXPECT_EQ(std::wstring(LogFontOf(g_pFontNumber).lfFaceName), L"Arial");
  EXPECT_EQ(g_pFontNumberOrigin, g_pFontTextOrigin);  // the Chinese font, as the settings have it
  EXPECT_EQ(LogFontOf(g_pFontGridText).lfHeight, -14);  // "large"
  EXPECT_EQ(SkinDrawing::GetFont(*skin_, L"CommonFont.Missing", true), nullptr);

  ColorConfig::GetInstance()->SetGridFontSize(GRID_FONT_SIZE_EXTRALARGE);
  GlobalConfig::ChangeGlobalFontGrid(GRID_FONT_SIZE_EXTRALARGE);
  EXPECT_EQ(LogFontOf(g_pFontGridNumber).lfHeight, -16);
  GlobalConfig::ChangeGlobalFontGrid(static_cast<GRID_FONT_SIZE>(5));  // anything else: normal
  EXPECT_EQ(LogFontOf(g_pFontGridNumber).lfHeight, -12);
}

TEST_F(SkinDrawingTest, HighDpiFillsTheScaledTable) {
  dpi_->m_nScaleMode = 2;
  dpi_->m_nScalePercent = 150;
  ColorConfig::GetInstance();
  EXPECT_EQ(LogFontOf(GlobalConfig::g_pFontText).lfHeight, -18);
  EXPECT_EQ(LogFontOf(GlobalConfig::g_pFontTextOrigin).lfHeight, -12);  // the normal table
  EXPECT_EQ(GlobalConfig::g_pImageCheckbox->GetWidth(), 32u);           // the 2X picture
}

TEST_F(SkinDrawingTest, ImagesFollowTheSkinAndStayValidAfterASwitch) {
  ColorConfig* config = ColorConfig::GetInstance();
  Gdiplus::Image* black = GlobalConfig::g_pImageCheckbox;
  ASSERT_TRUE(black);
  EXPECT_EQ(black->GetWidth(), 16u);
  EXPECT_TRUE(GlobalConfig::g_pImagePriceAlertIcon && GlobalConfig::g_pImgNothingBk && GlobalConfig::g_pImageUnCheckbox);
  EXPECT_EQ(SkinDrawing::GetPngGdiPlus(*skin_, L"Common.Check", false), black);  // cached

  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_WHITE));
  Gdiplus::Image* white = GlobalConfig::g_pImageCheckbox;
  ASSERT_TRUE(white);
  EXPECT_NE(white, black);
  EXPECT_EQ(black->GetWidth(), 16u);  // handed out before the switch: still alive

  // A picture the image list names but the folder lacks: null, logged.
  std::filesystem::remove(config_.Root() / "res" / "gray" / "1x" / "check.png");
  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_GRAY));
  EXPECT_EQ(GlobalConfig::g_pImageCheckbox, nullptr);
  EXPECT_TRUE(GlobalConfig::g_pImageUnCheckbox);
}

}  // namespace
