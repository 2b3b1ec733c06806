#include "replay/ReplayClock.h"

#include <ctime>
#include <limits>

namespace replay {

int64_t LocalSeconds(uint64_t dt) {
  if (dt > 99991231235959ull) return -1;
  tm parts{};
  const int64_t date = static_cast<int64_t>(dt / 1000000), time = static_cast<int64_t>(dt % 1000000);
  parts.tm_year = static_cast<int>(date / 10000 - 1900);
  parts.tm_mon = static_cast<int>(date / 100 % 100 - 1);
  parts.tm_mday = static_cast<int>(date % 100);
  parts.tm_hour = static_cast<int>(time / 10000);
  parts.tm_min = static_cast<int>(time / 100 % 100);
  parts.tm_sec = static_cast<int>(time % 100);
  parts.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&parts));
}

uint64_t LocalDateTime(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  tm parts{};
  if (!localtime_r(&t, &parts) || parts.tm_year < 0 || parts.tm_year > 9999 - 1900) return 0;
  const uint64_t date = static_cast<uint64_t>(parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
  return date * 1000000 + static_cast<uint64_t>(parts.tm_hour * 10000 + parts.tm_min * 100 + parts.tm_sec);
}

uint64_t AddSeconds(uint64_t dt, int64_t seconds) { return LocalDateTime(LocalSeconds(dt) + seconds); }

namespace {
uint64_t Compose(int32_t date, int32_t hhmm) {
  return static_cast<uint64_t>(static_cast<int64_t>(date) * 1000000 + static_cast<int64_t>(hhmm) * 100);
}
}  // namespace

bool IsValidPeriod(const MarketPeriod& p) {
  const auto validDate = [](int32_t d) {
    return d >= 19700101 && d <= 99991231 && d / 100 % 100 >= 1 && d / 100 % 100 <= 12 && d % 100 >= 1 &&
           d % 100 <= 31;
  };
  const auto validTime = [](int32_t t) { return t >= 0 && t / 100 <= 23 && t % 100 <= 59; };
  return validDate(p.startDate) && validDate(p.endDate) && validTime(p.startTime) && validTime(p.endTime);
}

uint64_t PeriodStart(const MarketPeriod& p) { return Compose(p.startDate, p.startTime); }
uint64_t PeriodEnd(const MarketPeriod& p) { return Compose(p.endDate, p.endTime); }

bool PeriodContains(const MarketPeriod& p, uint64_t t) {
  if (p.startDate == p.endDate) return PeriodStart(p) <= t && t <= PeriodEnd(p);
  const uint64_t date = t / 1000000, hms = t % 1000000;
  if (date == static_cast<uint64_t>(static_cast<int64_t>(p.startDate)))
    return hms >= static_cast<uint64_t>(static_cast<int64_t>(p.startTime) * 100) && hms <= 235959;
  return hms <= static_cast<uint64_t>(static_cast<int64_t>(p.endTime) * 100);
}

namespace {
int FindContaining(const std::vector<MarketPeriod>& periods, uint64_t t) {
  for (size_t k = 0; k < periods.size(); ++k)
    if (PeriodContains(periods[k], t)) return static_cast<int>(k);
  return -1;
}
int64_t Mod60(int64_t v) { return ((v % 60) + 60) % 60; }
}  // namespace

uint64_t ForwardTargetTime(const std::vector<MarketPeriod>& periods, int step, uint64_t& playTime) {
  if (periods.empty()) return 0;
  if (playTime == 0) playTime = PeriodStart(periods.front());
  const uint64_t t = playTime;
  const int k = FindContaining(periods, t);
  if (k < 0) return t;
  const uint64_t next = AddSeconds(t, step);
  if (PeriodContains(periods[k], next)) return next;
  if (k + 1 == static_cast<int>(periods.size())) return PeriodEnd(periods.back());
  const int64_t carry = step - Mod60(LocalSeconds(PeriodEnd(periods[k])) - LocalSeconds(t));
  const uint64_t nextStart = PeriodStart(periods[k + 1]);
  if (carry == 60) return AddSeconds(nextStart, 60);
  if (carry < 0) return t;
  return AddSeconds(nextStart, carry);
}

uint64_t BackwardTargetTime(const std::vector<MarketPeriod>& periods, int step, uint64_t& playTime) {
  if (periods.empty()) return 0;
  if (playTime == 0) playTime = PeriodStart(periods.front());
  const uint64_t t = playTime;
  const int k = FindContaining(periods, t);
  if (k < 0) return t;
  const uint64_t next = AddSeconds(t, -static_cast<int64_t>(step));
  if (PeriodContains(periods[k], next)) return next;
  if (k == 0) return PeriodStart(periods.front());
  const int64_t carry = step - Mod60(LocalSeconds(t) - LocalSeconds(PeriodStart(periods[k])));
  if (carry < 0) return t;
  return AddSeconds(PeriodEnd(periods[k - 1]), -carry);
}

std::vector<int64_t> BuildMinuteList(const std::vector<MarketPeriod>& periods) {
  std::vector<int64_t> minutes;
  for (size_t k = 0; k < periods.size() && minutes.size() < kMaxReplayMinutes; ++k) {
    const MarketPeriod& p = periods[k];
    if (k == 0) minutes.push_back(static_cast<int64_t>(p.startDate) * 10000 + p.startTime);
    const int64_t start = LocalSeconds(PeriodStart(p)), end = LocalSeconds(PeriodEnd(p));
    if (start == -1 || end == -1) continue;
    for (int64_t s = start + 60; s <= end && minutes.size() < kMaxReplayMinutes; s += 60) {
      const int64_t minute = static_cast<int64_t>(LocalDateTime(s) / 100);
      // The list stays strictly increasing (the bars are found in it by bisection).
      if (!minutes.empty() && minute <= minutes.back()) return minutes;
      minutes.push_back(minute);
    }
  }
  return minutes;
}

uint64_t SaturateU64(double d) {
  if (!(d > 0)) return 0;
  if (d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(d);
}

uint64_t VolumeSince(int64_t v, int64_t base) {
  return v > base ? static_cast<uint64_t>(v) - static_cast<uint64_t>(base) : 0;
}

}  // namespace replay
