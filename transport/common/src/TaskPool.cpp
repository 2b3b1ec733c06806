#include "transport/TaskPool.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Reactor {
 public:
  ~Reactor() { Stop(); }

  void Acquire() {
    std::lock_guard life(lifeMutex_);
    if (users_++ > 0) return;
    {
      std::lock_guard lock(m_);
      stop_ = false;
    }
    if (wakeFd_ < 0) wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { Loop(); });
  }

  void Release() {
    std::lock_guard life(lifeMutex_);
    if (users_ == 0 || --users_ > 0) return;
    StopLocked();
  }

  void Add(IPollable* p) {
    std::lock_guard lock(m_);
    items_.push_back(p);
    WakeLocked();
  }

  void Remove(IPollable* p) {
    std::unique_lock lock(m_);
    items_.erase(std::remove(items_.begin(), items_.end(), p), items_.end());
    cv_.wait(lock, [&] { return dispatching_ != p; });
    WakeLocked();
  }

  void Wake() {
    if (wakeFd_ >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
    }
  }

 private:
  void WakeLocked() { Wake(); }

  void Stop() {
    std::lock_guard life(lifeMutex_);
    StopLocked();
    if (wakeFd_ >= 0) {
      close(wakeFd_);
      wakeFd_ = -1;
    }
  }

  void StopLocked() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    Wake();
    thread_.join();
  }

  struct Entry {
    IPollable* item;
    uint64_t generation;
  };

  void Loop() {
    std::vector<pollfd> fds;
    std::vector<Entry> entries;
    for (;;) {
      fds.clear();
      entries.clear();
      bool idleTicks = false;
      {
        std::lock_guard lock(m_);
        if (stop_) break;
        fds.push_back({wakeFd_, POLLIN, 0});
        for (IPollable* p : items_) {
          short events = 0;
          uint64_t gen = 0;
          bool wantsIdle = false;
          const int fd = p->PollSpec(&events, &gen, &wantsIdle);
          idleTicks |= wantsIdle;
          if (fd < 0 || (events == 0 && !wantsIdle)) continue;
          fds.push_back({fd, events, 0});
          entries.push_back({p, gen});
        }
      }
      const int n = poll(fds.data(), fds.size(), idleTicks ? 50 : -1);
      if (n < 0) continue;
      if (fds[0].revents & POLLIN) {
        uint64_t v;
        [[maybe_unused]] ssize_t r = read(wakeFd_, &v, sizeof v);
      }
      for (size_t i = 0; i < entries.size(); ++i) {
        const short rev = fds[i + 1].revents;
        if ((rev & POLLNVAL) || (rev == 0 && !idleTicks)) continue;
        {
          std::lock_guard lock(m_);
          if (std::find(items_.begin(), items_.end(), entries[i].item) == items_.end()) continue;
          dispatching_ = entries[i].item;
        }
        entries[i].item->Dispatch(rev, entries[i].generation);
        {
          std::lock_guard lock(m_);
          dispatching_ = nullptr;
        }
        cv_.notify_all();
      }
    }
  }

  std::mutex lifeMutex_;
  int users_ = 0;
  std::thread thread_;
  int wakeFd_ = -1;

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<IPollable*> items_;
  IPollable* dispatching_ = nullptr;
  bool stop_ = false;
};

Reactor& TheReactor() {
  static Reactor reactor;
  return reactor;
}

}  // namespace

void AcquireTaskPool() { TheReactor().Acquire(); }
void ReleaseTaskPool() { TheReactor().Release(); }
void ReactorAdd(IPollable* p) { TheReactor().Add(p); }
void ReactorRemove(IPollable* p) { TheReactor().Remove(p); }
void ReactorWake() { TheReactor().Wake(); }
