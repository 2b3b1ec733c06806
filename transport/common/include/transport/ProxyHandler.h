// Proxy settings of a connection and the client side of the SOCKS4/4a, SOCKS5 and HTTP CONNECT
// handshakes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "transport/SocketPrims.h"

enum ProxyType : int32_t {
  kProxyNone = 0,
  kProxySocks4 = 1,   // name resolved here
  kProxySocks4a = 2,  // name resolved by the proxy
  kProxySocks5 = 3,
  kProxyHttp = 4,
  kProxyHttp2 = 5,
};

// The settings block a link request carries and the socket copies as a whole.
struct ProxySettings {
  int32_t type = kProxyNone;
  char host[260] = {};
  uint16_t port = 0;
  uint8_t useCredentials = 0;
  char user[260] = {};
  char password[260] = {};
};

constexpr uint8_t kProxyFailed = 0;
constexpr uint8_t kProxyDone = 255;  // direct connection, or handshake complete

class ProxyHandlerT {
 public:
  ProxySettings settings;
  char targetHost[256] = {};
  uint16_t targetPort = 0;
  // 0 failed or idle; 1..6 handshake steps (odd: a request is due, even: a reply is awaited); 255 done.
  std::atomic<uint8_t> state{0};

  // Sets the target (the host is cut to 254 bytes; false when it is longer or empty).
  bool SetTarget(const char* host, uint16_t port);
  // Clears the settings, the target, the state and what was read of a reply.
  void ResetProxy();

  // The request of the current odd state; false (state 0, last socket error set) when none can be made.
  bool BuildProxyRequest(std::string& out);
  // Sends the request due in an odd state with one send and moves to the next even state (0 on failure).
  int WriteProxyRequest(SOCKET s);
  // Reads in an even state until the reply is complete (bounded), then moves on; bytes that follow a
  // final reply are left in `surplus`. A failed read or a refused reply gives state 0.
  int ReadProxyReply(SOCKET s, std::string& surplus);
  // The step on bytes already read: -1 incomplete (keep reading), else the new state; on success
  // *used is the length of the reply.
  int ParseProxyReply(const std::string& bytes, size_t* used) const;

 private:
  std::string reply_;  // what was read of the current reply
};

// Base64 of `in`, standard alphabet with padding, no line breaks.
std::string Base64Encode(const std::string& in);
