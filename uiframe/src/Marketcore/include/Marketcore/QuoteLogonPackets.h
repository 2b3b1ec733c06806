// The logon, rights and server-list packets the quote connection module builds itself, as pure functions
// of their inputs so each byte layout can be checked against a table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quotelogon {

// V: the number after the last "." of the trade version text; 65555 when missing or not positive.
int32_t ClientVersionNumber(const std::string& tradeVersion);
// The version text with every "." removed, as a decimal number (0 when none).
int32_t VersionWithoutDots(const std::string& version);
// The first three dot-separated numbers, or 5, 0, 0 when the text has fewer than three parts.
void VersionParts(const std::string& version, uint8_t out[3]);
uint32_t Fnv1a(const std::string& bytes);

// The pseudonymous per-install identity (never a hardware serial): 32 hex digits kept in the user's
// registry store, made on first use.
std::string InstallId();
std::string DeviceText();      // base64 of the install id
int32_t DeviceNumber();        // a number derived from it (the history logon's machine field)
// "%d%s|%d*%d|%d": session tick, device text (<= 31 chars), screen width and height, system code; 64 bytes.
std::string TerminalText(uint32_t sessionTick, const std::string& device, int width, int height, int osCode);

// The 32-byte user field of 8001: the user id (or "guest"), at most 30 characters, zero-filled, enciphered
// with Blowfish ECB under `key`.
std::vector<uint8_t> EncryptUserField(const std::string& uid, const std::string& key);

std::vector<uint8_t> Guest321(int32_t v, uint32_t window, int32_t requestId, const std::string& user,
                              const std::string& password);
std::vector<uint8_t> NewMine4100(int32_t v, uint32_t window, int32_t requestId, const std::string& user,
                                 const std::string& password);

struct TokenLogon {
  int32_t versionNumber = 0;
  int32_t v = 0;
  std::string terminal;  // 64 bytes
  std::string user;
  uint32_t tickAndHash = 0;
  bool tocomKicked = false;
  uint32_t rightsInForce = 0;
  std::string token;
  uint32_t window = 0;
};
std::vector<uint8_t> Token778(const TokenLogon& t);

std::vector<uint8_t> Logon8001(int32_t v, int serverType, uint32_t window, const std::vector<uint8_t>& userField);

struct HistoryLogon {
  std::string version;
  std::string user;
  int32_t diskNumber = 0;
  std::string terminal;
  uint32_t window = 0;
};
std::vector<uint8_t> History1006(const HistoryLogon& h);

std::vector<uint8_t> Rights3(bool tocomKicked, uint32_t receivedRights, uint32_t rightsInForce, uint32_t window);
std::vector<uint8_t> Cme8148(bool agreementSigned, bool tocomRealTime, uint32_t window);

struct ServerListRequest {
  std::string md5;
  std::string device;
  std::string version;
  std::string tradeVersion;
  std::string uid;
  std::string field7;
  bool tradeUser = false;
  bool gray = false;
  uint32_t window = 0;
};
std::vector<uint8_t> ServerList2501(const ServerListRequest& r);

}  // namespace quotelogon
