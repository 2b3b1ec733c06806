// Conversions between a futures contract, its variety's main and sub-main contracts, the main-continuous
// codes and the variety index, and the handling of expired codes. Stateless; UI thread (they read the
// quote center and the trade cooperation object's main-contract registry).
#pragma once

#include <string>

#include "Marketcore/MarketCode.h"

#define MARKETCORE_API __attribute__((visibility("default")))

struct StockInfo;
struct tagTradeStockName;

namespace TradeCom {

// Main-contract kinds kept in a quote record.
enum : int { kMainContract = 1, kSubMainContract = 2, kMainContinuous = 3, kSubMainContinuous = 4 };
constexpr uint16_t kVarietyIndexMarket = 159;

MARKETCORE_API bool IsCodeMainContract(const MarketCode& code);
MARKETCORE_API bool IsCodeMainContract(const StockInfo* stock);
MARKETCORE_API bool IsCodeSubMainContract(const MarketCode& code);
MARKETCORE_API bool IsCodeSubMainContract(const StockInfo* stock);
MARKETCORE_API bool IsCodeMainContinuous(const MarketCode& code);
MARKETCORE_API bool IsCodeMainContinuous(const StockInfo* stock);
MARKETCORE_API bool IsCodeSubMainContinuous(const MarketCode& code);
MARKETCORE_API bool IsCodeSubMainContinuous(const StockInfo* stock);
MARKETCORE_API bool IsCodeMainOrSubMainContract(const MarketCode& code);
MARKETCORE_API bool IsCodeMainOrSubMainContract(const StockInfo* stock);
MARKETCORE_API bool IsCodeMainOrSubMainContinuous(const MarketCode& code);
MARKETCORE_API bool IsCodeMainOrSubMainContinuous(const StockInfo* stock);

MARKETCORE_API MarketCode ConvertCode2MainContract(const MarketCode& code);
MARKETCORE_API MarketCode ConvertCode2MainContract(const StockInfo* stock);
MARKETCORE_API MarketCode ConvertCode2MainContinuous(const MarketCode& code);
MARKETCORE_API MarketCode ConvertCode2MainContinuous(const StockInfo* stock);
MARKETCORE_API MarketCode ConvertCode2VareityIndex(const MarketCode& code);
MARKETCORE_API MarketCode ConvertCode2VareityIndex(const StockInfo* stock);
MARKETCORE_API void ConvertConvertMainContract2RealContract(MarketCode& code);
MARKETCORE_API MarketCode ConvertExpiredCode2MainContinuousContract(const MarketCode& code);
MARKETCORE_API MarketCode ConvertExpiredCode2MainContract(const MarketCode& code);
MARKETCORE_API std::string GetExpiredCodeName(const MarketCode& code);
MARKETCORE_API int CheckCodeValid(int market, const wchar_t* code, tagTradeStockName* name);

}  // namespace TradeCom
