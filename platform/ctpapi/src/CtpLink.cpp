#include "CtpLink.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ctpapi {

namespace {

int Connect(const std::string& host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s >= 0 && connect(s, found->ai_addr, found->ai_addrlen) != 0) {
    close(s);
    freeaddrinfo(found);
    return -1;
  }
  freeaddrinfo(found);
  if (s >= 0) {
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return s;
}

}  // namespace

int Link::RetryMilliseconds() {
  // Tests shorten the wait between tries; the default keeps a missing front from being hammered.
  static const int ms = [] {
    const char* v = std::getenv("VZ_CTP_RETRY_MS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 1000;
  }();
  return ms;
}

bool Link::AddFront(const char* address) {
  if (!address) return false;
  const std::string a(address);
  const std::string scheme = "tcp://";
  if (a.compare(0, scheme.size(), scheme) != 0) return false;
  const size_t colon = a.rfind(':');
  if (colon == std::string::npos || colon < scheme.size()) return false;
  const std::string host = a.substr(scheme.size(), colon - scheme.size());
  char* end = nullptr;
  const long port = std::strtol(a.c_str() + colon + 1, &end, 10);
  if (host.empty() || !end || *end != '\0' || port <= 0 || port > 65535) return false;
  std::lock_guard g(m_);
  fronts_.emplace_back(host, static_cast<uint16_t>(port));
  return true;
}

void Link::Start() {
  std::lock_guard g(m_);
  if (thread_.joinable() || stop_) return;
  thread_ = std::thread([this] {
    Run();
    if (stoppedFromOwnThread_.load()) {
      const std::function<void()> exited = handlers_.exitedAfterOwnStop;
      if (exited) exited();  // may free this link: nothing of it is touched afterwards
    }
  });
}

void Link::Stop() {
  stopping_ = true;
  {
    std::lock_guard g(m_);
    stop_ = true;
  }
  cv_.notify_all();
  {
    std::lock_guard g(sendMutex_);
    if (socket_ >= 0) shutdown(socket_, SHUT_RDWR);
  }
  if (thread_.joinable()) {
    if (OnOwnThread()) {
      stoppedFromOwnThread_ = true;
      thread_.detach();
    }
    else thread_.join();
  }
}

void Link::Join() {
  std::unique_lock lock(m_);
  cv_.wait(lock, [&] { return stop_; });
}

bool Link::WaitOrStop(int ms) {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop_; });
}

int Link::Send(const std::vector<uint8_t>& bytes) {
  std::lock_guard g(sendMutex_);
  if (socket_ < 0) return -1;
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = send(socket_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    at += static_cast<size_t>(n);
  }
  return 0;
}

void Link::Run() {
  size_t next = 0;
  for (;;) {
    std::pair<std::string, uint16_t> front;
    {
      std::lock_guard g(m_);
      if (stop_) return;
      if (fronts_.empty()) front = {};
      else front = fronts_[next++ % fronts_.size()];
    }
    const int s = front.second ? Connect(front.first, front.second) : -1;
    if (s < 0) {
      if (WaitOrStop(RetryMilliseconds())) return;
      continue;
    }
    {
      std::lock_guard g(sendMutex_);
      std::lock_guard g2(m_);
      if (stop_) {
        close(s);
        return;
      }
      socket_ = s;
    }
    if (handlers_.connected && !stopping_) handlers_.connected();
    ctpwire::FrameReader reader;
    int reason = 0x1001;
    uint8_t buffer[16384];
    for (;;) {
      const ssize_t n = recv(s, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      reader.Feed(buffer, static_cast<size_t>(n));
      ctpwire::Frame f;
      ctpwire::FrameReader::Result r;
      while ((r = reader.Next(f)) == ctpwire::FrameReader::Result::Frame) {
        if (stopping_) break;
        if (handlers_.frame) handlers_.frame(f);
      }
      if (r == ctpwire::FrameReader::Result::Broken) {
        reason = 0x2001;
        break;
      }
    }
    {
      std::lock_guard g(sendMutex_);
      socket_ = -1;
    }
    close(s);
    {
      std::lock_guard g(m_);
      if (stop_) return;
    }
    if (handlers_.disconnected && !stopping_) handlers_.disconnected(reason);
    if (WaitOrStop(RetryMilliseconds())) return;
  }
}

}  // namespace ctpapi
