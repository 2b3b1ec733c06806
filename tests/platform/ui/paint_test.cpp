// The paint cycle: update regions, one WM_PAINT for their union, erasing
// inside BeginPaint, GetDC drawing that stays, UpdateWindow at once, and
// paints after posted messages and before timers.
#include <gtest/gtest.h>

#include "UiTestApp.h"
#include "win/clock.h"
#include "win/timer.h"

using namespace uitest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class Paint : public ::testing::Test {
 protected:
  void SetUp() override {
    h = MakeWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 120});
    Pump();
    Log().clear();
  }
  void TearDown() override { Reset(); }

  // A procedure that paints its whole client area in `color` (the DC clips it).
  void PaintWith(COLORREF color, RECT* painted = nullptr, BOOL* erase = nullptr, bool* erasedInside = nullptr) {
    SetHandler(h, [=](HWND w, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
      if (msg == WM_ERASEBKGND && erasedInside) *erasedInside = inPaint_;
      if (msg == WM_ERASEBKGND) return false;
      if (msg != WM_PAINT) return false;
      (void)wp;
      PAINTSTRUCT ps{};
      inPaint_ = true;
      HDC dc = BeginPaint(w, &ps);
      inPaint_ = false;
      if (painted) *painted = ps.rcPaint;
      if (erase) *erase = ps.fErase;
      RECT all{};
      GetClientRect(w, &all);
      HBRUSH b = CreateSolidBrush(color);
      FillRect(dc, &all, b);
      DeleteObject(b);
      EndPaint(w, &ps);
      *r = 0;
      return true;
    });
  }

  HWND h = nullptr;
  static inline bool inPaint_ = false;
};

TEST_F(Paint, InvalidatedRectanglesComeAsOnePaintClippedToTheirUnion) {
  RECT painted{};
  PaintWith(kRed, &painted);
  const RECT a{10, 10, 30, 30}, b{100, 60, 150, 100};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  Pump();
  EXPECT_EQ(Only({WM_PAINT}, h).size(), 1u);
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.top, 10);
  EXPECT_EQ(painted.right, 150);
  EXPECT_EQ(painted.bottom, 100);
  struct Probe {
    int x, y;
    COLORREF expected;
  } probes[] = {{10, 10, kRed}, {29, 29, kRed}, {30, 30, kWhite}, {100, 60, kRed},
                {149, 99, kRed}, {60, 50, kWhite}, {5, 5, kWhite}, {150, 100, kWhite}};
  for (const Probe& p : probes) EXPECT_EQ(ShownPixel(h, p.x, p.y), p.expected) << p.x << "," << p.y;
  SaveScreen(h, "paint_union_of_two_rects");
  // A region invalidates the same way.
  HRGN rgn = CreateRectRgn(40, 40, 60, 60);
  PaintWith(kBlue);
  InvalidateRgn(h, rgn, FALSE);
  DeleteObject(rgn);
  Pump();
  EXPECT_EQ(ShownPixel(h, 45, 45), kBlue);
  EXPECT_EQ(ShownPixel(h, 61, 45), kWhite);
}

TEST_F(Paint, GetUpdateRgnGivesTheRectanglesNotTheirBounds) {
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(h, update, FALSE), 1) << "NULLREGION";
  const RECT a{10, 10, 30, 30}, b{100, 60, 150, 100};
  InvalidateRect(h, &a, FALSE);
  EXPECT_EQ(GetUpdateRgn(h, update, FALSE), 2) << "SIMPLEREGION";
  InvalidateRect(h, &b, FALSE);
  EXPECT_EQ(GetUpdateRgn(h, update, FALSE), 3) << "COMPLEXREGION";
  EXPECT_TRUE(PtInRegion(update, 10, 10));
  EXPECT_TRUE(PtInRegion(update, 149, 99));
  EXPECT_FALSE(PtInRegion(update, 60, 50)) << "between the two rectangles";
  RECT box{};
  GetRgnBox(update, &box);
  EXPECT_EQ(box.right, 150);
  EXPECT_EQ(GetUpdateRgn(nullptr, update, FALSE), 0);
  HRGN bogus = reinterpret_cast<HRGN>(static_cast<UINT_PTR>(0x4444));
  EXPECT_EQ(GetUpdateRgn(h, bogus, FALSE), 0);
  DeleteObject(update);
  Pump();
}

TEST_F(Paint, EraseHappensInsideBeginPaintWithTheClassBrush) {
  BOOL erase = TRUE;
  bool erasedInside = false;
  PaintWith(kRed, nullptr, &erase, &erasedInside);
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_TRUE(erasedInside);
  EXPECT_FALSE(erase);  // the class brush erased it
  // The default erase fills with the class brush: paint nothing, erase only.
  SetHandler(h, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_PAINT) return false;
    PAINTSTRUCT ps{};
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    *r = 0;
    return true;
  });
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_EQ(ShownPixel(h, 50, 50), kWhite);
}

TEST_F(Paint, GetDcDrawingStaysOnScreenWhenOtherPartsRepaint) {
  PaintWith(kRed);
  HDC dc = GetDC(h);
  ASSERT_TRUE(dc);
  HBRUSH blue = CreateSolidBrush(kBlue);
  const RECT box{120, 10, 180, 60};
  FillRect(dc, &box, blue);
  DeleteObject(blue);
  EXPECT_EQ(ReleaseDC(h, dc), 1);
  Pump();
  EXPECT_TRUE(Only({WM_PAINT}, h).empty());  // drawing outside WM_PAINT asks for no paint
  EXPECT_EQ(ShownPixel(h, 150, 30), kBlue);
  const RECT left{0, 0, 100, 120};
  InvalidateRect(h, &left, FALSE);
  Pump();
  EXPECT_EQ(ShownPixel(h, 50, 50), kRed);
  EXPECT_EQ(ShownPixel(h, 150, 30), kBlue);
  SaveScreen(h, "paint_getdc_kept");
}

TEST_F(Paint, UpdateWindowPaintsBeforeItReturns) {
  PaintWith(kRed);
  InvalidateRect(h, nullptr, FALSE);
  EXPECT_TRUE(UpdateWindow(h));
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_PAINT}));
  EXPECT_EQ(ShownPixel(h, 1, 1), kRed);
  Log().clear();
  EXPECT_TRUE(UpdateWindow(h));  // nothing left to paint
  Pump();
  EXPECT_TRUE(Messages(h).empty());
}

TEST_F(Paint, PostsComeBeforeThePaintAndThePaintBeforeTimers) {
  pf::ManualClock clock(1000);
  pf::SetClock(&clock);
  PaintWith(kRed);
  SetTimer(h, 7, 10, nullptr);
  PostMessage(h, WM_USER + 1, 0, 0);
  InvalidateRect(h, nullptr, FALSE);
  PostMessage(h, WM_USER + 2, 0, 0);
  clock.Advance(20);
  Pump();
  EXPECT_EQ(Messages(h), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
  KillTimer(h, 7);
  pf::SetClock(nullptr);
}

TEST_F(Paint, ChildrenRepaintWithTheirParentUnlessItClipsThem) {
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, h);
  Pump();
  Log().clear();
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Only({WM_PAINT}).size(), 2u);
  EXPECT_EQ(Only({WM_PAINT})[0].hwnd, h);  // the parent first
  SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) | WS_CLIPCHILDREN);
  Log().clear();
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
  EXPECT_EQ(Only({WM_PAINT})[0].hwnd, h);
  (void)child;
}

TEST_F(Paint, ChildrenShowOverTheirParentWhereverTheyMove) {
  PaintWith(kBlue);
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, RECT{20, 20, 70, 60}, h);
  SetHandler(child, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_PAINT) return false;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(w, &ps);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &ps.rcPaint, red);
    DeleteObject(red);
    EndPaint(w, &ps);
    *r = 0;
    return true;
  });
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_EQ(ShownPixel(h, 25, 25), kRed);
  EXPECT_EQ(ShownPixel(h, 75, 25), kBlue);
  MoveWindow(child, 120, 50, 50, 40, TRUE);
  Pump();
  EXPECT_EQ(ShownPixel(h, 25, 25), kBlue);  // what it uncovered was repainted by the parent
  EXPECT_EQ(ShownPixel(h, 125, 55), kRed);
  SaveScreen(h, "paint_child_over_parent");
}

TEST_F(Paint, HiddenWindowsGetNoPaintUntilShown) {
  PaintWith(kRed);
  ShowWindow(h, SW_HIDE);
  Log().clear();
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_TRUE(Only({WM_PAINT}).empty());
  ShowWindow(h, SW_SHOWNA);
  Pump();
  EXPECT_EQ(Only({WM_PAINT}).size(), 1u);
}

TEST_F(Paint, PaintCallsOnGoneOrForeignWindowsFail) {
  HWND gone = MakeWindow(WS_POPUP, RECT{0, 0, 10, 10});
  DestroyWindow(gone);
  PAINTSTRUCT ps{};
  SetLastError(0);
  EXPECT_EQ(BeginPaint(gone, &ps), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(InvalidateRect(gone, nullptr, TRUE));
  EXPECT_EQ(GetDC(gone), nullptr);
  EXPECT_FALSE(UpdateWindow(gone));
  EXPECT_EQ(ReleaseDC(h, reinterpret_cast<HDC>(0x1234)), 0);
}

}  // namespace
