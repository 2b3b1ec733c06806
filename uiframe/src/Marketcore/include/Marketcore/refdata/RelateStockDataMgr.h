// Stocks related to each futures kind (market, type), from the common configuration answer's
// "relatedStocks" member, stored as "%s\Data\glgp.json" and restored at first use. Only stocks whose quote
// record is listed and trading when the table is built are kept.
//
// Thread affinity: UI thread (the common configuration's work-end delegate writes, views read); the table
// is also guarded by its mutex. References handed out stay valid until the next accepted answer.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Marketcore/MarketCode.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/RefDataHooks.h"

class REFDATA_API RelateStockDataMgr {
 public:
  static RelateStockDataMgr* GetInstance();
  static void ReleaseInstance();

  bool LoadRelatedStockConfig();
  void ParseRelatedStocks(const rapidjson::Value& member);
  std::string GetRelatedStockMd5() const;
  const std::vector<MarketCode>& GetRelatedStocks(const MarketCode& code) const;
  // The quote records of the related stocks (RefStock stands for the quote center's StockInfo).
  std::vector<RefStock> GetRelatedStocksStockInfoList(const MarketCode& code) const;
  std::map<MarketType, std::vector<MarketCode>> GetRelatedStocks() const;
  void RequestRelatedStock(unsigned long /*requester*/) {}

 private:
  RelateStockDataMgr();
  // Adds the entity's kinds (first element of a kind wins).
  void AddEntity(const rapidjson::Value& entity, std::map<MarketType, std::vector<MarketCode>>& table) const;

  mutable std::mutex mutex_;
  std::string md5_ = "stockMd5";
  std::map<MarketType, std::vector<MarketCode>> table_;
};
