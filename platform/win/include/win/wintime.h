// Wall-clock time, the performance counter and Sleep. These read the real
// clocks; GetTickCount and timers use the replaceable clock of win/clock.h.
#pragma once

#include "win/types.h"

void GetSystemTime(LPSYSTEMTIME time);  // UTC
void GetLocalTime(LPSYSTEMTIME time);   // the machine's time zone
void GetSystemTimeAsFileTime(FILETIME* time);

// The day of week is ignored on input and filled on output. Fail with
// ERROR_INVALID_PARAMETER for a field out of range or a time past the last
// FILETIME (0x7FFFFFFFFFFFFFFF, in September 30828).
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// Ticks of a monotonic counter at 10 MHz, as on current versions of the
// original platform.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Sleep(0) gives up the rest of the time slice; INFINITE never returns.
void Sleep(DWORD milliseconds);

namespace pf {

// Proleptic Gregorian calendar arithmetic, shared by the layer's date types:
// days since 1970-01-01 of a date, the date of such a day, month lengths.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day);
unsigned DaysInMonth(int64_t year, unsigned month);

}  // namespace pf
