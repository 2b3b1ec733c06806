#include "Marketcore/refdata/OverseasConfig.h"

#include <cstdlib>

#include "Marketcore/JsonReaders.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "Marketcore/refdata/RelateStockDataMgr.h"
#include "refdata/ConfigJsonFile.h"

namespace {

constexpr wchar_t kOverseasFile[] = L"overseasMarketConfig.json";
constexpr wchar_t kWaipanFile[] = L"waipanCodeConfig.json";

OverseasMarketConfigMgr* g_overseas = nullptr;

// The "data" object of an accepted answer member (status 1, "expire" 1), or null.
const rapidjson::Value* AcceptedData(const rapidjson::Value& member) {
  if (refdata::IntOr(member, "status", -1) != 1) return nullptr;
  if (!member.IsObject()) return nullptr;
  const auto it = member.FindMember("data");
  if (it == member.MemberEnd() || !it->value.IsObject()) return nullptr;
  if (refdata::IntOr(it->value, "expire", 0) != 1) return nullptr;
  return &it->value;
}

const rapidjson::Value* Member(const rapidjson::Value& obj, const char* name) {
  if (!obj.IsObject()) return nullptr;
  const auto it = obj.FindMember(name);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

uint8_t DigitsByte(const rapidjson::Value& obj, const char* name) {
  std::string s;
  JsonGetString(s, obj, name);
  return static_cast<uint8_t>(std::atoi(s.c_str()));
}

}  // namespace

// ---- OverseasMarketConfigMgr ----

OverseasMarketConfigMgr* OverseasMarketConfigMgr::GetInstance() {
  if (!g_overseas) g_overseas = new OverseasMarketConfigMgr();
  return g_overseas;
}

void OverseasMarketConfigMgr::ReleaseInstance() {
  delete g_overseas;
  g_overseas = nullptr;
}

OverseasMarketConfigMgr::OverseasMarketConfigMgr() { LoadCodeConfig(); }

bool OverseasMarketConfigMgr::LoadCodeConfig() {
  rapidjson::Document doc;
  if (!refdata::LoadJsonFile(refdata::ConfigDataPath(kOverseasFile), doc)) return false;
  return Apply(doc);
}

bool OverseasMarketConfigMgr::Apply(const rapidjson::Value& data) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string md5 = refdata::GbkOf(data, "md5");
  if (!md5.empty()) md5_ = md5;
  const rapidjson::Value* entity = Member(data, "entity");
  if (!entity || !entity->IsArray()) return false;
  items_.clear();
  for (const auto& e : entity->GetArray()) {
    const std::string markets = refdata::GbkOf(e, "market");
    if (markets.empty()) continue;
    OverseasMarketConfigItem item;
    item.content = refdata::GbkOf(e, "content");
    item.link = refdata::GbkOf(e, "link");
    item.logEvent = refdata::GbkOf(e, "logEvent");
    size_t start = 0;
    while (true) {
      const size_t comma = markets.find(',', start);
      item.market = std::atoi(markets.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str());
      items_.push_back(item);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return true;
}

void OverseasMarketConfigMgr::ParseData(const rapidjson::Value& member) {
  const rapidjson::Value* data = AcceptedData(member);
  if (!data) return;
  const std::string text = JsonToString(*data);
  Apply(*data);
  refdata::SaveTextFile(refdata::ConfigDataPath(kOverseasFile), text);
}

std::string OverseasMarketConfigMgr::GetCodeConfigMd5() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return md5_;
}

bool OverseasMarketConfigMgr::IsDelayMarket(int market) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& i : items_)
    if (i.market == market) return true;
  return false;
}

std::string OverseasMarketConfigMgr::GetDelayContent(int market) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& i : items_)
    if (i.market == market) return i.content;
  return std::string();
}

std::string OverseasMarketConfigMgr::GetDelayLink(int market) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& i : items_)
    if (i.market == market) return i.link;
  return std::string();
}

// ---- WaipanMarketConfigMgr ----

WaipanMarketConfigMgr* WaipanMarketConfigMgr::GetInstance() {
  static WaipanMarketConfigMgr* instance = new WaipanMarketConfigMgr();  // lives until the process ends
  return instance;
}

WaipanMarketConfigMgr::WaipanMarketConfigMgr() { LoadCodeConfig(); }

void WaipanMarketConfigMgr::ResetForTest() {
  std::lock_guard<std::mutex> lock(mutex_);
  md5_ = "waipanCodeMd5";
  items_.clear();
}

bool WaipanMarketConfigMgr::LoadCodeConfig() {
  rapidjson::Document doc;
  if (!refdata::LoadJsonFile(refdata::ConfigDataPath(kWaipanFile), doc)) return false;
  return Apply(doc);
}

bool WaipanMarketConfigMgr::Apply(const rapidjson::Value& data) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string md5 = refdata::GbkOf(data, "md5");
  if (!md5.empty()) md5_ = md5;
  const rapidjson::Value* entity = Member(data, "entity");
  if (!entity || !entity->IsObject()) return false;
  const rapidjson::Value* list = Member(*entity, "waipanCode");
  if (!list || !list->IsArray()) return false;
  items_.clear();
  for (const auto& e : list->GetArray()) {
    WaipanCodeConfigItem item;
    item.code = refdata::GbkOf(e, "code");
    item.exchangeId = refdata::GbkOf(e, "exchangeId");
    item.exchangeName = refdata::GbkOf(e, "exchangeName");
    item.exchangeSort = refdata::IntOr(e, "exchangeSort", 0);
    item.hasF10 = refdata::IntOr(e, "hasF10", 0) != 0;
    item.market = DigitsByte(e, "market");
    item.name = refdata::GbkOf(e, "name");
    item.type = DigitsByte(e, "type");
    item.variety = refdata::GbkOf(e, "variety");
    item.varietyName = refdata::GbkOf(e, "varietyName");
    items_[item.market].push_back(std::move(item));
  }
  return true;
}

void WaipanMarketConfigMgr::ParseData(const rapidjson::Value& member) {
  const rapidjson::Value* data = AcceptedData(member);
  if (!data) return;
  const std::string text = JsonToString(*data);
  Apply(*data);
  refdata::SaveTextFile(refdata::ConfigDataPath(kWaipanFile), text);
}

std::string WaipanMarketConfigMgr::GetWaipanConfigMd5() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return md5_;
}

std::string WaipanMarketConfigMgr::GetProductCode(uint8_t market, int type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = items_.find(market);
  if (it != items_.end())
    for (const auto& i : it->second)
      if (i.type == type) return i.variety;
  return std::string();
}

bool WaipanMarketConfigMgr::IsWaipanMarketSupport(uint8_t market) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.count(market) != 0;
}

bool WaipanMarketConfigMgr::IsWaipanCodeF10Support(const MarketCode& code) const {
  std::vector<WaipanCodeConfigItem> list;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = items_.find(static_cast<uint8_t>(code.market & 0xFF));
    if (it == items_.end()) return false;
    list = it->second;
  }
  const auto& get = GetRefDataHooks().getStock;
  if (!get) {
    NoteMissingRefData("instrument dictionary (QuoteCenter::GetStock)");
    return false;
  }
  for (const auto& i : list) {
    const std::optional<RefStock> stock = get(code);
    if (!stock) return false;
    if (static_cast<int16_t>(i.type) == stock->type) return i.hasF10;
  }
  return false;
}

void InstallRefDataConfigHooks() {
  MarketcoreHooks& h = GetMarketcoreHooks();
  h.relatedStockMd5 = [] { return RelateStockDataMgr::GetInstance()->GetRelatedStockMd5(); };
  h.overseasMarketMd5 = [] { return OverseasMarketConfigMgr::GetInstance()->GetCodeConfigMd5(); };
  h.waipanCodeMd5 = [] { return WaipanMarketConfigMgr::GetInstance()->GetWaipanConfigMd5(); };
  h.parseRelatedStocks = [](const rapidjson::Value& v) { RelateStockDataMgr::GetInstance()->ParseRelatedStocks(v); };
  h.parseOverseasMarket = [](const rapidjson::Value& v) { OverseasMarketConfigMgr::GetInstance()->ParseData(v); };
  h.parseWaipanCode = [](const rapidjson::Value& v) { WaipanMarketConfigMgr::GetInstance()->ParseData(v); };
}
