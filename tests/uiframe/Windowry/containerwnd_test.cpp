#include <gtest/gtest.h>

#include "ElementContainerWnd.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "win/clock.h"

namespace {

// Paints its rectangle in one colour; can refuse paints or skip messages.
struct Tile : CElementContainer {
  COLORREF colour = RGB(0, 0, 200);
  bool refusePaint = false;
  bool skip = false;
  std::vector<UINT>* order = nullptr;
  int paints = 0;
  int timers = 0;
  int OnPaint(CPaintDC* dc) override {
    ++paints;
    RECT rc{};
    GetDrawRect(&rc);
    dc->FillSolidRect(&rc, colour);
    return 1;
  }
  int OnWindowProc(UINT m, WPARAM, LPARAM, POINT) override {
    if (order && m == 3000 + 0) order->push_back(GetID());
    if (m == WM_USER + 5 && order) order->push_back(GetID());
    if (skip && m == WM_USER + 5) SkipMsg();
    return refusePaint && m == WM_PAINT ? 0 : 1;
  }
  int OnTimer(DWORD) override { return ++timers, 1; }
  int OnMouseLeave() override { return ++leaves, 1; }
  int OnKeyDown(UINT key, UINT, UINT) override { return keys.push_back(key), 1; }
  int leaves = 0;
  std::vector<UINT> keys;
};

class ContainerWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    ASSERT_TRUE(vm.Make({0, 0, 50, 50}));
    wnd = std::make_unique<CElementContainerWnd>();
    ASSERT_TRUE(wnd->CreateHost(nullptr, {100, 100, 400, 300}, 0));
  }
  void TearDown() override {
    wnd.reset();
    tiles.clear();
    uitest::Pump();
    vm.DestroyWindow();
    uitest::Reset();
    pf::SetClock(nullptr);
  }
  Tile* Make(const wchar_t* name, RECT rc, Tile* parent = nullptr) {
    auto* t = new Tile;
    tiles.emplace_back(t);
    _CONTAINER_INFO info;
    info.hHostWnd = wnd->m_hWnd;
    info.nLeft = rc.left;
    info.nTop = rc.top;
    info.nWidth = rc.right - rc.left;
    info.nHeight = rc.bottom - rc.top;
    info.pszName = name;
    info.bShow = TRUE;
    info.pParent = parent;
    info.bWndContainer = TRUE;
    info.pContainerWnd = wnd.get();
    EXPECT_EQ(t->InitObject(L"", &info), 1);
    if (!parent) wnd->AddContainer(t);
    return t;
  }
  void Paint() {
    ::InvalidateRect(wnd->m_hWnd, nullptr, TRUE);
    uitest::Pump();
  }

  pf::ManualClock clock{5000};
  wtest::TestHost vm;
  std::unique_ptr<CElementContainerWnd> wnd;
  std::vector<CComPtr<Tile>> tiles;
};

TEST_F(ContainerWndTest, RoutesServeHigherLayersFirstAndSkipStops) {
  std::vector<UINT> order;
  Tile* a = Make(L"a", {0, 0, 10, 10});
  Tile* b = Make(L"b", {0, 0, 10, 10});
  Tile* c = Make(L"c", {0, 0, 10, 10});
  Tile* d = Make(L"d", {0, 0, 10, 10});
  const UINT layers[] = {2, 3, 3, 1};
  Tile* all[] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    all[i]->SetLayer(layers[i]);
    all[i]->order = &order;
    all[i]->RegisterMessage(WM_USER + 5);
  }
  clock.Advance(10);
  wnd->RefreshMessageRouterLayer();
  clock.Advance(10);
  ::SendMessage(wnd->m_hWnd, WM_USER + 5, 0, 0);
  EXPECT_EQ(order, (std::vector<UINT>{b->GetID(), c->GetID(), a->GetID(), d->GetID()}));

  order.clear();
  c->skip = true;
  EXPECT_EQ(::SendMessage(wnd->m_hWnd, WM_USER + 5, 0, 0), 0);
  EXPECT_EQ(order, (std::vector<UINT>{b->GetID(), c->GetID()}));

  // Registered twice, served twice; one unregister removes one occurrence.
  c->skip = false;
  d->RegisterMessage(WM_USER + 5);
  order.clear();
  ::SendMessage(wnd->m_hWnd, WM_USER + 5, 0, 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), d->GetID()), 2);
  EXPECT_EQ(wnd->UnregisterMessageAdapter(WM_USER + 5, d), 1);
  order.clear();
  ::SendMessage(wnd->m_hWnd, WM_USER + 5, 0, 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), d->GetID()), 1);

  EXPECT_EQ(wnd->AddContainer(a), 0) << "same name";
  EXPECT_EQ(wnd->GetContainerIDByName(L"b"), b->GetID());
  EXPECT_EQ(wnd->GetContainerIDByName(L"zz"), 0u);
  EXPECT_EQ(CElementContainerWnd::GetExData(nullptr, 0), 0);
}

TEST_F(ContainerWndTest, ElementsPaintTheirRectanglesAndTheFrameColourTheRest) {
  Tile* left = Make(L"left", {0, 0, 150, 200});
  Tile* right = Make(L"right", {150, 0, 300, 200});
  right->colour = RGB(0, 160, 0);
  Tile* inner = Make(L"inner", {20, 20, 60, 60}, left);
  inner->colour = RGB(230, 200, 0);
  for (Tile* t : {left, right, inner}) t->RegisterMessage(WM_PAINT);
  Paint();
  uitest::SaveScreen(wnd->m_hWnd, "containerwnd_page");
  struct Case {
    int x, y;
    COLORREF want;
  } cases[] = {
      {5, 5, RGB(0, 0, 200)},     {100, 150, RGB(0, 0, 200)}, {30, 30, RGB(230, 200, 0)},
      {200, 100, RGB(0, 160, 0)}, {299, 100, RGB(0, 0, 0)},   {100, 199, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(uitest::ShownPixel(wnd->m_hWnd, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(wnd->GetPaintDC(), nullptr);
}

TEST_F(ContainerWndTest, RefusedPaintIsLoggedAndStillClosesTheCycle) {
  Tile* t = Make(L"t", {0, 0, 300, 200});
  t->RegisterMessage(WM_PAINT);
  t->refusePaint = true;
  Paint();
  EXPECT_GE(t->paints, 1);
  EXPECT_EQ(wnd->GetPaintDC(), nullptr);
  EXPECT_EQ(wnd->EndEraseBackground(), 0);
  t->refusePaint = false;
  t->colour = RGB(10, 20, 30);
  clock.Advance(1000);
  Paint();
  EXPECT_EQ(uitest::ShownPixel(wnd->m_hWnd, 50, 50), RGB(10, 20, 30));
}

TEST_F(ContainerWndTest, BurstOfPaintsEndsInOneDelayedFullRepaint) {
  Tile* t = Make(L"t", {0, 0, 300, 200});
  t->RegisterMessage(WM_PAINT);
  Paint();
  clock.Advance(20);
  Paint();
  const int before = t->paints;
  clock.Advance(100);
  uitest::Pump();
  EXPECT_EQ(t->paints, before + 1);
  clock.Advance(300);
  uitest::Pump();
  EXPECT_EQ(t->paints, before + 1) << "the delayed repaint runs once";
}

TEST_F(ContainerWndTest, OnlyElementsInTheUpdateRegionPaint) {
  Tile* left = Make(L"l", {0, 0, 100, 100});
  Tile* middle = Make(L"m", {100, 0, 200, 100});
  Tile* right = Make(L"r", {200, 0, 300, 100});
  for (Tile* t : {left, middle, right}) t->RegisterMessage(WM_PAINT);
  Paint();
  clock.Advance(1000);
  uitest::Pump();
  const int before[3] = {left->paints, middle->paints, right->paints};
  const RECT a{10, 10, 20, 20}, b{250, 10, 260, 20};
  ::InvalidateRect(wnd->m_hWnd, &a, FALSE);
  ::InvalidateRect(wnd->m_hWnd, &b, FALSE);
  uitest::Pump();
  EXPECT_EQ(left->paints, before[0] + 1);
  EXPECT_EQ(right->paints, before[2] + 1);
  EXPECT_EQ(middle->paints, before[1]) << "between the two rectangles, outside the update region";
}

TEST_F(ContainerWndTest, ElementTimersRideTheWindowTimer) {
  Tile* t = Make(L"t", {0, 0, 100, 100});
  t->StartTimer(3, 200);
  for (int i = 0; i < 4; ++i) {
    clock.Advance(100);
    uitest::Pump();
  }
  EXPECT_EQ(t->timers, 2);
  t->StopTimer(3);
}

TEST_F(ContainerWndTest, HiddenCaptureIsReleasedAndBroadcast17Repaints) {
  Tile* t = Make(L"t", {0, 0, 100, 100});
  Tile* u = Make(L"u", {100, 0, 200, 100});
  t->SetCapture();
  EXPECT_EQ(wnd->GetCaptureObject(), t);
  t->Show(FALSE, TRUE);
  ::SendMessage(wnd->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 50));
  EXPECT_EQ(wnd->GetCaptureObject(), nullptr);
  u->RegisterMessage(WM_PAINT);
  uitest::Pump();
  const int before = u->paints;
  ::SendMessage(wnd->m_hWnd, WM_ELEMENT_BROADCAST, 16, 0);
  uitest::Pump();
  EXPECT_EQ(u->paints, before);
  ::SendMessage(wnd->m_hWnd, WM_ELEMENT_BROADCAST, 17, 0);
  uitest::Pump();
  EXPECT_EQ(u->paints, before + 1);
}

TEST_F(ContainerWndTest, HoverEndsWithAPackagedLeaveAndEscapeReachesTheFocus) {
  Tile* t = Make(L"t", {0, 0, 100, 100});
  Make(L"u", {100, 0, 200, 100});
  t->RegisterMessage(WM_MOUSEMOVE);
  t->RegisterMessage(WM_KEYDOWN);
  ::SendMessage(wnd->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(wnd->GetHoverObject(), t);
  ::SendMessage(wnd->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 50));
  EXPECT_EQ(wnd->GetHoverObject(), nullptr);
  uitest::Pump();
  EXPECT_EQ(t->leaves, 1);

  t->SetFocus();
  MSG esc{wnd->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  EXPECT_TRUE(wnd->PreTranslateMessage(&esc));
  EXPECT_EQ(t->keys, (std::vector<UINT>{VK_ESCAPE}));
}

TEST_F(ContainerWndTest, DestroyingOneWindowKeepsOtherWindowsPackages) {
  const _EXDATA_PACKAGE p{2000, 1, 2};
  const int ticket = CElementContainerWnd::StoreExData(&p);
  Make(L"t", {0, 0, 10, 10});
  wnd.reset();
  _EXDATA_PACKAGE out;
  EXPECT_EQ(CElementContainerWnd::GetExData(&out, ticket), 1);
  EXPECT_EQ(out.lParam, 2);
}

}  // namespace
