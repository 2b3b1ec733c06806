// Market rules that read a code's quote record, the user's rights or the quote switches: classification
// by security type and name, display decimals, the base price, option and futures-to-spot lookups.
// A code without a quote record makes every record-based predicate false.
//
// Thread affinity: the UI thread, like the quote records and rights it reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"

struct StockInfo;

// The option figures of an option's quote record: prices of the underlying are scaled by 10^exponent.
struct OptionQuoteExtension {
  double strike = 0;
  MarketCode underlying;
  uint32_t underlyingLast = 0;
  uint32_t underlyingPrevious = 0;
  uint8_t exponent = 0;
  std::string underlyingUniqueId;
};

// What these rules ask of later subsystems; an empty function is logged once and answered with the
// failure value.
struct MarketRecordNeighbours {
  // QuoteCenter::GetStock; the quote center installs it.
  std::function<const StockInfo*(const MarketCode&)> quoteRecord;
  // The option extension of a quote record; false without one.
  std::function<bool(const MarketCode&, OptionQuoteExtension&)> optionExtension;
  // DERURIR::GetDerurirContractItem: the option-type character of a contract with a name; false without.
  std::function<bool(const MarketCode&, char& optionType)> contractOptionType;
  // GetMarketCodeFromUniqueID.
  std::function<bool(const std::string& uniqueId, MarketCode& out)> marketCodeFromUniqueId;
  // CTradeCoperation::GeMainContinuousContract of a market and variety type.
  std::function<bool(uint16_t market, int type, MarketCode& out)> mainContinuousContract;
};
MarketRecordNeighbours& GetMarketRecordNeighbours();

bool IsKeChuangBan(int market, const MarketCode& code);
bool IsBeijingMarketIndex(int market, const MarketCode& code);
bool IsGZVZ(int market, const MarketCode& code);
bool IsTBVZ(int market, const MarketCode& code);
bool IsStockAndFundsVariety(const MarketCode& code);
bool IsStockAndFundsVariety(const StockInfo* record);
bool IsStockFundsVariety(const MarketCode& code);
bool IsStockFundsVariety(const StockInfo* record);
// Markets 113-115, 142, 220, 225; in 220 not the continuous or index series named "连续"/"指数".
bool IsTradeVariety(const MarketCode& code);
bool IsSupportCodeDataDisplay(const MarketCode& code);

// Rights and switches.
bool IsHaveTOCOMRealTimeMarketRight();
bool IsHaveFiveRange(const MarketCode& code, bool flag);
bool IsHaveTotalBuySell(const MarketCode& code);
bool IsDerurirOptionRelativeMarket(uint8_t market);
// Removes the codes of markets 101 to 103 while the agreement is in force and the user has not signed.
void FilterCMEMarketCodeWhenUnsign(std::vector<MarketCode>& codes);

// The record's display decimals; 0 without a record.
int GetDecimal(const MarketCode& code);
// The reference price of changes by the price-change base mode; 0 without a record or prices.
double GetBasePrice(const MarketCode& code);
// The underlying's last price (the previous one while the last is 0) of an option record; 0 without one.
double GetUnderlyingLastPriceFromOption(const StockInfo* record);
MarketCode GetOptionUnderlyingMarketCode(const MarketCode& code);
// 0 at the money, 1 in the money, 2 out of the money, -1 when it cannot be computed.
int CalcOptionValueType(const MarketCode& code);
MarketCode GetFuture2SpotCode(const MarketCode& code);
MarketCode GetSpot2DerurirCode(const MarketCode& code);
bool IsShowFutureBasisVariety(const MarketCode& code);
bool IsShowFutureBasisVariety(const MarketCode& code, MarketCode& out);
std::string GetSupportDisplayDataCode(const MarketCode& code);
