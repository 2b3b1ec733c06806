#include "Marketcore/TradeHistoryInfo.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "Marketcore/Digests.h"
#include "Marketcore/JsonReaders.h"
#include "Marketcore/QuoteNeighbours.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeModule.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/TradeSideHooks.h"

TradeHistoryHooks& GetTradeHistoryHooks() {
  static TradeHistoryHooks hooks;
  return hooks;
}

TradeHistorySettings& GetTradeHistorySettings() {
  static TradeHistorySettings settings;
  return settings;
}

namespace DERURIR {

namespace {

TradeHistoryInfoInterface* g_history = nullptr;

struct Endpoint {
  int funcNo;
  const wchar_t* path;
  int success;
};
constexpr Endpoint kEndpoints[] = {
    {1000, L"/tradeCenter/investorActual/orderInfoController/listOrderInfo", 1},
    {1001, L"/tradeCenter/investorActual/tradeInfoController/listTradeInfo", 1},
    {1002, L"/tradeCenter/investorActual/tradeInfoController/listSomeDaysTradeInfo", 0},
    {1003, L"/tradeCenter/investorActual/tradeInfoController/listTradeInfoByTradingDay", 0},
    {1004, L"/tradeCenter/investorActual/tradeInfoController/listTradeInfoMergeDate", 0},
};
const Endpoint* EndpointOf(int funcNo) {
  for (const Endpoint& e : kEndpoints)
    if (e.funcNo == funcNo) return &e;
  return nullptr;
}

constexpr int kHistoryServerType = 48;  // trade_history_order_host

std::string LocalDateBefore(int days) {
  const time_t t = std::time(nullptr) - static_cast<time_t>(days) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return buf;
}

std::string ServerDate() {
  const TradeHistoryHooks& h = GetTradeHistoryHooks();
  if (h.serverDate) return std::to_string(h.serverDate());
  NoteMissingNeighbour("quote server clock (QuoteCenter::GetServerDate)");
  return LocalDateBefore(0);
}

std::wstring Headers() {
  const TradeHistoryHooks& h = GetTradeHistoryHooks();
  const TradeSideHooks& side = GetTradeSideHooks();
  const TradeMachineHooks& machine = GetTradeMachineHooks();
  std::wstring out = L"content-type: application/json\r\nplatForm: pc\r\n";
  out += L"deviceId: " + GbkToWString((h.headerDeviceId ? h.headerDeviceId() : std::string()).c_str()) + L"\r\n";
  out += L"channelId: 1\r\n";
  out += L"device: " + GbkToWString((machine.installId ? machine.installId() : std::string()).c_str()) + L"\r\n";
  out += L"appVersion: " + (side.tradeVersion ? side.tradeVersion(true) : std::wstring()) + L"\r\n";
  out += L"products: vz\r\n";
  return out;
}

}  // namespace

TradeHistoryInfoInterface* TradeHistoryInfoInterface::GetInstance() {
  if (!g_history) g_history = new TradeHistoryInfoInterface();
  return g_history;
}

void TradeHistoryInfoInterface::ReleaseInstance() {
  delete g_history;
  g_history = nullptr;
}

TradeHistoryInfoInterface::TradeHistoryInfoInterface() { InitAllParser(); }

TradeHistoryInfoInterface::~TradeHistoryInfoInterface() {
  for (ReqHttpToJson* r : busy_) delete r;
  for (ReqHttpToJson* r : idle_) delete r;
  counter_ = 0;
}

void TradeHistoryInfoInterface::InitAllParser() {
  using Self = TradeHistoryInfoInterface;
  AddParser(parsers_, 1000, Parser(this, &Self::ParseHistoryEntrust));
  AddParser(parsers_, 1001, Parser(this, &Self::ParseHistoryDeal));
  AddParser(parsers_, 1002, Parser(this, &Self::ParseListSomeDaysTradeInfo));
  AddParser(parsers_, 1003, Parser(this, &Self::ParseListTradeInfoByTradingDay));
  AddParser(parsers_, 1004, Parser(this, &Self::ParseListTradeInfoMergeDate));
}

bool TradeHistoryInfoInterface::AddParser(std::map<int, Parser>& parsers, int funcNo, Parser parser) {
  if (parsers.count(funcNo) != 0) return false;
  parsers[funcNo].add(parser);
  return true;
}

ReqHttpToJson* TradeHistoryInfoInterface::GetHttpObj() {
  ReqHttpToJson* object = nullptr;
  for (auto it = idle_.begin(); it != idle_.end(); ++it) {
    if ((*it)->IsRunning()) continue;
    object = *it;
    idle_.erase(it);
    break;
  }
  if (!object) {
    object = new ReqHttpToJson;
    object->OnWorkEnd += vex::delegate<void(int)>(this, &TradeHistoryInfoInterface::OnHttpWorkEnd);
  }
  busy_.push_back(object);
  return object;
}

void TradeHistoryInfoInterface::ReleaseHttpObj(ReqHttpToJson* object) {
  if (!object) return;
  auto it = std::find(busy_.begin(), busy_.end(), object);
  if (it != busy_.end()) busy_.erase(it);
  idle_.push_back(object);
}

std::string TradeHistoryInfoInterface::Instrument(const std::string& quoteCode) const {
  const TradeHistoryHooks& h = GetTradeHistoryHooks();
  if (!h.tradeInstrumentFromQuote) {
    NoteMissingNeighbour("futures trading protocol (GetTradeInstrumentFromQuoteInstrument)");
    return quoteCode;
  }
  return h.tradeInstrumentFromQuote(quoteCode);
}

int TradeHistoryInfoInterface::Send(int funcNo, const std::vector<std::pair<const char*, std::string>>& body) {
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartObject();
  for (const auto& [key, value] : body) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
  }
  w.EndObject();
  const std::string sealed =
      AESEncrypt::EncryptJsonData(std::string(sb.GetString(), sb.GetSize()), GetTradeHistorySettings().bodyKey);
  ReqHttpToJson* object = GetHttpObj();
  if (!object) return 0;
  const int id = ++counter_;
  pendingFunctions_.emplace(id, funcNo);
  pendingObjects_.emplace(id, object);
  const std::wstring url = std::wstring(GetTradeServerAddr(kHistoryServerType).GetString()) + EndpointOf(funcNo)->path;
  const std::wstring headers = Headers();
  object->Start(id, url.c_str(), headers.c_str(), sealed.data(), static_cast<unsigned>(sealed.size()));
  return id;
}

namespace {

struct Common {
  std::string investorId, token, deviceId, sessionId, brokerId;
};

// Without a trade module there is no logged-on account: it is not made here.
bool CommonValues(Common& c) {
  TradeModule* module = TradeModule::Existing();
  TradeUserInfo* u = module ? module->User(nullptr) : nullptr;
  if (!u) return false;
  const TradeSideHooks& side = GetTradeSideHooks();
  c.investorId = WideToGbk(u->accountId);
  c.token = side.token ? side.token() : std::string();
  c.deviceId = side.deviceId ? side.deviceId() : std::string();
  c.sessionId = side.tradeSessionId ? side.tradeSessionId() : std::string();
  c.brokerId = side.brokerId ? side.brokerId(u->accountId) : u->brokerId;
  return true;
}

}  // namespace

int TradeHistoryInfoInterface::HistoryEntrust(const std::string& startDate, const std::string& endDate, int pageNo,
                                              int pageSize) {
  Common c;
  if (!CommonValues(c)) return 0;
  return Send(1000, {{"token", c.token}, {"deviceId", c.deviceId}, {"sessionId", c.sessionId},
                     {"brokerId", c.brokerId}, {"startDate", startDate}, {"endDate", endDate},
                     {"investorId", c.investorId}, {"pageNo", std::to_string(pageNo)},
                     {"pageSize", std::to_string(pageSize)}});
}

int TradeHistoryInfoInterface::HistoryDeal(const std::string& startDate, const std::string& endDate, int pageNo,
                                           int pageSize) {
  Common c;
  if (!CommonValues(c)) return 0;
  return Send(1001, {{"token", c.token}, {"deviceId", c.deviceId}, {"sessionId", c.sessionId},
                     {"brokerId", c.brokerId}, {"startDate", startDate}, {"endDate", endDate},
                     {"investorId", c.investorId}, {"pageNo", std::to_string(pageNo)},
                     {"pageSize", std::to_string(pageSize)}});
}

int TradeHistoryInfoInterface::ListSomeDaysTradeInfo(const std::string& startDate, const std::string& endDate,
                                                     const std::string& instrument, const std::string& queryDayNum) {
  Common c;
  if (!CommonValues(c)) return 0;
  return Send(1002, {{"investorId", c.investorId}, {"startDate", startDate}, {"endDate", endDate},
                     {"sessionId", c.sessionId}, {"brokerId", c.brokerId}, {"deviceId", c.deviceId},
                     {"token", c.token}, {"instrumentId", Instrument(instrument)}, {"queryDayNum", queryDayNum}});
}

int TradeHistoryInfoInterface::ListSomeDaysTradeInfo(const std::string& instrument) {
  return ListSomeDaysTradeInfo(LocalDateBefore(14), ServerDate(), instrument, "5");
}

int TradeHistoryInfoInterface::ListTradeInfoByTradingDay(const std::string& startDate, const std::string& endDate,
                                                         const std::string& instrument) {
  Common c;
  if (!CommonValues(c)) return 0;
  return Send(1003, {{"investorId", c.investorId}, {"startDate", startDate}, {"endDate", endDate},
                     {"sessionId", c.sessionId}, {"brokerId", c.brokerId}, {"deviceId", c.deviceId},
                     {"token", c.token}, {"instrumentId", Instrument(instrument)}});
}

int TradeHistoryInfoInterface::ListTradeInfoByTradingDay(const std::string& tradingDay, const std::string& instrument) {
  return ListTradeInfoByTradingDay(tradingDay, tradingDay, instrument);
}

int TradeHistoryInfoInterface::ListTradeInfoMergeDate(const std::string& startDate, const std::string& endDate,
                                                      const std::string& instrument) {
  Common c;
  if (!CommonValues(c)) return 0;
  return Send(1004, {{"investorId", c.investorId}, {"startDate", startDate}, {"endDate", endDate},
                     {"sessionId", c.sessionId}, {"brokerId", c.brokerId}, {"deviceId", c.deviceId},
                     {"token", c.token}, {"instrumentId", Instrument(instrument)}});
}

int TradeHistoryInfoInterface::ListTradeInfoMergeDate(const std::string& instrument) {
  return ListTradeInfoMergeDate(LocalDateBefore(180), ServerDate(), instrument);
}

void TradeHistoryInfoInterface::OnHttpWorkEnd(int requestId) {
  auto fn = pendingFunctions_.find(requestId);
  if (fn == pendingFunctions_.end()) return;
  const int funcNo = fn->second;
  auto parser = parsers_.find(funcNo);
  if (parser == parsers_.end()) return;
  auto obj = pendingObjects_.find(requestId);
  if (obj == pendingObjects_.end() || obj->second == nullptr) return;
  ReqHttpToJson* object = obj->second;
  RspInfo info;
  info.requestId = requestId;
  const auto finish = [&] {
    ReleaseHttpObj(object);
    pendingFunctions_.erase(requestId);
    pendingObjects_.erase(requestId);
  };
  if (!object->GetErrorMessage().IsEmpty()) {
    info.resultCode = -1;
    info.message = object->GetErrorMessage();
    finish();
    if (auto s = subscribers_.find(funcNo); s != subscribers_.end()) s->second.invoke(info);
    return;
  }
  std::unique_ptr<rapidjson::Document> doc(object->ExtractResult());
  int status = -1;
  CString msg;
  if (doc && doc->IsObject()) {
    JsonGetCString(msg, *doc, "msg");
    JsonGetInt(status, *doc, "status");
  }
  info.resultCode = status;
  info.message = msg;
  if (doc && status == EndpointOf(funcNo)->success) parser->second.invoke(*doc, info);
  if (auto s = subscribers_.find(funcNo); s != subscribers_.end()) s->second.invoke(info);
  finish();
}

void TradeHistoryInfoInterface::RegistDataReceiveCallback(int funcNo, Callback callback, bool unregister) {
  if (unregister) {
    auto it = subscribers_.find(funcNo);
    if (it != subscribers_.end()) it->second.remove(callback);
    return;
  }
  subscribers_[funcNo].add(callback);
}

void TradeHistoryInfoInterface::ResetData() {
  daily_.clear();
  byDay_.clear();
  merged_.clear();
}

const std::vector<DailyTradeHistoryInfo>& TradeHistoryInfoInterface::GetDailyTradeHistoryInfoList(
    const MarketCode& code) const {
  static const std::vector<DailyTradeHistoryInfo> empty;
  auto it = daily_.find(code);
  return it == daily_.end() ? empty : it->second;
}

const DailyTradeHistoryInfo& TradeHistoryInfoInterface::GetTradeHistoryDealListByTradeDay(const MarketCode& code,
                                                                                         int day) const {
  static const DailyTradeHistoryInfo empty;
  auto it = byDay_.find(code);
  if (it == byDay_.end()) return empty;
  auto d = it->second.find(day);
  return d == it->second.end() ? empty : d->second;
}

const std::vector<TradeInfoMergeDateInfo>& TradeHistoryInfoInterface::GetTradeHistoryDealInfoList(
    const MarketCode& code) const {
  static const std::vector<TradeInfoMergeDateInfo> empty;
  auto it = merged_.find(code);
  return it == merged_.end() ? empty : it->second;
}

}  // namespace DERURIR
