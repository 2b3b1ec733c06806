// The quote column table: every row's id, caption, width and codes against the published table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Marketcore/QuoteColumns.h"

namespace {

std::u16string Caption(const char16_t* field) { return std::u16string(field); }

}  // namespace

TEST(QuoteColumns, RowsCarryTheirIdCaptionWidthAndCodes) {
  struct Case {
    int id;
    const char16_t* caption;
    int width, align, kind;
  };
  const Case cases[] = {
      {0, u"序号", 51, 1, 0},       {1, u"名称", 136, 0, 0},         {2, u"代码", 108, 0, 0},
      {3, u"最新", 85, 2, 1},       {13, u"成交量", 85, 2, 2},       {25, u"隐含波动%", 83, 2, 1},
      {39, u"标的名称", 130, 2, 0}, {47, u"名称", 170, 0, 0},        {48, u"代码", 130, 0, 0},
      {59, u"保证金/手", 110, 2, 2}, {63, u"市盈率(动)", 100, 2, 1}, {64, u"市盈率(动)", 100, 2, 1},
      {65, u"市盈率(TTM)", 110, 2, 1}, {66, u"所属行业", 90, 2, 0},   {83, u"今年涨幅", 70, 2, 1},
      {95, u"ROE", 78, 2, 1},       {97, u"盘后额", 88, 2, 2},       {98, u"代码", 150, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QUOTE_LIST_INFO row = QuoteColumns::GetQuoteListInfo(static_cast<StockItemType>(c.id));
    EXPECT_EQ(row.id, c.id);
    EXPECT_EQ(Caption(row.szColName), c.caption);
    EXPECT_EQ(row.nWidth, c.width);
    EXPECT_EQ(row.nFormat, c.align);
    EXPECT_EQ(row.eSortType, c.kind);
    const TRADE_LIST_COL_ITEM item = QuoteColumns::ToColItem(row);
    EXPECT_EQ(Caption(item.szColName), c.caption);
    EXPECT_EQ(item.nWidth, c.width);
    EXPECT_EQ(item.nFormat, c.align);
    EXPECT_EQ(item.eSortType, c.kind);
  }
}

TEST(QuoteColumns, TheTableIsDenseAndItsCodeCountsMatch) {
  int centred = 0, left = 0, right = 0, text = 0, number = 0, large = 0;
  for (int i = 0; i < QuoteColumns::kColumnCount; ++i) {
    const QUOTE_LIST_INFO& row = QuoteColumns::Table()[i];
    EXPECT_EQ(row.id, i);
    EXPECT_GT(row.nWidth, 0);
    EXPECT_EQ(row.szColName[23], 0);  // terminated inside the field
    (row.nFormat == 1 ? centred : row.nFormat == 0 ? left : right)++;
    (row.eSortType == SORT_TYPE_TEXT ? text : row.eSortType == SORT_TYPE_NUMBER ? number : large)++;
  }
  EXPECT_EQ(centred, 1);
  EXPECT_EQ(left, 6);
  EXPECT_EQ(right, 92);
  EXPECT_EQ(text, 9);
  EXPECT_EQ(large, 18);
  EXPECT_EQ(number, 72);
  EXPECT_EQ(Caption(QuoteColumns::Table()[49].szColName), u"名称");
  EXPECT_EQ(Caption(QuoteColumns::Table()[7].szColName), u"今年涨幅");
  EXPECT_EQ(QuoteColumns::Table()[7].nWidth, 100);
}

TEST(QuoteColumns, AnIdOutsideTheTableGivesAnEmptyRow) {
  for (int id : {-1, 99, 1000}) {
    const QUOTE_LIST_INFO row = QuoteColumns::GetQuoteListInfo(static_cast<StockItemType>(id));
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.szColName[0], 0);
    EXPECT_EQ(row.nWidth, 0);
  }
}
