#include "DemoMarket.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#ifndef VZ_DEMO_VARIETIES
#define VZ_DEMO_VARIETIES "config/Data/Dict/varieties.csv"
#endif

namespace qpeer {

namespace {

// Trading sessions of the exchanges' common timetables.
const std::vector<DemoPeriod> kDay = {{900, 1015, 0, 0}, {1030, 1130, 0, 0}, {1330, 1500, 0, 0}};
std::vector<DemoPeriod> WithNight(uint16_t nightEnd) {
  std::vector<DemoPeriod> p = {{2100, nightEnd, -1, static_cast<int8_t>(nightEnd < 2100 ? 0 : -1)}};
  p.insert(p.end(), kDay.begin(), kDay.end());
  return p;
}
const std::vector<DemoPeriod> kIndexFutures = {{930, 1130, 0, 0}, {1300, 1500, 0, 0}};
const std::vector<DemoPeriod> kBondFutures = {{930, 1130, 0, 0}, {1300, 1515, 0, 0}};

// What the dictionary does not carry: tick, scale, a plausible price level, multiplier and sessions.
struct VarietyFacts {
  const char* prefix;
  int floatBase;
  int32_t tick;
  int32_t basePrice;
  int32_t lot;
  int night;  // 0 day only, else the night session's end (hhmm)
};
constexpr int kIndex = -1, kBond = -2;
const VarietyFacts kFacts[] = {
    {"cu", 0, 10, 74000, 5, 100},     {"al", 0, 5, 20300, 5, 100},      {"zn", 0, 5, 24100, 5, 100},
    {"ni", 0, 10, 126000, 1, 100},    {"au", 2, 2, 61050, 1000, 230},   {"ag", 0, 1, 7620, 15, 230},
    {"rb", 0, 1, 3320, 10, 2300},     {"hc", 0, 1, 3460, 10, 2300},     {"ru", 0, 5, 17150, 10, 2300},
    {"fu", 0, 1, 3050, 10, 2300},     {"bu", 0, 1, 3520, 10, 2300},     {"sp", 0, 2, 5820, 10, 2300},
    {"m", 0, 1, 2930, 10, 2300},      {"y", 0, 2, 7840, 10, 2300},      {"p", 0, 2, 8620, 10, 2300},
    {"c", 0, 1, 2210, 10, 2300},      {"i", 1, 5, 7805, 100, 2300},     {"j", 1, 5, 19050, 100, 2300},
    {"jm", 1, 5, 12020, 60, 2300},    {"a", 0, 1, 4010, 10, 2300},      {"l", 0, 1, 7830, 5, 2300},
    {"v", 0, 1, 5210, 5, 2300},       {"pp", 0, 1, 7420, 5, 2300},      {"eg", 0, 1, 4530, 10, 2300},
    {"SR", 0, 1, 5910, 10, 2300},     {"CF", 0, 5, 13850, 5, 2300},     {"TA", 0, 2, 4820, 5, 2300},
    {"MA", 0, 1, 2530, 10, 2300},     {"FG", 0, 1, 1210, 20, 2300},     {"RM", 0, 1, 2420, 10, 2300},
    {"OI", 0, 1, 9230, 10, 2300},     {"SA", 0, 1, 1530, 20, 2300},     {"AP", 0, 1, 7610, 10, 0},
    {"UR", 0, 1, 1820, 20, 0},        {"IF", 1, 2, 39004, 300, kIndex}, {"IH", 1, 2, 27002, 300, kIndex},
    {"IC", 1, 2, 58006, 200, kIndex}, {"IM", 1, 2, 62008, 200, kIndex}, {"T", 3, 5, 108005, 10000, kBond},
    {"TF", 3, 5, 105500, 10000, kBond}, {"TS", 3, 2, 102400, 20000, kBond},
};

void ApplyFacts(DemoVariety& v) {
  for (const VarietyFacts& f : kFacts) {
    if (v.prefix != f.prefix) continue;
    v.floatBase = f.floatBase;
    v.tick = f.tick;
    v.basePrice = f.basePrice;
    v.lot = f.lot;
    v.periods = f.night == kIndex ? kIndexFutures : f.night == kBond ? kBondFutures : f.night ? WithNight(static_cast<uint16_t>(f.night)) : kDay;
    return;
  }
  // A variety added to the dictionary later still trades: a neutral default.
  v.floatBase = 0;
  v.tick = 1;
  v.basePrice = 1000 + 37 * static_cast<int32_t>(v.prefix.size() + v.kind);
  v.lot = 10;
  v.periods = kDay;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string piece;
  while (std::getline(in, piece, ',')) out.push_back(piece);
  return out;
}

int32_t RoundToTick(int64_t price, int32_t tick) { return static_cast<int32_t>(price / tick * tick); }

// The trade joins the bar of its minute (labelled yymmddHHMM by the minute's start). A clock that went
// back (past midnight) keeps adding to the newest bar.
void AddToMinute(DemoInstrument& in, const DemoVariety& v, int32_t tradeDate, const DemoTick& t, const DemoQuote& q) {
  const uint32_t label = static_cast<uint32_t>(tradeDate % 1000000) * 10000u + static_cast<uint32_t>(t.time / 100);
  const int64_t amount = int64_t{t.price} * t.volume * v.lot;
  if (in.minutes.empty() || label > in.minutes.back().time) {
    DemoBar b;
    b.time = label;
    b.open = b.high = b.low = b.close = t.price;
    in.minutes.push_back(b);
  }
  DemoBar& b = in.minutes.back();
  b.high = std::max(b.high, t.price);
  b.low = std::min(b.low, t.price);
  b.close = t.price;
  b.volume += t.volume;
  b.amount += amount;
  b.openInterest = q.openInterest;
  b.average = q.average;
}

}  // namespace

std::vector<DemoVariety> ParseDemoVarieties(const std::string& csvText) {
  std::vector<DemoVariety> out;
  std::map<uint16_t, uint8_t> kinds;
  std::stringstream in(csvText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line);
    if (f.size() < 5) continue;
    DemoVariety v;
    try {
      const int market = std::stoi(f[0]);
      const int digits = std::stoi(f[4]);
      if (market <= 0 || market > 0xFFFF || (digits != 3 && digits != 4) || f[1].empty() || f[1].size() > 8) continue;
      v.market = static_cast<uint16_t>(market);
      v.monthDigits = digits;
    } catch (...) {
      continue;
    }
    v.prefix = f[1];
    v.name = f[2];
    v.kind = ++kinds[v.market];
    ApplyFacts(v);
    out.push_back(std::move(v));
  }
  return out;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DefaultVarietiesPath() { return VZ_DEMO_VARIETIES; }

DemoMarket::DemoMarket(std::vector<DemoVariety> varieties, uint64_t seed, int32_t tradeDate)
    : varieties_(std::move(varieties)), tradeDate_(tradeDate), seed_(seed), state_(seed ^ 0x9E3779B97F4A7C15ull) {
  for (size_t vi = 0; vi < varieties_.size(); ++vi) {
    const DemoVariety& v = varieties_[vi];
    // Each month trades a little apart from its neighbours, as a curve does.
    for (int month = 1; month <= 12; ++month) {
      DemoInstrument in;
      in.variety = static_cast<int>(vi);
      in.market = v.market;
      char yymm[8];
      std::snprintf(yymm, sizeof yymm, v.monthDigits == 3 ? "5%02d" : "25%02d", month);
      in.code = v.prefix + yymm;
      in.name = v.name + yymm;
      in.main = month == 5;
      DemoQuote& q = in.quote;
      const int64_t spread = static_cast<int64_t>(v.basePrice) * (month - 5) / 400;
      const int64_t noise = static_cast<int64_t>(Next() % 21) - 10;
      const int32_t settle = std::max(v.tick, RoundToTick(v.basePrice + spread + noise * v.tick, v.tick));
      q.date = tradeDate;
      q.preSettle = settle * 10;
      q.preClose = settle + v.tick * static_cast<int32_t>(Next() % 7) - 3 * v.tick;
      q.upperLimit = RoundToTick(static_cast<int64_t>(settle) * 107 / 100, v.tick);
      q.lowerLimit = RoundToTick(static_cast<int64_t>(settle) * 93 / 100 + v.tick - 1, v.tick);
      q.open = q.high = q.low = q.last = settle;
      q.average = settle * 10;
      q.preOpenInterest = q.openInterest = static_cast<int32_t>(20000 + Next() % 180000) / (in.main ? 1 : 4);
      for (int k = 0; k < 5; ++k) {
        q.ask[k] = settle + v.tick * (k + 1);
        q.bid[k] = settle - v.tick * (k + 1);
        q.askVolume[k] = static_cast<int32_t>(1 + Next() % 200);
        q.bidVolume[k] = static_cast<int32_t>(1 + Next() % 200);
      }
      instruments_.push_back(std::move(in));
    }
  }
}

uint64_t DemoMarket::Next() {
  // splitmix64: the same sequence on every platform and standard library.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int DemoMarket::Find(uint16_t market, const std::string& code) const {
  for (size_t i = 0; i < instruments_.size(); ++i)
    if (instruments_[i].market == market && instruments_[i].code == code) return static_cast<int>(i);
  return -1;
}

std::vector<uint16_t> DemoMarket::Markets() const {
  std::vector<uint16_t> out;
  for (const DemoVariety& v : varieties_)
    if (std::find(out.begin(), out.end(), v.market) == out.end()) out.push_back(v.market);
  return out;
}

std::vector<int> DemoMarket::Step(int32_t time) {
  std::vector<int> changed;
  for (size_t i = 0; i < instruments_.size(); ++i) {
    const uint64_t r = Next();
    DemoInstrument& in = instruments_[i];
    // Main months trade on most steps, far months now and then.
    if (r % 100 >= (in.main ? 85u : 45u)) continue;
    const DemoVariety& v = varieties_[static_cast<size_t>(in.variety)];
    DemoQuote& q = in.quote;
    static constexpr int kMoves[] = {-2, -1, -1, 0, 1, 1, 2};
    const int move = kMoves[(r >> 8) % 7];
    const int32_t price = std::clamp(q.last + move * v.tick, q.lowerLimit, q.upperLimit);
    const int32_t lots = static_cast<int32_t>(1 + (r >> 16) % (in.main ? 60 : 12));
    const bool buy = ((r >> 24) & 1) != 0;
    const int32_t interest = static_cast<int32_t>((r >> 28) % 5) - 2;
    q.time = time;
    q.last = price;
    q.high = std::max(q.high, price);
    q.low = std::min(q.low, price);
    q.volume += lots;
    if (buy) q.outerVolume += lots;
    q.lastVolume = lots;
    q.amount += static_cast<int64_t>(price) * lots * v.lot;
    q.openInterest = std::max(0, q.openInterest + interest);
    // Average price with one more decimal: amount over volume, in price units.
    q.average = static_cast<int32_t>(q.amount * 10 / (q.volume * v.lot));
    for (int k = 0; k < 5; ++k) {
      q.ask[k] = std::min(price + v.tick * (k + 1), q.upperLimit);
      q.bid[k] = std::max(price - v.tick * (k + 1), q.lowerLimit);
      q.askVolume[k] = static_cast<int32_t>(1 + (r >> (32 + k * 3)) % 150);
      q.bidVolume[k] = static_cast<int32_t>(1 + (r >> (35 + k * 3)) % 150);
    }
    DemoTick t;
    t.date = tradeDate_;
    t.time = time;
    t.price = price;
    t.volume = lots;
    t.openInterest = q.openInterest;
    t.interestChange = interest;
    t.side = buy ? 1 : 2;
    in.ticks.push_back(t);
    AddToMinute(in, v, tradeDate_, t, q);
    if (in.ticks.size() > kTicksKept) {
      in.ticks.pop_front();
      ++in.firstTickIndex;
    }
    changed.push_back(static_cast<int>(i));
  }
  return changed;
}

}  // namespace qpeer
