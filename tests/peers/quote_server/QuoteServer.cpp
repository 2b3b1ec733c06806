#include "QuoteServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>

#include "WireBytes.h"

namespace qpeer {

namespace {

constexpr size_t kMaxRequestBody = 16u << 20;

using wire::Get16;
using wire::Get32;
using wire::Put16;
using wire::Put32;

int ListenLoopback(uint16_t* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(*port);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(fd, 64);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

bool IsHeartbeatId(int packId) {
  return packId == 753 || packId == 5302 || packId == 8002 || packId == 4005 || packId == 4101 || packId == 1050 ||
         packId == 103;
}

}  // namespace

std::string Compress(std::string_view data, int level) {
  uLongf cap = compressBound(static_cast<uLong>(data.size()));
  std::string out(cap, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &cap, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), level);
  out.resize(cap);
  return out;
}

std::string Packet(int packId, std::string_view body, const PacketOpts& o) {
  std::string payload;
  if (o.compressed) {
    const std::string z = Compress(body);
    Put32(payload, static_cast<uint32_t>(body.size()));
    Put32(payload, static_cast<uint32_t>(z.size()));
    payload += z;
  } else {
    payload.assign(body);
  }
  std::string s;
  s.reserve(17 + payload.size());
  Put32(s, static_cast<uint32_t>(payload.size()));
  Put16(s, static_cast<uint16_t>(packId));
  Put32(s, static_cast<uint32_t>(o.headerWord));
  s.push_back(static_cast<char>(o.status));
  s.push_back(0);
  s.push_back(o.compressed ? 1 : 0);
  Put32(s, static_cast<uint32_t>(o.reserveVal));
  return s + payload;
}

std::string ErrorPacket(int packId, int16_t errorId, std::string_view text, int32_t reserveVal) {
  std::string body;
  Put16(body, static_cast<uint16_t>(errorId));
  body.append(text);
  body.push_back('\0');
  PacketOpts o;
  o.status = 0;
  o.reserveVal = reserveVal;
  return Packet(packId, body, o);
}

std::string HeartbeatAnswer(int packId, bool switchServer, int32_t reserveVal) {
  std::string data(12, '\0');
  data[8] = switchServer ? 1 : 0;
  PacketOpts o;
  o.reserveVal = reserveVal;
  return Packet(packId, data, o);
}

std::string Envelope(int packId, uint8_t flags, std::string_view payload, bool compress) {
  std::string item;
  if (compress) {
    const std::string z = Compress(payload);
    Put16(item, static_cast<uint16_t>(payload.size()));
    Put16(item, static_cast<uint16_t>(z.size()));
    item += z;
    flags |= 0x02;
  } else {
    item.assign(payload);
  }
  std::string s = "{";
  Put16(s, static_cast<uint16_t>(packId));
  s.push_back(static_cast<char>(flags));
  s.push_back(0);
  Put16(s, static_cast<uint16_t>(item.size()));
  return s + item + "}";
}

std::string Request14(int packId, int32_t wordA, int32_t wordB, std::string_view body) {
  std::string s;
  Put32(s, static_cast<uint32_t>(body.size()));
  Put16(s, static_cast<uint16_t>(packId));
  Put32(s, static_cast<uint32_t>(wordA));
  Put32(s, static_cast<uint32_t>(wordB));
  return s + std::string(body);
}

// --- Session

Session::~Session() {
  if (fd_ >= 0) close(fd_);
}

bool Session::Send(std::string_view bytes) {
  std::lock_guard lock(sendMutex_);
  if (fd_ < 0) return false;
  ScriptedProxy::WriteAll(fd_, bytes);
  return true;
}

bool Session::SendSplit(std::string_view bytes, size_t chunk) {
  for (size_t i = 0; i < bytes.size(); i += chunk)
    if (!Send(bytes.substr(i, chunk))) return false;
  return true;
}

void Session::Close() {
  std::lock_guard lock(sendMutex_);
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

void Session::Reset() {
  std::lock_guard lock(sendMutex_);
  if (fd_ < 0) return;
  linger l{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  reset_ = true;
  shutdown(fd_, SHUT_RD);  // wakes the reader, which closes: with linger 0 the peer sees a reset
}

// --- QuoteServer

QuoteServer::QuoteServer(Framing framing, bool acceptConnections, uint16_t port) : framing_(framing) {
  port_ = port;
  listenFd_ = ListenLoopback(&port_);
  if (acceptConnections) acceptThread_ = std::thread([this] { AcceptLoop(); });
}

QuoteServer::~QuoteServer() {
  stop_ = true;
  shutdown(listenFd_, SHUT_RDWR);
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::shared_ptr<Session>> sessions;
  {
    std::lock_guard lock(m_);
    sessions = sessions_;
  }
  for (auto& s : sessions) {
    {
      std::lock_guard lock(s->sendMutex_);
      if (s->fd_ >= 0) shutdown(s->fd_, SHUT_RDWR);
    }
    if (s->reader_.joinable()) s->reader_.join();
  }
  close(listenFd_);
}

void QuoteServer::OnRequest(Handler h) {
  std::lock_guard lock(m_);
  handler_ = std::move(h);
}

void QuoteServer::OnConnect(std::function<void(Session&)> h) {
  std::lock_guard lock(m_);
  onConnect_ = std::move(h);
}

void QuoteServer::AcceptLoop() {
  int nextId = 0;
  while (!stop_) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stop_) return;
      continue;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto s = std::make_shared<Session>();
    s->fd_ = fd;
    s->id_ = ++nextId;
    std::function<void(Session&)> onConnect;
    {
      std::lock_guard lock(m_);
      sessions_.push_back(s);
      onConnect = onConnect_;
    }
    cv_.notify_all();
    if (onConnect) onConnect(*s);
    s->reader_ = std::thread([this, s] { ReadLoop(s); });
  }
}

void QuoteServer::ReadLoop(std::shared_ptr<Session> s) {
  int fd;
  {
    std::lock_guard lock(s->sendMutex_);
    fd = s->fd_;
  }
  if (fd < 0) return;
  for (;;) {
    Request r;
    std::string head;
    if (framing_ == Framing::Header17) {
      if (!ScriptedProxy::ReadExact(fd, head, 14)) break;
      const uint32_t n = Get32(head.data());
      if (n > kMaxRequestBody) break;
      r.packId = Get16(head.data() + 4);
      r.wordA = static_cast<int32_t>(Get32(head.data() + 6));
      r.wordB = static_cast<int32_t>(Get32(head.data() + 10));
      if (n && !ScriptedProxy::ReadExact(fd, r.body, n)) break;
      r.raw = head + r.body;
    } else {
      if (!ScriptedProxy::ReadExact(fd, head, 7) || head[0] != '{') break;
      r.packId = Get16(head.data() + 1);
      r.flags = static_cast<uint8_t>(head[3]);
      const size_t l = Get16(head.data() + 5);
      std::string rest;
      if (!ScriptedProxy::ReadExact(fd, rest, l + 1) || rest.back() != '}') break;
      r.raw = head + rest;
      rest.pop_back();
      if ((r.flags & 0x04) && rest.size() >= 4) {
        uLongf raw = Get16(rest.data());
        r.body.assign(raw, '\0');
        uncompress(reinterpret_cast<Bytef*>(r.body.data()), &raw, reinterpret_cast<const Bytef*>(rest.data() + 4),
                   Get16(rest.data() + 2));
        r.body.resize(raw);
      } else {
        r.body = rest;
      }
    }
    Handler h;
    {
      std::lock_guard lock(m_);
      requests_.push_back(r);
      h = handler_;
    }
    cv_.notify_all();
    if (h)
      h(*s, r);
    else
      DefaultAnswer(*s, r);
  }
  s->closed_ = true;
  std::lock_guard lock(s->sendMutex_);
  if (s->reset_ && s->fd_ >= 0) {
    close(s->fd_);
    s->fd_ = -1;
  }
}

void QuoteServer::DefaultAnswer(Session& s, const Request& r) {
  if (framing_ == Framing::Header17) {
    if (IsHeartbeatId(r.packId)) {
      std::string data(12, '\0');
      data[8] = switchMode_ ? 1 : 0;
      s.Send(Packet(r.packId, data, {r.wordA, r.wordB, false, 1}));
    } else {
      s.Send(Packet(r.packId, r.body, {r.wordA, r.wordB, r.body.size() >= 64, 1}));
    }
    return;
  }
  s.Send(r.packId == 5061 ? Envelope(5061, 0, "") : Envelope(r.packId, 0, r.body, r.body.size() >= 64));
}

bool QuoteServer::WaitRequests(size_t n, int timeoutMs) {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= n; });
}

bool QuoteServer::WaitConnections(size_t n, int timeoutMs) {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return sessions_.size() >= n; });
}

std::vector<Request> QuoteServer::Requests() {
  std::lock_guard lock(m_);
  return requests_;
}

size_t QuoteServer::Connections() {
  std::lock_guard lock(m_);
  return sessions_.size();
}

std::shared_ptr<Session> QuoteServer::LastSession() {
  // A client may learn of its connection before this side has accepted it.
  std::unique_lock lock(m_);
  cv_.wait_for(lock, std::chrono::seconds(60), [&] { return !sessions_.empty(); });
  return sessions_.empty() ? nullptr : sessions_.back();
}

void QuoteServer::Push(std::string_view bytes) {
  std::vector<std::shared_ptr<Session>> sessions;
  {
    std::lock_guard lock(m_);
    sessions = sessions_;
  }
  for (auto& s : sessions) s->Send(bytes);
}

// --- ScriptedProxy

bool ScriptedProxy::ReadExact(int fd, std::string& out, size_t n) {
  out.resize(n);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = recv(fd, out.data() + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool ScriptedProxy::ReadUntil(int fd, std::string& out, char terminator, size_t limit) {
  char c;
  while (out.size() < limit) {
    if (recv(fd, &c, 1, 0) != 1) return false;
    out.push_back(c);
    if (c == terminator) return true;
  }
  return false;
}

void ScriptedProxy::WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

ScriptedProxy::ScriptedProxy(std::function<uint16_t(int)> handshake) : handshake_(std::move(handshake)) {
  listenFd_ = ListenLoopback(&port_);
  acceptThread_ = std::thread([this] {
    while (!stop_) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (stop_) return;
        continue;
      }
      std::lock_guard lock(m_);
      fds_.push_back(fd);
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  });
}

ScriptedProxy::~ScriptedProxy() {
  stop_ = true;
  shutdown(listenFd_, SHUT_RDWR);
  acceptThread_.join();
  {
    std::lock_guard lock(m_);
    for (int fd : fds_) shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : workers_) t.join();
  for (int fd : fds_) close(fd);
  close(listenFd_);
}

void ScriptedProxy::Serve(int client) {
  const uint16_t port = handshake_(client);
  if (port == 0) {
    shutdown(client, SHUT_RDWR);
    return;
  }
  const int up = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(up);
    shutdown(client, SHUT_RDWR);
    return;
  }
  {
    std::lock_guard lock(m_);
    fds_.push_back(up);
  }
  pollfd p[2] = {{client, POLLIN, 0}, {up, POLLIN, 0}};
  char buf[65536];
  while (!stop_) {
    if (poll(p, 2, 200) < 0) break;
    bool done = false;
    for (int i = 0; i < 2 && !done; ++i) {
      if (!p[i].revents) continue;
      const ssize_t n = recv(p[i].fd, buf, sizeof buf, 0);
      if (n <= 0) {
        done = true;
        break;
      }
      WriteAll(p[1 - i].fd, std::string_view(buf, static_cast<size_t>(n)));
    }
    if (done) break;
  }
  shutdown(client, SHUT_RDWR);
  shutdown(up, SHUT_RDWR);
}

uint16_t GrantSocks4a(int fd, std::string* requestOut, std::string_view after) {
  std::string req;
  if (!ScriptedProxy::ReadExact(fd, req, 8)) return 0;
  std::string tail;
  if (!ScriptedProxy::ReadUntil(fd, tail, '\0')) return 0;
  const bool named = req[4] == 0 && req[5] == 0 && req[6] == 0 && req[7] != 0;
  if (named && !ScriptedProxy::ReadUntil(fd, tail, '\0')) return 0;
  if (requestOut) *requestOut = req + tail;
  ScriptedProxy::WriteAll(fd, std::string("\x00\x5A\x00\x00\x00\x00\x00\x00", 8) + std::string(after));
  return static_cast<uint16_t>(static_cast<uint8_t>(req[2]) << 8 | static_cast<uint8_t>(req[3]));
}

}  // namespace qpeer
