// Reading "derurir_app_peizhi.txt" into the variety tables.
#include <cstring>
#include <fstream>
#include <mutex>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/JsonReaders.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "refdata/VarietyState.h"
#include "win/path.h"

namespace DERURIR {

namespace varietystate {
State& Get() {
  static State s;
  return s;
}
}  // namespace varietystate

namespace {

constexpr wchar_t kLogger[] = L"VarietyData \uFF1A";
constexpr wchar_t kWaipanLogger[] = L"Waipan Related VarietyData \uFF1A";
constexpr int kLogLevel = 20000;
constexpr int kBroadcastVarietyConfigUpdated = 68;  // BC_VARIETY_CONFIG_UPDATED

QuoteVarietyData* g_instance = nullptr;
std::mutex g_instanceMutex;

void Log(const std::wstring& text) { WriteServiceLog(kLogger, text, kLogLevel); }

using Json = rapidjson::Value;

const Json* ArrayMember(const Json& obj, const char* name) {
  if (!obj.IsObject()) return nullptr;
  const auto it = obj.FindMember(name);
  return it != obj.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}
const Json* ObjectMember(const Json& obj, const char* name) {
  if (!obj.IsObject()) return nullptr;
  const auto it = obj.FindMember(name);
  return it != obj.MemberEnd() && it->value.IsObject() ? &it->value : nullptr;
}
// The "datas" array of an object-shaped section.
const Json* DatasOf(const Json& root, const char* section) {
  const Json* obj = ObjectMember(root, section);
  return obj ? ArrayMember(*obj, "datas") : nullptr;
}

int Int(const Json& obj, const char* name, int fallback) {
  int v = fallback;
  JsonGetInt(v, obj, name);
  return v;
}
std::string Gbk(const Json& obj, const char* name) {
  std::string v;
  JsonGetString(v, obj, name, true);
  return v;
}
std::string Raw(const Json& obj, const char* name) {
  std::string v;
  JsonGetString(v, obj, name, false);
  return v;
}

void ApplyMarket8Rule(DerurirTypes& d) {
  if (d.market != 8) return;
  d.market = 220;
  static const std::pair<const char*, int> kTypes[] = {{"IC", 1}, {"IF", 2}, {"IH", 3}, {"T", 4},
                                                       {"TF", 5}, {"TS", 6}, {"IM", 7}};
  for (const auto& [code, type] : kTypes)
    if (d.code == code) d.type = type;
}

std::vector<std::pair<int32_t, int32_t>> ParseTradeTimeRanges(const std::string& text) {
  std::vector<std::pair<int32_t, int32_t>> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string piece = text.substr(start, comma - start);
    start = comma + 1;
    if (piece.empty()) continue;
    const size_t dash = piece.find('-');
    if (dash == std::string::npos || piece.find('-', dash + 1) != std::string::npos) continue;
    out.emplace_back(std::atoi(piece.substr(0, dash).c_str()), std::atoi(piece.substr(dash + 1).c_str()));
  }
  return out;
}

void ReadDates(const Json& root, const char* section, std::set<int32_t>& out) {
  out.clear();
  std::string text;
  if (!JsonGetString(text, root, section)) return;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string piece = text.substr(start, comma - start);
    start = comma + 1;
    const char* ws = " \t\n\v\f\r";
    const size_t b = piece.find_first_not_of(ws);
    if (b == std::string::npos) continue;
    piece = piece.substr(b, piece.find_last_not_of(ws) - b + 1);
    out.insert(std::atoi(piece.c_str()));
  }
}

// "priceChangeRankDisplay" and "hotChartIndex": groups "品种" and "行业" (compared in code page 936).
void ReadIndexDisplay(const Json& root, const char* section, std::map<MarketCode, std::wstring>& varietyNames,
                      std::vector<MarketCode>& varietyList, std::map<MarketCode, std::wstring>& industryNames,
                      std::vector<MarketCode>& industryList) {
  varietyNames.clear();
  varietyList.clear();
  industryNames.clear();
  industryList.clear();
  const Json* groups = ArrayMember(root, section);
  if (!groups) return;
  static const std::string kVariety = Utf8ToGbk("\xE5\x93\x81\xE7\xA7\x8D");   // 品种
  static const std::string kIndustry = Utf8ToGbk("\xE8\xA1\x8C\xE4\xB8\x9A");  // 行业
  for (const Json& g : groups->GetArray()) {
    const std::string name = Gbk(g, "n");
    std::map<MarketCode, std::wstring>* names = nullptr;
    std::vector<MarketCode>* list = nullptr;
    if (name == kVariety) {
      names = &varietyNames;
      list = &varietyList;
    } else if (name == kIndustry) {
      names = &industryNames;
      list = &industryList;
    } else {
      continue;
    }
    const Json* codes = ArrayMember(g, "codes");
    if (!codes) continue;
    for (const Json& c : codes->GetArray()) {
      const MarketCode key(static_cast<uint16_t>(Int(c, "m", 0) & 0xFF), Gbk(c, "c"));
      std::wstring display;
      JsonGetWString(display, c, "n");
      (*names)[key] = display;
      list->push_back(key);
    }
  }
}

void ReadRelated(const Json& items, const char* listName, std::map<MarketType, std::vector<DerurirTypes>>& out) {
  for (const Json& item : items.GetArray()) {
    const Json* related = ArrayMember(item, listName);
    if (!related) continue;
    const MarketType key(Int(item, "market", -1) & 0xFF, Int(item, "type", -1));
    if (out.count(key)) continue;  // first wins
    std::vector<DerurirTypes> list;
    for (const Json& r : related->GetArray()) {
      DerurirTypes d;
      d.market = Int(r, "market", -1);
      d.type = Int(r, "type", -1);
      d.code = Gbk(r, "code");
      d.name = Gbk(r, "name");
      list.push_back(std::move(d));
    }
    out.emplace(key, std::move(list));
  }
}

void ReadVarietyLists(const Json& root, VarietyTables& t) {
  t.m_mapDerurirTypes.clear();
  if (const Json* datas = DatasOf(root, "derurirTypes")) {
    for (const Json& item : datas->GetArray()) {
      DerurirTypes d;
      d.market = Int(item, "market", -1);
      d.type = Int(item, "type", -1);
      d.name = Gbk(item, "name");
      d.code = Gbk(item, "code");
      ApplyMarket8Rule(d);
      if (d.market == -1 || d.type == -1 || d.name.empty() || d.code.empty()) {
        Log(L"data error");
        continue;
      }
      t.m_mapDerurirTypes[d.market].push_back(std::move(d));
    }
  }
  t.m_vecSortIndexVariety.clear();
  if (const Json* groups = ArrayMember(root, "sortIndex")) {
    for (const Json& g : groups->GetArray()) {
      const Json* codes = ArrayMember(g, "codes");
      if (!codes) continue;
      const std::string tag = Gbk(g, "tag");
      const std::string key = Gbk(g, "k");
      const int param = Int(g, "p", 0);
      std::vector<DerurirTypes> group;
      for (const Json& c : codes->GetArray()) {
        DerurirTypes d;
        d.market = Int(c, "m", -1);
        d.type = Int(c, "t", -1);
        d.code = Gbk(c, "c");
        d.name = tag;
        d.key = key;
        d.groupParam = param;
        ApplyMarket8Rule(d);
        group.push_back(std::move(d));
      }
      t.m_vecSortIndexVariety.push_back(std::move(group));
    }
  }
}

void ReadOtherSections(const Json& root, VarietyTables& t) {
  t.m_mapMarket8To220.clear();
  t.m_mapMarket220To8.clear();
  if (const Json* list = ArrayMember(root, "marketDisplayList")) {
    for (const Json& m : list->GetArray()) {
      const Json* codes = ArrayMember(m, "codes");
      if (!codes) continue;
      for (const Json& c : codes->GetArray()) {
        const std::string code = Gbk(c, "code");
        const std::string display = Gbk(c, "displayCode");
        t.m_mapMarket8To220.emplace(code, display);
        t.m_mapMarket220To8.emplace(display, code);
      }
    }
  }
  t.m_mapWaipanRelated.clear();
  if (const Json* datas = DatasOf(root, "waiPanRelated")) ReadRelated(*datas, "relatedWaipan", t.m_mapWaipanRelated);
  t.m_mapNeipanRelated.clear();
  if (const Json* items = ArrayMember(root, "neiPanRelated"))
    ReadRelated(*items, "relatedNeipan", t.m_mapNeipanRelated);
  // "zhishuRelated" has the same shape and no reader uses it.

  t.m_mapNightCode.clear();
  t.m_setNightMarket.clear();
  if (const Json* datas = DatasOf(root, "nightCodes")) {
    for (const Json& item : datas->GetArray()) {
      NightCodeInfo n;
      n.market = Int(item, "market", -1);
      n.type = Int(item, "type", -1);
      n.tradeType = Int(item, "tradeType", 0);
      n.name = Gbk(item, "name");
      n.code = Gbk(item, "code");
      n.tradeTime = Raw(item, "tradeTime");
      n.tradeTimeRanges = ParseTradeTimeRanges(n.tradeTime);
      if (n.tradeType == 1) t.m_setNightMarket.insert(n.market);
      t.m_mapNightCode.emplace(MarketType(n.market & 0xFF, n.type), std::move(n));
    }
  }

  t.m_mapIndex2Main.clear();
  t.m_mapMain2Index.clear();
  if (const Json* items = ArrayMember(root, "zhishuCodes")) {
    for (const Json& z : items->GetArray()) {
      const MarketCode index(static_cast<uint16_t>(Int(z, "m", -1)), Gbk(z, "t"));
      const MarketCode main(static_cast<uint16_t>(Int(z, "n", -1)), Gbk(z, "c"));
      t.m_mapIndex2Main.emplace(index, main);
      if (Int(z, "r", 0) != 0) t.m_mapMain2Index.emplace(main, index);
    }
  }

  ReadDates(root, "holidays", t.m_setHoliday);
  ReadDates(root, "noNightWorkDays", t.m_setNoNightWorkDay);

  t.m_mapFuture2Spot.clear();
  t.m_mapSpot2Future.clear();
  t.m_mapRelatedOption.clear();
  if (const Json* items = ArrayMember(root, "codesRelatedOption")) {
    for (const Json& o : items->GetArray()) {
      const MarketCode spot(static_cast<uint16_t>(Int(o, "market", -1)), Gbk(o, "code"));
      const MarketCode fut(static_cast<uint16_t>(Int(o, "futMarket", -1)), Gbk(o, "futCode"));
      t.m_mapFuture2Spot[fut] = spot;
      t.m_mapSpot2Future[spot] = fut;
      if (Int(o, "relatedOption", 0) == 1) t.m_mapRelatedOption[spot] = fut;
    }
  }

  ReadIndexDisplay(root, "priceChangeRankDisplay", t.m_mapRankVarietyName, t.m_vecRankVarietyIndex,
                   t.m_mapRankIndustryName, t.m_vecRankIndustryIndex);
  ReadIndexDisplay(root, "hotChartIndex", t.m_mapHotChartVarietyName, t.m_vecHotChartVarietyIndex,
                   t.m_mapHotChartIndustryName, t.m_vecHotChartIndustryIndex);

  t.m_setHideCodes.clear();
  if (const Json* datas = DatasOf(root, "hideCodes"))
    for (const Json& h : datas->GetArray())
      t.m_setHideCodes.emplace(static_cast<uint16_t>(Int(h, "market", 0)), Gbk(h, "code"));

  t.m_mapIndexOrDebtType.clear();
  if (const Json* datas = DatasOf(root, "indexOrDebtType"))
    for (const Json& d : datas->GetArray())
      t.m_mapIndexOrDebtType.emplace(MarketType(Int(d, "market", 0), Int(d, "type", 0)), Int(d, "variety", 0));

  t.m_setJump2RecentCodes.clear();
  if (const Json* datas = DatasOf(root, "codesJump2Recent"))
    for (const Json& j : datas->GetArray())
      t.m_setJump2RecentCodes.emplace(static_cast<uint16_t>(Int(j, "market", 0)), Gbk(j, "code"));
}

bool ParseDocument(const std::string& text, rapidjson::Document& doc) {
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) {
    Log(L"parse file failed, error code: " + std::to_wstring(static_cast<int>(doc.GetParseError())));
    return false;
  }
  return true;
}

}  // namespace

QuoteVarietyData* QuoteVarietyData::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new QuoteVarietyData();
  return g_instance;
}

void QuoteVarietyData::ReleaseInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

CString QuoteVarietyData::GetFilePath() {
  return CString(
      (ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\derurir_app_peizhi.txt").c_str());
}

std::string QuoteVarietyData::ReadPeizhiData() {
  {
    std::unique_lock lock(varietystate::Get().mutex);
    ++varietystate::Get().fileReads;
  }
  try {
    std::ifstream in(win::ToNativePath(GetFilePath().GetString()));
    if (!in) {
      Log(L"open file failed");
      return std::string();
    }
    std::string text, line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text += line;
    }
    const size_t brace = text.find('{');
    if (brace == std::string::npos) {
      Log(L"data error");
      return std::string();
    }
    return text.substr(brace);
  } catch (const std::exception& e) {
    const char* what = e.what();
    Log(what && *what ? std::wstring(what, what + std::strlen(what)) : L"Unknown exception");
    return std::string();
  }
}

bool QuoteVarietyData::ParseInto(const std::string& text, VarietyTables& tables, bool readAll) {
  const size_t brace = text.find('{');
  if (brace == std::string::npos) {
    Log(L"data error");
    return false;
  }
  rapidjson::Document doc;
  if (!ParseDocument(text.substr(brace), doc)) return false;
  ReadVarietyLists(doc, tables);
  if (readAll) ReadOtherSections(doc, tables);
  return true;
}

bool QuoteVarietyData::ReadDerurirTypesData(bool readAll) {
  const std::string text = ReadPeizhiData();
  if (text.empty()) return false;
  auto fresh = std::make_shared<VarietyTables>(Snapshot());
  if (!ParseInto(text, *fresh, readAll)) return false;
  varietystate::State& s = varietystate::Get();
  std::unique_lock lock(s.mutex);
  s.tables = std::move(fresh);
  s.missedMarkets.clear();
  return true;
}

bool QuoteVarietyData::UpdatePeizhiLiveData() {
  const std::string text = ReadPeizhiData();
  if (text.empty()) return false;
  rapidjson::Document doc;
  if (!ParseDocument(text, doc)) return false;
  auto fresh = std::make_shared<VarietyTables>(Snapshot());
  ReadIndexDisplay(doc, "priceChangeRankDisplay", fresh->m_mapRankVarietyName, fresh->m_vecRankVarietyIndex,
                   fresh->m_mapRankIndustryName, fresh->m_vecRankIndustryIndex);
  ReadIndexDisplay(doc, "hotChartIndex", fresh->m_mapHotChartVarietyName, fresh->m_vecHotChartVarietyIndex,
                   fresh->m_mapHotChartIndustryName, fresh->m_vecHotChartIndustryIndex);
  {
    varietystate::State& s = varietystate::Get();
    std::unique_lock lock(s.mutex);
    s.tables = std::move(fresh);
  }
  if (const auto& post = GetMarketcoreHooks().postBroadcastCommand)
    post(kBroadcastVarietyConfigUpdated, 0);
  else
    NoteMissingRefData("broadcast command (QuoteCenter::PostBroadcastCommand)");
  return true;
}

void QuoteVarietyData::AddVarietyData(VarietyTables& t, int market, const std::string& name, const std::string& code,
                                      int type) {
  if (market == 0 || name.empty() || code.empty() || type == 0) {
    Log(L"data error");
    return;
  }
  t.m_mapDerurirTypes[market].push_back(DerurirTypes{market, name, code, std::string(), type, 0});
}

void QuoteVarietyData::AddWaiPanRelatedVarietyData(VarietyTables& t, const MarketType& key, int market,
                                                   const std::string& name, const std::string& code, int type) {
  if (name.empty() || code.empty()) {
    WriteServiceLog(kWaipanLogger, L"data error", kLogLevel);
    return;
  }
  t.m_mapWaipanRelated[key].push_back(DerurirTypes{market, name, code, std::string(), type, 0});
}

VarietyTables QuoteVarietyData::Snapshot() {
  std::shared_lock lock(varietystate::Get().mutex);
  return *varietystate::Get().tables;
}

void QuoteVarietyData::ClearForTest() {
  varietystate::State& s = varietystate::Get();
  std::unique_lock lock(s.mutex);
  s.tables = std::make_shared<VarietyTables>();
  s.missedMarkets.clear();
  s.industryKeys.clear();
  s.fileReads = 0;
}

int QuoteVarietyData::FileReadCount() {
  std::shared_lock lock(varietystate::Get().mutex);
  return varietystate::Get().fileReads;
}

}  // namespace DERURIR
