// Code-page conversions: 936 (GBK), UTF-8 and CP_ACP (= 936), plus UTF-16LE helpers.
//
// Wide text is UTF-32 here (wchar_t is 4 bytes), so a "wide character" count is a count of code points.
// Loss rules are the original platform's: a character the target code page cannot hold becomes "?",
// each invalid source sequence becomes U+FFFD, and explicit lengths keep embedded NULs.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_GBK 936u
#define CP_UTF8 65001u

#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

// lpMultiByteStr of cbMultiByte bytes (-1: up to and including the NUL) into lpWideCharStr of cchWideChar
// characters; cchWideChar 0 asks for the size. Returns the characters written (or needed), 0 on failure
// (GetLastError: ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER, ERROR_NO_UNICODE_TRANSLATION with
// MB_ERR_INVALID_CHARS, ERROR_INVALID_PARAMETER for an unknown code page).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);

// The reverse. lpDefaultChar/lpUsedDefaultChar must be null for UTF-8; for 936 a null lpDefaultChar means "?".
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

UINT GetACP();

namespace win {

// Whole-string forms of the two calls (no size query round trip). Unknown code pages give "".
std::wstring MultiByteToWide(std::string_view bytes, UINT codePage);
std::string WideToMultiByte(std::wstring_view text, UINT codePage);

// UTF-16 (for records and files that store 16-bit code units). Unpaired surrogates become U+FFFD.
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view text);
// Little-endian bytes of UTF-16 text (no byte-order mark) and back; an odd trailing byte is dropped.
std::string Utf16LEBytes(std::u16string_view text);
std::u16string Utf16FromLEBytes(std::string_view bytes);

}  // namespace win
