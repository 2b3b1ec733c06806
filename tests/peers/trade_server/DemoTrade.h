// The business side of the demo trade server: the log-on messages (log-in 10001, investor 30003,
// settlement 30007, confirmation query 30008, confirmation 30015) for the accounts of a small file.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace tpeer {

class DemoTrade {
 public:
  // "account=password" lines; ';' and '#' start comments, a "[section]" line is skipped.
  bool LoadAccounts(const std::string& path);
  void AddAccount(const std::string& account, const std::string& password);
  // The JSON answer to one request body.
  std::string Answer(const std::string& body);

 private:
  std::mutex m_;
  std::map<std::string, std::string> passwords_;
  std::set<std::string> loggedOn_;
  std::set<std::string> confirmed_;
  int session_ = 0;
};

}  // namespace tpeer
