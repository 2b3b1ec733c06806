// Fills the K-line disk cache ahead of use: a first-in first-out queue of instruments and periods whose
// history is fetched one at a time from the history backend server (type 12).
//
// Thread affinity: UI thread only; no locks.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteKLine.h"

class QuoteDownloadManager {
 public:
  static QuoteDownloadManager* GetInstance();
  static void ReleaseInstance();

  void AddDownloadCodePeriod(const CodePeriod& cp, bool start);
  // Futures markets only.
  void AddDownloadCodePeriodList(const std::vector<CodePeriod>& list);
  void AddDownloadCodePeriodList(const std::vector<MarketCode>& codes, uint8_t period);
  void RequestNextCode();
  bool IsRequesting() const;
  void SetCodePeriodDownloadStatus(const CodePeriod& cp);
  void SetCodeRequestStatus(bool requesting);

  const std::list<CodePeriod>& Queue() const { return queue_; }
  bool WasDownloaded(const CodePeriod& cp) const { return downloaded_.count(cp) != 0; }

 private:
  QuoteDownloadManager() = default;

  std::list<CodePeriod> queue_;
  std::map<CodePeriod, std::pair<int32_t, int32_t>> downloaded_;
  bool requesting_ = false;
  uint64_t requestTick_ = 0;
};
