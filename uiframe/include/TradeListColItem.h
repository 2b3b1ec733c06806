// The header record of one list column, shared by value between libraries: Marketcore hands out quote-list
// columns in it and Widgetry's trading-list column tables are made of it. One declaration, so every library
// reads the same layout.
#pragma once

#include <cstdint>

// How two cell texts of a column compare when the list is sorted by it.
enum SORT_TYPE : int32_t {
  SORT_TYPE_TEXT = 0,
  SORT_TYPE_NUMBER = 1,
  SORT_TYPE_UNIT_NUMBER = 2,  // a number that may end in 万, 亿 or 万亿
};

struct TRADE_LIST_COL_ITEM {
  char16_t szColName[24] = {};  // NUL-terminated, at most 23 code units
  int32_t nWidth = 0;           // pixels at 100 %
  int32_t nFormat = 0;          // DT_LEFT 0, DT_CENTER 1, DT_RIGHT 2
  SORT_TYPE eSortType = SORT_TYPE_TEXT;
};
static_assert(sizeof(TRADE_LIST_COL_ITEM) == 60);

// The same column with the id of the row field it shows (the key of a remembered width).
struct TRADE_POSTION_LIST_COL_ITEM {
  int32_t nColID = 0;
  char16_t szColName[24] = {};
  int32_t nWidth = 0;
  int32_t nFormat = 0;
  SORT_TYPE eSortType = SORT_TYPE_TEXT;
};
static_assert(sizeof(TRADE_POSTION_LIST_COL_ITEM) == 64);
