#include "Marketcore/refdata/QuoteVariety.h"
#include "Marketcore/refdata/OptionDataFuture.h"

#include <algorithm>
#include <cwctype>
#include <fstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/QuoteReqInfo.h"
#include "Marketcore/ServiceHooks.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "Marketcore/refdata/QuoteVarietyManager.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "win/path.h"

namespace {

using DERURIR::DerurirTypes;
using DERURIR::QuoteVarietyData;

struct Kind {
  int kind;
  const char* key;
  const char* legacyKey;  // UTF-8
  int bit;
};
constexpr Kind kKinds[] = {{2, "mainContract", "主力", 8},
                           {3, "night", "夜盘", 4},
                           {4, "mainContinContract", "主连", 2},
                           {159, "productIndex", "商品指数", 1}};

constexpr unsigned char kOptionMarkets[] = {140, 141, 151, 163, 221, 226};

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}
bool EqualNoCase(const std::wstring& a, const std::wstring& b) { return a.size() == b.size() && Lower(a) == Lower(b); }

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
std::string WithFI(std::string s) {
  s = UpperAscii(std::move(s));
  if (s.size() < 2 || s.compare(s.size() - 2, 2, "FI") != 0) s += "FI";
  return s;
}

// The first group whose first member's key equals `key`.
const std::vector<DerurirTypes>* GroupNamed(const std::vector<std::vector<DerurirTypes>>& groups,
                                            const std::string& key) {
  for (const auto& g : groups)
    if (!g.empty() && g.front().key == key) return &g;
  return nullptr;
}

// Groups indexed by their first member's key; a later group replaces an earlier one.
std::map<std::string, const std::vector<DerurirTypes>*> GroupsByKey(const std::vector<std::vector<DerurirTypes>>& groups) {
  std::map<std::string, const std::vector<DerurirTypes>*> m;
  for (const auto& g : groups)
    if (!g.empty()) m[g.front().key] = &g;
  return m;
}

}  // namespace

QuoteVariety& QuoteVariety::GetInstance() {
  static QuoteVariety instance;
  return instance;
}

void QuoteVariety::ResetForTest() { *this = QuoteVariety(); }

std::string QuoteVariety::GetFilePath() const {
  return win::ToNativePath(ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\trade\\config\\derurir_user_peizhi.txt");
}

const char* QuoteVariety::GetUserCfgValietyName(int kind, bool currentLayout) {
  for (const Kind& k : kKinds)
    if (k.kind == kind) return currentLayout ? k.key : k.legacyKey;
  return currentLayout ? kKinds[0].key : kKinds[0].legacyKey;
}

bool QuoteVariety::RemoveName(std::vector<CString>& names, const CString& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return false;
  names.erase(it);
  return true;
}

void QuoteVariety::ReadQuoteVarietyData() {
  QuoteVarietyData* data = QuoteVarietyData::GetInstance();
  std::vector<int> markets;
  data->GetQuoteMarket(markets);
  const RefDataHooks& h = GetRefDataHooks();
  for (int market : markets) {
    std::vector<DerurirTypes> varieties;
    if (!data->GetQuoteVarietyData(market, varieties)) continue;
    std::vector<stVariety> list;
    list.push_back({L"主力", L"f_zhuli", 0, 0});
    list.push_back({L"主连", L"f_zhulian", 0, 0});
    bool exchangeIndex = false;
    if (h.isExchangeIndexSupport)
      exchangeIndex = h.isExchangeIndexSupport(market);
    else
      NoteMissingRefData("exchange index switch (CTradeServerManager::IsExchangeIndexSupport)");
    if (exchangeIndex) list.push_back({L"指数", L"f_zhishu", 0, 0});
    if (market != 220 && data->IsMarketHaveNightCode(market)) list.push_back({L"夜盘", L"f_yepan", 0, 0});
    for (const DerurirTypes& v : varieties)
      list.push_back({GbkToWString(v.name.c_str()), GbkToWString(v.code.c_str()), v.type, v.market});
    list.push_back({L"次主力", L"f_cizhuli", 0, 0});
    m_mapVariety[market] = std::move(list);
  }
  ReadQuoteVariableData();
}

bool QuoteVariety::ReLoadQuoteVarietyData(bool force) {
  QuoteVarietyManager& manager = QuoteVarietyManager::GetInstance();
  if (manager.IsPeizhiUpdate()) {
    manager.SetPeizhiUpdate(false);
    QuoteVarietyData::GetInstance()->ReadDerurirTypesData(false);
    ReadQuoteVarietyData();
    return true;
  }
  if (!force) return false;
  ReadQuoteVarietyData();
  return true;
}

void QuoteVariety::ReadQuoteVariableData() {
  LoadUserCfg();
  m_mapUserIndex.clear();
  m_mapUserProductIndex.clear();
  QuoteVarietyData* data = QuoteVarietyData::GetInstance();
  const auto& groups = data->GetSortIndexVariety();
  if (groups.empty()) return;
  bool changed = false;
  for (const Kind& k : kKinds) {
    std::vector<CString> candidates;
    for (const auto& g : groups)
      if (!g.empty() && (g.front().groupParam & k.bit)) candidates.push_back(GbkToCString(g.front().key.c_str()));
    if (auto it = m_mapUserCfg.find(k.kind); it != m_mapUserCfg.end()) {
      std::vector<CString>& user = it->second;
      for (size_t i = 0; i < user.size();) {
        if (RemoveName(candidates, user[i]))
          ++i;
        else
          user.erase(user.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (!candidates.empty()) {
      std::vector<CString>& user = m_mapUserCfg[k.kind];
      user.insert(user.end(), candidates.begin(), candidates.end());
      changed = true;
    }
  }
  if (changed) SaveUserCfg();
  for (const auto& [kind, keys] : m_mapUserCfg) {
    std::vector<stVariety> list;
    for (const CString& key : keys)
      list.push_back({GbkToWString(data->GetSortIndexVarietyName(key).c_str()), key.GetString(), 0, 0});
    m_mapVariety[kind] = std::move(list);
  }
}

void QuoteVariety::LoadUserCfg() {
  m_mapUserCfg.clear();
  std::ifstream in(GetFilePath());
  if (!in) return;
  m_bUserCfgFile = true;
  std::string text, line;
  while (std::getline(in, line)) text += line;
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) {
    WriteServiceLog(L"VarietyData \uFF1A",
                    L"user data parse error:" + std::to_wstring(static_cast<int>(doc.GetParseError())), 20000);
    return;
  }
  if (!doc.IsObject()) return;
  auto strings = [](const rapidjson::Value& obj, const char* name, std::vector<std::wstring>& out) {
    const auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsArray()) return false;
    for (const auto& v : it->value.GetArray())
      if (v.IsString()) out.push_back(Utf8ToWString(v.GetString()));  // other elements are skipped
    return true;
  };
  const auto config = doc.FindMember("config");
  if (config != doc.MemberEnd() && config->value.IsObject()) {
    for (const Kind& k : kKinds) {
      std::vector<std::wstring> keys;
      if (!strings(config->value, k.key, keys)) continue;
      std::vector<CString>& user = m_mapUserCfg[k.kind];
      for (const auto& key : keys) user.emplace_back(key.c_str());
    }
    return;
  }
  QuoteVarietyData* data = QuoteVarietyData::GetInstance();
  for (const Kind& k : kKinds) {
    std::vector<std::wstring> names;
    if (!strings(doc, k.legacyKey, names)) continue;
    std::vector<CString>& user = m_mapUserCfg[k.kind];
    for (const auto& name : names) {
      const std::string key = data->GetSortIndexVarietyKey(WStringToGbk(name));
      if (!key.empty()) user.push_back(GbkToCString(key.c_str()));
    }
  }
  SaveUserCfg();
}

void QuoteVariety::SaveUserCfg() {
  if (!m_bUserCfgFile) return;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("config");
  w.StartObject();
  for (const Kind& k : kKinds) {
    const auto it = m_mapUserCfg.find(k.kind);
    if (it == m_mapUserCfg.end()) continue;
    w.Key(k.key);
    w.StartArray();
    for (const CString& key : it->second) w.String(WideToUtf8(key.GetString()).c_str());
    w.EndArray();
  }
  w.EndObject();
  w.EndObject();
  std::ofstream out(GetFilePath(), std::ios::binary | std::ios::trunc);
  out << buffer.GetString();
}

void QuoteVariety::SaveUserCfg(UserCfg& cfg) {
  m_bUserCfgFile = true;
  if (&cfg != &m_mapUserCfg) std::swap(m_mapUserCfg, cfg);
  SaveUserCfg();
  QuoteVarietyManager& manager = QuoteVarietyManager::GetInstance();
  if (manager.IsPeizhiUpdate()) {
    manager.SetPeizhiUpdate(false);
    QuoteVarietyData::GetInstance()->ReadDerurirTypesData(false);
  }
  ReadQuoteVarietyData();
}

bool QuoteVariety::GetQuoteVarietyData(int key, std::vector<stVariety>& out) const {
  const auto it = m_mapVariety.find(key);
  if (it == m_mapVariety.end()) return false;
  out = it->second;
  return true;
}

bool QuoteVariety::IsQuoteVarietyData(int key) const { return m_mapVariety.count(key) != 0; }

int QuoteVariety::GetQuoteVarietyIndex(int key, int type) const {
  const auto it = m_mapVariety.find(key);
  if (it == m_mapVariety.end()) return -1;
  const auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].type == type) return static_cast<int>(i);
  return static_cast<int>(list.size());
}

CString QuoteVariety::GetQuoteVarietyKey(int key, int type) const {
  const auto it = m_mapVariety.find(key);
  if (it != m_mapVariety.end())
    for (const stVariety& v : it->second)
      if (v.type == type) return CString(v.key.c_str());
  return CString();
}

bool QuoteVariety::IsQuoteVarietyIndustyOrVariety(CString entryKey, int key) const {
  const auto it = m_mapVariety.find(key);
  if (it == m_mapVariety.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const stVariety& v) { return EqualNoCase(v.key, entryKey.GetString()); });
}

bool QuoteVariety::IsQuoteVarietyMarket(CString entryKey, int key, int type) const {
  const auto it = m_mapVariety.find(key);
  if (it == m_mapVariety.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const stVariety& v) {
    return v.type == type && EqualNoCase(v.key, entryKey.GetString());
  });
}

int QuoteVariety::GetQuoteUserIndex(int kind, int market, int type) {
  if (!m_mapUserIndex.count(kind)) {
    const auto list = m_mapVariety.find(kind);
    if (list == m_mapVariety.end()) return -1;
    const auto byKey = GroupsByKey(QuoteVarietyData::GetInstance()->GetSortIndexVariety());
    std::map<int, int>& table = m_mapUserIndex[kind];
    int counter = 0;
    for (const stVariety& entry : list->second) {
      const auto g = byKey.find(WStringToGbk(entry.key));
      if (g == byKey.end()) continue;
      for (const DerurirTypes& m : *g->second) table[(m.market << 16) | (m.type & 0xFFFF)] = counter++;
    }
  }
  const auto& table = m_mapUserIndex[kind];
  const auto it = table.find((market << 16) | (type & 0xFFFF));
  return it == table.end() ? -1 : it->second;
}

int QuoteVariety::GetQuoteUserProductIndex(int kind, const std::string& code) {
  if (m_mapUserProductIndex.empty()) {
    const auto list = m_mapVariety.find(kind);
    if (list != m_mapVariety.end()) {
      QuoteVarietyData* data = QuoteVarietyData::GetInstance();
      const auto byKey = GroupsByKey(data->GetSortIndexVariety());
      int counter = 0;
      for (const stVariety& entry : list->second) {
        const auto g = byKey.find(WStringToGbk(entry.key));
        if (g == byKey.end()) continue;
        const std::string suffix = data->IsIndustryIndexList(CString(entry.key.c_str())) ? "" : "FI";
        for (const DerurirTypes& m : *g->second) m_mapUserProductIndex[UpperAscii(m.code) + suffix] = counter++;
      }
    }
  }
  const auto it = m_mapUserProductIndex.find(UpperAscii(code));
  return it == m_mapUserProductIndex.end() ? -1 : it->second;
}

bool QuoteVariety::IsQuoteUserCurrentSelect(CString groupKey, int market, int type) const {
  const auto* g = GroupNamed(QuoteVarietyData::GetInstance()->GetSortIndexVariety(), WideToGbk(groupKey.GetString()));
  if (!g) return false;
  return std::any_of(g->begin(), g->end(), [&](const DerurirTypes& m) { return m.market == market && m.type == type; });
}

bool QuoteVariety::IsQuoteUserCurrentSelect(CString groupKey, int /*market*/, const std::string& code) const {
  const auto* g = GroupNamed(QuoteVarietyData::GetInstance()->GetSortIndexVariety(), WideToGbk(groupKey.GetString()));
  if (!g) return false;
  const std::string want = WithFI(code);
  return std::any_of(g->begin(), g->end(), [&](const DerurirTypes& m) { return WithFI(m.code) == want; });
}

bool QuoteVariety::IsOptionVarietyMarket(unsigned char market) {
  return std::find(std::begin(kOptionMarkets), std::end(kOptionMarkets), market) != std::end(kOptionMarkets);
}

bool QuoteVariety::IsOptionVarietyMarket(int listKind, unsigned char market) {
  return listKind == 0 && IsOptionVarietyMarket(market);
}

bool QuoteVariety::IsOptionVarietyMarket(int market, CString code) {
  if (!IsOptionVarietyMarket(static_cast<unsigned char>(market & 0xFF))) return false;
  const int number = static_cast<int>(std::wcstol(code.GetString(), nullptr, 10));
  const auto types = COptionDataFuture::GetInstance()->GetMarketOptionTypeList(static_cast<unsigned short>(market));
  return std::any_of(types.begin(), types.end(), [&](const DerurirOptionType& t) { return t.id == number; });
}

void QuoteVariety::SaveCurrentMsg(int key, CString name) {
  m_nCurrentMsgKey = key;
  m_strCurrentMsgName = name.GetString();
}

void QuoteVariety::SaveFirstMsg(int key) {
  const auto it = m_mapVariety.find(key);
  if (it == m_mapVariety.end() || it->second.empty()) return;
  m_nCurrentMsgKey = key;
  m_strCurrentMsgName = it->second.front().name;
}

bool QuoteVariety::GetCurrentMsg(int& type, int& market) const {
  const auto it = m_mapVariety.find(m_nCurrentMsgKey);
  if (it == m_mapVariety.end()) return false;
  for (const stVariety& v : it->second)
    if (EqualNoCase(v.name, m_strCurrentMsgName)) {
      type = v.type;
      market = v.market;
      return true;
    }
  return false;
}

void QuoteVariety::ClearCurrentMsg() {
  m_nCurrentMsgKey = -1;
  m_strCurrentMsgName.clear();
}

void InstallQuoteVarietyLookups() {
  QuoteReqInfoHooks& h = GetQuoteReqInfoHooks();
  if (!h.isVarietyOfMarket)
    h.isVarietyOfMarket = [](const std::wstring& variety, int market) {
      return QuoteVariety::GetInstance().IsQuoteVarietyIndustyOrVariety(CString(variety.c_str()), market);
    };
  if (!h.isOptionVarietyMarket)
    h.isOptionVarietyMarket = [](int market, const std::wstring& variety) {
      return QuoteVariety::IsOptionVarietyMarket(market, CString(variety.c_str()));
    };
}
