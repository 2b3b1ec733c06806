// The proxy record handed to the HTTP transfers and the quote channels.
// Proxy type 1 HTTP, 2 SOCKS4 (sent as SOCKS4a), 3 SOCKS5, anything else none.
#pragma once

#include <cstdint>

struct TRANS_PROXY_INFO {
  int32_t nProxyType = 0;
  wchar_t szUser[256] = {};
  wchar_t szPassword[256] = {};
  wchar_t szHost[256] = {};
  int32_t nPort = 0;
  bool useSystemProxy = false;  // the settings' choice of the system proxy
};
