// The play clock's steps through the periods of a day, and the day's minute list.
#include <cmath>

#include "ReplayFixture.h"
#include "replay/ReplayClock.h"

using namespace replaytest;

namespace {

constexpr int32_t D = 20230105, D1 = 20230106;
const std::vector<MarketPeriod> kDay = {P(D, 900, D, 1015), P(D, 1030, D, 1130), P(D, 1330, D, 1500)};
const std::vector<MarketPeriod> kNight = {P(D, 2100, D1, 230), P(D1, 900, D1, 1015)};

uint64_t At(int32_t date, int hhmmss) { return static_cast<uint64_t>(date) * 1000000 + hhmmss; }

}  // namespace

class ReplayClock : public ReplayTest {};

TEST_F(ReplayClock, ForwardAndBackwardStepsCarryAcrossBreaksAndMidnight) {
  struct Case {
    const std::vector<MarketPeriod>* periods;
    bool forward;
    uint64_t from;
    int step;
    uint64_t expected;
  } cases[] = {
      {&kDay, true, At(D, 101458), 6, At(D, 103004)},
      {&kDay, true, At(D, 101400), 60, At(D, 101500)},  // the end belongs to the period
      {&kDay, true, At(D, 101500), 60, At(D, 103100)},
      {&kDay, true, At(D, 145930), 60, At(D, 150000)},  // the last period stops at its end
      {&kDay, true, At(D, 101700), 6, At(D, 101700)},   // in no period: unchanged
      {&kDay, false, At(D, 103004), 30, At(D, 101434)},
      {&kDay, false, At(D, 90010), 30, At(D, 90000)},
      {&kNight, true, At(D, 235950), 12, At(D1, 2)},
      {&kNight, true, At(D1, 22955), 12, At(D1, 90007)},
      {&kNight, false, At(D1, 10), 30, At(D, 235940)},
      {&kNight, false, At(D1, 90005), 30, At(D1, 22935)},
  };
  for (const Case& c : cases) {
    uint64_t play = c.from;
    const uint64_t got = c.forward ? replay::ForwardTargetTime(*c.periods, c.step, play)
                                   : replay::BackwardTargetTime(*c.periods, c.step, play);
    EXPECT_EQ(got, c.expected) << c.from << (c.forward ? " + " : " - ") << c.step;
  }
}

TEST_F(ReplayClock, AnUnstartedClockStartsAtTheFirstPeriod) {
  uint64_t play = 0;
  EXPECT_EQ(replay::ForwardTargetTime(kDay, 6, play), At(D, 90006));
  EXPECT_EQ(play, At(D, 90000));
  play = 0;
  EXPECT_EQ(replay::ForwardTargetTime({}, 6, play), 0u);
  EXPECT_EQ(play, 0u);
}

TEST_F(ReplayClock, MinuteListLabelsEachMinuteByItsEnd) {
  const std::vector<int64_t> day = replay::BuildMinuteList({P(D, 900, D, 1015), P(D, 1030, D, 1130)});
  ASSERT_EQ(day.size(), 1u + 75 + 60);
  EXPECT_EQ(day[0], 202301050900);
  EXPECT_EQ(day[1], 202301050901);
  EXPECT_EQ(day[75], 202301051015);
  EXPECT_EQ(day[76], 202301051031);
  EXPECT_EQ(day.back(), 202301051130);

  const std::vector<int64_t> night = replay::BuildMinuteList(kNight);
  ASSERT_EQ(night.size(), 1u + 330 + 75);
  EXPECT_EQ(night[179], 202301052359);
  EXPECT_EQ(night[180], 202301060000);
  EXPECT_EQ(night[330], 202301060230);
  EXPECT_EQ(night[331], 202301060901);
}

TEST_F(ReplayClock, HostilePeriodsCannotGrowTheMinuteList) {
  const std::vector<int64_t> years = replay::BuildMinuteList({P(20000101, 0, 20991231, 2359)});
  EXPECT_EQ(years.size(), replay::kMaxReplayMinutes);
  EXPECT_TRUE(replay::BuildMinuteList({P(D, 1500, D, 900)}).size() == 1);
}

TEST_F(ReplayClock, OnlyRealLocalTimesMakeAPeriod) {
  EXPECT_TRUE(replay::IsValidPeriod(P(D, 2100, D1, 230)));
  for (const MarketPeriod& p : {P(19691231, 900, D, 1000), P(20231301, 900, D, 1000), P(20230132, 900, D, 1000),
                                P(D, 2400, D, 1000), P(D, 960, D, 1000), P(D, -1, D, 1000), P(-214752, 0, D, 0)})
    EXPECT_FALSE(replay::IsValidPeriod(p)) << p.startDate << " " << p.startTime;
}

TEST_F(ReplayClock, DoubleToIntegerConversionsSaturate) {
  EXPECT_EQ(replay::SaturateU64(-1.0), 0u);
  EXPECT_EQ(replay::SaturateU64(std::nan("")), 0u);
  EXPECT_EQ(replay::SaturateU64(1e30), UINT64_MAX);
  EXPECT_EQ(replay::SaturateU64(12.9), 12u);
  EXPECT_EQ(replay::VolumeSince(INT64_MAX, INT64_MIN), UINT64_MAX);
  EXPECT_EQ(replay::VolumeSince(5, 9), 0u);
}
