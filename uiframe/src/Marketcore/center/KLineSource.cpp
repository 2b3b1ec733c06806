#include "center/KLineSource.h"

#include "Marketcore/HqModule.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteNeighbours.h"

namespace center {

namespace {

constexpr char kWhat[] = "K-line request class (CRequestKLineData)";

template <class R, class F, class... A>
R Call(const F& f, R fallback, A&&... args) {
  if (!f) {
    NoteMissingQuoteCenterNeighbour(kWhat);
    return fallback;
  }
  return f(std::forward<A>(args)...);
}

}  // namespace

KLineSourceHooks& GetKLineSourceHooks() {
  static KLineSourceHooks hooks;
  return hooks;
}

KLineSource& KLines() {
  static KLineSource source;
  return source;
}

bool KLineSource::merged(std::vector<tagQuoteKLine>& out, const CodePeriod& cp, std::vector<QuoteContinueItem>& items) {
  return Call(GetKLineSourceHooks().merged, false, out, cp, items);
}
bool KLineSource::specialStockPeriod(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  return Call(GetKLineSourceHooks().specialStockPeriod, false, out, cp);
}
bool KLineSource::history(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  return Call(GetKLineSourceHooks().history, false, out, cp);
}
bool KLineSource::today(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  return Call(GetKLineSourceHooks().today, false, out, cp);
}
bool KLineSource::minuteLine(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  return Call(GetKLineSourceHooks().minuteLine, false, out, code);
}
bool KLineSource::minuteHistory(std::vector<tagQuoteKLine>& out, std::vector<int>& starts, const MarketCode& code,
                                int days) {
  return Call(GetKLineSourceHooks().minuteHistory, false, out, starts, code, days);
}
bool KLineSource::has(const CodePeriod& cp) { return Call(GetKLineSourceHooks().has, false, cp); }
bool KLineSource::hasMinute(const MarketCode& code, int days) {
  return Call(GetKLineSourceHooks().hasMinute, false, code, days);
}
int KLineSource::initMinuteHistory(const MarketCode& code, int bars) {
  return Call(GetKLineSourceHooks().initMinuteHistory, 0, code, bars);
}
bool KLineSource::trend(std::vector<tagQuoteKLine>& out, const MarketCode& code, unsigned date) {
  return Call(GetKLineSourceHooks().trend, false, out, code, date);
}
bool KLineSource::trendDay(const MarketCode& code, unsigned date, tagQuoteKLine& out) {
  return Call(GetKLineSourceHooks().trendDay, false, code, date, out);
}
uint32_t KLineSource::currentTime(const MarketCode& code) {
  return Call(GetKLineSourceHooks().currentTime, 0u, code);
}
std::vector<HistorySamePeriodMonthInfo> KLineSource::info1070(const MarketCode& code) {
  return Call(GetKLineSourceHooks().info1070, std::vector<HistorySamePeriodMonthInfo>{}, code);
}
std::vector<ContractCoressPeriod>& KLineSource::crossPeriods(const MarketCode& code) {
  static std::vector<ContractCoressPeriod> none;
  const auto& f = GetKLineSourceHooks().crossPeriods;
  if (!f) {
    NoteMissingQuoteCenterNeighbour(kWhat);
    none.clear();
    return none;
  }
  return f(code);
}
bool KLineSource::assistKLine(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  return Call(GetKLineSourceHooks().assistKLine, false, out, code);
}
int32_t KLineSource::assistMinuteVersion(const MarketCode& code) {
  return Call(GetKLineSourceHooks().assistMinuteVersion, 0, code);
}
bool KLineSource::assistMinute(std::vector<double>& out, int32_t& divisor, const MarketCode& code) {
  return Call(GetKLineSourceHooks().assistMinute, false, out, divisor, code);
}

void KLineSource::trendError(const QuoteRecvError& error) {
  const auto& f = GetKLineSourceHooks().trendError;
  if (!f) {
    NoteMissingQuoteCenterNeighbour(kWhat);
    return;
  }
  f(error);
}

bool HasMarketRight(uint16_t market) {
  if (!IsCMEMarket(static_cast<uint8_t>(market))) return true;
  const QuoteNeighbourHooks& h = GetQuoteNeighbourHooks();
  if (!CallNeighbour(h.isCMEMarketSignedNeeded, "agreement markets (IsCMEMarketSignedNeeded)", false)) return true;
  const std::string uid = HqModule::IsInstanced() ? HqModule::GetInstance()->GetPassUserUID() : std::string();
  return CallNeighbour(h.cmeMarketSigned, "agreement state (CME market signed)", false, uid);
}

}  // namespace center
