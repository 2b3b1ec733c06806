// The current table set of the variety file and what is derived from it, behind one shared mutex.
#pragma once

#include <memory>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "Marketcore/refdata/QuoteVarietyData.h"

namespace DERURIR::varietystate {

struct State {
  std::shared_mutex mutex;
  std::shared_ptr<VarietyTables> tables = std::make_shared<VarietyTables>();
  // Markets a full read did not list: asked again, they answer false without another read until the
  // file is read for some other reason.
  std::set<int> missedMarkets;
  // Industry group keys, built on first need and kept.
  std::vector<std::wstring> industryKeys;
  int fileReads = 0;
};

State& Get();

}  // namespace DERURIR::varietystate
