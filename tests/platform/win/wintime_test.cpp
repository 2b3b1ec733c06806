#include "win/wintime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

uint64_t Ticks(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
FILETIME FromTicks(uint64_t v) { return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

uint64_t TicksOf(const SYSTEMTIME& st) {
  FILETIME ft{};
  EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
  return Ticks(ft);
}

uint64_t NowTicks() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return Ticks(ft);
}

constexpr uint64_t kTicksPerMs = 10000;

TEST(SystemTime, ConvertsBothWaysWithDayOfWeek) {
  struct Case {
    SYSTEMTIME st;  // year, month, day of week (expected on output), day, ...
    uint64_t ticks;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1601, 3, 4, 1, 0, 0, 0, 0}, 50976000000000ull},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000ull},
      {{2024, 12, 2, 31, 23, 59, 59, 999}, 133801631999990000ull},
      {{30828, 9, 4, 14, 2, 48, 5, 477}, 9223372036854770000ull},  // the last FILETIME less 5807
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    SYSTEMTIME in = c.st;
    in.wDayOfWeek = 6;  // ignored on input
    EXPECT_EQ(TicksOf(in), c.ticks);

    const uint64_t extra = std::min<uint64_t>(9999, 0x7FFFFFFFFFFFFFFFull - c.ticks);  // dropped: below 1 ms
    const FILETIME ft = FromTicks(c.ticks + extra);
    SYSTEMTIME out{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &out));
    EXPECT_EQ(0, std::memcmp(&out, &c.st, sizeof out))
        << out.wYear << "-" << out.wMonth << "-" << out.wDay << " dow " << out.wDayOfWeek << " " << out.wHour << ":"
        << out.wMinute << ":" << out.wSecond << "." << out.wMilliseconds;
  }
}

TEST(SystemTime, RefusesFieldsOutOfRange) {
  const SYSTEMTIME bad[] = {
      {2023, 2, 0, 29, 0, 0, 0, 0},   {1900, 2, 0, 29, 0, 0, 0, 0},      {2023, 13, 0, 1, 0, 0, 0, 0},
      {2023, 0, 0, 1, 0, 0, 0, 0},    {2023, 4, 0, 31, 0, 0, 0, 0},      {2023, 1, 0, 1, 24, 0, 0, 0},
      {2023, 1, 0, 1, 0, 60, 0, 0},   {2023, 1, 0, 1, 0, 0, 60, 0},      {2023, 1, 0, 1, 0, 0, 0, 1000},
      {1600, 12, 0, 31, 0, 0, 0, 0},  {30828, 9, 0, 14, 2, 48, 5, 478},  {30829, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const auto& st : bad) {
    FILETIME ft{1, 2};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ft.dwLowDateTime, 1u);
  }
  const FILETIME tooLate = FromTicks(0x8000000000000000ull);
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &st));
  const SYSTEMTIME leap{2024, 2, 0, 29, 0, 0, 0, 0};
  FILETIME ft;
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));
}

TEST(SystemTime, CurrentTimeLiesBetweenTwoReadings) {
  const uint64_t before = NowTicks();
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  const uint64_t after = NowTicks();
  const uint64_t read = TicksOf(utc);
  EXPECT_GE(read, before - before % kTicksPerMs);
  EXPECT_LE(read, after);

  FILETIME ft = FromTicks(read);
  SYSTEMTIME again;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &again));
  EXPECT_EQ(again.wDayOfWeek, utc.wDayOfWeek);
}

TEST(SystemTime, LocalTimeFollowsTheTimeZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "CST-8", 1);  // China Standard Time, no daylight saving
  tzset();
  const uint64_t before = NowTicks();
  SYSTEMTIME local;
  GetLocalTime(&local);
  const uint64_t after = NowTicks();
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  const uint64_t eightHours = 8ull * 3600 * 10000000;
  const uint64_t read = TicksOf(local) - eightHours;
  EXPECT_GE(read, before - before % kTicksPerMs);
  EXPECT_LE(read, after);
  FILETIME ft = FromTicks(TicksOf(local));
  SYSTEMTIME check;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &check));
  EXPECT_EQ(check.wDayOfWeek, local.wDayOfWeek);
}

TEST(PerformanceCounter, RunsAtTenMegahertzAndNeverGoesBack) {
  LARGE_INTEGER frequency, first, second;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10000000);
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  Sleep(20);
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  EXPECT_GE(second.QuadPart - first.QuadPart, 20 * frequency.QuadPart / 1000);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace
