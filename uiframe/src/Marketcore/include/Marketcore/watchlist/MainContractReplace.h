// Replacing contracts of a watch-list group of the current list by the variety's main contract, main
// continuous contract or variety index. Changes go through the group store, so they are saved and
// uploaded as every other edit. UI thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "win/types.h"

#define MARKETCORE_MAINCONTRACT_API __attribute__((visibility("default")))

// A contract's dictionary entry as the replacement reads it.
struct ContractFacts {
  int status = 1;  // 1 live
  int type = 0;
  std::string name;  // code page 936
};

// What the replacement takes from the dictionary, market reference data and the trade session. An empty
// function is a piece not built yet: nothing is replaced and that is said once.
struct MainContractHooks {
  std::function<std::optional<ContractFacts>(const MarketCode&)> facts;  // QuoteCenter::GetStock
  std::function<bool(int market)> isFutureVariety;
  std::function<bool(const MarketCode&)> isIndustryIndex;
  std::function<std::optional<MarketCode>(const MarketCode&)> mainContinuousOfIndex;
  std::function<bool(const MarketCode&)> isMainContract;
  std::function<bool(const MarketCode&)> isMainContinuous;
  std::function<MarketCode(const MarketCode&)> toMainContract;
  std::function<MarketCode(const MarketCode&)> toMainContinuous;
  std::function<MarketCode(const MarketCode&)> toVarietyIndex;
  std::function<MarketCode(int market, int type)> mainContractOf;  // CTradeCoperation::GetMainContract
};
MARKETCORE_MAINCONTRACT_API MainContractHooks& GetMainContractHooks();

namespace DERURIR {

// The list with main contracts: the rebuilt list and the instruments that were replaced.
MARKETCORE_MAINCONTRACT_API void RebuildWithMainContracts(const std::vector<MarketCode>& in,
                                                          std::vector<MarketCode>& rebuilt,
                                                          std::vector<MarketCode>& replaced);
MARKETCORE_MAINCONTRACT_API bool ReplaceAll2MainContract(const std::string& groupName, HWND owner);
MARKETCORE_MAINCONTRACT_API bool ReplaceCode2MainContract(MarketCode& code, const std::string& groupName);
MARKETCORE_MAINCONTRACT_API bool ReplaceCode2MainContract(const std::vector<MarketCode>& codes,
                                                          const std::string& groupName);
MARKETCORE_MAINCONTRACT_API bool ReplaceCode2MainContinuous(MarketCode& code, const std::string& groupName);
MARKETCORE_MAINCONTRACT_API bool ReplaceCode2MainContinuous(const std::vector<MarketCode>& codes,
                                                            const std::string& groupName);
MARKETCORE_MAINCONTRACT_API bool ReplaceCode2VarietyIndex(MarketCode& code, const std::string& groupName);
MARKETCORE_MAINCONTRACT_API bool ReplaceCode2VarietyIndex(const std::vector<MarketCode>& codes,
                                                          const std::string& groupName);

}  // namespace DERURIR
