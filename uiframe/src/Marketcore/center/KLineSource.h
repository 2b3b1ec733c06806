// The K-line request class's stores as the quote center's accessors read them. The class belongs to the
// quote module and is installed here when it starts; until then every read notes it once and fails.
#pragma once

#include <functional>
#include <vector>

#include "Marketcore/QuoteCenter.h"

namespace center {

struct KLineSourceHooks {
  std::function<bool(std::vector<tagQuoteKLine>&, const CodePeriod&, std::vector<QuoteContinueItem>&)> merged;
  std::function<bool(std::vector<tagQuoteKLine>&, const CodePeriod&)> specialStockPeriod;
  std::function<bool(std::vector<tagQuoteKLine>&, const CodePeriod&)> history;
  std::function<bool(std::vector<tagQuoteKLine>&, const CodePeriod&)> today;
  std::function<bool(std::vector<tagQuoteKLine>&, const MarketCode&)> minuteLine;
  std::function<bool(std::vector<tagQuoteKLine>&, std::vector<int>&, const MarketCode&, int)> minuteHistory;
  std::function<bool(const CodePeriod&)> has;
  std::function<bool(const MarketCode&, int)> hasMinute;
  std::function<int(const MarketCode&, int)> initMinuteHistory;
  std::function<bool(std::vector<tagQuoteKLine>&, const MarketCode&, unsigned)> trend;
  std::function<bool(const MarketCode&, unsigned, tagQuoteKLine&)> trendDay;
  std::function<uint32_t(const MarketCode&)> currentTime;
  std::function<std::vector<HistorySamePeriodMonthInfo>(const MarketCode&)> info1070;
  std::function<std::vector<ContractCoressPeriod>&(const MarketCode&)> crossPeriods;
  std::function<bool(std::vector<tagQuoteKLine>&, const MarketCode&)> assistKLine;
  std::function<int32_t(const MarketCode&)> assistMinuteVersion;
  std::function<bool(std::vector<double>&, int32_t&, const MarketCode&)> assistMinute;
  // The trend-line error handler (transport errors of requests 1061 and 1115).
  std::function<void(const QuoteRecvError&)> trendError;
};
KLineSourceHooks& GetKLineSourceHooks();

// Calls through the hooks; a missing hook notes the K-line request class once and gives the failure value.
class KLineSource {
 public:
  bool merged(std::vector<tagQuoteKLine>& out, const CodePeriod& cp, std::vector<QuoteContinueItem>& items);
  bool specialStockPeriod(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool history(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool today(std::vector<tagQuoteKLine>& out, const CodePeriod& cp);
  bool minuteLine(std::vector<tagQuoteKLine>& out, const MarketCode& code);
  bool minuteHistory(std::vector<tagQuoteKLine>& out, std::vector<int>& starts, const MarketCode& code, int days);
  bool has(const CodePeriod& cp);
  bool hasMinute(const MarketCode& code, int days);
  int initMinuteHistory(const MarketCode& code, int bars);
  bool trend(std::vector<tagQuoteKLine>& out, const MarketCode& code, unsigned date);
  bool trendDay(const MarketCode& code, unsigned date, tagQuoteKLine& out);
  uint32_t currentTime(const MarketCode& code);
  std::vector<HistorySamePeriodMonthInfo> info1070(const MarketCode& code);
  std::vector<ContractCoressPeriod>& crossPeriods(const MarketCode& code);
  bool assistKLine(std::vector<tagQuoteKLine>& out, const MarketCode& code);
  int32_t assistMinuteVersion(const MarketCode& code);
  bool assistMinute(std::vector<double>& out, int32_t& divisor, const MarketCode& code);
  void trendError(const QuoteRecvError& error);
};
KLineSource& KLines();

// One bar per tick, in tick order: date key time * 100 + the sequence number within the same second,
// prices divided by 10^precision.
void AppendTickBars(const std::vector<QuoteDealDetail>& ticks, int precision, std::vector<tagQuoteKLine>& out);

// The user may receive the market's quotes (agreement markets need a signed agreement).
bool HasMarketRight(uint16_t market);

}  // namespace center
