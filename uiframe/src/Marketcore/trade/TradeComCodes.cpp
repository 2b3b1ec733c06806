#include "Marketcore/TradeComCodes.h"

#include <cctype>

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/TextConv.h"
#include "Marketcore/TradeCoperation.h"
#include "Marketcore/refdata/QuoteVarietyData.h"

namespace TradeCom {

namespace {

StockInfo* Get(const MarketCode& code) {
  if (code.code.empty()) return nullptr;
  QuoteCenter* center = QuoteCenter::GetInstance();
  return center ? center->GetStock(code) : nullptr;
}

// The quote record's main-contract kind, for futures markets only.
int Kind(const StockInfo* s) {
  if (!s || !IsFutureVariety(s->market)) return 0;
  return s->subType;
}

CTradeCoperationImpl* Trade() { return CTradeCoperationImpl::GetInstance(); }

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the run of digits that ends the text.
size_t TrailingDigits(const std::string& s) {
  size_t n = 0;
  while (n < s.size() && IsDigit(s[s.size() - 1 - n])) ++n;
  return n;
}

std::optional<RefStock> IndexToMainContinuous(const StockInfo* s) {
  DERURIR::QuoteVarietyData* varieties = DERURIR::QuoteVarietyData::GetInstance();
  if (!varieties) return std::nullopt;
  return varieties->FindMainContinuousCodeByIndexMarketCode(MarketCode(kVarietyIndexMarket, s->code));
}

}  // namespace

bool IsCodeMainContract(const StockInfo* s) { return Kind(s) == kMainContract; }
bool IsCodeSubMainContract(const StockInfo* s) { return Kind(s) == kSubMainContract; }
bool IsCodeMainContinuous(const StockInfo* s) { return Kind(s) == kMainContinuous; }
bool IsCodeSubMainContinuous(const StockInfo* s) { return Kind(s) == kSubMainContinuous; }
bool IsCodeMainOrSubMainContract(const StockInfo* s) {
  const int k = Kind(s);
  return k == kMainContract || k == kSubMainContract;
}
bool IsCodeMainOrSubMainContinuous(const StockInfo* s) {
  const int k = Kind(s);
  return k == kMainContinuous || k == kSubMainContinuous;
}
bool IsCodeMainContract(const MarketCode& c) { return IsCodeMainContract(Get(c)); }
bool IsCodeSubMainContract(const MarketCode& c) { return IsCodeSubMainContract(Get(c)); }
bool IsCodeMainContinuous(const MarketCode& c) { return !c.code.empty() && IsCodeMainContinuous(Get(c)); }
bool IsCodeSubMainContinuous(const MarketCode& c) { return IsCodeSubMainContinuous(Get(c)); }
bool IsCodeMainOrSubMainContract(const MarketCode& c) { return IsCodeMainOrSubMainContract(Get(c)); }
bool IsCodeMainOrSubMainContinuous(const MarketCode& c) { return IsCodeMainOrSubMainContinuous(Get(c)); }

MarketCode ConvertCode2MainContinuous(const StockInfo* s) {
  if (!s) return {};
  if (s->market == kVarietyIndexMarket) {
    const std::optional<RefStock> found = IndexToMainContinuous(s);
    return found ? found->code : MarketCode();
  }
  return Trade()->GeMainContinuousContract(MarketType(s->market, s->variety));
}

MarketCode ConvertCode2MainContract(const StockInfo* s) {
  if (!s) return {};
  if (s->market == kVarietyIndexMarket) {
    const std::optional<RefStock> found = IndexToMainContinuous(s);
    if (!found) return {};
    return ConvertCode2MainContract(Get(found->code));
  }
  return Trade()->GetMainContract(MarketType(s->market, s->variety));
}

MarketCode ConvertCode2VareityIndex(const StockInfo* s) {
  if (!s) return {};
  if (s->market == kVarietyIndexMarket) return MarketCode(s->market, s->code);
  const MarketCode continuous = ConvertCode2MainContinuous(s);
  DERURIR::QuoteVarietyData* varieties = DERURIR::QuoteVarietyData::GetInstance();
  if (!varieties) return {};
  const std::optional<RefStock> index = varieties->FindIndexMarketCodeByMainMarketCode(continuous);
  if (index && index->code.market == kVarietyIndexMarket) return index->code;
  return {};
}

MarketCode ConvertCode2MainContinuous(const MarketCode& c) { return ConvertCode2MainContinuous(Get(c)); }
MarketCode ConvertCode2MainContract(const MarketCode& c) { return ConvertCode2MainContract(Get(c)); }
MarketCode ConvertCode2VareityIndex(const MarketCode& c) { return ConvertCode2VareityIndex(Get(c)); }

void ConvertConvertMainContract2RealContract(MarketCode& code) {
  MarketCode result;
  if (Trade()->ConvertMainContinuousToMainContract(result, code)) code = result;
}

MarketCode ConvertExpiredCode2MainContinuousContract(const MarketCode& code) {
  if (!IsFutureVariety(code.market) || code.code.empty()) return {};
  const StockInfo* s = Get(code);
  if (!s) return {};
  if (s->variety == -999) {
    std::string text;
    for (char c : code.code)
      if (!IsDigit(c)) text.push_back(c);
    text += (code.market == 115 || code.market == 220) ? "M" : "m";
    return MarketCode(code.market, text);
  }
  if (Kind(s) == kMainContinuous) return MarketCode(s->market, s->code);
  return Trade()->GeMainContinuousContract(MarketType(s->market, s->variety));
}

MarketCode ConvertExpiredCode2MainContract(const MarketCode& code) {
  const MarketCode continuous = ConvertExpiredCode2MainContinuousContract(code);
  const StockInfo* s = Get(continuous);
  if (!s) return {};
  return Trade()->GetMainContract(MarketType(s->market, s->variety));
}

std::string GetExpiredCodeName(const MarketCode& code) {
  const StockInfo* s = Get(code);
  if (!s) return {};
  if (!IsFutureVariety(code.market) || s->dictValue == 1) return s->name;
  const StockInfo* main = Get(ConvertExpiredCode2MainContract(code));
  if (!main) return {};
  // The main contract's name without its trailing digits, then the expired code's own trailing digits (a
  // code without them is kept whole).
  std::string base = main->name;
  base.resize(base.size() - TrailingDigits(base));
  const size_t n = TrailingDigits(code.code);
  return base + (n == 0 ? code.code : code.code.substr(code.code.size() - n));
}

int CheckCodeValid(int market, const wchar_t* code, tagTradeStockName*) {
  if (!code) return 0;
  return Get(MarketCode(static_cast<uint16_t>(market), WideToGbk(code))) ? 1 : 0;
}

}  // namespace TradeCom
