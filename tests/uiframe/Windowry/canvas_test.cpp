#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "LightCanvas.h"
#include "SkinPalette.h"
#include "TestHost.h"
#include "UiTestApp.h"

namespace {

// A 32-bit picture with a DC on it, saved under screens/ on request.
struct Picture {
  Picture(int w, int h) {
    EXPECT_TRUE(image.Create(w, h, 32));
    dc.Attach(image.GetDC());
  }
  ~Picture() {
    dc.Detach();
    image.ReleaseDC();
  }
  void Save(const char* name) {
    QDir().mkpath(QStringLiteral("screens"));
    EXPECT_EQ(image.Save((std::wstring(L"screens/") + std::wstring(name, name + strlen(name)) + L".png").c_str()),
              S_OK);
  }
  ATL::CImage image;
  CDC dc;
};

TEST(LightCanvas, RestoresWhatItsFirstChangesReplaced) {
  Picture pic(40, 40);
  pic.dc.SetTextColor(RGB(1, 2, 3));
  pic.dc.SetBkColor(RGB(4, 5, 6));
  pic.dc.SetBkMode(OPAQUE);
  {
    CLightCanvas canvas(&pic.dc);
    canvas.SetTextColor(RGB(200, 0, 0));
    canvas.SetTextColor(RGB(0, 200, 0));
    canvas.SetBkColor(RGB(9, 9, 9));
    canvas.SetBkColor(RGB(8, 8, 8));
    canvas.SetBkMode(TRANSPARENT);
    EXPECT_EQ(pic.dc.GetTextColor(), RGB(0, 200, 0));
    EXPECT_EQ(pic.dc.GetBkMode(), TRANSPARENT);
  }
  EXPECT_EQ(pic.dc.GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(pic.dc.GetBkColor(), RGB(4, 5, 6));
  EXPECT_EQ(pic.dc.GetBkMode(), OPAQUE);

  CLightCanvas none(nullptr);
  EXPECT_EQ(none.SetTextColor(0), 0);
  EXPECT_EQ(none.FillRectWithBorder(nullptr, 0, 0), 0);
  EXPECT_EQ(none.RestoreObjects(), 1);
}

TEST(LightCanvas, ThreeFontsLeaveTheLastSelectedAndFreeTheOthers) {
  Picture pic(40, 40);
  HGDIOBJ original = ::GetCurrentObject(pic.dc, OBJ_FONT);
  CFont source;
  LOGFONTW lf{};
  lf.lfHeight = -12;
  wcscpy(lf.lfFaceName, L"Arial");
  source.CreateFontIndirect(&lf);
  std::vector<HGDIOBJ> selected;
  {
    CLightCanvas canvas(&pic.dc);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(canvas.SetFont(&source), 1);
      selected.push_back(::GetCurrentObject(pic.dc, OBJ_FONT));
      EXPECT_NE(selected.back(), source.m_hObject) << "a private copy is selected";
    }
    EXPECT_EQ(::GetObjectType(selected[0]), 0u);
    EXPECT_EQ(::GetObjectType(selected[1]), 0u);
    EXPECT_EQ(::GetObjectType(selected[2]), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(canvas.SetFont(nullptr), 0);
  }
  EXPECT_EQ(::GetCurrentObject(pic.dc, OBJ_FONT), original);
  EXPECT_EQ(::GetObjectType(selected[2]), 0u);
}

TEST(LightCanvas, FillsFramesAndDrawsLines) {
  constexpr COLORREF kNone = 0xFFFFFFFF, kBack = RGB(255, 255, 255), kFill = RGB(0, 128, 0),
                     kBorder = RGB(200, 0, 0);
  struct Case {
    const char* what;
    COLORREF border, fill;
    COLORREF edge, inside;
  };
  const Case cases[] = {
      {"both", kBorder, kFill, kBorder, kFill},
      {"frame only", kBorder, kNone, kBorder, kBack},
      {"fill only", kNone, kFill, kFill, kFill},
  };
  for (const Case& c : cases) {
    Picture pic(20, 20);
    pic.dc.FillSolidRect(0, 0, 20, 20, kBack);
    pic.dc.SetBkColor(RGB(7, 7, 7));
    CLightCanvas canvas(&pic.dc);
    RECT rc{2, 2, 12, 12};
    EXPECT_EQ(canvas.FillRectWithBorder(&rc, c.border, c.fill), 1);
    EXPECT_EQ(pic.dc.GetPixel(2, 5), c.edge) << c.what;
    EXPECT_EQ(pic.dc.GetPixel(11, 11), c.edge) << c.what;
    EXPECT_EQ(pic.dc.GetPixel(6, 6), c.inside) << c.what;
    EXPECT_EQ(pic.dc.GetPixel(12, 12), kBack) << c.what;
    EXPECT_EQ(pic.dc.GetBkColor(), RGB(7, 7, 7)) << c.what;
  }

  Picture pic(20, 20);
  pic.dc.FillSolidRect(0, 0, 20, 20, kBack);
  CLightCanvas canvas(&pic.dc);
  pic.dc.MoveTo(1, 15);
  canvas.DrawLine(10, 15, RGB(0, 0, 255), 1);  // from the current position
  canvas.DrawLine(3, 2, RGB(255, 0, 0), 1, 3, 10);
  EXPECT_EQ(pic.dc.GetPixel(1, 15), RGB(0, 0, 255));
  EXPECT_EQ(pic.dc.GetPixel(9, 15), RGB(0, 0, 255));
  EXPECT_EQ(pic.dc.GetPixel(10, 15), kBack) << "LineTo leaves its end out";
  EXPECT_EQ(pic.dc.GetPixel(3, 2), RGB(255, 0, 0));
  EXPECT_EQ(pic.dc.GetPixel(3, 9), RGB(255, 0, 0));
  EXPECT_EQ(::GetObjectType(::GetCurrentObject(pic.dc, OBJ_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(LightCanvas, DrawsBitmapsWithAndWithoutAColourKey) {
  CBitmap bitmap;
  {
    Picture src(4, 2);
    src.dc.FillSolidRect(0, 0, 4, 2, RGB(255, 0, 255));
    src.dc.FillSolidRect(1, 0, 2, 2, RGB(0, 0, 200));
    bitmap.Attach(src.image.Detach());
  }
  Picture pic(30, 10);
  pic.dc.FillSolidRect(0, 0, 30, 10, RGB(255, 255, 255));
  CLightCanvas canvas(&pic.dc);
  EXPECT_EQ(canvas.DrawBitmap(0, 0, &bitmap, 0xFFFFFFFF), 1);
  EXPECT_EQ(canvas.DrawBitmap(10, 0, &bitmap, RGB(255, 0, 255)), 1);
  EXPECT_EQ(canvas.StretchBitmap(20, 0, 8, 4, &bitmap, 0xFFFFFFFF), 1);
  EXPECT_EQ(canvas.StretchBitmapPart(0, 5, 4, 4, &bitmap, 1, 0, 1, 1, 0xFFFFFFFF), 1);
  EXPECT_EQ(canvas.DrawBitmap(0, 0, nullptr, 0xFFFFFFFF), 0);
  EXPECT_EQ(pic.dc.GetPixel(0, 0), RGB(255, 0, 255));
  EXPECT_EQ(pic.dc.GetPixel(10, 0), RGB(255, 255, 255)) << "the key is left out";
  EXPECT_EQ(pic.dc.GetPixel(11, 1), RGB(0, 0, 200));
  EXPECT_EQ(pic.dc.GetPixel(21, 3), RGB(255, 0, 255));
  EXPECT_EQ(pic.dc.GetPixel(23, 3), RGB(0, 0, 200));
  EXPECT_EQ(pic.dc.GetPixel(3, 8), RGB(0, 0, 200));
  EXPECT_EQ(pic.dc.GetPixel(4, 8), RGB(255, 255, 255));
  pic.Save("canvas_bitmaps");
}

TEST(LightCanvas, DrawImageScalesAFrameForTheDpi) {
  CComPtr<CGlobalEnv> env = wtest::Environment();
  CComPtr<CSysDPI> dpi(new CSysDPI);
  env->m_pSysDPI = dpi.p;
  // Four 30-pixel frames of distinct colours, 20 high.
  const COLORREF frames[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  Gdiplus::Bitmap image(120, 20);
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 20; ++y) {
      const COLORREF c = frames[x / 30];
      image.SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  struct Case {
    int mode, percent, first, align;
    SIZE size;
    int left;  // drawn from here in a 100-wide rectangle at x 0
  };
  const Case cases[] = {
      {0, 150, 100, 0, {30, 20}, 35},
      {2, 150, 100, 0, {23, 15}, 38},  // 30 x 1.5 / 2 = 22.5, rounded
      {1, 150, 200, 1, {30, 20}, 0},   // the first percent, halved
      {2, 100, 100, 2, {30, 20}, 70},
  };
  for (const Case& c : cases) {
    dpi->m_nScaleMode = c.mode;
    dpi->m_nScalePercent = c.percent;
    dpi->m_nFirstScalePercent = c.first;
    Picture pic(100, 40);
    pic.dc.FillSolidRect(0, 0, 100, 40, RGB(255, 255, 255));
    const RECT rc{0, 0, 100, 40};
    const SIZE drawn = CLightCanvas::DrawImage(&pic.dc, &image, &rc, 2, 4, c.align);
    EXPECT_EQ(drawn.cx, c.size.cx) << c.mode << " " << c.percent;
    EXPECT_EQ(drawn.cy, c.size.cy) << c.mode << " " << c.percent;
    const int top = (40 - c.size.cy) / 2;
    EXPECT_EQ(pic.dc.GetPixel(c.left + c.size.cx / 2, top + c.size.cy / 2), frames[2]) << "frame 2 is drawn";
    EXPECT_EQ(pic.dc.GetPixel(c.left + c.size.cx / 2, top - 1), RGB(255, 255, 255));
    if (c.left > 0) {
      EXPECT_EQ(pic.dc.GetPixel(c.left - 1, 20), RGB(255, 255, 255));
    }
    if (c.mode == 2 && c.percent == 150) pic.Save("canvas_drawimage");
  }
  const RECT rc{0, 0, 10, 10};
  EXPECT_EQ(CLightCanvas::DrawImage(nullptr, &image, &rc, 0, 4, 0).cx, 0);
  env->m_pSysDPI = nullptr;
  Picture pic(10, 10);
  EXPECT_EQ(CLightCanvas::DrawImage(&pic.dc, &image, &rc, 0, 4, 0).cx, 0) << "no DPI service";
}

TEST(MemDC, BuffersAtTheTargetsCoordinatesAndCopiesWhenItGoes) {
  Picture pic(60, 40);
  pic.dc.FillSolidRect(0, 0, 60, 40, RGB(255, 255, 255));
  {
    CMemDC mem(&pic.dc, RECT{20, 10, 50, 30});
    EXPECT_TRUE(mem.IsBuffered());
    mem.FillSolidRect(20, 10, 30, 20, RGB(0, 0, 255));
    mem.FillSolidRect(25, 15, 5, 5, RGB(255, 0, 0));
    EXPECT_EQ(pic.dc.GetPixel(25, 15), RGB(255, 255, 255)) << "nothing reaches the target before the end";
  }
  EXPECT_EQ(pic.dc.GetPixel(20, 10), RGB(0, 0, 255));
  EXPECT_EQ(pic.dc.GetPixel(27, 17), RGB(255, 0, 0));
  EXPECT_EQ(pic.dc.GetPixel(49, 29), RGB(0, 0, 255));
  EXPECT_EQ(pic.dc.GetPixel(50, 30), RGB(255, 255, 255));
  EXPECT_EQ(pic.dc.GetPixel(19, 9), RGB(255, 255, 255));
  pic.Save("canvas_memdc");
}

}  // namespace
