// What the monitoring records say about the machine: network adapters in the shape of the system's
// adapter list (interface type and whether it is up), a new GUID, and the user's locale name.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#ifndef IF_TYPE_ETHERNET_CSMACD
#define IF_TYPE_ETHERNET_CSMACD 6
#define IF_TYPE_SOFTWARE_LOOPBACK 24
#define IF_TYPE_IEEE80211 71
#define IF_TYPE_OTHER 1
#endif

namespace pf {

struct AdapterInfo {
  std::wstring name;
  DWORD ifType = IF_TYPE_OTHER;
  bool up = false;
};

// False when the adapters cannot be listed.
bool ListAdapters(std::vector<AdapterInfo>& out);

}  // namespace pf

// S_OK and a random (version 4) GUID; E_FAIL when no random bytes could be had.
HRESULT CoCreateGuid(GUID* guid);
// The user's locale as "ll-CC" from the environment (LC_ALL, LC_MESSAGES, LANG); 0 when none is set or it
// is "C"/"POSIX", else the length with the terminator.
int GetUserDefaultLocaleName(LPWSTR buffer, int size);
