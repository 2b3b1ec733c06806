// Small shared helpers: a fixed-size path buffer with the shell's path operations, special folders,
// folder creation and deletion (never through a shell), text splitting, trimming and matching, pinyin
// initials, packed decimals, a random range and date-time conversions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "mfc/oledatetime.h"
#include "win/path.h"
#include "win/types.h"

struct SECURITY_ATTRIBUTES;

namespace base {

// A NUL-terminated path of at most MAX_PATH - 1 characters; nothing is ever written past the array.
class FilePath {
 public:
  FilePath() { path_[0] = 0; }
  void Assign(const FilePath& other);
  // False, leaving the path as it was, for a text too long for the buffer.
  bool AssignString(const std::wstring& text);
  void Clear() { path_[0] = 0; }
  bool AddExtension(const wchar_t* extension);
  bool Append(const wchar_t* more);
  bool IsDirectory() const;
  bool Exists() const;
  bool RemoveFileSpec();
  const wchar_t* value() const { return path_; }
  bool empty() const { return path_[0] == 0; }

 private:
  wchar_t path_[MAX_PATH];
};

}  // namespace base

bool GetCurrentDirectoryPath(base::FilePath& out);
bool GetTempDirectoryPath(base::FilePath& out);
// Kinds 1-6 and 101-112 (see the table in the implementation); false, `out` untouched, for an unknown
// kind or a folder the system cannot name. Kinds 3 and 6 name the library that holds this code.
bool GetSpecialPath(int kind, base::FilePath& out);
// The Windows version class: 1-3 for the 5.x systems, 4/6/7 for 6.0/6.1/6.2 workstations, 5 for 6.x
// servers, 7 above 6, else 0. Computed once.
int GetWinVersion();
// Opens a file by the terminal's flag set: creation 4096 truncate-existing, 8 create-always, 4 open-always,
// 2 create-new, 1 open-existing (the first that applies; none: null and nothing opened); access 16 read,
// 32 write, 8192 write-attributes; 64 and 128 deny read and write sharing; 512 temporary, 1024 hidden,
// 2048 delete-on-close, 256 overlapped. INVALID_HANDLE_VALUE on failure with `error` -4 missing, -5
// denied, -2 sharing, -3 existing, -1 other (0 on success). `created`: with open-always whether the file
// is new, with create-always and create-new true, else untouched.
HANDLE OpenPlatformFile(const wchar_t* path, int flags, bool* created = nullptr, int* error = nullptr);

// Each byte widened to one character (ASCII text only).
std::wstring AsciiToWString(const std::string& text);

// Folder joined with a file name by the shell's path combination (260 characters); empty on failure.
std::wstring CombinePath(const wchar_t* folder, const wchar_t* file);
// The non-empty pieces between any of the delimiters, in order. False, list untouched, for a null text or
// delimiter set.
bool SplitWString(std::vector<std::wstring>& out, const wchar_t* text, const wchar_t* delimiters);
std::wstring GetStringAt(const std::vector<std::wstring>& list, int index);

// An absolute folder with every missing parent: 0 on success or when it exists, ERROR_BAD_PATHNAME for a
// relative path, the system error otherwise.
int CreateFolderPath(const wchar_t* folder, const SECURITY_ATTRIBUTES* security = nullptr);
// The folder of a file path with every missing parent: the same results; a path without a folder part
// is ERROR_BAD_PATHNAME.
int CreateParentFolders(const wchar_t* filePath, const SECURITY_ATTRIBUTES* security = nullptr);
int CreateDirectoryForFile(const wchar_t* filePath, const SECURITY_ATTRIBUTES* security = nullptr);
bool CreateFolderOfPath(const wchar_t* filePath);
// Deletes a file, or a folder (only an empty one unless `recursive`). True on success and when nothing
// was there.
bool DeletePath(const wchar_t* path, bool recursive);
bool DeleteFileOrFolder(const wchar_t* path, bool recursive);

// Removes `chars` from the start (positions bit 1) and/or end (bit 2); returns which ends lost any.
int TrimChars(const std::string& input, const char* chars, int positions, std::string& output);
int TrimString(const std::string& input, int positions, std::string& output);
bool EndsWith(const std::string& text, const std::string& suffix, bool caseSensitive);
bool RemoveChars(const std::string& input, const char* chars, std::string& output);
CString GetPinyinInitials(const wchar_t* text);
// Bit 0 sign, bits 1-55 magnitude, bits 56-63 decimal places.
double PackedDecimalToDouble(uint64_t value);

class RandomRange {
 public:
  static RandomRange& GetInstance();
  // lower <= result < upper for upper > lower.
  int Next(int upper, int lower);

 private:
  RandomRange();
};

// YYYYMMDD and HHMMSS as local time.
int64_t MakeTime64(int date, int time);
const COleDateTime& GetZeroDateTime();
// The format delivers year, month, day, hour, minute, second; anything else gives the zero date-time.
COleDateTime ParseDateTimeText(const char* text, const char* format);
COleDateTime ParseDateTimeTextW(const wchar_t* text, const wchar_t* format);
// Six fields, or three (a date at midnight), as local time; 0 otherwise.
int64_t ParseTime64Text(const wchar_t* text, const wchar_t* format);
// Hour, minute, second on 30 December 1899.
COleDateTime ParseTimeText(const char* text, const char* format);
int DateTimeToDateNumber(const COleDateTime& value);
int DateTimeToTimeNumber(const COleDateTime& value);
