// Paths and files. The terminal names files as Windows paths ("\config\user\CommonConfig.ini",
// ".\config\appstyles.xml") with letter case that varies; every file function here goes through
// win::ToNativePath, the one place that turns such a name into a native one.
//
// Paths handed out (current and temporary folder, find results) are native, with "/" separators; the
// terminal appends "\..." parts to them, and the path functions accept both separators anywhere.
// File names on disk are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_DIR_NOT_EMPTY
#define ERROR_DIR_NOT_EMPTY 145L
#endif
#ifndef ERROR_NO_MORE_FILES
#define ERROR_NO_MORE_FILES 18L
#endif
#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206L
#endif

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;
using WIN32_FIND_DATA = WIN32_FIND_DATAW;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

// Shell path functions: in place on buffers of MAX_PATH characters.
LPWSTR PathCombineW(LPWSTR dest, LPCWSTR dir, LPCWSTR file);
BOOL PathAppendW(LPWSTR path, LPCWSTR more);
BOOL PathCanonicalizeW(LPWSTR dest, LPCWSTR path);
BOOL PathRemoveFileSpecW(LPWSTR path);
BOOL PathAddExtensionW(LPWSTR path, LPCWSTR ext);  // FALSE when the name already has an extension
BOOL PathIsRelativeW(LPCWSTR path);
LPWSTR PathFindFileNameW(LPCWSTR path);
LPWSTR PathFindExtensionW(LPCWSTR path);
BOOL PathFileExistsW(LPCWSTR path);
BOOL PathIsDirectoryW(LPCWSTR path);
BOOL PathFileExistsA(LPCSTR path);  // code page 936

// Files and folders. Failures set GetLastError.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES sa);
// Creates every missing level; ERROR_SUCCESS, ERROR_ALREADY_EXISTS, ERROR_FILE_EXISTS (a file is in the
// way) or ERROR_BAD_PATHNAME (a relative path).
int SHCreateDirectoryExW(HWND hwnd, LPCWSTR path, const SECURITY_ATTRIBUTES* sa);
BOOL RemoveDirectoryW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
DWORD GetFileAttributesW(LPCWSTR path);
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);  // only the read-only bit has an effect
BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// Patterns may use "*" and "?" in the last component, matched ignoring ASCII case. "." and ".." are
// listed for a folder's contents, as on the original platform.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);
DWORD GetTempPathW(DWORD size, LPWSTR buffer);  // $TMPDIR or /tmp, with a trailing "/"

#define PathCombine PathCombineW
#define PathAppend PathAppendW
#define PathCanonicalize PathCanonicalizeW
#define PathRemoveFileSpec PathRemoveFileSpecW
#define PathAddExtension PathAddExtensionW
#define PathIsRelative PathIsRelativeW
#define PathFindFileName PathFindFileNameW
#define PathFindExtension PathFindExtensionW
#define PathFileExists PathFileExistsW
#define PathIsDirectory PathIsDirectoryW
#define CreateDirectory CreateDirectoryW
#define SHCreateDirectoryEx SHCreateDirectoryExW
#define RemoveDirectory RemoveDirectoryW
#define DeleteFile DeleteFileW
#define MoveFileEx MoveFileExW
#define MoveFile MoveFileW
#define CopyFile CopyFileW
#define GetFileAttributes GetFileAttributesW
#define SetFileAttributes SetFileAttributesW
#define GetFileAttributesEx GetFileAttributesExW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetTempPath GetTempPathW

namespace win {

// Windows-style (or native, or mixed) path to a native UTF-8 path: backslashes become slashes, a drive
// prefix ("C:") is dropped, and when the exact path does not exist each component is matched ignoring
// ASCII case against what exists (an exact match wins; among several others the first in name order).
// The first component that matches nothing, and everything after it, keep the given spelling, so a
// path that is created uses the spelling given.
std::string ToNativePath(std::wstring_view path);
std::string ToNativePath(const wchar_t* path);
// Native UTF-8 path to wide text.
std::wstring FromNativePath(std::string_view native);

// Whole-file helpers over native paths, used by the configuration stores.
bool ReadWholeFile(const std::string& native, std::string& bytes);
// Writes a temporary file beside the target and renames it over the target, so readers and a crash see
// the old or the new content, never half a file. Keeps the target's permissions. Sets GetLastError.
bool WriteFileAtomic(const std::string& native, std::string_view bytes);
// errno to the original platform's error code.
DWORD ErrorFromErrno(int err);

}  // namespace win
