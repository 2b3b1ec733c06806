// Palette images, the strip frames of the canvas at 100 % and 150 %, and the rectangle and image-description
// parsers.
#include <fstream>
#include <sstream>

#include "LightCanvas.h"
#include "Lumberly/Logger.h"
#include "PaletteImages.h"
#include "SkinFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

TEST(ParseRectText, Table) {
  const struct {
    const wchar_t* text;
    RECT expected;
  } cases[] = {
      {L"1,2,3,4", {1, 2, 3, 4}},
      {L"1,,2,3,4", {1, 2, 3, 4}},     // runs of separators count as one
      {L",1,2,3,4,", {1, 2, 3, 4}},    // empty tokens dropped
      {L" 7,8x,9,10", {7, 8, 9, 10}},  // leading blanks skipped, digits up to the first other character
      {L"a,2,3,4", {0, 2, 3, 4}},      // no digits: 0
      {L"1,2,3", {-1, -1, -1, -1}},    // wrong count: unchanged
      {L"1,2,3,4,5", {-1, -1, -1, -1}},
      {L"", {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    RECT r{-1, -1, -1, -1};
    ParseRectText(c.text, L",", &r);
    EXPECT_EQ(r.left, c.expected.left) << c.text;
    EXPECT_EQ(r.top, c.expected.top) << c.text;
    EXPECT_EQ(r.right, c.expected.right) << c.text;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.text;
  }
}

TEST(ParseImageDescription, Table) {
  const struct {
    const wchar_t* before;  // applied first
    const wchar_t* text;
    const wchar_t* key;
    RECT source, dest;
  } cases[] = {
      {nullptr, L"Common.Close", L"Common.Close", {}, {}},
      {nullptr, L" Common.Close ", L" Common.Close ", {}, {}},  // one token: the whole text, spaces included
      {nullptr, L"file=Common.Close source=0,0,16,16 dest=4,4,20,20", L"Common.Close", {0, 0, 16, 16}, {4, 4, 20, 20}},
      {L"file=B source=0,0,8,8", L"file=A dest=1,2,3,4", L"A", {0, 0, 8, 8}, {1, 2, 3, 4}},
      {L"file=B source=0,0,8,8", L"File=A x=1 source=1,2", L"B", {0, 0, 8, 8}, {}},  // names are case-sensitive
      {L"file=B x", L"file==A dest=1,2,3,4", L"A", {}, {1, 2, 3, 4}},  // runs of "=" count as one
      {L"file=B x", L"file=\"A\" dest=0,0,1,1", L"\"A\"", {}, {0, 0, 1, 1}},  // quotes are kept
      {L"file=B x", L"   ", L"B", {}, {}},  // no token: unchanged
      {L"file=B x", L"file=A=C dest=1,2,3,4", L"B", {}, {1, 2, 3, 4}},  // three parts: skipped
  };
  for (const auto& c : cases) {
    StateImage record;
    if (c.before) ParseImageDescription(c.before, &record);
    ParseImageDescription(c.text, &record);
    EXPECT_STREQ(record.key.GetString(), c.key) << c.text;
    EXPECT_TRUE(EqualRect(&record.source, &c.source)) << c.text;
    EXPECT_TRUE(EqualRect(&record.dest, &c.dest)) << c.text;
  }
}

using PaletteImagesTest = skintest::SkinTest;

TEST_F(PaletteImagesTest, CachedByKeySharedAndReloadedWhenTheSkinFileChanges) {
  const std::wstring white = skintest::MakeStrip(folder / "white.png", {kRed, kGreen, kBlue}, 16, 16);
  const std::wstring black = skintest::MakeStrip(folder / "black.png", {kBlue}, 8, 8);
  images->m_mapImagePaths[L"Strip"] = white;
  std::shared_ptr<Gdiplus::Image> first = PaletteImages::GetPngGdiPlus(L"Strip");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetWidth(), 48u);
  EXPECT_EQ(PaletteImages::GetPngGdiPlus(L"Strip"), first);  // decoded once

  // An emptied cache leaves the holder's image alive; the next call decodes a new one.
  PaletteImages::DropCaches(*images);
  EXPECT_EQ(first->GetWidth(), 48u);
  std::shared_ptr<Gdiplus::Image> again = PaletteImages::GetPngGdiPlus(L"Strip");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);

  // A skin switch points the key at another file: the cached image is not served for it.
  images->m_mapImagePaths[L"Strip"] = black;
  std::shared_ptr<Gdiplus::Image> switched = PaletteImages::GetPngGdiPlus(L"Strip");
  ASSERT_TRUE(switched);
  EXPECT_EQ(switched->GetWidth(), 8u);
  EXPECT_EQ(again->GetWidth(), 48u);
}

TEST_F(PaletteImagesTest, PngIsPremultipliedOnLoad) {
  ATL::CImage image;
  image.Create(2, 1, 32, ATL::CImage::createAlphaChannel);
  auto* p = static_cast<BYTE*>(image.GetPixelAddress(0, 0));
  p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 128;  // half-transparent
  p[4] = 10, p[5] = 20, p[6] = 30, p[7] = 255;    // opaque
  const std::wstring file = (folder / "alpha.png").wstring();
  ASSERT_EQ(image.Save(file.c_str()), S_OK);
  images->m_mapImagePaths[L"Alpha"] = file;
  std::shared_ptr<ATL::CImage> loaded = PaletteImages::GetPng(L"Alpha");
  ASSERT_TRUE(loaded);
  const auto* q = static_cast<const BYTE*>(loaded->GetPixelAddress(0, 0));
  EXPECT_EQ(q[0], 200 * 128 / 255);
  EXPECT_EQ(q[1], 100 * 128 / 255);
  EXPECT_EQ(q[2], 50 * 128 / 255);
  EXPECT_EQ(q[3], 128);
  EXPECT_EQ(q[4], 10);
  EXPECT_EQ(q[6], 30);
}

TEST_F(PaletteImagesTest, MissingKeyIsTriedAgainButLoggedOnce) {
  const std::filesystem::path log = folder / "arpalette.log";
  CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(L"ARPalette");
  ASSERT_EQ(logger->DirectToFile(log.wstring().c_str()), 1);
  images->m_mapImagePaths[L"Late"] = (folder / "late.png").wstring();
  EXPECT_FALSE(PaletteImages::GetPngGdiPlus(L"Late"));
  EXPECT_FALSE(PaletteImages::GetPngGdiPlus(L"Late"));
  EXPECT_FALSE(PaletteImages::GetPngGdiPlus(L"NoSuchKey"));
  // The file appears later: the next call loads it.
  skintest::MakeStrip(folder / "late.png", {kRed}, 4, 4);
  EXPECT_TRUE(PaletteImages::GetPngGdiPlus(L"Late"));
  logger->DirectToFile(nullptr);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string lines = text.str();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = lines.find(what); at != std::string::npos; at = lines.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ARPalette::GetPngGdiPlus(Late)"), 1u);
  EXPECT_EQ(count("ARPalette::GetPngGdiPlus(NoSuchKey)"), 1u);
}

TEST_F(PaletteImagesTest, NoPaletteNoImage) {
  env->m_pARPalette.Release();
  env->m_pPalette.Release();
  EXPECT_FALSE(PaletteImages::GetPngGdiPlus(L"Strip"));
  EXPECT_FALSE(PaletteImages::GetBitmap(L"scroll_bar.UpArrow"));
}

// Draws frame `index` of the red/green/blue strip into a white 40 x 32 picture and saves it.
struct Drawn {
  SIZE size;
  ATL::CImage picture;
};

class StripTest : public skintest::SkinTest {
 protected:
  SIZE Draw(ATL::CImage& picture, const RECT& rect, int index, int align, const std::string& name) {
    picture.Create(40, 32, 32);
    HDC hdc = picture.GetDC();
    CDC* dc = CDC::FromHandle(hdc);
    const RECT all{0, 0, 40, 32};
    dc->FillSolidRect(&all, kWhite);
    const SIZE size = CLightCanvas::DrawImage(dc, strip.get(), &rect, index, 3, align);
    picture.ReleaseDC();
    std::filesystem::create_directories("screens");
    picture.Save((std::filesystem::path("screens") / (name + ".png")).wstring().c_str());
    return size;
  }
  void SetUp() override {
    SkinTest::SetUp();
    images->m_mapImagePaths[L"Strip"] = skintest::MakeStrip(folder / "strip.png", {kRed, kGreen, kBlue}, 16, 16);
    strip = PaletteImages::GetPngGdiPlus(L"Strip");
    ASSERT_TRUE(strip);
  }
  std::shared_ptr<Gdiplus::Image> strip;
};

TEST_F(StripTest, FramesAtEachScale) {
  const struct {
    const char* name;
    int mode, percent, index, align;
    RECT rect;
    SIZE size;
    POINT inside;  // a pixel of the drawn frame
    POINT outside; // a pixel left white
    COLORREF colour;
  } cases[] = {
      {"strip_100_frame1", 0, 100, 1, 0, {0, 0, 32, 32}, {16, 16}, {8, 8}, {7, 7}, kGreen},
      {"strip_100_frame0", 2, 100, 0, 0, {0, 0, 32, 32}, {16, 16}, {23, 23}, {24, 24}, kRed},
      // 150 %: the double-size strip is drawn at 0.75 (48 x 16 of three frames: 12 x 12).
      {"strip_150_frame2", 2, 150, 2, 0, {0, 0, 32, 32}, {12, 12}, {10, 10}, {9, 16}, kBlue},
      {"strip_150_mode0", 0, 150, 1, 1, {0, 0, 32, 32}, {8, 8}, {0, 12}, {8, 12}, kGreen},
      {"strip_150_mode1", 1, 150, 0, 2, {0, 0, 32, 32}, {12, 12}, {20, 10}, {19, 10}, kRed},
      // align 2 in a rectangle narrower than the frame starts at the rectangle's left edge.
      {"strip_right_narrow", 0, 100, 1, 2, {4, 0, 14, 32}, {16, 16}, {4, 8}, {3, 8}, kGreen},
  };
  for (const auto& c : cases) {
    SetScale(c.mode, c.percent);
    ATL::CImage picture;
    const SIZE size = Draw(picture, c.rect, c.index, c.align, c.name);
    EXPECT_EQ(size.cx, c.size.cx) << c.name;
    EXPECT_EQ(size.cy, c.size.cy) << c.name;
    EXPECT_EQ(picture.GetPixel(c.inside.x, c.inside.y), c.colour) << c.name;
    EXPECT_EQ(picture.GetPixel(c.outside.x, c.outside.y), kWhite) << c.name;
  }
}

TEST_F(StripTest, DisabledFrameBeyondTheStripDrawsNothing) {
  ATL::CImage picture;
  Draw(picture, {0, 0, 32, 32}, 3, 0, "strip_disabled_frame");
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 32; ++y) ASSERT_EQ(picture.GetPixel(x, y), kWhite) << x << "," << y;
}

TEST_F(StripTest, NoDpiServiceDrawsNothing) {
  env->m_pSysDPI.Release();
  ATL::CImage picture;
  const SIZE size = Draw(picture, {0, 0, 32, 32}, 0, 0, "strip_no_dpi");
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(picture.GetPixel(16, 16), kWhite);
}

}  // namespace
