// Display texts of prices, volumes, amounts and dates, the shared half-away-from-zero rounding, the
// reverse parse of a scaled amount and a few text helpers. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mfc/cstring.h"

// The largest double: a missing real value, shown as "--".
constexpr double kInvalidValue = 1.7976931348623157e308;

int TradeFormatValue(uint32_t value, CString& text, bool flag);
int TradeFormatValue(uint64_t value, CString& text, bool flag);
int TradeFormatValue(double x, CString& text, bool flag, int decimals);
int TradeFormatValueWithCommas(double x, CString& text, bool flag, int decimals);
int AvgPriceFormatValue(double x, CString& text, bool flag, int decimals);
double SiSheWuRuFloatValue(double x, int decimals);
int TradeFloatStringCut(const std::string& number, CString& text, int decimals, bool flag = false);
int TradeFloatStringCut(const std::wstring& number, CString& text, int decimals);
int TradeFloatStringCut(const char* number, CString& text, int decimals);
int TrimRightZero(CString& text);
CString FormatDealAmoutValue(double x, CString& text);
CString FormatIndicatorValue(double x, CString& text);
int ScaleToUnit(double x, wchar_t* buffer, int size);
int GetKXZSString(double x, CString& text);
int GetKXZSStringDecimal(double x, CString& text);
int GetKXZSLimitString(double x, CString& text);
int GetKXZSValueFromString(double& out, CString text);
int TradeFormat2Date(const std::string& date, CString& text, int form);
int TradeFormat2Date(const std::wstring& date, CString& text, int form);
int TradeFormat2Date(const char* date, CString& text, int form);
int TradeFormat2Date(const wchar_t* date, CString& text, int form);
int TradeFormat2DateSlash(const char* date, CString& text, int form);
int TradeFormat2DateSlash(const wchar_t* date, CString& text, int form);
int TradeFormat2Time(const std::string& time, CString& text);
int TradeFormat2Time(const std::wstring& time, CString& text);
int TradeFormat2Time(const char* time, CString& text);
int TradeFormat2Time(const wchar_t* time, CString& text);

void SplitString(const char* text, std::vector<std::string>& out, const char* delimiter);
std::string ReplaceAllSubstrings(std::string text, const std::string& find, const std::string& replacement);
std::string TrimChar(std::string text, char c);
