#include "win/registry.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/path.h"

namespace {

struct Value {
  std::wstring name;  // as first written
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::wstring path;  // as first written
  std::map<std::wstring, Value> values;  // by lower-case name
};

using Hive = std::map<std::wstring, Key>;  // by lower-case path; the root is ""

struct OpenKey {
  int hive;
  std::wstring path;
};

std::mutex g_mutex;  // one process-wide lock: calls are rare and each rereads its hive
std::set<OpenKey*> g_keys;

std::wstring Lower(std::wstring s) {
  for (auto& c : s)
    if (c >= L'A' && c <= L'Z') c += 32;
  return s;
}

// "a\\b\" -> "a\b"
std::wstring Normalise(const std::wstring& p) {
  std::wstring out;
  for (wchar_t c : p) {
    if (c == L'/' ) c = L'\\';
    if (c == L'\\' && (out.empty() || out.back() == L'\\')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == L'\\') out.pop_back();
  return out;
}

std::string HiveFile(int hive) {
  std::string dir;
  if (const char* d = std::getenv("VZ_REGISTRY_DIR"); d && *d) {
    dir = d;
  } else {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    dir = (cfg && *cfg) ? std::string(cfg) : std::string(home && *home ? home : "/tmp") + "/.config";
    dir += "/vz/registry";
  }
  return dir + (hive == 1 ? "/HKCU.reg" : hive == 2 ? "/HKLM.reg" : "/HKCR.reg");
}

std::string Escape(const std::wstring& s) {
  std::string u = win::WideToMultiByte(s, CP_UTF8), out = "\"";
  for (char c : u) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out.push_back(c);
    }
  }
  return out + "\"";
}

// Reads a quoted, escaped string at `pos`; leaves `pos` after the closing quote.
bool Unescape(const std::string& line, size_t& pos, std::wstring& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  std::string u;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      out = win::MultiByteToWide(u, CP_UTF8);
      return true;
    }
    if (c == '\\' && pos + 1 < line.size()) {
      c = line[++pos];
      c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
    }
    u.push_back(c);
  }
  return false;
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

std::wstring DataAsText(const std::vector<BYTE>& data) {
  std::wstring s(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(s.data(), data.data(), s.size() * sizeof(wchar_t));
  while (!s.empty() && s.back() == L'\0') s.pop_back();
  return s;
}

std::vector<BYTE> TextAsData(const std::wstring& s) {
  std::vector<BYTE> d((s.size() + 1) * sizeof(wchar_t), 0);
  std::memcpy(d.data(), s.data(), s.size() * sizeof(wchar_t));
  return d;
}

Hive Load(int hive) {
  Hive h;
  h[L""].path = L"";
  std::string bytes;
  if (!win::ReadWholeFile(HiveFile(hive), bytes)) return h;
  Key* cur = &h[L""];
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    size_t pos = 1;
    std::wstring text;
    if (!line.empty() && line[0] == '[') {
      pos = 1;
      if (!Unescape(line, pos, text)) continue;
      cur = &h[Lower(text)];
      cur->path = text;
    } else if (!line.empty() && line[0] == '"') {
      pos = 0;
      if (!Unescape(line, pos, text) || pos >= line.size() || line[pos] != '=') continue;
      Value v;
      v.name = text;
      v.type = static_cast<DWORD>(std::strtoul(line.c_str() + pos + 1, nullptr, 10));
      const size_t colon = line.find(':', pos);
      if (colon == std::string::npos) continue;
      pos = colon + 1;
      if (IsString(v.type)) {
        std::wstring s;
        if (!Unescape(line, pos, s)) continue;
        v.data = TextAsData(s);
      } else {
        for (size_t i = pos; i + 1 < line.size(); i += 2)
          v.data.push_back(static_cast<BYTE>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16)));
      }
      cur->values[Lower(v.name)] = std::move(v);
    }
  }
  return h;
}

LSTATUS Save(int hive, const Hive& h) {
  std::string out;
  for (const auto& [lower, key] : h) {
    out += "[" + Escape(key.path) + "]\n";
    for (const auto& [n, v] : key.values) {
      out += Escape(v.name) + "=" + std::to_string(v.type) + ":";
      if (IsString(v.type)) {
        out += Escape(DataAsText(v.data));
      } else {
        static const char hex[] = "0123456789abcdef";
        for (BYTE b : v.data) {
          out.push_back(hex[b >> 4]);
          out.push_back(hex[b & 15]);
        }
      }
      out += "\n";
    }
  }
  const std::string file = HiveFile(hive);
  SHCreateDirectoryExW(nullptr, win::FromNativePath(file.substr(0, file.rfind('/'))).c_str(), nullptr);
  return win::WriteFileAtomic(file, out) ? ERROR_SUCCESS : static_cast<LSTATUS>(GetLastError());
}

// Resolves a handle and a sub-key to (hive, path); false for an unknown handle.
bool Locate(HKEY key, LPCWSTR subKey, int& hive, std::wstring& path) {
  const auto v = reinterpret_cast<uintptr_t>(key);
  if (v >= 0x80000000u && v <= 0x80000002u) {
    hive = static_cast<int>(v - 0x80000000u);
    path.clear();
  } else {
    auto* k = reinterpret_cast<OpenKey*>(key);
    if (!g_keys.count(k)) return false;
    hive = k->hive;
    path = k->path;
  }
  if (subKey && *subKey) path = Normalise(path.empty() ? std::wstring(subKey) : path + L"\\" + subKey);
  return true;
}

// The stored key of an open handle, in a freshly loaded hive.
LSTATUS StoredKey(HKEY key, int& hive, Hive& h, Key*& k) {
  std::wstring path;
  if (!Locate(key, nullptr, hive, path)) return ERROR_INVALID_HANDLE;
  h = Load(hive);
  const auto it = h.find(Lower(path));
  if (it == h.end()) return ERROR_FILE_NOT_FOUND;
  k = &it->second;
  return ERROR_SUCCESS;
}

HKEY NewHandle(int hive, const std::wstring& path) {
  auto* k = new OpenKey{hive, path};
  g_keys.insert(k);
  return reinterpret_cast<HKEY>(k);
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(g_mutex);
  int hive;
  std::wstring path;
  if (!Locate(key, subKey, hive, path)) return ERROR_INVALID_HANDLE;
  const Hive h = Load(hive);
  if (!h.count(Lower(path))) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(hive, path);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, SECURITY_ATTRIBUTES*, PHKEY result,
                        LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(g_mutex);
  int hive;
  std::wstring path;
  if (!Locate(key, subKey, hive, path)) return ERROR_INVALID_HANDLE;
  Hive h = Load(hive);
  const bool existed = h.count(Lower(path)) != 0;
  if (!existed) {
    // Every level exists as a key of its own, so each can be opened.
    for (size_t i = 0; i <= path.size(); ++i) {
      if (i < path.size() && path[i] != L'\\') continue;
      Key& k = h[Lower(path.substr(0, i))];
      if (k.path.empty()) k.path = path.substr(0, i);
    }
    if (const LSTATUS rc = Save(hive, h); rc != ERROR_SUCCESS) return rc;
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(hive, path);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD cbData) {
  if (data != nullptr && cbData == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(g_mutex);
  int hive;
  Hive h;
  Key* k = nullptr;
  if (const LSTATUS rc = StoredKey(key, hive, h, k); rc != ERROR_SUCCESS) return rc;
  const auto v = k->values.find(Lower(name ? name : L""));
  if (v == k->values.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->second.type;
  const auto size = static_cast<DWORD>(v->second.data.size());
  if (cbData == nullptr) return ERROR_SUCCESS;
  if (data == nullptr) {
    *cbData = size;
    return ERROR_SUCCESS;
  }
  if (*cbData < size) {
    *cbData = size;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v->second.data.data(), size);
  *cbData = size;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD cbData) {
  if (data == nullptr && cbData > 0) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(g_mutex);
  int hive;
  Hive h;
  Key* k = nullptr;
  if (const LSTATUS rc = StoredKey(key, hive, h, k); rc != ERROR_SUCCESS) return rc;
  Value v;
  v.name = name ? name : L"";
  v.type = type;
  if (IsString(type)) {
    std::wstring s(cbData / sizeof(wchar_t), L'\0');
    if (!s.empty()) std::memcpy(s.data(), data, s.size() * sizeof(wchar_t));
    s.resize(std::wcslen(s.c_str()));
    v.data = TextAsData(s);
  } else if (data) {
    v.data.assign(data, data + cbData);
  }
  auto& slot = k->values[Lower(v.name)];
  if (!slot.name.empty()) v.name = slot.name;
  slot = std::move(v);
  return Save(hive, h);
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
  std::lock_guard lock(g_mutex);
  int hive;
  Hive h;
  Key* k = nullptr;
  if (const LSTATUS rc = StoredKey(key, hive, h, k); rc != ERROR_SUCCESS) return rc;
  if (k->values.erase(Lower(name ? name : L"")) == 0) return ERROR_FILE_NOT_FOUND;
  return Save(hive, h);
}

LSTATUS RegCloseKey(HKEY key) {
  const auto v = reinterpret_cast<uintptr_t>(key);
  if (v >= 0x80000000u && v <= 0x80000002u) return ERROR_SUCCESS;
  std::lock_guard lock(g_mutex);
  auto* k = reinterpret_cast<OpenKey*>(key);
  if (!g_keys.erase(k)) return ERROR_INVALID_HANDLE;
  delete k;
  return ERROR_SUCCESS;
}
