// Cell texts and column headers of the CTP quote lists. Owns no quote data: it reads the quote records of
// the quote center as they stand. UI thread only; the one instance is made on first use.
#pragma once

#include <map>
#include <string>

#include "Marketcore/QuoteColumns.h"
#include "Marketcore/QuoteRecords.h"
#include "TradeListColItem.h"
#include "mfc/cstring.h"

class QuoteItemInfoCTP {
 public:
  static QuoteItemInfoCTP& GetInstance();

  QuoteItemInfoCTP(const QuoteItemInfoCTP&) = default;
  QuoteItemInfoCTP(QuoteItemInfoCTP&&) = default;
  QuoteItemInfoCTP& operator=(const QuoteItemInfoCTP&) = default;
  QuoteItemInfoCTP& operator=(QuoteItemInfoCTP&&) = default;

  // The text of one cell; empty for a null instrument and for columns without a rule. The name columns
  // may write a looked-up name back into the record.
  CString GetItemColumn(StockInfo* instrument, StockItemType type);
  // The header of a column; a type without an entry gets an all-zero one, which stays.
  TRADE_LIST_COL_ITEM GetItemListHeader(StockItemType type);
  // The table row of a type; an all-zero row outside 0-98.
  QUOTE_LIST_INFO GetItemListHeaderInfo(StockItemType type);
  CString GetInstrumentName(std::string instrumentId);
  static CString GetSeasonText(int reportDate);

 private:
  QuoteItemInfoCTP();
  std::map<StockItemType, TRADE_LIST_COL_ITEM> columns_;
};
