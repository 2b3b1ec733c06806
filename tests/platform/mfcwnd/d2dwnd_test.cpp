// A window with Direct2D enabled paints through AFX_WM_DRAW2D on its own
// surface; without a handler (or with it disabled) WM_PAINT goes the usual way.
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include "mfc/wnd.h"
#include "ui/qt_seam.h"

namespace {

void Pump() {
  MSG msg;
  for (int i = 0; i < 5; ++i)
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
}

class CChartLike : public CWnd {
 public:
  int draws = 0;
  CSize pixelSize;
  D2D1_COLOR_F fill = D2D1::ColorF(0x204080);
  LRESULT OnDraw2D(WPARAM, LPARAM lParam) {
    auto* target = reinterpret_cast<CHwndRenderTarget*>(lParam);
    if (!target || !target->IsValid()) return FALSE;
    ++draws;
    pixelSize = CSize(static_cast<int>(target->GetPixelSize().width), static_cast<int>(target->GetPixelSize().height));
    target->Clear(fill);
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    CD2DSolidColorBrush brush(target, D2D1::ColorF(0xFF0000));
    target->FillRectangle(CD2DRectF(10, 10, 20, 20), &brush);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CChartLike, CWnd)
  ON_REGISTERED_MESSAGE(AFX_WM_DRAW2D, OnDraw2D)
END_MESSAGE_MAP()

COLORREF Pixel(HWND h, int x, int y) {
  const QImage* image = pf::ui::BackingImage(h);
  if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return CLR_INVALID;
  const QRgb v = image->pixel(x, y);
  return RGB(qRed(v), qGreen(v), qBlue(v));
}

TEST(D2DWindow, PaintsThroughTheDraw2DMessageAndFollowsResizes) {
  CChartLike wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"chart", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr));
  wnd.EnableD2DSupport();
  ASSERT_TRUE(wnd.IsD2DSupportEnabled());
  EXPECT_EQ(wnd.GetRenderTarget()->GetHwnd(), wnd.m_hWnd);
  wnd.Invalidate();
  wnd.UpdateWindow();
  Pump();
  ASSERT_GE(wnd.draws, 1);
  EXPECT_EQ(wnd.pixelSize, CSize(120, 80));
  EXPECT_EQ(Pixel(wnd, 15, 15), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(wnd, 20, 20), RGB(0x20, 0x40, 0x80));

  // down to nothing and back
  wnd.MoveWindow(0, 0, 0, 0);
  Pump();
  wnd.MoveWindow(0, 0, 200, 100);
  wnd.Invalidate();
  wnd.UpdateWindow();
  Pump();
  EXPECT_EQ(wnd.pixelSize, CSize(200, 100));
  EXPECT_EQ(Pixel(wnd, 150, 90), RGB(0x20, 0x40, 0x80));

  wnd.EnableD2DSupport(FALSE);
  const int before = wnd.draws;
  wnd.Invalidate();
  wnd.UpdateWindow();
  Pump();
  EXPECT_EQ(wnd.draws, before);
  wnd.DestroyWindow();
}

}  // namespace
