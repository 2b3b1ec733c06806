#include "Marketcore/IniFile.h"

#include <cstring>

#include "win/path.h"

namespace {

std::list<IniRecord>& Cache() {
  static std::list<IniRecord> cache;
  return cache;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void Parse(const std::string& text, std::list<IniRecord>& records) {
  std::string pending, section;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    IniRecord record;
    if (line[0] == '#' || line[0] == ';') {
      if (line.find('[') == std::string::npos && line.find('=') == std::string::npos) {
        pending += line + "\n";
        continue;
      }
      record.commentChar = line[0];
      line = Trim(line.substr(1));
    }
    if (line.find('[') != std::string::npos) {
      // A line with '[' anywhere counts as a section line, even "k=v[1]"; without ']' the rest is kept.
      line = line.substr(1);
      const size_t close = line.find(']');
      if (close != std::string::npos) line.resize(close);
      record.comments = pending;
      pending.clear();
      record.section = line;
      section = line;
    }
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
      record.comments = pending;
      pending.clear();
      record.section = section;
      record.key = line.substr(0, equals);
      record.value = line.substr(equals + 1);
    }
    if (pending.empty()) records.push_back(std::move(record));
  }
}

}  // namespace

bool CIniFile::LoadRecords(std::wstring path, std::list<IniRecord>& records) {
  std::list<IniRecord>& cache = Cache();
  if (!cache.empty()) {
    if (&records != &cache) records = cache;
    return true;
  }
  std::string bytes;
  if (!win::ReadWholeFile(win::ToNativePath(path), bytes) || bytes.empty()) return false;
  bytes.resize(std::strlen(bytes.c_str()));  // up to the first zero byte
  records.clear();
  Parse(bytes, records);
  if (&records != &cache) cache = records;
  return true;
}

std::list<IniRecord> CIniFile::FindRecord(std::string key, std::string section, std::wstring path) {
  // Once the cache holds records every load answers with them: search it in place instead of a copy.
  std::list<IniRecord> loaded;
  const std::list<IniRecord>* records = &Cache();
  if (records->empty()) {
    if (!LoadRecords(std::move(path), loaded)) return {};
    records = &loaded;
  }
  for (const IniRecord& record : *records)
    if (record.section == section && record.key == key) return {record};
  return {};
}

std::string CIniFile::ReadValue(std::string key, std::string section, std::wstring path) {
  const std::list<IniRecord> found = FindRecord(std::move(key), std::move(section), std::move(path));
  return found.empty() ? std::string() : found.front().value;
}
