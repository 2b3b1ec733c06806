// A stand-in for the watch-list web service on 127.0.0.1: the frequency configuration and the six sync
// paths, with each user's groups kept in memory. Users are known by their "ut" token; requests must carry
// the application key the peer was given. Answers follow the service's JSON forms; the peer's own rules
// (group ids, versions, where added codes go) are its choice.
//
// Versions: every change raises a group's version and keeps the codes of that version. A full update
// based on an older version is merged three ways (the client's removals go, additions on either side
// stay); when the merge kept codes the client lacks, the answer asks it to query again (ret "2"). An upload
// to a group edited elsewhere answers the version the client knew, so its next query fetches the rest.
//
// Faults: the next answers of a path can be lost (the peer applies the request and then drops the
// connection, as a link that fails after the service acted), refused before acting (HTTP 500), or stalled
// until the peer stops.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace peers {

class TestCa;

struct WatchGroup {
  std::string gid;
  std::string name;  // as sent (UTF-8)
  int ver = 1;
  std::vector<std::string> codes;  // "market$code", display order
  std::vector<std::string> tops;
  // The version the client was last told; behind `ver` after an edit on another device.
  int delivered = 1;
  std::map<int, std::vector<std::string>> history;  // codes per version, the base of a full update's merge
};

enum class WatchFault { kNone, kLoseAnswer, kRefuse, kStall };

class WatchListPeer {
 public:
  explicit WatchListPeer(std::string appKey);
  ~WatchListPeer();
  WatchListPeer(const WatchListPeer&) = delete;
  WatchListPeer& operator=(const WatchListPeer&) = delete;

  // `withTls` adds an HTTPS listener whose certificate a fresh test CA signed.
  bool Start(bool withTls = false, int port = 0);
  void Stop();
  int Port() const { return m_port; }
  int TlsPort() const { return m_tlsPort; }
  const TestCa* Ca() const { return m_ca.get(); }

  // A user known by token `ut`, starting with the default group.
  void AddUser(const std::string& ut, const std::string& uid);
  std::vector<WatchGroup> Groups(const std::string& ut) const;
  void SetGroups(const std::string& ut, std::vector<WatchGroup> groups);
  // Another device's edit: adds codes to the front of a group (by name) and raises its version.
  void EditElsewhere(const std::string& ut, const std::string& groupName, const std::vector<std::string>& codes);
  // The answer of "/config/v1/base/serverinfo_pc".
  void SetFrequencyConfig(std::string json);
  // The next `count` requests to `path` (a path word, e.g. "asmglot") meet `fault`.
  void InjectFault(const std::string& path, WatchFault fault, int count = 1);
  // Requests received per path word, and their bodies.
  int Requests(const std::string& path) const;
  std::vector<std::string> Bodies(const std::string& path) const;
  // Answers lost on purpose so far.
  int LostAnswers() const;

  static const char* DefaultGroupUtf8();

 private:
  void Install(httplib::Server& server);
  std::string Handle(const std::string& path, const std::string& ut, const std::string& body, int& status,
                     bool& lose);

  std::string m_appKey;
  std::unique_ptr<TestCa> m_ca;
  std::unique_ptr<httplib::Server> m_server;
  std::unique_ptr<httplib::Server> m_tlsServer;
  std::thread m_thread;
  std::thread m_tlsThread;
  int m_port = 0;
  int m_tlsPort = 0;

  mutable std::mutex m_mutex;
  bool m_stopping = false;
  std::map<std::string, std::string> m_uids;
  std::map<std::string, std::vector<WatchGroup>> m_groups;
  std::map<std::string, std::vector<std::pair<WatchFault, int>>> m_faults;
  std::map<std::string, std::vector<std::string>> m_bodies;
  std::string m_frequency = R"({"QInterval":"600","UInterval":"480"})";
  int m_nextGid = 100;
  int m_lost = 0;
};

}  // namespace peers
