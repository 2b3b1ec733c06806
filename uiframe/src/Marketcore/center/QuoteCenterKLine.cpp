// The K-line, minute-line and tick accessors of the quote center: the choice between the disk cache and
// the K-line request class, prices divided into display units, open interest cleared where a market has
// none, and bars built from ticks.
#include <cmath>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "center/CenterInternal.h"
#include "center/KLineSource.h"

namespace {

bool IsHaveCMEMarketRightOf(uint16_t market) { return center::HasMarketRight(market); }

// 10^float_base of the code's market unit, float_base 2 when the lookup fails.
int UnitPrecision(const MarketCode& code) {
  MarketUnitItem item;
  if (!MarketInfoV2::GetInstance()->GetMarketInfo(item, code)) return 2;
  return item.float_base;
}

// Each price becomes float(double(price) / 10^precision). For precisions 1 to 4 the product with the
// double reciprocal rounds to the same float for every float value (checked over all 2^32 of them; from
// 5 on, results in the subnormal range can differ), and multiplying is several times faster than
// dividing over thousands of bars. Other precisions divide.
template <class Scale>
void ScalePrices(std::vector<tagQuoteKLine>& bars, bool previousToo, Scale scale) {
  for (tagQuoteKLine& b : bars) {
    b.average = scale(b.average);
    b.high = scale(b.high);
    b.low = scale(b.low);
    b.open = scale(b.open);
    b.close = scale(b.close);
    b.settlement = scale(b.settlement);
    if (previousToo) {
      b.prevClose = scale(b.prevClose);
      b.prevSettlement = scale(b.prevSettlement);
    }
  }
}

void DividePrices(std::vector<tagQuoteKLine>& bars, int precision, bool previousToo) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4};
  if (precision == 0) return;  // x / 1.0 is x
  if (precision > 0 && precision <= 4) {
    const double r = 1.0 / kPowers[precision];
    ScalePrices(bars, previousToo, [r](float v) { return static_cast<float>(v * r); });
    return;
  }
  const double d = std::pow(10.0, precision);
  ScalePrices(bars, previousToo, [d](float v) { return static_cast<float>(v / d); });
}

void ClearOpenInterest(std::vector<tagQuoteKLine>& bars, uint16_t market) {
  if (!IsMarketClearCCL(market)) return;
  for (tagQuoteKLine& b : bars) {
    b.openInterest = 0;
    b.extraOpenInterest = 0;
  }
}

bool IsRequestClassHistoryMarket(uint16_t m) {
  switch (m) {
    case 0: case 1: case 2: case 8: case 10: case 11: case 12: case 47: case 90: return true;
    default: return false;
  }
}

}  // namespace

void center::AppendTickBars(const std::vector<QuoteDealDetail>& ticks, int precision,
                            std::vector<tagQuoteKLine>& out) {
  const double divisor = std::pow(10.0, precision);
  int previousTime = 0;
  int seq = 0;
  for (const QuoteDealDetail& t : ticks) {
    seq = t.time == previousTime ? seq + 1 : 0;
    previousTime = t.time;
    tagQuoteKLine bar;
    bar.date = static_cast<int32_t>(static_cast<int64_t>(t.time) * 100 + seq);
    bar.stamp = static_cast<uint64_t>(static_cast<int64_t>(t.date)) * 100000000ull +
                static_cast<uint64_t>(static_cast<int64_t>(t.time) * 100 + seq);
    bar.open = bar.high = bar.low = bar.close = static_cast<float>(t.price / divisor);
    bar.volume = static_cast<uint64_t>(t.volume);
    bar.openInterest = static_cast<uint64_t>(static_cast<int64_t>(t.valueA));
    bar.extraQuantity = static_cast<uint64_t>(static_cast<uint32_t>(t.valueB));
    bar.reserved = t.last;
    out.push_back(bar);
  }
}

bool QuoteCenter::GetKLineData(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  std::vector<QuoteContinueItem> items;
  return GetKLineData(out, cp, items);
}

bool QuoteCenter::GetKLineData(std::vector<tagQuoteKLine>& out, const CodePeriod& cp,
                               std::vector<QuoteContinueItem>& items) {
  if (!IsHaveCMEMarketRightOf(cp.market)) return false;
  return center::KLines().merged(out, cp, items);
}

bool QuoteCenter::GetKLineDataSpecialProcessStockPeriod(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  return center::KLines().specialStockPeriod(out, cp);
}

bool QuoteCenter::GetKLineData_H(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  if (!IsHaveCMEMarketRightOf(cp.market)) return false;
  const bool ok = IsRequestClassHistoryMarket(cp.market) ? center::KLines().history(out, cp)
                                                         : CKLineData::GetInstance()->ReadKLineData(cp, out);
  DividePrices(out, CKLineData::GetInstance()->GetKLinePrecision(cp), true);
  ClearOpenInterest(out, cp.market);
  return ok;
}

bool QuoteCenter::GetKLineData_T(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  if (!IsHaveCMEMarketRightOf(cp.market)) return false;
  const bool ok = center::KLines().today(out, cp);
  DividePrices(out, UnitPrecision(MarketCode(cp.market, cp.code)), true);
  ClearOpenInterest(out, cp.market);
  return ok;
}

bool QuoteCenter::GetKLineData_Tick(std::vector<tagQuoteKLine>& out, const CodePeriod& cp) {
  const MarketCode code(cp.market, cp.code);
  center::AppendTickBars(GetCurQuoteDetail(code, 0), UnitPrecision(code), out);
  return true;
}

bool QuoteCenter::GetMLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  const bool ok = center::KLines().minuteLine(out, code);
  const int p = UnitPrecision(code);
  const double d = std::pow(10.0, p);
  const double averageDivisor = std::pow(10.0, IsNeipanVariety(code.market) ? p : p + 1);
  for (tagQuoteKLine& b : out) {
    b.average = static_cast<float>(b.average / averageDivisor);
    b.high = static_cast<float>(b.high / d);
    b.low = static_cast<float>(b.low / d);
    b.open = static_cast<float>(b.open / d);
    b.close = static_cast<float>(b.close / d);
    b.settlement = static_cast<float>(b.settlement / d);
  }
  ClearOpenInterest(out, code.market);
  return ok;
}

bool QuoteCenter::GetMLineData_H(std::vector<tagQuoteKLine>& out, std::vector<int>& dayStarts,
                                 const MarketCode& code, int days) {
  const bool ok = center::KLines().minuteHistory(out, dayStarts, code, days);
  ClearOpenInterest(out, code.market);
  return ok;
}

bool QuoteCenter::GetMLineData_H(std::vector<tagQuoteKLine>& out, const MarketCode& code, int days) {
  std::vector<int> starts;
  return center::KLines().minuteHistory(out, starts, code, days);
}

bool QuoteCenter::HasKLineData(const CodePeriod& cp) { return center::KLines().has(cp); }

bool QuoteCenter::HasMLineData_H(const MarketCode& code, int days) { return center::KLines().hasMinute(code, days); }

int QuoteCenter::InitMLineData_H(long, const MarketCode& code) {
  int bars = 0;
  if (GetStock(code)) {
    MarketPeriodInfo info;
    MarketInfoV2::GetInstance()->GetMarketPeriod(info, code);
    bars = info.totalMinutes;
  }
  return center::KLines().initMinuteHistory(code, bars);
}

bool QuoteCenter::GetTrendLine(std::vector<tagQuoteKLine>& out, const MarketCode& code, unsigned date) {
  const bool ok = center::KLines().trend(out, code, date);
  ClearOpenInterest(out, code.market);
  return ok;
}

bool QuoteCenter::GetTrendDayInfo(const MarketCode& code, unsigned date, tagQuoteKLine& out) {
  return center::KLines().trendDay(code, date, out);
}

uint32_t QuoteCenter::GetKLineCurrentTime(const MarketCode& code) { return center::KLines().currentTime(code); }

std::vector<HistorySamePeriodMonthInfo> QuoteCenter::Get1070HistoryDayKLineInfo(const MarketCode& code) {
  return center::KLines().info1070(code);
}

std::vector<ContractCoressPeriod>& QuoteCenter::GetContractCrossPeriodList(const MarketCode& code) {
  return center::KLines().crossPeriods(code);
}

bool QuoteCenter::GetAssistKLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  return center::KLines().assistKLine(out, code);
}

int32_t QuoteCenter::GetAssistMLineDataVersion(const MarketCode& code) {
  return center::KLines().assistMinuteVersion(code);
}

bool QuoteCenter::GetAssistMLineData(std::vector<double>& out, const MarketCode& code) {
  int32_t divisor = 1;
  std::vector<double> prices;
  if (!center::KLines().assistMinute(prices, divisor, code)) return false;
  if (divisor == 0) divisor = 1;
  for (double& v : prices) v /= divisor;
  out = std::move(prices);
  return true;
}
