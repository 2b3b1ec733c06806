// The image button: the picture of each state placed by its description (with the normal one standing in
// for an empty key), the DPI strip at 100 % and 150 % (a disabled frame beyond the strip draws nothing),
// the two image modes, pictures kept across an emptied palette cache, and the caption.
#include <memory>
#include <string>
#include <vector>

#include "ARButton.h"
#include "PaletteImages.h"
#include "SkinFixture.h"
#include "mfc/button.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kGrey = RGB(128, 128, 128), kBack = RGB(230, 230, 230);

class Parent : public CWnd {
 public:
  CBrush brush;  // answered to WM_CTLCOLORBTN when made

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_CTLCOLORBTN && brush.m_hObject) return reinterpret_cast<LRESULT>(brush.m_hObject);
    return CWnd::WindowProc(m, w, l);
  }
};

class ARButtonTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 50), nullptr, 0));
    LOGFONTW lf{};
    lf.lfHeight = -14;
    wcscpy(lf.lfFaceName, L"Arial");
    font.CreateFontIndirect(&lf);
    // Four 16 x 16 cells: normal, hover, pressed, disabled.
    images->m_mapImagePaths[L"Cells"] =
        skintest::MakeStrip(folder / "cells.png", {kRed, kGreen, kBlue, kGrey}, 16, 16);
    images->m_mapImagePaths[L"Solid"] = skintest::MakeStrip(folder / "solid.png", {kGreen}, 10, 10);
    // Three cells: drawn 16 px wide at 100 %, and as the double-size set 12 px wide at 150 %.
    images->m_mapImagePaths[L"Strip"] = skintest::MakeStrip(folder / "strip.png", {kRed, kGreen, kBlue}, 16, 16);
  }
  void TearDown() override {
    for (auto& b : buttons) b->DestroyWindow();
    parent.DestroyWindow();
    SkinTest::TearDown();
  }
  // A 40 x 30 button in slot `index` of the parent, on a light grey background.
  CARButton* Make(int index, const wchar_t* caption = L"", bool withFont = false) {
    buttons.push_back(std::make_unique<CARButton>());
    CARButton* b = buttons.back().get();
    EXPECT_TRUE(b->Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                          CRect(5 + 50 * index, 10, 45 + 50 * index, 40), &parent, 100 + index));
    if (withFont) b->SetFont(static_cast<HFONT>(font.GetSafeHandle()));
    b->SetBtnBgColor(kBack);
    return b;
  }
  static void Draw(CWnd* b) {
    b->InvalidateRect(nullptr, FALSE);
    b->UpdateWindow();
  }
  static COLORREF Pixel(CWnd* w, int x, int y) {
    HDC dc = ::GetDC(w->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w->m_hWnd, dc);
    return c;
  }
  // Whether colour `c` shows anywhere in columns [x0, x1) of the button.
  static bool Has(CWnd* w, COLORREF c, int x0 = 0, int x1 = 40) {
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < 30; ++y)
        if (Pixel(w, x, y) == c) return true;
    return false;
  }
  static void Put(CARButton* b, EXBTN_STATE state, bool enabled) {
    b->SetBtnState(state);
    b->EnableWindow(enabled);
    Draw(b);
  }

  Parent parent;
  CFont font;
  std::vector<std::unique_ptr<CARButton>> buttons;
};

TEST_F(ARButtonTest, EachStateDrawsItsPicture) {
  const wchar_t* normal = L"file=Cells source=0,0,16,16 dest=4,4,20,20";
  const wchar_t* hover = L"file=Cells source=16,0,32,16 dest=4,4,20,20";
  const wchar_t* pressed = L"file=Cells source=32,0,48,16 dest=8,6,24,22";
  const wchar_t* disabled = L"file=Cells source=48,0,64,16 dest=4,4,20,20";
  const struct {
    const char* name;
    const wchar_t* pressedText;
    EXBTN_STATE state;
    bool enabled;
    COLORREF colour;
    RECT at;  // where the picture lands, in button coordinates
  } cases[] = {
      {"normal", pressed, EXBTN_NORMAL, true, kRed, {4, 4, 20, 20}},
      {"hover", pressed, EXBTN_HOVER, true, kGreen, {4, 4, 20, 20}},
      {"pressed", pressed, EXBTN_PRESSED, true, kBlue, {8, 6, 24, 22}},
      {"disabled", pressed, EXBTN_PRESSED, false, kGrey, {4, 4, 20, 20}},  // disabled wins over the state
      // No pressed key: the normal picture with the normal rectangles.
      {"pressed_empty", L"", EXBTN_PRESSED, true, kRed, {4, 4, 20, 20}},
  };
  int i = 0;
  for (const auto& c : cases) {
    CARButton* b = Make(i++);
    b->SetImage(normal, hover, c.pressedText, disabled);
    Put(b, c.state, c.enabled);
    EXPECT_EQ(Pixel(b, c.at.left, c.at.top), c.colour) << c.name;
    EXPECT_EQ(Pixel(b, c.at.right - 1, c.at.bottom - 1), c.colour) << c.name;
    EXPECT_EQ(Pixel(b, c.at.left - 1, c.at.top), kBack) << c.name;
    EXPECT_EQ(Pixel(b, c.at.right, c.at.bottom - 1), kBack) << c.name;
  }
  uitest::SaveScreen(parent.m_hWnd, "arbutton_states");
}

TEST_F(ARButtonTest, BareKeyDrawsTheWholePictureAtTheCornerAndAMissingKeyOnlyTheBackground) {
  CARButton* bare = Make(0);
  bare->SetImage(L"Solid", L"", L"", L"");
  CARButton* missing = Make(1, L"OK", true);
  missing->SetImage(L"NoSuchKey", L"", L"", L"");
  missing->SetBtnTextColor(kBlue);
  Draw(bare);
  Draw(missing);
  EXPECT_EQ(Pixel(bare, 0, 0), kGreen);
  EXPECT_EQ(Pixel(bare, 9, 9), kGreen);
  EXPECT_EQ(Pixel(bare, 10, 9), kBack);
  EXPECT_EQ(Pixel(missing, 0, 0), kBack);
  EXPECT_TRUE(Has(missing, kBlue));
  uitest::SaveScreen(parent.m_hWnd, "arbutton_bare_and_missing");
}

TEST_F(ARButtonTest, DpiStripFramesAt100And150) {
  const struct {
    const char* name;
    int percent;
    EXBTN_STATE state;
    bool enabled;
    COLORREF colour;  // kBack: nothing drawn
    RECT at;          // the drawn frame: centred in the 40 x 30 rectangle
  } cases[] = {
      {"100_normal", 100, EXBTN_NORMAL, true, kRed, {12, 7, 28, 23}},
      {"100_hover", 100, EXBTN_HOVER, true, kGreen, {12, 7, 28, 23}},
      {"100_pressed", 100, EXBTN_PRESSED, true, kBlue, {12, 7, 28, 23}},
      {"100_disabled", 100, EXBTN_NORMAL, false, kBack, {12, 7, 28, 23}},  // frame 3 lies beyond the strip
      {"150_normal", 150, EXBTN_NORMAL, true, kRed, {14, 9, 26, 21}},
      {"150_hover", 150, EXBTN_HOVER, true, kGreen, {14, 9, 26, 21}},
      {"150_pressed", 150, EXBTN_PRESSED, true, kBlue, {14, 9, 26, 21}},
      {"150_disabled", 150, EXBTN_PRESSED, false, kBack, {14, 9, 26, 21}},
  };
  int i = 0;
  for (const auto& c : cases) {
    SetScale(2, c.percent);
    CARButton* b = Make(i % 4);
    ++i;
    b->SetImage(L"Solid", L"", L"", L"");  // ignored while the strip is set
    b->SetImage_DPI(L"Strip", {0, 0, 40, 30}, 3);
    Put(b, c.state, c.enabled);
    EXPECT_EQ(Pixel(b, c.at.left, c.at.top), c.colour) << c.name;
    EXPECT_EQ(Pixel(b, c.at.right - 1, c.at.bottom - 1), c.colour) << c.name;
    EXPECT_EQ(Pixel(b, c.at.left - 1, c.at.top), kBack) << c.name;
    EXPECT_EQ(Pixel(b, c.at.right, c.at.bottom), kBack) << c.name;
    EXPECT_EQ(Pixel(b, 0, 0), kBack) << c.name;
    if (c.colour == kBack) {
      for (COLORREF other : {kRed, kGreen, kBlue}) EXPECT_FALSE(Has(b, other)) << c.name;
    }
    if (i % 4 == 0) {
      uitest::SaveScreen(parent.m_hWnd, std::string("arbutton_dpi_") + std::to_string(c.percent));
      for (auto& made : buttons) made->DestroyWindow();
      buttons.clear();
    }
  }
}

TEST_F(ARButtonTest, PicturesOutliveAnEmptiedCacheAndAMissingStripFallsBackToStatePictures) {
  CARButton* strip = Make(0);
  strip->SetImage_DPI(L"Strip", {0, 0, 40, 30}, 3);
  CARButton* state = Make(1);
  state->SetImage(L"Solid", L"", L"", L"");
  Draw(state);
  // The palette forgets its pictures (a skin reload): the buttons still hold theirs.
  PaletteImages::DropCaches(*images);
  Draw(strip);
  EXPECT_EQ(Pixel(strip, 20, 15), kRed);
  Draw(state);
  EXPECT_EQ(Pixel(state, 0, 0), kGreen);

  // A strip key with no picture puts the button back on its state pictures.
  strip->SetImage(L"Solid", L"", L"", L"");
  strip->SetImage_DPI(L"NoSuchStrip", {0, 0, 40, 30}, 3);
  Draw(strip);
  EXPECT_EQ(Pixel(strip, 0, 0), kGreen);
  EXPECT_EQ(Pixel(strip, 20, 15), kBack);
}

TEST_F(ARButtonTest, CaptionColourPerStateOverThePicture) {
  const struct {
    const char* name;
    EXBTN_STATE state;
    bool enabled;
    COLORREF text;
  } cases[] = {
      {"normal", EXBTN_NORMAL, true, kRed},
      {"hover", EXBTN_HOVER, true, kGreen},
      {"pressed", EXBTN_PRESSED, true, kBlue},
      {"disabled", EXBTN_NORMAL, false, kRed},  // no disabled colour: the normal one
  };
  int i = 0;
  for (const auto& c : cases) {
    CARButton* b = Make(i++, L"确定", true);
    b->SetBtnTextColor(kRed, kGreen, kBlue);
    b->SetImage(L"file=Cells source=48,0,64,16 dest=0,0,40,30", L"", L"", L"");
    Put(b, c.state, c.enabled);
    EXPECT_EQ(Pixel(b, 0, 0), kGrey) << c.name;
    EXPECT_TRUE(Has(b, c.text)) << c.name;  // drawn after the picture
  }
  uitest::SaveScreen(parent.m_hWnd, "arbutton_captions");
}

TEST_F(ARButtonTest, CaptionPaddingFormatAndNoFont) {
  CARButton* padded = Make(0, L"OK", true);
  padded->SetBtnTextColor(kBlue);
  padded->SetTextFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  padded->SetTextPadding(CRect(20, 0, 0, 0));
  CARButton* fontless = Make(1, L"OK");
  fontless->SetBtnTextColor(kBlue);
  Draw(padded);
  Draw(fontless);
  EXPECT_FALSE(Has(padded, kBlue, 0, 20));
  EXPECT_TRUE(Has(padded, kBlue, 20, 40));
  EXPECT_FALSE(Has(fontless, kBlue));

  // A see-through button takes its parent's brush first; no background colour of its own leaves it.
  parent.brush.CreateSolidBrush(kGrey);
  CARButton* clear = Make(2, L"OK", true);
  clear->ModifyStyleEx(0, WS_EX_TRANSPARENT);
  clear->SetBtnBgColor(CExButton::kUnset);
  clear->SetBtnTextColor(kBlue);
  Draw(clear);
  EXPECT_EQ(Pixel(clear, 1, 1), kGrey);
  EXPECT_TRUE(Has(clear, kBlue));
  uitest::SaveScreen(parent.m_hWnd, "arbutton_caption_layout");
}

}  // namespace
