// Conversions between wide text, code page 936 (configuration files, instrument names, the quote
// protocol) and UTF-8 (JSON and HTTP). None throws; a null or empty input or a failed conversion gives an
// empty result. Characters the target cannot hold become "?", invalid source bytes U+FFFD.
#pragma once

#include <string>

#include "mfc/cstring.h"
#include "win/codepage.h"
#include "win/types.h"

CStringA WideToGbkCStringA(const wchar_t* text);
CString GbkToCString(const char* text);
CString GbkCStringAToCString(const char* text);
CString GbkStringToCString(std::string text);
CString ToCString(const wchar_t* text);
std::string GbkToUtf8(const char* text);
std::string WideToUtf8(const wchar_t* text);
std::string WideToGbk(const wchar_t* text);
std::string WStringToGbk(std::wstring text);
std::wstring GbkToWString(const char* text);
std::wstring ToWString(const wchar_t* text);
CString Utf8ToCString(const char* text);
std::string Utf8ToGbk(const char* text);
std::wstring Utf8ToWString(const char* text);

// Exactly `length` bytes / the string's length: embedded NULs are kept.
std::wstring MultiByteToWString(const char* bytes, int length, UINT codePage);
std::wstring AnsiToWString(const char* bytes, int length);
std::string WStringToMultiByte(const std::wstring& text, UINT codePage);
std::string WStringToAnsi(const std::wstring& text);
std::string Utf8ToAnsi(const std::string& text);
// The text as XML character data or attribute value: &, <, > and " escaped.
std::wstring XmlEscape(const std::wstring& text);
