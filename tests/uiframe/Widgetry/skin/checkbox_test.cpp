// The bitmap check box: frames through posted mouse and key messages, drag-out cancelling, double clicks,
// the check protocol, disabling, magenta transparency, and the click notification to the parent.
#include "CheckBox.h"
#include "FrameInterfaces.h"
#include "SkinFixture.h"
#include "win/input.h"
#include "win/keyboard.h"
#include "win/message.h"

namespace {

constexpr COLORREF kFrames[6] = {RGB(255, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 255),
                                 RGB(255, 255, 0), RGB(100, 100, 100), RGB(0, 255, 255)};
constexpr int kBox = 13;

// Serves bitmaps from a folder, as the environment's factory does from the resource directory.
class FolderBitmaps : public IBitmapFactory {
 public:
  explicit FolderBitmaps(std::filesystem::path folder) : folder_(std::move(folder)) {}
  int SetResourceDir(const wchar_t*) override { return 1; }
  CBitmap* GetBitmap(const wchar_t* name) override {
    auto& slot = bitmaps_[name];
    if (!slot) {
      slot = std::make_unique<CBitmap>();
      if (!slot->LoadBitmapFile((folder_ / name).wstring().c_str())) return nullptr;
    }
    return slot.get();
  }
  CBitmap* GetDirBitmap(const wchar_t*, const wchar_t*) override { return nullptr; }
  Gdiplus::Bitmap* GetDirImage(const wchar_t*, const wchar_t*) override { return nullptr; }
  Gdiplus::Image* LoadImageFile(const wchar_t*, bool) override { return nullptr; }

 private:
  std::filesystem::path folder_;
  std::map<std::wstring, std::unique_ptr<CBitmap>> bitmaps_;
};

class Parent : public CWnd {
 public:
  int clicks = 0;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) ++clicks;
    return CWnd::WindowProc(m, w, l);
  }
};

class CheckBoxTest : public skintest::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    std::vector<COLORREF> cells(std::begin(kFrames), std::end(kFrames));
    skintest::MakeStrip(folder / "check.bmp", cells, kBox, kBox);
    factory = new FolderBitmaps(folder);
    env->m_pBitmapFactory = factory;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
  }
  void TearDown() override {
    if (box) box->DestroyWindow();
    box.reset();
    parent.DestroyWindow();
    env->m_pBitmapFactory.Release();
    SkinTest::TearDown();
  }
  void MakeBox(CRect rc = CRect(10, 10, 110, 30)) {
    box = std::make_unique<CCheckBox>(L"check.bmp");
    ASSERT_TRUE(box->Create(L"", WS_CHILD | WS_VISIBLE, rc, &parent, 500));
    box->UpdateWindow();
  }
  void Post(UINT m, WPARAM w, int x, int y) {
    box->PostMessage(m, w, MAKELPARAM(x, y));
    uitest::Pump();
  }
  COLORREF BoxPixel() {
    CRect rc;
    box->GetClientRect(&rc);
    HDC dc = ::GetDC(box->m_hWnd);
    const COLORREF c = ::GetPixel(dc, kBox / 2, rc.Height() / 2);
    ::ReleaseDC(box->m_hWnd, dc);
    return c;
  }
  // The first row of the client that shows the box.
  int FirstBoxRow(int x) {
    CRect rc;
    box->GetClientRect(&rc);
    HDC dc = ::GetDC(box->m_hWnd);
    int row = -1;
    for (int y = 0; y < rc.Height() && row < 0; ++y)
      if (::GetPixel(dc, x, y) == kFrames[CCheckBox::kUnchecked]) row = y;
    ::ReleaseDC(box->m_hWnd, dc);
    return row;
  }
  CComPtr<IBitmapFactory> factory;
  Parent parent;
  std::unique_ptr<CCheckBox> box;
};

TEST_F(CheckBoxTest, ClicksToggleAndADragOutCancels) {
  MakeBox();
  EXPECT_EQ(box->GetBoxSize(), kBox);
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kUnchecked]);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kUncheckedPressed]);
  Post(WM_LBUTTONUP, 0, 5, 5);
  EXPECT_EQ(box->SendMessage(BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kChecked]);
  EXPECT_EQ(parent.clicks, 1);

  Post(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
  Post(WM_MOUSEMOVE, MK_LBUTTON, 300, 5);
  EXPECT_EQ(box->GetFrame(), CCheckBox::kChecked);
  Post(WM_MOUSEMOVE, MK_LBUTTON, 6, 5);
  EXPECT_EQ(box->GetFrame(), CCheckBox::kCheckedPressed);
  Post(WM_MOUSEMOVE, MK_LBUTTON, 300, 5);
  Post(WM_LBUTTONUP, 0, 300, 5);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kChecked]);

  // A double click toggles twice.
  MSG dbl{box->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5), 0, {0, 0}};
  box->PreTranslateMessage(&dbl);
  EXPECT_EQ(dbl.message, static_cast<UINT>(WM_LBUTTONDOWN));
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
  Post(WM_LBUTTONUP, 0, 5, 5);
  EXPECT_FALSE(box->IsChecked());
  Post(dbl.message, dbl.wParam, 5, 5);
  Post(WM_LBUTTONUP, 0, 5, 5);
  EXPECT_TRUE(box->IsChecked());
  uitest::Pump();
  uitest::SaveScreen(parent.m_hWnd, "checkbox_checked");
}

TEST_F(CheckBoxTest, SpaceBarCheckProtocolAndDisabling) {
  MakeBox();
  Post(WM_KEYDOWN, VK_SPACE, 0, 0);
  EXPECT_EQ(box->GetFrame(), CCheckBox::kUncheckedPressed);
  Post(WM_KEYDOWN, 'A', 0, 0);  // another key cancels the space press
  EXPECT_EQ(box->GetFrame(), CCheckBox::kUnchecked);
  Post(WM_KEYUP, VK_SPACE, 0, 0);
  EXPECT_FALSE(box->IsChecked());
  Post(WM_KEYDOWN, VK_SPACE, 0, 0);
  Post(WM_KEYUP, VK_SPACE, 0, 0);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kChecked]);

  box->SendMessage(BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_FALSE(box->IsChecked());
  box->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  box->EnableWindow(FALSE);
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kCheckedDisabled]);
  box->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_EQ(BoxPixel(), kFrames[CCheckBox::kUncheckedDisabled]);
  box->EnableWindow(TRUE);
  EXPECT_EQ(box->GetFrame(), CCheckBox::kUnchecked);
}

TEST_F(CheckBoxTest, ShortControlShowsTheTopOfTheBandAndRightBoxFollowsTheStyle) {
  MakeBox(CRect(10, 10, 110, 50));
  const int total = box->GetTotalHeight(), inBand = (total - kBox) / 2;
  ASSERT_GE(total, kBox);
  EXPECT_EQ(FirstBoxRow(kBox / 2), (40 - total) / 2 + inBand);  // the band centred
  box->DestroyWindow();
  MakeBox(CRect(10, 10, 110, 10 + total - 2));  // shorter than the band: its top part, not centred
  EXPECT_EQ(FirstBoxRow(kBox / 2), inBand);
  box->DestroyWindow();
  box = std::make_unique<CCheckBox>(L"check.bmp");
  ASSERT_TRUE(box->CreateEx(WS_EX_RIGHT, pf::ButtonClass(), L"", WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60),
                            &parent, 501));
  box->UpdateWindow();
  HDC dc = ::GetDC(box->m_hWnd);
  EXPECT_EQ(::GetPixel(dc, 100 - kBox / 2, 10), kFrames[CCheckBox::kUnchecked]);
  EXPECT_EQ(::GetPixel(dc, kBox / 2, 10), ::GetSysColor(COLOR_BTNFACE));
  ::ReleaseDC(box->m_hWnd, dc);
}

}  // namespace
