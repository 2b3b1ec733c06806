#include "transport/ProxyHandler.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kSocksReplyLimit = 1024;
constexpr size_t kHttpReplyLimit = 8192;
constexpr size_t kHttpRequestLimit = 1022;

bool DottedIPv4(const char* host, in_addr* addr) { return inet_pton(AF_INET, host, addr) == 1; }

void PutPort(std::string& out, uint16_t port) {
  out.push_back(static_cast<char>(port >> 8));
  out.push_back(static_cast<char>(port & 0xFF));
}

bool IsHttp(int32_t type) { return type == kProxyHttp || type == kProxyHttp2; }

}  // namespace

std::string Base64Encode(const std::string& in) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint8_t(in[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

bool ProxyHandlerT::SetTarget(const char* host, uint16_t port) {
  const size_t n = host ? std::strlen(host) : 0;
  if (n == 0 || n > 254) return false;
  std::memcpy(targetHost, host, n + 1);
  targetPort = port;
  return true;
}

void ProxyHandlerT::ResetProxy() {
  settings = ProxySettings{};
  std::memset(targetHost, 0, sizeof targetHost);
  targetPort = 0;
  state = kProxyFailed;
  reply_.clear();
}

bool ProxyHandlerT::BuildProxyRequest(std::string& out) {
  out.clear();
  const uint8_t st = state;
  const int32_t type = settings.type;
  in_addr addr{};
  if ((type == kProxySocks4 || type == kProxySocks4a) && st == 1) {
    out = {0x04, 0x01};
    PutPort(out, targetPort);
    const bool dotted = DottedIPv4(targetHost, &addr);
    if (!dotted && type == kProxySocks4) {
      addrinfo hints{};
      hints.ai_family = AF_INET;
      addrinfo* res = nullptr;
      if (getaddrinfo(targetHost, nullptr, &hints, &res) != 0 || res == nullptr) {
        if (res) freeaddrinfo(res);
        WSASetLastError(WSAECONNABORTED);
        state = kProxyFailed;
        return false;
      }
      addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
      freeaddrinfo(res);
    } else if (!dotted) {
      addr.s_addr = htonl(1);  // 0.0.0.1: the proxy resolves the name that follows
    }
    out.append(reinterpret_cast<const char*>(&addr.s_addr), 4);
    out.push_back('\0');
    if (!dotted && type == kProxySocks4a) {
      out += targetHost;
      out.push_back('\0');
    }
    return true;
  }
  if (type == kProxySocks5) {
    if (st == 1) {
      out = settings.useCredentials ? std::string("\x05\x02\x02\x00", 4) : std::string("\x05\x01\x00", 3);
      return true;
    }
    if (st == 3) {
      const size_t ul = strnlen(settings.user, 255), pl = strnlen(settings.password, 255);
      out.push_back(0x01);
      out.push_back(static_cast<char>(ul));
      out.append(settings.user, ul);
      out.push_back(static_cast<char>(pl));
      out.append(settings.password, pl);
      return true;
    }
    if (st == 5) {
      out = {0x05, 0x01, 0x00};
      if (DottedIPv4(targetHost, &addr)) {
        out.push_back(0x01);
        out.append(reinterpret_cast<const char*>(&addr.s_addr), 4);
      } else {
        const size_t hl = strnlen(targetHost, 255);
        out.push_back(0x03);
        out.push_back(static_cast<char>(hl));
        out.append(targetHost, hl);
      }
      PutPort(out, targetPort);
      return true;
    }
  }
  if (IsHttp(type) && st == 1) {
    char line[1100];
    int n = std::snprintf(line, sizeof line, "CONNECT %s:%d HTTP/1.%d\r\nHost: %s:%d\r\n", targetHost, targetPort, 1,
                          targetHost, targetPort);
    out.assign(line, n > 0 ? static_cast<size_t>(n) : 0);
    if (settings.useCredentials) {
      const std::string token =
          Base64Encode(std::string(settings.user, strnlen(settings.user, sizeof settings.user)) + ":" +
                       std::string(settings.password, strnlen(settings.password, sizeof settings.password)));
      // Only for the proxy: an Authorization header would be the target's.
      out += "Proxy-Authorization: Basic " + token + "\r\n";
    }
    out += "\r\n";
    if (out.size() <= kHttpRequestLimit) return true;
    out.clear();
  }
  WSASetLastError(WSAECONNABORTED);
  state = kProxyFailed;
  return false;
}

int ProxyHandlerT::WriteProxyRequest(SOCKET s) {
  const uint8_t st = state;
  if (settings.type == kProxyNone || (st != 1 && st != 3 && st != 5)) return 0;
  std::string request;
  if (!BuildProxyRequest(request)) return -1;
  const ssize_t n = ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
  if (n != static_cast<ssize_t>(request.size())) {
    WSASetLastError(n < 0 ? SocketErrorFromErrno(errno) : WSAECONNABORTED);
    state = kProxyFailed;
    return -1;
  }
  reply_.clear();
  state = static_cast<uint8_t>(st + 1);
  return static_cast<int>(n);
}

int ProxyHandlerT::ParseProxyReply(const std::string& b, size_t* used) const {
  const uint8_t st = state;
  const int32_t type = settings.type;
  auto at = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
  if ((type == kProxySocks4 || type == kProxySocks4a) && st == 2) {
    if (b.size() < 8) return -1;
    *used = 8;
    return at(0) == 0x00 && at(1) == 0x5A ? kProxyDone : kProxyFailed;
  }
  if (type == kProxySocks5 && st == 2) {
    if (b.size() < 2) return -1;
    *used = 2;
    return at(1) == 0x02 ? 3 : 5;
  }
  if (type == kProxySocks5 && st == 4) {
    if (b.size() < 2) return -1;
    *used = 2;
    return at(1) == 0x00 ? 5 : kProxyFailed;
  }
  if (type == kProxySocks5 && st == 6) {
    if (b.size() < 2) return -1;
    if (at(1) != 0x00) return kProxyFailed;
    if (b.size() < 5) return -1;
    size_t len;
    switch (at(3)) {
      case 0x01: len = 4 + 4 + 2; break;
      case 0x04: len = 4 + 16 + 2; break;
      case 0x03: len = 4 + 1 + at(4) + 2; break;
      default: return kProxyFailed;
    }
    if (b.size() < len) return -1;
    *used = len;
    return kProxyDone;
  }
  if (IsHttp(type) && st == 2) {
    const size_t end = b.find("\r\n\r\n");
    if (end == std::string::npos) return -1;
    *used = end + 4;
    if (b.size() < 5 || strncasecmp(b.data(), "HTTP/", 5) != 0) return kProxyFailed;
    const size_t sp = b.find(' ');
    return sp != std::string::npos && sp < end && b[sp + 1] == '2' ? kProxyDone : kProxyFailed;
  }
  return kProxyFailed;
}

int ProxyHandlerT::ReadProxyReply(SOCKET s, std::string& surplus) {
  const uint8_t st = state;
  if (st != 2 && st != 4 && st != 6) return 0;
  const size_t limit = IsHttp(settings.type) ? kHttpReplyLimit : kSocksReplyLimit;
  char buf[1024];
  const size_t room = limit - reply_.size() < sizeof buf ? limit - reply_.size() : sizeof buf;
  const ssize_t n = ::recv(s, buf, room, 0);
  if (n < 0) {
    const int err = SocketErrorFromErrno(errno);
    WSASetLastError(err);
    if (err == WSAEWOULDBLOCK) return 0;
    state = kProxyFailed;
    return -1;
  }
  if (n == 0) {  // the proxy closed before its reply was complete
    WSASetLastError(WSAECONNREFUSED);
    state = kProxyFailed;
    return -1;
  }
  reply_.append(buf, static_cast<size_t>(n));
  size_t used = 0;
  const int next = ParseProxyReply(reply_, &used);
  if (next < 0) {
    if (reply_.size() < limit) return static_cast<int>(n);
    WSASetLastError(WSAECONNREFUSED);
    state = kProxyFailed;
    return -1;
  }
  if (next == kProxyFailed) {
    WSASetLastError(WSAECONNREFUSED);
    state = kProxyFailed;
    reply_.clear();
    return -1;
  }
  surplus.assign(reply_, used, std::string::npos);
  reply_.clear();
  state = static_cast<uint8_t>(next);
  return static_cast<int>(n);
}
