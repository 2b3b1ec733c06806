#include "Marketcore/FileHelpers.h"

#include "win/file.h"
#include "win/sysinfo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "Marketcore/ConfigRoot.h"
#include "Marketcore/TextConv.h"
#include "common/PinyinTable.h"
#include "win/module.h"
#include "win/path.h"
#include "win/shellfolder.h"

namespace base {

void FilePath::Assign(const FilePath& other) { std::wmemcpy(path_, other.path_, std::wcslen(other.path_) + 1); }

bool FilePath::AssignString(const std::wstring& text) {
  if (text.size() >= MAX_PATH) return false;
  std::wmemcpy(path_, text.c_str(), text.size() + 1);
  return true;
}

bool FilePath::AddExtension(const wchar_t* extension) { return PathAddExtensionW(path_, extension) != FALSE; }
bool FilePath::Append(const wchar_t* more) { return PathAppendW(path_, more) != FALSE; }
bool FilePath::IsDirectory() const { return PathIsDirectoryW(path_) != FALSE; }
bool FilePath::Exists() const { return PathFileExistsW(path_) != FALSE; }
bool FilePath::RemoveFileSpec() { return PathRemoveFileSpecW(path_) != FALSE; }

}  // namespace base

bool GetCurrentDirectoryPath(base::FilePath& out) {
  wchar_t buf[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
  if (n == 0 || n >= MAX_PATH) return false;
  return out.AssignString(buf);
}

bool GetTempDirectoryPath(base::FilePath& out) {
  wchar_t buf[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, buf);
  if (n == 0 || n >= MAX_PATH) return false;
  return out.AssignString(buf);
}

namespace {

bool ShellFolder(int csidl, std::wstring& out) {
  wchar_t buf[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, buf, csidl, FALSE)) return false;
  out = buf;
  return true;
}

}  // namespace

bool GetSpecialPath(int kind, base::FilePath& out) {
  std::wstring path;
  switch (kind) {
    case 1: return GetCurrentDirectoryPath(out);
    case 4: return GetTempDirectoryPath(out);
    case 2:
      path = GetExeDirectory();
      if (path.empty()) return false;
      break;
    case 5: {
      wchar_t buf[MAX_PATH] = {};
      const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
      if (n == 0 || n >= MAX_PATH) return false;
      path = buf;
      break;
    }
    case 3:
    case 6: {
      // The library that holds this code, as the loader knows it.
      static const char anchor = 0;
      path = pf::ModuleFileOfAddress(&anchor);
      if (path.empty()) return false;
      if (kind == 3) {
        base::FilePath folder;
        if (!folder.AssignString(path) || !folder.RemoveFileSpec()) return false;
        path = folder.value();
      }
      break;
    }
    case 101: if (!ShellFolder(CSIDL_WINDOWS, path)) return false; break;
    case 102: if (!ShellFolder(CSIDL_SYSTEM, path)) return false; break;
    case 103: if (!ShellFolder(CSIDL_PROGRAM_FILES, path)) return false; break;
    case 104: if (!ShellFolder(CSIDL_INTERNET_CACHE, path)) return false; break;
    case 105: if (!ShellFolder(CSIDL_COMMON_PROGRAMS, path)) return false; break;
    case 106: if (!ShellFolder(CSIDL_PROGRAMS, path)) return false; break;
    case 107: if (!ShellFolder(CSIDL_COMMON_APPDATA, path)) return false; break;
    case 108: if (!ShellFolder(CSIDL_APPDATA, path)) return false; break;
    case 109: if (!ShellFolder(CSIDL_PROFILE, path)) return false; break;
    case 110: {
      if (GetWinVersion() < 4 || !ShellFolder(CSIDL_APPDATA, path)) return false;
      base::FilePath low;
      if (!low.AssignString(path) || !low.RemoveFileSpec() || !low.Append(L"LocalLow")) return false;
      path = low.value();
      break;
    }
    case 111: if (!ShellFolder(CSIDL_LOCAL_APPDATA, path)) return false; break;
    case 112: if (!ShellFolder(CSIDL_PERSONAL, path)) return false; break;
    default: return false;
  }
  return out.AssignString(path);
}

int GetWinVersion() {
  static int cached = -1;  // a race only computes the same value twice
  if (cached >= 0) return cached;
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  int version = 0;
  if (GetVersionExW(&info)) {
    const DWORD major = info.dwMajorVersion, minor = info.dwMinorVersion;
    if (major == 5) version = minor == 0 ? 1 : minor == 1 ? 2 : 3;
    else if (major == 6 && info.wProductType != VER_NT_WORKSTATION) version = 5;
    else if (major == 6) version = minor == 0 ? 4 : minor == 1 ? 6 : minor == 2 ? 7 : 0;
    else if (major > 6) version = 7;
  }
  cached = version;
  return cached;
}

HANDLE OpenPlatformFile(const wchar_t* path, int flags, bool* created, int* error) {
  DWORD disposition = 0;
  if (flags & 4096) disposition = TRUNCATE_EXISTING;
  else if (flags & 8) disposition = CREATE_ALWAYS;
  else if (flags & 4) disposition = OPEN_ALWAYS;
  else if (flags & 2) disposition = CREATE_NEW;
  else if (flags & 1) disposition = OPEN_EXISTING;
  else return nullptr;
  DWORD access = 0;
  if (flags & 16) access |= GENERIC_READ;
  if (flags & 32) access |= GENERIC_WRITE;
  if (flags & 8192) access |= FILE_WRITE_ATTRIBUTES;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (flags & 64) share &= ~FILE_SHARE_READ;
  if (flags & 128) share &= ~FILE_SHARE_WRITE;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (flags & 512) attributes |= FILE_ATTRIBUTE_TEMPORARY;
  if (flags & 1024) attributes |= 0x2;  // FILE_ATTRIBUTE_HIDDEN
  if (flags & 2048) attributes |= FILE_FLAG_DELETE_ON_CLOSE;
  if (flags & 256) attributes |= FILE_FLAG_OVERLAPPED;
  HANDLE file = CreateFileW(path, access, share, nullptr, disposition, attributes, nullptr);
  const DWORD lastError = GetLastError();
  if (file == INVALID_HANDLE_VALUE) {
    if (error) {
      switch (lastError) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: *error = -4; break;
        case ERROR_ACCESS_DENIED: *error = -5; break;
        case ERROR_SHARING_VIOLATION: *error = -2; break;
        case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: *error = -3; break;
        default: *error = -1; break;
      }
    }
    return INVALID_HANDLE_VALUE;
  }
  if (created) {
    if (disposition == OPEN_ALWAYS) *created = lastError != ERROR_ALREADY_EXISTS;
    else if (disposition == CREATE_ALWAYS || disposition == CREATE_NEW) *created = true;
  }
  if (error) *error = 0;
  return file;
}

std::wstring AsciiToWString(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

std::wstring CombinePath(const wchar_t* folder, const wchar_t* file) {
  wchar_t buf[MAX_PATH] = {};
  if (PathCombineW(buf, folder, file) == nullptr) return std::wstring();
  return buf;
}

bool SplitWString(std::vector<std::wstring>& out, const wchar_t* text, const wchar_t* delimiters) {
  if (text == nullptr || delimiters == nullptr) return false;
  out.clear();
  std::wstring piece;
  for (const wchar_t* p = text;; ++p) {
    if (*p == 0 || std::wcschr(delimiters, *p) != nullptr) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
      if (*p == 0) break;
    } else {
      piece.push_back(*p);
    }
  }
  return true;
}

std::wstring GetStringAt(const std::vector<std::wstring>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::wstring();
  return list[static_cast<size_t>(index)];
}

int CreateFolderPath(const wchar_t* folder, const SECURITY_ATTRIBUTES* security) {
  if (folder == nullptr || PathIsRelativeW(folder)) return ERROR_BAD_PATHNAME;
  const int rc = SHCreateDirectoryExW(nullptr, folder, security);
  return rc == ERROR_ALREADY_EXISTS ? ERROR_SUCCESS : rc;
}

int CreateParentFolders(const wchar_t* filePath, const SECURITY_ATTRIBUTES* security) {
  if (filePath == nullptr || PathIsRelativeW(filePath)) return ERROR_BAD_PATHNAME;
  if (std::wcslen(filePath) >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  wchar_t folder[MAX_PATH] = {};
  std::wcscpy(folder, filePath);
  if (!PathRemoveFileSpecW(folder) || folder[0] == 0) return ERROR_BAD_PATHNAME;
  return CreateFolderPath(folder, security);
}

int CreateDirectoryForFile(const wchar_t* filePath, const SECURITY_ATTRIBUTES* security) {
  return CreateParentFolders(filePath, security);
}

bool CreateFolderOfPath(const wchar_t* filePath) { return CreateParentFolders(filePath) == ERROR_SUCCESS; }

namespace {

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool DeleteTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  bool ok = true;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      if (!DeletePath((folder + L"\\" + name).c_str(), true)) ok = false;
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  return RemoveDirectoryW(folder.c_str()) != FALSE && ok;
}

}  // namespace

bool DeletePath(const wchar_t* path, bool recursive) {
  if (path == nullptr || *path == 0) return false;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Missing(GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    // A link to a folder goes as a file does: the folder it names is never emptied.
    if (DeleteFileW(path)) return true;
    if (recursive) return DeleteTree(path);
    return RemoveDirectoryW(path) != FALSE || Missing(GetLastError());
  }
  if (DeleteFileW(path)) return true;
  if (Missing(GetLastError())) return true;
  // What a silent delete would still manage: a read-only file.
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path) != FALSE;
  }
  return false;
}

bool DeleteFileOrFolder(const wchar_t* path, bool recursive) { return DeletePath(path, recursive); }

int TrimChars(const std::string& input, const char* chars, int positions, std::string& output) {
  const std::string set = chars ? chars : "";
  const size_t first = input.find_first_not_of(set);
  if (input.empty() || first == std::string::npos) {
    output.clear();
    return input.empty() ? 0 : positions;
  }
  const size_t last = input.find_last_not_of(set);
  const size_t begin = (positions & 1) ? first : 0;
  const size_t end = (positions & 2) ? last + 1 : input.size();
  output = input.substr(begin, end - begin);
  return (begin > 0 ? 1 : 0) | (end < input.size() ? 2 : 0);
}

int TrimString(const std::string& input, int positions, std::string& output) {
  return TrimChars(input, "\t\n\v\f\r ", positions, output);
}

bool EndsWith(const std::string& text, const std::string& suffix, bool caseSensitive) {
  if (suffix.size() > text.size()) return false;
  const size_t offset = text.size() - suffix.size();
  for (size_t i = 0; i < suffix.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(text[offset + i]);
    unsigned char b = static_cast<unsigned char>(suffix[i]);
    if (!caseSensitive) {
      a = static_cast<unsigned char>(std::tolower(a));
      b = static_cast<unsigned char>(std::tolower(b));
    }
    if (a != b) return false;
  }
  return true;
}

bool RemoveChars(const std::string& input, const char* chars, std::string& output) {
  output = input;
  if (chars == nullptr || *chars == 0) return false;
  const size_t before = output.size();
  std::string kept;
  kept.reserve(before);
  for (char c : output)
    if (std::strchr(chars, c) == nullptr) kept.push_back(c);
  output.swap(kept);
  return output.size() != before;
}

CString GetPinyinInitials(const wchar_t* text) {
  if (text == nullptr || *text == 0) return CString();
  std::wstring s;
  for (const wchar_t* p = text; *p; ++p)
    if (*p != L' ') s.push_back(*p);
  // Words whose first character has more than one reading.
  static const struct {
    const wchar_t* word;
    const wchar_t* initials;
  } kWords[] = {{L"银行", L"YH"}, {L"行业", L"HY"}, {L"重庆", L"CQ"}, {L"西藏", L"XZ"}};
  for (const auto& w : kWords)
    for (size_t at = s.find(w.word); at != std::wstring::npos; at = s.find(w.word, at + 2)) s.replace(at, 2, w.initials);
  if (s.empty()) return CString();

  static const struct {
    int from;
    char letter;
  } kFirstLevel[] = {{1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'}, {2302, 'F'}, {2433, 'G'}, {2594, 'H'},
                     {2787, 'J'}, {3106, 'K'}, {3212, 'L'}, {3472, 'M'}, {3635, 'N'}, {3722, 'O'}, {3730, 'P'}, {3858, 'Q'},
                     {4027, 'R'}, {4086, 'S'}, {4390, 'T'}, {4558, 'W'}, {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'}};
  const std::string gbk = WideToGbk(s.c_str());
  std::string out;
  for (size_t i = 0; i < gbk.size();) {
    const int b0 = static_cast<unsigned char>(gbk[i]);
    const int b1 = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
    if (b0 < 0xA1 || b1 < 0xA1) {
      out.push_back(static_cast<char>(b0));
      ++i;
      continue;
    }
    const int g = (b0 - 160) * 100 + (b1 - 160);
    if (g >= 1601 && g <= 5589) {
      char letter = 'A';
      for (const auto& row : kFirstLevel)
        if (row.from <= g) letter = row.letter;
      out.push_back(letter);
    } else {
      const int p = (b0 - 0xD8) * 94 + (b1 - 0xA1);
      if (p >= 0 && p < kSecondLevelCount) {
        out.push_back(kSecondLevelPinyinInitials[p]);
      } else {
        out.push_back(static_cast<char>(b0));
        out.push_back(static_cast<char>(b1));
      }
    }
    i += 2;
  }
  return GbkToCString(out.c_str());
}

double PackedDecimalToDouble(uint64_t value) {
  const double magnitude = static_cast<double>((value >> 1) & ((uint64_t{1} << 55) - 1));
  const unsigned places = static_cast<unsigned>(value >> 56);
  double v = magnitude;
  for (unsigned i = 0; i < places; ++i) v /= 10.0;
  return (value & 1) ? -v : v;
}

RandomRange::RandomRange() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  std::rand();
}

RandomRange& RandomRange::GetInstance() {
  static RandomRange instance;
  return instance;
}

int RandomRange::Next(int upper, int lower) {
  // Fifteen bits, as the callers' range arithmetic assumes, whatever the C library's maximum.
  const int64_t r = std::rand() & 0x7FFF;
  return lower + static_cast<int>(r * (static_cast<int64_t>(upper) - lower) / 32768);
}

namespace {

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = 0;
  return static_cast<int64_t>(std::mktime(&t));
}

const COleDateTime g_zeroDateTime(1899, 12, 30, 0, 0, 0);

COleDateTime Checked(int y, int mo, int d, int h, int mi, int s) {
  COleDateTime dt;
  if (dt.SetDateTime(y, mo, d, h, mi, s) != 0 || dt.GetStatus() != COleDateTime::valid) return g_zeroDateTime;
  return dt;
}

}  // namespace

int64_t MakeTime64(int date, int time) {
  return LocalTime(date / 10000, date / 100 % 100, date % 100, time / 10000, time / 100 % 100, time % 100);
}

const COleDateTime& GetZeroDateTime() { return g_zeroDateTime; }

COleDateTime ParseDateTimeText(const char* text, const char* format) {
  int v[6] = {};
  if (text == nullptr || format == nullptr ||
      std::sscanf(text, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)  // NOLINT: the callers' format
    return g_zeroDateTime;
  return Checked(v[0], v[1], v[2], v[3], v[4], v[5]);
}

COleDateTime ParseDateTimeTextW(const wchar_t* text, const wchar_t* format) {
  if (text == nullptr || format == nullptr) return g_zeroDateTime;
  return ParseDateTimeText(WideToGbk(text).c_str(), WideToGbk(format).c_str());
}

int64_t ParseTime64Text(const wchar_t* text, const wchar_t* format) {
  int v[6] = {};
  if (text == nullptr || format == nullptr) return 0;
  const int n = std::swscanf(text, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);  // NOLINT
  if (n == 6) return LocalTime(v[0], v[1], v[2], v[3], v[4], v[5]);
  if (n == 3) return LocalTime(v[0], v[1], v[2], 0, 0, 0);
  return 0;
}

COleDateTime ParseTimeText(const char* text, const char* format) {
  int v[3] = {};
  if (text == nullptr || format == nullptr || std::sscanf(text, format, &v[0], &v[1], &v[2]) != 3)  // NOLINT
    return g_zeroDateTime;
  return Checked(1899, 12, 30, v[0], v[1], v[2]);
}

int DateTimeToDateNumber(const COleDateTime& value) {
  return value.GetYear() * 10000 + value.GetMonth() * 100 + value.GetDay();
}

int DateTimeToTimeNumber(const COleDateTime& value) {
  return value.GetHour() * 10000 + value.GetMinute() * 100 + value.GetSecond();
}
