// The computed figures of the quote fields over the blocks in hand: option values from the calculation
// and contract blocks, price/earnings ratios from the finance block. UI thread.
#pragma once

#include "QuoteFieldBlocks.h"

namespace quotefields {

bool IsZero(double x);
// 1-4 by month and day of a yyyymmdd report date.
int QuarterOf(int reportDate);

double IntrinsicValue(const QuoteFieldBlocks& b);
double Leverage(const QuoteFieldBlocks& b);
double PremiumRate(const QuoteFieldBlocks& b);
double RealLeverage(const QuoteFieldBlocks& b);
double TimeValue(const QuoteFieldBlocks& b);

float StaticPe(const QuoteFieldBlocks& b);
float TtmPe(const QuoteFieldBlocks& b);
float DynamicPe(const QuoteFieldBlocks& b);

}  // namespace quotefields
