// Appearance settings over a started environment and the shipped skin files: the start-up reading of
// appstyles.xml and the user copy, skin and style switching with the global colours, images and the
// published frame borders following, the simulated-trading client, the colour style table.
#include <gtest/gtest.h>

#include <fstream>

#include "FrameFixture.h"
#include "GlobalContext.h"
#include "Marketcore/ColorConfig.h"
#include "Marketcore/ColorStyle.h"
#include "Marketcore/GlobalConfig.h"
#include "Palette.h"
#include "SysDPI.h"
#include "WorkspaceConfig.h"
#include "loadwell/ModuleLoaderManager.h"
#include "markup/Markup.h"

namespace {


std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class AppStylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VZ_REGISTRY_DIR", (config_.Root() / "registry").c_str(), 1);
    setenv("VZ_SHELL_ROOT", (config_.Root() / "shell").c_str(), 1);
    env_ = frametest::StartEnvironment();
    ASSERT_TRUE(env_);
    skin_ = dynamic_cast<CARPalette*>(env_->m_pARPalette.p);
    frame_ = dynamic_cast<CTVPalette*>(env_->m_pPalette.p);
    dpi_ = dynamic_cast<CSysDPI*>(env_->m_pSysDPI.p);
    ASSERT_TRUE(skin_ && frame_ && dpi_);
  }
  void TearDown() override {
    ColorConfig::ReleaseInstance();
    if (env_) env_->ReleaseObject();
  }

  void SetClientType(int type) {
    CComPtr<CPackager<ContextClientType>> value(new CPackager<ContextClientType>);
    value->m_data.m_nClientType = type;
    env_->AccessContext(CONTEXT_CLIENT_TYPE, CONTEXT_CLIENT_TYPE, __FILE__, __LINE__, value);
  }
  std::filesystem::path UserCopy() const { return config_.Root() / "config" / "user" / "appstyles.xml"; }
  void WriteUserStyle(const std::string& attributes) const {
    config_.Write("config/user/appstyles.xml",
                  "<style_root current_style=\"default\"><style name=\"other\" client_skin_color_new=\"Gray_Color\"/>"
                  "<style name=\"default\" " + attributes + "/></style_root>");
  }
  std::wstring UserAttribute(const wchar_t* name) const {
    CMarkup doc;
    EXPECT_TRUE(doc.Load(UserCopy().wstring().c_str()));
    doc.FindElem(L"style_root");
    doc.IntoElem();
    while (doc.FindElem(L"style"))
      if (doc.GetAttrib(L"name") == L"default") return doc.GetAttrib(name).GetString();
    return L"<none>";
  }
  static std::wstring Published(const wchar_t* key) {
    CComPtr<CWorkspaceStyleNode> node(new CWorkspaceStyleNode);
    CString name(key), value;
    return node->GetStringMappingValue(node->GetFileMappingName(name), value) ? value.GetString() : L"";
  }

  frametest::ShippedConfigCopy config_;
  CComPtr<CGlobalEnv> env_;
  CARPalette* skin_ = nullptr;
  CTVPalette* frame_ = nullptr;
  CSysDPI* dpi_ = nullptr;
};

TEST_F(AppStylesTest, StartUpReadsTheDefaultStyleOfTheUserCopy) {
  struct Case {
    std::string attributes;
    CLIENT_SKIN_COLOR skin;
    CLIENT_FONT font;
    GRID_FONT_SIZE grid;
  };
  const Case cases[] = {
      {"client_skin_color_new=\"White_Color\" grid_font=\"large\"", CLIENT_SKIN_COLOR_WHITE, CLIENT_FONT_YAHEI,
       GRID_FONT_SIZE_LARGE},
      {"client_skin_color_new=\"\" client_skin_color=\"Gray_Color\" client_skin_font=\"Song\"", CLIENT_SKIN_COLOR_GRAY,
       CLIENT_FONT_SONG, GRID_FONT_SIZE_NORMAL},
      {"client_skin_color_new=\"Red\" client_skin_color=\"White_Color\" grid_font=\"extralarge\"",
       CLIENT_SKIN_COLOR_WHITE, CLIENT_FONT_YAHEI, GRID_FONT_SIZE_EXTRALARGE},
      {"client_skin_font=\"Arial\" grid_font=\"LARGE\"", CLIENT_SKIN_COLOR_BLACK, CLIENT_FONT_YAHEI,
       GRID_FONT_SIZE_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    WriteUserStyle(c.attributes);
    ColorConfig* config = ColorConfig::GetInstance();
    EXPECT_EQ(config->GetClientSkinColor(), c.skin);
    EXPECT_EQ(config->GetClientSkinFont(), c.font);
    EXPECT_EQ(config->GetGridFontSize(), c.grid);
    // Every start saves the applied skin into the user copy.
    EXPECT_EQ(UserAttribute(L"client_skin_color_new"),
              c.skin == CLIENT_SKIN_COLOR_WHITE ? L"White_Color" : c.skin == CLIENT_SKIN_COLOR_GRAY ? L"Gray_Color" : L"Black_Color");
    ColorConfig::ReleaseInstance();
  }
}

TEST_F(AppStylesTest, AFirstStartCopiesTheShippedStylesAndAMissingCopyFallsBackToWhiteOrBlack) {
  std::filesystem::remove_all(config_.Root() / "config" / "user");
  ColorConfig* config = ColorConfig::GetInstance();
  EXPECT_TRUE(std::filesystem::exists(UserCopy()));
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);
  EXPECT_EQ(UserAttribute(L"path_bitmap"), L"res\\skin\\default");  // the rest of the file is kept
  ColorConfig::ReleaseInstance();

  // Neither copy: the preset skin still applies, and nothing can be stored.
  std::filesystem::remove(config_.Root() / "config" / "appstyles.xml");
  std::filesystem::remove(UserCopy());
  std::filesystem::remove_all(config_.Root() / "config" / "user");
  config_.Write("config/user", "not a folder");
  config = ColorConfig::GetInstance();
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);
  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFF373B44u);
  EXPECT_FALSE(config->SetClientSkinFont(CLIENT_FONT_SONG));
  EXPECT_EQ(config->GetGridFontSizeFromFile(), GRID_FONT_SIZE_NORMAL);
}

TEST_F(AppStylesTest, SwitchingTheSkinChangesColoursImagesAndPublishedBorders) {
  ColorConfig* config = ColorConfig::GetInstance();
  ASSERT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);
  EXPECT_EQ(GlobalConfig::g_ClrFrameBk, 0x211C1Au);          // FF1A1C21 with red and blue exchanged
  EXPECT_EQ(GlobalConfig::g_ClrMenuBtnBkHover, 0x908D8Cu);   // 80FFFFFF over the frame background
  EXPECT_EQ(GlobalConfig::g_ClrBlackSpecialTextGray, 0x80898D96u);  // kept as ARGB
  EXPECT_EQ(GlobalConfig::g_ClrPopupBackground, 0x2B2522u);  // the ".Black" key
  EXPECT_EQ(skin_->m_mapImagePaths.at(L"Common.Check"), L"res\\black\\1x\\check.png");
  const std::wstring blackBorder = Published(L"Frame.EmbeddedTrade.Border");
  EXPECT_FALSE(blackBorder.empty());

  struct Case {
    CLIENT_SKIN_COLOR skin;
    COLORREF frameBk;
    const wchar_t* style;
    const wchar_t* palette;
    const char* shortText;
    const wchar_t* image;
  };
  const Case cases[] = {
      {CLIENT_SKIN_COLOR_WHITE, 0xFFFFFF, L"White_Color", L"config/palette_white.xml", "w", L"res\\white\\1x\\check.png"},
      {CLIENT_SKIN_COLOR_GRAY, 0x36312F, L"Gray_Color", L"config/palette_gray.xml", "g", L"res\\gray\\1x\\check.png"},
      {CLIENT_SKIN_COLOR_BLACK, 0x211C1A, L"Black_Color", L"config/palette.xml", "b", L"res\\black\\1x\\check.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortText);
    ASSERT_TRUE(config->SetClientSkinColor(c.skin));
    EXPECT_EQ(config->GetClientSkinColorString(), c.shortText);
    EXPECT_EQ(GlobalConfig::g_ClrFrameBk, c.frameBk);
    EXPECT_EQ(UserAttribute(L"client_skin_color_new"), c.style);
    EXPECT_EQ(UserAttribute(L"path_palette"), c.palette);
    EXPECT_EQ(skin_->m_mapImagePaths.at(L"Common.Check"), c.image);
    EXPECT_EQ(skin_->m_nImageSkin, c.skin);
  }
  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_WHITE));
  EXPECT_NE(Published(L"Frame.EmbeddedTrade.Border"), blackBorder);  // another process sees the change
  EXPECT_TRUE(config->SetClientSkinColorNotSave(CLIENT_SKIN_COLOR_BLACK));
  EXPECT_EQ(UserAttribute(L"client_skin_color_new"), L"White_Color");
  EXPECT_EQ(Published(L"Frame.EmbeddedTrade.Border"), blackBorder);
  for (int refused : {0, 4}) EXPECT_FALSE(config->SetClientSkinColor(static_cast<CLIENT_SKIN_COLOR>(refused)));
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);
}

TEST_F(AppStylesTest, DoubleSizeImagesAtHighDpiAndTheScaledFontSection) {
  dpi_->m_nScaleMode = 2;
  dpi_->m_nScalePercent = 150;
  ColorConfig* config = ColorConfig::GetInstance();
  EXPECT_EQ(skin_->m_nScale, 150);
  EXPECT_EQ(skin_->m_mapBlackImagePaths.at(L"Price.Alert.Normal"), L"res\\black\\2X\\price_alert.png");
  EXPECT_EQ(skin_->m_mapImagePaths.at(L"Price.Alert.Normal"), L"res\\black\\2X\\price_alert.png");
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);
}

TEST_F(AppStylesTest, FontGridAndDpiSettingsAreStoredForTheNextStart) {
  ColorConfig* config = ColorConfig::GetInstance();
  EXPECT_TRUE(config->SetClientSkinFont(CLIENT_FONT_SONG));
  EXPECT_EQ(UserAttribute(L"client_skin_font"), L"Song");
  EXPECT_EQ(config->GetClientSkinFont(), CLIENT_FONT_YAHEI);  // in use until the next start
  EXPECT_EQ(config->GetClinetSkinRealFont(), CLIENT_FONT_SONG);
  EXPECT_FALSE(config->SetClientSkinFont(static_cast<CLIENT_FONT>(2)));

  EXPECT_TRUE(config->SetGridFontSize(GRID_FONT_SIZE_EXTRALARGE));
  EXPECT_EQ(config->GetGridFontSize(), GRID_FONT_SIZE_EXTRALARGE);
  EXPECT_EQ(config->GetGridFontSizeFromFile(), GRID_FONT_SIZE_EXTRALARGE);
  EXPECT_FALSE(config->SetGridFontSize(static_cast<GRID_FONT_SIZE>(3)));

  EXPECT_TRUE(config->SetDpiSetting(false, 125));
  bool use = true;
  int percent = 0;
  EXPECT_TRUE(config->GetDpiSetting(use, percent));
  EXPECT_FALSE(use);
  EXPECT_EQ(percent, 125);
  EXPECT_EQ(UserAttribute(L"client_dpi_scale"), L"125");

  ColorConfig::ReleaseInstance();
  config = ColorConfig::GetInstance();
  EXPECT_EQ(config->GetClientSkinFont(), CLIENT_FONT_SONG);
  EXPECT_EQ(config->GetGridFontSize(), GRID_FONT_SIZE_EXTRALARGE);
}

TEST_F(AppStylesTest, TheSimulatedTradingClientIsWhiteUsesItsImagesAndNeverSaves) {
  SetClientType(2);
  WriteUserStyle("client_skin_color_new=\"Black_Color\"");
  const std::string before = ReadFile(UserCopy());
  ColorConfig* config = ColorConfig::GetInstance();
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_WHITE);
  EXPECT_EQ(GlobalConfig::g_ClrFrameCaptionBar, 0xDBDBDBu);  // its own light grays
  EXPECT_EQ(GlobalConfig::g_ClrGridHoverLineBk_Trade, 0xF2F2F2u);
  EXPECT_EQ(skin_->m_mapImagePaths.at(L"Common.EmptyPage"), L"res\\white\\1x\\sim_empty_page.png");
  EXPECT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_GRAY));
  EXPECT_TRUE(config->SetClientSkinFont(CLIENT_FONT_SONG));
  EXPECT_TRUE(config->SetDpiSetting(true, 150));
  EXPECT_EQ(ReadFile(UserCopy()), before);
}

TEST_F(AppStylesTest, AMalformedSkinColourFileFallsBackToTheShippedDefault) {
  config_.Write("config/skin_white.xml", "<TVPALETTE><COLORES><COLOR NAME=");
  WriteUserStyle("client_skin_color_new=\"White_Color\"");
  ColorConfig* config = ColorConfig::GetInstance();
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_WHITE);
  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFF373B44u);  // the default skin's, not nothing
  EXPECT_EQ(GlobalConfig::g_ClrFrameBk, 0x211C1Au);

  // A malformed palette file: the frame keeps the default palette instead of empty tables.
  config_.Write("config/palette_gray.xml", "<TVPALETTE><COLORES>");
  EXPECT_FALSE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_GRAY));
  COLORREF color = 0;
  EXPECT_TRUE(frame_->GetColor(L"Trade.BuySell.Common.LineColor", color));
}

TEST_F(AppStylesTest, ColourStyleTableFollowsTheSkinAndPublishesTheDpiService) {
  ColorStyle& style = ColorStyle::GetInstance();
  EXPECT_EQ(g_pDPI, dpi_);
  ColorConfig* config = ColorConfig::GetInstance();
  struct Case {
    CLIENT_SKIN_COLOR skin;
    emColor color;
    uint32_t argb, rgb;
  };
  const Case cases[] = {
      {CLIENT_SKIN_COLOR_BLACK, emColor3, 0xFF292D37, 0x372D29}, {CLIENT_SKIN_COLOR_WHITE, emColor3, 0xFFF3F3F9, 0xF9F3F3},
      {CLIENT_SKIN_COLOR_GRAY, emColor3, 0xFF292D37, 0x372D29},  {CLIENT_SKIN_COLOR_WHITE, emColor20, 0x0066BAFF, 0xFFBA66},
      {CLIENT_SKIN_COLOR_BLACK, emColor12, 0x2EFD6B3A, 0x3A6BFD}, {CLIENT_SKIN_COLOR_BLACK, static_cast<emColor>(21), 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(config->SetClientSkinColor(c.skin));
    EXPECT_EQ(style.GetColor(c.color), c.argb) << c.skin << " " << c.color;
    EXPECT_EQ(style.GetRGBColor(c.color), c.rgb) << c.skin << " " << c.color;
  }
}

TEST(GlobalSkinValues, BlendingAndArgbConversion) {
  CComPtr<CARPalette> palette(new CARPalette);
  palette->m_mapColors = {{L"half", 0x80FFFFFF}, {L"clear", 0x00123456}, {L"solid", 0xFF102030}};
  EXPECT_EQ(palette->GetBlendedColor(L"half", 0x000000), 0x808080u);
  EXPECT_EQ(palette->GetBlendedColor(L"clear", 0x0A0B0C), 0x0A0B0Cu);
  EXPECT_EQ(palette->GetBlendedColor(L"solid", 0x0A0B0C), 0x302010u);
  EXPECT_EQ(palette->GetBlendedColor(L"absent", 0x0A0B0C), 0xFFFFFFu);
  EXPECT_EQ(GlobalConfig::RGB2ARGB(0x00332211, 0x80), 0x80112233u);
  EXPECT_EQ(GlobalConfig::RGB2ARGB(0x00332211, 0x1FF), 0xFF112233u);
}

}  // namespace
