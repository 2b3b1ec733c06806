// What the desktop offers windows: screens and metrics, cursors, clipboard,
// caret and input method, hot keys, tray icon, layered windows and regions.
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSystemTrayIcon>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "UiTestApp.h"
#include "ui/caret.h"
#include "ui/clipboard.h"
#include "ui/cursor.h"
#include "ui/hotkey.h"
#include "ui/ime.h"
#include "ui/layered.h"
#include "ui/screen.h"
#include "ui/tray.h"
#include "win/codepage.h"

using namespace uitest;

namespace {

class Desktop : public ::testing::Test {
 protected:
  void TearDown() override { Reset(); }
};

TEST_F(Desktop, ScreensMonitorsAndMetricsComeFromQt) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{10, 10, 60, 60});
  HMONITOR m = MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST);
  ASSERT_TRUE(m);
  MONITORINFOEX info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetMonitorInfo(m, &info));
  EXPECT_EQ(info.rcMonitor.right - info.rcMonitor.left, screen.width());
  EXPECT_TRUE(EqualRect(&info.rcWork, &work));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(std::wstring(info.szDevice), L"\\\\.\\DISPLAY1");
  EXPECT_EQ(MonitorFromPoint(POINT{-50000, -50000}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{-50000, -50000}, MONITOR_DEFAULTTOPRIMARY), m);
  EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(0x77), &info));
  EXPECT_EQ(GetDpiForWindow(h), 96u);  // Qt's scaling is off; offscreen reports 96
  // A maximized window fills the work area.
  ShowWindow(h, SW_MAXIMIZE);
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_TRUE(EqualRect(&rc, &work));
}

TEST_F(Desktop, StandardCursorsAreStableHandlesAndFollowSetCursor) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  ASSERT_TRUE(arrow);
  ASSERT_TRUE(hand);
  EXPECT_NE(arrow, hand);
  EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), hand);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetHandler(h, [hand](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_SETCURSOR) return false;
    SetCursor(hand);
    *r = TRUE;
    return true;
  });
  QTest::mouseMove(Widget(h), QPoint(50, 50));
  Pump();
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(Widget(h)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Desktop, ClipboardTextRoundTripsAndHasOneOpener) {
  HWND h = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10});
  const std::wstring text = L"IF2406 沪深300";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(h));  // already open
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(mem);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, mem), mem);  // the clipboard owns it now
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), text);

  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(h));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HANDLE got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_TRUE(got);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(got))), text);
  GlobalUnlock(got);
  HANDLE narrow = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(narrow);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(narrow))), win::WideToMultiByte(text, 936));
  GlobalUnlock(narrow);
  EXPECT_EQ(GetClipboardData(2), nullptr);
  CloseClipboard();
}

TEST_F(Desktop, CommittedInputMethodTextReachesTheFocusWindow) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
  HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{10, 10, 150, 40}, top);
  HWND plain = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{10, 50, 150, 90}, top);
  std::wstring read;
  SetHandler(edit, [&](HWND w, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (msg != WM_IME_COMPOSITION || !(lp & GCS_RESULTSTR)) return false;
    HIMC ctx = ImmGetContext(w);
    const LONG bytes = ImmGetCompositionStringW(ctx, GCS_RESULTSTR, nullptr, 0);
    std::wstring text(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
    ImmGetCompositionStringW(ctx, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    ImmReleaseContext(w, ctx);
    read = text;
    *r = 0;
    return true;  // takes the result itself: no characters follow
  });
  SetFocus(edit);
  Pump();
  Log().clear();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("螺纹钢"));
  QApplication::sendEvent(Widget(top), &commit);
  Pump();
  EXPECT_EQ(read, L"螺纹钢");
  EXPECT_EQ(Messages(edit), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
  // A window that leaves it to the default gets the characters.
  SetFocus(plain);
  Log().clear();
  QApplication::sendEvent(Widget(top), &commit);
  Pump();
  std::wstring chars;
  for (const Seen& s : Only({WM_CHAR}, plain)) chars += static_cast<wchar_t>(s.wp);
  EXPECT_EQ(chars, L"螺纹钢");
  // The candidate window follows the caret.
  ASSERT_TRUE(CreateCaret(plain, nullptr, 2, 14));
  SetCaretPos(30, 5);
  const QRect r = Widget(top)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_EQ(r, QRect(40, 55, 2, 14));  // in the top-level widget's coordinates
  COMPOSITIONFORM cf{CFS_POINT, POINT{70, 2}, RECT{}};
  HIMC ctx = ImmGetContext(plain);
  ImmSetCompositionWindow(ctx, &cf);
  EXPECT_EQ(Widget(top)->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(), QPoint(80, 52));
  // A window without a context gets no input method.
  EXPECT_EQ(ImmAssociateContext(plain, nullptr), ctx);
  EXPECT_FALSE(Widget(top)->inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(ImmGetContext(plain), nullptr);
  ImmAssociateContext(plain, ctx);
  DestroyCaret();
}

TEST_F(Desktop, CaretIsDrawnInvertedOverTheWindowWhileShown) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40});
  Pump();
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 16));
  SetCaretPos(10, 10);
  EXPECT_EQ(ShownPixel(h, 10, 12), RGB(255, 255, 255));  // hidden until shown
  ASSERT_TRUE(ShowCaret(h));
  EXPECT_EQ(ShownPixel(h, 10, 12), RGB(0, 0, 0));  // white inverted
  EXPECT_EQ(ShownPixel(h, 12, 12), RGB(255, 255, 255));
  POINT p{};
  GetCaretPos(&p);
  EXPECT_EQ(p.x, 10);
  HideCaret(h);
  HideCaret(h);
  ShowCaret(h);
  EXPECT_EQ(ShownPixel(h, 10, 12), RGB(255, 255, 255));  // two hides need two shows
  DestroyCaret();
}

TEST_F(Desktop, HotKeysWorkWhileTheApplicationHasTheKeyboard) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40});
  ASSERT_TRUE(RegisterHotKey(h, 5, MOD_CONTROL, VK_F1 + 2));
  SetLastError(0);
  EXPECT_FALSE(RegisterHotKey(h, 6, MOD_CONTROL, VK_F1 + 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  Log().clear();
  QTest::keyClick(Widget(h), Qt::Key_F3, Qt::ControlModifier);
  Pump();
  const auto hot = Only({WM_HOTKEY});
  ASSERT_EQ(hot.size(), 1u);
  EXPECT_EQ(hot[0].wp, 5u);
  EXPECT_EQ(hot[0].lp, MAKELPARAM(MOD_CONTROL, VK_F1 + 2));
  for (const Seen& s : Only({WM_KEYDOWN})) EXPECT_NE(s.wp, static_cast<WPARAM>(VK_F1 + 2));  // the hot key takes the press
  EXPECT_TRUE(UnregisterHotKey(h, 5));
  EXPECT_FALSE(UnregisterHotKey(h, 5));
}

TEST_F(Desktop, TrayIconReportsCleanlyWhereThereIsNoNotificationArea) {
  HWND h = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10});
  NOTIFYICONDATA nid{};
  nid.cbSize = sizeof(nid);
  nid.hWnd = h;
  nid.uID = 1;
  nid.uFlags = NIF_MESSAGE | NIF_TIP;
  nid.uCallbackMessage = WM_USER + 9;
  std::wcscpy(nid.szTip, L"terminal");
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a notification area";
  SetLastError(0);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST_F(Desktop, LayeredWindowsAndRegionsShapeWhatIsShown) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 80, 60}, nullptr, WS_EX_LAYERED);
  Pump();
  ASSERT_TRUE(Widget(h)->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(SetLayeredWindowAttributes(h, 0, 128, LWA_ALPHA));
  EXPECT_DOUBLE_EQ(std::round(Widget(h)->windowOpacity() * 255), 128);
  HWND plain = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));

  // UpdateLayeredWindow shows a memory bitmap's premultiplied pixels.
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 80, 60);
  HGDIOBJ old = SelectObject(mem, bmp);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 80, 60};
  FillRect(mem, &all, red);
  DeleteObject(red);
  POINT src{0, 0};
  SIZE size{80, 60};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
  EXPECT_TRUE(UpdateLayeredWindow(h, nullptr, nullptr, &size, mem, &src, 0, &blend, ULW_OPAQUE));
  EXPECT_EQ(ShownPixel(h, 40, 30), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);

  // A window region masks the widget; the region then belongs to the system.
  HRGN rgn = CreateRectRgn(0, 0, 40, 30);
  EXPECT_EQ(SetWindowRgn(plain, rgn, TRUE), 1);
  EXPECT_EQ(Widget(plain)->mask(), QRegion(0, 0, 40, 30));
  EXPECT_EQ(GetObjectType(rgn), 0u);
  EXPECT_EQ(SetWindowRgn(plain, nullptr, TRUE), 1);
  EXPECT_TRUE(Widget(plain)->mask().isEmpty());
  SaveScreen(h, "layered_from_bitmap");
}

}  // namespace
