#include <gtest/gtest.h>

#include "GlobalContext.h"
#include "Lumberly/Logger.h"
#include "MainPage.h"
#include "Palette.h"
#include "win/clock.h"

namespace {

using wtest::Probe;

class ViewManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    ASSERT_TRUE(page.Open());
    view = page.view;
  }
  void TearDown() override {
    page.env->m_pKeyward.Release();
    page.env->m_pCommandCenter.Release();
    page.env->m_pARPalette.Release();
    page.Close();
    pf::SetClock(nullptr);
    Lumberly::SetMemoryOutput(false);
  }
  LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return ::SendMessage(view->m_hWnd, m, w, l); }
  void Paint() {
    view->Invalidate(TRUE);
    page.Pump();
  }

  pf::ManualClock clock{5000};
  wtest::MainPage page;
  CTestMainView* view = nullptr;
};

TEST_F(ViewManagerTest, CreationPublishesTheViewAndTellsTheMainFrame) {
  EXPECT_EQ(page.env->m_hMainViewWnd, view->m_hWnd);
  wchar_t text[32] = {};
  ::GetWindowText(view->m_hWnd, text, 32);
  EXPECT_STREQ(text, L"MainView");
  EXPECT_EQ(view->GetParentFrame(), page.frame);
  EXPECT_EQ(page.frame->GetActiveView(), view);
  EXPECT_EQ(view->GetStyle() & WS_BORDER, 0u);
  CComPtr<IUnknown> flag = page.env->AccessContext(CONTEXT_FRAME_RELEASE_FLAG, CONTEXT_FRAME_RELEASE_FLAG, nullptr, 0,
                                                   nullptr);
  auto* value = dynamic_cast<CPackager<int>*>(flag.p);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->m_data, 1);
}

TEST_F(ViewManagerTest, RegistryRefusesDuplicateNamesAndFindsByIdAndName) {
  EXPECT_EQ(view->AddContainer(nullptr), 0);
  Probe* a = page.Make(L"a", {0, 0, 100, 100});
  Probe* twin = new Probe;
  page.made.emplace_back(twin);
  _CONTAINER_INFO info;
  info.hHostWnd = view->m_hWnd;
  info.pszName = L"a";
  info.bShow = TRUE;
  twin->InitObject(L"", &info);
  EXPECT_EQ(view->AddContainer(twin), 0);
  EXPECT_EQ(view->GetContainerIDByName(L"a"), a->GetID());
  EXPECT_EQ(view->GetContainerIDByName(L"A"), 0u);
  EXPECT_EQ(view->GetContainerIDByName(nullptr), 0u);

  CElementContainer* raw = nullptr;
  EXPECT_EQ(view->FindContainer(a->GetID(), nullptr), 0);
  ASSERT_EQ(view->FindContainer(a->GetID(), &raw), 1);
  EXPECT_EQ(raw, a);
  EXPECT_EQ(view->FindContainer(a->GetID(), &raw), 0);  // *out already set
  raw->Release();
  CComPtr<CElementContainer> none;
  EXPECT_EQ(view->FindContainer(twin->GetID(), &none), 0);

  // A hidden element is not moved, but the call succeeds; an unknown one fails.
  EXPECT_EQ(view->ActivateContainer(L"a", FALSE), 1);
  const RECT moved{10, 10, 50, 50};
  EXPECT_EQ(view->MoveContainer(L"a", &moved), 1);
  RECT rc{};
  a->GetContainerRect(&rc);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(view->MoveContainer(L"nobody", &moved), 0);
  EXPECT_EQ(view->ActivateContainer(L"a", TRUE), 1);
  EXPECT_EQ(view->MoveContainer(a->GetID(), &moved), 1);
  a->GetContainerRect(&rc);
  EXPECT_EQ(rc.left, 10);
}

TEST_F(ViewManagerTest, RoutesServeHigherLayersFirstAndTheSkipFlagStopsTheRest) {
  std::vector<std::string> log;
  const UINT m = WM_USER + 7;
  const struct {
    const wchar_t* name;
    UINT layer;
  } elements[] = {{L"two", 2}, {L"threeA", 3}, {L"threeB", 3}, {L"one", 1}};
  std::vector<Probe*> probes;
  for (const auto& e : elements) {
    Probe* p = page.Make(e.name, {0, 0, 10, 10}, e.layer);
    p->log = &log;
    p->RegisterMessage(m);
    probes.push_back(p);
  }
  Send(m);
  const std::string n = std::to_string(m);
  EXPECT_EQ(log, (std::vector<std::string>{"threeA:" + n, "threeB:" + n, "two:" + n, "one:" + n}));

  // Registered twice: served twice. A layer change re-sorts.
  log.clear();
  probes[3]->RegisterMessage(m);
  probes[3]->SetLayer(5);
  Send(m);
  EXPECT_EQ(log, (std::vector<std::string>{"one:" + n, "one:" + n, "threeA:" + n, "threeB:" + n, "two:" + n}));

  // The second element skips: later ones never see it.
  log.clear();
  probes[3]->UnregisterMessage(m);
  probes[1]->skipUser = true;
  Send(m);
  EXPECT_EQ(log, (std::vector<std::string>{"one:" + n, "threeA:" + n}));
}

TEST_F(ViewManagerTest, RefusedPaintEndsWithEFailAndOneLogLine) {
  Lumberly::SetMemoryOutput(true);
  Lumberly::TakeMemoryRecords();
  Probe* e = page.Make(L"refuser", {0, 0, 200, 200});
  e->RegisterMessage(WM_PAINT);
  e->refuse = true;
  EXPECT_EQ(Send(WM_PAINT), static_cast<LRESULT>(static_cast<LONG>(0x80004005)));
  EXPECT_EQ(view->GetPaintDC(), nullptr);  // the cycle is closed all the same
  int lines = 0;
  for (const auto& r : Lumberly::TakeMemoryRecords())
    if (r.logger == L"CViewManager::WindowProc") {
      ++lines;
      EXPECT_EQ(r.text, L"return FALSE in message: 15 from refuser");
      EXPECT_EQ(r.level, 40000);
    }
  EXPECT_EQ(lines, 1);
  e->refuse = false;
  e->colour = RGB(10, 20, 30);
  Paint();
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, 50, 50), RGB(10, 20, 30));
}

TEST_F(ViewManagerTest, SharedTimerRunsWhileItHasUsersAndTicksElementTimers) {
  Probe* a = page.Make(L"a", {0, 0, 10, 10});
  Probe* b = page.Make(L"b", {0, 0, 10, 10});
  EXPECT_EQ(view->RegisterTimer(10, a), 1);
  EXPECT_EQ(view->RegisterTimer(500, b), 1);
  EXPECT_NE(view->GetElementTimerID(), 0u);
  EXPECT_EQ(view->UnregisterTimer(a), 1);
  EXPECT_NE(view->GetElementTimerID(), 0u);
  EXPECT_EQ(view->UnregisterTimer(b), 1);
  EXPECT_EQ(view->GetElementTimerID(), 0u);
  EXPECT_EQ(view->GetTimerUsers(), 0);

  // An element timer rides the view's 100 ms tick on the test clock.
  a->StartTimer(7, 100);
  clock.Advance(100);
  page.Pump();
  page.Pump();
  EXPECT_NE(std::find(a->seen.begin(), a->seen.end(), "timer 7"), a->seen.end());
  a->StopTimer(7);
  EXPECT_EQ(view->GetElementTimerID(), 0u);
}

TEST_F(ViewManagerTest, HiddenCaptureIsReleasedAndTheMessageRoutedNormally) {
  Probe* holder = page.Make(L"holder", {0, 0, 50, 50});
  Probe* other = page.Make(L"other", {100, 100, 200, 200});
  std::vector<std::string> log;
  holder->log = other->log = &log;
  holder->RegisterMessage(WM_LBUTTONUP);
  other->RegisterMessage(WM_LBUTTONUP);
  holder->SetCapture();
  Send(WM_LBUTTONUP, 0, MAKELPARAM(150, 150));
  EXPECT_EQ(log, (std::vector<std::string>{"holder:514"}));  // the capture takes it, outside its rectangle
  log.clear();
  holder->Show(FALSE, FALSE);
  Send(WM_LBUTTONUP, 0, MAKELPARAM(150, 150));
  EXPECT_EQ(view->GetCaptureObject(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"other:514"}));
}

TEST_F(ViewManagerTest, HoverLeavesArePackagedExceptOntoTheParent) {
  Probe* parent = page.Make(L"parent", {0, 0, 200, 200});
  Probe* child = page.Make(L"child", {10, 10, 50, 50}, 1, parent);
  Probe* other = page.Make(L"other", {300, 0, 400, 100});
  view->SetHoverObject(child);
  view->SetHoverObject(parent);
  page.Pump();
  EXPECT_EQ(child->leaves, 0);
  view->SetHoverObject(other);
  page.Pump();
  EXPECT_EQ(parent->leaves, 1);
  // A mouse move outside the hover element's rectangle ends the hover.
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 300));
  EXPECT_EQ(view->GetMousePoint().y, 300);
  EXPECT_EQ(view->GetHoverObject(), nullptr);
  page.Pump();
  EXPECT_EQ(other->leaves, 1);
}

TEST_F(ViewManagerTest, BackgroundTakesThePaletteColourAndFillsBetweenElements) {
  CComPtr<CARPalette> palette(new CARPalette);
  palette->m_mapColors[L"FrameLine"] = 0xFF112233;
  page.env->m_pARPalette = palette;
  page.Close();
  ASSERT_TRUE(page.Open());
  view = page.view;
  EXPECT_EQ(view->GetBkColor(), 0x00332211u);

  // No element: the background region stays empty.
  Paint();
  RECT box{};
  EXPECT_EQ(::GetRgnBox(view->GetBackgroundRgn(), &box), NULLREGION);

  Probe* e = page.Make(L"tile", {20, 20, 120, 80});
  e->RegisterMessage(WM_PAINT);
  e->colour = RGB(200, 0, 0);
  view->RecalcLayout();
  Paint();
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, 50, 50), RGB(200, 0, 0));
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, 300, 300), COLORREF(0x00332211));
  view->SetBkColor(RGB(0, 128, 0));
  page.Pump();
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, 300, 300), RGB(0, 128, 0));
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, 119, 79), RGB(200, 0, 0));
  EXPECT_EQ(uitest::ShownPixel(view->m_hWnd, 120, 80), RGB(0, 128, 0));
  uitest::SaveScreen(view->m_hWnd, "viewmanager_background");
}

TEST_F(ViewManagerTest, KeysNeedACommandCenterAndReachTheHotKeysUnlessSkipped) {
  CComPtr<wtest::KeyRecorder> keys(new wtest::KeyRecorder);
  page.env->m_pKeyward = keys;
  Probe* e = page.Make(L"focus", {0, 0, 100, 100});
  e->RegisterMessage(WM_KEYDOWN);
  e->SetFocus();
  Send(WM_KEYDOWN, 'A');
  EXPECT_TRUE(e->seen.empty());  // no command center: dropped
  EXPECT_TRUE(keys->keys.empty());

  CComPtr<wtest::CommandRecorder> center(new wtest::CommandRecorder);
  page.env->m_pCommandCenter = center;
  Send(WM_KEYDOWN, 'A');
  EXPECT_EQ(e->seen, (std::vector<std::string>{"key 65"}));
  EXPECT_EQ(keys->keys, (std::vector<UINT>{WM_KEYDOWN * 1000 + 'A'}));

  view->ctp = true;  // the CTP client's view keeps keys from the hot-key manager
  Send(WM_KEYDOWN, 'B');
  EXPECT_EQ(keys->keys.size(), 1u);
  view->ctp = false;

  // Escape meant for another window still reaches the elements, as a key-down of 27.
  HWND elsewhere = uitest::MakeWindow(WS_POPUP | WS_VISIBLE, {500, 500, 600, 600});
  MSG msg{elsewhere, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  view->PreTranslateMessage(&msg);
  EXPECT_EQ(e->seen.back(), "key 27");
  // The command center sees the key first when the active window is an ordinary one, but not a key
  // meant for a skinned edit that handles its own keys.
  ::SetActiveWindow(elsewhere);
  center->keys.clear();
  MSG letter{elsewhere, WM_KEYDOWN, 'Q', 0, 0, {}};
  view->PreTranslateMessage(&letter);
  EXPECT_EQ(center->keys, (std::vector<UINT>{WM_KEYDOWN * 1000 + 'Q'}));
  ::SetPropW(elsewhere, L"DUI_EDIT_IN_SELF_UI", reinterpret_cast<HANDLE>(1));
  view->PreTranslateMessage(&letter);
  EXPECT_EQ(center->keys.size(), 1u);
}

TEST_F(ViewManagerTest, ReleasedElementsLeaveRoutesAndRegistry) {
  Lumberly::SetMemoryOutput(true);
  Probe* gone = page.Make(L"gone", {0, 0, 10, 10});
  Probe* kept = page.Make(L"kept", {0, 0, 10, 10});
  std::vector<std::string> log;
  gone->log = kept->log = &log;
  gone->RegisterMessage(WM_USER + 7);
  kept->RegisterMessage(WM_USER + 7);
  const DWORD id = gone->GetID();
  gone->ReleaseObject();
  Send(WM_USER + 7);
  EXPECT_EQ(log, (std::vector<std::string>{"kept:1031"}));
  EXPECT_EQ(view->GetContainerIDByName(L"gone"), 0u);
  CComPtr<CElementContainer> found;
  EXPECT_EQ(view->FindContainer(id, &found), 0);
  // Released while on no route: the first lookup lets it go.
  kept->ReleaseObject();
  EXPECT_EQ(view->FindContainer(kept->GetID(), &found), 0);
  EXPECT_EQ(view->GetContainerIDByName(L"kept"), 0u);
}

TEST_F(ViewManagerTest, ReleaseObjectReleasesElementsAndClearsTheFlagAndPackages) {
  Probe* a = page.Make(L"a", {0, 0, 10, 10});
  view->SetFocusObject(a);
  _EXDATA_PACKAGE p{WM_USER, 3, 4};
  CViewManager::StoreExData(&p);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 1);
  EXPECT_EQ(view->ReleaseObject(), 1);
  EXPECT_TRUE(a->IsReleased());
  EXPECT_EQ(view->GetFocusObject(), nullptr);
  EXPECT_EQ(CExDataStore::ViewStore().GetPendingCount(), 0);
  CComPtr<IUnknown> flag = page.env->AccessContext(CONTEXT_FRAME_RELEASE_FLAG, CONTEXT_FRAME_RELEASE_FLAG, nullptr, 0,
                                                   nullptr);
  EXPECT_EQ(dynamic_cast<CPackager<int>*>(flag.p)->m_data, 0);
  EXPECT_EQ(CViewManager::StoreExData(&p), 1);  // the table starts again at ticket 1
  CExDataStore::ViewStore().Clear();
}

TEST_F(ViewManagerTest, CurrentObjectNamesTheClassBeingServed) {
  Probe* a = page.Make(L"a", {0, 0, 10, 10});
  a->RegisterMessage(WM_USER + 7);
  Send(WM_USER + 7);
  EXPECT_EQ(CViewManager::s_sCurrentObjectName, L"wtest::Probe");
  EXPECT_EQ(CViewManager::SetCurrentObject(static_cast<IUnknown*>(nullptr), L"x"), 0);
  CViewManager::SetCurrentObject(L"name", nullptr);
  EXPECT_EQ(CViewManager::s_sCurrentObjectName, L"name");
  EXPECT_EQ(CViewManager::s_sCurrentObjectInfo, L"");
}

}  // namespace
