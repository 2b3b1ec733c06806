// Default column sets of the trading list pages: read-only tables built once when the library loads.
// Any thread may read them after load; nobody writes them.
#pragma once

#include <string>
#include <vector>

#include "TradeListColItem.h"

using TradeListColumns = std::vector<TRADE_LIST_COL_ITEM>;
using TradePositionListColumns = std::vector<TRADE_POSTION_LIST_COL_ITEM>;

const TradeListColumns& G_HEADER_YHZZLS();
const TradeListColumns& G_LIST_HEADER_VZ_CANCEL_ORDER();
const TradeListColumns& G_LIST_HEADER_VZ_CONTRACT_CHOICE();
const TradeListColumns& G_LIST_HEADER_VZ_CXZJCC();
const TradeListColumns& G_LIST_HEADER_VZ_LIMIT_ORDER();
const TradeListColumns& G_LIST_HEADER_VZ_LIMIT_ORDER_FINISH();
const TradeListColumns& G_LIST_HEADER_VZ_STOPLOSS_ORDER();
const TradeListColumns& G_LIST_HEADER_VZ_STOPLOSS_ORDER_TRIGGER();
const TradeListColumns& VZ_G_LIST_CC();
const TradeListColumns& VZ_G_LIST_KCD();
const TradePositionListColumns& G_LIST_HEADER_HANG_ORDER();
const TradePositionListColumns& G_SIMULATE_LIST_HEADER_HANG_ORDER();
const TradePositionListColumns& G_LIST_HEADER_VZ_CLOUD_RECORD();
const TradePositionListColumns& G_LIST_HEADER_VZ_CXDRCJ();
const TradePositionListColumns& G_LIST_HEADER_VZ_CXDRWT();

// Whether cell text a sorts before b ascending under a column's sort kind; false for an unknown kind.
bool SortTypeLess(const std::wstring& a, const std::wstring& b, SORT_TYPE type);
// The column title as a wide string.
std::wstring ColumnTitle(const char16_t (&name)[24]);
