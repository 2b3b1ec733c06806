#include "DemoTrade.h"

#include "TradeServer.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ctime>
#include <fstream>

namespace tpeer {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  s.erase(0, s.find_first_not_of(ws));
  const size_t end = s.find_last_not_of(ws);
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

std::string Today(const char* format) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

std::string Str(const rapidjson::Document& d, const char* key) {
  auto it = d.FindMember(key);
  return it != d.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                     : std::string();
}

// The answer envelope around the records `data` writes.
template <class F>
std::string Envelope(int messageId, int resultCode, const char* message, F&& data) {
  rapidjson::StringBuffer sb;
  Writer w(sb);
  w.StartObject();
  w.Key("messageID");
  w.Int(messageId);
  w.Key("resultCode");
  w.Int(resultCode);
  w.Key("Message");
  w.String(message);
  w.Key("ServerVersion");
  w.String("demo-1");
  if (messageId == 10001) {
    w.Key("ServerType");
    w.Int(1);
  }
  w.Key("data");
  w.StartArray();
  data(w);
  w.EndArray();
  w.EndObject();
  return sb.GetString();
}

void Field(Writer& w, const char* key, const std::string& value) {
  w.Key(key);
  w.String(value.c_str());
}

}  // namespace

bool DemoTrade::LoadAccounts(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    AddAccount(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return true;
}

void DemoTrade::AddAccount(const std::string& account, const std::string& password) {
  std::lock_guard lock(m_);
  if (!account.empty()) passwords_[account] = password;
}

std::string DemoTrade::Answer(const std::string& body, std::vector<std::string>* pushes) {
  rapidjson::Document d;
  d.Parse(body.c_str(), body.size());
  if (d.HasParseError() || !d.IsObject()) return Envelope(0, -1, "bad request", [](Writer&) {});
  const int id = std::atoi(Str(d, "MessageID").c_str());
  const std::string user = Str(d, "UserID");
  const std::string broker = Str(d, "BrokerID");
  std::lock_guard lock(m_);
  if (id == 10001) {
    auto it = passwords_.find(user);
    const std::string password = Str(d, "Password");
    // An automatic re-logon sends the session token of the last log-in instead of the password.
    auto token = tokens_.find(user);
    const bool byToken = password.empty() && token != tokens_.end() && token->second == Str(d, "Token");
    if (it == passwords_.end() || (!byToken && it->second != password))
      return Envelope(id, 3, "\xE7\x94\xA8\xE6\x88\xB7\xE5\x90\x8D\xE6\x88\x96\xE5\xAF\x86\xE7\xA0\x81\xE9\x94\x99\xE8\xAF\xAF",
                      [](Writer&) {});  // wrong account or password
    loggedOn_.insert(user);
    const int session = ++session_;
    if (desk_) desk_->LoggedOn(user, it->second, 1, session);
    tokens_[user] = "demo-token-" + std::to_string(session);
    return Envelope(id, 0, "", [&](Writer& w) {
      w.StartObject();
      Field(w, "TradingDay", Today("%Y%m%d"));
      Field(w, "LoginTime", Today("%H:%M:%S"));
      Field(w, "BrokerID", broker);
      Field(w, "UserID", user);
      Field(w, "SystemName", "demo");
      w.Key("FrontID");
      w.Int(1);
      w.Key("SessionID");
      w.Int(session);
      Field(w, "MaxOrderRef", "1");
      for (const char* k : {"SHFETime", "DCETime", "CZCETime", "FFEXTime", "INETime", "GFEXTime"})
        Field(w, k, Today("%H:%M:%S"));
      Field(w, "Token", "demo-token-" + std::to_string(session));
      Field(w, "TradeFrontSessionID", std::to_string(session));
      w.EndObject();
    });
  }
  if (loggedOn_.count(user) == 0) return Envelope(id, -1, "not logged on", [](Writer&) {});
  switch (id) {
    case 10003: {
      const bool ok = passwords_[user] == Str(d, "OldPassword");
      if (ok) passwords_[user] = Str(d, "NewPassword");
      const char* text = ok ? "" : "\xE5\x8E\x9F\xE5\xAF\x86\xE7\xA0\x81\xE9\x94\x99\xE8\xAF\xAF";  // wrong old password
      return Envelope(id, ok ? 0 : 3, text, [&](Writer& w) {
        w.StartObject();
        Field(w, "BrokerID", broker);
        w.Key("ErrorID");
        w.Int(ok ? 0 : 3);
        Field(w, "ErrorMsg", text);
        w.EndObject();
      });
    }
    case 30003:
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        Field(w, "InvestorID", user);
        Field(w, "BrokerID", broker);
        Field(w, "InvestorName", "\xE6\xBC\x94\xE7\xA4\xBA" + user);  // demo + account
        w.Key("IdentifiedCardType");
        w.Int('1');
        w.Key("IsActive");
        w.Int(1);
        w.EndObject();
      });
    case 30007:
      return Envelope(id, 0, "", [&](Writer& w) {
        w.StartObject();
        Field(w, "TradingDay", Today("%Y%m%d"));
        Field(w, "BrokerID", broker);
        Field(w, "InvestorID", user);
        Field(w, "Content", "demo settlement statement of " + user);
        w.EndObject();
      });
    case 30008:
    case 30015: {
      if (id == 30015) confirmed_.insert(user);
      const bool confirmed = confirmed_.count(user) != 0;
      return Envelope(id, 0, "", [&](Writer& w) {
        if (!confirmed) return;
        w.StartObject();
        Field(w, "BrokerID", broker);
        Field(w, "InvestorID", user);
        Field(w, "ConfirmDate", Today("%Y%m%d"));
        Field(w, "ConfirmTime", Today("%H:%M:%S"));
        w.EndObject();
      });
    }
    case 30013:
    case 30025:
      // A market lists the contracts it trades; without one, the varieties file's contracts are listed.
      if (!desk_) return InstrumentAnswer(id);
      [[fallthrough]];
    default: {
      // Orders wait for the settlement statement to be confirmed, as a real gateway has them.
      if (id == 20001 && confirmed_.count(user) == 0)
        return Envelope(id, 42, "\xE8\xAF\xB7\xE5\x85\x88\xE7\xA1\xAE\xE8\xAE\xA4\xE7\xBB\x93\xE7\xAE\x97\xE5\x8D\x95",
                        [](Writer&) {});  // confirm the settlement statement first
      std::vector<std::string> ignored;
      std::string answer = desk_ ? desk_->Answer(id, user, passwords_[user], body, pushes ? *pushes : ignored)
                                 : std::string();
      if (!answer.empty()) return answer;
      return Envelope(id, -1, "not served by the demo server", [](Writer&) {});
    }
  }
}

void DemoTrade::Handle(TradeSession& session, int32_t packId, const std::string& body) {
  rapidjson::Document d;
  d.Parse(body.c_str(), body.size());
  if (!d.HasParseError() && d.IsObject()) {
    const std::string user = Str(d, "UserID");
    std::lock_guard lock(sessionsLock_);
    if (!user.empty()) sessions_[user] = &session;
  }
  std::vector<std::string> pushes;
  const std::string answer = Answer(body, &pushes);
  if (!answer.empty()) session.SendBusiness(1, packId, answer);
  for (const std::string& p : pushes) session.SendBusiness(2, 0, p);
}

bool DemoTrade::PushTo(const std::string& account, const std::string& body) {
  std::lock_guard lock(sessionsLock_);
  auto it = sessions_.find(account);
  if (it == sessions_.end() || it->second->Closed()) return false;
  return it->second->SendBusiness(2, 0, body);
}

}  // namespace tpeer
