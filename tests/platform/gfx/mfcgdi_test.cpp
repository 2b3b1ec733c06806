// MFC GDI wrappers: ownership, selection round trips, temporary wrappers,
// the classic helpers (FillSolidRect, Draw3dRect) and the off-screen buffer.
#include "gfx/afxgdi.h"

#include <gtest/gtest.h>

#include "GfxTestApp.h"
#include "gfx/surface.h"

namespace {

using gfxtest::MemCanvas;

TEST(MfcGdi, WrappersOwnAndSelectTheirHandles) {
  MemCanvas canvas(20, 20);
  CDC* dc = CDC::FromHandle(canvas.dc);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(CDC::FromHandle(canvas.dc), dc);  // one temporary per handle
  HPEN penHandle;
  {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    penHandle = pen;
    CPen* old = dc->SelectObject(&pen);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(static_cast<HPEN>(*old), GetStockObject(BLACK_PEN));
    dc->MoveTo(0, 0);
    dc->LineTo(10, 0);
    EXPECT_EQ(canvas.At(9, 0), RGB(255, 0, 0));
    dc->SelectObject(old);
  }
  EXPECT_EQ(GetObjectType(penHandle), 0u);  // the CPen deleted its pen

  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, L"宋体"));
  LOGFONTW lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -12);  // 9 points at 96 dots per inch
  CFont* oldFont = dc->SelectObject(&font);
  const SIZE ext = dc->GetTextExtent(L"合约");
  EXPECT_GT(ext.cx, 0);
  EXPECT_EQ(dc->GetCurrentFont()->m_hObject, font.m_hObject);
  dc->SelectObject(oldFont);
  DeleteTempGdiObjects();
  // Temporaries never delete what they wrap.
  EXPECT_EQ(GetObjectType(font.m_hObject), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(MfcGdi, SolidRectsAnd3dFrames) {
  MemCanvas canvas(20, 20);
  CDC dc;
  dc.Attach(canvas.dc);
  dc.SetBkColor(RGB(1, 2, 3));
  dc.FillSolidRect(2, 2, 5, 5, RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(6, 6), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(7, 7), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));  // put back

  RECT r{10, 10, 18, 16};
  dc.Draw3dRect(&r, RGB(255, 255, 255) - 1, RGB(0, 0, 0));
  const COLORREF light = RGB(255, 255, 255) - 1;
  EXPECT_EQ(canvas.At(10, 10), light);  // top-left corner
  EXPECT_EQ(canvas.At(16, 10), light);  // top edge up to right - 2
  EXPECT_EQ(canvas.At(17, 10), RGB(0, 0, 0));  // right edge
  EXPECT_EQ(canvas.At(10, 15), RGB(0, 0, 0));  // bottom edge
  EXPECT_EQ(canvas.At(10, 14), light);  // left edge
  EXPECT_EQ(canvas.At(13, 13), RGB(255, 255, 255));  // inside untouched
  dc.Detach();
}

TEST(MfcGdi, MemoryDcCopiesBackItsArea) {
  MemCanvas canvas(30, 30);
  CDC* target = CDC::FromHandle(canvas.dc);
  const RECT area{5, 5, 25, 25};
  {
    CMemoryDC mem(target, &area);
    ASSERT_NE(mem.m_hDC, nullptr);
    // Drawn at the target's coordinates; nothing lands until the copy.
    mem.FillSolidRect(5, 5, 20, 20, RGB(0, 255, 0));
    mem.FillSolidRect(10, 10, 2, 2, RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255));
  }
  EXPECT_EQ(canvas.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(5, 5), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(24, 24), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(25, 25), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));

  // Without an area it buffers the clip box.
  IntersectClipRect(canvas.dc, 0, 0, 3, 3);
  {
    CMemoryDC mem(target);
    EXPECT_EQ(mem.Area().right, 3);
    mem.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 255));
  }
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(3, 3), RGB(255, 255, 255));  // outside the clip box: not copied
  DeleteTempGdiObjects();
}

TEST(MfcGdi, PointSizesFollowTheLogicalDpi) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  pf::gfx::SetLogicalDpi(120);
  EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSY), 120);
  CFont font;
  font.CreatePointFont(90, L"Arial");
  LOGFONTW lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -15);
  pf::gfx::SetLogicalDpi(5);  // out of range: ignored
  EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSX), 120);
  pf::gfx::SetLogicalDpi(96);
}

TEST(MfcGdi, CompatibleDcAndBitmapWrappers) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 8, 4));
  EXPECT_EQ(bmp.GetBitmapDimension().cx, 8);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 8, 4, RGB(9, 9, 9));
  EXPECT_EQ(mem.GetPixel(7, 3), RGB(9, 9, 9));
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 2, 2));
  EXPECT_EQ(mem.SelectClipRgn(&rgn), SIMPLEREGION);
  EXPECT_EQ(mem.GetPixel(3, 3), CLR_INVALID);
  mem.SelectObject(old);
  DeleteTempGdiObjects();
}

}  // namespace
