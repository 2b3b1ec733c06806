// The replay player's day tables, clock, ticks and deals; the bar builder is in ReplayMinuteBars.cpp.
#include "Marketcore/MarketReplayMgr.h"

#include <algorithm>
#include <cmath>

#include "Marketcore/MarketInfoV2.h"
#include "Marketcore/MarketReplayNet.h"
#include "Marketcore/QuoteCenter.h"
#include "Marketcore/TradeLog.h"
#include "replay/ReplayClock.h"

namespace {
MarketReplayMgr* g_instance = nullptr;
constexpr size_t kMaxStoredDays = 10;
// Seconds within which a day still being traded counts as live.
constexpr int64_t kLiveMargin = 300;

ReplayCodeKey KeyOf(const MarketCode& code, uint64_t date) { return ReplayCodeKey{date, code.market, code.code}; }

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
}  // namespace

MarketReplayMgr* MarketReplayMgr::GetInstance() {
  if (!g_instance) g_instance = new MarketReplayMgr();
  return g_instance;
}

void MarketReplayMgr::ReleaseInstance() {
  delete g_instance;
  g_instance = nullptr;
}

bool MarketReplayMgr::IsInstanced() { return g_instance != nullptr; }

const ReplayQuoteInfo* MarketReplayMgr::FindDay(const ReplayCodeKey& key) const { return Find(m_data, key); }

// ---- storing ----

void MarketReplayMgr::SetCodeAndDateReplayQuoteData(const MarketCode& code, uint64_t date, ReplayFileHeader& header,
                                                    std::vector<BaseQt>& details) {
  const ReplayCodeKey key = KeyOf(code, date);
  // An eleventh day empties the data table; the other tables keep their entries.
  if (m_data.size() >= kMaxStoredDays && !m_data.count(key)) m_data.clear();
  m_data[key] = ReplayQuoteInfo{header, details};

  std::vector<MarketPeriod> periods;
  for (const ReplayFilePeriod& f : header.UsedPeriods()) {
    MarketPeriod p;
    p.startDate = f.startDate;
    p.startTime = f.startTime;
    p.endDate = f.endDate;
    p.endTime = f.endTime;
    // A period that is no real local time, or that starts before the one before it ends, ends the list:
    // the day's minutes must run forwards for the bars to be found in them.
    if (!replay::IsValidPeriod(p)) break;
    if (!periods.empty() && replay::PeriodStart(p) < replay::PeriodEnd(periods.back())) break;
    periods.push_back(p);
  }
  MarketInfoV2::UpdatePeriodCount(periods);
  m_periods[key] = periods;

  std::vector<int64_t> minutes = replay::BuildMinuteList(periods);
  if (minutes.empty()) TradeLogF(L"[replay] error %s %d 没有分钟数据", Wide(code.code).c_str(), static_cast<int>(date));
  m_minutes[key] = std::move(minutes);

  ReplayBasePrices base;
  for (size_t k = 0; k < details.size(); ++k) {
    if (details[k].volume != 0 && details[k].last != 0) {
      base.firstTradeIndex = static_cast<int32_t>(k);
      break;
    }
  }
  m_basePrices.emplace(key, base);
  m_deals.erase(key);
  m_dealIndexes.erase(key);

  uint64_t limit = 0;
  if (header.completeDay && !periods.empty()) {
    limit = replay::PeriodEnd(periods.back());
  } else if (!details.empty() && !periods.empty()) {
    const uint64_t last = details.back().DateTime(), end = replay::PeriodEnd(periods.back());
    const int64_t server = static_cast<int64_t>(QuoteCenter::GetInstance()->GetServerDateTime());
    if (server - replay::LocalSeconds(end) >= kLiveMargin) {
      limit = end;
    } else {
      const int64_t gap = replay::LocalSeconds(header.dataTime) - replay::LocalSeconds(last);
      limit = gap < kLiveMargin ? last : header.dataTime;
    }
  }
  m_limits[key] = limit;
}

void MarketReplayMgr::SetCodeAndDateRequestDateTime(const MarketCode& code, uint64_t date, int serverDate,
                                                    int serverTime) {
  const uint64_t dt = static_cast<uint64_t>(static_cast<int64_t>(serverDate) * 1000000 + serverTime);
  m_arrivals[KeyOf(code, date)] = replay::LocalSeconds(dt);
}

bool MarketReplayMgr::GetCodeAndDateRequestDateTime(const MarketCode& code, uint64_t date, int& outDate,
                                                    int& outTime) const {
  const int64_t* seconds = Find(m_arrivals, KeyOf(code, date));
  if (!seconds) return false;
  const uint64_t dt = replay::LocalDateTime(*seconds);
  outDate = static_cast<int>(dt / 1000000);
  outTime = static_cast<int>(dt % 1000000);
  return true;
}

// ---- current day ----

void MarketReplayMgr::SetQuoteDataKey(int market, const std::string& code, int date) {
  m_curKey = ReplayCodeKey{static_cast<uint64_t>(static_cast<int64_t>(date)), static_cast<uint16_t>(market), code};
}

uint64_t MarketReplayMgr::GetCurTime() const {
  const std::vector<MarketPeriod>* periods = Find(m_periods, m_curKey);
  if (periods && !periods->empty() && m_nPlayTime < replay::PeriodStart(periods->front())) return 0;
  return m_nPlayTime;
}

void MarketReplayMgr::ClearQuoteData() {
  m_nPlayIndex = 0;
  m_nPlayTime = 0;
  m_bars.clear();
  m_priceSum = 0;
  m_closeVolume = 0;
  m_closeAmount = 0;
  m_track = HighLowTrack{};
  m_bDayClosed = false;
}

// ---- clock ----

uint64_t MarketReplayMgr::ForwardTargetTime(const std::vector<MarketPeriod>& periods, int step) {
  return replay::ForwardTargetTime(periods, step, m_nPlayTime);
}

uint64_t MarketReplayMgr::BackwardTargetTime(const std::vector<MarketPeriod>& periods, int step) {
  return replay::BackwardTargetTime(periods, step, m_nPlayTime);
}

bool MarketReplayMgr::LimitTime(uint64_t& time, const std::vector<BaseQt>& details,
                                const std::vector<MarketPeriod>& periods) const {
  const ReplayQuoteInfo* day = FindDay(m_curKey);
  if (day && day->header.completeDay) {
    if (!periods.empty()) time = std::min(time, replay::PeriodEnd(periods.back()));
    return false;
  }
  const uint64_t* limit = Find(m_limits, m_curKey);
  if (details.empty() || !limit || *limit == 0) return false;
  time = std::min(time, *limit);
  if (!periods.empty() && *limit == replay::PeriodEnd(periods.back())) return false;
  return time == *limit;
}

bool MarketReplayMgr::LimitTime() {
  const ReplayQuoteInfo* day = FindDay(m_curKey);
  const std::vector<MarketPeriod>* periods = Find(m_periods, m_curKey);
  if (!day || !periods || periods->empty()) return false;
  return LimitTime(m_nPlayTime, day->details, *periods);
}

void MarketReplayMgr::MergeLoop(uint64_t target) {
  const ReplayQuoteInfo* day = FindDay(m_curKey);
  const std::vector<MarketPeriod>* periods = Find(m_periods, m_curKey);
  if (!day || !periods || m_nPlayIndex < 0) return;
  const int decimals = day->header.priceDecimals;
  const float divisor = std::pow(10.0f, static_cast<float>(decimals));
  const std::vector<BaseQt>& details = day->details;
  const std::vector<int64_t>* minutes = Find(m_minutes, m_curKey);
  const size_t maxBars = minutes ? minutes->size() : 0;
  int extraRounds = 0;
  while (m_nPlayTime <= target && m_bars.size() <= maxBars) {
    const int index = m_nPlayIndex;
    const size_t bars = m_bars.size();
    const uint64_t time = m_nPlayTime;
    MergeData(m_bars, details, *periods, divisor, decimals, target);
    if (m_nPlayIndex < 0) break;
    if (m_nPlayTime < target) {
      // A step that moved nothing would repeat forever on records out of order.
      if (index == m_nPlayIndex && bars == m_bars.size() && time == m_nPlayTime) break;
      continue;
    }
    const size_t next = static_cast<size_t>(m_nPlayIndex) + 1;
    if (next < details.size() && details[next].DateTime() > m_nPlayTime) break;
    if (static_cast<size_t>(m_nPlayIndex) >= details.size()) break;
    if (++extraRounds >= 10) break;
  }
  m_nPlayTime = target;
}

int MarketReplayMgr::UpdateReplayData() {
  const ReplayQuoteInfo* day = FindDay(m_curKey);
  const std::vector<MarketPeriod>* found = Find(m_periods, m_curKey);
  if (!day || !found || found->empty()) return 0;
  const std::vector<MarketPeriod> periods = *found;
  int step = 1;
  if (m_nSpeed > 10) {
    switch (m_nSpeed) {
      case 30: step = 3; break;
      case 60: step = 6; break;
      case 120: step = 12; break;
      case 600: step = 60; break;
      default: step = 1; break;
    }
  }
  uint64_t target = ForwardTargetTime(periods, step);
  const bool hit = LimitTime(target, day->details, periods);
  MergeLoop(target);
  if (hit) return 3;
  const uint64_t end = replay::PeriodEnd(periods.back());
  if (target < end) return 1;
  m_nPlayTime = end;
  return 2;
}

void MarketReplayMgr::ResetQuoteData(int market, const std::string& code, int date, int action) {
  SetQuoteDataKey(market, code, date);
  const ReplayQuoteInfo* day = FindDay(m_curKey);
  const std::vector<MarketPeriod>* found = Find(m_periods, m_curKey);
  if (!day || !found || found->empty()) return;
  const std::vector<MarketPeriod> periods = *found;
  uint64_t target = 0;
  switch (action) {
    case 0:
      ClearQuoteData();
      return;
    case 1:
      target = BackwardTargetTime(periods, 30);
      ClearQuoteData();
      break;
    case 2:
      target = ForwardTargetTime(periods, 30);
      LimitTime(target, day->details, periods);
      break;
    case 3:
      target = replay::PeriodEnd(periods.back());
      LimitTime(target, day->details, periods);
      break;
    default:
      return;
  }
  MergeLoop(target);
}

void MarketReplayMgr::SkipToIndex(int index) {
  const std::vector<int64_t>* minutes = Find(m_minutes, m_curKey);
  if (!minutes || minutes->empty()) return;
  const int n = static_cast<int>(minutes->size());
  int64_t minute = minutes->back();
  if (index > 0 && index < n) minute = (*minutes)[index];
  else if (index == 0 && n > 1) minute = minutes->front();
  uint64_t target = static_cast<uint64_t>(minute) * 100;
  const ReplayQuoteInfo* day = FindDay(m_curKey);
  const std::vector<MarketPeriod>* periods = Find(m_periods, m_curKey);
  if (!day || !periods || periods->empty()) return;
  LimitTime(target, day->details, *periods);
  if (target == m_nPlayTime) return;
  if (target < m_nPlayTime) ClearQuoteData();
  MergeLoop(target);
}

void MarketReplayMgr::RefreshData() {
  MarketReplayNet::GetInstance()->RequestGetMarketReplayFile(0, MarketCode(m_curKey.market, m_curKey.code),
                                                             m_curKey.date);
}

// ---- readers ----

const ReplayQuoteInfo& MarketReplayMgr::GetCodeAndDate2ReplayQuoteData(const MarketCode& code, uint64_t date) const {
  static const ReplayQuoteInfo empty;
  const ReplayQuoteInfo* day = FindDay(KeyOf(code, date));
  return day ? *day : empty;
}

const std::vector<BaseQt>& MarketReplayMgr::GetCodeAndDate2ReplayDetail(const MarketCode& code, uint64_t date) const {
  return GetCodeAndDate2ReplayQuoteData(code, date).details;
}

const std::vector<BaseQt>& MarketReplayMgr::GetCodeAndDate2ReplayDeal(const MarketCode& code, uint64_t date,
                                                                     int minVolume) {
  static const std::vector<BaseQt> empty;
  const ReplayCodeKey key = KeyOf(code, date);
  if (auto cached = m_deals.find(key); cached != m_deals.end()) {
    if (auto it = cached->second.find(minVolume); it != cached->second.end()) return it->second;
  }
  const ReplayQuoteInfo* day = FindDay(key);
  if (!day) return empty;
  m_deals.clear();
  m_dealIndexes.clear();
  std::vector<BaseQt> deals;
  std::vector<int> indexes;
  indexes.reserve(day->details.size());
  uint64_t previous = 0;
  for (const BaseQt& record : day->details) {
    const uint64_t volume = static_cast<uint64_t>(record.volume);
    if (volume > previous) {
      const uint64_t traded = volume - previous;
      if (minVolume <= 0 || traded >= static_cast<uint64_t>(minVolume)) {
        deals.push_back(record);
        deals.back().volume = static_cast<int64_t>(traded);
      }
      previous = volume;
    }
    indexes.push_back(static_cast<int>(deals.size()) - 1);
  }
  m_dealIndexes[key][minVolume] = std::move(indexes);
  return m_deals[key][minVolume] = std::move(deals);
}

const std::vector<int>& MarketReplayMgr::GetCodeAndDate2ReplayFilterIndex(const MarketCode& code, uint64_t date,
                                                                         int minVolume) const {
  static const std::vector<int> empty;
  auto cached = m_dealIndexes.find(KeyOf(code, date));
  if (cached == m_dealIndexes.end()) return empty;
  auto it = cached->second.find(minVolume);
  return it == cached->second.end() ? empty : it->second;
}

std::vector<tagQuoteKLine>& MarketReplayMgr::GetCodeAndDate2ReplayKLine(const MarketCode&, uint64_t) { return m_bars; }

std::vector<MarketPeriod> MarketReplayMgr::GetReplayDatePeriod(const MarketCode& code, uint64_t date) const {
  const std::vector<MarketPeriod>* periods = Find(m_periods, KeyOf(code, date));
  return periods ? *periods : std::vector<MarketPeriod>();
}

int MarketReplayMgr::GetEndTime(const MarketCode& code, uint64_t date) const {
  const std::vector<MarketPeriod>* periods = Find(m_periods, KeyOf(code, date));
  return periods && !periods->empty() ? periods->back().endTime : 0;
}

MarketReplayMgr::ReplayBasePrices MarketReplayMgr::GetBasePriceByCodeDate(const MarketCode& code, uint64_t date) const {
  const ReplayBasePrices* base = Find(m_basePrices, KeyOf(code, date));
  return base ? *base : ReplayBasePrices{};
}

bool MarketReplayMgr::GetLimitUpPrice(const MarketCode& code, uint64_t date, double& up, double& down) const {
  const ReplayQuoteInfo* day = FindDay(KeyOf(code, date));
  if (!day || day->details.empty()) return false;
  const BaseQt& first = day->details.front();
  if (first.limitUp == 0 || first.limitDown == 0) return false;
  const float divisor = std::pow(10.0f, static_cast<float>(day->header.priceDecimals));
  up = first.limitUp / divisor;
  down = first.limitDown / divisor;
  return true;
}

std::vector<int64_t> MarketReplayMgr::GetReplayMinutes(const MarketCode& code, uint64_t date) const {
  const std::vector<int64_t>* minutes = Find(m_minutes, KeyOf(code, date));
  return minutes ? *minutes : std::vector<int64_t>();
}

uint64_t MarketReplayMgr::GetLimitTimeOf(const MarketCode& code, uint64_t date) const {
  const uint64_t* limit = Find(m_limits, KeyOf(code, date));
  return limit ? *limit : 0;
}
