// One trading period of a market variety, as the period answers build it and the market information
// keeps it.
#pragma once

#include <cstdint>

struct MarketPeriod {
  int32_t startDate = 0;  // yyyymmdd
  int32_t endDate = 0;
  int32_t startDayOffset = 0;  // days between the date and the trading date, as the server gives them
  int32_t endDayOffset = 0;
  int32_t startTime = 0;  // HHMM; an end below the start crosses midnight
  int32_t endTime = 0;    // HHMM
  int32_t minutes = 0;
  bool callAuction = false;  // a call-auction period of a stock market
  bool spareFlag = false;
  bool operator==(const MarketPeriod&) const = default;
};
