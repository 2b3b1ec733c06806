// The font cache: YaHei fonts by key, the default-GUI fallback with its height reduction, and release.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "Marketcore/FontManager.h"

namespace {

LOGFONTW LogFontOf(CFont* font) {
  LOGFONTW lf{};
  if (font) font->GetLogFont(&lf);
  return lf;
}

TEST(FontManager, YaHeiFontsAreCachedByHeightWeightAndUnderline) {
  FontManager* fonts = FontManager::GetInstance();
  ASSERT_EQ(fonts->IsInstallYHFont(), 1);  // the drawing layer maps the face to an installed CJK font
  EXPECT_EQ(fonts->SettingFontCount(), 12u);  // heights 12 to 23 preloaded
  CFont* first = fonts->GetFont(18, 400, 1, 4);
  ASSERT_TRUE(first);
  EXPECT_EQ(fonts->GetFont(18, 400, 1, 4), first);
  EXPECT_NE(fonts->GetFont(18, 700, 1, 4), first);
  const LOGFONTW lf = LogFontOf(first);
  EXPECT_EQ(lf.lfHeight, 18);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(std::wstring(lf.lfFaceName), L"Microsoft YaHei");
  FontManager::ReleaseInstance();
}

TEST(FontManager, WithoutYaHeiTheDefaultGuiFontLessTheReduction) {
  FontManager* fonts = FontManager::GetInstance();
  fonts->SetInstallYHFont(0);
  const size_t before = fonts->DefaultFontCount();
  CFont* font = fonts->GetFont(18, 400, 1, 4);
  ASSERT_TRUE(font);
  const LOGFONTW lf = LogFontOf(font);
  EXPECT_EQ(lf.lfHeight, 14);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(fonts->DefaultFontCount(), before + 1);
  EXPECT_EQ(fonts->GetFont(18, 400, 1, 4), font);
  EXPECT_EQ(fonts->DefaultFontCount(), before + 1);
  // Releasing deletes every font made (the sanitizer run sees no leak); a new instance starts afresh.
  FontManager::ReleaseInstance();
  EXPECT_EQ(FontManager::GetInstance()->DefaultFontCount(), 0u);
  FontManager::ReleaseInstance();
}

}  // namespace
