// A small quote panel drawn with everything at once, saved for a person to
// look at; the checks are the pixels the layout fixes.
#include <gtest/gtest.h>

#include "GfxTestApp.h"
#include "gfx/afxgdi.h"
#include "gfx/atlimage.h"
#include "gfx/gdiplus.h"
#include "gfx/surface.h"

namespace {

TEST(Picture, QuotePanel) {
  QImage window(320, 200, QImage::Format_RGB32);
  window.fill(Qt::black);
  HDC hdc = pf::gfx::CreateSurfaceDC(&window);
  pf::gfx::SetSurfaceClip(hdc, QRegion(0, 0, 320, 200));
  CDC* dc = CDC::FromHandle(hdc);
  {
    CMemoryDC mem(dc);
    mem.FillSolidRect(0, 0, 320, 200, RGB(12, 12, 20));
    RECT title{0, 0, 320, 24};
    mem.FillSolidRect(&title, RGB(40, 40, 60));
    mem.Draw3dRect(&title, RGB(90, 90, 120), RGB(10, 10, 10));
    CFont titleFont, cellFont;
    titleFont.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"微软雅黑");
    cellFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    CFont* old = mem.SelectObject(&titleFont);
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(RGB(230, 230, 230));
    mem.DrawText(L"螺纹钢 rb2501  自选", &title, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    mem.SelectObject(&cellFont);
    const wchar_t* names[] = {L"最新", L"涨跌", L"成交量", L"持仓量"};
    const wchar_t* values[] = {L"3521", L"+12", L"1234567", L"987654"};
    CPen grid(PS_SOLID, 1, RGB(60, 60, 80));
    CPen* oldPen = mem.SelectObject(&grid);
    for (int i = 0; i < 4; ++i) {
      RECT name{8, 30 + i * 22, 120, 52 + i * 22}, value{120, 30 + i * 22, 200, 52 + i * 22};
      mem.SelectObject(&titleFont);
      mem.SetTextColor(RGB(200, 200, 200));
      mem.DrawText(names[i], &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      mem.SelectObject(&cellFont);
      mem.SetTextColor(i == 1 ? RGB(255, 60, 60) : RGB(255, 255, 0));
      mem.DrawText(values[i], &value, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
      mem.MoveTo(8, 52 + i * 22);
      mem.LineTo(200, 52 + i * 22);
    }
    mem.SelectObject(oldPen);
    mem.SelectObject(old);
    // A rounded GDI+ button with a gradient and a label.
    Gdiplus::Graphics g(mem.m_hDC);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    path.AddArc(220.0f, 40.0f, 16.0f, 16.0f, 180.0f, 90.0f);
    path.AddArc(284.0f, 40.0f, 16.0f, 16.0f, 270.0f, 90.0f);
    path.AddArc(284.0f, 64.0f, 16.0f, 16.0f, 0.0f, 90.0f);
    path.AddArc(220.0f, 64.0f, 16.0f, 16.0f, 90.0f, 90.0f);
    path.CloseFigure();
    Gdiplus::LinearGradientBrush brush(Gdiplus::Rect(220, 40, 80, 40), Gdiplus::Color(255, 230, 80, 60),
                                       Gdiplus::Color(255, 150, 20, 20), Gdiplus::LinearGradientModeVertical);
    g.FillPath(&brush, &path);
    Gdiplus::Font font(L"微软雅黑", 13.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::StringFormat centre;
    centre.SetAlignment(Gdiplus::StringAlignmentCenter);
    centre.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    g.DrawString(L"买入", -1, &font, Gdiplus::RectF(220, 40, 80, 40), &centre, &white);
    // An icon-like CImage with alpha, premultiplied and blended.
    CImage badge;
    badge.Create(24, 24, 32, CImage::createAlphaChannel);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const int dx = x - 12, dy = y - 12;
        const BYTE a = dx * dx + dy * dy < 100 ? 255 : 0;
        auto* p = static_cast<BYTE*>(badge.GetPixelAddress(x, y));
        p[0] = 0;
        p[1] = a;  // green, premultiplied
        p[2] = 0;
        p[3] = a;
      }
    badge.Draw(mem.m_hDC, 248, 120);
    mem.SelectObject(old);
  }
  pf::gfx::EndSurfacePainting(hdc);
  using gfxtest::PixelAt;
  EXPECT_EQ(PixelAt(window, 5, 5), RGB(40, 40, 60));       // title bar
  EXPECT_EQ(PixelAt(window, 0, 0), RGB(90, 90, 120));      // its light edge
  EXPECT_EQ(PixelAt(window, 319, 23), RGB(10, 10, 10));    // its dark edge
  EXPECT_EQ(PixelAt(window, 50, 52), RGB(60, 60, 80));     // a grid line
  EXPECT_EQ(PixelAt(window, 200, 52), RGB(12, 12, 20));    // the line stops before its end point
  EXPECT_EQ(PixelAt(window, 260, 132), RGB(0, 255, 0));    // the badge
  EXPECT_EQ(PixelAt(window, 248, 120), RGB(12, 12, 20));   // its transparent corner
  EXPECT_EQ(GetRValue(PixelAt(window, 260, 45)) > 140, true);  // the button
  std::printf("picture: %s\n", gfxtest::SaveScreen(window, "quote_panel").c_str());
  pf::gfx::DeleteSurfaceDC(hdc);
  DeleteTempGdiObjects();
}

}  // namespace
