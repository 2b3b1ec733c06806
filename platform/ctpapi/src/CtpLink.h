// One API object's connection: a thread that connects to the registered fronts in turn, reads frames
// and hands them to the owner, and reconnects after a drop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ctpapi/CtpWire.h"

namespace ctpapi {

class Link {
 public:
  struct Handlers {
    std::function<void()> connected;
    std::function<void(int reason)> disconnected;
    std::function<void(ctpwire::Frame&)> frame;
    // Runs last on the thread when Stop was called from the thread itself (the owner frees itself there).
    std::function<void()> exitedAfterOwnStop;
  };
  explicit Link(Handlers h) : handlers_(std::move(h)) {}
  ~Link() { Stop(); }
  // "tcp://host:port"; false for any other form.
  bool AddFront(const char* address);
  void Start();
  // Ends the thread; from the thread itself it only asks it to end.
  void Stop();
  void Join();
  // 0 sent, -1 not connected or the write failed.
  int Send(const std::vector<uint8_t>& bytes);
  bool OnOwnThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  // Time between tries when no front answers, and after a drop.
  static int RetryMilliseconds();

 private:
  void Run();
  bool WaitOrStop(int ms);

  Handlers handlers_;
  std::vector<std::pair<std::string, uint16_t>> fronts_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::atomic<bool> stoppedFromOwnThread_{false};
  std::atomic<bool> stopping_{false};  // no callback starts once set
  std::mutex sendMutex_;
  int socket_ = -1;  // guarded by sendMutex_
};

}  // namespace ctpapi
