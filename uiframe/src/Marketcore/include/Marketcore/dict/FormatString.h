// printf-style text building into standard strings with no fixed length limit (results up to
// 33,554,431 characters). An invalid format or a longer result appends nothing.
#pragma once

#include <cstdarg>
#include <string>

void FormatAppendV(std::string& dst, const char* format, va_list args);
void FormatAppendVW(std::wstring& dst, const wchar_t* format, va_list args);
void FormatAppend(std::string& dst, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring FormatWString(const wchar_t* format, ...);
