// A reader of narrow INI-style files that keeps comment lines and commented-out keys and returns whole
// records; the formula help texts are read through it. The records of the first file that yields any are
// cached for the process and answer every later load, whatever file is named.
// Thread: one thread only (the cache has no lock).
#pragma once

#include <list>
#include <string>

struct IniRecord {
  std::string comments;  // comment lines right above the record, each ended by "\n"
  char commentChar = ' ';  // '#' or ';' when the record's own line was commented out
  std::string section;
  std::string key;  // empty for a section line
  std::string value;
};

class CIniFile {
 public:
  virtual ~CIniFile() = default;

  // False, `records` unchanged, when the file cannot be read (an empty file counts as unreadable).
  static bool LoadRecords(std::wstring path, std::list<IniRecord>& records);
  // At most one record: the first whose section and key match byte for byte.
  static std::list<IniRecord> FindRecord(std::string key, std::string section, std::wstring path);
  static std::string ReadValue(std::string key, std::string section, std::wstring path);
};
