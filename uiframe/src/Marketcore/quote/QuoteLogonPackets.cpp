#include "Marketcore/QuoteLogonPackets.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "Marketcore/BlowFish.h"
#include "Marketcore/Digests.h"
#include "Marketcore/QuoteLink.h"
#include "win/registry.h"

namespace quotelogon {

namespace {

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t pos = 0;
  for (;;) {
    const size_t d = s.find('.', pos);
    parts.push_back(s.substr(pos, d == std::string::npos ? std::string::npos : d - pos));
    if (d == std::string::npos) break;
    pos = d + 1;
  }
  return parts;
}

void VersionBytes(QuotePacketWriter& w, int32_t v) {
  w.U8(static_cast<uint8_t>((v / 10000) % 100));
  w.U8(static_cast<uint8_t>((v / 100) % 100));
}

std::vector<uint8_t> Guest164(uint16_t type, int32_t v, uint32_t window, int32_t requestId, const std::string& user,
                              const std::string& password, size_t maxChars) {
  QuotePacketWriter w;
  VersionBytes(w, v);
  w.U16(0);
  w.U8(static_cast<uint8_t>(v % 100));
  w.I32(0);
  w.I32(100);
  w.FixedText(user, 32, maxChars);
  w.I32(0);
  w.FixedText(password, 32, maxChars);
  w.I32(0);
  w.U16(0);
  w.Zeros(63);
  return w.Finish(type, window, requestId);
}

}  // namespace

int32_t ClientVersionNumber(const std::string& tradeVersion) {
  const size_t dot = tradeVersion.rfind('.');
  const std::string last = dot == std::string::npos ? tradeVersion : tradeVersion.substr(dot + 1);
  if (!AllDigits(last) || last.size() > 9) return 65555;
  const int32_t v = std::stoi(last);
  return v > 0 ? v : 65555;
}

int32_t VersionWithoutDots(const std::string& version) {
  std::string digits;
  for (char c : version)
    if (c != '.') digits.push_back(c);
  if (!AllDigits(digits)) return 0;
  return static_cast<int32_t>(std::strtoll(digits.substr(0, 9).c_str(), nullptr, 10));
}

void VersionParts(const std::string& version, uint8_t out[3]) {
  const auto parts = SplitDots(version);
  if (parts.size() < 3) {
    out[0] = 5, out[1] = 0, out[2] = 0;
    return;
  }
  for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::atoi(parts[i].c_str()));
}

uint32_t Fnv1a(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::string InstallId() {
  static std::string cached;
  if (!cached.empty()) return cached;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\VZ\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    wchar_t buf[64] = {};
    DWORD size = sizeof buf;
    DWORD type = 0;
    if (RegQueryValueExW(key, L"QuoteInstallId", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ && std::wcslen(buf) == 32) {
      for (int i = 0; i < 32; ++i) cached.push_back(static_cast<char>(buf[i]));
    }
  }
  if (cached.empty()) {
    std::random_device rd;
    char hex[33];
    for (int i = 0; i < 4; ++i) std::snprintf(hex + 8 * i, 9, "%08x", rd());
    cached.assign(hex, 32);
    if (key) {
      const std::wstring w(cached.begin(), cached.end());
      RegSetValueExW(key, L"QuoteInstallId", 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                     static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
    }
  }
  if (key) RegCloseKey(key);
  return cached;
}

std::string DeviceText() {
  std::string out;
  const std::string id = InstallId();
  Base64Encode(StringPiece(id.data(), static_cast<int32_t>(id.size())), out);
  return out;
}

int32_t DeviceNumber() { return static_cast<int32_t>(Fnv1a(InstallId())); }

std::string TerminalText(uint32_t sessionTick, const std::string& device, int width, int height, int osCode) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%d%s|%d*%d|%d", static_cast<int>(sessionTick), device.substr(0, 31).c_str(), width,
                height, osCode);
  std::string t(buf);
  t.resize(64, '\0');
  return t;
}

std::vector<uint8_t> EncryptUserField(const std::string& uid, const std::string& key) {
  std::vector<uint8_t> field(32, 0);
  const std::string user = uid.empty() ? "guest" : uid;
  std::copy_n(user.begin(), std::min<size_t>(user.size(), 30), field.begin());
  const std::string k = key.empty() ? std::string(1, '\0') : key;
  const CBlowFish bf(reinterpret_cast<const unsigned char*>(k.data()), k.size());
  bf.Encrypt(field.data(), field.data(), field.size(), CBlowFish::ECB);
  return field;
}

std::vector<uint8_t> Guest321(int32_t v, uint32_t window, int32_t requestId, const std::string& user,
                              const std::string& password) {
  return Guest164(321, v, window, requestId, user, password, 31);
}

std::vector<uint8_t> NewMine4100(int32_t v, uint32_t window, int32_t requestId, const std::string& user,
                                 const std::string& password) {
  return Guest164(4100, v, window, requestId, user, password, 30);
}

std::vector<uint8_t> Token778(const TokenLogon& t) {
  QuotePacketWriter w;
  w.I32(t.versionNumber);
  w.I32(t.v);
  w.I32(100);
  w.U8(0);
  w.FixedText(t.terminal, 64, 64);
  w.FixedText(t.user, 16, 15);
  w.U32(t.tickAndHash);
  w.I32(t.tocomKicked ? 0 : 1041);
  w.Zeros(8);
  w.Zeros(32);
  w.U32(t.rightsInForce);
  const std::string token = t.token.substr(0, 0xFFFE);
  w.U16(static_cast<uint16_t>(token.size() + 1));
  w.U16(0);
  w.Bytes(token.data(), token.size());
  w.U8(0);
  return w.Finish(778, t.window, 1);
}

std::vector<uint8_t> Logon8001(int32_t v, int serverType, uint32_t window, const std::vector<uint8_t>& userField) {
  QuotePacketWriter w;
  VersionBytes(w, v);
  w.Zeros(2);
  w.U8(static_cast<uint8_t>(v % 100));
  w.U16(serverType == 5 ? 167 : (serverType == 8 || serverType == 11) ? 513 : 0);
  w.Zeros(2);
  w.I32(100);
  w.Bytes(userField.data(), std::min<size_t>(userField.size(), 32));
  w.Zeros(32 - std::min<size_t>(userField.size(), 32));
  w.Zeros(36);
  w.I32(0);
  return w.Finish(8001, window, 0);
}

std::vector<uint8_t> History1006(const HistoryLogon& h) {
  QuotePacketWriter w;
  uint8_t parts[3];
  VersionParts(h.version, parts);
  for (uint8_t p : parts) w.U8(p);
  w.U8(0);
  w.U8(0);
  w.U16(0);
  w.U16(0);
  w.I32(100);
  const std::string user = h.user.empty() ? "guest" : h.user;
  w.FixedText(user, 32, 30);
  w.I32(h.diskNumber);
  w.FixedText("4|2|0|" + user, 32, 30);
  w.I32(0);
  w.U8(0);
  w.FixedText(h.terminal, 64, 64);
  return w.Finish(1006, h.window, 1);
}

std::vector<uint8_t> Rights3(bool tocomKicked, uint32_t receivedRights, uint32_t rightsInForce, uint32_t window) {
  QuotePacketWriter w;
  w.U8(tocomKicked ? 0 : 1);
  w.U32(tocomKicked ? receivedRights : rightsInForce);
  w.I32(0);
  return w.Finish(3, window, 1);
}

std::vector<uint8_t> Cme8148(bool agreementSigned, bool tocomRealTime, uint32_t window) {
  QuotePacketWriter w;
  w.U16(2);
  w.U16(0);
  w.U8(agreementSigned ? 1 : 0);
  w.U16(1);
  w.I32(tocomRealTime ? 1024 : 0);
  return w.Finish(8148, window, 1);
}

std::vector<uint8_t> ServerList2501(const ServerListRequest& r) {
  QuotePacketWriter w;
  w.Zeros(8);
  w.CountedText(r.md5);
  w.I32(0);
  w.CountedText(r.device);
  std::string version;
  for (char c : r.version)
    if (c != '.') version.push_back(c);
  w.CountedText(version + "200" + "$$NorwindPCQiHuo$$" + r.tradeVersion);
  w.I32(0);
  w.U8(0);
  w.CountedText(r.uid + "$$1" + "$$" + r.field7 + (r.tradeUser ? "$$2" : "$$1"));
  w.U8(r.gray ? 2 : 1);
  w.U8(1);
  w.U8(0);
  return w.Finish(2501, r.window, r.gray ? 2 : 1);
}

}  // namespace quotelogon
