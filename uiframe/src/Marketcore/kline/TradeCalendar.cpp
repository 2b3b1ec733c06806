// Week days, offsets and spans of dates, same-week/month/quarter/year tests of K-line date keys.
#include "Marketcore/TradeCalendar.h"

#include <cmath>

#include "Marketcore/MarketRules.h"

namespace {

constexpr uint32_t kMinuteKeyFloor = 100000001;
constexpr int64_t kSecondsPerDay = 86400;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool SplitDate(uint32_t date, int& y, int& m, int& d) {
  y = static_cast<int>(date / 10000);
  m = static_cast<int>(date / 100 % 100);
  d = static_cast<int>(date % 100);
  return IsValidCalendarDate(y, m, d);
}

// Local midnight of a date in seconds since 1970, or -1.
time_t LocalMidnight(int y, int m, int d) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

int64_t CivilDayNumber(int year, int month, int day) {
  int64_t y = year - (month <= 2);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsValidCalendarDate(int year, int month, int day, int hour, int minute, int second) {
  // The automation date range of the original: years 100 to 9999.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  if (day > DaysInMonth(year, month)) return false;
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int CaculateWeekDay(int year, int month, int day) {
  if (month == 1 || month == 2) {
    month += 12;
    --year;
  }
  const int w = (year + year / 4 + (3 * month + 3) / 5 + year / 400 + 2 * month + day - year / 100) % 7;
  return w < 0 ? w + 7 : w;
}

int CaculateWeekDay(uint32_t date) {
  return CaculateWeekDay(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                         static_cast<int>(date % 100));
}

bool IsWeekend(uint32_t date) { return CaculateWeekDay(date) >= 5; }

time_t GetMonday(uint32_t date) {
  int y, m, d;
  if (!SplitDate(date, y, m, d)) return 0;
  // Counted on the calendar rather than by subtracting seconds, so a daylight-saving change within the
  // week cannot move the answer off midnight.
  const int64_t days = CivilDayNumber(y, m, d) - CaculateWeekDay(y, m, d);
  CivilFromDays(days, y, m, d);
  const time_t t = LocalMidnight(y, m, d);
  return t == static_cast<time_t>(-1) ? 0 : t;
}

uint32_t GetOffsetDay(uint32_t date, int days) {
  int y, m, d;
  if (!SplitDate(date, y, m, d)) return 0;
  CivilFromDays(CivilDayNumber(y, m, d) + days, y, m, d);
  if (!IsValidCalendarDate(y, m, d)) return 0;
  return static_cast<uint32_t>(y * 10000 + m * 100 + d);
}

uint32_t GetSpanDays(uint32_t from, uint32_t to) {
  if (static_cast<int32_t>(to) <= 0) return 0;
  int ty, tm, td;
  if (!SplitDate(to, ty, tm, td)) return 0;
  int64_t seconds;
  if (from == 0) {
    const time_t end = LocalMidnight(ty, tm, td);
    seconds = static_cast<int64_t>(end) - static_cast<int64_t>(std::time(nullptr));
  } else {
    int fy, fm, fd;
    if (!SplitDate(from, fy, fm, fd)) return 0;
    seconds = (CivilDayNumber(ty, tm, td) - CivilDayNumber(fy, fm, fd)) * kSecondsPerDay;
  }
  // Half a second away from zero, then whole days toward zero.
  const int64_t rounded = seconds >= 0 ? seconds : -seconds;
  const int64_t days = static_cast<int64_t>((static_cast<double>(rounded) + 0.5) / kSecondsPerDay);
  return static_cast<uint32_t>(seconds >= 0 ? days : -days);
}

uint32_t NormalDateKey(uint32_t key) { return key < kMinuteKeyFloor ? key : key / 10000 + 20000000; }

bool IsSameWeek(uint32_t a, uint32_t b) { return GetMonday(NormalDateKey(a)) == GetMonday(NormalDateKey(b)); }
bool IsSameMonth(uint32_t a, uint32_t b) { return NormalDateKey(a) / 100 == NormalDateKey(b) / 100; }
bool IsSameQuarter(uint32_t a, uint32_t b) {
  return (NormalDateKey(a) / 100 % 100 - 1) / 3 == (NormalDateKey(b) / 100 % 100 - 1) / 3;
}
bool IsSameYear(uint32_t a, uint32_t b) { return NormalDateKey(a) / 10000 == NormalDateKey(b) / 10000; }

uint32_t GetYearDateFromLLTime(uint64_t stamp) { return static_cast<uint32_t>(stamp / 1000000); }

bool GetDateTimeFromPeriod(uint32_t& date, uint32_t& time, uint32_t key, int period) {
  date = 0;
  time = 0;
  if (period >= 7 && period <= 12) {
    int y, m, d;
    if (!SplitDate(key, y, m, d)) return false;
    date = key;
    return true;
  }
  const int y = 2000 + static_cast<int>(key / 100000000);
  const int m = static_cast<int>(key / 1000000 % 100);
  const int d = static_cast<int>(key / 10000 % 100);
  const int hh = static_cast<int>(key / 100 % 100);
  const int mm = static_cast<int>(key % 100);
  if (!IsValidCalendarDate(y, m, d, hh, mm, 0)) return false;
  date = static_cast<uint32_t>(y * 10000 + m * 100 + d);
  time = static_cast<uint32_t>(hh * 100 + mm);
  return true;
}

bool CheckIsTodayTime(uint32_t key, int period) {
  uint32_t date = 0;
  uint32_t time = 0;
  if (!GetDateTimeFromPeriod(date, time, key, period)) return false;
  const auto& hook = GetMarketRuleNeighbours().serverDate;
  if (!hook) {
    NoteMissingRuleNeighbour("server date (quote center)");
    return false;
  }
  return date == hook();
}
