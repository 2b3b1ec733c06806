// Market groups, market number conversions, exchange prefixes and code classification by text.
#include "Marketcore/MarketRules.h"

#include <algorithm>
#include <cwctype>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string_view>

#include "Lumberly/Logger.h"
#include "win/codepage.h"

namespace {

// Inclusive ranges of market numbers.
struct Range {
  int from;
  int to;
};

bool In(int market, std::initializer_list<Range> ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [market](Range r) { return market >= r.from && market <= r.to; });
}

std::set<int> SetOf(std::initializer_list<Range> ranges) {
  std::set<int> out;
  for (Range r : ranges) {
    for (int m = r.from; m <= r.to; ++m) out.insert(m);
  }
  return out;
}

const std::initializer_list<Range> kFutureTrade = {{113, 115}, {142, 142}, {220, 220}, {225, 225}};
const std::initializer_list<Range> kDerurirOption = {{140, 141}, {151, 151}, {163, 163}, {221, 221}, {226, 226}};
const std::initializer_list<Range> kDerurirServer = {{113, 115}, {140, 142}, {151, 151}, {157, 157}, {159, 159},
                                                     {163, 163}, {220, 221}, {225, 226}};

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool IsFutureVariety(uint16_t market) { return In(market, kFutureTrade); }
bool IsFutureTradeMarket(uint16_t market) { return In(market, kFutureTrade); }
bool IsDeruriRerverVariety(uint16_t market) { return In(market, kDerurirServer); }
bool IsDerurirOptionMarket(uint16_t market) { return In(market, kDerurirOption); }
bool IsDerurirMarket(uint16_t market) {
  static const std::set<int> set = SetOf({{101, 104}, {108, 115}, {118, 118}, {130, 132}, {134, 134}, {140, 142},
                                          {151, 151}, {159, 159}, {163, 163}, {220, 221}, {225, 226}, {246, 246}});
  return set.count(market) != 0;
}
bool IsSettlementPriceMarket(uint16_t market) {
  static const std::set<int> set =
      SetOf({{101, 104}, {108, 115}, {118, 118}, {122, 123}, {130, 132}, {134, 134}, {139, 142}, {151, 151},
             {159, 159}, {163, 163}, {220, 221}, {225, 226}});
  return set.count(market) != 0;
}
bool IsSupportMarket(uint16_t market) {
  static const std::set<int> set =
      SetOf({{0, 2}, {10, 10}, {12, 12}, {47, 47}, {90, 90}, {100, 104}, {108, 115}, {118, 124}, {130, 134},
             {139, 142}, {151, 151}, {157, 157}, {159, 159}, {163, 163}, {220, 221}, {225, 226}, {246, 246},
             {251, 251}});
  return set.count(market) != 0;
}
bool IsNeipanVariety(uint16_t market) { return In(market, {{0, 2}, {8, 8}, {10, 12}, {47, 47}, {90, 90}}); }
bool IsGN_VZ(int market) { return In(market, {{113, 115}, {142, 142}, {159, 159}, {220, 220}, {225, 225}}); }
bool IsGW_VZ(int market) { return In(market, {{101, 104}, {108, 112}, {246, 246}}); }
bool IsCN_VZ(int market) { return In(market, {{151, 153}}); }
bool IsCMEMarket(uint8_t market) { return In(market, {{101, 103}}); }
bool IsTOCOMMarket(uint16_t market) { return market == 111; }
bool IsTOCOMRealTimeMarket(uint16_t market) { return market == 149; }
bool IsHkDelayMarket(uint8_t market) { return In(market, {{130, 132}, {134, 134}, {139, 139}}); }
bool IsETFOptionMarket(uint8_t market) { return market == 10 || market == 12; }
bool IsQQ(int market) { return In(market, {{10, 12}}); }
bool IsProductIndexMarket(uint8_t market) { return market == 159; }
bool IsMGu(int market) { return In(market, {{105, 107}}); }
bool IsWaiHui(int market) { return In(market, {{119, 121}, {133, 133}}); }
bool IsHK(int market) { return market == 6 || market == 116; }
bool IsH(int value) { return value == 3 || value == 6; }
bool IsSP(int market) {
  return In(market, {{8, 8}, {101, 104}, {108, 115}, {118, 118}, {225, 225}, {246, 246}});
}
bool IsLevel2Market(int market) { return In(market, {{114, 115}, {220, 220}}); }
bool IsBigDateVariety(uint16_t market) {
  return In(market, {{101, 103}, {108, 109}, {112, 112}, {119, 119}, {122, 122}, {133, 133}});
}
bool IsHideSettlementPrice(int market) { return In(market, {{0, 1}, {100, 100}, {119, 121}, {133, 133}}); }
bool IsUsePreClosePrice(uint16_t market) { return In(market, {{0, 1}, {100, 100}, {119, 121}}); }
bool IsMarketClearCCL(int market) { return In(market, {{0, 1}, {100, 100}, {124, 124}, {251, 251}}); }
bool IsVolume100Market(int market) { return In(market, {{0, 2}, {47, 47}, {90, 90}}); }
bool IsStockAndFundsVariety(int market, int, int) { return In(market, {{0, 2}, {47, 47}, {90, 90}}); }
bool IsStockFundsVariety(int market, int type, int) { return (market == 0 && type == 10) || (market == 1 && type == 9); }
bool IsStockChuangyeVariety(int market, int type, int) { return market == 0 && type == 80; }
bool IsUsingCLoseDateVariety(int market) {
  static const std::set<int> set =
      SetOf({{104, 104}, {110, 111}, {113, 115}, {118, 118}, {131, 132}, {134, 134}, {140, 142}, {151, 151},
             {159, 159}, {163, 163}, {220, 221}, {225, 226}, {246, 246}});
  return set.count(market) != 0;
}
bool IsSupportDayNightMarket(uint8_t market) {
  return IsDeruriRerverVariety(market) || In(market, {{118, 118}, {157, 159}});
}
bool IsSupportPriceAlert(const MarketCode& code) {
  return In(code.market, {{113, 115}, {140, 142}, {151, 151}, {159, 159}, {163, 163}, {220, 221}, {225, 226}});
}
bool IsSupprtReplay(const MarketCode& code) {
  return In(code.market, {{113, 115}, {140, 142}, {151, 151}, {163, 163}, {220, 221}, {225, 226}});
}

const std::set<int>& GetSupportMarket() {
  static const std::set<int> set =
      SetOf({{0, 2}, {10, 10}, {12, 12}, {47, 47}, {90, 90}, {100, 104}, {108, 115}, {118, 118}, {122, 124},
             {130, 134}, {139, 142}, {151, 151}, {159, 159}, {163, 163}, {220, 221}, {225, 226}, {246, 246},
             {251, 251}});
  return set;
}
const std::set<int>& GetSupportNonTradeMarket() {
  static const std::set<int> set =
      SetOf({{0, 2}, {10, 10}, {12, 12}, {47, 47}, {90, 90}, {100, 104}, {108, 112}, {118, 124}, {130, 134},
             {139, 141}, {151, 151}, {159, 159}, {163, 163}, {221, 221}, {226, 226}, {246, 246}, {251, 251}});
  return set;
}
const std::set<int>& GetSupportTradeMarket() {
  static const std::set<int> set = SetOf(kFutureTrade);
  return set;
}
std::set<int> GetSupportTradeOptionMarket() { return SetOf(kDerurirOption); }

namespace {

struct MarketPair {
  uint16_t realTime;
  uint16_t delayed;
};
constexpr MarketPair kHkDelay[] = {{130, 242}, {131, 241}, {132, 243}, {134, 240}, {139, 245}};

}  // namespace

uint16_t ConvertHkMarket2DelayMarket(uint16_t market) {
  for (MarketPair p : kHkDelay) {
    if (p.realTime == market) return p.delayed;
  }
  return market;
}
MarketCode ConvertHkMarket2DelayMarket(const MarketCode& code) {
  return MarketCode(ConvertHkMarket2DelayMarket(code.market), code.code);
}
uint16_t ConvertHkDelayMarket2Market(uint16_t market) {
  for (MarketPair p : kHkDelay) {
    if (p.delayed == market) return p.realTime;
  }
  return market;
}
MarketCode ConvertHkDelayMarket2Market(const MarketCode& code) {
  return MarketCode(ConvertHkDelayMarket2Market(code.market), code.code);
}
uint16_t ConvertTOCOMMarket2RealTimeMarket(uint16_t market) { return market == 111 ? 149 : market; }
MarketCode ConvertTOCOMMarket2RealTimeMarket(const MarketCode& code) {
  return MarketCode(ConvertTOCOMMarket2RealTimeMarket(code.market), code.code);
}
uint16_t ConvertTOCOMRealTimeMarket2DelayMarket(uint16_t market) { return market == 149 ? 111 : market; }
MarketCode ConvertTOCOMRealTimeMarket2DelayMarket(const MarketCode& code) {
  return MarketCode(ConvertTOCOMRealTimeMarket2DelayMarket(code.market), code.code);
}

std::string ConvertToMkCode(const std::string& code, uint16_t market) {
  const char* prefix = nullptr;
  switch (market) {
    case 0: prefix = "SZ"; break;
    case 1: prefix = "SH"; break;
    case 8: prefix = "SF"; break;
    case 10: prefix = "SO"; break;
    case 12: prefix = "ZO"; break;
    case 105: prefix = "NASDAQ|"; break;
    case 106: prefix = "NYSE|"; break;
    case 107: prefix = "AMEX|"; break;
    case 113: prefix = "SHFE|"; break;
    case 114: prefix = "DCE|"; break;
    case 115: prefix = "CZCE|"; break;
    case 142: prefix = "INE|"; break;
    case 225: prefix = "GFEX|"; break;
    case 116:
      if (code == "HSCCI") {
        prefix = "HS|";
      } else if (code == "HSI" || code == "HSCEI" || code == "DJIA" || code == "NDX" || code == "SPX") {
        prefix = "QQZS|";
      } else {
        prefix = "HK|";
      }
      break;
    default: return code;
  }
  return prefix + code;
}

std::string ConvertToMkCode(const std::wstring& code, uint16_t market) {
  return ConvertToMkCode(win::WideToMultiByte(code, 936), market);
}

int GetServerType(uint16_t market) {
  if (In(market, {{0, 2}, {8, 8}, {10, 12}, {47, 47}, {90, 90}})) return 4;
  return IsFutureVariety(market) ? 8 : 5;
}

int GetTodayKLinePeriodType(int period) {
  if (period >= 1001 && period <= 1999) return 1;
  if (period >= 2001 && period <= 2999) return 5;
  if (period >= 3001 && period <= 4999) return 7;
  if ((period >= 7 && period <= 12) || period == 100) return 7;
  switch (period) {
    case 101: return 8;
    case 102: return 9;
    case 103: return 10;
    case 501: return 11;
    case 502: return 12;
    case 503: return 13;
    case 506: return 14;
    default: return period;
  }
}

std::wstring GetOpenCloseFlag(const MarketCode& code, int64_t opened, int64_t closed, int side) {
  if (code.market != 8) return L"--";
  const bool buy = side == 2;
  if (opened == 0) return L"双平";
  if (closed == 0) return L"双开";
  if (opened == closed) return buy ? L"多换" : L"空换";
  if (opened > closed) return buy ? L"多开" : L"空开";
  return buy ? L"空平" : L"多平";
}

bool IsHuiGouType(int market, const wchar_t* code) {
  if (code == nullptr) return false;
  const std::wstring_view c(code);
  if (market == 0) return StartsWith(c, L"131");
  if (market == 1) {
    return c.size() >= 3 && StartsWith(c, L"20") && c[2] >= L'1' && c[2] <= L'4';
  }
  return false;
}

bool IsQuanZheng(int market, const wchar_t* code) {
  if (code == nullptr) return false;
  const std::wstring_view c(code);
  if (c.size() != 6) return false;
  if (market == 1) return StartsWith(c, L"580");
  if (market == 0) return StartsWith(c, L"038") || StartsWith(c, L"0310") || StartsWith(c, L"0300");
  return false;
}

bool IsZS_HK(int market, const wchar_t* code) {
  if (code == nullptr) return false;
  if (market == 124 || market == 125) return true;
  const std::wstring_view c(code);
  return market == 100 && (c == L"HSI" || c == L"HSAHP" || c == L"HSCEI");
}

bool IsZS_MG(int market, const wchar_t* code) {
  if (code == nullptr) return false;
  const std::wstring_view c(code);
  return market == 100 && (c == L"DJIA" || c == L"SPX" || c == L"NDX");
}

bool IsCN_VZ(int, const wchar_t*) { return false; }

bool IsGuestUser(const wchar_t* name) {
  if (name == nullptr || *name == 0) return true;
  std::wstring lower(name);
  for (wchar_t& ch : lower) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
  return lower == L"guest";
}

bool IsMarketZJS_ContinuousVariety(const MarketCode& code) {
  static const std::set<std::string> codes = {"IHM0", "IHM1", "IHS1", "IHS2", "IFM0", "IFM1", "IFS1",
                                              "IFS2", "ICM0", "ICM1", "ICS1", "ICS2", "TSS0", "TSS1",
                                              "TSS2", "TFS0", "TFS1", "TFS2", "TS0",  "TS1",  "TS2"};
  return code.market == 220 && codes.count(code.code) != 0;
}

bool IsUseNewUniStockDict() { return true; }

MarketRuleNeighbours& GetMarketRuleNeighbours() {
  static MarketRuleNeighbours hooks;
  return hooks;
}

void NoteMissingNeighbourOnce(const wchar_t* component, const char* what) {
  static std::mutex mutex;
  static std::set<std::wstring> noted;
  const std::wstring line =
      L"[" + std::wstring(component) + L"] " + win::MultiByteToWide(what, CP_UTF8) + L" is not available";
  {
    std::lock_guard lock(mutex);
    if (!noted.insert(line).second) return;
  }
  CComPtr<Lumberly::CLogger> logger = Lumberly::CLogger::GetLogger(component);
  if (logger) logger->WriteLogLine(line.c_str(), Lumberly::LOG_LEVEL_WARNING);
}

void NoteMissingRuleNeighbour(const char* what) { NoteMissingNeighbourOnce(L"MarketRules", what); }

bool IsLinXianZhishu(const MarketCode& code) {
  const MarketRuleNeighbours& hooks = GetMarketRuleNeighbours();
  if (hooks.leadingListSize && hooks.leadingListHas) {
    if (hooks.leadingListSize() > 0) return hooks.leadingListHas(code);
  } else {
    NoteMissingRuleNeighbour("downloaded leading-index list");
  }
  return IsBuiltInLeadingIndex(code);
}
