// The library's fixed market vocabulary: filled when the library loads, only read afterwards, by any
// thread without a lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MarketTables {

struct ExchangePair {
  const wchar_t* code;
  const wchar_t* name;
};
constexpr int kExchangePairCount = 7;
// Two identical copies: one for the futures contract data, one for the simulated-trading data.
extern const ExchangePair kDerurirExchanges[kExchangePairCount];
extern const ExchangePair kSimTradeExchanges[kExchangePairCount];
// The code of the first pair whose name matches, and the reverse; empty without a match.
std::wstring ExchangeCodeOf(const ExchangePair* pairs, int count, const std::wstring& name);
std::wstring ExchangeNameOf(const ExchangePair* pairs, int count, const std::wstring& code);

// Chart period id to caption (21 entries; custom periods have none).
const std::map<int32_t, std::wstring>& PeriodCaptions();
// Default period orders: all 20 periods, and the 15 without tick and second periods.
const std::vector<int32_t>& DefaultPeriodOrder();
const std::vector<int32_t>& DefaultPeriodOrderWithoutSeconds();
// The K-line periods kept per instrument, in order.
const std::vector<uint8_t>& InstrumentKLinePeriods();

// Plate id of a market: sets A-F in order, the markets 0, 1 and 2 by kind, every other market 2.
int PlateIdOfMarket(int32_t market, int kind);

// Risk-level codes in their order of places 1 to 24; the place of a code (1-based), 0 when unknown.
const std::vector<std::string>& RiskLevelCodes();
int RiskLevelPlace(const std::string& code);

// Keys of the risk warnings' special short tags.
extern const char* const kShortTagMain;
extern const char* const kShortTagSubMain;
extern const char* const kShortTagMarket;
extern const char* const kShortTagTradeTime;
extern const char* const kShortTagOptionTradeTime;

// Every watch-list filter category selected.
const std::vector<int32_t>& DefaultWatchListFilter();

}  // namespace MarketTables
