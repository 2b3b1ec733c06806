// The modal bracket around the dialogs' modal loops, and the registry of windows told of a skin change.
#include <gtest/gtest.h>

#include <vector>

#include "DialogFactory.h"
#include "DuidlgFactory.h"
#include "GlobalEnvLite.h"
#include "Marketcore/MultiMainFrmManager.h"
#include "Marketcore/SkinnedDialogs.h"
#include "win/message.h"
#include "win/window.h"
#include "win/windowpos.h"

void SetProcessEnvironment(CGlobalEnv* env);

namespace {

class Frame : public CMessageTarget, public MultiMainFrmManagerCallback {
 public:
  Frame() { handle = pf::CreateTargetWindow(this); }
  ~Frame() override {
    MultiMainFrmManager::GetInstance().UnRegisterMultiMainFrm(this);
    if (::IsWindow(handle)) ::DestroyWindow(handle);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLIENT_SKIN_CHANGED) ++skinNotices;
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  void TradeTimeRefresh(const CString&) override {}
  std::string GetScreenName() override { return "2"; }
  HWND GetWindowHandle() override { return handle; }
  void EnableWindow(bool enable) override { enabled = enable; }
  void SetWindowInfoClear(bool) override {}
  HWND handle = nullptr;
  bool enabled = true;
  int skinNotices = 0;
};

// The common dialog factory as far as the bracket uses it.
class Factory : public IDuidlgFactory {
 public:
  int CloseModalDialog(UINT, int) override { return 0; }
  int CloseModelessDialog(UINT, int) override { return 0; }
  int CloseSingleDialog(UINT, int) override { return 0; }
  DuiLib::CWindowWnd* GetModalDialog(UINT, HWND, bool) override { return nullptr; }
  DuiLib::CWindowWnd* CreateModelessDialog(UINT, int, bool) override { return nullptr; }
  DuiLib::CWindowWnd* GetSingleDialog(UINT, int) override { return nullptr; }
  int DestroyModelessDialog(UINT, int) override { return 0; }
  DuiLib::CWindowWnd* FindSingleDialog(UINT, int) override { return nullptr; }
  int IsModalDialogAlive(UINT) override { return 0; }
  void NotifyClientSkinChange() override {}
  void HideAllDialogs() override {}
  void EnableAllDialogs(bool enable) override { enables.push_back(enable); }
  void ForgetDialog(DuiLib::CWindowWnd*) override {}
  std::vector<bool> enables;
};

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

class SkinnedDialogsTest : public ::testing::Test {
 protected:
  SkinnedDialogsTest() {
    env_ = static_cast<CGlobalEnv*>(new CGlobalEnvLite);
    main_ = frame_.handle;  // any window stands for the main frame
    env_->m_hMainFrameWnd = main_;
    factory_ = new Factory;
    env_->m_pDuidlgFactory = factory_;
    MultiMainFrmManager::GetInstance().RegisterMultiMainFrm(&extra_);
  }
  ~SkinnedDialogsTest() override {
    env_->m_pDuidlgFactory.Release();
    env_.Release();
    SetProcessEnvironment(nullptr);
  }
  Frame frame_, extra_;
  HWND main_ = nullptr;
  Factory* factory_ = nullptr;
  CComPtr<CGlobalEnv> env_;
};

TEST_F(SkinnedDialogsTest, NestedModalRunsKeepTheFramesDisabledUntilTheOutermostEnds) {
  int innerCount = -1, outerCountAfterInner = -1;
  bool mainEnabledAfterInner = true, extraEnabledAfterInner = true;
  const UINT outer = RunInModalBracket([&] {
    EXPECT_FALSE(::IsWindowEnabled(main_));
    EXPECT_FALSE(extra_.enabled);
    const UINT inner = RunInModalBracket([&] {
      innerCount = env_->m_nModalNoticeCount;
      return 7u;
    });
    EXPECT_EQ(inner, 7u);  // the loop's result passes through
    outerCountAfterInner = env_->m_nModalNoticeCount;
    mainEnabledAfterInner = ::IsWindowEnabled(main_);
    extraEnabledAfterInner = extra_.enabled;
    return UINT(-1);  // a failure value passes through too
  });
  EXPECT_EQ(outer, UINT(-1));
  EXPECT_EQ(innerCount, 2);
  EXPECT_EQ(outerCountAfterInner, 1);
  EXPECT_FALSE(mainEnabledAfterInner);
  EXPECT_FALSE(extraEnabledAfterInner);
  EXPECT_EQ(factory_->enables, std::vector<bool>{true});  // only the outermost end
  EXPECT_EQ(env_->m_nModalNoticeCount, 0);
  EXPECT_TRUE(::IsWindowEnabled(main_));
  EXPECT_TRUE(extra_.enabled);
  // A count already taken to 0 elsewhere stays at 0 and the frames come back.
  RunInModalBracket([&] {
    env_->m_nModalNoticeCount = 0;
    return 0u;
  });
  EXPECT_EQ(env_->m_nModalNoticeCount, 0);
  EXPECT_TRUE(::IsWindowEnabled(main_));
}

TEST_F(SkinnedDialogsTest, SkinNoticesReachVisibleRegisteredWindowsOnce) {
  DialogMgr& mgr = DialogMgr::GetInstance();
  Frame shown, hidden;
  auto* gone = new Frame;
  for (HWND h : {shown.handle, hidden.handle, gone->handle}) {
    ::SetWindowLongPtr(h, GWL_STYLE, ::GetWindowLongPtr(h, GWL_STYLE) | WS_VISIBLE);
  }
  ::SetWindowLongPtr(hidden.handle, GWL_STYLE, ::GetWindowLongPtr(hidden.handle, GWL_STYLE) & ~LONG_PTR(WS_VISIBLE));
  const size_t before = mgr.Registered().size();
  mgr.AddRespondSkinChangeDialog(shown.handle);
  mgr.AddRespondSkinChangeDialog(shown.handle);
  mgr.AddRespondSkinChangeDialog(hidden.handle);
  mgr.AddRespondSkinChangeDialog(gone->handle);
  EXPECT_EQ(mgr.Registered().size(), before + 3);
  const HWND goneHandle = gone->handle;
  delete gone;
  mgr.NotifyClientSkinChange();
  Pump();
  EXPECT_EQ(shown.skinNotices, 1);
  EXPECT_EQ(hidden.skinNotices, 0);
  EXPECT_EQ(std::count(mgr.Registered().begin(), mgr.Registered().end(), goneHandle), 0);
  EXPECT_EQ(std::count(mgr.Registered().begin(), mgr.Registered().end(), hidden.handle), 1);
}

}  // namespace
