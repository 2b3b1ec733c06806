// The client socket of a transport channel, layer on layer: the socket handle with its event slots
// (SocketEx), connecting (ConnectSocket), connect state and the send buffer in flight
// (SampleSocketArchitecture), the proxy handshake, buffers and locks (SampleSocketArchitectureImpl),
// and registration with the library's reactor (SelectSocket, SelectClient). The reactor calls the
// event slots on its own thread; owners learn of events through their overrides.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "transport/ProxyHandler.h"
#include "transport/SocketPrims.h"
#include "transport/TaskPool.h"
#include "transport/TransSync.h"
#include "win/types.h"

constexpr int kSockModeNone = 0;
constexpr int kSockModeDatagram = 2;
constexpr int kSockModeConnect = 3;

constexpr int kSockFlagReceiving = 0x01;
constexpr int kSockFlagSending = 0x02;
constexpr int kSockFlagOob = 0x04;
constexpr int kSockFlagConnecting = 0x10;

// CheckPacket answers: nothing to take / incomplete / the take bit.
constexpr int kPacketNeedMore = 0;
constexpr int kPacketIncomplete = 0x10000;
constexpr int kPacketTake = 0x20000;
constexpr int kPacketComplete = 0xA0000;

class SocketEx {
 public:
  SocketEx() = default;
  virtual ~SocketEx();
  SocketEx(const SocketEx&) = delete;
  SocketEx& operator=(const SocketEx&) = delete;

  virtual SOCKET Attach(SOCKET s, int mode);
  virtual SOCKET Detach();
  virtual void OnModeChange(int) {}
  virtual void OnIdle(DWORD) {}
  virtual void OnReceive(int) {}
  virtual void OnSend(int) {}
  virtual void OnOutOfBandData(int err) {
    if (err) OnClose(err);
  }
  virtual void OnAccept(int err) {
    if (err) OnClose(err);
  }
  virtual void OnConnect(int) {}
  virtual void OnClose(int) {}

  int CloseSocket();
  SOCKET GetSocket() const { return socket_; }
  int GetMode() const { return mode_; }
  int GetFlags() const { return flags_; }

 protected:
  // Serialises changes of the descriptor with the reactor's callbacks on it (recursive: a callback
  // may close its own socket).
  std::recursive_mutex ioLock_;
  std::atomic<SOCKET> socket_{INVALID_SOCKET};
  std::atomic<int> mode_{kSockModeNone};
  std::atomic<int> flags_{0};
  // Changes with every descriptor, so events of an old one are never delivered to a new one.
  std::atomic<uint64_t> generation_{0};
};

class ConnectSocket : public SocketEx {
 public:
  // The previous socket, if any, is not closed: the owner closes before creating.
  bool CreateSocket(int family, int type);
  // Starts a non-blocking connect; -1 with the last socket error set on failure.
  int ConnectTo(const char* host, uint16_t port);
};

class SampleSocketArchitecture : public ConnectSocket {
 public:
  void OnModeChange(int mode) override;
  void OnIdle(DWORD now) override;
  // Whether buf holds a whole unit; *len may be set to the unit's length. Default: all of it.
  virtual int CheckPacket(const char*, int*) { return kPacketTake; }
  virtual void OnData(const char* data, int len, int flags) = 0;
  virtual bool NextSendBuffer(const char** data, int* len) = 0;
  virtual void OnSent(const char*, int) {}

  bool IsConnected() const { return connected_; }
  // Milliseconds from the start of the connect to the connection, handshake included.
  DWORD GetConnectTime() const { return connectTime_; }
  void SetConnectTimeout(DWORD ms) { connectTimeout_ = ms; }

 protected:
  std::atomic<bool> connected_{false};
  std::atomic<DWORD> connectTime_{0};  // start tick until connected, then the duration
  std::atomic<DWORD> connectTimeout_{0};
  // The buffer being written: written by the reactor's callbacks and by Close, all under ioLock_,
  // and read by PollSpec under it too.
  size_t sendPos_ = 0;
  const char* sendBuf_ = nullptr;
  int sendLen_ = 0;
};

class SampleSocketArchitectureImpl : public SampleSocketArchitecture, public ProxyHandlerT {
 public:
  SampleSocketArchitectureImpl();
  void OnConnect(int err) override;
  void OnSend(int err) override;
  void OnReceive(int err) override;
  void OnData(const char* data, int len, int flags) override;
  bool NextSendBuffer(const char** data, int* len) override;
  // Called on the reactor thread once the connection (and its handshake) is complete.
  virtual void OnConnected() {}

  // Appends bytes to the send queue and has the reactor write them.
  void QueueSend(const char* data, size_t len);
  bool HasSendWork() const { return sendWork_; }

  // The owner's side of the receive buffer: hold recvLock_ around these. Taken bytes are dropped
  // from the front lazily, so taking many small packets stays linear.
  CriticalSection recvLock_;
  size_t RecvSize() const { return recvBuf_.size() - recvHead_; }
  const char* RecvData() const { return recvBuf_.data() + recvHead_; }
  void RecvErase(size_t n);
  void RecvClear() {
    recvBuf_.clear();
    recvHead_ = 0;
  }
  // Moves every buffered byte to the end of `into`; an empty `into` trades buffers with the receive
  // buffer instead, so nothing is copied under the lock and both keep their capacity.
  void RecvTakeAll(std::string& into);

 protected:
  void MarkConnected();
  // Whether OnData refused bytes since the last call (the caller then closes the link).
  bool TakeRecvOverflow();

  std::string recvBuf_;
  size_t recvHead_ = 0;
  bool recvOverflow_ = false;  // under recvLock_: bytes were refused, the link is closed
  CriticalSection sendLock_;
  std::string sendQueue_;
  std::string sending_;
  std::atomic<bool> sendWork_{false};
};

// The receive buffer's cap: twice the largest packet and a read's worth. A peer that sends faster
// than its owner takes loses the link (WSAENOBUFS) rather than growing the buffer without end.
size_t ReceiveBufferCap();

class SelectSocket : public SampleSocketArchitectureImpl, public IPollable {
 public:
  SelectSocket();
  // Leaves the reactor if the owner did not (too late for derived classes: see LeaveReactor).
  ~SelectSocket() override;
  // The reactor calls virtual functions of this object from its own thread, so the object joins only
  // once fully built and must leave before the destructor of any derived class starts.
  void JoinReactor();
  // Returns once no callback of this object runs any more. Idempotent.
  void LeaveReactor();
  // Closes the socket and forgets the connection, the proxy settings and the queued bytes; the receive
  // buffer is left as it is. Returns what closing the socket returned.
  int Close();
  void OnClose(int err) override;

  int PollSpec(short* events, uint64_t* generation, bool* wantsIdle) override;
  void Dispatch(short revents, uint64_t generation) override;

  // Starts a connection: the target into the proxy block, the proxy settings when a type is set, then
  // the connect to the proxy or the target. False when the target does not fit or the connect failed.
  bool StartConnect(const char* host, uint16_t port, const ProxySettings* proxy);

 private:
  bool StartConnectLocked(const char* host, uint16_t port, const ProxySettings* proxy);

  std::mutex joinMutex_;
  bool joined_ = false;  // guarded by joinMutex_
};

class SelectClient : public SelectSocket {};
