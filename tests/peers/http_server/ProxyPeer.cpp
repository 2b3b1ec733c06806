#include "ProxyPeer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include <openssl/evp.h>

namespace peers {

namespace {

bool ReadExact(int fd, void* buf, size_t n) {
  auto* p = static_cast<unsigned char*>(buf);
  while (n > 0) {
    const ssize_t r = ::recv(fd, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

bool WriteAll(int fd, const void* buf, size_t n) {
  const auto* p = static_cast<const unsigned char*>(buf);
  while (n > 0) {
    const ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

bool ReadText(int fd, std::string& out, size_t n) {
  out.assign(n, '\0');
  return n == 0 || ReadExact(fd, out.data(), n);
}

// Reads up to a NUL (SOCKS4 user id and host name).
bool ReadNulText(int fd, std::string& out) {
  out.clear();
  for (char c; ReadExact(fd, &c, 1);) {
    if (c == 0) return true;
    if (out.size() > 255) return false;
    out += c;
  }
  return false;
}

int ConnectTo(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return -1;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd >= 0 && ::connect(fd, res->ai_addr, res->ai_addrlen) != 0) {
    ::close(fd);
    fd = -1;
  }
  freeaddrinfo(res);
  return fd;
}

void Relay(int a, int b) {
  char buf[16384];
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
      if (n <= 0 || !WriteAll(fds[1 - i].fd, buf, static_cast<size_t>(n))) return;
    }
  }
}

std::string Base64(const std::string& text) {
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

ProxyPeer::~ProxyPeer() { Stop(); }

bool ProxyPeer::Start(const std::string& user, const std::string& password) {
  m_user = user;
  m_password = password;
  m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_listen < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return false;
  }
  m_port = ntohs(addr.sin_port);
  m_acceptor = std::thread([this] { AcceptLoop(); });
  return true;
}

void ProxyPeer::Stop() {
  if (m_stopping.exchange(true)) return;
  if (m_listen >= 0) ::shutdown(m_listen, SHUT_RDWR);
  if (m_acceptor.joinable()) m_acceptor.join();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int fd : m_sockets) ::shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& t : m_workers) t.join();
  m_workers.clear();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

void ProxyPeer::AcceptLoop() {
  for (;;) {
    const int client = ::accept(m_listen, nullptr, nullptr);
    if (client < 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping) {
      ::close(client);
      return;
    }
    m_sockets.push_back(client);
    m_workers.emplace_back([this, client] { Serve(client); });
  }
}

std::vector<ProxyVisit> ProxyPeer::Visits() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_visits;
}

void ProxyPeer::Record(const ProxyVisit& visit) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_visits.push_back(visit);
}

void ProxyPeer::Serve(int client) {
  unsigned char first = 0;
  ProxyVisit visit;
  int upstream = -1;
  bool ok = false;
  if (ReadExact(client, &first, 1)) {
    if (first == 5) {
      ok = Socks5(client, visit, upstream);
    } else if (first == 4) {
      ok = Socks4(client, visit, upstream);
    } else if (first == 'C') {
      ok = HttpConnect(client, visit, upstream);
    }
    visit.accepted = ok;
    if (!visit.kind.empty()) Record(visit);
  }
  if (ok) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_sockets.push_back(upstream);
    }
    Relay(client, upstream);
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  for (int fd : {client, upstream}) {
    if (fd < 0) continue;
    ::close(fd);
    for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it) {
      if (*it == fd) {
        m_sockets.erase(it);
        break;
      }
    }
  }
}

bool ProxyPeer::Socks5(int client, ProxyVisit& visit, int& upstream) {
  visit.kind = "socks5";
  unsigned char count = 0;
  std::string methods;
  if (!ReadExact(client, &count, 1) || !ReadText(client, methods, count)) return false;
  const bool wantAuth = !m_user.empty();
  const unsigned char method = wantAuth ? 2 : 0;
  if (methods.find(static_cast<char>(method)) == std::string::npos) {
    const unsigned char refuse[2] = {5, 0xFF};
    WriteAll(client, refuse, 2);
    return false;
  }
  const unsigned char choice[2] = {5, method};
  if (!WriteAll(client, choice, 2)) return false;
  if (wantAuth) {
    unsigned char ver = 0, ulen = 0, plen = 0;
    if (!ReadExact(client, &ver, 1) || !ReadExact(client, &ulen, 1) || !ReadText(client, visit.user, ulen) ||
        !ReadExact(client, &plen, 1) || !ReadText(client, visit.password, plen)) {
      return false;
    }
    const bool good = visit.user == m_user && visit.password == m_password;
    const unsigned char status[2] = {1, static_cast<unsigned char>(good ? 0 : 1)};
    WriteAll(client, status, 2);
    if (!good) return false;
  }
  unsigned char head[4];
  if (!ReadExact(client, head, 4) || head[1] != 1) return false;
  std::string host;
  if (head[3] == 1) {
    unsigned char ip[4];
    if (!ReadExact(client, ip, 4)) return false;
    host = std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
  } else if (head[3] == 3) {
    unsigned char n = 0;
    if (!ReadExact(client, &n, 1) || !ReadText(client, host, n)) return false;
  } else {
    return false;
  }
  unsigned char portBytes[2];
  if (!ReadExact(client, portBytes, 2)) return false;
  const int port = portBytes[0] << 8 | portBytes[1];
  visit.target = host + ":" + std::to_string(port);
  upstream = ConnectTo(host, port);
  const unsigned char reply[10] = {5, static_cast<unsigned char>(upstream >= 0 ? 0 : 5), 0, 1, 0, 0, 0, 0, 0, 0};
  return WriteAll(client, reply, sizeof reply) && upstream >= 0;
}

bool ProxyPeer::Socks4(int client, ProxyVisit& visit, int& upstream) {
  visit.kind = "socks4";
  unsigned char head[7];
  if (!ReadExact(client, head, 7) || head[0] != 1) return false;
  const int port = head[1] << 8 | head[2];
  std::string host = std::to_string(head[3]) + "." + std::to_string(head[4]) + "." + std::to_string(head[5]) + "." +
                     std::to_string(head[6]);
  if (!ReadNulText(client, visit.user)) return false;
  if (head[3] == 0 && head[4] == 0 && head[5] == 0 && head[6] != 0 && !ReadNulText(client, host)) return false;
  visit.target = host + ":" + std::to_string(port);
  const bool allowed = m_user.empty() || visit.user == m_user;
  upstream = allowed ? ConnectTo(host, port) : -1;
  const unsigned char reply[8] = {0, static_cast<unsigned char>(upstream >= 0 ? 0x5A : 0x5B), 0, 0, 0, 0, 0, 0};
  return WriteAll(client, reply, sizeof reply) && upstream >= 0;
}

bool ProxyPeer::HttpConnect(int client, ProxyVisit& visit, int& upstream) {
  visit.kind = "http";
  std::string request = "C";
  char c;
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (request.size() > 8192 || !ReadExact(client, &c, 1)) return false;
    request += c;
  }
  if (request.rfind("CONNECT ", 0) != 0) return false;
  const size_t end = request.find(' ', 8);
  visit.target = request.substr(8, end - 8);
  const size_t auth = request.find("Proxy-Authorization: Basic ");
  std::string given;
  if (auth != std::string::npos) {
    const size_t start = auth + 27;
    given = request.substr(start, request.find("\r\n", start) - start);
  }
  if (!m_user.empty() && given != Base64(m_user + ":" + m_password)) {
    const char denied[] = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n"
                          "Content-Length: 0\r\n\r\n";
    WriteAll(client, denied, sizeof denied - 1);
    return false;
  }
  if (!m_user.empty()) {
    visit.user = m_user;
    visit.password = m_password;
  }
  const size_t colon = visit.target.rfind(':');
  upstream = ConnectTo(visit.target.substr(0, colon), std::atoi(visit.target.c_str() + colon + 1));
  const char* reply = upstream >= 0 ? "HTTP/1.1 200 Connection established\r\n\r\n" : "HTTP/1.1 502 Bad Gateway\r\n\r\n";
  return WriteAll(client, reply, std::strlen(reply)) && upstream >= 0;
}

}  // namespace peers
