// The one-minute bars the player builds while it plays: which bar a record lands in, the first bar,
// flat minutes, volumes between bar closes, the weighted average of market 115, days without trades, the
// closing records, and a whole encoded day with a night session across midnight played at every speed.
#include <cmath>
#include <map>

#include "ReplayFixture.h"
#include "replay/ReplayClock.h"

using namespace replaytest;

namespace {

constexpr int32_t D = 20230105;
const MarketCode kRb(113, "rb2305");

Day DayOf(std::vector<Snap> snaps, std::vector<Period> periods = {{D, 900, D, 1015}, {D, 1030, D, 1130}}) {
  Day d;
  d.completeDay = 1;
  d.dataTime = 20230105150000ull;
  d.periods = std::move(periods);
  d.snaps = std::move(snaps);
  return d;
}

// Pre-open record: pre-close 99, open 0, pre-settlement 100.0 (one extra decimal), open interest of the
// previous day 500.
Snap PreOpen(int hhmmss = 85900) {
  return At(D, static_cast<uint32_t>(hhmmss)).Set(2, 99).Set(18, 1000).Set(17, Packed(500));
}
Snap Trade(int32_t date, int hhmmss, long long volume, uint32_t last) {
  return At(date, static_cast<uint32_t>(hhmmss)).Set(7, Packed(volume)).Set(6, last);
}
Snap Trade(int hhmmss, long long volume, uint32_t last) { return Trade(D, hhmmss, volume, last); }

}  // namespace

class ReplayBars : public ReplayTest {
 protected:
  void PlayToEnd(const MarketCode& code, const Day& day) {
    StoreAndSelect(code, D, day);
    player_->ResetQuoteData(code.market, code.code, D, 3);
  }
};

TEST_F(ReplayBars, RecordsLandInTheBarOfTheMinuteTheyEnd) {
  PlayToEnd(kRb, DayOf({PreOpen(), Trade(90030, 10, 100).Set(3, 100), Trade(101500, 20, 101), Trade(103000, 30, 102),
                        Trade(113000, 40, 103)}));
  const std::vector<tagQuoteKLine>& bars = Bars();
  ASSERT_EQ(bars.size(), 1u + 75 + 60);  // every minute of the day
  EXPECT_EQ(Key(bars[0]), 2301050900u);
  EXPECT_EQ(bars[0].stamp, 20230105090000ull);
  struct Expect {
    uint32_t key;
    uint64_t volume;
    float close;
  } expected[] = {{2301050900u, 0, 100}, {2301050901u, 10, 100}, {2301050902u, 0, 100}, {2301051014u, 0, 100},
                  {2301051015u, 10, 101}, {2301051031u, 10, 102}, {2301051129u, 0, 102}, {2301051130u, 10, 103}};
  for (const Expect& e : expected) {
    const tagQuoteKLine* bar = Bar(e.key);
    ASSERT_TRUE(bar) << e.key;
    EXPECT_EQ(bar->volume, e.volume) << e.key;
    EXPECT_EQ(bar->close, e.close) << e.key;
    EXPECT_EQ(bar->stamp, (static_cast<uint64_t>(e.key) + 200000000000ull) * 100) << e.key;
  }
}

TEST_F(ReplayBars, ALateFirstTradeLeavesFlatMinutesAtThePreSettlement) {
  PlayToEnd(kRb, DayOf({PreOpen(), Trade(100010, 5, 101), Trade(100020, 6, 102)}));
  const MarketReplayMgr::ReplayBasePrices base = player_->GetBasePriceByCodeDate(kRb, D);
  EXPECT_FLOAT_EQ(base.preSettlement, 100.0f);
  EXPECT_FLOAT_EQ(base.preClose, 99.0f);
  EXPECT_FLOAT_EQ(base.open, 101.0f);  // no open price: the first trade's
  EXPECT_EQ(base.firstTradeIndex, 1);
  const tagQuoteKLine* first = Bar(2301050900u);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->openInterest, 500u);
  for (uint32_t key : {2301050900u, 2301050901u, 2301050930u, 2301051000u}) {
    const tagQuoteKLine* bar = Bar(key);
    ASSERT_TRUE(bar) << key;
    EXPECT_EQ(bar->open, 100.0f) << key;
    EXPECT_EQ(bar->close, 100.0f) << key;
    EXPECT_EQ(bar->volume, 0u) << key;
  }
  const tagQuoteKLine* opened = Bar(2301051001u);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->open, 101.0f);
  EXPECT_EQ(opened->high, 102.0f);
  EXPECT_EQ(opened->close, 102.0f);
  EXPECT_EQ(opened->volume, 6u);
}

TEST_F(ReplayBars, VolumeIsCountedFromTheLastBarClose) {
  PlayToEnd(kRb, DayOf({PreOpen(), Trade(90010, 100, 100), Trade(90110, 150, 101), Trade(90120, 150, 101),
                        Trade(90130, 180, 99), Trade(90300, 181, 100)}));
  const tagQuoteKLine* bar = Bar(2301050902u);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->volume, 80u);
  EXPECT_EQ(bar->open, 101.0f);
  EXPECT_EQ(bar->high, 101.0f);
  EXPECT_EQ(bar->low, 99.0f);
  EXPECT_EQ(bar->close, 99.0f);
}

TEST_F(ReplayBars, Market115WeighsTheAverageByVolume) {
  const MarketCode code(115, "IF2303");
  PlayToEnd(code, DayOf({Trade(90000, 10, 100).Set(14, 1000), Trade(90020, 30, 101)}));
  const tagQuoteKLine* bar = Bar(2301050901u);
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->average, 100.7f, 1e-4);  // (10 x 100.0 + 20 x 101) / 30, to one decimal
  EXPECT_EQ(bar->volume, 30u);
}

TEST_F(ReplayBars, TheAuctionBarOfMarket220TakesTheOpeningTrade) {
  const MarketCode code(220, "IF2303");
  PlayToEnd(code, DayOf({Trade(85900, 40, 3990).Set(3, 3990).Set(18, 39800).Set(14, 39900).Set(10, Packed(7)),
                         Trade(90010, 45, 3995)}));
  const tagQuoteKLine& first = Bars().front();
  EXPECT_EQ(Key(first), 2301050900u);
  EXPECT_EQ(first.volume, 40u);
  EXPECT_EQ(first.open, 3990.0f);
  EXPECT_EQ(first.extraQuantity, 7u);
  EXPECT_FLOAT_EQ(first.average, 3990.0f);
  EXPECT_FLOAT_EQ(player_->GetBasePriceByCodeDate(code, D).preSettlement, 3980.0f);
  EXPECT_EQ(Bar(2301050901u)->volume, 5u);
}

TEST_F(ReplayBars, ADayWithoutTradesCarriesItsFirstBarForward) {
  StoreAndSelect(kRb, D, DayOf({PreOpen(), At(D, 90030), At(D, 90040), At(D, 90500)}));
  player_->SkipToIndex(10);
  const std::vector<tagQuoteKLine>& bars = Bars();
  ASSERT_GE(bars.size(), 10u);
  for (size_t k = 0; k < bars.size(); ++k) {
    EXPECT_EQ(Key(bars[k]), 2301050900u + k);
    EXPECT_EQ(bars[k].close, 100.0f);
    EXPECT_EQ(bars[k].volume, 0u);
  }
  EXPECT_EQ(player_->GetCurPlayIndex(), 4);
  const MarketReplayMgr::ReplayBasePrices base = player_->GetBasePriceByCodeDate(kRb, D);
  EXPECT_EQ(base.firstTradeIndex, -1);
  EXPECT_EQ(base.preClose, 100.0f);
  EXPECT_EQ(base.open, 100.0f);
}

TEST_F(ReplayBars, ClosingRecordsFoldIntoTheLastBarUpToTheClosingFlag) {
  PlayToEnd(kRb, DayOf({Trade(90010, 10, 100), Trade(90300, 20, 101), Trade(90305, 25, 102),
                        Trade(90306, 26, 103).Set(1, 1), Trade(90307, 30, 104)},
                       {{D, 900, D, 903}}));
  const tagQuoteKLine& last = Bars().back();
  EXPECT_EQ(Key(last), 2301050903u);
  EXPECT_EQ(last.close, 103.0f);
  EXPECT_EQ(last.high, 103.0f);
  // As the folding is specified, each record after the close adds its volume beyond that close.
  EXPECT_EQ(last.volume, 10u + 5u + 6u);
  EXPECT_EQ(player_->GetCurPlayIndex(), 4);  // the record after the flag stays out
  EXPECT_EQ(player_->UpdateReplayData(), 2);
  EXPECT_EQ(Bars().back().volume, 21u);
  // Played again from the start, the day closes the same way.
  player_->ResetQuoteData(113, "rb2305", D, 0);
  player_->ResetQuoteData(113, "rb2305", D, 3);
  EXPECT_EQ(Bars().back().volume, 21u);
}

TEST_F(ReplayBars, HostileRecordOrderEndsTheMergeInsteadOfLooping) {
  // Records running backwards in time: no step moves, and the loop must still end.
  StoreAndSelect(kRb, D, DayOf({Trade(100000, 1, 100), Trade(90500, 2, 101), Trade(90100, 3, 102)}));
  player_->m_nSpeed = 600;
  int result = 1;
  for (int tick = 0; tick < 1000 && result == 1; ++tick) result = player_->UpdateReplayData();
  EXPECT_EQ(result, 2);
  EXPECT_LE(Bars().size(), player_->GetReplayMinutes(kRb, D).size());
}

// The done-when day: a night session from 21:00 to 01:00 across midnight, the morning with its break and
// the afternoon, played tick by tick at every speed of the replay window. The window ticks every 1000 ms
// at speed 1, 333 ms at 3 and 100 ms from 10 on; the manual clock moves by that much per tick, and the
// play time moves by the speed's multiple of it.
class ReplayNightDay : public ReplayBars, public ::testing::WithParamInterface<int> {};

TEST_P(ReplayNightDay, PlaysAcrossMidnightAndTheBreaksWithTheRightBars) {
  constexpr int32_t N = 20230105, T = 20230106;
  const MarketCode code(113, "rb2305");
  Day day;
  day.completeDay = 1;
  day.dataTime = 20230106150000ull;
  day.periods = {{N, 2100, T, 100}, {T, 900, T, 1015}, {T, 1030, T, 1130}, {T, 1330, T, 1500}};
  day.snaps = {
      At(N, 205900).Set(2, 3990).Set(18, 39950).Set(19, 4300).Set(20, 3700).Set(17, Packed(800)),
      Trade(N, 210000, 2, 4000).Set(3, 4000).Set(14, 40000).Set(15, Packed(802)).Set(4, 4000).Set(5, 4000),
      Trade(N, 210030, 5, 4001).Set(4, 4001),
      Trade(N, 235930, 9, 4002).Set(4, 4002),
      Trade(T, 0, 10, 4003).Set(4, 4003),
      Trade(T, 30, 14, 4004).Set(4, 4004),
      Trade(T, 5959, 15, 4005).Set(4, 4005),
      Trade(T, 10000, 17, 4006).Set(4, 4006),
      Trade(T, 90000, 20, 4010).Set(4, 4010),
      Trade(T, 101459, 21, 4011).Set(4, 4011),
      Trade(T, 101500, 23, 4012).Set(4, 4012),
      Trade(T, 103000, 26, 4013).Set(4, 4013),
      Trade(T, 112959, 30, 4014).Set(4, 4014),
      Trade(T, 133000, 31, 3995).Set(5, 3995),
      Trade(T, 145959, 35, 4016),
      Trade(T, 150000, 40, 4017).Set(1, 1).Set(4, 4017),
  };
  StoreAndSelect(code, T, day);
  ASSERT_EQ(player_->GetReplayMinutes(code, T).size(), 1u + 240 + 75 + 60 + 90);

  const int speed = GetParam();
  player_->m_nSpeed = speed;
  const int tickMs = speed == 1 ? 1000 : speed == 3 ? 333 : 100;
  const int stepSeconds = speed <= 10 ? 1 : speed / 10;
  int result = 1, ticks = 0;
  while (result == 1) {
    clock_.Advance(tickMs);
    result = player_->UpdateReplayData();
    ++ticks;
    if (ticks == 100) {
      // 100 ticks into the night session: speed x wall time of market time has passed.
      EXPECT_EQ(player_->GetCurTime(), replay::AddSeconds(20230105210000ull, 100 * stepSeconds));
    }
    ASSERT_LT(ticks, 100000);
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(player_->GetCurTime(), 20230106150000ull);

  const std::vector<tagQuoteKLine>& bars = Bars();
  ASSERT_EQ(bars.size(), 1u + 240 + 75 + 60 + 90);
  // Bar -> (volume, close); every other bar is flat with no volume.
  const std::map<uint32_t, std::pair<uint64_t, float>> traded = {
      {2301052101u, {5, 4001}}, {2301060000u, {4, 4002}}, {2301060001u, {5, 4004}}, {2301060100u, {3, 4006}},
      {2301060901u, {3, 4010}}, {2301061015u, {3, 4012}}, {2301061031u, {3, 4013}}, {2301061130u, {4, 4014}},
      {2301061331u, {1, 3995}}, {2301061500u, {9, 4017}},
  };
  uint64_t total = 0;
  float lastClose = 4000;
  for (const tagQuoteKLine& bar : bars) {
    total += bar.volume;
    auto it = traded.find(Key(bar));
    if (it != traded.end()) {
      EXPECT_EQ(bar.volume, it->second.first) << Key(bar);
      EXPECT_EQ(bar.close, it->second.second) << Key(bar);
      lastClose = bar.close;
    } else if (Key(bar) != 2301052100u) {
      EXPECT_EQ(bar.volume, 0u) << Key(bar);
      EXPECT_EQ(bar.close, lastClose) << Key(bar);
    }
    EXPECT_EQ(bar.stamp, (static_cast<uint64_t>(Key(bar)) + 200000000000ull) * 100);
  }
  EXPECT_EQ(total, 40u);  // every traded lot is in exactly one bar
  // Minutes after midnight carry the next day's date; the afternoon's new low shows in its bar.
  EXPECT_EQ(Bar(2301052359u)->stamp, 20230105235900ull);
  EXPECT_EQ(Bar(2301060000u)->stamp, 20230106000000ull);
  EXPECT_EQ(Bar(2301061331u)->low, 3995.0f);
  EXPECT_EQ(player_->GetCurPlayIndex(), 16);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ReplayNightDay, ::testing::Values(1, 3, 10, 30, 60, 120, 600));
