// The common dialog factory over a stand-in window class registered under the table's class names.
#include <gtest/gtest.h>

#include "../../../uiframe/src/Popdeck/DuiWindowTable.h"
#include "DialogFactory.h"
#include "GlobalEnv.h"
#include "TestEnvironment.h"
#include "Lumberly/Logger.h"
#include "loadwell/ModuleLoaderManager.h"
#include "win/input.h"
#include "win/message.h"
#include "win/window.h"
#include "win/windowpos.h"

extern "C" int GetClassObject(IUnknown** out, const wchar_t* classId);

// Stand-in for the DuiLib window base the real classes derive from: a window that deletes itself with its
// native window, telling the factory first as the real ones do.
namespace DuiLib {
class CWindowWnd {
 public:
  static inline int alive = 0;
  static inline IDuidlgFactory* factory = nullptr;
  explicit CWindowWnd(bool create, HWND parent) {
    ++alive;
    if (create) hwnd = Make(parent);
  }
  ~CWindowWnd() { --alive; }
  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtr(h, GWLP_USERDATA));
    if (m == WM_CLOSE) messages.push_back(m);
    if (m == WM_CLIENT_SKIN_CHANGED) messages.push_back(m);
    if (m == WM_NCDESTROY && self) {
      factory->ForgetDialog(self);
      delete self;
    }
    return DefWindowProc(h, m, w, l);
  }
  HWND Make(HWND parent) {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = L"PopdeckTestWindow";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    HWND h = CreateWindowEx(0, L"PopdeckTestWindow", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                            nullptr, nullptr);
    SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return h;
  }
  HWND hwnd = nullptr;
  static inline std::vector<UINT> messages;
};
}  // namespace DuiLib

namespace {

using DuiLib::CWindowWnd;
constexpr wchar_t kFactoryId[] = L"{B964E42A-6FCE-7FD3-DBCD-95BA001AD372}";

CWindowWnd* Make(bool create, HWND parent) { return new CWindowWnd(create, parent); }

class DuidlgFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(frametest::ProcessEnvironment(), nullptr);
    for (const wchar_t* name : {L"Menu::DCommonMenu", L"DTradeExit", L"DAbout"}) RegisterDuiWindowClass(name, Make);
    SetDuiWindowOps({[](CWindowWnd* w) { return w->hwnd; }, [](CWindowWnd* w) {
                       if (w->hwnd) DestroyWindow(w->hwnd);
                       else delete w;
                     }});
    IUnknown* made = nullptr;
    ASSERT_EQ(GetClassObject(&made, kFactoryId), S_OK);
    factory_.Attach(dynamic_cast<IDuidlgFactory*>(made));
    CWindowWnd::factory = factory_;
    CWindowWnd::messages.clear();
  }
  void TearDown() override {
    for (const wchar_t* name : {L"Menu::DCommonMenu", L"DTradeExit", L"DAbout"}) UnregisterDuiWindowClass(name);
    for (CWindowWnd* w : leftovers_) {
      if (w->hwnd) DestroyWindow(w->hwnd);
      else delete w;
    }
    factory_.Release();
    SetDuiWindowOps({});
    EXPECT_EQ(CWindowWnd::alive, 0);
  }
  CComPtr<IDuidlgFactory> factory_;
  std::vector<CWindowWnd*> leftovers_;
};

TEST(DuiWindowTable, HoldsTheFixedIds) {
  EXPECT_STREQ(FindDuiWindowRow(3)->className, L"Menu::DCommonMenu");
  EXPECT_STREQ(FindDuiWindowRow(35)->className, L"DLevel2Kickoff");
  EXPECT_STREQ(FindDuiWindowRow(68)->className, L"DRealTimeKickoff");
  for (UINT id : {0u, 2u, 5u, 7u, 13u, 15u, 16u, 23u, 34u, 41u, 69u}) EXPECT_EQ(FindDuiWindowRow(id), nullptr) << id;
}

TEST(DuidlgFactoryModule, ServesOnlyItsExactClassId) {
  IUnknown* out = nullptr;
  EXPECT_EQ(GetClassObject(&out, L"{b964e42a-6fce-7fd3-dbcd-95ba001ad372}"), E_FAIL);
  EXPECT_EQ(GetClassObject(&out, nullptr), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

TEST_F(DuidlgFactoryTest, UnknownIdsAndUnbuiltClassesGiveNull) {
  EXPECT_EQ(factory_->GetModalDialog(5, nullptr, true), nullptr);
  EXPECT_EQ(factory_->IsModalDialogAlive(5), 0);
  EXPECT_EQ(factory_->GetModalDialog(35, nullptr, false), nullptr);  // DLevel2Kickoff is not built
  EXPECT_EQ(factory_->CreateModelessDialog(69, 0, true), nullptr);
  EXPECT_EQ(factory_->GetSingleDialog(61, 0), nullptr);
  factory_->NotifyClientSkinChange();
  EXPECT_EQ(CWindowWnd::alive, 0);
}

TEST_F(DuidlgFactoryTest, SingleDialogIsTheSameUntilClosed) {
  CWindowWnd* menu = factory_->GetSingleDialog(3, 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->hwnd, nullptr);  // constructed only
  EXPECT_EQ(factory_->GetSingleDialog(3, 0), menu);
  menu->hwnd = menu->Make(nullptr);  // the caller creates it
  EXPECT_EQ(factory_->CloseSingleDialog(3, 0), 0);
  EXPECT_EQ(CWindowWnd::messages, std::vector<UINT>{WM_CLOSE});
  EXPECT_EQ(CWindowWnd::alive, 0);  // the close destroyed the window, which deleted its object
  CWindowWnd* next = factory_->GetSingleDialog(3, 0);
  ASSERT_NE(next, nullptr);
  leftovers_.push_back(next);
}

TEST_F(DuidlgFactoryTest, ModalEntriesNameTheLatestWindowAndDropDeadOnes) {
  CWindowWnd* first = factory_->GetModalDialog(14, nullptr, true);
  CWindowWnd* second = factory_->GetModalDialog(14, nullptr, false);
  ASSERT_TRUE(first && second && first != second);
  ASSERT_TRUE(IsWindow(second->hwnd));
  EXPECT_EQ(factory_->IsModalDialogAlive(14), 1);
  factory_->NotifyClientSkinChange();  // only the first asked for it
  MSG msg{};
  EXPECT_TRUE(PeekMessage(&msg, first->hwnd, WM_CLIENT_SKIN_CHANGED, WM_CLIENT_SKIN_CHANGED, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, second->hwnd, WM_CLIENT_SKIN_CHANGED, WM_CLIENT_SKIN_CHANGED, PM_REMOVE));
  factory_->HideAllDialogs();  // modal windows stay as they are
  EXPECT_TRUE(IsWindowVisible(second->hwnd));
  factory_->EnableAllDialogs(false);
  EXPECT_FALSE(IsWindowEnabled(second->hwnd));
  EXPECT_TRUE(IsWindowEnabled(first->hwnd));
  DestroyWindow(first->hwnd);  // deletes itself and leaves the skin list
  factory_->NotifyClientSkinChange();
  DestroyWindow(second->hwnd);
  EXPECT_EQ(factory_->IsModalDialogAlive(14), 0);
  EXPECT_EQ(factory_->CloseModalDialog(14, 0), 0);
}

}  // namespace
