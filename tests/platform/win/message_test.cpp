#include "win/message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "win/window.h"

namespace {

// Takes everything left in the calling thread's queue, quit flag included.
void Drain() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// A window whose procedure records what reaches it and answers WM_USER with
// wParam + 1 and the handling thread's id in *lParam.
class Recorder : public CMessageTarget {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg >= WM_USER) {
      std::lock_guard lock(m);
      seen.push_back(msg);
    }
    if (msg == WM_USER) {
      if (lp) *reinterpret_cast<DWORD*>(lp) = GetCurrentThreadId();
      return static_cast<LRESULT>(wp) + 1;
    }
    return DefWindowProc(m_hWnd, msg, wp, lp);
  }
  std::vector<UINT> Seen() {
    std::lock_guard lock(m);
    return seen;
  }

 private:
  std::mutex m;
  std::vector<UINT> seen;
};

// Counts what arrives in a thread's queue, through the wake hook, so a test
// can wait until a post or send has landed without pumping.
class Arrivals {
 public:
  void Install() {
    pf::SetThreadWakeHook([this] {
      std::lock_guard lock(m_);
      ++count_;
      cv_.notify_all();
    });
  }
  void WaitFor(int n) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return count_ >= n; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int count_ = 0;
};

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { Drain(); }
  void TearDown() override {
    pf::SetThreadWakeHook(nullptr);
    Drain();
  }
};

TEST_F(MessageTest, PostedMessagesArriveInOrderFromEachSender) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  ASSERT_NE(h, nullptr);
  constexpr int kPerSender = 2000;
  std::vector<std::thread> senders;
  for (UINT s = 0; s < 2; ++s) {
    senders.emplace_back([h, s] {
      for (int i = 0; i < kPerSender; ++i) ASSERT_TRUE(PostMessage(h, WM_APP + s, i, 0));
    });
  }
  for (auto& t : senders) t.join();
  ASSERT_TRUE(PostMessage(nullptr, WM_APP + 9, 0, 0));  // a thread message, after all of them

  int next[2] = {0, 0};
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0 && m.message != WM_APP + 9) {
    ASSERT_EQ(m.hwnd, h);
    const UINT s = m.message - WM_APP;
    ASSERT_LT(s, 2u);
    ASSERT_EQ(m.wParam, static_cast<WPARAM>(next[s]++));
  }
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 9));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(next[0], kPerSender);
  EXPECT_EQ(next[1], kPerSender);
  DestroyWindow(h);
}

TEST_F(MessageTest, DestroyedWindowTakesNoMoreMessages) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  ASSERT_TRUE(PostMessage(h, WM_USER + 1, 0, 0));
  ASSERT_TRUE(DestroyWindow(h));

  SetLastError(0);
  EXPECT_FALSE(PostMessage(h, WM_USER + 2, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(SendMessage(h, WM_USER, 1, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // the earlier post went with the window
  EXPECT_TRUE(r.Seen().empty());
}

TEST_F(MessageTest, PeekFiltersByWindowAndRangeAndCanLeaveMessages) {
  Recorder r1, r2;
  HWND w1 = pf::CreateTargetWindow(&r1);
  HWND w2 = pf::CreateTargetWindow(&r2);
  PostMessage(w1, WM_APP, 1, 0);
  PostMessage(w2, WM_APP + 1, 2, 0);
  PostMessage(nullptr, WM_APP + 2, 3, 0);
  PostMessage(w1, WM_USER, 4, 0);

  const HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  struct Case {
    HWND filter;
    UINT lo, hi;
    WPARAM expected;  // 0: nothing matches
  };
  const Case cases[] = {
      {w2, 0, 0, 2},
      {threadOnly, 0, 0, 3},
      {nullptr, WM_USER, WM_USER, 4},
      {w1, WM_APP, WM_APP + 5, 1},
      {w2, WM_USER, WM_USER, 0},
      {threadOnly, WM_APP, WM_APP + 1, 0},
  };
  MSG m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    if (!c.expected) {
      EXPECT_FALSE(PeekMessage(&m, c.filter, c.lo, c.hi, PM_REMOVE));
      continue;
    }
    // PM_NOREMOVE leaves the message for the next look.
    ASSERT_TRUE(PeekMessage(&m, c.filter, c.lo, c.hi, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, c.expected);
    ASSERT_TRUE(PeekMessage(&m, c.filter, c.lo, c.hi, PM_REMOVE));
    EXPECT_EQ(m.wParam, c.expected);
    EXPECT_FALSE(PeekMessage(&m, c.filter, c.lo, c.hi, PM_REMOVE) && m.wParam == c.expected);
  }

  DestroyWindow(w2);
  EXPECT_FALSE(PeekMessage(&m, w2, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetMessage(&m, w2, 0, 0), -1);
  DestroyWindow(w1);
}

TEST_F(MessageTest, QuitComesAfterPostedMessagesAndPassesFilters) {
  PostQuitMessage(5);
  PostMessage(nullptr, WM_APP, 0, 0);
  MSG m;
  // The range excludes WM_QUIT, yet it is retrieved, once posted work is done.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(static_cast<int>(m.wParam), 5);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));

  // A WM_QUIT posted as a thread message also passes a range filter.
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_QUIT, 9, 0));
  EXPECT_EQ(GetMessage(&m, nullptr, WM_APP, WM_APP), 0);
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(MessageTest, PostThreadMessageNeedsALiveQueue) {
  std::latch idKnown(1), release(1);
  DWORD id = 0;
  std::thread noQueue([&] {
    id = GetCurrentThreadId();
    idKnown.count_down();
    release.wait();
  });
  idKnown.wait();
  EXPECT_FALSE(PostThreadMessage(id, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  release.count_down();
  noQueue.join();

  std::thread withQueue([&] {
    id = GetCurrentThreadId();
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(PostThreadMessage(id, WM_APP, 0, 0));
  });
  withQueue.join();
  EXPECT_FALSE(PostThreadMessage(id, WM_APP, 0, 0));  // the queue ended with its thread
  EXPECT_FALSE(PostThreadMessage(0, WM_APP, 0, 0));
}

// A queue nobody empties stops taking posts at its cap, with a clear error, and takes them again
// once drained. The default cap is generous.
TEST_F(MessageTest, PostsFailAtTheQueueCap) {
  EXPECT_GE(pf::PostedMessageLimit(), 100000u);
  const size_t before = pf::SetPostedMessageLimit(3);
  MSG m;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_APP, i, 0));
  EXPECT_FALSE(PostThreadMessage(GetCurrentThreadId(), WM_APP, 3, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_FALSE(PostMessage(nullptr, WM_APP, 3, 0));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(PostMessage(nullptr, WM_APP, 4, 0));
  pf::SetPostedMessageLimit(before);
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// A batch posted from another thread arrives whole and in order behind single posts; at the cap
// only what fits goes in; a destroyed window takes none.
TEST_F(MessageTest, BatchedPostsKeepOrderAndStopAtTheCap) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  ASSERT_NE(h, nullptr);
  const LPARAM ls[] = {10, 11, 12, 13};
  std::thread poster([&] {
    EXPECT_TRUE(PostMessage(h, WM_APP, 0, 9));
    EXPECT_EQ(pf::PostMessages(h, WM_APP, 1, ls, 4), 4u);
  });
  poster.join();
  MSG m;
  for (LPARAM want = 9; want <= 13; ++want) {
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, h);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(m.wParam, want == 9 ? 0u : 1u);
    EXPECT_EQ(m.lParam, want);
  }
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));

  const size_t before = pf::SetPostedMessageLimit(3);
  EXPECT_EQ(pf::PostMessages(h, WM_APP, 0, ls, 4), 3u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  pf::SetPostedMessageLimit(before);
  Drain();

  ASSERT_TRUE(DestroyWindow(h));
  SetLastError(0);
  EXPECT_EQ(pf::PostMessages(h, WM_APP, 0, ls, 4), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, SentMessagesAreHandledBeforePostedOnes) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  Arrivals arrivals;
  arrivals.Install();
  std::thread other([h] {
    PostMessage(h, WM_USER + 1, 0, 0);
    EXPECT_EQ(SendMessage(h, WM_USER + 2, 0, 0), 0);
  });
  arrivals.WaitFor(2);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // delivers the sent one on the way
  DispatchMessage(&m);
  other.join();
  EXPECT_EQ(r.Seen(), (std::vector<UINT>{WM_USER + 2, WM_USER + 1}));
  DestroyWindow(h);
}

// Each of two threads owns a window and sends to the other's at the same
// moment; neither pumps while waiting, both must complete, each message
// handled on its owner's thread.
TEST_F(MessageTest, CrossThreadSendsInBothDirectionsDoNotDeadlock) {
  struct Answerer : CMessageTarget {
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
      if (msg != WM_USER) return DefWindowProc(m_hWnd, msg, wp, lp);
      *reinterpret_cast<DWORD*>(lp) = GetCurrentThreadId();
      PostMessage(nullptr, WM_APP, 0, 0);  // tells the owner's loop one send was served
      return static_cast<LRESULT>(wp) + 1;
    }
  };
  constexpr int kRounds = 300;
  HWND wa = nullptr, wb = nullptr;
  std::latch made(2);
  std::barrier<> step(2);
  auto side = [&](HWND& myWindow, HWND& theirs) {
    Answerer mine;
    myWindow = pf::CreateTargetWindow(&mine);
    made.arrive_and_wait();
    const DWORD theirThread = GetWindowThreadProcessId(theirs, nullptr);
    int served = 0;
    for (int i = 0; i < kRounds; ++i) {
      step.arrive_and_wait();
      DWORD handler = 0;
      EXPECT_EQ(SendMessage(theirs, WM_USER, i, reinterpret_cast<LPARAM>(&handler)), i + 1);
      EXPECT_EQ(handler, theirThread);
      // Before the next round, make sure this round's send to us was served.
      MSG m;
      while (served <= i && GetMessage(&m, nullptr, 0, 0) > 0) served += m.message == WM_APP;
    }
    EXPECT_EQ(served, kRounds);
    DestroyWindow(myWindow);
  };
  std::thread a([&] { side(wa, wb); });
  std::thread b([&] { side(wb, wa); });
  a.join();
  b.join();
}

// A handler that sends back to the waiting sender.
TEST_F(MessageTest, NestedSendBackToTheWaitingThread) {
  struct Echo : CMessageTarget {
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
      if (msg == WM_USER && peer) return SendMessage(peer, WM_USER, wp + 10, 0) + 100;
      if (msg == WM_USER) return static_cast<LRESULT>(wp) + 1;
      return DefWindowProc(m_hWnd, msg, wp, lp);
    }
    HWND peer = nullptr;
  };
  Echo mine;
  HWND here = pf::CreateTargetWindow(&mine);
  std::latch ready(1);
  HWND there = nullptr;
  std::thread other([&] {
    Echo theirs;
    theirs.peer = here;
    there = pf::CreateTargetWindow(&theirs);
    ready.count_down();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    DestroyWindow(there);
  });
  ready.wait();
  EXPECT_EQ(SendMessage(there, WM_USER, 1, 0), 112);
  PostThreadMessage(GetWindowThreadProcessId(there, nullptr), WM_QUIT, 0, 0);
  other.join();
  DestroyWindow(here);
}

// A send whose receiver ends, or destroys the window, before handling it
// returns 0 instead of hanging.
TEST_F(MessageTest, PendingSendEndsWhenTheReceiverGoesAway) {
  for (const bool destroyOnly : {false, true}) {
    SCOPED_TRACE(destroyOnly ? "window destroyed" : "thread ended");
    Recorder r;
    HWND h = nullptr;
    std::latch made(1);
    Arrivals arrivals;
    std::thread receiver([&] {
      arrivals.Install();
      h = pf::CreateTargetWindow(&r);
      made.count_down();
      arrivals.WaitFor(1);  // the send is queued; leave without handling it
      if (destroyOnly) DestroyWindow(h);
    });
    made.wait();
    SetLastError(0);
    EXPECT_EQ(SendMessage(h, WM_USER, 41, 0), 0);
    receiver.join();
    EXPECT_TRUE(r.Seen().empty());
    EXPECT_FALSE(IsWindow(h));
  }
}

TEST_F(MessageTest, DispatchOnlyOnTheOwnerThread) {
  Recorder r;
  HWND h = pf::CreateTargetWindow(&r);
  const MSG m{h, WM_USER, 1, 0, 0, {0, 0}};
  std::thread([&] {
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }).join();
  EXPECT_TRUE(r.Seen().empty());
  EXPECT_EQ(DispatchMessage(&m), 2);
  DestroyWindow(h);
}

TEST(ThreadId, NonzeroAndDistinctAmongLiveThreads) {
  constexpr int kThreads = 8;
  std::vector<DWORD> ids(kThreads);
  std::latch all(kThreads + 1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ids[i] = GetCurrentThreadId();
      EXPECT_EQ(ids[i], GetCurrentThreadId());
      all.arrive_and_wait();
    });
  }
  all.arrive_and_wait();
  for (auto& t : threads) t.join();
  std::set<DWORD> distinct(ids.begin(), ids.end());
  distinct.insert(GetCurrentThreadId());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads + 1));
  EXPECT_EQ(distinct.count(0), 0u);
}

TEST(RegisterWindowMessage, StableIdsPerName) {
  const UINT a = RegisterWindowMessage(L"VzTest.Message.A");
  const UINT b = RegisterWindowMessage(L"VzTest.Message.B");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_NE(a, b);
  EXPECT_EQ(RegisterWindowMessage(L"vztest.message.a"), a);
  UINT fromThread = 0;
  std::thread([&] { fromThread = RegisterWindowMessage(L"VzTest.Message.B"); }).join();
  EXPECT_EQ(fromThread, b);
  EXPECT_EQ(RegisterWindowMessage(L""), 0u);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

}  // namespace
