// The matching engine: fills at the best price, queue by price and time, refusals, positions by date,
// exact funds, cancels, transfers and exercise instructions.
#include <gtest/gtest.h>

#include "MatchEngine.h"

using namespace tpeer;

namespace {

MatchInstrument Future(const std::string& code, const std::string& exchange) {
  MatchInstrument i;
  i.code = code;
  i.exchange = exchange;
  i.decimals = 1;
  i.tick = 5;  // 0.5
  i.multiplier = 10;
  i.marginPermyriad = 1000;
  i.commissionPerLot = 15000;  // 1.5 yuan
  return i;
}

MatchQuote Q(int64_t last, int64_t bid, int64_t ask) {
  MatchQuote q;
  q.last = last;
  q.bid = bid;
  q.ask = ask;
  q.upper = 33000;
  q.lower = 27000;
  q.preSettle = 30000;
  return q;
}

OrderInput In(char direction, char offset, int64_t price, int volume = 1, const std::string& code = "m2505") {
  static int ref = 0;
  OrderInput o;
  o.account = "a";
  o.orderRef = std::to_string(++ref);
  o.frontId = 1;
  o.sessionId = 2;
  o.instrument = code;
  o.direction = direction;
  o.offset = offset;
  o.limitPrice = price;
  o.volume = volume;
  return o;
}

class MatchEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.AddInstrument(Future("m2505", "DCE"));
    e.AddInstrument(Future("rb2505", "SHFE"));
    MatchEvents ev;
    e.SetQuote("m2505", Q(30000, 29995, 30005), ev);
    e.SetQuote("rb2505", Q(30000, 29995, 30005), ev);
    e.OpenAccount("a", 100000 * kYuan, 50000 * kYuan, "fund");
  }
  MatchEngine e;
};

}  // namespace

TEST_F(MatchEngineTest, AMarketableBuyFillsAtTheAskAndMovesPositionAndFundsExactly) {
  MatchEvents ev;
  MatchOrder o;
  ASSERT_EQ(e.Insert(In('0', '0', 30100, 2), ev, &o), Refusal::None);
  EXPECT_EQ(o.status, '0');
  ASSERT_EQ(ev.trades.size(), 1u);
  EXPECT_EQ(ev.trades[0].price, 30005);
  ASSERT_EQ(ev.orders.size(), 2u);  // accepted, then all traded
  EXPECT_EQ(ev.orders[0].status, '3');
  const auto p = e.Positions("a");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].today, 2);
  EXPECT_EQ(p[0].openCost, 2 * 3000.5 * 10 * kYuan);
  const MatchFunds f = e.Funds("a");
  EXPECT_EQ(f.commission, 30000);
  EXPECT_EQ(f.currMargin, 2 * 30005 * 1000 * 10 / 10);  // 10% of the value
  EXPECT_EQ(f.frozenMargin, 0);
  EXPECT_EQ(f.positionProfit, 2 * (30000 - 30005) * 1000 * 10);  // marked at the last price
  EXPECT_EQ(f.Balance(), 100000 * kYuan + f.positionProfit - f.commission);
}

TEST_F(MatchEngineTest, RestingOrdersFillByPriceThenTimeWhenTheMarketReachesThem) {
  MatchEvents ev;
  MatchOrder first, second, better;
  ASSERT_EQ(e.Insert(In('0', '0', 29900), ev, &first), Refusal::None);
  ASSERT_EQ(e.Insert(In('0', '0', 29900), ev, &second), Refusal::None);
  ASSERT_EQ(e.Insert(In('0', '0', 29950), ev, &better), Refusal::None);
  EXPECT_EQ(first.status, '3');
  EXPECT_GT(e.Funds("a").frozenMargin, 0);
  MatchEvents fills;
  e.SetQuote("m2505", Q(29900, 29895, 29900), fills);
  ASSERT_EQ(fills.trades.size(), 3u);
  EXPECT_EQ(fills.trades[0].orderSysId, better.orderSysId);
  EXPECT_EQ(fills.trades[0].price, 29950);  // a resting order trades at its own price
  EXPECT_EQ(fills.trades[1].orderSysId, first.orderSysId);
  EXPECT_EQ(fills.trades[2].orderSysId, second.orderSysId);
  EXPECT_EQ(e.Funds("a").frozenMargin, 0);
  EXPECT_EQ(e.Funds("a").frozenCommission, 0);
}

TEST_F(MatchEngineTest, RefusalsOfARealGateway) {
  e.SeedYesterdayPosition("a", "m2505", '2', 1);
  struct Case {
    OrderInput in;
    Refusal r;
  } cases[] = {
      {In('0', '0', 30003), Refusal::BadPrice},
      {In('0', '0', 33005), Refusal::PriceOutsideLimits},
      {In('0', '0', 26995), Refusal::PriceOutsideLimits},
      {In('0', '0', 30005, 0), Refusal::BadVolume},
      {In('0', '0', 30005, 1000), Refusal::InsufficientFunds},
      {In('1', '1', 29995, 2), Refusal::CloseExceedsPosition},
      {In('1', '3', 29995, 1), Refusal::CloseExceedsPosition},  // nothing of today to close
      {In('0', '0', 30005, 1, "zz"), Refusal::UnknownInstrument},
  };
  for (const Case& c : cases) {
    MatchEvents ev;
    EXPECT_EQ(e.Insert(c.in, ev, nullptr), c.r) << static_cast<int>(c.r);
    EXPECT_TRUE(ev.orders.empty());
  }
  e.SetMarketOpen(false);
  MatchEvents ev;
  EXPECT_EQ(e.Insert(In('0', '0', 30005), ev, nullptr), Refusal::MarketClosed);
  EXPECT_TRUE(e.Orders("a").empty());
  EXPECT_EQ(e.Funds("a").frozenMargin, 0);
}

TEST_F(MatchEngineTest, ClosingTakesYesterdayOrTodayByTheExchangesRule) {
  e.SeedYesterdayPosition("a", "rb2505", '2', 2);
  e.SeedYesterdayPosition("a", "m2505", '2', 2);
  MatchEvents ev;
  ASSERT_EQ(e.Insert(In('0', '0', 30005, 1, "rb2505"), ev, nullptr), Refusal::None);
  ASSERT_EQ(e.Insert(In('0', '0', 30005, 1, "m2505"), ev, nullptr), Refusal::None);
  // SHFE: a plain close takes yesterday's lots only, close-today today's.
  EXPECT_EQ(e.Insert(In('1', '1', 29995, 3, "rb2505"), ev, nullptr), Refusal::CloseExceedsPosition);
  ASSERT_EQ(e.Insert(In('1', '1', 29995, 2, "rb2505"), ev, nullptr), Refusal::None);
  ASSERT_EQ(e.Insert(In('1', '3', 29995, 1, "rb2505"), ev, nullptr), Refusal::None);
  // Elsewhere a close takes yesterday first, then today.
  ASSERT_EQ(e.Insert(In('1', '1', 29995, 3, "m2505"), ev, nullptr), Refusal::None);
  EXPECT_TRUE(e.Positions("a").empty());
  // Yesterday's lots closed at 2999.5 against the pre-settlement 3000: -0.5 x 10 each; today's against 3000.5.
  EXPECT_EQ(e.Funds("a").closeProfit, (4 * -5 + 2 * -10) * 1000 * 10);
}

TEST_F(MatchEngineTest, CancelReleasesWhatTheOrderHeld) {
  e.SeedYesterdayPosition("a", "m2505", '2', 1);
  MatchEvents ev;
  MatchOrder open, close;
  ASSERT_EQ(e.Insert(In('0', '0', 29900), ev, &open), Refusal::None);
  ASSERT_EQ(e.Insert(In('1', '1', 30100), ev, &close), Refusal::None);
  EXPECT_EQ(e.Positions("a")[0].yesterdayFrozen, 1);
  EXPECT_EQ(e.Cancel("a", open.in.orderRef, 1, 2, "", ev), Refusal::None);
  EXPECT_EQ(e.Cancel("a", "", 0, 0, close.orderSysId, ev), Refusal::None);
  EXPECT_EQ(e.Cancel("a", open.in.orderRef, 1, 2, "", ev), Refusal::OrderFinished);
  EXPECT_EQ(e.Cancel("a", "nope", 1, 2, "", ev), Refusal::UnknownOrder);
  EXPECT_EQ(e.Funds("a").frozenMargin, 0);
  EXPECT_EQ(e.Funds("a").frozenCommission, 0);
  EXPECT_EQ(e.Positions("a")[0].yesterdayFrozen, 0);
  EXPECT_EQ(ev.orders.back().status, '5');
}

TEST_F(MatchEngineTest, TransfersAndExerciseInstructions) {
  EXPECT_EQ(e.Transfer("a", true, 1000 * kYuan, "bad"), Refusal::WrongPassword);
  EXPECT_EQ(e.Transfer("a", true, 60000 * kYuan, "fund"), Refusal::InsufficientBankBalance);
  EXPECT_EQ(e.Transfer("a", true, 1000 * kYuan + 5000, "fund"), Refusal::None);
  EXPECT_EQ(e.Transfer("a", false, 200000 * kYuan, "fund"), Refusal::InsufficientFunds);
  EXPECT_EQ(e.Transfer("a", false, 500 * kYuan, "fund"), Refusal::None);
  EXPECT_EQ(e.Funds("a").Balance(), 100500 * kYuan + 5000);
  EXPECT_EQ(e.Funds("a").bankBalance, 49500 * kYuan - 5000);

  MatchInstrument call = Future("m2505-C-3000", "DCE");
  call.option = true;
  call.optionType = '1';
  e.AddInstrument(call);
  MatchEvents ev;
  MatchQuote oq = Q(500, 495, 505);
  oq.lower = 5;
  oq.upper = 2000;
  e.SetQuote("m2505-C-3000", oq, ev);
  ExecInstruction x;
  x.account = "a";
  x.instrument = "m2505-C-3000";
  x.volume = 1;
  x.ref = "9";
  EXPECT_EQ(e.InsertExec(x, nullptr), Refusal::CloseExceedsPosition);  // no long option held
  x.instrument = "m2505";
  EXPECT_EQ(e.InsertExec(x, nullptr), Refusal::NotAnOption);
  x.instrument = "m2505-C-3000";
  ASSERT_EQ(e.Insert(In('0', '0', 505, 1, "m2505-C-3000"), ev, nullptr), Refusal::None);
  ExecInstruction accepted, cancelled;
  ASSERT_EQ(e.InsertExec(x, &accepted), Refusal::None);
  EXPECT_EQ(accepted.result, 'n');
  EXPECT_EQ(e.CancelExec("a", false, accepted.sysId, "", &cancelled), Refusal::None);
  EXPECT_EQ(cancelled.result, 'c');
  EXPECT_EQ(e.CancelExec("a", false, accepted.sysId, "", nullptr), Refusal::OrderFinished);
}
