// The skin against the shipped palette files: both palettes of a started environment filled, the frame
// border colours published to the page styles' reader, skin switches and the files' edge cases.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "FrameFixture.h"
#include "Marketcore/ColorConfig.h"
#include "Palette.h"
#include "SysDPI.h"
#include "WorkspaceConfig.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/mapping.h"
#include "win/process.h"
#include "win/sync.h"

namespace {


std::wstring MappingName(const wchar_t* key) {
  return std::wstring(key) + L"_" + std::to_wstring(GetCurrentProcessId());
}

// What the page styles' reader sees under a border key; empty when nothing is published.
std::wstring Published(const wchar_t* key) {
  CComPtr<CWorkspaceStyleNode> node(new CWorkspaceStyleNode);
  CString name(key);
  CString value;
  return node->GetStringMappingValue(node->GetFileMappingName(name), value) ? value.GetString() : L"";
}

class ColorConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host's way; without a module manager the start-up stops right after making the palettes.
    env_ = frametest::StartEnvironment();
    ASSERT_TRUE(env_);
    skin_ = dynamic_cast<CARPalette*>(env_->m_pARPalette.p);
    frame_ = dynamic_cast<CTVPalette*>(env_->m_pPalette.p);
    ASSERT_TRUE(skin_ && frame_);
  }
  void TearDown() override {
    if (env_) env_->ReleaseObject();
    ColorConfig::ReleaseInstance();
  }

  static COLORREF FrameColor(const CTVPalette& palette, const wchar_t* key) {
    COLORREF color = 0x12345678;
    EXPECT_TRUE(palette.GetColor(key, color)) << key;
    return color;
  }

  frametest::ShippedConfigCopy config_;
  CComPtr<CGlobalEnv> env_;
  CARPalette* skin_ = nullptr;
  CTVPalette* frame_ = nullptr;
};

TEST_F(ColorConfigTest, PalettesStayEmptyUntilASkinIsSetThenHoldTheShippedSkin) {
  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFFFFFFFFu);
  EXPECT_TRUE(frame_->m_mapColorAlias.empty());
  EXPECT_EQ(Published(L"Frame.WorkspaceStyleNode.Border"), L"");

  ColorConfig* config = ColorConfig::GetInstance();
  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_BLACK));
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);

  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFF373B44u);
  EXPECT_EQ(skin_->GetColor(L"Menu.HoverBk"), 0x4DFFFFFFu);  // alpha kept
  EXPECT_EQ(skin_->GetColor(L"frameline"), 0xFFFFFFFFu);     // keys are case-sensitive
  EXPECT_FALSE(skin_->m_bHighDpi);

  EXPECT_EQ(FrameColor(*frame_, L"Trade.BuySell.Common.LineColor"), RGB(55, 59, 68));
  EXPECT_EQ(FrameColor(*frame_, L"Frame.MiniQuoteWnd.Border"), RGB(38, 41, 48));
  EXPECT_EQ(FrameColor(*frame_, L"TVToolBar.Background"), 0xB96D21u);  // built-in default
  COLORREF untouched = 7;
  EXPECT_FALSE(frame_->GetColor(L"black.line", untouched));  // palette names are not keys
  EXPECT_EQ(untouched, 7u);

  TVFontInfo font;
  ASSERT_TRUE(frame_->GetFont(L"Trade.FontST12.Undline", font));
  EXPECT_EQ(font, (TVFontInfo{-12, 400, 0, true, L"宋体"}));  // 9 points at 96 pixels per inch
  ASSERT_TRUE(frame_->GetFont(L"Trade.GridCtrl.Item", font));
  EXPECT_EQ(font, (TVFontInfo{16, 400, 0, false, L"微软雅黑"}));
  TVPenInfo pen;
  ASSERT_TRUE(frame_->GetPen(L"Trade.BuySell.Common.Line", pen));
  EXPECT_EQ(pen, (TVPenInfo{0, 1, RGB(55, 59, 68)}));
  std::wstring file;
  EXPECT_TRUE(frame_->GetBitmapFile(L"checkbox_Checked", file));
  EXPECT_TRUE(frame_->GetBitmapFile(L"scroll_bar.VThumb1", file));
  EXPECT_EQ(file, L"res\\skin\\default\\VThumb1.bmp");

  // The page styles read the published borders as decimal COLORREF text.
  EXPECT_EQ(Published(L"Frame.EmbeddedTrade.Border"), std::to_wstring(RGB(45, 48, 56)));
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  EXPECT_EQ(style->GetFrameColor(), RGB(60, 60, 60));
}

TEST_F(ColorConfigTest, SwitchingSkinsReplacesTablesRepublishesAndReusesColoursReadOnce) {
  // The palette's DPI percentage is taken when the settings are first read.
  auto* dpi = dynamic_cast<CSysDPI*>(env_->m_pSysDPI.p);
  ASSERT_TRUE(dpi);
  dpi->m_nScaleMode = 2;
  dpi->m_nScalePercent = 150;
  ColorConfig* config = ColorConfig::GetInstance();
  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_BLACK));

  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_WHITE));
  EXPECT_TRUE(skin_->m_bHighDpi);
  EXPECT_EQ(skin_->m_nScale, 150);
  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFFE2E4E9u);
  EXPECT_EQ(FrameColor(*frame_, L"Frame.background"), RGB(255, 255, 255));
  EXPECT_TRUE(frame_->m_mapColors.count(L"white.frame"));
  EXPECT_FALSE(frame_->m_mapColors.count(L"black.frame"));  // the old skin's entries are gone
  std::wstring file;
  EXPECT_TRUE(frame_->GetBitmapFile(L"checkbox_Checked_white", file));
  CComPtr<CWorkspaceStyleNode> style(new CWorkspaceStyleNode);
  EXPECT_EQ(style->GetFrameColor(), RGB(212, 215, 222));

  // The black colours were read once and are reused without their file.
  std::filesystem::remove(config_.Root() / "config" / "skin_black.xml");
  EXPECT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_BLACK));
  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFF373B44u);
  EXPECT_EQ(style->GetFrameColor(), RGB(60, 60, 60));

  // The mappings live as long as the palette: after the release nothing is published any more.
  env_->ReleaseObject();
  EXPECT_EQ(Published(L"Frame.WorkspaceStyleNode.Border"), L"");
  env_ = nullptr;
}

TEST_F(ColorConfigTest, RefusedSkinsAndMissingFilesChangeNothingOrSayWhatFailed) {
  ColorConfig* config = ColorConfig::GetInstance();
  ASSERT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_GRAY));
  const auto before = skin_->m_mapColors;
  for (int refused : {0, 4, -1}) {
    EXPECT_FALSE(config->SetClientSkinColor(static_cast<CLIENT_SKIN_COLOR>(refused))) << refused;
    EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_GRAY);
    EXPECT_EQ(skin_->m_mapColors, before);
  }

  // A skin without its colour file keeps the current colours, but the frame palette is still loaded.
  std::filesystem::remove(config_.Root() / "config" / "skin_white.xml");
  EXPECT_TRUE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_WHITE));
  EXPECT_EQ(skin_->m_mapColors, before);
  EXPECT_EQ(FrameColor(*frame_, L"Frame.background"), RGB(255, 255, 255));

  // A skin without its palette file: the colours are in, the frame palette keeps only its defaults.
  std::filesystem::remove(config_.Root() / "config" / "palette.xml");
  EXPECT_FALSE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_BLACK));
  EXPECT_EQ(skin_->GetColor(L"FrameLine"), 0xFF373B44u);
  COLORREF color = 0;
  EXPECT_FALSE(frame_->GetColor(L"Frame.background", color));
  EXPECT_TRUE(frame_->GetColor(L"TVToolBar.Text", color));

  // With the palettes released there is nothing to fill.
  env_->ReleaseObject();
  env_ = nullptr;
  EXPECT_FALSE(config->SetClientSkinColor(CLIENT_SKIN_COLOR_WHITE));
  EXPECT_EQ(config->GetClientSkinColor(), CLIENT_SKIN_COLOR_BLACK);
}

TEST(PaletteFile, RootsAliasesAndFontFields) {
  frametest::ShippedConfigCopy config;
  struct Case {
    const char* xml;
    bool loaded;
  };
  config.Write("other.xml", "<PALETTE><COLORES><COLOR NAME=\"a\" R=\"1\" G=\"2\" B=\"3\"/></COLORES></PALETTE>");
  config.Write("aliases.xml",
               "<TVPALETTE><COLORES><COLOR NAME=\"a\" R=\"1\" G=\"2\" B=\"3\"/></COLORES>"
               "<FONTS><FONT NAME=\"f\" HEIGHT=\"12\" PX=\"\" WEIGHT=\"700\" FACE=\"Arial\" ESCAPEMENT=\"900.7\"/></FONTS>"
               "<PENS><PEN NAME=\"p\" STYLE=\"2\" WIDTH=\"3\" COLOR=\"nope\"/></PENS>"
               "<APP_MAP><COLORES><COLOR KEY=\"K\" VALUE=\"a\"/><COLOR KEY=\"TVToolBar.Text\" VALUE=\"a\"/>"
               "<COLOR KEY=\"Missing\" VALUE=\"b\"/></COLORES>"
               "<FONTS><FONT KEY=\"F\" VALUE=\"f\"/><FONT KEY=\"G\" VALUE=\"g\"/></FONTS>"
               "<PENS><PEN KEY=\"P\" VALUE=\"p\"/></PENS></APP_MAP></TVPALETTE>");

  CComPtr<CTVPalette> other(new CTVPalette);
  EXPECT_TRUE(LoadPaletteFile(other, (config.Root() / "other.xml").wstring().c_str()));
  EXPECT_TRUE(other->m_mapColors.empty());
  EXPECT_EQ(other->m_mapColorAlias.size(), 2u);  // the two toolbar defaults
  EXPECT_FALSE(LoadPaletteFile(other, (config.Root() / "absent.xml").wstring().c_str()));

  CComPtr<CTVPalette> palette(new CTVPalette);
  ASSERT_TRUE(LoadPaletteFile(palette, (config.Root() / "aliases.xml").wstring().c_str()));
  COLORREF color = 0;
  EXPECT_TRUE(palette->GetColor(L"K", color));
  EXPECT_EQ(color, RGB(1, 2, 3));
  EXPECT_TRUE(palette->GetColor(L"TVToolBar.Text", color));
  EXPECT_EQ(color, RGB(1, 2, 3));  // the file replaces a default
  EXPECT_FALSE(palette->GetColor(L"Missing", color));
  TVFontInfo font;
  EXPECT_FALSE(palette->GetFont(L"G", font));
  ASSERT_TRUE(palette->GetFont(L"F", font));
  EXPECT_EQ(font, (TVFontInfo{-16, 700, 900, false, L"Arial"}));
  TVPenInfo pen;
  ASSERT_TRUE(palette->GetPen(L"P", pen));
  EXPECT_EQ(pen, (TVPenInfo{2, 3, 0}));  // an unknown colour name gives black
  EXPECT_TRUE(palette->m_mapMappings.empty());  // no border colour in this file: nothing published
}

TEST(PublishBorderColor, WaitsForTheLockerAndNeverWritesPastTheMapping) {
  const std::wstring name = MappingName(L"Test.Publish.Border");
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, name.c_str());
  ASSERT_TRUE(mapping);
  EXPECT_FALSE(PublishBorderColor(MappingName(L"Test.Unmapped").c_str(), L"1"));

  // Another thread holds the locker: the writer gives up after its wait and writes nothing.
  std::mutex m;
  std::condition_variable cv;
  bool held = false, done = false;
  std::thread holder([&] {
    HANDLE locker = CreateMutexW(nullptr, TRUE, (name + L".locker").c_str());
    std::unique_lock<std::mutex> lock(m);
    held = true;
    cv.notify_all();
    cv.wait(lock, [&] { return done; });
    ReleaseMutex(locker);
    CloseHandle(locker);
  });
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return held; });
  }
  EXPECT_FALSE(PublishBorderColor(name.c_str(), L"255"));
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  holder.join();

  const std::wstring longText(150, L'7');
  EXPECT_TRUE(PublishBorderColor(name.c_str(), longText.c_str()));
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_TRUE(view);
  EXPECT_EQ(std::string(static_cast<const char*>(view)), std::string(99, '7'));
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

}  // namespace
