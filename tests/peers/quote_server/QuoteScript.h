// The scripted quote server: a QuoteServer whose answers come from a script, a table of rules keyed by
// the request's packet type, each with the actions to take (answer, error packet, heartbeat answer with or
// without the switch bit, silence, drop, reset). Scenarios are data: a test writes its table.
//
// Answers in the 17-byte frame repeat the request header's window field in bytes 6-9 and its request id
// in bytes 13-16 unless the action says otherwise; envelope answers carry flags 0 as the default answers do.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QuoteServer.h"

namespace qpeer {

struct Action {
  enum Kind { kReply, kError, kHeartbeat, kSilence, kDrop, kReset, kRaw } kind = kReply;
  int packId = 0;  // kReply: 0 answers with the request's type
  std::string body;
  bool compressed = false;
  int16_t errorId = 0;
  bool switchServer = false;
  bool echoWords = true;   // false: headerWord and reserveVal below
  int32_t headerWord = 0;
  int32_t reserveVal = 0;
};

struct Rule {
  int on = 0;         // request packet type
  std::vector<Action> actions;
  int times = -1;     // how often the rule fires; -1: always
};

using Script = std::vector<Rule>;

Action Reply(int packId, std::string body, bool compressed = false);
Action ReplyAs(int packId, std::string body, int32_t headerWord, int32_t reserveVal);
Action ErrorAnswer(int16_t errorId, std::string text);
Action Heartbeat(bool switchServer = false);
Action Silence();
Action Drop();
Action Reset();
Action Raw(std::string bytes);  // bytes sent as they are (hostile frames)

// Heartbeat answers for every heartbeat type of the 17-byte links.
Script HeartbeatRules();

class ScriptedServer {
 public:
  explicit ScriptedServer(Script script, Framing framing = Framing::Header17, uint16_t port = 0);
  uint16_t Port() const { return server_.Port(); }
  QuoteServer& Server() { return server_; }
  void SetScript(Script script);
  std::vector<Request> Requests() { return server_.Requests(); }
  // The requests of one packet type, in arrival order.
  std::vector<Request> RequestsOf(int packId);
  bool WaitRequestOf(int packId, size_t n = 1, int timeoutMs = 60000);
  // Answers one request from the script (a server that takes over OnRequest falls back to this).
  void Answer(Session& s, const Request& r);

 private:

  Framing framing_;
  std::mutex m_;
  Script script_;
  QuoteServer server_;
};

// Answer bodies of the quote links.
std::string Body8001(uint16_t decoderVersion);
// The same answer in its full 38 bytes, with the server's inner IPv4 address (0x7F000001 is 127.0.0.1)
// complemented at byte 34: the form whose decoder version the quote center takes.
std::string Body8001WithAddress(uint16_t decoderVersion, uint32_t innerAddress);
struct Level2Perm {
  std::string name;
  uint16_t market;
  int32_t a, b;
};
std::string Body8534(const std::vector<Level2Perm>& perms);
std::string Body8535(uint16_t decoderVersion, const std::vector<std::string>& entries = {});
struct PeriodPair {
  uint32_t start, end;  // YYMMDDHHMM
};
struct Variety8130 {
  uint8_t number;
  std::vector<PeriodPair> periods;
};
struct Market8130 {
  uint8_t market;
  uint32_t tradeDate;
  std::vector<Variety8130> varieties;
};
std::string Body8130(const std::vector<Market8130>& markets);
struct Period8108 {
  int8_t startOffset, endOffset;
  uint16_t start, end;
};
struct Variety8108 {
  std::string name;
  uint32_t date;
  std::vector<Period8108> periods;
};
std::string Body8108(const std::vector<std::pair<uint8_t, std::vector<Variety8108>>>& groups);
std::string Body8109(const std::string& md5, const std::string& file);
// Answer 2501: error number, delay bit, network operator type, and the cloud list compressed.
std::string Body2501(uint16_t error, bool delay, uint8_t isp, const std::string& cloudXml);

// Skeleton documents: kind -> {name, host, port}.
struct SkeletonServer {
  int kind;
  std::string name;
  std::string addrs;  // "weight:host:port;..."
};
std::string CloudSkeletonXml(const std::vector<SkeletonServer>& servers, const std::string& md5 = "");
std::string IpRangeSkeletonXml(const std::string& ip, int port, int version = 1);

// The demo run's script: every logon of the shipped loopback skeletons is answered, heartbeats too.
Script DemoScript();

}  // namespace qpeer
