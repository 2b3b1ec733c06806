#include "DemoClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>

namespace demotest {

DemoClient::DemoClient(uint16_t port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

DemoClient::~DemoClient() {
  if (fd_ >= 0) close(fd_);
}

void DemoClient::Send(int packId, int32_t wordA, int32_t wordB, const std::string& body) {
  std::string s;
  Put32(s, static_cast<uint32_t>(body.size()));
  Put16(s, static_cast<uint16_t>(packId));
  Put32(s, static_cast<uint32_t>(wordA));
  Put32(s, static_cast<uint32_t>(wordB));
  s += body;
  size_t done = 0;
  while (fd_ >= 0 && done < s.size()) {
    const ssize_t n = send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool DemoClient::ReadExact(std::string& out, size_t n, int timeoutMs) {
  out.resize(n);
  size_t got = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t r = recv(fd_, out.data() + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

std::optional<Answer> DemoClient::Next(int timeoutMs) {
  std::string head;
  if (fd_ < 0 || !ReadExact(head, 17, timeoutMs)) return std::nullopt;
  Answer a;
  const uint32_t n = Get32(head, 0);
  a.packId = static_cast<uint8_t>(head[4]) | static_cast<uint8_t>(head[5]) << 8;
  a.word6 = static_cast<int32_t>(Get32(head, 6));
  a.answerId = static_cast<int32_t>(Get32(head, 13));
  if (n > (64u << 20)) return std::nullopt;
  std::string body;
  if (n && !ReadExact(body, n, timeoutMs)) return std::nullopt;
  if (head[12] != 0) {
    if (body.size() < 8) return std::nullopt;
    uLongf raw = Get32(body, 0);
    a.body.assign(raw, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(a.body.data()), &raw, reinterpret_cast<const Bytef*>(body.data() + 8),
                   Get32(body, 4)) != Z_OK)
      return std::nullopt;
    a.body.resize(raw);
  } else {
    a.body = std::move(body);
  }
  return a;
}

std::optional<Answer> DemoClient::NextOf(int packId, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto a = Next(static_cast<int>(left.count()));
    if (!a) return std::nullopt;
    if (a->packId == packId) return a;
  }
}

std::optional<std::vector<Answer>> DemoClient::ReadToMarker() {
  const int32_t id = ++marker_;
  Send(8002, 0, id);
  std::vector<Answer> before;
  for (;;) {
    auto a = Next(60000);
    if (!a) return std::nullopt;
    if (a->packId == 8002 && a->answerId == id) return before;
    before.push_back(std::move(*a));
  }
}

}  // namespace demotest
