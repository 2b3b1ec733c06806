// INI profile functions with the original platform's rules:
// - A file that begins with the UTF-16LE byte-order mark is read and written as UTF-16LE, any other file
//   as code page 936; a write keeps the file's encoding, and a write that creates the file creates it narrow.
// - Section and key names match ignoring ASCII case; blanks around names and values are stripped, and then
//   one pair of matching quotes around a value. Lines beginning with ";" are comments. The first of
//   duplicate sections or keys counts.
// - A string read gives the default only when the key (or section) is missing; an empty value reads as "".
//   Values are cut to the caller's size minus one (the result is then size - 1).
// - An integer read gives the default for a missing or empty value, otherwise an optional sign and the
//   decimal digits that follow ("abc" gives 0), wrapped to 32 bits.
// - Writes create the file, the section and the key, never the folder; lines end in CR LF; the file is
//   replaced atomically (temporary file, then rename). A null value deletes the key, a null key the section.
//   Writers of one file in one process are serialised, so none loses another's change.
// Paths go through win::ToNativePath. Narrow (A) forms take code page 936 text.
#pragma once

#include "win/types.h"

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
// `pairs` is a list of "key=value" strings, each NUL-terminated, ending with an empty string; it replaces
// the section's whole content.
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR pairs, LPCWSTR fileName);
// The section's "key=value" lines as such a list.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
// Section names as such a list (the same as a null section in GetPrivateProfileStringW); key names come
// from a null key.
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define WritePrivateProfileString WritePrivateProfileStringW
#define WritePrivateProfileSection WritePrivateProfileSectionW
#define GetPrivateProfileSection GetPrivateProfileSectionW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW

// Makes an INI file UTF-16LE with the byte-order mark: a file of 2 bytes or more without the mark is
// converted from code page 936 (up to its first zero byte); a shorter or missing file gets the mark only.
// A file that has the mark is left alone. Returns 1 on success, 0 on failure.
int EnsureUnicodeIniFile(const wchar_t* path);
