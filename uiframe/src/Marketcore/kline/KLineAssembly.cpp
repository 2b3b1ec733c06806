// The read side of the K-line request class: time values, the bar of the live quote, today's bars of
// domestic varieties, the join of history and today's bars with its week-and-longer aggregation, the
// continued futures history, and the minute-line, trend-line and assist-line reads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Marketcore/KLineData.h"
#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketRules.h"
#include "Marketcore/QuoteRecords.h"
#include "Marketcore/RequestKLineData.h"
#include "Marketcore/TradeCalendar.h"
#include "Marketcore/dict/StockAdjust.h"

namespace {

StockInfo* QuoteOf(const MarketCode& code) {
  return QuoteCenter::IsInstanced() ? QuoteCenter::GetInstance()->GetStock(code) : nullptr;
}

double ScaleOf(const MarketCode& code) {
  MarketUnitItem item;
  const int places = MarketInfoV2::GetInstance()->GetMarketInfo(item, code) ? item.float_base : 2;
  return std::pow(10.0, places);
}

int PeriodMinutes(int period) {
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

// yymmdd of a time value that is either a date or yymmddHHMM.
uint32_t ShortDate(uint32_t value) { return (value > 99999999u ? value / 10000u : value) % 1000000u; }

void FillReferencePrice(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  if (out.empty() || std::fabs(out.front().prevClose) >= 0.00001f) return;
  const StockInfo* s = QuoteOf(code);
  if (!s || !s->snapshot) return;
  out.front().prevClose = static_cast<float>(s->snapshot->preClose * ScaleOf(code));
}

// B into L: the join's rule for one live bar extending the last history bar.
void ExtendBar(tagQuoteKLine& l, const tagQuoteKLine& b) {
  l.date = b.date;
  l.stamp = b.stamp;
  l.volume += b.volume;
  l.amount += b.amount;
  l.high = std::max(l.high, b.high);
  l.low = std::min(l.low, b.low);
  l.close = b.close;
  l.openInterest = b.openInterest;
}

void MergeBar(tagQuoteKLine& l, const tagQuoteKLine& b) {
  ExtendBar(l, b);
  l.settlement = b.settlement;
  l.average = b.average;
}

// In place: each group's bar overwrites the slot after the previous group's.
template <class KeyOf>
void Aggregate(std::vector<tagQuoteKLine>& bars, KeyOf keyOf) {
  size_t w = 0;
  int64_t current = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    const int64_t k = keyOf(static_cast<uint32_t>(bars[i].date));
    if (w == 0 || k != current) {
      if (w != i) bars[w] = bars[i];
      ++w;
      current = k;
      continue;
    }
    MergeBar(bars[w - 1], bars[i]);
  }
  bars.resize(w);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The contract month digits of a code: from the first digit (among all characters but the last) to the
// last digit.
std::string MonthDigits(const std::string& code) {
  if (code.size() < 2) return {};
  size_t first = std::string::npos;
  for (size_t i = 0; i + 1 < code.size(); ++i)
    if (IsDigit(code[i])) {
      first = i;
      break;
    }
  if (first == std::string::npos) return {};
  size_t last = first;
  for (size_t i = first; i < code.size(); ++i)
    if (IsDigit(code[i])) last = i;
  return code.substr(first, last - first + 1);
}

std::string NamePrefix(const StockInfo& s) {
  std::string name(s.name, strnlen(s.name, sizeof s.name));
  while (!name.empty() && IsDigit(name.back())) name.pop_back();
  return name;
}

}  // namespace

int64_t CRequestKLineData::ToFullTime(uint64_t v) {
  if (v < 100000000ull) return static_cast<int64_t>(v * 1000000ull + 180000ull);
  if (v <= 9999999999ull) return static_cast<int64_t>((v + 200000000000ull) * 100ull);
  if (v <= 999999999999ull) return static_cast<int64_t>(v + 20000000000000ull);
  return static_cast<int64_t>(v);
}

int CRequestKLineData::FindBarByFullTime(const std::vector<tagQuoteKLine>& bars, int64_t full) {
  if (bars.empty()) return -1;
  const auto at = [&](size_t i) { return static_cast<int64_t>(bars[i].stamp); };
  if (at(0) == full) return 0;
  const size_t last = bars.size() - 1;
  if (at(last) == full) return static_cast<int>(last);
  size_t lo = 1, hi = last == 0 ? 0 : last - 1;
  while (lo <= hi && hi < bars.size()) {
    const size_t mid = (lo + hi) / 2;
    if (at(mid) == full) return static_cast<int>(mid);
    if (at(mid) < full) lo = mid + 1;
    else if (mid == 0) break;
    else hi = mid - 1;
  }
  return -1;
}

uint32_t CRequestKLineData::GetKLineCurrentTime(const MarketCode& code) {
  MarketInfoV2* info = MarketInfoV2::GetInstance();
  if (IsNeipanVariety(code.market)) return info->GetMarketTradeDate(code.market);
  if (code.market == 100) {
    MarketCodeDateTime t;
    if (MarketInfoV2::GetMarketCodeTime(t, code) && t.tradeDate > 0) return static_cast<uint32_t>(t.tradeDate);
    return info->GetMarketTradeDate(code.market);
  }
  if (!QuoteOf(code)) return 0;
  MarketPeriodInfo periods;
  info->GetMarketPeriod(periods, code);
  if (periods.periods.empty() || periods.periods.back().endDate < 1) return 0;
  return static_cast<uint32_t>(IsUsingCLoseDateVariety(code.market) ? periods.periods.back().endDate
                                                                     : periods.periods.front().startDate);
}

void CRequestKLineData::BuildQuoteBar(const MarketCode& code, tagQuoteKLine* out) {
  *out = tagQuoteKLine();
  const StockInfo* s = QuoteOf(code);
  if (!s || !s->snapshot) return;
  const StockSnapshot& q = *s->snapshot;
  const double scale = ScaleOf(code);
  const auto price = [scale](double v) { return static_cast<float>(v * scale); };
  out->date = static_cast<int32_t>(GetKLineCurrentTime(code));
  out->stamp = static_cast<uint64_t>(ToFullTime(static_cast<uint32_t>(out->date)));
  out->open = price(q.open);
  out->high = price(q.high);
  out->low = price(q.low);
  out->close = price(q.last);
  out->settlement = price(q.settlement);
  out->average = price(q.average);
  out->prevClose = price(q.preClose);
  out->prevSettlement = price(q.preSettlement);
  out->openInterest = static_cast<uint64_t>(static_cast<int64_t>(q.openInterest));
  out->volume = static_cast<uint64_t>(std::max<int64_t>(q.volume, 0));
  out->amount = q.amount > 0 && q.amount < 1.8e19 ? static_cast<uint64_t>(q.amount) : 0;
  if (IsNeipanVariety(code.market) &&
      (s->kind == 1 || s->kind == 5 || s->kind == 34 || code.market == 90 || code.market == 2 ||
       code.code == "800000" || code.code == "800001"))
    out->volume /= 100;
}

void CRequestKLineData::RewriteStockBarTimes(std::vector<tagQuoteKLine>& bars, int period) {
  const int m = PeriodMinutes(period);
  size_t cut = 0;
  for (size_t i = 0; i < bars.size(); ++i) {
    tagQuoteKLine& b = bars[i];
    const uint32_t ymd = ShortDate(static_cast<uint32_t>(b.date));
    const bool newDay = i == 0 || ymd % 10000 != ShortDate(static_cast<uint32_t>(bars[i - 1].date)) % 10000;
    int hhmm;
    if (newDay) {
      hhmm = 930 + m + 40 * ((m + 30) / 60);
      if (i > 0 && static_cast<uint32_t>(bars[i - 1].date) % 10000 <= 1459) cut = i;
    } else {
      const int prev = static_cast<int>(static_cast<uint32_t>(bars[i - 1].date) % 10000);
      int h = prev / 100, n = prev % 100;
      if (prev == 1130) h = 13, n = 0;
      int H = h + (n + m) / 60, M = (n + m) % 60;
      if (H * 100 + M >= 1131 && H * 100 + M <= 1299) {
        const int t = H * 60 + M - 690;
        M = (t + 780) % 60;
        H = 13 + t / 60;
      }
      hhmm = H * 100 + M;
    }
    b.date = static_cast<int32_t>(ymd * 10000u + static_cast<uint32_t>(hhmm));
    b.stamp = static_cast<uint64_t>(ToFullTime(static_cast<uint32_t>(b.date)));
  }
  if (cut > 0) bars.erase(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(cut));
}

bool CRequestKLineData::AggregateTodayBars(const CodePeriod& base, std::vector<tagQuoteKLine>& out, int n) {
  if (n <= 0) return false;
  std::lock_guard<std::mutex> g(m_mtxTodayKLine);
  const auto it = m_mapTodayKLine.find(base);
  if (it == m_mapTodayKLine.end() || it->second.bars.empty()) return false;
  out.clear();
  int inGroup = 0;
  for (const tagQuoteKLine& b : it->second.bars) {
    if (inGroup == 0) {
      out.push_back(b);
    } else {
      tagQuoteKLine& g2 = out.back();
      g2.high = std::max(g2.high, b.high);
      g2.low = std::min(g2.low, b.low);
      g2.volume += b.volume;
      g2.amount += b.amount;
      g2.date = b.date;
      g2.stamp = b.stamp;
      g2.close = b.close;
      g2.settlement = b.settlement;
    }
    if (++inGroup == n) inGroup = 0;
  }
  return true;
}

bool CRequestKLineData::GetKLineData_T(std::vector<tagQuoteKLine>& out, const CodePeriod& key) {
  out.clear();
  const MarketCode code(key.market, key.code);
  const int period = key.period;
  if (period == 0) return true;
  if ((period >= 7 && period <= 12) || (period >= 3000 && period <= 5000)) {
    tagQuoteKLine b;
    BuildQuoteBar(code, &b);
    if (b.close > 0.0000001f) out.push_back(b);
    return true;
  }
  if (period >= 1001 && period <= 2999) {
    const bool minutes = period <= 1999;
    AggregateTodayBars(CodePeriod(key.market, minutes ? 1 : 5, key.code), out, period - (minutes ? 1000 : 2000));
    FillReferencePrice(out, code);
    return true;
  }
  const int p = GetTodayKLinePeriodType(period);
  if (IsNeipanVariety(key.market)) {
    {
      std::lock_guard<std::mutex> g(m_mtxTodayKLineStock);
      const auto it = m_mapTodayKLineStock.find(CodePeriod(key.market, p, key.code));
      if (it == m_mapTodayKLineStock.end()) return false;
      out = it->second.bars;
    }
    RewriteStockBarTimes(out, p);
    // Stored volumes and amounts are running totals of the day.
    for (size_t i = out.size(); i-- > 1;) {
      out[i].volume = out[i].volume >= out[i - 1].volume ? out[i].volume - out[i - 1].volume : 0;
      out[i].amount = out[i].amount >= out[i - 1].amount ? out[i].amount - out[i - 1].amount : 0;
    }
    return true;
  }
  {
    std::lock_guard<std::mutex> g(m_mtxTodayKLine);
    const auto it = m_mapTodayKLine.find(CodePeriod(key.market, p, key.code));
    if (it == m_mapTodayKLine.end()) return false;
    out = it->second.bars;
  }
  FillReferencePrice(out, code);
  return true;
}

std::map<CodePeriod, CRequestKLineData::Entry>& CRequestKLineData::HisCache(const CodePeriod& key,
                                                                            std::mutex*& lock) {
  if (IsHisKLineSeparate(key)) {
    lock = &m_mtxHisKLineSeparate;
    return m_mapHisKLineSeparate;
  }
  lock = &m_mtxHisKLine;
  return m_mapHisKLine;
}

bool CRequestKLineData::GetKLineData_H(std::vector<tagQuoteKLine>& out, const CodePeriod& key) {
  out.clear();
  std::mutex* lock = nullptr;
  auto& cache = HisCache(key, lock);
  std::lock_guard<std::mutex> g(*lock);
  const auto it = cache.find(key);
  if (it == cache.end()) return false;
  out = it->second.bars;
  return true;
}

bool CRequestKLineData::GetKLineData_H(std::vector<tagQuoteKLine>& out, const CodePeriod& key, uint64_t& seen,
                                       bool& copied) {
  copied = false;
  std::mutex* lock = nullptr;
  auto& cache = HisCache(key, lock);
  std::lock_guard<std::mutex> g(*lock);
  const auto it = cache.find(key);
  if (it == cache.end()) return false;
  if (it->second.version != seen) {
    out = it->second.bars;
    seen = it->second.version;
    copied = true;
  }
  return true;
}

bool CRequestKLineData::HasKLineData(const CodePeriod& key) {
  if (key.period != 0) {
    std::mutex* lock = nullptr;
    auto& cache = HisCache(key, lock);
    std::lock_guard<std::mutex> g(*lock);
    return cache.count(key) != 0;
  }
  const MarketCode code(key.market, key.code);
  if (IsNeipanVariety(key.market)) {
    std::lock_guard<std::mutex> g(m_mtxMLineStock);
    return m_mapMLineStock.count(code) != 0;
  }
  std::lock_guard<std::mutex> g(m_mtxMLine);
  return m_mapMLine.count(code) != 0;
}

uint32_t CRequestKLineData::GetHisKLineEndTime(const CodePeriod& key) {
  {
    std::mutex* lock = nullptr;
    auto& cache = HisCache(key, lock);
    std::lock_guard<std::mutex> g(*lock);
    const auto it = cache.find(key);
    if (it != cache.end())
      return it->second.bars.empty() ? 0 : static_cast<uint32_t>(it->second.bars.back().date);
  }
  return static_cast<uint32_t>(CKLineData::GetInstance()->GetEndDate(key));
}

bool CRequestKLineData::GetKLineData(std::vector<tagQuoteKLine>& out, const CodePeriod& key,
                                     std::vector<QuoteContinueItem>& items) {
  return GetKLineDataJoined(out, key, items, false);
}

bool CRequestKLineData::GetKLineDataSpecialProcessStockPeriod(std::vector<tagQuoteKLine>& out, const CodePeriod& key) {
  std::vector<QuoteContinueItem> items;
  return GetKLineDataJoined(out, key, items, true);
}

bool CRequestKLineData::GetKLineDataJoined(std::vector<tagQuoteKLine>& out, const CodePeriod& key,
                                           std::vector<QuoteContinueItem>& items, bool special) {
  const bool stock = IsNeipanVariety(key.market);
  CodePeriod k = key;
  if (stock && k.period >= 8 && k.period <= 12) k.period = 7;
  QuoteCenter* center = QuoteCenter::GetInstance();
  std::vector<tagQuoteKLine> today;
  center->GetKLineData_H(out, k);
  center->GetKLineData_T(today, k);
  const MarketCode code(k.market, k.code);
  if (!special) {
    if (k.period >= 7 && k.period <= 12 && !IsFutureTradeMarket(k.market) && today.size() == 1) {
      if (const StockInfo* s = QuoteOf(code); s && s->snapshot) today[0].open = static_cast<float>(s->snapshot->open);
    }
    if (today.size() == 1 && today[0].open <= 0) today.clear();
  }
  if (out.empty()) {
    out = std::move(today);
  } else if (k.period >= 8 && k.period <= 12) {
    if (today.size() == 1 && static_cast<uint32_t>(out.back().date) < static_cast<uint32_t>(today[0].date)) {
      const uint32_t a = static_cast<uint32_t>(out.back().date), b = static_cast<uint32_t>(today[0].date);
      bool same = false;
      switch (k.period) {
        case 8: same = IsSameWeek(a, b); break;
        case 9: same = IsSameMonth(a, b); break;
        // The quarter join checks the year too: the same quarter of two years is no one bar.
        case 10: same = IsSameQuarter(a, b) && IsSameYear(a, b); break;
        case 12: same = IsSameYear(a, b); break;
        default: break;
      }
      if (k.period != 11) {
        if (same) {
          ExtendBar(out.back(), today[0]);
          if (special) out.back().stamp = static_cast<uint64_t>(ToFullTime(static_cast<uint32_t>(today[0].date)));
        } else {
          out.push_back(today[0]);
        }
      }
    }
  } else if (!special && k.period >= 3001 && k.period <= 5000) {
    const auto custom = m_mapCustomLastTime.find(key);
    for (size_t i = 0; i < today.size(); ++i) {
      const tagQuoteKLine& b = today[i];
      if (b.stamp <= out.back().stamp) continue;
      if (custom == m_mapCustomLastTime.end() || custom->second < static_cast<int64_t>(b.stamp)) {
        out.insert(out.end(), today.begin() + static_cast<std::ptrdiff_t>(i), today.end());
        break;
      }
      MergeBar(out.back(), b);
    }
  } else {
    const tagQuoteKLine last = out.back();
    for (const tagQuoteKLine& b : today)
      if (special ? static_cast<uint32_t>(b.date) > static_cast<uint32_t>(last.date) : b.stamp > last.stamp)
        out.push_back(b);
  }
  if (stock && key.period > 0) {
    if (!special) CStockAdjust::GetInstance()->StockAdjustCQCX_H(code, out);
    switch (key.period) {
      case 8: AggregateWeek(out); break;
      case 9: AggregateMonth(out); break;
      case 10: AggregateQuarter(out); break;
      case 12: AggregateYear(out); break;
      default: break;
    }
  }
  if (IsFutureVariety(key.market) && key.period >= 7 && key.period <= 12) BuildContinueItems(out, key, items);
  if (special) items.clear();
  return true;
}

// The Monday's day number, counted on the calendar (the local-time conversion of GetMonday costs
// microseconds a bar). Day bars come month by month, so a month's first day number is worked out once.
// Bars of invalid dates share one group, as GetMonday's 0 would.
void CRequestKLineData::AggregateWeek(std::vector<tagQuoteKLine>& bars) {
  uint32_t month = UINT32_MAX;
  int64_t first = 0;
  int64_t monday = INT64_MAX;  // no week yet
  int days = 0;
  Aggregate(bars, [&](uint32_t d) {
    if (d / 100 != month) {
      month = d / 100;
      const int y = static_cast<int>(d / 10000), m = static_cast<int>(d / 100 % 100);
      days = IsValidCalendarDate(y, m, 1) ? static_cast<int>(CivilDayNumber(m == 12 ? y + 1 : y, m % 12 + 1, 1) -
                                                             CivilDayNumber(y, m, 1))
                                          : 0;
      first = CivilDayNumber(y, m, 1);
    }
    const int day = static_cast<int>(d % 100);
    if (day < 1 || day > days) return INT64_MIN;
    const int64_t n = first + day - 1;
    // Bars come in date order: most fall in the week of the bar before, whose Monday is known.
    if (n >= monday && n - monday < 7) return monday;
    // Day 0 (1970-01-01) was a Thursday: weekday 3 counted from Monday.
    monday = n - (((n + 3) % 7) + 7) % 7;
    return monday;
  });
}

void CRequestKLineData::AggregateMonth(std::vector<tagQuoteKLine>& bars) {
  Aggregate(bars, [](uint32_t d) { return static_cast<int64_t>(d / 100); });
}
// The year is part of the quarter's key, so the same quarter of consecutive years never merges.
void CRequestKLineData::AggregateQuarter(std::vector<tagQuoteKLine>& bars) {
  Aggregate(bars, [](uint32_t d) { return static_cast<int64_t>(d / 10000) * 10 + ((d / 100) % 100 - 1) / 3; });
}
void CRequestKLineData::AggregateYear(std::vector<tagQuoteKLine>& bars) {
  Aggregate(bars, [](uint32_t d) { return static_cast<int64_t>(d / 10000); });
}

bool CRequestKLineData::BuildContinueItems(const std::vector<tagQuoteKLine>& bars, const CodePeriod& key,
                                           std::vector<QuoteContinueItem>& items) {
  items.clear();
  if (key.period < 7 || key.period > 12) return false;
  const MarketCode code(key.market, key.code);
  const StockInfo* own = QuoteOf(code);
  if (!own) return false;
  MarketCode main;
  const auto& convert = GetQuoteCenterNeighbours().convertMainContinuousToMainContract;
  const bool mainBranch = convert && convert(code, main);
  const StockInfo* named = own;
  if (mainBranch) {
    named = QuoteOf(main);
    if (!named) return false;
  }
  const std::string prefix = NamePrefix(*named);
  const auto labelled = [&](uint16_t market, const std::string& contract, int first, int last) {
    QuoteContinueItem item;
    item.market = market;
    item.code = contract;
    item.firstBar = first;
    item.lastBar = last;
    item.monthDigits = MonthDigits(contract);
    item.label = item.monthDigits.empty() ? std::string() : prefix + item.monthDigits;
    return item;
  };
  const int n = static_cast<int>(bars.size());
  int start = 0;
  if (mainBranch) {
    const std::vector<ContractCoressPeriod>& list = GetContractCrossPeriodList(code);
    for (size_t r = 0; r < list.size(); ++r) {
      const int32_t d = list[r].switchDate;
      int first = -1, end = n;
      for (int i = start; i < n; ++i) {
        const bool notLast = r + 1 < list.size();
        if (notLast && bars[static_cast<size_t>(i)].date >= list[r + 1].switchDate &&
            (bars[static_cast<size_t>(i)].firstDate > d || first >= 0)) {
          end = i;
          break;
        }
        if (first < 0 && bars[static_cast<size_t>(i)].firstDate <= d) first = i;
      }
      const int last = end - 1;
      if (first >= 0 && last >= first) {
        items.push_back(labelled(list[r].market, list[r].code, first, last));
        start = last + 1;
      } else if (!items.empty()) {
        items.back() = labelled(list[r].market, list[r].code, items.back().firstBar, items.back().lastBar);
      }
    }
    return true;
  }
  const RequestKLineNeighbours& nb = GetRequestKLineNeighbours();
  if (!nb.supportHistoryContinue || !nb.supportHistoryContinue()) return true;
  const auto it = m_mapSamePeriodMonth.find(code);
  if (it == m_mapSamePeriodMonth.end()) return true;
  const auto& list = it->second;
  for (size_t r = list.size(); r-- > 0;) {
    const int32_t e = list[r].lastDate;
    int i = start;
    while (i < n && bars[static_cast<size_t>(i)].date <= e) ++i;
    if (i == start) continue;
    items.push_back(r == 0 ? labelled(key.market, key.code, start, i - 1)
                           : labelled(list[r].market, list[r].code, start, i - 1));
    start = i;
  }
  return true;
}

bool CRequestKLineData::GetMLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  const bool stock = IsNeipanVariety(code.market);
  std::lock_guard<std::mutex> g(stock ? m_mtxMLineStock : m_mtxMLine);
  auto& map = stock ? m_mapMLineStock : m_mapMLine;
  const auto it = map.find(code);
  if (it == map.end()) return false;
  out = it->second.bars;
  return true;
}

bool CRequestKLineData::GetMLineData_H(std::vector<tagQuoteKLine>& out, std::vector<int>& counts,
                                       const MarketCode& code, int days) {
  out.clear();
  counts.clear();
  std::lock_guard<std::mutex> g(m_mtxMLineHis);
  const auto it = m_mapMLineHis.find(code);
  if (it == m_mapMLineHis.end()) return false;
  for (int s = days - 1; s >= 0; --s) {
    if (static_cast<size_t>(s) >= it->second.size()) continue;
    const auto& slot = it->second[static_cast<size_t>(s)];
    out.insert(out.end(), slot.begin(), slot.end());
    counts.push_back(static_cast<int>(slot.size()));
  }
  return true;
}

bool CRequestKLineData::GetMLineData_H(std::vector<tagQuoteKLine>& out, const MarketCode& code, int day) {
  std::lock_guard<std::mutex> g(m_mtxMLineHis);
  const auto it = m_mapMLineHis.find(code);
  if (it == m_mapMLineHis.end() || day < 0 || static_cast<size_t>(day) >= it->second.size()) return false;
  out = it->second[static_cast<size_t>(day)];
  return true;
}

bool CRequestKLineData::HasMLineData_H(const MarketCode& code, int day) {
  std::lock_guard<std::mutex> g(m_mtxMLineHis);
  const auto it = m_mapMLineHis.find(code);
  return it != m_mapMLineHis.end() && day >= 0 && static_cast<size_t>(day) < it->second.size() &&
         !it->second[static_cast<size_t>(day)].empty();
}

int CRequestKLineData::InitMLineData_H(const MarketCode& code, int nBars) {
  std::lock_guard<std::mutex> g(m_mtxMLineHis);
  const auto it = m_mapMLineHis.find(code);
  if (it == m_mapMLineHis.end()) {
    // A day never holds more than a day's minutes; a wild count from a period record is capped.
    const size_t bars = static_cast<size_t>(std::clamp(nBars, 0, 24 * 60));
    m_mapMLineHis[code] = std::vector<std::vector<tagQuoteKLine>>(4, std::vector<tagQuoteKLine>(bars));
    return 0;
  }
  int n = 0;
  for (const auto& slot : it->second) {
    if (slot.empty() || !(slot.front().open > 0) || !(slot.front().close > 0)) break;
    ++n;
  }
  return n;
}

bool CRequestKLineData::GetTrendLine(std::vector<tagQuoteKLine>& out, const MarketCode& code, unsigned date) {
  std::lock_guard<std::mutex> g(m_mtxTrendLine);
  out.clear();
  const auto it = m_mapTrendLine.find(code);
  if (it == m_mapTrendLine.end()) return false;
  const auto day = it->second.find(date);
  if (day == it->second.end()) return false;
  out = day->second;
  return !out.empty();
}

bool CRequestKLineData::GetTrendDayInfo(const MarketCode& code, unsigned date, tagQuoteKLine& out) {
  std::lock_guard<std::mutex> g(m_mtxTrendLine);
  const auto it = m_mapTrendDayInfo.find({code, date});
  if (it == m_mapTrendDayInfo.end()) return false;
  out = it->second;
  return true;
}

bool CRequestKLineData::GetAssistKLineData(std::vector<tagQuoteKLine>& out, const MarketCode& code) {
  const auto it = m_mapAssistKLine.find(code);
  if (it == m_mapAssistKLine.end()) return false;
  out = it->second;
  return true;
}

bool CRequestKLineData::GetAssistMLineData(std::vector<double>& out, const MarketCode& code) {
  out.clear();
  const auto it = m_mapAssistMLine.find(code);
  if (it == m_mapAssistMLine.end()) return false;
  out = it->second;
  return true;
}

bool CRequestKLineData::GetAssistMLineScale(const MarketCode& code, int* scale) {
  const auto it = m_mapAssistMLineDecimal.find(code);
  if (it == m_mapAssistMLineDecimal.end()) return false;
  int v = 1;
  for (int i = 0; i < std::clamp(it->second, 0, 9); ++i) v *= 10;
  *scale = v;
  return true;
}

std::vector<HistorySamePeriodMonthInfo> CRequestKLineData::Get1070HistoryDayKLineInfo(const MarketCode& code) const {
  const auto it = m_mapSamePeriodMonth.find(code);
  return it == m_mapSamePeriodMonth.end() ? std::vector<HistorySamePeriodMonthInfo>{} : it->second;
}

std::vector<ContractCoressPeriod>& CRequestKLineData::GetContractCrossPeriodList(const MarketCode& code) {
  static std::vector<ContractCoressPeriod> none;
  const auto it = m_mapContractCrossPeriod.find(code);
  if (it == m_mapContractCrossPeriod.end()) {
    none.clear();
    return none;
  }
  return it->second;
}

MarketCode CRequestKLineData::ParseMarketCodeText(const std::string& text, char separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos || text.find(separator, at + 1) != std::string::npos) return {};
  const std::string m = text.substr(0, at);
  char* end = nullptr;
  const long v = std::strtol(m.c_str(), &end, 10);
  if (m.empty() || *end != '\0' || v < 0 || v > 65535) return {};
  return MarketCode(static_cast<uint16_t>(v), text.substr(at + 1));
}
