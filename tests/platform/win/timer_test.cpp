#include "win/timer.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "win/clock.h"
#include "win/window.h"

namespace {

class Target : public CMessageTarget {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_TIMER) timers.push_back(wp);
    return DefWindowProc(m_hWnd, msg, wp, lp);
  }
  std::vector<WPARAM> timers;
};

std::vector<UINT_PTR> g_procCalls;
void RecordingTimerProc(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (msg == WM_TIMER) g_procCalls.push_back(id);
}

// Runs on a manual clock; the queue of the test thread is left empty.
class TimerTest : public ::testing::Test {
 protected:
  static constexpr ULONGLONG kStart = 0xFFFFFF00u;  // 256 ms before GetTickCount wraps

  void SetUp() override {
    pf::SetClock(&clock_);
    window_ = pf::CreateTargetWindow(&target_);
    ASSERT_NE(window_, nullptr);
    g_procCalls.clear();
  }
  void TearDown() override {
    DestroyWindow(window_);
    for (UINT_PTR id : threadTimers_) KillTimer(nullptr, id);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    pf::SetClock(nullptr);
  }

  // Dispatches what is due now; returns how many WM_TIMER messages came.
  int Pump() {
    int n = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      n += m.message == WM_TIMER;
      DispatchMessage(&m);
    }
    return n;
  }

  UINT_PTR ThreadTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    const UINT_PTR got = SetTimer(nullptr, id, elapse, proc);
    threadTimers_.push_back(got);
    return got;
  }

  pf::ManualClock clock_{kStart};
  Target target_;
  HWND window_ = nullptr;
  std::vector<UINT_PTR> threadTimers_;
};

TEST_F(TimerTest, TickCountWrapsAt32Bits) {
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  const DWORD before = GetTickCount();
  clock_.Advance(0x180);
  EXPECT_EQ(GetTickCount(), 0x80u);
  EXPECT_EQ(GetTickCount64(), 0x100000080ull);
  EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 0x180u);  // unsigned difference survives the wrap
}

TEST_F(TimerTest, WindowTimerAcrossTheTickWrap) {
  ASSERT_NE(SetTimer(window_, 7, 300, nullptr), 0u);
  clock_.Advance(299);
  EXPECT_EQ(Pump(), 0);
  clock_.Advance(1);  // due at 0x10000002C: past the wrap
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, window_);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(m.time, 0x2Cu);
  DispatchMessage(&m);
  for (int period = 0; period < 3; ++period) {
    clock_.Advance(299);
    EXPECT_EQ(Pump(), 0);
    clock_.Advance(1);
    EXPECT_EQ(Pump(), 1);
  }
  EXPECT_EQ(target_.timers, (std::vector<WPARAM>{7, 7, 7, 7}));
  EXPECT_TRUE(KillTimer(window_, 7));
  EXPECT_FALSE(KillTimer(window_, 7));
  clock_.Advance(1000);
  EXPECT_EQ(Pump(), 0);
}

TEST_F(TimerTest, ExpiriesWhileNobodyLooksCoalesce) {
  SetTimer(window_, 1, 100, nullptr);
  clock_.Advance(350);  // three periods
  EXPECT_EQ(Pump(), 1);
  clock_.Advance(49);  // the next expiry stays on the period: at 400
  EXPECT_EQ(Pump(), 0);
  clock_.Advance(1);
  EXPECT_EQ(Pump(), 1);
}

TEST_F(TimerTest, PeekWithoutRemoveLeavesTheTimerPending) {
  SetTimer(window_, 3, 50, nullptr);
  clock_.Advance(50);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, window_, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_APP, PM_REMOVE));  // filtered out
  const HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  EXPECT_FALSE(PeekMessage(&m, threadOnly, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(TimerTest, PostedMessagesComeBeforeTimers) {
  SetTimer(window_, 1, 10, nullptr);
  clock_.Advance(10);
  PostMessage(window_, WM_APP, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
}

TEST_F(TimerTest, SettingAgainReArms) {
  SetTimer(window_, 1, 100, nullptr);
  clock_.Advance(90);
  EXPECT_EQ(SetTimer(window_, 1, 100, nullptr), 1u);  // restarts the period
  clock_.Advance(90);
  EXPECT_EQ(Pump(), 0);
  clock_.Advance(10);
  EXPECT_EQ(Pump(), 1);

  // A pending expiry is dropped by re-arming, and the new elapse applies.
  clock_.Advance(100);
  SetTimer(window_, 1, 30, nullptr);
  EXPECT_EQ(Pump(), 0);
  clock_.Advance(30);
  EXPECT_EQ(Pump(), 1);
}

TEST_F(TimerTest, ThreadTimersGetTheirOwnIdsAndCallTheirProcedure) {
  const UINT_PTR a = ThreadTimer(0, 100, RecordingTimerProc);
  const UINT_PTR b = ThreadTimer(0, 150, nullptr);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(SetTimer(nullptr, a, 100, RecordingTimerProc), a);  // an existing id re-arms that timer

  clock_.Advance(100);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, a);
  EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(RecordingTimerProc));
  DispatchMessage(&m);
  EXPECT_EQ(g_procCalls, std::vector<UINT_PTR>{a});

  clock_.Advance(50);  // the one without a procedure comes to the loop as a thread message
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, b);
  EXPECT_EQ(m.lParam, 0);

  EXPECT_TRUE(target_.timers.empty());
}

TEST_F(TimerTest, ElapseIsClampedToTheMinimum) {
  SetTimer(window_, 1, 1, nullptr);
  clock_.Advance(USER_TIMER_MINIMUM - 1);
  EXPECT_EQ(Pump(), 0);
  clock_.Advance(1);
  EXPECT_EQ(Pump(), 1);
}

TEST_F(TimerTest, OnlyLiveTimersReachTheirProcedure) {
  // A forged or stale WM_TIMER must not make a call through its lParam.
  const MSG forged{nullptr, WM_TIMER, 0x5151, reinterpret_cast<LPARAM>(RecordingTimerProc), 0, {0, 0}};
  DispatchMessage(&forged);
  const UINT_PTR id = ThreadTimer(0, 20, RecordingTimerProc);
  clock_.Advance(20);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(KillTimer(nullptr, id));
  DispatchMessage(&m);
  EXPECT_TRUE(g_procCalls.empty());
}

TEST_F(TimerTest, DestroyingTheWindowKillsItsTimers) {
  Target other;
  HWND h = pf::CreateTargetWindow(&other);
  SetTimer(h, 1, 10, nullptr);
  DestroyWindow(h);
  EXPECT_FALSE(KillTimer(h, 1));
  EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
  clock_.Advance(100);
  EXPECT_EQ(Pump(), 0);
}

TEST_F(TimerTest, OnlyTheOwnerThreadSetsWindowTimers) {
  std::thread([&] {
    EXPECT_EQ(SetTimer(window_, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(KillTimer(window_, 1));
  }).join();
}

// Advancing the clock wakes a thread blocked in GetMessage so its due timer fires.
TEST_F(TimerTest, AdvancingWakesABlockedLoop) {
  std::latch armed(1);
  DWORD firedAt = 0;
  std::thread loop([&] {
    ASSERT_NE(SetTimer(nullptr, 0, 500, nullptr), 0u);
    EXPECT_EQ(pf::NextTimerDelay(), 500u);
    armed.count_down();
    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    firedAt = GetTickCount();
  });
  armed.wait();
  clock_.Advance(499);
  clock_.Advance(1);
  loop.join();
  EXPECT_EQ(firedAt, static_cast<DWORD>(kStart + 500));
}

// With the real clock a loop waits out the period by itself.
TEST(SystemClockTimer, GetMessageWaitsForTheTimer) {
  const UINT_PTR id = SetTimer(nullptr, 0, 20, nullptr);
  ASSERT_NE(id, 0u);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(pf::NextTimerDelay() <= 20, true);
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.wParam, id);
  EXPECT_GE(GetTickCount64() - start, 20u);
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_EQ(pf::NextTimerDelay(), INFINITE);
}

}  // namespace
