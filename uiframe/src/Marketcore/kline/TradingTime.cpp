// Trading-period tests and the trading-status names of a code.
#include "Marketcore/TradingTime.h"

#include <cwchar>
#include <vector>

#include "Marketcore/MarketRules.h"
#include "Marketcore/TradeCalendar.h"

namespace {

bool HasRecord(const MarketCode& code) {
  const auto& hook = GetMarketRuleNeighbours().hasQuoteRecord;
  if (!hook) {
    NoteMissingRuleNeighbour("quote records (quote center)");
    return false;
  }
  return hook(code);
}

bool PeriodsOf(const MarketCode& code, std::vector<MarketPeriod>& periods) {
  const auto& hook = GetMarketRuleNeighbours().tradePeriods;
  if (!hook) {
    NoteMissingRuleNeighbour("trading periods (market information)");
    return false;
  }
  return hook(code, periods) && !periods.empty();
}

// Minutes since 1970 of a local date and HHMM time, counted on the calendar.
int64_t MinuteOf(int64_t date, int64_t hhmm) {
  return CivilDayNumber(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                        static_cast<int>(date % 100)) * 1440 +
         hhmm / 100 * 60 + hhmm % 100;
}

}  // namespace

bool CheckIsInTodayDealTime(uint32_t date, uint32_t time, const MarketCode& code) {
  std::vector<MarketPeriod> periods;
  if (!HasRecord(code) || !PeriodsOf(code, periods)) return false;
  const auto d = static_cast<int64_t>(date);
  const auto t = static_cast<int64_t>(time);
  for (const MarketPeriod& p : periods) {
    // Equal positive day offsets: a session within one day.
    if (p.startDayOffset == p.endDayOffset && p.startDayOffset > 0) {
      if (d == p.startDate && p.startTime <= t && t <= p.endTime) return true;
    } else if ((d == p.startDate && p.startTime <= t && t < 2400) || (d == p.endDate && 0 <= t && t <= p.endTime)) {
      return true;
    }
  }
  return false;
}

std::wstring GetCodeOpenTime(const MarketCode& code) {
  std::vector<MarketPeriod> periods;
  if (!PeriodsOf(code, periods)) return {};
  const MarketPeriod& p = periods.front();
  wchar_t text[32];
  std::swprintf(text, 32, L"%02d/%02d %02d:%02d", p.startDate / 100 % 100, p.startDate % 100, p.startTime / 100,
                p.startTime % 100);
  return text;
}

int64_t GetCodeTime2OpenTime(const MarketCode& code) {
  std::vector<MarketPeriod> periods;
  if (!HasRecord(code) || !PeriodsOf(code, periods)) return 0;
  const auto& clock = GetMarketRuleNeighbours().serverDateTime;
  if (!clock) {
    NoteMissingRuleNeighbour("server date and time (quote center)");
    return 0;
  }
  const uint64_t now = clock();  // seconds are ignored
  const int64_t nowMinute =
      MinuteOf(static_cast<int64_t>(now / 1000000), static_cast<int64_t>(now % 1000000 / 100));
  return MinuteOf(periods.front().startDate, periods.front().startTime) - nowMinute;
}

std::wstring GetCodeTradeStatus(const MarketCode& code) {
  switch (code.market) {
    case 113: case 114: case 115: case 140: case 141: case 142:
    case 151: case 163: case 220: case 221: case 225: case 226: break;
    default: return {};
  }
  const auto& hook = GetMarketRuleNeighbours().tradingStatus;
  if (!hook) {
    NoteMissingRuleNeighbour("trading status of quote records (quote center)");
    return {};
  }
  uint8_t status = 0;
  if (!hook(code, status)) return {};
  switch (status) {
    case 0: return L"交易中";
    case 1: return L"已收盘";
    case 2: return L"盘前";
    case 3: return L"盘后";
    case 4: return L"夜盘中";
    case 5: return L"节假日";
    case 6: return L"盘中休市";
    case 7: return L"午间休市";
    case 8: return L"夜盘收盘";
    case 9: return L"交易中";
    case 11: {
      wchar_t text[64];
      std::swprintf(text, 64, L"距开盘%d分钟", static_cast<int>(GetCodeTime2OpenTime(code)));
      return text;
    }
    case 12: return L"集合竞价";
    case 13: return L"即将上市";
    default: return {};
  }
}
