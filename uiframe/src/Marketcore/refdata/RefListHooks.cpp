#include "Marketcore/refdata/RefListHooks.h"

#include <utility>

#include "Marketcore/IndexComponentData.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/OptionFieldHooks.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/refdata/LingxianManager.h"
#include "Marketcore/refdata/ListFilterData.h"
#include "Marketcore/refdata/MainPageData.h"
#include "Marketcore/refdata/MarketVarietyData.h"
#include "Marketcore/refdata/RefDataHooks.h"

void InstallRefListHooks() {
  MarketRuleNeighbours& rules = GetMarketRuleNeighbours();
  if (!rules.leadingListSize && !rules.leadingListHas) {
    // The rule only asks whether the list holds any code.
    rules.leadingListSize = [] { return LingxianManager::GetInstance()->HasList() ? size_t{1} : size_t{0}; };
    rules.leadingListHas = [](const MarketCode& code) { return LingxianManager::GetInstance()->IsInList(code); };
  }
  RefDataHooks& ref = GetRefDataHooks();
  if (!ref.marketVarietyList)
    ref.marketVarietyList = [](uint16_t market) {
      std::vector<std::pair<uint16_t, std::string>> out;
      for (const MarketVarietyItem& item : MarketVarietyData::GetInstance()->GetVarietyList(market).varieties)
        out.emplace_back(item.type, std::string(item.name));
      return out;
    };
  // The extra-information files of answer 8539: the 16-bit value before the content is each store's count.
  OptionFieldHooks& extra = GetOptionFieldHooks();
  if (!extra.saveIndexComponent)
    extra.saveIndexComponent = [](const std::string& digest, int32_t count, const char* data, int32_t length) {
      IndexComponentData::GetInstance()->DoSaveData(digest, count, data, length);
    };
  if (!extra.saveListFilterData)
    extra.saveListFilterData = [](const std::string& digest, int32_t count, const char* data, int32_t length) {
      ListFilterDataMgr::GetInstance()->DoSaveData(digest, count, data, length);
    };
  if (!extra.saveMarketVarietyData)
    extra.saveMarketVarietyData = [](const std::string& digest, int32_t count, const char* data, int32_t length) {
      MarketVarietyData::GetInstance()->DoSaveData(digest, count, data, length);
    };
  QuoteCenterNeighbours& center = GetQuoteCenterNeighbours();
  if (!center.heatmapCodes)
    center.heatmapCodes = [](int kind) {
      std::vector<MarketCode> out;
      if (kind == 2) {
        NoteMissingRefData("main contracts of the heat map (CTradeCoperation::GetMainContractList)");
        return out;
      }
      const MainPageData* page = MainPageData::GetInstance();
      const std::vector<MarketCode>& chart =
          kind == 0 ? page->GetHotChartIndustryIndexList() : page->GetHotChartVarietyIndexList();
      const std::vector<MarketCode>& rank =
          kind == 0 ? page->GetPriceChangeRankIndustryIndexList() : page->GetPriceChangeRankVarietyIndexList();
      out = chart;
      out.insert(out.end(), rank.begin(), rank.end());
      return out;
    };
  TradeStartupHooks& startup = GetTradeStartupHooks();
  if (!startup.createListFilterData)
    startup.createListFilterData = [] { return ListFilterDataMgr::GetInstance() != nullptr; };
  static bool releaseAdded = false;
  if (!std::exchange(releaseAdded, true))
    startup.releaseOthers.push_back([] {
      ListFilterDataMgr::ReleaseInstance();
      MarketVarietyData::ReleaseInstance();
      IndexComponentData::ReleaseInstance();
      MainPageData::ReleaseInstance();
    });
}
