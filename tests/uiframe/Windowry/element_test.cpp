#include <gtest/gtest.h>

#include <thread>

#include "ElementContainer.h"
#include "TestHost.h"
#include "UiTestApp.h"
#include "gfx/afxgdi.h"
#include "win/clock.h"

namespace {

constexpr DWORD kFirstId = 0x30000100;

// Records what reached it.
struct Probe : CElementContainer {
  std::vector<std::string> seen;
  LPARAM lastUserL = 0;
  int OnUserMessage(UINT m, WPARAM w, LPARAM l) override {
    lastUserL = l;
    seen.push_back("user " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
    return 1;
  }
  int OnWindowProc(UINT m, WPARAM, LPARAM, POINT) override {
    seen.push_back("proc " + std::to_string(m));
    return 1;
  }
  int OnSize(UINT t, int w, int h) override {
    seen.push_back("size " + std::to_string(t) + " " + std::to_string(w) + " " + std::to_string(h));
    return 1;
  }
  int OnLButtonDown(POINT p) override {
    seen.push_back("ldown " + std::to_string(p.x) + " " + std::to_string(p.y));
    return CElementContainer::OnLButtonDown(p);
  }
  int OnTimer(DWORD id) override { return seen.push_back("timer " + std::to_string(id)), 1; }
  int OnMenuCommand(DWORD id) override { return seen.push_back("menu " + std::to_string(id)), 1; }
  int OnKeyDown(UINT k, UINT, UINT) override { return seen.push_back("key " + std::to_string(k)), 1; }
  int OnBroadcastCommand(UINT c, LPARAM) override { return seen.push_back("bcast " + std::to_string(c)), 1; }
  int OnShow(BOOL s) override { return seen.push_back("show " + std::to_string(s)), 1; }
  int OnControlMessage(DWORD from, UINT m, WPARAM w, LPARAM l) override {
    seen.push_back("control " + std::to_string(from) + " " + std::to_string(m) + " " + std::to_string(w) + " " +
                   std::to_string(l));
    return 1;
  }
  int OnChildsProc(UINT m, WPARAM, LPARAM) override { return seen.push_back("child " + std::to_string(m)), 1; }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](auto& s) { return s.rfind(prefix, 0) == 0; }));
  }
};

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    ASSERT_TRUE(host.Make({0, 0, 400, 300}));
  }
  void TearDown() override {
    for (auto& e : made) e->ReleaseObject();
    uitest::Pump();
    made.clear();
    host.DestroyWindow();
    uitest::Reset();
    pf::SetClock(nullptr);
  }
  // A new element under `parent` (null: a top element) at host coordinates given relative to the parent.
  Probe* Make(const wchar_t* name, RECT rc, Probe* parent = nullptr, BOOL shown = TRUE) {
    auto* e = new Probe;
    made.emplace_back(e);
    _CONTAINER_INFO info;
    info.hHostWnd = host.m_hWnd;
    info.nLeft = rc.left + (parent ? parent->GetPosition().x : 0);
    info.nTop = rc.top + (parent ? parent->GetPosition().y : 0);
    info.nWidth = rc.right - rc.left;
    info.nHeight = rc.bottom - rc.top;
    info.pszName = name;
    info.bShow = shown;
    info.pParent = parent;
    EXPECT_EQ(e->InitObject(L"", &info), 1);
    if (!parent) host.AddContainer(e);
    return e;
  }

  pf::ManualClock clock{1000};
  wtest::TestHost host;
  std::vector<CComPtr<Probe>> made;
};

TEST_F(ElementTest, IdsStepBy256AndLayersFollowTheParent) {
  Probe fresh;
  EXPECT_EQ(fresh.GetID(), 0u);
  EXPECT_EQ(fresh.GetLayer(), 1u);
  EXPECT_TRUE(fresh.IsShow());
  for (UINT m = 0; m < 1024; ++m)
    EXPECT_EQ(fresh.IsMessageRegistered(m), m == 5 || m == 6 || m == 15 || m == 20 || m == 275 || m == 532) << m;
  _CONTAINER_INFO noName;
  EXPECT_EQ(fresh.InitObject(L"", &noName), 0);

  Probe* a = Make(L"a", {0, 0, 10, 10});
  Probe* b = Make(L"b", {0, 0, 10, 10}, a, FALSE);
  Probe* c = Make(L"c", {0, 0, 10, 10}, b);
  EXPECT_GE(a->GetID(), kFirstId);
  EXPECT_EQ((a->GetID() - kFirstId) % 256, 0u);
  EXPECT_EQ(b->GetID(), a->GetID() + 256);
  EXPECT_EQ(c->GetID(), b->GetID() + 256);
  EXPECT_EQ(a->GetLayer(), 1u);
  EXPECT_EQ(b->GetLayer(), 2u);
  EXPECT_EQ(c->GetLayer(), 3u);
  EXPECT_TRUE(b->IsShow()) << "a zero shown field leaves a new element shown";
  EXPECT_EQ(c->GetParentID(), b->GetID());
  EXPECT_EQ(std::wstring(c->GetContainerName()), L"c");
}

TEST_F(ElementTest, IdsAreUniqueAcrossThreads) {
  std::vector<DWORD> ids(2000);
  std::thread t([&] {
    for (int i = 0; i < 1000; ++i) ids[i] = CElementHost::MakeContainerID();
  });
  for (int i = 1000; i < 2000; ++i) ids[i] = CElementHost::MakeContainerID();
  t.join();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(ElementTest, MoveUnderMovedParentShiftsDescendantsAndSizesLater) {
  Probe* parent = Make(L"p", {200, 300, 380, 400});
  Probe* child = Make(L"c", {0, 0, 40, 40}, parent);
  Probe* grand = Make(L"g", {5, 6, 15, 16}, child);
  EXPECT_EQ(grand->GetPosition().x, 205);
  child->MoveContainer(10, 20, 100, 50);
  EXPECT_EQ(child->GetPosition().x, 210);
  EXPECT_EQ(child->GetPosition().y, 320);
  EXPECT_EQ(grand->GetPosition().x, 215);
  EXPECT_EQ(grand->GetPosition().y, 326);
  EXPECT_EQ(child->Count("size"), 0) << "OnSize comes through the queue";
  EXPECT_GE(host.layouts, 1);
  uitest::Pump();
  EXPECT_EQ(child->Count("size 0 100 50"), 1);
  RECT rc{};
  EXPECT_EQ(child->GetContainerRect(nullptr), nullptr);
  child->GetDrawRect(&rc);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.right, 100);
}

TEST_F(ElementTest, PackagedMessagesReachTheirHandlers) {
  Probe* parent = Make(L"p", {0, 0, 300, 200});
  Probe* e = Make(L"e", {10, 20, 110, 70}, parent);
  e->PostMessageW(e->GetID(), 2000, 7, 9);
  e->PostMessageW(e->GetID(), 61500, 7, 9);
  e->PostMessageW(e->GetID(), WM_LBUTTONDOWN, 0, MAKELPARAM(15, 25));
  e->PostMessageW(e->GetID(), WM_COMMAND, MAKEWPARAM(40001, 0), 0);
  EXPECT_EQ(e->PostMessageW(DWORD{0}, 2000, 0, 0), 0);
  uitest::Pump();
  EXPECT_EQ(e->Count("user 2000 7 9"), 1);
  EXPECT_EQ(e->Count("proc 61500"), 1);
  EXPECT_EQ(e->Count("user 61500"), 0);
  EXPECT_EQ(e->Count("ldown 5 5"), 1);
  EXPECT_EQ(host.focus, e);
  EXPECT_EQ(e->Count("menu 40001"), 1);
  // The parent sees the carrier and then the unpacked framework message; user messages go straight
  // to OnUserMessage.
  auto user = std::find(parent->seen.begin(), parent->seen.end(), "child 61500");
  ASSERT_NE(user, parent->seen.begin());
  ASSERT_NE(user, parent->seen.end());
  EXPECT_EQ(*(user - 1), "child 61024");
  EXPECT_EQ(std::count(parent->seen.begin(), parent->seen.end(), "child 2000"), 0);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
}

TEST_F(ElementTest, PackageForUnknownIdIsDroppedAndStoreReusesSlots) {
  CExDataStore store;
  EXPECT_EQ(store.StoreExData({1, 0, 0}), 1);
  EXPECT_EQ(store.StoreExData({2, 0, 0}), 2);
  EXPECT_EQ(store.StoreExData({3, 0, 0}), 3);
  _EXDATA_PACKAGE p;
  EXPECT_EQ(store.GetExData(2, &p), 1);
  EXPECT_EQ(p.message, 2u);
  EXPECT_EQ(store.GetExData(2, &p), 0);
  EXPECT_EQ(store.GetExData(0, &p), 0);
  EXPECT_EQ(store.GetExData(9, &p), 0);
  EXPECT_EQ(store.StoreExData({4, 0, 0}), 2);

  Probe* e = Make(L"e", {0, 0, 10, 10});
  e->PostMessageW(0x7FFFFF00, 2000, 0, 0);
  uitest::Pump();
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
}

TEST_F(ElementTest, ControlMessagesReachTheParentOrAreDropped) {
  Probe* parent = Make(L"p", {0, 0, 100, 100});
  Probe* child = Make(L"c", {0, 0, 10, 10}, parent);
  const std::string want = "control " + std::to_string(child->GetID()) + " 4000 1 2";
  EXPECT_EQ(child->PostControlMessage(4000, 1, 2), 1);
  uitest::Pump();
  EXPECT_EQ(std::count(parent->seen.begin(), parent->seen.end(), want), 1);
  EXPECT_EQ(child->SendControlMessage(4000, 1, 2), 1);
  EXPECT_EQ(std::count(parent->seen.begin(), parent->seen.end(), want), 2);
  Probe orphan;
  EXPECT_EQ(orphan.PostControlMessage(4000, 1, 2), 0);
  // A parent the host does not hold: outer and inner packages both go.
  host.elements.erase(parent->GetID());
  child->SendControlMessage(4000, 1, 2);
  child->PostControlMessage(4000, 1, 2);
  uitest::Pump();
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
}

TEST_F(ElementTest, FilterDecidesByShownFocusCaptureAndRectangle) {
  Probe* e = Make(L"e", {10, 10, 110, 60});
  for (UINT m : {UINT{WM_MOUSEMOVE}, UINT{WM_KEYDOWN}, UINT{WM_LBUTTONDOWN}}) e->RegisterMessage(m);
  const POINT inside{20, 20}, outside{300, 200};
  struct Case {
    const char* what;
    BOOL shown;
    bool focus, capture;
    UINT message;
    POINT pt;
    int want;
  } cases[] = {
      {"mouse inside", TRUE, false, false, WM_MOUSEMOVE, inside, 1},
      {"mouse outside", TRUE, false, false, WM_MOUSEMOVE, outside, 0},
      {"mouse outside captured", TRUE, false, true, WM_MOUSEMOVE, outside, 1},
      {"paint outside", TRUE, false, false, WM_PAINT, outside, 1},
      {"key without focus", TRUE, false, false, WM_KEYDOWN, inside, 0},
      {"key with focus", TRUE, true, false, WM_KEYDOWN, outside, 1},
      {"unregistered", TRUE, false, false, WM_RBUTTONDOWN, inside, 0},
      {"user message", TRUE, false, false, 3000, outside, 1},
      {"hidden broadcast", FALSE, false, false, WM_ELEMENT_BROADCAST, inside, 1},
      {"hidden size", FALSE, false, false, WM_SIZE, inside, 1},
      {"hidden show", FALSE, false, false, WM_SHOWWINDOW, inside, 0},  // bit not set by default
      {"hidden paint", FALSE, false, false, WM_PAINT, inside, 0},
      {"hidden mouse", FALSE, false, false, WM_MOUSEMOVE, inside, 0},
      {"hidden key", FALSE, true, false, WM_KEYDOWN, inside, 0},
      {"hidden timer", FALSE, false, false, WM_TIMER, inside, 0},
  };
  struct Peek : wtest::TestHost {
    using CElementHost::DeliverFilter;
  };
  for (const Case& c : cases) {
    e->Show(c.shown, FALSE);
    host.focus = c.focus ? e : nullptr;
    host.capture = c.capture ? e : nullptr;
    EXPECT_EQ(Peek::DeliverFilter(e, c.message, 0, 0, c.pt), c.want) << c.what;
  }
  e->RegisterMessage(WM_SHOWWINDOW);
  EXPECT_EQ(Peek::DeliverFilter(e, WM_SHOWWINDOW, 0, 0, inside), 1) << "hidden, registered show";
  // Bits in one byte stay apart.
  e->UnregisterMessage(WM_LBUTTONDOWN);
  EXPECT_TRUE(e->IsMessageRegistered(WM_MOUSEMOVE));
  EXPECT_FALSE(e->IsMessageRegistered(WM_LBUTTONDOWN));
}

TEST_F(ElementTest, RouteGoesHighestLayerFirstAndSkipStops) {
  Probe* parent = Make(L"p", {0, 0, 300, 200});
  Probe* child = Make(L"c", {0, 0, 100, 100}, parent);
  parent->RegisterMessage(WM_LBUTTONDOWN);
  child->RegisterMessage(WM_LBUTTONDOWN);
  auto reached = host.Route(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5), {5, 5});
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0], child) << "the child's default handler skips the parent";
  reached = host.Route(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 150), {200, 150});
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0], parent);
}

TEST_F(ElementTest, TimersRideTheHostTickOnTheManualClock) {
  Probe* slow = Make(L"slow", {0, 0, 10, 10});
  Probe* fast = Make(L"fast", {20, 0, 30, 10});
  slow->StartTimer(7, 250);
  slow->StartTimer(7, 250);
  EXPECT_EQ(slow->GetTimers().size(), 1u);
  fast->StartTimer(1, 50);
  EXPECT_EQ(fast->StopTimer(9), 1);
  EXPECT_EQ(host.timerUsers, 2);
  for (int tick = 0; tick < 5; ++tick) {
    clock.Advance(100);
    uitest::Pump();
  }
  EXPECT_EQ(fast->Count("timer 1"), 5);
  EXPECT_EQ(slow->Count("timer 7"), 1) << "due at 300 ms: fired once by 500 ms";

  // Hidden for a long time: fires once when shown again.
  slow->Show(FALSE, FALSE);
  uitest::Pump();
  for (int tick = 0; tick < 10; ++tick) {
    clock.Advance(100);
    uitest::Pump();
  }
  EXPECT_EQ(slow->Count("timer 7"), 1);
  slow->Show(TRUE, FALSE);
  uitest::Pump();
  clock.Advance(100);
  uitest::Pump();
  EXPECT_EQ(slow->Count("timer 7"), 2);

  // The 32-bit tick wraps between two firings.
  clock.Set(0xFFFFFFFFull - 40);
  uitest::Pump();
  slow->StopTimer(7);
  slow->StartTimer(7, 250);
  slow->seen.clear();
  for (int tick = 0; tick < 3; ++tick) {
    clock.Advance(100);
    uitest::Pump();
  }
  EXPECT_EQ(slow->Count("timer 7"), 1);
  slow->StopTimer(7);
  fast->StopTimer(1);
  EXPECT_EQ(host.timerUsers, 0);
}

TEST_F(ElementTest, WorkerPackageKeeps64BitValueAndSameThreadSendAnswers) {
  Probe* e = Make(L"e", {0, 0, 10, 10});
  const LPARAM big = static_cast<LPARAM>(0x123456789ABCDEF0ull);
  std::thread worker([&] { e->PostMessageW(e->GetID(), 3000, 0, big); });
  worker.join();
  uitest::Pump();
  EXPECT_EQ(e->lastUserL, big);
  // A send on the UI thread is handled at once; its answer is the host's.
  EXPECT_EQ(e->SendMessageW(e->GetID(), 3001, 1, 2), 1);
  EXPECT_EQ(e->Count("user 3001 1 2"), 1);
  EXPECT_EQ(e->Show(FALSE, TRUE), 1);
  EXPECT_EQ(e->Count("show 0"), 1);
}

TEST_F(ElementTest, GetDcOutsidePaintDrawsInElementCoordinatesOnce) {
  Probe* e = Make(L"e", {50, 40, 150, 100});
  uitest::Pump();
  CDC* dc = e->GetDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(e->GetDC(), nullptr);
  RECT all{-50, -40, 400, 300};
  dc->FillSolidRect(&all, RGB(200, 0, 0));  // clipped to the element
  EXPECT_EQ(e->ReleaseDC(), 1);
  EXPECT_EQ(e->ReleaseDC(), 0);
  uitest::Pump();
  uitest::SaveScreen(host.m_hWnd, "element_getdc");
  EXPECT_EQ(uitest::ShownPixel(host.m_hWnd, 60, 50), RGB(200, 0, 0));
  EXPECT_EQ(uitest::ShownPixel(host.m_hWnd, 149, 99), RGB(200, 0, 0));
  EXPECT_NE(uitest::ShownPixel(host.m_hWnd, 150, 50), RGB(200, 0, 0));
  EXPECT_NE(uitest::ShownPixel(host.m_hWnd, 45, 50), RGB(200, 0, 0));
  CDC* again = e->GetDC();
  EXPECT_NE(again, nullptr);
  e->ReleaseDC();
}

TEST_F(ElementTest, ReleaseTwiceReleasesChildrenOnce) {
  Probe* parent = Make(L"p", {0, 0, 100, 100});
  Probe* child = Make(L"c", {0, 0, 10, 10}, parent);
  EXPECT_FALSE(parent->FindEmptyParent());
  Probe* empty = Make(L"z", {0, 0, 0, 10}, parent);
  Probe* inner = Make(L"i", {0, 0, 5, 5}, empty);
  EXPECT_EQ(inner->FindEmptyParent(), 1);
  parent->ReleaseObject();
  EXPECT_TRUE(child->IsReleased());
  EXPECT_TRUE(parent->GetChilds().empty());
  EXPECT_EQ(parent->ReleaseObject(), 1);
}

}  // namespace
