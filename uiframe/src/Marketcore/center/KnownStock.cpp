#include "Marketcore/KnownStock.h"

#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteDataList.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/dict/DictTypes.h"
#include "center/DataListInternal.h"

StockInfo* FindKnownStock(const MarketCode& code) {
  if (code.code.empty()) return nullptr;
  QuoteCenter* center = QuoteCenter::GetInstance();
  const QuoteDataList* list = center->FindMarketList(code.market);
  if (!list || list->FindStockIndex(code.code) < 0) {
    tagTradeStockName entry;
    if (!datalist::LookupTradeCode(code.code, code.market, entry)) return nullptr;
  }
  // A record made before the dictionary knew the code is filled from it here when it now does.
  StockInfo* s = center->GetStock(code);
  return s && s->dictState == 0 ? s : nullptr;
}
