#include "DemoBars.h"

#include <algorithm>
#include <cmath>

#include "Calendar.h"
#include "DemoMarket.h"

namespace qpeer {

namespace {

// splitmix64 over a key made of the seed, the contract and a salt: the same bars on every platform.
class Rng {
 public:
  Rng(uint64_t seed, uint64_t index, uint64_t salt)
      : state_(seed * 0x9E3779B97F4A7C15ull ^ (index + 1) * 0xBF58476D1CE4E5B9ull ^ (salt + 7) * 0x94D049BB133111EBull) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  // Roughly normal, mean 0 and deviation 1 (a sum of four uniforms).
  double Normal() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }

 private:
  uint64_t state_;
};

int32_t ToTick(double price, int32_t tick) {
  const double t = std::max(1.0, std::round(price / tick));
  return static_cast<int32_t>(std::min(t, 2.0e9 / tick)) * tick;
}

int64_t AverageOf(int64_t amount, int64_t volume, int32_t lot) {
  return volume > 0 && lot > 0 ? amount * 10 / (volume * lot) : 0;
}

// The labels (yymmddHHMM, minute start) of a trading day's minutes, night session first.
std::vector<uint32_t> MinuteLabels(const DemoVariety& v, int32_t tradeDay) {
  std::vector<uint32_t> out;
  for (const DemoPeriod& p : v.periods) {
    const int32_t calendar = p.startDayOffset < 0 ? DemoPreviousTradingDay(tradeDay) : tradeDay;
    int t = p.start / 100 * 60 + p.start % 100;
    int end = p.end / 100 * 60 + p.end % 100;
    if (end <= t) end += 1440;
    for (; t < end; ++t) {
      const int32_t date = t >= 1440 ? DemoDateOf(DemoDayNumber(calendar) + 1) : calendar;
      const int mm = t % 1440;
      out.push_back(static_cast<uint32_t>(date % 1000000) * 10000u + static_cast<uint32_t>(mm / 60 * 100 + mm % 60));
    }
  }
  return out;
}

void Extend(DemoBar& g, const DemoBar& b) {
  g.high = std::max(g.high, b.high);
  g.low = std::min(g.low, b.low);
  g.close = b.close;
  g.volume += b.volume;
  g.amount += b.amount;
  g.openInterest = b.openInterest;
  g.average = b.average;
  g.settle = b.settle;
}

template <class KeyOf>
std::vector<DemoBar> Group(const std::vector<DemoBar>& bars, KeyOf keyOf, bool lastTime) {
  std::vector<DemoBar> out;
  int64_t current = 0;
  for (const DemoBar& b : bars) {
    const int64_t k = keyOf(b.time);
    if (out.empty() || k != current) {
      out.push_back(b);
      current = k;
      continue;
    }
    Extend(out.back(), b);
    if (lastTime) out.back().time = b.time;
  }
  return out;
}

// The newest `count` bars whose time is at most `end` (0: no bound), oldest first.
std::vector<DemoBar> Newest(const std::vector<DemoBar>& bars, uint32_t end, uint32_t count) {
  auto stop = end ? std::upper_bound(bars.begin(), bars.end(), end,
                                     [](uint32_t e, const DemoBar& b) { return e < b.time; })
                  : bars.end();
  const auto n = std::min<std::ptrdiff_t>(stop - bars.begin(), count);
  return std::vector<DemoBar>(stop - n, stop);
}

}  // namespace

int64_t DemoDayNumber(int32_t yyyymmdd) { return multicommon::DaysFromCivil(static_cast<uint32_t>(yyyymmdd)); }

int32_t DemoDateOf(int64_t dayNumber) { return static_cast<int32_t>(multicommon::CivilFromDays(dayNumber)); }

int32_t DemoPreviousTradingDay(int32_t date) {
  int64_t n = DemoDayNumber(date) - 1;
  // Day 0 (1970-01-01) was a Thursday: weekday 3 counted from Monday.
  while ((((n + 3) % 7) + 7) % 7 >= 5) --n;
  return DemoDateOf(n);
}

std::vector<DemoBar> DemoDayHistory(const DemoMarket& m, int index) {
  const DemoInstrument& in = m.Instruments()[static_cast<size_t>(index)];
  const DemoVariety& v = m.VarietyOf(in);
  Rng rng(m.Seed(), static_cast<uint64_t>(index), 1);
  std::vector<DemoBar> out(kDemoHistoryDays);
  int32_t date = m.TradeDate();
  int32_t close = in.quote.preClose;
  int32_t interest = in.quote.preOpenInterest;
  const double tick = v.tick;
  for (int i = kDemoHistoryDays - 1; i >= 0; --i) {
    date = DemoPreviousTradingDay(date);
    DemoBar& b = out[static_cast<size_t>(i)];
    b.time = static_cast<uint32_t>(date);
    const double sigma = std::max(1.0, close * 0.012 / tick);  // a day's move, in ticks
    b.close = close;
    b.open = ToTick(close - std::round(rng.Normal() * sigma) * tick, v.tick);
    b.high = std::max(b.open, b.close) + static_cast<int32_t>(std::fabs(rng.Normal()) * sigma / 3) * v.tick;
    b.low = std::max(v.tick, std::min(b.open, b.close) - static_cast<int32_t>(std::fabs(rng.Normal()) * sigma / 3) * v.tick);
    b.settle = i == kDemoHistoryDays - 1
                   ? in.quote.preSettle / 10
                   : ToTick((static_cast<double>(b.open) + b.high + b.low + b.close) / 4, v.tick);
    b.high = std::max(b.high, b.settle);
    b.low = std::min(b.low, b.settle);
    b.volume = static_cast<int64_t>((in.main ? 60000 : 15000) * (0.4 + rng.Uniform()));
    b.amount = b.volume * ((static_cast<int64_t>(b.open) + b.high + b.low + b.close) / 4) * v.lot;
    b.average = static_cast<int32_t>(AverageOf(b.amount, b.volume, v.lot));
    b.openInterest = interest;
    interest = std::max(100, interest - static_cast<int32_t>(rng.Normal() * interest * 0.02));
    // The day before closed near this open, pulled back towards the variety's level as the walk goes back.
    const double previous = b.open + rng.Normal() * sigma / 4 * tick - (b.open - v.basePrice) * 0.01;
    close = ToTick(std::clamp(previous, v.basePrice / 3.0, v.basePrice * 3.0), v.tick);
  }
  return out;
}

std::vector<DemoBar> DemoMinutesOfDay(const DemoMarket& m, int index, const DemoBar& day, int32_t prevInterest) {
  const DemoInstrument& in = m.Instruments()[static_cast<size_t>(index)];
  const DemoVariety& v = m.VarietyOf(in);
  const std::vector<uint32_t> labels = MinuteLabels(v, static_cast<int32_t>(day.time));
  const size_t n = labels.size();
  if (n == 0) return {};
  Rng rng(m.Seed(), static_cast<uint64_t>(index), day.time);
  // A bridge from the open to the close, kept inside the day's range.
  std::vector<double> walk(n + 1, 0.0);
  for (size_t k = 1; k <= n; ++k) walk[k] = walk[k - 1] + rng.Normal();
  const double scale = std::max(1.0, (day.high - day.low) / static_cast<double>(v.tick) / (2.0 * std::sqrt(n))) * v.tick;
  std::vector<int32_t> path(n + 1);
  for (size_t k = 0; k <= n; ++k) {
    const double f = static_cast<double>(k) / static_cast<double>(n);
    const double p = day.open + (day.close - day.open) * f + (walk[k] - walk[n] * f) * scale;
    path[k] = std::clamp(ToTick(p, v.tick), day.low, day.high);
  }
  path[0] = day.open;
  path[n] = day.close;
  std::vector<int64_t> weight(n);
  int64_t total = 0;
  for (size_t k = 0; k < n; ++k) total += weight[k] = static_cast<int64_t>(1 + rng.Next() % 4);
  std::vector<DemoBar> out(n);
  size_t top = 0, bottom = 0;
  int64_t volume = 0, amount = 0;
  for (size_t k = 0; k < n; ++k) {
    DemoBar& b = out[k];
    b.time = labels[k];
    b.open = path[k];
    b.close = path[k + 1];
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    b.volume = day.volume * weight[k] / total;
    b.amount = day.amount * weight[k] / total;
    if (k + 1 == n) {
      b.volume = day.volume - volume;
      b.amount = day.amount - amount;
    }
    volume += b.volume;
    amount += b.amount;
    b.average = static_cast<int32_t>(AverageOf(amount, volume, v.lot));
    b.openInterest = static_cast<int32_t>(prevInterest + (int64_t{day.openInterest} - prevInterest) *
                                                             static_cast<int64_t>(k + 1) / static_cast<int64_t>(n));
    if (b.high > out[top].high) top = k;
    if (b.low < out[bottom].low) bottom = k;
  }
  out[top].high = day.high;
  out[bottom].low = day.low;
  return out;
}

int DemoPeriodMinutes(int period) {
  switch (period) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case 6: return 120;
    case 102: return 180;
    case 103: return 240;
    default: return 0;
  }
}

std::vector<DemoBar> DemoGroupMinutes(const std::vector<DemoBar>& bars, int minutes) {
  if (minutes <= 1) return bars;
  std::vector<DemoBar> out = Group(
      bars,
      [minutes](uint32_t t) {
        const int64_t ofDay = t % 10000 / 100 * 60 + t % 100;
        return static_cast<int64_t>(t / 10000) * 10000 + ofDay / minutes;
      },
      false);
  for (DemoBar& b : out) {
    const uint32_t start = b.time % 10000 / 100 * 60 + b.time % 100;
    const uint32_t bucket = start / static_cast<uint32_t>(minutes) * static_cast<uint32_t>(minutes);
    b.time = b.time / 10000 * 10000 + bucket / 60 * 100 + bucket % 60;
  }
  return out;
}

std::vector<DemoBar> DemoGroupDays(const std::vector<DemoBar>& days, int period) {
  switch (period) {
    case 8:
      return Group(days, [](uint32_t d) {
        const int64_t n = DemoDayNumber(static_cast<int32_t>(d));
        return n - (((n + 3) % 7) + 7) % 7;
      }, true);
    case 9: return Group(days, [](uint32_t d) { return static_cast<int64_t>(d / 100); }, true);
    case 10:
      return Group(days, [](uint32_t d) { return static_cast<int64_t>(d / 10000) * 10 + (d / 100 % 100 - 1) / 3; }, true);
    case 12: return Group(days, [](uint32_t d) { return static_cast<int64_t>(d / 10000); }, true);
    default: return days;
  }
}

std::vector<DemoBar> DemoHistory(const DemoMarket& m, int index, int period, uint32_t end, uint32_t count) {
  count = std::min<uint32_t>(count, 10000);
  if (count == 0) return {};
  if (period == 7 || period == 8 || period == 9 || period == 10 || period == 12) {
    // A minute-form bound (yymmddHHMM) names its day.
    if (end > 99999999u) end = end / 10000 % 1000000 + 20000000;
    return Newest(DemoGroupDays(DemoDayHistory(m, index), period), end, count);
  }
  const int minutes = DemoPeriodMinutes(period);
  if (minutes == 0) return {};
  if (end != 0 && end <= 99999999u) end = end % 1000000 * 10000 + 2359;
  const std::vector<DemoBar> days = DemoDayHistory(m, index);
  std::vector<std::vector<DemoBar>> taken;  // newest day first
  size_t have = 0;
  for (size_t i = days.size(); i-- > days.size() - kDemoMinuteHistoryDays && have < count;) {
    const int32_t prevInterest = i > 0 ? days[i - 1].openInterest : days[i].openInterest;
    std::vector<DemoBar> bars = Newest(DemoGroupMinutes(DemoMinutesOfDay(m, index, days[i], prevInterest), minutes),
                                       end, count - static_cast<uint32_t>(have));
    have += bars.size();
    taken.push_back(std::move(bars));
  }
  std::vector<DemoBar> out;
  out.reserve(have);
  for (size_t k = taken.size(); k-- > 0;) out.insert(out.end(), taken[k].begin(), taken[k].end());
  return out;
}

std::vector<DemoBar> DemoTodayBars(const DemoMarket& m, int index, int todayType) {
  const DemoInstrument& in = m.Instruments()[static_cast<size_t>(index)];
  if (todayType == 7) {
    if (in.minutes.empty()) return {};
    std::vector<DemoBar> day = Group(in.minutes, [](uint32_t) { return int64_t{0}; }, false);
    day[0].time = static_cast<uint32_t>(m.TradeDate() % 1000000) * 10000u;
    return day;
  }
  static constexpr int kMinutes[] = {0, 1, 5, 15, 30, 60, 120, 0, 0, 180, 240};
  if (todayType < 1 || todayType > 10 || kMinutes[todayType] == 0) return {};
  return DemoGroupMinutes(in.minutes, kMinutes[todayType]);
}

std::vector<DemoBar> DemoTrendBars(const DemoMarket& m, int index, int32_t date, int32_t& prevClose,
                                   int32_t& prevSettle) {
  const DemoInstrument& in = m.Instruments()[static_cast<size_t>(index)];
  prevClose = prevSettle = 0;
  if (date == m.TradeDate()) {
    prevClose = in.quote.preClose;
    prevSettle = in.quote.preSettle / 10;
    return in.minutes;
  }
  const std::vector<DemoBar> days = DemoDayHistory(m, index);
  const auto at = std::lower_bound(days.begin(), days.end(), static_cast<uint32_t>(date),
                                   [](const DemoBar& b, uint32_t d) { return b.time < d; });
  if (at == days.end() || at->time != static_cast<uint32_t>(date) || at - days.begin() < 1) return {};
  const DemoBar& before = *(at - 1);
  prevClose = before.close;
  prevSettle = before.settle;
  return DemoMinutesOfDay(m, index, *at, before.openInterest);
}

}  // namespace qpeer
