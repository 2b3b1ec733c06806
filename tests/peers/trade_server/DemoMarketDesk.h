// The demo trade server's market: the trading messages of the futures protocol answered from a matching
// engine whose prices are the demo quote server's seeded walk (the same varieties, seed and trade date,
// stepped at the same pace), so what the quote list shows and what fills agree.
//
// Thread affinity: any thread; one lock guards the walk and the engine. Pushes caused by a walk step are
// handed to the pusher after the lock is released.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DemoMarket.h"
#include "DemoTrade.h"
#include "MatchEngine.h"

namespace tpeer {

struct DemoDeskOptions {
  uint64_t seed = 1;
  int32_t tradeDate = 0;       // yyyymmdd; 0: today
  std::string varietiesPath;   // empty: the shipped demo dictionary
  std::string tablePath;       // margin and commission per variety; empty: the shipped table
  Money openingBalance = 1000000 * kYuan;
  Money bankBalance = 500000 * kYuan;
};

class DemoMarketDesk final : public TradeDesk {
 public:
  using Pusher = std::function<void(const std::string& account, const std::string& body)>;

  explicit DemoMarketDesk(DemoDeskOptions options);

  std::string Answer(int id, const std::string& user, const std::string& password, const std::string& body,
                     std::vector<std::string>& pushes) override;
  void LoggedOn(const std::string& user, const std::string& password, int frontId, int sessionId) override;

  // One walk step at hhmmss: new quotes, resting orders they reach fill, their reports are pushed.
  void Step(int32_t time);
  void SetPusher(Pusher p);
  void SetMarketOpen(bool open);
  // Tests: the engine under the desk's lock.
  template <class F>
  auto WithEngine(F&& f) {
    std::lock_guard lock(m_);
    return f(engine_);
  }
  // The first contract of a variety prefix's main month ("rb2505").
  std::string MainContract(const std::string& prefix) const;

 private:
  void LoadTable(const std::string& path);
  void SyncQuotes(const std::vector<int>& changed, MatchEvents& events);
  void EnsureAccount(const std::string& user, const std::string& password);
  std::vector<std::string> PushesOf(const MatchEvents& events);

  std::mutex m_;
  std::unique_ptr<qpeer::DemoMarket> market_;
  MatchEngine engine_;
  Pusher pusher_;
  struct TableRow {
    int marginPermyriad = 1000;
    Money commission = 3 * kYuan;
  };
  std::map<std::string, TableRow> table_;
  std::map<std::string, std::vector<std::string>> optionsOf_;  // underlying -> option codes
  Money openingBalance_, bankBalance_;
  std::map<std::string, std::pair<int, int>> sessionOf_;  // account -> front, session
};

}  // namespace tpeer
