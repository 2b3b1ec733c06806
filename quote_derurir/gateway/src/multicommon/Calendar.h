#pragma once
// Proleptic Gregorian day numbers for the bar and series coders (days since
// 1970-01-01; dates as YYYYMMDD).
#include <cstdint>

namespace multicommon {

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
inline int64_t DaysFromCivil(uint32_t yyyymmdd) {
    return DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}
// YYYYMMDD of a day number.
uint32_t CivilFromDays(int64_t days);
// True when YYYYMMDD names a day of the calendar.
bool ValidDate(uint32_t yyyymmdd);

} // namespace multicommon
