// The main-contract registry of the trade cooperation object: the server's main, sub-main, main-continuous
// and sub-main-continuous contracts, each marked in its quote record, with the answer cached per variety.
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TradeComCodes.h"
#include "Marketcore/TradeCoperation.h"

namespace {

// Roles: 0 main, 1 sub-main, 2 main-continuous, 3 sub-main-continuous; the quote record's main-contract
// kind is the role plus 1.
StockInfo* Record(const MarketCode& code) {
  QuoteCenter* center = QuoteCenter::GetInstance();
  return center ? center->GetStock(code) : nullptr;
}

}  // namespace

void CTradeCoperationImpl::UpdateMarked(std::set<MarketCode>& incoming, int role) {
  for (const MarketCode& old : mains_[role])
    if (StockInfo* s = Record(old)) s->subType = 0;
  mainCache_[role].clear();
  for (const MarketCode& code : incoming) {
    StockInfo* s = Record(code);
    if (!s) continue;
    s->subType = static_cast<int16_t>(role + 1);
    if (s->variety != -999) mainCache_[role].emplace(MarketType(code.market, s->variety), code);
  }
  mains_[role].swap(incoming);
}

void CTradeCoperationImpl::UpdateMainContract(std::set<MarketCode>& mains, std::set<MarketCode>& subMains) {
  // Both old sets lose their marks first, so a contract moving between them keeps the new one.
  for (int role : {0, 1})
    for (const MarketCode& old : mains_[role])
      if (StockInfo* s = Record(old)) s->subType = 0;
  UpdateMarked(mains, 0);
  UpdateMarked(subMains, 1);
}

void CTradeCoperationImpl::UpdateMainContract(const std::vector<MarketCode>& mains,
                                              const std::vector<MarketCode>& subMains) {
  std::set<MarketCode> a(mains.begin(), mains.end()), b(subMains.begin(), subMains.end());
  UpdateMainContract(a, b);
}

void CTradeCoperationImpl::UpdateMainContinuousContract(std::set<MarketCode>& mains, std::set<MarketCode>& subMains) {
  for (int role : {2, 3})
    for (const MarketCode& old : mains_[role])
      if (StockInfo* s = Record(old)) s->subType = 0;
  UpdateMarked(mains, 2);
  UpdateMarked(subMains, 3);
}

void CTradeCoperationImpl::UpdateMainContinuousContract(const std::vector<MarketCode>& mains,
                                                        const std::vector<MarketCode>& subMains) {
  std::set<MarketCode> a(mains.begin(), mains.end()), b(subMains.begin(), subMains.end());
  UpdateMainContinuousContract(a, b);
}

MarketCode CTradeCoperationImpl::FindInRole(const MarketType& type, int role) {
  auto cached = mainCache_[role].find(type);
  if (cached != mainCache_[role].end()) return cached->second;
  for (const MarketCode& code : mains_[role]) {
    const StockInfo* s = Record(code);
    if (!s || s->variety == -999) continue;
    if (code.market == type.market && s->variety == type.type) {
      mainCache_[role].emplace(type, code);
      return code;
    }
  }
  return MarketCode();
}

MarketCode CTradeCoperationImpl::GetMainContract(const MarketType& type) { return FindInRole(type, 0); }
MarketCode CTradeCoperationImpl::GetSubMainContract(const MarketType& type) { return FindInRole(type, 1); }
MarketCode CTradeCoperationImpl::GeMainContinuousContract(const MarketType& type) { return FindInRole(type, 2); }

void CTradeCoperationImpl::GetMainContractList(std::vector<MarketCode>& out) const {
  out.assign(mains_[0].begin(), mains_[0].end());
}

bool CTradeCoperationImpl::ConvertMainContinuousToMainContract(MarketCode& out, const MarketCode& in) {
  if (!IsFutureVariety(in.market)) return false;
  const StockInfo* s = Record(in);
  if (!s) return false;
  const MarketType type(in.market, s->variety);
  if (TradeCom::IsCodeMainContinuous(s))
    out = GetMainContract(type);
  else if (TradeCom::IsCodeSubMainContinuous(s))
    out = GetSubMainContract(type);
  else
    return false;
  return out.market == in.market;
}
