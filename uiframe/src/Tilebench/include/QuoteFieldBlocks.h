// The optional blocks of an instrument's quote record that the quote-field formatter reads, named by
// meaning. ReadQuoteFieldBlocks takes them from a StockInfo: the snapshot, the fund units and the
// industry name exist there today; a block the record does not carry yet reads as absent (logged once),
// which every field shows as its "missing block" text.
//
// Thread affinity: UI thread (the thread that owns the quote records).
#pragma once

#include <cstdint>
#include <string>

#include "ModuleProtocol.h"

struct StockInfo;
struct StockSnapshot;

// The derivatives extension: domestic futures figures and futures-option figures.
struct QuoteDerivativesExt {
  double marginPerLot = 0;
  double rise5Day = 0, rise20Day = 0, riseYear = 0;  // percentages
  double delta = 0, gamma = 0, vega = 0, theta = 0, rho = 0;
  double impliedVolatility = 0, theoreticalPrice = 0, intrinsicValue = 0, timeValue = 0;
  double strike = 0, leverage = 0, realLeverage = 0, premiumRate = 0;
  int32_t expiry = 0;  // yyyymmdd
  uint16_t underlyingMarket = 0;
  std::string underlyingCode;
  std::string underlyingNameUtf8;  // market 221 only
};

// The option calculation block (single-precision figures; the order-book totals come first).
struct QuoteOptionCalc {
  int64_t buyTotal = 0, sellTotal = 0;
  float previousPrice = 0, underlyingPrice = 0, impliedVolatility = 0;
  float delta = 0, gamma = 0, vega = 0, theta = 0, rho = 0, theoreticalPrice = 0;
};

// The option contract block.
struct QuoteOptionContract {
  uint8_t underlyingMarket = 0;
  std::string underlyingCode;
  int32_t putFlag = 0;  // 0 call
  double strike = 0;
  int32_t expiry = 0;  // yyyymmdd
};

// The finance block.
struct QuoteFinance {
  double totalShares = 0, earningsPerShare = 0, netAssetsPerShare = 0;
  double quarterlyProfit = 0, annualProfit = 0, ttmEarningsPerShare = 0;
  int64_t floatShares = 0;
  int32_t reportDate = 0;  // yyyymmdd
  float returnOnEquity = 0;
};

// The after-hours block: two packed decimals (see DecodePackedDecimal).
struct QuoteAfterHours {
  uint64_t volume = 0, amount = 0;
};

struct QuoteFieldBlocks {
  const StockSnapshot* snapshot = nullptr;
  const QuoteDerivativesExt* derivatives = nullptr;
  const QuoteOptionCalc* optionCalc = nullptr;
  const QuoteOptionContract* optionContract = nullptr;
  const QuoteFinance* finance = nullptr;
  const char* industry = nullptr;  // code page 936; null when the instrument has no industry record
  size_t industrySize = 0;         // bytes of `industry` that may hold the name
  const QuoteAfterHours* afterHours = nullptr;
  // Snapshot members by meaning (single precision).
  float speedReference = 0;
  float fundUnits = 0;  // thousands
  float netAssetValue = 0;
};

FRAME_EXPORT QuoteFieldBlocks ReadQuoteFieldBlocks(const StockInfo& info);

// Sign in bit 0 (set: negative), magnitude in bits 1-54, decimal places in the top 8 bits.
FRAME_EXPORT double DecodePackedDecimal(uint64_t packed);
