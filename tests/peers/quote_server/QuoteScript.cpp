#include "QuoteScript.h"

#include <chrono>
#include <thread>

#include "WireBytes.h"

namespace qpeer {

namespace {

using wire::Put16;
using wire::Put32;
using wire::Put8;

void PutText(std::string& s, const std::string& t) {
  Put16(s, static_cast<uint16_t>(t.size()));
  s += t;
}

}  // namespace

Action Reply(int packId, std::string body, bool compressed) {
  Action a;
  a.packId = packId;
  a.body = std::move(body);
  a.compressed = compressed;
  return a;
}

Action ReplyAs(int packId, std::string body, int32_t headerWord, int32_t reserveVal) {
  Action a = Reply(packId, std::move(body));
  a.echoWords = false;
  a.headerWord = headerWord;
  a.reserveVal = reserveVal;
  return a;
}

Action ErrorAnswer(int16_t errorId, std::string text) {
  Action a;
  a.kind = Action::kError;
  a.errorId = errorId;
  a.body = std::move(text);
  return a;
}

Action Heartbeat(bool switchServer) {
  Action a;
  a.kind = Action::kHeartbeat;
  a.switchServer = switchServer;
  return a;
}

Action Silence() {
  Action a;
  a.kind = Action::kSilence;
  return a;
}
Action Drop() {
  Action a;
  a.kind = Action::kDrop;
  return a;
}
Action Reset() {
  Action a;
  a.kind = Action::kReset;
  return a;
}
Action Raw(std::string bytes) {
  Action a;
  a.kind = Action::kRaw;
  a.body = std::move(bytes);
  return a;
}

Script HeartbeatRules() {
  Script s;
  for (int id : {753, 5302, 8002, 4005, 4101, 1050, 103}) s.push_back({id, {Heartbeat(false)}});
  return s;
}

ScriptedServer::ScriptedServer(Script script, Framing framing, uint16_t port)
    : framing_(framing), script_(std::move(script)), server_(framing, true, port) {
  server_.OnRequest([this](Session& s, const Request& r) { Answer(s, r); });
}

void ScriptedServer::SetScript(Script script) {
  std::lock_guard lock(m_);
  script_ = std::move(script);
}

std::vector<Request> ScriptedServer::RequestsOf(int packId) {
  std::vector<Request> out;
  for (auto& r : server_.Requests())
    if (r.packId == packId) out.push_back(r);
  return out;
}

bool ScriptedServer::WaitRequestOf(int packId, size_t n, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (RequestsOf(packId).size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return RequestsOf(packId).size() >= n;
}

void ScriptedServer::Answer(Session& s, const Request& r) {
  std::vector<Action> actions;
  {
    std::lock_guard lock(m_);
    for (Rule& rule : script_) {
      if (rule.on != r.packId || rule.times == 0) continue;
      if (rule.times > 0) --rule.times;
      actions = rule.actions;
      break;
    }
  }
  for (const Action& a : actions) {
    const int32_t word6 = a.echoWords ? r.wordA : a.headerWord;
    const int32_t word13 = a.echoWords ? r.wordB : a.reserveVal;
    switch (a.kind) {
      case Action::kReply: {
        const int id = a.packId ? a.packId : r.packId;
        if (framing_ == Framing::Header17)
          s.Send(Packet(id, a.body, {word6, word13, a.compressed, 1}));
        else
          s.Send(Envelope(id, 0, a.body, a.compressed));
        break;
      }
      case Action::kError:
        s.Send(ErrorPacket(r.packId, a.errorId, a.body, word13));
        break;
      case Action::kHeartbeat:
        s.Send(HeartbeatAnswer(r.packId, a.switchServer, word13));
        break;
      case Action::kSilence:
        break;
      case Action::kDrop:
        s.Close();
        return;
      case Action::kReset:
        s.Reset();
        return;
      case Action::kRaw:
        s.Send(a.body);
        break;
    }
  }
}

std::string Body8001(uint16_t decoderVersion) {
  std::string b(3, '\0');
  Put16(b, decoderVersion);
  b.append(11, '\0');
  return b;
}

std::string Body8001WithAddress(uint16_t decoderVersion, uint32_t innerAddress) {
  std::string b = Body8001(decoderVersion);
  b.resize(34, '\0');
  Put32(b, ~innerAddress);
  return b;
}

std::string Body8534(const std::vector<Level2Perm>& perms) {
  std::string b(4, '\0');
  Put16(b, static_cast<uint16_t>(perms.size()));
  for (const auto& p : perms) {
    PutText(b, p.name);
    Put16(b, p.market);
    Put32(b, static_cast<uint32_t>(p.a));
    Put32(b, static_cast<uint32_t>(p.b));
  }
  return b;
}

std::string Body8535(uint16_t decoderVersion, const std::vector<std::string>& entries) {
  std::string b(3, '\0');
  Put16(b, decoderVersion);
  b.resize(39, '\0');
  Put16(b, static_cast<uint16_t>(entries.size()));
  for (const auto& e : entries) {
    PutText(b, e);
    b.append(10, '\0');
  }
  return b;
}

std::string Body8130(const std::vector<Market8130>& markets) {
  std::string b;
  Put32(b, static_cast<uint32_t>(markets.size()));
  for (const auto& m : markets) {
    Put8(b, m.market);
    Put32(b, m.tradeDate);
    Put16(b, static_cast<uint16_t>(m.varieties.size()));
    for (const auto& v : m.varieties) {
      Put8(b, v.number);
      Put8(b, static_cast<uint8_t>(v.periods.size()));
      for (const auto& p : v.periods) {
        Put32(b, p.start);
        Put32(b, p.end);
      }
    }
  }
  return b;
}

std::string Body8108(const std::vector<std::pair<uint8_t, std::vector<Variety8108>>>& groups) {
  std::string b;
  Put32(b, static_cast<uint32_t>(groups.size()));
  for (const auto& [market, varieties] : groups) {
    Put8(b, market);
    Put16(b, static_cast<uint16_t>(varieties.size()));
    for (const auto& v : varieties) {
      Put8(b, static_cast<uint8_t>(v.name.size()));
      b += v.name;
      Put32(b, v.date);
      Put8(b, static_cast<uint8_t>(v.periods.size()));
      for (const auto& p : v.periods) {
        Put8(b, static_cast<uint8_t>(p.startOffset));
        Put8(b, static_cast<uint8_t>(p.endOffset));
        Put16(b, p.start);
        Put16(b, p.end);
      }
    }
  }
  return b;
}

std::string Body8109(const std::string& md5, const std::string& file) {
  std::string b;
  Put32(b, 1);
  Put16(b, 1);
  Put8(b, 1);
  std::string m = md5.substr(0, 32);
  m.resize(33, '\0');
  b += m;
  const std::string z = Compress(file);
  Put32(b, static_cast<uint32_t>(file.size()));
  Put32(b, static_cast<uint32_t>(z.size()));
  return b + z;
}

std::string Body2501(uint16_t error, bool delay, uint8_t isp, const std::string& cloudXml) {
  std::string b;
  Put16(b, error);
  b.resize(10, '\0');
  Put8(b, delay ? 1 : 0);
  b.resize(18, '\0');
  Put8(b, isp);
  b.resize(21, '\0');
  const std::string z = cloudXml.empty() ? std::string() : Compress(cloudXml);
  Put32(b, static_cast<uint32_t>(cloudXml.size()));
  Put32(b, static_cast<uint32_t>(z.size()));
  return b + z;
}

std::string CloudSkeletonXml(const std::vector<SkeletonServer>& servers, const std::string& md5) {
  std::map<int, std::vector<const SkeletonServer*>> byKind;
  for (const auto& s : servers) byKind[s.kind].push_back(&s);
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application localtest=\"false\" md5=\"" + md5 + "\">\n";
  for (const auto& [kind, list] : byKind) {
    x += "  <server type=\"" + std::to_string(kind) + "\" name=\"k" + std::to_string(kind) + "\">\n";
    int key = 0;
    for (const auto* s : list)
      x += "    <host key=\"" + std::to_string(key++) + "\" name=\"" + s->name + "\" addrs=\"" + s->addrs +
           "\" power=\"1\"/>\n";
    x += "  </server>\n";
  }
  return x + "</application>\n";
}

std::string IpRangeSkeletonXml(const std::string& ip, int port, int version) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application version=\"" + std::to_string(version) +
         "\">\n  <server des=\"list\" ip=\"" + ip + "\" port=\"" + std::to_string(port) + "\"/>\n</application>\n";
}

Script DemoScript() {
  Script s = HeartbeatRules();
  for (int id : {321, 778, 3, 1006, 4100, 188}) s.push_back({id, {Reply(id, std::string(40, '\0'))}});
  s.push_back({8001, {Reply(8001, Body8001WithAddress(513, 0x7F000001))}});
  s.push_back({8130, {Reply(8130, Body8130({{10, 20241216, {{1, {{2412160900u, 2412161130u}}}}}}))}});
  s.push_back({8108, {Reply(8108, Body8108({{10, {{"CL", 20241216, {{0, 0, 900, 1130}}}}}}))}});
  s.push_back({2501, {Reply(2501, Body2501(0, false, 1, ""))}});
  return s;
}

}  // namespace qpeer
