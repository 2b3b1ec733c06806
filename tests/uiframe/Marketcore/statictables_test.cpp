#include <gtest/gtest.h>

#include "Marketcore/StaticTables.h"

namespace {

using namespace MarketTables;

TEST(StaticTables, ExchangeLookupsBothCopies) {
  for (const ExchangePair* pairs : {kDerurirExchanges, kSimTradeExchanges}) {
    EXPECT_EQ(ExchangeNameOf(pairs, kExchangePairCount, L"INE"), L"上期能源");
    EXPECT_EQ(ExchangeCodeOf(pairs, kExchangePairCount, L"广期所"), L"GFEX");
    EXPECT_EQ(ExchangeCodeOf(pairs, kExchangePairCount, L"NYMEX"), L"");
    EXPECT_EQ(ExchangeNameOf(pairs, kExchangePairCount, L""), L"");
    EXPECT_EQ(ExchangeNameOf(pairs, kExchangePairCount, L"CFFEX"), L"中金所");
  }
}

TEST(StaticTables, PeriodsAndOrders) {
  const auto& captions = PeriodCaptions();
  EXPECT_EQ(captions.size(), 21u);
  EXPECT_EQ(captions.count(504), 0u);
  EXPECT_EQ(captions.at(506), L"30秒");
  EXPECT_EQ(captions.at(12), L"年K");
  EXPECT_EQ(DefaultPeriodOrder().size(), 20u);
  const auto& shortOrder = DefaultPeriodOrderWithoutSeconds();
  ASSERT_EQ(shortOrder.size(), 15u);
  EXPECT_EQ(shortOrder.front(), 7);
  for (int p : shortOrder) EXPECT_TRUE(p != 600 && p <= 500) << p;
  for (int p : DefaultPeriodOrder()) EXPECT_TRUE(captions.count(p) && p != 0) << p;
  EXPECT_EQ(InstrumentKLinePeriods().size(), 15u);
}

TEST(StaticTables, PlatesRiskLevelsAndFilter) {
  struct Case {
    int market, kind, plate;
  } cases[] = {{159, 0, 2}, {3, 0, 2}, {0, 5, 7}, {0, 1, 8}, {1, 1, 7}, {1, 5, 8}, {2, 1, 8},
               {246, 0, 3}, {123, 0, 4}, {133, 0, 5}, {226, 0, 6}, {100, 0, 7}};
  for (const Case& c : cases) EXPECT_EQ(PlateIdOfMarket(c.market, c.kind), c.plate) << c.market << "/" << c.kind;
  EXPECT_EQ(RiskLevelCodes().size(), 24u);
  EXPECT_EQ(RiskLevelPlace("N1-O"), 1);
  EXPECT_EQ(RiskLevelPlace("L1-O-MS"), 8);
  EXPECT_EQ(RiskLevelPlace("F3"), 24);
  EXPECT_EQ(RiskLevelPlace("Z9"), 0);
  EXPECT_EQ(DefaultWatchListFilter(), std::vector<int32_t>(5, 1));
  EXPECT_STREQ(kShortTagOptionTradeTime, "optionTradeTime");
}

}  // namespace
