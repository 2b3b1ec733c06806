// A loopback proxy for the transfer tests: SOCKS5 (with user name and password when set), SOCKS4/4a and
// HTTP CONNECT (with Basic credentials when set) on one port, relaying to the requested target and
// recording who asked for what.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

struct ProxyVisit {
  std::string kind;  // "socks5", "socks4", "http"
  std::string user;
  std::string password;
  std::string target;  // host:port
  bool accepted = false;
};

class ProxyPeer {
 public:
  ProxyPeer() = default;
  ~ProxyPeer();
  ProxyPeer(const ProxyPeer&) = delete;
  ProxyPeer& operator=(const ProxyPeer&) = delete;

  // Empty credentials accept anyone.
  bool Start(const std::string& user = "", const std::string& password = "");
  void Stop();
  int Port() const { return m_port; }
  std::vector<ProxyVisit> Visits() const;

 private:
  void AcceptLoop();
  void Serve(int client);
  bool Socks5(int client, ProxyVisit& visit, int& upstream);
  bool Socks4(int client, ProxyVisit& visit, int& upstream);
  bool HttpConnect(int client, ProxyVisit& visit, int& upstream);
  void Record(const ProxyVisit& visit);

  std::string m_user;
  std::string m_password;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::thread m_acceptor;
  mutable std::mutex m_mutex;
  std::vector<std::thread> m_workers;
  std::vector<int> m_sockets;
  std::vector<ProxyVisit> m_visits;
};

}  // namespace peers
