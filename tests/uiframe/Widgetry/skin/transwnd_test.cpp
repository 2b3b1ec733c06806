// The layered window base: what its drawing helpers leave in a 32-bit image (alpha kept, transparent colours
// ignored, text never opaque) and the update that hands the derived window's picture to the system.
#include "SkinFixture.h"
#include "TransWndBase.h"
#include "gfx/gdi.h"
#include "ui/layered.h"

namespace {

struct TransWnd : CTransWndBase {
  using CTransWndBase::DrawColor;
  using CTransWndBase::DrawRect;
  using CTransWndBase::DrawTextW;
  void DrawContext(HDC dc, CRect rect) override {
    ++draws;
    drawn = rect;
    if (fill) DrawColor(dc, rect, fill);
  }
  int draws = 0;
  CRect drawn;
  DWORD fill = 0;
};

// A top-down 32-bit image selected into a memory DC; pixels read as 0xAARRGGBB.
struct Image {
  Image(int w, int h) : width(w) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = ::CreateCompatibleDC(nullptr);
    bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = ::SelectObject(dc, bitmap);
  }
  ~Image() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  DWORD At(int x, int y) const { return bits[y * width + x]; }
  int width;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  DWORD* bits = nullptr;
};

using TransWndTest = skintest::SkinTest;

TEST_F(TransWndTest, ColoursKeepTheirAlphaAndTransparentOnesDrawNothing) {
  TransWnd wnd;
  Image image(20, 10);
  wnd.DrawColor(image.dc, {0, 0, 20, 10}, 0xFF0000FF);
  wnd.DrawColor(image.dc, {0, 0, 20, 10}, 0x00FF0000);  // alpha 0: untouched
  EXPECT_EQ(image.At(5, 5), 0xFF0000FFu);
  wnd.DrawColor(image.dc, {10, 0, 20, 10}, 0x80FF0000);  // half red over the blue
  const DWORD blended = image.At(15, 5);
  EXPECT_EQ(blended >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 2);
  EXPECT_EQ(image.At(5, 5), 0xFF0000FFu);

  Image frame(20, 10);
  wnd.DrawRect(frame.dc, {0, 0, 20, 10}, 0xFF00FF00, 1);
  EXPECT_EQ(frame.At(0, 0), 0xFF00FF00u);
  EXPECT_EQ(frame.At(19, 9), 0xFF00FF00u);  // the outline fits the rectangle exactly
  EXPECT_EQ(frame.At(18, 8), 0u);
  EXPECT_EQ(frame.At(5, 5), 0u);
}

TEST_F(TransWndTest, TextIsNeverFullyOpaqueAndNeedsAFont) {
  TransWnd wnd;
  Image image(80, 24);
  RECT rc{0, 0, 80, 24};
  wnd.DrawTextW(image.dc, rc, L"委托价", 0x000000, nullptr, 1);
  for (int x = 0; x < 80; ++x) EXPECT_EQ(image.At(x, 12), 0u) << x;
  CFont font;
  font.CreatePointFont(120, L"宋体");
  wnd.DrawTextW(image.dc, rc, L"委托价", 0xFF0000, &font, 1);
  int inked = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x)
      if (const DWORD p = image.At(x, y)) {
        ++inked;
        EXPECT_LE(p >> 24, 0xFEu);
      }
  EXPECT_GT(inked, 10);
}

TEST_F(TransWndTest, UpdateViewMakesTheWindowLayeredAndDrawsItsWholeRectangle) {
  TransWnd wnd;
  wnd.UpdateView();  // no window: nothing
  EXPECT_EQ(wnd.draws, 0);
  ASSERT_TRUE(wnd.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 50, 40, 60, 30,
                           nullptr, nullptr));
  EXPECT_FALSE(wnd.GetExStyle() & WS_EX_LAYERED);
  wnd.fill = 0xC0FF8000;
  wnd.UpdateView();
  EXPECT_TRUE(wnd.GetExStyle() & WS_EX_LAYERED);
  EXPECT_EQ(wnd.draws, 1);
  EXPECT_EQ(wnd.drawn, CRect(0, 0, 60, 30));
  uitest::Pump();
  uitest::SaveScreen(wnd.m_hWnd, "trans_window");
  wnd.DestroyWindow();
}

}  // namespace
