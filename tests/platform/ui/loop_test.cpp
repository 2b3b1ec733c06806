// The UI thread's loop: sends from other threads, Qt's own loop draining the
// queue, modal loops, focus and activation, and calls that must fail.
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "UiTestApp.h"
#include "win/modal.h"
#include "win/timer.h"

using namespace uitest;

namespace {

class Loop : public ::testing::Test {
 protected:
  void TearDown() override { Reset(); }
};

TEST_F(Loop, SendFromAnotherThreadIsServedWhileTheUiThreadWaitsInGetMessage) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
  DWORD handledOn = 0;
  SetHandler(h, [&](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
    if (msg != WM_USER) return false;
    handledOn = GetCurrentThreadId();
    *r = static_cast<LRESULT>(wp) + 1;
    return true;
  });
  LRESULT answer = 0;
  BOOL shown = TRUE;
  const DWORD ui = GetCurrentThreadId();
  std::thread other([&] {
    answer = SendMessage(h, WM_USER, 41, 0);
    shown = ShowWindow(h, SW_HIDE);  // carried out on the window's thread
    PostThreadMessage(ui, WM_QUIT, 0, 0);
  });
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  other.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(handledOn, ui);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Widget(h)->isVisible());
}

TEST_F(Loop, QtsOwnLoopDrainsPostsPaintsAndTimersUntilQuit) {
  HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
  int timers = 0;
  SetHandler(h, [&](HWND w, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_TIMER && ++timers == 2) {
      KillTimer(w, 1);
      PostQuitMessage(7);
    }
    return false;
  });
  PostMessage(h, WM_USER, 0, 0);
  SetTimer(h, 1, 10, nullptr);
  std::thread([h] { PostMessage(h, WM_USER + 1, 0, 0); }).join();
  EXPECT_EQ(pf::ui::RunQtLoop(), 7);
  const auto seen = Messages(h, {WM_NCCREATE, WM_CREATE, WM_NCCALCSIZE, WM_GETMINMAXINFO, WM_SIZE, WM_MOVE,
                                 WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
                                 WM_ACTIVATE, WM_SETFOCUS, WM_ERASEBKGND});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER, WM_TIMER}));
}

TEST_F(Loop, ModalLoopDisablesItsOwnerAndEndsWhenDone) {
  HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND dialog = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{10, 10, 60, 60}, owner);
  bool done = false;
  bool ownerEnabledInside = true;
  SetHandler(dialog, [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_USER) {
      ownerEnabledInside = IsWindowEnabled(owner);
      done = true;
    }
    return false;
  });
  PostMessage(dialog, WM_USER, 0, 0);
  EXPECT_TRUE(pf::RunModalLoop(owner, [&] { return done; }));
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  // A quit inside ends the loop and is kept for the loop outside.
  done = false;
  PostQuitMessage(3);
  EXPECT_FALSE(pf::RunModalLoop(owner, [&] { return done; }));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Loop, ActivationAndFocusMoveInOrder) {
  HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  HWND bChild = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, b);
  EXPECT_EQ(GetActiveWindow(), b);
  Log().clear();
  EXPECT_EQ(SetFocus(bChild), b);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
  Log().clear();
  SetActiveWindow(a);
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : Log()) order.emplace_back(s.hwnd, s.msg);
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_NCACTIVATE},
                                                       {a, WM_ACTIVATE}, {bChild, WM_KILLFOCUS}, {a, WM_SETFOCUS}}));
  EXPECT_EQ(LOWORD(Only({WM_ACTIVATE}, b).front().wp), WA_INACTIVE);
  EXPECT_EQ(Only({WM_ACTIVATE}, a).front().lp, reinterpret_cast<LPARAM>(b));
  Pump();
  EXPECT_EQ(QApplication::activeWindow(), Widget(a));
  // Qt activating a window (the user clicking it) tells the window manager.
  Log().clear();
  Widget(b)->activateWindow();
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_FALSE(Only({WM_ACTIVATE}, b).empty());
}

TEST_F(Loop, CallsOnGoneOrForeignWindowsFailWithTheErrorOfTheOriginal) {
  HWND gone = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  DestroyWindow(gone);
  struct Case {
    const char* name;
    std::function<bool()> call;
    DWORD error;
  } cases[] = {
      {"ShowWindow", [&] { return ShowWindow(gone, SW_SHOW) != 0; }, ERROR_INVALID_WINDOW_HANDLE},
      {"SetWindowPos", [&] { return SetWindowPos(gone, nullptr, 0, 0, 1, 1, 0) != 0; }, ERROR_INVALID_WINDOW_HANDLE},
      {"SetFocus", [&] { return SetFocus(gone) != nullptr; }, ERROR_INVALID_WINDOW_HANDLE},
      {"SetCapture", [&] { return SetCapture(gone) != nullptr; }, ERROR_INVALID_WINDOW_HANDLE},
      {"GetWindowRect", [&] { RECT r; return GetWindowRect(gone, &r) != 0; }, ERROR_INVALID_WINDOW_HANDLE},
      {"DestroyWindow", [&] { return DestroyWindow(gone) != 0; }, ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // A window of another thread: no focus, capture, DC or destruction from here.
  HWND foreign = nullptr;
  std::atomic<bool> release{false};
  std::thread owner([&] {
    foreign = CreateWindowEx(0, L"VzUiTest", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    while (!release) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      std::this_thread::yield();
    }
    DestroyWindow(foreign);
  });
  while (!foreign) std::this_thread::yield();
  EXPECT_EQ(Widget(foreign), nullptr);  // no Qt widget for a window off the UI thread
  SetLastError(0);
  EXPECT_EQ(SetFocus(foreign), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(SetCapture(foreign), nullptr);
  EXPECT_EQ(GetDC(foreign), nullptr);
  EXPECT_FALSE(DestroyWindow(foreign));
  EXPECT_TRUE(InvalidateRect(foreign, nullptr, TRUE));  // any thread may invalidate
  EXPECT_TRUE(MoveWindow(foreign, 5, 5, 20, 20, TRUE));  // carried out on its thread
  RECT rc{};
  GetWindowRect(foreign, &rc);
  EXPECT_EQ(rc.left, 5);
  release = true;
  owner.join();
}

}  // namespace
