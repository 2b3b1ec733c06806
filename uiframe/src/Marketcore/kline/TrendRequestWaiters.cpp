#include "Marketcore/TrendRequestWaiters.h"

#include "Marketcore/QuoteCenter.h"

TrendRequestWaiters* TrendRequestWaiters::GetInstance() {
  static TrendRequestWaiters* instance = new TrendRequestWaiters();
  return instance;
}

void TrendRequestWaiters::Add(int32_t requester, int32_t packetType, int32_t requestId) {
  std::lock_guard<std::mutex> g(mutex_);
  waiters_[requestId] = Waiter{requester, packetType};
}

bool TrendRequestWaiters::Contains(int32_t requestId) {
  std::lock_guard<std::mutex> g(mutex_);
  return waiters_.count(requestId) != 0;
}

void TrendRequestWaiters::NotifyAndRemove(int32_t requestId, long lParam) {
  std::lock_guard<std::mutex> g(mutex_);
  const auto it = waiters_.find(requestId);
  if (it == waiters_.end()) return;
  if (QuoteCenter::IsInstanced())
    QuoteCenter::GetInstance()->PostMsgToWndOrContainer(it->second.requester, WM_QUOTE_NOTIFY,
                                                        static_cast<unsigned>(it->second.packetType), lParam);
  waiters_.erase(it);
}

void TrendRequestWaiters::ClearForTest() {
  std::lock_guard<std::mutex> g(mutex_);
  waiters_.clear();
}
