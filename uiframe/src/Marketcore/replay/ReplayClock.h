// Decimal date-times of the replay player (yyyymmddHHMMSS, minutes yyyymmddHHMM), their local-time
// seconds, and the play clock's steps through the trading periods of a day (night sessions cross
// midnight).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Marketcore/MarketPeriod.h"

namespace replay {

// Local time; an unrepresentable date-time gives -1 / 0.
int64_t LocalSeconds(uint64_t dateTime);
uint64_t LocalDateTime(int64_t seconds);
uint64_t AddSeconds(uint64_t dateTime, int64_t seconds);

// Start and end are real local dates and times (year 1970-9999, hour 0-23, minute 0-59).
bool IsValidPeriod(const MarketPeriod& p);
uint64_t PeriodStart(const MarketPeriod& p);
uint64_t PeriodEnd(const MarketPeriod& p);
bool PeriodContains(const MarketPeriod& p, uint64_t dateTime);

// The next play time `step` seconds on; a `playTime` of 0 is first set to the day's start. 0 without
// periods; the play time itself when no period holds it.
uint64_t ForwardTargetTime(const std::vector<MarketPeriod>& periods, int step, uint64_t& playTime);
uint64_t BackwardTargetTime(const std::vector<MarketPeriod>& periods, int step, uint64_t& playTime);

// Every bar minute of the day: the first period's start minute, then each minute end after a period's
// start up to its end. Hostile periods cannot make it longer than kMaxReplayMinutes.
constexpr size_t kMaxReplayMinutes = 4 * 1440;
std::vector<int64_t> BuildMinuteList(const std::vector<MarketPeriod>& periods);

// Double to unsigned 64-bit, saturating; negative and NaN give 0.
uint64_t SaturateU64(double d);
// v - base as unsigned, 0 when v does not exceed base.
uint64_t VolumeSince(int64_t v, int64_t base);

}  // namespace replay
