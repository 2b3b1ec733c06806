#include "Marketcore/TradePageManager.h"

#include <algorithm>

CTradePageManager& CTradePageManager::GetInstance() {
  static CTradePageManager manager;
  return manager;
}

void CTradePageManager::AddTradePageResponse(TradePageType kind, ITradePageResponse* page) {
  responses_[kind].push_back(page);
}

void CTradePageManager::RemoveTradePageResponse(TradePageType kind, ITradePageResponse* page) {
  auto it = responses_.find(kind);
  if (it == responses_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), page), list.end());
}

void CTradePageManager::CancelTradePageResponseStatus(TradePageType kind, ITradePageResponse* page) {
  auto it = responses_.find(kind);
  if (it != responses_.end()) {
    const std::vector<ITradePageResponse*> copy = it->second;
    for (ITradePageResponse* p : copy)
      if (p != page) p->CancelStatus();
  }
  if (!page) selections_[kind] = TradePageSelection{MarketCode(0, ""), -1};
}

void CTradePageManager::SetSelectCode(TradePageType kind, int row, const MarketCode& code) {
  selections_[kind] = TradePageSelection{code, row};
}

bool CTradePageManager::OnDbClickKLine(TradePageType kind, const MarketCode& code, int value) {
  auto sel = selections_.find(kind);
  if (sel == selections_.end()) return false;
  const TradePageSelection selection = sel->second;
  if (!(selection.code == code) || selection.row < 0) return false;
  auto it = responses_.find(kind);
  if (it == responses_.end() || it->second.empty()) return false;
  const std::vector<ITradePageResponse*> copy = it->second;
  for (ITradePageResponse* p : copy)
    if (p->OnDbClickKLine(selection, code, value)) return true;
  return false;
}
