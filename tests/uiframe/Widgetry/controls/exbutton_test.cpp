// The self-drawn push button: colours per state with their fall-backs, bitmap mode, the press message,
// the state through press, drag and release, focus loss, and the shared tip (PNGs of the states).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExButton.h"
#include "GlobalEnv.h"
#include "Palette.h"
#include "TestHost.h"
#include "TradeTipWnd.h"
#include "UiTestApp.h"
#include "gfx/atlimage.h"
#include "ui/cursor.h"
#include "win/message.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class Parent : public CWnd {
 public:
  std::vector<WPARAM> pressed;
  int clicks = 0;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == CExButton::kPressedMessage) pressed.push_back(w);
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) ++clicks;
    return CWnd::WindowProc(m, w, l);
  }
};

class ExButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = wtest::Environment();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 60), nullptr, 0));
    LOGFONTW lf{};
    lf.lfHeight = -14;
    wcscpy(lf.lfFaceName, L"Arial");
    font.CreateFontIndirect(&lf);
  }
  void TearDown() override {
    for (auto& b : buttons) b->DestroyWindow();
    parent.DestroyWindow();
    if (colors) env->m_pPalette.Release();
    CTradeTipWnd::CleanUp();
    uitest::Reset();
  }
  CExButton* Make(int index, const wchar_t* caption) {
    buttons.push_back(std::make_unique<CExButton>());
    CExButton* b = buttons.back().get();
    EXPECT_TRUE(b->Create(caption, WS_CHILD | WS_VISIBLE, CRect(10 + 95 * index, 10, 100 + 95 * index, 40), &parent,
                          100 + index));
    b->SetFont(static_cast<HFONT>(font.GetSafeHandle()));
    return b;
  }
  static void Draw(CExButton* b) {
    b->InvalidateRect(nullptr, FALSE);
    b->UpdateWindow();
  }
  static COLORREF Pixel(CWnd* w, int x, int y) {
    HDC dc = ::GetDC(w->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w->m_hWnd, dc);
    return c;
  }
  static bool Has(CWnd* w, COLORREF c) {
    for (int x = 1; x < 89; ++x)
      for (int y = 1; y < 29; ++y)
        if (Pixel(w, x, y) == c) return true;
    return false;
  }
  POINT CentreOf(CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    return rc.CenterPoint();
  }

  CComPtr<CGlobalEnv> env;
  CComPtr<CTVPalette> colors;
  Parent parent;
  CFont font;
  std::vector<std::unique_ptr<CExButton>> buttons;
};

TEST_F(ExButtonTest, ColoursPerStateWithTheirFallBacks) {
  const COLORREF red = RGB(200, 0, 0), green = RGB(0, 150, 0), blue = RGB(0, 0, 200);
  const COLORREF bkNormal = RGB(240, 240, 240), bkHover = RGB(220, 220, 255), bkPressed = RGB(60, 60, 60);
  const COLORREF frame = RGB(255, 0, 0), frameDisabled = RGB(0, 255, 0);
  const struct {
    EXBTN_STATE state;
    bool enabled;
    COLORREF text, bk, frame;
  } cases[] = {
      {EXBTN_NORMAL, true, red, bkNormal, frame},
      {EXBTN_HOVER, true, green, bkHover, frame},       // hover frame unset: the normal one
      {EXBTN_PRESSED, true, blue, bkPressed, frame},
      {EXBTN_NORMAL, false, red, bkNormal, frameDisabled},  // disabled text and background unset: normal ones
  };
  int i = 0;
  for (const auto& c : cases) {
    CExButton* b = Make(i++, L"OK");
    b->SetBtnTextColor(red, green, blue);
    b->SetBtnBgColor(bkNormal, bkHover, bkPressed);
    b->SetBtnFrameColor(frame, CExButton::kUnset, CExButton::kUnset, frameDisabled);
    b->SetBtnState(c.state);
    b->EnableWindow(c.enabled);
    Draw(b);
    EXPECT_EQ(Pixel(b, 0, 0), c.frame) << i;
    EXPECT_EQ(Pixel(b, 3, 3), c.bk) << i;
    EXPECT_TRUE(Has(b, c.text)) << i;
  }
  uitest::Pump();
  uitest::SaveScreen(parent.m_hWnd, "exbutton_states");
}

TEST_F(ExButtonTest, TextColoursOnlyDrawNoFillAndNoFrame) {
  CExButton* b = Make(0, L"确定");
  const struct {
    EXBTN_STATE state;
    COLORREF text;
  } cases[] = {{EXBTN_NORMAL, RGB(0x50, 0x50, 0x50)}, {EXBTN_HOVER, RGB(0x32, 0x32, 0x32)}};
  for (const auto& c : cases) {
    b->SetBtnState(c.state);
    Draw(b);
    EXPECT_TRUE(Has(b, c.text)) << c.state;
    EXPECT_EQ(Pixel(b, 0, 0), kWhite);
    EXPECT_EQ(Pixel(b, 3, 3), kWhite);
  }
  uitest::SaveScreen(parent.m_hWnd, "exbutton_text_only");
}

TEST_F(ExButtonTest, BitmapModeFallsBackToTheNormalBitmap) {
  const auto folder = std::filesystem::temp_directory_path() / ("exbutton_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = (folder / "normal.bmp").wstring();
  {
    ATL::CImage image;
    image.Create(20, 10, 24);
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 10; ++y) image.SetPixel(x, y, x < 10 ? RGB(0, 0, 255) : RGB(255, 0, 0));
    ASSERT_EQ(image.Save(file.c_str()), S_OK);
  }
  colors = new CTVPalette;
  colors->m_mapBitmaps[L"Btn.Normal"] = file;
  env->m_pPalette = colors;
  CExButton* b = Make(0, L"");
  b->SetBtnBmp(L"Btn.Normal", L"Btn.Missing", nullptr, nullptr, RGB(255, 0, 0));
  b->SetBtnState(EXBTN_HOVER);
  Draw(b);
  uitest::SaveScreen(b->m_hWnd, "exbutton_bitmap");
  EXPECT_EQ(Pixel(b, 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(b, 15, 2), kWhite);  // the transparent colour is left out
  std::filesystem::remove_all(folder);
}

TEST_F(ExButtonTest, PressDragAndReleaseAndFocusLoss) {
  CExButton* b = Make(0, L"OK");
  const struct {
    bool releaseOver;
    EXBTN_STATE after;
    int clicks;
  } cases[] = {{true, EXBTN_HOVER, 1}, {false, EXBTN_NORMAL, 0}};
  for (const auto& c : cases) {
    parent.pressed.clear();
    parent.clicks = 0;
    const POINT centre = CentreOf(b);
    ::SetCursorPos(centre.x, centre.y);
    b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(b->GetBtnState(), EXBTN_PRESSED);
    uitest::Pump();
    EXPECT_EQ(parent.pressed, std::vector<WPARAM>{100});  // posted at once, before the release
    const POINT up = c.releaseOver ? POINT{5, 5} : POINT{300, 5};
    if (!c.releaseOver) ::SetCursorPos(centre.x + 300, centre.y + 200);
    b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    EXPECT_EQ(b->GetBtnState(), c.after) << c.releaseOver;
    EXPECT_EQ(parent.clicks, c.clicks) << c.releaseOver;
  }
  b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  b->SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(b->GetBtnState(), EXBTN_NORMAL);
  b->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 5));
}

TEST_F(ExButtonTest, TipTextGoesToTheSharedTipWindow) {
  CExButton* b = Make(0, L"OK");
  CTradeTipWnd* tip = CTradeTipWnd::GetInstance();
  ASSERT_TRUE(tip);
  tip->SetTipText(L"before");
  const POINT centre = CentreOf(b);
  ::SetCursorPos(centre.x, centre.y);
  b->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));  // no tip text: the window is left alone
  EXPECT_EQ(std::wstring(tip->GetTipText().GetString()), L"before");
  EXPECT_EQ(b->GetBtnState(), EXBTN_HOVER);
  b->SetTipText(L"关闭");
  b->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(std::wstring(tip->GetTipText().GetString()), L"关闭\n");
  b->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(b->GetBtnState(), EXBTN_NORMAL);
  EXPECT_FALSE(tip->IsVisible());
}

}  // namespace
