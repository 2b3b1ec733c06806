#include "mfc/winthread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "win/clock.h"
#include "win/timer.h"
#include "win/window.h"

namespace {

// What the thread has done so far, for the test thread to wait on.
struct Progress {
  std::mutex m;
  std::condition_variable cv;
  bool initialised = false;
  bool ranRun = false;
  int early = 0;  // WM_APP posted before the thread was resumed
  int ticks = 0;
  HWND window = nullptr;

  void Update(const std::function<void(Progress&)>& change) {
    std::lock_guard lock(m);
    change(*this);
    cv.notify_all();
  }
  void WaitUntil(const std::function<bool(const Progress&)>& done) {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done(*this); });
  }
};

// Answers WM_USER with the id of the thread it runs on.
struct ThreadIdAnswer : CMessageTarget {
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_USER) return GetCurrentThreadId();
    return DefWindowProc(m_hWnd, msg, wp, lp);
  }
};

// Three ticks of a thread timer, then quits with code 7.
class TickingThread : public CWinThread {
 public:
  explicit TickingThread(Progress& p) : p_(p) {}

  BOOL InitInstance() override {
    timer_ = SetTimer(nullptr, 0, 100, nullptr);
    window_ = pf::CreateTargetWindow(&answer_);
    p_.Update([&](Progress& p) {
      p.initialised = true;
      p.window = window_;
    });
    return timer_ != 0;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_APP) {
      p_.Update([](Progress& p) { ++p.early; });
      return TRUE;
    }
    if (msg->message == WM_TIMER && msg->hwnd == nullptr && msg->wParam == timer_) {
      int ticks = 0;
      p_.Update([&](Progress& p) { ticks = ++p.ticks; });
      if (ticks == 3) PostQuitMessage(7);
      return TRUE;
    }
    return FALSE;
  }
  int ExitInstance() override {
    KillTimer(nullptr, timer_);
    DestroyWindow(window_);
    return CWinThread::ExitInstance() + 10;
  }

 private:
  Progress& p_;
  ThreadIdAnswer answer_;
  UINT_PTR timer_ = 0;
  HWND window_ = nullptr;
};

TEST(WinThread, StartsSuspendedRunsTimersAndQuits) {
  pf::ManualClock clock(5000);
  pf::SetClock(&clock);
  Progress progress;
  TickingThread thread(progress);
  ASSERT_TRUE(thread.CreateThread(CREATE_SUSPENDED));
  EXPECT_NE(thread.m_nThreadID, 0u);
  EXPECT_NE(thread.m_nThreadID, GetCurrentThreadId());
  EXPECT_FALSE(thread.CreateThread());

  // Its queue is there before it runs; nothing of it has run yet.
  EXPECT_TRUE(thread.PostThreadMessage(WM_APP, 0, 0));
  {
    std::lock_guard lock(progress.m);
    EXPECT_FALSE(progress.initialised);
  }
  EXPECT_EQ(thread.ResumeThread(), 1u);
  EXPECT_EQ(thread.ResumeThread(), 0u);
  progress.WaitUntil([](const Progress& p) { return p.initialised && p.early == 1; });

  EXPECT_EQ(SendMessage(progress.window, WM_USER, 0, 0), static_cast<LRESULT>(thread.m_nThreadID));

  for (int tick = 1; tick <= 3; ++tick) {
    clock.Advance(99);
    clock.Advance(1);
    progress.WaitUntil([tick](const Progress& p) { return p.ticks >= tick; });
  }
  EXPECT_EQ(thread.WaitForExit(), 17u);
  EXPECT_EQ(progress.ticks, 3);
  EXPECT_FALSE(thread.PostThreadMessage(WM_APP, 0, 0));  // its queue ended with it
  pf::SetClock(nullptr);
}

class RefusingThread : public CWinThread {
 public:
  explicit RefusingThread(Progress& p) : p_(p) {}
  BOOL InitInstance() override {
    p_.Update([](Progress& p) { p.initialised = true; });
    return FALSE;
  }
  int Run() override {
    p_.Update([](Progress& p) { p.ranRun = true; });
    return CWinThread::Run();
  }
  int ExitInstance() override { return 3; }

 private:
  Progress& p_;
};

TEST(WinThread, FailedInitSkipsTheLoop) {
  Progress progress;
  RefusingThread thread(progress);
  ASSERT_TRUE(thread.CreateThread());
  EXPECT_EQ(thread.WaitForExit(), 3u);
  EXPECT_TRUE(progress.initialised);
  EXPECT_FALSE(progress.ranRun);
}

TEST(WinThread, NeverResumedEndsWithoutRunning) {
  Progress progress;
  {
    RefusingThread thread(progress);
    ASSERT_TRUE(thread.CreateThread(CREATE_SUSPENDED));
    EXPECT_EQ(thread.WaitForExit(), 0u);
  }
  {
    RefusingThread thread(progress);
    ASSERT_TRUE(thread.CreateThread(CREATE_SUSPENDED));
  }  // the destructor ends it as well
  EXPECT_FALSE(progress.initialised);

  CWinThread none;
  EXPECT_EQ(none.ResumeThread(), static_cast<DWORD>(-1));
  EXPECT_FALSE(none.PostThreadMessage(WM_APP, 0, 0));
}

// Destroyed at once after ResumeThread, before the new thread got to its body: the destructor returns
// and the body does not start on an object being destroyed.
TEST(WinThread, DestroyedRightAfterResumeEnds) {
  for (int i = 0; i < 200; ++i) {
    CWinThread thread;
    ASSERT_TRUE(thread.CreateThread(CREATE_SUSPENDED));
    EXPECT_EQ(thread.ResumeThread(), 1u);
  }
}

}  // namespace
