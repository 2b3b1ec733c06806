// The registry of chart windows' K-line and minute-line requests: one history request and one push
// subscription per instrument and period however many windows show it, request ids from pools, notices
// to every registrant as data arrives, the cancel when the last one leaves, and the refresh (1381) after
// a reconnection or a trading-day change.
//
// Thread affinity: UI thread only; no locks.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/QuoteKLine.h"
#include "Marketcore/QuoteLink.h"

constexpr unsigned WM_KLINE_REFRESH = 1381;

class QuoteCenterKline {
 public:
  static QuoteCenterKline* GetInstance();
  static void ReleaseInstance();
  virtual ~QuoteCenterKline() = default;

  void RequestKlineData(long registrant, const CodePeriod& cp, unsigned count);
  void OnQuoteReceived(const CodePeriod& cp, int wParam, long lParam);
  void OnD2DWindowHide(long registrant) { CancelRequest(registrant); }
  void ClearCodePeriodData(const CodePeriod& cp) { registrants_.erase(cp); }
  void RefreshKlineData();
  void RefreshKlineData(QUOTE_TRANS_SERVER_TYPE serverType, bool deleteCache);
  void CancelAndReRequest(QUOTE_TRANS_SERVER_TYPE serverType, bool deleteCache) {
    RefreshKlineData(serverType, deleteCache);
  }
  void PostMsgToKlineWnd(int message, unsigned wParam, long lParam);
  void RequestMlineDataNoPush(long window, const MarketCode& code);
  int GetMLineDayHistoryNum() const { return 4; }

  // Tests.
  const std::map<CodePeriod, std::list<long>>& Registrants() const { return registrants_; }
  int32_t RequestIdOf(const CodePeriod& cp) const {
    const auto it = ids_.find(cp);
    return it == ids_.end() ? 0 : it->second;
  }
  static void SetIdCounterForTest(int32_t value);

 private:
  QuoteCenterKline() = default;
  static int32_t GenUniqueID();
  std::map<int32_t, int32_t>& PoolOf(const CodePeriod& cp);
  int32_t GetUnusedUniqueID(const CodePeriod& cp);
  static int32_t GetUnusedUniqueID(std::map<int32_t, int32_t>& pool);
  void FreeUniqueID(int32_t id);
  bool IsUniqueIDInUsing(int32_t id) const;
  void CancelRequest(long registrant);
  void CheckUnRegister();
  void UnRegisterRequest(const CodePeriod& cp);
  void RequestQuoteKLine(int32_t id, const std::vector<CodePeriod>& list, unsigned count);
  void RequestQuoteMt(int32_t id, const CodePeriod& cp, int mode);
  void Refresh(bool (*select)(uint16_t market, int serverType), int serverType, bool deleteCache);

  std::map<CodePeriod, std::list<long>> registrants_;
  std::map<CodePeriod, int32_t> ids_;
  // Minute-line pools (domestic, futures server, other), then the K-line pools in the same order.
  std::map<int32_t, int32_t> pools_[6];
};
