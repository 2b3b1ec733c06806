// Object handles and DC state: what is refused, what survives SaveDC.
#include <gtest/gtest.h>

#include "GfxTestApp.h"
#include "gfx/surface.h"

namespace {

using gfxtest::MemCanvas;

TEST(Objects, SelectedObjectsCannotBeDeleted) {
  MemCanvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
  HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_FALSE(DeleteObject(canvas.bitmap));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));  // still alive

  // A saved state holds the object as well.
  const int level = SaveDC(canvas.dc);
  SelectObject(canvas.dc, oldPen);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_TRUE(RestoreDC(canvas.dc, level));
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);
  SelectObject(canvas.dc, oldPen);
  SelectObject(canvas.dc, oldBrush);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(pen));  // twice
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(Objects, BitmapInOneDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(a);
  HBITMAP bmp = CreateCompatibleBitmap(a, 8, 8);
  HGDIOBJ oldA = SelectObject(a, bmp);
  ASSERT_NE(oldA, nullptr);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_EQ(SelectObject(a, bmp), bmp);  // again into the same DC is fine
  SelectObject(a, oldA);
  EXPECT_NE(SelectObject(b, bmp), nullptr);  // free again
  // Deleting the DC lets the bitmap go.
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_FALSE(DeleteDC(b));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteDC(a));
}

TEST(Objects, BadHandlesAndSizes) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ junk = reinterpret_cast<HGDIOBJ>(0x40001234);
  EXPECT_EQ(SelectObject(dc, junk), nullptr);
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(junk), GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_FALSE(DeleteObject(dc));  // DCs go with DeleteDC
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(junk)), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, -5, 10), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 10), nullptr);
  EXPECT_NE(CreateCompatibleBitmap(dc, 0, 0), nullptr);  // the 1x1 stock bitmap
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(RestoreDC(dc, 1), FALSE);  // nothing saved
  EXPECT_EQ(RestoreDC(dc, 0), FALSE);
  EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);  // outside the 1x1 bitmap
  RECT r{0, 0, 1, 1};
  EXPECT_FALSE(FillRect(dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_TRUE(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
}

TEST(Objects, SaveAndRestoreDcState) {
  MemCanvas canvas(8, 8);
  HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  HGDIOBJ oldFont = SelectObject(canvas.dc, font);
  SetTextColor(canvas.dc, RGB(1, 1, 1));
  SetBkMode(canvas.dc, TRANSPARENT);
  SetViewportOrgEx(canvas.dc, 3, 4, nullptr);
  IntersectClipRect(canvas.dc, 0, 0, 2, 2);
  const int one = SaveDC(canvas.dc);
  EXPECT_EQ(one, 1);

  SetTextColor(canvas.dc, RGB(2, 2, 2));
  SelectObject(canvas.dc, oldFont);
  SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
  SelectClipRgn(canvas.dc, nullptr);
  SetBkMode(canvas.dc, OPAQUE);
  EXPECT_EQ(SaveDC(canvas.dc), 2);
  SetTextColor(canvas.dc, RGB(3, 3, 3));

  EXPECT_TRUE(RestoreDC(canvas.dc, -1));  // back one level
  EXPECT_EQ(GetTextColor(canvas.dc), RGB(2, 2, 2));
  EXPECT_TRUE(RestoreDC(canvas.dc, one));
  EXPECT_EQ(GetTextColor(canvas.dc), RGB(1, 1, 1));
  EXPECT_EQ(GetBkMode(canvas.dc), TRANSPARENT);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT), font);
  POINT org;
  GetViewportOrgEx(canvas.dc, &org);
  EXPECT_EQ(org.x, 3);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 2);
  EXPECT_FALSE(RestoreDC(canvas.dc, 1));  // that level is gone

  // The restored clip works on drawing: only logical (0,0)-(2,2) is painted.
  RECT all{-3, -4, 8, 8};
  FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.At(3, 4), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(5, 4), RGB(255, 255, 255));
  SelectObject(canvas.dc, oldFont);
  EXPECT_TRUE(DeleteObject(font));
}

TEST(Objects, GetObjectDescribesWhatWasMade) {
  LOGFONTW lf{};
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  wcscpy(lf.lfFaceName, L"宋体");
  HFONT font = CreateFontIndirect(&lf);
  LOGFONTW back{};
  EXPECT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(std::wstring(back.lfFaceName), L"宋体");
  EXPECT_EQ(GetObject(font, 4, &back), 0);  // too small
  HPEN pen = CreatePen(PS_DOT, 3, RGB(9, 8, 7));
  LOGPEN lp{};
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  DeleteObject(font);
  DeleteObject(pen);
}

TEST(Objects, DibSectionBitsAreTheBitmap) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  static_cast<uint32_t*>(bits)[4 + 1] = 0xFF102030;  // row 1, column 1: B=0x30 G=0x20 R=0x10
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x10, 0x20, 0x30));
  SetPixel(dc, 2, 2, RGB(1, 2, 3));
  EXPECT_EQ(static_cast<uint32_t*>(bits)[8 + 2] & 0xFFFFFF, 0x010203u);
  BITMAP bm{};
  GetObject(dib, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBits, bits);
  EXPECT_EQ(bm.bmWidthBytes, 16);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

}  // namespace
