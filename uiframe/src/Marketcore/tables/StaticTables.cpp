#include "Marketcore/StaticTables.h"

#include <algorithm>
#include <set>

namespace MarketTables {

#define VZ_EXCHANGES                                                                                       \
  {                                                                                                        \
    {L"CFFEX", L"中金所"}, {L"CZCE", L"郑商所"}, {L"DCE", L"大商所"}, {L"INE", L"上期能源"}, {L"SHFE", L"上期所"}, \
        {L"GFEX", L"广期所"}, { L"", L"" }                                                                \
  }
const ExchangePair kDerurirExchanges[kExchangePairCount] = VZ_EXCHANGES;
const ExchangePair kSimTradeExchanges[kExchangePairCount] = VZ_EXCHANGES;
#undef VZ_EXCHANGES

const char* const kShortTagMain = "main";
const char* const kShortTagSubMain = "subMain";
const char* const kShortTagMarket = "market";
const char* const kShortTagTradeTime = "tradeTime";
const char* const kShortTagOptionTradeTime = "optionTradeTime";

namespace {

const std::map<int32_t, std::wstring> g_periodCaptions = {
    {0, L"分时"},  {600, L"Tick"},  {7, L"日K"},    {8, L"周K"},    {9, L"月K"},    {10, L"季K"},   {12, L"年K"},
    {1, L"1分"},   {100, L"3分"},   {2, L"5分"},    {101, L"10分"}, {3, L"15分"},   {4, L"30分"},   {5, L"1小时"},
    {6, L"2小时"}, {102, L"3小时"}, {103, L"4小时"}, {501, L"5秒"},  {502, L"10秒"}, {503, L"15秒"}, {506, L"30秒"},
};
const std::vector<int32_t> g_periodOrder = {600, 7, 8, 9, 10, 12, 1, 100, 2, 101, 3, 4, 5, 6, 102, 103, 501, 502, 503, 506};
const std::vector<int32_t> g_periodOrderShort = {7, 8, 9, 10, 12, 1, 100, 2, 101, 3, 4, 5, 6, 102, 103};
const std::vector<uint8_t> g_klinePeriods = {1, 100, 2, 101, 3, 4, 5, 6, 102, 103, 7, 8, 9, 10, 12};

struct PlateSet {
  std::set<int32_t> markets;
  int plate;
};
const std::vector<PlateSet> g_plateSets = {
    {{113, 142, 114, 115, 220, 225, 159}, 2},
    {{101, 102, 103, 109, 108, 112, 104, 246, 111, 110, 134, 130, 132, 131}, 3},
    {{118, 122, 123}, 4},
    {{119, 120, 121, 133}, 5},
    {{151, 140, 141, 221, 139, 10, 12, 226}, 6},
    {{100}, 7},
};

const std::vector<std::string> g_riskLevels = {"N1-O",    "N1",   "N2-O", "N2",      "J1",   "S1",   "T1",   "L1-O-MS",
                                               "L1-O",    "L1",   "F1-1", "F1-2",    "L2-O-MS", "L2-O", "L2", "X1-O",
                                               "F2-O",    "F2",   "L3-O-MS", "L3-O", "L3",   "F3-O", "F4-O", "F3"};
const std::vector<int32_t> g_watchListFilter = {1, 1, 1, 1, 1};

}  // namespace

std::wstring ExchangeCodeOf(const ExchangePair* pairs, int count, const std::wstring& name) {
  for (int i = 0; pairs != nullptr && i < count; ++i)
    if (name == pairs[i].name) return pairs[i].code;
  return std::wstring();
}

std::wstring ExchangeNameOf(const ExchangePair* pairs, int count, const std::wstring& code) {
  for (int i = 0; pairs != nullptr && i < count; ++i)
    if (code == pairs[i].code) return pairs[i].name;
  return std::wstring();
}

const std::map<int32_t, std::wstring>& PeriodCaptions() { return g_periodCaptions; }
const std::vector<int32_t>& DefaultPeriodOrder() { return g_periodOrder; }
const std::vector<int32_t>& DefaultPeriodOrderWithoutSeconds() { return g_periodOrderShort; }
const std::vector<uint8_t>& InstrumentKLinePeriods() { return g_klinePeriods; }

int PlateIdOfMarket(int32_t market, int kind) {
  for (const PlateSet& s : g_plateSets)
    if (s.markets.count(market)) return s.plate;
  switch (market) {
    case 0: return kind == 5 ? 7 : 8;
    case 1: return kind == 1 ? 7 : 8;
    case 2: return 8;
    default: return 2;
  }
}

const std::vector<std::string>& RiskLevelCodes() { return g_riskLevels; }

int RiskLevelPlace(const std::string& code) {
  const auto it = std::find(g_riskLevels.begin(), g_riskLevels.end(), code);
  return it == g_riskLevels.end() ? 0 : static_cast<int>(it - g_riskLevels.begin()) + 1;
}

const std::vector<int32_t>& DefaultWatchListFilter() { return g_watchListFilter; }

}  // namespace MarketTables
