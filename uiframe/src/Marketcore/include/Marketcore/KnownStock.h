// The quote record of a code the dictionary knows, or null. Unlike QuoteCenter::GetStock it makes no record
// for a code the dictionary does not know, so answers naming made-up codes leave the market lists as they
// were.
//
// Thread affinity: UI thread only (as the quote center).
#pragma once

#include "Marketcore/MarketCode.h"

struct StockInfo;

StockInfo* FindKnownStock(const MarketCode& code);
