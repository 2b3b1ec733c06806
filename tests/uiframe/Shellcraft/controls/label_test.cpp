#include <QtGui/QImage>

#include <cstring>

#include "ControlPage.h"
#include "FrameLabel.h"
#include "SkinPalette.h"

using namespace shellcraft;

namespace {

constexpr COLORREF kUnder = RGB(10, 60, 10);
constexpr COLORREF kImage[3] = {RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 128, 0)};

class Label : public ctest::ControlPage {
 protected:
  void SetUp() override {
    ControlPage::SetUp();
    for (int i = 0; i < 3; ++i) skin.AddSolid(L"icon" + std::to_wstring(i), 16, 10, kImage[i]);
    wtest::Environment()->m_pPalette = skin.palette.p;
  }
  void TearDown() override {
    ControlPage::TearDown();
    wtest::Environment()->m_pPalette = nullptr;
  }
  // A 100 x 20 label at (50, 40) of the window.
  CSimpleLabel* MakeLabel(const wchar_t* text) {
    auto* l = Make<CSimpleLabel>(L"label", {50, 40, 150, 60}, panel);
    l->SetText(text);
    return l;
  }
  // Width and height of the text in the label's font.
  SIZE Measure(CSimpleLabel* l, const wchar_t* text) {
    LOGFONTW lf{};
    l->GetFont(&lf);
    CFont font;
    font.CreateFontIndirect(&lf);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(font.m_hObject);
    const SIZE s = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return s;
  }
  QImage Grab() {
    uitest::Pump();
    return uitest::Widget(wnd->m_hWnd)->grab().toImage();
  }
  static COLORREF At(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
  }
  // Pixels of `colour` inside the window rectangle.
  static int Count(const QImage& img, RECT rc, COLORREF colour) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(img, x, y) == colour;
    return n;
  }
  std::vector<DWORD> Codes() {
    uitest::Pump();
    std::vector<DWORD> out;
    for (const auto& r : panel->records) out.push_back(r[2]);
    return out;
  }

  wtest::SkinPalette skin;
};

TEST_F(Label, PlacesTextAndImageByAlignment) {
  CSimpleLabel* l = MakeLabel(L"Ab");
  const SIZE t = Measure(l, L"Ab");
  const int w = t.cx, g = 4, bw = 16;
  struct Case {
    HAlign align;
    bool image;
    ImagePos pos;
    int textLeft, imageLeft;
  };
  const int d = 50 - (g + bw + w) / 2;
  const Case cases[] = {
      {HALIGN_CENTER, false, IMAGEPOS_RIGHT, 50 - w / 2, -1},
      {HALIGN_LEFT, false, IMAGEPOS_RIGHT, 0, -1},
      {HALIGN_RIGHT, false, IMAGEPOS_RIGHT, 100 - w, -1},
      {HALIGN_CENTER, true, IMAGEPOS_RIGHT, d, d + w + g},
      {HALIGN_CENTER, true, IMAGEPOS_LEFT, d + bw + g, d},
      {HALIGN_RIGHT, true, IMAGEPOS_RIGHT, 100 - g - bw - w, 100 - bw},
      {HALIGN_RIGHT, true, IMAGEPOS_LEFT, 100 - w, 100 - g - bw - w},
      {HALIGN_LEFT, true, IMAGEPOS_RIGHT, 0, w + g},
      {HALIGN_LEFT, true, IMAGEPOS_LEFT, g + bw, 0},
  };
  for (const Case& c : cases) {
    l->SetAlign(c.align);
    l->SetShowImage(c.image);
    l->SetImage(L"icon0", nullptr, nullptr, nullptr);
    l->SetImagePos(SIZE{bw, 10}, g, c.pos);
    Paint();
    EXPECT_EQ(l->GetTextRect().left, c.textLeft) << c.align << " " << c.image << " " << c.pos;
    EXPECT_EQ(l->GetTextRect().right - l->GetTextRect().left, c.align == HALIGN_CENTER && !c.image ? w / 2 * 2 : w);
    EXPECT_EQ(l->GetTextRect().top, 10 - t.cy / 2);
    EXPECT_EQ(l->GetTextRect().bottom, 10 + t.cy / 2);
    if (c.image) {
      EXPECT_EQ(l->GetImageRect().left, c.imageLeft) << c.align << " " << c.pos;
      EXPECT_EQ(l->GetImageRect().top, (20 - 10) / 2);
    }
  }
  EXPECT_EQ(l->SetImage(nullptr, L"icon1", nullptr, nullptr), 0);
  EXPECT_EQ(l->SetImage(L"", nullptr, nullptr, nullptr), 0);
}

TEST_F(Label, DrawsFromItsColoursAndLeavesWhatIsUnderWithoutBackground) {
  CSimpleLabel* l = MakeLabel(L"行情 Quote");
  l->SetBkColor(RGB(0, 0, 120));
  l->SetTextColor(RGB(255, 255, 255));
  l->SetImage(L"icon0", L"icon1", L"icon2", nullptr);
  l->SetImagePos(SIZE{16, 10}, 4, IMAGEPOS_RIGHT);
  l->SetIsShowBorder(TRUE);
  l->SetBorderColor(RGB(255, 0, 0));
  Paint();
  QImage img = Grab();
  uitest::SaveScreen(wnd->m_hWnd, "shellcraft_label");
  RECT text = l->GetTextRect(), image = l->GetImageRect();
  ::OffsetRect(&text, 50, 40);
  ::OffsetRect(&image, 50, 40);
  EXPECT_GT(Count(img, text, RGB(255, 255, 255)), 10) << "text in its colour";
  EXPECT_EQ(Count(img, image, kImage[0]), 16 * 10) << "the normal image";
  EXPECT_EQ(At(img, 52, 42), RGB(0, 0, 120)) << "background";
  EXPECT_EQ(At(img, 50, 50), RGB(255, 0, 0)) << "border";
  EXPECT_EQ(At(img, 100, 40), RGB(255, 0, 0));
  EXPECT_EQ(Count(img, RECT{50, 40, 150, 60}, RGB(255, 255, 255)),
            Count(img, text, RGB(255, 255, 255)))
      << "text stays in its rectangle";

  // No background: what was under the label shows.
  l->SetBkColor(0xFFFFFFFF);
  l->SetIsShowBorder(FALSE);
  HDC dc = ::GetDC(wnd->m_hWnd);
  const RECT area{50, 40, 150, 60};
  HBRUSH under = ::CreateSolidBrush(kUnder);
  ::FillRect(dc, &area, under);
  ::DeleteObject(under);
  ::ReleaseDC(wnd->m_hWnd, dc);
  Paint();
  img = Grab();
  EXPECT_EQ(At(img, 52, 42), kUnder);
  EXPECT_GT(Count(img, text, RGB(255, 255, 255)), 10);

  // Hovered: the hover background and text colour, the hover image.
  l->SetHoverBkColor(RGB(200, 200, 0));
  l->SetTextColorHorver(RGB(0, 0, 0));
  l->SetIsShowHorverColor(TRUE);
  Mouse(WM_MOUSEMOVE, 60, 50);
  img = Grab();
  uitest::SaveScreen(wnd->m_hWnd, "shellcraft_label_hover");
  EXPECT_EQ(At(img, 52, 42), RGB(200, 200, 0));
  EXPECT_GT(Count(img, text, RGB(0, 0, 0)), 10);
  EXPECT_EQ(Count(img, image, kImage[1]), 16 * 10);
}

TEST_F(Label, ClicksLongPressesAndKeysNotifyTheParent) {
  CSimpleLabel* l = MakeLabel(L"Go");
  Mouse(WM_LBUTTONDOWN, 60, 50);
  Mouse(WM_LBUTTONUP, 60, 50);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{100, 0}));
  ASSERT_FALSE(panel->records.empty());
  EXPECT_EQ(panel->records[0][1], l->GetID());
  EXPECT_EQ(panel->notes[0].message, 78u);
  EXPECT_EQ(panel->notes[0].wParam, 0u);
  EXPECT_FALSE(l->IsClick());

  panel->records.clear();
  l->SetLongTimePressDownFlag(TRUE);
  Mouse(WM_LBUTTONDOWN, 60, 50);
  EXPECT_TRUE(l->IsClick());
  Run(400);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{100, 0}));
  Run(100);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{100, 0, 8})) << "the first tick at 500 ms";
  Run(200);
  Mouse(WM_LBUTTONUP, 60, 50);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{100, 0, 8, 8, 8, 9}));
  Run(500);
  EXPECT_EQ(Codes().size(), 6u) << "no ticks after the release";

  panel->records.clear();
  ::SendMessage(wnd->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
  ::SendMessage(wnd->m_hWnd, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{101, 102})) << "the label holds the focus since its click";

  panel->records.clear();
  l->Enable(FALSE);
  Mouse(WM_LBUTTONDOWN, 60, 50);
  Mouse(WM_LBUTTONUP, 60, 50);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{100})) << "a disabled label still tells of the press, nothing else";
}

TEST_F(Label, ReadingTheTextNeverPassesTheBuffer) {
  CSimpleLabel* l = MakeLabel(L"行情数据");
  struct Case {
    int size;
    const wchar_t* wide;
    int narrowBytes;  // code page 936: two bytes a character
  };
  const Case cases[] = {{1, L"", 0}, {2, L"行", 0}, {3, L"行情", 2}, {4, L"行情数", 2}, {5, L"行情数据", 4},
                        {64, L"行情数据", 8}};
  for (const Case& c : cases) {
    std::vector<wchar_t> wide(static_cast<size_t>(c.size) + 4, L'#');
    l->GetText(wide.data(), c.size);
    EXPECT_STREQ(wide.data(), c.wide) << c.size;
    EXPECT_EQ(wide[static_cast<size_t>(c.size)], L'#') << "past the buffer";
    std::vector<char> narrow(static_cast<size_t>(c.size) + 4, '#');
    l->GetText(narrow.data(), c.size);
    EXPECT_EQ(static_cast<int>(std::strlen(narrow.data())), c.narrowBytes) << c.size;
    EXPECT_EQ(narrow[static_cast<size_t>(c.size)], '#');
  }
  const char gbk[] = "\xD0\xD0\xC7\xE9";  // 行情
  l->SetText(gbk);
  CString out;
  l->GetText(out);
  EXPECT_EQ(std::wstring(out.GetString()), L"行情");
  l->SetText(std::wstring(3000, L'x').c_str());
  std::vector<wchar_t> big(4000, L'#');
  EXPECT_EQ(l->GetText(big.data(), 4000), 1025) << "at most 1,025 characters";
}

}  // namespace
