// The proxy record handed to the transports. Proxy type 1 HTTP, 2 SOCKS4 (sent as SOCKS4a),
// 3 SOCKS5, anything else none.
#pragma once

#include <cstdint>

#ifndef VZ_TRANS_PROXY_INFO_DEFINED
#define VZ_TRANS_PROXY_INFO_DEFINED
struct TRANS_PROXY_INFO {
  int32_t nProxyType = 0;
  wchar_t szUser[256] = {};
  wchar_t szPassword[256] = {};
  wchar_t szHost[256] = {};
  int32_t nPort = 0;
};
#endif
