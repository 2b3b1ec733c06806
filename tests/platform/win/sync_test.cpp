#include "win/sync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

std::wstring UniqueName(const wchar_t* tag) {
  static std::atomic<int> counter{0};
  return L"vztest-" + std::to_wstring(getpid()) + L"-" + tag + L"-" + std::to_wstring(++counter);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Runs `body` on another thread and waits for it.
template <class F>
void OnOtherThread(F body) {
  std::thread(body).join();
}

// Counts events from other threads; the test waits for a count, not a time.
class Counter {
 public:
  int Add() {
    std::lock_guard lock(m_);
    ++n_;
    cv_.notify_all();
    return n_;
  }
  bool WaitFor(int n) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, std::chrono::seconds(30), [&] { return n_ >= n; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int n_ = 0;
};

// Takes `mutex` on another thread and holds it until LetGo.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(HANDLE mutex) : release_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    thread_ = std::thread([this, mutex] {
      EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
      holding_.Add();
      EXPECT_EQ(WaitForSingleObject(release_, INFINITE), WAIT_OBJECT_0);
      EXPECT_TRUE(ReleaseMutex(mutex));
    });
    EXPECT_TRUE(holding_.WaitFor(1));
  }
  ~HeldElsewhere() {
    LetGo();
    thread_.join();
    CloseHandle(release_);
  }
  void LetGo() { SetEvent(release_); }

 private:
  HANDLE release_;
  Counter holding_;
  std::thread thread_;
};

// Every behaviour holds for private objects and for named ones (which live
// in shared memory); a named object's file must be gone after the test.
class SyncKinds : public ::testing::TestWithParam<bool> {
 protected:
  LPCWSTR Name(const wchar_t* tag) {
    if (!GetParam()) return nullptr;
    names_.push_back(UniqueName(tag));
    return names_.back().c_str();
  }
  void TearDown() override {
    for (const auto& name : names_) EXPECT_FALSE(FileExists(pf::NamedObjectFile(name.c_str())));
  }

 private:
  std::deque<std::wstring> names_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, SyncKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Private"; });

TEST_P(SyncKinds, MutexIsRecursiveForItsOwnerAndRefusesOthers) {
  HANDLE m = CreateMutexW(nullptr, TRUE, Name(L"mutex"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // owned twice now

  auto othersAreRefused = [&] {
    OnOtherThread([&] {
      EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT);
      EXPECT_FALSE(ReleaseMutex(m));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    });
  };
  othersAreRefused();
  EXPECT_TRUE(ReleaseMutex(m));
  othersAreRefused();
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  OnOtherThread([&] {
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
  });
  EXPECT_TRUE(CloseHandle(m));
}

TEST_P(SyncKinds, MutexKeepsThreadsApart) {
  HANDLE m = CreateMutexW(nullptr, FALSE, Name(L"exclusion"));
  ASSERT_NE(m, nullptr);
  int shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
        const int seen = shared;
        std::this_thread::yield();
        shared = seen + 1;
        ASSERT_TRUE(ReleaseMutex(m));
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, 2000);
  CloseHandle(m);
}

TEST_P(SyncKinds, MutexOfAnEndedThreadIsAbandonedOnce) {
  HANDLE m = CreateMutexW(nullptr, FALSE, Name(L"abandoned"));
  ASSERT_NE(m, nullptr);
  OnOtherThread([&] { EXPECT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0); });

  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_ABANDONED_0);  // and now ours
  OnOtherThread([&] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT); });
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(m);
}

TEST_P(SyncKinds, AutoResetEventWakesOneWaiterPerSet) {
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, Name(L"auto"));
  ASSERT_NE(e, nullptr);
  std::atomic<int> sets{0};
  Counter woken;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      EXPECT_EQ(WaitForSingleObject(e, INFINITE), WAIT_OBJECT_0);
      const int sofar = sets.load();
      EXPECT_LE(woken.Add(), sofar) << "more waiters woke than the event was set";
    });
  }
  for (int i = 1; i <= 3; ++i) {
    ++sets;
    ASSERT_TRUE(SetEvent(e));
    ASSERT_TRUE(woken.WaitFor(i));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);  // the woken waiter consumed it
  }
  for (auto& t : waiters) t.join();
  CloseHandle(e);
}

TEST_P(SyncKinds, ManualResetEventReleasesEveryWaiterUntilReset) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, Name(L"manual"));
  ASSERT_NE(e, nullptr);
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] { EXPECT_EQ(WaitForSingleObject(e, INFINITE), WAIT_OBJECT_0); });
  }
  ASSERT_TRUE(SetEvent(e));
  for (auto& t : waiters) t.join();
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(e));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  CloseHandle(e);

  HANDLE initiallySet = CreateEventW(nullptr, FALSE, TRUE, Name(L"initial"));
  EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_TIMEOUT);
  CloseHandle(initiallySet);
}

TEST_P(SyncKinds, WaitAnyTakesTheLowestReadyObjectOnly) {
  HANDLE a = CreateEventW(nullptr, FALSE, FALSE, Name(L"any-a"));
  HANDLE b = CreateEventW(nullptr, FALSE, FALSE, Name(L"any-b"));
  const HANDLE both[] = {a, b};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);

  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);

  SetEvent(a);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);  // left alone

  std::thread setter([&] { SetEvent(b); });
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
  setter.join();
  CloseHandle(a);
  CloseHandle(b);
}

TEST_P(SyncKinds, WaitAllTakesNothingUntilEveryObjectIsReady) {
  HANDLE a = CreateEventW(nullptr, FALSE, TRUE, Name(L"all-a"));
  HANDLE b = CreateEventW(nullptr, FALSE, FALSE, Name(L"all-b"));
  HANDLE m = CreateMutexW(nullptr, FALSE, Name(L"all-m"));
  const HANDLE all[] = {a, m, b};

  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 20), WAIT_TIMEOUT);
  OnOtherThread([&] {
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // the failed waits did not keep it
    EXPECT_TRUE(ReleaseMutex(m));
  });

  Counter started;
  std::thread waiter([&] {
    started.Add();
    EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));  // owned by the wait
  });
  ASSERT_TRUE(started.WaitFor(1));
  SetEvent(b);
  waiter.join();
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);  // both consumed
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
  CloseHandle(a);
  CloseHandle(b);
  CloseHandle(m);
}

TEST_P(SyncKinds, WaitAllWaitsForAMutexHeldElsewhere) {
  HANDLE e = CreateEventW(nullptr, TRUE, TRUE, Name(L"held-e"));
  HANDLE m = CreateMutexW(nullptr, FALSE, Name(L"held-m"));
  {
    HeldElsewhere holder(m);
    const HANDLE both[] = {e, m};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    holder.LetGo();
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
  }
  CloseHandle(e);
  CloseHandle(m);
}

TEST_P(SyncKinds, TimedWaitsLastAtLeastTheirTime) {
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, Name(L"timeout-e"));
  HANDLE m = CreateMutexW(nullptr, FALSE, Name(L"timeout-m"));
  {
    HeldElsewhere holder(m);
    auto start = SteadyClock::now();
    EXPECT_EQ(WaitForSingleObject(e, 50), WAIT_TIMEOUT);
    EXPECT_GE(SteadyClock::now() - start, milliseconds(50));
    start = SteadyClock::now();
    EXPECT_EQ(WaitForSingleObject(m, 100), WAIT_TIMEOUT);
    EXPECT_GE(SteadyClock::now() - start, milliseconds(100));
    const HANDLE both[] = {e, m};
    start = SteadyClock::now();
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 30), WAIT_TIMEOUT);
    EXPECT_GE(SteadyClock::now() - start, milliseconds(30));

    holder.LetGo();
    EXPECT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
  }
  CloseHandle(e);
  CloseHandle(m);
}

TEST_P(SyncKinds, WaitAnyReportsAnAbandonedMutexByIndex) {
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, Name(L"ab-e"));
  HANDLE m = CreateMutexW(nullptr, FALSE, Name(L"ab-m"));
  OnOtherThread([&] { WaitForSingleObject(m, INFINITE); });
  const HANDLE both[] = {e, m};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_ABANDONED_0 + 1);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(e);
  CloseHandle(m);
}

TEST(SyncMixed, PrivateAndNamedObjectsInOneWait) {
  const std::wstring name = UniqueName(L"mixed");
  HANDLE priv = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE named = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
  const HANDLE both[] = {priv, named};

  std::thread setter([&] { SetEvent(named); });
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
  setter.join();

  SetEvent(priv);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(priv, 0), WAIT_OBJECT_0);  // not consumed by the failed wait-all
  SetEvent(priv);
  std::thread late([&] { SetEvent(named); });
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
  late.join();
  EXPECT_EQ(WaitForSingleObject(priv, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(named, 0), WAIT_TIMEOUT);
  CloseHandle(priv);
  CloseHandle(named);
  EXPECT_FALSE(FileExists(pf::NamedObjectFile(name.c_str())));
}

TEST(SyncErrors, BadHandlesAndArgumentsFail) {
  HANDLE e = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
  struct Case {
    const char* what;
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  };
  const HANDLE same[] = {e, e};
  const HANDLE withBad[] = {e, reinterpret_cast<HANDLE>(0x12345670)};
  const HANDLE withNull[] = {e, nullptr};
  std::vector<HANDLE> tooMany(MAXIMUM_WAIT_OBJECTS + 1, e);
  const Case cases[] = {
      {"no handles", 0, same, FALSE, ERROR_INVALID_PARAMETER},
      {"65 handles", MAXIMUM_WAIT_OBJECTS + 1, tooMany.data(), FALSE, ERROR_INVALID_PARAMETER},
      {"one twice in wait-all", 2, same, TRUE, ERROR_INVALID_PARAMETER},
      {"unknown value", 2, withBad, FALSE, ERROR_INVALID_HANDLE},
      {"null", 2, withNull, FALSE, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(WaitForMultipleObjects(2, same, FALSE, 0), WAIT_OBJECT_0);  // wait-any allows repeats

  EXPECT_FALSE(SetEvent(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReleaseMutex(e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  EXPECT_TRUE(CloseHandle(e));
  EXPECT_FALSE(CloseHandle(e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  CloseHandle(m);
}

TEST(Handles, ValuesFitIn32BitsAndAvoidMultiplesOf256) {
  std::vector<HANDLE> handles;
  for (int i = 0; i < 300; ++i) {
    HANDLE h = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const auto v = reinterpret_cast<uintptr_t>(h);
    ASSERT_NE(v, 0u);
    ASSERT_LE(v, 0xFFFFFFFFu);
    ASSERT_EQ(v % 4, 0u);
    ASSERT_NE(v & 0xFF, 0u);
    for (HANDLE other : handles) ASSERT_NE(other, h);
    handles.push_back(h);
  }
  // Closed values are not handed out again soon.
  for (HANDLE h : handles) CloseHandle(h);
  HANDLE next = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  for (HANDLE h : handles) EXPECT_NE(h, next);
  CloseHandle(next);
}

struct ThreadRecord {
  int exitCode = 0;
};

TEST(Handles, WaitablesSignalForGoodAndCarryTheirOwner) {
  auto record = std::make_shared<ThreadRecord>();
  pf::WaitableRef waitable = pf::MakeWaitable(record);
  HANDLE h1 = pf::CreateWaitableHandle(waitable);
  HANDLE h2 = pf::CreateWaitableHandle(waitable);
  ASSERT_NE(h1, nullptr);
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(pf::GetHandleOwner<ThreadRecord>(h2), record);
  EXPECT_EQ(pf::GetHandleOwner<int>(h1), nullptr);
  EXPECT_FALSE(SetEvent(h1));  // not an event
  EXPECT_EQ(WaitForSingleObject(h1, 0), WAIT_TIMEOUT);

  std::thread finisher([&] {
    record->exitCode = 7;
    pf::SignalWaitable(waitable);
  });
  EXPECT_EQ(WaitForSingleObject(h2, INFINITE), WAIT_OBJECT_0);
  finisher.join();
  waitable.reset();
  EXPECT_EQ(WaitForSingleObject(h1, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_EQ(WaitForSingleObject(h1, 0), WAIT_OBJECT_0);
  CloseHandle(h1);
  EXPECT_EQ(pf::GetHandleOwner<ThreadRecord>(h2)->exitCode, 7);  // the other handle keeps it
  EXPECT_TRUE(pf::SignalHandle(h2));
  CloseHandle(h2);
  EXPECT_FALSE(pf::SignalHandle(h2));

  HANDLE plain = pf::CreateWaitableHandle(pf::MakeWaitable());
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_FALSE(pf::SignalHandle(e));
  EXPECT_EQ(pf::GetHandleOwner<ThreadRecord>(plain), nullptr);
  CloseHandle(plain);
  CloseHandle(e);
}

TEST(NamedObjects, SecondCreateFindsTheFirstAndIgnoresInitialOwner) {
  const std::wstring name = UniqueName(L"twice");
  HANDLE first = CreateMutexW(nullptr, TRUE, name.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  OnOtherThread([&] {
    HANDLE second = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(ReleaseMutex(second));  // not made its owner
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    HANDLE opened = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name.c_str());
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    CloseHandle(second);
  });
  EXPECT_TRUE(ReleaseMutex(first));

  const std::wstring eventName = UniqueName(L"event");
  HANDLE e1 = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
  HANDLE e2 = OpenEventW(EVENT_ALL_ACCESS, FALSE, eventName.c_str());
  ASSERT_NE(e2, nullptr);
  SetEvent(e2);
  EXPECT_EQ(WaitForSingleObject(e1, 0), WAIT_OBJECT_0);
  CloseHandle(e1);
  EXPECT_EQ(WaitForSingleObject(e2, 0), WAIT_OBJECT_0);  // alive while one handle is
  EXPECT_TRUE(FileExists(pf::NamedObjectFile(eventName.c_str())));
  CloseHandle(e2);
  EXPECT_FALSE(FileExists(pf::NamedObjectFile(eventName.c_str())));
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, eventName.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  CloseHandle(first);
}

TEST(NamedObjects, OpenFailsForMissingNamesAndOtherKinds) {
  const std::wstring name = UniqueName(L"kind");
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HANDLE m = CreateMutexW(nullptr, FALSE, name.c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(m);
}

TEST(NamedObjects, NamesAreEscapedIntoOneFileAndCaseMatters) {
  const std::wstring base = UniqueName(L"esc");
  const std::wstring names[] = {
      base + L"Global\\..\\x/y:z \u4E2D\u6587%",
      base + L"/../../etc/passwd",
      base + L"ABC",
      base + L"abc",
      base + std::wstring(300, L'\u884C'),
      base + std::wstring(300, L'\u884C') + L"x",
  };
  std::vector<HANDLE> events;
  for (const auto& name : names) {
    const std::string file = pf::NamedObjectFile(name.c_str());
    SCOPED_TRACE(file);
    ASSERT_EQ(file.rfind("/dev/shm/vz-", 0), 0u);
    EXPECT_EQ(file.find('/', 9), std::string::npos);
    EXPECT_LE(file.size() - 9, 255u);
    HANDLE e = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(GetLastError(), 0u) << "names must not collide";
    EXPECT_TRUE(FileExists(file));
    events.push_back(e);
  }
  for (HANDLE e : events) CloseHandle(e);
  for (const auto& name : names) EXPECT_FALSE(FileExists(pf::NamedObjectFile(name.c_str())));
}

TEST(NamedObjects, UnlinkLeavesOpenHandlesWorkingAndFreesTheName) {
  const std::wstring name = UniqueName(L"unlink");
  HANDLE old = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  EXPECT_TRUE(pf::UnlinkNamedObject(name.c_str()));
  EXPECT_FALSE(pf::UnlinkNamedObject(name.c_str()));
  EXPECT_FALSE(FileExists(pf::NamedObjectFile(name.c_str())));
  SetEvent(old);
  EXPECT_EQ(WaitForSingleObject(old, 0), WAIT_OBJECT_0);

  HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
  CloseHandle(old);  // must not remove the fresh object's name
  EXPECT_TRUE(FileExists(pf::NamedObjectFile(name.c_str())));
  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, name.c_str());
  SetEvent(opened);
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
  CloseHandle(opened);
  CloseHandle(fresh);
  EXPECT_FALSE(FileExists(pf::NamedObjectFile(name.c_str())));
}

TEST(CriticalSection, RecursiveForTheOwnerOnly) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  OnOtherThread([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); });
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  OnOtherThread([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); });
  LeaveCriticalSection(&cs);
  OnOtherThread([&] {
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    LeaveCriticalSection(&cs);
  });
  DeleteCriticalSection(&cs);

  CCriticalSection section;
  EXPECT_TRUE(section.Lock());
  OnOtherThread([&] { EXPECT_FALSE(TryEnterCriticalSection(section)); });
  EXPECT_TRUE(section.Unlock());
  OnOtherThread([&] {
    EXPECT_TRUE(TryEnterCriticalSection(section));
    LeaveCriticalSection(section);
  });
}

}  // namespace
