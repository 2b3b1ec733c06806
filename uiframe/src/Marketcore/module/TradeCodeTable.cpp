// The trade code table of the trade cooperation object: the dictionary's tradable contracts by market and
// code, rebuilt whole and swapped in under the table's lock, so readers on any thread see one table.
#include <cstring>
#include <iterator>
#include <memory>
#include <set>

#include "Marketcore/HqModule.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/dict/StockDictCenter.h"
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

int CTradeCoperationImpl::GetStockListByMarketType(std::vector<MarketCode>& out, const MarketType& type) {
  std::lock_guard<std::mutex> lock(tradeCodeMutex_);
  auto m = tradeCodes_.find(type.market);
  if (m == tradeCodes_.end()) return 0;
  for (const auto& [code, entry] : m->second)
    if (entry.bigType == type.type) out.emplace_back(type.market, code);
  return static_cast<int>(out.size());
}

int CTradeCoperationImpl::GetStockListByMarketType(std::vector<MarketCode>& out, const MarketCode& contract) {
  const StockInfo* s = QuoteCenter::GetInstance()->GetStock(contract);
  if (!s) return 0;
  return GetStockListByMarketType(out, MarketType(contract.market, s->variety));
}

MarketCode CTradeCoperationImpl::GetNearStockByMarket(const MarketCode& contract, uint8_t market, bool towardsLower) {
  std::lock_guard<std::mutex> lock(tradeCodeMutex_);
  auto m = tradeCodes_.find(market);
  if (m == tradeCodes_.end() || m->second.size() < 2) return contract;
  auto at = m->second.find(contract.code);
  if (at == m->second.end()) return contract;
  const auto chosen = [&](const tagTradeStockName& e) {
    const std::string code(e.code, strnlen(e.code, sizeof e.code));
    return code.empty() ? contract : MarketCode(static_cast<uint8_t>(e.market), code);
  };
  if (!towardsLower) {
    for (auto it = std::next(at); it != m->second.end(); ++it)
      if (it->second.status == 1) return chosen(it->second);
  } else {
    // The market's first entry is never chosen.
    for (auto it = at; it != m->second.begin() && std::prev(it) != m->second.begin();) {
      --it;
      if (it->second.status == 1) return chosen(it->second);
    }
  }
  return contract;
}

void CTradeCoperationImpl::SwitchToDict(bool useNew) {
  StockDictCenter* center = StockDictCenter::GetInstance();
  ClearAllDict();
  std::unique_ptr<std::vector<tagTradeStockName>> list;
  if (useNew) {
    if (center) {
      center->LoadDictFromFileNew();
      center->UpdateQuoteListInfo();
      list.reset(center->Convert2OldStockDict());
    }
    TradeLogF(L"StockDict-- NewStick updateNum: %u", list ? static_cast<unsigned>(list->size()) : 0u);
  } else {
    if (HqModule::IsInstanced()) HqModule::GetInstance()->StopConnectServer(10);
    // The old dictionary module is not part of this system: the unified dictionary stays the source.
    NoteMissingNeighbour("old code dictionary module (StockDictModule::LoadAndRequestDict)");
    if (center) list.reset(center->Convert2OldStockDict());
    TradeLogF(L"StockDict-- OldStick updateNum: %u", list ? static_cast<unsigned>(list->size()) : 0u);
  }
  if (list) UpdateStockDict(*list);
  QuoteCenter::GetInstance()->ResetStockInfo2ReloadStockDict();
  if (HqModule::IsInstanced()) HqModule::GetInstance()->StartQuoteConnect(true);
}

void CTradeCoperationImpl::ReloadStockDict() {
  StockDictCenter::GetInstance();
  QuoteCenter::GetInstance()->RequestStockDict(1);
}
