#include "Marketcore/MarketRecordRules.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/watchlist/OwnChoiceInterface.h"
#include "Marketcore/watchlist/SelfSelectData.h"
#include "MissingPiece.h"

namespace DERURIR {

namespace {

const StockInfo* Entry(const MarketCode& code) {
  if (!QuoteCenter::IsInstanced()) return nullptr;
  return QuoteCenter::GetInstance()->GetStock(code);
}

bool Visible(const MarketCode& code, const StockInfo* entry, bool futuresOnly) {
  if (entry == nullptr) return false;
  auto& hooks = GetWatchListHooks();
  if (hooks.instrumentStatus && hooks.instrumentStatus(code, *entry) != 1) return false;
  if (hooks.needToHide) {
    if (hooks.needToHide(code)) return false;
  } else {
    NoteMissingPiece(L"Marketcore", L"market data hiding rule of watch-list views");
  }
  return !futuresOnly || IsDerurirMarket(code.market);
}

bool StockMarket(uint16_t market) { return market == 0 || market == 1 || market == 90; }

const std::vector<int> kAll{1, 1, 1, 1, 1};

}  // namespace

bool SelfSelectData::IsThirdBoard(const MarketCode&, const StockInfo* entry) {
  return entry != nullptr && static_cast<uint16_t>(entry->kind) == 81 && static_cast<uint16_t>(entry->subType) != 48;
}

bool SelfSelectData::IsShowMarketCode(const std::vector<int>& flags, const MarketCode& code, const StockInfo* entry) {
  if (flags.empty()) return false;
  const bool third = IsThirdBoard(code, entry);
  const bool stock = StockMarket(code.market);
  const bool fund = IsStockFundsVariety(code);
  const bool futures = IsDerurirMarket(code.market);
  const bool always = code.market == 157 || code.market == 158;
  auto flag = [&](size_t i) { return flags[i]; };
  for (size_t i = 0; i < flags.size() && i < 5; ++i) {
    switch (i) {
      case 0:
        if ((flag(0) == 1 && futures) || always) return true;
        break;
      case 1:
        if (!third && stock && (flag(1) == 1 || (flags.size() > 3 && flag(3) == 1 && fund))) return true;
        break;
      case 2:
        if (flag(2) == 1 && third) return true;
        break;
      case 3:
        if (fund && (flag(3) == 1 || (flag(1) == 1 && !third && stock))) return true;
        break;
      default: {
        static const int kNever[] = {105, 106, 107, 116, 128, 201};
        bool excluded = false;
        for (int m : kNever) excluded = excluded || code.market == m;
        if (flag(4) != 0 && !futures && !always && !third && !stock && !excluded && !fund) return true;
      }
    }
  }
  return false;
}

void SelfSelectData::GetSelectStockList(std::vector<MarketCode>& out, const std::string& name, bool futuresOnly) const {
  out.clear();
  const int index = FindFirst(name);
  if (index < 0) return;
  const std::vector<int> flags = OwnChoiceInterface::GetInstance()->GetFilterType();
  const bool filter = name == DefaultGroupName() && !futuresOnly && flags != kAll;
  for (const MarketCode& code : m_groups[static_cast<size_t>(index)].stockList) {
    const StockInfo* entry = Entry(code);
    if (filter && !IsShowMarketCode(flags, code, entry)) continue;
    if (!Visible(code, entry, futuresOnly)) continue;
    out.push_back(code);
  }
}

int SelfSelectData::GetSelectStockCount(const std::string& name, bool futuresOnly) const {
  std::vector<MarketCode> out;
  GetSelectStockList(out, name, futuresOnly);
  return static_cast<int>(out.size());
}

void SelfSelectData::GetOwnSelectStockList(std::vector<MarketCode>& out, const std::string& name,
                                           bool futuresOnly) const {
  out.clear();
  const SelfSelectData* current = OwnChoiceInterface::GetInstance()->GetLocal();
  const int index = current->FindFirst(name);
  if (index < 0) return;
  for (const MarketCode& code : current->m_groups[static_cast<size_t>(index)].stockList)
    if (Visible(code, Entry(code), futuresOnly)) out.push_back(code);
}

void SelfSelectData::GetTopStockList(std::vector<MarketCode>& out, const std::string& name, bool futuresOnly) const {
  out.clear();
  const int index = FindFirst(name);
  if (index < 0) return;
  for (const MarketCode& code : m_groups[static_cast<size_t>(index)].topList)
    if (Visible(code, Entry(code), futuresOnly)) out.push_back(code);
}

int SelfSelectData::GetTopStockCount(bool futuresOnly) const {
  int count = 0;
  for (const GroupItem& group : m_groups) {
    if (group.name != DefaultGroupName()) continue;
    for (const MarketCode& code : group.topList)
      if (Visible(code, Entry(code), futuresOnly)) ++count;
  }
  return count;
}

void SelfSelectData::MarkSelfSelect(bool mark) const {
  for (const GroupItem& group : m_groups)
    for (const MarketCode& code : group.stockList) OwnChoiceInterface::GetInstance()->MarkChoice(code, mark);
}

}  // namespace DERURIR
