// The socket chain on its own: joining and leaving the reactor, and the cap of the receive buffer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "transport/SocketChain.h"

namespace {

// A loopback listener that accepts one connection.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  uint16_t Port() const { return port_; }
  int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// Keeps every byte it receives and takes none: the owner that fell behind.
class Hoarder : public SelectClient {
 public:
  void OnConnected() override { connected = true; }
  void OnClose(int err) override {
    closedWith = err;
    closed = true;
    SelectClient::OnClose(err);
  }
  size_t Buffered() {
    Locker<CriticalSection> lock(&recvLock_);
    return RecvSize();
  }
  std::atomic<bool> connected{false}, closed{false};
  std::atomic<int> closedWith{0};
};

bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 6000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return flag;
}

TEST(SocketChain, ReceiveBufferStopsAtItsCapAndTheLinkCloses) {
  const TransportLimits saved = GetTransportLimits();
  SetTransportLimits(TransportLimits{1024, saved.maxInflated});
  Listener listener;
  {
    Hoarder client;
    client.JoinReactor();  // only once built: the reactor calls its virtual functions
    ASSERT_TRUE(client.StartConnect("127.0.0.1", listener.Port(), nullptr));
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(WaitFor(client.connected));
    const std::string chunk(16384, 'x');
    for (size_t sent = 0; sent < 4 * ReceiveBufferCap() && !client.closed; sent += chunk.size())
      if (::send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
    ASSERT_TRUE(WaitFor(client.closed));
    EXPECT_EQ(client.closedWith.load(), WSAENOBUFS);
    EXPECT_LE(client.Buffered(), ReceiveBufferCap());
    client.LeaveReactor();  // before the destructors of the derived class run
    ::close(peer);
  }
  SetTransportLimits(saved);
}

}  // namespace
