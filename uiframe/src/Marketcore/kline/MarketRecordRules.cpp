// Market rules over a code's quote record, the user's rights and the quote switches.
#include "Marketcore/MarketRecordRules.h"

#include <cmath>
#include <cstring>

#include "Marketcore/CodeConfigDataMgr.h"
#include "Marketcore/CommonConfigInterface.h"
#include "Marketcore/HqModule.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/QuoteSubscriptionNeighbours.h"
#include "Marketcore/refdata/OverseasConfig.h"
#include "Marketcore/refdata/QuoteVarietyData.h"
#include "win/codepage.h"

MarketRecordNeighbours& GetMarketRecordNeighbours() {
  static MarketRecordNeighbours hooks;
  return hooks;
}

namespace {

const StockInfo* Record(const MarketCode& code) {
  const auto& hook = GetMarketRecordNeighbours().quoteRecord;
  if (!hook) {
    NoteMissingRuleNeighbour("quote records (QuoteCenter::GetStock)");
    return nullptr;
  }
  return hook(code);
}

bool IsZero(double v) { return v > -0.00001 && v < 0.00001; }

bool InList(int market, std::initializer_list<int> list) {
  for (int m : list) {
    if (m == market) return true;
  }
  return false;
}

// The markets whose product codes come from the domestic code configuration.
bool IsDomesticFutures(int market) { return IsFutureVariety(static_cast<uint16_t>(market)); }

bool OptionExtensionOf(const MarketCode& code, OptionQuoteExtension& out) {
  const auto& hook = GetMarketRecordNeighbours().optionExtension;
  if (!hook) {
    NoteMissingRuleNeighbour("option extension of quote records");
    return false;
  }
  return hook(code, out);
}

double UnderlyingPrice(const OptionQuoteExtension& ext) {
  const uint32_t raw = ext.underlyingLast != 0 ? ext.underlyingLast : ext.underlyingPrevious;
  return raw / std::pow(10.0, ext.exponent);
}

}  // namespace

bool IsKeChuangBan(int market, const MarketCode& code) {
  if (market != 1) return false;
  const StockInfo* s = Record(code);
  return s && s->kind == 23;
}

bool IsBeijingMarketIndex(int market, const MarketCode& code) {
  if (market != 0) return false;
  const StockInfo* s = Record(code);
  return s && s->kind == 34;
}

bool IsGZVZ(int market, const MarketCode& code) {
  if (code.code.empty() || market != 8) return false;
  const StockInfo* s = Record(code);
  return s && (s->kind & 0xFF) == 168;
}

bool IsTBVZ(int market, const MarketCode& code) {
  if (code.code.empty() || market != 8) return false;
  const StockInfo* s = Record(code);
  return s && (s->kind & 0xFF) == 169;
}

bool IsStockAndFundsVariety(const StockInfo* record) {
  return record && InList(record->market, {0, 1, 2, 47, 90});
}
bool IsStockAndFundsVariety(const MarketCode& code) { return IsStockAndFundsVariety(Record(code)); }

bool IsStockFundsVariety(const StockInfo* record) {
  return record && IsStockFundsVariety(record->market, record->kind, 0);
}
bool IsStockFundsVariety(const MarketCode& code) { return IsStockFundsVariety(Record(code)); }

bool IsTradeVariety(const MarketCode& code) {
  if (!IsFutureTradeMarket(code.market)) return false;
  if (code.market != 220) return true;
  const StockInfo* s = Record(code);
  if (!s) return true;
  const std::wstring name = win::MultiByteToWide(std::string(s->name, strnlen(s->name, sizeof s->name)), 936);
  return name.find(L"连续") == std::wstring::npos && name.find(L"指数") == std::wstring::npos;
}

bool IsSupportCodeDataDisplay(const MarketCode& code) {
  if (IsDomesticFutures(code.market)) {
    const StockInfo* s = Record(code);
    if (!s) return false;
    switch (s->market) {
      case 113: return s->kind == 5 || s->kind == 6;
      case 142: return s->kind == 1;
      case 220: return InList(s->kind, {1, 2, 3, 7});
      default: return false;
    }
  }
  if (code.market > 0xFF || !WaipanMarketConfigMgr::GetInstance()->IsWaipanMarketSupport(static_cast<uint8_t>(code.market)))
    return false;
  const StockInfo* s = Record(code);
  if (!s) return false;
  switch (s->market) {
    case 101: return s->kind == 1 || s->kind == 5;
    case 102: return s->kind == 1;
    case 112: return s->kind == 2;
    default: return false;
  }
}

bool IsHaveTOCOMRealTimeMarketRight() {
  return HqModule::IsInstanced() && HqModule::GetInstance()->IsHaveTOCOMRealTimeRight();
}

bool IsHaveFiveRange(const MarketCode& code, bool flag) {
  if (code.code.empty()) return false;
  if (IsDerurirOptionMarket(code.market) && !CommonConfigInterface::GetInstance()->IsShowOptionL2()) return false;
  if (InList(code.market, {0, 1, 10, 11, 12, 113, 118, 142, 151, 163})) return true;
  return HqModule::IsInstanced() && HqModule::GetInstance()->IsHaveFutLevel2PermissionInMarket(code.market, flag) != 0;
}

bool IsHaveTotalBuySell(const MarketCode& code) {
  if (code.code.empty()) return false;
  const CommonConfigInterface* config = CommonConfigInterface::GetInstance();
  const bool shown = IsDerurirOptionMarket(code.market) ? config->IsShowOptionL2() : config->IsShowL2TotalBuySell();
  if (!shown) return false;
  if (!HqModule::IsInstanced() || HqModule::GetInstance()->IsHaveFutLevel2PermissionInMarket(code.market, true) == 0)
    return false;
  return InList(code.market, {114, 115, 140, 141, 225, 226});
}

bool IsDerurirOptionRelativeMarket(uint8_t market) {
  return CommonConfigInterface::GetInstance()->IsSupportStockRelatedOption() &&
         InList(market, {113, 114, 115, 142, 225});
}

void FilterCMEMarketCodeWhenUnsign(std::vector<MarketCode>& codes) {
  if (!IsCMEMarketSignedNeeded() || IsCMEMarketSignedUser()) return;
  std::erase_if(codes, [](const MarketCode& c) { return InList(c.market, {101, 102, 103}); });
}

int GetDecimal(const MarketCode& code) {
  const StockInfo* s = Record(code);
  return s ? s->decimals : 0;
}

double GetBasePrice(const MarketCode& code) {
  const StockInfo* s = Record(code);
  if (!s || !s->snapshot) return 0;
  const auto& modeHook = GetQuoteCenterNeighbours().pricePercentMode;
  if (!modeHook) {
    NoteMissingRuleNeighbour("price-change base (CTradeCoperation::GetPricePercentMode)");
    return 0;
  }
  const StockSnapshot& p = *s->snapshot;
  // The first price that is not missing, in the mode's order.
  auto first = [](double a, double b, double c) { return !IsZero(a) ? a : !IsZero(b) ? b : c; };
  switch (modeHook()) {
    case 0: return first(p.preSettlement, p.preClose, p.open);
    case 1: return first(p.preClose, p.open, p.preSettlement);
    case 2: return first(p.open, p.preSettlement, p.preClose);
    default: return 0;
  }
}

double GetUnderlyingLastPriceFromOption(const StockInfo* record) {
  if (!record) return 0;
  OptionQuoteExtension ext;
  if (!OptionExtensionOf(record->Code(), ext)) return 0;
  return UnderlyingPrice(ext);
}

MarketCode GetOptionUnderlyingMarketCode(const MarketCode& code) {
  if (!IsDerurirOptionMarket(code.market)) return MarketCode(0, "");
  const StockInfo* s = Record(code);
  OptionQuoteExtension ext;
  if (!s || !OptionExtensionOf(code, ext)) return MarketCode(0, "");
  if (s->market != 221) return ext.underlying;
  const auto& parse = GetMarketRecordNeighbours().marketCodeFromUniqueId;
  if (!parse) {
    NoteMissingRuleNeighbour("unique ids (GetMarketCodeFromUniqueID)");
    return MarketCode(0, "");
  }
  MarketCode out(0, "");
  return parse(ext.underlyingUniqueId, out) ? out : MarketCode(0, "");
}

int CalcOptionValueType(const MarketCode& code) {
  const auto& contract = GetMarketRecordNeighbours().contractOptionType;
  if (!contract) {
    NoteMissingRuleNeighbour("option contracts (DERURIR::GetDerurirContractItem)");
    return -1;
  }
  char optionType = 0;
  if (!contract(code, optionType)) return -1;
  OptionQuoteExtension ext;
  if (!Record(code) || !OptionExtensionOf(code, ext)) return -1;
  if (ext.underlyingLast == 0 && ext.underlyingPrevious == 0) return -1;
  const double d = UnderlyingPrice(ext) - ext.strike;
  const bool atTheMoney = d > -0.00001 && d < 0.00001;
  if (optionType == '1') return atTheMoney ? 0 : d > 0 ? 1 : 2;
  if (optionType == '2') return atTheMoney ? 0 : d > 0 ? 2 : 1;
  return 0;
}

MarketCode GetFuture2SpotCode(const MarketCode& code) {
  if (!IsFutureTradeMarket(code.market)) return MarketCode(0, "");
  const StockInfo* s = Record(code);
  if (!s) return MarketCode(0, "");
  const auto& main = GetMarketRecordNeighbours().mainContinuousContract;
  if (!main) {
    NoteMissingRuleNeighbour("main continuous contracts (CTradeCoperation::GeMainContinuousContract)");
    return MarketCode(0, "");
  }
  MarketCode continuous(0, "");
  if (!main(s->market, s->kind, continuous)) return MarketCode(0, "");
  MarketCode out(0, "");
  DERURIR::QuoteVarietyData* v = DERURIR::QuoteVarietyData::GetInstance();
  return v && v->getConvertedMarketCode(continuous, out) ? out : MarketCode(0, "");
}

MarketCode GetSpot2DerurirCode(const MarketCode& code) {
  if (code.market != 0 && code.market != 1) return MarketCode(0, "");
  MarketCode out(0, "");
  DERURIR::QuoteVarietyData* v = DERURIR::QuoteVarietyData::GetInstance();
  return v && v->getConvertedMarketCode(code, out) ? out : MarketCode(0, "");
}

bool IsShowFutureBasisVariety(const MarketCode& code, MarketCode& out) {
  out = GetFuture2SpotCode(code);
  if (!out.code.empty()) return true;
  out = GetSpot2DerurirCode(code);
  return !out.code.empty();
}

bool IsShowFutureBasisVariety(const MarketCode& code) {
  MarketCode out;
  return IsShowFutureBasisVariety(code, out);
}

std::string GetSupportDisplayDataCode(const MarketCode& code) {
  const StockInfo* s = Record(code);
  if (!s) return std::string();
  if (IsDomesticFutures(code.market)) return CodeConfigDataMgr::GetInstance()->GetProductCode(s->market, s->kind);
  return WaipanMarketConfigMgr::GetInstance()->GetProductCode(static_cast<uint8_t>(s->market), s->kind);
}
