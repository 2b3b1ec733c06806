// The user's watch-list file is written whole, atomically (temporary file, flush, rename), with a copy of
// the last good file beside it; a damaged file is kept aside under a new name, never silently lost.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace DERURIR {

// An INI text built in order: sections appear in the order of their first key.
class WatchListIni {
 public:
  void Add(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  // UTF-16LE bytes with the byte-order mark, lines ending in CR LF.
  std::string Bytes() const;

 private:
  std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>>> m_sections;
};

enum class WatchListFileCheck {
  kMissing,          // no file (and no good copy): nothing to read
  kGood,             // the file reads
  kRestored,         // the file was missing; the good copy took its place
  kCorruptRestored,  // the damaged file was kept aside; the good copy took its place
  kCorruptEmpty,     // the damaged file was kept aside; no good copy, so the list starts empty
};

// The last good copy and the name a damaged file is kept under.
std::wstring GoodCopyPath(const std::wstring& path);
std::wstring DamagedPath(const std::wstring& path);
// Checks the file at `path`; `usable` receives the path to read, empty when there is nothing to read.
WatchListFileCheck PrepareUserFile(const std::wstring& path, std::wstring& usable);
// True when the bytes hold a complete watch-list file: the byte-order mark, whole UTF-16 units, the
// group list and the closing "Uploaded" key.
bool IsCompleteUserFile(const std::string& bytes);
bool WriteUserFileAtomically(const std::wstring& path, const WatchListIni& ini);

// The user file read back with keys matched exactly: group names differ by case ("A" and "a" are two
// groups), which the profile functions would fold together. UTF-16LE with its mark, else code page 936.
class WatchListIniReader {
 public:
  bool Load(const std::wstring& path);
  // The first value of the key, cut to `limit` - 1 characters; empty when missing.
  std::wstring Value(const std::wstring& section, const std::wstring& key, size_t limit) const;

 private:
  std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>>> m_sections;
};

}  // namespace DERURIR
