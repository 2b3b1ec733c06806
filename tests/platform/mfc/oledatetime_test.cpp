#include "mfc/oledatetime.h"

#include <gtest/gtest.h>

namespace {

TEST(OleDateTime, FieldsAndDaysSince1899) {
  struct Case {
    int y, mo, d, h, mi, s;
    double dt;
    int dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0, 7},       {1899, 12, 29, 6, 0, 0, -1.25, 6},  // before day 0 the fraction counts backwards
      {1900, 1, 1, 12, 0, 0, 2.5, 2},        {2021, 3, 4, 0, 0, 0, 44259.0, 5},
      {2000, 2, 29, 18, 0, 0, 36585.75, 3},  {9999, 12, 31, 0, 0, 0, 2958465.0, 6},
      {100, 1, 1, 0, 0, 0, -657434.0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    const COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(t.m_dt, c.dt);
    const COleDateTime back(c.dt);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.mo);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
    EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek);
  }
  EXPECT_EQ(COleDateTime(2021, 3, 4, 0, 0, 0).GetDayOfYear(), 63);
}

TEST(OleDateTime, InvalidValues) {
  const int bad[][6] = {{2020, 2, 30, 10, 0, 0}, {2021, 2, 29, 0, 0, 0}, {2021, 13, 1, 0, 0, 0}, {2021, 1, 1, 24, 0, 0},
                        {2021, 1, 1, 0, 60, 0},  {2021, 1, 1, 0, 0, 60},  {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}};
  for (const auto& b : bad) {
    COleDateTime t;
    EXPECT_EQ(t.SetDateTime(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.GetYear(), -1);
    SYSTEMTIME st;
    EXPECT_FALSE(t.GetAsSystemTime(st));
  }
  EXPECT_EQ(COleDateTime(1e9).GetStatus(), COleDateTime::invalid);
  COleDateTime t(2021, 3, 4, 1, 2, 3);
  t.SetStatus(COleDateTime::invalid);
  EXPECT_EQ(t.GetHour(), -1);
  EXPECT_EQ(t.Format(L"%Y"), L"Invalid DateTime");
}

TEST(OleDateTime, ArithmeticAndRounding) {
  const COleDateTime t(2021, 12, 31, 23, 59, 30);
  const COleDateTime next = t + COleDateTimeSpan(0, 0, 1, 0);
  EXPECT_EQ(next.GetYear(), 2022);
  EXPECT_EQ(next.GetMinute(), 0);
  EXPECT_EQ(next.GetSecond(), 30);
  const COleDateTimeSpan diff = next - t;
  EXPECT_EQ(diff.GetMinutes(), 1);
  EXPECT_NEAR(diff.GetTotalSeconds(), 60.0, 1e-6);
  EXPECT_TRUE(t < next);
  // Crossing day 0 backwards keeps the time of day.
  const COleDateTime early = COleDateTime(1899, 12, 30, 3, 0, 0) - COleDateTimeSpan(0, 6, 0, 0);
  EXPECT_EQ(early.GetDay(), 29);
  EXPECT_EQ(early.GetHour(), 21);
  EXPECT_TRUE(early < COleDateTime(1899, 12, 30, 0, 0, 0));
  // A value a hair below a whole second rounds up, carrying into the next day.
  const COleDateTime almost(44259.0 + 86399.9999 / 86400.0);
  EXPECT_EQ(almost.GetDay(), 5);
  EXPECT_EQ(almost.GetHour(), 0);
  COleDateTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetSeconds(), 4);
}

TEST(OleDateTime, ParseAndFormat) {
  struct Case {
    const wchar_t* text;
    DWORD flags;
    bool ok;
    int y, mo, d, h, mi, s;
  } cases[] = {
      {L"2021-03-04 10:05:30", 0, true, 2021, 3, 4, 10, 5, 30},
      {L"2021/3/4", 0, true, 2021, 3, 4, 0, 0, 0},
      {L" 09:15 ", 0, true, 1899, 12, 30, 9, 15, 0},
      {L"3/4/2021 1:02:03", 0, true, 2021, 3, 4, 1, 2, 3},
      {L"2021-03-04 10:05:30", VAR_DATEVALUEONLY, true, 2021, 3, 4, 0, 0, 0},
      {L"2021-03-04 10:05:30", VAR_TIMEVALUEONLY, true, 1899, 12, 30, 10, 5, 30},
      {L"2020-02-30", 0, false, 0, 0, 0, 0, 0, 0},
      {L"abc", 0, false, 0, 0, 0, 0, 0, 0},
      {L"", 0, false, 0, 0, 0, 0, 0, 0},
      {L"2021-03-04 10", 0, false, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    COleDateTime t;
    EXPECT_EQ(t.ParseDateTime(c.text, c.flags), c.ok);
    if (!c.ok) {
      EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
      continue;
    }
    EXPECT_EQ(t.GetYear(), c.y);
    EXPECT_EQ(t.GetMonth(), c.mo);
    EXPECT_EQ(t.GetDay(), c.d);
    EXPECT_EQ(t.GetHour(), c.h);
    EXPECT_EQ(t.GetMinute(), c.mi);
    EXPECT_EQ(t.GetSecond(), c.s);
  }
  const COleDateTime t(2021, 3, 4, 9, 5, 7);
  EXPECT_EQ(t.Format(L"%Y-%m-%d %H:%M:%S"), L"2021-03-04 09:05:07");
  EXPECT_EQ(t.Format(), L"2021/3/4 9:05:07");
  EXPECT_EQ(COleDateTime(2021, 3, 4, 0, 0, 0).Format(), L"2021/3/4");
  EXPECT_EQ(COleDateTime(1899, 12, 30, 9, 5, 7).Format(), L"9:05:07");
}

TEST(OleDateTime, SystemTimeAndClock) {
  SYSTEMTIME st{2024, 2, 0, 29, 23, 59, 58, 999};
  const COleDateTime t(st);
  SYSTEMTIME out{};
  ASSERT_TRUE(t.GetAsSystemTime(out));
  EXPECT_EQ(out.wYear, 2024);
  EXPECT_EQ(out.wDay, 29);
  EXPECT_EQ(out.wSecond, 58);
  EXPECT_EQ(out.wDayOfWeek, 4);  // Thursday
  const COleDateTime now = COleDateTime::GetCurrentTime();
  EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
  EXPECT_GE(now.GetYear(), 2024);
}

}  // namespace
