#include "Marketcore/refdata/OptionContractDetails.h"

#include "Marketcore/JsonReaders.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TradeLog.h"
#include "Marketcore/refdata/RefDataHooks.h"

namespace {

constexpr int kOptionDetailsService = 51;
constexpr int kCodeOk = 10000;
OptionContractDetails* g_instance = nullptr;
int g_requestId = 1000;

const ContractInfo& EmptyContract() {
  static const ContractInfo k;
  return k;
}
const OptionVarietyInfo& EmptyVariety() {
  static const OptionVarietyInfo k;
  return k;
}

std::wstring Text(const rapidjson::Value& obj, const char* name) {
  std::wstring s;
  JsonGetWString(s, obj, name);
  return s;
}

std::wstring Headers() {
  if (const auto& h = GetMarketcoreHooks().getHttpCommonHeader) return h();
  NoteMissingRefData("common HTTP headers (DERURIR::GetHttpCommmonHeader)");
  return std::wstring();
}

void Post(long target, unsigned message) {
  if (const auto& post = GetRefDataHooks().postMsgToWndOrContainer)
    post(target, message);
  else
    NoteMissingRefData("window messages (TradeCom::PostMsgToWndOrContainer)");
}

}  // namespace

OptionDetailsSettings& GetOptionDetailsSettings() {
  static OptionDetailsSettings s;
  return s;
}

OptionContractDetails* OptionContractDetails::GetInstance() {
  if (!g_instance) g_instance = new OptionContractDetails();
  return g_instance;
}

void OptionContractDetails::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

OptionContractDetails::~OptionContractDetails() = default;

CString OptionContractDetails::GetServerAddr() const {
  std::wstring base;
  if (const auto& addr = GetMarketcoreHooks().getTradeServerAddr) base = addr(kOptionDetailsService);
  if (base.empty()) base = GetOptionDetailsSettings().defaultAddress;
  if (base.empty() || base.back() != L'/') base += L'/';
  return CString(base.c_str());
}

int OptionContractDetails::GetOptionContractInfo(long target, const MarketCode& code) {
  contractReq_.reset();  // stops a running transfer; its answer never arrives
  contractReq_ = std::make_unique<ReqHttpToJson>();
  contractReq_->OnWorkEnd += vex::delegate<void(int)>(this, &OptionContractDetails::OnHttpWorkEndContractInfo);
  const std::wstring query = L"contract=" + std::wstring(code.code.begin(), code.code.end()) +
                             L"&futureMarketId=" + std::to_wstring(code.market);
  const int id = g_requestId++;
  pending_[id] = Pending{target, code};
  const std::wstring url = std::wstring(GetServerAddr().GetString()) + L"getOptionContractInfo?" + query;
  contractReq_->StartGet(url.c_str(), Headers().c_str(), id);
  return id;
}

int OptionContractDetails::GetOptionContractInfo(long target, const std::string& code, int market) {
  return GetOptionContractInfo(target, MarketCode(static_cast<uint16_t>(market), code));
}

void OptionContractDetails::OnHttpWorkEndContractInfo(int id) {
  const auto pending = pending_.find(id);
  if (pending == pending_.end() || !contractReq_) return;
  if (!contractReq_->GetErrorMessage().IsEmpty()) {
    contractReq_.reset();
    return;
  }
  std::unique_ptr<rapidjson::Document> doc(contractReq_->ExtractResult());
  std::wstring msg;
  int code = -1;
  JsonGetWString(msg, *doc, "msg");
  JsonGetInt(code, *doc, "code");
  if (code != kCodeOk) CTradeLog::GetInstance()->TradeLog((L"OptionContractDetails::OnHttpWorkEndContractInfo: " + msg).c_str());
  if (code == kCodeOk && doc->IsObject()) {
    const auto data = doc->FindMember("data");
    if (data != doc->MemberEnd() && data->value.IsObject()) {
      const rapidjson::Value& d = data->value;
      contracts_[pending->second.code] = ContractInfo{Text(d, "contractMonth"), Text(d, "endDate"),
                                                      Text(d, "exercisePrice"), Text(d, "lastTradeDate"),
                                                      Text(d, "optionType"), Text(d, "remainingPeriod")};
      Post(pending->second.target, WM_OPTION_CONTRACT_INFO_READY);
      pending_.erase(pending);
    }
  }
  contractReq_.reset();
}

int OptionContractDetails::GetOptionVarietyInfo(long target) {
  varietyReq_.reset();
  varietyReq_ = std::make_unique<ReqHttpToJson>();
  varietyReq_->OnWorkEnd += vex::delegate<void(int)>(this, &OptionContractDetails::OnHttpWorkEndVarietyInfo);
  varietyTarget_ = target;
  const std::wstring url = std::wstring(GetServerAddr().GetString()) + L"getOptionVarietyInfo";
  varietyReq_->StartGet(url.c_str(), Headers().c_str(), 1);
  return 0;
}

void OptionContractDetails::OnHttpWorkEndVarietyInfo(int /*id*/) {
  if (!varietyReq_) return;
  if (!varietyReq_->GetErrorMessage().IsEmpty()) {
    varietyReq_.reset();
    return;
  }
  std::unique_ptr<rapidjson::Document> doc(varietyReq_->ExtractResult());
  std::wstring msg;
  int code = -1;
  JsonGetWString(msg, *doc, "msg");
  JsonGetInt(code, *doc, "code");
  if (code != kCodeOk) CTradeLog::GetInstance()->TradeLog((L"OptionContractDetails: " + msg).c_str());
  if (code == kCodeOk && doc->IsObject()) {
    const auto data = doc->FindMember("data");
    if (data != doc->MemberEnd() && data->value.IsArray()) {
      for (const auto& e : data->value.GetArray()) {
        OptionVarietyInfo v{Text(e, "marketId"), Text(e, "minChangePrice"), Text(e, "securityCode"),
                            Text(e, "tradeCode"), Text(e, "tradeUnit")};
        varieties_[v.securityCode] = v;
      }
      Post(varietyTarget_, WM_OPTION_VARIETY_INFO_READY);
    }
  }
  varietyReq_.reset();
}

const ContractInfo& OptionContractDetails::GetContractInfo(const MarketCode& code) const {
  const auto it = contracts_.find(code);
  return it == contracts_.end() ? EmptyContract() : it->second;
}

const OptionVarietyInfo& OptionContractDetails::GetOptionVarietyInfo(const CString& varietyCode) const {
  const auto it = varieties_.find(varietyCode.GetString());
  return it == varieties_.end() ? EmptyVariety() : it->second;
}

const OptionVarietyInfo& OptionContractDetails::GetContractVarietyInfo(const MarketCode& code) const {
  const auto& search = GetRefDataHooks().optionContractVariety;
  if (!search) {
    NoteMissingRefData("option contracts (CDerurirContract::SearchOptionContractByCode)");
    return EmptyVariety();
  }
  const std::wstring variety = search(std::wstring(code.code.begin(), code.code.end()));
  return variety.empty() ? EmptyVariety() : GetOptionVarietyInfo(CString(variety.c_str()));
}
