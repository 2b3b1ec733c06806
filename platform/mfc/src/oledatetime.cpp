#include "mfc/oledatetime.h"

#include <cmath>
#include <cwchar>

#include "win/wintime.h"

namespace {

constexpr double kMinDate = -657434.0;  // 100-01-01
constexpr double kMaxDate = 2958465.99999;  // 9999-12-31 23:59:59

using pf::DaysFromCivil;

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  int64_t year = 0;
  unsigned month = 0, day = 0;
  pf::CivilFromDays(z, &year, &month, &day);
  y = static_cast<int>(year);
  m = static_cast<int>(month);
  d = static_cast<int>(day);
}

const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);  // OLE day 0 in days from 1970

int DaysInMonth(int y, int m) { return static_cast<int>(pf::DaysInMonth(y, static_cast<unsigned>(m))); }

// OLE dates run backwards in the fraction before day 0; the linear form is monotonic.
double ToLinear(double dt) {
  if (dt >= 0) return dt;
  const double days = std::trunc(dt);
  return days + (days - dt);
}

double FromLinear(double x) {
  if (x >= 0) return x;
  const double days = std::floor(x);
  const double frac = x - days;
  return frac == 0 ? days : days - frac;
}

struct Fields {
  int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

bool Split(double dt, Fields& f) {
  if (!(dt >= kMinDate && dt <= kMaxDate)) return false;
  int64_t days = static_cast<int64_t>(std::trunc(dt));
  int64_t secs = std::llround(std::fabs(dt - static_cast<double>(days)) * 86400.0);
  if (secs >= 86400) {
    secs = 0;
    days += dt >= 0 ? 1 : -1;
  }
  const int64_t unixDays = days + kEpochOffset;
  CivilFromDays(unixDays, f.year, f.month, f.day);
  f.hour = static_cast<int>(secs / 3600);
  f.minute = static_cast<int>(secs / 60 % 60);
  f.second = static_cast<int>(secs % 60);
  f.dayOfWeek = static_cast<int>(((unixDays % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday
  f.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(f.year, 1, 1)) + 1;
  return true;
}

bool Make(int y, int mo, int d, int h, int mi, int s, double& dt) {
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59)
    return false;
  const double days = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kEpochOffset);
  const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
  dt = days >= 0 ? days + frac : days - frac;
  return true;
}

COleDateTime FromTm(const std::tm& tm) {
  return COleDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Reads an unsigned decimal number; false when there is none.
bool Number(const wchar_t*& p, int& v, int& digits) {
  while (*p == L' ') ++p;
  v = 0;
  digits = 0;
  while (*p >= L'0' && *p <= L'9' && digits < 9) {
    v = v * 10 + (*p++ - L'0');
    ++digits;
  }
  return digits > 0;
}

}  // namespace

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
  m_span = days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
  m_status = valid;
}

namespace {
int64_t SpanSeconds(double span) { return std::llround(span * 86400.0); }
}  // namespace

LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

COleDateTime::COleDateTime(DATE dt) : m_dt(dt) {
  if (!(dt >= kMinDate && dt <= kMaxDate)) m_status = invalid;
}

COleDateTime::COleDateTime(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) {
    m_status = invalid;
    return;
  }
  *this = FromTm(tm);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) {
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(static_cast<int64_t>(std::time(nullptr))); }

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  double dt;
  if (!Make(year, month, day, hour, minute, second, dt)) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  m_dt = dt;
  m_status = valid;
  return 0;
}

#define VZ_FIELD(getter, field)                   \
  int COleDateTime::getter() const {              \
    Fields f;                                     \
    if (m_status != valid || !Split(m_dt, f)) return -1; \
    return f.field;                               \
  }
VZ_FIELD(GetYear, year)
VZ_FIELD(GetMonth, month)
VZ_FIELD(GetDay, day)
VZ_FIELD(GetHour, hour)
VZ_FIELD(GetMinute, minute)
VZ_FIELD(GetSecond, second)
VZ_FIELD(GetDayOfWeek, dayOfWeek)
VZ_FIELD(GetDayOfYear, dayOfYear)
#undef VZ_FIELD

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
  Fields f;
  if (m_status != valid || !Split(m_dt, f)) return false;
  st.wYear = static_cast<WORD>(f.year);
  st.wMonth = static_cast<WORD>(f.month);
  st.wDayOfWeek = static_cast<WORD>(f.dayOfWeek - 1);
  st.wDay = static_cast<WORD>(f.day);
  st.wHour = static_cast<WORD>(f.hour);
  st.wMinute = static_cast<WORD>(f.minute);
  st.wSecond = static_cast<WORD>(f.second);
  st.wMilliseconds = 0;
  return true;
}

bool COleDateTime::ParseDateTime(LPCWSTR text, DWORD flags, DWORD) {
  m_dt = 0;
  m_status = invalid;
  if (text == nullptr) return false;
  const wchar_t* p = text;
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  int a, digits;
  while (*p == L' ') ++p;
  const wchar_t* start = p;
  bool hasDate = false, hasTime = false;
  if (Number(p, a, digits) && (*p == L'-' || *p == L'/' || *p == L'.')) {
    const wchar_t sep = *p++;
    int b, c, bd, cd;
    if (!Number(p, b, bd) || *p++ != sep || !Number(p, c, cd)) return false;
    if (digits == 4) {
      y = a, mo = b, d = c;
    } else if (cd == 4) {
      mo = a, d = b, y = c;  // m/d/yyyy
    } else {
      return false;
    }
    hasDate = true;
  } else {
    p = start;
  }
  while (*p == L' ' || *p == L'T') ++p;
  if (*p) {
    int b, bd, c = 0, cd;
    if (!Number(p, a, digits) || *p++ != L':' || !Number(p, b, bd)) return false;
    if (*p == L':') {
      ++p;
      if (!Number(p, c, cd)) return false;
    }
    h = a, mi = b, s = c;
    hasTime = true;
  }
  while (*p == L' ') ++p;
  if (*p || (!hasDate && !hasTime)) return false;
  if (flags & VAR_DATEVALUEONLY) h = mi = s = 0;
  if (flags & VAR_TIMEVALUEONLY) y = 1899, mo = 12, d = 30;
  return SetDateTime(y, mo, d, h, mi, s) == 0;
}

CString COleDateTime::Format(LPCWSTR format) const {
  if (m_status == null) return CString();
  Fields f;
  if (m_status != valid || !Split(m_dt, f)) return CString(L"Invalid DateTime");
  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  tm.tm_wday = f.dayOfWeek - 1;
  tm.tm_yday = f.dayOfYear - 1;
  wchar_t buf[512];
  const size_t n = std::wcsftime(buf, 512, format ? format : L"", &tm);
  return CString(buf, static_cast<int>(n));
}

CString COleDateTime::Format(DWORD flags, DWORD) const {
  if (m_status == null) return CString();
  Fields f;
  if (m_status != valid || !Split(m_dt, f)) return CString(L"Invalid DateTime");
  const bool zeroDate = f.year == 1899 && f.month == 12 && f.day == 30;
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0;
  CString date, time;
  date.Format(L"%d/%d/%d", f.year, f.month, f.day);
  time.Format(L"%d:%02d:%02d", f.hour, f.minute, f.second);
  if (flags & VAR_DATEVALUEONLY) return date;
  if (flags & VAR_TIMEVALUEONLY) return time;
  if (zeroDate) return time;
  if (midnight) return date;
  return date + L" " + time;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const {
  COleDateTime r(FromLinear(ToLinear(m_dt) + s.m_span));
  if (m_status != valid || s.m_status != COleDateTimeSpan::valid) r.m_status = invalid;
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const {
  COleDateTimeSpan neg(-s.m_span);
  neg.m_status = s.m_status;
  return *this + neg;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& o) const {
  COleDateTimeSpan r(ToLinear(m_dt) - ToLinear(o.m_dt));
  if (m_status != valid || o.m_status != valid) r.m_status = COleDateTimeSpan::invalid;
  return r;
}

bool COleDateTime::operator<(const COleDateTime& o) const { return ToLinear(m_dt) < ToLinear(o.m_dt); }
