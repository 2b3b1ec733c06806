// What the option, field-list and extra-information requests and answers take from neighbours that are
// built elsewhere or chosen at run time. Owners install their functions at start-up on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct OptionFieldHooks {
  // The common switch "seriesOptionsOpen" is above 0; empty: CommonConfigInterface answers.
  std::function<bool()> seriesOptionsOpen;
  // The stores of the extra-information files of answer 8539 (name, the value before the content, content,
  // its length): type 4 IndexComponentData::DoSaveData, type 5 ListFilterDataMgr::DoSaveData, type 8
  // MarketVarietyData::DoSaveData. Empty: the file is dropped and that is logged once.
  using SaveData = std::function<void(const std::string& name, int32_t value, const char* data, int32_t length)>;
  SaveData saveIndexComponent;
  SaveData saveListFilterData;
  SaveData saveMarketVarietyData;
};
OptionFieldHooks& GetOptionFieldHooks();
// The switch through the hook, else from CommonConfigInterface.
bool SeriesOptionsOpen();

// The largest extra-information file answer 8539 may inflate to; a larger or endless one is dropped.
constexpr size_t kMaxExtraInfoSize = 16u << 20;
