// Date arithmetic of K-line date keys: a day key yyyymmdd, or a minute key yymmddHHMM (periods other than
// 7 to 12), whose normal form is its date. Local time as the terminal's clock gives it.
//
// Thread affinity: any thread.
#pragma once

#include <cstdint>
#include <ctime>

// 0 is Monday, 6 is Sunday.
int CaculateWeekDay(int year, int month, int day);
int CaculateWeekDay(uint32_t date);
bool IsWeekend(uint32_t date);
// Local midnight of the Monday of the date's week, in seconds since 1970; 0 when it cannot be formed.
time_t GetMonday(uint32_t date);
// The date `days` later (or earlier); 0 for an invalid date.
uint32_t GetOffsetDay(uint32_t date, int days);
// Whole days from `from` (now when 0) to `to`; 0 when `to` is 0. A negative span wraps, as unsigned.
uint32_t GetSpanDays(uint32_t from, uint32_t to);
// Days since 1970-01-01 of a Gregorian date, counted on the calendar (no clock, no daylight saving).
int64_t CivilDayNumber(int year, int month, int day);
uint32_t NormalDateKey(uint32_t key);
bool IsSameWeek(uint32_t a, uint32_t b);
bool IsSameMonth(uint32_t a, uint32_t b);
// The quarter of the year only: the years are not compared.
bool IsSameQuarter(uint32_t a, uint32_t b);
bool IsSameYear(uint32_t a, uint32_t b);
uint32_t GetYearDateFromLLTime(uint64_t stamp);
bool IsValidCalendarDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Whether the key's date is the quote server's date.
bool CheckIsTodayTime(uint32_t key, int period);
// The key's date (yyyymmdd) and time (HHMM, 0 for day keys); false, both 0, for an invalid key.
bool GetDateTimeFromPeriod(uint32_t& date, uint32_t& time, uint32_t key, int period);
