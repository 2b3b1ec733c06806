// Bars of the demo market: the history of each contract before the trade date and today's bars from the
// walk, all in the contract's price integers (10^floatBase; the average with one more decimal).
//
// The history is a pure function of the seed, the contract and the trade date: day bars walk backwards
// from the contract's pre-close and pre-settlement, so the last history day ends where today's quotes
// start; a past day's minute bars are drawn inside its day bar (same open, high, low, close, volume and
// amount). Longer periods are groups of these: minute periods by clock buckets, weeks, months, quarters
// and years by calendar.
//
// Thread affinity: none (pure functions; today's bars belong to the market and its lock).
#pragma once

#include <cstdint>
#include <vector>

namespace qpeer {

class DemoMarket;
struct DemoInstrument;

struct DemoBar {
  uint32_t time = 0;  // yyyymmdd for day-type bars, yymmddHHMM (start of the bar) for minute bars
  int32_t open = 0, high = 0, low = 0, close = 0;
  int64_t volume = 0, amount = 0;
  int32_t openInterest = 0;
  int32_t average = 0;  // one more decimal
  int32_t settle = 0;   // day bars: the settlement price
};

// Trading days the history reaches back, and the days that also have minute bars.
inline constexpr int kDemoHistoryDays = 1500;
inline constexpr int kDemoMinuteHistoryDays = 120;

// yyyymmdd arithmetic on the proleptic Gregorian calendar.
int64_t DemoDayNumber(int32_t yyyymmdd);
int32_t DemoDateOf(int64_t dayNumber);
// The weekday before `date` (the demo trades Monday to Friday and keeps no holidays).
int32_t DemoPreviousTradingDay(int32_t date);

// Day bars of the contract, oldest first, ending on the trading day before the market's trade date.
std::vector<DemoBar> DemoDayHistory(const DemoMarket& m, int index);
// One-minute bars of a past trading day drawn inside its day bar `day` (whose time is the day);
// `prevInterest` is the open interest the day starts from.
std::vector<DemoBar> DemoMinutesOfDay(const DemoMarket& m, int index, const DemoBar& day, int32_t prevInterest);

// Minutes of a period (1..6, 102, 103); 0 for the day-type and unknown periods.
int DemoPeriodMinutes(int period);
// One-minute bars grouped into `minutes`-minute bars by clock bucket; each group takes its bucket's
// start as its time.
std::vector<DemoBar> DemoGroupMinutes(const std::vector<DemoBar>& bars, int minutes);
// Day bars grouped into weeks (8), months (9), quarters (10) or years (12); each group takes its last
// day's date. Other periods give the bars unchanged.
std::vector<DemoBar> DemoGroupDays(const std::vector<DemoBar>& days, int period);

// The history a request asks for: the newest `count` bars of `period` whose time is at most `end`
// (0: no bound), oldest first. Empty for periods the demo does not keep.
std::vector<DemoBar> DemoHistory(const DemoMarket& m, int index, int period, uint32_t end, uint32_t count);

// Today's bars of the walk in a today period type (1..6, 9, 10 minute groups; 7 the day), oldest first.
std::vector<DemoBar> DemoTodayBars(const DemoMarket& m, int index, int todayType);
// The minute bars of trading day `date` for a trend line: the walk's for the trade date, drawn ones for a
// past trading day within the history, none otherwise. `prevClose`/`prevSettle` get the day's reference
// prices (the settlement with the price's decimals).
std::vector<DemoBar> DemoTrendBars(const DemoMarket& m, int index, int32_t date, int32_t& prevClose,
                                   int32_t& prevSettle);

}  // namespace qpeer
