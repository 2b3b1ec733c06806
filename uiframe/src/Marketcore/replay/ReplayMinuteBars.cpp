// The replay player's one-minute bars: one merge step per call, the average price of a bar.
#include <algorithm>

#include "Marketcore/MarketReplayMgr.h"
#include "Marketcore/dict/ValueFormat.h"
#include "replay/ReplayClock.h"

namespace {

constexpr int64_t kCentury = 200000000000;   // yymmddHHMM + this = yyyymmddHHMM
constexpr int64_t kMinuteKeyMod = 10000000000;  // yyyymmddHHMM mod this = yymmddHHMM
constexpr uint16_t kAuctionMarket = 220;
constexpr uint16_t kWeightedAverageMarket = 115;

float Price(uint32_t x, float d) { return static_cast<float>(x) / d; }
float Price10(uint32_t x, float d) { return static_cast<float>(x) / d / 10.0f; }
int64_t RecordMinute(const BaseQt& r) { return static_cast<int64_t>(r.date) * 10000 + r.time / 100; }
// Minute keys from 2022 on pass 2^31: the key field holds them as unsigned bits, as the K-line stores read it.
int64_t BarMinute(const tagQuoteKLine& b) { return static_cast<int64_t>(static_cast<uint32_t>(b.date)) + kCentury; }
int32_t MinuteKey(int64_t minute) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(minute % kMinuteKeyMod)));
}

bool Traded(const std::vector<BaseQt>& details, size_t i) {
  const uint64_t before = i == 0 ? 0 : static_cast<uint64_t>(details[i - 1].volume);
  return static_cast<uint64_t>(details[i].volume) > before && details[i].last != 0;
}

}  // namespace

float MarketReplayMgr::CalculateAvgPrice(const std::vector<BaseQt>& details, int index, float fallback, float divisor,
                                         int decimals) {
  const BaseQt& r = details[static_cast<size_t>(std::max(index, 0))];
  if (r.volume == 0) return fallback;
  if (m_curKey.market != kWeightedAverageMarket) return Price10(r.average, divisor);
  if (index <= 0) {
    const float a = Price10(r.average, divisor);
    m_priceSum = static_cast<float>(r.volume) * a;
    return a;
  }
  const double added = static_cast<double>(r.volume) - static_cast<double>(details[index - 1].volume);
  m_priceSum += added * (static_cast<double>(r.last) / divisor);
  return static_cast<float>(SiSheWuRuFloatValue(m_priceSum / static_cast<double>(r.volume), decimals + 1));
}

void MarketReplayMgr::UpdateHighLow(tagQuoteKLine& bar, float p, const BaseQt& r, float divisor) {
  if (m_track.barMinute == bar.date && !m_track.started) {
    bar.open = bar.high = bar.low = p;
    m_track = HighLowTrack{bar.date, 1, Price(r.high, divisor), Price(r.low, divisor)};
    return;
  }
  bar.low = std::min(bar.low, p);
  bar.high = std::max(bar.high, p);
  if (m_track.barMinute != bar.date) return;
  // A day high or low reached between two records still shows in its bar.
  const float h = Price(r.high, divisor), l = Price(r.low, divisor);
  if (h > m_track.dayHigh) {
    bar.high = std::max(bar.high, h);
    m_track.dayHigh = h;
  }
  if (l < m_track.dayLow) {
    bar.low = std::min(bar.low, l);
    m_track.dayLow = l;
  }
}

bool MarketReplayMgr::BarCloses(const std::vector<BaseQt>& details, int64_t u, bool atEdge,
                                const std::vector<MarketPeriod>& periods) const {
  const size_t i = static_cast<size_t>(m_nPlayIndex);
  if (i + 1 >= details.size()) return true;
  const BaseQt &r = details[i], &n = details[i + 1];
  const int64_t mR = RecordMinute(r), mN = RecordMinute(n);
  if (!atEdge) {
    if (mN <= mR) return false;
    // A next record exactly at a period's end belongs to the same bar (its label is that end minute):
    // closing here would drop this record's volume from the bar.
    const bool nextOnBoundary = std::any_of(periods.begin(), periods.end(), [&](const MarketPeriod& p) {
      return replay::PeriodStart(p) == n.DateTime() || replay::PeriodEnd(p) == n.DateTime();
    });
    return !(u == mN && nextOnBoundary);
  }
  if (mR != u) return false;
  const MarketPeriod& last = periods.back();
  if (u == static_cast<int64_t>(last.endDate) * 10000 + last.endTime) return true;
  return r.DateTime() < n.DateTime();
}

void MarketReplayMgr::MergeFirstBar(std::vector<tagQuoteKLine>& bars, const std::vector<BaseQt>& details,
                                    const std::vector<MarketPeriod>& periods, const std::vector<int64_t>&,
                                    float d) {
  const MarketPeriod& first = periods.front();
  const uint64_t start = replay::PeriodStart(first);
  tagQuoteKLine bar;
  bar.date = MinuteKey(static_cast<int64_t>(first.startDate % 1000000) * 10000 + first.startTime);
  bar.stamp = start;
  ReplayBasePrices& base = m_basePrices[m_curKey];
  const int32_t f = base.firstTradeIndex;
  const bool fValid = f >= 0 && static_cast<size_t>(f) < details.size();
  const bool iValid = m_nPlayIndex >= 0 && static_cast<size_t>(m_nPlayIndex) < details.size();
  const auto takeBase = [&](const BaseQt& r) {
    base.preSettlement = Price10(r.preSettlement, d);
    base.preClose = Price(r.preClose, d);
    base.open = Price(r.open, d);
  };
  if (m_curKey.market == kAuctionMarket && fValid && details[f].DateTime() < start) {
    const BaseQt& r = details[f];
    bar.volume = static_cast<uint64_t>(std::max<int64_t>(r.volume, 0));
    bar.amount = replay::SaturateU64(r.amount);
    bar.openInterest = static_cast<uint64_t>(r.openInterest);
    bar.extraQuantity = static_cast<uint64_t>(r.quantity10);
    bar.average = Price10(r.average, d);
    bar.open = bar.close = bar.settlement = Price(r.open, d);
    bar.high = bar.low = Price(r.last, d);
    takeBase(r);
    m_closeVolume = r.volume;
    m_closeAmount = replay::SaturateU64(r.amount);
  } else if (m_curKey.market != kAuctionMarket && fValid &&
             static_cast<uint64_t>(static_cast<int64_t>(details[f].date) * 1000000 + details[f].time / 100 * 100) ==
                 start) {
    const BaseQt& r = details[f];
    bar.openInterest = static_cast<uint64_t>(r.openInterest);
    bar.average = Price10(r.average, d);
    bar.open = bar.close = bar.settlement = Price(r.open, d);
    bar.high = bar.low = Price(r.last, d);
    takeBase(r);
  } else if (iValid) {
    const BaseQt& r = details[static_cast<size_t>(m_nPlayIndex)];
    bar.openInterest = static_cast<uint64_t>(r.preOpenInterest);
    const float pre = Price10(r.preSettlement, d);
    bar.open = bar.high = bar.low = bar.close = bar.settlement = pre;
    base.preSettlement = pre;
    base.preClose = Price(r.preClose, d);
    base.open = Price(r.open, d);
    if (std::abs(base.open) < 0.000001f && fValid) base.open = Price(details[f].last, d);
    if (f == -1) base.preClose = base.open = pre;
  }
  bars.push_back(bar);
  if (f >= 0) {
    // The pre-opening records are not merged one by one.
    int32_t leading = 0;
    while (static_cast<size_t>(leading) < details.size() && details[leading].DateTime() < start) ++leading;
    m_nPlayIndex = leading;
  }
  m_nPlayTime = start;
}

void MarketReplayMgr::FoldClosingRecords(std::vector<tagQuoteKLine>& bars, const std::vector<BaseQt>& details,
                                         const std::vector<int64_t>& minutes, float d, int decimals) {
  // Once folded up to the closing record, the day is closed: the records after it stay out of the bar
  // (the next merge step would otherwise fold them in too).
  if (m_bDayClosed) return;
  tagQuoteKLine& bar = bars.back();
  const int64_t lastMinute = minutes.back();
  const bool iValid = m_nPlayIndex >= 0 && static_cast<size_t>(m_nPlayIndex) < details.size();
  if (BarMinute(bar) != lastMinute || !iValid || m_nPlayTime != static_cast<uint64_t>(lastMinute) * 100 ||
      RecordMinute(details[m_nPlayIndex]) < lastMinute)
    return;
  while (static_cast<size_t>(m_nPlayIndex) < details.size()) {
    const size_t i = static_cast<size_t>(m_nPlayIndex);
    const BaseQt& r = details[i];
    if (Traded(details, i)) {
      const float p = Price(r.last, d);
      bar.volume += replay::VolumeSince(r.volume, m_closeVolume);
      bar.amount += replay::SaturateU64(r.amount - static_cast<double>(m_closeAmount));
      bar.average = CalculateAvgPrice(details, m_nPlayIndex, bar.average, d, decimals);
      UpdateHighLow(bar, p, r, d);
      bar.close = bar.settlement = p;
    }
    bar.openInterest = static_cast<uint64_t>(r.openInterest);
    ++m_nPlayIndex;
    if (r.closingFlag) {
      m_bDayClosed = true;
      break;
    }
  }
}

void MarketReplayMgr::MergeData(std::vector<tagQuoteKLine>& bars, const std::vector<BaseQt>& details,
                                const std::vector<MarketPeriod>& periods, const float divisor, const int decimals,
                                const uint64_t target) {
  const std::vector<int64_t>* found = Find(m_minutes, m_curKey);
  if (details.empty() || !found || found->empty() || periods.empty()) {
    m_nPlayTime = target;
    return;
  }
  const std::vector<int64_t>& minutes = *found;
  if (bars.empty()) {
    MergeFirstBar(bars, details, periods, minutes, divisor);
    return;
  }
  const float d = divisor;
  const bool iValid = m_nPlayIndex >= 0 && static_cast<size_t>(m_nPlayIndex) < details.size();
  bool reached = false;
  if (iValid) {
    const uint64_t at = details[m_nPlayIndex].DateTime();
    m_nPlayTime = std::min(target, at);
    reached = m_nPlayTime == at;
  } else {
    m_nPlayTime = target;
  }

  const tagQuoteKLine last = bars.back();
  const auto it = std::lower_bound(minutes.begin(), minutes.end(), BarMinute(last));
  if (it == minutes.end()) return;
  const int64_t m = static_cast<int64_t>(m_nPlayTime / 100);
  const uint64_t s = m_nPlayTime % 100;
  bool atEdge = false;
  auto u = minutes.end();
  if (m == minutes.back()) {
    u = minutes.end() - 1;
    atEdge = true;
  } else if (m == minutes.front() || s > 0) {
    u = std::upper_bound(minutes.begin(), minutes.end(), m);
  } else {
    const auto startsAt = std::find_if(periods.begin(), periods.end(),
                                       [&](const MarketPeriod& p) { return replay::PeriodStart(p) == m_nPlayTime; });
    const auto endsAt = std::find_if(periods.begin(), periods.end(),
                                     [&](const MarketPeriod& p) { return replay::PeriodEnd(p) == m_nPlayTime; });
    if (startsAt == periods.end() && endsAt != periods.end()) {
      u = std::lower_bound(minutes.begin(), minutes.end(), m);
      atEdge = true;
    } else {
      u = std::upper_bound(minutes.begin(), minutes.end(), m);
    }
  }
  if (u == minutes.end()) return;

  const auto copyForward = [&](int64_t minute) {
    tagQuoteKLine bar = last;
    bar.date = MinuteKey(minute);
    bar.stamp = static_cast<uint64_t>(minute) * 100;
    bars.push_back(bar);
  };

  const ReplayBasePrices* base = Find(m_basePrices, m_curKey);
  const int32_t f = base ? base->firstTradeIndex : -1;
  if (f == -1) {
    // A day without trades: the last bar is carried forward minute by minute.
    if (u == it) {
      if (reached) ++m_nPlayIndex;
    } else if (u == it + 1) {
      copyForward(*u);
      if (reached) ++m_nPlayIndex;
    } else if (u > it + 1) {
      copyForward(*(it + 1));
      m_nPlayTime = static_cast<uint64_t>(*(it + 1)) * 100;
    }
    return;
  }

  if (u == it) {
    if (reached) {
      const size_t i = static_cast<size_t>(m_nPlayIndex);
      const BaseQt& r = details[i];
      tagQuoteKLine& bar = bars.back();
      const float p = Price(r.last, d);
      if (Traded(details, i)) {
        bar.volume = replay::VolumeSince(r.volume, m_closeVolume);
        bar.amount = replay::SaturateU64(r.amount - static_cast<double>(m_closeAmount));
        bar.average = CalculateAvgPrice(details, m_nPlayIndex, bar.average, d, decimals);
        bar.openInterest = static_cast<uint64_t>(r.openInterest);
        UpdateHighLow(bar, p, r, d);
        bar.close = bar.settlement = p;
      }
      if (BarCloses(details, *u, atEdge, periods)) {
        if (bar.volume == 0 && r.last != 0) bar.open = bar.high = bar.low = p;
        m_closeVolume = r.volume;
        m_closeAmount = replay::SaturateU64(r.amount);
      }
      ++m_nPlayIndex;
    }
  } else if (u < it) {
    return;
  } else if (u == it + 1 && reached) {
    const size_t i = static_cast<size_t>(m_nPlayIndex);
    const BaseQt& r = details[i];
    const float p = Price(r.last, d);
    tagQuoteKLine bar;
    bar.date = MinuteKey(*u);
    bar.stamp = static_cast<uint64_t>(*u) * 100;
    bar.average = CalculateAvgPrice(details, m_nPlayIndex, last.average, d, decimals);
    if (Traded(details, i)) {
      bar.volume = replay::VolumeSince(r.volume, m_closeVolume);
      bar.amount = replay::SaturateU64(r.amount - static_cast<double>(m_closeAmount));
      bar.openInterest = static_cast<uint64_t>(r.openInterest);
      bar.open = bar.high = bar.low = bar.close = bar.settlement = p;
      m_track = HighLowTrack{bar.date, 1, Price(r.high, d), Price(r.low, d)};
      if (BarCloses(details, *u, atEdge, periods)) {
        m_closeVolume = r.volume;
        m_closeAmount = replay::SaturateU64(r.amount);
      }
    } else {
      bar.openInterest = last.openInterest;
      if (r.last != 0) {
        bar.open = bar.high = bar.low = p;
      } else {
        bar.open = last.open;
        bar.high = last.high;
        bar.low = last.low;
      }
      bar.close = last.close;
      bar.settlement = last.settlement;
      m_track = HighLowTrack{bar.date, 0, bar.high, bar.low};
    }
    ++m_nPlayIndex;
    bars.push_back(bar);
  } else {
    // A gap, or the next minute before its record: one flat bar at the last close.
    if (it + 1 == minutes.end()) return;
    const int64_t minute = *(it + 1);
    tagQuoteKLine bar;
    bar.date = MinuteKey(minute);
    bar.stamp = static_cast<uint64_t>(minute) * 100;
    bar.open = bar.high = bar.low = bar.close = last.close;
    bar.settlement = last.settlement;
    bar.average = last.average;
    bar.openInterest = last.openInterest;
    bar.reserved = last.reserved;
    bar.extraQuantity = last.extraQuantity;
    bar.extraOpenInterest = last.extraOpenInterest;
    bar.prevClose = last.prevClose;
    bar.prevSettlement = last.prevSettlement;
    bar.firstDate = last.firstDate;
    m_track = HighLowTrack{bar.date, 0, last.close, last.close};
    if (m_nPlayTime > bar.stamp) m_nPlayTime = bar.stamp;
    bars.push_back(bar);
  }
  FoldClosingRecords(bars, details, minutes, d, decimals);
}
