// Loopback quote server for the transport tests and the demo run: answers the 17-byte packet framing
// (channels 4-14) or the brace envelopes (channels 1-3), with scripted answers and fault injection.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qpeer {

enum class Framing { Header17, Envelope };

// A request as the server read it. Header17: packId and the two header words (A at bytes 6-9, B at
// bytes 10-13) and the body. Envelope: packId, flags and the item bytes (inflated when compressed).
struct Request {
  int packId = 0;
  int32_t wordA = 0;
  int32_t wordB = 0;
  uint8_t flags = 0;
  std::string body;
  std::string raw;  // the bytes as they arrived
};

struct PacketOpts {
  int32_t headerWord = 0;  // bytes 6-9
  int32_t reserveVal = 0;  // bytes 13-16
  bool compressed = false;
  uint8_t status = 1;      // 0: error packet
};

std::string Compress(std::string_view data, int level = 6);
// One 17-byte-header packet; compressed bodies get the 8-byte prefix (4 unread, 4 compressed length).
std::string Packet(int packId, std::string_view body, const PacketOpts& opts = {});
// An error packet: error id (int16) and the text with its terminating zero.
std::string ErrorPacket(int packId, int16_t errorId, std::string_view text, int32_t reserveVal = 0);
// A heartbeat answer whose data byte 8 carries the switch bit.
std::string HeartbeatAnswer(int packId, bool switchServer, int32_t reserveVal = 0);
// One brace envelope; with `compress` the payload is raw length, compressed length and zlib bytes.
std::string Envelope(int packId, uint8_t flags, std::string_view payload, bool compress = false);
// A 14-byte request header plus body, as the terminal's callers build them.
std::string Request14(int packId, int32_t wordA, int32_t wordB, std::string_view body = {});

class QuoteServer;

class Session {
 public:
  ~Session();
  bool Send(std::string_view bytes);
  // The bytes in pieces of `chunk` bytes, one send each.
  bool SendSplit(std::string_view bytes, size_t chunk);
  // Orderly close (FIN) or reset (RST).
  void Close();
  void Reset();
  int Id() const { return id_; }
  // The peer has gone (the reader saw the end of the stream).
  bool Closed() const { return closed_; }

 private:
  friend class QuoteServer;
  int fd_ = -1;
  int id_ = 0;
  bool reset_ = false;
  std::atomic<bool> closed_{false};
  std::mutex sendMutex_;
  std::thread reader_;
};

class QuoteServer {
 public:
  using Handler = std::function<void(Session&, const Request&)>;

  // `port` 0: an ephemeral port.
  explicit QuoteServer(Framing framing, bool acceptConnections = true, uint16_t port = 0);
  ~QuoteServer();

  uint16_t Port() const { return port_; }
  // Replaces the default answers (echo, heartbeat answers). Set before clients connect.
  void OnRequest(Handler h);
  void OnConnect(std::function<void(Session&)> h);
  // Switch bit of the default heartbeat answers.
  void SetSwitchMode(bool on) { switchMode_ = on; }

  // Waits (real time, bounded) until n requests / n connections were seen.
  bool WaitRequests(size_t n, int timeoutMs = 60000);
  bool WaitConnections(size_t n, int timeoutMs = 60000);
  std::vector<Request> Requests();
  size_t Connections();
  // The newest connection; waits (bounded) for the first one.
  std::shared_ptr<Session> LastSession();
  // Sends to every open connection.
  void Push(std::string_view bytes);

  // The default answer of the demo run.
  void DefaultAnswer(Session& s, const Request& r);

 private:
  void AcceptLoop();
  void ReadLoop(std::shared_ptr<Session> s);

  Framing framing_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> switchMode_{false};
  std::thread acceptThread_;
  std::mutex m_;
  std::condition_variable cv_;
  Handler handler_;
  std::function<void(Session&)> onConnect_;
  std::vector<Request> requests_;
  std::vector<std::shared_ptr<Session>> sessions_;
};

// A proxy on loopback scripted by the test: `handshake` gets the client socket, reads and answers as
// it likes, and returns the port on 127.0.0.1 to relay to (0: close the client).
class ScriptedProxy {
 public:
  explicit ScriptedProxy(std::function<uint16_t(int fd)> handshake);
  ~ScriptedProxy();
  uint16_t Port() const { return port_; }

  // Reads exactly n bytes (false on close); reads up to and including a terminator.
  static bool ReadExact(int fd, std::string& out, size_t n);
  static bool ReadUntil(int fd, std::string& out, char terminator, size_t limit = 4096);
  static void WriteAll(int fd, std::string_view bytes);

 private:
  void Serve(int client);

  std::function<uint16_t(int)> handshake_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptThread_;
  std::mutex m_;
  std::vector<std::thread> workers_;
  std::vector<int> fds_;
};

// A SOCKS4a proxy handshake that grants and relays to the port in the request; `after` goes out in the
// same write as the grant.
uint16_t GrantSocks4a(int fd, std::string* requestOut = nullptr, std::string_view after = {});

}  // namespace qpeer
