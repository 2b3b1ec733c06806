// Default column sets of the trading list pages: read-only tables built once when the library loads.
// Any thread may read them after load; nobody writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum SORT_TYPE : int32_t {
  SORT_TYPE_TEXT = 0,
  SORT_TYPE_NUMBER = 1,
  SORT_TYPE_UNIT_NUMBER = 2,
};

struct TRADE_LIST_COL_ITEM {
  char16_t szColName[24];  // NUL-terminated, at most 23 code units
  int32_t nWidth;          // pixels at 100 %
  int32_t nFormat;         // DT_LEFT 0, DT_CENTER 1, DT_RIGHT 2
  SORT_TYPE eSortType;
};
static_assert(sizeof(TRADE_LIST_COL_ITEM) == 60);

struct TRADE_POSTION_LIST_COL_ITEM {
  int32_t nColID;  // the row's data field; the key of remembered widths
  char16_t szColName[24];
  int32_t nWidth;
  int32_t nFormat;
  SORT_TYPE eSortType;
};
static_assert(sizeof(TRADE_POSTION_LIST_COL_ITEM) == 64);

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
