// The shared vocabulary of markets: what kind of market a number is, real-time and delayed numbers,
// exchange-prefixed codes, code classification by its text, today's K-line period, and leading indexes.
// Market numbers are compared with constants, never read from configuration.
//
// Thread affinity: any thread (the lookup sets are built once, thread-safely, and then only read).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Marketcore/MarketCode.h"
#include "Marketcore/MarketPeriod.h"

bool IsFutureVariety(uint16_t market);
bool IsFutureTradeMarket(uint16_t market);
bool IsDeruriRerverVariety(uint16_t market);
bool IsDerurirOptionMarket(uint16_t market);
bool IsDerurirMarket(uint16_t market);
bool IsSettlementPriceMarket(uint16_t market);
bool IsSupportMarket(uint16_t market);
bool IsNeipanVariety(uint16_t market);
bool IsGN_VZ(int market);
bool IsGW_VZ(int market);
bool IsCN_VZ(int market);
bool IsCMEMarket(uint8_t market);
bool IsTOCOMMarket(uint16_t market);
bool IsTOCOMRealTimeMarket(uint16_t market);
bool IsHkDelayMarket(uint8_t market);
bool IsETFOptionMarket(uint8_t market);
bool IsQQ(int market);
bool IsProductIndexMarket(uint8_t market);
bool IsMGu(int market);
bool IsWaiHui(int market);
bool IsHK(int market);
bool IsH(int value);
bool IsSP(int market);
bool IsLevel2Market(int market);
bool IsBigDateVariety(uint16_t market);
bool IsHideSettlementPrice(int market);
bool IsUsePreClosePrice(uint16_t market);
bool IsMarketClearCCL(int market);
bool IsVolume100Market(int market);
bool IsStockAndFundsVariety(int market, int type, int ignored);
// By a security type: market 0 with type 10, or market 1 with type 9.
bool IsStockFundsVariety(int market, int type, int ignored);
bool IsStockChuangyeVariety(int market, int type, int ignored);
bool IsUsingCLoseDateVariety(int market);
bool IsSupportDayNightMarket(uint8_t market);
bool IsSupportPriceAlert(const MarketCode& code);
bool IsSupprtReplay(const MarketCode& code);

// Sets living for the process; the option set is handed out as a copy.
const std::set<int>& GetSupportMarket();
const std::set<int>& GetSupportNonTradeMarket();
const std::set<int>& GetSupportTradeMarket();
std::set<int> GetSupportTradeOptionMarket();

uint16_t ConvertHkMarket2DelayMarket(uint16_t market);
MarketCode ConvertHkMarket2DelayMarket(const MarketCode& code);
uint16_t ConvertHkDelayMarket2Market(uint16_t market);
MarketCode ConvertHkDelayMarket2Market(const MarketCode& code);
uint16_t ConvertTOCOMMarket2RealTimeMarket(uint16_t market);
MarketCode ConvertTOCOMMarket2RealTimeMarket(const MarketCode& code);
uint16_t ConvertTOCOMRealTimeMarket2DelayMarket(uint16_t market);
MarketCode ConvertTOCOMRealTimeMarket2DelayMarket(const MarketCode& code);

// The code with its exchange prefix ("SHFE|rb2405", "SH600000"); unchanged for a market without one.
std::string ConvertToMkCode(const std::string& code, uint16_t market);
std::string ConvertToMkCode(const std::wstring& code, uint16_t market);
// The quote server type of a market: 4 (domestic stocks and options), 8 (futures) or 5 (the rest).
int GetServerType(uint16_t market);
// The period that today's K-lines of a period are kept in.
int GetTodayKLinePeriodType(int period);
// "--" outside market 8; otherwise the open-close text of a trade (side 2 is the buy side).
std::wstring GetOpenCloseFlag(const MarketCode& code, int64_t opened, int64_t closed, int side);

// By the code text; a null code gives false.
bool IsHuiGouType(int market, const wchar_t* code);
bool IsQuanZheng(int market, const wchar_t* code);
bool IsZS_HK(int market, const wchar_t* code);
bool IsZS_MG(int market, const wchar_t* code);
bool IsCN_VZ(int market, const wchar_t* text);
bool IsGuestUser(const wchar_t* name);
bool IsMarketZJS_ContinuousVariety(const MarketCode& code);
bool IsUseNewUniStockDict();

// A leading index draws its leading line in place of the average line: the downloaded list decides while
// it holds any code, the built-in table otherwise.
bool IsLinXianZhishu(const MarketCode& code);
// The built-in table alone.
bool IsBuiltInLeadingIndex(const MarketCode& code);
size_t BuiltInLeadingIndexCount();

// What the rules ask of later subsystems; an empty function is logged once and answered with the
// failure value (no downloaded leading-index list, no quote record, no periods, server date 0).
struct MarketRuleNeighbours {
  std::function<size_t()> leadingListSize;  // the downloaded leading-index list
  std::function<bool(const MarketCode&)> leadingListHas;
  std::function<uint32_t()> serverDate;      // yyyymmdd of the quote server
  std::function<uint64_t()> serverDateTime;  // yyyymmddHHMMSS of the quote server
  std::function<bool(const MarketCode&)> hasQuoteRecord;
  std::function<bool(const MarketCode&, std::vector<MarketPeriod>&)> tradePeriods;
  // The trading-status byte of the code's quote record; false without the record or its extension.
  std::function<bool(const MarketCode&, uint8_t&)> tradingStatus;
};
MarketRuleNeighbours& GetMarketRuleNeighbours();
void NoteMissingRuleNeighbour(const char* what);
// Logs "[<component>] <what> is not available" the first time that pair is missing.
void NoteMissingNeighbourOnce(const wchar_t* component, const char* what);
