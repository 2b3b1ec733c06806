#include "Marketcore/refdata/OptionDataFuture.h"

#include <algorithm>

#include "Marketcore/refdata/RefDataHooks.h"

namespace {

COptionDataFuture* g_instance = nullptr;

template <class T>
const T& Empty() {
  static const T k{};
  return k;
}

bool IsOptionMarket(int market) {
  const auto& is = GetRefDataHooks().isDerurirOptionMarket;
  if (!is) {
    NoteMissingRefData("market predicates (IsDerurirOptionMarket)");
    return false;
  }
  return is(market);
}

}  // namespace

COptionDataFuture* COptionDataFuture::GetInstance() {
  if (!g_instance) {
    g_instance = new COptionDataFuture();
    g_instance->LoadEtfCache();
  }
  return g_instance;
}

void COptionDataFuture::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

void COptionDataFuture::SetMarketOptionTypeList(unsigned short market, const std::vector<DerurirOptionType>& list) {
  const auto it = m_committedTypes.find(market);
  if (it == m_committedTypes.end())
    m_committedTypes[market] = list;
  else if (it->second != list)
    m_bChanged = true;
  m_pendingTypes[market] = list;
}

bool COptionDataFuture::UpdateMarketVariety2NewData() {
  for (const auto& [market, list] : m_pendingTypes)
    if (!list.empty()) m_committedTypes[market] = list;
  m_pendingTypes.clear();
  m_bChanged = false;
  return true;
}

void COptionDataFuture::SetOptionUnderlyingList(const MarketVariety& variety, std::vector<OptionUnderlyingInfo>& list) {
  std::swap(m_underlyings[variety], list);
}

void COptionDataFuture::UpdateOptionUnderlyingList(const MarketVariety& variety,
                                                   std::vector<OptionUnderlyingInfo>& list) {
  const auto it = m_underlyings.find(variety);
  if (it == m_underlyings.end()) {
    SetOptionUnderlyingList(variety, list);
    return;
  }
  it->second.insert(it->second.end(), list.begin(), list.end());
}

void COptionDataFuture::SetVarietyList(const MarketVariety& variety, const std::string& key,
                                       const std::vector<MarketCode>& codes) {
  m_varietyCodes[variety][key] = codes;
}

void COptionDataFuture::SetOptionUnderlying2MarketCodeList(const MarketCode& underlying,
                                                           const OptionQuoteRecord* records, int count) {
  ExpiryMap& index = m_futureIndex[underlying];
  index.clear();
  std::vector<MarketCode>& codes = m_futureCodes[underlying];
  codes.clear();
  for (int i = 0; records && i < count; ++i) {
    const OptionQuoteRecord& r = records[i];
    CallAndPutOption& pair = index[r.expireDate][r.strike];
    (r.callPut == 1 ? pair.call : pair.put) = MarketCode(r.market, r.code);
    pair.expireDate = static_cast<int32_t>(r.expireDate);
    codes.emplace_back(r.market, r.code);
  }
  std::vector<CallAndPutOption>& pairs = m_futurePairs[underlying];
  pairs.clear();
  for (const auto& [expiry, strikes] : index)
    for (const auto& [strike, pair] : strikes) {
      pairs.push_back(pair);
      pairs.back().index = static_cast<int32_t>(pairs.size() - 1);
    }
}

std::vector<DerurirOptionType> COptionDataFuture::GetMarketOptionTypeList(unsigned short market) const {
  std::vector<DerurirOptionType> out;
  const auto& list = GetRefDataHooks().marketVarietyList;
  if (!list) {
    NoteMissingRefData("market varieties (MarketVarietyData::GetVarietyList)");
    return out;
  }
  for (const auto& [variety, name] : list(market)) out.push_back({variety, name.substr(0, 63)});
  return out;
}

std::vector<std::vector<DerurirOptionType>> COptionDataFuture::GetMarketOptionList(
    const std::vector<unsigned short>& markets) const {
  std::vector<std::vector<DerurirOptionType>> out;
  for (unsigned short m : markets)
    if (auto list = GetMarketOptionTypeList(m); !list.empty()) out.push_back(std::move(list));
  return out;
}

std::vector<OptionUnderlyingInfo> COptionDataFuture::GetOptionUnderlyingList(const MarketVariety& variety) const {
  const auto it = m_underlyings.find(variety);
  return it == m_underlyings.end() ? std::vector<OptionUnderlyingInfo>() : it->second;
}

std::vector<MarketCode> COptionDataFuture::GetOptionUnderlyingMarketCodeList(const MarketVariety& variety) const {
  std::vector<MarketCode> out;
  const auto it = m_underlyings.find(variety);
  if (it == m_underlyings.end()) return out;
  if (variety.market == 221) {
    for (const auto& u : it->second)
      if (!u.indexUnderlying.code.empty()) return {u.indexUnderlying};
    return out;
  }
  for (const auto& u : it->second)
    if (!u.underlying.code.empty()) out.push_back(u.underlying);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

OptionUnderlyingInfo COptionDataFuture::FindUnderlying(const MarketCode& underlying, const MarketVariety& variety,
                                                       bool byExpiry, unsigned int expireDate) const {
  if (!IsOptionMarket(variety.market)) return {};
  const auto it = m_underlyings.find(variety);
  if (it == m_underlyings.end()) return {};
  const auto& list = it->second;
  if (variety.market == 221) {
    for (const auto& u : list)
      if (u.underlying == underlying) return u;
    return list.empty() ? OptionUnderlyingInfo{} : list.front();
  }
  for (const auto& u : list)
    if (u.underlying == underlying && (!byExpiry || static_cast<unsigned int>(u.expireDate) == expireDate)) return u;
  return {};
}

OptionUnderlyingInfo COptionDataFuture::GetOptionUnderlyingInfo(const MarketCode& underlying,
                                                                const MarketVariety& variety) const {
  return FindUnderlying(underlying, variety, false, 0);
}

OptionUnderlyingInfo COptionDataFuture::GetOptionUnderlyingInfo(const MarketCode& underlying,
                                                                const MarketVariety& variety,
                                                                unsigned int expireDate) const {
  return FindUnderlying(underlying, variety, true, expireDate);
}

const std::vector<MarketCode>& COptionDataFuture::GetMarketCodeList(const MarketVariety& variety,
                                                                   const std::string& key) const {
  const auto v = m_varietyCodes.find(variety);
  if (v == m_varietyCodes.end()) return Empty<std::vector<MarketCode>>();
  const auto k = v->second.find(key);
  return k == v->second.end() ? Empty<std::vector<MarketCode>>() : k->second;
}

const std::vector<CallAndPutOption>& COptionDataFuture::GetUnderlyingCallAndPutOptionList(
    const MarketCode& underlying) const {
  const auto it = m_futurePairs.find(underlying);
  return it == m_futurePairs.end() ? Empty<std::vector<CallAndPutOption>>() : it->second;
}

const std::vector<MarketCode>& COptionDataFuture::GetUnderlyingMarketCodeList(const MarketCode& underlying) const {
  const auto it = m_futureCodes.find(underlying);
  return it == m_futureCodes.end() ? Empty<std::vector<MarketCode>>() : it->second;
}

const CallAndPutOption& COptionDataFuture::FindUnderlyingCallAndPutOptionByStrikePrice(const MarketCode& underlying,
                                                                                      unsigned int expireDate,
                                                                                      double strike) const {
  const auto u = m_futureIndex.find(underlying);
  if (u == m_futureIndex.end()) return Empty<CallAndPutOption>();
  const auto e = u->second.find(expireDate);
  if (e == u->second.end()) return Empty<CallAndPutOption>();
  const auto s = e->second.find(strike);
  return s == e->second.end() ? Empty<CallAndPutOption>() : s->second;
}
