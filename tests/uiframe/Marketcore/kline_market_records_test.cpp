#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "win/codepage.h"

namespace {

// Quote records held by the test and handed to the rules through their neighbour hook.
class MarketRecordsTest : public ::testing::Test {
 protected:
  MarketRecordsTest() {
    GetMarketRecordNeighbours() = MarketRecordNeighbours();
    GetMarketRecordNeighbours().quoteRecord = [this](const MarketCode& c) -> const StockInfo* {
      const auto it = records_.find(c);
      return it == records_.end() ? nullptr : it->second.get();
    };
    GetMarketRecordNeighbours().optionExtension = [this](const MarketCode& c, OptionQuoteExtension& out) {
      const auto it = options_.find(c);
      if (it == options_.end()) return false;
      out = it->second;
      return true;
    };
    GetMarketRecordNeighbours().contractOptionType = [this](const MarketCode& c, char& type) {
      const auto it = optionTypes_.find(c);
      if (it == optionTypes_.end()) return false;
      type = it->second;
      return true;
    };
  }
  ~MarketRecordsTest() override {
    GetMarketRecordNeighbours() = MarketRecordNeighbours();
    GetQuoteCenterNeighbours().pricePercentMode = nullptr;
  }

  StockInfo& Add(uint16_t market, const std::string& code, int16_t kind, const std::wstring& name = L"") {
    auto s = std::make_unique<StockInfo>();
    s->market = market;
    std::strncpy(s->code, code.c_str(), sizeof s->code - 1);
    s->kind = kind;
    const std::string narrow = win::WideToMultiByte(name, 936);
    std::strncpy(s->name, narrow.c_str(), sizeof s->name - 1);
    StockInfo& ref = *s;
    records_[MarketCode(market, code)] = std::move(s);
    return ref;
  }

  std::map<MarketCode, std::unique_ptr<StockInfo>> records_;
  std::map<MarketCode, OptionQuoteExtension> options_;
  std::map<MarketCode, char> optionTypes_;
};

TEST_F(MarketRecordsTest, ClassificationBySecurityTypeAndName) {
  Add(1, "688001", 23);
  Add(1, "600000", 2);
  Add(0, "899050", 34);
  Add(8, "IF2403", 0x0100 | 168);  // only the low byte counts
  Add(8, "T2406", 169);
  Add(0, "159915", 10);
  Add(1, "510300", 9);
  Add(1, "510301", 10);
  Add(47, "430047", 1);
  Add(220, "IF2406", 1, L"沪深300指数2406");
  Add(220, "IFM0", 1, L"沪深主连续");
  Add(220, "IF2409", 1, L"沪深300股指2409");
  struct Case {
    const char* what;
    bool actual;
    bool expected;
  };
  const Case cases[] = {
      {"688001 science board", IsKeChuangBan(1, MarketCode(1, "688001")), true},
      {"600000 main board", IsKeChuangBan(1, MarketCode(1, "600000")), false},
      {"science board asked as market 0", IsKeChuangBan(0, MarketCode(1, "688001")), false},
      {"no record", IsKeChuangBan(1, MarketCode(1, "688999")), false},
      {"Beijing index", IsBeijingMarketIndex(0, MarketCode(0, "899050")), true},
      {"index futures by low byte", IsGZVZ(8, MarketCode(8, "IF2403")), true},
      {"bond futures are not index futures", IsGZVZ(8, MarketCode(8, "T2406")), false},
      {"bond futures", IsTBVZ(8, MarketCode(8, "T2406")), true},
      {"empty code", IsTBVZ(8, MarketCode(8, "")), false},
      {"stock and funds, market 0", IsStockAndFundsVariety(MarketCode(0, "159915")), true},
      {"stock and funds, market 47", IsStockAndFundsVariety(MarketCode(47, "430047")), true},
      {"stock and funds, futures", IsStockAndFundsVariety(MarketCode(8, "T2406")), false},
      {"stock and funds, null record", IsStockAndFundsVariety(static_cast<const StockInfo*>(nullptr)), false},
      {"fund, market 0 type 10", IsStockFundsVariety(MarketCode(0, "159915")), true},
      {"fund, market 1 type 9", IsStockFundsVariety(MarketCode(1, "510300")), true},
      {"fund, market 1 type 10", IsStockFundsVariety(MarketCode(1, "510301")), false},
      {"trade, index series", IsTradeVariety(MarketCode(220, "IF2406")), false},
      {"trade, continuous series", IsTradeVariety(MarketCode(220, "IFM0")), false},
      {"trade, contract", IsTradeVariety(MarketCode(220, "IF2409")), true},
      {"trade, no record keeps it", IsTradeVariety(MarketCode(220, "IF2412")), true},
      {"trade, other futures market", IsTradeVariety(MarketCode(113, "rb2405")), true},
      {"trade, stock market", IsTradeVariety(MarketCode(1, "600000")), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(MarketRecordsTest, CodeDataDisplayOfDomesticFutures) {
  Add(113, "au2406", 5);
  Add(113, "rb2405", 1);
  Add(142, "sc2406", 1);
  Add(220, "IF2406", 7);
  Add(220, "IF2409", 4);
  EXPECT_TRUE(IsSupportCodeDataDisplay(MarketCode(113, "au2406")));
  EXPECT_FALSE(IsSupportCodeDataDisplay(MarketCode(113, "rb2405")));
  EXPECT_TRUE(IsSupportCodeDataDisplay(MarketCode(142, "sc2406")));
  EXPECT_TRUE(IsSupportCodeDataDisplay(MarketCode(220, "IF2406")));
  EXPECT_FALSE(IsSupportCodeDataDisplay(MarketCode(220, "IF2409")));
  EXPECT_FALSE(IsSupportCodeDataDisplay(MarketCode(114, "m2405")));  // no record
}

TEST_F(MarketRecordsTest, BasePriceFollowsTheModeAndSkipsMissingPrices) {
  StockInfo& s = Add(113, "rb2405", 1);
  s.snapshot = std::make_unique<StockSnapshot>();
  int mode = 0;
  GetQuoteCenterNeighbours().pricePercentMode = [&mode] { return mode; };
  struct Case {
    int mode;
    double preSettlement, preClose, open;
    double expected;
  };
  const Case cases[] = {
      {0, 3500, 3490, 3480, 3500}, {0, 0, 3490, 3480, 3490}, {0, 0, 0, 3480, 3480},
      {1, 3500, 3490, 3480, 3490}, {1, 3500, 0, 3480, 3480}, {1, 3500, 0, 0, 3500},
      {2, 3500, 3490, 3480, 3480}, {2, 3500, 3490, 0, 3500}, {2, 0, 3490, 0.000001, 3490},
      {3, 3500, 3490, 3480, 0},
  };
  for (const Case& c : cases) {
    mode = c.mode;
    s.snapshot->preSettlement = c.preSettlement;
    s.snapshot->preClose = c.preClose;
    s.snapshot->open = c.open;
    EXPECT_DOUBLE_EQ(GetBasePrice(MarketCode(113, "rb2405")), c.expected) << c.mode << " " << c.open;
  }
  s.snapshot.reset();
  EXPECT_EQ(GetBasePrice(MarketCode(113, "rb2405")), 0);
  EXPECT_EQ(GetBasePrice(MarketCode(113, "hc2405")), 0);
  s.decimals = 3;
  EXPECT_EQ(GetDecimal(MarketCode(113, "rb2405")), 3);
  EXPECT_EQ(GetDecimal(MarketCode(113, "hc2405")), 0);
}

TEST_F(MarketRecordsTest, OptionMoneynessAndUnderlying) {
  const MarketCode call(140, "m2405-C-3000");
  const MarketCode put(140, "m2405-P-3000");
  Add(140, call.code, 1);
  Add(140, put.code, 1);
  optionTypes_[call] = '1';
  optionTypes_[put] = '2';
  OptionQuoteExtension ext;
  ext.strike = 3000;
  ext.underlying = MarketCode(114, "m2405");
  ext.exponent = 2;
  struct Case {
    uint32_t last, previous;
    int callType, putType;
    double underlying;
  };
  const Case cases[] = {
      {310000, 0, 1, 2, 3100},       // in the money for the call
      {290000, 0, 2, 1, 2900},       // in the money for the put
      {300000, 0, 0, 0, 3000},       // at the money
      {0, 290000, 2, 1, 2900},       // the previous price while no last
      {0, 0, -1, -1, 0},             // no underlying price
  };
  for (const Case& c : cases) {
    ext.underlyingLast = c.last;
    ext.underlyingPrevious = c.previous;
    options_[call] = ext;
    options_[put] = ext;
    EXPECT_EQ(CalcOptionValueType(call), c.callType) << c.last << " " << c.previous;
    EXPECT_EQ(CalcOptionValueType(put), c.putType) << c.last << " " << c.previous;
    EXPECT_DOUBLE_EQ(GetUnderlyingLastPriceFromOption(records_[call].get()), c.underlying);
  }
  EXPECT_EQ(GetOptionUnderlyingMarketCode(call), MarketCode(114, "m2405"));
  EXPECT_EQ(GetOptionUnderlyingMarketCode(MarketCode(114, "m2405")), MarketCode(0, ""));  // not an option market
  EXPECT_EQ(GetUnderlyingLastPriceFromOption(nullptr), 0);
  // Without its contract, or with an unknown option type.
  optionTypes_.erase(put);
  EXPECT_EQ(CalcOptionValueType(put), -1);
  ext.underlyingLast = 310000;
  options_[call] = ext;
  optionTypes_[call] = '9';
  EXPECT_EQ(CalcOptionValueType(call), 0);
}

TEST_F(MarketRecordsTest, MissingNeighboursGiveTheFailureValues) {
  GetMarketRecordNeighbours() = MarketRecordNeighbours();
  EXPECT_FALSE(IsKeChuangBan(1, MarketCode(1, "688001")));
  EXPECT_TRUE(IsTradeVariety(MarketCode(220, "IF2406")));
  EXPECT_EQ(CalcOptionValueType(MarketCode(140, "m2405-C-3000")), -1);
  EXPECT_EQ(GetFuture2SpotCode(MarketCode(113, "rb2405")), MarketCode(0, ""));
  EXPECT_EQ(GetSupportDisplayDataCode(MarketCode(113, "rb2405")), "");
  // Outside the futures and stock markets there is no basis code at all.
  EXPECT_FALSE(IsShowFutureBasisVariety(MarketCode(116, "00700")));
}

TEST(MarketRecordRights, EmptyCodesHaveNoLevel2Figures) {
  EXPECT_FALSE(IsHaveFiveRange(MarketCode(113, ""), true));
  EXPECT_FALSE(IsHaveTotalBuySell(MarketCode(114, "")));
}

}  // namespace
