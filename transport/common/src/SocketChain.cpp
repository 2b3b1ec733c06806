#include "transport/SocketChain.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win/clock.h"

namespace {

constexpr size_t kReserve = 8192;
constexpr size_t kReadChunk = 64 * 1024;

int SetNonBlocking(SOCKET s) {
  const int fl = fcntl(s, F_GETFL, 0);
  return fl < 0 ? -1 : fcntl(s, F_SETFL, fl | O_NONBLOCK);
}

bool WouldBlock(int err) { return err == WSAEWOULDBLOCK || err == ERROR_IO_PENDING_SOCK; }

}  // namespace

// --- SocketEx

SocketEx::~SocketEx() { CloseSocket(); }

SOCKET SocketEx::Attach(SOCKET s, int mode) {
  std::lock_guard lock(ioLock_);
  const SOCKET previous = socket_.exchange(s);
  mode_ = mode;
  flags_ = 0;
  ++generation_;
  return previous;
}

SOCKET SocketEx::Detach() { return Attach(INVALID_SOCKET, kSockModeNone); }

int SocketEx::CloseSocket() {
  std::lock_guard lock(ioLock_);
  if (!IsValidSocket(socket_)) return 0;
  const SOCKET s = Detach();
  return ::close(s);
}

// --- ConnectSocket

bool ConnectSocket::CreateSocket(int family, int type) {
  const SOCKET s = ::socket(family, type | SOCK_CLOEXEC, 0);
  if (!IsValidSocket(s)) {
    WSASetLastError(SocketErrorFromErrno(errno));
    return false;
  }
  Attach(s, type == SOCK_DGRAM && family == AF_INET ? kSockModeDatagram : kSockModeNone);
  return true;
}

int ConnectSocket::ConnectTo(const char* host, uint16_t port) {
  sockaddr_storage addr{};
  unsigned len = 0;
  if (ResolveHostAddress(&addr, host, port, &len) != 0) {
    WSASetLastError(WSAEINVAL);
    return -1;
  }
  std::lock_guard lock(ioLock_);
  // The socket's family follows the address actually reached (a proxy may differ from the target).
  int family = 0;
  socklen_t fl = sizeof family;
  if (IsValidSocket(socket_) && getsockopt(socket_, SOL_SOCKET, SO_DOMAIN, &family, &fl) == 0 &&
      family != addr.ss_family) {
    ::close(Detach());
    if (!CreateSocket(addr.ss_family, SOCK_STREAM)) return -1;
  }
  if (!IsValidSocket(socket_)) {
    WSASetLastError(WSAEINVAL);
    return -1;
  }
  OnModeChange(kSockModeConnect);
  mode_ = kSockModeConnect;
  flags_ = kSockFlagConnecting;
  SetNonBlocking(socket_);
  const int rc = ::connect(socket_, reinterpret_cast<sockaddr*>(&addr), len);
  if (rc != 0) {
    const int err = SocketErrorFromErrno(errno);
    WSASetLastError(err);
    if (err == WSAEWOULDBLOCK) return -1;  // completes later: the reactor sees it
    flags_ = 0;
    return -1;
  }
  return 0;
}

// --- SampleSocketArchitecture

void SampleSocketArchitecture::OnModeChange(int) { connectTime_ = GetTickCount(); }

void SampleSocketArchitecture::OnIdle(DWORD now) {
  const DWORD timeout = connectTimeout_;
  if (timeout != 0 && flags_ == kSockFlagConnecting && now - connectTime_ >= timeout) OnConnect(WSAETIMEDOUT);
}

// --- SampleSocketArchitectureImpl

SampleSocketArchitectureImpl::SampleSocketArchitectureImpl() {
  recvBuf_.reserve(kReserve);
  sendQueue_.reserve(kReserve);
  sending_.reserve(kReserve);
}

void SampleSocketArchitectureImpl::MarkConnected() {
  connectTime_ = GetTickCount() - connectTime_;
  connected_ = true;
  OnConnected();
}

void SampleSocketArchitectureImpl::OnConnect(int err) {
  if (err != 0) {
    OnClose(err);
    return;
  }
  const uint8_t st = state;
  if (st >= 1 && st <= 6) return;  // the writer side starts the handshake
  if (st == kProxyDone) {
    MarkConnected();
    return;
  }
  OnClose(WSAECONNABORTED);
}

void SampleSocketArchitectureImpl::OnSend(int err) {
  const uint8_t st = state;
  if (st >= 1 && st <= 6) {
    if (err != 0)
      OnClose(err);
    else
      WriteProxyRequest(socket_);
    return;
  }
  if (st == kProxyFailed) {
    OnClose(WSAECONNABORTED);
    return;
  }
  if (err != 0) {
    OnClose(err);
    return;
  }
  if (sendBuf_ == nullptr) {
    const char* data = nullptr;
    int len = 0;
    if (!NextSendBuffer(&data, &len)) return;
    sendBuf_ = data;
    sendLen_ = len;
    sendPos_ = 0;
  }
  while (sendPos_ < static_cast<size_t>(sendLen_)) {
    const ssize_t n = ::send(socket_, sendBuf_ + sendPos_, sendLen_ - sendPos_, MSG_NOSIGNAL);
    if (n < 1) {
      const int e = n < 0 ? SocketErrorFromErrno(errno) : WSAECONNABORTED;
      WSASetLastError(e);
      if (!WouldBlock(e)) OnClose(e);
      return;
    }
    sendPos_ += static_cast<size_t>(n);
  }
  const char* done = sendBuf_;
  const int doneLen = sendLen_;
  sendBuf_ = nullptr;
  sendLen_ = 0;
  sendPos_ = 0;
  OnSent(done, doneLen);
  {
    Locker<CriticalSection> lock(&sendLock_);
    sendWork_ = !sendQueue_.empty();
  }
}

void SampleSocketArchitectureImpl::OnReceive(int err) {
  const uint8_t st = state;
  if (st >= 1 && st <= 6) {
    if (err != 0) {
      OnClose(err);
      return;
    }
    std::string surplus;
    ReadProxyReply(socket_, surplus);
    const uint8_t now = state;
    if (now == kProxyDone) {
      MarkConnected();
      if (!surplus.empty()) OnData(surplus.data(), static_cast<int>(surplus.size()), 0);
      if (TakeRecvOverflow()) OnClose(WSAENOBUFS);
    } else if (now == kProxyFailed) {
      OnClose(WSAECONNABORTED);
    }
    return;
  }
  if (st == kProxyFailed) {
    OnClose(WSAECONNABORTED);
    return;
  }
  if (err != 0) {
    OnClose(err);
    return;
  }
  thread_local std::string buf;
  buf.resize(kReadChunk);
  const SOCKET s = socket_;
  for (;;) {
    const ssize_t n = ::recv(s, buf.data(), buf.size(), 0);
    if (n > 0) {
      OnData(buf.data(), static_cast<int>(n), 0);
      if (TakeRecvOverflow()) {
        OnClose(WSAENOBUFS);
        return;
      }
      if (static_cast<size_t>(n) < buf.size()) return;  // drained; poll tells of more
      continue;
    }
    if (n == 0) {
      OnClose(0);
      return;
    }
    const int e = SocketErrorFromErrno(errno);
    WSASetLastError(e);
    if (!WouldBlock(e)) OnClose(e);
    return;
  }
}

size_t ReceiveBufferCap() { return 2 * static_cast<size_t>(GetTransportLimits().maxPacket) + kReadChunk; }

void SampleSocketArchitectureImpl::OnData(const char* data, int len, int) {
  Locker<CriticalSection> lock(&recvLock_);
  if (RecvSize() + static_cast<size_t>(len) > ReceiveBufferCap()) {
    recvOverflow_ = true;
    return;
  }
  recvBuf_.append(data, static_cast<size_t>(len));
}

bool SampleSocketArchitectureImpl::TakeRecvOverflow() {
  Locker<CriticalSection> lock(&recvLock_);
  const bool over = recvOverflow_;
  recvOverflow_ = false;
  return over;
}

void SampleSocketArchitectureImpl::RecvErase(size_t n) {
  recvHead_ += n < RecvSize() ? n : RecvSize();
  if (recvHead_ == recvBuf_.size()) {
    RecvClear();
  } else if (recvHead_ >= 65536 && recvHead_ * 2 >= recvBuf_.size()) {
    recvBuf_.erase(0, recvHead_);
    recvHead_ = 0;
  }
}

void SampleSocketArchitectureImpl::RecvTakeAll(std::string& into) {
  if (into.empty() && recvHead_ == 0) {
    into.swap(recvBuf_);
  } else {
    into.append(RecvData(), RecvSize());
  }
  RecvClear();
}

bool SampleSocketArchitectureImpl::NextSendBuffer(const char** data, int* len) {
  Locker<CriticalSection> lock(&sendLock_);
  if (sendQueue_.empty()) {
    sendWork_ = false;
    return false;
  }
  sending_.swap(sendQueue_);
  sendQueue_.clear();
  *data = sending_.data();
  *len = static_cast<int>(sending_.size());
  return true;
}

void SampleSocketArchitectureImpl::QueueSend(const char* data, size_t len) {
  {
    Locker<CriticalSection> lock(&sendLock_);
    sendQueue_.append(data, len);
    sendWork_ = true;
  }
  ReactorWake();
}

// --- SelectSocket

SelectSocket::SelectSocket() { AcquireTaskPool(); }

SelectSocket::~SelectSocket() {
  LeaveReactor();
  Close();
  ReleaseTaskPool();
}

void SelectSocket::JoinReactor() {
  std::lock_guard lock(joinMutex_);
  if (joined_) return;
  joined_ = true;
  ReactorAdd(this);
}

void SelectSocket::LeaveReactor() {
  std::lock_guard lock(joinMutex_);
  if (!joined_) return;
  joined_ = false;
  ReactorRemove(this);
}

int SelectSocket::Close() {
  int rc;
  {
    std::lock_guard lock(ioLock_);
    rc = CloseSocket();
    connected_ = false;
    connectTime_ = 0;
    sendPos_ = 0;
    sendBuf_ = nullptr;
    sendLen_ = 0;
    ResetProxy();
    {
      Locker<CriticalSection> lock2(&sendLock_);
      sending_.clear();
      sendQueue_.clear();
      sendWork_ = false;
    }
  }
  ReactorWake();
  return rc;
}

void SelectSocket::OnClose(int) { Close(); }

int SelectSocket::PollSpec(short* events, uint64_t* generation, bool* wantsIdle) {
  *events = 0;
  *wantsIdle = false;
  // One consistent view of the socket, under the lock its changes are made under. Whoever holds it
  // on another thread (a connect or a close under way) wakes the reactor after letting go, so a
  // socket skipped here is looked at again in the next round.
  std::unique_lock lock(ioLock_, std::try_to_lock);
  if (!lock.owns_lock()) return -1;
  const SOCKET s = socket_;
  *generation = generation_;
  if (!IsValidSocket(s) || mode_ == kSockModeNone) return -1;
  if (flags_ & kSockFlagConnecting) {
    *events = POLLOUT;
    *wantsIdle = connectTimeout_ != 0;
    return s;
  }
  const uint8_t st = state;
  if (st == 1 || st == 3 || st == 5 || st == kProxyFailed)
    *events = POLLOUT;
  else if (st == 2 || st == 4 || st == 6)
    *events = POLLIN;
  else
    *events = static_cast<short>(POLLIN | (sendWork_ || sendBuf_ ? POLLOUT : 0));
  return s;
}

void SelectSocket::Dispatch(short revents, uint64_t generation) {
  std::lock_guard lock(ioLock_);
  if (generation != generation_ || !IsValidSocket(socket_)) return;
  if (flags_ & kSockFlagConnecting) {
    if (revents & (POLLOUT | POLLERR | POLLHUP)) {
      int err = 0;
      socklen_t len = sizeof err;
      if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      const int wsa = SocketErrorFromErrno(err);
      if (wsa == 0) flags_ = flags_ & ~kSockFlagConnecting;
      OnConnect(wsa);
    } else if (revents == 0) {
      OnIdle(GetTickCount());
    }
    return;
  }
  if (revents & (POLLIN | POLLERR | POLLHUP)) {
    flags_ |= kSockFlagReceiving;
    OnReceive(0);
    flags_ &= ~kSockFlagReceiving;
  }
  if ((revents & POLLOUT) && generation == generation_ && IsValidSocket(socket_)) {
    flags_ |= kSockFlagSending;
    OnSend(0);
    flags_ &= ~kSockFlagSending;
  }
}

bool SelectSocket::StartConnect(const char* host, uint16_t port, const ProxySettings* proxy) {
  const bool started = StartConnectLocked(host, port, proxy);
  ReactorWake();  // after ioLock_ is given back: PollSpec skips a socket whose lock is held
  return started;
}

bool SelectSocket::StartConnectLocked(const char* host, uint16_t port, const ProxySettings* proxy) {
  const bool viaProxy = proxy && proxy->type != kProxyNone;
  std::lock_guard lock(ioLock_);
  if (!CreateSocket(std::strchr(host ? host : "", ':') ? AF_INET6 : AF_INET, SOCK_STREAM)) return false;
  if (!SetTarget(host, port)) {
    WSASetLastError(WSAEINVAL);
    return false;
  }
  if (viaProxy) {
    settings = *proxy;
    state = 1;
  } else {
    state = kProxyDone;
  }
  const int rc = viaProxy ? ConnectTo(settings.host, settings.port) : ConnectTo(targetHost, port);
  if (rc == 0) {
    // Connected at once (loopback): the reactor sees the socket writable and completes as usual.
    flags_ = kSockFlagConnecting;
    return true;
  }
  return WSAGetLastError() == WSAEWOULDBLOCK;
}
