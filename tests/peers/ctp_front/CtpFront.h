// The simulated CTP front: the trade and market-data fronts of the shipped front list on loopback,
// speaking the wire of our CTP API layer. Investors, their passwords and the accepted client
// authentication come from a settings file; the contracts and their prices are the demo quote market's
// (its seeded walk), pushed as depth records to the market-data subscribers at the market's rhythm.
// Orders are not matched here yet: an order insert is refused with an error return.
//
// Threads: one acceptor per listening front, one reader per connection, one push thread; `m_` guards the
// market, the sessions and their subscriptions. Frames are built under the lock and sent after it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DemoMarket.h"
#include "ctpapi/CtpWire.h"

namespace ctpfront {

struct Front {
  std::string name;  // display name in the list
  uint16_t port = 0;
  bool md = false;   // a market-data front
};

// The CTP fronts of a trade server list file (ctp_trade_host and ctp_quote_host entries on 127.0.0.1).
std::vector<Front> ReadFrontList(const std::string& xmlText);

struct Investors {
  std::string brokerId;
  std::map<std::string, std::string> passwords;  // investor id -> password
  std::map<std::string, std::string> names;      // investor id -> UTF-8 name
  std::map<std::string, std::string> auth;       // application id -> authentication code
};
// The settings file: sections [broker] id=, [auth] appid=code, [investors] id=password, [names] id=name.
Investors ReadInvestors(const std::string& iniText);

// UTF-8 to code page 936, as the front's texts travel; unconvertible text becomes "?".
std::string ToGbk(const std::string& utf8);

struct FrontOptions {
  std::vector<Front> fronts;  // a port of 0 listens on an ephemeral port
  Investors investors;
  uint64_t seed = 1;
  int32_t tradeDate = 0;       // yyyymmdd; 0: today
  int pushMs = 500;            // one walk step and one push round per period
  std::string varietiesPath;   // empty: the shipped demo dictionary
};

class CtpFront {
 public:
  explicit CtpFront(FrontOptions options);
  ~CtpFront();
  CtpFront(const CtpFront&) = delete;
  CtpFront& operator=(const CtpFront&) = delete;

  // The port each front listens on, in the order of the options.
  std::vector<uint16_t> Ports() const;
  const qpeer::DemoMarket& Market() const { return *market_; }
  // Closes every connection of the fronts (the clients see a disconnect and reconnect).
  void DropConnections();
  // Stops answering on one front: its connections drop and new ones are refused until resumed.
  void SetFrontDown(size_t index, bool down);
  // One walk step and push round now, beside the timed ones.
  void PushNow();
  uint64_t Rounds() const { return rounds_; }
  // Requests seen, by kind name, for tests.
  std::vector<std::string> Seen();
  size_t Subscribers(const std::string& instrument);

  // The CTP exchange and the trade code of a demo contract.
  static std::string ExchangeOf(uint16_t market);

 private:
  struct Session {
    int socket = -1;
    size_t front = 0;
    bool md = false;
    bool authenticated = false;
    std::string investor;  // logged in when not empty
    std::set<std::string> subscribed;
    std::mutex sendMutex;
  };
  using Outgoing = std::vector<std::pair<std::shared_ptr<Session>, std::vector<uint8_t>>>;

  void Accept(size_t front, int listener);
  void Read(std::shared_ptr<Session> s);
  void Handle(Session& s, const ctpwire::Frame& f, const std::shared_ptr<Session>& self, Outgoing& out);
  void HandleTrade(Session& s, const ctpwire::Frame& f, std::vector<uint8_t>& reply);
  void HandleMd(Session& s, const ctpwire::Frame& f, std::vector<uint8_t>& reply);
  CThostFtdcDepthMarketDataField Depth(int index) const;
  void PushLoop();
  static void Send(Session& s, const std::vector<uint8_t>& bytes);

  FrontOptions options_;
  std::unique_ptr<qpeer::DemoMarket> market_;
  std::vector<int> listeners_;
  std::vector<uint16_t> ports_;
  std::vector<std::thread> acceptors_;
  mutable std::mutex m_;
  std::vector<std::shared_ptr<Session>> sessions_;
  std::vector<std::thread> readers_;
  std::vector<bool> down_;
  std::map<std::string, bool> confirmed_;  // investor -> settlement confirmed today
  std::vector<std::string> seen_;
  int nextSession_ = 1;
  std::atomic<uint64_t> rounds_{0};
  std::mutex pushMutex_;
  std::mutex stopMutex_;
  std::condition_variable stopCv_;
  bool stop_ = false;
  std::thread pusher_;
};

}  // namespace ctpfront
