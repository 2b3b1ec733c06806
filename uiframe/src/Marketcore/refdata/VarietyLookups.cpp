// Queries over the variety tables: varieties, sort-index groups, index and main-continuous codes, index
// display lists, spot/futures pairs, related varieties, market 8/220 names and hidden codes.
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/dict/StockDictCenter.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "refdata/VarietyState.h"

namespace DERURIR {

namespace {

using varietystate::Get;

const std::vector<DerurirTypes>& EmptyList() {
  static const std::vector<DerurirTypes> k;
  return k;
}

MarketCode CodeOf(const DerurirTypes& d) { return MarketCode(static_cast<uint16_t>(d.market), d.code); }

std::vector<MarketCode> CodesOf(const std::vector<DerurirTypes>& list) {
  std::vector<MarketCode> out;
  out.reserve(list.size());
  for (const DerurirTypes& d : list) out.push_back(CodeOf(d));
  return out;
}

const std::vector<DerurirTypes>& GroupByKey(const VarietyTables& t, const std::string& key) {
  for (const auto& g : t.m_vecSortIndexVariety)
    if (!g.empty() && g.front().key == key) return g;
  return EmptyList();
}

// Built-in index / main-continuous pairs of the financial futures.
struct IndexPair {
  const char* index;
  const char* main;
};
constexpr IndexPair kIndexPairs[] = {{"ICFI", "ICM"}, {"IHFI", "IHM"}, {"IFFI", "IFM"},
                                     {"TFI", "TM"},   {"TSFI", "TSM"}, {"TFFI", "TFM"}};

}  // namespace

bool QuoteVarietyData::GetQuoteVarietyData(int market, std::vector<DerurirTypes>& out) {
  auto copy = [&]() {
    std::shared_lock lock(Get().mutex);
    const auto& m = Get().tables->m_mapDerurirTypes;
    const auto it = m.find(market);
    if (it == m.end()) return false;
    out = it->second;
    return true;
  };
  if (copy()) return true;
  {
    // A market the last full read did not list is not worth another read of the file.
    std::shared_lock lock(Get().mutex);
    if (Get().missedMarkets.count(market)) return false;
  }
  ReadDerurirTypesData(true);
  if (copy()) return true;
  std::unique_lock lock(Get().mutex);
  Get().missedMarkets.insert(market);
  return false;
}

bool QuoteVarietyData::GetQuoteMarket(std::vector<int>& out) {
  std::shared_lock lock(Get().mutex);
  for (const auto& [market, list] : Get().tables->m_mapDerurirTypes) out.push_back(market);
  return true;
}

const std::vector<std::vector<DerurirTypes>>& QuoteVarietyData::GetSortIndexVariety() {
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_vecSortIndexVariety;
}

const std::vector<DerurirTypes>& QuoteVarietyData::GetSortIndexByIndexKey(const std::string& key) {
  std::shared_lock lock(Get().mutex);
  return GroupByKey(*Get().tables, key);
}

std::vector<MarketCode> QuoteVarietyData::GetSortIndexMarketCodeListByIndexKey(const std::string& key) {
  std::shared_lock lock(Get().mutex);
  return CodesOf(GroupByKey(*Get().tables, key));
}

std::string QuoteVarietyData::GetSortIndexVarietyKey(const std::string& name) {
  std::shared_lock lock(Get().mutex);
  for (const auto& g : Get().tables->m_vecSortIndexVariety)
    if (!g.empty() && g.front().name == name) return g.front().key;
  return std::string();
}

std::string QuoteVarietyData::GetSortIndexVarietyName(const CString& key) {
  const std::string k = WideToGbk(key.GetString());
  std::shared_lock lock(Get().mutex);
  const auto& g = GroupByKey(*Get().tables, k);
  return g.empty() ? std::string() : g.front().name;
}

bool QuoteVarietyData::IsDerurirIndustryIndex(const MarketCode& code) {
  std::shared_lock lock(Get().mutex);
  for (const char* key : {"efi_hy", "efi_zh"}) {
    const auto& g = GroupByKey(*Get().tables, key);
    if (g.empty()) continue;
    for (const DerurirTypes& d : g)
      if (d.code == code.code && d.market == code.market) return true;
  }
  return false;
}

bool QuoteVarietyData::IsIndustryIndexList(const CString& key) {
  varietystate::State& s = Get();
  std::unique_lock lock(s.mutex);
  if (s.industryKeys.empty()) {
    for (const auto& g : s.tables->m_vecSortIndexVariety)
      if (!g.empty() && (g.front().key == "efi_zh" || g.front().key == "efi_hy"))
        s.industryKeys.push_back(GbkToWString(g.front().key.c_str()));
  }
  for (const std::wstring& k : s.industryKeys)
    if (k == key.GetString()) return true;
  return false;
}

std::optional<RefStock> QuoteVarietyData::FindMainContinuousCodeByIndexMarketCode(const MarketCode& index) {
  std::optional<MarketCode> main;
  {
    std::shared_lock lock(Get().mutex);
    const auto& m = Get().tables->m_mapIndex2Main;
    if (const auto it = m.find(index); it != m.end()) main = it->second;
  }
  if (!main)
    for (const IndexPair& p : kIndexPairs)
      if (index.code == p.index) main = MarketCode(220, p.main);
  return main ? RefStockOf(*main) : std::nullopt;
}

std::optional<RefStock> QuoteVarietyData::FindIndexMarketCodeByMainMarketCode(const MarketCode& mainCode) {
  std::optional<MarketCode> index;
  {
    std::shared_lock lock(Get().mutex);
    const auto& m = Get().tables->m_mapMain2Index;
    if (const auto it = m.find(mainCode); it != m.end()) index = it->second;
  }
  if (!index)
    for (const IndexPair& p : kIndexPairs)
      if (mainCode.code == p.main) index = MarketCode(159, p.index);
  return index ? RefStockOf(*index) : std::nullopt;
}

const std::vector<MarketCode>& QuoteVarietyData::GetHotChartVarietyIndexList() {
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_vecHotChartVarietyIndex;
}
const std::vector<MarketCode>& QuoteVarietyData::GetHotChartIndustryIndexList() {
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_vecHotChartIndustryIndex;
}
const std::vector<MarketCode>& QuoteVarietyData::GetPriceChangeRankVarietyIndexList() {
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_vecRankVarietyIndex;
}
const std::vector<MarketCode>& QuoteVarietyData::GetPriceChangeRankIndustryIndexList() {
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_vecRankIndustryIndex;
}

CString QuoteVarietyData::DisplayName(const std::map<MarketCode, std::wstring> VarietyTables::*table,
                                      const MarketCode& code) {
  {
    std::shared_lock lock(Get().mutex);
    const auto& m = (*Get().tables).*table;
    if (const auto it = m.find(code); it != m.end() && !it->second.empty()) return CString(it->second.c_str());
  }
  const std::optional<RefStock> stock = RefStockOf(code);
  return stock ? GbkToCString(stock->name.c_str()) : CString();
}

std::vector<MarketCode> QuoteVarietyData::Filter(const std::map<MarketCode, std::wstring> VarietyTables::*table,
                                                 const std::vector<MarketCode>& codes) {
  std::shared_lock lock(Get().mutex);
  const auto& m = (*Get().tables).*table;
  if (m.empty()) return codes;
  std::vector<MarketCode> out;
  for (const MarketCode& c : codes)
    if (m.count(c)) out.push_back(c);
  return out;
}

CString QuoteVarietyData::GetHotChartVarietyIndexDisplayName(const MarketCode& code) {
  return DisplayName(&VarietyTables::m_mapHotChartVarietyName, code);
}
CString QuoteVarietyData::GetHotChartIndustryIndexDisplayName(const MarketCode& code) {
  return DisplayName(&VarietyTables::m_mapHotChartIndustryName, code);
}
CString QuoteVarietyData::GetVarietyIndexDisplayName(const MarketCode& code) {
  return DisplayName(&VarietyTables::m_mapRankVarietyName, code);
}
CString QuoteVarietyData::GetIndustryIndexDisplayName(const MarketCode& code) {
  return DisplayName(&VarietyTables::m_mapRankIndustryName, code);
}
std::vector<MarketCode> QuoteVarietyData::GetFilterOfHotChartVarietyIndexCodeList(const std::vector<MarketCode>& c) {
  return Filter(&VarietyTables::m_mapHotChartVarietyName, c);
}
std::vector<MarketCode> QuoteVarietyData::GetFilterOfHotChartIndustryIndexCodeList(const std::vector<MarketCode>& c) {
  return Filter(&VarietyTables::m_mapHotChartIndustryName, c);
}
std::vector<MarketCode> QuoteVarietyData::GetFilterOfVarietyIndexCodeList(const std::vector<MarketCode>& c) {
  return Filter(&VarietyTables::m_mapRankVarietyName, c);
}
std::vector<MarketCode> QuoteVarietyData::GetFilterOfIndustryIndexCodeList(const std::vector<MarketCode>& c) {
  return Filter(&VarietyTables::m_mapRankIndustryName, c);
}

namespace {
bool Find(const std::map<MarketCode, MarketCode>& m, const MarketCode& key, MarketCode& out) {
  const auto it = m.find(key);
  if (it == m.end()) return false;
  out = it->second;
  return true;
}
}  // namespace

bool QuoteVarietyData::GetFuture2SpotCode(const MarketCode& futures, MarketCode& spot) {
  std::shared_lock lock(Get().mutex);
  return Find(Get().tables->m_mapFuture2Spot, futures, spot);
}

bool QuoteVarietyData::GetSpot2DerurirCode(const MarketCode& spot, MarketCode& futures) {
  std::shared_lock lock(Get().mutex);
  return Find(Get().tables->m_mapSpot2Future, spot, futures);
}

bool QuoteVarietyData::getConvertedMarketCode(const MarketCode& code, MarketCode& out) {
  std::shared_lock lock(Get().mutex);
  return Find(Get().tables->m_mapFuture2Spot, code, out) || Find(Get().tables->m_mapSpot2Future, code, out);
}

bool QuoteVarietyData::IsCodeHaveSpotOrDerurir(const MarketCode& code) {
  MarketCode c = code;
  if (IsFutureTradeMarket(code.market)) {
    const RefDataHooks& h = GetRefDataHooks();
    if (!h.isCodeMainContinuous || !h.convertCode2MainContinuous) {
      NoteMissingRefData("main-continuous codes (TradeCom::ConvertCode2MainContinuous)");
      return false;
    }
    if (!h.isCodeMainContinuous(code)) c = h.convertCode2MainContinuous(code);
  }
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_mapSpot2Future.count(c) || Get().tables->m_mapFuture2Spot.count(c);
}

bool QuoteVarietyData::IsRelatedOptionStockCode(const MarketCode& code, MarketCode& out) {
  if (!CommonConfigInterface::GetInstance()->IsSupportStockRelatedOption()) return false;
  std::shared_lock lock(Get().mutex);
  const auto& m = Get().tables->m_mapRelatedOption;
  return !m.empty() && Find(m, code, out);
}

const std::vector<DerurirTypes>& QuoteVarietyData::GetRelatedNeipanVariety(const MarketType& key) {
  std::shared_lock lock(Get().mutex);
  const auto& m = Get().tables->m_mapNeipanRelated;
  const auto it = m.find(key);
  return it == m.end() ? EmptyList() : it->second;
}

const std::vector<DerurirTypes>& QuoteVarietyData::GetRelatedWaipanVariety(const MarketType& key) {
  std::shared_lock lock(Get().mutex);
  const auto& m = Get().tables->m_mapWaipanRelated;
  const auto it = m.find(key);
  return it == m.end() ? EmptyList() : it->second;
}

const std::vector<DerurirTypes>& QuoteVarietyData::GetRelatedNeipanVariety(const MarketCode& code) {
  const std::optional<RefStock> stock = RefStockOf(code);
  return stock ? GetRelatedNeipanVariety(MarketType(code.market, stock->type)) : EmptyList();
}

const std::vector<DerurirTypes>& QuoteVarietyData::GetRelatedWaipanVariety(const MarketCode& code) {
  const std::optional<RefStock> stock = RefStockOf(code);
  return stock ? GetRelatedWaipanVariety(MarketType(code.market, stock->type)) : EmptyList();
}

std::vector<MarketCode> QuoteVarietyData::GetRelatedNeipanVarietyMarketCodeType(const MarketCode& code) {
  return CodesOf(GetRelatedNeipanVariety(code));
}

std::vector<MarketCode> QuoteVarietyData::GetRelatedWaipanVarietyMarketCodeType(const MarketCode& code) {
  return CodesOf(GetRelatedWaipanVariety(code));
}

std::vector<MarketCode> QuoteVarietyData::GetRelatedVarietyMarketCodeType(const MarketCode& code) {
  return IsFutureTradeMarket(code.market) ? GetRelatedWaipanVarietyMarketCodeType(code)
                                          : GetRelatedNeipanVarietyMarketCodeType(code);
}

std::vector<MarketCode> QuoteVarietyData::GetRelatedSimilarVarietyMarketCodeType(const MarketCode& code) {
  std::vector<MarketCode> out;
  if (const auto& list = GetRefDataHooks().getStockListByMarketType)
    list(out, code);
  else
    NoteMissingRefData("contracts by market type (CTradeCoperation::GetStockListByMarketType)");
  return out;
}

std::string QuoteVarietyData::GetMarket220CodeNameByMarket8(const std::string& code) {
  std::shared_lock lock(Get().mutex);
  const auto& m = Get().tables->m_mapMarket8To220;
  const auto it = m.find(code);
  return it == m.end() ? std::string() : it->second;
}

std::string QuoteVarietyData::GetMarket8CodeNameByMarket220(const std::string& displayCode) {
  std::shared_lock lock(Get().mutex);
  const auto& m = Get().tables->m_mapMarket220To8;
  const auto it = m.find(displayCode);
  return it == m.end() ? std::string() : it->second;
}

bool QuoteVarietyData::IsMarketCodeNeed2Hide(const MarketCode& code) {
  if (code.market == 121) return true;
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_setHideCodes.count(code) != 0;
}

void QuoteVarietyData::FilterMarketCode2Hide(std::vector<MarketCode>& codes) {
  std::erase_if(codes, [this](const MarketCode& c) { return IsMarketCodeNeed2Hide(c); });
}

bool QuoteVarietyData::IsCodeJump2RecentList(const MarketCode& code) {
  std::shared_lock lock(Get().mutex);
  return Get().tables->m_setJump2RecentCodes.count(code) != 0;
}

bool QuoteVarietyData::IsCodeBelong2StockIndex(const MarketType& key) {
  std::shared_lock lock(Get().mutex);
  const auto& m = Get().tables->m_mapIndexOrDebtType;
  const auto it = m.find(key);
  return it != m.end() && it->second == 0;
}

bool IsDerurirIndustryIndex(const MarketCode& code) { return QuoteVarietyData::GetInstance()->IsDerurirIndustryIndex(code); }
bool IsCodeJump2RecentList(const MarketCode& code) { return QuoteVarietyData::GetInstance()->IsCodeJump2RecentList(code); }
bool IsCodeBelong2StockIndex(const MarketType& key) { return QuoteVarietyData::GetInstance()->IsCodeBelong2StockIndex(key); }

}  // namespace DERURIR
