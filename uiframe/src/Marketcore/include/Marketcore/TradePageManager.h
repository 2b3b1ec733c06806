// One selection across the open trade list pages of a kind: a page that selects a row makes the others
// drop theirs, and a double click on a K-line chart is offered to the pages whose selection it hits.
//
// Thread affinity: UI thread only (the first GetInstance is safe against concurrent first use).
#pragma once

#include <map>
#include <vector>

#include "Marketcore/MarketCode.h"

#define MARKETCORE_API __attribute__((visibility("default")))

// 0 the pages of real trading, 1 those of simulated trading.
using TradePageType = int;

struct TradePageSelection {
  MarketCode code;
  int32_t row = -1;
};

class ITradePageResponse {
 public:
  virtual ~ITradePageResponse() = default;
  virtual void CancelStatus() = 0;
  virtual bool OnDbClickKLine(const TradePageSelection& selection, const MarketCode& code, int value) = 0;
};

class MARKETCORE_API CTradePageManager {
 public:
  static CTradePageManager& GetInstance();
  CTradePageManager() = default;
  CTradePageManager(const CTradePageManager&) = default;
  CTradePageManager& operator=(const CTradePageManager&) = default;

  void AddTradePageResponse(TradePageType kind, ITradePageResponse* page);
  // A page that is destroyed takes itself out, so it is never called afterwards.
  void RemoveTradePageResponse(TradePageType kind, ITradePageResponse* page);
  void CancelTradePageResponseStatus(TradePageType kind, ITradePageResponse* page);
  void SetSelectCode(TradePageType kind, int row, const MarketCode& code);
  bool OnDbClickKLine(TradePageType kind, const MarketCode& code, int value);

 private:
  std::map<TradePageType, std::vector<ITradePageResponse*>> responses_;
  std::map<TradePageType, TradePageSelection> selections_;
};
