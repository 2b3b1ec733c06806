// C run-time helpers of the original platform: text-to-number conversions and printf-style formatting
// with the original platform's rules.
//
// Formatting rules (glibc's differ, so the layer formats each conversion itself):
// - In a wide format "%s" takes a wide string and "%S" a narrow one; in a narrow format the reverse.
//   "%hs"/"%hS" always take a narrow string, "%ls"/"%lS"/"%ws" a wide one; "%c"/"%C" likewise for characters.
//   Narrow strings are code page 936 (CP_ACP) and are converted, never passed through the C locale.
// - "%I64d"/"%I64u"/"%I64x", "%lld", "%I", "%z", "%j", "%t" read 64-bit values; "%ld"/"%lu" read 32-bit values,
//   since `long` is 32-bit on the original platform; "%hd" reads a short and "%hhd" a char.
// - "%Lf" reads a double (the original platform's long double is a double).
// - "%p" prints 16 upper-case hexadecimal digits; "%n" consumes its argument and writes nothing.
// - A string precision bounds how much of the source is read, so fixed fields without a NUL are safe.
// - A null string pointer prints "(null)"; so does a pointer that is obviously not one (below 64 KiB or
//   outside the user address range), which is what an integer passed for "%s" usually looks like.
//   Beyond that a mismatched argument list is undefined, as on the original platform: the layer cannot know
//   what was passed.
// - An unknown conversion is copied to the output as written.
#pragma once

#include <cstdarg>
#include <string>

#include "win/types.h"

int _wtoi(const wchar_t* s);
LONG _wtol(const wchar_t* s);
int64_t _wtoi64(const wchar_t* s);
int64_t _atoi64(const char* s);
double _wtof(const wchar_t* s);
wchar_t* _itow(int value, wchar_t* buffer, int radix);
char* _itoa(int value, char* buffer, int radix);
// Case-insensitive compare of ASCII letters, as in the C locale.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _stricmp(const char* a, const char* b);

#define _ttoi _wtoi
#define _tstoi _wtoi
#define _ttol _wtol
#define _ttoi64 _wtoi64
#define _tstof _wtof
#define _ttof _wtof
#define _itot _itow
#define _tcsicmp _wcsicmp

namespace win {

std::wstring FormatV(const wchar_t* format, va_list args);
std::string FormatV(const char* format, va_list args);
std::wstring Format(const wchar_t* format, ...);
std::string Format(const char* format, ...);

}  // namespace win
