#include "win/netinfo.h"

#include <dirent.h>
#include <sys/random.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

namespace pf {

bool ListAdapters(std::vector<AdapterInfo>& out) {
  out.clear();
  DIR* dir = opendir("/sys/class/net");
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string base = "/sys/class/net/" + name;
    AdapterInfo info;
    info.name.assign(name.begin(), name.end());
    const int arp = std::atoi(ReadLine(base + "/type").c_str());
    if (arp == 772) info.ifType = IF_TYPE_SOFTWARE_LOOPBACK;  // ARPHRD_LOOPBACK
    else if (std::filesystem::exists(base + "/wireless") || std::filesystem::exists(base + "/phy80211"))
      info.ifType = IF_TYPE_IEEE80211;
    else if (arp == 1) info.ifType = IF_TYPE_ETHERNET_CSMACD;  // ARPHRD_ETHER
    const std::string state = ReadLine(base + "/operstate");
    info.up = state == "up" || (info.ifType == IF_TYPE_SOFTWARE_LOOPBACK && state == "unknown");
    out.push_back(std::move(info));
  }
  closedir(dir);
  return true;
}

}  // namespace pf

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_POINTER;
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return E_FAIL;
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  guid->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
  guid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid->Data4, bytes + 8, 8);
  return S_OK;
}

int GetUserDefaultLocaleName(LPWSTR buffer, int size) {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = std::getenv(name);
    if (value && *value) break;
    value = nullptr;
  }
  if (!value) return 0;
  std::string text = value;
  text = text.substr(0, text.find_first_of(".@"));
  if (text.empty() || text == "C" || text == "POSIX") return 0;
  for (char& c : text)
    if (c == '_') c = '-';
  if (!buffer || size <= static_cast<int>(text.size())) return 0;
  for (size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  buffer[text.size()] = 0;
  return static_cast<int>(text.size()) + 1;
}
