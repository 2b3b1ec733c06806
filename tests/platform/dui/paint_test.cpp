// What the kit draws, read back as pixels: borders, clipping, text inside
// its measured size, HTML colour runs, three-state image cells and
// nine-grid edges. Pictures go to screens/.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include "DuiTestApp.h"
#include "ui/app.h"
#include "ui/layered.h"
#include "ui/qt_seam.h"

using namespace DuiLib;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = duitest::ScratchDir("paint");
    CPaintManagerUI::SetResourcePath(dir.c_str());
    // Three 10x10 cells: red, green, blue.
    QImage strip(30, 10, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    QPainter(&strip).fillRect(10, 0, 10, 10, Qt::green);
    QPainter(&strip).fillRect(20, 0, 10, 10, Qt::blue);
    strip.save(QString::fromStdWString(dir + L"strip.png"));
    // 9x9: 3-pixel corners black, edges blue, centre green.
    QImage nine(9, 9, QImage::Format_ARGB32);
    nine.fill(Qt::green);
    QPainter p(&nine);
    p.fillRect(0, 0, 9, 3, Qt::blue);
    p.fillRect(0, 6, 9, 3, Qt::blue);
    p.fillRect(0, 0, 3, 9, Qt::blue);
    p.fillRect(6, 0, 3, 9, Qt::blue);
    for (int x : {0, 6})
      for (int y : {0, 6}) p.fillRect(x, y, 3, 3, Qt::black);
    p.end();
    nine.save(QString::fromStdWString(dir + L"nine.png"));
    // 10x10 magenta with a red 4x4 middle, for the colour key.
    QImage keyed(10, 10, QImage::Format_RGB32);
    keyed.fill(QColor(255, 0, 255));
    QPainter(&keyed).fillRect(3, 3, 4, 4, Qt::red);
    keyed.save(QString::fromStdWString(dir + L"keyed.png"));
  }
  void TearDown() override { CPaintManagerUI::SetResourcePath(L""); }
  std::wstring dir;
};

bool Dark(COLORREF c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; }
bool Reddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 110 && GetBValue(c) < 110; }
bool Bluish(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 110 && GetGValue(c) < 110; }

TEST_F(PaintTest, BordersClippingAndImages) {
  duitest::TestWindow w(R"(<Window size="240,200"><VerticalLayout bkcolor="#FFFFFFFF">
      <Control name="border" height="20" bordersize="0,0,0,1" bordercolor="#FF0000FF"/>
      <HorizontalLayout name="clip" height="40" width="100" bkcolor="#FFEEEEEE">
        <Control name="inner" float="true" pos="50,10,150,30" bkcolor="#FFFF0000"/></HorizontalLayout>
      <Button name="btn" height="20" width="30" normalimage="file='strip.png' source='0,0,10,10'"
              hotimage="file='strip.png' source='10,0,20,10'" pushedimage="file='strip.png' source='20,0,30,10'"/>
      <Control name="nine" width="60" height="40" bkimage="file='nine.png' corner='3,3,3,3'"/>
      <Control name="keyed" width="10" height="10" bkimage="file='keyed.png' mask='#FFFF00FF'"/>
      <Control/></VerticalLayout></Window>)");
  HWND h = w.Open(240, 200);
  ASSERT_TRUE(h);
  duitest::SaveScreen(h, "dui_paint_normal");
  // One-sided border: only the bottom row of the control.
  EXPECT_EQ(duitest::Pixel(h, 50, 19), kBlue);
  EXPECT_EQ(duitest::Pixel(h, 50, 18), RGB(255, 255, 255));
  EXPECT_EQ(duitest::Pixel(h, 0, 10), RGB(255, 255, 255));
  // The float child is cut at its parent's edge (x = 100).
  EXPECT_EQ(duitest::Pixel(h, 70, 40), kRed);
  EXPECT_EQ(duitest::Pixel(h, 99, 40), kRed);
  EXPECT_EQ(duitest::Pixel(h, 101, 40), RGB(255, 255, 255));
  // Nine-grid: corners and edges keep their size, the centre stretches.
  const RECT nine = w.Find(L"nine")->GetPos();
  EXPECT_EQ(duitest::Pixel(h, nine.left + 1, nine.top + 1), RGB(0, 0, 0));
  EXPECT_EQ(duitest::Pixel(h, nine.right - 2, nine.bottom - 2), RGB(0, 0, 0));
  EXPECT_EQ(duitest::Pixel(h, nine.left + 1, nine.top + 20), kBlue);
  EXPECT_EQ(duitest::Pixel(h, nine.left + 30, nine.top + 1), kBlue);
  EXPECT_EQ(duitest::Pixel(h, nine.left + 30, nine.top + 20), kGreen);
  EXPECT_EQ(duitest::Pixel(h, nine.left + 4, nine.top + 4), kGreen);
  // The mask colour is transparent.
  const RECT keyed = w.Find(L"keyed")->GetPos();
  EXPECT_EQ(duitest::Pixel(h, keyed.left + 1, keyed.top + 1), RGB(255, 255, 255));
  EXPECT_EQ(duitest::Pixel(h, keyed.left + 5, keyed.top + 5), kRed);
  // Three-state cells of one strip: normal, hot, pushed.
  const RECT btn = w.Find(L"btn")->GetPos();
  const int bx = (btn.left + btn.right) / 2, by = (btn.top + btn.bottom) / 2;
  EXPECT_EQ(duitest::Pixel(h, bx, by), kRed);
  duitest::MouseMove(h, bx, by);
  EXPECT_EQ(duitest::Pixel(h, bx, by), kGreen);
  duitest::MouseDown(h, bx, by);
  EXPECT_EQ(duitest::Pixel(h, bx, by), kBlue);
  duitest::SaveScreen(h, "dui_paint_pushed");
  duitest::MouseUp(h, bx, by);
  EXPECT_EQ(duitest::Pixel(h, bx, by), kGreen);
  DestroyWindow(h);
}

TEST_F(PaintTest, TextStaysInsideItsMeasuredSizeAndHtmlRunsKeepTheirColours) {
  duitest::TestWindow w(R"(<Window size="300,100"><Font id="1" name="Noto Sans CJK SC" size="16"/>
      <VerticalLayout bkcolor="#FFFFFFFF">
      <Label name="text" height="40" font="1" text="Hello 中文 Wg" textcolor="#FF000000"/>
      <Text name="html" height="40" font="1" text="&lt;c #FFFF0000&gt;红红红&lt;/c&gt;&lt;c #FF0000FF&gt;蓝蓝蓝&lt;/c&gt;"/>
      <Control/></VerticalLayout></Window>)");
  HWND h = w.Open(300, 100);
  ASSERT_TRUE(h);
  duitest::SaveScreen(h, "dui_paint_text");
  auto* label = static_cast<CLabelUI*>(w.Find(L"text"));
  HDC dc = CreateCompatibleDC(nullptr);
  const SIZE sz = CRenderEngine::GetTextSize(dc, &w.Pm(), label->GetText(), 1, DT_SINGLELINE);
  DeleteDC(dc);
  ASSERT_GT(sz.cx, 40);
  const RECT rc = label->GetPos();
  const duitest::Picture pic(h);
  // The text box, vertically centred and left-aligned.
  const int top = rc.top + (rc.bottom - rc.top - sz.cy) / 2;
  int inside = 0, outside = 0, maxX = -1;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      if (!Dark(pic.At(x, y))) continue;
      const bool in = x < rc.left + sz.cx + 1 && y >= top - 1 && y <= top + sz.cy;
      (in ? inside : outside)++;
      maxX = std::max(maxX, x);
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(maxX, rc.left + sz.cx * 3 / 4);  // the measure is not far too wide either

  const RECT hr = w.Find(L"html")->GetPos();
  int lastRed = -1, firstBlue = 10000, reds = 0, blues = 0;
  for (int y = hr.top; y < hr.bottom; ++y)
    for (int x = hr.left; x < hr.right; ++x) {
      const COLORREF c = pic.At(x, y);
      if (Reddish(c)) {
        ++reds;
        lastRed = std::max(lastRed, x);
      } else if (Bluish(c)) {
        ++blues;
        firstBlue = std::min(firstBlue, x);
      }
    }
  EXPECT_GT(reds, 30);
  EXPECT_GT(blues, 30);
  EXPECT_LT(lastRed, firstBlue);
  DestroyWindow(h);
}

TEST_F(PaintTest, RecolouringAppliesTheSkinsOverlays) {
  duitest::TestWindow w(R"(<Window size="100,60">
      <Default name="Control" skin="3" value="bkcolor=&quot;#FF000000&quot;"/>
      <VerticalLayout name="root">
        <Control name="byDefault" height="20" bkcolor="#FFFFFFFF"/>
        <Control name="own" height="20" bkcolor="#FFFFFFFF" skin3="bkcolor=&quot;#FF0000FF&quot;"/>
        <Label name="other" height="20" bkcolor="#FFFFFFFF"/></VerticalLayout></Window>)");
  HWND h = w.Open(100, 60);
  ASSERT_TRUE(h);
  ResLoadColor::SetControlColor(&w, 3);  // black skin
  duitest::Pump();
  EXPECT_EQ(w.Find(L"byDefault")->GetBkColor(), 0xFF000000u);
  EXPECT_EQ(w.Find(L"own")->GetBkColor(), 0xFF0000FFu);
  EXPECT_EQ(w.Find(L"other")->GetBkColor(), 0xFFFFFFFFu);  // no overlay for labels
  EXPECT_EQ(duitest::Pixel(h, 50, 30), kBlue);
  ResLoadColor::SetControlColor(&w, 1);  // gray: nothing defined, nothing changes
  EXPECT_EQ(w.Find(L"own")->GetBkColor(), 0xFF0000FFu);
  DestroyWindow(h);
}

// The window's hue/saturation/lightness shift reaches the colours its controls paint.
TEST_F(PaintTest, HslShiftAppliesToPaintedColours) {
  const struct {
    DWORD in;
    short h, s, l;
    DWORD out;
  } cases[] = {
      {0x80FF0000, 180, 100, 100, 0x80FF0000},  // no shift; alpha always kept
      {0xFFFF0000, 300, 100, 100, 0xFF00FF00},  // red turned by 120 degrees
      {0xFFFF0000, 60, 100, 100, 0xFF0000FF},
      {0xFFFF0000, 180, 0, 100, 0xFF808080},    // no saturation: grey of the same lightness
      {0xFFFF0000, 180, 100, 50, 0xFF800000},   // half the lightness
      {0xFF808080, 240, 100, 100, 0xFF808080},  // grey has no hue to turn
  };
  for (const auto& c : cases)
    EXPECT_EQ(CRenderEngine::AdjustColor(c.in, c.h, c.s, c.l), c.out) << std::hex << c.in << " " << std::dec << c.h;
  duitest::TestWindow w(R"(<Window size="60,40"><VerticalLayout name="root" bkcolor="#FFFF0000"/></Window>)");
  HWND h = w.Open(60, 40);
  ASSERT_TRUE(h);
  EXPECT_EQ(duitest::Pixel(h, 30, 20), RGB(255, 0, 0));
  w.Pm().SetHSL(true, 300, 100, 100);
  w.Pm().UpdateNow();
  EXPECT_EQ(duitest::Pixel(h, 30, 20), RGB(0, 255, 0));
  w.Pm().SetHSL(false, 300, 100, 100);
  w.Pm().UpdateNow();
  EXPECT_EQ(duitest::Pixel(h, 30, 20), RGB(255, 0, 0));
  DestroyWindow(h);
}

// A layered skin paints with per-pixel alpha: what no control covers stays see-through; a plain skin
// with an alpha takes it as the window's constant opacity.
TEST_F(PaintTest, LayeredSkinsKeepTheirAlphaAndOpacity) {
  duitest::TestWindow w(R"(<Window size="80,60" layered="true"><VerticalLayout>
      <Control height="30" bkcolor="#FFFF0000"/><Control height="30"/></VerticalLayout></Window>)");
  HWND h = w.Open(80, 60);
  ASSERT_TRUE(h);
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(pf::ui::WidgetOf(h)->testAttribute(Qt::WA_TranslucentBackground));
  w.Pm().UpdateNow();
  duitest::Pump();
  ASSERT_NE(pf::ui::BackingImage(h), nullptr);
  const QImage shown = pf::ui::BackingImage(h)->convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(shown.pixel(40, 10)), 255);
  EXPECT_EQ(qRed(shown.pixel(40, 10)), 255);
  EXPECT_EQ(qAlpha(shown.pixel(40, 45)), 0);  // nothing painted there
  duitest::SaveScreen(h, "dui_layered");
  DestroyWindow(h);

  duitest::TestWindow faded(R"(<Window size="40,40" alpha="128"><VerticalLayout bkcolor="#FF00FF00"/></Window>)");
  HWND hf = faded.Open(40, 40);
  ASSERT_TRUE(hf);
  EXPECT_TRUE(GetWindowLong(hf, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_NEAR(pf::ui::WidgetOf(hf)->windowOpacity() * 255, 128, 1);
  DestroyWindow(hf);
}

TEST_F(PaintTest, ResolverNamesDpiImagesAndGreyMode) {
  // Palette keys reach the resolver first; a key it does not know falls back to a file.
  std::vector<std::wstring> asked;
  CPaintManagerUI::SetImageResolver([&](const CDuiString& name, bool dpi) -> HBITMAP {
    asked.push_back(std::wstring(name.GetString()) + (dpi ? L"@2" : L""));
    if (name != CDuiString(L"Caption.Close")) return nullptr;
    QImage img(dpi ? 20 : 10, dpi ? 20 : 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(dpi ? Qt::blue : Qt::red);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = img.width();
    bi.bmiHeader.biHeight = -img.height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    memcpy(bits, img.constBits(), size_t(img.sizeInBytes()));
    return bmp;
  });
  const char* skin = R"(<Window size="120,40"><HorizontalLayout bkcolor="#FFFFFFFF">
      <Control name="key" width="40" bkimage="Caption.Close"/>
      <Control name="dpi" width="40" bkimage="file='strip.png' source='0,0,10,10'"
               dpi_bkimage="file='strip.png' source='20,0,30,10'"/>
      <ButtonEx name="grey" width="40" graymode="true" graybkcolor="#FF00FF00" bkcolor="#FFFF0000"/>
      </HorizontalLayout></Window>)";
  for (int dpi : {100, 150}) {
    SCOPED_TRACE(dpi);
    duitest::TestWindow w(skin, dpi);
    HWND h = w.Open(120, 40);
    ASSERT_TRUE(h);
    duitest::SaveScreen(h, dpi == 100 ? "dui_paint_resolver_100" : "dui_paint_resolver_150");
    const int x0 = w.Find(L"key")->GetPos().left, x1 = w.Find(L"dpi")->GetPos().left;
    const int x2 = w.Find(L"grey")->GetPos().left;
    EXPECT_EQ(duitest::Pixel(h, x0 + 5, 10), dpi == 100 ? kRed : kBlue);
    EXPECT_EQ(duitest::Pixel(h, x1 + 5, 10), dpi == 100 ? kRed : kBlue);  // dpi_ strip cell above 100 %
    EXPECT_EQ(duitest::Pixel(h, x2 + 10, 10), kGreen);
    static_cast<CButtonExUI*>(w.Find(L"grey"))->SetGrayMode(false);
    duitest::Pump();
    EXPECT_EQ(duitest::Pixel(h, x2 + 10, 10), kRed);
    DestroyWindow(h);
  }
  CPaintManagerUI::SetImageResolver(nullptr);
  EXPECT_NE(std::find(asked.begin(), asked.end(), L"Caption.Close"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), L"Caption.Close@2"), asked.end());
}

TEST(RenderEngine, PrimitivesFollowThePixelRules) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 40;
  bi.bmiHeader.biHeight = -40;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bmp);
  CRenderEngine::DrawColor(dc, RECT{0, 0, 40, 40}, 0xFFFFFFFF);
  CRenderEngine::DrawColor(dc, RECT{0, 0, 10, 10}, 0x80FF0000);  // half red over white
  CRenderEngine::DrawRect(dc, RECT{10, 10, 30, 30}, 2, 0xFF0000FF);
  CRenderEngine::DrawLine(dc, RECT{0, 35, 20, 35}, 1, 0xFF000000);
  CRenderEngine::DrawColor(dc, RECT{5, 5, 5, 20}, 0xFF000000);  // empty: nothing
  const COLORREF half = GetPixel(dc, 5, 5);
  EXPECT_EQ(GetRValue(half), 255);
  EXPECT_NEAR(GetGValue(half), 127, 2);
  EXPECT_EQ(GetPixel(dc, 10, 20), RGB(0, 0, 255));  // frame inside the rectangle
  EXPECT_EQ(GetPixel(dc, 11, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 12, 20), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 29, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 30, 20), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 19, 35), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 20, 35), RGB(255, 255, 255));  // the end point is not drawn
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

}  // namespace
