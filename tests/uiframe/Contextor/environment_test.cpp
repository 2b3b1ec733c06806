// The object base, the module protocol of the environment's library, hand-off tickets and named
// contexts, also under concurrent use.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "GlobalContext.h"
#include "Unknown.h"
#include "win/module.h"

namespace {

constexpr wchar_t kEnvironmentId[] = L"{CF5BBBBB-0E5D-4794-9274-3C36986F9A79}";
using GetClassObjectFn = int (*)(IUnknown**, const wchar_t*);

struct Counted : CUnknown {
  explicit Counted(int* destroyed) : destroyed(destroyed) {}
  ~Counted() override { ++*destroyed; }
  int* destroyed;
};

GetClassObjectFn ContextorGetClassObject() {
  HMODULE module = LoadLibraryW(L"libContextor.so");
  return module ? reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "GetClassObject")) : nullptr;
}

CComPtr<CGlobalEnv> NewEnvironment() {
  IUnknown* made = nullptr;
  EXPECT_EQ(ContextorGetClassObject()(&made, kEnvironmentId), 0);
  CComPtr<CGlobalEnv> env(dynamic_cast<CGlobalEnv*>(made));
  made->Release();
  return env;
}

TEST(ObjectBase, CountsQueryInterfaceAndIdentity) {
  int destroyed = 0;
  auto* object = new Counted(&destroyed);
  EXPECT_EQ(object->AddRef(), 1u);
  void* out = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(object->QueryInterface(GUID_NULL, &out), static_cast<HRESULT>(0x80004005));
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(object));
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(object->GetUUID(), nullptr);
  object->SetUUID(L"first");
  object->SetUUID(L"second");
  EXPECT_STREQ(object->GetUUID(), L"second");
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(destroyed, 1);

  CNanoTickCounter counter;
  EXPECT_LT(counter.GetElapsedNanoseconds(), 60ull * 1000000000ull);
}

TEST(ModuleProtocol, EnvironmentIdIsExactAndNothingIsOverwritten) {
  GetClassObjectFn get = ContextorGetClassObject();
  ASSERT_NE(get, nullptr);
  IUnknown* out = nullptr;
  EXPECT_EQ(get(&out, L"{cf5bbbbb-0e5d-4794-9274-3c36986f9a79}"), static_cast<int>(E_FAIL));
  EXPECT_EQ(get(&out, nullptr), static_cast<int>(E_FAIL));
  EXPECT_EQ(get(nullptr, kEnvironmentId), static_cast<int>(E_FAIL));
  EXPECT_EQ(out, nullptr);
  int destroyed = 0;
  CComPtr<IUnknown> held(new Counted(&destroyed));
  IUnknown* occupied = held;
  EXPECT_EQ(get(&occupied, kEnvironmentId), static_cast<int>(E_FAIL));
  EXPECT_EQ(occupied, held.p);
  EXPECT_EQ(destroyed, 0);
}

TEST(Environment, MakingASecondOneReplacesTheFirst) {
  EXPECT_FALSE(CGlobalEnv::GetGlobalEnv());
  int destroyed = 0;
  {
    CComPtr<CGlobalEnv> first = NewEnvironment();
    EXPECT_EQ(CGlobalEnv::GetGlobalEnv().p, first.p);
    first->AccessContext(L"K", L"K", __FILE__, __LINE__, new Counted(&destroyed));
    CComPtr<CGlobalEnv> second = NewEnvironment();
    EXPECT_EQ(CGlobalEnv::GetGlobalEnv().p, second.p);
    EXPECT_EQ(destroyed, 0);  // the host still holds the first
  }
  EXPECT_EQ(destroyed, 1);
  CComPtr<CGlobalEnv> env = CGlobalEnv::GetGlobalEnv();
  ASSERT_TRUE(env);
  // Copies hold their own references and their own identity text.
  env->SetUUID(L"env");
  CComPtr<IUnknown> keyward(new Counted(&destroyed));
  env->m_pKeyward = keyward;
  {
    auto* copy = new CPackager<int>;  // any CUnknown
    copy->AddRef();
    copy->Release();
  }
  env->m_pKeyward.Release();
  EXPECT_EQ(destroyed, 1);
  keyward.Release();
  EXPECT_EQ(destroyed, 2);
}

TEST(Environment, TicketsAreReusedLowestFirst) {
  CComPtr<CGlobalEnv> env = NewEnvironment();
  int destroyed = 0;
  CComPtr<IUnknown> a(new Counted(&destroyed)), b(new Counted(&destroyed)), c(new Counted(&destroyed));
  EXPECT_EQ(env->DepositObject(a), 1);
  EXPECT_EQ(env->DepositObject(b), 2);
  EXPECT_EQ(env->DepositObjectEx(c), 1);  // table 2 counts on its own
  EXPECT_FALSE(env->TakeObject(0));
  EXPECT_FALSE(env->TakeObject(3));
  EXPECT_EQ(env->TakeObject(1).p, a.p);
  EXPECT_FALSE(env->TakeObject(1));
  EXPECT_EQ(env->DepositObject(c), 1);
  EXPECT_EQ(env->DepositObject(a), 3);
  EXPECT_EQ(env->DepositObject(nullptr), 0);
  EXPECT_EQ(env->TakeObjectEx(1).p, c.p);
  a.Release();
  b.Release();
  c.Release();
  EXPECT_EQ(destroyed, 0);  // the tables hold them
  env.Release();
  EXPECT_EQ(destroyed, 0);  // and so does the process-wide environment
  CComPtr<CGlobalEnv> next = NewEnvironment();
  EXPECT_EQ(destroyed, 3);
}

TEST(Environment, ContextsFoldKeysAndReturnThePreviousValue) {
  CComPtr<CGlobalEnv> env = NewEnvironment();
  CComPtr<CPackager<ContextDPIInfo>> one(new CPackager<ContextDPIInfo>), two(new CPackager<ContextDPIInfo>);
  EXPECT_FALSE(env->AccessContext(L"CONTEXT_X", nullptr, nullptr, 0, nullptr));
  EXPECT_FALSE(env->AccessContext(CONTEXT_DPI_INFO, CONTEXT_DPI_INFO, nullptr, 0, nullptr));
  EXPECT_FALSE(env->AccessContext(CONTEXT_DPI_INFO, CONTEXT_DPI_INFO, "writer\xd6\xd0.cpp", 7, one));
  EXPECT_EQ(env->AccessContext(L"context_dpi_info", L"context_dpi_info", nullptr, 0, nullptr).p, one.p);
  EXPECT_EQ(env->AccessContext(CONTEXT_DPI_INFO, CONTEXT_DPI_INFO, "b.cpp", 9, two).p, one.p);
  CComPtr<CPackager<GlobalContextMap>> map = env->LockContextMap();
  // The owner may read while it holds the lock.
  EXPECT_EQ(env->AccessContext(CONTEXT_DPI_INFO, CONTEXT_DPI_INFO, nullptr, 0, nullptr).p, two.p);
  EXPECT_TRUE(env->UnlockContextMap());
  ASSERT_EQ(map->m_data.size(), 1u);
  const _GLOBAL_CONTEXT_INFO& info = map->m_data.begin()->second;
  EXPECT_EQ(map->m_data.begin()->first, L"context_dpi_info.context_dpi_info");
  EXPECT_EQ(info.m_strFile, L"b.cpp");
  EXPECT_EQ(info.m_nLine, 9);
  EXPECT_EQ(info.m_spObject.p, two.p);
  EXPECT_FALSE(info.m_strModule.empty());
  EXPECT_EQ(dynamic_cast<CPackager<int>*>(info.m_spObject.p), nullptr);
}

TEST(Environment, ConcurrentDepositsTakesAndContexts) {
  CComPtr<CGlobalEnv> env = NewEnvironment();
  constexpr int kThreads = 4, kRounds = 500;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::wstring key = L"CONTEXT_T" + std::to_wstring(t);
      for (int i = 0; i < kRounds; ++i) {
        CComPtr<CPackager<int>> value(new CPackager<int>);
        value->m_data = t * kRounds + i;
        const int ticket = (i % 2 ? env->DepositObjectEx(value) : env->DepositObject(value));
        CComPtr<IUnknown> back = i % 2 ? env->TakeObjectEx(ticket) : env->TakeObject(ticket);
        if (back.p != static_cast<IUnknown*>(value.p)) ++wrong;
        env->AccessContext(key.c_str(), key.c_str(), __FILE__, __LINE__, value);
        CComPtr<IUnknown> read = env->AccessContext(key.c_str(), key.c_str(), nullptr, 0, nullptr);
        auto* package = dynamic_cast<CPackager<int>*>(read.p);
        if (!package || package->m_data != t * kRounds + i) ++wrong;
        if (CComPtr<CGlobalEnv> global = CGlobalEnv::GetGlobalEnv(); global.p != env.p) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  CComPtr<CPackager<GlobalContextMap>> map = env->LockContextMap();
  env->UnlockContextMap();
  EXPECT_EQ(map->m_data.size(), static_cast<size_t>(kThreads));
}

TEST(Environment, LaunchTimeRecordWakesWaiters) {
  CComPtr<CGlobalEnv> env = NewEnvironment();
  ContextLaunchTime* launch = FetchContextLaunchTime(env);
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(FetchContextLaunchTime(env), launch);
  EXPECT_EQ(launch->m_nStage.load(), 1);
  std::thread waiter([launch] {
    std::unique_lock<std::mutex> lock(launch->m_mtxDpiReady);
    launch->m_cvDpiReady.wait(lock, [launch] { return launch->m_bDpiReady; });
  });
  {
    std::lock_guard<std::mutex> lock(launch->m_mtxDpiReady);
    launch->m_bDpiReady = true;
  }
  launch->m_cvDpiReady.notify_all();
  waiter.join();
  // Another value type under the key gives no record.
  env->AccessContext(CONTEXT_LAUNCH_TIME, CONTEXT_LAUNCH_TIME, __FILE__, __LINE__, new CPackager<int>);
  EXPECT_EQ(FetchContextLaunchTime(env), nullptr);
}

// An environment whose context map is a plain map behind a recursive lock, with a pause in every
// access, so callers that look and store without one lock across both overlap every time.
class SlowContextEnv : public CGlobalEnv {
 public:
  int InitObject() override { return 0; }
  int InitObjectCTP() override { return 0; }
  int ReleaseObject() override { return 0; }
  int ReleaseObjectCTP() override { return 0; }
  int DepositObject(IUnknown*) override { return 0; }
  CComPtr<IUnknown> TakeObject(int) override { return {}; }
  int DepositObjectEx(IUnknown*) override { return 0; }
  CComPtr<IUnknown> TakeObjectEx(int) override { return {}; }
  BOOL PostMainMessage(UINT, WPARAM, LPARAM) override { return FALSE; }
  CComPtr<IUnknown> AccessContext(const wchar_t* group, const wchar_t*, const char*, int, IUnknown* value) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    CComPtr<IUnknown> replaced;
    std::lock_guard lock(m_);
    CComPtr<IUnknown>& slot = values_[group];
    CComPtr<IUnknown> before = slot;
    if (value) {
      replaced = slot;
      slot = value;
    }
    return before;
  }
  CComPtr<CPackager<GlobalContextMap>> LockContextMap() override {
    m_.lock();
    return CComPtr<CPackager<GlobalContextMap>>(new CPackager<GlobalContextMap>);
  }
  BOOL UnlockContextMap() override {
    m_.unlock();
    return TRUE;
  }

 private:
  std::recursive_mutex m_;
  std::map<std::wstring, CComPtr<IUnknown>> values_;
};

// First callers on several threads at once all get the one record, and it stays alive.
TEST(Environment, LaunchTimeRecordIsMadeOnceUnderRace) {
  constexpr int kThreads = 6;
  CComPtr<SlowContextEnv> env(new SlowContextEnv);
  std::atomic<int> arrived{0};
  ContextLaunchTime* seen[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++arrived;
      while (arrived.load() < kThreads) std::this_thread::yield();
      seen[t] = FetchContextLaunchTime(env);
      if (seen[t]) seen[t]->m_nStage.fetch_add(1);  // a freed record shows here under the sanitizers
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_NE(seen[0], nullptr);
  for (ContextLaunchTime* launch : seen) EXPECT_EQ(launch, seen[0]);
  EXPECT_EQ(seen[0]->m_nStage.load(), 1 + kThreads);
}

}  // namespace
