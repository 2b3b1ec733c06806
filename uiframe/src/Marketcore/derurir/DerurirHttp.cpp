// The trade-center road of the protocol engine: pooled HTTPS objects, the common header, the answer
// handling, and the bank transfer history it serves.
#include <algorithm>

#include "DerurirTables.h"
#include "Marketcore/Digests.h"
#include "Marketcore/ReqHttpToJson.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeServerManager.h"
#include "Marketcore/derurir/DerurirInterface.h"

namespace DERURIR {

namespace {
constexpr int kTradeCenterServer = 48;
constexpr unsigned kBankTransferResult = 1316;  // WM_BANK_TRANSFER_RESULT
}  // namespace

DerurirSettings& GetDerurirSettings() {
  static DerurirSettings settings;
  return settings;
}

ReqHttpToJson* DerurirInterface::GetHttpObj() {
  ReqHttpToJson* object = nullptr;
  auto it = std::find_if(idleHttp_.begin(), idleHttp_.end(), [](ReqHttpToJson* o) { return !o->IsRunning(); });
  if (it != idleHttp_.end()) {
    object = *it;
    idleHttp_.erase(it);
  } else {
    httpObjects_.push_back(std::make_unique<ReqHttpToJson>());
    object = httpObjects_.back().get();
    object->OnWorkEnd.add(vex::delegate<void(int)>(this, &DerurirInterface::OnHttpWorkEnd));
  }
  busyHttp_.push_back(object);
  return object;
}

void DerurirInterface::ReleaseHttpObj(ReqHttpToJson* object) {
  if (object == nullptr) return;
  auto it = std::find(busyHttp_.begin(), busyHttp_.end(), object);
  if (it != busyHttp_.end()) busyHttp_.erase(it);
  idleHttp_.push_back(object);
}

std::wstring DerurirInterface::GetCommonHeader() {
  if (commonHeader_.empty()) {
    auto& h = GetDerurirHooks();
    if (!h.deviceId) NoteMissingDerurirNeighbour("CTradeCoperation::GetDeviceID");
    const std::wstring device = h.deviceId ? h.deviceId() : std::wstring();
    const std::wstring version = h.tradeVersion ? h.tradeVersion(true) : std::wstring();
    commonHeader_ = L"content-type: application/json\r\nchannelId: 1\r\nplatForm: pc\r\ndeviceId: " + device +
                    L"\r\nappVersion: " + version + L"\r\nproducts: vz\r\n";
  }
  return commonHeader_;
}

std::wstring DerurirInterface::GetServerAddr() {
  if (const auto* s = CTradeServerManager::GetInstance()->GetCurrentHttpServer(kTradeCenterServer))
    return std::wstring(static_cast<const wchar_t*>(s->root)) + static_cast<const wchar_t*>(s->locate);
  return GetDerurirSettings().tradeCenterBase;
}

int DerurirInterface::Request_FutureBankTransferList(uintptr_t window, std::string startDate, std::string endDate) {
  m_bankTransferList.clear();
  DerurirUser user;
  CurrentUser(user);
  const std::string account = WStringToGbk(user.account);
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("token");
  w.String(GetToken().c_str());
  w.Key("deviceId");
  w.String(GetDeviceID().c_str());
  w.Key("brokerId");
  w.String(GetBrokerID(user.account).c_str());
  w.Key("sessionId");
  w.String(GetTradeSessionID().c_str());
  w.Key("startDate");
  w.String(startDate.c_str());
  w.Key("endDate");
  w.String(endDate.c_str());
  w.Key("account");
  w.String(account.c_str());
  w.EndObject();
  const std::string body = AESEncrypt::EncryptJsonData(sb.GetString(), GetDerurirSettings().bodyKey);
  ReqHttpToJson* object = GetHttpObj();
  if (object == nullptr) return 0;
  const int taskId = GenReqUniqueID();
  pendingHttp_[taskId] = PendingHttp{object, 30028, window};
  const std::wstring url = GetServerAddr() + L"/tradeCenter/bankTransferWeb/bankTransfer/selectTransfer";
  const std::wstring header = GetCommonHeader();
  object->Start(taskId, url.c_str(), header.c_str(), body.data(), static_cast<unsigned>(body.size()));
  return taskId;
}

void DerurirInterface::OnHttpWorkEnd(int taskId) {
  auto pending = pendingHttp_.find(taskId);
  if (pending == pendingHttp_.end() || pending->second.object == nullptr) return;
  const PendingHttp p = pending->second;
  std::unique_ptr<rapidjson::Document> doc;
  auto parser = parserTable_.find(p.funcNo);
  if (parser != parserTable_.end() && p.object->GetErrorMessage().IsEmpty()) {
    doc.reset(p.object->ExtractResult());
    const rapidjson::Value* result = nullptr;
    if (doc && doc->IsObject()) {
      auto r = doc->FindMember("result");
      if (r != doc->MemberEnd() && r->value.IsArray()) result = &r->value;
    }
    int64_t status = -1;
    if (result != nullptr) {
      auto s = doc->FindMember("status");
      if (s != doc->MemberEnd() && !ValueToInt(s->value, status)) status = -1;
    }
    if (result != nullptr && status == 1) {
      (this->*(parser->second))(*result, std::wstring());
      auto& h = GetDerurirHooks();
      if (h.postToTarget)
        h.postToTarget(p.target, kBankTransferResult, static_cast<uintptr_t>(p.funcNo), taskId);
      else
        NoteMissingDerurirNeighbour("TradeCom::PostMsgToWndOrContainer");
    }
  }
  ReleaseHttpObj(p.object);
  pendingHttp_.erase(taskId);
}

int DerurirInterface::ParseFutureBankTransferList(const rapidjson::Value& data, const std::wstring&) {
  using Rec = CThostFtdcTransferSerialField;
  static const FieldTable table("bank transfer", {
      DF_FIELD(Text, BankID, "BankId", false), DF_FIELD(Text, BrokerID, "BrokerId", false), DF_INT(PlateSerial),
      DF_TEXT(TradingDay), DF_TEXT(TradeDate), DF_TEXT(TradeTime), DF_DBL(TradeAmount), DF_TEXT(TradeCode),
      DF_INT(ErrorID), DF_TEXT(ErrorMsg)});
  if (!data.IsArray()) return 1;
  for (const auto& e : data.GetArray()) {
    Rec r{};
    if (table.Read(e, &r)) m_bankTransferList.push_back(r);
  }
  return 1;
}

}  // namespace DERURIR
