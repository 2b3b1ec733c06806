#include <gtest/gtest.h>

#include <vector>

#include "Marketcore/MarketRules.h"
#include "Marketcore/TradingTime.h"

namespace {

class TradingTimeTest : public ::testing::Test {
 protected:
  TradingTimeTest() {
    auto& hooks = GetMarketRuleNeighbours();
    hooks = MarketRuleNeighbours();
    hooks.hasQuoteRecord = [](const MarketCode& c) { return c.code != "norecord"; };
    hooks.tradePeriods = [this](const MarketCode&, std::vector<MarketPeriod>& out) {
      out = periods_;
      return true;
    };
    hooks.serverDateTime = [this] { return now_; };
    hooks.tradingStatus = [this](const MarketCode& c, uint8_t& s) {
      s = status_;
      return c.code != "nostatus";
    };
  }
  ~TradingTimeTest() override { GetMarketRuleNeighbours() = MarketRuleNeighbours(); }

  // A futures day: the night session from 21:00 on the 4th to 02:30 on the 5th, then two day sessions.
  std::vector<MarketPeriod> periods_ = {
      {20240104, 20240105, 0, 0, 2100, 230},
      {20240105, 20240105, 1, 1, 900, 1015},
      {20240105, 20240105, 1, 1, 1330, 1500},
  };
  uint64_t now_ = 20240104205930ull;
  uint8_t status_ = 0;
};

TEST_F(TradingTimeTest, NightSessionsRunAcrossMidnight) {
  struct Case {
    uint32_t date;
    uint32_t time;
    bool expected;
  };
  const Case cases[] = {
      {20240104, 2059, false}, {20240104, 2100, true},  {20240104, 2359, true},  {20240105, 0, true},
      {20240105, 230, true},   {20240105, 231, false},  {20240105, 859, false},  {20240105, 900, true},
      {20240105, 1015, true},  {20240105, 1016, false}, {20240105, 1500, true},  {20240105, 1501, false},
      {20240105, 2100, false}, {20240103, 2200, false}, {20240104, 900, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckIsInTodayDealTime(c.date, c.time, MarketCode(113, "rb2405")), c.expected)
        << c.date << " " << c.time;
  }
  EXPECT_FALSE(CheckIsInTodayDealTime(20240104, 2200, MarketCode(113, "norecord")));
  periods_.clear();
  EXPECT_FALSE(CheckIsInTodayDealTime(20240104, 2200, MarketCode(113, "rb2405")));
}

TEST_F(TradingTimeTest, OpenTimeAndMinutesToOpen) {
  EXPECT_EQ(GetCodeOpenTime(MarketCode(113, "rb2405")), L"01/04 21:00");
  EXPECT_EQ(GetCodeTime2OpenTime(MarketCode(113, "rb2405")), 1);  // seconds ignored
  now_ = 20240103210000ull;
  EXPECT_EQ(GetCodeTime2OpenTime(MarketCode(113, "rb2405")), 1440);  // a whole day ahead
  now_ = 20240105000500ull;
  EXPECT_EQ(GetCodeTime2OpenTime(MarketCode(113, "rb2405")), -185);  // across midnight, after the start
  EXPECT_EQ(GetCodeTime2OpenTime(MarketCode(113, "norecord")), 0);
  periods_.clear();
  EXPECT_EQ(GetCodeOpenTime(MarketCode(113, "rb2405")), L"");
  EXPECT_EQ(GetCodeTime2OpenTime(MarketCode(113, "rb2405")), 0);
}

TEST_F(TradingTimeTest, TradeStatusNames) {
  const std::pair<uint8_t, const wchar_t*> names[] = {
      {0, L"交易中"},   {1, L"已收盘"},     {2, L"盘前"},     {3, L"盘后"},     {4, L"夜盘中"},
      {5, L"节假日"},   {6, L"盘中休市"},   {7, L"午间休市"}, {8, L"夜盘收盘"}, {9, L"交易中"},
      {10, L""},        {11, L"距开盘1分钟"}, {12, L"集合竞价"}, {13, L"即将上市"}, {14, L""},
  };
  for (auto [status, text] : names) {
    status_ = status;
    EXPECT_EQ(GetCodeTradeStatus(MarketCode(113, "rb2405")), text) << int(status);
  }
  status_ = 0;
  for (uint16_t market : {113, 114, 115, 140, 141, 142, 151, 163, 220, 221, 225, 226}) {
    EXPECT_EQ(GetCodeTradeStatus(MarketCode(market, "x")), L"交易中") << market;
  }
  EXPECT_EQ(GetCodeTradeStatus(MarketCode(0, "000001")), L"");
  EXPECT_EQ(GetCodeTradeStatus(MarketCode(101, "CL")), L"");
  EXPECT_EQ(GetCodeTradeStatus(MarketCode(113, "nostatus")), L"");
}

}  // namespace
