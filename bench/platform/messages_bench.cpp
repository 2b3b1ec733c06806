// Messages per second from one thread to another: the layer's PostMessage +
// GetMessage/DispatchMessage against a plain mutex-and-condition-variable queue.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <thread>

#include "win/message.h"
#include "win/window.h"

namespace {

constexpr int kBatch = 10000;

// Counts handled messages; the producer waits until a batch is through.
class Completion {
 public:
  void One() {
    if (++handled_ % kBatch == 0) {
      std::lock_guard lock(m_);
      cv_.notify_all();
    }
  }
  void WaitFor(long total) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return handled_.load() >= total; });
  }

 private:
  std::atomic<long> handled_{0};
  std::mutex m_;
  std::condition_variable cv_;
};

class Counter : public CMessageTarget {
 public:
  explicit Counter(Completion& c) : c_(c) {}
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_APP) {
      c_.One();
      return 0;
    }
    return DefWindowProc(m_hWnd, msg, wp, lp);
  }

 private:
  Completion& c_;
};

void BM_LayerPostDispatch(benchmark::State& state) {
  Completion done;
  HWND window = nullptr;
  DWORD consumerId = 0;
  std::latch ready(1);
  std::thread consumer([&] {
    Counter counter(done);
    window = pf::CreateTargetWindow(&counter);
    consumerId = GetCurrentThreadId();
    ready.count_down();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
    DestroyWindow(window);
  });
  ready.wait();
  long total = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) PostMessage(window, WM_APP, i, 0);
    total += kBatch;
    done.WaitFor(total);
  }
  PostThreadMessage(consumerId, WM_QUIT, 0, 0);
  consumer.join();
  state.SetItemsProcessed(total);
}
BENCHMARK(BM_LayerPostDispatch)->UseRealTime();

// The same traffic through the simplest queue that could carry it.
class PlainQueue {
 public:
  void Push(const MSG& m) {
    {
      std::lock_guard lock(m_);
      q_.push_back(m);
    }
    cv_.notify_one();
  }
  MSG Pop() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return !q_.empty(); });
    MSG m = q_.front();
    q_.pop_front();
    return m;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<MSG> q_;
};

void BM_PlainMutexQueue(benchmark::State& state) {
  Completion done;
  PlainQueue queue;
  std::thread consumer([&] {
    Counter counter(done);
    CMessageTarget& target = counter;
    for (;;) {
      const MSG m = queue.Pop();
      if (m.message == WM_QUIT) break;
      target.WindowProc(m.message, m.wParam, m.lParam);
    }
  });
  long total = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) queue.Push(MSG{nullptr, WM_APP, static_cast<WPARAM>(i), 0, 0, {0, 0}});
    total += kBatch;
    done.WaitFor(total);
  }
  queue.Push(MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}});
  consumer.join();
  state.SetItemsProcessed(total);
}
BENCHMARK(BM_PlainMutexQueue)->UseRealTime();

}  // namespace
