#include "Marketcore/refdata/RelateStockDataMgr.h"

#include "Marketcore/JsonReaders.h"
#include "Marketcore/ServiceHooks.h"
#include "refdata/ConfigJsonFile.h"

namespace {

constexpr wchar_t kFile[] = L"glgp.json";
RelateStockDataMgr* g_instance = nullptr;

const std::vector<MarketCode>& EmptyList() {
  static const std::vector<MarketCode> k;
  return k;
}

void Log(const std::wstring& text) { WriteServiceLog(L"relatedStocks", text, 20000); }

}  // namespace

RelateStockDataMgr* RelateStockDataMgr::GetInstance() {
  if (!g_instance) g_instance = new RelateStockDataMgr();
  return g_instance;
}

void RelateStockDataMgr::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

RelateStockDataMgr::RelateStockDataMgr() { LoadRelatedStockConfig(); }

void RelateStockDataMgr::AddEntity(const rapidjson::Value& entity,
                                   std::map<MarketType, std::vector<MarketCode>>& table) const {
  for (const auto& e : entity.GetArray()) {
    if (!e.IsObject()) continue;
    const MarketType key(refdata::IntOr(e, "derurirMarket", 0) & 0xFF, refdata::IntOr(e, "derurirType", 0) & 0xFF);
    std::vector<MarketCode> kept;
    const auto stocks = e.FindMember("stockCodes");
    if (stocks != e.MemberEnd() && stocks->value.IsArray()) {
      for (const auto& s : stocks->value.GetArray()) {
        std::string code;
        if (!JsonGetString(code, s, "code")) continue;  // a stock without its code text is skipped
        const MarketCode mc(static_cast<uint16_t>(refdata::IntOr(s, "market", 0) & 0xFF), code);
        const std::optional<RefStock> stock = RefStockOf(mc);
        if (stock && stock->status == 1) kept.push_back(mc);
      }
    }
    table.emplace(key, std::move(kept));
  }
}

bool RelateStockDataMgr::LoadRelatedStockConfig() {
  rapidjson::Document doc;
  if (!refdata::LoadJsonFile(refdata::ConfigDataPath(kFile), doc) || !doc.IsObject()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string md5 = refdata::GbkOf(doc, "md5");
  if (!md5.empty()) md5_ = md5;
  const auto entity = doc.FindMember("entity");
  if (entity == doc.MemberEnd() || !entity->value.IsArray()) return false;
  if (refdata::IntOr(doc, "expire", 0) == 0) return false;
  AddEntity(entity->value, table_);
  return true;
}

void RelateStockDataMgr::ParseRelatedStocks(const rapidjson::Value& member) {
  std::wstring msg;
  JsonGetWString(msg, member, "msg");
  if (refdata::IntOr(member, "status", -1) != 1) {
    Log(msg);
    return;
  }
  const auto data = member.FindMember("data");
  if (data == member.MemberEnd() || !data->value.IsObject()) return;
  if (refdata::IntOr(data->value, "expire", 0) != 1) {
    Log(L"not need update");
    return;
  }
  const std::string text = JsonToString(data->value);
  const std::string md5 = refdata::GbkOf(data->value, "md5");
  const auto entity = data->value.FindMember("entity");
  std::map<MarketType, std::vector<MarketCode>> fresh;
  const bool replace = entity != data->value.MemberEnd() && entity->value.IsArray();
  if (replace) AddEntity(entity->value, fresh);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!md5.empty()) md5_ = md5;
    if (replace) table_ = std::move(fresh);
  }
  refdata::SaveTextFile(refdata::ConfigDataPath(kFile), text);
}

std::string RelateStockDataMgr::GetRelatedStockMd5() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return md5_;
}

const std::vector<MarketCode>& RelateStockDataMgr::GetRelatedStocks(const MarketCode& code) const {
  if (code.code.empty()) return EmptyList();
  const std::optional<RefStock> stock = RefStockOf(code);
  if (!stock) return EmptyList();
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = table_.find(MarketType(stock->code.market, stock->type));
  return it == table_.end() ? EmptyList() : it->second;
}

std::vector<RefStock> RelateStockDataMgr::GetRelatedStocksStockInfoList(const MarketCode& code) const {
  std::vector<RefStock> out;
  for (const MarketCode& c : GetRelatedStocks(code))
    if (std::optional<RefStock> s = RefStockOf(c)) out.push_back(std::move(*s));
  return out;
}

std::map<MarketType, std::vector<MarketCode>> RelateStockDataMgr::GetRelatedStocks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return table_;
}
