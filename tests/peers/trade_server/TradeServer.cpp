#include "TradeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace tpeer {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

TradeSession::~TradeSession() {
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) ::close(fd_);
}

bool TradeSession::Send(std::string_view bytes) {
  std::lock_guard lock(m_);
  return !closed_ && WriteAll(fd_, bytes);
}

bool TradeSession::SendSplit(std::string_view bytes, size_t chunk) {
  std::lock_guard lock(m_);
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    if (closed_ || !WriteAll(fd_, bytes.substr(at, chunk))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // separate reads on the other side
  }
  return true;
}

std::optional<DesKey> TradeSession::Key() {
  std::lock_guard lock(m_);
  return key_;
}

bool TradeSession::SendBusiness(uint8_t type, int32_t packId, std::string_view body) {
  const std::optional<DesKey> key = Key();
  return key && Send(ServerBusiness(type, packId, body, *key));
}

void TradeSession::Close() {
  std::lock_guard lock(m_);
  if (!closed_.exchange(true)) ::shutdown(fd_, SHUT_RDWR);
}

TradeServer::TradeServer(const TradeServerOptions& options)
    : rsa_(std::make_unique<RsaKeyPair>(options.rsaBits)), publicKey_(rsa_->PublicBase64()) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(options.anyAddress ? INADDR_ANY : INADDR_LOOPBACK);
  a.sin_port = htons(options.port);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 64) != 0)
    throw std::runtime_error("trade server: cannot listen");
  socklen_t len = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TradeServer::~TradeServer() {
  stop_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listenFd_);
  std::vector<std::shared_ptr<TradeSession>> sessions;
  {
    std::lock_guard lock(m_);
    sessions.swap(sessions_);
  }
  for (auto& s : sessions) s->Close();
  for (auto& s : sessions)
    if (s->reader_.joinable()) s->reader_.join();
}

void TradeServer::OnBusiness(BusinessHandler h) {
  std::lock_guard lock(m_);
  business_ = std::move(h);
}

void TradeServer::OnRawPack(RawHook h) {
  std::lock_guard lock(m_);
  raw_ = std::move(h);
}

void TradeServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto s = std::make_shared<TradeSession>();
    s->fd_ = fd;
    {
      std::lock_guard lock(m_);
      sessions_.push_back(s);
    }
    cv_.notify_all();
    s->reader_ = std::thread([this, s] { ReadLoop(s); });
  }
}

void TradeServer::ReadLoop(std::shared_ptr<TradeSession> s) {
  std::string buf;
  char chunk[65536];
  while (!stop_ && !s->closed_) {
    pollfd p{s->fd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::recv(s->fd_, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    buf.append(chunk, static_cast<size_t>(n));
    for (;;) {
      ClientPack pack;
      const long used = TakeClientPack(buf, &pack);
      if (used == 0) break;
      if (used < 0) {
        s->Close();
        break;
      }
      buf.erase(0, static_cast<size_t>(used));
      Handle(*s, pack);
    }
  }
  s->closed_ = true;
  cv_.notify_all();
}

void TradeServer::Handle(TradeSession& s, const ClientPack& p) {
  RawHook raw;
  BusinessHandler business;
  {
    std::lock_guard lock(m_);
    packs_.push_back(p);
    raw = raw_;
    business = business_;
  }
  cv_.notify_all();
  if (raw && raw(s, p)) return;
  switch (p.type) {
    case 96:
      if (answerPublicKey_) s.Send(PublicKeyAnswer(p.packId, publicKey_));
      return;
    case 97: {
      std::string text;
      std::string plain;
      const int32_t l = p.content.size() >= 28 ? GetLe32(p.content.data()) : -1;
      int32_t status = handshakeStatus_;
      if (l <= 0 || static_cast<size_t>(l) > p.content.size() - 28 ||
          !rsa_->Decrypt(std::string_view(p.content).substr(28, static_cast<size_t>(l)), &plain) || plain.size() != 8) {
        status = 1;
      } else if (status == 0) {
        DesKey key{};
        std::memcpy(key.data(), plain.data(), 8);
        std::lock_guard lock(s.m_);
        s.key_ = key;
      }
      s.Send(HandshakeAnswer(p.packId, status));
      return;
    }
    case 15:
      if (answerHeartbeats_) s.Send(Heartbeat(p.packId));
      return;
    case 1: {
      const std::optional<DesKey> key = s.Key();
      std::string body;
      if (!key || !OpenClientBusiness(p, *key, &body)) {
        s.Close();
        return;
      }
      {
        std::lock_guard lock(m_);
        bodies_.push_back(body);
      }
      cv_.notify_all();
      const std::string answer = business ? business(s, p.packId, body) : body;
      if (!answer.empty()) s.SendBusiness(1, p.packId, answer);
      return;
    }
    default:
      s.Close();
  }
}

bool TradeServer::WaitPacks(size_t n, int timeoutMs) {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return packs_.size() >= n; });
}

bool TradeServer::WaitPacksOfType(uint8_t type, size_t n, int timeoutMs) {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    size_t k = 0;
    for (const auto& p : packs_) k += p.type == type;
    return k >= n;
  });
}

bool TradeServer::WaitConnections(size_t n, int timeoutMs) {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return sessions_.size() >= n; });
}

std::vector<ClientPack> TradeServer::Packs() {
  std::lock_guard lock(m_);
  return packs_;
}

std::vector<std::string> TradeServer::Bodies() {
  std::lock_guard lock(m_);
  return bodies_;
}

size_t TradeServer::Connections() {
  std::lock_guard lock(m_);
  return sessions_.size();
}

std::shared_ptr<TradeSession> TradeServer::LastSession() {
  std::unique_lock lock(m_);
  cv_.wait_for(lock, std::chrono::seconds(10), [&] { return !sessions_.empty(); });
  return sessions_.empty() ? nullptr : sessions_.back();
}

void TradeServer::Push(int32_t packId, std::string_view body) {
  std::vector<std::shared_ptr<TradeSession>> sessions;
  {
    std::lock_guard lock(m_);
    sessions = sessions_;
  }
  for (auto& s : sessions)
    if (!s->Closed()) s->SendBusiness(2, packId, body);
}

}  // namespace tpeer
