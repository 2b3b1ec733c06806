// The protocol core: the singleton, the envelope both ways, the common fields, the request counters, the
// parser table and the reset of every store.
#include <cstring>
#include <string_view>

#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/derurir/DerurirContract.h"
#include "Marketcore/derurir/DerurirInterface.h"
#include "Marketcore/derurir/PacedSender.h"

namespace DERURIR {

namespace {
DerurirInterface* g_instance = nullptr;

const char* const kCredentialKeys[] = {"Password", "OldPassword", "NewPassword", "BankPassWord", "Token"};

// The text with the values of the credential keys blanked, for the debug log.
std::string Blanked(const std::string& json, bool tokenOnly) {
  rapidjson::Document d;
  d.Parse<kGatewayParseFlags>(json.c_str(), json.size());
  if (d.HasParseError() || !d.IsObject()) return json;
  for (auto m = d.MemberBegin(); m != d.MemberEnd(); ++m) {
    for (const char* k : kCredentialKeys) {
      if (tokenOnly && std::strcmp(k, "Token") != 0) continue;
      if (std::strcmp(m->name.GetString(), k) == 0 && m->value.IsString()) m->value.SetString("", 0);
    }
  }
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  d.Accept(w);
  return sb.GetString();
}

void WriteLog(const wchar_t* logName, const std::string& utf8) {
  std::wstring text = Utf8ToWString(utf8.c_str());
  if (text.size() > 10000) text.resize(10000);
  TradeLogF(L"%s%s", logName, text.c_str());
}
}  // namespace

int DerurirInterface::s_nMaxRefOrder = 1;
std::atomic<int> DerurirInterface::s_requestId{0};
std::atomic<int> DerurirInterface::s_httpTaskId{1024};

DerurirInterface* DerurirInterface::GetInstance() {
  if (g_instance == nullptr) g_instance = new DerurirInterface();
  return g_instance;
}

void DerurirInterface::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

DerurirInterface::DerurirInterface() {
  ResetData();
  InitAllParser();
}

DerurirInterface::~DerurirInterface() {
  parserTable_.clear();
  ResetData();
  std::lock_guard lock(chaseTimerLock_);
  chaseTimers_.clear();
}

void DerurirInterface::InstallAnswerHook() {
  GetTradeAnswerHooks().parseDerurirData = [](const tagTradeRequestResponse& r, RspInfo& info) {
    return GetInstance()->ParseDerurirData(&r, info);
  };
}

int DerurirInterface::RequestIDGen() { return s_requestId.fetch_add(1); }
int DerurirInterface::GenReqUniqueID() { return s_httpTaskId.fetch_add(1); }

void DerurirInterface::AddCommonFields(const DerurirUser* user, JsonWriter& w) {
  if (user == nullptr) return;
  const std::string account = WStringToGbk(user->account);
  w.Key("BrokerID");
  w.String(GetBrokerID(user->account).c_str());
  w.Key("DeviceID");
  w.String(GetDeviceID().c_str());
  w.Key("UserID");
  w.String(account.c_str());
  w.Key("InvestorID");
  w.String(account.c_str());
  w.Key("TerminalType");
  w.Int(1);
  w.Key("TerminalVersion");
  w.String(GetVersion().c_str());
}

int DerurirInterface::SendDerurirMessage(uintptr_t window, const DerurirUser* user, const std::string& json,
                                         uint16_t funcNo, int requestId) {
  if (user == nullptr) return 0;
  auto& h = GetDerurirHooks();
  if (h.debugLogOpen && h.debugLogOpen()) WriteLog(L"Send Message: ", Blanked(json, false));
  if (!h.sendTradeRequest) {
    NoteMissingDerurirNeighbour("TradeModule::SendTradeRequest");
    return 0;
  }
  return h.sendTradeRequest(*user, window, json, funcNo, requestId, 2);
}

int DerurirInterface::SendSimple(uintptr_t window, const DerurirUser* user, uint16_t id,
                                 const std::function<void(JsonWriter&)>& body, bool commonFirst) {
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  if (commonFirst) AddCommonFields(user, w);
  w.Key("MessageID");
  w.String(std::to_string(id).c_str());
  if (body) body(w);
  if (!commonFirst) AddCommonFields(user, w);
  w.EndObject();
  const int requestId = RequestIDGen();
  SendDerurirMessage(window, user, sb.GetString(), id, requestId);
  return requestId;
}

std::string DerurirInterface::MakeClientAppID() {
  auto& h = GetDerurirHooks();
  if (!h.tradeVersion) NoteMissingDerurirNeighbour("CTradeCoperation::GetTradeVersion");
  return "VUV_" + (h.tradeVersion ? WStringToGbk(h.tradeVersion(true)) : std::string());
}

int DerurirInterface::GetTradeingDay() const {
  int64_t v = 0;
  return ParseStrictInt(m_loginAnswer.TradingDay, v) && v <= INT32_MAX ? static_cast<int>(v) : 0;
}

int DerurirInterface::ParseDerurirData(const tagTradeRequestResponse* response, RspInfo& info) {
  if (response == nullptr) return 0;
  DerurirUser user;
  auto& hooks = GetDerurirHooks();
  if (response->user != nullptr) {
    if (hooks.sessionAccount)
      user.account = hooks.sessionAccount(response->user);
    else
      NoteMissingDerurirNeighbour("TradeUserInfo account");
  }
  info.account = CString(user.account.c_str());
  info.requestId = response->requestId;
  const std::string_view body(response->data ? response->data : "", response->data ? response->length : 0);
  auto& h = GetDerurirHooks();
  if (h.debugLogOpen && h.debugLogOpen()) WriteLog(L"Receive Data: ", Blanked(std::string(body), true));
  rapidjson::Document d;
  d.Parse<kGatewayParseFlags>(body.data(), body.size());
  const bool probe = h.tradeProbeOpen && h.tradeProbeOpen();
  if (d.HasParseError()) {
    WriteLog(L"Receive Data error: ", std::string(body));
    if (probe && h.recordBusinessTcp) h.recordBusinessTcp(L"解析Json数据失败！", -1, user.account);
    return 0;
  }
  if (!d.IsObject()) return 0;
  auto member = [&](const char* key) -> const rapidjson::Value* {
    auto it = d.FindMember(key);
    return it == d.MemberEnd() ? nullptr : &it->value;
  };
  int64_t v = 0;
  const rapidjson::Value* id = member("messageID");
  if (id == nullptr || !ValueToInt(*id, v) || v < INT32_MIN || v > INT32_MAX) return 0;
  info.funcNo = static_cast<int>(v);
  if (const rapidjson::Value* rc = member("resultCode"); rc && ValueToInt(*rc, v) && v >= INT32_MIN && v <= INT32_MAX)
    info.resultCode = static_cast<int>(v);
  if (const rapidjson::Value* msg = member("Message"); msg && msg->IsString())
    info.message = CString(Utf8ToWString(msg->GetString()).c_str());
  const rapidjson::Value* data = member("data");
  if (data == nullptr || !data->IsArray()) return 0;
  std::string serverVersion;
  if (const rapidjson::Value* sv = member("ServerVersion"); sv && sv->IsString()) serverVersion = sv->GetString();
  if (probe && info.resultCode != 0 && info.resultCode != -212 && h.recordBusinessTcp && !user.account.empty())
    h.recordBusinessTcp(static_cast<const wchar_t*>(info.message), info.resultCode, user.account);
  if (info.funcNo == 10001) {
    tradeServerType_ = 1;
    if (const rapidjson::Value* st = member("ServerType"); st && ValueToInt(*st, v) && v >= INT32_MIN && v <= INT32_MAX)
      tradeServerType_ = static_cast<int>(v);
    TradeLogF(L"ServerVersion:%s", Utf8ToWString(serverVersion.c_str()).c_str());
  }
  auto p = parserTable_.find(info.funcNo);
  if (p == parserTable_.end()) return 0;
  try {
    return (this->*(p->second))(*data, std::wstring(static_cast<const wchar_t*>(info.account)));
  } catch (...) {
    return 0;
  }
}

void DerurirInterface::AddParser(int id, Parser parser) { parserTable_[id] = parser; }

void DerurirInterface::InitAllParser() {
  using D = DerurirInterface;
  const std::pair<int, Parser> table[] = {
      {10001, &D::ParseItemData_FT10001}, {10003, &D::ParseItemData_FT10003}, {10004, &D::ParseItemData_FT10004},
      {40004, &D::ParseItemData_FT10004}, {10005, &D::ParseItemData_FT10005}, {40005, &D::ParseItemData_FT10005},
      {10006, &D::ParseItemData_FT10006}, {20001, &D::ParseItemData_FT20001}, {20002, &D::ParseItemData_FT20002},
      {30001, &D::ParseItemData_FT30001}, {30002, &D::ParseItemData_FT30002}, {30003, &D::ParseItemData_FT30003},
      {30006, &D::ParseItemData_FT30006}, {30007, &D::ParseItemData_FT30007}, {30008, &D::ParseItemData_FT30008},
      {30009, &D::ParseItemData_FT30009}, {30010, &D::ParseItemData_FT30010}, {30011, &D::ParseItemData_FT30011},
      {30012, &D::ParseItemData_FT30012}, {30013, &D::ParseItemData_FT30013}, {30014, &D::ParseItemData_FT30014},
      {30015, &D::ParseItemData_FT30015}, {30016, &D::ParseItemData_FT30016}, {30017, &D::ParseItemData_FT30017},
      {30019, &D::ParseItemData_FT30019}, {30020, &D::ParseItemData_FT30020}, {40001, &D::ParseItemData_FT40001},
      {40002, &D::ParseItemData_FT40002}, {20005, &D::ParseOptionSelfCloseInsert},
      {20006, &D::ParseOptionSelfCloseAction}, {20007, &D::ParseExecOrderInsert}, {20008, &D::ParseExecOrderAction},
      {30021, &D::ParseQryOptionSelfClose}, {30022, &D::ParseQryOptionInstrTradeCost},
      {30023, &D::ParseQryOptionInstrCommRate}, {30024, &D::ParseQryExecOrder}, {40006, &D::ParseRtnOptionSelfClose},
      {40007, &D::ParseRtnExecOrder}, {30025, &D::ParseItemData_FT30025},
      {30028, &D::ParseFutureBankTransferList},
  };
  for (const auto& [id, parser] : table) AddParser(id, parser);
}

void DerurirInterface::ResetData() {
  insertAnswers_.clear();
  actionAnswers_.clear();
  maxVolumeBuy_.clear();
  maxVolumeOther_.clear();
  funds_.clear();
  m_chaseOrders.clear();
  m_orders.clear();
  orderIndexValid_ = false;
  m_rejectedOrders.clear();
  m_conditionOrders.clear();
  {
    std::lock_guard lock(m_hangLock);
    m_hangOrders.clear();
  }
  m_trades.clear();
  {
    std::lock_guard lock(m_positionLock);
    m_positions.clear();
    m_optionPositions.clear();
  }
  m_positionDetails.clear();
  m_transferSerials.clear();
  m_bankBalance = {};
  m_bankToFutures = {};
  m_futuresToBank = {};
  m_contractBanks.clear();
  m_confirm = {};
  m_cfmmcKey = {};
  m_bulletin = {};
  fundFetched_ = positionFetched_ = false;
  m_lastOrder = {};
  m_lastTrade = {};
  auto& h = GetDerurirHooks();
  if (h.resetConditionData) h.resetConditionData();
  m_selfClose.clear();
  m_pendingSelfClose.clear();
  m_execOrders.clear();
  m_pendingExecOrders.clear();
  optionOrders_.clear();
  m_pendingOptionOrders.clear();
  tradeCosts_.clear();
}

void DerurirInterface::ResetMarginRatio() { marginRatios_.clear(); }

std::string GetToken() {
  DerurirUser user;
  if (!CurrentUser(user)) return std::string();
  return DerurirInterface::GetInstance()->m_token;
}

std::string GetTradeSessionID() {
  DerurirUser user;
  if (!CurrentUser(user)) return std::string();
  return DerurirInterface::GetInstance()->m_frontSessionId;
}

}  // namespace DERURIR
