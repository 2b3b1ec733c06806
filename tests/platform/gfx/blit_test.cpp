// Transfers between DCs: byte copies, stretching, colour keys, blending,
// and pictures loaded from files.
#include <cstring>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageWriter>
#include <gtest/gtest.h>

#include "GfxTestApp.h"
#include "gfx/surface.h"

namespace {

using gfxtest::MemCanvas;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

void Fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

TEST(Blit, BitBltCopiesWithOffsetsAndClip) {
  MemCanvas src(8, 8), dst(16, 16);
  Fill(src.dc, {2, 2, 4, 4}, kRed);
  EXPECT_TRUE(BitBlt(dst.dc, 5, 6, 8, 8, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(7, 8), kRed);
  EXPECT_EQ(dst.At(9, 10), kWhite);
  // Clipped destination, and a source partly outside its bitmap.
  IntersectClipRect(dst.dc, 0, 0, 8, 16);
  Fill(src.dc, {0, 0, 8, 8}, kGreen);
  EXPECT_TRUE(BitBlt(dst.dc, 4, 0, 8, 8, src.dc, 4, 0, SRCCOPY));
  EXPECT_EQ(dst.At(7, 0), kGreen);
  EXPECT_EQ(dst.At(8, 0), kWhite);
  // Scrolling within one bitmap.
  MemCanvas one(10, 4);
  Fill(one.dc, {0, 0, 2, 4}, kRed);
  EXPECT_TRUE(BitBlt(one.dc, 1, 0, 9, 4, one.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(one.At(2, 0), kRed);
  EXPECT_EQ(one.At(3, 0), kWhite);
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

TEST(Blit, SrcCopyOfAnAlphaBitmapOntoAnOpaqueOneCopiesColourBytes) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  static_cast<uint32_t*>(bits)[0] = 0x00405060;  // alpha 0: still copied as colour
  HDC sdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(sdc, dib);
  MemCanvas dst(4, 4);
  BitBlt(dst.dc, 0, 0, 2, 1, sdc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(0x40, 0x50, 0x60));
  EXPECT_EQ(dst.Image().pixel(0, 0) >> 24, 0xFFu);
  SelectObject(sdc, old);
  DeleteDC(sdc);
  DeleteObject(dib);
}

TEST(Blit, StretchBltScalesAndMirrors) {
  MemCanvas src(2, 2), dst(8, 8);
  Fill(src.dc, {0, 0, 1, 1}, kRed);
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dst.At(3, 3), kRed);
  EXPECT_EQ(dst.At(4, 4), kWhite);
  EXPECT_EQ(dst.At(4, 3), kWhite);
  // A negative destination width mirrors.
  Fill(dst.dc, {0, 0, 8, 8}, kWhite);
  EXPECT_TRUE(StretchBlt(dst.dc, 8, 0, -8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dst.At(7, 0), kRed);
  EXPECT_EQ(dst.At(0, 0), kWhite);
}

TEST(Blit, TransparentBltSkipsTheKeyColour) {
  MemCanvas src(6, 6), dst(12, 12);
  Fill(src.dc, {0, 0, 6, 6}, kMagenta);
  Fill(src.dc, {2, 2, 4, 4}, kRed);
  Fill(dst.dc, {0, 0, 12, 12}, kGreen);
  EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 12, 12, src.dc, 0, 0, 6, 6, kMagenta));
  EXPECT_EQ(dst.At(0, 0), kGreen);
  EXPECT_EQ(dst.At(5, 5), kRed);
  EXPECT_EQ(dst.At(8, 8), kGreen);
  EXPECT_FALSE(TransparentBlt(dst.dc, 0, 0, -1, 2, src.dc, 0, 0, 6, 6, kMagenta));
  gfxtest::SaveScreen(dst.Image(), "transparent_blt");
}

// 32-bit bitmaps whose fourth byte is 0 (caller bytes, DIB sections written directly): the key
// compare and the drawn colours use the colour bytes only.
TEST(Blit, TransparentBltReadsColourBytesOfBitmapsWithoutAlpha) {
  constexpr uint32_t kKey = 0x00FF00FF, kBlue = 0x00102080, kDark = 0x00000001;
  const uint32_t pixels[4] = {kKey, kBlue, kKey, kDark};
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* dibBits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &dibBits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  std::memcpy(dibBits, pixels, sizeof pixels);
  const struct {
    const char* name;
    HBITMAP bitmap;
  } cases[] = {{"transparent_blt_bitmap", CreateBitmap(4, 1, 1, 32, pixels)}, {"transparent_blt_dib", dib}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.bitmap, nullptr);
    HDC sdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(sdc, c.bitmap);
    MemCanvas dst(8, 2);
    Fill(dst.dc, {0, 0, 8, 2}, kGreen);
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 8, 2, sdc, 0, 0, 4, 1, kMagenta));
    EXPECT_EQ(dst.At(0, 0), kGreen);
    EXPECT_EQ(dst.At(2, 1), RGB(0x10, 0x20, 0x80));
    EXPECT_EQ(dst.At(4, 0), kGreen);
    EXPECT_EQ(dst.At(7, 1), RGB(0, 0, 1));
    gfxtest::SaveScreen(dst.Image(), c.name);
    // A part of the source, keyed on its other colour.
    Fill(dst.dc, {0, 0, 8, 2}, kGreen);
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 2, 1, sdc, 1, 0, 2, 1, RGB(0x10, 0x20, 0x80)));
    EXPECT_EQ(dst.At(0, 0), kGreen);
    EXPECT_EQ(dst.At(1, 0), kMagenta);
    SelectObject(sdc, old);
    DeleteDC(sdc);
    DeleteObject(c.bitmap);
  }
}

TEST(Blit, AlphaBlendConstantAndPerPixel) {
  MemCanvas src(4, 4), dst(8, 4);
  Fill(src.dc, {0, 0, 4, 4}, RGB(0, 0, 0));
  Fill(dst.dc, {0, 0, 8, 4}, kWhite);
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, half));
  const COLORREF mixed = dst.At(1, 1);
  EXPECT_NEAR(GetRValue(mixed), 127, 2);
  EXPECT_EQ(dst.At(5, 1), kWhite);

  // Per-pixel alpha from a premultiplied 32-bit section.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  static_cast<uint32_t*>(bits)[0] = 0x80800000;  // half-transparent red, premultiplied
  static_cast<uint32_t*>(bits)[1] = 0x00000000;  // fully transparent
  HDC sdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(sdc, dib);
  Fill(dst.dc, {0, 0, 8, 4}, RGB(0, 0, 255));
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(AlphaBlend(dst.dc, 0, 0, 2, 1, sdc, 0, 0, 2, 1, perPixel));
  const COLORREF p0 = dst.At(0, 0);
  EXPECT_NEAR(GetRValue(p0), 128, 2);
  EXPECT_NEAR(GetBValue(p0), 127, 2);
  EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 255));

  // The original platform refuses a source outside its bitmap and negative sizes.
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 2, 1, sdc, 1, 0, 2, 1, perPixel));
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, -2, 1, sdc, 0, 0, 2, 1, perPixel));
  BLENDFUNCTION badOp{1, 0, 255, 0};
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 2, 1, sdc, 0, 0, 2, 1, badOp));
  SelectObject(sdc, old);
  DeleteDC(sdc);
  DeleteObject(dib);
}

TEST(Blit, PixelsHonourTheClip) {
  MemCanvas c(8, 8);
  HRGN rgn = CreateRectRgn(0, 0, 4, 4);
  SelectClipRgn(c.dc, rgn);
  EXPECT_EQ(SetPixel(c.dc, 2, 2, kRed), kRed);
  EXPECT_EQ(GetPixel(c.dc, 2, 2), kRed);
  EXPECT_EQ(SetPixel(c.dc, 6, 6, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, 6, 6), CLR_INVALID);
  EXPECT_EQ(c.At(6, 6), kWhite);
  DeleteObject(rgn);
}

TEST(Pictures, LoadImageReadsBmpPngAndIco) {
  QTemporaryDir dir;
  QImage picture(6, 4, QImage::Format_ARGB32);
  picture.fill(qRgba(255, 0, 0, 255));
  picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
  const QString bmp = dir.filePath("p.bmp"), png = dir.filePath("p.png"), ico = dir.filePath("p.ico");
  ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB32).save(bmp, "BMP"));
  ASSERT_TRUE(picture.save(png, "PNG"));
  ASSERT_TRUE(picture.scaled(16, 16).save(ico, "ICO"));

  HBITMAP b = static_cast<HBITMAP>(LoadImage(nullptr, bmp.toStdWString().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(b, nullptr);
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 6);
  EXPECT_EQ(bm.bmHeight, 4);
  EXPECT_EQ(gfxtest::PixelAt(*pf::gfx::BitmapImage(b), 3, 2), kRed);

  HBITMAP p = static_cast<HBITMAP>(LoadImage(nullptr, png.toStdWString().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(qAlpha(pf::gfx::BitmapImage(p)->pixel(0, 0)), 0);

  HICON i = static_cast<HICON>(LoadImage(nullptr, ico.toStdWString().c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
  ASSERT_NE(i, nullptr);
  // Drawn with its alpha: the transparent corner leaves the background.
  MemCanvas c(20, 20);
  Fill(c.dc, {0, 0, 20, 20}, kGreen);
  EXPECT_TRUE(DrawIconEx(c.dc, 2, 2, i, 16, 16, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.At(10, 10), kRed);
  EXPECT_EQ(c.At(2, 2), kGreen);
  EXPECT_TRUE(DrawState(c.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(i), 0, 0, 0, 0, 0, DST_ICON | DSS_DISABLED));
  EXPECT_NE(c.At(8, 8), kRed);  // the disabled look is grey, not the icon's colour

  EXPECT_EQ(LoadImage(nullptr, L"/no/such/file.png", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImage(nullptr, png.toStdWString().c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);  // resources
  DeleteObject(b);
  DeleteObject(p);
  DestroyIcon(i);
}

}  // namespace
