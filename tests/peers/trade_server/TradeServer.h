// Loopback trade server for the transport tests and the demo run: its own RSA key pair, the key
// exchange, heartbeat answers and business packs, with hooks and fault injection for the tests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TradeWire.h"

namespace tpeer {

class TradeServer;

class TradeSession {
 public:
  ~TradeSession();
  bool Send(std::string_view bytes);
  bool SendSplit(std::string_view bytes, size_t chunk);
  // A response (type 1) or push (type 2) under the session key; false before the key exchange.
  bool SendBusiness(uint8_t type, int32_t packId, std::string_view body);
  void Close();  // FIN
  bool Closed() const { return closed_; }
  std::optional<DesKey> Key();

 private:
  friend class TradeServer;
  int fd_ = -1;
  std::atomic<bool> closed_{false};
  std::mutex m_;
  std::optional<DesKey> key_;
  std::thread reader_;
};

struct TradeServerOptions {
  int rsaBits = 1024;
  uint16_t port = 0;  // 0: an ephemeral port
  bool anyAddress = false;
};

class TradeServer {
 public:
  // Business request body in, answer body out (empty: no answer).
  using BusinessHandler = std::function<std::string(TradeSession&, int32_t packId, const std::string& body)>;
  // Sees every pack first; true when it handled the pack itself.
  using RawHook = std::function<bool(TradeSession&, const ClientPack&)>;

  explicit TradeServer(const TradeServerOptions& options = {});
  ~TradeServer();

  uint16_t Port() const { return port_; }
  const RsaKeyPair& Key() const { return *rsa_; }
  std::string PublicKey() const { return publicKey_; }

  void OnBusiness(BusinessHandler h);
  void OnRawPack(RawHook h);
  void SetAnswerHeartbeats(bool on) { answerHeartbeats_ = on; }
  void SetAnswerPublicKey(bool on) { answerPublicKey_ = on; }
  void SetHandshakeStatus(int32_t status) { handshakeStatus_ = status; }

  // Bounded real-time waits for packs / connections seen.
  bool WaitPacks(size_t n, int timeoutMs = 10000);
  bool WaitPacksOfType(uint8_t type, size_t n, int timeoutMs = 10000);
  bool WaitConnections(size_t n, int timeoutMs = 10000);
  std::vector<ClientPack> Packs();
  std::vector<std::string> Bodies();  // business request bodies, opened
  size_t Connections();
  std::shared_ptr<TradeSession> LastSession();
  // A push to every keyed session.
  void Push(int32_t packId, std::string_view body);

 private:
  void AcceptLoop();
  void ReadLoop(std::shared_ptr<TradeSession> s);
  void Handle(TradeSession& s, const ClientPack& p);

  std::unique_ptr<RsaKeyPair> rsa_;
  std::string publicKey_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> answerHeartbeats_{true};
  std::atomic<bool> answerPublicKey_{true};
  std::atomic<int32_t> handshakeStatus_{0};
  std::thread acceptThread_;
  std::mutex m_;
  std::condition_variable cv_;
  BusinessHandler business_;
  RawHook raw_;
  std::vector<ClientPack> packs_;
  std::vector<std::string> bodies_;
  std::vector<std::shared_ptr<TradeSession>> sessions_;
};

}  // namespace tpeer
