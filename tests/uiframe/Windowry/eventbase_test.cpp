#include <gtest/gtest.h>

#include "ElementEventProcessorBase.h"
#include "MainPage.h"
#include "win/clock.h"

namespace {

// The custom-layout service as the host would keep it: elements by name and a record of style changes.
struct TestLayoutService : ICustomLayoutBed<CElementContainer> {
  std::map<std::wstring, CComPtr<CElementContainer>> elements;
  std::vector<std::wstring> changes;
  int GetCurrentStyle(CWorkspaceStyleNode**, int) override { return 0; }
  int GetStyleByName(const wchar_t*, CWorkspaceStyleNode**) override { return 0; }
  int GetElementByName(const wchar_t* name, CElementContainer** out) override {
    auto it = elements.find(name ? name : L"");
    if (it == elements.end()) return 0;
    *out = it->second;
    (*out)->AddRef();
    return 1;
  }
  int ChangeStyle(const wchar_t* style, const wchar_t*, int*, int) override {
    changes.push_back(style);
    return 2;
  }
};

class EventBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetClock(&clock);
    ASSERT_TRUE(page.Open());
  }
  void TearDown() override {
    page.env->m_pCustomLayoutBed.Release();
    page.Close();
    pf::SetClock(nullptr);
  }
  pf::ManualClock clock{5000};
  wtest::MainPage page;
  CComPtr<CElementEventProcessorBase> processor{new CElementEventProcessorBase};
};

TEST_F(EventBaseTest, InterfaceAcceptsEverythingAndChangesNothing) {
  EXPECT_EQ(processor->InitObject(), 1);
  EXPECT_EQ(processor->EventProcessor(L"a", L"b", L"c", L"d", L"e"), 1);
  EXPECT_EQ(processor->EventProcessorEx(nullptr, nullptr), 1);
  EXPECT_EQ(processor->SetDefaultFocusForCurrentStyle(), 1);
  EXPECT_EQ(processor->ExcuteBackSpace(), 1);
  EXPECT_EQ(processor->ReleaseObject(), 1);
  processor->AddRef();
  CComPtr<CElementEventProcessorBase> copy(new CElementEventProcessorBase(*processor));
  EXPECT_EQ(copy->AddRef(), 2u);  // a copy starts its own count
  copy->Release();
  processor->Release();
}

TEST_F(EventBaseTest, WindowsAreFoundThroughTheMainViewByNameAndKind) {
  for (int kind : {0, 1, 5}) EXPECT_EQ(CElementEventProcessorBase::GetContainerWndByType(kind), nullptr) << kind;
  EXPECT_EQ(CElementEventProcessorBase::GetContainerWnd(nullptr), nullptr);
  EXPECT_EQ(CElementEventProcessorBase::GetContainerWnd(L""), nullptr);

  auto wnd = std::make_unique<CElementContainerWnd>();
  ASSERT_TRUE(wnd->CreateHost(nullptr, {0, 0, 100, 100}, 0));
  wnd->SetKind(3);
  CComPtr<wtest::Probe> hosted(new wtest::Probe);
  _CONTAINER_INFO info;
  info.hHostWnd = wnd->m_hWnd;
  info.pszName = L"hosted";
  info.bShow = TRUE;
  info.bWndContainer = TRUE;
  info.pContainerWnd = wnd.get();
  hosted->InitObject(L"", &info);
  page.view->AddWndContainer(static_cast<CWnd*>(wnd.get()), hosted);
  EXPECT_EQ(CElementEventProcessorBase::GetContainerWnd(L"hosted"), wnd.get());
  EXPECT_EQ(CElementEventProcessorBase::GetContainerWndByType(3), wnd.get());
  EXPECT_EQ(CElementEventProcessorBase::GetContainerWndByType(2), nullptr);

  // Kind 3 has a window but, until container windows carry page styles, no layout bed to switch.
  int changed = 7;
  EXPECT_EQ(processor->ChangeStyle(L"s", L"", changed, 3), 0);
  EXPECT_EQ(changed, 0);
  hosted->ReleaseObject();
  wnd.reset();
}

TEST_F(EventBaseTest, MainWorkspaceSwitchesThroughTheCustomLayoutService) {
  int changed = 7;
  // No window of kind 4 registered: nothing to do, nothing changed.
  EXPECT_EQ(processor->ChangeStyle(L"s", L"", changed, 4), 1);
  EXPECT_EQ(changed, 0);
  // Kind 1 without the service fails.
  EXPECT_EQ(processor->ChangeStyle(L"s", L"", changed, 1), 0);

  CComPtr<TestLayoutService> service(new TestLayoutService);
  wtest::Probe* element = page.Make(L"QuoteList", {0, 0, 10, 10});
  service->elements[L"QuoteList"] = element;
  page.env->m_pCustomLayoutBed = service;
  EXPECT_EQ(processor->ChangeStyle(L"KLINE:day", L"", changed, 1), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(service->changes, (std::vector<std::wstring>{L"KLINE:day"}));
  EXPECT_EQ(processor->GetElement(L"QuoteList").p, element);
  EXPECT_FALSE(processor->GetElement(L"nothing"));
  EXPECT_FALSE(processor->GetElementNode(L"a", L"b"));
}

}  // namespace
