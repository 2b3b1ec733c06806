// The trade code table of the trade cooperation object: the dictionary's tradable contracts by market and
// code, rebuilt whole and swapped in under the table's lock, so readers on any thread see one table.
#include <cstring>
#include <set>

#include "Marketcore/TradeCoperation.h"
#include "Marketcore/refdata/QuoteVarietyData.h"

bool IsKeptSecurityType(int type) {
  static const std::set<int> kept = {1, 2, 3, 5, 6, 7, 9, 10, 13, 23, 34, 80, 81};
  return kept.count(type) != 0;
}

int CTradeCoperationImpl::UpdateStockDict(const std::vector<tagTradeStockName>& list) {
  std::map<uint16_t, std::map<std::string, tagTradeStockName>> table;
  DERURIR::QuoteVarietyData* varieties = DERURIR::QuoteVarietyData::GetInstance();
  for (const tagTradeStockName& entry : list) {
    const std::string code(entry.code, strnlen(entry.code, sizeof entry.code));
    const auto market = static_cast<uint16_t>(entry.market);
    if (market == 47 && (code == "800000" || code == "800001")) continue;
    if (varieties && varieties->IsMarketCodeNeed2Hide(MarketCode(market, code))) continue;
    if ((market == 0 || market == 1) && !IsKeptSecurityType(entry.shortType)) continue;
    table[market].emplace(code, entry);  // a repeated code keeps its first entry
  }
  {
    std::lock_guard<std::mutex> lock(tradeCodeMutex_);
    tradeCodes_.swap(table);
  }
  return static_cast<int>(list.size());  // the old table goes here, outside the lock
}

void CTradeCoperationImpl::ClearAllDict() {
  std::map<uint16_t, std::map<std::string, tagTradeStockName>> old;
  std::lock_guard<std::mutex> lock(tradeCodeMutex_);
  tradeCodes_.swap(old);
}

tagTradeStockName CTradeCoperationImpl::FindStockByCodeAndMarket(const std::string& code, unsigned short market) {
  tagTradeStockName found;
  std::memset(&found, 0, sizeof found);
  std::lock_guard<std::mutex> lock(tradeCodeMutex_);
  auto m = tradeCodes_.find(market);
  if (m == tradeCodes_.end()) return found;
  auto it = m->second.find(code);
  if (it != m->second.end()) found = it->second;
  return found;
}

int CTradeCoperationImpl::GetStockByMarket(std::vector<tagTradeStockName>& out, unsigned short market) {
  std::lock_guard<std::mutex> lock(tradeCodeMutex_);
  auto m = tradeCodes_.find(market);
  if (m == tradeCodes_.end()) return 0;
  out.reserve(out.size() + m->second.size());
  for (const auto& [code, entry] : m->second) out.push_back(entry);
  return static_cast<int>(out.size());
}
