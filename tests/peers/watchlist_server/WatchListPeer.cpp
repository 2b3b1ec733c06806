#include "WatchListPeer.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "TestCa.h"

namespace peers {

namespace {

std::condition_variable g_wake;

std::vector<std::string> SplitCodes(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& codes) {
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) out += (i ? "," : "") + codes[i];
  return out;
}

std::string Member(const rapidjson::Value& v, const char* name) {
  if (!v.IsObject()) return {};
  auto it = v.FindMember(name);
  return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                     : std::string();
}

bool Has(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void Bump(WatchGroup& g) {
  ++g.ver;
  g.history[g.ver] = g.codes;
}

// The version to answer after the client's own change: the new one, unless another device changed the
// group since the client last heard of it.
int Answered(WatchGroup& g, bool wasCurrent) {
  if (wasCurrent) g.delivered = g.ver;
  return g.delivered;
}

void Put(Writer& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

const char* WatchListPeer::DefaultGroupUtf8() { return "\xe8\x87\xaa\xe9\x80\x89\xe8\x82\xa1"; }

WatchListPeer::WatchListPeer(std::string appKey) : m_appKey(std::move(appKey)) {}

WatchListPeer::~WatchListPeer() { Stop(); }

void WatchListPeer::AddUser(const std::string& ut, const std::string& uid) {
  std::lock_guard lock(m_mutex);
  m_uids[ut] = uid;
  WatchGroup def;
  def.gid = "1";
  def.name = DefaultGroupUtf8();
  def.history[1] = {};
  m_groups[ut] = {def};
}

std::vector<WatchGroup> WatchListPeer::Groups(const std::string& ut) const {
  std::lock_guard lock(m_mutex);
  auto it = m_groups.find(ut);
  return it == m_groups.end() ? std::vector<WatchGroup>() : it->second;
}

void WatchListPeer::SetGroups(const std::string& ut, std::vector<WatchGroup> groups) {
  std::lock_guard lock(m_mutex);
  m_groups[ut] = std::move(groups);
}

void WatchListPeer::EditElsewhere(const std::string& ut, const std::string& groupName,
                                  const std::vector<std::string>& codes) {
  std::lock_guard lock(m_mutex);
  for (WatchGroup& g : m_groups[ut]) {
    if (g.name != groupName) continue;
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
      if (!Has(g.codes, *it)) g.codes.insert(g.codes.begin() + static_cast<long>(g.tops.size()), *it);
    Bump(g);
  }
}

void WatchListPeer::SetFrequencyConfig(std::string json) {
  std::lock_guard lock(m_mutex);
  m_frequency = std::move(json);
}

void WatchListPeer::InjectFault(const std::string& path, WatchFault fault, int count) {
  std::lock_guard lock(m_mutex);
  m_faults[path].emplace_back(fault, count);
}

int WatchListPeer::Requests(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  auto it = m_bodies.find(path);
  return it == m_bodies.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> WatchListPeer::Bodies(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  auto it = m_bodies.find(path);
  return it == m_bodies.end() ? std::vector<std::string>() : it->second;
}

int WatchListPeer::LostAnswers() const {
  std::lock_guard lock(m_mutex);
  return m_lost;
}

// Called with the lock held.
std::string WatchListPeer::Handle(const std::string& path, const std::string& ut, const std::string& body,
                                  int& status, bool& lose) {
  m_bodies[path].push_back(body);
  auto& faults = m_faults[path];
  WatchFault fault = WatchFault::kNone;
  if (!faults.empty()) {
    fault = faults.front().first;
    if (--faults.front().second <= 0) faults.erase(faults.begin());
  }
  if (fault == WatchFault::kRefuse) {
    status = 500;
    return "{}";
  }
  lose = fault == WatchFault::kLoseAnswer;
  rapidjson::StringBuffer out;
  Writer w(out);
  auto refuse = [&](int state, const char* message) {
    w.StartObject();
    w.Key("state");
    w.Int(state);
    Put(w, "message", message);
    w.EndObject();
    return std::string(out.GetString());
  };
  if (m_uids.find(ut) == m_uids.end()) return refuse(-100, "\xe7\x94\xa8\xe6\x88\xb7\xe6\x9c\xaa\xe7\x99\xbb\xe5\xbd\x95");
  rapidjson::Document req;
  req.Parse(body.c_str(), body.size());
  if (req.HasParseError() || !req.IsObject()) return refuse(-2, "bad request");
  std::vector<WatchGroup>& groups = m_groups[ut];
  auto byGid = [&](const std::string& gid) -> WatchGroup* {
    for (WatchGroup& g : groups)
      if (!gid.empty() && g.gid == gid) return &g;
    return nullptr;
  };
  auto byName = [&](const std::string& name) -> WatchGroup* {
    for (WatchGroup& g : groups)
      if (g.name == name) return &g;
    return nullptr;
  };
  auto reversed = [](std::vector<std::string> v) {
    std::reverse(v.begin(), v.end());
    return v;
  };
  auto array = [&](const char* name) -> const rapidjson::Value* {
    auto it = req.FindMember(name);
    return it != req.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
  };
  if (path == "ckgn") {
    const std::string name = Member(req, "gn");
    if (name.empty() || name.find(' ') != std::string::npos || name.find(',') != std::string::npos)
      return refuse(1, "\xe5\x88\x86\xe7\xbb\x84\xe5\x90\x8d\xe4\xb8\x8d\xe5\x90\x88\xe6\xb3\x95");
    if (byName(name) != nullptr) return refuse(1, "\xe5\x88\x86\xe7\xbb\x84\xe5\x90\x8d\xe5\xb7\xb2\xe5\xad\x98\xe5\x9c\xa8");
  }
  w.StartObject();
  w.Key("state");
  w.Int(0);
  w.Key("data");
  w.StartObject();
  if (path == "ggandstkhdfallpt") {
    w.Key("grpstkInfos");
    w.StartArray();
    for (WatchGroup& g : groups) {
      g.delivered = g.ver;
      w.StartObject();
      Put(w, "gid", g.gid);
      Put(w, "name", g.name);
      Put(w, "ver", std::to_string(g.ver));
      Put(w, "scs", Join(g.codes));
      Put(w, "tpscs", Join(g.tops));
      w.EndObject();
    }
    w.EndArray();
  } else if (path == "ushdfallpt") {
    std::vector<WatchGroup> next;
    w.Key("allresp");
    w.StartArray();
    if (const rapidjson::Value* all = array("allreq")) {
      for (const auto& item : all->GetArray()) {
        const std::string name = Member(item, "name");
        WatchGroup* known = byGid(Member(item, "gid"));
        w.StartObject();
        if (Member(item, "oprflag") == "0" && known != nullptr) {
          next.push_back(*known);
          next.back().name = name;
          Put(w, "ret", "0");
        } else {
          WatchGroup g = known != nullptr ? *known : WatchGroup{std::to_string(m_nextGid++), name, 0, {}, {}, 0, {}};
          const std::vector<std::string> client = reversed(SplitCodes(Member(item, "scs")));
          std::vector<std::string> merged = client;
          const int base = std::atoi(Member(item, "ver").c_str());
          auto baseCodes = g.history.find(base);
          if (known != nullptr && base != g.ver && baseCodes != g.history.end()) {
            for (const std::string& code : g.codes)
              if (!Has(baseCodes->second, code) && !Has(merged, code)) merged.push_back(code);
          }
          g.name = name;
          g.codes = merged;
          g.tops = reversed(SplitCodes(Member(item, "tpscs")));
          Bump(g);
          g.delivered = g.ver;
          next.push_back(g);
          Put(w, "ret", merged == client ? "1" : "2");
        }
        Put(w, "gid", next.back().gid);
        Put(w, "name", name);
        Put(w, "ver", std::to_string(next.back().ver));
        w.EndObject();
      }
    }
    w.EndArray();
    if (!next.empty()) groups = next;
  } else if (path == "asmglot" || path == "dslotmg") {
    const bool add = path == "asmglot";
    w.Key("allresp");
    w.StartArray();
    if (const rapidjson::Value* all = array("allreq")) {
      for (const auto& item : all->GetArray()) {
        const std::string name = Member(item, "name");
        const std::vector<std::string> codes = reversed(SplitCodes(Member(item, "scs")));
        const std::vector<std::string> tops = reversed(SplitCodes(Member(item, "tpscs")));
        WatchGroup* g = byGid(Member(item, "gid"));
        if (g == nullptr) g = byName(name);
        const bool wasCurrent = g == nullptr || g->delivered == g->ver;
        std::string ret = "1";
        std::vector<std::string> added;
        if (add) {
          if (g == nullptr) {
            if (groups.size() >= 150) {
              ret = "-2";
            } else {
              groups.push_back({std::to_string(m_nextGid++), name, 0, {}, {}, 0, {}});
              g = &groups.back();
            }
          }
          if (g != nullptr) {
            for (const std::string& code : codes)
              if (!Has(g->codes, code)) added.push_back(code);
            if (added.empty() && !codes.empty()) {
              ret = "-12";
            } else {
              g->codes.insert(g->codes.begin(), added.begin(), added.end());
              for (const std::string& t : tops)
                if (!Has(g->tops, t)) g->tops.insert(g->tops.begin(), t);
              Bump(*g);
            }
          }
        } else if (g == nullptr) {
          ret = "-15";
        } else {
          bool missing = false;
          for (const std::string& code : codes) {
            auto it = std::find(g->codes.begin(), g->codes.end(), code);
            if (it == g->codes.end()) {
              missing = true;
            } else {
              g->codes.erase(it);
            }
            auto t = std::find(g->tops.begin(), g->tops.end(), code);
            if (t != g->tops.end()) g->tops.erase(t);
          }
          Bump(*g);
          if (missing) ret = "-13";
          // A removed group arrives whole: the service drops it once it is empty (never the default group).
          if (g->codes.empty() && g->name != DefaultGroupUtf8()) {
            groups.erase(groups.begin() + (g - groups.data()));
            g = nullptr;
          }
        }
        w.StartObject();
        Put(w, "ret", ret);
        Put(w, "gid", g != nullptr ? g->gid : Member(item, "gid"));
        Put(w, "name", name);
        Put(w, "ver", g != nullptr ? std::to_string(Answered(*g, wasCurrent)) : std::string());
        if (add) Put(w, "scs", ret == "1" ? Join(added) : std::string());
        w.EndObject();
      }
    }
    w.EndArray();
  } else if (path == "sortmg") {
    w.Key("allresp");
    w.StartArray();
    if (const rapidjson::Value* all = array("allreq")) {
      for (const auto& item : all->GetArray()) {
        WatchGroup* g = byGid(Member(item, "gid"));
        w.StartObject();
        Put(w, "gid", Member(item, "gid"));
        if (g == nullptr) {
          Put(w, "ret", "-6");
        } else {
          g->codes = reversed(SplitCodes(Member(item, "scs")));
          const bool wasCurrent = g->delivered == g->ver;
          g->tops = SplitCodes(Member(item, "tpscs"));
          Bump(*g);
          Put(w, "ret", "1");
          Put(w, "ver", std::to_string(Answered(*g, wasCurrent)));
        }
        w.EndObject();
      }
    }
    w.EndArray();
  }
  w.EndObject();
  w.EndObject();
  return out.GetString();
}

void WatchListPeer::Install(httplib::Server& server) {
  server.Get("/config/v1/base/serverinfo_pc", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(m_mutex);
    res.set_content(m_frequency, "application/json");
  });
  server.Post(R"(/([a-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    if (req.get_header_value("appkey") != m_appKey) {
      res.status = 403;
      return;
    }
    int status = 200;
    bool lose = false;
    std::string answer;
    {
      std::unique_lock lock(m_mutex);
      auto& faults = m_faults[path];
      if (!faults.empty() && faults.front().first == WatchFault::kStall) {
        m_bodies[path].push_back(req.body);
        if (--faults.front().second <= 0) faults.erase(faults.begin());
        g_wake.wait(lock, [this] { return m_stopping; });
        res.status = 503;
        return;
      }
      answer = Handle(path, req.get_header_value("ut"), req.body, status, lose);
      if (lose) ++m_lost;
    }
    res.status = status;
    if (lose) {
      // The service acted; the link fails before the answer is through.
      res.set_content_provider(answer.size() + 64, "application/json",
                               [answer](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write(answer.data(), answer.size() / 2);
                                 return false;
                               });
      return;
    }
    res.set_content(answer, "application/json");
  });
}

bool WatchListPeer::Start(bool withTls, int port) {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = false;
  }
  m_server = std::make_unique<httplib::Server>();
  // One request per connection: a stop never waits out an idle keep-alive.
  m_server->set_keep_alive_max_count(1);
  Install(*m_server);
  m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (m_port <= 0) return false;
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  while (!m_server->is_running()) std::this_thread::yield();
  if (withTls) {
    m_ca = std::make_unique<TestCa>();
    if (!m_ca->ok()) return false;
    m_tlsServer = std::make_unique<httplib::SSLServer>(m_ca->ServerCert(), m_ca->ServerKey());
    m_tlsServer->set_keep_alive_max_count(1);
    Install(*m_tlsServer);
    m_tlsPort = m_tlsServer->bind_to_any_port("127.0.0.1");
    if (m_tlsPort <= 0) return false;
    m_tlsThread = std::thread([this] { m_tlsServer->listen_after_bind(); });
    while (!m_tlsServer->is_running()) std::this_thread::yield();
  }
  return true;
}

void WatchListPeer::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  g_wake.notify_all();
  if (m_server) m_server->stop();
  if (m_tlsServer) m_tlsServer->stop();
  if (m_thread.joinable()) m_thread.join();
  if (m_tlsThread.joinable()) m_tlsThread.join();
  m_server.reset();
  m_tlsServer.reset();
}

}  // namespace peers
