// The demo market: the futures contracts of the shipped demo dictionary (varieties.csv expanded to its
// twelve months, as the dictionary build does), each with a price tick, a price scale and trading periods,
// whose quotes move by a seeded random walk. The same seed and the same steps give the same quotes.
//
// Prices are integers scaled by 10^floatBase of the contract's variety; the average price and the
// settlement prices carry one more decimal.
//
// Thread affinity: none; the demo server guards its one market with its own lock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "DemoBars.h"

namespace qpeer {

struct DemoPeriod {
  uint16_t start, end;  // hhmm; end < start crosses midnight
  int8_t startDayOffset;  // -1: the evening before the trade date
  int8_t endDayOffset;
};

struct DemoVariety {
  uint16_t market = 0;
  // The variety number: its place within the market, from 1 (as the variety file has it). The shipped
  // dictionary gives its contracts this kind number, and the client finds the variety's market unit
  // (price scale) and trading periods by it.
  uint8_t kind = 0;
  std::string prefix;     // "cu"
  std::string name;       // UTF-8 "沪铜"
  int monthDigits = 4;    // "cu2505" or "SR505"
  int floatBase = 0;      // decimals of the price integers
  int32_t tick = 1;       // price tick, scaled
  int32_t basePrice = 0;  // scaled
  int32_t lot = 10;       // contract multiplier
  std::vector<DemoPeriod> periods;
};

struct DemoTick {
  int32_t date = 0, time = 0;  // yyyymmdd, hhmmss
  int32_t price = 0;
  int64_t volume = 0;
  int32_t openInterest = 0;
  int32_t interestChange = 0;
  int32_t side = 0;  // 1 buy, 2 sell
};

struct DemoQuote {
  int32_t date = 0, time = 0;
  int32_t preClose = 0, open = 0, high = 0, low = 0, last = 0;
  int32_t preSettle = 0;  // one more decimal
  int32_t average = 0;    // one more decimal
  int32_t upperLimit = 0, lowerLimit = 0;
  int32_t ask[5] = {}, bid[5] = {};
  int32_t askVolume[5] = {}, bidVolume[5] = {};
  int64_t volume = 0, outerVolume = 0, amount = 0;
  int32_t lastVolume = 0;
  int32_t openInterest = 0, preOpenInterest = 0;
};

struct DemoInstrument {
  int variety = 0;       // index into Varieties()
  uint16_t market = 0;
  std::string code;      // "cu2505"
  std::string name;      // UTF-8 "沪铜2505"
  bool main = false;     // the month the dictionary flags as main contract
  DemoQuote quote;
  uint32_t firstTickIndex = 0;  // server index of ticks.front()
  std::deque<DemoTick> ticks;   // the latest ticks, oldest first
  std::vector<DemoBar> minutes; // today's one-minute bars of the walk, oldest first
};

// Varieties of the demo dictionary's text (market,code prefix,name,pinyin,month digits); lines starting
// with '#' and short lines are skipped.
std::vector<DemoVariety> ParseDemoVarieties(const std::string& csvText);
// The file's text; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
// The shipped demo dictionary's text (config/Data/Dict/varieties.csv of the source tree this was built from).
std::string DefaultVarietiesPath();

class DemoMarket {
 public:
  static constexpr size_t kTicksKept = 400;

  DemoMarket(std::vector<DemoVariety> varieties, uint64_t seed, int32_t tradeDate);

  const std::vector<DemoVariety>& Varieties() const { return varieties_; }
  const std::vector<DemoInstrument>& Instruments() const { return instruments_; }
  const DemoVariety& VarietyOf(const DemoInstrument& i) const { return varieties_[static_cast<size_t>(i.variety)]; }
  int32_t TradeDate() const { return tradeDate_; }
  uint64_t Seed() const { return seed_; }
  // -1 when the market has no such code.
  int Find(uint16_t market, const std::string& code) const;
  std::vector<uint16_t> Markets() const;

  // One step of the walk at the given time (hhmmss): some contracts trade a few ticks up or down within
  // their limits, and today's minute bar of each traded contract takes the trade. Returns the contracts
  // whose quote changed, in ascending order.
  std::vector<int> Step(int32_t time);

 private:
  uint64_t Next();

  std::vector<DemoVariety> varieties_;
  std::vector<DemoInstrument> instruments_;
  int32_t tradeDate_;
  uint64_t seed_;
  uint64_t state_;
};

}  // namespace qpeer
