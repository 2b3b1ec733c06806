// The window manager's side of the surface seam, with a recording backend in
// place of the UI library: which windows get surfaces, in which order the
// backend hears of changes, and the defaults that hand work to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/input.h"
#include "win/modal.h"
#include "win/surface_backend.h"
#include "win/windowpos.h"

namespace {

struct Call {
  std::string what;
  HWND hwnd;
  int arg = 0;
  bool operator==(const Call&) const = default;
};

class RecordingBackend final : public pf::SurfaceBackend {
 public:
  std::vector<Call> calls;
  void CreateSurface(HWND h) override { calls.push_back({"create", h}); }
  void DestroySurface(HWND h) override { calls.push_back({"destroy", h}); }
  void ApplyGeometry(HWND h) override { calls.push_back({"geometry", h}); }
  void ApplyVisible(HWND h) override { calls.push_back({"visible", h}); }
  void ApplyParent(HWND h) override { calls.push_back({"parent", h}); }
  void ApplyZOrder(HWND h) override { calls.push_back({"zorder", h}); }
  void ApplyStyle(HWND h) override { calls.push_back({"style", h}); }
  void ApplyText(HWND h) override { calls.push_back({"text", h}); }
  void ApplyFocus(HWND h) override { calls.push_back({"focus", h}); }
  void ApplyActive(HWND h) override { calls.push_back({"active", h}); }
  void ApplyCapture(HWND h) override { calls.push_back({"capture", h}); }
  HDC BeginPaint(HWND, const std::vector<RECT>&) override { return nullptr; }
  void EndPaint(HWND, HDC, const RECT&) override {}
  HDC GetDC(HWND) override { return nullptr; }
  bool ReleaseDC(HWND, HDC) override { return false; }
  bool EraseBackground(HWND, HDC, HBRUSH) override { return false; }
  bool RegionRects(HRGN, std::vector<RECT>*) override { return false; }
  bool SetRegion(HWND, HRGN) override { return false; }
  RECT WorkArea(HWND) override { return RECT{0, 0, 1600, 900}; }
  void StartSystemMove(HWND h, int hit) override { calls.push_back({"move", h, hit}); }
  void SetDefaultCursor(HWND h, int hit, HCURSOR) override { calls.push_back({"cursor", h, hit}); }
  std::wstring ImeResult(HWND) override { return L""; }
  void Pump(DWORD) override {}

  std::vector<Call> Of(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
};

LRESULT PlainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

class SurfaceSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = PlainProc;
      wc.lpszClassName = L"VzSeamTest";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    pf::SetSurfaceBackend(&backend);
  }
  void TearDown() override {
    for (HWND h : made)
      if (IsWindow(h)) DestroyWindow(h);
    pf::SetSurfaceBackend(nullptr);
  }
  HWND Make(DWORD style, RECT rc, HWND parent = nullptr) {
    HWND h = CreateWindowEx(0, L"VzSeamTest", L"", style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                            parent, nullptr, nullptr, nullptr);
    made.push_back(h);
    return h;
  }
  RecordingBackend backend;
  std::vector<HWND> made;
};

TEST_F(SurfaceSeam, OnlyVisibleWindowsOfTheBackendThreadGetSurfacesParentsFirst) {
  HWND hidden = Make(WS_POPUP, RECT{0, 0, 10, 10});
  HWND message = CreateWindowEx(0, L"VzSeamTest", L"", WS_VISIBLE, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  made.push_back(message);
  EXPECT_TRUE(backend.Of("create").empty());
  HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{1, 1, 5, 5}, hidden);
  HWND hiddenChild = Make(WS_CHILD, RECT{1, 1, 5, 5}, hidden);
  EXPECT_TRUE(backend.Of("create").empty());  // the parent has none yet
  ShowWindow(hidden, SW_SHOWNA);
  EXPECT_EQ(backend.Of("create"), (std::vector<Call>{{"create", hidden}, {"create", child}}));
  ShowWindow(hiddenChild, SW_SHOW);
  EXPECT_EQ(backend.Of("create").back(), (Call{"create", hiddenChild}));
  ShowWindow(message, SW_SHOW);
  EXPECT_EQ(backend.Of("create").size(), 3u);  // message-only windows never get one
  EXPECT_FALSE(pf::HasSurface(message));

  backend.calls.clear();
  DestroyWindow(hidden);
  EXPECT_EQ(backend.Of("destroy"), (std::vector<Call>{{"destroy", hiddenChild}, {"destroy", child}, {"destroy", hidden}}));
}

TEST_F(SurfaceSeam, ChangesReachTheBackendAfterTheTableHoldsThem) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  EXPECT_EQ(backend.Of("active"), (std::vector<Call>{{"active", h}}));
  EXPECT_EQ(backend.Of("focus"), (std::vector<Call>{{"focus", h}}));
  backend.calls.clear();
  MoveWindow(h, 5, 5, 50, 50, TRUE);
  EXPECT_EQ(backend.calls, (std::vector<Call>{{"geometry", h}}));
  backend.calls.clear();
  EnableWindow(h, FALSE);
  EXPECT_EQ(backend.calls, (std::vector<Call>{{"focus", nullptr}, {"style", h}}));
  EnableWindow(h, TRUE);
  backend.calls.clear();
  SetCapture(h);
  ReleaseCapture();
  EXPECT_EQ(backend.calls, (std::vector<Call>{{"capture", h}, {"capture", nullptr}}));
  // Maximizing takes the backend's work area.
  ShowWindow(h, SW_MAXIMIZE);
  RECT rc{};
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right, 1600);
  EXPECT_EQ(rc.bottom, 900);
}

TEST_F(SurfaceSeam, DefaultsHandCaptionDragsBordersAndCursorsToTheWindowSystem) {
  HWND h = Make(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, RECT{100, 100, 300, 200});
  HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{50, 50, 60, 60}, h);
  struct Case {
    POINT screen;
    LRESULT hit;
  } cases[] = {{{101, 150}, HTLEFT}, {{299, 199}, HTBOTTOMRIGHT}, {{200, 101}, HTTOP}, {{200, 150}, HTCLIENT}, {{50, 50}, HTNOWHERE}};
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(c.screen.x, c.screen.y)), c.hit) << c.screen.x << "," << c.screen.y;
  EXPECT_EQ(SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(101, 150)), HTNOWHERE);  // children have no sizing border
  backend.calls.clear();
  SendMessage(child, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  SendMessage(h, WM_NCLBUTTONDOWN, HTBOTTOM, 0);
  SendMessage(h, WM_NCLBUTTONDOWN, HTCLIENT, 0);
  EXPECT_EQ(backend.Of("move"), (std::vector<Call>{{"move", h, HTCAPTION}, {"move", h, HTBOTTOM}}));
  SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
  EXPECT_EQ(backend.Of("cursor"), (std::vector<Call>{{"cursor", h, HTLEFT}}));
}

TEST_F(SurfaceSeam, WindowRectsOfChildrenAreOnTheScreen) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200});
  HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{50, 40, 70, 60}, top);
  HWND grandchild = Make(WS_CHILD | WS_VISIBLE, RECT{5, 5, 15, 10}, child);
  struct Case {
    HWND h;
    RECT screen;
  } cases[] = {{top, {100, 100, 300, 200}}, {child, {150, 140, 170, 160}}, {grandchild, {155, 145, 165, 150}}};
  for (const Case& c : cases) {
    RECT rc{};
    ASSERT_TRUE(GetWindowRect(c.h, &rc));
    EXPECT_EQ(rc.left, c.screen.left);
    EXPECT_EQ(rc.top, c.screen.top);
    EXPECT_EQ(rc.right, c.screen.right);
    EXPECT_EQ(rc.bottom, c.screen.bottom);
    POINT origin{0, 0};
    ClientToScreen(c.h, &origin);
    EXPECT_EQ(origin.x, rc.left);
    EXPECT_EQ(origin.y, rc.top);
  }
}

}  // namespace
