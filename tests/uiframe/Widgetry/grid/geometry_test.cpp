// Hit-test geometry of the chart tools and the trade-list column tables.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GridGeometry.h"
#include "Marketcore/QuoteColumns.h"
#include "TradeListColumns.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(GridGeometry, SegmentDistances) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    GeoPoint3D q;
    double want;
  } cases[] = {
      {"perpendicular", 0, 0, 10, 0, {5, 5, 0}, 5},
      {"past the end", 0, 0, 10, 0, {15, 3, 0}, std::hypot(5.0, 3.0)},
      {"before the start", 0, 0, 10, 0, {-4, 3, 0}, 5},
      {"on an end, degenerate", 2, 2, 2, 2, {2.00005, 2, 0}, 0.00005},
      {"away from a degenerate segment", 2, 2, 2, 2, {5, 5, 0}, 1e10},
      {"diagonal", 0, 0, 10, 10, {0, 10, 0}, std::sqrt(50.0)},
  };
  for (const Case& c : cases) {
    GeoLineSegment s;
    s.Set(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(s.DistanceToPoint(c.q), c.want, 1e-6) << c.name;
  }
  GeoLineSegment s;
  s.Set(3, -1, -2, 4);
  EXPECT_EQ(s.boxMin.x, -2);
  EXPECT_EQ(s.boxMin.y, -1);
  EXPECT_EQ(s.boxMax.x, 3);
  EXPECT_EQ(s.boxMax.y, 4);
}

TEST(GridGeometry, AnglesAndInvalidPoints) {
  struct Case {
    GeoPoint3D v;
    double want;
  } cases[] = {{{1, 0, 0}, 0}, {{0, 1, 0}, kPi / 2}, {{-1, 0, 0}, kPi}, {{0, -1, 0}, 3 * kPi / 2}, {{0, 0, 0}, 0}};
  for (const Case& c : cases) EXPECT_NEAR(c.v.PlaneAngle(), c.want, 1e-12);
  GeoPoint3D invalid;
  EXPECT_EQ(invalid.Length(), 0);
  EXPECT_EQ(invalid.DistanceTo(GeoPoint3D(1, 1, 0)), 1e10);
  invalid.Zero();
  EXPECT_EQ(invalid.valid, 1);
}

TEST(GridGeometry, ArcBoxes) {
  struct Case {
    double start, end;
    double minX, minY, maxX, maxY;
  } cases[] = {
      {0, kPi, -1, 0, 1, 1},
      {kPi, 2 * kPi, -1, -1, 1, 0},
      {0, 0.0005, -1, -1, 1, 1},          // a full circle
      {3 * kPi / 2, kPi / 2, 0, -1, 1, 1},  // reversed: passes angle 0
  };
  for (const Case& c : cases) {
    GeoArc arc;
    arc.Set(GeoPoint3D(0, 0, 0), 1, c.start, c.end);
    EXPECT_NEAR(arc.boxMin.x, c.minX, 1e-9) << c.start << ".." << c.end;
    EXPECT_NEAR(arc.boxMin.y, c.minY, 1e-9) << c.start << ".." << c.end;
    EXPECT_NEAR(arc.boxMax.x, c.maxX, 1e-9) << c.start << ".." << c.end;
    EXPECT_NEAR(arc.boxMax.y, c.maxY, 1e-9) << c.start << ".." << c.end;
  }
}

TEST(TradeListColumns, TablesHoldTheirRows) {
  EXPECT_EQ(G_HEADER_YHZZLS().size(), 5u);
  EXPECT_EQ(G_LIST_HEADER_VZ_CANCEL_ORDER().size(), 9u);
  EXPECT_EQ(G_LIST_HEADER_VZ_CONTRACT_CHOICE().size(), 13u);
  EXPECT_EQ(G_LIST_HEADER_VZ_CXZJCC().size(), 17u);
  EXPECT_EQ(G_LIST_HEADER_VZ_LIMIT_ORDER().size(), 13u);
  EXPECT_EQ(G_LIST_HEADER_VZ_LIMIT_ORDER_FINISH().size(), 12u);
  EXPECT_EQ(G_LIST_HEADER_VZ_STOPLOSS_ORDER().size(), 10u);
  EXPECT_EQ(G_LIST_HEADER_VZ_STOPLOSS_ORDER_TRIGGER().size(), 9u);
  EXPECT_EQ(VZ_G_LIST_CC().size(), 15u);
  EXPECT_EQ(VZ_G_LIST_KCD().size(), 10u);
  EXPECT_EQ(G_LIST_HEADER_HANG_ORDER().size(), 7u);
  EXPECT_EQ(G_LIST_HEADER_VZ_CLOUD_RECORD().size(), 5u);
  EXPECT_EQ(G_LIST_HEADER_VZ_CXDRCJ().size(), 8u);
  EXPECT_EQ(G_LIST_HEADER_VZ_CXDRWT().size(), 13u);

  const auto& cancel = G_LIST_HEADER_VZ_CANCEL_ORDER()[8];
  EXPECT_EQ(ColumnTitle(cancel.szColName), L"");
  EXPECT_EQ(cancel.nWidth, 80);
  const auto& status = G_HEADER_YHZZLS()[4];
  EXPECT_EQ(ColumnTitle(status.szColName), L"状态");
  EXPECT_EQ(status.nFormat, 2);
  EXPECT_EQ(status.eSortType, SORT_TYPE_NUMBER);

  const auto& hang = G_LIST_HEADER_HANG_ORDER();
  const auto& simulated = G_SIMULATE_LIST_HEADER_HANG_ORDER();
  ASSERT_EQ(hang.size(), simulated.size());
  for (size_t i = 0; i < hang.size(); ++i) {
    EXPECT_EQ(hang[i].nColID, simulated[i].nColID);
    EXPECT_EQ(ColumnTitle(hang[i].szColName), ColumnTitle(simulated[i].szColName));
  }
  // Ids are not positions.
  const auto& cloud = G_LIST_HEADER_VZ_CLOUD_RECORD();
  const auto it = std::find_if(cloud.begin(), cloud.end(), [](const auto& c) { return c.nColID == 2; });
  ASSERT_NE(it, cloud.end());
  EXPECT_EQ(it - cloud.begin(), 2);
  EXPECT_EQ(ColumnTitle(it->szColName), L"开平");
}

TEST(TradeListColumns, SortTypeTable) {
  struct Case {
    const wchar_t *a, *b;
    SORT_TYPE type;
    bool less;
  } cases[] = {
      {L"999", L"1,200", SORT_TYPE_NUMBER, true},
      {L"1,200", L"999", SORT_TYPE_NUMBER, false},
      {L"abc", L"5", SORT_TYPE_NUMBER, true},  // no number reads as 0
      {L"-1", L"abc", SORT_TYPE_NUMBER, true},
      {L"9999万", L"1.5亿", SORT_TYPE_UNIT_NUMBER, true},
      {L"1.5亿", L"1万亿", SORT_TYPE_UNIT_NUMBER, true},
      {L"1万亿", L"9999万", SORT_TYPE_UNIT_NUMBER, false},
      {L"12", L"1万", SORT_TYPE_UNIT_NUMBER, true},
      {L"apple", L"Banana", SORT_TYPE_TEXT, true},
      {L"B", L"a", SORT_TYPE_TEXT, false},
      {L"a", L"A", SORT_TYPE_TEXT, false},
      {L"1", L"2", static_cast<SORT_TYPE>(7), false},
      {L"2", L"1", static_cast<SORT_TYPE>(7), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SortTypeLess(c.a, c.b, c.type), c.less) << &c - cases;
}

// A quote column's header record comes from the market library in the record the trade lists use: its
// title and its value kind work with the list helpers as they stand.
TEST(TradeListColumns, QuoteColumnRecordsSortAndTitleLikeTradeColumns) {
  const TradeListColumns headers = {QuoteColumns::ToColItem(QuoteColumns::GetQuoteListInfo(StockItemType{13})),
                                    QuoteColumns::ToColItem(QuoteColumns::GetQuoteListInfo(StockItemType{3})),
                                    QuoteColumns::ToColItem(QuoteColumns::GetQuoteListInfo(StockItemType{1}))};
  EXPECT_EQ(ColumnTitle(headers[0].szColName), L"成交量");
  EXPECT_TRUE(SortTypeLess(L"9999万", L"1.5亿", headers[0].eSortType));  // volumes read their unit
  EXPECT_EQ(ColumnTitle(headers[1].szColName), L"最新");
  EXPECT_TRUE(SortTypeLess(L"999", L"1,200", headers[1].eSortType));
  EXPECT_EQ(headers[1].nFormat, 2);
  EXPECT_EQ(ColumnTitle(headers[2].szColName), L"名称");
  EXPECT_TRUE(SortTypeLess(L"apple", L"Banana", headers[2].eSortType));
  EXPECT_EQ(headers[2].nFormat, 0);
}

}  // namespace
