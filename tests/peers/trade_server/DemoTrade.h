// The business side of the demo trade server: the log-on messages (log-in 10001, investor 30003,
// settlement 30007, confirmation query 30008, confirmation 30015, instruments 30013 and options 30025) for
// the accounts of a small file.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tpeer {

class TradeSession;

// Serves the trading messages beyond the log-on ones (the demo market).
class TradeDesk {
 public:
  virtual ~TradeDesk() = default;
  // The answer to message `id` of a logged-on `user`, with the pushes it causes; empty when not served.
  virtual std::string Answer(int id, const std::string& user, const std::string& password, const std::string& body,
                             std::vector<std::string>& pushes) = 0;
  virtual void LoggedOn(const std::string& user, const std::string& password, int frontId, int sessionId) = 0;
};

// One futures contract of the demo market.
struct DemoInstrument {
  std::string id, exchange, product, name;
  int month = 0;
  bool main = false;  // the variety's main month, which also lists options
};

class DemoTrade {
 public:
  // "account=password" lines; ';' and '#' start comments, a "[section]" line is skipped.
  bool LoadAccounts(const std::string& path);
  void AddAccount(const std::string& account, const std::string& password);
  // The contracts the instrument queries list: the quote market's varieties file ("market,prefix,name,
  // initials,month digits" lines).
  bool LoadVarieties(const std::string& path);
  void SetInstruments(std::vector<DemoInstrument> list);
  // The JSON answer to one request body; the pushes it causes are added to `pushes` when given.
  std::string Answer(const std::string& body, std::vector<std::string>* pushes = nullptr);
  // The market beyond the log-on messages (not owned; outlives this object).
  void SetDesk(TradeDesk* desk) { desk_ = desk; }
  // One request on its session: its answer, then its pushes. The session serves the account's later pushes.
  void Handle(TradeSession& session, int32_t packId, const std::string& body);
  // A push to the session the account last used; false when it has none.
  bool PushTo(const std::string& account, const std::string& body);

 private:
  std::mutex m_;
  std::map<std::string, std::string> passwords_;
  std::set<std::string> loggedOn_;
  std::set<std::string> confirmed_;
  std::map<std::string, std::string> tokens_;
  int session_ = 0;
  TradeDesk* desk_ = nullptr;
  std::mutex sessionsLock_;
  std::map<std::string, TradeSession*> sessions_;  // live as long as the server
  std::vector<DemoInstrument> instruments_;

  std::string InstrumentAnswer(int id) const;
};

}  // namespace tpeer
