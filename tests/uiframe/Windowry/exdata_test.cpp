#include <gtest/gtest.h>

#include <thread>

#include "GlobalContext.h"
#include "MainPage.h"
#include "win/clock.h"

namespace {

using wtest::Probe;

class ExDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    CExDataStore::ViewStore().Clear();
    ASSERT_TRUE(page.Open());
    view = page.view;
  }
  void TearDown() override {
    page.env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, __FILE__, __LINE__, nullptr);
    page.Close();
    CExDataStore::ViewStore().Clear();
    pf::SetClock(nullptr);
  }

  pf::ManualClock clock{5000};
  wtest::MainPage page;
  CTestMainView* view = nullptr;
};

TEST_F(ExDataTest, TicketsAreSlotsPlusOneReusedLowestFirstAndTakenOnce) {
  _EXDATA_PACKAGE p{WM_USER, 1, 2};
  EXPECT_EQ(CViewManager::StoreExData(&p), 1);
  EXPECT_EQ(CViewManager::StoreExData(&p), 2);
  EXPECT_EQ(CViewManager::StoreExData(&p), 3);
  _EXDATA_PACKAGE out{};
  ASSERT_EQ(CViewManager::GetExData(&out, 2), 1);
  EXPECT_EQ(out.lParam, 2);
  EXPECT_EQ(CViewManager::StoreExData(&p), 2);
  EXPECT_EQ(CViewManager::StoreExData(nullptr), 0);

  const struct {
    DWORD ticket;
    const char* why;
  } refused[] = {{0, "ticket 0"}, {9, "beyond the table"}};
  for (const auto& c : refused) {
    _EXDATA_PACKAGE untouched{77, 77, 77};
    EXPECT_EQ(CViewManager::GetExData(&untouched, c.ticket), 0) << c.why;
    EXPECT_EQ(untouched.message, 77u) << c.why;
  }
  ASSERT_EQ(CViewManager::GetExData(&out, 1), 1);
  _EXDATA_PACKAGE untouched{77, 77, 77};
  EXPECT_EQ(CViewManager::GetExData(&untouched, 1), 0);  // taken already
  EXPECT_EQ(untouched.wParam, 77u);
  EXPECT_EQ(CViewManager::GetExData(nullptr, 3), 0);
}

TEST_F(ExDataTest, PackagesReachTheirElementOrAreDroppedForUnknownIds) {
  Probe* a = page.Make(L"a", {0, 0, 10, 10});
  EXPECT_EQ(CViewManager::PostExDataMessage(view->m_hWnd, 0, WM_USER, 1, 2), 0);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);

  EXPECT_EQ(CViewManager::PostExDataMessage(view->m_hWnd, a->GetID(), 2000, 5, 6), 1);
  EXPECT_EQ(CViewManager::PostExDataMessage(view->m_hWnd, 0x3FFFFF00, 2000, 7, 8), 1);  // nobody's id
  page.Pump();
  EXPECT_EQ(a->seen, (std::vector<std::string>{"user 2000 5 6"}));
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
  _EXDATA_PACKAGE p{};
  EXPECT_EQ(CViewManager::StoreExData(&p), 1);  // the dropped package's slot is free again

  // A post that cannot be made leaves no package behind.
  HWND dead = uitest::MakeWindow(WS_POPUP, {0, 0, 10, 10});
  ::DestroyWindow(dead);
  EXPECT_EQ(CViewManager::PostExDataMessage(dead, a->GetID(), 2000, 1, 1), 0);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 1);
}

TEST_F(ExDataTest, WorkerPackageKeeps64BitValuesAndSameThreadSendAnswers) {
  Probe* a = page.Make(L"a", {0, 0, 10, 10});
  const LPARAM big = static_cast<LPARAM>(0x123456789ABCDEF0ll);
  const HWND target = view->m_hWnd;
  const DWORD id = a->GetID();
  std::thread worker([&] { CViewManager::PostExDataMessage(target, id, 2001, 1, big); });
  worker.join();
  page.Pump();
  ASSERT_EQ(a->seen.size(), 1u);
  EXPECT_EQ(a->seen[0], "user 2001 1 " + std::to_string(big));
  EXPECT_EQ(CViewManager::SendExDataMessage(target, id, 2002, 3, 4), 1);
  EXPECT_EQ(a->seen.back(), "user 2002 3 4");
  EXPECT_EQ(CViewManager::SendExDataMessage(target, 0, 2002, 3, 4), 0);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
}

TEST_F(ExDataTest, WindowHostedElementGetsItsPackageThroughItsContainerWindow) {
  auto wnd = std::make_unique<CElementContainerWnd>();
  ASSERT_TRUE(wnd->CreateHost(nullptr, {100, 100, 300, 300}, 0));
  CComPtr<Probe> e(new Probe);
  _CONTAINER_INFO info;
  info.hHostWnd = wnd->m_hWnd;
  info.nWidth = info.nHeight = 50;
  info.pszName = L"hosted";
  info.bShow = TRUE;
  info.bWndContainer = TRUE;
  info.pContainerWnd = wnd.get();
  ASSERT_EQ(e->InitObject(L"", &info), 1);
  wnd->AddContainer(e);
  ASSERT_EQ(view->AddWndContainer(static_cast<CWnd*>(wnd.get()), e), 1);
  EXPECT_EQ(view->GetContainerWnd(L"hosted"), wnd.get());
  EXPECT_EQ(view->GetContainerWndByType(wnd->GetKind()), wnd.get());

  const LPARAM big = static_cast<LPARAM>(0x0FEDCBA987654321ll);
  CViewManager::PostExDataMessage(view->m_hWnd, e->GetID(), 2003, 9, big);
  page.Pump();
  ASSERT_EQ(e->seen.size(), 1u);
  EXPECT_EQ(e->seen[0], "user 2003 9 " + std::to_string(big));
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
  e->ReleaseObject();
  wnd.reset();
}

TEST_F(ExDataTest, BroadcastsReachElementsListenersAndTheLastWindowOfEachKind) {
  Probe* a = page.Make(L"a", {0, 0, 10, 10});
  a->RegisterMessage(WM_ELEMENT_BROADCAST);

  // No listener context yet: an empty set is made.
  EXPECT_EQ(view->PostBroadcastCommand(17, 99), 1);
  CComPtr<IUnknown> value =
      page.env->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, nullptr, 0, nullptr);
  auto* set = dynamic_cast<CPackager<MultiDIYDialogHwndSet>*>(value.p);
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->m_data.empty());
  page.Pump();
  EXPECT_EQ(a->seen, (std::vector<std::string>{"bcast 17 99"}));

  // Two listeners, each told once.
  HWND one = uitest::MakeWindow(WS_POPUP, {0, 0, 10, 10});
  HWND two = uitest::MakeWindow(WS_POPUP, {0, 0, 10, 10});
  set->m_data = {one, two};
  uitest::Log().clear();
  EXPECT_EQ(view->SendBroadcastCommand(18, 5), 1);
  const auto told = uitest::Only({WM_BROADCAST_TO_WINDOW});
  ASSERT_EQ(told.size(), 2u);
  for (const auto& s : told) {
    EXPECT_EQ(s.wp, 18u);
    EXPECT_EQ(s.lp, 5);
  }

  // Two container windows of one kind: only the one registered last hears the broadcast.
  std::unique_ptr<CElementContainerWnd> wnds[2];
  CComPtr<Probe> hosted[2];
  for (int i = 0; i < 2; ++i) {
    wnds[i] = std::make_unique<CElementContainerWnd>();
    ASSERT_TRUE(wnds[i]->CreateHost(nullptr, {0, 0, 100, 100}, 0));
    hosted[i] = new Probe;
    _CONTAINER_INFO info;
    info.hHostWnd = wnds[i]->m_hWnd;
    info.nWidth = info.nHeight = 50;
    info.pszName = i == 0 ? L"w0" : L"w1";
    info.bShow = TRUE;
    info.bWndContainer = TRUE;
    info.pContainerWnd = wnds[i].get();
    hosted[i]->InitObject(L"", &info);
    wnds[i]->AddContainer(hosted[i]);
    hosted[i]->RegisterMessage(WM_ELEMENT_BROADCAST);
    view->AddWndContainer(static_cast<CWnd*>(wnds[i].get()), hosted[i]);
  }
  view->PostBroadcastCommand(19, 0);
  page.Pump();
  EXPECT_TRUE(hosted[0]->seen.empty());
  EXPECT_EQ(hosted[1]->seen, (std::vector<std::string>{"bcast 19 0"}));

  // An element that skips the broadcast keeps it from the windows.
  struct Skipper : Probe {
    int OnBroadcastCommand(UINT, LPARAM) override { return SkipMsg(); }
  };
  CComPtr<Skipper> skipper(new Skipper);
  _CONTAINER_INFO info;
  info.hHostWnd = view->m_hWnd;
  info.pszName = L"skipper";
  info.bShow = TRUE;
  skipper->InitObject(L"", &info);
  view->AddContainer(skipper);
  skipper->SetLayer(9);
  skipper->RegisterMessage(WM_ELEMENT_BROADCAST);
  view->PostBroadcastCommand(20, 0);
  page.Pump();
  EXPECT_EQ(hosted[1]->seen.size(), 1u);
  for (auto& h : hosted) h->ReleaseObject();
  for (auto& w : wnds) w.reset();
}

}  // namespace
