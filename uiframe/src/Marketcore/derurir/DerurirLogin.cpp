// Log-in, password changes, investor query, settlement statement and confirmation, monitoring-center key.
#include <cstring>

#include "DerurirTables.h"
#include "Marketcore/Digests.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "win/clock.h"

namespace DERURIR {

namespace {

// "h:m:s" to a time of day on 30 December 1899 (day 0); anything else is 00:00:00.
double TimeOfDay(const char* text) {
  int part[3] = {0, 0, 0};
  int n = 0;
  const char* p = text;
  while (n < 3) {
    bool neg = false;
    if (*p == '-' || *p == '+') neg = *p++ == '-';
    if (*p < '0' || *p > '9') break;
    long v = 0;
    while (*p >= '0' && *p <= '9' && v < 1000000) v = v * 10 + (*p++ - '0');
    part[n++] = static_cast<int>(neg ? -v : v);
    if (n < 3) {
      if (*p != ':') break;
      ++p;
    }
  }
  if (n != 3) return 0;
  return (part[0] * 3600.0 + part[1] * 60.0 + part[2]) / 86400.0;
}

std::string Base64(const char* data, size_t n) {
  std::string out;
  Base64Encode(StringPiece(data, n), out);
  return out;
}

}  // namespace

int DerurirInterface::Request_FT10001(uintptr_t window, const std::string& account, const std::string& password,
                                      bool autoRelogon) {
  DerurirUser user;
  if (!FindUser(GbkToWString(account.c_str()).c_str(), user)) return 0;
  auto& h = GetDerurirHooks();
  std::string mac = "00-00-00-00-00-00", ip;
  if (h.machineInfo) {
    std::string m;
    if (h.machineInfo(m, ip) && !m.empty()) mac = m;
  } else {
    NoteMissingDerurirNeighbour("CGetPCInfo (machine information)");
  }
  char buffer[512] = {};
  int length = 0;
  if (h.systemInfo) h.systemInfo(buffer, length);
  else NoteMissingDerurirNeighbour("terminal-information library (CTP_GetSystemInfo)");
  if (length < 0) length = 0;
  if (length > 512) length = 512;
  const std::string systemInfo = Base64(buffer, static_cast<size_t>(length));
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("MessageID");
  w.String("10001");
  w.Key("Password");
  w.String(password.c_str());
  if (password.empty() && !m_token.empty()) {
    w.Key("Token");
    w.String(m_token.c_str());
  }
  w.Key("MacAddress");
  w.String(mac.c_str());
  w.Key("ClientIPAddress");
  w.String(ip.c_str());
  w.Key("ClientSystemInfo");
  w.String(systemInfo.c_str());
  w.Key("ClientAppID");
  w.String(MakeClientAppID().c_str());
  w.Key("BusinessVersion");
  w.Int(3);
  w.Key("LoginType");
  w.String(autoRelogon ? "-1" : "0");
  AddCommonFields(&user, w);
  w.EndObject();
  const int requestId = RequestIDGen();
  SendDerurirMessage(window, &user, sb.GetString(), 10001, requestId);
  return requestId;
}

int DerurirInterface::Request_FT10003(uintptr_t window, const std::string& account, const std::string& oldPassword,
                                      const std::string& newPassword, long) {
  DerurirUser user;
  if (!FindUser(GbkToWString(account.c_str()).c_str(), user)) return -1;
  return SendSimple(window, &user, 10003, [&](JsonWriter& w) {
    w.Key("OldPassword");
    w.String(oldPassword.c_str());
    w.Key("NewPassword");
    w.String(newPassword.c_str());
  });
}

int DerurirInterface::Request_FT10006(uintptr_t window, const std::string& oldPassword, const std::string& newPassword,
                                      long requestId) {
  DerurirUser user;
  if (!CurrentUser(user)) return 0;  // no account: nothing to change
  std::string currency = "CNY";
  if (CTradingAccountField_FT30009* f = GetFT30009Data(user.account, false)) currency = f->CurrencyID;
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("MessageID");
  w.String("10006");
  w.Key("OldPassword");
  w.String(oldPassword.c_str());
  w.Key("NewPassword");
  w.String(newPassword.c_str());
  w.Key("AccountID");
  w.String(WStringToGbk(user.account).c_str());
  w.Key("CurrencyID");
  w.String(currency.c_str());
  AddCommonFields(&user, w);
  w.EndObject();
  return SendDerurirMessage(window, &user, sb.GetString(), 10006, static_cast<int>(requestId));
}

int DerurirInterface::Request_FT30003(uintptr_t window, const std::string& account) {
  DerurirUser user;
  if (!FindUser(GbkToWString(account.c_str()).c_str(), user)) return 0;
  return SendSimple(window, &user, 30003, nullptr);
}

int DerurirInterface::Request_FT30007(uintptr_t window, const std::wstring& account,
                                      const CThostFtdcQrySettlementInfoField& query) {
  DerurirUser user;
  if (!FindUser(account.c_str(), user)) return 0;
  return SendSimple(window, &user, 30007, [&](JsonWriter& w) {
    w.Key("InvestorID");
    w.String(WStringToGbk(account).c_str());
    w.Key("TradingDay");
    w.String(query.TradingDay.c_str());
  });
}

int DerurirInterface::Request_FT30008(uintptr_t window, const std::wstring& account) {
  DerurirUser user;
  if (!FindUser(account.c_str(), user)) return 0;
  return SendSimple(window, &user, 30008, nullptr);
}

int DerurirInterface::Request_FT30015(uintptr_t window, const std::wstring& account) {
  DerurirUser user;
  if (!FindUser(account.c_str(), user)) return 0;
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("MessageID");
  w.String("30015");
  AddCommonFields(&user, w);
  w.EndObject();
  return SendDerurirMessage(window, &user, sb.GetString(), 30015, RequestIDGen());
}

int DerurirInterface::Request_FT30019(uintptr_t window, long) {
  DerurirUser user;
  const bool have = CurrentUser(user);
  return SendSimple(window, have ? &user : nullptr, 30019, nullptr);
}

int DerurirInterface::ParseItemData_FT10001(const rapidjson::Value& data, const std::wstring&) {
  if (!data.IsArray() || data.Empty()) return 0;
  LoginAnswer a{};
  if (!LoginTable().Read(data[0], &a)) return 0;
  m_loginAnswer = a;
  const char* texts[6] = {a.SHFETime, a.INETime, a.DCETime, a.CZCETime, a.FFEXTime, a.GFEXTime};
  for (int i = 0; i < 6; ++i) {
    m_clocks[i].time = TimeOfDay(texts[i]);
    m_clocks[i].status = 0;
  }
  m_loginTick = GetTickCount();
  for (int i = 0; i < 6; ++i)
    if (texts[i][0] == '-') m_clocks[i].status = 1;
  const rapidjson::Value& e = data[0];
  if (auto it = e.FindMember("Token"); it != e.MemberEnd() && it->value.IsString())
    m_token = Utf8ToGbk(it->value.GetString());
  if (auto it = e.FindMember("TradeFrontSessionID"); it != e.MemberEnd() && it->value.IsString())
    m_frontSessionId = Utf8ToGbk(it->value.GetString());
  return 1;
}

namespace {
int ParsePasswordAnswer(const rapidjson::Value& data, PasswordChangeResult& r) {
  r.errorId = 0;
  r.errorText.clear();
  if (!data.IsArray()) return 1;
  for (const auto& e : data.GetArray()) {
    if (!e.IsObject()) continue;
    int64_t v = 0;
    if (auto it = e.FindMember("ErrorID"); it != e.MemberEnd() && ValueToInt(it->value, v) && v >= INT32_MIN &&
                                           v <= INT32_MAX)
      r.errorId = static_cast<int>(v);
    if (auto it = e.FindMember("ErrorMsg"); it != e.MemberEnd() && it->value.IsString())
      r.errorText = Utf8ToWString(it->value.GetString());
  }
  return 1;
}

template <class T>
int ParseFirst(const rapidjson::Value& data, const FieldTable& table, T& record) {
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  if (!data.IsArray() || data.Empty()) return 0;
  T tmp{};
  if (!table.Read(data[0], &tmp)) return 0;
  record = tmp;
  return 1;
}
}  // namespace

int DerurirInterface::ParseItemData_FT10003(const rapidjson::Value& data, const std::wstring&) {
  return ParsePasswordAnswer(data, m_passwordResult);
}

int DerurirInterface::ParseItemData_FT10006(const rapidjson::Value& data, const std::wstring&) {
  return ParsePasswordAnswer(data, m_fundPasswordResult);
}

int DerurirInterface::ParseItemData_FT30003(const rapidjson::Value& data, const std::wstring&) {
  return ParseFirst(data, InvestorTable(), m_investor);
}

int DerurirInterface::ParseItemData_FT30007(const rapidjson::Value& data, const std::wstring&) {
  m_settlementText.clear();
  if (!ParseFirst(data, SettlementTable(), m_settlement)) return 0;
  const rapidjson::Value& e = data[0];
  if (auto it = e.FindMember("Content"); it != e.MemberEnd() && it->value.IsString())
    m_settlementText = Utf8ToWString(std::string(it->value.GetString(), it->value.GetStringLength()).c_str());
  return 1;
}

int DerurirInterface::ParseItemData_FT30008(const rapidjson::Value& data, const std::wstring&) {
  return ParseFirst(data, ConfirmQueryTable(), m_confirmQuery);
}

int DerurirInterface::ParseItemData_FT30015(const rapidjson::Value& data, const std::wstring&) {
  return ParseFirst(data, ConfirmTable(), m_confirm);
}

int DerurirInterface::ParseItemData_FT30019(const rapidjson::Value& data, const std::wstring&) {
  return ParseFirst(data, CfmmcTable(), m_cfmmcKey);
}

}  // namespace DERURIR
