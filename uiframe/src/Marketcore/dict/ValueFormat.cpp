#include "Marketcore/dict/ValueFormat.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <locale>
#include <sstream>

namespace {

bool IsZero(double x) { return x > -0.00001 && x < 0.00001; }
bool Above(double x, double t) { return x - t > 0 || x + t < 0; }

// Toward zero through a signed 64-bit integer; values outside its range (and NaN) are truncated
// without the conversion, which would be undefined there.
double Trunc64(double v) {
  if (!std::isfinite(v) || v >= 9.2e18 || v <= -9.2e18) return std::trunc(v);
  return static_cast<double>(static_cast<int64_t>(v));
}

struct Unit {
  double threshold;
  double divisor;
  const wchar_t* suffix;
};
constexpr Unit kUnits[] = {{0, 1, L""},
                           {9999.9999, 1e4, L"万"},
                           {99999999.9999, 1e8, L"亿"},
                           {999999999999.9999, 1e12, L"万亿"}};

int UnitOf(double x) {
  for (int u = 3; u >= 1; --u)
    if (Above(x, kUnits[u].threshold)) return u;
  return 0;
}

template <class C>
int ParseInt(const C* text) {
  if (!text) return 0;
  if constexpr (sizeof(C) == 1)
    return std::atoi(text);
  else
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

int FormatDate(int v, CString& text, int form, bool slash) {
  if (form == 1)
    text.Format(slash ? L"%04d/%02d/%02d" : L"%04d-%02d-%02d", v / 10000, v % 10000 / 100, v % 100);
  else
    text.Format(slash ? L"%02d/%02d" : L"%02d-%02d", v % 10000 / 100, v % 100);
  return 1;
}

template <class C>
int FormatTime(const std::basic_string<C>& in, CString& text) {
  std::basic_string<C> t = in;
  if (t.size() < 5 || t.size() > 8) {
    text = L"--";
    return 0;
  }
  if (t.size() == 7) t.resize(5);
  if (t.size() == 8) t.resize(6);
  const int v = ParseInt(t.c_str());
  text.Format(L"%02d:%02d:%02d", v / 10000, v % 10000 / 100, v % 100);
  return 1;
}

}  // namespace

int TradeFormatValue(uint32_t value, CString& text, bool flag) {
  if (flag && value == 0)
    text = L"--";
  else
    text.Format(L"%u", value);  // never shown as a negative number
  return 1;
}

int TradeFormatValue(uint64_t value, CString& text, bool flag) {
  if (flag && value == 0)
    text = L"--";
  else
    text.Format(L"%llu", static_cast<unsigned long long>(value));
  return 1;
}

int TradeFormatValue(double x, CString& text, bool flag, int decimals) {
  if (x == kInvalidValue || (flag && IsZero(x))) {
    text = L"--";
    return 1;
  }
  switch (decimals) {
    case 0:
      if (IsZero(x))
        text = L"0";
      else
        text.Format(L"%.0f", x);
      break;
    case 1: text.Format(L"%.1f", x); break;
    case 2: text.Format(L"%.2f", x); break;
    case 3: text.Format(L"%.3f", x); break;
    case 4: text.Format(L"%.4f", x); break;
    case 5: text.Format(L"%.5f", x); break;
    default: break;
  }
  return 1;
}

int TradeFormatValueWithCommas(double x, CString& text, bool flag, int decimals) {
  if (flag && IsZero(x)) {
    text = L"--";
    return 1;
  }
  std::wostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // No usable user locale: plain digits.
  }
  out.setf(std::ios::fixed);
  out.precision(decimals < 0 ? 0 : decimals);
  out << x;
  text = out.str().c_str();
  return 1;
}

double SiSheWuRuFloatValue(double x, int n) {
  if (IsZero(x)) return 0;
  const double s = x >= 0.00001 ? 1.0 : -1.0;
  switch (n) {
    case 0: return Trunc64(x + s * 0.500000000001);
    case 1: return Trunc64((x + s * 0.050000000001) * 10) / 10;
    case 3: return Trunc64((x + s * 0.000500000001) * 1000) / 1000;
    case 4: return Trunc64((x + s * 0.000050000001) * 10000) / 10000;
    default: return Trunc64((x + s * 0.005000000001) * 100) / 100;
  }
}

int AvgPriceFormatValue(double x, CString& text, bool flag, int decimals) {
  if (flag && IsZero(x)) {
    text = L"--";
    return 1;
  }
  const double a = SiSheWuRuFloatValue(x, decimals);
  const double b = SiSheWuRuFloatValue(x, decimals + 1);
  return TradeFormatValue(x, text, false, std::fabs(a - b) >= 0.00001 ? decimals + 1 : decimals);
}

int TradeFloatStringCut(const std::string& number, CString& text, int decimals, bool flag) {
  return TradeFormatValue(std::atof(number.c_str()), text, flag, decimals);
}

int TradeFloatStringCut(const std::wstring& number, CString& text, int decimals) {
  return TradeFormatValue(std::wcstod(number.c_str(), nullptr), text, false, decimals);
}

int TradeFloatStringCut(const char* number, CString& text, int decimals) {
  return TradeFormatValue(number ? std::atof(number) : 0.0, text, false, decimals);
}

int TrimRightZero(CString& text) {
  if (text.Find(L'.') < 0) return 1;
  text.TrimRight(L"0");
  text.TrimRight(L".");
  return 1;
}

CString FormatDealAmoutValue(double x, CString& text) {
  if (Above(x, 999999999999.9999))
    text.Format(L"%.2f万亿", x / 1e12);
  else if (Above(x, 99999999.9999))
    text.Format(L"%.1f亿", x / 1e8);
  else if (Above(x, 9999.9999))
    text.Format(L"%.1f万", x / 1e4);
  else
    text.Format(L"%.0f", x);
  return text;
}

CString FormatIndicatorValue(double x, CString& text) {
  if (Above(x, 999999999999.9999))
    text.Format(L"%.1f万亿", x / 1e12);
  else if (Above(x, 99999999.9999) && Above(x, 99999999999.999))
    text.Format(L"%.1f亿", x / 1e8);
  else if (Above(x, 99999999.9999))
    text.Format(L"%.2f亿", x / 1e8);
  else if (Above(x, 999999.9999))
    text.Format(L"%.0f万", x / 1e4);
  else if (Above(x, 9999.9999))
    text.Format(L"%.2f万", x / 1e4);
  else
    text.Format(L"%.0f", x);
  return text;
}

int ScaleToUnit(double x, wchar_t* buffer, int size) {
  const int unit = UnitOf(x);
  if (buffer && size > 0) std::swprintf(buffer, static_cast<size_t>(size), unit == 0 ? L"%.0f" : L"%.2f", x / kUnits[unit].divisor);
  return unit;
}

int GetKXZSString(double x, CString& text) {
  wchar_t buffer[32] = {};
  const int unit = ScaleToUnit(x, buffer, 32);
  text = buffer;
  text += kUnits[unit].suffix;
  return 1;
}

int GetKXZSStringDecimal(double x, CString& text) {
  wchar_t buffer[32] = {};
  const int unit = ScaleToUnit(x, buffer, 32);
  if (unit == 0) std::swprintf(buffer, 32, L"%.2f", x);
  text = buffer;
  text += kUnits[unit].suffix;
  return 1;
}

int GetKXZSLimitString(double x, CString& text) {
  wchar_t buffer[32] = {};
  const int unit = ScaleToUnit(x, buffer, 32);
  text = buffer;
  if (unit == 0) return 1;
  const double v = std::wcstod(buffer, nullptr);
  if (v >= 1000) text.Format(L"%.0f", Trunc64(v + (v >= 0 ? 0.500000000001 : -0.500000000001)));
  text += kUnits[unit].suffix;
  return 1;
}

int GetKXZSValueFromString(double& out, CString text) {
  double factor = 1;
  if (text.Find(L"万亿") >= 0) {
    text.Replace(L"万亿", L"");
    factor = 1e12;
  } else if (text.Find(L"亿") >= 0) {
    text.Replace(L"亿", L"");
    factor = 1e8;
  } else if (text.Find(L"万") >= 0) {
    text.Replace(L"万", L"");
    factor = 1e4;
  }
  out = std::wcstod(text.GetString(), nullptr) * factor;
  return 1;
}

int TradeFormat2Date(const std::string& date, CString& text, int form) { return FormatDate(ParseInt(date.c_str()), text, form, false); }
int TradeFormat2Date(const std::wstring& date, CString& text, int form) { return FormatDate(ParseInt(date.c_str()), text, form, false); }
int TradeFormat2Date(const char* date, CString& text, int form) { return FormatDate(ParseInt(date), text, form, false); }
int TradeFormat2Date(const wchar_t* date, CString& text, int form) { return FormatDate(ParseInt(date), text, form, false); }
int TradeFormat2DateSlash(const char* date, CString& text, int form) { return FormatDate(ParseInt(date), text, form, true); }
int TradeFormat2DateSlash(const wchar_t* date, CString& text, int form) { return FormatDate(ParseInt(date), text, form, true); }

int TradeFormat2Time(const std::string& time, CString& text) { return FormatTime(time, text); }
int TradeFormat2Time(const std::wstring& time, CString& text) { return FormatTime(time, text); }
int TradeFormat2Time(const char* time, CString& text) { return FormatTime(std::string(time ? time : ""), text); }
int TradeFormat2Time(const wchar_t* time, CString& text) { return FormatTime(std::wstring(time ? time : L""), text); }

void SplitString(const char* text, std::vector<std::string>& out, const char* delimiter) {
  out.clear();
  if (!text || !*text) return;
  const std::string s(text);
  if (!delimiter || !*delimiter) {
    out.push_back(s);
    return;
  }
  const std::string d(delimiter);
  size_t start = 0;
  for (size_t at = s.find(d); at != std::string::npos; at = s.find(d, start)) {
    out.push_back(s.substr(start, at - start));
    start = at + d.size();
  }
  out.push_back(s.substr(start));
}

std::string ReplaceAllSubstrings(std::string text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return text;  // nothing to find would never end
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
    text.replace(at, find.size(), replacement);
  return text;
}

std::string TrimChar(std::string text, char c) {
  while (!text.empty() && text.back() == c) text.pop_back();
  size_t n = 0;
  while (n < text.size() && text[n] == c) ++n;
  return text.substr(n);
}
