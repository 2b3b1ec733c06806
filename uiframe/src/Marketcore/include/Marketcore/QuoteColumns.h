// The fixed table of every column a quote list can show: caption, default width at 100 % scaling and
// alignment and value-kind codes, one row per StockItemType (which is the row number). Filled when the
// library loads; read-only afterwards, by any thread.
#pragma once

#include <cstdint>

#include "TradeListColItem.h"

enum StockItemType : int32_t {};

// One row: the column id followed by the fields of its header record.
struct QUOTE_LIST_INFO {
  StockItemType id{};
  char16_t szColName[24] = {};
  int32_t nWidth = 0;
  int32_t nFormat = 0;  // 0 left, 1 centred, 2 right
  SORT_TYPE eSortType = SORT_TYPE_TEXT;  // number columns of large quantities sort by unit
};
static_assert(sizeof(QUOTE_LIST_INFO) == 64);

namespace QuoteColumns {

constexpr int kColumnCount = 99;
// The row of a column id; an empty row (id as given, no caption, zeros) outside 0-98.
QUOTE_LIST_INFO GetQuoteListInfo(StockItemType id);
// The row without its id.
TRADE_LIST_COL_ITEM ToColItem(const QUOTE_LIST_INFO& row);
const QUOTE_LIST_INFO* Table();

}  // namespace QuoteColumns
