#include <gtest/gtest.h>

#include <QtGui/QRegion>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "NotifyIconWnd.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "gfx/atlimage.h"

namespace {

struct TrayCall {
  DWORD message;
  NOTIFYICONDATA data;
};
std::vector<TrayCall> g_tray;

struct IconWnd : CNotifyIconWnd {
  std::vector<std::pair<WPARAM, LPARAM>> notes;
  LRESULT OnIconNotify(WPARAM w, LPARAM l) override { return notes.emplace_back(w, l), 7; }
  const NOTIFYICONDATAW& Data() const { return m_nid; }
};

struct Parent : CWnd {
  std::vector<WPARAM> commands;
  BOOL OnCommand(WPARAM w, LPARAM l) override { return commands.push_back(w), CWnd::OnCommand(w, l); }
};

class NotifyIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_tray.clear();
    pf::ui::SetTrayObserver([](DWORD m, const NOTIFYICONDATA& d) { g_tray.push_back({m, d}); });
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 120, 80}, nullptr, 0));
  }
  void TearDown() override {
    parent.DestroyWindow();
    uitest::Pump();
    pf::ui::SetTrayObserver(nullptr);
    uitest::Reset();
  }
  Parent parent;
};

TEST_F(NotifyIconTest, AddsTheIconWithWhatWasGivenAndRemovesItWithTheWindow) {
  struct Case {
    const wchar_t* tip;
    const wchar_t* balloon;
    UINT flags;
    size_t tipLength;
  };
  const std::wstring longTip(200, L'x');
  const Case cases[] = {
      {nullptr, nullptr, NIF_ICON | NIF_MESSAGE, 0},
      {L"行情", nullptr, NIF_ICON | NIF_MESSAGE | NIF_TIP, 2},
      {longTip.c_str(), L"balloon", NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO, 127},
  };
  for (const Case& c : cases) {
    g_tray.clear();
    IconWnd icon;
    ASSERT_EQ(icon.CreateNotifyIconWnd(&parent, static_cast<HICON>(nullptr), c.tip, c.balloon), 1);
    EXPECT_FALSE(::IsWindowVisible(icon.m_hWnd));
    EXPECT_EQ(::GetParent(icon.m_hWnd), parent.m_hWnd);
    ASSERT_EQ(g_tray.size(), 1u);
    const NOTIFYICONDATA& d = g_tray[0].data;
    EXPECT_EQ(g_tray[0].message, NIM_ADD);
    EXPECT_EQ(d.uFlags, c.flags);
    EXPECT_EQ(d.cbSize, 956u);
    EXPECT_EQ(d.hWnd, icon.m_hWnd);
    EXPECT_EQ(d.uID, 0u);
    EXPECT_EQ(d.uCallbackMessage, 0x1000u);
    EXPECT_EQ(std::wcslen(d.szTip), c.tipLength);
    if (c.balloon) {
      EXPECT_STREQ(d.szInfo, c.balloon);
    }

    EXPECT_EQ(::SendMessage(icon.m_hWnd, 0x1000, 0, WM_RBUTTONUP), 7);
    EXPECT_EQ(icon.notes, (std::vector<std::pair<WPARAM, LPARAM>>{{0, WM_RBUTTONUP}}));
    HWND h = icon.m_hWnd;
    icon.DestroyWindow();
    ASSERT_EQ(g_tray.size(), 2u);
    EXPECT_EQ(g_tray[1].message, NIM_DELETE);
    EXPECT_EQ(g_tray[1].data.hWnd, h);
  }
  IconWnd byId;
  EXPECT_EQ(byId.CreateNotifyIconWnd(&parent, 128u, nullptr, nullptr), 1) << "no icon resource: added without one";
}

// A w x 1 bitmap from a list of pixel colours.
CBitmap* Strip(std::vector<COLORREF> pixels, int height = 1) {
  ATL::CImage image;
  image.Create(static_cast<int>(pixels.size()), height, 32);
  for (int y = 0; y < height; ++y)
    for (size_t x = 0; x < pixels.size(); ++x) image.SetPixel(static_cast<int>(x), y, pixels[x]);
  auto* b = new CBitmap;
  b->Attach(image.Detach());
  return b;
}

TEST_F(NotifyIconTest, PictureButtonFollowsMouseAndState) {
  constexpr COLORREF kNormal = RGB(0, 0, 200), kHover = RGB(0, 200, 0), kPressed = RGB(200, 0, 0),
                     kDisabled = RGB(90, 90, 90);
  std::unique_ptr<CBitmap> normal(Strip(std::vector<COLORREF>(30, kNormal), 20));
  std::unique_ptr<CBitmap> hover(Strip(std::vector<COLORREF>(30, kHover), 20));
  std::unique_ptr<CBitmap> pressed(Strip(std::vector<COLORREF>(30, kPressed), 20));
  std::unique_ptr<CBitmap> disabled(Strip(std::vector<COLORREF>(30, kDisabled), 20));
  _PICTURE_BUTTON_INFO info{normal.get(), hover.get(), nullptr, pressed.get(), disabled.get(), 0xFFFFFFFF};
  CPictureButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 40, 30}, &parent, 42, &info));
  EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(BS_OWNERDRAW));
  uitest::Pump();
  auto shown = [&] {
    uitest::Pump();
    return uitest::ShownPixel(parent.m_hWnd, 25, 20);
  };
  EXPECT_EQ(shown(), kNormal);
  auto send = [&](UINT m, WPARAM w, int x, int y) { ::SendMessage(button.m_hWnd, m, w, MAKELPARAM(x, y)); };
  // Real pointer input, so that the leave tracking sees the pointer over the button.
  QWidget* top = uitest::Widget(parent.m_hWnd);
  QTest::mouseMove(top, QPoint(20, 15));
  uitest::Pump();
  EXPECT_EQ(button.GetCurrentBitmap(), hover.get());
  EXPECT_EQ(shown(), kHover);
  QTest::mousePress(top, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
  EXPECT_EQ(shown(), kPressed);
  QTest::mouseMove(top, QPoint(22, 16));
  EXPECT_EQ(shown(), kPressed) << "a held button keeps the pressed bitmap";
  uitest::SaveScreen(parent.m_hWnd, "picturebutton_pressed");
  QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, QPoint(22, 16));
  uitest::Pump();
  EXPECT_EQ(parent.commands, (std::vector<WPARAM>{MAKEWPARAM(42, BN_CLICKED)}));
  EXPECT_EQ(button.GetCurrentBitmap(), normal.get()) << "released without the focus";
  QTest::mouseMove(top, QPoint(100, 70));  // off the button: the leave comes
  EXPECT_EQ(shown(), kNormal);
  EXPECT_EQ(::SendMessage(button.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(button.m_hWnd),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  button.EnableWindow(FALSE);
  EXPECT_EQ(shown(), kDisabled);
  send(WM_MOUSEMOVE, 0, 5, 5);
  EXPECT_EQ(shown(), kDisabled);
  button.DestroyWindow();

  // Only a normal bitmap: every state shows it.
  _PICTURE_BUTTON_INFO only{normal.get(), nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF};
  CPictureButton plain;
  ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 40, 30}, &parent, 43, &only));
  for (auto [m, w] : {std::pair<UINT, WPARAM>{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}}) {
    send(m, w, 5, 5);
    EXPECT_EQ(shown(), kNormal);
  }
  send(WM_LBUTTONUP, 0, 5, 5);
  _PICTURE_BUTTON_INFO none{};
  CPictureButton refused;
  EXPECT_FALSE(refused.Create(L"", WS_CHILD, RECT{0, 0, 5, 5}, &parent, 44, &none));
}

TEST_F(NotifyIconTest, PictureButtonTakesTheShapeOfItsBitmap) {
  constexpr COLORREF kKey = RGB(255, 0, 255);
  std::unique_ptr<CBitmap> bitmap(Strip({RGB(1, 2, 3), kKey, RGB(1, 2, 3)}));
  _PICTURE_BUTTON_INFO info{bitmap.get(), nullptr, nullptr, nullptr, nullptr, kKey};
  CPictureButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 3, 1}, &parent, 1, &info));
  uitest::Pump();
  const QRegion mask = uitest::Widget(button.m_hWnd)->mask();
  ASSERT_EQ(mask.rectCount(), 2);
  EXPECT_TRUE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(1, 0)));
  EXPECT_TRUE(mask.contains(QPoint(2, 0)));
  button.DestroyWindow();

  std::unique_ptr<CBitmap> solid(Strip({kKey, kKey, RGB(1, 1, 1)}));
  _PICTURE_BUTTON_INFO noKey{solid.get(), nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF};
  CPictureButton whole;
  ASSERT_TRUE(whole.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 3, 1}, &parent, 2, &noKey));
  uitest::Pump();
  const QRegion all = uitest::Widget(whole.m_hWnd)->mask();
  EXPECT_TRUE(all.contains(QPoint(0, 0)) && all.contains(QPoint(1, 0)) && all.contains(QPoint(2, 0)));
}

}  // namespace
