// The key store: text pairs kept in memory and in "config\kpool.dat" (UTF-8, one "key=value" a line).
#include <cstdio>
#include <cwctype>
#include <map>

#include "FrameInterfaces.h"
#include "ModuleProtocol.h"
#include "win/codepage.h"
#include "win/path.h"

namespace {

constexpr size_t kMaxLine = 4094;
constexpr size_t kMaxKey = 255;

std::wstring KeyFilePath() {
  wchar_t path[MAX_PATH] = {};
  PathCombineW(path, L"config", L"kpool.dat");
  return path;
}

std::wstring Trim(const std::wstring& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::iswspace(static_cast<wint_t>(text[first]))) ++first;
  while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// Every 16-bit code unit as one sequence of one to three bytes.
std::string EncodeUnits(const std::wstring& text) {
  std::string out;
  for (char16_t u : win::WideToUtf16(text)) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Also reads four-byte sequences (written by other programs) and the separately encoded surrogate halves
// of our own writer; anything malformed becomes U+FFFD.
std::wstring DecodeUnits(const std::string& bytes) {
  std::u16string units;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int extra = b < 0x80 ? 0 : b >= 0xC0 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
    uint32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool ok = extra >= 0 && i + extra < bytes.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      units += u'\uFFFD';
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  return win::Utf16ToWide(units);
}

class CKeyStore : public IKeyStore {
 public:
  int GetKeyValue(const std::wstring& key, std::wstring* value) override {
    if (!value) return 0;
    if (m_pairs.empty()) LoadKeyFile();
    const auto it = m_pairs.find(key);
    if (it == m_pairs.end()) return 0;
    *value = it->second;
    return 1;
  }

  int SetKeyValue(const std::wstring& key, const std::wstring& value) override {
    const std::wstring v = Trim(value);
    if (!v.empty() && v[0] == L'#') return 0;
    m_pairs[Trim(key)] = v;
    return 1;
  }

  // Replaces the file atomically: a reader never sees half of it.
  int SaveKeyFile() override {
    if (m_pairs.empty()) return 1;
    std::string content;
    for (const auto& [key, value] : m_pairs) content += EncodeUnits(key) + "=" + EncodeUnits(value) + "\n";
    return win::WriteFileAtomic(win::ToNativePath(KeyFilePath()), content) ? 1 : 0;
  }

 private:
  int LoadKeyFile() {
    FILE* file = std::fopen(win::ToNativePath(KeyFilePath()).c_str(), "rb");
    if (!file) return 0;
    char buffer[kMaxLine + 2];
    while (std::fgets(buffer, sizeof buffer, file)) {
      std::string line(buffer);
      const bool complete = !line.empty() && line.back() == '\n';
      if (!complete && !std::feof(file)) break;  // longer than the limit: stop, keep what was read
      if (complete) line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const size_t eq = line.find('=');
      std::string key = eq == std::string::npos ? line : line.substr(0, eq);
      std::string value = eq == std::string::npos || eq == 0 ? std::string() : line.substr(eq + 1);
      if (key.size() > kMaxKey) continue;  // an over-long key is skipped, never cut into another key
      SetKeyValue(DecodeUnits(key), DecodeUnits(value));
    }
    std::fclose(file);
    return 1;
  }

  std::map<std::wstring, std::wstring> m_pairs;
};

}  // namespace

int ServeKeyStore(IUnknown** out) { return ServeClassObject<CKeyStore>(out); }
