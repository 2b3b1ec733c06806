#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GlobalContext.h"
#include "GlobalEnvLite.h"
#include "Marketcore/MultiMainFrmManager.h"
#include "Marketcore/MultipleChooseManager.h"
#include "win/message.h"
#include "win/window.h"

void SetProcessEnvironment(CGlobalEnv* env);

namespace {

// An extra main frame over a message-only window; records what the manager tells it and the WM_CLOSE it
// receives. It keeps its handle after the window is gone, as a frame that closed on its own would.
class Frame : public CMessageTarget, public MultiMainFrmManagerCallback {
 public:
  explicit Frame(std::string screen) : screen_(std::move(screen)) { handle = pf::CreateTargetWindow(this); }
  ~Frame() override {
    MultiMainFrmManager::GetInstance().UnRegisterMultiMainFrm(this);
    if (::IsWindow(handle)) ::DestroyWindow(handle);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) return ++closes, 0;
    return DefWindowProc(m_hWnd, message, wParam, lParam);
  }
  void TradeTimeRefresh(const CString& text) override { times.push_back(text); }
  std::string GetScreenName() override { return screen_; }
  HWND GetWindowHandle() override { return handle; }
  void EnableWindow(bool enable) override {
    enabled.push_back(enable);
    if (onEnable) onEnable();
  }
  void SetWindowInfoClear(bool clear) override { clears.push_back(clear); }

  HWND handle = nullptr;
  int closes = 0;
  std::vector<CString> times;
  std::vector<bool> enabled, clears;
  std::function<void()> onEnable;

 private:
  std::string screen_;
};

class MultiFrameTest : public ::testing::Test {
 protected:
  MultiFrameTest() {
    env_ = static_cast<CGlobalEnv*>(new CGlobalEnvLite);
    main_ = pf::CreateTargetWindow(&mainTarget_);
    env_->m_hMainFrameWnd = main_;
  }
  ~MultiFrameTest() override {
    ::DestroyWindow(main_);
    env_.Release();
    SetProcessEnvironment(nullptr);
  }

  static MultiMainFrmManager& M() { return MultiMainFrmManager::GetInstance(); }
  // The handles the view manager would send the broadcasts to.
  MultiDIYDialogHwndSet Context() {
    CComPtr<IUnknown> value =
        env_->AccessContext(CONTEXT_DIY_MULTI_DLG_HWND, CONTEXT_DIY_MULTI_DLG_HWND, nullptr, 0, nullptr);
    auto* set = dynamic_cast<CPackager<MultiDIYDialogHwndSet>*>(value.p);
    EXPECT_NE(set, nullptr);
    return set ? set->m_data : MultiDIYDialogHwndSet{};
  }
  static void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }

  struct MainTarget : CMessageTarget {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
  } mainTarget_;
  CComPtr<CGlobalEnv> env_;
  HWND main_ = nullptr;
};

TEST_F(MultiFrameTest, ScreensAreFoundByNameAndTheContextHoldsExactlyTheRegisteredFrames) {
  EXPECT_EQ(M().GetMultiMainFrmHandel("MainScreen"), main_) << "with no extra frame registered";
  EXPECT_EQ(M().GetMultiMainFrmHandel("3"), nullptr);

  Frame one("1"), two("2");
  M().RegisterMultiMainFrm(&one);
  M().RegisterMultiMainFrm(&two);
  M().RegisterMultiMainFrm(nullptr);
  EXPECT_EQ(Context(), (MultiDIYDialogHwndSet{one.handle, two.handle}));
  EXPECT_EQ(M().GetMultiMainFrmHandel("1"), one.handle);
  EXPECT_EQ(M().GetMultiMainFrmHandel("2"), two.handle);
  EXPECT_EQ(M().GetMultiMainFrmHandel("3"), nullptr);
  EXPECT_EQ(M().GetMultiMainFrmHandel("MainScreen"), main_);

  M().UnRegisterMultiMainFrm(&one);
  EXPECT_EQ(Context(), MultiDIYDialogHwndSet{two.handle});
  EXPECT_EQ(M().GetMultiMainFrmHandel("1"), nullptr);

  // A frame whose window is gone (it reads back no handle any more) still takes its handle out of the
  // context: the view manager must not go on broadcasting to a dead window.
  const HWND old = two.handle;
  ::DestroyWindow(two.handle);
  two.handle = nullptr;
  M().UnRegisterMultiMainFrm(&two);
  EXPECT_TRUE(Context().empty()) << "still holds " << old;
  EXPECT_FALSE(M().IsRegistered(&two));

  // A frame without a window yet is registered but puts no null handle in the context.
  M().RegisterMultiMainFrm(&two);
  EXPECT_TRUE(M().IsRegistered(&two));
  EXPECT_TRUE(Context().empty());
  M().UnRegisterMultiMainFrm(&two);
}

TEST_F(MultiFrameTest, EnablingClearFlagAndTradeTimeReachEveryRegisteredFrame) {
  Frame one("1"), two("2"), left("3");
  for (Frame* f : {&one, &two, &left}) M().RegisterMultiMainFrm(f);
  M().UnRegisterMultiMainFrm(&left);
  M().EnableWindow(false);
  M().EnableWindow(true);
  M().SetWindowInfoClear(true);
  M().TradeTimeRefresh(L"10:15:30");
  for (Frame* f : {&one, &two}) {
    EXPECT_EQ(f->enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(f->clears, std::vector<bool>{true});
    EXPECT_EQ(f->times, std::vector<CString>{L"10:15:30"});
  }
  EXPECT_TRUE(left.enabled.empty() && left.clears.empty() && left.times.empty());
}

TEST_F(MultiFrameTest, AFrameThatUnregistersAndFreesAnotherDuringACallIsTheOnlyOneCalled) {
  auto* a = new Frame("1");
  auto* b = new Frame("2");
  int calls = 0;
  // Whichever is called first frees the other; the manager must not reach the freed one.
  a->onEnable = [&] { ++calls, delete b, b = nullptr; };
  b->onEnable = [&] { ++calls, delete a, a = nullptr; };
  M().RegisterMultiMainFrm(a);
  M().RegisterMultiMainFrm(b);
  M().EnableWindow(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Context().size(), 1u);
  delete a;
  delete b;
  EXPECT_TRUE(Context().empty());
}

TEST_F(MultiFrameTest, CloseMainFrmDlgPostsCloseToLiveFramesKeepsTheirScreensAndEmptiesBothSets) {
  Frame one("1"), two("2"), gone("3");
  for (Frame* f : {&one, &two, &gone}) M().RegisterMultiMainFrm(f);
  ::DestroyWindow(gone.handle);  // its frame still answers with the old handle
  M().SetWindowInfoClear(true);

  M().CloseMainFrmDlg();
  EXPECT_TRUE(Context().empty());
  for (Frame* f : {&one, &two, &gone}) {
    EXPECT_FALSE(M().IsRegistered(f));
    EXPECT_EQ(f->clears, (std::vector<bool>{true, false})) << "closing keeps the screen's records";
  }
  EXPECT_EQ(one.closes + two.closes, 0) << "posted, not sent";
  Pump();
  EXPECT_EQ(one.closes, 1);
  EXPECT_EQ(two.closes, 1);
  EXPECT_EQ(gone.closes, 0);
  EXPECT_EQ(M().GetMultiMainFrmHandel("1"), nullptr);

  // The reopened frame of the next user, then the old frames unregistering late from their queue.
  Frame next("1");
  M().RegisterMultiMainFrm(&next);
  for (Frame* f : {&one, &two, &gone}) M().UnRegisterMultiMainFrm(f);
  EXPECT_EQ(Context(), MultiDIYDialogHwndSet{next.handle});
  EXPECT_EQ(M().GetMultiMainFrmHandel("1"), next.handle);
  M().EnableWindow(false);
  EXPECT_TRUE(one.enabled.empty());
  EXPECT_EQ(next.enabled, std::vector<bool>{false});
}

TEST(MultiFrameNoEnvironment, FramesAreStillKeptAndTheMainScreenIsNull) {
  ASSERT_FALSE(CGlobalEnv::GetGlobalEnv());
  struct Bare : MultiMainFrmManagerCallback {
    void TradeTimeRefresh(const CString&) override {}
    std::string GetScreenName() override { return "4"; }
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(0x1234); }
    void EnableWindow(bool) override {}
    void SetWindowInfoClear(bool) override {}
  } bare;
  MultiMainFrmManager::GetInstance().RegisterMultiMainFrm(&bare);
  EXPECT_EQ(MultiMainFrmManager::GetInstance().GetMultiMainFrmHandel("4"), reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(MultiMainFrmManager::GetInstance().GetMultiMainFrmHandel("MainScreen"), nullptr);
  MultiMainFrmManager::GetInstance().UnRegisterMultiMainFrm(&bare);
  EXPECT_EQ(MultiMainFrmManager::GetInstance().GetMultiMainFrmHandel("4"), nullptr);
}

// A multiple-choice list: in the mode or not, active or not; counts what the manager asks of it.
class List final : public IMultipleChooseInterface {
 public:
  List() { MultipleChooseManager::GetInstance()->AddMultipleChooseControl(this); }
  ~List() { MultipleChooseManager::GetInstance()->RemoveMultipleChooseControl(this); }
  bool IsMultipleChooseActive() override { return ++asked, active && mode; }
  void CancelMultipleChoose() override {
    mode = false, ++cancels;
    if (onCancel) onCancel();
  }
  void InsertOwnChoice() override { ++inserts; }

  bool active = true, mode = false;
  int asked = 0, cancels = 0, inserts = 0;
  std::function<void()> onCancel;
};

MultipleChooseManager* Lists() { return MultipleChooseManager::GetInstance(); }

TEST(MultipleChoose, CancelKeepsTheGivenListAndNullCancelsAll) {
  List a, b, c;
  for (List* l : {&a, &b, &c}) l->mode = true;
  Lists()->CancelMultipleChoose(&b);
  EXPECT_EQ(std::vector<int>({a.cancels, b.cancels, c.cancels}), std::vector<int>({1, 0, 1}));
  EXPECT_TRUE(b.mode);
  Lists()->CancelMultipleChoose(nullptr);
  EXPECT_EQ(std::vector<int>({a.cancels, b.cancels, c.cancels}), std::vector<int>({2, 1, 2}));
  EXPECT_FALSE(b.mode);
}

TEST(MultipleChoose, OnlyTheFirstRegisteredActiveListInsertsItsChoice) {
  List idle, first, second;
  EXPECT_FALSE(Lists()->IsMultipleChooseAndActive());
  Lists()->InsertOwnChoice();
  EXPECT_EQ(idle.inserts + first.inserts + second.inserts, 0);
  EXPECT_EQ(second.asked, 2) << "with none active every list is asked";

  second.asked = 0;
  first.mode = second.mode = true;
  idle.active = false, idle.mode = true;  // in the mode but not the active element
  EXPECT_TRUE(Lists()->IsMultipleChooseAndActive());
  Lists()->InsertOwnChoice();
  EXPECT_EQ(first.inserts, 1);
  EXPECT_EQ(second.inserts, 0);
  EXPECT_EQ(idle.inserts, 0);
  EXPECT_EQ(second.asked, 0) << "both stop at the first active list";
}

TEST(MultipleChoose, ARemovedListIsNeverReachedEvenWhenFreedDuringACancel) {
  const size_t before = Lists()->GetControlCount();
  Lists()->AddMultipleChooseControl(nullptr);
  EXPECT_EQ(Lists()->GetControlCount(), before);
  auto* a = new List;
  auto* b = new List;
  List keep;
  // A cancelled list that frees another: the freed one is not cancelled afterwards.
  a->onCancel = [&] { delete b, b = nullptr; };
  Lists()->CancelMultipleChoose(&keep);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(a->cancels, 1);
  EXPECT_EQ(Lists()->GetControlCount(), before + 2);
  delete a;
  EXPECT_FALSE(Lists()->IsMultipleChooseAndActive());
  EXPECT_EQ(keep.cancels, 0);
  EXPECT_EQ(Lists()->GetControlCount(), before + 1);
}

}  // namespace
