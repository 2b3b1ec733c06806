#include "QuoteFieldMath.h"

#include <algorithm>
#include <cmath>

#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteRecords.h"
#include "QuoteFieldDef.h"

namespace quotefields {

bool IsZero(double x) { return x > -0.00001 && x < 0.00001; }

int QuarterOf(int reportDate) {
  const int md = reportDate % 10000;
  if (md >= 331 && md <= 629) return 1;
  if (md >= 630 && md <= 929) return 2;
  if (md >= 930 && md <= 1230) return 3;
  return 4;
}

double IntrinsicValue(const QuoteFieldBlocks& b) {
  if (!b.optionContract || !b.optionCalc) return 0;
  const double u = b.optionCalc->underlyingPrice;
  return b.optionContract->putFlag == 0 ? u - b.optionContract->strike : b.optionContract->strike - u;
}

double Leverage(const QuoteFieldBlocks& b) {
  if (!b.snapshot || !b.optionCalc || IsZero(b.snapshot->last)) return 0;
  return b.optionCalc->underlyingPrice / b.snapshot->last;
}

double PremiumRate(const QuoteFieldBlocks& b) {
  if (!b.snapshot || !b.optionContract || !b.optionCalc) return 0;
  const double u = b.optionCalc->underlyingPrice;
  if (IsZero(u)) return 0;
  const double strike = b.optionContract->strike, last = b.snapshot->last;
  return b.optionContract->putFlag == 0 ? ((strike + last) / u - 1) * 100 : (1 - (strike - last) / u) * 100;
}

double RealLeverage(const QuoteFieldBlocks& b) {
  if (!b.optionCalc) return 0;
  return std::fabs(b.optionCalc->delta * Leverage(b));
}

double TimeValue(const QuoteFieldBlocks& b) {
  if (!b.snapshot || !b.optionCalc) return 0;
  const double price = IsZero(b.snapshot->last) ? b.optionCalc->previousPrice : b.snapshot->last;
  return price - std::max(IntrinsicValue(b), 0.0);
}

namespace {
double PriceFor(const QuoteFieldBlocks& b, double nearZero) {
  return std::fabs(b.snapshot->last) < nearZero ? b.snapshot->preClose : b.snapshot->last;
}
}  // namespace

float StaticPe(const QuoteFieldBlocks& b) {
  if (!b.snapshot || !b.finance || IsZero(b.finance->annualProfit)) return 0;
  return static_cast<float>(b.finance->totalShares * PriceFor(b, 0.00001) / b.finance->annualProfit);
}

float TtmPe(const QuoteFieldBlocks& b) {
  if (!b.snapshot || !b.finance || IsZero(b.finance->ttmEarningsPerShare)) return 0;
  return static_cast<float>(PriceFor(b, 0.00001) / b.finance->ttmEarningsPerShare);
}

float DynamicPe(const QuoteFieldBlocks& b) {
  if (!b.snapshot || !b.finance) return 0;
  const int q = QuarterOf(b.finance->reportDate);
  const float annual = static_cast<float>(b.finance->quarterlyProfit * 4 / q);
  if (std::fabs(annual) < 0.00005f) return 0;
  const float pe = static_cast<float>(b.finance->totalShares * PriceFor(b, 0.0005) / b.finance->quarterlyProfit);
  return pe * static_cast<float>(q) * 0.25f;
}

}  // namespace quotefields

bool IsUnpricedStockOrFund(const StockInfo* info) {
  return info && info->snapshot && quotefields::IsZero(info->snapshot->last) &&
         IsStockAndFundsVariety(info->market, info->kind, info->subType);
}

double GetOptionLeverage(const StockInfo* info) {
  return info ? quotefields::Leverage(ReadQuoteFieldBlocks(*info)) : 0;
}

float GetDynamicPeRatio(const StockInfo* info) { return info ? quotefields::DynamicPe(ReadQuoteFieldBlocks(*info)) : 0; }
float GetStaticPeRatio(const StockInfo* info) { return info ? quotefields::StaticPe(ReadQuoteFieldBlocks(*info)) : 0; }
float GetTtmPeRatio(const StockInfo* info) { return info ? quotefields::TtmPe(ReadQuoteFieldBlocks(*info)) : 0; }
