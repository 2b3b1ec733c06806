#include "Marketcore/QuoteDownloadManager.h"

#include <memory>

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/RequestKLineData.h"
#include "win/clock.h"

namespace {

constexpr uint64_t kWaitMs = 10000;

std::unique_ptr<QuoteDownloadManager>& Slot() {
  static std::unique_ptr<QuoteDownloadManager> instance;
  return instance;
}

uint64_t Tick() { return static_cast<uint64_t>(GetTickCount()); }

bool IsDayLike(int period) { return period == 6 || period == 102 || period == 103 || (period >= 7 && period <= 12); }

}  // namespace

QuoteDownloadManager* QuoteDownloadManager::GetInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new QuoteDownloadManager());
  return slot.get();
}

void QuoteDownloadManager::ReleaseInstance() { Slot().reset(); }

void QuoteDownloadManager::AddDownloadCodePeriod(const CodePeriod& cp, bool start) {
  if (!downloaded_.count(cp)) queue_.push_back(cp);
  if (start) RequestNextCode();
}

void QuoteDownloadManager::AddDownloadCodePeriodList(const std::vector<CodePeriod>& list) {
  for (const CodePeriod& cp : list)
    if (IsDerurirMarket(cp.market) && !downloaded_.count(cp)) queue_.push_back(cp);
  RequestNextCode();
}

void QuoteDownloadManager::AddDownloadCodePeriodList(const std::vector<MarketCode>& codes, uint8_t period) {
  for (const MarketCode& c : codes) {
    const CodePeriod cp(c.market, period, c.code);
    if (!downloaded_.count(cp)) queue_.push_back(cp);
  }
  RequestNextCode();
}

void QuoteDownloadManager::RequestNextCode() {
  if (queue_.empty()) return;
  // One request at a time; a request unanswered for 10 seconds (or a wrapped tick count) gives way.
  if (requesting_) {
    const uint64_t now = Tick();
    if (now >= requestTick_ && now - requestTick_ <= kWaitMs) return;
  }
  while (!queue_.empty() && downloaded_.count(queue_.front())) queue_.pop_front();
  if (queue_.empty()) return;
  const CodePeriod& cp = queue_.front();
  const uint32_t end = CRequestKLineData::GetInstance()->GetHisKLineEndTime(cp);
  int count = IsDayLike(cp.period) ? 0 : 5000, kind = 0;
  uint32_t start = 0;
  if (end != 0) {
    count = 6000;
    kind = 1;
    start = end;
  }
  CRequestKLineData::GetInstance()->SendRequest1065(0, cp, count, kind, start, 0, QUOTE_SERVER_HISTORY_BACKEND);
  requestTick_ = Tick();
  requesting_ = true;
}

bool QuoteDownloadManager::IsRequesting() const {
  if (!requesting_) return false;
  const uint64_t now = Tick();
  return now >= requestTick_ && now - requestTick_ <= kWaitMs;
}

void QuoteDownloadManager::SetCodePeriodDownloadStatus(const CodePeriod& cp) {
  if (queue_.empty()) return;
  int date = 0, time = 0;
  if (QuoteCenter::IsInstanced()) QuoteCenter::GetInstance()->GetServerDateTime(date, time);
  downloaded_[cp] = {date, time};
  if (queue_.front() == cp) queue_.pop_front();
}

void QuoteDownloadManager::SetCodeRequestStatus(bool requesting) {
  requesting_ = requesting;
  if (!requesting) requestTick_ = 0;
}
