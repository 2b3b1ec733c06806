// The player's day tables: storing (ten days at most), limits, base prices, deals, arrival times, and
// the ticks and jumps of playback.
#include "ReplayFixture.h"

using namespace replaytest;

namespace {

constexpr int32_t D = 20230105;
const MarketCode kRb(113, "rb2305");

Day DayWith(std::vector<Snap> snaps, bool complete = true) {
  Day d;
  d.completeDay = complete ? 1 : 0;
  d.dataTime = static_cast<uint64_t>(D) * 1000000 + 150000;
  d.periods = {{D, 900, D, 1015}, {D, 1030, D, 1130}, {D, 1330, D, 1500}};
  d.snaps = std::move(snaps);
  return d;
}

Snap Trade(int hhmmss, long long volume, uint32_t last) {
  return At(D, static_cast<uint32_t>(hhmmss)).Set(7, Packed(volume)).Set(6, last);
}

}  // namespace

class ReplayPlayer : public ReplayTest {};

TEST_F(ReplayPlayer, AnEleventhDayEmptiesTheDataTableOnly) {
  const Day day = DayWith({Trade(90010, 1, 100)});
  for (int k = 0; k < 10; ++k) Store(kRb, D + k, day);
  EXPECT_EQ(player_->StoredDayCount(), 10u);
  Store(kRb, D + 3, day);  // one of the ten again: nothing dropped
  EXPECT_EQ(player_->StoredDayCount(), 10u);
  Store(MarketCode(113, "ag2306"), D, day);
  EXPECT_EQ(player_->StoredDayCount(), 1u);
  EXPECT_EQ(player_->GetCodeAndDate2ReplayDetail(MarketCode(113, "ag2306"), D).size(), 1u);
  EXPECT_TRUE(player_->GetCodeAndDate2ReplayDetail(kRb, D).empty());
  // The other tables keep the dropped days' entries.
  EXPECT_EQ(player_->GetReplayDatePeriod(kRb, D).size(), 3u);
  EXPECT_EQ(player_->GetEndTime(kRb, D + 9), 1500);
}

TEST_F(ReplayPlayer, StoringFillsPeriodsMinutesAndBasePricesOnce) {
  Store(kRb, D, DayWith({At(D, 85900).Set(19, 4400).Set(20, 3600), Trade(90010, 0, 100), Trade(90020, 3, 0),
                         Trade(90030, 5, 101)}));
  const std::vector<MarketPeriod> periods = player_->GetReplayDatePeriod(kRb, D);
  ASSERT_EQ(periods.size(), 3u);
  EXPECT_EQ(periods[0].minutes, 75);
  EXPECT_EQ(player_->GetReplayMinutes(kRb, D).size(), 1u + 75 + 60 + 90);
  EXPECT_EQ(player_->GetBasePriceByCodeDate(kRb, D).firstTradeIndex, 3);
  // The first trade index of an existing entry is kept.
  Store(kRb, D, DayWith({Trade(90010, 5, 100)}));
  EXPECT_EQ(player_->GetBasePriceByCodeDate(kRb, D).firstTradeIndex, 3);
  EXPECT_EQ(player_->GetBasePriceByCodeDate(kRb, D + 1).preSettlement, 0.0f);
  double up = 0, down = 0;
  EXPECT_FALSE(player_->GetLimitUpPrice(kRb, D, up, down));  // the stored day's first record has none
  Store(kRb, D + 1, DayWith({At(D, 85900).Set(19, 4400).Set(20, 3600)}));
  ASSERT_TRUE(player_->GetLimitUpPrice(kRb, D + 1, up, down));
  EXPECT_DOUBLE_EQ(up, 4400);
  EXPECT_DOUBLE_EQ(down, 3600);
  EXPECT_EQ(player_->GetEndTime(kRb, D + 7), 0);
  // A period that is no real local time ends the day's period list.
  Day odd = DayWith({Trade(90010, 1, 100)});
  odd.periods[1].startTime = 2575;
  Store(kRb, D + 2, odd);
  EXPECT_EQ(player_->GetReplayDatePeriod(kRb, D + 2).size(), 1u);
  EXPECT_EQ(player_->GetReplayMinutes(kRb, D + 2).size(), 1u + 75);
  // So does one that starts before the one before it has ended.
  Day backwards = DayWith({Trade(90010, 1, 100)});
  backwards.periods[2] = {D, 1000, D, 1100};
  Store(kRb, D + 3, backwards);
  EXPECT_EQ(player_->GetReplayDatePeriod(kRb, D + 3).size(), 2u);
}

TEST_F(ReplayPlayer, LimitTimeFollowsTheLiveDay) {
  struct Case {
    const char* name;
    bool complete;
    int serverTime;
    uint64_t dataTime;
    uint64_t limit;
  } cases[] = {
      {"complete day", true, 100000, 20230105100000ull, 20230105150000ull},
      {"day over for five minutes", false, 150500, 20230105140000ull, 20230105150000ull},
      {"live, data close to the last record", false, 140100, 20230105140200ull, 20230105140000ull},
      {"live, data far beyond the last record", false, 141000, 20230105140600ull, 20230105140600ull},
  };
  for (const Case& c : cases) {
    SetServerTime(D, c.serverTime);
    Day day = DayWith({Trade(90010, 1, 100), Trade(140000, 2, 101)}, c.complete);
    day.dataTime = c.dataTime;
    Store(kRb, D, day);
    EXPECT_EQ(player_->GetLimitTimeOf(kRb, D), c.limit) << c.name;
  }
}

TEST_F(ReplayPlayer, TicksStopAtTheLiveLimitAndAtTheEnd) {
  SetServerTime(D, 140100);
  Day live = DayWith({Trade(90010, 1, 100), Trade(140000, 2, 101)}, false);
  live.dataTime = 20230105140100ull;
  StoreAndSelect(kRb, D, live);
  player_->m_nSpeed = 600;
  int result = 1, ticks = 0;
  while (result == 1 && ++ticks < 1000) result = player_->UpdateReplayData();
  EXPECT_EQ(result, 3);
  EXPECT_EQ(player_->GetCurTime(), 20230105140000ull);
  EXPECT_TRUE(player_->LimitTime());

  StoreAndSelect(kRb, D, DayWith({Trade(90010, 1, 100), Trade(140000, 2, 101)}, true));
  while ((result = player_->UpdateReplayData()) == 1) {
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(player_->GetCurTime(), 20230105150000ull);
  EXPECT_EQ(player_->GetCurPlayIndex(), 2);
  EXPECT_FALSE(player_->LimitTime());
}

TEST_F(ReplayPlayer, AnUnknownOrPeriodlessDayDoesNotPlay) {
  EXPECT_EQ(player_->UpdateReplayData(), 0);
  Day noPeriods = DayWith({Trade(90010, 1, 100)});
  noPeriods.periods.clear();
  StoreAndSelect(kRb, D, noPeriods);
  EXPECT_EQ(player_->UpdateReplayData(), 0);
  player_->SkipToIndex(3);
  player_->ResetQuoteData(113, "rb2305", D, 3);
  EXPECT_EQ(player_->GetCurTime(), 0u);
  EXPECT_TRUE(Bars().empty());
}

TEST_F(ReplayPlayer, CurTimeIsZeroUntilTheDayStartsAndJumpsPlayToMinutes) {
  StoreAndSelect(kRb, D, DayWith({Trade(90010, 1, 100), Trade(93000, 2, 101), Trade(145900, 4, 102)}));
  EXPECT_EQ(player_->GetCurTime(), 0u);
  player_->SkipToIndex(0);
  EXPECT_EQ(player_->GetCurTime(), 20230105090000ull);
  ASSERT_EQ(Bars().size(), 1u);
  player_->SkipToIndex(31);
  EXPECT_EQ(player_->GetCurTime(), 20230105093100ull);
  // 09:31:00 lies in the minute that the bar 0932 labels.
  EXPECT_EQ(Key(Bars().back()), 2301050932u);
  player_->SkipToIndex(5);  // backwards: played again from the start
  EXPECT_EQ(Key(Bars().back()), 2301050905u);
  for (int index : {-1, 100000}) {
    player_->SkipToIndex(index);
    EXPECT_EQ(player_->GetCurTime(), 20230105150000ull);
    EXPECT_EQ(Key(Bars().back()), 2301051500u);
  }
  EXPECT_EQ(player_->GetCurPlayIndex(), 3);
  // Thirty seconds back from the end, then forward again.
  player_->ResetQuoteData(113, "rb2305", D, 1);
  EXPECT_EQ(player_->GetCurTime(), 20230105145930ull);
  player_->ResetQuoteData(113, "rb2305", D, 2);
  EXPECT_EQ(player_->GetCurTime(), 20230105150000ull);
  player_->ResetQuoteData(113, "rb2305", D, 0);
  EXPECT_EQ(player_->GetCurTime(), 0u);
  EXPECT_TRUE(Bars().empty());
}

TEST_F(ReplayPlayer, DealsAndTheirIndexList) {
  Store(kRb, D, DayWith({Trade(90000, 0, 100), Trade(90001, 3, 100), Trade(90002, 10, 101), Trade(90003, 10, 101),
                         Trade(90004, 12, 102)}));
  EXPECT_TRUE(player_->GetCodeAndDate2ReplayFilterIndex(kRb, D, 5).empty());
  const std::vector<BaseQt>& deals = player_->GetCodeAndDate2ReplayDeal(kRb, D, 5);
  ASSERT_EQ(deals.size(), 1u);
  EXPECT_EQ(deals[0].time, 90002);
  EXPECT_EQ(deals[0].volume, 7);
  EXPECT_EQ(player_->GetCodeAndDate2ReplayFilterIndex(kRb, D, 5), (std::vector<int>{-1, -1, 0, 0, 0}));
  EXPECT_EQ(player_->GetCodeAndDate2ReplayDeal(kRb, D, 1).size(), 3u);
  EXPECT_TRUE(player_->GetCodeAndDate2ReplayDeal(kRb, D + 1, 1).empty());
}

TEST_F(ReplayPlayer, ArrivalTimeRoundTrips) {
  int date = 0, time = 0;
  EXPECT_FALSE(player_->GetCodeAndDateRequestDateTime(kRb, D, date, time));
  player_->SetCodeAndDateRequestDateTime(kRb, D, 20230105, 93015);
  ASSERT_TRUE(player_->GetCodeAndDateRequestDateTime(kRb, D, date, time));
  EXPECT_EQ(date, 20230105);
  EXPECT_EQ(time, 93015);
}
