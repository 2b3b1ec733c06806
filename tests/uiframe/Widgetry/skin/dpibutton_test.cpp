// The caption button: the strip frame per state, the DPI scale of icon and source frames, icon and text laid
// out as one group, a missing image, double buffering and a skin switch (PNGs of the states).
#include "DpiButton.h"
#include "SkinFixture.h"
#include "win/message.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kGray = RGB(128, 128, 128), kFace = RGB(240, 240, 240);

class DpiButtonTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    LOGFONTW lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"Arial");
    font.CreateFontIndirect(&lf);
  }
  void TearDown() override {
    for (auto& b : buttons) b->DestroyWindow();
    SkinTest::TearDown();
  }
  CDpiButton* MakeButton(int index, const wchar_t* caption, int width = 40) {
    buttons.push_back(std::make_unique<CDpiButton>());
    CDpiButton* b = buttons.back().get();
    EXPECT_TRUE(b->Create(caption, WS_CHILD | WS_VISIBLE, CRect(4 + 44 * index, 4, 4 + 44 * index + width, 44),
                          &host, 200 + index));
    b->SetFont(static_cast<HFONT>(font.GetSafeHandle()));
    b->SetBtnBgColor(kFace);
    return b;
  }
  static void Draw(CWnd* b) {
    b->InvalidateRect(nullptr, FALSE);
    b->UpdateWindow();
  }
  static COLORREF At(CWnd* w, int x, int y) {
    HDC dc = ::GetDC(w->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w->m_hWnd, dc);
    return c;
  }
  // The left-most column of the button that shows `colour`; -1 when none.
  static int FirstColumnOf(CWnd* w, COLORREF colour, int y) {
    CRect rc;
    w->GetClientRect(&rc);
    for (int x = 0; x < rc.Width(); ++x)
      if (At(w, x, y) == colour) return x;
    return -1;
  }
  CFont font;
  std::vector<std::unique_ptr<CDpiButton>> buttons;
};

TEST_F(DpiButtonTest, StateChoosesTheStripFrameAtEachScale) {
  images->m_mapImagePaths[L"Caption.Close"] =
      skintest::MakeStrip(folder / "close.png", {kRed, kGreen, kBlue}, 16, 16);
  images->m_mapImagePaths[L"Caption.Close4"] =
      skintest::MakeStrip(folder / "close4.png", {kRed, kGreen, kBlue, kGray}, 16, 16);
  images->m_mapImagePaths[L"Caption.Close2x"] =
      skintest::MakeStrip(folder / "close2x.png", {kRed, kGreen, kBlue}, 32, 32);
  const struct {
    const wchar_t* key;
    int frames, dpi;
    EXBTN_STATE state;
    bool enabled;
    COLORREF shown;
    int icon;
  } cases[] = {
      {L"Caption.Close", 3, 100, EXBTN_NORMAL, true, kRed, 16},
      {L"Caption.Close", 3, 100, EXBTN_HOVER, true, kGreen, 16},
      {L"Caption.Close", 3, 100, EXBTN_PRESSED, true, kBlue, 16},
      {L"Caption.Close", 3, 100, EXBTN_HOVER, false, kRed, 16},  // three frames: disabled shows frame 0
      {L"Caption.Close4", 4, 100, EXBTN_NORMAL, false, kGray, 16},
      {L"Caption.Close", 1, 100, EXBTN_PRESSED, true, kRed, 16},  // one frame for every state
      {L"Caption.Close2x", 3, 150, EXBTN_HOVER, true, kGreen, 24},  // frames read at twice the size
  };
  int i = 0;
  for (const auto& c : cases) {
    CDpiButton* b = MakeButton(i++, L"");
    b->SetImage(c.key, 16, c.frames);
    b->SetDpiScale(c.dpi);
    b->SetBtnState(c.state);
    b->EnableWindow(c.enabled);
    Draw(b);
    const int left = (40 - c.icon) / 2, top = (40 - c.icon) / 2;
    EXPECT_EQ(At(b, left, top), c.shown) << i;
    EXPECT_EQ(At(b, left + c.icon - 1, top + c.icon - 1), c.shown) << i;
    EXPECT_EQ(At(b, left - 1, top), kFace) << i;
    EXPECT_EQ(At(b, left + c.icon, top), kFace) << i;
  }
  uitest::Pump();
  Save("dpibutton_states");
}

TEST_F(DpiButtonTest, IconAndTextCentreAsOneGroupOrFollowThePaddings) {
  images->m_mapImagePaths[L"Caption.WhiteRefresh"] =
      skintest::MakeStrip(folder / "refresh.png", {kRed, kGreen, kBlue}, 16, 16);
  CDpiButton* centred = MakeButton(0, L"刷新", 100);
  centred->SetImage(L"Caption.WhiteRefresh", 16, 3);
  centred->SetBtnTextColor(RGB(0, 0, 0));
  Draw(centred);
  CClientDC dc(centred);
  dc.SelectObject(&font);
  const int w = dc.GetTextExtent(CString(L"刷新")).cx;
  EXPECT_EQ(FirstColumnOf(centred, kRed, 20), (100 - w - 16) / 2);

  CDpiButton* padded = MakeButton(3, L"刷新", 100);
  padded->SetImage(L"Caption.WhiteRefresh", 16, 3);
  padded->SetImagePadding(CRect(6, 0, 4, 0));
  Draw(padded);
  EXPECT_EQ(FirstColumnOf(padded, kRed, 20), 6);

  CDpiButton* missing = MakeButton(0, L"", 40);
  missing->MoveWindow(CRect(4, 48, 44, 88));
  missing->SetImage(L"Caption.Nothing", 16, 3);
  missing->SetBtnFrameColor(kBlue);
  missing->SetDoubleBufferModel(true);
  Draw(missing);
  EXPECT_EQ(At(missing, 0, 0), kBlue);
  EXPECT_EQ(At(missing, 20, 20), kFace);  // background and frame only
  uitest::Pump();
  Save("dpibutton_layout");
}

TEST_F(DpiButtonTest, SkinSwitchRepaintsWithTheNewStrip) {
  images->m_mapImagePaths[L"Caption.Close"] = skintest::MakeStrip(folder / "white.png", {kRed, kGreen, kBlue}, 16, 16);
  CDpiButton* b = MakeButton(0, L"");
  b->SetImage(L"Caption.Close", 16, 3);
  b->SetDoubleBufferModel(true);
  Draw(b);
  EXPECT_EQ(At(b, 20, 20), kRed);
  images->m_mapImagePaths[L"Caption.Close"] =
      skintest::MakeStrip(folder / "black.png", {RGB(10, 10, 10), kGreen, kBlue}, 16, 16);
  b->SetBtnBgColor(RGB(0, 0, 0));
  Draw(b);
  EXPECT_EQ(At(b, 20, 20), RGB(10, 10, 10));
  EXPECT_EQ(At(b, 2, 2), RGB(0, 0, 0));
}

}  // namespace
