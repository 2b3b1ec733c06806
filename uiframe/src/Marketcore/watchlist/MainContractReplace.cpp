#include "Marketcore/watchlist/MainContractReplace.h"

#include <algorithm>

#include "Marketcore/TextConv.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "MissingPiece.h"

MainContractHooks& GetMainContractHooks() {
  static MainContractHooks hooks;
  return hooks;
}

namespace DERURIR {

namespace {

bool Ready() {
  const auto& h = GetMainContractHooks();
  if (h.facts && h.isFutureVariety && h.isIndustryIndex && h.mainContinuousOfIndex && h.isMainContract &&
      h.isMainContinuous && h.toMainContract && h.toMainContinuous && h.toVarietyIndex && h.mainContractOf)
    return true;
  NoteMissingPiece(L"Marketcore", L"main-contract lookups (dictionary, reference data, trade session)");
  return false;
}

bool FutureOr159(int market) { return market == 159 || GetMainContractHooks().isFutureVariety(market); }

enum class Kind { kMain, kContinuous, kIndex };

// Steps 1 to 3 of a single replacement: the new code, or none.
std::optional<MarketCode> Converted(const MarketCode& code, Kind kind) {
  const auto& h = GetMainContractHooks();
  if (kind == Kind::kIndex) {
    if (code.market == 159 || !h.isFutureVariety(code.market)) return std::nullopt;
  } else if (!FutureOr159(code.market)) {
    return std::nullopt;
  }
  if (!h.facts(code)) return std::nullopt;
  if (kind == Kind::kMain && h.isMainContract(code)) return std::nullopt;
  if (kind == Kind::kContinuous && h.isMainContinuous(code)) return std::nullopt;
  const MarketCode to = kind == Kind::kMain         ? h.toMainContract(code)
                        : kind == Kind::kContinuous ? h.toMainContinuous(code)
                                                    : h.toVarietyIndex(code);
  if (to.code.empty()) return std::nullopt;
  return to;
}

bool ReplaceOne(MarketCode& code, const std::string& groupName, Kind kind) {
  if (!Ready()) return false;
  const std::optional<MarketCode> to = Converted(code, kind);
  if (!to) return false;
  OwnChoiceInterface::GetInstance()->GetLocal()->ReplaceStock(groupName, code, *to, true);
  code = *to;
  return true;
}

bool ReplaceList(const std::vector<MarketCode>& codes, const std::string& groupName, Kind kind) {
  if (codes.empty() || !Ready()) return false;
  SelfSelectData* list = OwnChoiceInterface::GetInstance()->GetLocal();
  for (const MarketCode& code : codes)
    if (const std::optional<MarketCode> to = Converted(code, kind)) list->ReplaceStock(groupName, code, *to, false);
  list->DoSaveLocal(groupName);
  return true;
}

}  // namespace

void RebuildWithMainContracts(const std::vector<MarketCode>& in, std::vector<MarketCode>& rebuilt,
                              std::vector<MarketCode>& replaced) {
  const auto& h = GetMainContractHooks();
  rebuilt.clear();
  replaced.clear();
  for (const MarketCode& code : in) {
    const std::optional<ContractFacts> facts = h.facts(code);
    const bool future = h.isFutureVariety(code.market);
    if (future && (!facts || facts->status != 1)) continue;
    if (code.market == 159) {
      if (h.isIndustryIndex(code)) {
        rebuilt.push_back(code);
        continue;
      }
      const std::optional<MarketCode> continuous = h.mainContinuousOfIndex(code);
      if (!continuous) continue;
      const MarketCode to = h.toMainContract(*continuous);
      if (to.code.empty()) continue;
      rebuilt.push_back(to);
      replaced.push_back(code);
    } else if (future && !h.isMainContract(code)) {
      const MarketCode to = h.mainContractOf(code.market, facts->type);
      if (to.code.empty()) continue;
      rebuilt.push_back(to);
      replaced.push_back(code);
    } else {
      rebuilt.push_back(code);
    }
  }
  std::vector<MarketCode> unique;
  for (const MarketCode& code : rebuilt)
    if (std::find(unique.begin(), unique.end(), code) == unique.end()) unique.push_back(code);
  rebuilt = unique;
}

bool ReplaceAll2MainContract(const std::string& groupName, HWND owner) {
  if (!Ready()) return false;
  OwnChoiceInterface* manager = OwnChoiceInterface::GetInstance();
  SelfSelectData* list = manager->GetLocal();
  const GroupItem* group = nullptr;
  for (const GroupItem& g : list->GetData())
    if (g.name == groupName) {
      group = &g;
      break;
    }
  if (group == nullptr) return false;
  std::vector<MarketCode> tops, topsReplaced, stocks, stocksReplaced;
  RebuildWithMainContracts(group->topList, tops, topsReplaced);
  RebuildWithMainContracts(group->stockList, stocks, stocksReplaced);
  if (topsReplaced.empty() && stocksReplaced.empty()) {
    bool futuresLeft = false;
    for (const auto* rebuilt : {&tops, &stocks})
      for (const MarketCode& code : *rebuilt) futuresLeft = futuresLeft || FutureOr159(code.market);
    OwnChoiceInterface::ShowNotice(owner, futuresLeft ? L"\u5f53\u524d\u81ea\u9009\u5df2\u5168\u90e8\u4e3a\u65b0\u4e3b\u529b\u5408\u7ea6\uff0c\u65e0\u9700\u66ff\u6362"
                                                      : L"\u5f53\u524d\u81ea\u9009\u65e0\u53ef\u66ff\u6362\u5408\u7ea6");
    return false;
  }
  std::wstring names;
  for (size_t i = 0; i < stocksReplaced.size(); ++i) {
    const std::optional<ContractFacts> facts = GetMainContractHooks().facts(stocksReplaced[i]);
    if (!facts) continue;
    names += GbkToWString(facts->name.c_str());
    if (i + 1 < stocksReplaced.size()) names += L"\u3001";
  }
  const std::wstring question = L"\u5f53\u524d\u81ea\u9009\u4e2d\u6709" + names + L" \u5171" +
                                std::to_wstring(stocksReplaced.size()) +
                                L"\u4e2a\u5408\u7ea6\u53ef\u66ff\u6362\u4e3a\u65b0\u4e3b\u529b\u5408\u7ea6\uff0c\u786e\u8ba4\u5168\u90e8\u66ff\u6362\uff1f";
  auto& box = GetWatchListHooks().dlgMessageBox;
  if (!box) {
    NoteMissingPiece(L"Marketcore", L"skinned message box (DlgMessageBox) for the main-contract question");
    return false;
  }
  if (box(owner, question, L"\u63d0\u793a\u4fe1\u606f") != 1) return false;
  const std::string name = groupName;  // the group may move while the list changes
  list->ReplaceStock(name, stocks, tops);
  return true;
}

bool ReplaceCode2MainContract(MarketCode& code, const std::string& groupName) {
  return ReplaceOne(code, groupName, Kind::kMain);
}
bool ReplaceCode2MainContract(const std::vector<MarketCode>& codes, const std::string& groupName) {
  return ReplaceList(codes, groupName, Kind::kMain);
}
bool ReplaceCode2MainContinuous(MarketCode& code, const std::string& groupName) {
  return ReplaceOne(code, groupName, Kind::kContinuous);
}
bool ReplaceCode2MainContinuous(const std::vector<MarketCode>& codes, const std::string& groupName) {
  return ReplaceList(codes, groupName, Kind::kContinuous);
}
bool ReplaceCode2VarietyIndex(MarketCode& code, const std::string& groupName) {
  return ReplaceOne(code, groupName, Kind::kIndex);
}
bool ReplaceCode2VarietyIndex(const std::vector<MarketCode>& codes, const std::string& groupName) {
  return ReplaceList(codes, groupName, Kind::kIndex);
}

}  // namespace DERURIR
