#include "WatchListFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Marketcore/TextConv.h"
#include "win/path.h"

namespace DERURIR {

namespace {

bool ReadAll(const std::string& native, std::string& bytes) {
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  bytes = out.str();
  return true;
}

// Writes `bytes` to a temporary file beside `native`, flushes it to disk and renames it over `native`.
bool WriteReplacing(const std::string& native, const std::string& bytes) {
  const std::string temp = native + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(temp.c_str(), native.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::u16string ToUtf16(const std::wstring& text) {
  std::u16string out;
  for (wchar_t c : text) {
    const auto cp = static_cast<uint32_t>(c);
    if (cp > 0xFFFF) {
      const uint32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::u16string Utf16Of(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

}  // namespace

void WatchListIni::Add(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  for (auto& [name, keys] : m_sections) {
    if (name == section) {
      keys.emplace_back(key, value);
      return;
    }
  }
  m_sections.push_back({section, {{key, value}}});
}

std::string WatchListIni::Bytes() const {
  std::wstring text;
  for (const auto& [name, keys] : m_sections) {
    text += L"[" + name + L"]\r\n";
    for (const auto& [key, value] : keys) text += key + L"=" + value + L"\r\n";
  }
  const std::u16string units = ToUtf16(text);
  std::string bytes = "\xFF\xFE";
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

std::wstring GoodCopyPath(const std::wstring& path) { return path + L".good"; }

std::wstring DamagedPath(const std::wstring& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  wchar_t stamp[32];
  std::swprintf(stamp, 32, L".damaged-%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::wstring base = path + stamp;
  std::wstring candidate = base;
  for (int i = 1; ::access(win::ToNativePath(candidate).c_str(), F_OK) == 0; ++i)
    candidate = base + L"-" + std::to_wstring(i);
  return candidate;
}

bool IsCompleteUserFile(const std::string& bytes) {
  if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xFE)
    return false;
  if (bytes.size() % 2 != 0) return false;
  const std::u16string text = Utf16Of(bytes);
  for (char16_t u : text)
    if (u == 0) return false;
  // The writer puts the group list first and the "Uploaded" section last: a cut file lacks the latter.
  const size_t uploaded = text.find(u"[Uploaded]\r\nUploaded=");
  return text.find(u"[SelfSelect]") != std::u16string::npos && text.find(u"GroupList=") != std::u16string::npos &&
         uploaded != std::u16string::npos && text.find(u"\r\n", uploaded + 12) != std::u16string::npos &&
         text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0;
}

WatchListFileCheck PrepareUserFile(const std::wstring& path, std::wstring& usable) {
  usable.clear();
  const std::string native = win::ToNativePath(path);
  const std::string goodNative = win::ToNativePath(GoodCopyPath(path));
  std::string bytes;
  std::string good;
  const bool haveGood = ReadAll(goodNative, good) && IsCompleteUserFile(good);
  if (!ReadAll(native, bytes)) {
    if (!haveGood) return WatchListFileCheck::kMissing;
    if (!WriteReplacing(native, good)) return WatchListFileCheck::kMissing;
    usable = path;
    return WatchListFileCheck::kRestored;
  }
  if (IsCompleteUserFile(bytes)) {
    usable = path;
    return WatchListFileCheck::kGood;
  }
  // Kept aside for the user or support to look at; the rename never overwrites an earlier one.
  ::rename(native.c_str(), win::ToNativePath(DamagedPath(path)).c_str());
  if (haveGood && WriteReplacing(native, good)) {
    usable = path;
    return WatchListFileCheck::kCorruptRestored;
  }
  return WatchListFileCheck::kCorruptEmpty;
}

bool WriteUserFileAtomically(const std::wstring& path, const WatchListIni& ini) {
  const std::string bytes = ini.Bytes();
  if (!WriteReplacing(win::ToNativePath(path), bytes)) return false;
  // The good copy follows only a complete write of the file itself.
  WriteReplacing(win::ToNativePath(GoodCopyPath(path)), bytes);
  return true;
}

bool WatchListIniReader::Load(const std::wstring& path) {
  m_sections.clear();
  std::string bytes;
  if (!ReadAll(win::ToNativePath(path), bytes)) return false;
  std::wstring text;
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    const std::u16string units = Utf16Of(bytes);
    for (size_t i = 0; i < units.size(); ++i) {
      const char16_t u = units[i];
      if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size()) {
        text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
        ++i;
      } else {
        text += static_cast<wchar_t>(u);
      }
    }
  } else {
    text = GbkToWString(bytes.c_str());
  }
  auto trim = [](std::wstring v) {
    const size_t a = v.find_first_not_of(L" \t\r");
    const size_t b = v.find_last_not_of(L" \t\r");
    return a == std::wstring::npos ? std::wstring() : v.substr(a, b - a + 1);
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'[') {
      const size_t close = line.find(L']');
      m_sections.push_back({trim(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1)), {}});
      continue;
    }
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos || m_sections.empty()) continue;
    m_sections.back().second.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
  }
  return true;
}

std::wstring WatchListIniReader::Value(const std::wstring& section, const std::wstring& key, size_t limit) const {
  for (const auto& [name, keys] : m_sections) {
    if (name != section) continue;
    for (const auto& [k, v] : keys)
      if (k == key) return v.substr(0, limit - 1);
  }
  return {};
}

}  // namespace DERURIR
