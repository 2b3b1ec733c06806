// Who asked for a trend line: per request id, the window or element container to tell and the packet type
// to announce once the answer is stored.
//
// Thread affinity: any thread (one mutex); the callers run on the UI thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

class TrendRequestWaiters {
 public:
  static TrendRequestWaiters* GetInstance();

  void Add(int32_t requester, int32_t packetType, int32_t requestId);
  bool Contains(int32_t requestId);
  // Posts 1341 (wParam the packet type) to the waiter of the id and forgets it; nothing without a waiter.
  void NotifyAndRemove(int32_t requestId, long lParam);
  // Tests.
  void ClearForTest();

 private:
  struct Waiter {
    int32_t requester = 0;
    int32_t packetType = 0;
  };
  std::mutex mutex_;
  std::map<int32_t, Waiter> waiters_;
};
