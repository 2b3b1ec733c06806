#include "win/profile.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "win/codepage.h"
#include "win/path.h"

namespace {

using std::wstring;
using std::wstring_view;

struct IniFile {
  bool exists = false;
  bool unicode = false;
  std::vector<wstring> lines;  // without line ends
};

// Writers of one file are serialised per native path; readers need no lock because files are replaced
// by rename.
std::mutex& LockFor(const std::string& native) {
  static std::mutex mapMutex;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::lock_guard guard(mapMutex);
  auto& slot = locks[native];
  if (!slot) slot = std::make_unique<std::mutex>();
  return *slot;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

wstring_view Trim(wstring_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualNoCase(wstring_view a, wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'A' && x <= L'Z') x += 32;
    if (y >= L'A' && y <= L'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

bool Decode(const std::string& bytes, IniFile& f) {
  wstring text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    f.unicode = true;
    text = win::Utf16ToWide(win::Utf16FromLEBytes(std::string_view(bytes).substr(2)));
  } else {
    text = win::MultiByteToWide(bytes, CP_GBK);
  }
  f.lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == wstring::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == L'\r') --stop;
    f.lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return true;
}

bool Load(const std::string& native, IniFile& f) {
  std::string bytes;
  f = IniFile{};
  if (!win::ReadWholeFile(native, bytes)) return false;
  f.exists = true;
  return Decode(bytes, f);
}

std::string Encode(const IniFile& f) {
  wstring text;
  for (const auto& l : f.lines) {
    text += l;
    text += L"\r\n";
  }
  if (f.unicode) return "\xFF\xFE" + win::Utf16LEBytes(win::WideToUtf16(text));
  return win::WideToMultiByte(text, CP_GBK);
}

bool SectionName(wstring_view line, wstring_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != L'[') return false;
  line.remove_prefix(1);
  const size_t close = line.find(L']');
  name = Trim(close == wstring_view::npos ? line : line.substr(0, close));
  return true;
}

bool KeyLine(wstring_view line, wstring_view& key, wstring_view& value) {
  const wstring_view t = Trim(line);
  if (t.empty() || t.front() == L';' || t.front() == L'[') return false;
  const size_t eq = line.find(L'=');
  if (eq == wstring_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return true;
}

// [begin, end) of the first section called `name`: begin is its header line.
bool FindSection(const IniFile& f, wstring_view name, size_t& begin, size_t& end) {
  for (size_t i = 0; i < f.lines.size(); ++i) {
    wstring_view s;
    if (SectionName(f.lines[i], s) && EqualNoCase(s, name)) {
      begin = i;
      end = i + 1;
      while (end < f.lines.size() && !SectionName(f.lines[end], s)) ++end;
      return true;
    }
  }
  return false;
}

bool FindKey(const IniFile& f, size_t begin, size_t end, wstring_view key, size_t& line, wstring_view& value) {
  for (size_t i = begin + 1; i < end; ++i) {
    wstring_view k;
    if (KeyLine(f.lines[i], k, value) && EqualNoCase(k, key)) {
      line = i;
      return true;
    }
  }
  return false;
}

// Copies a value into a caller buffer, cut to size - 1.
DWORD CopyValue(wstring_view v, LPWSTR buffer, DWORD size) {
  const size_t n = std::min<size_t>(v.size(), size - 1);
  std::wmemcpy(buffer, v.data(), n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// Copies a list of strings as NUL-separated items ending in an empty one; a list that does not fit is cut,
// ends in two NULs, and gives size - 2.
DWORD CopyList(const std::vector<wstring>& items, LPWSTR buffer, DWORD size) {
  wstring all;
  for (const auto& s : items) {
    all += s;
    all.push_back(0);
  }
  if (all.size() + 1 <= size) {
    std::wmemcpy(buffer, all.data(), all.size());
    buffer[all.size()] = 0;
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  std::wmemcpy(buffer, all.data(), size - 2);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

bool Lookup(LPCWSTR section, LPCWSTR key, LPCWSTR fileName, wstring& value) {
  IniFile f;
  if (!fileName || !Load(win::ToNativePath(fileName), f)) return false;
  size_t begin, end, line;
  wstring_view v;
  if (!FindSection(f, section, begin, end) || !FindKey(f, begin, end, key, line, v)) return false;
  value.assign(v);
  return true;
}

// Read, change and atomically replace one file under its lock. `change` returns false when it changed
// nothing, in which case nothing is written (and a missing file is not created).
template <class F>
BOOL Modify(LPCWSTR fileName, F change) {
  if (fileName == nullptr || *fileName == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string native = win::ToNativePath(fileName);
  std::lock_guard guard(LockFor(native));
  IniFile f;
  if (!Load(native, f) && GetLastError() != static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) return FALSE;
  if (!change(f)) return TRUE;
  return win::WriteFileAtomic(native, Encode(f)) ? TRUE : FALSE;
}

// Index after the last non-blank line of a section, so blank lines before the next section stay there.
size_t InsertPoint(const IniFile& f, size_t begin, size_t end) {
  size_t at = end;
  while (at > begin + 1 && Trim(f.lines[at - 1]).empty()) --at;
  return at;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  IniFile f;
  const bool loaded = fileName && Load(win::ToNativePath(fileName), f);
  if (section == nullptr) {
    std::vector<wstring> names;
    for (const auto& l : f.lines) {
      wstring_view s;
      if (SectionName(l, s)) names.emplace_back(s);
    }
    return CopyList(names, buffer, size);
  }
  size_t begin = 0, end = 0, line = 0;
  const bool hasSection = loaded && FindSection(f, section, begin, end);
  if (key == nullptr) {
    std::vector<wstring> keys;
    for (size_t i = begin + 1; hasSection && i < end; ++i) {
      wstring_view k, v;
      if (KeyLine(f.lines[i], k, v)) keys.emplace_back(k);
    }
    return CopyList(keys, buffer, size);
  }
  wstring_view v;
  if (hasSection && FindKey(f, begin, end, key, line, v)) return CopyValue(v, buffer, size);
  // The default loses trailing blanks, as on the original platform.
  wstring_view def = defaultValue ? defaultValue : L"";
  while (!def.empty() && IsBlank(def.back())) def.remove_suffix(1);
  return CopyValue(def, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  wstring v;
  if (section == nullptr || key == nullptr || !Lookup(section, key, fileName, v) || v.empty())
    return static_cast<UINT>(defaultValue);
  size_t i = 0;
  bool negative = false;
  if (v[i] == L'-' || v[i] == L'+') negative = v[i++] == L'-';
  uint32_t n = 0;
  for (; i < v.size() && v[i] >= L'0' && v[i] <= L'9'; ++i) n = n * 10 + static_cast<uint32_t>(v[i] - L'0');
  return negative ? 0u - n : n;
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (section == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Modify(fileName, [&](IniFile& f) {
    size_t begin, end, line;
    const bool hasSection = FindSection(f, section, begin, end);
    if (key == nullptr) {
      if (!hasSection) return false;
      f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(begin), f.lines.begin() + static_cast<std::ptrdiff_t>(end));
      return true;
    }
    wstring_view old;
    const bool hasKey = hasSection && FindKey(f, begin, end, key, line, old);
    if (value == nullptr) {
      if (!hasKey) return false;
      f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(line));
      return true;
    }
    if (hasKey) {
      wstring_view k, v;
      KeyLine(f.lines[line], k, v);
      f.lines[line] = wstring(k) + L"=" + value;
    } else if (hasSection) {
      f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(InsertPoint(f, begin, end)), wstring(key) + L"=" + value);
    } else {
      f.lines.push_back(L"[" + wstring(section) + L"]");
      f.lines.push_back(wstring(key) + L"=" + value);
    }
    return true;
  });
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR pairs, LPCWSTR fileName) {
  if (section == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<wstring> content;
  for (const wchar_t* p = pairs; p && *p; p += std::wcslen(p) + 1) content.emplace_back(p);
  return Modify(fileName, [&](IniFile& f) {
    size_t begin, end;
    if (!FindSection(f, section, begin, end)) {
      if (pairs == nullptr) return false;
      f.lines.push_back(L"[" + wstring(section) + L"]");
      f.lines.insert(f.lines.end(), content.begin(), content.end());
      return true;
    }
    if (pairs == nullptr) {
      f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(begin), f.lines.begin() + static_cast<std::ptrdiff_t>(end));
      return true;
    }
    const size_t stop = InsertPoint(f, begin, end);
    f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(begin + 1), f.lines.begin() + static_cast<std::ptrdiff_t>(stop));
    f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(begin + 1), content.begin(), content.end());
    return true;
  });
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  std::vector<wstring> items;
  IniFile f;
  size_t begin, end;
  if (section && fileName && Load(win::ToNativePath(fileName), f) && FindSection(f, section, begin, end)) {
    for (size_t i = begin + 1; i < end; ++i) {
      const wstring_view t = Trim(f.lines[i]);
      if (!t.empty() && t.front() != L';') items.emplace_back(t);
    }
  }
  return CopyList(items, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, fileName);
}

namespace {

wstring W(LPCSTR s) { return win::MultiByteToWide(s, CP_ACP); }

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  const wstring s = section ? W(section) : wstring(), k = key ? W(key) : wstring();
  const wstring d = defaultValue ? W(defaultValue) : wstring(), file = fileName ? W(fileName) : wstring();
  std::vector<wchar_t> wide(65536);
  const DWORD n = GetPrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, d.c_str(),
                                           wide.data(), static_cast<DWORD>(wide.size()),
                                           fileName ? file.c_str() : nullptr);
  const std::string bytes = win::WideToMultiByte(wstring_view(wide.data(), n), CP_ACP);
  const bool list = section == nullptr || key == nullptr;
  if (bytes.size() + (list ? 1 : 0) < size) {
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0;
    return static_cast<DWORD>(bytes.size());
  }
  const DWORD keep = list ? (size >= 2 ? size - 2 : 0) : size - 1;
  std::memcpy(buffer, bytes.data(), keep);
  buffer[keep] = 0;
  if (list && size >= 2) buffer[keep + 1] = 0;
  return keep;
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (section == nullptr || key == nullptr || fileName == nullptr) return static_cast<UINT>(defaultValue);
  return GetPrivateProfileIntW(W(section).c_str(), W(key).c_str(), defaultValue, W(fileName).c_str());
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr || fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const wstring k = key ? W(key) : wstring(), v = value ? W(value) : wstring();
  return WritePrivateProfileStringW(W(section).c_str(), key ? k.c_str() : nullptr, value ? v.c_str() : nullptr,
                                    W(fileName).c_str());
}

int EnsureUnicodeIniFile(const wchar_t* path) {
  if (path == nullptr || *path == 0) return 0;
  const std::string native = win::ToNativePath(path);
  std::lock_guard guard(LockFor(native));
  std::string bytes;
  if (!win::ReadWholeFile(native, bytes)) {
    if (GetLastError() != static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) return 0;
    bytes.clear();
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    return 1;
  std::string out = "\xFF\xFE";
  if (bytes.size() >= 2) {
    const size_t nul = bytes.find('\0');
    const std::string_view text = std::string_view(bytes).substr(0, nul);
    out += win::Utf16LEBytes(win::WideToUtf16(win::MultiByteToWide(text, CP_GBK)));
  }
  return win::WriteFileAtomic(native, out) ? 1 : 0;
}
