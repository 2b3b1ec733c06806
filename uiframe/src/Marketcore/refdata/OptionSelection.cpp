// The option views' shared selection and the use counts of option varieties.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <rapidjson/document.h>

#include "Marketcore/ConfigCopyHelper.h"
#include "Marketcore/refdata/OptionDataFuture.h"
#include "Marketcore/refdata/RefDataHooks.h"
#include "refdata/ConfigJsonFile.h"
#include "win/path.h"

namespace {

bool IsEtfMarket(uint16_t market) { return market == 0 || market == 1; }

std::wstring UseFilePath() {
  return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\config\\user\\OptionConfig.ini";
}

void SortByUse(std::vector<OptionUnderlyingUseInfo>& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.useCount > b.useCount; });
}

// "3,7" -> (3, 7); empty pieces dropped; anything but two pieces is refused.
bool SplitPair(const std::string& s, int& a, int& b) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    if (comma > start) pieces.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  if (pieces.size() != 2) return false;
  a = std::atoi(pieces[0].c_str());
  b = std::atoi(pieces[1].c_str());
  return true;
}

}  // namespace

const std::vector<CallAndPutOption>& COptionDataFuture::GetUnderlyingCallAndPutOptionList_Current() const {
  if (!IsEtfMarket(m_selectedUnderlying.market) || m_selectedVariety.market == 221)
    return GetUnderlyingCallAndPutOptionList(m_selectedUnderlying);
  return Get_ETF_UnderlyingCallAndPutOptionList(m_selectedUnderlying);
}

const std::vector<MarketCode>& COptionDataFuture::GetUnderlyingMarketCodeList_Current() const {
  if (!IsEtfMarket(m_selectedUnderlying.market) || m_selectedVariety.market == 221)
    return GetUnderlyingMarketCodeList(m_selectedUnderlying);
  return Get_ETF_UnderlyingMarketCodeList(m_selectedUnderlying);
}

const CallAndPutOption& COptionDataFuture::FindUnderlyingCallAndPutOptionByStrikePrice_Current(unsigned int expireDate,
                                                                                              double strike) const {
  if (!IsEtfMarket(m_selectedUnderlying.market))
    return FindUnderlyingCallAndPutOptionByStrikePrice(m_selectedUnderlying, expireDate, strike);
  return Find_ETF_UnderlyingCallAndPutOptionByStrikePrice(m_selectedUnderlying,
                                                                                             expireDate, strike);
}

void COptionDataFuture::AddOptionUnderlyingUseInfo(unsigned short market, unsigned int variety) {
  m_bUseChanged = true;
  const auto it = std::find_if(m_useList.begin(), m_useList.end(),
                               [&](const auto& u) { return u.market == market && u.variety == variety; });
  if (it != m_useList.end())
    ++it->useCount;
  else
    m_useList.push_back({market, variety, 1});
  SortByUse(m_useList);
}

void COptionDataFuture::LoadOptionUnderlyingUseInfo() {
  std::ifstream in(win::ToNativePath(UseFilePath()));
  if (!in) return;
  std::string text, line;
  while (std::getline(in, line)) text += line;
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) return;
  const auto user = doc.FindMember("OptionUser");
  if (user == doc.MemberEnd() || !user->value.IsObject()) return;
  for (const auto& m : user->value.GetObject()) {
    const uint16_t market = static_cast<uint16_t>(std::atoi(m.name.GetString()));
    if (!m.value.IsArray()) continue;
    for (const auto& e : m.value.GetArray()) {
      int variety = 0, count = 0;
      if (!e.IsString() || !SplitPair(e.GetString(), variety, count)) continue;
      const uint32_t v = static_cast<uint32_t>(variety);
      const auto it = std::find_if(m_useList.begin(), m_useList.end(),
                                   [&](const auto& u) { return u.market == market && u.variety == v; });
      if (it != m_useList.end())
        it->useCount = std::max(it->useCount, count);
      else
        m_useList.push_back({market, v, count});
    }
  }
  SortByUse(m_useList);
}

void COptionDataFuture::SaveOptionUnderlyingUseInfo() {
  if (!m_bUseChanged) return;
  m_bUseChanged = false;
  std::map<uint16_t, std::vector<const OptionUnderlyingUseInfo*>> byMarket;
  for (const auto& u : m_useList) byMarket[u.market].push_back(&u);
  std::string text = "{\"OptionUser\":{";
  bool firstMarket = true;
  for (const auto& [market, list] : byMarket) {
    if (!firstMarket) text += ",";
    firstMarket = false;
    text += "\"" + std::to_string(market) + "\":[";
    for (size_t i = 0; i < list.size(); ++i) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d,%d", static_cast<int>(list[i]->variety), list[i]->useCount);
      text += (i ? ",\"" : "\"") + std::string(buf) + "\"";
    }
    text += "]";
  }
  text += "}}";
  refdata::SaveTextFile(UseFilePath(), text);
}
