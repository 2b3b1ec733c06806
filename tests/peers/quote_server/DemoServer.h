// The demo quote server: the demo run's script (logons, heartbeats, base information, trading periods)
// plus a live futures market. Lists (8110), code sets and snapshots (8111), ticks (8544) and stock-style
// code sets (720, 724, 793) are answered whole at once and then pushed as changes at a steady rate while
// the client keeps them. History K-lines (1065, 1072) and trend lines (1061) are answered once; today's
// bars (8542, and 8104 on the overseas link) and minute lines (8103) are answered and then their newest bars
// pushed (a minute line asked with push mode 5 is answered once); a logon (8001) on a connection drops what that connection had asked for, as the
// terminal starts its decoders afresh and asks again.
//
// Threads: requests arrive on each connection's reader thread, pushes leave from one push thread; `m_`
// guards the market and every connection's subscriptions. Packets are built under the lock and sent after.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CacheRecords.h"
#include "DemoMarket.h"
#include "KeyedCoders.h"
#include "QuoteScript.h"

namespace qpeer {

struct DemoOptions {
  uint64_t seed = 1;
  int32_t tradeDate = 0;  // yyyymmdd; 0: today
  int pushMs = 500;       // one walk step and one push round per period
  uint16_t port = 0;      // 0: an ephemeral port
  std::string varietiesPath;  // empty: the shipped demo dictionary
};

// The script of the demo run's logons and reference answers for this market.
Script DemoMarketScript(const DemoMarket& m);

class DemoServer {
 public:
  explicit DemoServer(DemoOptions options);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  uint16_t Port() { return scripted_->Port(); }
  size_t InstrumentCount() const { return instruments_; }
  // Push rounds done so far (each after one walk step); a round's packets are sent before it is counted.
  uint64_t Rounds() const { return rounds_; }
  // One walk step and push round now, beside the timed ones (a test that counts steps gives a long pushMs).
  void PushNow();
  std::vector<Request> Requests() { return scripted_->Requests(); }

 private:
  struct ListStream {
    int32_t answerId = 0;
    int32_t window = 0;
    uint8_t kind = 0;
    uint8_t market = 0;
    std::string block;
    std::vector<int> members;
    std::vector<domestic_derurir::CStdCacheQt> sent;  // what the client's decoder holds
  };
  struct TickStream {
    int32_t answerId = 0;
    int index = 0;
    uint64_t next = 0;  // server index of the next tick to send
  };
  struct CodeSetStream {
    int32_t key = 0;
    int32_t window = 0;
    std::vector<uint32_t> codes;
    std::vector<vrq::StockQtItem> stocks;  // 720
    std::vector<vrq::BlockQtItem> blocks;  // 724, 793
  };
  struct TodayStream {
    int index = 0;
    uint8_t period = 0;  // today period type
    int32_t answerId = 0;
    int32_t window = 0;
    uint32_t newest = 0;  // time of the newest bar sent
    bool overseas = false;  // 8104: merged by index, so pushes start at the newest bar the client holds
    size_t sent = 0;        // bars the client holds (8104)
  };
  struct MinuteStream {
    int index = 0;
    int32_t answerId = 0;
    int32_t window = 0;
    size_t sent = 0;  // bars the client holds
  };
  struct Client {
    Session* session = nullptr;
    std::vector<ListStream> lists;
    std::vector<int> codeSet;              // 8111 code set, answer id 0
    int32_t codeSetWindow = 0;
    std::map<int, int32_t> snapshots;      // contract -> snapshot id, answer id 1
    std::vector<TickStream> ticks;
    std::map<int, CodeSetStream> codeSets;  // by packet type
    std::vector<TodayStream> today;
    std::vector<MinuteStream> minuteLines;
  };
  using Outgoing = std::vector<std::pair<Session*, std::string>>;

  void Handle(Session& s, const Request& r);
  void Request8110(Client& c, const Request& r, Outgoing& out);
  void Request8111(Client& c, const Request& r, Outgoing& out);
  void Request8544(Client& c, const Request& r, Outgoing& out);
  void RequestCodeSet(Client& c, const Request& r, Outgoing& out);
  void RequestHistory(Client& c, const Request& r, Outgoing& out);
  void RequestTrend(Client& c, const Request& r, Outgoing& out);
  void Request8542(Client& c, const Request& r, Outgoing& out);
  void Request8103(Client& c, const Request& r, Outgoing& out);
  void Request8104(Client& c, const Request& r, Outgoing& out);
  void PushBars(Client& c, const std::vector<bool>& moved, Outgoing& out);
  void PushLoop();
  void PushRound(Outgoing& out);

  std::unique_ptr<DemoMarket> market_;
  size_t instruments_ = 0;
  int pushMs_;
  std::mutex m_;
  std::map<Session*, Client> clients_;
  uint32_t codeSetStep_ = 0;
  std::unique_ptr<ScriptedServer> scripted_;
  ScriptedServer* script_ = nullptr;  // the same server; readers use it while scripted_ is being reset
  std::atomic<uint64_t> rounds_{0};
  std::mutex pushMutex_;
  std::mutex stopMutex_;
  std::condition_variable stopCv_;
  bool stop_ = false;
  std::thread pusher_;
};

}  // namespace qpeer
